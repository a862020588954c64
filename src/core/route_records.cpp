#include "core/route_records.h"

#include "core/navigation.h"

void CalculationLists::ClearDisplayed()
{
    CogPoints.clear();
    StreamSteps.clear();
}

namespace RouteFigures {

int RoutePointCount(const QVector<RouteLeg>& route)
{
    return static_cast<int>(route.size());
}

int RouteLegCount(const QVector<RouteLeg>& route)
{
    return route.size() > 1 ? static_cast<int>(route.size()) - 1 : 0;
}

QList<LatLonPoint> RoutePoints(const QVector<RouteLeg>& route)
{
    QList<LatLonPoint> points;
    points.reserve(route.size());
    for (const RouteLeg& leg : route)
        points.append(leg.Start.ToLatLonPoint());
    return points;
}

float RouteLength(const QVector<RouteLeg>& route)
{
    return CMQuorvel1::RouteDistance(RoutePoints(route));
}

}  // namespace RouteFigures
