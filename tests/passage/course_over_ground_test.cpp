// The course over ground and the drift: the typed entries' checks, the
// results of a small fixture, the track against rhumb lines (RhumbSolve)
// and against a fine-step simulation of the sample area, and the tide
// steps' re-run from the kept entries.
#include "passage/course_over_ground.h"

#include "core/chart_view_state.h"
#include "core/config.h"
#include "core/navigation.h"
#include "core/settings_state.h"
#include "passage/dive_route.h"
#include "passage/route_calculation.h"
#include "passage_fixtures.h"
#include "platform/program_folder.h"
#include "streams/program_streams.h"
#include "streams/selected_time.h"
#include "streams/stream_fixtures.h"
#include "streams/tidal_model.h"
#include "support/reference_tools.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>

using namespace Passage;
using namespace GeoTiffChartDeclares;

namespace {

// Members are built in declaration order, so port exists before field's initializer uses it. Each
// case gets a single diamond at 50.1N 0.9W with a fixed set and rate.
struct ConstantArea {
    ConstantArea(float setDeg, float rateKn)
        : port(0.0f, 4.0f), field({StreamFixtures::ConstantDiamond(50.1f, -0.9f, setDeg, rateKn)}, port)
    {
    }
    StreamFixtures::RegularPort port;
    Streams::StreamField field;
};

// The blanks around " Alpha " test the results line, which shows "Alpha" with no trailing blank.
// Start and destination are 50N 1W and 50.05N 0.95W.
CourseOverGroundEntry Entry(float speed, float heading, float hours, bool drift = false)
{
    CourseOverGroundEntry e;
    e.drift = drift;
    e.start = {50.0f, -1.0f};
    e.dest = {50.05f, -0.95f};
    e.speedKn = speed;
    e.headingDeg = heading;
    e.durationH = hours;
    e.startName = QStringLiteral(" Alpha ");
    e.endName = QStringLiteral("Bravo");
    return e;
}

// The end of a rhumb line from (lat, lon) on a sphere of 60 nm to the
// degree, by RhumbSolve; nothing when it is not installed.
std::optional<std::pair<double, double>> RhumbDirect(double lat, double lon, double aziDeg, double distNm)
{
    // RhumbSolve runs on a sphere (-e radius 0) with 9 decimals (-p 9). A radius of 21600/(2π) nm
    // gives a circumference of 21600 nm, so one degree is 60 nm, matching the program. It returns
    // nullopt when RhumbSolve is absent or prints fewer than two fields.
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("RhumbSolve"));
    if (exe.isEmpty())
        return std::nullopt;
    QProcess p;
    const double radiusNm = 21600.0 / (2.0 * M_PI);
    p.start(exe, {QStringLiteral("-e"), QString::number(radiusNm, 'f', 12), QStringLiteral("0"), QStringLiteral("-p"),
                  QStringLiteral("9")});
    p.waitForStarted();
    p.write(QStringLiteral("%1 %2 %3 %4\n").arg(lat, 0, 'f', 9).arg(lon, 0, 'f', 9).arg(aziDeg, 0, 'f', 9)
                .arg(distNm, 0, 'f', 9).toLatin1());
    p.closeWriteChannel();
    p.waitForFinished(60000);
    const QStringList f = QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (f.size() < 2)
        return std::nullopt;
    return std::make_pair(f[0].toDouble(), f[1].toDouble());
}

// Distances use the program's own range calculation, in float.
double DistanceNm(double lat1, double lon1, double lat2, double lon2)
{
    return CMQuorvel1::RangeBearing({float(lat1), float(lon1)}, {float(lat2), float(lon2)}).rangeNm;
}

}  // namespace

// At a 5-minute interval only h:m is taken, and the minutes may pass 59, so 0:90 is 1.5 hours. The
// longest accepted duration is 83:20, which is 5000 minutes or 1000 steps; 84:00 is refused.
TEST(CourseEntries, Durations)
{
    struct Case {
        const char* text;
        float hours;  // below 0: refused with `message`
        const char* message;
    };
    const Case cases[] = {
        {"1:30", 1.5f, ""},
        {"2:0", 2.0f, ""},
        {"0:90", 1.5f, ""},
        {"83:20", 83.0f + 1.0f / 3.0f, ""},
        {"130", -1, "Duration entry ambiguous"},
        {":30", -1, "Duration entry ambiguous"},
        {"1:", -1, "Duration entry ambiguous"},
        {"1:30:00", -1, "Duration entry ambiguous"},
        {"0:00", -1, "Duration not set"},
        {"", -1, "Duration not set"},
        {"84:00", -1, "Duration too long: at most 83:20 at this calculation interval"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const EntryValue v = ParseCourseDuration(QString::fromLatin1(c.text), 5.0f);
        if (c.hours < 0) {
            EXPECT_FALSE(v.value);
            EXPECT_EQ(v.message, QString::fromLatin1(c.message));
        } else {
            ASSERT_TRUE(v.value) << v.message.toStdString();
            EXPECT_NEAR(*v.value, c.hours, 1e-5);
        }
    }
    // The limit follows the interval: 1000 steps of 10 minutes.
    EXPECT_TRUE(ParseCourseDuration(QStringLiteral("166:00"), 10.0f).value);
    EXPECT_EQ(ParseCourseDuration(QStringLiteral("167:00"), 10.0f).message,
              QStringLiteral("Duration too long: at most 166:40 at this calculation interval"));
}

// ParseHeading takes whole directions from 0 to 360 and answers "Direction not set" for anything
// else. ParseDriftDuration takes hours as a number, reading "1.5.3" as 1.5 and accepting 0. It
// keeps the same 83:20 limit at a 5-minute interval.
TEST(CourseEntries, HeadingsAndDriftDurations)
{
    EXPECT_EQ(*ParseHeading(QStringLiteral("360")).value, 360.0f);
    EXPECT_EQ(*ParseHeading(QStringLiteral("000")).value, 0.0f);
    for (const char* bad : {"361", "x", "", "-1", "45x"})
        EXPECT_EQ(ParseHeading(QString::fromLatin1(bad)).message, QStringLiteral("Direction not set")) << bad;

    EXPECT_EQ(*ParseDriftDuration(QStringLiteral("6"), 5.0f).value, 6.0f);
    EXPECT_EQ(*ParseDriftDuration(QStringLiteral("1.5.3"), 5.0f).value, 1.5f);
    EXPECT_EQ(*ParseDriftDuration(QStringLiteral("0"), 5.0f).value, 0.0f);
    EXPECT_EQ(ParseDriftDuration(QStringLiteral(""), 5.0f).message, QStringLiteral("Duration not set"));
    EXPECT_EQ(ParseDriftDuration(QStringLiteral("84"), 5.0f).message,
              QStringLiteral("Duration too long: at most 83:20 at this calculation interval"));
}

// Two hours at 5-minute steps give 24 steps and 25 points, counting the start, and one stream step
// per point. Starting at 23:30, the last point falls at 01:30 on day 157.
TEST(CourseOverGround, ResultsOfStillWater)
{
    StreamFixtures::EnsureGuiApp();
    ConstantArea area(0, 0);
    CalculationLists lists;
    // 23:30 on 5 June 2026 for two hours at 5 kn, 5-minute steps.
    const CourseOverGroundOutput out = CalculateCourseOverGround(
        area.field, Entry(5, 45, 2), Moment::FromDayOfYear(2026, 156, 23.5f), PassageSettings{}, lists);
    ASSERT_EQ(lists.CogPoints.size(), 25);
    EXPECT_EQ(out.stepCount, 24);
    EXPECT_EQ(lists.StreamSteps.size(), 25);
    ASSERT_EQ(out.results.size(), 7);
    EXPECT_EQ(out.results[0], QStringLiteral("Course Over Ground Calculation for 5/6/2026"));
    EXPECT_EQ(out.results[1], QString());
    EXPECT_EQ(out.results[2], QStringLiteral("From \t50.00.00N , 001.00.00W   Alpha"));
    EXPECT_EQ(out.results[3], QStringLiteral("To \t50.03.00N , 000.57.00W   Bravo"));
    EXPECT_EQ(out.results[4], QStringLiteral("Starting at 23:30 Completion Time 01:30"));
    // The range from 50N 1W to 50.05N 0.95W must begin with 3 and a point, whatever follows.
    EXPECT_TRUE(out.results[5].startsWith(QStringLiteral("Range and bearing between waypoints : 3.")));
    // Every stretch counts: 5 kn through still water is 5 kn over the ground.
    EXPECT_EQ(out.results[6], QStringLiteral("Speed Over Ground = 5.0kt. Water Track Distance 10.0nm."));
    ASSERT_EQ(out.legListItems.size(), 7);
    EXPECT_EQ(out.legListItems[2], QStringLiteral("Steer 045°T Time taken=02Hrs 00Min  at 5 kt."));
    EXPECT_EQ(out.legListItems[6], QStringLiteral("  "));
    // The last point is the next day's.
    EXPECT_EQ(lists.CogPoints.last().Day, 157);
    EXPECT_NEAR(lists.CogPoints.last().Time, 1.5f, 1e-3);
}

// Each reference is the vector sum of water speed and stream. 5 kn north plus 2 kn east gives
// atan2(2, 5) ≈ 21.8° and hypot(5, 2) ≈ 5.39 nm in one hour; a 3-hour drift on 2 kn east gives 6
// nm on 090. The allowed distance is 2e-3 nm plus 2e-4 nm per nm run.
TEST(CourseOverGround, TracksEndAtTheirRhumbLines)
{
    StreamFixtures::EnsureGuiApp();
    struct Case {
        const char* what;
        float setDeg, rateKn, speed, heading, hours;
        bool drift;
        double azimuth, distanceNm;  // the vector sum over the ground
    };
    const double sum = std::hypot(5.0, 2.0);
    const Case cases[] = {
        {"still water", 0, 0, 6, 135, 1.5, false, 135, 9},
        {"5 kn north across 2 kn east", 90, 2, 5, 0, 1, false, std::atan2(2.0, 5.0) * 180 / M_PI, sum},
        {"drift on 2 kn east", 90, 2, 0, 0, 3, true, 90, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConstantArea area(c.setDeg, c.rateKn);
        CalculationLists lists;
        const CourseOverGroundOutput out =
            CalculateCourseOverGround(area.field, Entry(c.speed, c.heading, c.hours, c.drift),
                                      Moment::FromDayOfYear(2026, 156, 9.0f), PassageSettings{}, lists);
        const auto ref = RhumbDirect(50.0, -1.0, c.azimuth, c.distanceNm);
        if (!ref)
            QUORVEL_REFERENCE_MISSING("RhumbSolve", "geographiclib-tools");
        EXPECT_LT(DistanceNm(out.end.lat, out.end.lon, ref->first, ref->second), 2e-3 + 2e-4 * c.distanceNm);
        // At 12 steps an hour, 1.5 hours give 18 steps and 19 points.
        EXPECT_EQ(lists.CogPoints.size(), qsizetype(std::lround(c.hours * 12)) + 1);
    }
}

// The water track distance read the ground distance: 36 minutes at 5 kn
// with a 1 kn stream astern showed 3.6 nm, where the log reads 3.0 nm.
TEST(CourseOverGround, WaterTrackDistanceIsThroughTheWater)
{
    // The water distance must be speed times time, 3.0 nm, in every case. The ground length moves
    // by about 0.6 nm with the stream, and the results line must give the water figure.
    StreamFixtures::EnsureGuiApp();
    struct Case {
        const char* what;
        float setDeg, rateKn;
        double groundNm;  // about: 36 minutes at 5 kn plus or minus the stream
    };
    const Case cases[] = {
        {"stream astern", 0, 1, 3.6},
        {"stream ahead", 180, 1, 2.4},
        {"still water", 0, 0, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConstantArea area(c.setDeg, c.rateKn);
        CalculationLists lists;
        const CourseOverGroundOutput out = CalculateCourseOverGround(
            area.field, Entry(5, 0, 0.6f), Moment::FromDayOfYear(2026, 156, 9.0f), PassageSettings{}, lists);
        EXPECT_FLOAT_EQ(out.waterDistanceNm, 5.0f * 0.6f);
        EXPECT_NEAR(out.trackLengthNm, c.groundNm, 0.15);
        ASSERT_EQ(out.results.size(), 7);
        EXPECT_TRUE(out.results[6].endsWith(QStringLiteral("kt. Water Track Distance 3.0nm."))) << out.results[6].toStdString();
        // value(5) gives an empty string when the leg list is short, so this check fails cleanly
        // instead of reading out of range.
        EXPECT_EQ(out.legListItems.value(5), out.results[6]);
    }
}

// Each point of a 10-minute track lies near the track simulated in one-minute
// steps at its time: within h·Σ|Δv| (the streams' change met so far, times
// the step) and 0.05 nm.
TEST(CourseOverGround, SampleAreaTracksAgreeWithFineSteps)
{
    StreamFixtures::EnsureGuiApp();
    StreamFixtures::SampleAreaStreams sample;
    if (!sample.ok())
        QUORVEL_REFERENCE_MISSING("the sample area", "data/ of the source tree");
    // Both runs start at the middle diamond of the sample area, heading 300 for 6 hours.
    const Streams::Diamond& d = sample.diamonds()[sample.diamonds().size() / 2];
    for (const bool drift : {true, false}) {
        SCOPED_TRACE(drift ? "drift" : "course over ground");
        CourseOverGroundEntry e = Entry(drift ? 0 : 4, 300, 6, drift);
        e.start = {d.lat, d.Lon};
        PassageSettings coarseSettings;
        coarseSettings.calcIntervalMin = 10.0f;
        CalculationLists coarse;
        // The coarse run uses 10-minute steps through CalculateCourseOverGround: 36 steps and 37
        // points.
        CalculateCourseOverGround(sample.field(), e, Moment::FromDayOfYear(2026, 100, 6.0f), coarseSettings, coarse);
        PassageSettings fineSettings;
        fineSettings.calcIntervalMin = 1.0f;
        // The fine run uses 1-minute steps, 360 steps and 361 points, through
        // CalculateCOGWithStreams with maxSteps raised. Its points are read from WorkCogPoints.
        fineSettings.maxSteps = 100000;
        CalculationLists fine;
        CogRequest req;
        req.start = e.start;
        req.speedKn = e.speedKn;
        req.headingTrueDeg = e.headingDeg;
        req.departure = Moment::FromDayOfYear(2026, 100, 6.0f);
        req.durationH = e.durationH;
        CalculateCOGWithStreams(sample.field(), req, 9999.0f, fineSettings, fine);
        ASSERT_EQ(coarse.CogPoints.size(), 37);
        ASSERT_EQ(fine.WorkCogPoints.size(), 361);
        // h is the coarse step in hours.
        const float h = 10.0f / 60.0f;
        double changed = 0;
        // changed adds up |Δv| between successive coarse stream steps, so the bound widens as the
        // stream changes. Fine point k*10 falls at the same moment as coarse point k.
        for (int k = 1; k < 37; ++k) {
            const StreamStep& a = coarse.WorkStreamSteps[k - 1];
            const StreamStep& b = coarse.WorkStreamSteps[k];
            // CourseToComponents turns direction and rate into east and north parts, so the change
            // in velocity is a vector difference.
            const auto va = CMQuorvel1::CourseToComponents(a.Direction, a.Rate);
            const auto vb = CMQuorvel1::CourseToComponents(b.Direction, b.Rate);
            changed += std::hypot(vb.east - va.east, vb.north - va.north);
            const CogPoint& p = coarse.CogPoints[k];
            const CogPoint& q = fine.WorkCogPoints[k * 10];
            EXPECT_LT(DistanceNm(p.Pos.lat, p.Pos.lon, q.Pos.lat, q.Pos.lon), h * changed + 0.05) << "point " << k;
        }
    }
}

namespace {

// The program's streams on the sample area, at 09:00 on day 100 of 2026.
class ProgramCourse : public ::testing::Test {
protected:
    SettingsState settings_;
    SelectedTimeState time_;
    // The sample area's diamonds and their streams.
    TidalModelState model_;
    // The chart view whose marked point the calculation sets.
    ChartViewState chartView_;
    StreamFixtures::SampleAreaStreams sample_;
    QString oldFolder_;
    // The fixture sets the program folder to the source tree's data and builds the default config
    // from it. It selects 09:00 on day 100 of 2026 and loads the sample diamonds into model_. The
    // old folder is kept for TearDown.
    void SetUp() override
    {
        StreamFixtures::EnsureGuiApp();
        if (!sample_.ok())
            QUORVEL_REFERENCE_MISSING("the sample area", "data/ of the source tree");
        oldFolder_ = Platform::ProgramFolder();
        const QString data = QStringLiteral(QUORVEL_SOURCE_DIR "/data");
        Platform::SetProgramFolder(data);
        settings_.Config = DefaultConfig(ConfigRecord{}, data, data);
        time_.SelDayOfYear = 100;
        time_.SelYear = 2026;
        time_.SelTime = 9.0f;
        Streams::LoadAreaDiamonds(model_, sample_.diamonds(), settings_.Config);
    }
    void TearDown() override
    {
        // Loading an empty diamond list unloads the area, so model_ keeps nothing. A null saved
        // folder is not written back.
        Streams::LoadAreaDiamonds(model_, {}, settings_.Config);
        if (!oldFolder_.isNull())
            Platform::SetProgramFolder(oldFolder_);
    }
    // The entry starts at the middle diamond and runs for 3 hours on 200 at 5 kn, or 0 kn for a
    // drift. The destination is 0.2° due south of the start.
    CourseOverGroundEntry At(bool drift) const
    {
        const Streams::Diamond& d = sample_.diamonds()[sample_.diamonds().size() / 2];
        CourseOverGroundEntry e = Entry(drift ? 0 : 5, 200, 3, drift);
        e.start = {d.lat, d.Lon};
        e.dest = {d.lat - 0.2f, d.Lon};
        return e;
    }
};

}  // namespace

// "Tides >>" half an hour on: the chart's course over ground and results
// are those a fresh calculation at the new time gives, for a course over
// ground and for a drift without a route.
TEST_F(ProgramCourse, TideStepRerunEqualsAFreshCalculation)
{
    // For each kind the test runs once at 09:00, steps the tide on, reruns the shown calculation,
    // and compares the result with a fresh run at the new time.
    for (const bool drift : {false, true}) {
        SCOPED_TRACE(drift ? "drift" : "course over ground");
        RouteState route;
        SelectedTimeState time;
        time.SelDayOfYear = time_.SelDayOfYear;
        time.SelYear = time_.SelYear;
        time.SelTime = 9.0f;
        time.UserTime = true;
        bool asked = false;
        // asked records the rerun signal, which TideRollPlus is expected to emit.
        QObject::connect(&time, &SelectedTimeState::passageRerunWanted, [&asked] { asked = true; });
        const CourseOverGroundOutput first = RunProgramCourseOverGround(route, model_, settings_.Config, time.Selected(), chartView_, At(drift));
        EXPECT_EQ(route.Shown().kind, ShownCalculation::CourseOverGround);
        // A course over ground leaves a two-leg route from start to destination, while a drift
        // leaves no route.
        EXPECT_EQ(route.Route.size(), drift ? 0 : 2);
        if (drift) {
            // For a drift, the chart mark is set to where the drift ended.
            EXPECT_FLOAT_EQ(chartView_.Mark.lat, first.end.lat);
            // The streams did carry it.
            EXPECT_GT(DistanceNm(At(true).start.lat, At(true).start.lon, first.end.lat, first.end.lon), 0.2);
        } else {
            EXPECT_FLOAT_EQ(route.Route[1].Start.lat, At(false).dest.lat);
            EXPECT_FLOAT_EQ(chartView_.Mark.lat, At(false).dest.lat);
        }
        // The track before the step is kept to show the rerun changed it.
        const QVector<CogPoint> before = route.CogPoints;

        SelectedTime::TideRollPlus(time, model_, settings_.Config, chartView_, route, QDateTime());
        EXPECT_FLOAT_EQ(time.SelTime, 9.5f);
        EXPECT_TRUE(asked);
        // The rerun is called directly after the signal, since nothing here is connected to it.
        Passage::RerunShownPassage(time, route, model_, settings_.Config);

        RouteState fresh;
        RunProgramCourseOverGround(fresh, model_, settings_.Config, time.Selected(), chartView_, At(drift));
        EXPECT_EQ(route.CogPoints, fresh.CogPoints);
        EXPECT_NE(route.CogPoints, before);
        EXPECT_EQ(route.RouteResults, fresh.RouteResults);
        // The rerun track starts at 09:30, the time after the tide step.
        EXPECT_FLOAT_EQ(route.CogPoints[0].Time, 9.5f);
    }
}

// A dive trip on the chart is timed again as a dive trip at the new time,
// its dives kept and no leg left with a stale track.
TEST_F(ProgramCourse, TideStepRetimesADiveTripWithItsDives)
{
    time_.UserTime = true;
    const Streams::Diamond& d = sample_.diamonds()[sample_.diamonds().size() / 2];
    RouteState route;
    // A three-point route with a 45-minute dive at the first point. TrackCount 7 gives the run a
    // stale value to clear.
    route.Route = PassageFixtures::MakeRoute({{d.lat, d.Lon, "Pier", 6}, {d.lat + 0.15f, d.Lon, "Wreck", 6},
                                              {d.lat + 0.35f, d.Lon, "Reef", 6}});
    route.Route[0].DiveStop = 45;
    route.Route[0].TrackCount = 7;  // left by an earlier route calculation
    RunProgramDiveRoute(route, model_, settings_.Config, time_.OnSelectedDay(9.0f));
    EXPECT_EQ(route.Route[0].TrackCount, 0);
    EXPECT_EQ(route.Shown().kind, ShownCalculation::Route);
    // The history size before the rerun must equal the size after it, so the rerun adds no entry.
    const qsizetype history = route.CalcHistory.size();

    SelectedTime::TideRollPlus(time_, model_, settings_.Config, chartView_, route, QDateTime());
    const auto out = Passage::RerunShownPassage(time_, route, model_, settings_.Config);
    ASSERT_TRUE(out);
    // After the tide step the start is 09:30 and the arrival 11:00. Departure is 45 minutes after
    // arrival, at 11:45, so the dive was kept.
    EXPECT_EQ(route.RouteResults[0],
              QStringLiteral("RESULTS ARE ONLY APPROXIMATE AND DO NOT TAKE INTO ACCOUNT THE EFFECTS"));
    EXPECT_EQ(route.RouteResults[11], QStringLiteral("Starting at 09:30 arriving at 11:00"));
    EXPECT_EQ(route.RouteResults[12], QStringLiteral("Dive duration 45 minutes"));
    EXPECT_EQ(route.RouteResults[13], QStringLiteral("Departing at 11:45"));
    EXPECT_EQ(route.CalcHistory.size(), history);
    // No leg may keep a TrackCount after the rerun.
    for (const RouteLeg& leg : route.Route)
        EXPECT_EQ(leg.TrackCount, 0);
}
