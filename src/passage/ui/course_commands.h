#pragma once
// The course-over-ground commands: the leg set-up and its course over
// ground, the drift of an object in the water (also the Route toolbar's
// "COG Plot"), the dive-boat route calculator, and the two exports of the
// calculated course over ground (as text, as waypoints).
#include "core/ui/chart_shell.h"
#include "passage/ui/frmcalccog.h"

class RouteState;
class SeaAreaState;
class SelectedTimeState;
class SettingsState;
struct InstrumentReadings;
class TidalModelState;
class ChartViewState;
class WindState;

namespace CourseCommands {

// The items' states that follow the route: the dive-boat calculator wants
// a leg.
MenuStates CourseMenuStates(const RouteState& route);

// Binds the commands; the window's construction runs it once. `upload` is
// the single waypoint upload that the leg set-up's "Copy Dest to GPS"
// opens, `wind` the wind window its "Enter Wind" opens; without them those
// buttons stay disabled. The results' closing wind comes from `forecast`.
// The dive-boat calculator makes its departure the selected time of
// `time`, read against the present time on `area`'s clock. The GPS fix is
// the instruments' `running` fields'.
void Install(ChartShell& shell, RouteState& route, SettingsState& settings, TidalModelState& model,
             const InstrumentReadings& running, ChartViewState& chartView, SelectedTimeState& time,
             const SeaAreaState& area, const WindState& forecast,
             frmCalcCOG::UploadAction upload = {}, std::function<void(frmCalcCOG&)> wind = {});

}  // namespace CourseCommands
