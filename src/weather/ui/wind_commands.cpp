#include "weather/ui/wind_commands.h"

#include "charts/sea_area_state.h"
#include "core/area_clock.h"
#include "core/config.h"
#include "core/route_records.h"
#include "core/route_state.h"
#include "core/settings_state.h"
#include "platform/messages.h"
#include "routes/route_editing.h"
#include "weather/ui/frm_grib_import.h"
#include "weather/ui/frm_true_app_wind.h"
#include "weather/ui/frm_view_smartmet.h"
#include "streams/selected_time.h"
#include "weather/wind_lookup.h"

#include <QAction>
#include <algorithm>
#include <functional>

namespace WindCommands {

namespace {

// The hand-entered wind of the wind settings; a text that is no number reads as 0.
float manualWind(const QString& text) { return CMQuorvel1::LeadingNumber(text).value_or(0.0f); }

}  // namespace

// The Wind menu's ticks and the Wind Grid face from the configuration.
void ShowWindSettings(ChartShell& shell, const SettingsState& settings)
{
    shell.applyMenuStates(WindMenuStates(settings.Config));
    shell.setToolPicture(ChartShell::ToolGroup::View, 4,
                         settings.Config.ShowWind ? QStringLiteral("windon") : QStringLiteral("windoff"));
}

// Every route point's wind from the source in use, the forecast's times on
// the clock of `area`; no message.
void RouteWindsFromSource(SettingsState& settings, RouteState& route, const SeaAreaState& area, const WindState& wind,
                          const Moment& selected)
{
    const float speed = manualWind(settings.WindSettings.TrueWindSpeed);
    const float dir = manualWind(settings.WindSettings.TrueWindDir);
    if (settings.Config.UserEnteredWind) {
        const qsizetype n = std::min<qsizetype>(route.Route.size(), kLegWindCount);
        for (qsizetype i = 0; i < n; ++i) {
            route.Route[i].WindSpeed = speed;
            route.Route[i].WindDirection = dir;
            route.LegWinds[i].WindSpeed = speed;
            route.LegWinds[i].WindDirection = dir;
        }
        route.Announce();  // the winds drawn beside the route points
        return;
    }
    // A fresh start from the hand-entered wind; the coverage warning may
    // show again on the next route edit, but not from here.
    route.GribWarningShown = false;
    RouteEditing::WindRecompute w{speed, dir, false, RouteEditing::WindFound{speed, dir}};
    RouteEditing::RecomputeWinds(
        route, selected,
        std::bind_front(SmartMet::ForecastWindAt, std::cref(wind),
                        CMQuorvel1::AreaClockHoursFromUT(area.LoadedAreaClock, settings.Config.SummerTime)),
        w);
    route.LastGoodWindSpeed = w.LastGoodSpeed;
    route.LastGoodWindDir = w.LastGoodDirection;
}

MenuStates WindMenuStates(const ConfigRecord& config)
{
    return {
        {QStringLiteral("mnuUserEntered"), {}, config.UserEnteredWind, {}},
        {QStringLiteral("mnuSmartMet"), {}, !config.UserEnteredWind, {}},
        {QStringLiteral("mnuWindDisplay"), {}, config.ShowWind, {}},
    };
}

void Install(ChartShell& shell, SettingsState& settings, const SelectedTimeState& time, RouteState& route,
             const SeaAreaState& area, WindState& wind)
{
    QWidget* parent = shell.dialogParent();
    shell.bindCommand(QStringLiteral("mnuWindGribImport"), [&shell, &settings, &time, &route, &area, &wind, parent] {
        frmGribImport window(settings, wind, parent);
        // Close stores the window's two options: the menu follows them.
        QObject::connect(&window, &frmGribImport::optionsStored, parent,
                         [&shell, &settings] { ShowWindSettings(shell, settings); });
        window.exec();
        // A new forecast, or the forecast chosen as the source: the route's
        // points take it.
        if (!settings.Config.UserEnteredWind)
            RouteWindsFromSource(settings, route, area, wind, time.Selected());
        shell.refresh();
    });
    shell.bindCommand(QStringLiteral("mnuViewSmartMet"), [&settings, parent] {
        frmViewSmartMet window(settings, parent);
        window.exec();
    });
    shell.bindCommand(QStringLiteral("mnuWindTrueApp"), [&shell, &settings, parent] {
        frmTrueAppWind window(settings, parent);
        window.exec();
        // Its true wind becomes the hand-entered wind the grid shows.
        shell.refresh();
    });
    // The checkable items: Qt flips the mark before the command runs, so the
    // mark is the new setting.
    auto checkable = [&shell](const QString& name, std::function<void(bool on)> command) {
        QAction* a = shell.bindCommand(name, [&shell, name, command = std::move(command)] {
            QAction* item = shell.menuItem(name);
            command(item && item->isChecked());
        });
        if (a)
            a->setCheckable(true);
    };
    checkable(QStringLiteral("mnuWindDisplay"), [&shell, &settings](bool on) {
        if (const CMQuorvel1::SaveResult saved = CMQuorvel1::SaveWindSettings(settings.AppDataFolder, settings.WindSettings); !saved)
            Platform::ReportOnce(QStringLiteral("wind-settings-save"),
                                 QStringLiteral("The wind settings file could not be written: %1").arg(saved.reason()));
        settings.KeepConfigInStep([on](ConfigRecord& c) { c.ShowWind = on; });
        ShowWindSettings(shell, settings);
        shell.refresh();
    });
    checkable(QStringLiteral("mnuUserEntered"), [&shell, &settings, &time, &route, &area, &wind](bool) {
        settings.KeepConfigInStep([](ConfigRecord& c) { c.UserEnteredWind = true; });
        ShowWindSettings(shell, settings);
        RouteWindsFromSource(settings, route, area, wind, time.Selected());
        shell.refresh();
    });
    // The ticked item switches back to the hand-entered wind.
    checkable(QStringLiteral("mnuSmartMet"), [&shell, &settings, &time, &route, &area, &wind](bool grib) {
        settings.KeepConfigInStep([grib](ConfigRecord& c) { c.UserEnteredWind = !grib; });
        ShowWindSettings(shell, settings);
        RouteWindsFromSource(settings, route, area, wind, time.Selected());
        shell.refresh();
    });

    const auto states = [&settings] { return WindMenuStates(settings.Config); };
    shell.addMenuStates(states);
    QObject::connect(&settings, &SettingsState::changed, parent, [&shell, states] { shell.applyMenuStates(states()); });
}

}  // namespace WindCommands
