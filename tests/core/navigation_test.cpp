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
        const RangeAndBearing r = RangeBearing(c.lat1, c.lon1, c.lat2, c.lon2);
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
        return RangeBearing(50.0f, -1.0f, 50.0f + dLat, -1.0f + dLon).bearingTrueDeg;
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
    const float ab = RangeBearing(a.Lat, a.Lon, b.Lat, b.Lon).rangeNm;
    const float bc = RangeBearing(b.Lat, b.Lon, c.Lat, c.Lon).rangeNm;
    EXPECT_FLOAT_EQ(RouteDistance({a, b, c}), ab + bc);
    EXPECT_NEAR(RouteDistance({a, b, c}), 60.0f + 37.76f, 0.01f);
}

TEST(Navigation, OffsetsAndPositions)
{
    const Offsets east = CourseToOffsets(90, 2);
    EXPECT_NEAR(east.eastNm, 2.0f, 1e-6);
    EXPECT_NEAR(east.northNm, 0.0f, 1e-6);
    const Offsets sw = CourseToOffsets(225, 1);
    EXPECT_NEAR(sw.eastNm, -0.7071068f, 1e-6);
    EXPECT_NEAR(sw.northNm, -0.7071068f, 1e-6);
    const Offsets wrapped = CourseToOffsets(-135, 1);
    EXPECT_NEAR(wrapped.eastNm, -0.7071068f, 1e-6);
    EXPECT_NEAR(wrapped.northNm, -0.7071068f, 1e-6);

    const LatLonPoint p = OffsetPosition(60, 0, 1, 0);
    EXPECT_FLOAT_EQ(p.Lat, 60.0f);
    EXPECT_NEAR(p.Lon, 1.0f / 30.0f, 1e-6);
    const LatLonPoint q = OffsetPosition(50, -1, 0, -30);
    EXPECT_FLOAT_EQ(q.Lat, 49.5f);
    EXPECT_FLOAT_EQ(q.Lon, -1.0f);
    EXPECT_DOUBLE_EQ(DegToRad(180.0f), std::numbers::pi);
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
