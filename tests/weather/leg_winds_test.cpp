// The wind and polar speed of each route leg, the tack of each leg, and the
// wind source command's lookups along the route.
#include "core/route_state.h"
#include "weather/leg_winds.h"

#include "core/config.h"
#include "core/navigation.h"
#include "passage/passage_texts.h"
#include "routes/route_editing.h"
#include "weather/wind_lookup.h"

#include <functional>
#include <gtest/gtest.h>

using namespace LegWindPlan;

namespace {

// Hours from UT of the clock of an area on UT: the forecast's times are read
// as they stand.
constexpr double kUtClock = 0.0;

// Points up a meridian, `hopsNm` apart, each leg at its speed.
QVector<RouteLeg> meridianRoute(const QVector<float>& hopsNm, const QVector<float>& speeds)
{
    QVector<RouteLeg> route;
    float lat = 50.0f;
    for (int i = 0; i <= hopsNm.size(); ++i) {
        RouteLeg p;
        p.Start.lat = lat;
        p.Start.lon = -1.0f;
        p.StartName = QStringLiteral("P%1").arg(i + 1);
        p.Speed = i < speeds.size() ? speeds[i] : 0;
        route << p;
        if (i < hopsNm.size())
            lat += hopsNm[i] / 60.0f;
    }
    for (int i = 0; i + 1 < route.size(); ++i)
        route[i].EndName = route[i + 1].StartName;
    return route;
}

struct Asked {
    float lat;
    int day, year;
    float timeH;
};

// A forecast that records what it was asked and answers from a table of
// covered latitudes (none: nothing covered).
Lookup recording(QVector<Asked>& asked, std::function<bool(float lat)> covered = [](float) { return true; })
{
    return [&asked, covered](const CMQuorvel1::Position& where, const Moment& at) {
        const float lat = static_cast<float>(where.lat);
        asked << Asked{lat, at.dayOfYear(), at.year(), at.timeH()};
        SmartMet::WindAt w;
        if (covered(lat)) {
            w.status = SmartMet::WindAt::Status::Found;
            w.speedKn = 12;
            w.dirDeg = 270;
        }
        return w;
    };
}

Polars::PolarTable flatTable(float speed)
{
    Polars::PolarTable t;
    t.name = QStringLiteral("Flat");
    for (int a = 30; a <= 180; a += 5) {
        Polars::PolarRow r;
        r.angle = a;
        r.speeds.fill(speed);
        t.rows << r;
    }
    return t;
}

class LegWindsTest : public ::testing::Test {
protected:
    // The route owner's per-point winds, as the wind dialog hands them in.
    LegWindList legWinds{};
};

}  // namespace

TEST_F(LegWindsTest, AClickWithTheEnteredWindSetsTheLegAndSaysSo)
{
    QVector<RouteLeg> route = meridianRoute({10, 10, 10}, {5, 5, 5});
    WindSource s{true, 14, 225, 8, 90};
    const ClickOutcome o = SetLegWind(route, legWinds, 3, s, Moment::FromDayOfYear(2026, 100, 9.0f), {});
    EXPECT_EQ(o.label, QStringLiteral("Wind Direction for Route Leg 3 Set To 225°"));
    EXPECT_TRUE(o.message.isEmpty());
    EXPECT_FLOAT_EQ(legWinds[2].WindDirection, 225);
    EXPECT_FLOAT_EQ(legWinds[2].WindSpeed, 14);
    EXPECT_FLOAT_EQ(route[2].WindDirection, 225);
    // Any of a leg's four lines selects it; past the last leg none.
    EXPECT_EQ(LegOfLine(route, 7), 2);
    EXPECT_EQ(LegOfLine(route, 11), 3);
    EXPECT_EQ(LegOfLine(route, 12), 0);
}

TEST_F(LegWindsTest, AClickWithTheForecastLooksUpTheLegStartWhenTheBoatGetsThere)
{
    // Legs 1 and 2 at 5 and 10 kn over 10 and 20 nm: leg 3 starts 4 h after
    // 23:00 on the last day of 2026, so at 03:00 on 1 January 2027.
    QVector<RouteLeg> route = meridianRoute({10, 20, 10}, {5, 10, 5});
    QVector<Asked> asked;
    WindSource s{false, 14, 225, 8, 90};
    const ClickOutcome o = SetLegWind(route, legWinds, 3, s, Moment::FromDayOfYear(2026, 365, 23.0f), recording(asked));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_NEAR(asked[0].lat, route[2].Start.lat, 1e-6);
    EXPECT_EQ(asked[0].day, 1);
    EXPECT_EQ(asked[0].year, 2027);
    EXPECT_NEAR(asked[0].timeH, 3.0, 0.01);
    EXPECT_FLOAT_EQ(*o.shownSpeed, 12);
    EXPECT_FLOAT_EQ(legWinds[2].WindDirection, 270);
    EXPECT_FLOAT_EQ(route[2].WindSpeed, 12);

    // Not covered: the stored true wind, with the coverage message.
    QVector<Asked> none;
    const ClickOutcome miss = SetLegWind(route, legWinds, 2, s, Moment::FromDayOfYear(2026, 365, 23.0f),
                                         recording(none, [](float) { return false; }));
    EXPECT_EQ(miss.message, kCoverageMessage);
    EXPECT_FLOAT_EQ(route[1].WindSpeed, 8);
    EXPECT_FLOAT_EQ(route[1].WindDirection, 90);
    EXPECT_FLOAT_EQ(legWinds[1].WindSpeed, 8);

    // A leg before it without speed: the leg cannot be timed.
    route[0].Speed = 0;
    QVector<Asked> untimed;
    const ClickOutcome stop =
        SetLegWind(route, legWinds, 3, s, Moment::FromDayOfYear(2026, 365, 23.0f), recording(untimed));
    EXPECT_EQ(stop.message, kWindSettingsMessage);
    EXPECT_TRUE(untimed.isEmpty());
}

TEST_F(LegWindsTest, CalculateTimesEachLegWithTheSpeedsJustComputed)
{
    // Every cell 6 kn: legs of 12 and 18 nm take 2 h and 3 h at the new
    // speed, whatever the speeds were before (1 kn).
    QVector<RouteLeg> route = meridianRoute({12, 18, 6}, {1, 1, 1});
    const Polars::PolarTable table = flatTable(6);
    QVector<Asked> asked;
    const CalcOutcome o = CalculateLegSpeeds(route, legWinds, &table, 40, {false, 0, 0, 8, 90},
                                             Moment::FromDayOfYear(2026, 10, 8.0f), recording(asked));
    EXPECT_TRUE(o.completed);
    EXPECT_TRUE(o.messages.isEmpty());
    ASSERT_EQ(asked.size(), 3);
    EXPECT_NEAR(asked[1].timeH, 10.0, 0.01);
    EXPECT_NEAR(asked[2].timeH, 13.0, 0.01);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(route[i].Speed, 6);
    EXPECT_FLOAT_EQ(legWinds[2].WindSpeed, 12);
    EXPECT_FLOAT_EQ(route[3].Speed, 0);  // the last point has no leg
}

TEST_F(LegWindsTest, CalculateFailures)
{
    struct Case {
        const char* name;
        float cell;
        bool covered;
        bool table;
        QStringList messages;
        float firstSpeed;
    };
    const Case cases[] = {
        {"uncovered legs take the stored wind, once each", 6, false, true,
         {kCoverageMessage, kCoverageMessage}, 6},
        {"a 0 speed stops the run", 0, true, true, {kDataIncorrect}, 0},
        {"no set-up", 6, true, false, {Polars::kSelectSetUp, kDataIncorrect}, 1},
    };
    for (const Case& c : cases) {
        QVector<RouteLeg> route = meridianRoute({12, 18}, {1, 1});
        const Polars::PolarTable table = flatTable(c.cell);
        QVector<Asked> asked;
        const CalcOutcome o = CalculateLegSpeeds(route, legWinds, c.table ? &table : nullptr, 40, {false, 0, 0, 8, 90},
                                                 Moment::FromDayOfYear(2026, 10, 8.0f),
                                                 recording(asked, [&](float) { return c.covered; }));
        EXPECT_EQ(o.messages, c.messages) << c.name;
        EXPECT_FLOAT_EQ(route[0].Speed, c.firstSpeed) << c.name;
        if (!o.completed)
            EXPECT_FLOAT_EQ(route[1].Speed, 1) << c.name;  // later legs unchanged
    }
    // An empty cell leaves the leg's speed as it was.
    QVector<RouteLeg> route = meridianRoute({12, 18}, {3, 3});
    Polars::PolarTable holed = flatTable(6);
    for (auto& r : holed.rows)
        r.speeds.fill(std::nullopt);
    const CalcOutcome o = CalculateLegSpeeds(route, legWinds, &holed, 40, {true, 10, 0, 8, 90},
                                             Moment::FromDayOfYear(2026, 10, 8.0f), {});
    EXPECT_EQ(o.messages, (QStringList{Polars::kCellError, kDataIncorrect}));
    EXPECT_FLOAT_EQ(route[0].Speed, 3);
}

TEST_F(LegWindsTest, ResetPutsTheDefaultSpeedAndListsThePointsNames)
{
    QVector<RouteLeg> route = meridianRoute({12, 18}, {3, 7});
    route[1].StartName = QStringLiteral("  Needles  ");
    ResetLegSpeeds(route, 5.5f);
    const QStringList lines = LegLines(route);
    ASSERT_EQ(lines.size(), 8);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("  P1")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("To      :")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("  Needles")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Speed : 5.5 Kn.  Range = 12.0 Bearing = 000°T")));
    EXPECT_TRUE(lines[6].startsWith(QStringLiteral("Speed : 5.5 Kn.")));
    EXPECT_TRUE(lines[7].isEmpty());
    EXPECT_TRUE(LegLines(meridianRoute({}, {5})).isEmpty());
}

TEST(TackPlanTest, BearingsRoundHalvesToEven)
{
    const std::pair<float, const char*> cases[] = {{22.5f, "022"}, {23.5f, "024"}, {22.4f, "022"},
                                                   {359.5f, "000"}, {0.4f, "000"}, {180.5f, "180"}};
    for (const auto& [b, text] : cases)
        EXPECT_EQ(BearingEvenText(b), QString::fromLatin1(text)) << b;
}

TEST(TackPlanTest, AChangedWindFlipsTheSidesAndMovesTheCourseToSteerByTwiceTheLeeway)
{
    QVector<RouteLeg> route = meridianRoute({10, 10}, {5, 5});
    route[1].Start.lon = -0.8f;  // second leg heads north-east
    const QStringList east = PlanTacks(route, 90);
    ASSERT_EQ(east.size(), 8);
    EXPECT_EQ(route[0].LeewaySide, 2);
    EXPECT_TRUE(east[2].endsWith(QStringLiteral("°T  Starboard Tack")));
    EXPECT_TRUE(east[0].endsWith(QStringLiteral("   P1")));
    EXPECT_TRUE(east[1].endsWith(QStringLiteral("   P2")));
    const float before = Passage::CourseToSteer(0, 0, route[0].LeewaySide, true, 5);

    const QStringList west = PlanTacks(route, 270);
    EXPECT_EQ(route[0].LeewaySide, 1);
    EXPECT_TRUE(west[2].endsWith(QStringLiteral("Port Tack")));
    const float after = Passage::CourseToSteer(0, 0, route[0].LeewaySide, true, 5);
    EXPECT_NEAR(std::fmod(before - after + 360.0f, 360.0f), 10.0f, 1e-4);
    QVector<RouteLeg> single = meridianRoute({}, {5});
    EXPECT_TRUE(PlanTacks(single, 90).isEmpty());
}

TEST(WindSourceTest, RoutePointsAreLookedUpWhenTheBoatReachesThem)
{
    // Speeds 5, 5, 10 kn with hops of 10 and 20 nm: each leg at its own speed.
    RouteState owner;
    owner.Route = meridianRoute({10, 20}, {5, 5, 10});
    QVector<float> hours;
    const RouteEditing::WindLookup windAt = [&](const CMQuorvel1::Position& at,
                                                const Moment& t) -> std::optional<RouteEditing::WindFound> {
        hours << t.timeH();
        if (at.lat > 50.2f)  // the third point lies outside the forecast
            return std::nullopt;
        return RouteEditing::WindFound{11, 200};
    };
    RouteEditing::WindRecompute w{7, 45, false, RouteEditing::WindFound{7, 45}};
    RouteEditing::RecomputeWinds(owner, Moment::FromDayOfYear(2026, 100, 6.0f), windAt, w);
    ASSERT_EQ(hours.size(), 3);
    EXPECT_NEAR(hours[0], 6, 1e-3);
    EXPECT_NEAR(hours[1], 8, 0.01);
    EXPECT_NEAR(hours[2], 12, 0.01);
    // Uncovered: the route keeps the last good wind, LegWinds the entered one.
    EXPECT_FLOAT_EQ(owner.Route[2].WindSpeed, 11);
    EXPECT_FLOAT_EQ(owner.LegWinds[2].WindSpeed, 7);
    EXPECT_FLOAT_EQ(owner.LegWinds[2].WindDirection, 45);
    EXPECT_FLOAT_EQ(owner.LegWinds[1].WindSpeed, 11);

    // A leg of speed 0 ends the timing: later points take the same pair.
    owner.Route[0].Speed = 0;
    hours.clear();
    RouteEditing::WindRecompute w2{7, 45, false, RouteEditing::WindFound{7, 45}};
    RouteEditing::RecomputeWinds(owner, Moment::FromDayOfYear(2026, 100, 6.0f), windAt, w2);
    EXPECT_EQ(hours.size(), 1);
    EXPECT_FLOAT_EQ(owner.Route[1].WindSpeed, 11);
    EXPECT_FLOAT_EQ(owner.LegWinds[1].WindSpeed, 7);
    owner.Route.clear();
}

namespace {

// A forecast of one wind (from `dirDeg`, 14 kn) over the whole of a day,
// in three-hour slots on a grid around 50 N 1 W.
Weather::WindData OneWindForecast(int day, int month, int year, float dirDeg)
{
    std::vector<Weather::WindRecord> records;
    const double first = Weather::DaysSince2000(day, month, year, 0.0);
    for (int k = 0; k <= 8; ++k) {
        const float time = static_cast<float>(first + k / 8.0);
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j)
                records.push_back({time, 49.8f + 0.1f * i, -1.2f + 0.1f * j, 14.0f, dirDeg});
    }
    return Weather::WindData::FromRecords(records);
}

// From 50 N 1 W, 5 nm on `bearingDeg`, then on.
QVector<RouteLeg> legOn(float bearingDeg)
{
    QVector<RouteLeg> route = meridianRoute({5}, {5, 5});
    const double rad = bearingDeg * M_PI / 180.0;
    route[1].Start = CMQuorvel1::RoundedTo32(
        {50.0 + 5.0 * std::cos(rad) / 60.0, -1.0 + 5.0 * std::sin(rad) / (60.0 * std::cos(50.0 * M_PI / 180.0))});
    return route;
}

}  // namespace

TEST_F(LegWindsTest, ALegsTackComesFromTheWindThatSetItsSpeed)
{
    // A leg of 102 degrees. The forecast there has the wind from 251
    // degrees: starboard tack. The hand-entered wind is from 045: port tack.
    // With the forecast as the wind source the leg's speed is worked out
    // from the forecast wind, and so is its tack and leeway side.
    WindState wind;
    wind.Replace(OneWindForecast(15, 7, 2026, 251.0f));
    const Moment start = Moment::FromDayOfYear(2026, 196, 18.0f);
    WindSource forecast;
    forecast.userEntered = false;
    forecast.manualSpeed = 14;
    forecast.manualDir = 45;
    forecast.storedSpeed = 14;
    forecast.storedDir = 45;
    const Polars::PolarTable table = flatTable(5.5f);

    struct Case {
        const char* name;
        bool userEntered;
        std::function<void(QVector<RouteLeg>&)> setSpeeds;
        float legWindDir;
        int leewaySide;
        const char* tack;
    };
    const Case cases[] = {
        {"polar speeds from the forecast", false,
         [&](QVector<RouteLeg>& route) {
             const CalcOutcome o = CalculateLegSpeeds(route, legWinds, &table, 40, forecast, start, LoadedWindLookup(wind, kUtClock));
             ASSERT_TRUE(o.completed) << o.messages.join('|').toStdString();
         },
         251.0f, 2, "Starboard Tack"},
        {"route winds looked up from the forecast", false,
         [&](QVector<RouteLeg>& route) {
             RouteState owner;
             owner.Route = route;
             RouteEditing::WindRecompute w{14, 45, false, {}};
             RouteEditing::RecomputeWinds(owner, start, std::bind_front(SmartMet::ForecastWindAt, std::cref(wind), kUtClock), w);
             EXPECT_FALSE(w.CoverageMissed);
             route = owner.Route;
             legWinds = owner.LegWinds;
         },
         251.0f, 2, "Starboard Tack"},
        {"polar speeds from the hand-entered wind", true,
         [&](QVector<RouteLeg>& route) {
             WindSource manual = forecast;
             manual.userEntered = true;
             const CalcOutcome o = CalculateLegSpeeds(route, legWinds, &table, 40, manual, start, LoadedWindLookup(wind, kUtClock));
             ASSERT_TRUE(o.completed);
         },
         45.0f, 1, "Port Tack"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        legWinds = {};
        QVector<RouteLeg> route = legOn(102.0f);
        ASSERT_NEAR(CMQuorvel1::RangeBearing(route[0].Start, route[1].Start).bearingTrueDeg,
                    102.0f, 0.1f);
        c.setSpeeds(route);
        EXPECT_FLOAT_EQ(legWinds[0].WindDirection, c.legWindDir);
        const QStringList lines =
            PlanTacks(route, [&](int leg) { return TackWindDirection(legWinds, leg, c.userEntered, 45.0f); });
        ASSERT_EQ(lines.size(), 4);
        EXPECT_EQ(route[0].LeewaySide, c.leewaySide);
        EXPECT_TRUE(lines[2].endsWith(QLatin1String(c.tack))) << lines[2].toStdString();
    }
}
