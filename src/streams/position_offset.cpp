#include "streams/position_offset.h"

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358598;  // the program's value of pi
constexpr double kDegToRad = kPi / 180.0;
}  // namespace

namespace GeoTiffChartDeclares {

MovedPosition MovePosition(float lat, float lon, float eastNm, float northNm)
{
    MovedPosition out;
    out.lat = lat + northNm / 60.0f;
    const double c = std::cos(static_cast<double>(lat) * kDegToRad);
    const float perCos = static_cast<float>(eastNm / c);
    const float dLon = perCos / 60.0f;
    out.lon = lon + dLon;
    return out;
}

Components BearingToComponents(float bearingTrueDeg, float magnitude)
{
    const float rad = static_cast<float>(bearingTrueDeg / 360.0 * 2.0 * kPi);
    return {static_cast<float>(magnitude * std::sin(static_cast<double>(rad))),
            static_cast<float>(magnitude * std::cos(static_cast<double>(rad)))};
}

}  // namespace GeoTiffChartDeclares

namespace Streams::Geo {

RangeBearingResult RangeBearing(float lat1, float lon1, float lat2, float lon2)
{
    const double north = (static_cast<double>(lat2) - lat1) * 60.0;
    const double meanLat = (static_cast<double>(lat1) + lat2) / 2.0 * kDegToRad;
    const double east = (static_cast<double>(lon2) - lon1) * std::cos(meanLat) * 60.0;
    RangeBearingResult r;
    r.rangeNm = static_cast<float>(std::sqrt(north * north + east * east));
    if (north == 0.0 && east == 0.0) {
        r.bearingTrueDeg = 0;
        return r;
    }
    double b = std::atan2(east, north) / kDegToRad;
    if (b < 0)
        b += 360.0;
    if (b >= 360.0)
        b -= 360.0;
    r.bearingTrueDeg = static_cast<float>(b);
    if (r.bearingTrueDeg >= 360.0f)
        r.bearingTrueDeg = 0.0f;
    return r;
}

float Range(float lat1, float lon1, float lat2, float lon2)
{
    const double north = (static_cast<double>(lat2) - lat1) * 60.0;
    const double meanLat = (static_cast<double>(lat1) + lat2) / 2.0 * kDegToRad;
    const double east = (static_cast<double>(lon2) - lon1) * std::cos(meanLat) * 60.0;
    return static_cast<float>(std::sqrt(north * north + east * east));
}

float NormaliseBearing(float angleDeg)
{
    if (!std::isfinite(angleDeg))
        return 0.0f;
    float a = std::fmod(angleDeg, 360.0f);
    if (a < 0)
        a += 360.0f;
    if (a >= 360.0f)
        a = 0.0f;
    return a;
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInYear(int year)
{
    return IsLeapYear(year) ? 366 : 365;
}

DayTime AddHours(DayTime t, double hours)
{
    double time = static_cast<double>(t.timeH) + hours;
    const double days = std::floor(time / 24.0);
    time -= days * 24.0;
    if (time >= 24.0)  // rounding just below a whole day
        time = 0.0;
    t.timeH = static_cast<float>(time);
    if (t.timeH >= 24.0f)
        t.timeH = 0.0f;
    long long d = static_cast<long long>(days);
    t.day += static_cast<int>(d);
    while (t.day > DaysInYear(t.year)) {
        t.day -= DaysInYear(t.year);
        ++t.year;
    }
    while (t.day < 1) {
        --t.year;
        t.day += DaysInYear(t.year);
    }
    return t;
}

}  // namespace Streams::Geo
