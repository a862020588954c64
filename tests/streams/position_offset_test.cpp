// Moving positions, splitting vectors and stepping times across midnight
// and the new year.
#include "streams/position_offset.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace GeoTiffChartDeclares;
using Streams::Geo::AddHours;
using Streams::Geo::DayTime;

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

TEST(AddHours, MidnightAndNewYear)
{
    struct Case {
        const char* name;
        DayTime from;
        double hours;
        DayTime to;
    };
    const Case cases[] = {
        {"same day", {10.0f, 100, 2026}, 1.5, {11.5f, 100, 2026}},
        {"midnight", {23.75f, 100, 2026}, 0.5, {0.25f, 101, 2026}},
        {"new year, common year", {23.5f, 365, 2026}, 1.0, {0.5f, 1, 2027}},
        {"day 366 of a leap year", {23.5f, 365, 2028}, 1.0, {0.5f, 366, 2028}},
        {"new year after a leap year", {23.5f, 366, 2028}, 1.0, {0.5f, 1, 2029}},
        {"back across the new year", {0.5f, 1, 2029}, -1.0, {23.5f, 366, 2028}},
        {"exactly 24 h", {6.0f, 59, 2027}, 24.0, {6.0f, 60, 2027}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DayTime t = AddHours(c.from, c.hours);
        EXPECT_NEAR(t.timeH, c.to.timeH, 1e-5);
        EXPECT_EQ(t.day, c.to.day);
        EXPECT_EQ(t.year, c.to.year);
    }
}
