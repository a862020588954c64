// The chart window's menus and toolbar, offscreen at 1920 x 1080 on the
// sample area's overview chart N11-0 with streams and waypoints shown:
// opening a toolbar group (with the panel's repaint), a View layer click
// (the layer switch with its configuration write and the chart's repaint)
// and the preparation of the pop-up menu on a right-button press must each
// fit in a 16 ms frame (99th percentile); building the window with its menu
// bar from the table, its toolbar and viewer must stay within 20 ms.
#include "bench_fixture.h"
#include "bench_chart_window.h"
#include "charts/ui/chart_viewer.h"
#include "chartwindow/frmchart.h"
#include "chartwindow/toolbar.h"
#include "chartwindow/program_state_owners.h"
#include "chartwindow/tide_time_commands.h"
#include "core/config.h"
#include "core/folders.h"
#include "platform/folders.h"
#include "platform/messages.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr double kFrameMs = 16.0;
constexpr double kBarBuildMs = 20.0;

using Fixture = BenchSupport::ChartWindow;

Fixture& fixture()
{
    return BenchSupport::SharedFixture<Fixture>();
}

void report(benchmark::State& state, std::vector<double>& ms, double budget, const char* what)
{
    if (ms.empty())
        return;  // the run was stopped before its first iteration
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    const double p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    // Over budget is a counter and a line, not an error: Debian's Google
    // Benchmark 1.7 crashes computing the aggregates when every repetition
    // of a case ends in an error.
    state.counters["over_budget"] = p99 > budget ? 1 : 0;
    if (p99 > budget)
        std::fprintf(stderr, "%s: median %.2f ms, 99th percentile %.2f ms\n", what, median, p99);
}

void BM_OpenToolbarGroup(benchmark::State& state)
{
    frmChart& w = *fixture().window;
    std::vector<double> ms;
    int n = 0;
    for (auto _ : state) {
        const auto g = (n++ % 2) ? frmChart::ToolGroup::View : frmChart::ToolGroup::Route;
        QElapsedTimer t;
        t.start();
        w.toolbar().cmdToolbar_Click(g, 0);
        w.toolbarPanel()->repaint();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    report(state, ms, kFrameMs, "opening a toolbar group took longer than a frame");
}

// Opens the View group with the chart and the group's buttons painted as
// the event loop paints them once the area has loaded and the group opens:
// the user clicks a button already on screen. Those first paints (the
// chart's overlays, the group's button faces drawn and cached) belong to the
// load and to opening the group, which BM_OpenToolbarGroup times; run alone,
// a click case counted them in its first click.
frmChart& WindowWithViewGroupOpen()
{
    frmChart& w = *fixture().window;
    w.toolbar().cmdToolbar_Click(frmChart::ToolGroup::View, 0);
    w.viewer()->viewport()->repaint();
    w.toolbarPanel()->repaint();
    return w;
}

// One click on the waypoints' button (on, then off) with the repaints it
// causes, in milliseconds.
double ClickWaypointsLayer(frmChart& w)
{
    QElapsedTimer t;
    t.start();
    w.toolbar().cmdToolbar_Click(frmChart::ToolGroup::View, 3);
    w.viewer()->viewport()->repaint();
    w.toolbarPanel()->repaint();
    return t.nsecsElapsed() / 1e6;
}

void BM_ViewLayerClick(benchmark::State& state)
{
    frmChart& w = WindowWithViewGroupOpen();
    std::vector<double> ms;
    for (auto _ : state)
        ms.push_back(ClickWaypointsLayer(w));
    report(state, ms, kFrameMs, "a View layer click with its repaint took longer than a frame");
}

// The same clicks at the pace of a hand, 100 ms apart, the event loop
// running between them as it does while the navigator moves the pointer.
// Clicked back to back, the program never sleeps, and on a core shared with
// other work the scheduler slices it like any busy process; at a hand's pace
// it wakes for each click, which is what a navigator meets.
void BM_ViewLayerClickAtHandPace(benchmark::State& state)
{
    frmChart& w = WindowWithViewGroupOpen();
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        QEventLoop pause;
        QTimer::singleShot(100, &pause, &QEventLoop::quit);
        pause.exec();
        state.ResumeTiming();
        ms.push_back(ClickWaypointsLayer(w));
    }
    report(state, ms, kFrameMs, "a View layer click at a hand's pace took longer than a frame");
}

void BM_PopUpPreparation(benchmark::State& state)
{
    frmChart& w = *fixture().window;
    QWidget* vp = w.viewer()->viewport();
    QMenu* popUp = w.menus().menuNamed(QStringLiteral("mnuPopUp"));
    std::vector<double> ms;
    for (auto _ : state) {
        const QPointF at(400, 300);
        QMouseEvent press(QEvent::MouseButtonPress, at, vp->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QElapsedTimer t;
        t.start();
        QCoreApplication::sendEvent(vp, &press);
        ms.push_back(t.nsecsElapsed() / 1e6);
        popUp->hide();
    }
    report(state, ms, kFrameMs, "preparing the pop-up menu took longer than a frame");
}

void BM_BuildWindowAndMenuBar(benchmark::State& state)
{
    fixture();
    std::vector<double> ms;
    ProgramStateOwners owners;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        frmChart w(owners);  // the bar from its table, the pop-up, the toolbar, the viewer
        ms.push_back(t.nsecsElapsed() / 1e6);
        state.PauseTiming();
        w.close();
        state.ResumeTiming();
    }
    report(state, ms, kBarBuildMs, "building the menu bar and toolbar took longer than 20 ms");
}

}  // namespace

BENCHMARK(BM_OpenToolbarGroup)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_ViewLayerClick)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_ViewLayerClickAtHandPace)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_PopUpPreparation)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_BuildWindowAndMenuBar)->Unit(benchmark::kMillisecond)->Iterations(30);
