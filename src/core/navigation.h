#pragma once
// Range, bearing and offsets by plane sailing, and the Mercator ordinate of
// a latitude. Distances are nautical miles (one minute of latitude, 60 to
// the degree), bearings and courses degrees true clockwise from north,
// positions decimal degrees with south and west negative.
#include "core/angles.h"
#include "core/lat_lon_point.h"

#include <QList>

namespace CMQuorvel1 {

// The program's fixed constants; the angular ones are those of core/angles.h.
inline constexpr double kPi = Angles::kPi;
inline constexpr double kDegreesPerRadian = Angles::kDegreesPerRadian;
inline constexpr double kRadiansPerDegree = Angles::kRadiansPerDegree;
inline constexpr double kNmPerDegreeLat = 60.0;

struct RangeAndBearing {
    float rangeNm = 0.0f;
    float bearingTrueDeg = 0.0f;  // [0, 360)
};

// Mid-latitude sailing from point 1 to point 2. The difference of longitude
// is taken the short way round (across the 180th meridian when shorter).
// A bearing that would show as 360 whole degrees is given as 0.
RangeAndBearing RangeBearing(float lat1, float lon1, float lat2, float lon2);

// Total length of a route through `points` in order (nm); fewer than two
// points give 0.
float RouteDistance(const QList<LatLonPoint>& points);

// Degrees to radians with the program's pi.
double DegToRad(float deg);

struct Offsets {
    float eastNm = 0.0f;
    float northNm = 0.0f;
};
// East and north components of `lengthNm` along `courseDeg` (any angle).
Offsets CourseToOffsets(float courseDeg, float lengthNm);

// Plane sailing from (lat, lon) by the given offsets; the departure is
// converted to longitude with the cosine of the start latitude.
LatLonPoint OffsetPosition(float lat, float lon, float eastNm, float northNm);

// Brings a bearing into [0, 360) and writes it back into the caller's
// variable as well as returning it (360 gives 0, -90 gives 270).
float NormaliseBearing(float& bearingDeg);
// The same without touching the argument.
float NormalisedBearing(float bearingDeg);

}  // namespace CMQuorvel1

namespace MathsFunctions {

// Mercator ordinate (isometric latitude, radians) ln(tan(pi/4 + lat/2)).
// Latitude +-90 has no ordinate; callers never pass it.
float LatToMercator(float latDeg);
// The same ordinate from the sine of the latitude, exactly 0 at the
// equator; used for the ordinates of chart edges.
float LatToMercatorSin(float latDeg);
// Hyperbolic sine in 32-bit arithmetic.
float Sinh(float x);
// Latitude (degrees) of a Mercator ordinate.
float MercatorToLat(float y);

}  // namespace MathsFunctions
