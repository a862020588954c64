#pragma once
// The chart window's GPS and AIS connection commands: connecting and
// disconnecting the receivers, following the vessel (also the G key), the
// GPS monitor, the four data-recording commands, manual fixes, and the
// comms timer whose ticks are the instrument loop. The ports are released
// when the instruments owner asks (the window's Exit and close).
#include "core/ui/chart_shell.h"

class QObject;
class QTimer;
class frmgpsdetail;
class ChartViewState;
class InstrumentsState;
class RouteState;
class SeaAreaState;
class SelectedTimeState;
class SettingsState;
class TidalModelState;
class WaypointsState;
struct ConfigRecord;
struct InstrumentReadings;
namespace Instruments {
class InstrumentLoop;
}
namespace ChartOverlays {
class ChartMap;
}

namespace InstrumentCommands {

// Makes the window's instrument loop and comms timer and binds the
// commands; the window's construction runs it once. The GPS track layer is
// installed into `map` while the loop runs; the GPS monitor reads the
// waypoint file again through the reader of `waypoints`. The present time is on
// the clock of `area`; the streams of `model` follow the selected time the
// loop keeps on the clock.
void Install(ChartShell& shell, ChartOverlays::ChartMap& map, const WaypointsState& waypoints,
             InstrumentsState& instruments, SettingsState& settings, ChartViewState& chartView, RouteState& route,
             SelectedTimeState& time, TidalModelState& model, const SeaAreaState& area);

// The GPS, AIS and position items from the connection state (the
// instruments' running fields): what a connected receiver, a manual track
// and the recording switch offer. The "GPS Find Position on Chart" mark
// tells whether the view follows the vessel.
MenuStates InstrumentMenuStates(const InstrumentReadings& running, const ConfigRecord& config);

}  // namespace InstrumentCommands

// What tests and benchmarks reach of a chart window's instruments: the
// comms timer (75 ms), the instrument loop and the GPS monitor window
// (nothing until GPS Enable loads it) of the window Install ran on.
QTimer* InstrumentCommsTimer(const QObject& window);
Instruments::InstrumentLoop* InstrumentLoopOf(const QObject& window);
frmgpsdetail* GpsMonitorOf(const QObject& window);
