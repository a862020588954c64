/*
 * Wires the general settings dialog and the maintenance diamond keys into the chart shell. Install
 * binds the menu command, a Tools menu state and a key handler. The command runs the dialog
 * modally; when OK left an outcome, it hands the replaced configuration to ApplyGeneralSettings.
 * That function compares it with settings.Config so that only what changed is redone. F8 reloads
 * the area's diamond file after a choice, and F12 copies the chosen diamond into the tidal model's
 * streams.
 */
#include "settings/ui/general_settings_commands.h"

#include "core/chart_view_state.h"
#include "charts/chart_database.h"
#include "charts/sea_area_state.h"
#include "charts/tidal_data_loading.h"
#include "charts/ui/frm_select_l25.h"
#include "core/config.h"
#include "core/diamond.h"
#include "core/route_state.h"
#include "core/settings_state.h"
#include "platform/messages.h"
#include "routes/route_editing.h"
#include "settings/ui/frm_configure_galmer.h"
#include "streams/program_streams.h"
#include "streams/selected_time.h"
#include "weather/ui/wind_commands.h"

#include <QTimer>

namespace GeneralSettingsCommands {

namespace {

void openDialog(ChartShell& shell, SettingsState& settings, const SelectedTimeState& time, ChartViewState& chartView,
                RouteState& route, SeaAreaState& area, const WindState& wind)
{
    frmConfigureGalmer dialog(settings, shell.dialogParent());
    // The dialog is the connection's context, so the link ends with it; each request re-reads
    // MaintenanceToolsShown, so the Tools menu updates while the dialog is still open.
    QObject::connect(&dialog, &frmConfigureGalmer::maintenanceToolsShown, &dialog,
                     [&shell, &settings] { shell.applyMenuStates(ToolsMenuStates(settings.MaintenanceToolsShown())); });
    // Cancel, or an OK that left no outcome, changes nothing here; `before` is what lets the apply
    // step tell which fields changed.
    if (dialog.exec() == QDialog::Accepted && dialog.outcome()) {
        ApplyGeneralSettings(shell, settings, time, chartView, route, area, wind, dialog.outcome()->before);
        shell.refresh();
    }
}

void chooseDiamond(ChartShell& shell, SettingsState& settings, SeaAreaState& area)
{
    WithClockStopped(shell, [&] {
        frmSelectL25 chooser(settings, area, shell.dialogParent());
        chooser.exec();
        // Runs however the chooser was closed, reading the diamonds again from whatever file the
        // area names at that point.
        GeoTiffChartDeclares::LoadSlDiamonds(area, area.SlDiamondFile());
    });
}

void copyChosenDiamond(ChartShell& shell, SettingsState& settings, const SelectedTimeState& time,
                       TidalModelState& model, SeaAreaState& area)
{
    const std::optional<int> chosen = area.SelectedSlDiamond();
    // Rejects both no choice and an index past the loaded diamonds, e.g. a choice of 5 kept after
    // a file of 3 diamonds was loaded.
    if (!chosen || *chosen >= area.SlDiamond.size()) {
        Platform::MsgBox(QStringLiteral("No tidal diamond is chosen: press F8, load a diamond file and click one of "
                                        "its diamonds."));
        return;
    }
    const Diamond copy = area.SlDiamond[*chosen];
    if (const std::optional<QString> why = DiamondProblem(copy)) {
        // Named by its record number in the file, from 1.
        Platform::MsgBox(QStringLiteral("Diamond %1 of %2 cannot be used: %3")
                             .arg(*chosen + 1)
                             .arg(area.SlDiamondFile(), *why));
        return;
    }
    area.Diamonds.append(copy);
    // Order matters: the reference-port list and the model are rebuilt from Diamonds with the copy
    // included, then the streams are computed from that model for the selected time, before
    // listeners and the view are told.
    ReadDataBases::ListDiamondRefPorts(area);
    Streams::LoadAreaDiamonds(model, area.Diamonds, settings.Config);
    Streams::ComputeSelectedStreams(model, settings.Config, time.Selected());
    area.Announce();
    shell.refresh();
}

}  // namespace

MenuStates TideMenuStates(const ConfigRecord& config)
{
    const bool tides = config.UseTides;
    return {
        {QStringLiteral("mnuTideRollPlus"), {}, {}, tides},
        {QStringLiteral("mnuTideRollMinus"), {}, {}, tides},
        {QStringLiteral("mnuCalcCOG"), {}, {}, true},
        {QStringLiteral("mnuRouteOptimise"), {}, {}, tides},
        {QStringLiteral("mnuShowTidalStreams"), {}, {}, tides},
    };
}

void ApplyTideSetting(ChartShell& shell, const ConfigRecord& config, ChartViewState& chartView)
{
    // Only ever switches the vectors off; turning tides back on leaves ShowVectors as it was.
    if (!config.UseTides)
        chartView.ShowVectors = false;
    shell.applyMenuStates(TideMenuStates(config));
}

MenuStates ToolsMenuStates(bool maintenanceToolsShown)
{
    return {{QStringLiteral("mnuTools"), {}, {}, maintenanceToolsShown}};
}

void ApplyGeneralSettings(ChartShell& shell, SettingsState& settings, const SelectedTimeState& time,
                          ChartViewState& chartView, RouteState& route, SeaAreaState& area, const WindState& wind,
                          const ConfigRecord& before)
{
    const ConfigRecord& config = settings.Config;
    ApplyTideSetting(shell, config, chartView);
    // Leg speeds set in the route calculator stay unless the vessel speed
    // itself was changed.
    if (config.BoatSpeed != before.BoatSpeed) {
        route.CurrentLeg.Speed = config.BoatSpeed;
        // With legs present, every leg takes the new speed, overriding speeds set per leg, and the
        // drawn passage is discarded; an empty route only gets the current leg's speed.
        if (!route.Route.isEmpty()) {
            for (RouteLeg& leg : route.Route)
                leg.Speed = config.BoatSpeed;
            RouteEditing::DiscardPassage(route, chartView);
        }
    }
    // LeewayActive is reset only when the stored setting changed, so a leeway state set elsewhere
    // survives an unrelated OK.
    if (config.LeewayOn != before.LeewayOn)
        route.LeewayActive = config.LeewayOn ? 1 : 0;
    // The display options choose which wrecks are read.
    ReadDataBases::LoadWrecks(area, config);
    // The listeners follow: the streams are worked out again for a new
    // summer-time setting, the layers repaint in their new styles.
    settings.Announce();
    if (config.SummerTime != before.SummerTime)
        shell.runClockRoutine();
    WindCommands::ShowWindSettings(shell, settings);
    if (config.UserEnteredWind != before.UserEnteredWind)
        WindCommands::RouteWindsFromSource(settings, route, area, wind, time.Selected());
    shell.updateCaption();
}

bool DiamondKey(ChartShell& shell, SettingsState& settings, const SelectedTimeState& time, TidalModelState& model,
                SeaAreaState& area, int key)
{
    // Any other key, or either key while the maintenance tools are hidden, gives false: the key is
    // not taken.
    if (!settings.MaintenanceToolsShown() || (key != Qt::Key_F8 && key != Qt::Key_F12))
        return false;
    if (key == Qt::Key_F8)
        chooseDiamond(shell, settings, area);
    else
        copyChosenDiamond(shell, settings, time, model, area);
    return true;
}

void Install(ChartShell& shell, SettingsState& settings, const SelectedTimeState& time, TidalModelState& model,
             ChartViewState& chartView, RouteState& route, SeaAreaState& area, const WindState& wind)
{
    // The lambdas hold references, so every state passed in must outlive the shell's bindings.
    shell.bindCommand(QStringLiteral("mnuConfigProgram"), [&shell, &settings, &time, &chartView, &route, &area, &wind] {
        openDialog(shell, settings, time, chartView, route, area, wind);
    });
    // A provider rather than a fixed state: the Tools item is worked out from
    // MaintenanceToolsShown each time the shell calls it.
    shell.addMenuStates([&settings] { return ToolsMenuStates(settings.MaintenanceToolsShown()); });
    shell.addChartKeyHandler([&shell, &settings, &time, &model, &area](int key, Qt::KeyboardModifiers) {
        return DiamondKey(shell, settings, time, model, area, key);
    });
}

}  // namespace GeneralSettingsCommands
