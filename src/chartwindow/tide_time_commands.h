#pragma once
// The chart window's commands of the selected time ("   Tides >> ",
// "   << Tides   ", "&Realtime Mode") and the tidal-stream steps of its load
// and clock: the area's streams are set up after the reference-port tides,
// the harmonic model is loaded in its place, and the clock refresh recomputes
// the streams.
class frmChart;
class Moment;
class TidalModelState;
struct ConfigRecord;
struct ProgramStateOwners;

namespace TideTimeCommands {

// The load's step after the reference ports are read (and Change Chart's):
// in real time the selected time on the area's clock, the caption, the
// area's streams, their layers and the streams of the selected time.
void CalculateRefPortTides(frmChart& window);
// The harmonic stream model of `config`'s area, when the area has one, and
// its streams for the selected time `selected`.
void LoadHarmonicModel(TidalModelState& model, const ConfigRecord& config, const Moment& selected);
// The clock routine: today's date on the area's clock and today's tides of
// the configured port.
void Timer1Routine(ProgramStateOwners& owners);
// Every tick of the window's clock timer: the selected time follows the
// clock, and when it moved the clock routine runs and the window refreshes.
void Timer1Tick(frmChart& window);
// After the load (the configuration read): the menu commands ("&Date and
// Time" and "&Realtime Mode" in the Select menu; the tide steps shown only
// when tidal streams are in use).
void AddCommands(frmChart& window);

// The commands themselves (also for the toolbar's time group).
void TideRollPlus(frmChart& window);
void TideRollMinus(frmChart& window);
void SelectRealTime(frmChart& window);
// "&Date and Time": the date and time dialog, then a repaint and the
// caption (chartwindow/frmtimdat.cpp).
void SelectDateAndTime(frmChart& window);

}  // namespace TideTimeCommands
