#pragma once
// Routes for the passage tests, made through the route model.
#include "core/chart_view_state.h"
#include "core/route_records.h"
#include "routes/route_editing.h"

#include <QString>
#include <QVector>

namespace PassageFixtures {

struct Pt {
    float lat, lon;
    const char* name;
    float speed;
};

// The points become the program's Route through the route model (legs
// linked to the next point).
inline QVector<RouteLeg> MakeRoute(std::initializer_list<Pt> pts)
{
    QVector<RouteLeg> r;
    for (const Pt& p : pts) {
        RouteLeg leg;
        leg.Start = {p.lat, p.lon};
        leg.StartName = QString::fromLatin1(p.name);
        leg.Speed = p.speed;
        r << leg;
    }
    RouteState route;
    ChartViewState shown;  // the chart view the edit resets, not wanted here
    RouteEditing::ReplaceRoute(route, shown, r);
    return route.Route;
}

}  // namespace PassageFixtures
