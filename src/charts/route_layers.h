#pragma once
// The route and the last passage calculation over the chart:
// - the route points: the start in red, every other point in blue, each
//   with its name (or "Start" for a start without one, "Waypoint n", n
//   counted from 1 at the start, for another point without one);
// - the legs: a black line from each point to the end of its leg;
// - the course over ground of the last calculation, a marker every sixth
//   step, and the animation's point with its read-out;
// - the calculated track of each leg (its stream-only construction line,
//   entries 0 to TrackCount) and its miss to the leg's destination.
//
// Route holds exactly its points: Route[0] is the start and leg i runs from
// Route[i] to its end (LastGood), which is Route[i + 1] or,
// after a calculation that could not reach it, the last good point.
// A point is drawn only when it lies strictly inside the current chart
// (an edge is outside); lines are clipped to the chart image.
#include "charts/overlay_pipeline.h"
#include "core/navigation.h"
#include "core/route_state.h"
#include "core/chart_view_state.h"
#include "core/config.h"

#include <functional>

namespace RouteLayers {

// The wind symbol at a route point (its position, the wind's true
// direction), drawn while the configuration's ShowWindOverRoute is on. The
// wind layer's code makes it (WindLayer::RoutePointWind); nothing is drawn
// without it.
using WindAtPoint =
    std::function<void(ChartOverlays::PaintContext&, const CMQuorvel1::Position& at, float windDirection)>;

// Each draws from `route` in the styles of the configuration `config` (the
// animation's read-out and the vectors' switch from `chartView`) and
// changes nothing in any. A point's name keeps clear of its circle, and
// `windAtPoint` draws the wind at each point.
void DrawRoute(ChartOverlays::PaintContext& ctx, const RouteState& route, const ConfigRecord& config,
               const WindAtPoint& windAtPoint = {});
// Marks the circles DrawRoute draws in the repaint's label space, so that
// no label lies over a route point.
void BlockRoutePoints(ChartOverlays::PaintContext& ctx, const RouteState& route);
void DrawRouteConnections(ChartOverlays::PaintContext& ctx, const RouteState& route);
void DrawCOG(ChartOverlays::PaintContext& ctx, const RouteState& route, const ConfigRecord& config,
             const ChartViewState& chartView);
void DrawRouteResults(ChartOverlays::PaintContext& ctx, const RouteState& route, const ChartViewState& chartView);

// A point's name trimmed of blanks; without one, "Start" for the first
// point and "Waypoint " and its number counted from 1 at the start for
// another.
QString RoutePointLabel(qsizetype index, const QString& name);

// Installs the drawers of the route, leg, course-over-ground and
// course-to-steer layers of `route` into `map`, and the route points' room
// in the label space; they draw in the styles `config` (the settings'
// Config) holds at each repaint, the route's points with `windAtPoint`.
// `route`, `config` and `chartView` outlive them.
void InstallRouteLayers(ChartOverlays::ChartMap& map, const RouteState& route, const ConfigRecord& config,
                        const ChartViewState& chartView, WindAtPoint windAtPoint = {});

}  // namespace RouteLayers
