// The route calculation: its texts for a small route, a leg it cannot
// achieve, and its answers steered again through the sample area's streams.
#include "passage/route_calculation.h"
#include "core/moment.h"
#include "support/reference_tools.h"
#include "passage_fixtures.h"
#include "core/navigation.h"
#include "core/number_patterns.h"
#include "core/position_text.h"
#include "core/navigation.h"
#include "streams/stream_fixtures.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace Passage;
using namespace GeoTiffChartDeclares;

namespace {

// Streams everywhere near (50 N, 1 W): one diamond of constant set and rate.
struct ConstantArea {
    // A port with parameters 0 and 4 and a field of one diamond at 50.1 N, 0.9 W, whose set and
    // rate hold at every time.
    ConstantArea(float setDeg, float rateKn)
        : port(0.0f, 4.0f), field({StreamFixtures::ConstantDiamond(50.1f, -0.9f, setDeg, rateKn)}, port)
    {
    }
    // Declared before field on purpose: members are built in declaration order, and field's
    // initializer takes port, so swapping the two would hand field an unbuilt port.
    StreamFixtures::RegularPort port;
    Streams::StreamField field;
};

RouteCalculationInput Departing(float timeH)
{
    RouteCalculationInput in;
    // Day 156 of 2026 is 5 June, the date the results headings show.
    in.departure = Moment::FromDayOfYear(2026, 156, timeH);
    // One reference port with two tab-separated time and height lines. CalculateRoute copies them
    // word for word into the closing block of the results.
    in.refPorts = {{QStringLiteral("Portsmouth"), {QStringLiteral("04:10\t4.5"), QStringLiteral("10:20\t0.8")}}};
    return in;
}

}  // namespace

TEST(RouteCalculationTest, TheResultsOfAThreeLegRoute)
{
    StreamFixtures::EnsureGuiApp();
    // Set 0 at rate 0, so no stream moves the boat and each leg's course over ground is its
    // bearing at boat speed.
    ConstantArea area(0, 0);  // slack water: the passage is the still-water one
    auto route = PassageFixtures::MakeRoute({{50.0f, -1.0f, "Alpha", 5}, {50.0f, -0.8f, "Bravo", 6},
                                             {50.1f, -0.8f, "Charlie", 5.5f}, {50.1f, -1.0f, "Delta", 5}});
    // Leg 2 (Bravo→Charlie) is on tack side 2, so its course gets the 5 degrees of leeway added.
    route[1].LeewaySide = 2;
    RouteCalculationInput in = Departing(7.0f + 5 / 60.0f);
    // Negative variation is west: the note below shows it as "3W".
    in.variationDeg = -3;
    in.leewayChecked = true;
    in.leewayDeg = 5;
    CalculationLists lists;
    const RouteCalculationOutput out = CalculateRoute(area.field, route, in, PassageSettings{}, lists);

    // 35 lines: 7 heading lines, 7 lines for each of the 3 legs (starting at 7, 14 and 21), and
    // the 7-line reference-port block from index 28.
    ASSERT_EQ(out.results.size(), 7 + 3 * 7 + 3 + 4);
    EXPECT_EQ(out.results[0], QStringLiteral("RESULTS ARE FROM DERIVED DATA AND AS SUCH ARE ONLY APPROXIMATE"));
    EXPECT_EQ(out.results[1], QStringLiteral("   "));
    EXPECT_EQ(out.results[2], QStringLiteral("Route calculation for 5 Jun 2026"));
    EXPECT_TRUE(out.results[3].startsWith(QStringLiteral("Depart 07:05, Passage time = "))) << out.results[3].toStdString();
    EXPECT_EQ(out.results[6], QStringLiteral("(Leeway of 5° and a variation of 3W applied to all legs)"));
    // Leg 1: due east; 090 true is 093 magnetic with 3 W.
    EXPECT_EQ(out.results[7], QString());
    // With no stream, speed over ground equals boat speed, so the leg reads "at 5 kt." and
    // "5.0kt.".
    EXPECT_TRUE(out.results[8].startsWith(QStringLiteral("Steer 093°M\t Time taken="))) << out.results[8].toStdString();
    EXPECT_TRUE(out.results[8].endsWith(QStringLiteral(" at 5 kt.")));
    EXPECT_EQ(out.results[9], QStringLiteral("From \t50.00.00N , 001.00.00W   Alpha"));
    EXPECT_EQ(out.results[10], QStringLiteral("To \t50.00.00N , 000.48.00W   Bravo"));
    EXPECT_TRUE(out.results[11].startsWith(QStringLiteral("Starting at 07:05 arriving at ")));
    EXPECT_TRUE(out.results[12].startsWith(QStringLiteral("Range and bearing between waypoints : ")));
    EXPECT_TRUE(out.results[12].endsWith(QStringLiteral("nm @ 090°T ")));
    EXPECT_TRUE(out.results[13].startsWith(QStringLiteral("Speed Over Ground = 5.0kt. Water Track Distance ")));
    // Leg 2: due north on the starboard tack: 000 true, 003 magnetic, 008 with leeway.
    EXPECT_TRUE(out.results[15].startsWith(QStringLiteral("Steer 008°M"))) << out.results[15].toStdString();
    // The route keeps the steered course it reported: 000 true, plus 3 for the west variation,
    // plus 5 for leeway on side 2, gives 8.
    EXPECT_FLOAT_EQ(route[1].CourseToSteer, 8.0f);
    // The reference-port block closes the text.
    EXPECT_EQ(out.results.mid(28), (QStringList{" ", "Reference Port predictions for the areas Tidal Diamonds ", " ",
                                                "Port Name Portsmouth", "04:10\t4.5", "10:20\t0.8", " "}));
    // The history keeps the five lines from the date to the variation note.
    EXPECT_EQ(out.history, out.results.mid(2, 5));
    EXPECT_EQ(out.legListText, QStringLiteral("Route calculation for 5 Jun 2026"));
    // The leg list has 4 heading items, then 7 items per leg. Its first item repeats the "Depart"
    // line, and leg blocks drop the tab from "From".
    ASSERT_EQ(out.legListItems.size(), 4 + 3 * 7);
    EXPECT_EQ(out.legListItems[0], out.results[3]);
    EXPECT_EQ(out.legListItems[3], QStringLiteral(" "));
    EXPECT_EQ(out.legListItems[4], QStringLiteral("From 50.00.00N , 001.00.00W   Alpha"));
    // Index 10 is the last of the first leg's 7 items (4 to 10), a two-blank line.
    EXPECT_EQ(out.legListItems[10], QStringLiteral("  "));
    EXPECT_TRUE(out.unreached.isEmpty());
    EXPECT_TRUE(out.statusText.startsWith(QStringLiteral("Route distance = ")));
    // Each leg's time is its range at its speed; the last leg arrives when
    // the passage ends.
    double total = 0;
    // With no stream, each leg time is range over speed. The 0.01 h tolerance allows for the
    // calculation stepping in whole intervals.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto rb = CMQuorvel1::RangeBearing(route[i].Start, route[i + 1].Start);
        EXPECT_NEAR(route[i].PassageTime, rb.rangeNm / route[i].Speed, 0.01);
        EXPECT_TRUE(route[i].DestinationReached);
        EXPECT_GT(route[i].TrackCount, 0);
        total += route[i].PassageTime;
    }
    // The total passage time is the sum of the three leg times.
    EXPECT_NEAR(out.totalTimeH, total, 1e-4);
    // The course over ground runs from the start to the end, its streams beside it.
    EXPECT_EQ(lists.CogPoints.size(), lists.StreamSteps.size());
    // The track ends at Delta, longitude −1.0, within 0.02 degrees.
    EXPECT_NEAR(lists.CogPoints.last().Pos.lon, -1.0f, 0.02f);
}

TEST(RouteCalculationTest, TheNoteNamesTheVariationAlwaysAndLeewayOnlyWhenALegWasSteeredWithIt)
{
    StreamFixtures::EnsureGuiApp();
    ConstantArea area(0, 0);
    // Leeway shows in the note only when it is checked and the single leg A→B has a tack side
    // other than 0. Variation is always named, with E or W and one decimal only when it has one.
    struct Case {
        const char* name;
        float variation;
        bool checked;
        int side;
        const char* note;
    } cases[] = {
        {"variation 0 is named too", 0, false, 0, "(Variation of 0E applied to all legs)"},
        {"variation 0 with leeway", 0, true, 2, "(Leeway of 5° and a variation of 0E applied to all legs)"},
        {"leeway unchecked", 4, false, 2, "(Variation of 4E applied to all legs)"},
        {"no leg on a tack", -13.9f, true, 0, "(Variation of 13.9W applied to all legs)"},
        {"a leg on a tack", -13.9f, true, 1, "(Leeway of 5° and a variation of 13.9W applied to all legs)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto route = PassageFixtures::MakeRoute({{50.0f, -1.0f, "A", 5}, {50.0f, -0.9f, "B", 5}});
        route[0].LeewaySide = static_cast<int16_t>(c.side);
        RouteCalculationInput in = Departing(9);
        in.variationDeg = c.variation;
        in.leewayChecked = c.checked;
        in.leewayDeg = 5;
        CalculationLists lists;
        const auto out = CalculateRoute(area.field, route, in, PassageSettings{}, lists);
        EXPECT_EQ(out.results[6], QString::fromUtf8(c.note));
        // The history holds results 2 to 6, so the note is its entry 4.
        EXPECT_EQ(out.history[4], out.results[6]);
    }
}

// Each leg's course to steer is its true course less the variation, for
// westerly and easterly variations and across north: 13.9°W turns leg 3's
// 349°T into 003°M, 0.8°E leg 1's 000°T into 359.2°M.
TEST(RouteCalculationTest, EachLegsMagneticCourseIsItsTrueCourseLessTheVariation)
{
    StreamFixtures::EnsureGuiApp();
    ConstantArea area(0, 0);  // slack water: each leg is steered along its bearing
    const auto route0 = PassageFixtures::MakeRoute({{50.0f, -1.0f, "A", 5}, {50.1f, -1.0f, "B", 5},
                                                    {50.1f, -0.8f, "C", 5}, {50.2f, -0.83f, "D", 5},
                                                    {50.0f, -0.9f, "E", 5}});
    // A westerly, an easterly and a zero variation. Each one is run on a fresh copy of the route,
    // because CalculateRoute writes its results into the route it gets.
    for (const float variation : {-13.9f, 0.8f, 0.0f}) {
        SCOPED_TRACE(variation);
        auto route = route0;
        RouteCalculationInput in = Departing(9);
        in.variationDeg = variation;
        CalculationLists lists;
        const auto out = CalculateRoute(area.field, route, in, PassageSettings{}, lists);
        ASSERT_TRUE(out.unreached.isEmpty());
        for (int i = 0; i + 1 < route.size(); ++i) {
            SCOPED_TRACE(i);
            const float trueDeg =
                CMQuorvel1::RangeBearing(route[i].Start, route[i + 1].Start)
                    .bearingTrueDeg;
            // Adding 720 keeps fmod's argument positive: for leg 3, 349 + 13.9 + 720 = 1082.9, and
            // 1082.9 mod 360 = 2.9, about 003°M.
            const double magnetic = std::fmod(trueDeg - variation + 720.0, 360.0);
            // The same angle, whichever side of north it is written on.
            const double off = std::remainder(route[i].CourseToSteer - magnetic, 360.0);
            EXPECT_NEAR(off, 0.0, 0.01) << route[i].CourseToSteer << " for " << trueDeg << "T";
            // The stored course is kept within 0 to under 360, never negative or a full 360.
            EXPECT_GE(route[i].CourseToSteer, 0.0f);
            EXPECT_LT(route[i].CourseToSteer, 360.0f);
            // Leg i's "Steer" line is result 8 + 7·i, written with the same bearing format the
            // route holds.
            EXPECT_TRUE(out.results[8 + 7 * i].startsWith(
                QStringLiteral("Steer ") + CMQuorvel1::FormatBearing(route[i].CourseToSteer) + QStringLiteral("°M")))
                << out.results[8 + 7 * i].toStdString();
        }
    }
}

TEST(RouteCalculationTest, AZeroLengthLegIsReachedAtOnceAndASinglePointRunsNoLeg)
{
    StreamFixtures::EnsureGuiApp();
    // A 1 kn stream setting east, so the leg to B, which runs east, has a stream on it while the
    // zero-length leg has none to cross.
    ConstantArea area(90, 1);
    auto route = PassageFixtures::MakeRoute({{50.0f, -1.0f, "A", 5}, {50.0f, -1.0f, "A again", 5},
                                             {50.0f, -0.9f, "B", 5}});
    CalculationLists lists;
    const auto out = CalculateRoute(area.field, route, Departing(9), PassageSettings{}, lists);
    EXPECT_TRUE(out.unreached.isEmpty());
    // A leg from a point to the same point takes no time and records no track steps.
    EXPECT_FLOAT_EQ(route[0].PassageTime, 0.0f);
    EXPECT_EQ(route[0].TrackCount, 0);
    EXPECT_GT(route[1].PassageTime, 0.0f);
    // Result 1 is three blanks when every leg is reached; an unreached leg puts its warning there
    // instead.
    EXPECT_EQ(out.results[1], QStringLiteral("   "));

    auto single = PassageFixtures::MakeRoute({{50.0f, -1.0f, "A", 5}});
    // A single point has no leg, so the passage time is zero. The effective speed reads 0.0 rather
    // than a division by that zero time.
    const auto none = CalculateRoute(area.field, single, Departing(9), PassageSettings{}, lists);
    EXPECT_EQ(none.results[3], QStringLiteral("Depart 09:00, Passage time = 00Hrs 00Min "));
    EXPECT_EQ(none.results[5], QStringLiteral("Effective Speed Over Ground = 0.0kt."));
}

// A 4-knot stream across a leg sailed at 2 knots: the boat cannot hold the
// line, the destination is missed, the next point moves to where the boat
// got to and the next leg starts there.
TEST(RouteCalculationTest, AnUnreachableLegMovesTheNextPointAndWarns)
{
    StreamFixtures::EnsureGuiApp();
    // Records any message box; the calculation must raise none itself and leave the warning to its
    // caller.
    TestSupport::DialogRecorder dialogs;
    // A 4 kn stream setting north across the eastward leg A→B, which is sailed at 2 kn, so the
    // boat is pushed off the line faster than it can sail.
    ConstantArea area(0, 4);
    auto route = PassageFixtures::MakeRoute({{50.0f, -1.0f, "A", 2}, {50.0f, -0.8f, "B", 10},
                                             {50.2f, -0.7f, "C", 6}});
    // C's latitude is kept so the test can show that only B, the missed point, moves.
    const float cLat = route[2].Start.lat;
    CalculationLists lists;
    const auto out = CalculateRoute(area.field, route, Departing(9), PassageSettings{}, lists);
    ASSERT_EQ(out.unreached.size(), 1);
    // Legs are counted from 1 in the report and in its message ("leg 1").
    EXPECT_EQ(out.unreached[0].leg, 1);
    // The closest approach to B is more than 1 nm off, outside the error circle.
    EXPECT_GT(out.unreached[0].cpaNm, 1.0f);
    EXPECT_TRUE(out.results[1].startsWith(QStringLiteral("* WARNING * Unable to achieve destination waypoint")));
    EXPECT_TRUE(out.UnreachedMessage().startsWith(QStringLiteral("Unable to achieve leg 1 destination.\r\nCPA = ")));
    EXPECT_EQ(dialogs.messages().size(), 0) << "no box inside the calculation";
    EXPECT_FALSE(route[0].DestinationReached);
    EXPECT_NE(route[1].Start.lat, 50.0f) << "point B moved";
    // The missed leg's LastGood and B's new start are the same position, the place the boat got
    // to.
    EXPECT_FLOAT_EQ(route[0].LastGood.lat, route[1].Start.lat);
    EXPECT_FLOAT_EQ(route[2].Start.lat, cLat);
    // The second leg ran from the moved point.
    const QString from2 = QStringLiteral("From \t") + CMQuorvel1::LatitudeToText(route[1].Start.lat);
    // Result 16 is leg 2's From line (9 + 7), which starts from B's moved latitude.
    EXPECT_TRUE(out.results[16].startsWith(from2)) << out.results[16].toStdString();
}

// Every leg of a calculated route steered again: the reported true course
// held from the leg's start time through the same streams, in steps of a
// tenth of the calculation interval, comes within the error circle of the
// destination at the reported leg time.
TEST(RouteCalculationTest, EachLegSteeredAgainArrivesAtItsReportedTime)
{
    StreamFixtures::EnsureGuiApp();
    StreamFixtures::SampleAreaStreams area;
    // The test needs the repository's sample-area data and reports its absence through
    // QUORVEL_REFERENCE_MISSING.
    if (!area.ok())
        QUORVEL_REFERENCE_MISSING("the sample area", "data/ of the repository");
    const auto& d = area.diamonds();
    // Diamond to diamond, 4 to 12 nm apart, seeded.
    std::mt19937 rng(7);
    // Starting at diamond 0, each next point is a random unused diamond 4 to 12 nm from the last,
    // until there are 5 points (4 legs).
    QVector<int> path{0};
    while (path.size() < 5) {
        QVector<int> ring;
        for (int i = 0; i < d.size(); ++i) {
            const float r = CMQuorvel1::Range({d[path.last()].lat, d[path.last()].Lon}, {d[i].lat, d[i].Lon});
            if (r >= 4 && r <= 12 && !path.contains(i))
                ring << i;
        }
        // A diamond with no unused neighbour in range would leave nothing to pick.
        ASSERT_FALSE(ring.isEmpty());
        path << ring[std::uniform_int_distribution<int>(0, ring.size() - 1)(rng)];
    }
    QVector<RouteLeg> pts;
    for (int i : path) {
        RouteLeg p;
        p.Start.lat = d[i].lat;
        p.Start.lon = d[i].Lon;
        p.Speed = 5;
        pts << p;
    }
    RouteState owner;
    ChartViewState shown;
    // The route goes through ReplaceRoute as the program builds one. The calculation then runs on
    // a copy of the owner's route.
    RouteEditing::ReplaceRoute(owner, shown, pts);
    QVector<RouteLeg> route = owner.Route;
    // The typed positions, kept because the calculation writes into route and would move a point
    // it failed to reach.
    const QVector<RouteLeg> original = route;
    PassageSettings settings;
    CalculationLists lists;
    RouteCalculationInput in = Departing(8.5f);
    const auto out = CalculateRoute(area.field(), route, in, settings, lists);
    ASSERT_TRUE(out.unreached.isEmpty()) << out.UnreachedMessage().toStdString();

    // A tenth of the calculation interval, in hours. For example, a 5-minute interval gives
    // 5/60/10 ≈ 0.0083 h, which is 30 s.
    const double h = settings.calcIntervalMin / 60.0 / 10.0;
    Moment start = in.departure;
    for (int i = 0; i + 1 < route.size(); ++i) {
        SCOPED_TRACE(i);
        const float endLat = original[i + 1].Start.lat, endLon = original[i + 1].Start.lon;
        const double heading = route[i].CourseToSteer * M_PI / 180.0;  // no variation: true
        double lat = original[i].Start.lat, lon = original[i].Start.lon;
        double best = 1e9, bestT = 0;
        // Steps at most 20000 times and stops once the distance has grown 1 nm past its best,
        // because the closest approach has then passed.
        for (int k = 0; k < 20000; ++k) {
            const double dist = CMQuorvel1::Range({static_cast<float>(lat), static_cast<float>(lon)}, {endLat, endLon});
            if (dist < best) {
                best = dist;
                // The elapsed time of the closest approach so far.
                bestT = k * h;
            } else if (dist > best + 1.0) {
                break;
            }
            const auto t = Moments::AddHours(start, k * h);
            // The stream is sampled where the boat is now, at the clock time of this step.
            const auto s = area.field().At({static_cast<float>(lat), static_cast<float>(lon)}, t);
            // Dead reckoning: the 5 kn boat on its heading plus the stream's set and rate, times h
            // hours, gives nautical miles east and north.
            const double east = (5.0 * std::sin(heading) + s.rateKn * std::sin(s.setTrueDeg * M_PI / 180.0)) * h;
            const double north = (5.0 * std::cos(heading) + s.rateKn * std::cos(s.setTrueDeg * M_PI / 180.0)) * h;
            // A nautical mile east is fewer degrees of longitude at this latitude: at 50 N, 1 nm
            // is 1/(60·cos 50°) ≈ 0.026 degrees.
            lon += east / (60.0 * std::cos(lat * M_PI / 180.0));
            lat += north / 60.0;
        }
        EXPECT_LE(best, settings.errorCircleNm);
        // The arrival time may differ from the reported one by up to one calculation interval.
        EXPECT_NEAR(bestT, route[i].PassageTime, settings.calcIntervalMin / 60.0);
        // The next leg starts at the reported time of this one, as in the calculation.
        start = Moments::AddHours(start, route[i].PassageTime);
    }
}

TEST(ArrivalWindsTest, PointsTakeTheWindOfTheirArrivalTimeOrKeepTheirOwn)
{
    // Legs of 1.5 h and 2.0 h from 23:00 put the arrivals past midnight. C's own wind of 9 is
    // there to show what happens when there is no record.
    auto route = PassageFixtures::MakeRoute({{50, -1, "A", 5}, {50, -0.9f, "B", 5}, {50, -0.8f, "C", 5}});
    route[0].PassageTime = 1.5f;
    route[1].PassageTime = 2.0f;
    route[2].WindSpeed = 9;
    QVector<float> asked;
    ApplyArrivalWinds(route, Moment::FromDayOfYear(2026, 156, 23.0f),
                      [&](const CMQuorvel1::Position& at, const Moment& t) -> std::optional<std::pair<float, float>> {
                          // Hours are counted from the start of day 156, so 00:30 on day 157 is
                          // 24.5.
                          asked << t.timeH() + (t.dayOfYear() - 156) * 24.0f;
                          // Positions east of 0.85 W, that is C at 0.8 W, get no record.
                          if (at.lon > -0.85f)
                              return std::nullopt;
                          return std::make_pair(15.0f, 240.0f);
                      });
    // One call per point: departure 23:00, then 23 + 1.5 = 24.5, then 24.5 + 2.0 = 26.5.
    EXPECT_EQ(asked, (QVector<float>{23.0f, 24.5f, 26.5f}));
    // B arrives where the callback has a record, so it takes the 15 kn.
    EXPECT_FLOAT_EQ(route[1].WindSpeed, 15);
    EXPECT_FLOAT_EQ(route[2].WindSpeed, 9) << "no record: the point keeps its wind";
}
