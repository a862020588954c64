#pragma once
// What a subsystem's commands reach of the chart window: a narrow shell.
// Each subsystem installs its commands from its own folder with one
// Install(ChartShell&, <the owners it uses>) function: it binds commands to
// the menu table's items by name, opens its windows over the shell's
// window, and asks for a repaint or a new status bar; what the user points
// at on the chart is handed over to it. Which of its items are
// enabled, checked or shown is one function of the owners' state (a
// MenuStates), applied through the shell.
#include <QString>
#include <QStringList>
#include <QtCore/qnamespace.h>
#include <functional>
#include <optional>
#include <vector>

namespace CMQuorvel1 {
struct Position;
}

class QAction;
class QWidget;

// The state of one item of the menu table; a field left empty is not
// touched.
struct MenuItemState {
    QString name;
    std::optional<bool> enabled;
    std::optional<bool> checked;
    std::optional<bool> visible;

    bool operator==(const MenuItemState&) const = default;
};
using MenuStates = std::vector<MenuItemState>;

class ChartShell {
public:
    virtual ~ChartShell() = default;

    // The side panel's toolbar groups; index 0 of a group opens it.
    enum class ToolGroup { File, Route, TimeDate, View, Settings, Zoom, Wrecks };

    // The chart window: the parent of the windows a command opens.
    virtual QWidget* dialogParent() = 0;
    // Binds `command` to the menu table's item `name`; the item is enabled
    // from then on. A name that is not an item of the table binds nothing
    // (nullptr) and is listed by the window, which its test catches.
    virtual QAction* bindCommand(const QString& name, std::function<void()> command) = 0;
    // The item of the table named `name`; nullptr when the table has none.
    virtual QAction* menuItem(const QString& name) const = 0;
    // Sets the items' enabled, checked and shown states.
    virtual void applyMenuStates(const MenuStates& states) = 0;
    // Repaints the chart and its overlays.
    virtual void refresh() = 0;
    // Rewrites the status bar panels and the caption.
    virtual void updateStatus() = 0;
    // Rewrites the caption alone: a command that has put its own text in a
    // status panel keeps it.
    virtual void updateCaption() = 0;
    // Shows `text` in status panel `panel` (1 to 5) until the next rewrite.
    virtual void setStatusPanelText(int panel, const QString& text) = 0;
    // A key pressed while the chart has the focus is offered to the handlers
    // in the order they were added; one that takes it returns true, and the
    // caption is rewritten after it. The keys nobody takes are the window's
    // own (scrolling, zoom, the layer keys).
    using ChartKeyHandler = std::function<bool(int key, Qt::KeyboardModifiers modifiers)>;
    virtual void addChartKeyHandler(ChartKeyHandler handler) = 0;
    // The chart cursor: the selected position (32-bit figures, south and
    // west negative).
    virtual CMQuorvel1::Position cursorPosition() const = 0;
    // With touch input the chart cursor is first taken from the touch
    // cursor, where a pop-up item or a Details button acts; with a mouse it
    // stays where the pointer put it.
    virtual void cursorFromTouch() = 0;
    // Shows the same area of the chart centred on a position (nothing for a
    // position right of or below the image): a command that finds a place
    // shows it.
    virtual void centreOnPosition(const CMQuorvel1::Position& at) = 0;

    // What the chart's pointer hands over to a subsystem: the searches a
    // double-click runs at the clicked point, in this order, and the
    // waypoint entry a Shift+click runs while waypoints are entered by
    // mouse. The chart cursor is at the clicked point when they run. The
    // window keeps the pointer; the subsystem knows what lies there.
    enum class PointerAction { TideStationAt, TidalDiamondAt, AisTargetAt, WrecksAt, WaypointEntry };
    static constexpr int kPointerActions = 5;
    virtual void handOver(PointerAction action, std::function<void()> run) = 0;
    // What a Shift+click on the chart does: enter a waypoint (on) or add a
    // route point (off). The status bar names the mode.
    virtual void setWaypointEntryByMouse(bool on) = 0;

    // Registers a subsystem's item states: applied now, after the window's
    // load has set up its menus, and whenever one of its menus (the pop-up
    // included) is about to show, so an opened menu tells the state of that
    // moment.
    virtual void addMenuStates(std::function<MenuStates()> states) = 0;

    // The chart window's clock: it ticks once a second while it runs and
    // moves the selected time with the present. It stops while the comms
    // timer runs, and is held still while a command or a calculation must
    // not have the selected time moved under it (ClockHold).
    virtual bool clockRunning() const = 0;
    // Runs the clock (again) from now, one tick a second.
    virtual void startClock() = 0;
    virtual void stopClock() = 0;
    // The clock's routine (today's tides, the caption), which the
    // instrument loop runs in the clock's stead.
    virtual void runClockRoutine() = 0;

    // What the instruments show in the side panel: the "GPS Details" frame
    // shown or hidden, the GPS read-out's lines (none clear it), and what a
    // double-click on the MOB line (the AIS target list) runs.
    virtual void setGpsFrameVisible(bool visible) = 0;
    virtual void showGpsReadout(const QStringList& lines) = 0;
    virtual void onMobTextDoubleClicked(std::function<void()> run) = 0;
    // The toolbar faces of the connect buttons.
    virtual void setToolPicture(ToolGroup group, int index, const QString& key) = 0;
    // The cursor read-outs, rewritten when a track point is added.
    virtual void ShowCursorPosition() = 0;
    // Scrolls the view to a position (the view following the vessel).
    virtual void LocateGPS(const CMQuorvel1::Position& at) = 0;

    // The route's displays a passage calculation changes: the passage
    // animation items offered (or withdrawn, its animation stopped, when
    // the selected time is set by hand), the leg list refilled from the
    // route, the dividers switched off, Route > "&Results" offered, and the
    // leg list showing a calculation's text and items.
    virtual void offerAnimation() = 0;
    virtual void withdrawAnimation() = 0;
    virtual void showRouteLegs() = 0;
    virtual void dividersOff() = 0;
    virtual void offerResults() = 0;
    virtual void showLegResults(const QString& text, const QStringList& items) = 0;
};

// Holds the shell's clock still for its lifetime, so that its tick cannot
// move the selected time meanwhile; a clock that was running runs again
// after.
class ClockHold {
public:
    explicit ClockHold(ChartShell& shell) : shell_(shell), restart_(shell.clockRunning())
    {
        if (restart_)
            shell_.stopClock();
    }
    ~ClockHold()
    {
        if (restart_)
            shell_.startClock();
    }
    ClockHold(const ClockHold&) = delete;
    ClockHold& operator=(const ClockHold&) = delete;

private:
    ChartShell& shell_;
    bool restart_;
};

// Runs `f` with the shell's clock held still.
template <typename F>
void WithClockStopped(ChartShell& shell, F&& f)
{
    const ClockHold hold(shell);
    f();
}
