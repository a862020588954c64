#pragma once
// The chart window's own View commands (chartwindow/view_commands.cpp).
#include "chartwindow/chart_menu_bar.h"

#include <functional>
#include <initializer_list>

class ChartShell;
class QColor;
struct ProgramStateOwners;

namespace ViewCommands {

// One of the window's own commands bound to its item of the menu table; a
// checkable command reads the mark as it was before the click. `W` is what
// the command reaches of the window.
template <typename W>
struct WindowCommand {
    const char* name;
    void (*command)(const W&);
    bool checkable = false;
};
template <typename W>
void BindWindowCommands(ChartMenuBar& menus, const W& window, std::initializer_list<WindowCommand<W>> commands)
{
    for (const WindowCommand<W>& c : commands) {
        const auto run = [window, command = c.command] { command(window); };
        if (c.checkable)
            menus.bindCheckable(QString::fromLatin1(c.name), run);
        else
            menus.bindCommand(QString::fromLatin1(c.name), run);
    }
}

// What the View commands reach of the chart window: its shell, the owners
// it draws, its menus, and what of the window only they change, which the
// window fills from its own members.
struct Window {
    ChartShell& shell;
    ProgramStateOwners& owners;
    ChartMenuBar& menus;
    // Lays out the toolbar, the viewer's buttons and the status bar panels.
    std::function<void()> layOut;
    // Rewrites the status bar panels (the caption stays).
    std::function<void()> updateStatusBar;
    // The side panel's colours.
    std::function<void(const QColor& background, const QColor& text)> setPanelColours;
    // Brightness of the chart image, per cent.
    std::function<int()> brightness;
    std::function<void(int)> setBrightness;
    // The chart's thumbnail shown or hidden.
    std::function<void(bool)> showThumbnail;
};

// Binds the commands to their items of the menu table.
void Install(const Window& w);

// The layer switches: each flips its item's check mark and its
// configuration field, keeps the file in step and repaints.
void mnuShowAISDetails_Click(const Window& w);
void mnuShowHistorical_Click(const Window& w);
void mnuShowTidalStreams_Click(const Window& w);
void mnushowTideHeights_Click(const Window& w);
void mnuShowWaypoints_Click(const Window& w);
void mnuViewChartBoundaries_Click(const Window& w);
void mnuViewVectors_Click(const Window& w);
void ToggleWrecksLayer(const Window& w);
void mnuShowToolBar_Click(const Window& w);
void mnuThumbShow_Click(const Window& w);
// Brightness and colour scheme (not stored).
void mnuViewNight_Click(const Window& w);
void mnuViewNormal_Click(const Window& w);
void mnuIncreaseIntensity_Click(const Window& w);

}  // namespace ViewCommands
