// Route edits as tables: after every edit each leg ends at the next point
// and no calculated point remains.
#include "core/chart_view_state.h"
#include "core/config.h"
#include "core/route_records.h"
#include "core/route_state.h"
#include "routes/route_editing.h"

#include <gtest/gtest.h>

using namespace RouteEditing;

namespace {

// Each test builds a fresh RouteGuard, so every case starts from an empty route with no calculated
// passage. Every editing call takes both members together.
struct RouteGuard {
    // The chart view and route of this test.
    ChartViewState chartView;
    RouteState route;
};

// Points along the parallel 50° N, 0.1° of longitude apart, named A, B, ...
void makeRoute(RouteGuard& g, int n)
{
    // Point i lies at longitude -1.0 + 0.1 i with speed 5, fourth field i and wind direction 10 i,
    // so later checks can tell each point's wind by its index. Called with n = 0 it adds nothing,
    // which lets a test append its own points after an existing route.
    for (int i = 0; i < n; ++i)
        ASSERT_TRUE(AddPoint(g.route, g.chartView,
                             {{50.0f, -1.0f + 0.1f * i}, QString(QChar('A' + i)), 5.0f, float(i), float(10 * i)}));
}

// A calculated passage on show.
void calculate(RouteGuard& g)
{
    // Fills every piece of calculated state an edit must throw away: 12 COG points, a track count
    // of 7 on every leg, COG index 4 and results on show. expectSound then proves that the edit
    // under test cleared them.
    g.route.CogPoints = QVector<CogPoint>(12, CogPoint{{50.0f, -1.0f}, 10.0f, 100, 2026});
    for (RouteLeg& leg : g.route.Route)
        leg.TrackCount = 7;
    g.route.SetCogIndex(4);
    g.route.SetResultsShown(true);
}

// One character per point, with "*" for an unnamed start. An inserted point has no name, so the
// position of the star in a string such as "AB*CD" shows where the insert went.
QString names(RouteState& route)
{
    QString s;
    for (const RouteLeg& leg : route.Route)
        s += leg.StartName.isEmpty() ? QStringLiteral("*") : leg.StartName;
    return s;
}

// Checks the rules every edit must leave behind. Each leg's LastGood and EndName equal the next
// leg's Start and StartName. The last point carries a zero end and no end name. No COG points
// remain, and the COG index is back at 0.
void expectSound(RouteGuard& g)
{
    const RouteState& route = g.route;
    for (qsizetype i = 0; i < route.Route.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(route.Route[i].TrackCount, 0);
        if (i + 1 < route.Route.size()) {
            EXPECT_EQ(route.Route[i].LastGood.lat, route.Route[i + 1].Start.lat);
            EXPECT_EQ(route.Route[i].LastGood.lon, route.Route[i + 1].Start.lon);
            EXPECT_EQ(route.Route[i].EndName, route.Route[i + 1].StartName);
        } else {
            EXPECT_EQ(route.Route[i].LastGood.lat, 0.0f) << "the last point has no leg";
            EXPECT_EQ(route.Route[i].LastGood.lon, 0.0f);
            EXPECT_TRUE(route.Route[i].EndName.isEmpty());
        }
    }
    EXPECT_TRUE(route.CogPoints.isEmpty()) << "no calculated point remains";
    EXPECT_EQ(g.route.Shown().cogIndex, 0);
    // RoutePointCount must agree with the size of the vector, so the count never lags behind an
    // edit.
    EXPECT_EQ(RouteFigures::RoutePointCount(route.Route), route.Route.size());
}

}  // namespace

// An empty route has no points, legs or length; one point still makes no leg; a second point makes
// one leg. makeRoute(g, 0) adds nothing, so B follows A.
TEST(RouteEditing, CountsAndLengthComeFromTheRoute)
{
    RouteGuard g;
    EXPECT_EQ(RouteFigures::RoutePointCount(g.route.Route), 0);
    EXPECT_EQ(RouteFigures::RouteLegCount(g.route.Route), 0);
    EXPECT_EQ(RouteFigures::RouteLength(g.route.Route), 0.0f);
    makeRoute(g, 1);
    EXPECT_EQ(RouteFigures::RouteLegCount(g.route.Route), 0);
    makeRoute(g, 0);
    ASSERT_TRUE(AddPoint(g.route, g.chartView, {{50.0f, -0.9f}, "B", 5, 0, 0}));
    EXPECT_EQ(RouteFigures::RouteLegCount(g.route.Route), 1);
    // 0.1° of longitude at 50° N: 6 cos 50° nm.
    EXPECT_NEAR(RouteFigures::RouteLength(g.route.Route), 6.0 * std::cos(50.0 * M_PI / 180.0), 0.01);
    // AddPoint closes the previous leg at once, without waiting for a calculation: the leg from A
    // ends at B's longitude and carries B's name.
    EXPECT_EQ(g.route.Route[0].LastGood.lon, -0.9f) << "the previous leg ends at the new point at once";
    EXPECT_EQ(g.route.Route[0].EndName, QStringLiteral("B"));
}

// Fills the route to kMaxRoutePoints, with latitudes 50.00, 50.01, … and wind direction i, then
// checks that both AddPoint and InsertPoint refuse one more point.
TEST(RouteEditing, TheHundredAndFirstPointIsRefused)
{
    RouteGuard g;
    for (int i = 0; i < kMaxRoutePoints; ++i)
        ASSERT_TRUE(AddPoint(g.route, g.chartView, {{50.0f + 0.01f * i, -1.0f}, {}, 5, 3, float(i)}));
    EXPECT_EQ(g.route.LegWinds[99].WindDirection, 99.0f) << "point i's wind is LegWinds[i]";
    const QVector<RouteLeg> before = g.route.Route;
    EXPECT_FALSE(AddPoint(g.route, g.chartView, {{51.5f, -1.0f}, {}, 5, 3, 0}));
    // The refused add leaves every leg exactly as it was, not just the count.
    EXPECT_EQ(g.route.Route, before);
    // LegWinds has an entry at index 100, past the last route point, and that entry must still
    // hold its zero.
    EXPECT_EQ(g.route.LegWinds[100].WindDirection, 0.0f) << "nothing written past the lists";
    EXPECT_FALSE(InsertPoint(g.route, g.chartView, {50.005f, -1.0f}, 5).Inserted);
    EXPECT_EQ(g.route.Route.size(), kMaxRoutePoints);
}

TEST(RouteEditing, InsertCases)
{
    struct Case {
        const char* what;
        int points;
        float lon;   // of the cursor on 50° N (points at -1.0, -0.9, ...)
        float lat;
        bool inserted, guessed;
        const char* after;
    };
    // Points sit at -1.0, -0.9, -0.8, -0.7. At -0.85 the two nearest points are B and C, which are
    // neighbours, so the new point goes between them at index 2. At -0.97 it goes between A and B.
    // With three points, -0.7 lies past C, so the insert goes between B and C. Fewer than two
    // points allow no insert.
    const Case cases[] = {
        {"between 2 and 3 of four", 4, -0.85f, 50.0f, true, false, "AB*CD"},
        {"between 1 and 2", 4, -0.97f, 50.0f, true, false, "A*BCD"},
        {"beyond the last point: between the last two", 3, -0.7f, 50.0f, true, false, "AB*C"},
        {"one point: nothing", 1, -0.95f, 50.0f, false, false, "A"},
        {"no point: nothing", 0, -0.95f, 50.0f, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RouteGuard g;
        makeRoute(g, c.points);
        calculate(g);
        // The speed passed in, 6.5, becomes the new point's speed.
        const InsertResult r = InsertPoint(g.route, g.chartView, {c.lat, c.lon}, 6.5f);
        EXPECT_EQ(r.Inserted, c.inserted);
        EXPECT_EQ(r.Guessed, c.guessed);
        EXPECT_EQ(names(g.route), QString::fromLatin1(c.after));
        if (r.Inserted) {
            EXPECT_EQ(g.route.Route[r.Index].Speed, 6.5f);
            // The new point sits at the cursor itself, not projected onto the leg.
            EXPECT_EQ(g.route.Route[r.Index].Start.lon, c.lon);
            expectSound(g);
        }
    }
}

// Guessed is set when the two nearest points are not neighbours; the new point then follows the
// nearest. First route: the cursor at -0.92 is 0.02° from B (index 1) and 0.03° from D (index 3),
// so it is inserted after B, giving "AB*CD".
TEST(RouteEditing, InsertWhenTheTwoNearestAreNotNeighbours)
{
    RouteGuard g;
    // D lies back beside B: nearest B, second nearest D; after the nearest.
    ASSERT_TRUE(AddPoint(g.route, g.chartView, {{50.0f, -1.0f}, "A", 5, 0, 0}));
    ASSERT_TRUE(AddPoint(g.route, g.chartView, {{50.0f, -0.9f}, "B", 5, 0, 0}));
    ASSERT_TRUE(AddPoint(g.route, g.chartView, {{50.3f, -0.9f}, "C", 5, 0, 0}));
    ASSERT_TRUE(AddPoint(g.route, g.chartView, {{50.0f, -0.95f}, "D", 5, 0, 0}));
    InsertResult r = InsertPoint(g.route, g.chartView, {50.0f, -0.92f}, 5);
    EXPECT_TRUE(r.Inserted);
    EXPECT_TRUE(r.Guessed);
    EXPECT_EQ(names(g.route), QStringLiteral("AB*CD"));
    expectSound(g);

    // The route is cleared directly, so the second layout starts from no points without going
    // through an edit.
    g.route.Route.clear();
    // A, B far apart, C close to A: cursor beyond C, nearest C (last), second A.
    ASSERT_TRUE(AddPoint(g.route, g.chartView, {{50.0f, -1.0f}, "A", 5, 0, 0}));
    ASSERT_TRUE(AddPoint(g.route, g.chartView, {{51.0f, -1.0f}, "B", 5, 0, 0}));
    ASSERT_TRUE(AddPoint(g.route, g.chartView, {{50.0f, -0.9f}, "C", 5, 0, 0}));
    // Here C at -0.9 is 0.1° away and A is 0.2° away; C is the last point, so the insert lands
    // between B and C rather than after C.
    r = InsertPoint(g.route, g.chartView, {50.0f, -0.8f}, 5);
    EXPECT_TRUE(r.Inserted);
    EXPECT_TRUE(r.Guessed);
    EXPECT_EQ(names(g.route), QStringLiteral("AB*C")) << "between the last two";
    expectSound(g);
}

TEST(RouteEditing, DeleteCases)
{
    struct Case {
        const char* what;
        int points;
        float lon;
        std::optional<int> marked;
        std::optional<int> chosen;
        const char* after;
    };
    // The cursor at -0.89 is 0.01° from B, about 0.39 nm, so B is inside the 0.5 nm circle. At
    // -0.95, midway between points, about 1.9 nm separate the cursor from either neighbour, so
    // nothing is chosen. A mark at index 9 in a four-point route is passed over, and the nearest
    // point decides instead: D sits at -0.7.
    const Case cases[] = {
        {"nearest within the circle", 4, -0.89f, std::nullopt, 1, "ACD"},
        {"marked point wins over nearest", 4, -0.89f, 3, 3, "ABC"},
        {"none within the circle", 4, -0.95f, std::nullopt, std::nullopt, "ABCD"},
        {"a mark outside the route is ignored", 4, -0.7f, 9, 3, "ABC"},
        {"one point", 1, -1.0f, std::nullopt, 0, ""},
        {"empty route", 0, -1.0f, std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RouteGuard g;
        makeRoute(g, c.points);
        calculate(g);
        // Points are 3.86 nm apart; a circle of 0.5 nm.
        const std::optional<int> chosen = PointToDelete(g.route, {50.0f, c.lon}, c.marked, 0.5f);
        EXPECT_EQ(chosen, c.chosen);
        if (chosen) {
            EXPECT_TRUE(DeletePoint(g.route, g.chartView, *chosen));
            expectSound(g);
        }
        EXPECT_EQ(names(g.route), QString::fromLatin1(c.after));
    }
}

// LegWinds entries move with their points. After B (direction 10) is deleted, C's 20 and D's 30
// shift down to entries 1 and 2. Reversing puts D's 30 first and A's 0 last, and the wind is also
// copied into each leg.
TEST(RouteEditing, WindsTravelWithTheirPoints)
{
    RouteGuard g;
    makeRoute(g, 4);  // point i has wind direction 10 i
    ASSERT_TRUE(DeletePoint(g.route, g.chartView, 1));
    EXPECT_EQ(g.route.LegWinds[1].WindDirection, 20.0f);
    EXPECT_EQ(g.route.LegWinds[2].WindDirection, 30.0f);
    ReverseRoute(g.route, g.chartView);
    EXPECT_EQ(names(g.route), QStringLiteral("DCA"));
    EXPECT_EQ(g.route.LegWinds[0].WindDirection, 30.0f);
    EXPECT_EQ(g.route.Route[0].WindDirection, 30.0f);
    EXPECT_EQ(g.route.LegWinds[2].WindDirection, 0.0f);
}

TEST(RouteEditing, BackspaceReverseAndClear)
{
    RouteGuard g;
    // Returns false when there is no point to remove.
    EXPECT_FALSE(RemoveLastPoint(g.route, g.chartView)) << "an empty route stays empty";
    makeRoute(g, 1);
    EXPECT_TRUE(RemoveLastPoint(g.route, g.chartView));
    EXPECT_TRUE(g.route.Route.isEmpty());

    makeRoute(g, 3);
    calculate(g);
    EXPECT_TRUE(RemoveLastPoint(g.route, g.chartView));
    EXPECT_EQ(names(g.route), QStringLiteral("AB"));
    expectSound(g);

    // makeRoute(g, 0) adds nothing, so C at -0.8 with speed 7 is appended to the A, B left by the
    // backspace.
    makeRoute(g, 0);
    ASSERT_TRUE(AddPoint(g.route, g.chartView, {{50.0f, -0.8f}, "C", 7, 0, 0}));
    calculate(g);
    ReverseRoute(g.route, g.chartView);
    EXPECT_EQ(names(g.route), QStringLiteral("CBA"));
    EXPECT_EQ(g.route.Route[0].EndName, QStringLiteral("B"));
    EXPECT_EQ(g.route.Route[1].EndName, QStringLiteral("A"));
    EXPECT_EQ(g.route.Route[0].Speed, 7.0f) << "speeds travel with their points";
    // After the reverse, only the new first leg carries FirstLeg.
    EXPECT_TRUE(g.route.Route[0].FirstLeg);
    EXPECT_FALSE(g.route.Route[2].FirstLeg);
    expectSound(g);

    // A label is set on entry 3, past the three-point route, to show that ClearRoute empties every
    // label entry, not just those of existing points.
    g.route.LegLabels[3] = QStringLiteral("label");
    calculate(g);
    // ClearRoute sets every LegWinds entry to the wind passed in, here 12 at 270°.
    ClearRoute(g.route, g.chartView, 12.0f, 270.0f);
    EXPECT_TRUE(g.route.Route.isEmpty());
    EXPECT_TRUE(g.route.CogPoints.isEmpty());
    EXPECT_TRUE(g.route.LegLabels[3].isEmpty());
    for (const LegWind& w : g.route.LegWinds) {
        EXPECT_EQ(w.WindSpeed, 12.0f);
        EXPECT_EQ(w.WindDirection, 270.0f);
    }
}

// Each lookup time is the previous time plus the previous leg's distance over that leg's speed.
// 0.1° of latitude is 6 nm, so the times are 10 h, 10 + 6/6 = 11 h, and 11 + 6/3 = 13 h.
TEST(RouteEditing, WindsAreLookedUpAtEachLegsOwnSpeed)
{
    RouteGuard g;
    // Three points 6 nm apart along a meridian; legs at 6 and 3 knots.
    ASSERT_TRUE(AddPoint(g.route, g.chartView, {{50.0f, -1.0f}, {}, 6, 0, 0}));
    ASSERT_TRUE(AddPoint(g.route, g.chartView, {{50.1f, -1.0f}, {}, 3, 0, 0}));
    ASSERT_TRUE(AddPoint(g.route, g.chartView, {{50.2f, -1.0f}, {}, 0, 0, 0}));
    QList<float> times;
    // Records every time it is asked about and answers wind speed t and direction 100 + t, so each
    // stored wind shows the time it was looked up at.
    const WindLookup windAt = [&](const CMQuorvel1::Position&, const Moment& at) -> std::optional<WindFound> {
        const float t = at.timeH();
        times << t;
        return WindFound{t, 100.0f + t};
    };
    WindRecompute w;
    // The start is 10 hours into the given day, which gives the first lookup time of 10.
    RecomputeWinds(g.route, Moment::FromDayOfYear(2026, 100, 10.0f), windAt, w);
    ASSERT_EQ(times.size(), 3);
    EXPECT_NEAR(times[0], 10.0f, 1e-3);
    EXPECT_NEAR(times[1], 11.0f, 1e-3) << "6 nm at 6 kn";
    EXPECT_NEAR(times[2], 13.0f, 1e-3) << "then 6 nm at 3 kn";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g.route.LegWinds[i].WindSpeed, times[i]) << "point " << i << "'s wind in its own entry";
        EXPECT_EQ(g.route.Route[i].WindSpeed, times[i]);
    }
    // Every point found a wind, so no coverage was missed.
    EXPECT_FALSE(w.CoverageMissed);

    // A leg of speed 0 ends the timing: the points past it take the last good wind.
    g.route.Route[0].Speed = 0;
    times.clear();
    WindRecompute w2;
    RecomputeWinds(g.route, Moment::FromDayOfYear(2026, 100, 10.0f), windAt, w2);
    EXPECT_EQ(times.size(), 1);
    EXPECT_TRUE(w2.CoverageMissed);
    EXPECT_EQ(g.route.Route[2].WindSpeed, 10.0f);
    EXPECT_EQ(g.route.Route[2].WindDirection, 110.0f);
}

TEST(RouteEditing, ARouteCommittedWholeIsHeldToAHundredPoints)
{
    RouteGuard g;
    makeRoute(g, 2);
    const QVector<RouteLeg> before = g.route.Route;
    // A route one point over the cap, made of default legs, is refused whole, and the current
    // route is kept unchanged.
    QVector<RouteLeg> big(kMaxRoutePoints + 1);
    EXPECT_FALSE(ReplaceRoute(g.route, g.chartView, big));
    EXPECT_EQ(g.route.Route, before);
    QVector<RouteLeg> three(3);
    for (int i = 0; i < 3; ++i) {
        three[i].Start.lat = 50.0f + i * 0.1f;
        three[i].Start.lon = -1.0f;
        three[i].StartName = QString(QChar('P' + i));
    }
    calculate(g);
    // A route within the cap replaces the old one and, like any edit, drops the calculated
    // passage.
    EXPECT_TRUE(ReplaceRoute(g.route, g.chartView, three));
    EXPECT_EQ(names(g.route), QStringLiteral("PQR"));
    expectSound(g);
}
