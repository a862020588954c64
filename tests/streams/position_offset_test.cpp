// Moving positions, splitting vectors and stepping times across midnight
// and the new year.
#include "streams/position_offset.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace GeoTiffChartDeclares;

// Each case moves a position on a flat earth, where one degree of latitude is 60 nm and a degree
// of longitude is 60 nm times the cosine of the latitude. At 60 N, 60 nm east is 60 / (60 × 0.5) =
// 2 degrees. 12 nm east at the equator adds 0.2 degrees, so 179.9 becomes 180.1 with no wrap to
// -179.9.
TEST(MovePosition, FlatEarthOffsets)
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
        const MovedPosition p = MovePosition(c.lat, c.lon, c.east, c.north);
        EXPECT_NEAR(p.lat, c.newLat, 1e-5);
        EXPECT_NEAR(p.lon, c.newLon, 1e-4);
    }
}

// Bearings run clockwise from north, so east is rate × sin and north is rate × cos. At 45 degrees
// and rate 2, each part is 2 × 0.7071 = √2.
TEST(BearingToComponents, Quadrants)
{
    struct Case {
        float bearing, east, north;
    };
    const Case cases[] = {{0, 0, 2}, {90, 2, 0}, {180, 0, -2}, {270, -2, 0}, {45, std::sqrt(2.0f), std::sqrt(2.0f)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bearing);
        const Components v = BearingToComponents(c.bearing, 2);
        EXPECT_NEAR(v.east, c.east, 1e-5);
        EXPECT_NEAR(v.north, c.north, 1e-5);
    }
}

