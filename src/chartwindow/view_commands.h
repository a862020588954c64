#pragma once
// The chart window's own View commands (chartwindow/view_commands.cpp).
#include <functional>
#include <initializer_list>

class frmChart;

namespace ViewCommands {

// One of the window's own commands bound to its item of the menu table; a
// checkable command reads the mark as it was before the click.
struct WindowCommand {
    const char* name;
    void (*command)(frmChart&);
    bool checkable = false;
};
void BindWindowCommands(frmChart& w, std::initializer_list<WindowCommand> commands);

// Binds the commands to their items of the menu table.
void Install(frmChart& w);

// The layer switches: each flips its item's check mark and its
// configuration field, keeps the file in step and repaints.
void mnuShowAISDetails_Click(frmChart& w);
void mnuShowHistorical_Click(frmChart& w);
void mnuShowTidalStreams_Click(frmChart& w);
void mnushowTideHeights_Click(frmChart& w);
void mnuShowWaypoints_Click(frmChart& w);
void mnuViewChartBoundaries_Click(frmChart& w);
void mnuViewVectors_Click(frmChart& w);
void ToggleWrecksLayer(frmChart& w);
void mnuShowToolBar_Click(frmChart& w);
void mnuThumbShow_Click(frmChart& w);
// Brightness and colour scheme (not stored).
void mnuViewNight_Click(frmChart& w);
void mnuViewNormal_Click(frmChart& w);
void mnuIncreaseIntensity_Click(frmChart& w);

}  // namespace ViewCommands
