#pragma once
// What a timing of the route gives, the route calculation's
// (route_calculation.h) and the dive trip's (dive_route.h) alike: the
// results text, the history lines, the chart's leg list, the caption's
// summary, and the legs whose destination was not achieved.
#include "core/route_records.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace Passage {

struct UnreachedLeg {
    int leg = 0;        // from 1
    float cpaNm = 0;    // closest approach to its destination
};

struct RouteCalculationOutput {
    QStringList results;       // the whole results text
    QStringList history;       // the five header lines
    QString legListText;       // the chart leg list's closed text
    QStringList legListItems;  // the chart leg list's items
    QString statusText;        // the route summary of the caption
    float routeLengthNm = 0;
    float totalTimeH = 0;
    float effectiveSpeedKn = 0;
    QVector<UnreachedLeg> unreached;
    // The single message naming every leg not achieved; empty when all were.
    QString UnreachedMessage() const;
};

// Steps of one leg at most: a leg's stored track holds kLegTrackPoints.
inline constexpr int kMaxLegSteps = kLegTrackPoints - 1;

}  // namespace Passage
