#pragma once
#include <QString>

namespace GPXBits {

// Writes the sample waypoint file (documents QuorvelFiles/Waypoints/Sample.gpx)
// with the built-in sample waypoints, replacing a file of that name. The file
// is replaced safely; errors are caught inside: false when it was not written.
bool WriteSampleWaypointFile();

// The same file written at `path` (tests).
bool WriteSampleWaypointFileTo(const QString& path);

}  // namespace GPXBits
