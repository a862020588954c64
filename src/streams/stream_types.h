#pragma once
// Records of the tidal-stream computations and the few shared helpers they
// lean on. Units: positions in decimal degrees (south and west negative),
// distances in nautical miles, rates in knots, directions in degrees true
// towards which the stream sets, times of day in decimal hours with the day
// of year and the year carried alongside.
#include "core/diamond.h"
#include "core/lat_lon_point.h"

#include <QString>
#include <QVector>
#include <array>
#include <cstdint>

namespace Streams {

using ::Diamond;
using ::LatLonPoint;

// A point of a computed course over ground, stamped with the time at the
// start of the step that led to it.
struct CogPoint {
    float Lat = 0;
    float Lon = 0;
    float Time = 0;  // decimal hours, 0 to under 24
    int16_t Day = 0;
    int16_t Year = 0;
};

// The tidal stream met at one step of a calculation.
struct StreamStep {
    float Rate = 0;       // knots
    float Direction = 0;  // degrees true, towards which it sets
    float Time = 0;       // decimal hours
    QString DiamondLabel;  // "NONE" when no diamond was in reach
};


}  // namespace Streams
