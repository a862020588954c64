#pragma once
// The course over ground of the last calculation as waypoints: a plain list
// the navigator may edit, one waypoint a line,
//   50.34.94N, 001.55.85W, WAY00001
// (positions as the program writes them, degrees and minutes), read back
// into waypoints and written as a GPX waypoint file.
#include "core/route_records.h"
#include "exchange/gpx_waypoint.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace Passage {

// The plain list of a calculation's course over ground: "STARTWPT" at its
// first point, every third point from point 1 as WAY00001, WAY00002, ...,
// then "ENDWAYPT": the route's last point after a route result
// (`routeResult`), else the track's last point, which a drift that came
// ashore there names "ASHORE 14:25 5/6/26" (when, and by its position
// where). Nothing before a calculation (no point after the start). Lines
// end in CR LF.
QString CogWaypointList(const QVector<CogPoint>& cogPoints, const QVector<RouteLeg>& route, bool routeResult,
                        const std::optional<CogPoint>& ashore = std::nullopt);

// The waypoints of a plain list. Lines may end in CR LF or LF, the last one
// with none; empty lines are passed over. A line that is not a latitude, a
// longitude and a name separated by commas is not taken and is named in
// `refused` ("line 3: ...").
struct CogWaypointRead {
    QVector<GPXWaypoint> points;
    QStringList refused;
};
CogWaypointRead ReadCogWaypointList(const QString& text);

// The waypoints of the GPX view and of the file saved from it: the plain
// list's but its first, the start ("STARTWPT" as CogWaypointList makes the
// list), which is the route's own first point and stays out of the file.
QVector<GPXWaypoint> GpxWaypointsOfList(const QVector<GPXWaypoint>& listed);

// Why `text` is not well-formed XML ("line 4: ..."), or nothing.
std::optional<QString> XmlFault(const QByteArray& text);

// The name a chosen save path takes: its file name ends in ".gpx", every
// other suffix dropped (trip, trip.txt, TRIP.GPX and x.gpx.bak give trip.gpx,
// trip.gpx, TRIP.gpx and x.gpx); the folder stays as chosen.
QString GpxSaveName(const QString& path);

}  // namespace Passage
