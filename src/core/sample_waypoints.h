#pragma once
#include <QString>

namespace GPXBits {

// Writes the sample waypoint file (the documents folder's
// QuorvelFiles/Waypoints/Sample.gpx) with the built-in sample waypoints,
// the default sea area's (the bytes of data/Waypoints/Sample Outline.gpx),
// replacing a file of that name. The file is replaced safely; errors are
// caught inside: false when it was not written.
bool WriteSampleWaypointFile(const QString& documentsFolder);

// The same file written at `path` (tests).
bool WriteSampleWaypointFileTo(const QString& path);

}  // namespace GPXBits
