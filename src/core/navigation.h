#pragma once
// Positions and east/north vectors in one place: range and bearing, offsets
// by plane sailing, a course and a length split into east and north parts
// and back, and the Mercator ordinate of a latitude. Distances are nautical
// miles (one minute of latitude, 60 to the degree), bearings and courses
// degrees true clockwise from north, positions decimal degrees with south
// and west negative.
#include "core/angles.h"
#include "core/lat_lon_point.h"

#include <QList>

namespace CMQuorvel1 {

// The program's fixed constants; the angular ones are those of core/angles.h.
inline constexpr double kPi = Angles::kPi;
inline constexpr double kDegreesPerRadian = Angles::kDegreesPerRadian;
inline constexpr double kRadiansPerDegree = Angles::kRadiansPerDegree;
inline constexpr double kNmPerDegreeLat = 60.0;

// A position in double precision, for positions that are worked on (a
// track being stepped, the end of a vector). Stored records and point lists
// keep LatLonPoint; one widens to a Position without loss.
struct Position {
    double lat = 0.0;  // degrees, south negative
    double lon = 0.0;  // degrees, west negative

    constexpr Position() = default;
    constexpr Position(double latDeg, double lonDeg) : lat(latDeg), lon(lonDeg) {}
    constexpr Position(const LatLonPoint& p) : lat(p.Lat), lon(p.Lon) {}
    // Rounded to the stored point's 32 bits.
    LatLonPoint ToLatLonPoint() const { return {static_cast<float>(lat), static_cast<float>(lon)}; }
    bool operator==(const Position&) const = default;
};

// The position rounded to a stored point's 32 bits and widened back: what a
// pair of 32-bit fields would have held. Held data that took the place of
// such fields is stored through it. Out of line and a coordinate at a time:
// GCC 12's SLP vectoriser folds the double-float-double round trip of a
// pair away when it is written in place (Position{float(lat), float(lon)}).
Position RoundedTo32(const Position& p);

// An east/north quantity: a distance (nautical miles) or a velocity (knots),
// east and north positive. A tidal phase vector keeps its sine part in
// `east` and its cosine part in `north`, so that its phase is the course of
// the vector.
struct EastNorth {
    double east = 0.0;
    double north = 0.0;

    EastNorth& operator+=(const EastNorth& o)
    {
        east += o.east;
        north += o.north;
        return *this;
    }
    friend EastNorth operator+(EastNorth a, const EastNorth& b) { return a += b; }
    friend EastNorth operator-(const EastNorth& a, const EastNorth& b) { return {a.east - b.east, a.north - b.north}; }
    friend EastNorth operator*(const EastNorth& a, double k) { return {a.east * k, a.north * k}; }
    friend EastNorth operator/(const EastNorth& a, double k) { return {a.east / k, a.north / k}; }
    bool operator==(const EastNorth&) const = default;
};

struct RangeAndBearing {
    float rangeNm = 0.0f;
    float bearingTrueDeg = 0.0f;  // [0, 360)
};

// Mid-latitude sailing from `from` to `to`. The difference of longitude
// is taken the short way round (across the 180th meridian when shorter).
// A bearing that would show as 360 whole degrees is given as 0.
// Worked in 32-bit arithmetic from the positions rounded to 32 bits, as
// the stored positions are: the figures the program shows and plans with
// stay the same to the last digit wherever a position comes from.
RangeAndBearing RangeBearing32(float lat1, float lon1, float lat2, float lon2);
// Inline, so that positions that come from 32-bit points reach the 32-bit
// sum without a round trip through double (the widening and the narrowing
// cancel out).
inline RangeAndBearing RangeBearing(const Position& from, const Position& to)
{
    return RangeBearing32(static_cast<float>(from.lat), static_cast<float>(from.lon), static_cast<float>(to.lat),
                          static_cast<float>(to.lon));
}
// The range alone (the same figure), for nearest-point searches.
inline float Range(const Position& from, const Position& to) { return RangeBearing(from, to).rangeNm; }

// Total length of a route through `points` in order (nm); fewer than two
// points give 0.
float RouteDistance(const QList<LatLonPoint>& points);

// Degrees to radians with the program's pi.
double DegToRad(float deg);

// East = length x sin(course), north = length x cos(course), for any
// course (negative or beyond 360). Course and length are taken to 32 bits
// and the parts worked in 32-bit arithmetic, so that a stored stream's
// vector is the same wherever it is made.
EastNorth CourseToComponents(double courseDeg, double length);

// Course of the vector (east, north), degrees in [0, 360] worked in 32-bit
// arithmetic from the parts rounded to 32 bits (just west of north can
// round to exactly 360). (0, 0) gives 0.
float ComponentsToCourse(const EastNorth& v);

struct VectorPolar {
    float magnitude = 0.0f;
    float directionDeg = 0.0f;
};
// Length sqrt(east^2 + north^2) and the course as ComponentsToCourse.
VectorPolar ComponentsToPolar(const EastNorth& v);

// Plane sailing from `from` by `offsetNm`: one minute of latitude is one
// nautical mile and the departure becomes longitude with the cosine of the
// latitude moved from. Worked in double precision; the longitude is not
// wrapped at the antimeridian (179.9 + 0.2 gives 180.1).
Position OffsetPosition(const Position& from, const EastNorth& offsetNm);

// Brings a bearing into [0, 360) and writes it back into the caller's
// variable as well as returning it (360 gives 0, -90 gives 270).
float NormaliseBearing(float& bearingDeg);
// The same without touching the argument.
float NormalisedBearing(float bearingDeg);
// The same, with a direction that is no number (or infinite) read as 0: a
// stream's set always points somewhere.
float NormalisedSet(float setDeg);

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
// The ordinate of LatToMercator worked in double precision throughout, for
// drawing: a mark placed from it stays on its pixel at any zoom.
double MercatorOrdinate(double latDeg);

}  // namespace MathsFunctions
