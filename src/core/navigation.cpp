#include "core/navigation.h"

#include <cmath>

namespace CMQuorvel1 {

RangeAndBearing RangeBearing(float lat1, float lon1, float lat2, float lon2)
{
    const float dNorthNm = static_cast<float>((double(lat2) - lat1) * kNmPerDegreeLat);
    // The short way round: a difference of longitude of -359 degrees across
    // the 180th meridian is one degree east.
    const float dLonDeg = static_cast<float>(Angles::Wrap180(double(lon2) - lon1));
    const float meanLatDeg = static_cast<float>((double(lat1) + lat2) / 2.0);
    const float meanLatRad = static_cast<float>(meanLatDeg * kPi / 180.0);
    const float dEastNm = static_cast<float>(dLonDeg * std::cos(double(meanLatRad)) * kNmPerDegreeLat);

    RangeAndBearing r;
    r.rangeNm = static_cast<float>(std::sqrt(double(dEastNm) * dEastNm + double(dNorthNm) * dNorthNm));
    if (dEastNm == 0.0f && dNorthNm == 0.0f)
        return r;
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
    for (qsizetype i = 0; i + 1 < points.size(); ++i)
        total += RangeBearing(points[i].Lat, points[i].Lon, points[i + 1].Lat, points[i + 1].Lon).rangeNm;
    return total;
}

double DegToRad(float deg)
{
    return double(deg) * kPi / 180.0;
}

Offsets CourseToOffsets(float courseDeg, float lengthNm)
{
    const float a = static_cast<float>((double(courseDeg) / 360.0) * 2.0 * kPi);
    Offsets o;
    o.eastNm = static_cast<float>(lengthNm * std::sin(double(a)));
    o.northNm = static_cast<float>(lengthNm * std::cos(double(a)));
    return o;
}

LatLonPoint OffsetPosition(float lat, float lon, float eastNm, float northNm)
{
    LatLonPoint p;
    p.Lat = static_cast<float>(lat + double(northNm) / kNmPerDegreeLat);
    p.Lon = static_cast<float>(lon + (eastNm / std::cos(DegToRad(lat))) / kNmPerDegreeLat);
    return p;
}

float NormalisedBearing(float bearingDeg)
{
    float r = static_cast<float>(Angles::Wrap360(bearingDeg));
    // Rounding to 32 bits can turn 359.99999999 into 360.
    if (r >= 360.0f)
        r = 0.0f;
    return r;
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
    return static_cast<float>(std::log(std::tan(double(quarter) * kPi + kPi / 4.0)));
}

float LatToMercatorSin(float latDeg)
{
    const double sign = latDeg < 0.0f ? -1.0 : 1.0;
    const double s = std::sin(double(latDeg) * CMQuorvel1::kRadiansPerDegree * sign);
    return static_cast<float>(std::log((1.0 + s) / (1.0 - s)) / 2.0 * sign);
}

float Sinh(float x)
{
    const float e = static_cast<float>(std::exp(double(x)));
    return (e - 1.0f / e) / 2.0f;
}

float MercatorToLat(float y)
{
    return static_cast<float>(std::atan(double(Sinh(y))) * CMQuorvel1::kDegreesPerRadian);
}

}  // namespace MathsFunctions
