#pragma once
// The stream of one tidal diamond at one time, and the day of such steps
// the diamond windows graph and list.
#include <cstdint>

struct DiamondStep {
    float Rate = 0;       // knots
    float Direction = 0;  // degrees true, towards which the stream sets
    int16_t Hour = 0;     // hour relative to high water, -6 to +6

    bool operator==(const DiamondStep&) const = default;
};
inline constexpr int kDiamondStepCount = 144;  // a day every 10 minutes, 00:00 at 0
