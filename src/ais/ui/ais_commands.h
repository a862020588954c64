#pragma once
// The chart window's AIS commands: the predicted-track and heading-vector
// switches of all targets, the target list, the built-in type 21 test
// message (its menu entry stays disabled), the details of the target
// nearest the chart cursor (pop-up, double-click, F2, and the summary from
// the GPS panel's lblMOB), a single target's display flags (F3 to F6), and
// the details switch of all targets. The targets are the instruments
// owner's.
#include "core/ui/chart_shell.h"

class InstrumentsState;
class SettingsState;
struct ConfigRecord;
struct InstrumentReadings;

namespace AisCommands {

// Binds the commands, the chart keys and the double-click; the window's
// construction runs it once.
void Install(ChartShell& shell, InstrumentsState& instruments, SettingsState& settings);

// The AIS items from the instruments' running fields and the configuration:
// the display switches' marks, the pop-up's details item while AIS input or
// a log replay runs, and the test entry point that nothing offers the user.
MenuStates AisMenuStates(const InstrumentReadings& running, const ConfigRecord& config);

// The detail labels of every target on or off while AIS input or a replay
// runs; Config.ShowAisDetails and the View item's mark follow either way
// (the file is not written).
void ShowEveryTargetsDetails(InstrumentsState& instruments, SettingsState& settings, bool on);

}  // namespace AisCommands
