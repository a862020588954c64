#include "tides/vector_components.h"

#include <cmath>

namespace CMQuorvel1 {

namespace {
constexpr double kPi = 3.14159265358598;
constexpr double kRadToDeg = 57.29577951;
}  // namespace

float ComponentsToDirection(float x, float y)
{
    const double dx = x;
    const double dy = y;
    double rad = 0.0;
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
    return float(rad * kRadToDeg);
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
    const float rad = float((2.0 * double(directionDeg) / 360.0) * kPi);
    return {float(magnitude * std::sin(double(rad))), float(magnitude * std::cos(double(rad)))};
}

}  // namespace CMQuorvel1
