// The chart window's menus and toolbar, offscreen at 1920 x 1080 on the
// sample area's overview chart N11-0 with streams and waypoints shown:
// opening a toolbar group (with the panel's repaint), a View layer click
// (the layer switch and the chart's repaint; the configuration is written
// once the clicks settle) and the preparation of the pop-up menu on a right-button press must each
// fit in a 16 ms frame (99th percentile); building the window with its menu
// bar from the table, its toolbar and viewer must stay within 20 ms.
#include "bench_fixture.h"
#include "frame_times.h"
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
using BenchSupport::FrameClock;
using BenchSupport::FrameTimes;

Fixture& fixture()
{
    return BenchSupport::SharedFixture<Fixture>();
}

void BM_OpenToolbarGroup(benchmark::State& state)
{
    frmChart& w = *fixture().window;
    FrameTimes times;
    int n = 0;
    for (auto _ : state) {
        const auto g = (n++ % 2) ? frmChart::ToolGroup::View : frmChart::ToolGroup::Route;
        const FrameClock clock;
        w.toolbar().cmdToolbar_Click(g, 0);
        w.toolbarPanel()->repaint();
        times.add(clock);
    }
    times.report(state, kFrameMs, "opening a toolbar group took longer than a frame");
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
// causes.
void ClickWaypointsLayer(frmChart& w, FrameTimes& times)
{
    const FrameClock clock;
    w.toolbar().cmdToolbar_Click(frmChart::ToolGroup::View, 3);
    w.viewer()->viewport()->repaint();
    w.toolbarPanel()->repaint();
    times.add(clock);
}

void BM_ViewLayerClick(benchmark::State& state)
{
    frmChart& w = WindowWithViewGroupOpen();
    FrameTimes times;
    for (auto _ : state)
        ClickWaypointsLayer(w, times);
    times.report(state, kFrameMs, "a View layer click with its repaint took longer than a frame");
}

// The same clicks at the pace of a hand, 100 ms apart, the event loop
// running between them as it does while the navigator moves the pointer.
// Clicked back to back, the program never sleeps, and on a core shared with
// other work the scheduler slices it like any busy process; at a hand's pace
// it wakes for each click, which is what a navigator meets.
void BM_ViewLayerClickAtHandPace(benchmark::State& state)
{
    frmChart& w = WindowWithViewGroupOpen();
    FrameTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        QEventLoop pause;
        QTimer::singleShot(100, &pause, &QEventLoop::quit);
        pause.exec();
        state.ResumeTiming();
        ClickWaypointsLayer(w, times);
    }
    times.report(state, kFrameMs, "a View layer click at a hand's pace took longer than a frame");
}

void BM_PopUpPreparation(benchmark::State& state)
{
    frmChart& w = *fixture().window;
    QWidget* vp = w.viewer()->viewport();
    QMenu* popUp = w.menus().menuNamed(QStringLiteral("mnuPopUp"));
    FrameTimes times;
    for (auto _ : state) {
        const QPointF at(400, 300);
        QMouseEvent press(QEvent::MouseButtonPress, at, vp->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        const FrameClock clock;
        QCoreApplication::sendEvent(vp, &press);
        times.add(clock);
        popUp->hide();
    }
    times.report(state, kFrameMs, "preparing the pop-up menu took longer than a frame");
}

void BM_BuildWindowAndMenuBar(benchmark::State& state)
{
    fixture();
    FrameTimes times;
    ProgramStateOwners owners;
    for (auto _ : state) {
        const FrameClock clock;
        frmChart w(owners);  // the bar from its table, the pop-up, the toolbar, the viewer
        times.add(clock);
        state.PauseTiming();
        w.close();
        state.ResumeTiming();
    }
    times.report(state, kBarBuildMs, "building the menu bar and toolbar took longer than 20 ms");
}

}  // namespace

BENCHMARK(BM_OpenToolbarGroup)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_ViewLayerClick)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_ViewLayerClickAtHandPace)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_PopUpPreparation)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_BuildWindowAndMenuBar)->Unit(benchmark::kMillisecond)->Iterations(30);
