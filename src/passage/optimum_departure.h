#pragma once
// The best time to leave on a route: the whole route through the tidal
// streams once for every whole hour of a departure slot of one day, the
// passage time of each departure recorded in time order, with a results
// text and history lines. Leeway, variation and wind play no part.
#include "core/route_records.h"
#include "passage/passage_texts.h"
#include "passage/route_calculation.h"
#include "streams/passage_engine.h"
#include "streams/program_streams.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stop_token>

namespace Passage {

// Slots 1 to 5: first and last departure hour and the caption.
struct DepartureSlot {
    float firstH = 0;
    float lastH = 0;
    QString caption;
    int Departures() const { return static_cast<int>(lastH - firstH) + 1; }
};
DepartureSlot SlotOf(int slot);
inline constexpr int kSlotCount = 5;
// The slot offered first for a selected time of day (never the full day).
int DefaultSlot(float selTimeH);

struct OptimumInput {
    int slot = 1;
    int day = 1;   // the departure date: day of year and year
    int year = 2000;
    QVector<PortTurningPoints> refPorts;  // the date's high and low waters
};

struct OptimumOutput {
    // Entry k the passage time (hours) of the departure at startHour + k;
    // one more entry, 0, after the last departure.
    QVector<float> times;
    float startHour = 0;
    QStringList results;
    QStringList history;
    float routeLengthNm = 0;
    // The route passage that was on the chart, worked out again after the
    // search (RunProgramDepartureSearch); nothing when none was shown.
    std::optional<RouteCalculationOutput> shownPassage;
};

// Every departure of the slot. Each leg starts when the one before
// arrived, from its own route point whether or not that was reached. No
// leg keeps a track afterwards (every TrackCount 0) and `lists` ends with
// its displayed points and stream steps emptied together. `progress` is
// told a percentage before each departure, on the thread the search runs
// on; a stop requested through `stop` ends the search before its next
// departure, with what it has (the caller throws that away).
OptimumOutput SearchDepartures(Streams::StreamField& field, QVector<RouteLeg>& route, const OptimumInput& input,
                               GeoTiffChartDeclares::PassageSettings settings,
                               GeoTiffChartDeclares::CalculationLists& lists,
                               const std::function<void(int percent)>& progress = {}, std::stop_token stop = {});

// The search on a copy of what it reads from the program, so that it can
// run on a worker thread while the chart keeps drawing the program's own
// records: made on the GUI thread (PrepareProgramDepartureSearch), run
// anywhere (RunDepartureSearch), its result put into the program on the
// GUI thread in one step (ApplyProgramDepartureSearch).
struct DepartureSearchJob {
    OptimumInput input;
    QVector<RouteLeg> route;
    Streams::AreaStreamsCopy area;
    GeoTiffChartDeclares::PassageSettings settings;
    // The route's lists as the search would have met them, the chart's
    // course over ground in CogPoints.
    GeoTiffChartDeclares::CalculationLists lists;
    // The route passage on the chart when the search was asked for, to be
    // worked out again afterwards.
    bool routeShown = false;
    CogPoint departure;
};
struct DepartureSearchResult {
    OptimumOutput out;
    QVector<RouteLeg> route;                      // the copy, its tracks emptied
    GeoTiffChartDeclares::CalculationLists lists;  // as the search left them
};
// The departure day is that of the selected time `selected`, the shown
// passage is read from `route`, the area's streams from `model` and the
// passage options from `config`.
DepartureSearchJob PrepareProgramDepartureSearch(const RouteState& route, TidalModelState& model,
                                                 const ConfigRecord& config, const Moment& selected, int slot);
// Nothing when a stop was requested: the program is then left as it was.
std::optional<DepartureSearchResult> RunDepartureSearch(DepartureSearchJob job,
                                                        const std::function<void(int percent)>& progress = {},
                                                        std::stop_token stop = {});
// Writes what RunProgramDepartureSearch writes, and works the shown
// passage out again.
OptimumOutput ApplyProgramDepartureSearch(RouteState& route, TidalModelState& model, const ConfigRecord& config,
                                          const DepartureSearchJob& job, DepartureSearchResult result);

// The search on the loaded area: writes the route's departure times
// (route.Departures()), route.RouteResults and route.CalcHistory (the variation is
// `config`'s). The search empties the chart's course over
// ground and the legs' tracks; a route passage that was shown is worked
// out again afterwards, departing when it departed, so that the chart, the
// caption and the animation show it as before (route.RouteResults keeps the
// search's text). Without one the shown result is no longer valid. The
// three steps above, on the calling thread.
OptimumOutput RunProgramDepartureSearch(RouteState& route, TidalModelState& model, const ConfigRecord& config,
                                        const Moment& selected, int slot,
                                        const std::function<void(int percent)>& progress = {});

}  // namespace Passage
