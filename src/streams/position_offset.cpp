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
    if (!std::isfinite(angleDeg))
        return 0.0f;
    return CMQuorvel1::NormalisedBearing(angleDeg);
}

DayTime AddHours(DayTime t, double hours)
{
    // The clock moves by a finite step of at most a century; anything else
    // (a step from a damaged setting) leaves it where it is rather than
    // overflowing the day count.
    if (!std::isfinite(hours) || std::fabs(hours) > 24.0 * 366.0 * 100.0 || !std::isfinite(t.timeH))
        return t;
    double time = static_cast<double>(t.timeH) + hours;
    const double days = std::floor(time / 24.0);
    time -= days * 24.0;
    if (time >= 24.0)  // rounding just below a whole day
        time = 0.0;
    t.timeH = static_cast<float>(time);
    if (t.timeH >= 24.0f)
        t.timeH = 0.0f;
    long long d = static_cast<long long>(days);
    const CMQuorvel1::DayInYear n = CMQuorvel1::NormaliseDayOfYear(t.day + static_cast<int>(d), t.year);
    t.day = n.dayOfYear;
    t.year = n.year;
    return t;
}

}  // namespace Streams::Geo
