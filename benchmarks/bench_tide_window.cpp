// The tide window on the sample area, offscreen: opening (port, day,
// layout and first paint), "&Months Tide" for a month of 31 days, "Next
// day" with its repaint, and a pointer move with its readout and repaint;
// a month of sun and Moon times (against PyEphem), each printout to a PDF
// and each saved table.
#include "bench_fixture.h"
#include "support/gui_app.h"
#include "charts/sea_area_state.h"
#include "core/area_clock.h"
#include "core/config.h"
#include "core/settings_state.h"
#include "streams/selected_time.h"
#include "platform/folders.h"
#include "platform/program_folder.h"
#include "exchange/gpx_route_file.h"
#include "platform/ui/printing.h"
#include "tidewindow/tide_outputs.h"
#include "tidewindow/ui/frm_quorvel_tides.h"
#include "tidewindow/ui/tide_printing.h"

#include <QApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

struct Fixture {
    Fixture()
    {
        // GuiApp is called before anything else so a Qt application exists before any window or
        // printer is made from this fixture.
        TestSupport::GuiApp();
        // User folders go under the temporary directory, so the benchmarks never read or write the
        // real user's folders.
        Platform::SetUserFoldersRoot(dir.path());
        Platform::SetProgramFolder(QStringLiteral(QUORVEL_SOURCE_DIR "/data"));
        settings.Config.PortFile = QStringLiteral("Sample Outline.hc");
        settings.Config.PortNumber = 39;  // Woods Hole
        settings.Config.TideDisplayOption = 3;
        settings.Config.Draught = 1.5f;
        settings.Config.UnderKeelClearance = 0.5f;
        // The -5 offset is the same one ComputeSunMonth is given as -5.0 below, so the tide window
        // and the sun table share one clock.
        area.LoadedAreaClock = {-5, QStringLiteral("EST")};
        time.SelYear = 2026;
        // 64 is 31 (January) + 28 (February, 2026 not being a leap year) + 5.
        time.SelDayOfYear = 64;  // 5 March
    }
    QTemporaryDir dir;
    SeaAreaState area;
    SettingsState settings;
    SelectedTimeState time;
};

Fixture& Setup()
{
    return BenchSupport::SharedFixture<Fixture>();
}

void BM_OpenTideWindow(benchmark::State& state)
{
    // The fixture is built here, before the timed loop, so its start-up is not part of the timing.
    Setup();
    for (auto _ : state) {
        // The window is built inside the loop, so each iteration times construction, show and the
        // first paint.
        frmQuorvelTides w(Setup().area, Setup().settings, Setup().time.Selected());
        w.show();
        // DoNotOptimize keeps PictureImage's result alive, so the compiler cannot drop the call.
        benchmark::DoNotOptimize(w.PictureImage());
    }
}
BENCHMARK(BM_OpenTideWindow)->Unit(benchmark::kMillisecond);

void BM_MonthsTide31Days(benchmark::State& state)
{
    Setup();
    // The window is opened once, outside the loop, so only MonthsTide itself is timed.
    frmQuorvelTides w(Setup().area, Setup().settings, Setup().time.Selected());
    w.show();
    for (auto _ : state) {
        w.MonthsTide();
        benchmark::DoNotOptimize(w.Month().lines.size());
    }
}
BENCHMARK(BM_MonthsTide31Days)->Unit(benchmark::kMillisecond);

void BM_NextDayWithRepaint(benchmark::State& state)
{
    Setup();
    frmQuorvelTides w(Setup().area, Setup().settings, Setup().time.Selected());
    w.show();
    for (auto _ : state) {
        // NextDay is never undone, so each iteration moves the window on to a different day from
        // the one before.
        w.NextDay();
        benchmark::DoNotOptimize(w.PictureImage());
    }
}
BENCHMARK(BM_NextDayWithRepaint)->Unit(benchmark::kMillisecond);

void BM_PointerReadout(benchmark::State& state)
{
    Setup();
    frmQuorvelTides w(Setup().area, Setup().settings, Setup().time.Selected());
    w.show();
    double t = 0;
    for (auto _ : state) {
        w.PointerAt(t);
        // The position steps by 0.37 so that successive calls land on different points. After 65
        // steps t is 24.05, which is passed to PointerAt once, and then the next value falls back
        // to 0.
        t = t >= 23.9 ? 0 : t + 0.37;
        benchmark::DoNotOptimize(w.PictureImage());
    }
}
BENCHMARK(BM_PointerReadout)->Unit(benchmark::kMillisecond);

// Woods Hole's month of March 2026 on its clock (UT-5).
constexpr double kLat = 41.5233, kLon = -70.6717;

TideWindow::SunMonth SunMonth()
{
    // A new table is built on every call, so each benchmark iteration computes the whole month
    // from scratch.
    return TideWindow::ComputeSunMonth(2026, 3, {kLat, kLon}, -5.0, false, QStringLiteral("Woods Hole"),
                                       QStringLiteral("41.31.40N"), QStringLiteral("070.40.18W"));
}

void BM_SunMonthTable(benchmark::State& state)
{
    Setup();
    for (auto _ : state) {
        const TideWindow::SunMonth t = SunMonth();
        // The table's text is made inside the loop, so it is timed together with the computation.
        benchmark::DoNotOptimize(TideWindow::SunFileText(t).size());
    }
}
BENCHMARK(BM_SunMonthTable)->Unit(benchmark::kMicrosecond);

// The same month's six sun events a day and its Moon phases by PyEphem (best
// of five, timed inside Python) against ours (best of five), as a ratio.
void BM_SunMonthVersusEphem(benchmark::State& state)
{
    Setup();
    const QString python = QStringLiteral("/usr/bin/python3");
    const QJsonObject request{{"command", "monthbench"}, {"lat", kLat}, {"lon", kLon}, {"year", 2026},
                              {"month", 3},          {"days", 31},    {"repeats", 5}};
    for (auto _ : state) {
        QProcess p;
        p.start(python, {QStringLiteral(QUORVEL_SOURCE_DIR "/tests/reference/sun_moon_reference.py")});
        p.write(QJsonDocument(request).toJson(QJsonDocument::Compact));
        p.closeWriteChannel();
        // The wait is capped at 120000 ms (two minutes). A timeout or a non-zero exit skips this
        // benchmark with an error and leaves it.
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            state.SkipWithError("PyEphem (python3-ephem) did not answer");
            return;
        }
        const double ephemMs = QJsonDocument::fromJson(p.readAllStandardOutput()).object()[QStringLiteral("bestMs")].toDouble();
        // Starting at 1e9 ms lets the first of the five runs become the minimum.
        double oursMs = 1e9;
        for (int r = 0; r < 5; ++r) {
            const auto t0 = std::chrono::steady_clock::now();
            const TideWindow::SunMonth t = SunMonth();
            benchmark::DoNotOptimize(TideWindow::SunFileText(t).size());
            const auto t1 = std::chrono::steady_clock::now();
            oursMs = std::min(oursMs, std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
        state.counters["ephem_ms"] = ephemMs;
        state.counters["ours_ms"] = oursMs;
        // Above 1 means this process computed the month faster than PyEphem did.
        state.counters["ratio"] = ephemMs / oursMs;
    }
    state.SetLabel("compute against compute: the month's sun events and Moon phases (ours with the table's texts) in "
                   "this process against PyEphem's inside Python (perf_counter), start-up left out on both sides");
}
// A single iteration, since each iteration starts a Python process and already takes five timings
// on each side.
BENCHMARK(BM_SunMonthVersusEphem)->Iterations(1)->Unit(benchmark::kMillisecond);

// Each printout of the window's day, month and sun table into a PDF file.
struct Pages {
    Pages()
    {
        Setup();
        // The printer returned by Platform::Printer is set to write A4 PDF into this object's
        // temporary directory, not to a device.
        QPrinter& p = Platform::Printer();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setPageSize(QPageSize(QPageSize::A4));
        p.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
        // The window is built from the shared fixture, so Setup() above must come first.
        window = std::make_unique<frmQuorvelTides>(Setup().area, Setup().settings, Setup().time.Selected());
        // MonthsTide fills the Month() that BM_PrintMonth and BM_SaveMonth read later. Without it
        // they would work on whatever Month() holds before a month is made.
        window->MonthsTide();
        day.portCaption = QStringLiteral("Port    : Woods Hole");
        day.dateCaption = QStringLiteral("Date   : 5 Mar  2026 (Thursday)");
        // The curve is copied from the window's shown day, so the printed and saved day match the
        // window's day.
        day.curve = window->Shown()->curve;
        day.displayOption = 3;
        sun = SunMonth();
    }
    QTemporaryDir dir;
    std::unique_ptr<frmQuorvelTides> window;
    TidePrinting::DayPage day;
    TideWindow::SunMonth sun;
};

Pages& PagesSetup()
{
    // A function-local static is initialised once, on the first call. Every later print and save
    // benchmark reuses the same window, day, sun table and directory.
    static Pages p;
    return p;
}

void BM_PrintCurve(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(TidePrinting::PrintTideCurve(PagesSetup().day));
}
BENCHMARK(BM_PrintCurve)->Unit(benchmark::kMillisecond);

void BM_PrintHourly(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(TidePrinting::PrintHourlyHeights(PagesSetup().day));
}
BENCHMARK(BM_PrintHourly)->Unit(benchmark::kMillisecond);

void BM_PrintMonth(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(TidePrinting::PrintMonthTable(PagesSetup().window->Month(), 3));
}
BENCHMARK(BM_PrintMonth)->Unit(benchmark::kMillisecond);

void BM_PrintSunTable(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(TidePrinting::PrintSunTable(PagesSetup().sun));
}
BENCHMARK(BM_PrintSunTable)->Unit(benchmark::kMillisecond);

// Each saved table as the user waits for it: its text, the whole file
// written to a temporary file, flushed to the disk (fsync) and renamed over
// the old one. The fsync is most of it, and it is the disk's: the allowance
// is 50 ms, a wait a click does not feel.
constexpr double kSaveMs = 50.0;

void saveLabel(benchmark::State& state)
{
    state.SetLabel("text, temporary file, fsync, rename: what the user waits for (50 ms allowed)");
    // allowed_ms is only reported next to the timing; nothing here compares the two.
    state.counters["allowed_ms"] = kSaveMs;
}

void BM_SaveDay(benchmark::State& state)
{
    Pages& p = PagesSetup();
    // The same path is used on every iteration, so each write replaces the file left by the
    // previous one.
    const QString path = p.dir.filePath(QStringLiteral("day.txt"));
    for (auto _ : state)
        benchmark::DoNotOptimize(GPXBits::WriteWholeFile(
            path, TideWindow::HourlyFileText(p.day.portCaption, p.day.dateCaption, p.day.curve).toUtf8()));
    // The label and counter are set after the loop, once the timing is done.
    saveLabel(state);
}
BENCHMARK(BM_SaveDay)->Unit(benchmark::kMillisecond);

void BM_SaveMonth(benchmark::State& state)
{
    Pages& p = PagesSetup();
    const QString path = p.dir.filePath(QStringLiteral("month.txt"));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            GPXBits::WriteWholeFile(path, TideWindow::MonthFileText(p.window->Month()).value_or(QString()).toUtf8()));
    saveLabel(state);
}
BENCHMARK(BM_SaveMonth)->Unit(benchmark::kMillisecond);

void BM_SaveSunTimes(benchmark::State& state)
{
    Pages& p = PagesSetup();
    // The sun table is saved from the same SunMonth the printing benchmark used, built once in
    // Pages.
    const QString path = p.dir.filePath(QStringLiteral("sun.txt"));
    for (auto _ : state)
        benchmark::DoNotOptimize(GPXBits::WriteWholeFile(path, TideWindow::SunFileText(p.sun).toUtf8()));
    saveLabel(state);
}
BENCHMARK(BM_SaveSunTimes)->Unit(benchmark::kMillisecond);

}  // namespace
