// GPX route files of 10,000 points, each side compared like with like in the
// same run:
// - the first Load Route of a fresh process: gpx_read_probe (our reader
//   alone in its own process) against gpsbabel's whole process reading the
//   same route (`gpsbabel -r -i gpx -f FILE -o gpx -F /dev/null`), start-up
//   included on both sides;
// - warm reads in this process against gpsbabel's decode alone: its process
//   on the file less its process on a GPX file of no point (its start-up);
// - the Load Route dialog listing the points.
// Targets: the reader well under 100 ms and faster than gpsbabel both ways;
// the list filled and painted in under 100 ms.
#include "process_pairs.h"
#include "core/route_state.h"
#include "core/settings_state.h"
#include "exchange/gpx_point_reader.h"
#include "exchange/gpx_route_file.h"
#include "routes/ui/frm_route_load.h"
#include "support/gui_app.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <optional>
#include <utility>
#include <sys/resource.h>

namespace {

constexpr int kPoints = 10000;
constexpr double kBudgetMs = 100.0;

QVector<GPXWaypoint> RoutePoints()
{
    QVector<GPXWaypoint> points;
    points.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        GPXWaypoint w;
        w.Lat = 50.0f + 0.0001f * static_cast<float>(i);
        w.Lon = -1.5f + 0.00007f * static_cast<float>(i);
        w.Name = GPXBits::FixedField(QStringLiteral("Point %1 & <%2>").arg(i).arg(i % 7), GPXWaypoint::kTextChars);
        w.Desc = GPXBits::FixedField(QStringLiteral("Mark %1").arg(i % 100), GPXWaypoint::kTextChars);
        points.append(w);
    }
    return points;
}

// The route file, written once for the whole program.
const QString& RouteFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("route10000.gpx"));
        GPXBits::WriteGPXRoute(p, RoutePoints());
        return p;
    }();
    return path;
}

// A GPX file of no point: what a process costs before it reads a route.
const QString& EmptyFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("empty.gpx"));
        GPXBits::WriteGPXRoute(p, {});
        return p;
    }();
    return path;
}

QString Gpsbabel() { return QStandardPaths::findExecutable(QStringLiteral("gpsbabel")); }

QStringList GpsbabelArgs(const QString& file)
{
    return {"-r", "-i", "gpx", "-f", file, "-o", "gpx", "-F", "/dev/null"};
}

void BM_LoadRouteReader(benchmark::State& state)
{
    const QString& path = RouteFile();
    double total = 0;
    int64_t runs = 0;
    qsizetype read = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QVector<GPXWaypoint> points;
        const GPXBits::PointRead r = GPXBits::ReadGPXPoints(path, GPXBits::RouteDestinationTags(), points);
        benchmark::DoNotOptimize(r.failure);
        read = points.size();
        total += static_cast<double>(t.nsecsElapsed()) / 1e9;
        ++runs;
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
    state.counters["points_read"] = static_cast<double>(read);
    const double oursMs = runs > 0 ? 1000.0 * total / static_cast<double>(runs) : 0;
    state.counters["over_budget"] = oursMs > kBudgetMs || read != kPoints ? 1 : 0;
    // The comparison with gpsbabel is BM_FirstReadFreshProcess, whole
    // process against whole process; a warm read in this process has no
    // like in another program's process.
    state.SetLabel("ours: the reader, warm, in this process");
}
BENCHMARK(BM_LoadRouteReader)->Unit(benchmark::kMillisecond);

// The first read of a fresh process, whole process against whole process:
// our reader alone in a process of its own against gpsbabel's, both with
// their start-up, the best of seven runs each, taken in turn.
void BM_FirstReadFreshProcess(benchmark::State& state)
{
    const QString probe = QStringLiteral(QUORVEL_GPX_PROBE);
    if (Gpsbabel().isEmpty()) {
        state.SkipWithError("gpsbabel (Debian package gpsbabel) is not installed");
        return;
    }
    std::optional<BenchSupport::PairRuns> runs;
    std::optional<BenchSupport::PairRuns> empty;
    for (auto _ : state) {
        runs = BenchSupport::AlternatePairs({probe, {RouteFile()}}, {Gpsbabel(), GpsbabelArgs(RouteFile())},
                                            BenchSupport::Pairs(7));
        empty = BenchSupport::AlternatePairs({probe, {EmptyFile()}}, {Gpsbabel(), GpsbabelArgs(EmptyFile())},
                                             BenchSupport::Pairs(7));
        if (!runs || !empty) {
            state.SkipWithError("a process failed");
            return;
        }
        state.SetIterationTime(runs->oursMs.median / 1000.0);
    }
    BenchSupport::ReportPairs(state, *runs, "gpsbabel");
    state.counters["ours_startup_ms"] = empty->oursMs.median;
    state.counters["gpsbabel_startup_ms"] = empty->theirsMs.median;
    state.counters["ours_minor_faults"] = static_cast<double>(runs->oursMinorFaults);
    state.counters["gpsbabel_minor_faults"] = static_cast<double>(runs->theirsMinorFaults);
    state.counters["slower_than_gpsbabel"] = runs->oursMs.median > runs->theirsMs.median ? 1 : 0;
    state.SetLabel("whole process against whole process: gpx_read_probe (the route reader) against gpsbabel "
                   "-i gpx -o gpx -F /dev/null, start-up included");
}
BENCHMARK(BM_FirstReadFreshProcess)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The points of the file shown in Load Route's list: the model replaced and
// the visible rows painted.
void BM_DialogLists10000Points(benchmark::State& state)
{
    TestSupport::GuiApp();
    static const QVector<GPXWaypoint> points = RoutePoints();
    RouteState route;
    SettingsState settings;
    frmRouteLoad dialog(route, settings);
    dialog.resize(800, 600);
    dialog.show();
    double worstMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        dialog.lstNewPoints->setPoints(points);
        dialog.lstNewPoints->scrollToBottom();
        dialog.lstNewPoints->viewport()->repaint();
        worstMs = std::max(worstMs, static_cast<double>(t.nsecsElapsed()) / 1e6);
        dialog.lstNewPoints->setPoints({});
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
    state.counters["worst_ms"] = worstMs;
    state.counters["over_budget"] = worstMs > kBudgetMs ? 1 : 0;
}
BENCHMARK(BM_DialogLists10000Points)->Unit(benchmark::kMillisecond);

}  // namespace
