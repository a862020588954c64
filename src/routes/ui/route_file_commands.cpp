// The route file commands: Load Existing Route, Save Current Route, routes
// from a waypoint list, the route editor, Delete Route File and the
// conversion of older route files and the text import. Each dialog works on its own list; only
// its OK changes the chart's route, and the route is then shown as every
// route edit is.
#include "routes/ui/route_commands.h"

#include "core/route_records.h"
#include "core/route_state.h"
#include "routes/ui/frm_convert_route_to_gpx.h"
#include "routes/ui/frm_delete_route.h"
#include "routes/ui/frm_route_edit.h"
#include "routes/ui/frm_route_load.h"
#include "routes/ui/frm_route_save.h"
#include "routes/ui/frm_route_waypoints.h"
#include "routes/ui/frm_txt_file_import.h"

namespace RouteCommands {

void InstallFileCommands(ChartShell& shell, RouteState& route, SettingsState& settings, ChartViewState& chartView,
                         RouteInteraction& routeChart)
{
    // After a route dialog closed: a committed route is shown as every
    // route edit is; otherwise names it gave the route's points show.
    RouteInteraction* chart = &routeChart;
    const auto afterDialog = [chart, &shell](bool committed) {
        if (committed)
            chart->ShowRouteEdit();
        else
            chart->ShowLegs();
        shell.refresh();
    };
    const auto load = [&shell, &route, &settings, &chartView, afterDialog] {
        frmRouteLoad dialog(route, settings, chartView, shell.dialogParent());
        afterDialog(dialog.exec() == QDialog::Accepted);
    };
    shell.bindCommand(QStringLiteral("mnuLoadExistRoute"), load);
    shell.bindCommand(QStringLiteral("mnuLoadExistingRoute"), load);
    const auto save = [&shell, &route, &settings, afterDialog] {
        frmRouteSave dialog(route, settings, shell.dialogParent());
        dialog.exec();
        afterDialog(false);  // OK may have named unnamed points
    };
    shell.bindCommand(QStringLiteral("mnuRouteSave"), save);
    shell.bindCommand(QStringLiteral("mnuSaveCurrentRoute"), save);
    shell.bindCommand(QStringLiteral("mnuRouteWaypoints"), [&shell, &route, &settings, &chartView, chart, afterDialog] {
        frmRouteWayPoints dialog(route, settings, chartView, shell.dialogParent());
        afterDialog(dialog.exec() == QDialog::Accepted);
        chart->SetRouteStatusText(QStringLiteral("Route distance = %1nm.")
                                      .arg(static_cast<double>(RouteFigures::RouteLength(route.Route)), 0, 'f', 1));
        shell.updateCaption();
    });
    shell.bindCommand(QStringLiteral("mnuRouteEdit"), [&shell, &route, &settings, &chartView, afterDialog] {
        frmRouteEdit dialog(route, settings, chartView, shell.dialogParent());
        afterDialog(dialog.exec() == QDialog::Accepted);
    });
    shell.bindCommand(QStringLiteral("mnuFileRouteDelete"), [&shell, &settings] {
        frmDeleteRoute dialog(settings, shell.dialogParent());
        dialog.exec();
    });
    shell.bindCommand(QStringLiteral("mnuConvertRouteToGPX"), [&shell, &settings] {
        frmConvertRouteToGPX dialog(settings, shell.dialogParent());
        dialog.exec();
    });
    shell.bindCommand(QStringLiteral("mnuTextFileImport"), [&shell, &route, &settings, &chartView, afterDialog] {
        frmTxtFileImport dialog(route, settings, chartView, shell.dialogParent());
        dialog.exec();
        afterDialog(dialog.RouteCommitted());
    });
}

}  // namespace RouteCommands
