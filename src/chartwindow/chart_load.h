#pragma once
// The chart window's menu set-up during its load: the first pass hides the
// items that depend on the configuration, the second (once the
// configuration is read) shows them again and sets the check marks and
// captions from it.
class ChartMenuBar;
class frmChart;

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

}  // namespace ChartLoad
