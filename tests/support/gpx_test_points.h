#pragma once
// Waypoint records as a GPX file or the Waypoint Manager fills them: the
// texts in their fixed fields, the position as stored. Header only, for
// the exchange and waypoint tests.
#include "exchange/gpx_waypoint.h"

#include <QString>

namespace GpxTestPoints {

inline GPXWaypoint Point(const QString& name, float lat, float lon, const QString& desc = {},
                                  const QString& sym = {})
{
    GPXWaypoint w = GPXBits::NewWaypointRecord();
    w.Name = GPXBits::FixedField(name, GPXWaypoint::kTextChars);
    w.Desc = GPXBits::FixedField(desc, GPXWaypoint::kTextChars);
    w.Sym = GPXBits::FixedField(sym, GPXWaypoint::kTextChars);
    w.Pos = {lat, lon};
    return w;
}

}  // namespace GpxTestPoints
