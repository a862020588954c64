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

class ChartViewState;
class frmChart;
struct ConfigRecord;
class QMouseEvent;

namespace Charts {
class ChartViewer;
}

class ChartInput : public QObject {
public:
    ChartInput(frmChart& window, Charts::ChartViewer& viewer);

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

    frmChart& window_;
    const ConfigRecord& config_;  // the settings' configuration: whether a mouse is attached
    ChartViewState& chartView_;
    Charts::ChartViewer& viewer_;
    QPoint popUpPoint_;
    bool panning_ = false;
    QPoint panLast_;
    std::vector<ChartShell::ChartKeyHandler> chartKeyHandlers_;
    std::array<std::function<void()>, ChartShell::kPointerActions> pointerActions_;
};
