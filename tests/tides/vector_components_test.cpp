/*
 * Checks the conversions between east and north components and a compass direction with a
 * magnitude. Directions run clockwise from north, with y as north and x as east, and lie from 0 to
 * 360; a zero vector reads 0. A direction taken to components and back must return the same
 * bearing modulo 360.
 */
#include "tides/vector_components.h"

#include <gtest/gtest.h>
#include <cmath>
#include <string_view>

using namespace CMQuorvel1;

TEST(VectorComponents, DirectionByQuadrantAndAxis)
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
        EXPECT_NEAR(ComponentsToDirection(c.x, c.y), c.direction, 1e-4);
        const VectorPolar v = ComponentsToVector(c.x, c.y);
        EXPECT_NEAR(v.directionDeg, c.direction, 1e-4);
        EXPECT_NEAR(v.magnitude, std::hypot(c.x, c.y), 1e-6);
    }
    // A component a hair west of north must give almost 360, never a small negative value.
    const float justWestOfNorth = ComponentsToDirection(-1e-6f, 1.0f);
    EXPECT_GT(justWestOfNorth, 359.99f);
    EXPECT_LE(justWestOfNorth, 360.0f);
}

TEST(VectorComponents, DirectionToComponentsAndBack)
{
    // A direction of 90 degrees points along x, and -90 and 450 are taken modulo a full turn.
    EXPECT_NEAR(DirectionToComponents(90, 2).x, 2, 1e-6);
    EXPECT_NEAR(DirectionToComponents(90, 2).y, 0, 1e-6);
    EXPECT_NEAR(DirectionToComponents(-90, 2).x, -2, 1e-6);
    EXPECT_NEAR(DirectionToComponents(450, 2).x, 2, 1e-6);
    for (float d = -720; d <= 720; d += 7.5f) {
        SCOPED_TRACE(d);
        const VectorXY v = DirectionToComponents(d, 3.5f);
        float back = ComponentsToDirection(v.x, v.y);
        float expected = std::fmod(d, 360.0f);
        if (expected < 0)
            expected += 360;
        float diff = std::fabs(back - expected);
        // The difference is folded across the 0/360 seam, so 359.9995 against 0 counts as close.
        diff = std::min(diff, 360 - diff);
        EXPECT_LT(diff, 1e-3);
    }
}
