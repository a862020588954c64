#pragma once
// The wreck commands of the chart window: the symbol layers of tide
// stations, dive sites, wrecks and obstructions, the wreck filter of
// Wrecks > "Search Wrecks", and the wreck and obstruction details near the
// chart cursor (the pop-up's "Wreck/Obstruction Details", the Details
// group's Wreck Detail button and the double-click on the chart).
class ChartShell;
class SeaAreaState;
class SettingsState;
struct InstrumentReadings;
class ChartViewState;
namespace ChartOverlays {
class ChartMap;
}

namespace WreckCommands {

// Binds the commands and installs the four symbol layers into `map`.
void Install(ChartShell& shell, ChartOverlays::ChartMap& map, SeaAreaState& area, SettingsState& settings,
             const InstrumentReadings& running, ChartViewState& chartView);

}  // namespace WreckCommands
