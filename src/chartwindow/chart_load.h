#pragma once
// The chart window's menu set-up during its load: the first pass hides the
// items that depend on the configuration, the second (once the
// configuration is read) shows them again and sets the check marks and
// captions from it.
#include <functional>

class ChartMenuBar;
class ChartShell;
class ChartToolbar;
struct ConfigRecord;
struct ProgramStateOwners;

namespace MenuCommands {
struct Window;
}

namespace RouteCommands {
class RouteInteraction;
}

namespace ChartLoad {

// Hides the items that wait for the configuration.
void HideMenusAtStart(ChartMenuBar& menus);
// Shows them again (all but the Position menu) and sets the check marks,
// captions and the tide items from the configuration of `owners`; the
// route's items and the subsystems' registered states
// (`applyRegisteredMenuStates`) from the state the load left.
void ConfigureMenus(ChartShell& shell, ProgramStateOwners& owners, ChartMenuBar& menus, ChartToolbar& toolbar,
                    RouteCommands::RouteInteraction& route, const std::function<void()>& applyRegisteredMenuStates);
// The GPS and AIS menus and the Settings group's connect buttons of the
// instrument mode: with GPS through AIS the GPS menu is hidden and the AIS
// menu reads "AIS/GPS". Runs whenever the settings announce a change.
void ApplyInstrumentMode(const ConfigRecord& config, ChartMenuBar& menus, ChartToolbar& toolbar);
// The input method's items.
void ConfigureHelpMenus(const MenuCommands::Window& window);

}  // namespace ChartLoad
