#pragma once
// The chart window's general settings: Configuration > "General Settings"
// (and the Settings group's General button) opens the settings dialog; its
// OK is applied to the menus, the route, the streams, the wrecks and the
// wind at once. The maintenance tools it reveals (the Tools menu and the
// diamond keys F8 and F12) last for the run.
#include "core/ui/chart_shell.h"

class ChartViewState;
class RouteState;
class SeaAreaState;
class SelectedTimeState;
class SettingsState;
class TidalModelState;
class WindState;
struct ConfigRecord;

namespace GeneralSettingsCommands {

// Binds the command and the diamond keys; the window's construction runs it
// once. F12's diamond joins the streams of `model`.
void Install(ChartShell& shell, SettingsState& settings, const SelectedTimeState& time, TidalModelState& model,
             ChartViewState& chartView, RouteState& route, SeaAreaState& area, const WindState& wind);

// The tide-dependent items: the tide steps, the optimum route time and the
// stream switch show only with tides in the calculations; "Calculate Course
// Over Ground" shows either way.
MenuStates TideMenuStates(const ConfigRecord& config);
// The start's rule and the dialog's: without tides the course-to-steer
// vectors are switched off (their View mark keeps the stored setting); then
// the items above.
void ApplyTideSetting(ChartShell& shell, const ConfigRecord& config, ChartViewState& chartView);

// The Tools menu shows once the maintenance tools were asked for.
MenuStates ToolsMenuStates(bool maintenanceToolsShown);

// What an accepted OK changes beyond the configuration, `before` being the
// configuration it replaced: the tide items, the route's speeds when the
// vessel speed changed (the passage drawn is then discarded), leeway, the
// wrecks read again, the streams and the clock after a change of summer
// time, the wind's marks and the route's winds after a change of source.
void ApplyGeneralSettings(ChartShell& shell, SettingsState& settings, const SelectedTimeState& time,
                          ChartViewState& chartView, RouteState& route, SeaAreaState& area, const WindState& wind,
                          const ConfigRecord& before);

// F8 and F12, only while the maintenance tools show: F8 chooses a diamond
// file and one of its diamonds, F12 copies that diamond into the area's
// streams (those of `model`). True when the key was taken.
bool DiamondKey(ChartShell& shell, SettingsState& settings, const SelectedTimeState& time, TidalModelState& model,
                SeaAreaState& area, int key);

}  // namespace GeneralSettingsCommands
