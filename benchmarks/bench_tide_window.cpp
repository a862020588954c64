// The tide window on the sample area, offscreen: opening (port, day,
// layout and first paint), "&Months Tide" for a month of 31 days, "Next
// day" with its repaint, and a pointer move with its readout and repaint.
#include "support/gui_app.h"
#include "charts/sea_area_state.h"
#include "core/area_clock.h"
#include "core/config.h"
#include "core/program_state.h"
#include "core/settings_state.h"
#include "platform/folders.h"
#include "platform/program_folder.h"
#include "tidewindow/ui/frm_quorvel_tides.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Fixture {
    Fixture()
    {
        TestSupport::GuiApp();
        Platform::SetUserFoldersRoot(dir.path());
        Platform::SetProgramFolder(QStringLiteral(QUORVEL_SOURCE_DIR "/data"));
        settings.Config.PortFile = QStringLiteral("Sample Outline.hc");
        settings.Config.PortNumber = 39;  // Woods Hole
        settings.Config.TideDisplayOption = 3;
        settings.Config.Draught = 1.5f;
        settings.Config.UnderKeelClearance = 0.5f;
        area.LoadedAreaClock = {-5, QStringLiteral("EST")};
        settings.State.SelYear = 2026;
        settings.State.SelDayOfYear = 64;  // 5 March
        settings.State.TidePortFromChart = -1;
    }
    QTemporaryDir dir;
    SeaAreaState area;
    SettingsState settings;
};

Fixture& Setup()
{
    static Fixture f;
    return f;
}

void BM_OpenTideWindow(benchmark::State& state)
{
    Setup();
    for (auto _ : state) {
        frmQuorvelTides w(Setup().area, Setup().settings);
        w.show();
        benchmark::DoNotOptimize(w.PictureImage());
    }
}
BENCHMARK(BM_OpenTideWindow)->Unit(benchmark::kMillisecond);

void BM_MonthsTide31Days(benchmark::State& state)
{
    Setup();
    frmQuorvelTides w(Setup().area, Setup().settings);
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
    frmQuorvelTides w(Setup().area, Setup().settings);
    w.show();
    for (auto _ : state) {
        w.NextDay();
        benchmark::DoNotOptimize(w.PictureImage());
    }
}
BENCHMARK(BM_NextDayWithRepaint)->Unit(benchmark::kMillisecond);

void BM_PointerReadout(benchmark::State& state)
{
    Setup();
    frmQuorvelTides w(Setup().area, Setup().settings);
    w.show();
    double t = 0;
    for (auto _ : state) {
        w.PointerAt(t);
        t = t >= 23.9 ? 0 : t + 0.37;
        benchmark::DoNotOptimize(w.PictureImage());
    }
}
BENCHMARK(BM_PointerReadout)->Unit(benchmark::kMillisecond);

}  // namespace
