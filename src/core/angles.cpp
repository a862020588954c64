#include "core/angles.h"

#include <cmath>

namespace Angles {

double Wrap360(double deg)
{
    if (!std::isfinite(deg))
        return deg;
    double r = std::fmod(deg, 360.0);
    if (r < 0.0)
        r += 360.0;
    // A tiny negative angle can come back as 360 after the addition.
    if (r >= 360.0 || r == 0.0)
        r = 0.0;
    return r;
}

double Wrap180(double deg)
{
    if (!std::isfinite(deg))
        return deg;
    double r = Wrap360(deg);
    if (r > 180.0)
        r -= 360.0;
    return r;
}

double TurnsAbove(double deg, double least)
{
    if (!std::isfinite(deg) || !std::isfinite(least))
        return deg;
    // Whole turns added one at a time, so that the sum is what a hand
    // count of turns gives, bit for bit.
    while (deg <= least)
        deg += 360.0;
    return deg;
}

}  // namespace Angles
