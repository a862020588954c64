#pragma once
// The chart window's wind commands: the GRIB import window, the wind data
// list, the true and apparent wind converter, the wind grid switch (also
// the # key and the View group's Wind Grid) and the choice of wind source
// for the route points. Route points look their wind up in the loaded wind
// data for the time the boat reaches them.
#include "core/ui/chart_shell.h"

class RouteState;
class Moment;
class SeaAreaState;
class SelectedTimeState;
class SettingsState;
class WindState;
struct ConfigRecord;

namespace WindCommands {

// Binds the commands; the window's construction runs it once. The route
// points' forecast winds are read from `wind` on the clock of `area`; an
// import maps its new file into `wind`. The route points' times start at
// the selected time of `time`.
void Install(ChartShell& shell, SettingsState& settings, const SelectedTimeState& time, RouteState& route,
             const SeaAreaState& area, WindState& wind);

// The Wind menu's ticks (the wind source) and the wind grid's mark from the
// configuration.
MenuStates WindMenuStates(const ConfigRecord& config);

// The Wind menu's ticks and the Wind Grid face from the configuration.
void ShowWindSettings(ChartShell& shell, const SettingsState& settings);
// Every route point's wind from the source in use, the forecast `wind`
// holds read on the clock of `area` from the selected time `selected`; no
// message.
void RouteWindsFromSource(SettingsState& settings, RouteState& route, const SeaAreaState& area, const WindState& wind,
                          const Moment& selected);

}  // namespace WindCommands
