#pragma once
// The chart window's toolbar (chartwindow/toolbar.cpp): seven groups of
// picture buttons in the side panel (ChartShell::ToolGroup).
#include "core/ui/chart_shell.h"

#include <QList>
#include <QString>

class ChartViewState;
class frmChart;
class QToolButton;
class QWidget;

class ChartToolbar {
public:
    using ToolGroup = ChartShell::ToolGroup;
    static constexpr int kToolGroups = 7;

    // Builds the groups' buttons in `panel`; their commands are the
    // window's.
    ChartToolbar(frmChart& window, QWidget& panel);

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

    // The settings are the window's (frmChart::owners), read afresh at
    // each click.
    frmChart& window_;
    ChartViewState& chartView_;
    QList<QList<QToolButton*>> toolButtons_;
};
