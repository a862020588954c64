#pragma once
// The diamond file commands of the chart window's Tools menu: the diamond
// editor and the export of every diamond's hourly stream components.
class ChartShell;
class RouteState;
class SeaAreaState;
class SelectedTimeState;
class SettingsState;
class TidalModelState;

namespace DiamondFileCommands {

// The present date is on the clock of `area`; the streams exported are
// those of the diamonds of `model`.
void Install(ChartShell& shell, SelectedTimeState& time, RouteState& route, SettingsState& settings,
             TidalModelState& model, const SeaAreaState& area);

}  // namespace DiamondFileCommands
