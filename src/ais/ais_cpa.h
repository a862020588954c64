#pragma once
// Closest point of approach of a target to the own vessel.
//
// CPA by the relative motion in a local plane (nautical miles east and north
// of the own vessel): with r the target's position relative to ours and v
// its velocity relative to ours, TCPA = -(r.v)/|v|^2 and CPA = |r + v TCPA|.
#include "core/navigation.h"

namespace AIS {

inline constexpr float kCpaOpening = -12.0f;   // the range is not closing
inline constexpr float kTcpaOpening = -1.0f;

struct CpaResult {
    double cpaNm = kCpaOpening;
    double tcpaH = kTcpaOpening;
    bool closing() const { return cpaNm >= 0.0 && tcpaH >= 0.0; }
};

// Degrees, knots, degrees true. A range that is not closing (equal
// velocities included) gives CPA -12 and TCPA -1. A target heading straight
// at us gives CPA 0 even when rounding takes the square below zero.
CpaResult CalculateCPA(const CMQuorvel1::Position& own, float ownSogKn, float ownCogDeg,
                       const CMQuorvel1::Position& target, float targetSogKn, float targetCogDeg);

}  // namespace AIS
