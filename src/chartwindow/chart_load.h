#pragma once
// The chart window's menu set-up during its load, and the chart it opens:
// the first pass hides the items that depend on the configuration, the
// second (once the configuration is read) shows them again and sets the
// check marks and captions from it.
#include <QString>

class ChartMenuBar;
class frmChart;
struct ProgramStateOwners;

namespace ChartLoad {

// Hides the items that wait for the configuration.
void HideMenusAtStart(ChartMenuBar& menus);
// Shows them again (all but the Position menu) and sets the check marks,
// captions and the tide items from the configuration.
void ConfigureMenus(frmChart& window);
// The GPS and AIS menus and the Settings group's connect buttons of the
// instrument mode: with GPS through AIS the GPS menu is hidden and the AIS
// menu reads "AIS/GPS". Runs whenever the settings announce a change.
void ApplyInstrumentMode(frmChart& window);
// The input method's items.
void ConfigureHelpMenus(frmChart& window);
// Reads the chart table and makes the configured chart current, falling
// back to a chart that can be shown; writes the configuration when it had
// to change. Returns the message to show, empty when none.
QString OpenChartInUse(ProgramStateOwners& owners);

}  // namespace ChartLoad
