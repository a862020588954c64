#include "ais/ais_cpa.h"
#include "core/own_ship_prediction.h"

#include "core/angles.h"
#include "core/config.h"
#include "core/navigation.h"
#include "core/program_state.h"

#include <cmath>

namespace AIS {


CpaResult CalculateCPA(float ownLat, float ownLon, float ownSogKn, float ownCogDeg, float targetLat,
                       float targetLon, float targetSogKn, float targetCogDeg)
{
    constexpr double k = Angles::kRadiansPerDegree;
    const CMQuorvel1::RangeAndBearing rb = CMQuorvel1::RangeBearing({ownLat, ownLon}, {targetLat, targetLon});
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

OwnPrediction PredictOwnShipPositions(float lat, float lon, float sogKn, float cogDeg, float intervalMin,
                                      const std::optional<Drift>& drift)
{
    OwnPrediction p{};
    p[0].Lat = lat;
    p[0].Lon = lon;
    for (int j = 1; j <= 6; ++j)
        p[static_cast<size_t>(j)] = DeadReckonPosition(lat, lon, intervalMin * j, sogKn, cogDeg, drift);
    return p;
}

}  // namespace AIS
