// The Waypoints menu and the waypoint items of the File menu: each opens its
// dialog modally and then brings the chart in step with what the dialog
// changed (the current file's points, the status bar).
#include "chartwindow/frmchart.h"
#include "chartwindow/program_state_owners.h"
#include "charts/tidal_data_loading.h"
#include "core/program_state.h"
#include "waypoints/ui/frm_mouse_input.h"
#include "waypoints/ui/frm_way_edit.h"
#include "waypoints/ui/frm_way_file_locate.h"
#include "waypoints/ui/waypoint_file_dialogs.h"

#include <QAction>

void frmChart::installWaypointCommands()
{
    // A new current file: its points are drawn and its name shown.
    const auto chooseFile = [this] {
        frmLoadWay dialog(this);
        dialog.exec();
        RefreshView();
        UpdateStatusBar();
    };
    bindCommand(QStringLiteral("mnuFilWayLoad"), chooseFile);
    bindCommand(QStringLiteral("mnuwaychoose"), chooseFile);
    bindCommand(QStringLiteral("mnuWayCreateNew"), [this] {
        frmNewWay dialog(this);
        dialog.exec();
        RefreshView();
        UpdateStatusBar();
    });
    const auto saveAs = [this] {
        frmWaySave dialog(owners_.waypoints, this);
        dialog.exec();
    };
    bindCommand(QStringLiteral("mnuFileWayPoints"), saveAs);
    bindCommand(QStringLiteral("mnuWaySave"), saveAs);
    bindCommand(QStringLiteral("mnuFileWayDelete"), [this] {
        frmdeleteWay dialog(this);
        dialog.exec();
    });
    bindCommand(QStringLiteral("mnuwayedit"), [this] {
        MouseMode = 3;
        if (QAction* mouse = menuItem(QStringLiteral("mnuWayMouse")))
            mouse->setChecked(false);
        frmWayEdit dialog(this);
        dialog.exec();
        // Edits of the current file show on the chart.
        GeoTiffChartDeclares::LoadWaypoints(owners_.settings.Config);
        RefreshView();
        UpdateStatusBar();
    });
    bindCommand(QStringLiteral("mnuGoToWaypoint"), [this] {
        State.LocateLat = 90.0f;
        State.LocateLon = 0;
        frmWayFileLocate dialog(this);
        dialog.exec();
        if (State.LocateLat < 90.0f) {
            float lat = State.LocateLat;
            float lon = State.LocateLon;
            LocatePoint(lat, lon);
        }
    });
    if (QAction* mouse = menuItem(QStringLiteral("mnuWayMouse"))) {
        mouse->setCheckable(true);
        // Qt has already moved the check mark when the command runs.
        bindCommand(QStringLiteral("mnuWayMouse"), [this, mouse] {
            MouseMode = mouse->isChecked() ? 2 : 3;
            UpdateStatusBar();
        });
    }
}

void frmChart::mouseWaypointInput()
{
    MouseButtonDown = false;
    frmMouseInput dialog(owners_.waypoints, this);
    dialog.exec();
    RefreshView();
}
