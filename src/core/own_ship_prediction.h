#pragma once
// Where the own vessel will be: entry 0 the present GPS position, entries 1
// to 6 the positions reached after 1 to 6 look-ahead intervals at the
// present course and speed (with the tidal drift when streams are used).
// The instruments' owner (ais/instruments_state.h) holds it; the chart
// draws it.
#include "core/navigation.h"

#include <array>

struct PositionFix {
    // At 32-bit precision. An entry whose latitude is exactly 0 holds no
    // position (the entries after the last one reached, or all of them
    // before the first fix).
    CMQuorvel1::Position Pos;
    float Time = 0;  // time of day, decimal hours

    bool operator==(const PositionFix&) const = default;
};

inline constexpr int kOwnShipPredictionCount = 7;  // entries 0 to 6

using OwnShipPredictionArray = std::array<PositionFix, kOwnShipPredictionCount>;
