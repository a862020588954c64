/*
 * Converts between rectangular components and bearings. ComponentsToDirection picks a quadrant
 * from the signs of x and y and adds an arctangent to that quadrant's base angle.
 * ComponentsToVector adds the magnitude, and DirectionToComponents hands the conversion to the
 * core's CourseToOffsets.
 */
#include "tides/vector_components.h"

#include "core/navigation.h"

#include <cmath>

namespace CMQuorvel1 {

float ComponentsToDirection(float x, float y)
{
    const double dx = x;
    const double dy = y;
    double rad = 0.0;
    // Example: (1, -1) takes the dy < 0 branch, giving π/2 + atan(1) = 3π/4, which is 135°.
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
        rad = dy < 0 ? double(float(kPi)) : 0.0;
    }
    return float(rad * kDegreesPerRadian);
}

VectorPolar ComponentsToVector(float x, float y)
{
    VectorPolar v;
    v.magnitude = float(std::sqrt(double(y) * y + double(x) * x));
    v.directionDeg = ComponentsToDirection(x, y);
    return v;
}

VectorXY DirectionToComponents(float directionDeg, float magnitude)
{
    const Offsets o = CourseToOffsets(directionDeg, magnitude);
    return {o.eastNm, o.northNm};
}

}  // namespace CMQuorvel1
