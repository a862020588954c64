#pragma once
// The dive boat's trip along the current route: each leg run straight at
// its speed, a dive stop at the end of each leg (RouteLeg::DiveStop,
// minutes), the arrivals and departures timed without the streams, while
// the streams met along each leg are recorded for the chart and the
// results window.
#include "core/route_records.h"
#include "core/config.h"
#include "core/route_state.h"
#include "passage/course_over_ground.h"
#include "passage/route_output.h"

#include <QString>
#include <optional>

namespace Passage {

inline constexpr int kMaxDiveMinutes = 1440;

// A dive typed in minutes: rounded to a whole minute, halves to even (45.5
// is 46, 44.5 is 44), from 0 to kMaxDiveMinutes, else "Dive time must be 0
// to 1440 minutes".
EntryValue ParseDiveTime(const QString& text);

// Why the route cannot be timed, or nothing: a leg at 0.5 kn or less (the
// last point has no leg and is not checked), or a leg that takes more steps
// of `calcIntervalMin` than the engine's track holds, named by number.
std::optional<QString> DiveRouteRefusal(const QVector<RouteLeg>& route, float calcIntervalMin);

// Times the legs of `route` from the departure; `lists` receive the straight
// track of each leg and the streams met (emptied first). The route is taken
// as checked by DiveRouteRefusal.
RouteCalculationOutput CalculateDiveRoute(Streams::StreamField& field, const QVector<RouteLeg>& route,
                                          const Moment& departure,
                                          GeoTiffChartDeclares::PassageSettings settings,
                                          GeoTiffChartDeclares::CalculationLists& lists);

// On the running program departing at `departure`: the
// chart's course over ground, the results text, the history (when
// `appendHistory`), the status text, the current leg and the result kind
// (a route result timed as a dive trip) are written; the legs' calculated
// tracks are cleared.
RouteCalculationOutput RunProgramDiveRoute(RouteState& route, TidalModelState& model, const ConfigRecord& config,
                                           const Moment& departure, bool appendHistory = true);

}  // namespace Passage
