#pragma once
// The passage calculation commands: the route calculator, the optimum
// departure search, the last results and the calculation history (Route
// menu and route toolbar), the passage re-run of the tide steps, and what
// the passage windows need of the chart's displays.
#include "core/ui/chart_shell.h"
#include "passage/ui/passage_windows.h"

class RouteState;
class SeaAreaState;
class SelectedTimeState;
class SettingsState;
struct InstrumentReadings;
class TidalModelState;
class ChartViewState;
class WindState;

namespace RouteCommands {
class RouteInteraction;
}

namespace CalculatorCommands {

// The results window's closing wind lookup: the forecast `wind` holds, its
// times on the clock of `area`.
Passage::ArrivalWindLookup ForecastArrivalWind(const SettingsState& settings, const SeaAreaState& area,
                                               const WindState& wind);

// Binds the commands; the window's construction runs it once. Each
// calculator window they open is handed the shell, whose clock is held
// still while a calculation runs, and the forecast's arrival wind;
// `buttons` are the calculator's Wind and Tack commands. The present time
// and the forecast's times (of `wind`) are on the clock of `area`; the
// GPS fix is the instruments' `running` fields'.
void Install(ChartShell& shell, RouteState& route, SelectedTimeState& time, SettingsState& settings,
             TidalModelState& model, InstrumentReadings& running, ChartViewState& chartView,
             const SeaAreaState& area, const WindState& wind, RouteCommands::RouteInteraction& routeChart,
             PassageWindows::CalculatorButtons buttons);

}  // namespace CalculatorCommands
