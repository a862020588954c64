#pragma once
// The chart window's own menu commands (chartwindow/menu_commands.cpp):
// Exit, the printer, the input method, the wind-over-route layer, the help
// windows and the zoom operations of the pop-up menu.
class frmChart;

namespace MenuCommands {

// Binds the commands to their items of the menu table.
void Install(frmChart& w);

void mnuexit_Click(frmChart& w);
void mnuSelectPrinter_Click(frmChart& w);
void mnuDisplayWindOverRoute_Click(frmChart& w);
void mnuConfigMouseAttached_Click(frmChart& w);
void mnuQuickHelp_Click(frmChart& w);
void mnuAbout_Click(frmChart& w);
// The input method's check mark, caption and pop-up items.
void ApplyInputMode(frmChart& w);
// The zoom operations of the pop-up's "Zoom" submenu, the Zoom toolbar
// group and the keys.
void mnuPUZoomIn_Click(frmChart& w);
void mnuPUZoomOut_Click(frmChart& w);
void mnuPUZoomRect_Click(frmChart& w);
void mnuPUZoomtoWidth_Click(frmChart& w);
void mnuPUZoomToHeight_Click(frmChart& w);
void mnuZoom10_Click(frmChart& w);
void mnuPUSetCursorPos_Click(frmChart& w);
void mnuPUDivHome_Click(frmChart& w);

}  // namespace MenuCommands
