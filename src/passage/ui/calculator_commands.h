#pragma once
// The passage calculation commands: the route calculator, the optimum
// departure search, the last results and the calculation history (Route
// menu and route toolbar), the passage re-run of the tide steps, and what
// the passage windows need of the chart's displays.
#include "core/ui/chart_shell.h"

class QTimer;
class RouteState;
class SeaAreaState;
class SelectedTimeState;
class SettingsState;

namespace RouteCommands {
class RouteInteraction;
}

namespace CalculatorCommands {

// Binds the commands and installs the links; the window's construction
// runs it once. `clockTimer` is the chart's clock, held still while a
// calculation runs. The present time and the forecast's times are on the
// clock of `area`.
void Install(ChartShell& shell, RouteState& route, SelectedTimeState& time, SettingsState& settings,
             const SeaAreaState& area, RouteCommands::RouteInteraction& routeChart, QTimer* clockTimer);

}  // namespace CalculatorCommands
