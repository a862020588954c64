/*
 * Wires the waypoint menu commands and the Shift+click on the chart to their dialogs. Each handler
 * builds its dialog on the stack, runs it modally and then brings the chart in step. The handlers
 * that can change the current file or its contents reload it through LoadWaypoints, refresh the
 * chart and update the status bar. The mouse-entry menu item is looked up once and shared by the
 * edit handler and its own toggle handler; when it is missing, both skip it.
 */
#include "waypoints/ui/waypoint_commands.h"

#include "charts/tidal_data_loading.h"
#include "core/navigation.h"
#include "core/chart_view_state.h"
#include "core/settings_state.h"
#include "core/ui/chart_shell.h"
#include "exchange/waypoints_state.h"
#include "waypoints/ui/frm_convert_way_to_gpx.h"
#include "waypoints/ui/frm_hazard_edit.h"
#include "waypoints/ui/frm_mouse_input.h"
#include "waypoints/ui/frm_way_edit.h"
#include "waypoints/ui/frm_way_file_locate.h"
#include "waypoints/ui/frm_way_point_copy.h"
#include "waypoints/ui/waypoint_file_dialogs.h"

#include <QAction>

namespace WaypointCommands {

void Install(ChartShell& shell, WaypointsState& waypoints, SettingsState& settings, ChartViewState& chartView)
{
    // A new current file: its points are drawn and its name shown.
    const auto chooseFile = [&shell, &waypoints, &settings] {
        // The dialog stores the chosen file in the configuration and reloads the list itself, so
        // only the redraw and status remain here.
        frmLoadWay dialog(waypoints, settings, shell.dialogParent());
        dialog.exec();
        shell.refresh();
        shell.updateStatus();
    };
    // Two menu names share one handler, so both behave the same.
    shell.bindCommand(QStringLiteral("mnuFilWayLoad"), chooseFile);
    shell.bindCommand(QStringLiteral("mnuwaychoose"), chooseFile);
    shell.bindCommand(QStringLiteral("mnuWayCreateNew"), [&shell, &waypoints, &settings] {
        frmNewWay dialog(waypoints, settings, shell.dialogParent());
        dialog.exec();
        shell.refresh();
        shell.updateStatus();
    });
    const auto saveAs = [&shell, &waypoints, &settings] {
        frmWaySave dialog(waypoints, settings, shell.dialogParent());
        dialog.exec();
    };
    shell.bindCommand(QStringLiteral("mnuFileWayPoints"), saveAs);
    shell.bindCommand(QStringLiteral("mnuWaySave"), saveAs);
    shell.bindCommand(QStringLiteral("mnuFileWayDelete"), [&shell, &settings] {
        frmdeleteWay dialog(settings, shell.dialogParent());
        dialog.exec();
    });
    // Looked up once and captured by value; it can be null, so each use is checked.
    QAction* mouse = shell.menuItem(QStringLiteral("mnuWayMouse"));
    shell.bindCommand(QStringLiteral("mnuwayedit"), [&shell, &waypoints, &settings, mouse] {
        // Editing turns mouse entry off, and its check mark with it, before the editor opens.
        shell.setWaypointEntryByMouse(false);
        if (mouse)
            mouse->setChecked(false);
        frmWayEdit dialog(settings, shell.dialogParent());
        dialog.exec();
        // Edits of the current file show on the chart.
        GeoTiffChartDeclares::LoadWaypoints(settings.Config, waypoints.ReadFile);
        shell.refresh();
        shell.updateStatus();
    });
    shell.bindCommand(QStringLiteral("mnuwaycopy"), [&shell, &waypoints, &settings] {
        frmWayPointCopy dialog(settings, shell.dialogParent());
        dialog.exec();
        // A Save As may have written over the current file.
        GeoTiffChartDeclares::LoadWaypoints(settings.Config, waypoints.ReadFile);
        shell.refresh();
        shell.updateStatus();
    });
    shell.bindCommand(QStringLiteral("mnuConverttoGPX"), [&shell, &settings] {
        frmConvertWayToGPX dialog(settings, shell.dialogParent());
        dialog.exec();
    });
    shell.bindCommand(QStringLiteral("mnuHazardEdit"), [&shell, &waypoints, &settings] {
        frmHazardEdit editor(waypoints, settings, shell.dialogParent());
        editor.exec();
        shell.refresh();
    });
    shell.bindCommand(QStringLiteral("mnuGoToWaypoint"), [&shell, &settings, &chartView] {
        // A latitude of 90 marks that no position was picked; the dialog overwrites it only when
        // the user chooses a point.
        chartView.Locate = {90.0f, 0};
        frmWayFileLocate dialog(settings, chartView, shell.dialogParent());
        dialog.exec();
        // For example, a pick of 50.8 centres the chart there, while a cancelled dialog leaves 90
        // and the view stays put.
        if (chartView.Locate.lat < 90.0f)
            shell.centreOnPosition(chartView.Locate);
    });
    if (mouse) {
        // Made checkable here so that Qt toggles the check on each trigger, which the handler
        // below reads.
        mouse->setCheckable(true);
        // Qt has already moved the check mark when the command runs.
        shell.bindCommand(QStringLiteral("mnuWayMouse"),
                          [&shell, mouse] { shell.setWaypointEntryByMouse(mouse->isChecked()); });
    }
    // The Shift+click while waypoints are entered by mouse: the mouse input
    // of a waypoint at the clicked point.
    shell.handOver(ChartShell::PointerAction::WaypointEntry, [&shell, &waypoints, &settings, &chartView] {
        // The dialog may add a point to the current file, so the chart is redrawn afterwards.
        frmMouseInput dialog(waypoints, settings, chartView, shell.dialogParent());
        dialog.exec();
        shell.refresh();
    });
}

}  // namespace WaypointCommands
