#pragma once
// The chart window's "Wind Conditions" (the wind calculation dialog with the
// boat's polars) and the GRIB request for the chart's area, and the route
// calculator's Wind and Tack buttons.
#include "core/ui/chart_shell.h"

class RouteState;
class SeaAreaState;
class SelectedTimeState;
class SettingsState;
class WindState;

namespace PolarCommands {

// Binds the commands; the window's construction runs it once. The GRIB
// request covers the chart on screen of `area`. The wind dialog reads the
// forecast from the selected time of `time`.
void Install(ChartShell& shell, RouteState& route, SettingsState& settings, const SelectedTimeState& time,
             const SeaAreaState& area, const WindState& wind);

}  // namespace PolarCommands
