#pragma once
// The waypoint list shown on the chart: the points of the current waypoint
// file (Config.WaypointFile). One is made at start-up and handed by
// reference to the chart window, its waypoint layer and the waypoint
// commands and windows that read or rewrite the list; tests make their own.
// Whoever replaces the list announces it, and the chart redraws.
#include "core/hazard_point.h"
#include "exchange/gpx_waypoint.h"

#include <QObject>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

class WaypointsState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Exactly the file's points, the first at 0: none when the file holds no
    // waypoint or could not be read. It is replaced whole by
    // GPXBits::ReadGPXWaypoints.
    QVector<GPXWaypoint> Waypoints;

    // How the current waypoint file is read into Waypoints: the GPX reader,
    // which says what the file held that could not be taken as it stood,
    // handed over by the chart window. It returns the reason when the file
    // could not be read; GeoTiffChartDeclares::LoadWaypoints is handed it,
    // and reads nothing while it is empty.
    std::function<std::optional<QString>(const QString& path)> ReadFile;

    // The hazard area drawn over the chart, set by the hazard editor for the
    // run: exactly its points with their names, none at the start.
    QVector<HazardPoint> HazardPolygon;

    // Tells the listeners that the list changed.
    void Announce() { emit changed(); }

signals:
    void changed();
};
