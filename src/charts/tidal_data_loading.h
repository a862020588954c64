#pragma once
// Loaders of the lists the chart layers draw: the diamonds of a chosen
// diamond file (SlDiamond) and the tide-height ports of the area (PortList),
// both records of the sea area (charts/sea_area_state.h), and
// the current waypoint file (through the GPX reader it is handed). Each replaces its whole list and shows its own
// message on failure, the list then holding what was read before it.
#include "core/config.h"
#include "core/diamond.h"
#include "tides/port_record.h"

#include <QString>
#include <QVector>
#include <functional>
#include <optional>

class SeaAreaState;

namespace GeoTiffChartDeclares {

// The diamond file of a name: a path with a folder is read where it is (a
// file chosen in any folder); a bare name is looked up in the program
// folder's TS folder.
QString DiamondFilePath(const QString& fileName);
// Replaces the area's SlDiamond with the records of the file (announced). Whole records only: the
// count is the file length / 196 rounded down. Refused records (see
// DiamondProblem) keep their places and are named, with their reasons, in
// the one message.
void LoadSlDiamonds(SeaAreaState& area, const QString& fileName);

// Replaces the area's PortList with the ports of config.PortFile (trimmed, in the
// program folder's TS folder). Whole 197-byte records only. A refused port
// (PortRecordProblem) keeps its place, marked not usable, and is named with
// its reason in the one message. The change is announced.
void LoadPortsFile(SeaAreaState& area, ConfigRecord& config);
void LoadPortsFile(SeaAreaState& area, const QString& portFilePath);

// The waypoint file of a folder and a file name: a last suffix ".gpx" in
// any letter case is kept, another last suffix is replaced by ".gpx"
// (my.points.gpx and HARBOUR.GPX stay themselves, Sample becomes
// Sample.gpx, a.txt becomes a.gpx).
QString WaypointFilePath(const QString& folder, const QString& fileName);

// The GPX waypoint reader: fills the waypoint list from a file; returns the
// reason when the file could not be read (WaypointsState::ReadFile).
using WaypointReader = std::function<std::optional<QString>(const QString& path)>;

// Cuts config.WaypointFolder and config.WaypointFile at their first nulls
// and trims them (in memory), then reads the waypoint file through
// `reader`; an empty reader reads nothing.
void LoadWaypoints(ConfigRecord& config, const WaypointReader& reader);

}  // namespace GeoTiffChartDeclares
