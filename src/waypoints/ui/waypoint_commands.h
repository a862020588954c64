#pragma once
// The Waypoints menu and the waypoint items of the File menu: each opens its
// dialog modally and then brings the chart in step with what the dialog
// changed (the current file's points, the status bar). While waypoints are
// entered by mouse, a Shift+click on the chart opens the mouse input of a
// waypoint at the clicked point.
class ChartShell;
class ChartViewState;
class SettingsState;
class WaypointsState;

namespace WaypointCommands {

void Install(ChartShell& shell, WaypointsState& waypoints, SettingsState& settings, ChartViewState& chartView);

}  // namespace WaypointCommands
