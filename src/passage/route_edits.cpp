/*
 * Edits the calculator's route in place while keeping neighbouring points consistent: a point's
 * LastGood and EndName mirror the next point's Start and StartName. Every refusal returns before
 * anything is written. Reversing reorders the points and their winds, remaps the speeds and wipes
 * all calculated results.
 */
#include "passage/route_edits.h"

#include "core/config.h"
#include "core/position_text.h"

#include <algorithm>

namespace Passage {

namespace {

// Leaves no trace of an earlier passage, including leeway sides, which are tied to the old
// direction of travel.
void ClearCalculated(RouteLeg& leg)
{
    leg.LeewaySide = 0;
    leg.CourseToSteer = 0;
    leg.TrackCount = 0;
    leg.PassageTime = 0;
    leg.DestinationReached = false;
    leg.ConstructionTrack.fill(LatLonPoint{});
    leg.CogTrack.fill(LatLonPoint{});
}

}  // namespace

QString AcceptLeg(QVector<RouteLeg>& route, int leg, const LegEntry& entry)
{
    // The leg must have a following point to end at.
    if (leg < 0 || leg + 1 >= route.size())
        return QStringLiteral("No such leg");
    // All four coordinates are read before anything is stored, so a refusal leaves the route
    // untouched.
    const auto startLat = CMQuorvel1::ParseLatitude(entry.startLat);
    if (!startLat.ok())
        return QStringLiteral("Error - Latitude entry");
    const auto startLon = CMQuorvel1::ParseLongitude(entry.startLon);
    if (!startLon.ok())
        return QStringLiteral("Error - Longitude entry");
    const auto destLat = CMQuorvel1::ParseLatitude(entry.destLat);
    if (!destLat.ok())
        return QStringLiteral("Error - Latitude entry");
    const auto destLon = CMQuorvel1::ParseLongitude(entry.destLon);
    if (!destLon.ok())
        return QStringLiteral("Error - Longitude entry");
    RouteLeg& k = route[leg];
    k.StartName = entry.startName;
    k.EndName = entry.destName;
    k.Start = {*startLat.value, *startLon.value};
    k.LastGood = {*destLat.value, *destLon.value};
    k.Speed = CMQuorvel1::LeadingNumber(entry.speed).value_or(0.0f);
    // The next point's Start and StartName are moved to this leg's destination and name.
    RouteLeg& next = route[leg + 1];
    next.Start = k.LastGood;
    next.StartName = k.EndName;
    // The leg before ends where this one now starts; its end name stays.
    if (leg > 0) {
        route[leg - 1].LastGood = k.Start;
    }
    return {};
}

bool ApplySpeedToAllLegs(QVector<RouteLeg>& route, const QString& speedText)
{
    const float v = CMQuorvel1::LeadingNumber(speedText).value_or(0.0f);
    // Text with no leading number reads as 0 and is refused just like "0".
    if (v == 0.0f)
        return false;
    for (qsizetype k = 0; k + 1 < route.size(); ++k)
        route[k].Speed = v;
    return true;
}

void ReverseCalculatorRoute(QVector<RouteLeg>& route, std::array<LegWind, kLegWindCount>* legWinds)
{
    const int n = static_cast<int>(route.size());
    if (n == 0)
        return;
    // The speeds are copied before the reverse, because leg speeds must be remapped by the old
    // indices.
    QVector<float> speeds(n);
    for (int k = 0; k < n; ++k)
        speeds[k] = route[k].Speed;
    std::reverse(route.begin(), route.end());
    if (legWinds)
        std::reverse(legWinds->begin(), legWinds->begin() + std::min<int>(n, static_cast<int>(legWinds->size())));
    // New leg k is old leg n - 2 - k run backwards; the last point keeps
    // the speed it had.
    for (int k = 0; k + 1 < n; ++k)
        route[k].Speed = speeds[n - 2 - k];
    route[n - 1].Speed = speeds[n - 1];
    for (int k = 0; k < n; ++k) {
        RouteLeg& p = route[k];
        p.FirstLeg = k == 0;
        ClearCalculated(p);
        if (k + 1 < n) {
            p.EndName = route[k + 1].StartName;
            p.LastGood = route[k + 1].Start;
            p.EndSet = true;
        } else {
            p.EndName.clear();
            p.LastGood = {};
            p.EndSet = false;
        }
    }
}

QString UseGpsForStart(QVector<RouteLeg>& route, bool fixValid, const CMQuorvel1::Position& gps, bool useSog, float sogKn)
{
    if (!fixValid)
        return QStringLiteral("No GPS fix");
    // An empty route is accepted with no change.
    if (route.isEmpty())
        return {};
    const LatLonPoint start = gps.ToLatLonPoint();
    route[0].Start = start;
    if (useSog)
        for (RouteLeg& p : route)
            p.Speed = sogKn;
    return {};
}

}  // namespace Passage
