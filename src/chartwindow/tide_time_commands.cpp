/*
 * Commands and the timer tick that move the chart's selected time: real time, a chosen date and
 * time, and stepping the tides forward or back. Every command takes the shell and the shared
 * program state. AddCommands binds four menu names to these commands. The tick advances the
 * selected time from the area clock. When that reports a change, it reworks today's tides and
 * updates the caption and the chart.
 */
#include "chartwindow/tide_time_commands.h"

#include "chartwindow/program_state_owners.h"
#include "core/area_clock.h"
#include "core/config.h"
#include "core/ui/chart_shell.h"
#include "core/settings_state.h"
#include "platform/program_folder.h"
#include "tides/ref_ports.h"
#include "streams/selected_time.h"

#include <QAction>
#include <QDate>
#include <QDateTime>
#include <QWidget>
#include <QPointer>
#include <QTimer>

namespace TideTimeCommands {

void Timer1Routine(ProgramStateOwners& owners)
{
    // Today's tides of the configured port for the clock's date
    // (recomputed only when that date or the port changes). The streams of
    // the selected time are already current: the load computes them with
    // the diamonds, and the clock tick before calling this.
    const QDate today =
        CMQuorvel1::AreaClockNow(owners.area.LoadedAreaClock, owners.settings.Config.SummerTime).date();
    // The clock's date is kept as day of year and year in 16-bit fields, which Refresh then takes.
    owners.time.TodayDayOfYear = static_cast<int16_t>(today.dayOfYear());
    owners.time.TodayYear = static_cast<int16_t>(today.year());
    const QString portFile = owners.settings.Config.PortFile.trimmed();
    // An unset port file passes an empty path rather than the bare TS folder.
    owners.todaysTides.Refresh(
        owners.time.TodayDayOfYear, owners.time.TodayYear,
        portFile.isEmpty() ? QString() : Platform::ProgramFolder() + QStringLiteral("/TS/") + portFile,
        owners.settings.Config.PortNumber, owners.settings.Config.SummerTime);
}

void Timer1Tick(ChartShell& shell, ProgramStateOwners& owners)
{
    SettingsState& settings = owners.settings;
    const SeaAreaState& area = owners.area;
    InstrumentReadings& running = owners.instruments.Running;
    // When ClockTick returns false the tick ends with no tide, caption or repaint work.
    if (!SelectedTime::ClockTick(owners.time, owners.model, settings.Config, running.ClockCounter,
                                 CMQuorvel1::AreaClockNow(area.LoadedAreaClock, settings.Config.SummerTime), false,
                                 running.ReplayActive))
        return;
    Timer1Routine(owners);
    shell.updateCaption();
    // The caption still updates while minimized; only the chart refresh is skipped.
    if (!shell.dialogParent()->isMinimized())
        shell.refresh();
}

void AddCommands(ChartShell& shell, ProgramStateOwners& owners)
{
    // The commands run only while the window is there.
    QPointer<QWidget> window(shell.dialogParent());
    ChartShell* s = &shell;
    ProgramStateOwners* o = &owners;
    // Each bound command checks the guarded window pointer first, so a command fired after the
    // window is gone does nothing. Shell and owners are captured as raw pointers and must outlive
    // the bindings.
    const auto bind = [&shell, window, s, o](const QString& name, void (*command)(ChartShell&, ProgramStateOwners&)) {
        shell.bindCommand(name, [window, s, o, command] {
            if (window)
                command(*s, *o);
        });
    };
    bind(QStringLiteral("mnudate"), SelectDateAndTime);
    bind(QStringLiteral("mnuselrealtime"), SelectRealTime);
    bind(QStringLiteral("mnuTideRollPlus"), TideRollPlus);
    bind(QStringLiteral("mnuTideRollMinus"), TideRollMinus);
    const bool tides = owners.settings.Config.UseTides;
    // Tide stepping is enabled or disabled from UseTides as read at binding time.
    shell.applyMenuStates({{QStringLiteral("mnuTideRollPlus"), std::nullopt, std::nullopt, tides},
                           {QStringLiteral("mnuTideRollMinus"), std::nullopt, std::nullopt, tides}});
}

namespace {

// "Tides >>" or "<< Tides", with the clock held still while the step is
// worked out.
void RollTides(ChartShell& shell, ProgramStateOwners& owners, decltype(&SelectedTime::TideRollPlus) roll)
{
    SelectedTimeState& time = owners.time;
    TidalModelState& model = owners.model;
    const ConfigRecord& config = owners.settings.Config;
    ChartViewState& chartView = owners.chartView;
    const RouteState& route = owners.route;
    const SeaAreaState& area = owners.area;
    // The area clock is read inside the stopped-clock block, so the roll works from the time at
    // the moment of the step.
    WithClockStopped(shell, [&time, &model, &config, &chartView, &route, &area, roll] {
        roll(time, model, config, chartView, route, CMQuorvel1::AreaClockNow(area.LoadedAreaClock, config.SummerTime));
    });
    shell.refresh();
    shell.updateCaption();
}

}  // namespace

void TideRollPlus(ChartShell& shell, ProgramStateOwners& owners)
{
    // Both directions share RollTides and differ only in the SelectedTime function passed in.
    RollTides(shell, owners, &SelectedTime::TideRollPlus);
}

void TideRollMinus(ChartShell& shell, ProgramStateOwners& owners)
{
    RollTides(shell, owners, &SelectedTime::TideRollMinus);
}

void SelectRealTime(ChartShell& shell, ProgramStateOwners& owners)
{
    SettingsState& settings = owners.settings;
    // Real time comes from the loaded area clock, with summer time taken from the configuration.
    SelectedTime::SelectRealTime(owners.time, owners.model, settings.Config, owners.route,
                                 CMQuorvel1::AreaClockNow(owners.area.LoadedAreaClock,
                                                          settings.Config.SummerTime));
    shell.updateCaption();
    shell.refresh();
}

}  // namespace TideTimeCommands
