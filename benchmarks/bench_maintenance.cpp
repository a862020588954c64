// Port maintenance, offscreen: Insert Port in the port-constants editor on
// an area file of 5,000 ports with its list shown (the whole file read,
// rewritten through a temporary file and a rename, and the list of 5,001
// numbered entries refilled) within 100 ms. A run over budget is reported
// as a counter and a line.
#include "platform/messages.h"
#include "support/gui_app.h"
#include "tides/port_record.h"
#include "tides/tide_fixtures.h"
#include "tides/ui/frm_harm_edit.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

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
