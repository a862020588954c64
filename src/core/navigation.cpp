/*
 * Plane and mid-latitude sailing for the program's positions and east/north vectors, with the
 * Mercator ordinate of a latitude. Range, bearing and the course/component conversions narrow
 * their intermediates to float, so a figure worked from a stored point comes out the same wherever
 * it is computed. OffsetPosition and MercatorOrdinate stay in double. The bearing normalisers
 * follow one rule: a float that rounds to 360 is given as 0.
 */
#include "core/navigation.h"

#include <cmath>

namespace CMQuorvel1 {

Position RoundedTo32(const Position& p)
{
    // Through memory, so that neither rounding can be folded away.
    const volatile float lat = static_cast<float>(p.lat);
    const volatile float lon = static_cast<float>(p.lon);
    return {lat, lon};
}

RangeAndBearing RangeBearing32(float lat1, float lon1, float lat2, float lon2)
{
    // At 60 nautical miles to the degree, half a degree of latitude northward is 30 nm.
    const float dNorthNm = static_cast<float>((double(lat2) - lat1) * kNmPerDegreeLat);
    // The short way round: a difference of longitude of -359 degrees across
    // the 180th meridian is one degree east.
    const float dLonDeg = static_cast<float>(Angles::Wrap180(double(lon2) - lon1));
    const float meanLatDeg = static_cast<float>((double(lat1) + lat2) / 2.0);
    const float meanLatRad = static_cast<float>(meanLatDeg * kPi / 180.0);
    // Degrees of longitude shrink with the cosine of the mean latitude: at 60° one degree of
    // longitude is 60 x 0.5 = 30 nm.
    const float dEastNm = static_cast<float>(dLonDeg * std::cos(double(meanLatRad)) * kNmPerDegreeLat);

    RangeAndBearing r;
    r.rangeNm = static_cast<float>(std::sqrt(double(dEastNm) * dEastNm + double(dNorthNm) * dNorthNm));
    // Coincident points give range 0 and bearing 0, since atan2 of two zeros has no meaning as a
    // bearing.
    if (dEastNm == 0.0f && dNorthNm == 0.0f)
        return r;
    // With east as the first argument, the angle is measured clockwise from north: a purely
    // eastward difference gives 90°.
    const double angleRad = std::atan2(double(dEastNm), double(dNorthNm));
    float bearing = static_cast<float>(Angles::Wrap360(angleRad * kDegreesPerRadian));
    // Shown in whole degrees a bearing just short of north would read 360.
    if (std::nearbyint(bearing) >= 360.0f)
        bearing = 0.0f;
    r.bearingTrueDeg = bearing;
    return r;
}

float RouteDistance(const QList<LatLonPoint>& points)
{
    float total = 0.0f;
    // Written as i + 1 < size so that an empty list never forms size - 1.
    for (qsizetype i = 0; i + 1 < points.size(); ++i)
        total += Range(points[i], points[i + 1]);
    return total;
}

double DegToRad(float deg)
{
    return double(deg) * kPi / 180.0;
}

EastNorth CourseToComponents(double courseDeg, double length)
{
    const float course = static_cast<float>(courseDeg);
    const float len = static_cast<float>(length);
    // The course is turned into radians as a fraction of a full turn, in 32 bits.
    const float a = static_cast<float>((double(course) / 360.0) * 2.0 * kPi);
    return {static_cast<float>(len * std::sin(double(a))), static_cast<float>(len * std::cos(double(a)))};
}

float ComponentsToCourse(const EastNorth& v)
{
    // Quadrant by quadrant, so that the axes come out exact.
    const double dx = static_cast<float>(v.east);
    const double dy = static_cast<float>(v.north);
    double rad = 0.0;
    // Examples: (1, -1) gives pi/2 + atan(1), which is 135°; (-1, -1) gives 225°; (-1, 1) gives
    // 315°.
    if (dx > 0) {
        if (dy > 0)
            rad = std::atan(dx / dy);
        else if (dy == 0)
            rad = kPi / 2;
        else
            rad = kPi / 2 + std::atan(std::fabs(dy / dx));
    } else if (dx < 0) {
        if (dy < 0)
            rad = kPi + std::atan(std::fabs(dx / dy));
        else if (dy == 0)
            rad = 3 * kPi / 2;
        else
            rad = 3 * kPi / 2 + std::atan(std::fabs(dy / dx));
    } else {
        // On the north-south axis, south gives pi rounded to float; due north and the zero vector
        // give 0.
        rad = dy < 0 ? double(float(kPi)) : 0.0;
    }
    // The result is not wrapped, so 360 can come back here.
    return float(rad * kDegreesPerRadian);
}

VectorPolar ComponentsToPolar(const EastNorth& v)
{
    const double x = static_cast<float>(v.east);
    const double y = static_cast<float>(v.north);
    VectorPolar p;
    p.magnitude = float(std::sqrt(y * y + x * x));
    p.directionDeg = ComponentsToCourse(v);
    return p;
}

Position OffsetPosition(const Position& from, const EastNorth& offsetNm)
{
    // Example: 30 nm east at 60°N is 30 / (60 x 0.5) = 1 degree of longitude.
    return {from.lat + offsetNm.north / kNmPerDegreeLat,
            from.lon + offsetNm.east / (kNmPerDegreeLat * std::cos(from.lat * kPi / 180.0))};
}

float NormalisedBearing(float bearingDeg)
{
    float r = static_cast<float>(Angles::Wrap360(bearingDeg));
    // Rounding to 32 bits can turn 359.99999999 into 360.
    if (r >= 360.0f)
        r = 0.0f;
    return r;
}

float NormalisedSet(float setDeg)
{
    // NaN and infinities become 0 before Wrap360 sees them.
    if (!std::isfinite(setDeg))
        return 0.0f;
    return NormalisedBearing(setDeg);
}

float NormaliseBearing(float& bearingDeg)
{
    bearingDeg = NormalisedBearing(bearingDeg);
    return bearingDeg;
}

}  // namespace CMQuorvel1

namespace MathsFunctions {

using CMQuorvel1::kPi;

float LatToMercator(float latDeg)
{
    const float quarter = latDeg / 360.0f;
    // latDeg / 360 x pi is half the latitude in radians, so this is ln(tan(pi/4 + lat/2)).
    return static_cast<float>(std::log(std::tan(double(quarter) * kPi + kPi / 4.0)));
}

float LatToMercatorSin(float latDeg)
{
    const double sign = latDeg < 0.0f ? -1.0 : 1.0;
    const double s = std::sin(double(latDeg) * CMQuorvel1::kRadiansPerDegree * sign);
    // Working with the size of the latitude and restoring the sign makes the ordinate exactly
    // antisymmetric, and s = 0 at the equator gives log(1) = 0 exactly.
    return static_cast<float>(std::log((1.0 + s) / (1.0 - s)) / 2.0 * sign);
}

float Sinh(float x)
{
    const float e = static_cast<float>(std::exp(double(x)));
    return (e - 1.0f / e) / 2.0f;
}

double MercatorOrdinate(double latDeg)
{
    return std::log(std::tan(latDeg / 360.0 * kPi + kPi / 4.0));
}

float MercatorToLat(float y)
{
    // The latitude is atan(sinh y), the inverse of the ordinate.
    return static_cast<float>(std::atan(double(Sinh(y))) * CMQuorvel1::kDegreesPerRadian);
}

}  // namespace MathsFunctions
