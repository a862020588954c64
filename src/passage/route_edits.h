#pragma once
// The route calculator windows' edits of the current route: one leg
// corrected, one speed for every leg, the route reversed, the start taken
// from the GPS. Each works on the route given (the program passes Route)
// and says why it refused, changing nothing then.
#include "core/config.h"
#include "core/navigation.h"
#include "core/route_records.h"

#include <QString>

namespace Passage {

struct LegEntry {
    QString startLat, startLon, startName;
    QString destLat, destLon, destName;
    QString speed;  // its leading number; none reads as 0
};

// Leg `leg` (from 0) takes the typed positions, names and speed; the next
// point moves to the destination and takes its name. Refused with "Error -
// Latitude entry" or "Error - Longitude entry" for a coordinate that does
// not read as one (0 degrees is a real position).
QString AcceptLeg(QVector<RouteLeg>& route, int leg, const LegEntry& entry);

// Every leg takes the speed (its leading number); the last point keeps
// its own. False for a speed of 0 or none.
bool ApplySpeedToAllLegs(QVector<RouteLeg>& route, const QString& speedText);

// The points in the opposite order, each with its position, name and wind;
// leg k takes the speed of the leg it reverses and the last point keeps its
// speed, so that reversing twice restores the route. Destinations and end
// names follow the new order; leeway sides and calculated fields are
// cleared. The per-point winds `legWinds` (the route owner's LegWinds), when
// given, follow the points.
void ReverseCalculatorRoute(QVector<RouteLeg>& route, std::array<LegWind, kLegWindCount>* legWinds = nullptr);

// The first point moves to the GPS position; with `useSog` every point
// takes the GPS speed over ground. Refused with "No GPS fix" while there is
// none.
QString UseGpsForStart(QVector<RouteLeg>& route, bool fixValid, const CMQuorvel1::Position& gps, bool useSog, float sogKn);

}  // namespace Passage
