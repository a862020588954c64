#pragma once
// The course over ground of a heading steered at a speed for a time, and
// the drift of an object in the water: dead reckoning through the tidal
// streams from the selected time, the checks of the typed entries, the
// results text and the chart leg list's lines. The track made good is the
// chart's course over ground; the entries are kept so that the tide steps
// can calculate it again at the new time.
#include "core/config.h"
#include "core/chart_view_state.h"
#include "core/route_state.h"
#include "passage/coast_landfall.h"
#include "streams/passage_engine.h"

#include <QString>
#include <QStringList>
#include <optional>

class TidalModelState;

namespace Passage {

// Steps of a course over ground at most: a leg's stored track holds them.
inline constexpr int kMaxCourseSteps = kLegTrackPoints - 1;

// A typed entry read as a number, or the message that refuses it.
struct EntryValue {
    std::optional<float> value;
    QString message;
};

// The duration of a course over ground, typed "H:MM" (the minutes may pass
// 59: "0:90" is 1.5 hours). Both parts must be numbers ("Duration entry
// ambiguous"), the whole above 0 ("Duration not set") and within
// kMaxCourseSteps steps of `calcIntervalMin` ("Duration too long: ...").
EntryValue ParseCourseDuration(const QString& text, float calcIntervalMin);
// The duration of a drift, decimal hours ("1.5"; "1.5.3" reads 1.5): from 0
// (the start alone) up to kMaxCourseSteps steps.
EntryValue ParseDriftDuration(const QString& text, float calcIntervalMin);
// A heading in degrees true, a number from 0 to 360, else
// "Direction not set".
EntryValue ParseHeading(const QString& text);
// "Duration too long: at most HH:MM at this calculation interval".
QString DurationTooLongMessage(float calcIntervalMin);

struct CourseOverGroundOutput {
    QStringList results;        // the results text (empty for a drift)
    QStringList legListItems;   // lines added to the chart's leg list (none for a drift)
    int stepCount = 0;          // the track holds points 0 to stepCount
    float trackLengthNm = 0;    // over the ground, from the start
    float waterDistanceNm = 0;  // through the water: speed through the water times the time
    float speedOverGroundKn = 0;
    CMQuorvel1::Position end;   // the track's last point
    // A drift run on the program's area whose track met the coastline: it
    // stops there, and `results` holds the one line that says so.
    std::optional<Landfall> ashore;
};

// Runs `entry` from the departure moment through `field`; `lists` receive
// the track (CogPoints emptied first, index 0 the start) and the streams
// met (StreamSteps emptied first). The duration is taken as checked.
CourseOverGroundOutput CalculateCourseOverGround(Streams::StreamField& field, const CourseOverGroundEntry& entry,
                                                 const Moment& departure,
                                                 GeoTiffChartDeclares::PassageSettings settings,
                                                 GeoTiffChartDeclares::CalculationLists& lists);

// The leg-list line of a course over ground: "Steer 045°T Time taken=01Hrs
// 30Min  at 5 kt." (true: the heading as steered, no variation).
QString SteerLine(float headingDeg, float durationH, float speedKn);

// --- on the running program ---------------------------------------------

// The calculation on the loaded area's streams at the selected time
// `selected`: the chart's course over ground and the route's stream steps
// (route.Lists) receive the track; the results text, the kept entries, the chart view's
// marked point (the destination typed, a drift's predicted end) and the
// result kind (2) are written. A drift stops where its track meets the
// area's coastline. A course over ground also puts its start and
// destination into the route's first two points (start, destination,
// speed), so that the chart shows the leg.
CourseOverGroundOutput RunProgramCourseOverGround(RouteState& route, TidalModelState& model,
                                                  const ConfigRecord& config, const Moment& selected,
                                                  ChartViewState& chartView, const CourseOverGroundEntry& entry);

// The last course over ground or drift calculated again at the selected
// time `selected` from its kept entries (the tide steps); nothing when none was kept.
std::optional<CourseOverGroundOutput> RerunCourseOverGround(RouteState& route, TidalModelState& model,
                                                            const ConfigRecord& config, const Moment& selected);

}  // namespace Passage
