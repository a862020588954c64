#pragma once
// The chart window's commands of the selected time ("   Tides >> ",
// "   << Tides   ", "&Realtime Mode") and its clock: the clock refresh
// recomputes the streams. The area's streams and harmonic model are set up
// with the area's data (chartwindow/area_data.h).
class ChartShell;
struct ProgramStateOwners;

namespace TideTimeCommands {

// The clock routine: today's date on the area's clock and today's tides of
// the configured port.
void Timer1Routine(ProgramStateOwners& owners);
// Every tick of the window's clock timer: the selected time follows the
// clock, and when it moved the clock routine runs and the window refreshes.
void Timer1Tick(ChartShell& shell, ProgramStateOwners& owners);
// After the load (the configuration read): the menu commands ("&Date and
// Time" and "&Realtime Mode" in the Select menu; the tide steps shown only
// when tidal streams are in use).
void AddCommands(ChartShell& shell, ProgramStateOwners& owners);

// The commands themselves (also for the toolbar's time group).
void TideRollPlus(ChartShell& shell, ProgramStateOwners& owners);
void TideRollMinus(ChartShell& shell, ProgramStateOwners& owners);
void SelectRealTime(ChartShell& shell, ProgramStateOwners& owners);
// "&Date and Time": the date and time dialog, then a repaint and the
// caption (chartwindow/frmtimdat.cpp).
void SelectDateAndTime(ChartShell& shell, ProgramStateOwners& owners);

}  // namespace TideTimeCommands
