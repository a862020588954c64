// The optimum departure search: a ten-leg route from diamond to diamond of
// the sample area (its 99 diamonds, the tide engine's reference ports
// behind them) run for each of the 24 departures of a full day at the
// default calculation interval (5 minutes). Budget: 0.25 s for the search.
// "Cold" predicts the reference ports' tides inside the timing, as the
// first search of a day does; "Warm" keeps the tide source between
// searches, as the program does for the rest of that day. "OnWorker" is
// the window's way: the search's copy of the route, the area and the kept
// tides made, the search run on another thread and waited for.
#include "streams/diamond_routes.h"
#include "streams/stream_fixtures.h"
#include "passage/optimum_departure.h"
#include "core/chart_view_state.h"
#include "routes/route_editing.h"
#include "streams/passage_engine.h"
#include "streams/ref_port_tide_source.h"
#include "tides/ref_ports.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <random>
#include <vector>

using namespace GeoTiffChartDeclares;

namespace {

constexpr double kBudgetS = 0.25;

// Ten legs, each ending at a diamond 4 to 12 nm from its start (seeded).
QVector<RouteLeg> RouteThroughDiamonds(const QVector<Streams::Diamond>& d, unsigned seed)
{
    QVector<RouteLeg> pts;
    for (int i : StreamFixtures::RandomDiamondRoute(d, seed))
        pts << StreamFixtures::LegAtDiamond(d[i], QString(), 5.0f);
    RouteState route;
    ChartViewState shown;  // the chart view the edit resets, not wanted here
    RouteEditing::ReplaceRoute(route, shown, pts);
    return route.Route;
}

struct SampleArea {
    QVector<Streams::Diamond> diamonds;
    QString refPortsPath;
    QVector<int> ports;
    bool ok = false;
    SampleArea()
    {
        const QDir data(QStringLiteral(QUORVEL_SOURCE_DIR "/data"));
        refPortsPath = data.filePath(QStringLiteral("Refports.hc"));
        const auto file = DiamondCodec::ReadFile(data.filePath(QStringLiteral("TS/Sample Outline.l25")));
        if (!file.ok() || !QFile::exists(refPortsPath))
            return;
        diamonds = file.diamonds;
        const QVector<int16_t> listed = ReadDataBases::DiamondRefPortsOf(diamonds);
        for (const int16_t p : listed)
            ports << p;
        ok = true;
    }
};

void RunSearches(benchmark::State& state, bool warm)
{
    StreamFixtures::EnsureGuiApp();
    SampleArea area;
    if (!area.ok) {
        state.SkipWithError("the sample area is not in data/");
        return;
    }
    QVector<RouteLeg> route = RouteThroughDiamonds(area.diamonds, 11);
    Passage::OptimumInput in;
    in.slot = 5;
    in.day = 196;
    in.year = 2026;
    auto keptTides = std::make_unique<Streams::RefPortTideSource>(area.refPortsPath, area.ports, false);
    double worstS = 0;
    Passage::OptimumOutput out;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        std::unique_ptr<Streams::RefPortTideSource> fresh;
        if (!warm)
            fresh = std::make_unique<Streams::RefPortTideSource>(area.refPortsPath, area.ports, false);
        Streams::StreamField field(area.diamonds, warm ? *keptTides : *fresh);
        CalculationLists lists;
        out = Passage::SearchDepartures(field, route, in, PassageSettings{}, lists);
        benchmark::DoNotOptimize(out.times.data());
        worstS = std::max(worstS, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["legs"] = static_cast<double>(route.size() - 1);
    state.counters["departures"] = static_cast<double>(out.times.size() - 1);
    state.counters["worst_ms"] = worstS * 1000.0;
    state.counters["over_budget"] = worstS > kBudgetS ? 1 : 0;
}

void BM_FullDaySearch10LegsCold(benchmark::State& state)
{
    RunSearches(state, false);
}
BENCHMARK(BM_FullDaySearch10LegsCold)->Unit(benchmark::kMillisecond);

void BM_FullDaySearch10LegsWarm(benchmark::State& state)
{
    RunSearches(state, true);
}
BENCHMARK(BM_FullDaySearch10LegsWarm)->Unit(benchmark::kMillisecond);

void BM_FullDaySearch10LegsWarmOnWorker(benchmark::State& state)
{
    StreamFixtures::EnsureGuiApp();
    SampleArea area;
    if (!area.ok) {
        state.SkipWithError("the sample area is not in data/");
        return;
    }
    Passage::DepartureSearchJob job;
    job.route = RouteThroughDiamonds(area.diamonds, 11);
    job.input.slot = 5;
    job.input.day = 196;
    job.input.year = 2026;
    job.area.diamonds = area.diamonds;
    job.area.refPorts = area.ports;
    job.area.refPortsPath = area.refPortsPath;
    Streams::RefPortTideSource keptTides(area.refPortsPath, area.ports, false);
    keptTides.Day(job.input.day, job.input.year);
    double worstS = 0;
    int departures = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        Passage::DepartureSearchJob copy = job;
        copy.area.tides.emplace(keptTides);
        auto result = std::async(std::launch::async, [&copy] { return Passage::RunDepartureSearch(std::move(copy)); }).get();
        departures = result ? static_cast<int>(result->out.times.size()) - 1 : 0;
        benchmark::DoNotOptimize(result);
        worstS = std::max(worstS, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["departures"] = departures;
    state.counters["worst_ms"] = worstS * 1000.0;
    state.counters["over_budget"] = worstS > kBudgetS ? 1 : 0;
}
BENCHMARK(BM_FullDaySearch10LegsWarmOnWorker)->Unit(benchmark::kMillisecond);

}  // namespace
