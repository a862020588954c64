// A route dialog's list committed as the chart's route: the fields of every
// point and leg, the current leg, the mark, and the old calculation gone.
#include "core/chart_view_state.h"
#include "core/config.h"
#include "routes/route_points.h"
#include "core/route_records.h"
#include "core/settings_state.h"
#include "routes/route_commit.h"
#include "streams/program_streams.h"

#include <gtest/gtest.h>

namespace {

// Resets the displayed lists, the configuration and the wind settings both on construction and on
// destruction, so each test starts and ends with defaults.
struct CommitGuard {
    CommitGuard() { reset(); }
    ~CommitGuard() { reset(); }
    void reset()
    {
        route.Lists.ClearDisplayed();
        settings.Config = ConfigRecord{};
        settings.WindSettings = WindSettingsRecord{};
    }
    // The settings, the route and the chart view of this test.
    SettingsState settings;
    RouteState route;
    ChartViewState chartView;
};

using RoutePoints::point;

// What a finished passage calculation leaves behind.
void calculated(CommitGuard& guard)
{
    // Forty passage points and stream steps, a route calculation shown with its results, and a
    // label on leg 1: each is something a commit must clear, or keep when the commit is refused.
    guard.route.CogPoints = QVector<CogPoint>(40, CogPoint{{50, -1}, 10, 100, 2026});
    guard.route.Lists.StreamSteps = QVector<StreamStep>(40);
    guard.route.SetShownCalculation(ShownCalculation::Route);
    guard.route.SetResultsShown(true);
    guard.route.LegLabels[1] = QStringLiteral("10:15");
}

}  // namespace

TEST(RouteCommit, PointsBecomeLegsWithTheSettings)
{
    CommitGuard guard;
    // Speed comes from the configuration and wind from text settings, which must be parsed as
    // numbers and copied to every leg.
    guard.settings.Config.BoatSpeed = 5.5f;
    guard.settings.WindSettings.TrueWindSpeed = QStringLiteral("12.5");
    guard.settings.WindSettings.TrueWindDir = QStringLiteral("290");
    const QVector<GPXWaypoint> points = {point(QStringLiteral("Needles"), 50.65f, -1.6f),
                                         point(QString(), 50.7f, -1.5f),  // a field never written
                                         point(QStringLiteral("Cowes"), 50.76f, -1.3f)};
    ASSERT_TRUE(RouteCommit::CommitPoints(guard.route, guard.settings.Config, guard.settings.WindSettings, guard.chartView, points));
    struct Row {
        const char* name;
        float lat, lon, endLat, endLon;
        const char* endName;
    };
    // Each leg ends at the next point, so LastGood is the next point's position and EndName is the
    // next point's name. Row 0 has an empty EndName because the second point has no name, and the
    // last point's leg has no end, so it stays at 0, 0.
    const Row rows[] = {{"Needles", 50.65f, -1.6f, 50.7f, -1.5f, ""},
                        {"", 50.7f, -1.5f, 50.76f, -1.3f, "Cowes"},
                        {"Cowes", 50.76f, -1.3f, 0, 0, ""}};
    ASSERT_EQ(guard.route.Route.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const RouteLeg& leg = guard.route.Route[i];
        EXPECT_EQ(leg.StartName, QString::fromLatin1(rows[i].name)) << "no padding, no null characters";
        EXPECT_EQ(leg.Start.lat, rows[i].lat);
        EXPECT_EQ(leg.Start.lon, rows[i].lon);
        EXPECT_EQ(leg.LastGood.lat, rows[i].endLat);
        EXPECT_EQ(leg.LastGood.lon, rows[i].endLon);
        EXPECT_EQ(leg.EndName, QString::fromLatin1(rows[i].endName));
        EXPECT_EQ(leg.Speed, 5.5f);
        EXPECT_EQ(leg.WindSpeed, 12.5f);
        EXPECT_EQ(leg.WindDirection, 290.0f);
        // Only the first leg is flagged as FirstLeg.
        EXPECT_EQ(leg.FirstLeg, i == 0);
        EXPECT_EQ(guard.route.LegWinds[i].WindSpeed, 12.5f);
    }
    // Three points make two legs; the third record holds the last point, with no leg after it.
    EXPECT_EQ(RouteFigures::RoutePointCount(guard.route.Route), 3);
    EXPECT_EQ(RouteFigures::RouteLegCount(guard.route.Route), 2);
    EXPECT_GT(RouteFigures::RouteLength(guard.route.Route), 0.0f);
    // The mark moves to the last point committed.
    EXPECT_EQ(guard.chartView.Mark.lat, 50.76f);
    EXPECT_EQ(guard.chartView.Mark.lon, -1.3f);
    EXPECT_FALSE(guard.route.CurrentLeg.StartSet) << "three points leave the current leg as it was";
    EXPECT_FALSE(guard.route.CurrentLeg.EndSet);

    // A wind text that is no number gives no wind.
    guard.settings.WindSettings.TrueWindSpeed = QStringLiteral("calm");
    ASSERT_TRUE(RouteCommit::CommitPoints(guard.route, guard.settings.Config, guard.settings.WindSettings, guard.chartView, points));
    EXPECT_EQ(guard.route.Route[0].WindSpeed, 0.0f);
}

TEST(RouteCommit, OneLegIsTheCurrentLeg)
{
    CommitGuard guard;
    // A stale position with both flags clear, so the test can show that a commit overwrites it
    // instead of keeping it.
    guard.route.CurrentLeg.Start.lat = 10;  // an older leg's
    ASSERT_TRUE(RouteCommit::CommitPoints(
        guard.route, guard.settings.Config, guard.settings.WindSettings, guard.chartView,
        {point(QStringLiteral("A"), 50.5f, -1.5f), point(QStringLiteral("B"), 50.6f, -1.4f)}));
    // With exactly two points, the single leg also becomes the current leg, starting at A and
    // ending at B.
    EXPECT_TRUE(guard.route.CurrentLeg.StartSet);
    EXPECT_TRUE(guard.route.CurrentLeg.EndSet);
    EXPECT_EQ(guard.route.CurrentLeg.Start.lat, 50.5f) << "the flags never vouch for an older leg's positions";
    EXPECT_EQ(guard.route.CurrentLeg.LastGood.lon, -1.4f);
}

TEST(RouteCommit, EmptyListEmptiesTheRouteAndKeepsTheMark)
{
    CommitGuard guard;
    ASSERT_TRUE(RouteCommit::CommitPoints(
        guard.route, guard.settings.Config, guard.settings.WindSettings, guard.chartView,
        {point(QStringLiteral("A"), 50.5f, -1.5f), point(QStringLiteral("B"), 50.6f, -1.4f)}));
    // The mark is moved after the first commit, so the test can see that an empty commit leaves it
    // alone.
    guard.chartView.Mark.lat = 49;
    guard.chartView.Mark.lon = -2;
    // Committing an empty list counts as success, not as an error.
    ASSERT_TRUE(RouteCommit::CommitPoints(guard.route, guard.settings.Config, guard.settings.WindSettings, guard.chartView, {}));
    EXPECT_TRUE(guard.route.Route.isEmpty()) << "no point at 0, 0";
    EXPECT_EQ(RouteFigures::RoutePointCount(guard.route.Route), 0);
    EXPECT_EQ(RouteFigures::RouteLength(guard.route.Route), 0.0f);
    EXPECT_EQ(guard.chartView.Mark.lat, 49.0f);
    EXPECT_EQ(guard.chartView.Mark.lon, -2.0f);
}

TEST(RouteCommit, TheOldCalculationIsGone)
{
    CommitGuard guard;
    ASSERT_TRUE(RouteCommit::CommitPoints(
        guard.route, guard.settings.Config, guard.settings.WindSettings, guard.chartView,
        {point(QStringLiteral("A"), 50.5f, -1.5f), point(QStringLiteral("B"), 50.6f, -1.4f)}));
    calculated(guard);
    // A track count on a leg of the old route must not carry over into the new legs.
    guard.route.Route[0].TrackCount = 12;
    ASSERT_TRUE(RouteCommit::CommitPoints(guard.route, guard.settings.Config, guard.settings.WindSettings, guard.chartView,
                                          {point(QStringLiteral("C"), 50.5f, -1.5f),
                                           point(QStringLiteral("D"), 50.6f, -1.4f),
                                           point(QStringLiteral("E"), 50.7f, -1.3f)}));
    EXPECT_TRUE(guard.route.CogPoints.isEmpty());
    EXPECT_TRUE(guard.route.Lists.StreamSteps.isEmpty());
    EXPECT_EQ(guard.route.Shown().kind, ShownCalculation::None);
    EXPECT_FALSE(guard.route.Shown().resultsShown);
    // The label on leg 1 is cleared along with the rest of the old calculation.
    EXPECT_TRUE(guard.route.LegLabels[1].isEmpty());
    for (const RouteLeg& leg : guard.route.Route)
        EXPECT_EQ(leg.TrackCount, 0);
}

TEST(RouteCommit, MoreThanARouteHoldsIsRefusedWhole)
{
    CommitGuard guard;
    ASSERT_TRUE(RouteCommit::CommitPoints(guard.route, guard.settings.Config, guard.settings.WindSettings, guard.chartView, {point(QStringLiteral("A"), 50.5f, -1.5f)}));
    calculated(guard);
    QVector<GPXWaypoint> many;
    // kMaxRoutePoints + 1 points, each a little further north so that no two repeat.
    for (int i = 0; i < kMaxRoutePoints + 1; ++i)
        many.append(point(QStringLiteral("P%1").arg(i), 50.0f + 0.001f * i, -1.0f));
    // A refusal is all or nothing: the route and the old calculation stay exactly as they were
    // before the call.
    EXPECT_FALSE(RouteCommit::CommitPoints(guard.route, guard.settings.Config, guard.settings.WindSettings, guard.chartView, many));
    ASSERT_EQ(guard.route.Route.size(), 1) << "nothing changed";
    EXPECT_EQ(guard.route.Route[0].StartName, QStringLiteral("A"));
    EXPECT_EQ(guard.route.CogPoints.size(), 40) << "not even the calculation";
    // The refusal text includes the count it is given.
    EXPECT_TRUE(RouteCommit::TooManyPointsText(101).contains(QStringLiteral("101")));
    // Dropping one point brings the list to exactly the limit, which commits in full.
    many.removeLast();
    EXPECT_TRUE(RouteCommit::CommitPoints(guard.route, guard.settings.Config, guard.settings.WindSettings, guard.chartView, many));
    EXPECT_EQ(guard.route.Route.size(), kMaxRoutePoints);
}
