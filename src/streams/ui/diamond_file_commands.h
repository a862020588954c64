#pragma once
// The diamond file commands of the chart window's Tools menu: the diamond
// editor and the export of every diamond's hourly stream components.
class ChartShell;
class RouteState;
class SelectedTimeState;
class SettingsState;

namespace DiamondFileCommands {

void Install(ChartShell& shell, SelectedTimeState& time, RouteState& route, SettingsState& settings);

}  // namespace DiamondFileCommands
