#pragma once
// The chart window's toolbar (chartwindow/toolbar.cpp): seven groups of
// picture buttons in the side panel (ChartShell::ToolGroup).
#include "chartwindow/menu_commands.h"
#include "chartwindow/toolbar_pictures.h"
#include "chartwindow/view_commands.h"
#include "core/ui/chart_shell.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class ChartNavigation;
class ChartViewState;
class QToolButton;
class QWidget;
struct ProgramStateOwners;

namespace CMQuorvel1 {
struct Position;
}

class ChartToolbar {
public:
    using ToolGroup = ChartShell::ToolGroup;
    static constexpr int kToolGroups = 7;

    // What the buttons run beyond the shell's items: the window's own menu
    // and View commands, the chart switches, the screen copy, and the
    // position under a viewer point (32-bit figures).
    struct Commands {
        MenuCommands::Window menu;
        ViewCommands::Window view;
        ChartNavigation& navigation;
        std::function<void()> copyScreen;
        std::function<CMQuorvel1::Position(int x, int y)> positionFromPixels;
    };

    // Builds the groups' buttons in `panel`; the items they run are
    // reached through `shell`, the settings and chart view read from
    // `owners` afresh at each click.
    ChartToolbar(ChartShell& shell, ProgramStateOwners& owners, QWidget& panel);
    // The window's own commands, handed over once the window has made them;
    // until then a button runs only the shell's items.
    void setCommands(Commands commands);

    QToolButton* toolButton(ToolGroup group, int index) const;
    // The picture a button shows, by its key ("tidalstreamsvis", "ptsnap", ...).
    QString toolPicture(ToolGroup group, int index) const;
    void setToolPicture(ToolGroup group, int index, const QString& key);
    // The View group's layer pictures from the settings.
    void setViewLayers();
    // A click on a button: index 0 opens its group, the others run their
    // commands.
    void cmdToolbar_Click(ToolGroup group, int index);
    // The Settings group's connect buttons follow the instrument mode (GPS
    // through AIS or not) while the group is open.
    void followInstrumentMode();

private:
    void layOutToolGroup(ToolGroup group);
    void runToolCommand(ToolGroup group, int index);

    ChartShell& shell_;
    ProgramStateOwners& owners_;
    ChartViewState& chartView_;
    std::optional<Commands> commands_;
    QList<QList<QToolButton*>> toolButtons_;
    ToolbarPictures::Faces faces_;  // the faces shown, drawn once per key
};
