// The waypoint windows on a file of 10,000 points, offscreen: opening the
// Waypoint Manager and the locator (read, model and the list laid out and
// painted) within 100 ms each; an add in the Manager, the rewrite of the
// whole file included, within 50 ms; the locator's sorts by name and by
// description within 20 ms. A median over budget is counted in
// `over_budget` and said on standard error.
//
// The text files and the copy dialog on the same 10,000 points: each text
// export and the import within 50 ms, against gpsbabel's whole process on
// the same file in the same run, whole process against whole process
// (`waypoint_file_probe` against `gpsbabel -i gpx -o unicsv`, `-i unicsv -o
// unicsv`); the copy dialog's opening, ">>>>" and Save As within 100 ms each,
// the same read and write against `gpsbabel -i gpx -o gpx`; an older .way file of 1,000
// records converted and shown within 100 ms, one of 32,767 within 2 s.
#include "process_pairs.h"
#include "support/gui_app.h"

#include "core/chart_view_state.h"
#include "core/config.h"
#include "core/settings_state.h"
#include "exchange/gpx_waypoint.h"
#include "exchange/gpx_waypoint_file.h"
#include "platform/folders.h"
#include "core/waypoint_record.h"
#include "platform/messages.h"
#include "waypoints/ui/frm_convert_way_to_gpx.h"
#include "waypoints/ui/frm_way_edit.h"
#include "waypoints/ui/frm_way_point_copy.h"
#include "waypoints/waypoint_text_file.h"
#include "waypoints/ui/frm_way_file_locate.h"
#include "waypoints/waypoint_files.h"
#include "waypoints/waypoint_list.h"

#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <type_traits>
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
        w.Pos = CMQuorvel1::RoundedTo32({-60 + rng.generateDouble() * 120, -180 + rng.generateDouble() * 360});
        points.append(w);
    }
    return points;
}

// A waypoint folder holding big.gpx as the current waypoint file.
struct BigFile {
    QTemporaryDir dir;
    QString path;
    SettingsState settings;
    ChartViewState chartView;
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

// Makes `Window` in `w` on the big file's settings; the locator also takes
// the chart view it hands the point found to.
template <class Window>
void makeWindow(std::optional<Window>& w, BigFile& big)
{
    if constexpr (std::is_constructible_v<Window, SettingsState&, ChartViewState&>)
        w.emplace(big.settings, big.chartView);
    else
        w.emplace(big.settings);
}

template <class Window>
void openWindow(benchmark::State& state, const char* what)
{
    BigFile big;
    {
        std::optional<Window> warm;  // fonts and style, loaded once per program
        makeWindow(warm, big);
        warm->show();
        benchmark::DoNotOptimize(warm->grab());
    }
    std::vector<double> ms;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        std::optional<Window> w;
        makeWindow(w, big);
        w->show();
        benchmark::DoNotOptimize(w->grab());  // the list laid out and painted
        ms.push_back(t.nsecsElapsed() / 1e6);
        w->close();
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

// Our probe's whole process against gpsbabel's on the same conversion,
// pairs alternated (min, median, max of each side and of the ratio); no
// counters when gpsbabel is missing or a process failed.
void compareProcesses(benchmark::State& state, const QStringList& probeArgs, const QStringList& babelArgs)
{
    const QString babel = QStandardPaths::findExecutable(QStringLiteral("gpsbabel"));
    if (babel.isEmpty())
        return;
    if (const auto runs = BenchSupport::AlternatePairs({QStringLiteral(WAYPOINT_FILE_PROBE), probeArgs},
                                                       {babel, babelArgs}, BenchSupport::Pairs(7)))
        BenchSupport::ReportPairs(state, *runs, "gpsbabel");
}

void exportText(benchmark::State& state, bool decimal)
{
    BigFile big;
    const QVector<GPXWaypoint> points = WaypointFiles::ReadForEditor(big.path).points;
    const QString out = QDir(big.dir.path()).filePath(QStringLiteral("out.txt"));
    std::vector<double> ms;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        WaypointTextFile::WriteExport(out, points, decimal);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    report(state, ms, 50.0, decimal ? "a decimal text export" : "a coordinates text export");
    compareProcesses(state, {decimal ? "decimal" : "coordinates", big.path, out},
                     {"-i", "gpx", "-f", big.path, "-o", "unicsv", "-F", out + ".babel"});
    state.SetLabel("in process: the export; ratio: waypoint_file_probe (read and export) against gpsbabel -i gpx "
                   "-o unicsv, whole process against whole process");
}

void BM_ExportCoordinates(benchmark::State& state) { exportText(state, false); }
void BM_ExportDecimal(benchmark::State& state) { exportText(state, true); }

void BM_ImportText(benchmark::State& state)
{
    BigFile big;
    const QString text = QDir(big.dir.path()).filePath(QStringLiteral("in.txt"));
    WaypointTextFile::WriteExport(text, WaypointFiles::ReadForEditor(big.path).points, true);
    std::vector<double> ms;
    qsizetype read = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        read = WaypointTextFile::ReadImport(text).points.size();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    state.counters["points_read"] = double(read);
    report(state, ms, 50.0, "a text import");
    compareProcesses(state, {"import", text}, {"-i", "unicsv", "-f", text, "-o", "unicsv", "-F", "/dev/null"});
    state.SetLabel("in process: the import; ratio: waypoint_file_probe (the import) against gpsbabel -i unicsv "
                   "-o unicsv -F /dev/null, whole process against whole process");
}

void BM_CopyDialogOpen(benchmark::State& state) { openWindow<frmWayPointCopy>(state, "opening the copy dialog"); }

void BM_CopyDialogAddAll(benchmark::State& state)
{
    BigFile big;
    frmWayPointCopy w(big.settings);
    w.show();
    std::vector<double> ms;
    for (auto _ : state) {
        w.cmdClearList_Click();
        QElapsedTimer t;
        t.start();
        w.cmdAddAll_Click();
        benchmark::DoNotOptimize(w.grab());
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    report(state, ms, 100.0, "the copy dialog's >>>>");
}

void BM_CopyDialogSaveAs(benchmark::State& state)
{
    BigFile big;
    const QString target = QDir(big.dir.path()).filePath(QStringLiteral("copy.gpx"));
    const auto oldFile = Platform::SetFileDialogHandler([&](const Platform::FileDialogRequest&) { return target; });
    const auto oldMsg = Platform::SetMessageHandler([](const Platform::MessageRequest&) { return Platform::MsgResult::Yes; });
    frmWayPointCopy w(big.settings);
    w.cmdAddAll_Click();
    std::vector<double> ms;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        w.SaveDestAs();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    Platform::SetFileDialogHandler(oldFile);
    Platform::SetMessageHandler(oldMsg);
    report(state, ms, 100.0, "the copy dialog's Save As");
    const QString again = QDir(big.dir.path()).filePath(QStringLiteral("again.gpx"));
    compareProcesses(state, {"gpx", big.path, again}, {"-i", "gpx", "-f", big.path, "-o", "gpx", "-F", again});
    state.SetLabel("in process: Save As; ratio: waypoint_file_probe (read and write GPX) against gpsbabel -i gpx "
                   "-o gpx, whole process against whole process");
}

// A .way file of `records` records in the standard waypoint folder, converted
// by a click and shown.
void convertWay(benchmark::State& state, int records, double budgetMs)
{
    BigFile big;
    big.settings.DocumentsFolder = big.dir.path();
    const QString folder = WaypointFiles::StandardFolder(big.settings.DocumentsFolder);
    QDir().mkpath(folder);
    QByteArray bytes;
    for (int i = 0; i < records; ++i)
        bytes += LegacyWaypointFile::EncodeRecord({QStringLiteral("Mark %1").arg(i), float(-60 + (i % 1200) * 0.1),
                                                   float(-180 + (i % 3600) * 0.1)});
    QFile f(QDir(folder).filePath(QStringLiteral("old.way")));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();
    frmConvertWayToGPX w(big.settings);
    w.show();
    w.fillist->setCurrentRow(0);
    std::vector<double> ms;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        w.fillist_Click();
        benchmark::DoNotOptimize(w.grab());  // the text laid out and painted
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    state.counters["lines"] = double(w.txtgpx->blockCount());
    report(state, ms, budgetMs, records > 1000 ? "converting 32,767 .way records" : "converting 1,000 .way records");
}

void BM_ConvertWay1000(benchmark::State& state) { convertWay(state, 1000, 100.0); }
void BM_ConvertWayLimit(benchmark::State& state) { convertWay(state, int(LegacyWaypointFile::kMaxRecords), 2000.0); }

}  // namespace

BENCHMARK(BM_ExportCoordinates)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ExportDecimal)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ImportText)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CopyDialogOpen)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CopyDialogAddAll)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CopyDialogSaveAs)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ConvertWay1000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ConvertWayLimit)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenWaypointManager)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_OpenLocator)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_AddInManager)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LocatorSorts)->Unit(benchmark::kMillisecond)->Iterations(10);

