// The passage engine against the vector triangle, against a finer
// simulation of its own answer, and at its edges.
#include "stream_fixtures.h"
#include "core/moment.h"
#include "streams/passage_engine.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

using namespace GeoTiffChartDeclares;
using namespace StreamFixtures;
using CMQuorvel1::EastNorth;
using CMQuorvel1::Range;
using CMQuorvel1::RangeBearing;

namespace {

constexpr double kRad = M_PI / 180.0;

LegRequest LegFrom(float lat, float lon, float rangeNm, float bearingDeg, float speedKn)
{
    LegRequest leg;
    leg.start = {lat, lon};
    const EastNorth c = CMQuorvel1::CourseToComponents(bearingDeg, rangeNm);
    // Place the end so that the program's own range and bearing give the
    // asked ones (mid-latitude plane sailing).
    const float endLat = lat + static_cast<float>(c.north) / 60.0f;
    const double meanLat = (lat + endLat) / 2.0 * kRad;
    leg.end = {endLat, lon + static_cast<float>(c.east / 60.0 / std::cos(meanLat))};
    leg.speedKn = speedKn;
    leg.departure = Moment::FromDayOfYear(2026, 150, 10.0f);
    return leg;
}

double AngleDiff(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d > 180)
        d -= 360;
    if (d <= -180)
        d += 360;
    return d;
}

// Steers `headingDeg` from the start with a step of `stepH` until twice the
// leg length, returning the closest approach to the end.
float SimulateClosestApproach(StreamField& field, const LegRequest& leg, float headingDeg, float stepH)
{
    float lat = static_cast<float>(leg.start.lat), lon = static_cast<float>(leg.start.lon);
    Moment t = leg.departure;
    const float r = Range(leg.start, leg.end);
    const EastNorth boat = CMQuorvel1::CourseToComponents(headingDeg, leg.speedKn * stepH);
    float best = Range({lat, lon}, leg.end);
    for (int i = 0; i < 100000 && Range(leg.start, {lat, lon}) < 2 * r; ++i) {
        const Streams::StreamAtPosition s = field.At({lat, lon}, t);
        const EastNorth drift = CMQuorvel1::CourseToComponents(s.setTrueDeg, s.rateKn * stepH);
        const LatLonPoint next = CMQuorvel1::OffsetPosition({lat, lon}, boat + drift).ToLatLonPoint();
        lat = next.Lat;
        lon = next.Lon;
        t = Moments::AddHours(t, stepH);
        best = std::min(best, Range({lat, lon}, leg.end));
    }
    return best;
}

}  // namespace

TEST(PassageEngine, VectorTriangleWithOneConstantStream)
{
    // In one steady stream the course to steer and the time come from the
    // triangle of velocities exactly; the part of the leg after its last
    // whole step is timed over the ground, not at the boat's speed.
    struct Case {
        const char* name;
        float range, bearing, set, rate, speed;
    };
    const Case cases[] = {
        {"beam stream from the west", 10, 0, 90, 1.0f, 5.0f},
        {"beam stream from the east", 10, 0, 270, 1.5f, 5.0f},
        {"fair stream", 10, 45, 45, 2.0f, 6.0f},
        {"foul stream", 10, 45, 225, 2.0f, 6.0f},
        {"quartering", 10, 200, 130, 2.5f, 5.0f},
        {"bow", 10, 300, 160, 1.2f, 4.0f},
        {"strong beam", 10, 90, 0, 3.0f, 5.0f},
        {"across north", 10, 350, 80, 0.8f, 7.0f},
        {"54 minutes with a fair stream", 3.6f, 100, 100, 2.0f, 4.0f},
        {"54 minutes with a foul stream", 3.6f, 100, 280, 1.5f, 4.0f},
        {"54 minutes with a fine-bow stream", 3.6f, 100, 290, 2.0f, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LegRequest leg = LegFrom(50.0f, -1.5f, c.range, c.bearing, c.speed);
        FixedPort port;
        StreamField field({StreamFixtures::ConstantDiamond(50.05f, -1.45f, c.set, c.rate)}, port);
        CalculationLists lists;
        const PassageResult r = CalculateRouteWithStreams(field, leg, PassageSettings{}, lists);

        const double rel = (c.set - c.bearing) * kRad;
        const double crab = std::asin(c.rate * std::sin(rel) / c.speed);
        const double cts = c.bearing - crab / kRad;
        const double sog = c.speed * std::cos(crab) + c.rate * std::cos(rel);
        const double time = c.range / sog;
        EXPECT_NEAR(AngleDiff(r.courseToSteerDeg, cts), 0.0, 0.05);
        EXPECT_NEAR(r.legTimeH * 60.0, time * 60.0, 0.1) << "minutes";
        EXPECT_TRUE(r.destinationReached);
        EXPECT_LT(r.minDistanceNm, 0.001f);
        EXPECT_FALSE(r.stepLimitReached);
        EXPECT_NEAR(r.speedMadeGoodKn, sog, 0.01);
    }
}

TEST(PassageEngine, FinerSimulationOfTheHeadingReachesTheEnd)
{
    std::mt19937 rng(20261213);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    RegularPort port(3.0f, 3.5f);
    for (int trial = 0; trial < 25; ++trial) {
        SCOPED_TRACE(trial);
        const QVector<Streams::Diamond> diamonds = RandomField(rng, 40, 50.0f, -2.0f, 0.6f, 2.5f);
        StreamField field(diamonds, port);
        LegRequest leg = LegFrom(50.15f + u(rng) * 0.3f, -1.8f + u(rng) * 0.5f, 5.0f + u(rng) * 15.0f,
                                 u(rng) * 360.0f, 5.0f + u(rng) * 2.0f);
        const float timeH = u(rng) * 24.0f;
        const int dayOfYear = 1 + static_cast<int>(u(rng) * 364);
        leg.departure = Moment::FromDayOfYear(leg.departure.year(), dayOfYear, timeH);
        const PassageSettings settings;
        CalculationLists lists;
        const PassageResult r = CalculateRouteWithStreams(field, leg, settings, lists);
        ASSERT_TRUE(r.destinationReached) << "closest " << r.minDistanceNm;
        const float fine = SimulateClosestApproach(field, leg, r.courseToSteerDeg, r.stepHours / 10.0f);
        EXPECT_LE(fine, settings.errorCircleNm);
    }
}

TEST(PassageEngine, StartEqualToEndRunsNoPass)
{
    FixedPort port;
    StreamField field({ConstantDiamond(50, -1, 90, 1)}, port);
    CalculationLists lists;
    lists.ClearDisplayed();
    LegRequest leg = LegFrom(50, -1, 0, 0, 5);
    leg.end = leg.start;
    const PassageResult r = CalculateRouteWithStreams(field, leg, PassageSettings{}, lists);
    EXPECT_TRUE(r.noDistance);
    EXPECT_EQ(r.courseToSteerDeg, 0.0f);
    EXPECT_EQ(r.legTimeH, 0.0f);
    EXPECT_EQ(r.speedMadeGoodKn, 5.0f);
    EXPECT_TRUE(lists.CogPoints.isEmpty()) << "nothing was calculated";
}

TEST(PassageEngine, ZeroSpeedIsRefusedWithAMessage)
{
    TestSupport::DialogRecorder rec;
    FixedPort port;
    StreamField field({ConstantDiamond(50, -1, 90, 1)}, port);
    CalculationLists lists;
    const PassageResult r = CalculateRouteWithStreams(field, LegFrom(50, -1, 5, 0, 0), PassageSettings{}, lists);
    EXPECT_TRUE(r.refused);
    EXPECT_FALSE(r.destinationReached);
    ASSERT_EQ(rec.messages().size(), 1u);
    EXPECT_TRUE(lists.WorkCogPoints.isEmpty()) << "no pass ran";
}

TEST(PassageEngine, StreamStrongerThanTheBoatIsNotAchieved)
{
    FixedPort port;
    // A 6-knot foul stream against a 3-knot boat: the boat is swept back and
    // the pass ends at twice the leg length from the start, short of the end.
    StreamField field({ConstantDiamond(50, -1, 180, 6)}, port);
    CalculationLists lists;
    const PassageResult r = CalculateRouteWithStreams(field, LegFrom(50, -1, 5, 0, 3), PassageSettings{}, lists);
    EXPECT_FALSE(r.destinationReached);
    EXPECT_GT(r.minDistanceNm, 1.0f);
}

TEST(PassageEngine, StepLimitEndsAPassAsNotAchieved)
{
    FixedPort port;
    // Slack water but a tiny step limit: a pass still takes the steps of a
    // tidal cycle (149 of 5 minutes), which a 16-hour leg cannot reach the
    // end in.
    StreamField field({}, port);
    PassageSettings settings;
    settings.maxSteps = 10;
    EXPECT_EQ(PassStepLimit(settings, 5.0f / 60.0f), 149);
    CalculationLists lists;
    const PassageResult r = CalculateRouteWithStreams(field, LegFrom(50, -1, 80, 90, 5), settings, lists);
    EXPECT_TRUE(r.stepLimitReached);
    EXPECT_FALSE(r.destinationReached);
    EXPECT_LE(lists.WorkCogPoints.size(), 150);
}

TEST(PassageEngine, SlackWaterKeepsTheRhumbLineAndShortLegsGetTenSteps)
{
    // The step is the interval, or a tenth of the still-water time of a leg
    // that takes less than ten intervals.
    struct Case {
        const char* name;
        float range, speed, intervalMin, stepMin;
    };
    const Case cases[] = {
        {"ten hours", 50, 5, 5, 5},
        {"fifty minutes: exactly ten intervals", 5, 6, 5, 5},
        {"twelve minutes", 1.23f, 6, 5, 1.23f},
        {"under one interval", 0.3f, 5, 5, 0.36f},
        {"a 1-minute interval on a 12-minute leg", 1.2f, 6, 1, 1},
    };
    FixedPort port;
    StreamField field({}, port);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PassageSettings settings;
        settings.calcIntervalMin = c.intervalMin;
        CalculationLists lists;
        lists.ClearDisplayed();
        const PassageResult r = CalculateRouteWithStreams(field, LegFrom(50, -1, c.range, 123, c.speed), settings, lists);
        EXPECT_NEAR(r.stepHours * 60.0f, c.stepMin, 1e-4f);
        EXPECT_NEAR(r.courseToSteerDeg, 123.0f, 0.01f);
        EXPECT_NEAR(r.legTimeH, c.range / c.speed, 1e-4f * c.range / c.speed);
        EXPECT_TRUE(r.destinationReached);
        EXPECT_GE(r.stepCount, 10);
        EXPECT_EQ(lists.CogPoints.size(), r.stepCount + 1);
    }
}

TEST(PassageEngine, PointsCarryTheirTimesAcrossMidnightAndTheNewYear)
{
    struct Case {
        const char* name;
        int day, year;
        int nextDay, nextYear;
    };
    const Case cases[] = {
        {"ordinary night", 100, 2026, 101, 2026},
        {"31 December of a common year", 365, 2026, 1, 2027},
        {"31 December of a leap year", 366, 2028, 1, 2029},
        {"30 December of a leap year", 365, 2028, 366, 2028},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixedPort port;
        StreamField field({}, port);
        CalculationLists lists;
        lists.ClearDisplayed();
        LegRequest leg = LegFrom(50, -1, 5, 0, 5);
        leg.departure = Moment::FromDayOfYear(c.year, c.day, 23.5f);
        const PassageResult r = CalculateRouteWithStreams(field, leg, PassageSettings{}, lists);
        ASSERT_EQ(lists.CogPoints.size(), 13);
        EXPECT_EQ(lists.StreamSteps.size(), lists.CogPoints.size());
        EXPECT_FLOAT_EQ(lists.CogPoints[0].Time, 23.5f) << "the start at the departure";
        EXPECT_EQ(lists.CogPoints[0].Day, c.day);
        // Five knots due north in slack water: each point is where the boat
        // is at the time it carries, 5 minutes a step.
        for (int k = 1; k < lists.CogPoints.size(); ++k) {
            const CogPoint& p = lists.CogPoints[k];
            const float run = Range(leg.start, p.Pos);
            const float expected = 23.5f + run / 5.0f;
            EXPECT_NEAR(p.Time, expected >= 24.0f ? expected - 24.0f : expected, 1e-4f) << k;
            EXPECT_NEAR(p.Time, std::fmod(23.5f + k * 5.0f / 60.0f, 24.0f), 1e-4f) << k;
            EXPECT_EQ(p.Day, p.Time >= 23.5f ? c.day : c.nextDay) << k;
            EXPECT_EQ(p.Year, p.Time >= 23.5f ? c.year : c.nextYear) << k;
        }
        EXPECT_NEAR(lists.CogPoints.back().Time, 0.5f, 1e-4f);
        EXPECT_NEAR(r.legTimeH, 1.0f, 1e-4f);
    }
}

// A calculation from emptied lists puts the start, at the departure, at
// entry 0 of the displayed track and the stream met there at entry 0 of
// the streams: nothing comes before it. The course over ground's caller
// shows its working points, which begin at the same start.
TEST(PassageEngine, DisplayedListsBeginWithTheStartAtZero)
{
    FixedPort port;
    StreamField field({ConstantDiamond(50, -1, 90, 1)}, port);
    const LegRequest leg = LegFrom(50, -1, 5, 0, 5);
    const auto routeLeg = [&](CalculationLists& lists) { CalculateRouteWithStreams(field, leg, PassageSettings{}, lists); };
    const auto courseOverGround = [&](CalculationLists& lists) {
        CogRequest req;
        req.start = leg.start;
        req.speedKn = 5;
        req.durationH = 1;
        req.departure = leg.departure;
        CalculateCOGWithStreams(field, req, 9999.0f, PassageSettings{}, lists);
    };
    const struct {
        const char* name;
        std::function<void(CalculationLists&)> run;
        QVector<CogPoint> CalculationLists::*shown;  // the points the chart shows
    } cases[] = {{"route leg", routeLeg, &CalculationLists::CogPoints},
                 {"course over ground", courseOverGround, &CalculationLists::WorkCogPoints}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CalculationLists lists;
        lists.ClearDisplayed();
        EXPECT_TRUE(lists.CogPoints.isEmpty());
        EXPECT_TRUE(lists.StreamSteps.isEmpty());
        c.run(lists);
        const QVector<CogPoint>& shown = lists.*c.shown;
        ASSERT_GT(shown.size(), 10);
        EXPECT_EQ(lists.StreamSteps.size(), shown.size());
        const CogPoint start{{50, -1}, 10.0f, 150, 2026};
        EXPECT_EQ(shown[0], start);
        ASSERT_FALSE(lists.CogPoints.isEmpty());
        EXPECT_EQ(lists.CogPoints[0], start);
        EXPECT_FLOAT_EQ(lists.StreamSteps[0].Rate, 1.0f);
        EXPECT_FLOAT_EQ(lists.StreamSteps[0].Direction, 90.0f);
        EXPECT_FLOAT_EQ(lists.StreamSteps[0].Time, 10.0f);
        EXPECT_FALSE(lists.StreamSteps[0].DiamondLabel.isEmpty());
        EXPECT_GT(shown[1].Pos.lat, 50.0f) << "the first point after the start is under way";
    }
}

TEST(PassageEngine, TrackBeginsAtTheFirstLegsStartAndFollowsOn)
{
    // Two legs through a steady beam stream, the second leaving when the
    // first arrives: the displayed track is the first leg's start, then
    // every leg's points, the last of each within the error circle of its
    // waypoint; the streams stay one to a point.
    FixedPort port;
    StreamField field({ConstantDiamond(50.05f, -1.45f, 90, 1.5f)}, port);
    const PassageSettings settings;
    CalculationLists lists;
    lists.ClearDisplayed();
    LegRequest first = LegFrom(50, -1.5f, 4, 20, 5);
    first.departure = Moment::FromDayOfYear(first.departure.year(), first.departure.dayOfYear(), 22.0f);
    const PassageResult r1 = CalculateRouteWithStreams(field, first, settings, lists);
    ASSERT_TRUE(r1.destinationReached);
    const CogPoint start = lists.CogPoints[0];
    EXPECT_EQ(start.Pos.lat, first.start.lat);
    EXPECT_EQ(start.Pos.lon, first.start.lon);
    EXPECT_EQ(start.Time, 22.0f);
    EXPECT_EQ(start.Day, first.departure.dayOfYear());
    EXPECT_EQ(start.Year, first.departure.year());
    const int afterFirst = lists.CogPoints.size();
    EXPECT_EQ(afterFirst, r1.stepCount + 1);
    EXPECT_LE(Range(lists.CogPoints.back().Pos, first.end), settings.errorCircleNm);

    LegRequest second = LegFrom(static_cast<float>(first.end.lat), static_cast<float>(first.end.lon), 6, 300, 5);
    second.departure =
        Moment::FromDayOfYear(second.departure.year(), second.departure.dayOfYear(), 22.0f + r1.legTimeH);
    const PassageResult r2 = CalculateRouteWithStreams(field, second, settings, lists);
    ASSERT_TRUE(r2.destinationReached);
    EXPECT_EQ(lists.CogPoints[0], start) << "the second leg leaves the start alone";
    EXPECT_EQ(lists.CogPoints.size(), afterFirst + r2.stepCount);
    EXPECT_EQ(lists.StreamSteps.size(), lists.CogPoints.size());
    EXPECT_LE(Range(lists.CogPoints.back().Pos, second.end), settings.errorCircleNm);
    const auto hours = [](const CogPoint& p) { return p.Day * 24.0 + p.Time; };
    for (int k = 1; k < lists.CogPoints.size(); ++k)
        EXPECT_GT(hours(lists.CogPoints[k]), hours(lists.CogPoints[k - 1])) << "times run on across the legs, " << k;
    EXPECT_NEAR(hours(lists.CogPoints.back()) - hours(start), r1.legTimeH + r2.legTimeH, 5.0 / 60.0);
    // The stream of each step is the steady one.
    for (int k = 1; k < lists.StreamSteps.size(); ++k) {
        EXPECT_NEAR(lists.StreamSteps[k].Rate, 1.5f, 1e-4f) << k;
        EXPECT_NEAR(lists.StreamSteps[k].Direction, 90.0f, 1e-3f) << k;
        EXPECT_EQ(lists.StreamSteps[k].DiamondLabel, QStringLiteral("2045, 1")) << k;
    }
}

TEST(CourseOverGround, DriftAndStepCount)
{
    FixedPort port;
    StreamField field({ConstantDiamond(50, -1, 90, 2)}, port);
    CalculationLists lists;
    lists.ClearDisplayed();
    CogRequest req;
    req.start = {50, -1};
    req.ref = {50, -0.9f};
    req.speedKn = 0;  // a drift: the stream alone
    req.durationH = 1.0f;
    req.departure = Moment::FromDayOfYear(2026, 10, 12);
    const CogResult r = CalculateCOGWithStreams(field, req, 9999.0f, PassageSettings{}, lists);
    EXPECT_EQ(r.stepCount, 12);
    EXPECT_EQ(lists.WorkCogPoints.size(), 13);
    EXPECT_EQ(r.cogTrack.size(), 14) << "one move more than the points";
    EXPECT_NEAR(r.distanceRunNm, 2.0f * 13 / 12, 0.01f);
    EXPECT_NEAR(lists.WorkCogPoints.back().Pos.lon, -1.0f + 2.0f / 60 / std::cos(50 * kRad), 0.001f);
    EXPECT_EQ(lists.StreamSteps.size(), 1 + 12);

    // Less than half a step: no step, one move from the start.
    req.durationH = 0.04f;
    const CogResult brief = CalculateCOGWithStreams(field, req, 9999.0f, PassageSettings{}, lists);
    EXPECT_EQ(brief.stepCount, 0);
    EXPECT_EQ(lists.WorkCogPoints.size(), 1);
    EXPECT_EQ(brief.cogTrack.size(), 2);
    req.durationH = 1.0f;

    // A minimum passed in at 0 is never lowered.
    const CogResult zero = CalculateCOGWithStreams(field, req, 0.0f, PassageSettings{}, lists);
    EXPECT_EQ(zero.minDistanceNm, 0.0f);
    EXPECT_EQ(zero.trackCount, 0);
}

TEST(DiveLeg, StreamsRecordedWithoutMovingTheBoat)
{
    FixedPort port;
    StreamField field({ConstantDiamond(50, -1, 90, 2)}, port);
    CalculationLists lists;
    lists.ClearDisplayed();
    const LegRequest leg = LegFrom(50, -1, 3.2f * 5.0f / 12.0f, 0, 5);  // 3.2 steps of 5 minutes
    const DiveLegResult r = CalculateDiveLegWithStreams(field, leg, PassageSettings{}, lists);
    EXPECT_EQ(r.stepCount, 4);
    ASSERT_EQ(lists.WorkCogPoints.size(), 4);
    EXPECT_NEAR(lists.WorkCogPoints[3].Pos.lon, -1.0f, 1e-6) << "the stream does not move the boat";
    EXPECT_EQ(lists.StreamSteps.size() - 1, lists.WorkCogPoints.size() - 1) << "streams stay parallel to the points";

    TestSupport::DialogRecorder rec;
    LegRequest still = leg;
    still.speedKn = 0;
    EXPECT_TRUE(CalculateDiveLegWithStreams(field, still, PassageSettings{}, lists).refused);
    EXPECT_EQ(rec.messages().size(), 1u);
}
