#pragma once
// Waypoint records for the waypoint tests, made as the windows make a new
// one: every text field its full fixed width.
#include "exchange/gpx_waypoint.h"
#include "exchange/gpx_waypoint_file.h"

#include <QString>

namespace WaypointPoints {

inline GPXWaypoint point(const QString& name, float lat, float lon, const QString& desc = {}, const QString& sym = {})
{
    GPXWaypoint w = GPXBits::NewWaypointRecord();
    w.Name = GPXBits::FixedField(name, GPXWaypoint::kTextChars);
    w.Desc = GPXBits::FixedField(desc, GPXWaypoint::kTextChars);
    w.Sym = GPXBits::FixedField(sym, GPXWaypoint::kTextChars);
    w.Pos = {lat, lon};
    return w;
}

}  // namespace WaypointPoints
