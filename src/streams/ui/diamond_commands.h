#pragma once
// The chart window's way to the tidal diamond information window: the
// pop-up's "Tidal Stream Details" (also the Details group's Stream Detail
// button) and the double-click on the chart.
#include "core/ui/chart_shell.h"

class ChartViewState;
class SeaAreaState;
class SelectedTimeState;
class SettingsState;
class TidalModelState;

namespace DiamondCommands {

// The information window reads the present time on the clock of `area`,
// the selected date of `time` and the diamonds of `model`.
void Install(ChartShell& shell, SettingsState& settings, TidalModelState& model, const SelectedTimeState& time,
             ChartViewState& chartView, const SeaAreaState& area);

// The states of the diamond items: the pop-up's "Tidal Stream Details" is
// there with a mouse; touch input reaches it through the Details group.
MenuStates DiamondMenuStates(const SettingsState& settings);

}  // namespace DiamondCommands
