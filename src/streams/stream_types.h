#pragma once
// Records of the tidal-stream computations and the few shared helpers they
// lean on. Units: positions in decimal degrees (south and west negative),
// distances in nautical miles, rates in knots, directions in degrees true
// towards which the stream sets, times of day in decimal hours with the day
// of year and the year carried alongside.
#include "core/diamond.h"
#include "core/route_records.h"

#include <QString>
#include <QVector>
#include <array>
#include <cstdint>

namespace Streams {

using ::Diamond;
using ::LatLonPoint;

using ::CogPoint;
using ::StreamStep;

}  // namespace Streams
