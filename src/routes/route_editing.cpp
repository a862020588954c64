#include "routes/route_editing.h"

#include "core/config.h"
#include "core/dates.h"
#include "core/navigation.h"

#include <cmath>

namespace RouteEditing {


namespace {

float rangeTo(const RouteLeg& leg, const CMQuorvel1::Position& where)
{
    return CMQuorvel1::RangeBearing(leg.Start, where).rangeNm;
}

// Every edit ends alike: the legs follow the points and no calculated
// point of the old route stays on the chart.
void finishEdit(RouteState& route, ChartViewState& chartView)
{
    LinkLegs(route);
    DiscardPassage(route, chartView);
}

}  // namespace

void LinkLegs(RouteState& route)
{
    for (qsizetype i = 0; i < route.Route.size(); ++i) {
        RouteLeg& leg = route.Route[i];
        if (i + 1 < route.Route.size()) {
            const RouteLeg& next = route.Route[i + 1];
            leg.LastGood = next.Start;
            leg.EndName = next.StartName;
            leg.EndSet = true;
        } else {
            leg.LastGood = {};
            leg.EndName.clear();
            leg.EndSet = false;
        }
    }
}

void DiscardPassage(RouteState& route, ChartViewState& chartView)
{
    route.CogPoints.clear();
    for (RouteLeg& leg : route.Route) {
        leg.TrackCount = 0;
        leg.PassageTime = 0;
        leg.DestinationReached = false;
    }
    route.SetCogIndex(0);
    chartView.AnimIndex = 0;
    chartView.AnimationText.clear();
    route.SetResultsShown(false);
    route.Announce();
}

std::optional<int> NearestRoutePoint(RouteState& route, const CMQuorvel1::Position& where)
{
    std::optional<int> best;
    float bestRange = 0;
    for (qsizetype i = 0; i < route.Route.size(); ++i) {
        const float r = rangeTo(route.Route[i], where);
        if (!best || r < bestRange) {
            best = static_cast<int>(i);
            bestRange = r;
        }
    }
    return best;
}

bool AddPoint(RouteState& route, ChartViewState& chartView, const NewPoint& p)
{
    if (route.Route.size() >= kMaxRoutePoints)
        return false;
    RouteLeg leg;
    leg.Start = CMQuorvel1::RoundedTo32(p.Pos);
    leg.StartName = p.Name;
    leg.Speed = p.Speed;
    leg.WindSpeed = p.WindSpeed;
    leg.WindDirection = p.WindDirection;
    leg.StartSet = true;
    leg.FirstLeg = route.Route.isEmpty();
    route.Route.append(leg);
    const qsizetype i = route.Route.size() - 1;
    route.LegWinds[i].WindSpeed = p.WindSpeed;
    route.LegWinds[i].WindDirection = p.WindDirection;
    finishEdit(route, chartView);
    return true;
}

InsertResult InsertPoint(RouteState& route, ChartViewState& chartView, const CMQuorvel1::Position& where, float speed)
{
    InsertResult result;
    const int n = static_cast<int>(route.Route.size());
    if (n < 2 || n >= kMaxRoutePoints)
        return result;
    const int nearest = *NearestRoutePoint(route, where);
    std::optional<int> second;
    float secondRange = 0;
    for (int i = 0; i < n; ++i) {
        if (i == nearest)
            continue;
        const float r = rangeTo(route.Route[i], where);
        if (!second || r < secondRange) {
            second = i;
            secondRange = r;
        }
    }
    int other = *second;
    if (std::abs(other - nearest) != 1) {
        result.Guessed = true;
        // The point after the nearest; after the last there is none, so the
        // new point goes between the last two.
        other = nearest + 1 < n ? nearest + 1 : nearest - 1;
    }
    const int at = std::max(nearest, other);
    RouteLeg leg;
    leg.Start = CMQuorvel1::RoundedTo32(where);
    leg.Speed = speed;
    leg.StartSet = true;
    route.Route.insert(at, leg);
    // The per-point winds move with their points.
    for (int i = static_cast<int>(route.Route.size()) - 1; i > at; --i)
        route.LegWinds[i] = route.LegWinds[i - 1];
    route.LegWinds[at] = LegWind{};
    finishEdit(route, chartView);
    result.Inserted = true;
    result.Index = at;
    return result;
}

std::optional<int> PointToDelete(RouteState& route, const CMQuorvel1::Position& where, std::optional<int> marked,
                                 float searchCircleNm)
{
    if (marked && *marked >= 0 && *marked < route.Route.size())
        return marked;
    const std::optional<int> nearest = NearestRoutePoint(route, where);
    if (nearest && rangeTo(route.Route[*nearest], where) < searchCircleNm)
        return nearest;
    return std::nullopt;
}

bool DeletePoint(RouteState& route, ChartViewState& chartView, int index)
{
    if (index < 0 || index >= route.Route.size())
        return false;
    route.Route.remove(index);
    for (int i = index; i + 1 < kLegWindCount; ++i)
        route.LegWinds[i] = route.LegWinds[i + 1];
    if (!route.Route.isEmpty())
        route.Route[0].FirstLeg = true;
    finishEdit(route, chartView);
    return true;
}

bool RemoveLastPoint(RouteState& route, ChartViewState& chartView)
{
    if (route.Route.isEmpty())
        return false;
    return DeletePoint(route, chartView, static_cast<int>(route.Route.size()) - 1);
}

bool ReplaceRoute(RouteState& route, ChartViewState& chartView, const QVector<RouteLeg>& points)
{
    if (points.size() > kMaxRoutePoints)
        return false;
    route.Route = points;
    for (qsizetype i = 0; i < route.Route.size(); ++i)
        route.Route[i].FirstLeg = i == 0;
    finishEdit(route, chartView);
    return true;
}

void ReverseRoute(RouteState& route, ChartViewState& chartView)
{
    const int n = static_cast<int>(route.Route.size());
    std::reverse(route.Route.begin(), route.Route.end());
    std::reverse(route.LegWinds.begin(), route.LegWinds.begin() + n);
    for (int i = 0; i < n; ++i)
        route.Route[i].FirstLeg = i == 0;
    finishEdit(route, chartView);
}

void ClearRoute(RouteState& route, ChartViewState& chartView, float manualWindSpeed, float manualWindDirection)
{
    route.Route.clear();
    DiscardPassage(route, chartView);
    for (LegWind& w : route.LegWinds) {
        w.WindSpeed = manualWindSpeed;
        w.WindDirection = manualWindDirection;
    }
    for (QString& label : route.LegLabels)
        label.clear();
    route.CurrentLeg.Start = {};
    route.CurrentLeg.FirstLeg = false;
    route.CurrentLeg.StartSet = false;
    route.CurrentLeg.EndSet = false;
    route.Announce();
}

void RecomputeWinds(RouteState& route, const Moment& start, const WindLookup& windAt, WindRecompute& w)
{
    double elapsedH = 0;
    bool timed = true;
    for (qsizetype i = 0; i < route.Route.size(); ++i) {
        if (i > 0 && timed) {
            const float speed = route.Route[i - 1].Speed;
            if (speed > 0)
                elapsedH += rangeTo(route.Route[i - 1], route.Route[i].Start) / speed;
            else
                timed = false;  // nothing reaches the points past a leg of speed 0
        }
        std::optional<WindFound> found;
        if (timed && windAt) {
            const auto at = CMQuorvel1::AddHoursToTime(start, static_cast<float>(elapsedH));
            found = windAt(route.Route[i].Start, at.end);
        }
        if (found) {
            w.LastGoodSpeed = found->Speed;
            w.LastGoodDirection = found->Direction;
        } else {
            w.CoverageMissed = true;
        }
        route.Route[i].WindSpeed = w.LastGoodSpeed;
        route.Route[i].WindDirection = w.LastGoodDirection;
        if (i >= kLegWindCount)
            continue;
        const bool userWind = !found && w.LegWindOnMiss;
        route.LegWinds[i].WindSpeed = userWind ? w.LegWindOnMiss->Speed : w.LastGoodSpeed;
        route.LegWinds[i].WindDirection = userWind ? w.LegWindOnMiss->Direction : w.LastGoodDirection;
    }
    route.Announce();
}

}  // namespace RouteEditing
