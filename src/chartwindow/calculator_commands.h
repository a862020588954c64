#pragma once
// The chart window's passage calculation commands: the route calculator,
// the optimum departure search, the last results and the calculation
// history (Route menu and route toolbar), the passage re-run of the tide
// steps, and what the passage windows need of this window.
class frmChart;

namespace CalculatorCommands {

// Binds the commands and installs the links; the window's construction
// runs it once.
void Install(frmChart& window);

}  // namespace CalculatorCommands
