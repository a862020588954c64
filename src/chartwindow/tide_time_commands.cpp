#include "chartwindow/tide_time_commands.h"

#include "chartwindow/frmchart.h"
#include "chartwindow/program_state_owners.h"
#include "core/area_clock.h"
#include "core/config.h"
#include "core/settings_state.h"
#include "platform/program_folder.h"
#include "tides/ref_ports.h"
#include "streams/selected_time.h"

#include <QAction>
#include <QDate>
#include <QDateTime>
#include <QMenuBar>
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
    owners.time.TodayDayOfYear = static_cast<int16_t>(today.dayOfYear());
    owners.time.TodayYear = static_cast<int16_t>(today.year());
    const QString portFile = owners.settings.Config.PortFile.trimmed();
    owners.todaysTides.Refresh(
        owners.time.TodayDayOfYear, owners.time.TodayYear,
        portFile.isEmpty() ? QString() : Platform::ProgramFolder() + QStringLiteral("/TS/") + portFile,
        owners.settings.Config.PortNumber, owners.settings.Config.SummerTime);
}

void Timer1Tick(frmChart& window)
{
    SettingsState& settings = window.owners().settings;
    const SeaAreaState& area = window.owners().area;
    InstrumentReadings& running = window.owners().instruments.Running;
    if (!SelectedTime::ClockTick(window.owners().time, window.owners().model, settings.Config, running.ClockCounter,
                                 CMQuorvel1::AreaClockNow(area.LoadedAreaClock, settings.Config.SummerTime), false,
                                 running.ReplayActive))
        return;
    Timer1Routine(window.owners());
    window.UpdateCaption();
    if (!window.isMinimized())
        window.RefreshView();
}

void AddCommands(frmChart& window)
{
    QPointer<frmChart> w(&window);
    window.bindCommand(QStringLiteral("mnudate"), [w] {
        if (w)
            SelectDateAndTime(*w);
    });
    window.bindCommand(QStringLiteral("mnuselrealtime"), [w] {
        if (w)
            SelectRealTime(*w);
    });
    window.bindCommand(QStringLiteral("mnuTideRollPlus"), [w] {
        if (w)
            TideRollPlus(*w);
    });
    window.bindCommand(QStringLiteral("mnuTideRollMinus"), [w] {
        if (w)
            TideRollMinus(*w);
    });
    window.menus().setVisible(QStringLiteral("mnuTideRollPlus"), window.owners().settings.Config.UseTides);
    window.menus().setVisible(QStringLiteral("mnuTideRollMinus"), window.owners().settings.Config.UseTides);
}

void TideRollPlus(frmChart& window)
{
    SelectedTimeState& time = window.owners().time;
    TidalModelState& model = window.owners().model;
    const ConfigRecord& config = window.owners().settings.Config;
    ChartViewState& chartView = window.owners().chartView;
    const RouteState& route = window.owners().route;
    const SeaAreaState& area = window.owners().area;
    WithClockStopped(window, [&time, &model, &config, &chartView, &route, &area] {
        SelectedTime::TideRollPlus(time, model, config, chartView, route,
                                   CMQuorvel1::AreaClockNow(area.LoadedAreaClock, config.SummerTime));
    });
    window.RefreshView();
    window.UpdateCaption();
}

void TideRollMinus(frmChart& window)
{
    SelectedTimeState& time = window.owners().time;
    TidalModelState& model = window.owners().model;
    const ConfigRecord& config = window.owners().settings.Config;
    ChartViewState& chartView = window.owners().chartView;
    const RouteState& route = window.owners().route;
    const SeaAreaState& area = window.owners().area;
    WithClockStopped(window, [&time, &model, &config, &chartView, &route, &area] {
        SelectedTime::TideRollMinus(time, model, config, chartView, route,
                                    CMQuorvel1::AreaClockNow(area.LoadedAreaClock, config.SummerTime));
    });
    window.RefreshView();
    window.UpdateCaption();
}

void SelectRealTime(frmChart& window)
{
    SettingsState& settings = window.owners().settings;
    SelectedTime::SelectRealTime(window.owners().time, window.owners().model, settings.Config, window.owners().route,
                                 CMQuorvel1::AreaClockNow(window.owners().area.LoadedAreaClock,
                                                          settings.Config.SummerTime));
    window.UpdateCaption();
    window.RefreshView();
}

}  // namespace TideTimeCommands
