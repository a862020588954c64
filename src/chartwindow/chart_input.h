#pragma once
// The chart's own handling of the pointer and the keys: the chart cursor,
// the pop-up menu, panning, the double-click details, scrolling and zoom
// keys and the keys of the layer switches. The subsystems that edit on the
// chart (the route) take the pointer from the viewer and their keys
// through the shell's key handlers.
#include "core/ui/chart_shell.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <array>
#include <functional>
#include <vector>

class ChartMenuBar;
class ChartNavigation;
class ChartViewState;
struct ConfigRecord;
struct ProgramStateOwners;
class QMouseEvent;

namespace CMQuorvel1 {
struct Position;
}

namespace Charts {
class ChartViewer;
}

class ChartInput : public QObject {
public:
    // What the input asks of the window beyond its shell; the window fills
    // them from its own members.
    struct Services {
        // The position (32-bit figures) under a viewer point.
        std::function<CMQuorvel1::Position(int x, int y)> positionFromPixels;
        // A press is in progress on the chart (the repaint skips the later
        // layers meanwhile).
        std::function<bool()> pressed;
        std::function<void(bool)> setPressed;
    };

    // The chart is shown in `viewer` and moved through `navigation`; the
    // repaints, the caption and the items are asked for through `shell`,
    // the pop-up menu taken from `menus`. The chart cursor is the chart
    // view's of `owners`, the input method its settings'.
    ChartInput(ChartShell& shell, Services services, ChartMenuBar& menus, ChartNavigation& navigation,
               Charts::ChartViewer& viewer, ProgramStateOwners& owners);

    // A key pressed while the chart has the focus; `text` is the character
    // typed ("#", "+").
    void ChartKeyDown(int key, Qt::KeyboardModifiers modifiers, const QString& text = {});
    // The screen copy of the File group.
    void CopyScreenToClipboard();
    // The shell's key handlers and pointer hand-overs (core/ui/chart_shell.h).
    void addChartKeyHandler(ChartShell::ChartKeyHandler handler);
    void handOver(ChartShell::PointerAction action, std::function<void()> run);
    // Runs what was handed over for `action`, when anything was.
    void runPointerAction(ChartShell::PointerAction action) const;
    // Where the pop-up menu was last opened (viewer).
    QPoint popUpPoint() const { return popUpPoint_; }

protected:
    // The keys of the chart, seen before the viewer's scroll area takes the
    // arrow keys for itself.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chartDoubleClick(QMouseEvent* e);
    void chartMouseDown(QMouseEvent* e);
    void chartMouseMove(QMouseEvent* e);
    void chartMouseUp(QMouseEvent* e);
    // The press is over (released, or its release taken by a modal window):
    // the chart is drawn whole again.
    void endPress();

    ChartShell& shell_;
    Services services_;
    ChartMenuBar& menus_;
    ChartNavigation& navigation_;
    const ConfigRecord& config_;  // the settings' configuration: whether a mouse is attached
    ChartViewState& chartView_;
    Charts::ChartViewer& viewer_;
    QPoint popUpPoint_;
    bool panning_ = false;
    QPoint panLast_;
    std::vector<ChartShell::ChartKeyHandler> chartKeyHandlers_;
    std::array<std::function<void()>, ChartShell::kPointerActions> pointerActions_;
};
