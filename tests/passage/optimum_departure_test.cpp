// The optimum departure search against a closed form, its slots, and the
// geometry of its graph.
#include "passage/optimum_departure.h"
#include "passage/optimum_graph.h"
#include "passage_fixtures.h"
#include "core/navigation.h"
#include "core/number_patterns.h"
#include "streams/stream_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Passage;
using namespace GeoTiffChartDeclares;

namespace {

constexpr float kFirstHw = 3.0f;  // first high water, day 1 of 2026
constexpr double kPeriod = 12.42;
constexpr int kDay = 20;
constexpr int kYear = 2026;

// Hours from high water in (-6.21, 6.21], as the fixture port counts them.
double FromHighWater(double hoursSinceYearStart)
{
    double rel = std::fmod(hoursSinceYearStart - kFirstHw, kPeriod);
    if (rel < 0)
        rel += kPeriod;
    if (rel > kPeriod / 2)
        rel -= kPeriod;
    return rel;
}

// The stream sets east (fair) in the table's hours before high water,
// which end half an hour before it (a moment belongs to the table hour
// nearest it, to the minute), and west from then to the next tide.
constexpr double kFairEnds = -29.5 / 60.0;

// Time to run 14 nm at 5 kn through the turning stream, window by window.
double ClosedFormHours(double departureH)
{
    double t = (kDay - 1) * 24.0 + departureH;
    double left = 14.0, elapsed = 0;
    while (true) {
        const double rel = FromHighWater(t);
        const bool fair = rel <= kFairEnds;
        const double untilTurn = fair ? kFairEnds - rel : kPeriod / 2 - rel;
        const double v = fair ? 7.0 : 3.0;
        if (left <= v * untilTurn + 1e-12)
            return elapsed + left / v;
        left -= v * untilTurn;
        elapsed += untilTurn;
        t += untilTurn + 1e-9;
    }
}

Streams::Diamond TurningDiamond()
{
    Streams::Diamond d = StreamFixtures::ConstantDiamond(50.0f, -0.82f, 90, 2);
    for (int p = 1; p <= 13; ++p)
        StreamFixtures::SetHour(d, p, p <= 6 ? 90.0f : 270.0f, 2, 2);
    return d;
}

}  // namespace

TEST(OptimumDepartureTest, EveryDepartureOfTheDayMatchesTheClosedForm)
{
    StreamFixtures::EnsureGuiApp();
    StreamFixtures::RegularPort port(kFirstHw, 4.0f);
    Streams::StreamField field({TurningDiamond()}, port);
    const float endLon = -1.0f + static_cast<float>(14.0 / (60.0 * std::cos(50.0 * M_PI / 180.0)));
    auto route = PassageFixtures::MakeRoute({{50.0f, -1.0f, "West", 5}, {50.0f, endLon, "East", 5}});
    ASSERT_NEAR(CMQuorvel1::RangeBearing({50, -1}, {50, endLon}).rangeNm, 14.0f, 0.01f);
    OptimumInput in;
    in.slot = 5;
    in.day = kDay;
    in.year = kYear;
    PassageSettings settings;
    CalculationLists lists;
    QVector<int> progress;
    const OptimumOutput out = SearchDepartures(field, route, in, settings, lists, [&](int p) { progress << p; });
    ASSERT_EQ(out.times.size(), 25);
    EXPECT_EQ(out.times.last(), 0.0f);
    EXPECT_EQ(progress.first(), 0);
    EXPECT_EQ(progress.last(), 100);
    const double interval = settings.calcIntervalMin / 60.0;
    int shortest = -1;
    for (int k = 0; k < 24; ++k) {
        SCOPED_TRACE(k);
        const double expected = ClosedFormHours(k);
        EXPECT_NEAR(out.times[k], expected, interval);
        if (shortest < 0 && std::fabs(expected - 2.0) < 1e-9)
            shortest = k;
    }
    ASSERT_GE(shortest, 0) << "some departure lies wholly in the fair stream";
    const auto g = MakeOptimumGraph(out.times, out.startHour);
    EXPECT_NEAR(g.minTime, 2.0, interval);
    EXPECT_EQ(DepartureHourOf(g, g.minIndex), shortest);
    // Nothing is left that belongs to no track.
    EXPECT_EQ(route[0].TrackCount, 0);
    EXPECT_TRUE(lists.CogPoints.isEmpty());
    EXPECT_TRUE(lists.StreamSteps.isEmpty());
    // Water distance: each leg's time at its own speed.
    const QStringList fields = out.results[6].split(QLatin1Char('\t'));
    ASSERT_EQ(fields.size(), 8);
    EXPECT_EQ(fields[7], CMQuorvel1::FormatFixed(out.times[0] * 5.0f, 1) + QStringLiteral("nm."));
    EXPECT_EQ(out.history.size(), 24 + 2);
}

TEST(OptimumDepartureTest, SlotsAndTheirDefaults)
{
    struct Case {
        int slot;
        float first, last;
        int departures;
        const char* caption;
    } table[] = {
        {1, 0, 7, 8, "Midnight to 07:00hrs"},      {2, 6, 13, 8, "06:00hrs to 13:00hrs"},
        {3, 12, 19, 8, "12:00hrs to 19:00 hrs"},   {4, 18, 23, 6, "18:00hrs to 23:00 hrs"},
        {5, 0, 23, 24, "Full 24 hours"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.slot);
        const DepartureSlot s = SlotOf(c.slot);
        EXPECT_EQ(s.firstH, c.first);
        EXPECT_EQ(s.lastH, c.last);
        EXPECT_EQ(s.Departures(), c.departures);
        EXPECT_EQ(s.caption, QString::fromUtf8(c.caption));
    }
    const std::pair<float, int> defaults[] = {{7.0f, 1}, {7.5f, 2}, {14.0f, 2}, {14.5f, 3}, {19.0f, 3}, {19.5f, 4},
                                              {0.0f, 1}, {23.9f, 4}};
    for (const auto& [t, slot] : defaults)
        EXPECT_EQ(DefaultSlot(t), slot) << t;
}

TEST(OptimumDepartureTest, ARouteWithoutLegsTakesNoTime)
{
    StreamFixtures::EnsureGuiApp();
    StreamFixtures::RegularPort port(kFirstHw, 4.0f);
    Streams::StreamField field({TurningDiamond()}, port);
    auto route = PassageFixtures::MakeRoute({{50.0f, -1.0f, "Only", 5}});
    OptimumInput in;
    in.slot = 4;
    CalculationLists lists;
    const auto out = SearchDepartures(field, route, in, PassageSettings{}, lists);
    EXPECT_EQ(out.times, QVector<float>(7, 0.0f));
    EXPECT_EQ(out.startHour, 18.0f);
    EXPECT_TRUE(out.results[6].contains(QStringLiteral("\t0.00kt.\t\t0.00nm.\t\t0.0nm."))) << out.results[6].toStdString();
    EXPECT_TRUE(MakeOptimumGraph(out.times, out.startHour).Empty());
}

TEST(OptimumGraphTest, MarksLabelsScaleAndPointer)
{
    // Ties go to the earlier departure; the trailing 0 is never the shortest.
    auto g = MakeOptimumGraph({3, 5, 2, 5, 2, 4, 3, 4, 0}, 6);
    EXPECT_EQ(g.n, 8);
    EXPECT_EQ(g.maxIndex, 1);
    EXPECT_EQ(g.minIndex, 2);
    EXPECT_FLOAT_EQ(g.maxTime, 5);
    EXPECT_FLOAT_EQ(g.minTime, 2);
    EXPECT_DOUBLE_EQ(g.top, 6.25);
    ASSERT_EQ(g.scale.size(), 9);
    EXPECT_EQ(g.scale[0].text, QStringLiteral("06:00"));
    EXPECT_EQ(g.scale[8].text, QStringLiteral("14:00"));
    EXPECT_EQ(BarAt(g, 2.7), 2);
    EXPECT_EQ(ReadOut(g, 2), QStringLiteral("Time taken 02Hrs 00Min  departing at 08:00"));
    EXPECT_EQ(BarAt(g, -3), 0) << "a pointer held left of the graph";
    EXPECT_EQ(BarAt(g, 11.5), 7) << "or right of it: never past the bars";
    EXPECT_EQ(ReadOut(g, 8), QString());

    // Labels: at the first departure 0.01; in the last quarter clamped to 0.75 n.
    g = MakeOptimumGraph({6, 1, 2, 3, 4, 5, 5.5f, 0.5f, 0}, 0);
    EXPECT_DOUBLE_EQ(g.maxLabelX, 0.01);
    EXPECT_DOUBLE_EQ(g.minLabelX, 6.0);
    EXPECT_EQ(g.MaxLabel(), QStringLiteral("06Hrs 00Min  (Max. time) "));

    QVector<float> day(25, 3.0f);
    day[24] = 0;
    g = MakeOptimumGraph(day, 0);
    ASSERT_EQ(g.scale.size(), 8);
    EXPECT_EQ(g.scale[7].text, QStringLiteral("21:00"));
    EXPECT_DOUBLE_EQ(g.scale[7].x, 21);
}
