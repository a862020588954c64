#include "ais/ais_cpa.h"

#include "core/angles.h"

#include <cmath>

namespace AIS {

CpaResult CalculateCPA(const CMQuorvel1::Position& own, float ownSogKn, float ownCogDeg,
                       const CMQuorvel1::Position& target, float targetSogKn, float targetCogDeg)
{
    constexpr double k = Angles::kRadiansPerDegree;
    const CMQuorvel1::RangeAndBearing rb = CMQuorvel1::RangeBearing(own, target);
    const double range = rb.rangeNm;
    const double n = range * std::cos(rb.bearingTrueDeg * k);
    const double e = range * std::sin(rb.bearingTrueDeg * k);
    const double vn = targetSogKn * std::cos(targetCogDeg * k) - ownSogKn * std::cos(ownCogDeg * k);
    const double ve = targetSogKn * std::sin(targetCogDeg * k) - ownSogKn * std::sin(ownCogDeg * k);
    const double d = e * ve + n * vn;
    CpaResult r;
    if (!(d < 0.0))
        return r;  // opening, or equal velocities (NaN input falls here too)
    const double v2 = ve * ve + vn * vn;
    const double c = range * range - d * d / v2;
    // c is never below 0 in exact arithmetic: a target heading straight at
    // us is at CPA 0, never "no CPA".
    r.cpaNm = c > 0.0 ? std::sqrt(c) : 0.0;
    r.tcpaH = -d / v2;
    return r;
}

}  // namespace AIS
