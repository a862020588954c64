// The chart window's route file commands: Load Existing Route, Save Current
// Route, routes from a waypoint list, the route editor, Delete Route File and
// the conversion of older route files. Each dialog works on its own list;
// only its OK changes the chart's route, and the window then shows that
// route as it shows every route edit.
#include "chartwindow/frmchart.h"
#include "chartwindow/program_state_owners.h"

#include "core/program_state.h"
#include "core/route_records.h"
#include "routes/ui/frm_convert_route_to_gpx.h"
#include "routes/ui/frm_delete_route.h"
#include "routes/ui/frm_route_edit.h"
#include "routes/ui/frm_route_load.h"
#include "routes/ui/frm_route_save.h"
#include "routes/ui/frm_route_waypoints.h"

void frmChart::installRouteFileCommands()
{
    bindHandlers({
        {"mnuLoadExistRoute", &frmChart::mnuLoadExistRoute_Click},
        {"mnuLoadExistingRoute", &frmChart::mnuLoadExistRoute_Click},
        {"mnuRouteSave", &frmChart::mnuRouteSave_Click},
        {"mnuSaveCurrentRoute", &frmChart::mnuRouteSave_Click},
        {"mnuRouteWaypoints", &frmChart::mnuRouteWaypoints_Click},
        {"mnuRouteEdit", &frmChart::mnuRouteEdit_Click},
        {"mnuFileRouteDelete", &frmChart::mnuFileRouteDelete_Click},
        {"mnuConvertRouteToGPX", &frmChart::mnuConvertRouteToGPX_Click},
    });
}

void frmChart::afterRouteDialog(bool committed)
{
    if (committed) {
        routeEdited();
        return;
    }
    UpdateRouteCombo();
    RefreshView();
}

void frmChart::mnuLoadExistRoute_Click()
{
    frmRouteLoad dialog(owners_.route, owners_.settings, this);
    afterRouteDialog(dialog.exec() == QDialog::Accepted);
}

void frmChart::mnuRouteSave_Click()
{
    frmRouteSave dialog(owners_.route, this);
    dialog.exec();
    afterRouteDialog(false);  // OK may have named unnamed points
}

void frmChart::mnuRouteWaypoints_Click()
{
    frmRouteWayPoints dialog(owners_.route, owners_.settings, this);
    afterRouteDialog(dialog.exec() == QDialog::Accepted);
    State.RouteStatusText = QStringLiteral("Route distance = %1nm.")
                                .arg(static_cast<double>(RouteFigures::RouteLength(owners_.route.Route)), 0, 'f', 1);
    UpdateCaption();
}

void frmChart::mnuRouteEdit_Click()
{
    frmRouteEdit dialog(owners_.route, owners_.settings, this);
    afterRouteDialog(dialog.exec() == QDialog::Accepted);
}

void frmChart::mnuFileRouteDelete_Click()
{
    frmDeleteRoute dialog(this);
    dialog.exec();
}

void frmChart::mnuConvertRouteToGPX_Click()
{
    frmConvertRouteToGPX dialog(this);
    dialog.exec();
}
