// Dragging on the chart window, offscreen at 1920 x 1080 on the sample
// area's overview chart N11-0 with streams, waypoints and chart boundaries
// and a 10-point route with a calculated passage: each iteration is one
// right-button move of a route point in route-drag mode, or one move of a
// left-button pan, followed by a synchronous repaint of the viewer. The
// 99th percentile of a move must stay within a 16 ms frame.
#include "bench_fixture.h"
#include "bench_chart_window.h"
#include "charts/chart_calibration.h"
#include "charts/ui/chart_viewer.h"
#include "chartwindow/frmchart.h"
#include "chartwindow/tide_time_commands.h"
#include "core/config.h"
#include "core/folders.h"
#include "core/route_records.h"
#include "platform/folders.h"
#include "platform/messages.h"
#include "routes/route_editing.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using namespace GeoTiffChartDeclares;

struct Fixture : BenchSupport::ChartWindow {
    Fixture()
    {
        owners.settings.Config.ShowChartBoundaries = true;
        window->menuItem(QStringLiteral("mnuRouteDrag"))->trigger();
    }

    QSize viewport() const { return window->viewer()->viewport()->size(); }

    // Ten points across the view and a calculated passage along them.
    void makeRoute()
    {
        owners.route.Route.clear();
        const QSize s = viewport();
        for (int i = 0; i < 10; ++i) {
            float lon = 0, lat = 0;
            window->coordsFromPixels(s.width() / 12 * (i + 1), s.height() / 3 + (i % 2) * s.height() / 4, lon, lat);
            RouteEditing::AddPoint(owners.route, owners.chartView, {{lat, lon}, {}, 5, 0, 0});
        }
        restorePassage();
    }
    void restorePassage()
    {
        owners.route.CogPoints.clear();
        for (qsizetype i = 0; i + 1 < owners.route.Route.size(); ++i) {
            RouteLeg& leg = owners.route.Route[i];
            leg.TrackCount = 60;
            for (int k = 0; k <= 60; ++k) {
                const float f = k / 60.0f;
                const RouteLeg& next = owners.route.Route[i + 1];
                const LatLonPoint a = leg.Start.ToLatLonPoint(), b = next.Start.ToLatLonPoint();
                const LatLonPoint p{a.Lat + f * (b.Lat - a.Lat), a.Lon + f * (b.Lon - a.Lon)};
                leg.ConstructionTrack[k] = p;
                owners.route.CogPoints << CogPoint{{p.Lat + 0.002f, p.Lon}, 10.0f + (i * 60 + k) / 720.0f, 100, 2026};
            }
        }
        owners.route.SetResultsShown(true);
    }
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QWidget* vp = window->viewer()->viewport();
        QMouseEvent e(type, QPointF(at), vp->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(vp, &e);
    }
    void repaint() { window->viewer()->viewport()->repaint(); }
    void zoom(bool fitWidth)
    {
        window->viewer()->setZoomPercent(fitWidth ? 100.0 * viewport().width() / window->viewer()->imageWidth() : 100.0);
        repaint();
    }
};

Fixture& fixture()
{
    return BenchSupport::SharedFixture<Fixture>();
}

void report(benchmark::State& state, std::vector<double>& ms)
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

// Arg: 0 at 100 %, 1 fitted to the width.
void BM_RouteDragMove(benchmark::State& state)
{
    Fixture& f = fixture();
    f.zoom(state.range(0) == 1);
    f.makeRoute();
    f.owners.chartView.RouteDragMode = true;
    const RouteLeg& fifth = f.owners.route.Route[4];
    const QPoint start = f.window->viewer()->imageToScreen(
        QPoint(LonToPixel(f.owners.area, fifth.Start.lon), LatToPixel(f.owners.area, fifth.Start.lat)));
    f.send(QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
    f.send(QEvent::MouseButtonPress, start, Qt::RightButton, Qt::RightButton);
    std::vector<double> ms;
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.restorePassage();  // every drag move discards it: each move starts with one on show
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        f.send(QEvent::MouseMove, start + QPoint((i % 40) - 20, (i % 30) - 15), Qt::NoButton, Qt::RightButton);
        f.repaint();
        ms.push_back(t.nsecsElapsed() / 1e6);
        ++i;
    }
    const bool dragged = f.owners.chartView.DragInProgress;
    f.send(QEvent::MouseButtonRelease, start, Qt::RightButton, Qt::NoButton);
    if (!dragged)
        state.SkipWithError("no route point was under the pointer");
    report(state, ms);
}
BENCHMARK(BM_RouteDragMove)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PanMove(benchmark::State& state)
{
    Fixture& f = fixture();
    f.zoom(state.range(0) == 1);
    f.makeRoute();
    f.owners.chartView.RouteDragMode = false;
    const QPoint start(960, 540);
    f.send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    std::vector<double> ms;
    int i = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // Back and forth, so that the view stays over the chart.
        const int dx = (i / 20) % 2 ? -6 : 6;
        f.send(QEvent::MouseMove, start + QPoint(dx * (i % 20), 0), Qt::NoButton, Qt::LeftButton);
        f.repaint();
        ms.push_back(t.nsecsElapsed() / 1e6);
        ++i;
    }
    f.send(QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    report(state, ms);
}
BENCHMARK(BM_PanMove)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
