// The instrument port windows, offscreen: the settings dialog, the port
// diagnostics and the GPS and AIS port dialogs each open (construction,
// first show and first paint) within 50 ms with 161 user device paths
// registered, none of them present; a 500 ms batch at 115200 baud (5,760
// characters) joins a full received box (1,000,000 characters) in under
// 2 ms on average. A run over budget is reported as a counter and a line.
#include "ais/instrument_readings.h"
#include "core/config.h"
#include "core/folders.h"
#include "core/settings_state.h"
#include "instruments/ui/frm_ais_gps_config.h"
#include "instruments/ui/frm_comms_info.h"
#include "instruments/ui/frm_gps_log.h"
#include "platform/folders.h"
#include "platform/messages.h"
#include "platform/serial_ports.h"
#include "support/gui_app.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr double kOpenBudgetMs = 50.0;
constexpr double kBatchBudgetMs = 2.0;

// A clean user folder with a configuration, and every user port number
// given a path that names no device (per-user settings in that folder:
// they go with it). Made once: registering the paths writes the settings.
struct Machine {
    QTemporaryDir root;
    SettingsState settings;
    InstrumentReadings running;  // no instrument connected
    Machine()
    {
        TestSupport::GuiApp();
        for (const char* d : {"Documents", "Pictures", "AppData"})
            QDir(root.path()).mkpath(QString::fromLatin1(d));
        Platform::SetUserFoldersRoot(root.path());
        settings.SetUpUserFolders();
        settings.CreateDefaultConfig();
        settings.Config.GpsPort = 200;
        settings.Config.AisPort = 201;
        for (int p = Platform::kFirstUserPort; p <= Platform::kLastPort; ++p)
            Platform::SetUserPortPath(p, QStringLiteral("/dev/quorvel-bench-absent-%1").arg(p));
    }
};

Machine& TheMachine()
{
    static Machine* m = new Machine;  // kept to the end: its folder is the user's for the run
    return *m;
}

void Report(benchmark::State& state, double worstMs, double budgetMs, const char* what)
{
    state.counters["worst_ms"] = worstMs;
    state.counters["over_budget"] = worstMs > budgetMs ? 1 : 0;
    if (worstMs > budgetMs)
        std::fprintf(stderr, "%s took %.2f ms, over %.0f ms\n", what, worstMs, budgetMs);
}

void OpenWindow(benchmark::State& state, const std::function<std::unique_ptr<QDialog>(SettingsState&)>& make)
{
    Machine& m = TheMachine();
    {
        // Fonts and style load once per program, long before these windows.
        auto warm = make(m.settings);
        warm->show();
        benchmark::DoNotOptimize(warm->grab());
    }
    double worstMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto w = make(m.settings);
        w->show();
        benchmark::DoNotOptimize(w->grab());
        worstMs = std::max(worstMs, t.nsecsElapsed() / 1e6);
        w->reject();
    }
    Report(state, worstMs, kOpenBudgetMs, "opening the window");
}

void BM_OpenInstrumentSettings(benchmark::State& state)
{
    OpenWindow(state, [](SettingsState& s) { return std::make_unique<frmAISGPSConfig>(s, TheMachine().running); });
}
void BM_OpenPortDiagnostics(benchmark::State& state)
{
    OpenWindow(state, [](SettingsState& s) { return std::make_unique<frmCommsInfo>(s); });
}
void BM_OpenGpsPortDialog(benchmark::State& state)
{
    OpenWindow(state, [](SettingsState& s) {
        return std::make_unique<frmGPSLog>(s, TheMachine().running, nullptr, [](int) { return false; });
    });
}
void BM_OpenAisPortDialog(benchmark::State& state)
{
    OpenWindow(state, [](SettingsState& s) {
        return std::make_unique<frmAISLog>(s, TheMachine().running, nullptr, [](int) { return false; });
    });
}

// A 500 ms batch at 115200 baud: NMEA sentences, 5,760 characters.
QByteArray Batch()
{
    const QByteArray line = "$GPRMC,120000,A,5030.000,N,00130.000,W,5.0,90.0,130526,,*00\r\n";
    QByteArray b;
    while (b.size() < 5760)
        b += line;
    return b.left(5760);
}

void BM_BatchJoinsAFullReceivedBox(benchmark::State& state)
{
    Machine& m = TheMachine();
    frmCommsInfo w(m.settings);
    w.show();
    const QByteArray batch = Batch();
    while (w.txtNMEA->document()->characterCount() < frmCommsInfo::kReceivedMax)
        w.AppendReceived(batch);
    benchmark::DoNotOptimize(w.grab());
    double worstMs = 0, totalMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        w.AppendReceived(batch);
        const double ms = t.nsecsElapsed() / 1e6;
        worstMs = std::max(worstMs, ms);
        totalMs += ms;
    }
    // The budget is the batch's usual time; the worst, shown too, catches
    // the shared machine's pauses.
    const double meanMs = totalMs / static_cast<double>(state.iterations());
    state.counters["worst_ms"] = worstMs;
    state.counters["mean_ms"] = meanMs;
    state.counters["over_budget"] = meanMs > kBatchBudgetMs ? 1 : 0;
    if (meanMs > kBatchBudgetMs)
        std::fprintf(stderr, "a batch joining the full received box took %.2f ms, over 2 ms\n", meanMs);
}

}  // namespace

BENCHMARK(BM_OpenInstrumentSettings)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_OpenPortDiagnostics)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_OpenGpsPortDialog)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_OpenAisPortDialog)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_BatchJoinsAFullReceivedBox)->Unit(benchmark::kMillisecond)->Iterations(50);
