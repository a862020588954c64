#pragma once
// One corner of a hazard area: its position (decimal degrees, south and west
// negative, at a LatLonPoint's 32-bit precision) and the name the navigator
// gave it, empty when it has none. Hazard files keep the name where their
// format carries one.
#include "core/lat_lon_point.h"
#include "core/navigation.h"

#include <QString>

struct HazardPoint {
    CMQuorvel1::Position Pos;
    QString Name;
    LatLonPoint position() const { return Pos.ToLatLonPoint(); }
    bool operator==(const HazardPoint&) const = default;
};
