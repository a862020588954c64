// Maintenance and import tools, each case on the file size its users meet:
// - the text import listing a text file of 10,000 points (the file read,
//   every line checked and listed, the list laid out and painted) within
//   100 ms;
// - the GRIB grid halving of a 121 x 81, 82-message forecast (made with
//   cdo's remapbil from the sample) within 50 ms, against cdo remapping
//   the same file to the same finer grid in the same run; the whole import
//   of that file with Halve Grid Spacing within 1 s.
// - Insert Port in the port-constants editor on an area file of 5,000 ports
//   with its list shown (the whole file read, rewritten through a temporary
//   file and a rename, and the list of 5,001 numbered entries refilled)
//   within 100 ms.
// A median over budget is counted in `over_budget` and said on standard
// error. Add a case as a function and a BENCHMARK line; share `report`.
#include "core/chart_view_state.h"
#include "core/route_state.h"
#include "core/settings_state.h"
#include "platform/messages.h"
#include "routes/ui/frm_txt_file_import.h"
#include "support/gui_app.h"
#include "tides/port_record.h"
#include "tides/tide_fixtures.h"
#include "tides/ui/frm_harm_edit.h"
#include "weather/grib_data_file.h"
#include "weather/grib_reader.h"
#include "weather/wind_file.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

// The median of the runs is held to the budget; the worst is reported.
double report(benchmark::State& state, std::vector<double> ms, double budgetMs, const char* what)
{
    std::sort(ms.begin(), ms.end());
    const double median = ms.empty() ? 0 : ms[ms.size() / 2];
    const double worst = ms.empty() ? 0 : ms.back();
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = worst;
    state.counters["over_budget"] = median > budgetMs ? 1 : 0;
    if (median > budgetMs)
        std::fprintf(stderr, "%s: median %.1f ms, worst %.1f ms, over %.0f ms\n", what, median, worst, budgetMs);
    return median;
}

// ---- the text import ----

void BM_TextImportList10000Lines(benchmark::State& state)
{
    TestSupport::GuiApp();
    QTemporaryDir dir;
    SettingsState settings;
    settings.DocumentsFolder = dir.path();
    settings.Config.TextFileFolder = dir.path();
    QByteArray text = "name,latitude,longitude,speed\r\n";
    for (int k = 0; k < 10000; ++k)
        text += QStringLiteral("Point number %1,%2.%3.%4N,%5.%6.%7W,%8\r\n")
                    .arg(k)
                    .arg(40 + k % 20)
                    .arg(k % 60, 2, 10, QLatin1Char('0'))
                    .arg(k % 100, 2, 10, QLatin1Char('0'))
                    .arg(k % 180, 3, 10, QLatin1Char('0'))
                    .arg((k * 7) % 60, 2, 10, QLatin1Char('0'))
                    .arg((k * 3) % 1000, 3, 10, QLatin1Char('0'))
                    .arg(k % 3 == 0 ? QString() : QStringLiteral("6.5"))
                    .toUtf8();
    QFile f(QDir(dir.path()).filePath(QStringLiteral("big.txt")));
    f.open(QIODevice::WriteOnly);
    f.write(text);
    f.close();
    RouteState route;
    ChartViewState chartView;
    frmTxtFileImport w(route, settings, chartView);
    w.show();
    w.fillist->setCurrentRow(0);
    w.fillist_Click();  // fonts and style, loaded once per program
    benchmark::DoNotOptimize(w.grab());
    std::vector<double> ms;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        w.fillist_Click();
        benchmark::DoNotOptimize(w.grab());  // the list laid out and painted
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    if (w.List1->count() != 10000)
        state.SkipWithError("the text file was not listed whole");
    report(state, ms, 100.0, "listing a 10,000-line text file");
}
BENCHMARK(BM_TextImportList10000Lines)->Iterations(10)->Unit(benchmark::kMillisecond);

// ---- the GRIB grid halving ----

struct ToolRun {
    bool ok = false;
    double ms = 0;
};
ToolRun Run(const QString& program, const QStringList& args)
{
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    ToolRun r;
    r.ok = p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    r.ms = t.nsecsElapsed() / 1e6;
    return r;
}

QString GridText(int ni, int nj, double lon0, double dLon, double lat0, double dLat)
{
    return QStringLiteral("gridtype = lonlat\nxsize = %1\nysize = %2\nxfirst = %3\nxinc = %4\nyfirst = %5\nyinc = %6\n")
        .arg(ni)
        .arg(nj)
        .arg(lon0, 0, 'g', 12)
        .arg(dLon, 0, 'g', 12)
        .arg(lat0, 0, 'g', 12)
        .arg(dLat, 0, 'g', 12);
}

// The sample forecast remapped by cdo onto a 121 x 81 grid over the same
// area: 82 messages, U and V at 41 times. Empty when cdo is missing.
struct BigForecast {
    QTemporaryDir dir;
    QString cdo = QStandardPaths::findExecutable(QStringLiteral("cdo"));
    QString grib, halfGrid;
    bool ok = false;
    BigForecast()
    {
        if (cdo.isEmpty())
            return;
        const QString sample = dir.filePath(QStringLiteral("sample.grb"));
        QFile::copy(QStringLiteral(QUORVEL_SOURCE_DIR "/data/Grib/Sample Outline.grb"), sample);
        const auto write = [this](const QString& name, const QString& text) {
            QFile f(dir.filePath(name));
            f.open(QIODevice::WriteOnly);
            f.write(text.toUtf8());
            return f.fileName();
        };
        // 288 .. 291.5 E, 42.5 .. 40.5 N: 120 and 80 steps.
        const QString big = write(QStringLiteral("big.txt"), GridText(121, 81, 288, 3.5 / 120, 42.5, -2.0 / 80));
        halfGrid = write(QStringLiteral("half.txt"), GridText(241, 161, 288, 3.5 / 240, 42.5, -2.0 / 160));
        grib = dir.filePath(QStringLiteral("big.grb"));
        ok = Run(cdo, {QStringLiteral("-s"), QStringLiteral("remapbil,") + big, sample, grib}).ok;
    }
};

void BM_HalveGrid121x81x82(benchmark::State& state)
{
    BigForecast big;
    if (!big.ok) {
        state.SkipWithError("cdo (Debian package cdo) is missing or failed");
        return;
    }
    DecodeGrib::GribReadResult read = DecodeGrib::ReadGribFile(big.grib);
    if (!read.ok() || read.records.size() != 82 || read.records[0].Ni != 121 || read.records[0].Nj != 81) {
        state.SkipWithError("the forecast made with cdo is not 82 messages of 121 x 81");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<DecodeGrib::GribRecord> records = read.records;
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        for (size_t k = 0; k + 1 < records.size(); k += 2)
            Weather::ResampleGrid(records[k], records[k + 1]);
        ms.push_back(t.nsecsElapsed() / 1e6);
        benchmark::DoNotOptimize(records.front().Values.data());
    }
    const double ours = report(state, ms, 50.0, "halving a 121 x 81, 82-message forecast");
    // cdo's remapping alone: its whole process less the same process
    // copying the file (start-up, GRIB read and write).
    std::vector<double> remap, copy;
    const QString out = big.dir.filePath(QStringLiteral("out.grb"));
    for (int k = 0; k < 5; ++k) {
        remap.push_back(Run(big.cdo, {QStringLiteral("-s"), QStringLiteral("remapbil,") + big.halfGrid, big.grib, out}).ms);
        copy.push_back(Run(big.cdo, {QStringLiteral("-s"), QStringLiteral("copy"), big.grib, out}).ms);
    }
    std::sort(remap.begin(), remap.end());
    std::sort(copy.begin(), copy.end());
    const double remapMs = std::max(remap[2] - copy[2], 1e-3);
    state.counters["cdo_remapbil_process_ms"] = remap[2];
    state.counters["cdo_copy_process_ms"] = copy[2];
    state.counters["cdo_remap_ms"] = remapMs;
    benchmark::DoNotOptimize(ours);
    state.SetLabel("ours: ResampleGrid of 41 U, V pairs in memory; cdo_remap_ms: remapbil process less copy "
                   "process (no ratio: unlike work)");
}
BENCHMARK(BM_HalveGrid121x81x82)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_ImportHalved121x81x82(benchmark::State& state)
{
    BigForecast big;
    if (!big.ok) {
        state.SkipWithError("cdo (Debian package cdo) is missing or failed");
        return;
    }
    const QString wind = big.dir.filePath(QStringLiteral("~wind.dat"));
    Weather::GribImportOptions options;
    options.halveGrid = true;
    options.dataPath = Weather::GribDataFilePathBeside(wind);
    std::vector<double> ms;
    bool written = true;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const Weather::GribImport import = Weather::ImportGribFile(big.grib, wind, options);
        ms.push_back(t.nsecsElapsed() / 1e6);
        if (!(import.written && import.build.Ni == 241 && import.build.Nj == 161) && written)
            std::fprintf(stderr, "%s\n", qPrintable(import.message));
        written = written && import.written && import.build.Ni == 241 && import.build.Nj == 161;
    }
    if (!written)
        state.SkipWithError("the halved import did not write a 241 x 161 wind file");
    report(state, ms, 1000.0, "importing a 121 x 81, 82-message forecast with Halve Grid Spacing");
    state.SetLabel("read, unpack, halve, build and write the wind file (the data file refused: 1.6 M records)");
}
BENCHMARK(BM_ImportHalved121x81x82)->Iterations(5)->Unit(benchmark::kMillisecond);

constexpr double kInsertBudgetMs = 100.0;
constexpr int kPorts = 5000;

void BM_InsertPort(benchmark::State& state)
{
    TestSupport::GuiApp();
    // A refusal would end the measurement at once: count it instead.
    int messages = 0;
    const Platform::MessageHandler old = Platform::SetMessageHandler([&messages](const Platform::MessageRequest&) {
        ++messages;
        return Platform::MsgResult::Ok;
    });
    QTemporaryDir ts;
    QVector<TidePorts::PortRecord> ports;
    for (int i = 0; i < kPorts; ++i) {
        TidePorts::PortRecord p = TideFixtures::FourConstituentPort();
        p.PortName = QStringLiteral("Port %1").arg(i + 1);
        p.Lat = 40.0f + float(i % 200) / 10.0f;
        ports.push_back(p);
    }
    const QString area = ts.filePath(QStringLiteral("Big.hc"));
    frmharmedit editor(ts.path());
    editor.resize(1000, 700);
    editor.show();
    auto* list = editor.findChild<QListWidget*>(QStringLiteral("portlist"));

    double worstMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TidePorts::WritePortFile(area, ports);
        editor.ChooseArea(QStringLiteral("Big.hc"));
        editor.ChoosePort(kPorts / 2);
        list->setCurrentRow(kPorts / 2);
        state.ResumeTiming();

        QElapsedTimer t;
        t.start();
        editor.InsertNewPort();
        worstMs = std::max(worstMs, t.nsecsElapsed() / 1e6);
        benchmark::DoNotOptimize(list->count());
    }
    if (list->count() != kPorts + 1 || messages)
        state.SkipWithError("the port was not inserted");
    state.counters["worst_ms"] = worstMs;
    state.counters["over_budget"] = worstMs > kInsertBudgetMs ? 1 : 0;
    if (worstMs > kInsertBudgetMs)
        std::fprintf(stderr, "Insert Port took %.2f ms, over %.0f ms\n", worstMs, kInsertBudgetMs);
    Platform::SetMessageHandler(old);
}
BENCHMARK(BM_InsertPort)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
