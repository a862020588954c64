#pragma once
// Editing the current route (RouteState::Route) at chart positions, without
// any window: adding, inserting, deleting and removing points, reversing and
// clearing. Every edit leaves each leg ending at the next point as stored,
// the last point without a leg, and the calculated passage discarded, and
// announces the change (RouteState::changed); `chartView` is the chart view
// whose animation goes with the passage. Ranges are nautical miles from
// CMQuorvel1::RangeBearing.
#include "core/chart_view_state.h"
#include "core/route_state.h"
#include "core/moment.h"
#include "core/navigation.h"
#include "core/route_records.h"

#include <QString>
#include <functional>
#include <optional>

namespace RouteEditing {

// Relinks the legs: leg i ends at Route[i + 1] (position and name); the last
// point has no leg (its destination 0, 0 and no end name).
void LinkLegs(RouteState& route);

// Throws away the calculated passage: the course over ground, the stream
// steps of the engine's lists are the caller's; every leg's calculated track
// (TrackCount 0), the marked calculated point and the shown results, and in
// `chartView` the animation's point and text.
void DiscardPassage(RouteState& route, ChartViewState& chartView);

// Index of the route point nearest `where`, the first of equals; none
// without points.
std::optional<int> NearestRoutePoint(RouteState& route, const CMQuorvel1::Position& where);

struct NewPoint {
    CMQuorvel1::Position Pos;  // taken to the route's 32 bits when added
    QString Name;          // a snapped waypoint's name, else empty
    float Speed = 0;       // the boat speed of the leg that starts here
    float WindSpeed = 0;   // knots
    float WindDirection = 0;
};

// Appends a point. Refused (false, nothing changed) when the route already
// holds kMaxRoutePoints points.
bool AddPoint(RouteState& route, ChartViewState& chartView, const NewPoint& p);

struct InsertResult {
    bool Inserted = false;
    bool Guessed = false;  // the two nearest points were not neighbours
    int Index = -1;        // where the new point now is
};
// Inserts a point at `where` between the two route points nearest it. When
// they are not neighbours the point goes after the nearest one, or, when
// the nearest is the last, between the last two. Needs two points; refused
// at kMaxRoutePoints.
InsertResult InsertPoint(RouteState& route, ChartViewState& chartView, const CMQuorvel1::Position& where, float speed);

// The route point Delete acts on: the marked one (`marked`, when it is a
// point of the route), else the nearest within `searchCircleNm`; none when
// no point lies there.
std::optional<int> PointToDelete(RouteState& route, const CMQuorvel1::Position& where, std::optional<int> marked,
                                 float searchCircleNm);
// Removes point `index`; false when there is no such point.
bool DeletePoint(RouteState& route, ChartViewState& chartView, int index);
// Backspace: removes the last point; false on an empty route.
bool RemoveLastPoint(RouteState& route, ChartViewState& chartView);

// A whole route committed at once (a route dialog or a route file): refused
// (false, nothing changed) beyond kMaxRoutePoints points; else it becomes
// the route, its legs linked and any passage discarded.
bool ReplaceRoute(RouteState& route, ChartViewState& chartView, const QVector<RouteLeg>& points);

// The route in the opposite order. Each point keeps its name, speed and
// wind; the destinations and end names follow the new order.
void ReverseRoute(RouteState& route, ChartViewState& chartView);

// No route: Route, the per-point labels and the course over ground emptied,
// every route.LegWinds entry the given manual wind, CurrentLeg cleared.
void ClearRoute(RouteState& route, ChartViewState& chartView, float manualWindSpeed, float manualWindDirection);

// The wind of the wind data at a position and time; none when the data does
// not cover it. The chart window hands in the wind subsystem's lookup
// (SmartMet::ForecastWindAt).
struct WindFound {
    float Speed = 0;
    float Direction = 0;
};
using WindLookup = std::function<std::optional<WindFound>(const CMQuorvel1::Position& where, const Moment& at)>;

struct WindRecompute {
    float LastGoodSpeed = 0;   // in: the last good wind; out: the last one found
    float LastGoodDirection = 0;
    bool CoverageMissed = false;  // some point took the last good wind
    // When set, an uncovered point's route.LegWinds entry takes this wind (the
    // hand-entered wind of the wind source command) while the route keeps
    // the last good wind.
    std::optional<WindFound> LegWindOnMiss;
};
// Looks the wind up again at every point for the time the vessel reaches
// it from `start` (the selected time), each leg at its own
// speed Route[i - 1].Speed. A point that cannot be timed (past a leg of
// speed 0) or that the data does not cover takes the last good wind (in
// route.LegWinds LegWindOnMiss when given). Point i's wind goes to Route[i] and
// route.LegWinds[i]. Without a lookup (`windAt` empty) every point takes the last
// good wind.
void RecomputeWinds(RouteState& route, const Moment& start, const WindLookup& windAt, WindRecompute& w);

}  // namespace RouteEditing
