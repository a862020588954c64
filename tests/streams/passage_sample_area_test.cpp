// Passages through the sample area's streams against the same passages
// integrated at 10-second steps: the course to steer, the leg time and the
// track of the passage engine.
#include "stream_fixtures.h"
#include "core/moment.h"
#include "support/reference_tools.h"
#include "streams/passage_engine.h"
#include "core/navigation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <sstream>
#include <vector>

using namespace GeoTiffChartDeclares;

// A reference for the passage engine: the same leg integrated at 10-second
// steps through the same stream field on one fixed heading, the heading
// found by bracketing and regula falsi so that the track meets the
// waypoint. Positions and elapsed time are kept in double precision: single
// precision would round each 10-second move of a few ten-thousandths of a
// degree by a systematic fraction of a percent.
namespace PassageReference {

struct Run {
    double missNm = 1e9;      // closest approach to the waypoint
    double signedMissNm = 0;  // positive when the waypoint lies to the left of the track
    double timeH = 0;         // elapsed time at the closest approach
};

inline constexpr double kStepH = 10.0 / 3600.0;

// The track from the leg's start on `headingDeg`, until it is twice the leg
// length from the start or has gone a mile past its closest approach.
inline Run Steer(Streams::StreamField& field, const GeoTiffChartDeclares::LegRequest& leg, double headingDeg)
{
    constexpr double kRad = M_PI / 180.0;
    const double boatE = leg.speedKn * kStepH * std::sin(headingDeg * kRad);
    const double boatN = leg.speedKn * kStepH * std::cos(headingDeg * kRad);
    const double endLat = leg.end.lat, endLon = leg.end.lon;
    const auto local = [&](double lat, double lon, double& x, double& y) {
        // East and north of the waypoint, nautical miles.
        x = (lon - endLon) * 60.0 * std::cos((lat + endLat) / 2.0 * kRad);
        y = (lat - endLat) * 60.0;
    };
    const double legNm = CMQuorvel1::Range(leg.start, leg.end);
    double lat = leg.start.lat, lon = leg.start.lon;
    Run best;
    const int maxSteps = static_cast<int>(48.0 / kStepH);
    for (int i = 0; i < maxSteps; ++i) {
        const Moment t = Moments::AddHours(leg.departure, i * kStepH);
        const Streams::StreamAtPosition s =
            field.At({static_cast<float>(lat), static_cast<float>(lon)}, t);
        const double driftE = s.rateKn * kStepH * std::sin(s.setTrueDeg * kRad);
        const double driftN = s.rateKn * kStepH * std::cos(s.setTrueDeg * kRad);
        const double nextLat = lat + (boatN + driftN) / 60.0;
        const double nextLon = lon + (boatE + driftE) / (60.0 * std::cos(lat * kRad));
        double x0, y0, x1, y1;
        local(lat, lon, x0, y0);
        local(nextLat, nextLon, x1, y1);
        const double dx = x1 - x0, dy = y1 - y0;
        const double len2 = dx * dx + dy * dy;
        const double u = len2 > 0 ? std::clamp(-(x0 * dx + y0 * dy) / len2, 0.0, 1.0) : 0.0;
        const double cx = x0 + u * dx, cy = y0 + u * dy;
        const double d = std::hypot(cx, cy);
        if (d < best.missNm) {
            best.missNm = d;
            // The waypoint (the origin) relative to the track's direction.
            const double cross = dx * (-cy) - dy * (-cx);
            best.signedMissNm = cross >= 0 ? d : -d;
            best.timeH = (i + u) * kStepH;
        }
        lat = nextLat;
        lon = nextLon;
        const double fromStart = CMQuorvel1::Range(leg.start, {static_cast<float>(lat), static_cast<float>(lon)});
        if (fromStart >= 2.0 * legNm || std::hypot(x1, y1) > best.missNm + 1.0)
            break;
    }
    return best;
}

struct Solution {
    double headingDeg = 0;
    double timeH = 0;
    double missNm = 0;
};

// The heading whose 10-second track meets the waypoint; nothing when no
// heading within 90 degrees of the rhumb line brackets it (a stream the
// boat cannot stem).
inline std::optional<Solution> Solve(Streams::StreamField& field, const GeoTiffChartDeclares::LegRequest& leg)
{
    const double rhumb = CMQuorvel1::RangeBearing(leg.start, leg.end).bearingTrueDeg;
    // Turning to starboard moves the track right and the waypoint to its
    // left: the signed miss grows with the heading.
    double lo = rhumb, hi = rhumb;
    double fLo = 0, fHi = 0;
    bool bracketed = false;
    for (double w = 4; w <= 90 && !bracketed; w *= 1.5) {
        lo = rhumb - w;
        hi = rhumb + w;
        fLo = Steer(field, leg, lo).signedMissNm;
        fHi = Steer(field, leg, hi).signedMissNm;
        bracketed = fLo <= 0 && fHi >= 0;
    }
    if (!bracketed)
        return std::nullopt;
    // Regula falsi, Illinois variant, with a bisection when it stalls.
    Run r;
    double h = lo;
    int side = 0;
    for (int i = 0; i < 60 && hi - lo > 1e-4; ++i) {
        h = (fHi - fLo) != 0 ? (lo * fHi - hi * fLo) / (fHi - fLo) : (lo + hi) / 2;
        if (!(h > lo && h < hi) || i % 4 == 3)
            h = (lo + hi) / 2;
        r = Steer(field, leg, h);
        if (std::fabs(r.signedMissNm) < 1e-5)
            break;
        if (r.signedMissNm < 0) {
            lo = h;
            fLo = r.signedMissNm;
            if (side == -1)
                fHi /= 2;
            side = -1;
        } else {
            hi = h;
            fHi = r.signedMissNm;
            if (side == 1)
                fLo /= 2;
            side = 1;
        }
    }
    r = Steer(field, leg, h);
    return Solution{CMQuorvel1::NormalisedSet(static_cast<float>(h)), r.timeH, r.missNm};
}

}  // namespace PassageReference

namespace {

double AngleDiff(double a, double b)
{
    return std::remainder(a - b, 360.0);
}

LegRequest Leg(float lat0, float lon0, float lat1, float lon1, float speedKn, int day, float timeH)
{
    LegRequest leg;
    leg.start = {lat0, lon0};
    leg.end = {lat1, lon1};
    leg.speedKn = speedKn;
    leg.departure = Moment::FromDayOfYear(2026, day, timeH);
    return leg;
}

std::string Describe(const LegRequest& leg)
{
    std::ostringstream s;
    s << leg.start.lat << "," << leg.start.lon << " -> " << leg.end.lat << "," << leg.end.lon << " at "
      << leg.speedKn << " kn, day " << leg.departure.dayOfYear() << " " << leg.departure.timeH() << " h";
    return s.str();
}

// Spring and neap days of July 2026 at the area's reference port.
constexpr int kSpringDay = 196;  // 15 July
constexpr int kNeapDay = 204;    // 23 July

}  // namespace

TEST(SampleAreaPassages, CourseAndTimeAgreeWithTenSecondSteps)
{
    StreamFixtures::SampleAreaStreams area;
    if (!area.ok())
        QUORVEL_REFERENCE_MISSING("the sample area", "data/ of the repository");
    // 72 routes of 1 to 20 nm between the area's diamonds, each at 4 and 6
    // knots, leaving at 07:00 and 18:35 on a spring and a neap day.
    const QVector<Streams::Diamond>& d = area.diamonds();
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(d.size()) - 1);
    std::vector<std::pair<int, int>> routes;
    while (routes.size() < 72) {
        const int a = pick(rng), b = pick(rng);
        const float r = CMQuorvel1::Range({d[a].lat, d[a].Lon}, {d[b].lat, d[b].Lon});
        if (r >= 1.0f && r <= 20.0f)
            routes.emplace_back(a, b);
    }
    const PassageSettings settings;
    int compared = 0, unreachable = 0;
    double courseSq = 0, timeSq = 0, worstCourse = 0, worstTimeMin = 0;
    for (const auto& [a, b] : routes)
        for (float speed : {4.0f, 6.0f})
            for (int day : {kSpringDay, kNeapDay})
                for (float timeH : {7.0f, 18.0f + 35.0f / 60.0f}) {
                    const LegRequest leg = Leg(d[a].lat, d[a].Lon, d[b].lat, d[b].Lon, speed, day, timeH);
                    SCOPED_TRACE(Describe(leg));
                    const std::optional<PassageReference::Solution> fine = PassageReference::Solve(area.field(), leg);
                    if (!fine || fine->missNm > 0.01) {
                        ++unreachable;  // a stream the boat cannot stem on the way
                        continue;
                    }
                    CalculationLists lists;
                    lists.ClearDisplayed();
                    const PassageResult r = CalculateRouteWithStreams(area.field(), leg, settings, lists);
                    ++compared;

                    const double course = AngleDiff(r.courseToSteerDeg, fine->headingDeg);
                    EXPECT_LE(std::fabs(course), 1.0) << "reference " << fine->headingDeg << ", engine " << r.courseToSteerDeg;
                    const double timeMin = (r.legTimeH - fine->timeH) * 60.0;
                    EXPECT_LE(std::fabs(timeMin), std::max(1.0, 0.02 * fine->timeH * 60.0))
                        << "reference " << fine->timeH * 60.0 << " min, engine " << r.legTimeH * 60.0 << " min";
                    courseSq += course * course;
                    timeSq += timeMin * timeMin;
                    worstCourse = std::max(worstCourse, std::fabs(course));
                    worstTimeMin = std::max(worstTimeMin, std::fabs(timeMin));

                    EXPECT_TRUE(r.destinationReached);
                    // Ten steps of still water at most: a fair stream may
                    // bring the waypoint a few steps sooner.
                    const float stillWaterH = CMQuorvel1::Range(leg.start, leg.end) / speed;
                    EXPECT_LE(r.stepHours, stillWaterH / 10.0f * 1.0001f);
                    ASSERT_GE(lists.CogPoints.size(), 2);
                    const CogPoint& first = lists.CogPoints.front();
                    EXPECT_EQ(first.Pos.lat, leg.start.lat);
                    EXPECT_EQ(first.Pos.lon, leg.start.lon);
                    EXPECT_EQ(first.Time, leg.departure.timeH());
                    EXPECT_EQ(first.Day, leg.departure.dayOfYear());
                    const CogPoint& last = lists.CogPoints.back();
                    EXPECT_LE(CMQuorvel1::Range(last.Pos, leg.end), settings.errorCircleNm);
                    EXPECT_EQ(lists.StreamSteps.size(), lists.CogPoints.size());
                }
    const double courseRms = std::sqrt(courseSq / compared);
    const double timeRms = std::sqrt(timeSq / compared);
    RecordProperty("courseRmsDeg", std::to_string(courseRms));
    RecordProperty("courseWorstDeg", std::to_string(worstCourse));
    RecordProperty("timeRmsMin", std::to_string(timeRms));
    RecordProperty("timeWorstMin", std::to_string(worstTimeMin));
    EXPECT_LE(courseRms, 0.3);
    EXPECT_GE(compared, 540) << unreachable << " of 576 passages have no reference";
}

TEST(SampleAreaPassages, ShortLegMeetsTheStreamsAlongIt)
{
    StreamFixtures::SampleAreaStreams area;
    if (!area.ok())
        QUORVEL_REFERENCE_MISSING("the sample area", "data/ of the repository");
    // 1.23 nm at 6 kn, leaving 15 July 2026 at 18:35: twelve minutes in
    // still water, two and a half 5-minute steps. Steered from the stream at
    // the start it was 161.1 degrees and passed 0.21 nm from the waypoint.
    const LegRequest leg = Leg(41.489f, -70.598f, 41.470f, -70.588f, 6.0f, kSpringDay, 18.0f + 35.0f / 60.0f);
    const std::optional<PassageReference::Solution> fine = PassageReference::Solve(area.field(), leg);
    ASSERT_TRUE(fine.has_value());
    EXPECT_NEAR(fine->headingDeg, 172.0, 0.1);

    CalculationLists lists;
    lists.ClearDisplayed();
    const PassageResult r = CalculateRouteWithStreams(area.field(), leg, PassageSettings{}, lists);
    const float stillWaterH = CMQuorvel1::Range(leg.start, leg.end) / leg.speedKn;
    EXPECT_NEAR(r.stepHours, stillWaterH / 10.0f, 1e-6f);
    EXPECT_LE(std::fabs(AngleDiff(r.courseToSteerDeg, fine->headingDeg)), 0.3);
    EXPECT_NEAR(r.legTimeH * 60.0, fine->timeH * 60.0, 0.25);
    EXPECT_LT(r.minDistanceNm, 0.01f);
    EXPECT_GE(r.stepCount, 10);
}

namespace {

// A boat steered on one heading through the field, stepped a minute at a
// time (Euler, double precision) for a tidal cycle: when it comes closest
// to the waypoint, how close, and how far from the start it had been by
// then.
struct MinuteRun {
    double missNm = 1e9;
    double timeH = 0;
    double farthestNm = 0;  // from the start, up to the closest approach
};

MinuteRun SteerByTheMinute(Streams::StreamField& field, const LegRequest& leg, double headingDeg)
{
    constexpr double kRad = M_PI / 180.0;
    constexpr double kStepH = 1.0 / 60.0;
    const double nmPerDegLat = 60.0;
    MinuteRun out;
    double lat = leg.start.lat, lon = leg.start.lon;
    double farthest = 0;
    const auto distance = [&](double la0, double lo0, double la1, double lo1) {
        const double x = (lo1 - lo0) * nmPerDegLat * std::cos((la0 + la1) / 2.0 * kRad);
        const double y = (la1 - la0) * nmPerDegLat;
        return std::hypot(x, y);
    };
    for (int i = 0; i * kStepH < kTidalCycleH; ++i) {
        const Moment t = Moments::AddHours(leg.departure, i * kStepH);
        const Streams::StreamAtPosition s =
            field.At({static_cast<float>(lat), static_cast<float>(lon)}, t);
        const double east = leg.speedKn * std::sin(headingDeg * kRad) + s.rateKn * std::sin(s.setTrueDeg * kRad);
        const double north = leg.speedKn * std::cos(headingDeg * kRad) + s.rateKn * std::cos(s.setTrueDeg * kRad);
        lat += north * kStepH / nmPerDegLat;
        lon += east * kStepH / (nmPerDegLat * std::cos(lat * kRad));
        farthest = std::max(farthest, distance(leg.start.lat, leg.start.lon, lat, lon));
        const double miss = distance(lat, lon, leg.end.lat, leg.end.lon);
        if (miss < out.missNm) {
            out.missNm = miss;
            out.timeH = (i + 1) * kStepH;
            out.farthestNm = farthest;
        }
    }
    return out;
}

}  // namespace

TEST(SampleAreaPassages, SlowBoatSweptBackIsFollowedUntilTheStreamBringsItBack)
{
    StreamFixtures::SampleAreaStreams area;
    if (!area.ok())
        QUORVEL_REFERENCE_MISSING("the sample area", "data/ of the repository");
    // 2-knot boats on short legs, 15 July 2026, into a foul stream that
    // first carries them more than two leg lengths back. Each pass used to
    // end there ("Unable to achieve"); the stream turns within the tidal
    // cycle and a steady heading brings the boat to the waypoint.
    struct Case {
        const char* name;
        float lat0, lon0, lat1, lon1;
        float departureH;
    };
    const Case cases[] = {
        {"1.5 nm north-west at 18:00", 41.7755f, -70.4993f, 41.7932f, -70.5230f, 18.0f},
        {"1.5 nm south at 18:00", 41.7755f, -70.4993f, 41.7505f, -70.4993f, 18.0f},
        {"1.5 nm south-east at 06:00", 41.7755f, -70.4993f, 41.7579f, -70.4756f, 6.0f},
        {"1.5 nm north at 12:00", 41.7500f, -70.5833f, 41.7750f, -70.5833f, 12.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LegRequest leg = Leg(c.lat0, c.lon0, c.lat1, c.lon1, 2.0f, kSpringDay, c.departureH);
        const float legNm = CMQuorvel1::Range(leg.start, leg.end);
        CalculationLists lists;
        lists.ClearDisplayed();
        const PassageResult r = CalculateRouteWithStreams(area.field(), leg, PassageSettings{}, lists);
        ASSERT_TRUE(r.destinationReached) << "closest approach " << r.minDistanceNm << " nm";
        EXPECT_LT(r.minDistanceNm, 0.05f);
        EXPECT_LE(r.legTimeH, kTidalCycleH);
        double farthest = 0;
        for (const CogPoint& p : lists.CogPoints)
            farthest = std::max<double>(farthest, CMQuorvel1::Range(leg.start, p.Pos));
        EXPECT_GT(farthest, 2.0 * legNm) << "the boat was swept back beyond twice the leg length";

        // The engine's heading, stepped a minute at a time, reaches the
        // waypoint when the engine says it does: within 0.1 nm, and within
        // 5 minutes or 2 % of the leg time.
        const MinuteRun fine = SteerByTheMinute(area.field(), leg, r.courseToSteerDeg);
        EXPECT_LT(fine.missNm, 0.1) << "heading " << r.courseToSteerDeg;
        EXPECT_NEAR(fine.timeH * 60.0, r.legTimeH * 60.0, std::max(5.0, 0.02 * r.legTimeH * 60.0));
        EXPECT_GT(fine.farthestNm, 2.0 * legNm);
        RecordProperty(std::string(c.name) + " engine h", std::to_string(r.legTimeH));
        RecordProperty(std::string(c.name) + " minute steps h", std::to_string(fine.timeH));
    }
}

TEST(SampleAreaPassages, ALegNoSteadyHeadingReachesIsReportedWithTheBestApproach)
{
    StreamFixtures::SampleAreaStreams area;
    if (!area.ok())
        QUORVEL_REFERENCE_MISSING("the sample area", "data/ of the repository");
    // 2.4 nm west along Vineyard Sound at 2 kn, 15 July 2026 18:00: on no
    // heading (every degree, stepped a minute at a time for a tidal cycle)
    // does the boat come within a mile of the waypoint. The engine tries
    // every heading before it says so, and reports as close an approach as
    // the best of them.
    const LegRequest leg = Leg(41.490f, -70.598f, 41.500f, -70.650f, 2.0f, kSpringDay, 18.0f);
    double bestMiss = 1e9;
    for (int h = 0; h < 360; ++h)
        bestMiss = std::min(bestMiss, SteerByTheMinute(area.field(), leg, h).missNm);
    ASSERT_GT(bestMiss, 1.0);

    CalculationLists lists;
    lists.ClearDisplayed();
    const PassageResult r = CalculateRouteWithStreams(area.field(), leg, PassageSettings{}, lists);
    EXPECT_FALSE(r.destinationReached);
    EXPECT_LT(r.minDistanceNm, bestMiss + 0.02) << "best of every degree " << bestMiss;
    RecordProperty("bestMissNm", std::to_string(bestMiss));
    RecordProperty("engineMissNm", std::to_string(r.minDistanceNm));
}
