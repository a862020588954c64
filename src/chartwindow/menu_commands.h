#pragma once
// The chart window's own menu commands (chartwindow/menu_commands.cpp):
// Exit, the printer, the input method, the wind-over-route layer, the help
// windows and the zoom operations of the pop-up menu.
#include <QPoint>
#include <functional>

class ChartMenuBar;
class ChartShell;
struct ProgramStateOwners;

namespace Charts {
class ChartViewer;
}

namespace MenuCommands {

// What the menu commands reach of the chart window: its shell, the owners
// it draws, its menus and chart viewer, and what of the window only they
// use, which the window fills from its own members.
struct Window {
    ChartShell& shell;
    ProgramStateOwners& owners;
    ChartMenuBar& menus;
    Charts::ChartViewer& viewer;
    // Where the pop-up menu was last opened (viewer).
    std::function<QPoint()> popUpPoint;
    // The toolbar's Details group, the touch user's way to the details
    // searches, shown or hidden.
    std::function<void(bool)> showDetailsGroup;
};

// Binds the commands to their items of the menu table.
void Install(const Window& w);

void mnuexit_Click(const Window& w);
void mnuSelectPrinter_Click(const Window& w);
void mnuDisplayWindOverRoute_Click(const Window& w);
void mnuConfigMouseAttached_Click(const Window& w);
void mnuQuickHelp_Click(const Window& w);
void mnuAbout_Click(const Window& w);
// The input method's check mark, caption and pop-up items.
void ApplyInputMode(const Window& w);
// The zoom operations of the pop-up's "Zoom" submenu, the Zoom toolbar
// group and the keys.
void mnuPUZoomIn_Click(const Window& w);
void mnuPUZoomOut_Click(const Window& w);
void mnuPUZoomRect_Click(const Window& w);
void mnuPUZoomtoWidth_Click(const Window& w);
void mnuPUZoomToHeight_Click(const Window& w);
void mnuZoom10_Click(const Window& w);
void mnuPUSetCursorPos_Click(const Window& w);
void mnuPUDivHome_Click(const Window& w);

}  // namespace MenuCommands
