// The passage engine on routes kept among the diamonds, so that every step
// meets a stream: ten legs from diamond to diamond of the sample area (its
// 99 diamonds, the tide engine's reference ports behind them), and the same
// kind of route through 400 and 4,000 made-up diamonds. Each benchmark
// reports the share of steps that met no stream ("noStream", which should
// be 0) beside its time.
#include "streams/diamond_routes.h"
#include "core/moment.h"
#include "streams/stream_fixtures.h"
#include "streams/passage_engine.h"
#include "streams/ref_port_tide_source.h"
#include "tides/port_record.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

using namespace GeoTiffChartDeclares;

namespace {

// The legs one after another, each departing when the last arrived, the
// first on 15 July 2026 at 07:00. Returns the share of steps without a
// stream.
double RunRoute(StreamField& field, const std::vector<int>& route, CalculationLists& lists)
{
    const QVector<Streams::Diamond>& d = field.diamonds();
    lists.ClearDisplayed();
    Moment t = Moment::FromDayOfYear(2026, 196, 7.0f);
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        LegRequest leg;
        leg.start = {d[route[i]].lat, d[route[i]].Lon};
        leg.end = {d[route[i + 1]].lat, d[route[i + 1]].Lon};
        leg.speedKn = 5.0f;
        leg.departure = t;
        const PassageResult r = CalculateRouteWithStreams(field, leg, PassageSettings{}, lists);
        t = Moments::AddHours(t, r.legTimeH);
    }
    int none = 0;
    for (int i = 1; i < lists.StreamSteps.size(); ++i)
        none += lists.StreamSteps[i].DiamondLabel == QLatin1String("NONE");
    return lists.StreamSteps.size() > 1 ? static_cast<double>(none) / (lists.StreamSteps.size() - 1) : 1.0;
}

// The route calculator makes a fresh tide source for every calculation: the
// reference ports' curves are predicted once per day visited, inside the
// timing.
void BM_SampleRoute10Legs(benchmark::State& state)
{
    StreamFixtures::SampleAreaStreams area;
    if (!area.ok()) {
        state.SkipWithError("the sample area is not in data/");
        return;
    }
    const QString refPorts = QStringLiteral(QUORVEL_SOURCE_DIR "/data/Refports.hc");
    QVector<int> ports;
    const QVector<int16_t> listed = ReadDataBases::DiamondRefPortsOf(area.diamonds());
    for (const int16_t p : listed)
        ports << p;
    const std::vector<int> route = StreamFixtures::RandomDiamondRoute(area.diamonds(), 10);
    CalculationLists lists;
    double noStream = 0;
    for (auto _ : state) {
        Streams::RefPortTideSource tides(refPorts, ports, false);
        StreamField field(area.diamonds(), tides);
        noStream = RunRoute(field, route, lists);
    }
    state.counters["legs"] = static_cast<double>(route.size() - 1);
    state.counters["steps"] = lists.StreamSteps.size() - 1;
    state.counters["noStream"] = noStream;
}
BENCHMARK(BM_SampleRoute10Legs)->Unit(benchmark::kMillisecond);

// Made-up diamonds on one reference port of the tide engine, spread at
// about the sample area's density (one diamond per 12 square miles).
void BM_MadeUpRoute10Legs(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    TidePorts::PortRecord port;
    port.PortNo = QStringLiteral("0001");
    port.PortName = QStringLiteral("PORT");
    port.Z0 = 2.8f;
    port.M2g = 320;
    port.M2Hm = 1.4f;
    port.S2g = 10;
    port.S2Hm = 0.5f;
    port.MonthHM2.fill(1.4f);
    const QString path = dir.filePath(QStringLiteral("Refports.hc"));
    TidePorts::WritePortFile(path, {port});
    std::mt19937 rng(42);
    // Side of the square holding `count` diamonds, degrees of latitude.
    const float side = std::sqrt(count * 12.0f) / 60.0f;
    const QVector<Streams::Diamond> diamonds =
        StreamFixtures::RandomField(rng, count, 50.0f, -2.0f, side, 2.5f);
    const std::vector<int> route = StreamFixtures::RandomDiamondRoute(diamonds, 10);
    CalculationLists lists;
    double noStream = 0;
    for (auto _ : state) {
        Streams::RefPortTideSource tides(path, {1}, false);
        StreamField field(diamonds, tides);
        noStream = RunRoute(field, route, lists);
    }
    state.counters["legs"] = static_cast<double>(route.size() - 1);
    state.counters["steps"] = lists.StreamSteps.size() - 1;
    state.counters["noStream"] = noStream;
}
BENCHMARK(BM_MadeUpRoute10Legs)->Arg(400)->Arg(4000)->Unit(benchmark::kMillisecond);

// One leg of a 2-knot boat in the sample area on 15 July 2026, the tides
// kept between runs: 0, 1.5 nm north-west from 41.7755 N 70.4993 W at
// 18:00, which the stream first sweeps back beyond twice its length and
// then brings to the waypoint in 5.2 h; 1, 2.4 nm west from 41.490 N
// 70.598 W at 18:00, which no steady heading reaches within a tidal cycle
// (every heading round the compass is tried before it is reported).
void BM_SlowBoatLeg(benchmark::State& state)
{
    StreamFixtures::SampleAreaStreams area;
    if (!area.ok()) {
        state.SkipWithError("the sample area is not in data/");
        return;
    }
    LegRequest leg;
    if (state.range(0) == 0) {
        leg.start = {41.7755f, -70.4993f};
        leg.end = {41.7932f, -70.5230f};
    } else {
        leg.start = {41.490f, -70.598f};
        leg.end = {41.500f, -70.650f};
    }
    leg.speedKn = 2.0f;
    leg.departure = Moment::FromDayOfYear(2026, 196, 18.0f);
    CalculationLists lists;
    PassageResult r;
    for (auto _ : state) {
        lists.ClearDisplayed();
        r = CalculateRouteWithStreams(area.field(), leg, PassageSettings{}, lists);
    }
    state.counters["reached"] = r.destinationReached;
    state.counters["legTimeH"] = r.legTimeH;
    state.counters["steps"] = r.stepCount;
}
BENCHMARK(BM_SlowBoatLeg)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
