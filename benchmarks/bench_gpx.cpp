// GPX route files of 10,000 points: Load Route's reader on the file, timed
// against gpsbabel reading the same route (`gpsbabel -r -i gpx -f FILE -o
// gpx -F /dev/null`) in the same run, and the Load Route dialog listing the
// points. Targets: the reader well under 100 ms and faster than gpsbabel;
// the list filled and painted in under 100 ms.
#include "exchange/gpx_point_reader.h"
#include "exchange/gpx_route_file.h"
#include "routes/ui/frm_route_load.h"
#include "support/gui_app.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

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

// gpsbabel's time for the same file (the best of three runs); 0 when it is
// not installed.
double GpsbabelSeconds()
{
    const QString gpsbabel = QStandardPaths::findExecutable(QStringLiteral("gpsbabel"));
    if (gpsbabel.isEmpty())
        return 0;
    double best = 0;
    for (int run = 0; run < 3; ++run) {
        QProcess p;
        QElapsedTimer t;
        t.start();
        p.start(gpsbabel, {"-r", "-i", "gpx", "-f", RouteFile(), "-o", "gpx", "-F", "/dev/null"});
        if (!p.waitForFinished(120000) || p.exitCode() != 0)
            return 0;
        const double s = static_cast<double>(t.nsecsElapsed()) / 1e9;
        best = run == 0 ? s : std::min(best, s);
    }
    return best;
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
    const double gpsbabel = GpsbabelSeconds();
    if (gpsbabel > 0 && oursMs > 0) {
        state.counters["gpsbabel_ms"] = 1000.0 * gpsbabel;
        state.counters["gpsbabel_over_ours"] = 1000.0 * gpsbabel / oursMs;
    }
}
BENCHMARK(BM_LoadRouteReader)->Unit(benchmark::kMillisecond);

// The points of the file shown in Load Route's list: the model replaced and
// the visible rows painted.
void BM_DialogLists10000Points(benchmark::State& state)
{
    TestSupport::GuiApp();
    static const QVector<GPXWaypoint> points = RoutePoints();
    frmRouteLoad dialog;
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
