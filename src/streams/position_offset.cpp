/*
 * Thin adapters that pass the passage engine's calls for moving a position, splitting a bearing
 * into east and north parts, and taking range and bearing over to the CMQuorvel1 navigation
 * functions, then repack each answer into the engine's own small structs.
 */
#include "streams/position_offset.h"

#include "core/dates.h"
#include "core/navigation.h"

#include <cmath>


namespace GeoTiffChartDeclares {

MovedPosition MovePosition(float lat, float lon, float eastNm, float northNm)
{
    const LatLonPoint p = CMQuorvel1::OffsetPosition(lat, lon, eastNm, northNm);
    return {p.Lat, p.Lon};
}

Components BearingToComponents(float bearingTrueDeg, float magnitude)
{
    const CMQuorvel1::Offsets o = CMQuorvel1::CourseToOffsets(bearingTrueDeg, magnitude);
    return {o.eastNm, o.northNm};
}

}  // namespace GeoTiffChartDeclares

namespace Streams::Geo {

RangeBearingResult RangeBearing(float lat1, float lon1, float lat2, float lon2)
{
    const CMQuorvel1::RangeAndBearing rb = CMQuorvel1::RangeBearing(lat1, lon1, lat2, lon2);
    return {rb.rangeNm, rb.bearingTrueDeg};
}

float Range(float lat1, float lon1, float lat2, float lon2)
{
    return CMQuorvel1::RangeBearing(lat1, lon1, lat2, lon2).rangeNm;
}

float NormaliseBearing(float angleDeg)
{
    // A NaN or infinite angle is answered with 0 before the normaliser sees it, so such an angle
    // comes back as north.
    if (!std::isfinite(angleDeg))
        return 0.0f;
    return CMQuorvel1::NormalisedBearing(angleDeg);
}

}  // namespace Streams::Geo
