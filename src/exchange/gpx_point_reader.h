#pragma once
// The point reader of the dialogs that let the user pick a GPX file: reads
// the points of a waypoint or route file into the dialog's own list. Each
// dialog calls it with its own start and end tags and message; only points
// whose position and name are both found are kept.
#include "exchange/gpx_waypoint.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace GPXBits {

struct PointReaderTags {
    QStringList startTags;  // a line holding one of these starts a point ("<wpt", "<rtept")
    QStringList endTags;    // a line holding one of these ends it ("</wpt")
    // First line of the failure message.
    QString failureText = QStringLiteral("The gpx file cannot be fully read");
};

// Waypoint or route points ending on "</wpt" (the route dialogs' source files).
PointReaderTags WaypointOrRoutePointTags();
// Waypoints only (the waypoint export).
PointReaderTags WaypointTags();

// Refills `list` with the points of the file. Without any point the list is
// the single empty record (texts of null characters). A file without a gpx
// element shows "Bad GPX file"; a file that cannot be read, that ends inside
// a start tag, or whose start tag has no lat or lon shows the failure text
// and "(You could try opening in a text editor to correct the errors)."; the
// list then keeps the points read so far and its last (work) record.
void ReadGPXPoints(const QString& path, const PointReaderTags& tags, QVector<GPXWaypoint>& list);

}  // namespace GPXBits
