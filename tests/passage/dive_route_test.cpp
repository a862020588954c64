// The dive boat's trip: the timing with dives, the checks of the legs and
// dive entries, the straight track against rhumb lines (RhumbSolve), and the
// tide steps timing it again with its dives.
#include "passage/dive_route.h"

#include "core/navigation.h"
#include "core/position_text.h"
#include "passage_fixtures.h"
#include "streams/stream_fixtures.h"
#include "support/reference_tools.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>

using namespace Passage;
using namespace GeoTiffChartDeclares;

namespace {

struct SlackArea {
    SlackArea() : port(0.0f, 4.0f), field({StreamFixtures::ConstantDiamond(50.1f, -0.9f, 90, 1.5f)}, port) {}
    StreamFixtures::RegularPort port;
    Streams::StreamField field;
};

// Two legs due north along a meridian: 9 nm at 6 kn (1.5 h), 12 nm at 6 kn (2 h).
QVector<RouteLeg> TwoLegs(int16_t dive1, int16_t dive2)
{
    auto route = PassageFixtures::MakeRoute(
        {{50.0f, -1.0f, "Pier", 6}, {50.15f, -1.0f, "Wreck", 6}, {50.35f, -1.0f, "Reef", 0}});
    route[0].DiveStop = dive1;
    route[1].DiveStop = dive2;
    return route;
}

}  // namespace

TEST(DiveRoute, TheTripOfTwoLegsWithDives)
{
    StreamFixtures::EnsureGuiApp();
    SlackArea area;
    CalculationLists lists;
    const RouteCalculationOutput out = CalculateDiveRoute(
        area.field, TwoLegs(45, 30), Moment::FromDayOfYear(2026, 156, 8.5f), PassageSettings{}, lists);
    ASSERT_EQ(out.results.size(), 6 + 2 * 8 + 1);
    EXPECT_EQ(out.results[3], QStringLiteral("Route calculation for 5 Jun 2026"));
    EXPECT_EQ(out.results[4], QStringLiteral("Departing 08:30, Passage time = 03Hrs 30Min "));
    EXPECT_EQ(out.results[5], QStringLiteral("Route distance = 21.0nm."));
    // The caption's distance carried no unit ("Route distance = 21.0").
    EXPECT_EQ(out.statusText, QStringLiteral("Route distance = 21.0nm."));
    EXPECT_EQ(out.results[7], QStringLiteral("From \t50.00.00N , 001.00.00W   Pier"));
    EXPECT_EQ(out.results[9], QStringLiteral("Range and bearing : 9.0nm @ 000°T "));
    EXPECT_EQ(out.results[10], QStringLiteral("Time taken=01Hrs 30Min  at 6 kt."));
    EXPECT_EQ(out.results[11], QStringLiteral("Starting at 08:30 arriving at 10:00"));
    EXPECT_EQ(out.results[12], QStringLiteral("Dive duration 45 minutes"));
    EXPECT_EQ(out.results[13], QStringLiteral("Departing at 10:45"));
    EXPECT_EQ(out.results[19], QStringLiteral("Starting at 10:45 arriving at 12:45"));
    EXPECT_EQ(out.results[21], QStringLiteral("Departing at 13:15"));
    EXPECT_EQ(out.results.last(), QStringLiteral(" "));
    EXPECT_EQ(out.history, (QStringList{QStringLiteral("  "), out.results[3], out.results[4], out.results[5], QString()}));
    ASSERT_EQ(out.legListItems.size(), 3 + 16);
    EXPECT_EQ(out.legListItems[0], out.results[4]);
    EXPECT_EQ(out.legListItems[3], QStringLiteral("From 50.00.00N , 001.00.00W   Pier"));
    EXPECT_NEAR(out.totalTimeH, 3.5f, 1e-4);
    // The track: about 18 steps then the wreck, about 24 then the reef.
    qsizetype wreck = -1;
    for (qsizetype i = 0; i < lists.CogPoints.size(); ++i)
        if (lists.CogPoints[i].Pos.lat == 50.15f && wreck < 0)
            wreck = i;
    ASSERT_GE(wreck, 18);
    ASSERT_LE(wreck, 19);
    EXPECT_NEAR(lists.CogPoints.size(), wreck + 24 + 1, 1);
    // The junction is the second leg's start, left after the dive.
    EXPECT_NEAR(lists.CogPoints[wreck].Time, 10.75f, 1e-4);
    EXPECT_NEAR(lists.CogPoints[wreck - 1].Time, 8.5f + (wreck - 1) / 12.0f, 1e-4);
    EXPECT_NEAR(lists.CogPoints[wreck + 1].Time, 10.75f + 1.0f / 12, 1e-4);
    EXPECT_FLOAT_EQ(lists.CogPoints.last().Pos.lat, 50.35f);
    EXPECT_EQ(lists.StreamSteps.size(), lists.CogPoints.size());
}

// The trip's track and streams begin with the first leg's start at 0: the
// start at the departure and the stream met there.
TEST(DiveRoute, TrackAndStreamsBeginWithTheStartAtZero)
{
    StreamFixtures::EnsureGuiApp();
    SlackArea area;
    CalculationLists lists;
    CalculateDiveRoute(area.field, TwoLegs(45, 30), Moment::FromDayOfYear(2026, 156, 8.5f), PassageSettings{}, lists);
    ASSERT_GT(lists.CogPoints.size(), 2);
    ASSERT_EQ(lists.StreamSteps.size(), lists.CogPoints.size());
    EXPECT_EQ(lists.CogPoints[0], (CogPoint{{50.0f, -1.0f}, 8.5f, 156, 2026}));
    EXPECT_FLOAT_EQ(lists.StreamSteps[0].Rate, 1.5f);
    EXPECT_FLOAT_EQ(lists.StreamSteps[0].Direction, 90.0f);
    EXPECT_FLOAT_EQ(lists.StreamSteps[0].Time, 8.5f);
}

TEST(DiveRoute, DivesPastMidnightAndZeroLengthLegs)
{
    StreamFixtures::EnsureGuiApp();
    SlackArea area;
    // Arrive 23:40 after 1 nm at 6 kn from 23:30, dive 30 minutes: the
    // departure carries its date. Then a second dive on the same site.
    auto route = PassageFixtures::MakeRoute(
        {{50.0f, -1.0f, "Pier", 6}, {50.0f + 1.0f / 60, -1.0f, "Wreck", 6}, {50.0f + 1.0f / 60, -1.0f, "Wreck", 6}});
    route[0].DiveStop = 30;
    route[1].DiveStop = 20;
    CalculationLists lists;
    const RouteCalculationOutput out =
        CalculateDiveRoute(area.field, route, Moment::FromDayOfYear(2026, 156, 23.5f), PassageSettings{}, lists);
    EXPECT_EQ(out.results[11], QStringLiteral("Starting at 23:30 arriving at 23:40"));
    EXPECT_EQ(out.results[13], QStringLiteral("Departing at 00:10 (6 Jun)"));
    EXPECT_EQ(out.results[19], QStringLiteral("Starting at 00:10 arriving at 00:10"));
    EXPECT_EQ(out.results[21], QStringLiteral("Departing at 00:30"));
    // No point of the track is the empty 0°, 0°.
    for (const CogPoint& p : lists.CogPoints)
        EXPECT_NEAR(p.Pos.lat, 50.0f, 0.05f);
}

TEST(DiveRoute, LegChecksAndDiveEntries)
{
    struct Case {
        float speed1, speedLast;
        const char* refusal;  // empty: accepted
    };
    const Case cases[] = {
        {6, 0, ""},      // the last point has no leg
        {0.6f, 0, ""},
        {0.5f, 6, "Boat speed below 0.5kn between waypoints 1 and 2\r\nCannot continue - please correct."},
        {0, 6, "Boat speed below 0.5kn between waypoints 1 and 2\r\nCannot continue - please correct."},
    };
    for (const Case& c : cases) {
        auto route = PassageFixtures::MakeRoute({{50.0f, -1.0f, "A", c.speed1}, {50.1f, -1.0f, "B", c.speedLast}});
        const std::optional<QString> r = DiveRouteRefusal(route, 5.0f);
        EXPECT_EQ(r.value_or(QString()), QString::fromLatin1(c.refusal)) << c.speed1;
    }
    // 100 nm at 1 kn takes 1200 steps of 5 minutes: the second leg is named.
    auto longRoute = PassageFixtures::MakeRoute(
        {{50.0f, -1.0f, "A", 6}, {50.1f, -1.0f, "B", 1}, {50.1f + 100.0f / 60, -1.0f, "C", 6}});
    const std::optional<QString> tooLong = DiveRouteRefusal(longRoute, 5.0f);
    ASSERT_TRUE(tooLong);
    EXPECT_TRUE(tooLong->startsWith(QStringLiteral("Leg 2 is too long"))) << tooLong->toStdString();
    EXPECT_FALSE(DiveRouteRefusal(longRoute, 10.0f));  // 600 steps of 10 minutes

    struct Dive {
        const char* text;
        float minutes;  // below 0: refused
    };
    const Dive dives[] = {{"45.5", 46}, {"44.5", 44}, {"0", 0}, {"1440", 1440},
                          {"-10", -1}, {"1441", -1}, {"", -1}, {"x", -1}, {"40000", -1}};
    for (const Dive& d : dives) {
        const EntryValue v = ParseDiveTime(QString::fromLatin1(d.text));
        if (d.minutes < 0)
            EXPECT_EQ(v.message, QStringLiteral("Dive time must be 0 to 1440 minutes")) << d.text;
        else
            EXPECT_EQ(v.value.value_or(-1), d.minutes) << d.text;
    }
}

// The points of a leg lie k steps along its rhumb line.
TEST(DiveRoute, LegPointsLieAlongTheRhumbLine)
{
    StreamFixtures::EnsureGuiApp();
    SlackArea area;
    auto route = PassageFixtures::MakeRoute({{50.0f, -1.0f, "A", 5}, {50.2f, -0.7f, "B", 5}});
    CalculationLists lists;
    CalculateDiveRoute(area.field, route, Moment::FromDayOfYear(2026, 156, 9.0f), PassageSettings{}, lists);
    const auto rb = CMQuorvel1::RangeBearing({50.0f, -1.0f}, {50.2f, -0.7f});
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("RhumbSolve"));
    if (exe.isEmpty())
        QUORVEL_REFERENCE_MISSING("RhumbSolve", "geographiclib-tools");
    QString input;
    const int steps = int(lists.CogPoints.size()) - 1;  // the last is the leg's end
    for (int k = 0; k < steps; ++k)
        input += QStringLiteral("50 -1 %1 %2\n").arg(double(rb.bearingTrueDeg), 0, 'f', 9).arg(k * 5.0 * 5 / 60, 0, 'f', 9);
    QProcess p;
    p.start(exe, {QStringLiteral("-e"), QString::number(21600.0 / (2.0 * M_PI), 'f', 12), QStringLiteral("0"),
                  QStringLiteral("-p"), QStringLiteral("9")});
    p.waitForStarted();
    p.write(input.toLatin1());
    p.closeWriteChannel();
    p.waitForFinished(60000);
    const QStringList lines = QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), steps);
    for (int k = 0; k < steps; ++k) {
        const QStringList f = lines[k].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const double d =
            CMQuorvel1::RangeBearing(lists.CogPoints[k].Pos, {f[0].toFloat(), f[1].toFloat()})
                .rangeNm;
        EXPECT_LT(d, 2e-3 + 2e-4 * (k * 5.0 * 5 / 60)) << "point " << k;
    }
}
