// The waypoint windows on a file of 10,000 points, offscreen: opening the
// Waypoint Manager and the locator (read, model and the list laid out and
// painted) within 100 ms each; an add in the Manager, the rewrite of the
// whole file included, within 50 ms; the locator's sorts by name and by
// description within 20 ms. A median over budget is counted in
// `over_budget` and said on standard error.
#include "support/gui_app.h"

#include "core/config.h"
#include "core/settings_state.h"
#include "exchange/gpx_waypoint.h"
#include "exchange/gpx_waypoint_file.h"
#include "platform/folders.h"
#include "waypoints/ui/frm_way_edit.h"
#include "waypoints/ui/frm_way_file_locate.h"
#include "waypoints/waypoint_files.h"
#include "waypoints/waypoint_list.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPoints = 10000;

QVector<GPXWaypoint> manyPoints()
{
    QRandomGenerator rng(17);
    QVector<GPXWaypoint> points;
    points.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        GPXWaypoint w = GPXBits::NewWaypointRecord();
        // Names and descriptions in no order, some alike.
        w.Name = GPXBits::FixedField(QStringLiteral("Mark %1 %2").arg(rng.bounded(5000)).arg(i), 20);
        w.Desc = GPXBits::FixedField(QStringLiteral("desc %1").arg(rng.bounded(100)), 20);
        w.Sym = GPXBits::FixedField(QStringLiteral("BYB"), 20);
        w.Lat = float(-60 + rng.generateDouble() * 120);
        w.Lon = float(-180 + rng.generateDouble() * 360);
        points.append(w);
    }
    return points;
}

// A waypoint folder holding big.gpx as the current waypoint file.
struct BigFile {
    QTemporaryDir dir;
    QString path;
    SettingsState settings;
    BigFile()
    {
        TestSupport::GuiApp();
        settings.Config.WaypointFolder = dir.path() + QLatin1Char('/');
        settings.Config.WaypointFile = QStringLiteral("big.gpx");
        path = WaypointFiles::CurrentFilePath(settings.Config);
        WaypointFiles::WritePoints(path, manyPoints());
    }
};

// The median of the runs is held to the budget: on the shared build
// machine the worst run measures the other jobs as much as ours. Both are
// reported.
void report(benchmark::State& state, std::vector<double> ms, double budgetMs, const char* what)
{
    std::sort(ms.begin(), ms.end());
    const double median = ms.empty() ? 0 : ms[ms.size() / 2];
    const double worst = ms.empty() ? 0 : ms.back();
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = worst;
    // A counter and a line rather than an error (see bench_menus_toolbar).
    state.counters["over_budget"] = median > budgetMs ? 1 : 0;
    if (median > budgetMs)
        std::fprintf(stderr, "%s: median %.1f ms, worst %.1f ms, over %.0f ms\n", what, median, worst, budgetMs);
}

template <class Window>
void openWindow(benchmark::State& state, const char* what)
{
    BigFile big;
    {
        Window warm(big.settings);  // fonts and style, loaded once per program
        warm.show();
        benchmark::DoNotOptimize(warm.grab());
    }
    std::vector<double> ms;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        Window w(big.settings);
        w.show();
        benchmark::DoNotOptimize(w.grab());  // the list laid out and painted
        ms.push_back(t.nsecsElapsed() / 1e6);
        w.close();
    }
    report(state, ms, 100.0, what);
}

void BM_OpenWaypointManager(benchmark::State& state) { openWindow<frmWayEdit>(state, "opening the Waypoint Manager"); }
void BM_OpenLocator(benchmark::State& state) { openWindow<frmWayFileLocate>(state, "opening the locator"); }

void BM_AddInManager(benchmark::State& state)
{
    BigFile big;
    frmWayEdit w(big.settings);
    w.show();
    const auto set = [&w](const char* name, const QString& text) {
        w.findChild<QLineEdit*>(QString::fromLatin1(name))->setText(text);
    };
    set("txtLat", QStringLiteral("50.30.00N"));
    set("txtLong", QStringLiteral("001.15.00W"));
    set("txtDescription", QStringLiteral("added"));
    std::vector<double> ms;
    int n = 0;
    for (auto _ : state) {
        set("txtWayName", QStringLiteral("Added %1").arg(++n));
        QElapsedTimer t;
        t.start();
        w.cmdAdd_Click();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    report(state, ms, 50.0, "an add with its rewrite");
}

void BM_LocatorSorts(benchmark::State& state)
{
    const QVector<GPXWaypoint> points = manyPoints();
    std::vector<double> ms;
    for (auto _ : state) {
        QVector<GPXWaypoint> byName = points;
        QVector<GPXWaypoint> byDesc = points;
        QElapsedTimer t;
        t.start();
        WaypointList::SortByName(byName);
        ms.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        WaypointList::SortByDescription(byDesc);
        ms.push_back(t.nsecsElapsed() / 1e6);
        benchmark::DoNotOptimize(byName.data());
        benchmark::DoNotOptimize(byDesc.data());
    }
    report(state, ms, 20.0, "a sort of 10,000 points");
}

}  // namespace

BENCHMARK(BM_OpenWaypointManager)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_OpenLocator)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_AddInManager)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LocatorSorts)->Unit(benchmark::kMillisecond)->Iterations(10);

