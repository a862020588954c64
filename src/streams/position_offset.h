#pragma once
// Dead-reckoning helpers of the passage engine: moving a position by east
// and north distances, splitting a distance along a bearing into east and
// north parts, and the range and bearing between two positions.
#include <utility>

namespace GeoTiffChartDeclares {

struct MovedPosition {
    float lat = 0;
    float lon = 0;
};

// Flat-earth offset: one minute of latitude is one nautical mile; the east
// distance becomes longitude with the cosine of the starting latitude. The
// longitude is not wrapped at the antimeridian (179.9 + 0.2 gives 180.1).
MovedPosition MovePosition(float lat, float lon, float eastNm, float northNm);

struct Components {
    float east = 0;   // nautical miles (or knots), west negative
    float north = 0;  // south negative
};

// East = magnitude x sin(bearing), north = magnitude x cos(bearing).
Components BearingToComponents(float bearingTrueDeg, float magnitude);

}  // namespace GeoTiffChartDeclares

namespace Streams::Geo {

struct RangeBearingResult {
    float rangeNm = 0;
    float bearingTrueDeg = 0;  // 0 to under 360
};

// Mid-latitude plane sailing from the first position to the second.
RangeBearingResult RangeBearing(float lat1, float lon1, float lat2, float lon2);
// Range only (the same formula), for nearest-diamond searches.
float Range(float lat1, float lon1, float lat2, float lon2);

// Angle into [0, 360).
float NormaliseBearing(float angleDeg);

}  // namespace Streams::Geo
