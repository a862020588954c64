#pragma once
// The chart window's commands of the selected time ("   Tides >> ",
// "   << Tides   ", "&Realtime Mode") and the tidal-stream steps of its load
// and clock: the area's streams are set up after the reference-port tides,
// the harmonic model is loaded in its place, and the clock refresh recomputes
// the streams.
class frmChart;

namespace TideTimeCommands {

// Before the window's load: the stream steps of the load and the clock.
void InstallHooks(frmChart& window);
// After the load (the configuration read): the menu commands ("&Date and
// Time" and "&Realtime Mode" in the Select menu; the tide steps shown only
// when tidal streams are in use).
void AddCommands(frmChart& window);

// The commands themselves (also for the toolbar's time group).
void TideRollPlus(frmChart& window);
void TideRollMinus(frmChart& window);
void SelectRealTime(frmChart& window);

}  // namespace TideTimeCommands
