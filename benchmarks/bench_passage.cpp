// The passage engine on a synthetic area of 40 diamonds: one 20 nm leg at
// the default 5-minute interval, and a route of ten such legs.
#include "streams/stream_fixtures.h"
#include "streams/passage_engine.h"
#include "streams/ref_port_tide_source.h"
#include "tides/port_record.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

using namespace GeoTiffChartDeclares;

namespace {

struct Area {
    StreamFixtures::RegularPort port{3.0f, 3.5f};
    QVector<Streams::Diamond> diamonds;
    Area()
    {
        std::mt19937 rng(42);
        diamonds = StreamFixtures::RandomField(rng, 40, 50.0f, -2.0f, 0.6f, 2.5f);
    }
};

LegRequest Leg(float lat, float lon, float bearingDeg)
{
    LegRequest leg;
    leg.startLat = lat;
    leg.startLon = lon;
    const Components c = BearingToComponents(bearingDeg, 20.0f);
    leg.endLat = lat + c.north / 60.0f;
    leg.endLon = lon + c.east / 60.0f / 0.64f;
    leg.speedKn = 5.0f;
    leg.departureTimeH = 9.0f;
    leg.departureDay = 180;
    leg.departureYear = 2026;
    return leg;
}

void BM_OneLeg20nm40Diamonds(benchmark::State& state)
{
    Area area;
    StreamField field(area.diamonds, area.port);
    const LegRequest leg = Leg(50.1f, -1.9f, 60.0f);
    CalculationLists lists;
    for (auto _ : state) {
        lists.ClearDisplayed();
        benchmark::DoNotOptimize(CalculateRouteWithStreams(field, leg, PassageSettings{}, lists));
    }
}
BENCHMARK(BM_OneLeg20nm40Diamonds)->Unit(benchmark::kMillisecond);

// Ten 20 nm legs zig-zagging east from one start, each leg starting where
// the last one ended and when it arrived.
void RunRoute10Legs(StreamField& field, CalculationLists& lists)
{
        lists.ClearDisplayed();
        float lat = 50.1f, lon = -1.9f, time = 9.0f;
        for (int i = 0; i < 10; ++i) {
            LegRequest leg = Leg(lat, lon, i % 2 ? 120.0f : 60.0f);
            leg.departureTimeH = time;
            const PassageResult r = CalculateRouteWithStreams(field, leg, PassageSettings{}, lists);
            lat = leg.endLat;
            lon = leg.endLon;
            time = std::fmod(time + r.legTimeH, 24.0f);
        }
        benchmark::DoNotOptimize(lists.CogPoints.size());
}

void BM_Route10Legs(benchmark::State& state)
{
    Area area;
    StreamField field(area.diamonds, area.port);
    CalculationLists lists;
    for (auto _ : state) {
        RunRoute10Legs(field, lists);
    }
}
BENCHMARK(BM_Route10Legs)->Unit(benchmark::kMillisecond);

// The same route with the tide engine's reference port behind the diamonds:
// the port's curves are predicted once per day visited, by a fresh source
// on every run, as the route calculator does.
void BM_Route10LegsTideEngine(benchmark::State& state)
{
    Area area;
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
    CalculationLists lists;
    for (auto _ : state) {
        Streams::RefPortTideSource tides(path, {1}, false);
        StreamField field(area.diamonds, tides);
        RunRoute10Legs(field, lists);
    }
}
BENCHMARK(BM_Route10LegsTideEngine)->Unit(benchmark::kMillisecond);

}  // namespace
