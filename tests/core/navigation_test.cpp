#include "core/navigation.h"

#include <gtest/gtest.h>
#include <cmath>
#include <numbers>
#include <string_view>

using namespace CMQuorvel1;

TEST(Angles, SeamsOfTheOnePlace)
{
    const std::pair<double, double> wrap360[] = {{0, 0},     {360, 0},      {720, 0},   {-360, 0}, {-90, 270},
                                                 {725, 5},   {359.9, 359.9}, {-0.1, 359.9}, {-0.0, 0}};
    for (const auto& [in, out] : wrap360)
        EXPECT_NEAR(Angles::Wrap360(in), out, 1e-9) << in;
    const std::pair<double, double> wrap180[] = {{180, 180}, {-180, 180}, {181, -179}, {-359, 1}, {359.9, -0.1}, {0, 0}};
    for (const auto& [in, out] : wrap180)
        EXPECT_NEAR(Angles::Wrap180(in), out, 1e-9) << in;

    const std::pair<float, float> bearings[] = {
        {360.0f, 0.0f}, {720.0f, 0.0f}, {-360.0f, 0.0f}, {359.9f, 359.9f}, {-90.0f, 270.0f}, {725.0f, 5.0f},
        // In 32 bits -1e-6 + 360 is 360.
        {-1e-6f, 0.0f}};
    for (auto [in, out] : bearings) {
        float v = in;
        EXPECT_FLOAT_EQ(NormaliseBearing(v), out) << in;
        EXPECT_FLOAT_EQ(v, out) << in;
        EXPECT_LT(v, 360.0f);
        EXPECT_FLOAT_EQ(NormalisedBearing(in), out) << in;
    }
}

TEST(Navigation, RangeBearing)
{
    struct Case {
        std::string_view name;
        float lat1, lon1, lat2, lon2;
        float range, bearing;
    };
    const Case cases[] = {
        {"same point", 50, -1, 50, -1, 0, 0},
        {"north one degree", 50, -1, 51, -1, 60, 0},
        {"south one degree", 51, -1, 50, -1, 60, 180},
        {"east one degree", 50, -1, 50, 0, 38.567257f, 90},
        {"west one degree", 50, 0, 50, -1, 38.567257f, 270},
        // Across the 180th meridian the short way (it used to go 359 degrees round).
        {"east across the antimeridian", 50, 179.5f, 50, -179.5f, 38.567257f, 90},
        {"west across the antimeridian", 50, -179.5f, 50, 179.5f, 38.567257f, 270},
        {"south-east", 0, 0, -1, 1, 84.85119f, 135.0011f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const RangeAndBearing r = RangeBearing({c.lat1, c.lon1}, {c.lat2, c.lon2});
        EXPECT_NEAR(r.rangeNm, c.range, 2e-3);
        EXPECT_NEAR(r.bearingTrueDeg, c.bearing, 1e-3);
    }
}

TEST(Navigation, BearingJustWestOfNorth)
{
    // Bearings that would show as 360 whole degrees read 0 (they used to be
    // cut to 359); 359.4 stays.
    auto bearingTo = [](double trueBearing) {
        const double rad = trueBearing * M_PI / 180.0;
        const float dLat = static_cast<float>(std::cos(rad) / 60.0);
        const float dLon = static_cast<float>(std::sin(rad) / 60.0 / std::cos(50.0 * M_PI / 180.0));
        return RangeBearing({50.0f, -1.0f}, {50.0f + dLat, -1.0f + dLon}).bearingTrueDeg;
    };
    EXPECT_NEAR(bearingTo(359.4), 359.4, 0.01);
    EXPECT_FLOAT_EQ(bearingTo(359.7), 0.0f);
    EXPECT_NEAR(bearingTo(359.45), 359.45, 0.01);
    EXPECT_FLOAT_EQ(bearingTo(359.55), 0.0f);
}

TEST(Navigation, RouteDistance)
{
    EXPECT_FLOAT_EQ(RouteDistance({}), 0.0f);
    EXPECT_FLOAT_EQ(RouteDistance({{50, -1}}), 0.0f);
    const LatLonPoint a{50, -1}, b{51, -1}, c{51, 0};
    const float ab = RangeBearing({a.Lat, a.Lon}, {b.Lat, b.Lon}).rangeNm;
    const float bc = RangeBearing({b.Lat, b.Lon}, {c.Lat, c.Lon}).rangeNm;
    EXPECT_FLOAT_EQ(RouteDistance({a, b, c}), ab + bc);
    EXPECT_NEAR(RouteDistance({a, b, c}), 60.0f + 37.76f, 0.01f);
}

TEST(Navigation, OffsetsAndPositions)
{
    const EastNorth east = CourseToComponents(90, 2);
    EXPECT_NEAR(east.east, 2.0f, 1e-6);
    EXPECT_NEAR(east.north, 0.0f, 1e-6);
    const EastNorth sw = CourseToComponents(225, 1);
    EXPECT_NEAR(sw.east, -0.7071068f, 1e-6);
    EXPECT_NEAR(sw.north, -0.7071068f, 1e-6);
    const EastNorth wrapped = CourseToComponents(-135, 1);
    EXPECT_NEAR(wrapped.east, -0.7071068f, 1e-6);
    EXPECT_NEAR(wrapped.north, -0.7071068f, 1e-6);

    const LatLonPoint p = OffsetPosition({60, 0}, {1, 0}).ToLatLonPoint();
    EXPECT_FLOAT_EQ(p.Lat, 60.0f);
    EXPECT_NEAR(p.Lon, 1.0f / 30.0f, 1e-6);
    const LatLonPoint q = OffsetPosition({50, -1}, {0, -30}).ToLatLonPoint();
    EXPECT_FLOAT_EQ(q.Lat, 49.5f);
    EXPECT_FLOAT_EQ(q.Lon, -1.0f);
    EXPECT_DOUBLE_EQ(DegToRad(180.0f), std::numbers::pi);
}

// A position rounded to 32 bits holds what a pair of 32-bit fields would
// have held: each coordinate the nearest single-precision value, however
// the call is inlined or vectorised around it.
TEST(Navigation, RoundedTo32HoldsTheStoredPointsValues)
{
    struct Case {
        Position in;
        Position rounded;
    };
    const Case cases[] = {
        {{50.123456789012, -1.98765432101}, {50.12345504760742, -1.9876543283462524}},
        {{-33.8688197, 151.2092955}, {-33.86882019042969, 151.20928955078125}},
        {{0.1, 0.2}, {0.10000000149011612, 0.20000000298023224}},
        {{50.5, -1.25}, {50.5, -1.25}},  // already 32-bit values stay as they are
    };
    for (const Case& c : cases) {
        const Position r = RoundedTo32(c.in);
        EXPECT_EQ(r.lat, c.rounded.lat);
        EXPECT_EQ(r.lon, c.rounded.lon);
        EXPECT_EQ(RoundedTo32(r), r);
    }
}

// Plane sailing: one minute of latitude is one nautical mile; the east
// distance becomes longitude with the cosine of the starting latitude.
TEST(OffsetPosition, FlatEarthOffsets)
{
    struct Case {
        const char* name;
        float lat, lon, east, north, newLat, newLon;
    };
    const Case cases[] = {
        {"60 nm north", 50, -1, 0, 60, 51, -1},
        {"60 nm east at 60N: cos 60 = 0.5", 60, 0, 60, 0, 60, 2},
        {"60 nm east at the equator", 0, 0, 60, 0, 0, 1},
        {"south and west", 10, 10, -30, -30, 9.5f, 10 - 0.5f / static_cast<float>(std::cos(10 * M_PI / 180))},
        {"across the antimeridian, not wrapped", 0, 179.9f, 12, 0, 0, 180.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Position p = OffsetPosition({c.lat, c.lon}, {c.east, c.north});
        EXPECT_NEAR(p.lat, c.newLat, 1e-5);
        EXPECT_NEAR(p.lon, c.newLon, 1e-4);
    }
}

TEST(CourseToComponents, Quadrants)
{
    struct Case {
        float bearing, east, north;
    };
    const Case cases[] = {{0, 0, 2}, {90, 2, 0}, {180, 0, -2}, {270, -2, 0}, {45, std::sqrt(2.0f), std::sqrt(2.0f)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bearing);
        const EastNorth v = CourseToComponents(c.bearing, 2);
        EXPECT_NEAR(v.east, c.east, 1e-5);
        EXPECT_NEAR(v.north, c.north, 1e-5);
    }
}

TEST(ComponentsToCourse, CourseByQuadrantAndAxis)
{
    struct Case {
        std::string_view name;
        float x, y, direction;
    };
    const Case cases[] = {
        {"north-east", 1, 1, 45},   {"south-east", 1, -1, 135}, {"south-west", -1, -1, 225},
        {"north-west", -1, 1, 315}, {"north", 0, 5, 0},         {"south", 0, -5, 180},
        {"east", 3, 0, 90},         {"west", -3, 0, 270},       {"zero vector", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_NEAR(ComponentsToCourse({c.x, c.y}), c.direction, 1e-4);
        const VectorPolar v = ComponentsToPolar({c.x, c.y});
        EXPECT_NEAR(v.directionDeg, c.direction, 1e-4);
        EXPECT_NEAR(v.magnitude, std::hypot(c.x, c.y), 1e-6);
    }
    const float justWestOfNorth = ComponentsToCourse({-1e-6f, 1.0f});
    EXPECT_GT(justWestOfNorth, 359.99f);
    EXPECT_LE(justWestOfNorth, 360.0f);
}

TEST(ComponentsToCourse, CourseToComponentsAndBack)
{
    EXPECT_NEAR(CourseToComponents(90, 2).east, 2, 1e-6);
    EXPECT_NEAR(CourseToComponents(90, 2).north, 0, 1e-6);
    EXPECT_NEAR(CourseToComponents(-90, 2).east, -2, 1e-6);
    EXPECT_NEAR(CourseToComponents(450, 2).east, 2, 1e-6);
    for (float d = -720; d <= 720; d += 7.5f) {
        SCOPED_TRACE(d);
        const EastNorth v = CourseToComponents(d, 3.5f);
        float back = ComponentsToCourse(v);
        float expected = std::fmod(d, 360.0f);
        if (expected < 0)
            expected += 360;
        float diff = std::fabs(back - expected);
        diff = std::min(diff, 360 - diff);
        EXPECT_LT(diff, 1e-3);
    }
}

TEST(Mercator, OrdinatesAndInverse)
{
    using namespace MathsFunctions;
    EXPECT_EQ(LatToMercatorSin(0.0f), 0.0f);
    EXPECT_NEAR(LatToMercator(0.0f), 0.0f, 1e-11);
    EXPECT_FLOAT_EQ(LatToMercator(50.0f), 1.0106832f);
    EXPECT_FLOAT_EQ(LatToMercatorSin(50.0f), 1.0106832f);
    EXPECT_FLOAT_EQ(LatToMercatorSin(-50.0f), -1.0106832f);
    EXPECT_NEAR(MercatorToLat(1.0106832f), 50.0f, 1e-5);
    EXPECT_FLOAT_EQ(MercatorToLat(1.0106832f), 49.999996f);
    EXPECT_FLOAT_EQ(Sinh(0.0f), 0.0f);
    EXPECT_NEAR(Sinh(1.0f), std::sinh(1.0), 1e-6);
    for (float lat = -80.0f; lat <= 80.0f; lat += 2.5f) {
        EXPECT_NEAR(LatToMercator(lat), LatToMercatorSin(lat), 2e-6) << lat;
        EXPECT_NEAR(MercatorToLat(LatToMercator(lat)), lat, 2e-5) << lat;
    }
}
