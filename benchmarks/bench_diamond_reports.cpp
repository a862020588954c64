// The tidal diamond reports on the sample area: a 31-day month of the three
// stream reports at one diamond, the month of its reference port's tides
// (each within 0.25 s), and a pointer move over the day graph with its
// read-out and repaint (within 16 ms, one frame).
#include "bench_fixture.h"
#include "support/gui_app.h"
#include "charts/chart_database.h"
#include "charts/sea_area_state.h"
#include "core/area_clock.h"
#include "core/config.h"
#include "core/settings_state.h"
#include "platform/folders.h"
#include "platform/program_folder.h"
#include "streams/diamond_reports.h"
#include "streams/program_streams.h"
#include "streams/ui/frm_dia_rate.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

// In seconds, compared against worst from the month benchmarks.
constexpr double kMonthBudgetS = 0.25;
// In milliseconds, as the cursor benchmark measures in milliseconds.
constexpr double kCursorBudgetMs = 16.0;

struct Fixture {
    Fixture()
    {
        // User folders go into the temporary folder and the program folder into the source data,
        // so tides and diamonds are read from the sample files.
        TestSupport::GuiApp();
        Platform::SetUserFoldersRoot(dir.path());
        Platform::SetProgramFolder(QStringLiteral(QUORVEL_SOURCE_DIR "/data"));
        SeaAreaState area;
        ReadDataBases::ReadDiamonds(area, QStringLiteral("Sample Outline"));
        Streams::LoadAreaDiamonds(model, area.Diamonds, settings.Config);
        // QList::value returns a default Diamond when no diamond was loaded, rather than failing.
        diamond = model.Area.Diamonds().value(0);
    }
    QTemporaryDir dir;
    SettingsState settings;
    TidalModelState model;
    Diamond diamond;
};

Fixture& Setup()
{
    // Every benchmark here calls Setup instead of building a Fixture itself.
    return BenchSupport::SharedFixture<Fixture>();
}

// worst and budget must share a unit: seconds for the month reports, milliseconds for the cursor.
void Budget(benchmark::State& state, double worst, double budget)
{
    state.counters["worst"] = worst;
    state.counters["over_budget"] = worst > budget ? 1 : 0;
}

// Fresh tides each round: the month is predicted from the reference-port
// file, not from days kept by an earlier round.
void BM_MonthOfStreamReports(benchmark::State& state)
{
    Fixture& f = Setup();
    DiamondReports::ReportOptions o;
    o.slack = o.maxFlood = o.aboveBelow = true;
    o.thresholdKn = 1.5f;
    o.rateText = QStringLiteral("1.5");
    double worst = 0;
    for (auto _ : state) {
        // Clearing happens before the clock starts, so only the month's fresh predictions are
        // timed.
        Streams::ProgramTides(f.model, f.settings.Config).Clear();
        const auto t0 = std::chrono::steady_clock::now();
        const auto m = DiamondReports::MonthOfStreams(
            DiamondReports::ProgramSampler(f.model, f.settings.Config, f.diamond), 2026, 3, o, QLocale());
        worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        benchmark::DoNotOptimize(m.lines.size());
        // Month 3 must give 31 days, otherwise the benchmark is marked as failed.
        if (m.days != 31)
            state.SkipWithError("the month has no 31 days");
    }
    Budget(state, worst, kMonthBudgetS);
}
BENCHMARK(BM_MonthOfStreamReports)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MonthOfReferencePortTides(benchmark::State& state)
{
    Fixture& f = Setup();
    const QString refPorts = QDir(Platform::ProgramFolder()).filePath(QStringLiteral("Refports.hc"));
    double worst = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // Reads the reference port's tides for the fixture diamond straight from the file for each
        // iteration.
        const auto m = DiamondReports::MonthOfTides(refPorts, int(f.diamond.RefPort), 2026, 3, false, QLocale());
        worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        benchmark::DoNotOptimize(m.lines.size());
    }
    Budget(state, worst, kMonthBudgetS);
}
BENCHMARK(BM_MonthOfReferencePortTides)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RateGraphCursorMove(benchmark::State& state)
{
    Fixture& f = Setup();
    frmDiaRate::Input in;
    const auto steps =
        DiamondReports::ComputeDaySteps(DiamondReports::ProgramSampler(f.model, f.settings.Config, f.diamond), 64,
                                        2026);
    // When no steps are computed, the graph input keeps its default steps.
    if (steps)
        in.steps = *steps;
    in.dayText = QStringLiteral("5 Mar 2026 (Thursday)");
    in.diamond = f.diamond;
    frmDiaRate w(in);
    w.show();
    DiamondRateGraph* g = w.Graph();
    // Painted once before the loop, so the timed moves act on a graph already drawn.
    g->repaint();
    double worst = 0;
    int step = 0;
    for (auto _ : state) {
        // x walks across the graph in steps of 7 pixels and wraps at its width: with width 500, 0,
        // 7, 14, … 497, then 4.
        const double x = (step++ * 7) % g->width();
        const auto t0 = std::chrono::steady_clock::now();
        QMouseEvent move(QEvent::MouseMove, QPointF(x, g->height() / 2.0), g->mapToGlobal(QPointF(x, 0)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers the move at once and repaint paints at once, so both the read-out and
        // the paint are inside the timing.
        QApplication::sendEvent(g, &move);
        w.repaint();
        worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    Budget(state, worst, kCursorBudgetMs);
}
BENCHMARK(BM_RateGraphCursorMove)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
