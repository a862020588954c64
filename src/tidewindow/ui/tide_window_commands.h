#pragma once
// The tide window's commands in the chart window: Tide Heights >
// "Calculate" on the configured port, and the tide window on a station near
// the chart cursor (the pop-up's "Tidal Height Details", the Details
// group's Tidal Height button and the double-click on the chart).
#include "core/ui/chart_shell.h"

class SeaAreaState;
class SelectedTimeState;
class SettingsState;

namespace TideWindowCommands {

// The tide window opens first on the day of the selected time of `time`.
void Install(ChartShell& shell, SeaAreaState& area, SettingsState& settings, const SelectedTimeState& time);

// The states of the tide window's items: the pop-up's "Tidal Height
// Details" is there with a mouse; touch input reaches the search through
// the Details group.
MenuStates TideWindowMenuStates(const SettingsState& settings);

}  // namespace TideWindowCommands
