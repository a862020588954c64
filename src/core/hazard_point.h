#pragma once
// One corner of a hazard area: its position (decimal degrees, south and west
// negative, as LatLonPoint) and the name the navigator gave it, empty when
// it has none. Hazard files keep the name where their format carries one.
#include "core/lat_lon_point.h"

#include <QString>

struct HazardPoint {
    float Lat = 0.0f;
    float Lon = 0.0f;
    QString Name;
    LatLonPoint position() const { return {Lat, Lon}; }
    bool operator==(const HazardPoint&) const = default;
};
