// The course-over-ground calculators and their exports on the sample area
// (its 99 diamonds, the tide engine's reference ports behind them):
//   a man-overboard drift of 1000 five-minute steps, the reference ports'
//   tides predicted inside the timing (budget 10 ms);
//   a 20-leg dive-boat trip, the streams recorded at every step (10 ms);
//   the text export of 10,000 points written to a file (50 ms);
//   the waypoint view of 10,000 points: the plain list, read back, and its
//   GPX document (50 ms).
#include "core/cog_export.h"
#include "core/chart_view_state.h"
#include "exchange/gpx_waypoint_file.h"
#include "passage/cog_waypoints.h"
#include "passage/course_over_ground.h"
#include "passage/dive_route.h"
#include "routes/route_editing.h"
#include "streams/diamond_routes.h"
#include "streams/ref_port_tide_source.h"
#include "streams/stream_fixtures.h"
#include "tides/ref_ports.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

using namespace GeoTiffChartDeclares;

namespace {

// Each benchmark builds one of these and skips when ok is false; ok becomes true only after the
// diamond file reads and Refports.hc exists, so a failed load leaves diamonds and ports empty.
struct SampleArea {
    QVector<Streams::Diamond> diamonds;
    QString refPortsPath;
    QVector<int> ports;
    bool ok = false;
    SampleArea()
    {
        // QUORVEL_SOURCE_DIR is pasted into the literal when compiling, so the data comes from the
        // source tree wherever the benchmark runs.
        const QDir data(QStringLiteral(QUORVEL_SOURCE_DIR "/data"));
        refPortsPath = data.filePath(QStringLiteral("Refports.hc"));
        const auto file = DiamondCodec::ReadFile(data.filePath(QStringLiteral("TS/Sample Outline.l25")));
        if (!file.ok() || !QFile::exists(refPortsPath))
            return;
        diamonds = file.diamonds;
        // The reference ports named by the diamonds arrive as int16_t and are widened one by one
        // into the int list the tide source takes.
        const QVector<int16_t> listed = ReadDataBases::DiamondRefPortsOf(diamonds);
        for (const int16_t p : listed)
            ports << p;
        ok = true;
    }
};

void Report(benchmark::State& state, double worstS, double budgetS)
{
    state.counters["worst_ms"] = worstS * 1000.0;
    state.counters["over_budget"] = worstS > budgetS ? 1 : 0;
}

void BM_Drift1000Steps(benchmark::State& state)
{
    StreamFixtures::EnsureGuiApp();
    SampleArea area;
    if (!area.ok) {
        state.SkipWithError("the sample area is not in data/");
        return;
    }
    // The diamond in the middle of the list, found by integer division: with 99 diamonds, index
    // 49.
    const Streams::Diamond& d = area.diamonds[area.diamonds.size() / 2];
    CourseOverGroundEntry e;
    e.drift = true;
    e.start = {d.lat, d.Lon};
    // The run length in hours: 1000 steps of five minutes is 5000 minutes, 5000 / 60 ≈ 83.3 h.
    e.durationH = 1000 * 5.0f / 60.0f;
    double worstS = 0;
    int points = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // The tide source and stream field are rebuilt inside the timed loop, so every measured
        // run also pays for predicting the reference ports' tides.
        Streams::RefPortTideSource tides(area.refPortsPath, area.ports, false);
        Streams::StreamField field(area.diamonds, tides);
        CalculationLists lists;
        Passage::CalculateCourseOverGround(field, e, Moment::FromDayOfYear(2026, 196, 9.0f), PassageSettings{}, lists);
        // points is overwritten on every iteration, so the counter reports the last run's count.
        points = static_cast<int>(lists.CogPoints.size());
        benchmark::DoNotOptimize(lists.CogPoints.data());
        // Only the maximum is kept: one slow iteration decides the budget check in Report.
        worstS = std::max(worstS, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["points"] = points;
    Report(state, worstS, 0.010);
}
BENCHMARK(BM_Drift1000Steps)->Unit(benchmark::kMillisecond);

void BM_DiveBoat20Legs(benchmark::State& state)
{
    StreamFixtures::EnsureGuiApp();
    SampleArea area;
    if (!area.ok) {
        state.SkipWithError("the sample area is not in data/");
        return;
    }
    QVector<RouteLeg> pts;
    // The random route's diamond indexes become legs, each at its diamond with an empty name.
    for (int i : StreamFixtures::RandomDiamondRoute(area.diamonds, 7))
        pts << StreamFixtures::LegAtDiamond(area.diamonds[i], QString(), 6.0f);
    // Appending the next-to-last point alternates between the last two sites: [A,B] becomes
    // [A,B,A], then [A,B,A,B]; this needs at least two points to start from.
    while (pts.size() < 21)
        pts << pts[pts.size() - 2];  // back and forth between the last two sites
    // Cuts a longer random route back to 21 points, which is 20 legs, the count reported at 169.
    pts.resize(21);
    for (RouteLeg& p : pts)
        p.DiveStop = 30;
    RouteState route;
    ChartViewState shown;
    RouteEditing::ReplaceRoute(route, shown, pts);
    // Built once before the loop, unlike the drift benchmark, so each timed run covers the
    // dive-route calculation alone.
    Streams::RefPortTideSource tides(area.refPortsPath, area.ports, false);
    Streams::StreamField field(area.diamonds, tides);
    double worstS = 0;
    int points = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        CalculationLists lists;
        const Passage::RouteCalculationOutput out = Passage::CalculateDiveRoute(
            field, route.Route, Moment::FromDayOfYear(2026, 196, 8.0f), PassageSettings{}, lists);
        points = static_cast<int>(lists.CogPoints.size());
        benchmark::DoNotOptimize(out.results.data());
        worstS = std::max(worstS, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    // The legs counter is the number of route points less one.
    state.counters["legs"] = static_cast<double>(route.Route.size() - 1);
    state.counters["points"] = points;
    Report(state, worstS, 0.010);
}
BENCHMARK(BM_DiveBoat20Legs)->Unit(benchmark::kMillisecond);

QVector<CogPoint> TenThousandPoints()
{
    QVector<CogPoint> t;
    for (int i = 0; i <= 10000; ++i)
        t << CogPoint{{50.0f + i * 1e-4f, -1.5f + i * 1.3e-4f}, 9.0f, 196, 2026};
    return t;
}

void BM_TextExport10000Points(benchmark::State& state)
{
    const QVector<CogPoint> t = TenThousandPoints();
    QTemporaryDir dir;
    // Every iteration exports to this one path inside the temporary folder, which is removed when
    // dir goes out of scope.
    const QString path = dir.filePath(QStringLiteral("QuorvelCOG.txt"));
    double worstS = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const CMQuorvel1::CogExportOutcome out = CMQuorvel1::ExportCOG(path, t);
        benchmark::DoNotOptimize(out.written);
        worstS = std::max(worstS, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    Report(state, worstS, 0.050);
}
BENCHMARK(BM_TextExport10000Points)->Unit(benchmark::kMillisecond);

// The same text without the file: what the export costs before the disk.
void BM_TextExportText10000Points(benchmark::State& state)
{
    const QVector<CogPoint> t = TenThousandPoints();
    for (auto _ : state) {
        // No own timer or budget here: the framework's per-iteration time is the whole result.
        const QByteArray text = CMQuorvel1::CogExportText(t);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_TextExportText10000Points)->Unit(benchmark::kMillisecond);

void BM_WaypointView10000Points(benchmark::State& state)
{
    const QVector<CogPoint> t = TenThousandPoints();
    double worstS = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // The list text, its reading back and the GPX text made from the read points all fall
        // inside one timed span.
        const QString list = Passage::CogWaypointList(t, {}, false);
        const Passage::CogWaypointRead read = Passage::ReadCogWaypointList(list);
        const QByteArray gpx = GPXBits::GPXWaypointText(read.points);
        benchmark::DoNotOptimize(gpx.data());
        worstS = std::max(worstS, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    Report(state, worstS, 0.050);
}
BENCHMARK(BM_WaypointView10000Points)->Unit(benchmark::kMillisecond);

}  // namespace
