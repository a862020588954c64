#pragma once
// The route on the chart: the legs list of the side panel, the Route and
// Animate menus and the route's items of the pop-up, the mouse modes of
// route and waypoint entry (Shift+click, snapping to a waypoint, dividers,
// dragging a point), the chart keys that edit the route and the passage
// animation. The edits themselves are routes/route_editing.h; these
// commands turn the pointer, the keys and the menu items into them and keep
// the displays in step.
#include "core/ui/chart_shell.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QComboBox;
class QMouseEvent;
class QPushButton;
class QTimer;
class RouteState;
class SelectedTimeState;
class SeaAreaState;
class SettingsState;
struct InstrumentReadings;
class TidalModelState;
class WaypointsState;
class WindState;
class ChartViewState;

namespace Charts {
class ChartViewer;
}

namespace RouteCommands {

// The owners the route's commands read and change.
struct RouteOwners {
    RouteState& route;
    SelectedTimeState& time;
    // The streams that follow the selected time.
    TidalModelState& model;
    WaypointsState& waypoints;
    SettingsState& settings;
    ChartViewState& chartView;
    // Its clock is the present time's and the forecast's.
    const SeaAreaState& area;
    // The forecast the route points take their wind from.
    const WindState& wind;
    // The instruments' fix and read-out, shown with the cursor's.
    const InstrumentReadings& instruments;
};

// What the route's commands use of the chart window besides its shell:
// widgets of the window handed over at install.
struct RouteWidgets {
    Charts::ChartViewer* viewer = nullptr;  // the chart: its pointer and cursor shape
    QComboBox* legs = nullptr;              // the legs list of the side panel
    QPushButton* dividers = nullptr;        // the dividers' range and bearing read-out
    QAbstractButton* clearAll = nullptr;    // the Route group's "Clear All"
};

// The route's menu state that is not in the route owner: whether the
// Results submenu is offered (from a route edit of two points or more, or a
// calculation, until the route or the results are cleared) and whether a
// calculated passage can be animated.
struct RouteMenuFlags {
    bool resultsOffered = false;
    bool animationOffered = false;
    bool animationPaused = false;

    bool operator==(const RouteMenuFlags&) const = default;
};

// The route's items from the route, the modes of the chart view and the
// flags: what is enabled, checked and shown.
MenuStates RouteMenuStates(const RouteState& route, const ChartViewState& state, int mouseMode,
                           const RouteMenuFlags& flags);

// The mode panel of the status bar; empty when no mode is on (the panel
// then keeps its text). Later modes win: route drag over dividers over the
// mouse mode.
QString ModeText(int mouseMode, const ChartViewState& state);

// The state of the route's interaction on the chart and its commands.
class RouteInteraction : public QObject {
    Q_OBJECT
public:
    RouteInteraction(ChartShell& shell, const RouteOwners& owners, const RouteWidgets& widgets, QObject* parent);

    // 1 no route editing, 2 waypoint entry by mouse, 3 route creation,
    // 7 a route point marked (key M).
    int MouseMode = 1;
    // A right-button drag holds the point it took until the release.
    bool DragLocked = false;
    RouteMenuFlags Menus;

    // Sets the mouse mode and shows it in the status bar.
    void SetMouseMode(int mode);
    // The items' states from the owners and the flags, applied.
    void ApplyMenuStates();

    // What the passage commands and the time commands ask of the route's
    // displays.
    void ShowLegs();
    // After any edit of the route: the legs list, length, status bar and
    // caption follow, the discarded passage's animation stops, the chart is
    // redrawn.
    void ShowRouteEdit();
    // The route's part of the caption.
    void SetRouteStatusText(const QString& text);
    void ShowLegResults(const QString& text, const QStringList& items);
    void OfferAnimation();
    // The Animate menu goes and a running animation stops.
    void WithdrawAnimation();
    void OfferResults(bool on);
    void DividersOff();
    // "Clear All" and the second Esc: no route, the modes off, the selected
    // time back to now on the area's clock.
    void ClearRouteAndResetTime();

    QTimer* AnimateTimer() const { return timerAnimate_; }

signals:
    // A Shift+click while waypoints are entered by mouse.
    void waypointEntryClicked();

private:
    void bind();
    void mousePressed(QMouseEvent* e);
    void mouseMoved(QMouseEvent* e);
    void mouseReleased(QMouseEvent* e);
    bool keyPressed(int key, Qt::KeyboardModifiers modifiers);
    CMQuorvel1::Position positionAt(QPoint at) const;
    void addRoutePointAt(const CMQuorvel1::Position& where);
    void recomputeRouteWinds();
    void resetRouteEntry();
    void showRouteLength();
    void markAtCursor();
    void insertAtCursor();
    void deleteAtCursor();
    void clearRoute();
    void dividersSwitched(bool on);
    void animateStart();
    void animatePause(bool paused);
    void animateReverse();
    void animateStop();
    void animateStep();

    ChartShell& shell_;
    RouteOwners owners_;
    RouteWidgets widgets_;
    QTimer* timerAnimate_ = nullptr;
};

// Binds the route's commands to the menu table's items, the chart's pointer
// and keys; the window's construction runs it once. The returned state
// lives as long as the window.
RouteInteraction& Install(ChartShell& shell, const RouteOwners& owners, const RouteWidgets& widgets);

// The route files and route dialogs: each opens its dialog modally; a route
// committed there becomes the chart's route with its legs list, status bar,
// menus and chart redrawn.
void InstallFileCommands(ChartShell& shell, RouteState& route, SettingsState& settings, ChartViewState& chartView,
                         RouteInteraction& routeChart);

}  // namespace RouteCommands
