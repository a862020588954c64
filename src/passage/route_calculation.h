#pragma once
// The passage of a route through the tidal streams, leg by leg: each leg
// starts when the one before arrived; the course to steer (magnetic, with
// leeway), leg times, ranges, bearings and speeds over ground become the
// results text, the chart's leg-list items and the history lines; each
// leg's course, time and construction track are stored in the route. A leg
// whose destination cannot be achieved moves the next route point to the
// last point reached and the next leg starts there.
#include "core/config.h"
#include "core/navigation.h"
#include "core/route_records.h"
#include "core/route_state.h"
#include "passage/passage_texts.h"
#include "passage/route_output.h"
#include "streams/passage_engine.h"
#include "streams/selected_time.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

class TidalModelState;

namespace Passage {

struct RouteCalculationInput {
    Moment departure;
    float variationDeg = 0;    // east positive
    bool leewayChecked = false;
    float leewayDeg = 0;
    // The reference ports' high and low waters of the departure date.
    QVector<PortTurningPoints> refPorts;
};

// Runs the legs of `route` (Route[0] the start). `lists` receives the
// course-over-ground points and stream steps of the whole passage (emptied
// first); `progress` is told a percentage before each leg.
RouteCalculationOutput CalculateRoute(Streams::StreamField& field, QVector<RouteLeg>& route,
                                      const RouteCalculationInput& input,
                                      GeoTiffChartDeclares::PassageSettings settings,
                                      GeoTiffChartDeclares::CalculationLists& lists,
                                      const std::function<void(int percent)>& progress = {});

// The wind at each route point for the time the calculated passage gets
// there (departure plus the legs' calculated times). A point the lookup
// has no wind for keeps its own. The per-point winds `legWinds` (the
// route owner's LegWinds), when given, take the same winds.
using ArrivalWindLookup =
    std::function<std::optional<std::pair<float, float>>(const CMQuorvel1::Position& where, const Moment& t)>;
void ApplyArrivalWinds(QVector<RouteLeg>& route, const Moment& departure, const ArrivalWindLookup& lookup,
                       std::array<LegWind, kLegWindCount>* legWinds = nullptr);

// --- on the running program ---------------------------------------------

// The reference ports' high and low waters of a day of the loaded area
// (the tides of `model`), with where the moment `t` stands against high
// water, on the clock of `config`.
QVector<PortTurningPoints> ProgramRefPorts(TidalModelState& model, const ConfigRecord& config, const Moment& t);

// The calculation on the loaded area's streams (`model`) with the
// configured interval, error circle and variation (`config`): the
// displayed course over ground (route.CogPoints) and the route's stream
// steps (route.Lists) receive the passage departing at `departure`;
// route.RouteResults, route.CalcHistory and route.LastCalculationLeeway are
// written (the caller sets the selected time to the departure). The route
// calculator puts the chart's dividers away after it.
RouteCalculationOutput RunProgramRouteCalculation(RouteState& route, TidalModelState& model,
                                                  const ConfigRecord& config, const Moment& departure,
                                                  bool leewayChecked, float leewayDeg,
                                                  const std::function<void(int percent)>& progress = {});

// The passage shown on the chart worked out again for the selected time
// (the tide steps): a route result through the route calculation with the
// last calculation's leeway (not when a leg's speed would be refused), a
// dive trip as one (its dives kept); a course-over-ground or drift result
// from its kept entries (RerunCourseOverGround), then told to the listeners
// (RouteState::courseOverGroundRerunWanted). The saved selection moves to
// the selected time. Returns the route calculation's output when one ran.
std::optional<RouteCalculationOutput> RerunShownPassage(SelectedTimeState& time, RouteState& route,
                                                        TidalModelState& model, const ConfigRecord& config,
                                                        const std::function<void(int percent)>& progress = {});

// The route passage shown on the chart worked out again, departing when it
// departed (`departure`, the first point of its course over ground), after
// another calculation emptied the chart's course over ground and the legs'
// tracks: the chart, the caption and the animation have it back, while
// route.RouteResults and route.CalcHistory keep what that calculation
// wrote. Nothing when a leg's speed would be refused.
std::optional<RouteCalculationOutput> RecalculateShownRoute(RouteState& route, TidalModelState& model,
                                                            const ConfigRecord& config, const CogPoint& departure);

}  // namespace Passage
