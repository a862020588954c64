#pragma once
// Route points for the route tests, made as a GPX file's reader makes
// them: a field given is its full fixed width, a field not given (a null
// text) stays as a new record has it.
#include "exchange/gpx_waypoint.h"

#include <QString>

namespace RoutePoints {

inline GPXWaypoint point(const QString& name, float lat, float lon, const QString& desc = {})
{
    GPXWaypoint w;
    w.Pos = {lat, lon};
    if (!name.isNull())
        w.Name = GPXBits::FixedField(name, GPXWaypoint::kTextChars);
    if (!desc.isNull())
        w.Desc = GPXBits::FixedField(desc, GPXWaypoint::kTextChars);
    return w;
}

}  // namespace RoutePoints
