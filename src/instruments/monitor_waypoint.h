#pragma once
// The GPS monitor's "Save Waypoint to Current File": the receiver's active
// waypoint, as the monitor shows it from the RMB sentence, into the current
// waypoint file.
#include "core/navigation.h"

#include <QString>
#include <optional>

namespace Instruments {

// The position of the monitor's captions: two (latitude) or three
// (longitude) degree digits, "°", decimal minutes and the hemisphere letter
// ("50°42.050N", "001°03.340W"), rounded to 32 bits as the waypoint files
// keep it. Nothing when a caption has no "°" (no RMB sentence received) or
// its numbers are not numbers.
std::optional<CMQuorvel1::Position> WaypointFromCaptions(const QString& latCaption, const QString& lonCaption);

// Adds the waypoint to the file at `path`: a GPX file (".gpx", the default)
// gets a wpt element, its other points kept; a ".way" file the 43-byte
// record (name 35 characters, latitude and longitude as 4-byte reals)
// after its last whole record. The reason when nothing was saved.
std::optional<QString> SaveWaypointToFile(const QString& path, const QString& name, const CMQuorvel1::Position& at);

}  // namespace Instruments
