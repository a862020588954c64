// GPX route and waypoint files of 10,000 and 100,000 points, each side
// compared like with like in the same run:
// - the first read of a fresh process: gpx_read_probe (our reader alone in
//   its own process: Load Route's reader on the route file, the chart's
//   waypoint list on the waypoint file) against gpsbabel's whole process
//   reading the same file (`gpsbabel -i gpx -f FILE -o gpx -F /dev/null`),
//   start-up included on both sides, pairs alternated;
// - the same readers in this process on both sizes, to show that reading
//   grows with the file and no faster: 100,000 points within 13 times the
//   time of 10,000;
// - warm reads of the route in this process, and the Load Route dialog
//   listing the points.
// Targets: the reader well under 100 ms for 10,000 points and no slower
// than gpsbabel; the list filled and painted in under 100 ms.
#include "process_pairs.h"
#include "core/chart_view_state.h"
#include "core/route_state.h"
#include "core/settings_state.h"
#include "exchange/gpx_point_reader.h"
#include "exchange/gpx_route_file.h"
#include "exchange/gpx_waypoint_file.h"
#include "exchange/waypoints_state.h"
#include "routes/ui/frm_route_load.h"
#include "support/gui_app.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>
#include <sys/resource.h>

namespace {

constexpr int kPoints = 10000;
constexpr int kManyPoints = 100000;
constexpr double kBudgetMs = 100.0;
// 100,000 points may take at most this many times the time of 10,000.
constexpr double kScalingGoal = 13.0;

QVector<GPXWaypoint> RoutePoints(int count = kPoints)
{
    QVector<GPXWaypoint> points;
    points.reserve(count);
    for (int i = 0; i < count; ++i) {
        GPXWaypoint w;
        w.Pos = {50.0f + 0.0001f * static_cast<float>(i), -1.5f + 0.00007f * static_cast<float>(i)};
        w.Name = GPXBits::FixedField(QStringLiteral("Point %1 & <%2>").arg(i).arg(i % 7), GPXWaypoint::kTextChars);
        w.Desc = GPXBits::FixedField(QStringLiteral("Mark %1").arg(i % 100), GPXWaypoint::kTextChars);
        points.append(w);
    }
    return points;
}

// The files, written once for the whole program: a route file and a
// waypoint file of each size, and a GPX file of no point.
struct GpxFiles {
    QTemporaryDir dir;
    QString route, manyRoute, waypoints, manyWaypoints, empty;
};

const GpxFiles& Files()
{
    static GpxFiles files;
    static const bool written = [] {
        const auto path = [](const char* name) { return files.dir.filePath(QString::fromLatin1(name)); };
        files.route = path("route10000.gpx");
        files.manyRoute = path("route100000.gpx");
        files.waypoints = path("waypoints10000.gpx");
        files.manyWaypoints = path("waypoints100000.gpx");
        files.empty = path("empty.gpx");
        const QVector<GPXWaypoint> points = RoutePoints(kManyPoints);
        const QVector<GPXWaypoint> first = points.first(kPoints);
        return !GPXBits::WriteGPXRoute(files.route, first) && !GPXBits::WriteGPXRoute(files.manyRoute, points) &&
               !GPXBits::WriteGPXWaypoints(files.waypoints, first) &&
               !GPXBits::WriteGPXWaypoints(files.manyWaypoints, points) && !GPXBits::WriteGPXRoute(files.empty, {});
    }();
    Q_UNUSED(written);
    return files;
}

const QString& RouteFile() { return Files().route; }

QString Gpsbabel() { return QStandardPaths::findExecutable(QStringLiteral("gpsbabel")); }

QStringList GpsbabelArgs(const QString& file)
{
    return {"-i", "gpx", "-f", file, "-o", "gpx", "-F", "/dev/null"};
}

// The readers the program reads GPX files with, as the benchmarks name them.
enum Reader : int64_t { kLoadRoute = 0, kWaypointList = 1 };

const char* ReaderName(int64_t reader) { return reader == kLoadRoute ? "route" : "waypoints"; }

const QString& FileFor(int64_t reader, int64_t points)
{
    const GpxFiles& f = Files();
    if (reader == kLoadRoute)
        return points == kPoints ? f.route : f.manyRoute;
    return points == kPoints ? f.waypoints : f.manyWaypoints;
}

// One read of `path` by the reader; the points it kept.
qsizetype ReadOnce(int64_t reader, const QString& path)
{
    if (reader == kLoadRoute) {
        QVector<GPXWaypoint> points;
        const GPXBits::PointRead r = GPXBits::ReadGPXPoints(path, GPXBits::RouteDestinationTags(), points);
        benchmark::DoNotOptimize(r.failure);
        return points.size();
    }
    WaypointsState waypoints;
    const GPXBits::WaypointFileRead r = GPXBits::ReadGPXWaypoints(waypoints, path);
    benchmark::DoNotOptimize(r.error);
    return waypoints.Waypoints.size();
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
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

// Reading grows with the file and no faster: the same reader on the same
// kind of file of 10,000 and of 100,000 points, in turn in each iteration,
// in this process.
void BM_ReadScaling(benchmark::State& state)
{
    const int64_t reader = state.range(0);
    std::vector<double> fewMs, manyMs;
    qsizetype few = 0, many = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        few = ReadOnce(reader, FileFor(reader, kPoints));
        fewMs.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        t.restart();
        many = ReadOnce(reader, FileFor(reader, kManyPoints));
        manyMs.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        state.SetIterationTime(manyMs.back() / 1000.0);
    }
    const double ratio = Median(manyMs) / std::max(Median(fewMs), 1e-9);
    state.counters["ms_10k"] = Median(fewMs);
    state.counters["ms_100k"] = Median(manyMs);
    state.counters["ratio_100k_over_10k"] = ratio;
    state.counters["over_goal"] = ratio > kScalingGoal || few != kPoints || many != kManyPoints ? 1 : 0;
    state.SetLabel(std::string(ReaderName(reader)) + " reader in this process, 100,000 points against 10,000");
}
BENCHMARK(BM_ReadScaling)
    ->ArgName("reader")
    ->Arg(kLoadRoute)
    ->Arg(kWaypointList)
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

// The first read of a fresh process, whole process against whole process:
// our reader alone in a process of its own against gpsbabel's, both with
// their start-up, pairs taken in turn; each file size and each reader.
void BM_FirstReadFreshProcess(benchmark::State& state)
{
    const int64_t reader = state.range(0);
    const int64_t points = state.range(1);
    const QString probe = QStringLiteral(QUORVEL_GPX_PROBE);
    if (Gpsbabel().isEmpty()) {
        state.SkipWithError("gpsbabel (Debian package gpsbabel) is not installed");
        return;
    }
    const QString& file = FileFor(reader, points);
    const QString mode = QString::fromLatin1(ReaderName(reader));
    std::optional<BenchSupport::PairRuns> runs;
    std::optional<BenchSupport::PairRuns> empty;
    for (auto _ : state) {
        runs = BenchSupport::AlternatePairs({probe, {mode, file}}, {Gpsbabel(), GpsbabelArgs(file)},
                                            BenchSupport::Pairs(7));
        empty = BenchSupport::AlternatePairs({probe, {mode, Files().empty}},
                                             {Gpsbabel(), GpsbabelArgs(Files().empty)}, BenchSupport::Pairs(7));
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
    state.SetLabel("whole process against whole process: gpx_read_probe " + mode.toStdString() +
                   " against gpsbabel -i gpx -f FILE -o gpx -F /dev/null, start-up included");
}
BENCHMARK(BM_FirstReadFreshProcess)
    ->ArgNames({"reader", "points"})
    ->ArgsProduct({{kLoadRoute, kWaypointList}, {kPoints, kManyPoints}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The points of the file shown in Load Route's list: the model replaced and
// the visible rows painted.
void BM_DialogLists10000Points(benchmark::State& state)
{
    TestSupport::GuiApp();
    static const QVector<GPXWaypoint> points = RoutePoints();
    RouteState route;
    SettingsState settings;
    ChartViewState chartView;
    frmRouteLoad dialog(route, settings, chartView);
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
