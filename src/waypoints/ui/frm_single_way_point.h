#pragma once
// "Waypoint": the name and position of one waypoint. The Waypoint Manager
// opens it on the selected point ("Edit Selected"); OK hands the typed
// fields to the opener, which checks and saves them, and closes only when
// the opener took them.
#include "exchange/gpx_waypoint.h"
#include "waypoints/waypoint_list.h"

#include <QDialog>
#include <functional>

class QLineEdit;

class frmSingleWayPoint : public QDialog {
    Q_OBJECT
public:
    using Accept = std::function<bool(const WaypointList::PointFields& fields)>;
    frmSingleWayPoint(const GPXWaypoint& point, Accept accept, QWidget* parent = nullptr);

    void cmdOK_Click();

private:
    Accept accept_;
    QLineEdit* txtName_ = nullptr;
    QLineEdit* txtLat_ = nullptr;
    QLineEdit* txtLong_ = nullptr;
};
