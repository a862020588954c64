/*
 * Turns chart mouse events, keys and menu commands into route, waypoint, dividers and animation
 * actions. RouteInteraction holds the mouse mode, the drag lock and the menu flags. After changes,
 * ApplyMenuStates rebuilds every route menu item's enabled, checked and visible state from the
 * route and chart view state, and it also runs whenever the route announces a change. A timer
 * drives the passage animation one step at a time. Install creates one instance, owned by the
 * shell's dialog parent.
 */
#include "routes/ui/route_commands.h"

#include "ais/instrument_readings.h"
#include "charts/chart_calibration.h"
#include "charts/sea_area_state.h"
#include "charts/tidal_data_loading.h"
#include "charts/ui/chart_viewer.h"
#include "core/area_clock.h"
#include "core/cursor_panel.h"
#include "core/navigation.h"
#include "core/position_text.h"
#include "core/records.h"
#include "core/route_records.h"
#include "core/route_state.h"
#include "core/settings_state.h"
#include "exchange/gpx_waypoint.h"
#include "exchange/gpx_waypoint_file.h"
#include "exchange/waypoints_state.h"
#include "platform/messages.h"
#include "routes/passage_animation.h"
#include "routes/route_editing.h"
#include "streams/selected_time.h"
#include "weather/wind_lookup.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <functional>
#include <memory>

namespace RouteCommands {

namespace {

// One decimal place: a length of 12.345 gives ":  Route = 12.3nm".
QString routeLengthText(const QVector<RouteLeg>& route)
{
    return QStringLiteral(":  Route = %1nm").arg(static_cast<double>(RouteFigures::RouteLength(route)), 0, 'f', 1);
}

// The manual wind of the wind settings; a text that is no number reads as 0.
float manualWind(const QString& text)
{
    return CMQuorvel1::LeadingNumber(text).value_or(0.0f);
}

// Waypoints with a blank name are skipped by the nearness searches below.
bool hasName(const GPXWaypoint& w)
{
    return !Records::TrimNull(w.Name).trimmed().isEmpty();
}

// Each of these three builders sets one of the enabled, checked or visible fields and leaves the
// other two empty.
MenuItemState enabled(const char* name, bool on)
{
    return {QString::fromLatin1(name), on, std::nullopt, std::nullopt};
}

MenuItemState checked(const char* name, bool on)
{
    return {QString::fromLatin1(name), std::nullopt, on, std::nullopt};
}

MenuItemState visible(const char* name, bool on)
{
    return {QString::fromLatin1(name), std::nullopt, std::nullopt, on};
}

}  // namespace

// A pure function of its inputs. Saving, calculating and optimising need at least one leg (two
// points), inserting needs two points and deleting needs one; the dividers' home items are shown
// only in dividers mode. The Animate items work only while an animation is offered, and Pause
// shows a check mark only while it is also paused.
MenuStates RouteMenuStates(const RouteState& route, const ChartViewState& state, int mouseMode,
                           const RouteMenuFlags& flags)
{
    const qsizetype points = route.Route.size();
    const bool legs = points > 1;
    const bool animate = flags.animationOffered;
    return {
        enabled("mnuRouteSave", legs),
        enabled("mnucalcrte", legs),
        enabled("mnuRouteOptimise", legs),
        enabled("mnuRouteResults", flags.resultsOffered),
        enabled("mnuPUInsert", points >= 2),
        enabled("mnuPUDeleteRoutePoint", points >= 1),
        checked("mnuDividersOn", state.DividersMode),
        visible("mnuPUDivHome", state.DividersMode),
        visible("mnuPuSepDiv", state.DividersMode),
        checked("mnuRouteDrag", state.RouteDragMode),
        checked("mnuMouseWayPoint", state.MouseWaypointMode),
        checked("mnuWayMouse", mouseMode == 2),
        {QStringLiteral("mnuAnimate"), std::nullopt, std::nullopt, animate},
        enabled("mnuAnimateStart", animate),
        {QStringLiteral("mnuAnimatePause"), animate, animate && flags.animationPaused, std::nullopt},
        enabled("mnuAnimateReverse", animate),
        enabled("mnuAnimateStop", animate),
    };
}

// Drag mode takes precedence over dividers mode, which takes precedence over the mouse mode; modes
// other than 2, 3 and 7 give no text.
QString ModeText(int mouseMode, const ChartViewState& state)
{
    if (state.RouteDragMode)
        return QStringLiteral("Mode = Route Drag; RIGHT Mouse hold & drag");
    if (state.DividersMode)
        return QStringLiteral("Mode = Dividers (Shift + Click sets zero point)");
    switch (mouseMode) {
    case 2: return QStringLiteral("Mode = Waypoint Entry (Shift + Click using mouse)");
    case 3: return QStringLiteral("Mode = Route Creation (Use Route Menu or Shift + Click using mouse)");
    case 7: return QStringLiteral("Mode = RoutePoint Marked (Delete (Del Key); Insert (Insert key))");
    default: return {};
    }
}

// The legs combo starts hidden until there is a route. The timer starts at 500 ms, and
// animateStart sets it to 750 ms.
RouteInteraction::RouteInteraction(ChartShell& shell, const RouteOwners& owners, const RouteWidgets& widgets,
                                   QObject* parent)
    : QObject(parent), shell_(shell), owners_(owners), widgets_(widgets)
{
    setObjectName(QStringLiteral("RouteInteraction"));
    widgets_.legs->setEditable(true);
    widgets_.legs->setVisible(false);
    timerAnimate_ = new QTimer(this);
    timerAnimate_->setObjectName(QStringLiteral("TimerAnimate"));
    timerAnimate_->setInterval(500);
    connect(timerAnimate_, &QTimer::timeout, this, &RouteInteraction::animateStep);

    Charts::ChartViewer* viewer = widgets_.viewer;
    connect(viewer, &Charts::ChartViewer::chartMousePressed, this, &RouteInteraction::mousePressed);
    connect(viewer, &Charts::ChartViewer::chartMouseMoved, this, &RouteInteraction::mouseMoved);
    connect(viewer, &Charts::ChartViewer::chartMouseReleased, this, &RouteInteraction::mouseReleased);
    // The handler reports whether the key was used; keyPressed returns false for every key it does
    // not handle.
    shell_.addChartKeyHandler([this](int key, Qt::KeyboardModifiers modifiers) { return keyPressed(key, modifiers); });
    if (widgets_.clearAll)
        connect(widgets_.clearAll, &QAbstractButton::clicked, this, &RouteInteraction::ClearRouteAndResetTime);
    // The pop-up's and the Route menu's items follow the route however it
    // changed (an edit here, a dialog, a loaded file).
    connect(&owners_.route, &RouteState::changed, this, &RouteInteraction::ApplyMenuStates);
    bind();
    // Runs after bind has made the items checkable, because a check mark set on a non-checkable
    // action has no effect.
    ApplyMenuStates();
}

void RouteInteraction::bind()
{
    // Qt has moved a checkable item's mark when its command runs: the mark
    // is the new state.
    const auto checkable = [this](const char* name, std::function<void(bool)> command) {
        // The shared QPointer lets the command read the very action that bindCommand returns,
        // which is assigned only after the lambda is built. If the action is destroyed, the
        // command receives false.
        auto item = std::make_shared<QPointer<QAction>>();
        *item = shell_.bindCommand(QString::fromLatin1(name), [item, command = std::move(command)] {
            command(*item && (*item)->isChecked());
        });
        if (*item)
            (*item)->setCheckable(true);
    };
    shell_.bindCommand(QStringLiteral("mnurouteclear"), [this] { clearRoute(); });
    shell_.bindCommand(QStringLiteral("mnuRouteReverse"), [this] {
        // A reversed route sails its legs the other way, so the winds are looked up again before
        // the legs are shown.
        RouteEditing::ReverseRoute(owners_.route, owners_.chartView);
        recomputeRouteWinds();
        ShowRouteEdit();
    });
    checkable("mnuRouteDrag", [this](bool on) {
        owners_.chartView.RouteDragMode = on;
        shell_.updateStatus();
    });
    checkable("mnuDividersOn", [this](bool on) { dividersSwitched(on); });
    checkable("mnuMouseWayPoint", [this](bool on) {
        owners_.chartView.MouseWaypointMode = on;
        if (!on)
            owners_.chartView.HoverWaypointOn = false;
    });
    shell_.bindCommand(QStringLiteral("mnuPURouteAdd"), [this] {
        addRoutePointAt(owners_.chartView.Cursor);
    });
    shell_.bindCommand(QStringLiteral("mnuPUInsert"), [this] {
        insertAtCursor();
        shell_.updateCaption();
    });
    shell_.bindCommand(QStringLiteral("mnuPUDeleteRoutePoint"), [this] {
        deleteAtCursor();
        shell_.updateCaption();
    });
    shell_.bindCommand(QStringLiteral("mnuAnimateStart"), [this] { animateStart(); });
    checkable("mnuAnimatePause", [this](bool paused) { animatePause(paused); });
    shell_.bindCommand(QStringLiteral("mnuAnimateReverse"), [this] { animateReverse(); });
    shell_.bindCommand(QStringLiteral("mnuAnimateStop"), [this] { animateStop(); });
}

void RouteInteraction::ApplyMenuStates()
{
    shell_.applyMenuStates(RouteMenuStates(owners_.route, owners_.chartView, MouseMode, Menus));
}

void RouteInteraction::SetMouseMode(int mode)
{
    MouseMode = mode;
    ApplyMenuStates();
    shell_.updateStatus();
}

CMQuorvel1::Position RouteInteraction::positionAt(QPoint at) const
{
    // The screen point goes to an image pixel first; the pixel's y gives the latitude and its x
    // the longitude for the loaded area.
    const QPoint px = widgets_.viewer->screenToImage(at);
    const float lat = GeoTiffChartDeclares::PixelToLat(owners_.area, px.y());
    const float lon = GeoTiffChartDeclares::PixelToLon(owners_.area, px.x());
    return {lat, lon};
}

// --- legs list and route menus ------------------------------------------------

void RouteInteraction::ShowLegs()
{
    QComboBox* legs = widgets_.legs;
    const QVector<RouteLeg>& route = owners_.route.Route;
    legs->clear();
    // An empty route hides the combo and blanks its text.
    legs->setVisible(!route.isEmpty());
    if (route.isEmpty()) {
        legs->setEditText(QString());
        return;
    }
    using CMQuorvel1::LatitudeToText;
    using CMQuorvel1::LongitudeToText;
    // Each leg adds four rows: From, To, a row with the start point's speed, range and bearing,
    // and a blank separator. A single-point route adds no rows, only the start text.
    for (qsizetype i = 0; i + 1 < route.size(); ++i) {
        const RouteLeg& a = route[i];
        const RouteLeg& b = route[i + 1];
        const auto rb = CMQuorvel1::RangeBearing(a.Start, b.Start);
        legs->addItem(QStringLiteral("From   :") + LatitudeToText(a.Start.lat) + QStringLiteral(",") +
                      LongitudeToText(a.Start.lon) + QStringLiteral("   ") + a.StartName.trimmed());
        legs->addItem(QStringLiteral("To      :") + LatitudeToText(b.Start.lat) + QStringLiteral(" , ") +
                      LongitudeToText(b.Start.lon) + QStringLiteral("   ") + b.StartName.trimmed());
        // The bearing is rounded and wrapped to three digits: 359.6 rounds to 360 and shows as
        // "000°T", and 5.2 shows as "005°T".
        const int bearing = static_cast<int>(std::lround(rb.bearingTrueDeg)) % 360;
        legs->addItem(QStringLiteral("Speed : ") + QString::number(static_cast<double>(a.Speed)) +
                      QStringLiteral(" Kn.   : ") + QStringLiteral("%1nm ").arg(static_cast<double>(rb.rangeNm), 0, 'f', 1) +
                      QStringLiteral("%1°T").arg(bearing, 3, 10, QLatin1Char('0')));
        legs->addItem(QString());
    }
    legs->setEditText(QStringLiteral("Start ") + LatitudeToText(route[0].Start.lat) + QStringLiteral(" ") +
                      LongitudeToText(route[0].Start.lon));
}

void RouteInteraction::ShowLegResults(const QString& text, const QStringList& items)
{
    QComboBox* legs = widgets_.legs;
    legs->clear();
    // Replaces the leg rows with the given result rows and shows the combo even for an empty list.
    legs->addItems(items);
    legs->setEditText(text);
    legs->setVisible(true);
}

void RouteInteraction::OfferAnimation()
{
    Menus.animationOffered = true;
    ApplyMenuStates();
}

// Resets the animation index and direction and stops the timer, so a later start begins from the
// first point.
void RouteInteraction::WithdrawAnimation()
{
    Menus.animationOffered = false;
    Menus.animationPaused = false;
    ChartViewState& state = owners_.chartView;
    state.AnimActive = false;
    state.AnimDirection = 0;
    state.AnimIndex = 0;
    timerAnimate_->stop();
    ApplyMenuStates();
}

void RouteInteraction::OfferResults(bool on)
{
    Menus.resultsOffered = on;
    ApplyMenuStates();
}

void RouteInteraction::DividersOff()
{
    owners_.chartView.DividersMode = false;
    ApplyMenuStates();
}

void RouteInteraction::showRouteLength()
{
    // Length text only when there are legs; otherwise the status text is blanked.
    owners_.route.SetStatusText(owners_.route.Route.size() > 1 ? routeLengthText(owners_.route.Route) : QString());
    shell_.updateStatus();
}

void RouteInteraction::SetRouteStatusText(const QString& text)
{
    owners_.route.SetStatusText(text);
}

void RouteInteraction::ShowRouteEdit()
{
    // Results are offered once the route has a leg, but are never withdrawn here.
    if (owners_.route.Route.size() > 1)
        Menus.resultsOffered = true;
    // Any edit ends an offered animation, because its passage no longer matches the route.
    WithdrawAnimation();
    ShowLegs();
    showRouteLength();
    shell_.refresh();
}

void RouteInteraction::recomputeRouteWinds()
{
    // Winds typed in by the user are left as they are.
    if (owners_.settings.Config.UserEnteredWind)
        return;
    // The last good wind goes in and comes back updated, so later points fall back on it where the
    // forecast does not cover.
    RouteEditing::WindRecompute w{owners_.route.LastGoodWindSpeed, owners_.route.LastGoodWindDir, false, std::nullopt};
    // The forecast lookup takes the loaded area's clock offset from UT, honouring summer time.
    RouteEditing::RecomputeWinds(owners_.route, owners_.time.Selected(),
                                 std::bind_front(SmartMet::ForecastWindAt, std::cref(owners_.wind),
                                                 CMQuorvel1::AreaClockHoursFromUT(owners_.area.LoadedAreaClock,
                                                                                  owners_.settings.Config.SummerTime)),
                                 w);
    owners_.route.LastGoodWindSpeed = w.LastGoodSpeed;
    owners_.route.LastGoodWindDir = w.LastGoodDirection;
    // The coverage warning appears once, until resetRouteEntry clears GribWarningShown.
    if (w.CoverageMissed && !owners_.route.GribWarningShown) {
        owners_.route.GribWarningShown = true;
        Platform::MsgBox(QStringLiteral("GRIB Wind file data coverage incorrect - using last good wind values"));
    }
}

void RouteInteraction::addRoutePointAt(const CMQuorvel1::Position& where)
{
    ChartViewState& state = owners_.chartView;
    RouteState& route = owners_.route;
    // With the route at kMaxRoutePoints the click only beeps and explains.
    if (route.Route.size() >= kMaxRoutePoints) {
        QApplication::beep();
        Platform::MsgBox(QStringLiteral("A route holds at most %1 points - the point was not added").arg(kMaxRoutePoints));
        return;
    }
    // A new point has the position rounded to 32 bits, no name, the configured boat speed and the
    // manual wind; a wind text that is not a number gives 0.
    RouteEditing::NewPoint p{CMQuorvel1::RoundedTo32(where),
                             {},
                             owners_.settings.Config.BoatSpeed,
                             manualWind(owners_.settings.WindSettings.TrueWindSpeed),
                             manualWind(owners_.settings.WindSettings.TrueWindDir)};
    // With waypoint snapping on and a waypoint under the cursor, the point takes that waypoint's
    // position and name.
    if (state.MouseWaypointMode && state.HoverWaypointOn) {
        p.Pos = state.HoverWaypoint;
        p.Name = state.HoverWaypointName;
    }
    RouteEditing::AddPoint(route, owners_.chartView, p);
    recomputeRouteWinds();
    CMQuorvel1::UpdateCursorPanel(owners_.settings, GpsReadoutOf(owners_.instruments), owners_.chartView, route, CMQuorvel1::LatitudeToText(p.Pos.lat),
                                  CMQuorvel1::LongitudeToText(p.Pos.lon), owners_.time.Today(),
                                  owners_.area.LoadedAreaClock, QStringLiteral(" "), QStringLiteral(" "),
                                  QStringLiteral(" "));
    const RouteLeg& added = route.Route.last();
    state.Mark = added.Start;
    // The first point only opens the current leg and sets the "Creating Route" status; no leg is
    // shown or calculated yet.
    if (route.Route.size() == 1) {
        owners_.route.SetShownCalculation(ShownCalculation::None);
        route.CurrentLeg.Start = added.Start;
        route.CurrentLeg.StartLatText = CMQuorvel1::LatitudeToText(added.Start.lat);
        route.CurrentLeg.StartLonText = CMQuorvel1::LongitudeToText(added.Start.lon);
        route.CurrentLeg.StartSet = true;
        WithdrawAnimation();
        ShowLegs();
        owners_.route.SetStatusText(QStringLiteral(":  Creating Route"));
        shell_.updateCaption();
        shell_.refresh();
        return;
    }
    owners_.route.SetShownCalculation(ShownCalculation::Route);
    // The leg just closed, its destination the point as stored.
    const RouteLeg& start = route.Route[route.Route.size() - 2];
    route.CurrentLeg.Start = start.Start;
    route.CurrentLeg.StartLatText = CMQuorvel1::LatitudeToText(start.Start.lat);
    route.CurrentLeg.StartLonText = CMQuorvel1::LongitudeToText(start.Start.lon);
    route.CurrentLeg.LastGood = added.Start;
    route.CurrentLeg.EndSet = true;
    ShowRouteEdit();
}

// --- mouse --------------------------------------------------------------------
// The window's own handlers run first: they place the chart cursor, open
// the pop-up and pan the chart.

void RouteInteraction::mousePressed(QMouseEvent* e)
{
    // With no chart image the press does nothing.
    Charts::ChartViewer* viewer = widgets_.viewer;
    if (!viewer->hasImage())
        return;
    ChartViewState& state = owners_.chartView;
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // The cursor position is stored before any other test, so the pop-up and key commands act at
    // the point clicked.
    state.Cursor = positionAt(e->position().toPoint());
    // The right button opens the pop-up, unless it drags route points.
    if (e->button() == Qt::RightButton && !(state.RouteDragMode && !state.DividersMode) && mods == Qt::NoModifier) {
        state.Mark = state.Cursor;
        ApplyMenuStates();
        return;
    }
    // With touch input the press only moves nothing: points are added at
    // the touch cursor through "Add Route Point".
    if (!owners_.settings.Config.MouseAttached)
        return;
    if (state.DividersMode) {
        if (mods == Qt::ShiftModifier) {
            state.DividersZero = state.Cursor;
            // A zero latitude stands for an unset end here, as it does for the zero point, which
            // mouseMoved reads as not yet set when its latitude is 0.
            state.DividersEnd.lat = 0;
        } else if (mods == Qt::NoModifier) {
            state.DividersEnd = state.Cursor;
        }
        shell_.refresh();
        return;
    }
    // Only Shift+click adds: a route point in mode 3, a waypoint entry request in mode 2.
    if (mods == Qt::ShiftModifier) {
        viewer->viewport()->setCursor(Qt::CrossCursor);
        if (MouseMode == 3)
            addRoutePointAt(state.Cursor);
        else if (MouseMode == 2)
            emit waypointEntryClicked();
    }
}

void RouteInteraction::mouseMoved(QMouseEvent* e)
{
    Charts::ChartViewer* viewer = widgets_.viewer;
    if (!viewer->hasImage())
        return;
    ChartViewState& state = owners_.chartView;
    const ConfigRecord& config = owners_.settings.Config;
    RouteState& route = owners_.route;
    state.Cursor = positionAt(e->position().toPoint());

    bool over = false;
    if (state.MouseWaypointMode) {
        std::optional<int> best;
        // The nearest named waypoint is found first and accepted only within the search circle:
        // one 0.5 nm away with a 0.3 nm circle gives no hover.
        float bestRange = 25000;
        const QVector<GPXWaypoint>& waypoints = owners_.waypoints.Waypoints;
        for (qsizetype i = 0; i < waypoints.size(); ++i) {
            if (!hasName(waypoints[i]))
                continue;
            const float r = CMQuorvel1::RangeBearing(state.Cursor, waypoints[i].Pos).rangeNm;
            if (r < bestRange) {
                bestRange = r;
                best = static_cast<int>(i);
            }
        }
        state.HoverWaypointOn = best && bestRange < config.SearchCircle;
        if (state.HoverWaypointOn) {
            state.HoverWaypoint = CMQuorvel1::RoundedTo32(waypoints[*best].Pos);
            state.HoverWaypointName = Records::TrimNull(waypoints[*best].Name).trimmed();
            over = true;
        }
    }
    if (state.RouteDragMode && !state.DividersMode) {
        // The point is chosen only while no drag is locked, so a drag keeps its point even after
        // the cursor leaves the 1 nm catch range.
        if (!DragLocked) {
            const std::optional<int> n = RouteEditing::NearestRoutePoint(route, state.Cursor);
            state.DragInProgress =
                n && CMQuorvel1::RangeBearing(route.Route[*n].Start, state.Cursor).rangeNm < 1.0f;
            if (state.DragInProgress)
                state.HighlightRoutePoint = static_cast<int16_t>(*n);
        }
        over = over || state.DragInProgress;
        // The index check guards against a highlighted point that is past the end of the route.
        if ((e->buttons() & Qt::RightButton) && state.DragInProgress &&
            state.HighlightRoutePoint < route.Route.size()) {
            DragLocked = true;
            RouteLeg& p = route.Route[state.HighlightRoutePoint];
            p.Start = CMQuorvel1::RoundedTo32(state.Cursor);
            // The moved point no longer sits at a named place, so its name is dropped.
            p.StartName.clear();
            RouteEditing::LinkLegs(route);
            // Moving a point invalidates any calculated passage and animation.
            RouteEditing::DiscardPassage(route, owners_.chartView);
            WithdrawAnimation();
            CMQuorvel1::UpdateCursorPanel(owners_.settings, GpsReadoutOf(owners_.instruments), owners_.chartView, route, CMQuorvel1::LatitudeToText(state.Cursor.lat),
                                          CMQuorvel1::LongitudeToText(state.Cursor.lon), owners_.time.Today(),
                                          owners_.area.LoadedAreaClock);
            showRouteLength();
            shell_.refresh();
            viewer->viewport()->setCursor(Qt::SizeAllCursor);
            return;
        }
    }
    // A waypoint marked with M follows the right button (in memory only;
    // the waypoint file is not written).
    if ((e->buttons() & Qt::RightButton) && !state.RouteDragMode && !state.DividersMode && state.HighlightOn &&
        state.HighlightKind == 1 && state.HighlightWaypoint >= 0 &&
        state.HighlightWaypoint < owners_.waypoints.Waypoints.size()) {
        GPXWaypoint& wp = owners_.waypoints.Waypoints[state.HighlightWaypoint];
        wp.Pos = state.Cursor;
        state.Highlight = state.Cursor;
        CMQuorvel1::UpdateCursorPanel(owners_.settings, GpsReadoutOf(owners_.instruments), owners_.chartView, route, CMQuorvel1::LatitudeToText(state.Cursor.lat),
                                      CMQuorvel1::LongitudeToText(state.Cursor.lon), owners_.time.Today(),
                                      owners_.area.LoadedAreaClock);
        shell_.updateStatus();
        owners_.waypoints.Announce();
        return;
    }
    if (state.DividersMode) {
        state.DividersEnd = state.Cursor;
        const auto rb = CMQuorvel1::RangeBearing(state.DividersZero,
                                                 state.Cursor);
        state.DividersRange = rb.rangeNm;
        state.DividersBearing = rb.bearingTrueDeg;
        widgets_.dividers->setVisible(true);
        // Until a zero point is set, the label asks for one instead of showing a range.
        widgets_.dividers->setText(state.DividersZero.lat == 0.0f
                                       ? QStringLiteral("Shift + Click - Ref. point")
                                       : QStringLiteral("Range %1nm @%2°T")
                                             .arg(static_cast<double>(rb.rangeNm), 0, 'f', 1)
                                             .arg(static_cast<int>(std::lround(rb.bearingTrueDeg)) % 360, 3, 10,
                                                  QLatin1Char('0')));
        shell_.refresh();
    }
    // The move cursor shows over a target and while the left button pans the chart.
    viewer->viewport()->setCursor(over || (e->buttons() & Qt::LeftButton) ? Qt::SizeAllCursor : Qt::CrossCursor);
}

void RouteInteraction::mouseReleased(QMouseEvent*)
{
    // Only the end of a locked route-point drag is handled here.
    if (!widgets_.viewer->hasImage() || !DragLocked)
        return;
    ChartViewState& state = owners_.chartView;
    DragLocked = false;
    state.DragInProgress = false;
    state.HighlightKind = 0;
    // Winds and leg rows are recomputed once at the end of the drag rather than on every move.
    recomputeRouteWinds();
    ShowRouteEdit();
}

// --- keys -----------------------------------------------------------------------

bool RouteInteraction::keyPressed(int key, Qt::KeyboardModifiers)
{
    ChartViewState& state = owners_.chartView;
    switch (key) {
    case Qt::Key_Backspace:
        RouteEditing::RemoveLastPoint(owners_.route, owners_.chartView);
        ShowRouteEdit();
        return true;
    case Qt::Key_Escape:
        // Escape first leaves shown results, dividers and animation, keeping the route; a second
        // Escape clears the route and returns to the present time.
        if (owners_.route.Shown().resultsShown) {
            DividersOff();
            RouteEditing::DiscardPassage(owners_.route, owners_.chartView);
            WithdrawAnimation();
            shell_.refresh();
        } else {
            ClearRouteAndResetTime();
        }
        return true;
    case Qt::Key_Insert:
        insertAtCursor();
        return true;
    case Qt::Key_Delete:
        deleteAtCursor();
        return true;
    case Qt::Key_M:
        markAtCursor();
        shell_.refresh();
        return true;
    case Qt::Key_T: {
        QString panel;
        // T does something only while the course line is shown; the panel text is shown only when
        // it is not empty.
        if (state.ShowCog &&
            PassageAnimation::ShowNearestPoint(owners_.route, owners_.time, owners_.model, owners_.settings.Config,
                                               owners_.chartView, state.Cursor, panel)) {
            if (!panel.isEmpty())
                shell_.setStatusPanelText(3, panel);
            shell_.refresh();
        }
        return true;
    }
    default: return false;
    }
}

void RouteInteraction::markAtCursor()
{
    ChartViewState& state = owners_.chartView;
    const float search = owners_.settings.Config.SearchCircle;
    const QVector<GPXWaypoint>& waypoints = owners_.waypoints.Waypoints;
    // The last named waypoint inside the circle is marked, not necessarily the nearest one.
    for (qsizetype i = 0; i < waypoints.size(); ++i) {
        if (!hasName(waypoints[i]))
            continue;
        if (CMQuorvel1::RangeBearing(waypoints[i].Pos, state.Cursor).rangeNm < search) {
            state.Highlight = CMQuorvel1::RoundedTo32(waypoints[i].Pos);
            state.HighlightOn = true;
            state.HighlightKind = 1;
            state.HighlightWaypoint = static_cast<int16_t>(i);
        }
    }
    const QVector<RouteLeg>& route = owners_.route.Route;
    // With no route, the mouse mode stays as it was.
    if (route.isEmpty())
        return;
    int mode = 3;
    state.HighlightOn = false;
    // The last route point inside the circle wins and switches to mode 7; with none found the mode
    // returns to 3.
    for (qsizetype i = 0; i < route.size(); ++i) {
        if (CMQuorvel1::RangeBearing(route[i].Start, state.Cursor).rangeNm <
            search) {
            state.Highlight = route[i].Start;
            state.HighlightOn = true;
            state.HighlightKind = 2;
            state.HighlightRoutePoint = static_cast<int16_t>(i);
            mode = 7;
        }
    }
    SetMouseMode(mode);
}

void RouteInteraction::insertAtCursor()
{
    ChartViewState& state = owners_.chartView;
    const QVector<RouteLeg>& route = owners_.route.Route;
    // The question comes before the point checks. Whatever the answer, the highlight is cleared
    // and mode 3 is restored.
    if (Platform::MsgBox(QStringLiteral("Insert a route point?"), Platform::MsgButtons::YesNo,
                         QStringLiteral("Insert Point")) == Platform::MsgResult::Yes) {
        if (route.size() < 2) {
            Platform::MsgBox(QStringLiteral("You need to have entered at least 2 points - nothing done"));
        } else if (route.size() >= kMaxRoutePoints) {
            Platform::MsgBox(QStringLiteral("A route holds at most %1 points - nothing done").arg(kMaxRoutePoints));
        } else {
            const RouteEditing::InsertResult r = RouteEditing::InsertPoint(
                owners_.route, state, state.Cursor, owners_.settings.Config.BoatSpeed);
            if (r.Inserted && r.Guessed)
                Platform::MsgBox(QStringLiteral("Points are anomalous - best guess inserted"));
            if (r.Inserted)
                recomputeRouteWinds();
        }
    }
    state.HighlightKind = 0;
    state.HighlightOn = false;
    MouseMode = 3;
    ShowRouteEdit();
}

void RouteInteraction::deleteAtCursor()
{
    ChartViewState& state = owners_.chartView;
    const ConfigRecord& config = owners_.settings.Config;
    // A route point marked by M is passed on as the preferred point to delete.
    const std::optional<int> marked =
        state.HighlightKind == 2 ? std::optional<int>(state.HighlightRoutePoint) : std::nullopt;
    const std::optional<int> point =
        RouteEditing::PointToDelete(owners_.route, state.Cursor, marked, config.SearchCircle);
    bool deleted = false;
    if (point && Platform::MsgBox(QStringLiteral("Delete a route point?"), Platform::MsgButtons::YesNo,
                                  QStringLiteral("Delete Route Point")) == Platform::MsgResult::Yes) {
        RouteEditing::DeletePoint(owners_.route, owners_.chartView, *point);
        recomputeRouteWinds();
        deleted = true;
        state.HighlightOn = false;
        state.HighlightKind = 0;
        MouseMode = 3;
        ShowRouteEdit();
    }
    // Runs when no route point was deleted, whether none was found or the answer was No, so a
    // waypoint may be offered next.
    if (!deleted) {
        // The waypoint marked with M, else the one within the search circle.
        std::optional<int> wp;
        const QVector<GPXWaypoint>& waypoints = owners_.waypoints.Waypoints;
        if (state.HighlightKind == 1 && state.HighlightWaypoint >= 0 && state.HighlightWaypoint < waypoints.size())
            wp = state.HighlightWaypoint;
        // Without a marked waypoint, the first named waypoint inside the circle is taken, not the
        // nearest one.
        for (qsizetype i = 0; !wp && i < waypoints.size(); ++i)
            if (hasName(waypoints[i]) &&
                CMQuorvel1::RangeBearing(waypoints[i].Pos, state.Cursor).rangeNm <
                    config.SearchCircle)
                wp = static_cast<int>(i);
        if (!point && !wp) {
            Platform::MsgBox(QStringLiteral("No route point or waypoint within the search circle - nothing deleted"));
        } else if (wp && Platform::MsgBox(QStringLiteral("Delete the waypoint?"), Platform::MsgButtons::YesNo,
                                          QStringLiteral("Delete Waypoint")) == Platform::MsgResult::Yes) {
            // The whole file is rewritten from a copy without the waypoint and then reloaded; if
            // the write fails, both the file and the loaded waypoints stay as they were.
            QVector<GPXWaypoint> kept = waypoints;
            kept.remove(*wp);
            const QString path = GeoTiffChartDeclares::WaypointFilePath(Records::TrimNull(config.WaypointFolder).trimmed(),
                                                                        Records::TrimNull(config.WaypointFile).trimmed());
            if (const std::optional<QString> failed = GPXBits::WriteGPXWaypoints(path, kept))
                Platform::MsgBox(QStringLiteral("The waypoint file could not be rewritten - nothing deleted\n") + *failed);
            else
                GeoTiffChartDeclares::LoadWaypoints(owners_.settings.Config, owners_.waypoints.ReadFile);
            MouseMode = 3;
            state.HighlightOn = false;
            state.HighlightKind = 0;
        }
    }
    shell_.refresh();
}

// --- Route menu and pop-up ----------------------------------------------------

void RouteInteraction::resetRouteEntry()
{
    ChartViewState& state = owners_.chartView;
    owners_.route.SetCogIndex(0);
    WithdrawAnimation();
    owners_.route.GribWarningShown = false;
    // The last good wind is set back to the manual wind before the route is cleared with it.
    owners_.route.LastGoodWindSpeed = manualWind(owners_.settings.WindSettings.TrueWindSpeed);
    owners_.route.LastGoodWindDir = manualWind(owners_.settings.WindSettings.TrueWindDir);
    RouteEditing::ClearRoute(owners_.route, owners_.chartView, owners_.route.LastGoodWindSpeed, owners_.route.LastGoodWindDir);
    widgets_.legs->clear();
    widgets_.legs->setEditText(QStringLiteral("RouteDetails"));
    widgets_.legs->setVisible(false);
    owners_.route.SetStatusText(QString());
    Menus.resultsOffered = false;
    MouseMode = 3;
    state.DividersMode = false;
    state.DividersZero = {};
    state.RouteDragMode = false;
    state.HighlightOn = false;
    widgets_.dividers->setVisible(false);
    ApplyMenuStates();
    shell_.setStatusPanelText(3, QString());
    shell_.setStatusPanelText(4, QString());
}

void RouteInteraction::clearRoute()
{
    if (Platform::MsgBox(QStringLiteral("Clear existing route?"), Platform::MsgButtons::YesNo, Platform::kTitle,
                         Platform::MsgIcon::Question) != Platform::MsgResult::Yes)
        return;
    // Confirmed clearing goes back to the saved time selection, while ClearRouteAndResetTime moves
    // to the present and asks nothing.
    resetRouteEntry();
    PassageAnimation::RestoreSavedSelection(owners_.time, owners_.model, owners_.settings.Config);
    shell_.updateStatus();
    shell_.refresh();
}

void RouteInteraction::ClearRouteAndResetTime()
{
    resetRouteEntry();
    // Back to the present on the sea area's clock.
    SelectedTime::SelectRealTime(
        owners_.time, owners_.model, owners_.settings.Config, owners_.route,
        CMQuorvel1::AreaClockNow(owners_.area.LoadedAreaClock, owners_.settings.Config.SummerTime));
    shell_.updateStatus();
    shell_.refresh();
}

void RouteInteraction::dividersSwitched(bool on)
{
    ChartViewState& state = owners_.chartView;
    const ConfigRecord& config = owners_.settings.Config;
    state.DividersMode = on;
    if (!on)
        widgets_.dividers->setVisible(false);
    // Dividers and route drag both use the right button and mouse moves, so switching dividers
    // always ends drag mode.
    state.RouteDragMode = false;
    state.DividersEnd.lat = 0;
    if (on) {
        state.DividersZero.lat = 0;
        // With touch input both ends start at the touch cursor.
        if (!config.MouseAttached) {
            // The touch cursor's stored pixel gives the position of both ends.
            state.DividersZero = positionAt(QPoint(config.CursorX, config.CursorY));
            state.DividersEnd = state.DividersZero;
        }
    }
    ApplyMenuStates();
    shell_.updateStatus();
    shell_.refresh();
}

// --- Animate menu -----------------------------------------------------------------

void RouteInteraction::animateStart()
{
    ChartViewState& state = owners_.chartView;
    state.AnimActive = true;
    state.AnimDirection = 1;
    timerAnimate_->setInterval(750);
    Menus.animationPaused = false;
    ApplyMenuStates();
    // An index outside 0 to CogPoints.size() - 2 restarts from 0: with 10 points, index 9 becomes
    // 0; with no points, any index does.
    if (state.AnimIndex < 0 || state.AnimIndex >= owners_.route.CogPoints.size() - 1)
        state.AnimIndex = 0;
    timerAnimate_->start();
}

void RouteInteraction::animatePause(bool paused)
{
    // Menu states are not reapplied here because Qt has already moved the Pause check mark.
    owners_.chartView.AnimActive = true;
    Menus.animationPaused = paused;
    if (paused)
        timerAnimate_->stop();
    else
        timerAnimate_->start();
}

void RouteInteraction::animateReverse()
{
    ChartViewState& state = owners_.chartView;
    state.AnimActive = true;
    Menus.animationPaused = false;
    ApplyMenuStates();
    // Reversing from the first point jumps to the last one; direction 2 then runs backwards.
    if (state.AnimIndex == 0)
        state.AnimIndex = static_cast<int16_t>(std::max<qsizetype>(owners_.route.CogPoints.size() - 1, 0));
    state.AnimDirection = 2;
    timerAnimate_->start();
}

void RouteInteraction::animateStop()
{
    timerAnimate_->stop();
    Menus.animationPaused = false;
    ApplyMenuStates();
    PassageAnimation::Exit(owners_.route, owners_.time, owners_.model, owners_.settings.Config, owners_.chartView);
    // Leaving the animation puts the last good wind back to the manual wind.
    owners_.route.LastGoodWindSpeed = manualWind(owners_.settings.WindSettings.TrueWindSpeed);
    owners_.route.LastGoodWindDir = manualWind(owners_.settings.WindSettings.TrueWindDir);
    shell_.updateCaption();
    shell_.refresh();
}

void RouteInteraction::animateStep()
{
    const PassageAnimation::StepResult r =
        PassageAnimation::Step(owners_.route, owners_.time, owners_.model, owners_.settings.Config, owners_.chartView);
    // The timer stops at the passage's end; a step that moved nothing leaves the panel and chart
    // untouched.
    if (r.Finished)
        timerAnimate_->stop();
    if (!r.Moved)
        return;
    shell_.setStatusPanelText(3, r.PanelText);
    shell_.refresh();
}

RouteInteraction& Install(ChartShell& shell, const RouteOwners& owners, const RouteWidgets& widgets)
{
    // The instance is owned by the shell's dialog parent and lives as long as it does; the caller
    // gets a reference only.
    return *new RouteInteraction(shell, owners, widgets, shell.dialogParent());
}

}  // namespace RouteCommands
