#pragma once
// A route dialog's point list made the current route (Route) at once: each
// point becomes a route point with the boat speed of the configuration and
// the manual true wind of the wind settings, every leg ends at the next point, and whatever was
// calculated for the old route (course over ground, stream steps, results)
// is thrown away as for every other route edit. No window is touched; the
// chart window brings its displays up to date afterwards.
#include "core/chart_view_state.h"
#include "core/config.h"
#include "core/route_state.h"
#include "exchange/gpx_waypoint.h"

#include <QString>
#include <QVector>

namespace RouteCommit {

struct LegSettings {
    float Speed = 0;          // knots through the water
    float WindSpeed = 0;      // knots
    float WindDirection = 0;  // degrees true
};
// config.BoatSpeed and the leading numbers of the wind settings' texts (0
// for a text without a number).
LegSettings SettingsNow(const ConfigRecord& config, const WindSettingsRecord& windSettings);

// The message shown when a list holds more points than a route can.
QString TooManyPointsText(qsizetype points);

// Replaces the route by `points` in order (none: no route). Refused (false,
// nothing changed) beyond kMaxRoutePoints points. A route of exactly two
// points sets the current leg to its one leg; the marked point goes to the
// last point (a route without points keeps the mark). The points take the
// boat speed of `config` and the wind of `windSettings` (SettingsNow); the
// mark and the animation are those of `chartView`.
bool CommitPoints(RouteState& route, const ConfigRecord& config, const WindSettingsRecord& windSettings,
                  ChartViewState& chartView, const QVector<GPXWaypoint>& points);

}  // namespace RouteCommit
