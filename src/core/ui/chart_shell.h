#pragma once
// What a subsystem's commands reach of the chart window: a narrow shell.
// Each subsystem installs its commands from its own folder with one
// Install(ChartShell&, <the owners it uses>) function: it binds commands to
// the menu table's items by name, opens its windows over the shell's
// window, and asks for a repaint or a new status bar. Which of its items are
// enabled, checked or shown is one function of the owners' state (a
// MenuStates), applied through the shell.
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QTimer;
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
    // The chart cursor, decimal degrees (south and west negative).
    virtual float cursorLat() const = 0;
    virtual float cursorLon() const = 0;

    // With touch input a pop-up command acts at the touch cursor: the chart
    // cursor is taken from it (with a mouse it stays as it is).
    virtual void cursorFromTouch() = 0;
    // Registers a subsystem's item states: applied now, after the window's
    // load has set up its menus, and whenever one of its menus (the pop-up
    // included) is about to show, so an opened menu tells the state of that
    // moment.
    virtual void addMenuStates(std::function<MenuStates()> states) = 0;
    // A key pressed on the chart that the window's own navigation does not
    // take goes to these handlers in the order they were added, until one
    // returns true. The AIS target keys (F2 to F6) come this way.
    virtual void addChartKeyHandler(std::function<bool(int key)> handler) = 0;
    // A double-click on the chart, after the chart cursor moved to it: the
    // handlers run in turn where the window's sequence of details windows
    // gives them their place (after the tide and diamond windows).
    virtual void addChartDoubleClickHandler(std::function<void()> handler) = 0;

    // What the instruments reach of the window: the clock timer, which
    // stops while the comms timer runs; the clock's routine (today's tides,
    // the caption) that the instrument loop runs in its stead; the GPS
    // panel's frame and labels; the toolbar faces of the connect buttons;
    // the cursor read-outs rewritten when a track point is added; the view
    // following the vessel.
    virtual QTimer* clockTimer() const = 0;
    virtual void runClockRoutine() = 0;
    virtual QFrame* gpsFrame() const = 0;
    virtual QLabel* gpsLabel() const = 0;
    virtual QLabel* mobLabel() const = 0;
    virtual void setToolPicture(ToolGroup group, int index, const QString& key) = 0;
    virtual void ShowCursorPosition() = 0;
    virtual void LocateGPS(float& lat, float& lon) = 0;
};
