// The route on the chart: the legs list and route menus, the chart's mouse
// modes (route creation by Shift+click, snapping, dividers, route drag,
// panning), the chart keys, the Route and Animate menus and the clearing of
// the route. The edits themselves are routes/route_editing.h; this file
// turns mouse and keys into them and keeps the window's displays in step.
#include "chartwindow/frmchart.h"
#include "chartwindow/program_state_owners.h"
#include "weather/wind_lookup.h"
#include "tidewindow/ui/tide_window_opener.h"

#include "charts/chart_calibration.h"
#include "charts/tidal_data_loading.h"
#include "charts/ui/chart_viewer.h"
#include "core/area_clock.h"
#include "core/config.h"
#include "core/cursor_panel.h"
#include "core/navigation.h"
#include "core/position_text.h"
#include "core/program_state.h"
#include "core/records.h"
#include "core/route_records.h"
#include "exchange/gpx_waypoint.h"
#include "exchange/gpx_waypoint_file.h"
#include "platform/messages.h"
#include "routes/chart_keys.h"
#include "routes/passage_animation.h"
#include "routes/route_editing.h"
#include "streams/selected_time.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <cmath>

namespace {

// The keys of the chart, seen before the viewer's scroll area takes the
// arrow keys for itself.
class ChartKeyFilter : public QObject {
public:
    // Parented to the window, so the filter is destroyed with the window whose key handler it
    // forwards to.
    explicit ChartKeyFilter(frmChart* w) : QObject(w), w_(w) {}

protected:
    // Every key press that reaches the viewer is handed to ChartKeyDown and consumed by returning
    // true, so the scroll area never acts on the arrow keys itself. Every other event type passes
    // through untouched.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // The typed text goes along with the key code so that ChartKeyDown can recognise "+" and
        // "#" by their character, whatever key produced them.
        w_->ChartKeyDown(k->key(), k->modifiers(), k->text());
        return true;
    }

private:
    frmChart* w_;
};

QString routeLengthText(const QVector<RouteLeg>& route)
{
    // One decimal, with the leading colon the status text uses: a route of 12.34 nm reads ":
    // Route = 12.3nm".
    return QStringLiteral(":  Route = %1nm").arg(static_cast<double>(RouteFigures::RouteLength(route)), 0, 'f', 1);
}

// The manual wind of the wind settings; a text that is no number reads as 0.
float manualWind(const QString& text)
{
    // Any text for which LeadingNumber yields no value gives 0, so an empty setting becomes a wind
    // of 0 rather than failing.
    return CMQuorvel1::LeadingNumber(text).value_or(0.0f);
}

// Inverts an item's check mark; the new state.
bool flipMark(QAction* a)
{
    // A missing item counts as unchecked, so the mode a caller sets from the result ends up off.
    if (!a)
        return false;
    a->setChecked(!a->isChecked());
    return a->isChecked();
}

bool hasName(const GPXWaypoint& w)
{
    // Nulls are stripped before white space. A waypoint that is blank after both is skipped by the
    // nearness searches below: hover snapping, M marking and the delete fallback.
    return !Records::TrimNull(w.Name).trimmed().isEmpty();
}

}  // namespace

void frmChart::installRouteCommands()
{
    // Editable so that setEditText can show a summary line over the list of leg rows. Hidden until
    // the route has a point.
    cmbRoute_->setEditable(true);
    cmbRoute_->setVisible(false);
    timerAnimate_ = new QTimer(this);
    timerAnimate_->setObjectName(QStringLiteral("TimerAnimate"));
    // Starts at 500 ms. mnuAnimateStart_Click sets 750 ms, and Reverse and Pause keep whatever
    // interval is already set.
    timerAnimate_->setInterval(500);
    connect(timerAnimate_, &QTimer::timeout, this, &frmChart::TimerAnimate_Timer);

    connect(viewer_, &Charts::ChartViewer::chartMousePressed, this, &frmChart::chartMouseDown);
    connect(viewer_, &Charts::ChartViewer::chartMouseMoved, this, &frmChart::chartMouseMove);
    connect(viewer_, &Charts::ChartViewer::chartMouseReleased, this, &frmChart::chartMouseUp);
    connect(viewer_, &Charts::ChartViewer::chartDoubleClicked, this, &frmChart::chartDoubleClick);
    // StrongFocus lets the viewer take keyboard focus by click or Tab, so the key filter installed
    // next receives the chart keys.
    viewer_->setFocusPolicy(Qt::StrongFocus);
    viewer_->installEventFilter(new ChartKeyFilter(this));

    bindHandlers({
        {"mnurouteclear", &frmChart::mnurouteclear_Click},
        {"mnuRouteReverse", &frmChart::mnuRouteReverse_Click},
        {"mnuRouteDrag", &frmChart::mnuRouteDrag_Click, true},
        {"mnuDividersOn", &frmChart::mnuDividersOn_Click, true},
        {"mnuMouseWayPoint", &frmChart::mnuMouseWayPoint_Click, true},
        {"mnuPURouteAdd", &frmChart::mnuPURouteAdd_Click},
        {"mnuPUInsert", &frmChart::mnuPUInsert_Click},
        {"mnuPUDeleteRoutePoint", &frmChart::mnuPUDeleteRoutePoint_Click},
        {"mnuAnimateStart", &frmChart::mnuAnimateStart_Click},
        {"mnuAnimatePause", &frmChart::mnuAnimatePause_Click, true},
        {"mnuAnimateReverse", &frmChart::mnuAnimateReverse_Click},
        {"mnuAnimateStop", &frmChart::mnuAnimateStop_Click},
    });
}

// --- legs list and route menus ------------------------------------------------

void frmChart::UpdateRouteCombo()
{
    // Rebuilt from scratch on every call. Each leg adds four rows: its start, its end, the start
    // point's speed with the leg's range and true bearing, and a blank spacer. Three points give
    // two legs and eight rows.
    cmbRoute_->clear();
    if (owners_.route.Route.isEmpty()) {
        cmbRoute_->setEditText(QString());
        cmbRoute_->setVisible(false);
        return;
    }
    using CMQuorvel1::LatitudeToText;
    using CMQuorvel1::LongitudeToText;
    // The test i + 1 < size stops at the last leg. A one-point route adds no rows but still gets
    // the "Start" edit text below.
    for (qsizetype i = 0; i + 1 < owners_.route.Route.size(); ++i) {
        const RouteLeg& a = owners_.route.Route[i];
        const RouteLeg& b = owners_.route.Route[i + 1];
        const auto rb = CMQuorvel1::RangeBearing(a.Lat, a.Lon, b.Lat, b.Lon);
        cmbRoute_->addItem(QStringLiteral("From   :") + LatitudeToText(a.Lat) + QStringLiteral(",") +
                           LongitudeToText(a.Lon) + QStringLiteral("   ") + a.StartName.trimmed());
        cmbRoute_->addItem(QStringLiteral("To      :") + LatitudeToText(b.Lat) + QStringLiteral(" , ") +
                           LongitudeToText(b.Lon) + QStringLiteral("   ") + b.StartName.trimmed());
        // Rounded first, then reduced mod 360 and zero-padded to three digits: 359.6° rounds to
        // 360 and shows "000°T", and 5.2° shows "005°T".
        const int bearing = static_cast<int>(std::lround(rb.bearingTrueDeg)) % 360;
        cmbRoute_->addItem(QStringLiteral("Speed : ") + QString::number(static_cast<double>(a.Speed)) +
                           QStringLiteral(" Kn.   : ") +
                           QStringLiteral("%1nm ").arg(static_cast<double>(rb.rangeNm), 0, 'f', 1) +
                           QStringLiteral("%1°T").arg(bearing, 3, 10, QLatin1Char('0')));
        cmbRoute_->addItem(QString());
    }
    cmbRoute_->setEditText(QStringLiteral("Start ") + LatitudeToText(owners_.route.Route[0].Lat) + QStringLiteral(" ") +
                           LongitudeToText(owners_.route.Route[0].Lon));
}

void frmChart::EnableRouteMenus()
{
    // Names with no built menu item are skipped, so the list may name items the menu does not
    // contain.
    for (const char* n : {"mnuRouteSave", "mnucalcrte", "mnuCalcCOG", "mnuRouteOptimise", "mnurtegpsupload",
                          "mnuRouteResults"})
        if (menuItem(QString::fromLatin1(n)))
            SetMenuItemEnabled(QString::fromLatin1(n), true);
}

void frmChart::CopyScreenToClipboard()
{
    // grab() captures the whole window widget with its children, not only the viewer.
    QApplication::clipboard()->setPixmap(grab());
}

void frmChart::showRouteLength()
{
    // With fewer than two points there is no leg, so the status text is emptied rather than
    // showing a length.
    State.RouteStatusText = owners_.route.Route.size() > 1 ? routeLengthText(owners_.route.Route) : QString();
    UpdateStatusBar();
    UpdateCaption();
}

// Every route edit: the legs list, length, status bar and caption follow,
// the discarded passage's animation stops, the chart is redrawn.
void frmChart::routeEdited()
{
    // Called after each change to the route's points. The combo's visibility is set here because
    // UpdateRouteCombo only ever hides it, so a route that has just gained points becomes visible
    // again.
    AnimateMenusDisable();
    cmbRoute_->setVisible(!owners_.route.Route.isEmpty());
    UpdateRouteCombo();
    // Route menus are only ever enabled here. resetRouteEntry's DisableRouteMenus is what turns
    // them off again.
    if (owners_.route.Route.size() > 1)
        EnableRouteMenus();
    showRouteLength();
    RefreshView();
}

void frmChart::recomputeRouteWinds()
{
    // With the user's own wind, every point keeps its entered values; only the forecast path below
    // rewrites them.
    if (Config.UserEnteredWind)
        return;
    // Seeded with the last good speed and direction so that points the forecast does not cover get
    // those values. RecomputeWinds updates both and raises CoverageMissed when it falls back on
    // them.
    RouteEditing::WindRecompute w{lastGoodWindSpeed_, lastGoodWindDir_, false};
    RouteEditing::RecomputeWinds(owners_.route, State.SelDayOfYear, State.SelYear, State.SelTime,
                                 SmartMet::ForecastWindAt, w);
    lastGoodWindSpeed_ = w.LastGoodSpeed;
    lastGoodWindDir_ = w.LastGoodDirection;
    // Warns once per route. resetRouteEntry clears gribWarningShown_, so the next route can warn
    // again.
    if (w.CoverageMissed && !gribWarningShown_) {
        gribWarningShown_ = true;
        Platform::MsgBox(QStringLiteral("GRIB Wind file data coverage incorrect - using last good wind values"));
    }
}

void frmChart::addRoutePointAt(float lat, float lon)
{
    // Refused before anything changes: at kMaxRoutePoints the route, the mark and the displays
    // stay as they were.
    if (owners_.route.Route.size() >= kMaxRoutePoints) {
        QApplication::beep();
        Platform::MsgBox(QStringLiteral("A route holds at most %1 points - the point was not added").arg(kMaxRoutePoints));
        return;
    }
    // A new point carries the configured boat speed and the manual wind, both read afresh from the
    // wind settings text.
    RouteEditing::NewPoint p{lat, lon, {}, Config.BoatSpeed, manualWind(WindSettings.TrueWindSpeed),
                             manualWind(WindSettings.TrueWindDir)};
    // Snapping: with mouse waypoint mode on and a waypoint hovered (chartMouseMove sets
    // HoverWaypointOn), the point goes on that waypoint and takes its name instead of the clicked
    // position.
    if (State.MouseWaypointMode && State.HoverWaypointOn) {
        p.Lat = State.HoverWaypointLat;
        p.Lon = State.HoverWaypointLon;
        p.Name = State.HoverWaypointName;
    }
    RouteEditing::AddPoint(owners_.route, p);
    recomputeRouteWinds();
    CMQuorvel1::UpdateCursorPanel(owners_.route, CMQuorvel1::LatitudeToText(p.Lat),
                                  CMQuorvel1::LongitudeToText(p.Lon), QStringLiteral(" "), QStringLiteral(" "),
                                  QStringLiteral(" "));
    // The mark follows the point as AddPoint stored it, which differs from the lat and lon
    // arguments when snapping applied.
    const RouteLeg& added = owners_.route.Route.last();
    State.MarkLat = added.Lat;
    State.MarkLon = added.Lon;
    // The first point only opens the route: the current leg's start is set and results are marked
    // invalid. routeEdited is not used here, because its showRouteLength would blank the "Creating
    // Route" text for a one-point route.
    if (owners_.route.Route.size() == 1) {
        State.RouteResultsValid = 0;
        owners_.route.CurrentLeg.Lat = added.Lat;
        owners_.route.CurrentLeg.Lon = added.Lon;
        owners_.route.CurrentLeg.StartLatText = CMQuorvel1::LatitudeToText(added.Lat);
        owners_.route.CurrentLeg.StartLonText = CMQuorvel1::LongitudeToText(added.Lon);
        owners_.route.CurrentLeg.StartSet = true;
        AnimateMenusDisable();
        cmbRoute_->setVisible(true);
        UpdateRouteCombo();
        State.RouteStatusText = QStringLiteral(":  Creating Route");
        UpdateCaption();
        RefreshView();
        return;
    }
    State.RouteResultsValid = 1;
    // The leg just closed, its destination the point as stored.
    const RouteLeg& start = owners_.route.Route[owners_.route.Route.size() - 2];
    owners_.route.CurrentLeg.Lat = start.Lat;
    owners_.route.CurrentLeg.Lon = start.Lon;
    owners_.route.CurrentLeg.StartLatText = CMQuorvel1::LatitudeToText(start.Lat);
    owners_.route.CurrentLeg.StartLonText = CMQuorvel1::LongitudeToText(start.Lon);
    owners_.route.CurrentLeg.LastGoodLat = added.Lat;
    owners_.route.CurrentLeg.LastGoodLon = added.Lon;
    owners_.route.CurrentLeg.EndSet = true;
    routeEdited();
}

// --- mouse --------------------------------------------------------------------

void frmChart::chartMouseDown(QMouseEvent* e)
{
    // Checked first in each mouse handler, so with no image loaded mouse input touches no state.
    if (!viewer_->hasImage())
        return;
    // Only Shift, Ctrl and Alt are kept, so other flags such as the keypad bit cannot spoil the
    // equality tests below, where Shift+click must equal exactly ShiftModifier.
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const QPoint at = e->position().toPoint();
    coordsFromPixels(at.x(), at.y(), State.CursorLon, State.CursorLat);
    // The pop-up, unless the right button drags route points.
    if (e->button() == Qt::RightButton && !(State.RouteDragMode && !State.DividersMode) && mods == Qt::NoModifier) {
        State.MarkLat = State.CursorLat;
        State.MarkLon = State.CursorLon;
        // Insert is offered only with at least two points, the same minimum insertAtCursor
        // demands. Delete is offered with any point.
        SetMenuItemEnabled(QStringLiteral("mnuPUInsert"), owners_.route.Route.size() >= 2);
        SetMenuItemEnabled(QStringLiteral("mnuPUDeleteRoutePoint"), !owners_.route.Route.isEmpty());
        SetMenuItemEnabled(QStringLiteral("mnuPUAISDetails"), State.AisEnabled || State.ReplayActive);
        // The pop-up took this press, so the button does not count as held for later moves.
        MouseButtonDown = false;
        popUpPoint_ = at;
        if (QMenu* m = menuNamed(QStringLiteral("mnuPopUp")))
            m->popup(e->globalPosition().toPoint());
        return;
    }
    MouseButtonDown = true;
    // With touch input the press only moves nothing: points are added at
    // the touch cursor through "Add Route Point".
    if (!Config.MouseAttached)
        return;
    // In dividers mode, Shift+click sets the reference end and zeroes DividersLat, and a plain
    // click sets the moving end. Other modifier combinations only redraw.
    if (State.DividersMode) {
        if (mods == Qt::ShiftModifier) {
            State.DividersZeroLat = State.CursorLat;
            State.DividersZeroLon = State.CursorLon;
            State.DividersLat = 0;
        } else if (mods == Qt::NoModifier) {
            State.DividersLat = State.CursorLat;
            State.DividersLon = State.CursorLon;
        }
        RefreshView();
        return;
    }
    // Shift+click without dividers: in MouseMode 3 it adds a route point at the cursor, in
    // MouseMode 2 it runs mouseWaypointInput, and in any other mode it only sets the cross cursor.
    if (mods == Qt::ShiftModifier) {
        viewer_->viewport()->setCursor(Qt::CrossCursor);
        if (MouseMode == 3)
            addRoutePointAt(State.CursorLat, State.CursorLon);
        else if (MouseMode == 2)
            mouseWaypointInput();
        return;
    }
    // A plain left drag pans the chart.
    if (e->button() == Qt::LeftButton && mods == Qt::NoModifier) {
        // panLast_ holds the last mouse position. chartMouseMove moves the view by the difference,
        // and chartMouseUp clears panning_.
        panning_ = true;
        panLast_ = at;
        viewer_->viewport()->setCursor(Qt::SizeAllCursor);
    }
}

void frmChart::chartMouseMove(QMouseEvent* e)
{
    if (!viewer_->hasImage())
        return;
    const QPoint at = e->position().toPoint();
    // A drag of (dx, dy) pixels recentres on the image point at the viewport centre minus that
    // offset. Moving 10 px right puts the centre 10 px left, so the chart moves with the mouse.
    // Returning here leaves the cursor position and every mode untouched while panning.
    if (panning_ && (e->buttons() & Qt::LeftButton)) {
        const QPointF centre(viewer_->viewport()->width() / 2.0, viewer_->viewport()->height() / 2.0);
        viewer_->centreOn(viewer_->view().viewToImage(centre - QPointF(at - panLast_)));
        panLast_ = at;
        return;
    }
    coordsFromPixels(at.x(), at.y(), State.CursorLon, State.CursorLat);

    bool over = false;
    if (State.MouseWaypointMode) {
        // The search starts at 25000 nm so that any named waypoint can qualify, and the nearest
        // must then also lie within Config.SearchCircle. With a circle of 0.5, a nearest waypoint
        // at 0.3 nm turns hovering on and one at 0.7 leaves it off.
        std::optional<int> best;
        float bestRange = 25000;
        const QVector<GPXWaypoint>& waypoints = owners_.waypoints.Waypoints;
        for (qsizetype i = 0; i < waypoints.size(); ++i) {
            if (!hasName(waypoints[i]))
                continue;
            const float r =
                CMQuorvel1::RangeBearing(State.CursorLat, State.CursorLon, waypoints[i].Lat, waypoints[i].Lon).rangeNm;
            if (r < bestRange) {
                bestRange = r;
                best = static_cast<int>(i);
            }
        }
        State.HoverWaypointOn = best && bestRange < Config.SearchCircle;
        if (State.HoverWaypointOn) {
            State.HoverWaypointLat = waypoints[*best].Lat;
            State.HoverWaypointLon = waypoints[*best].Lon;
            State.HoverWaypointName = Records::TrimNull(waypoints[*best].Name).trimmed();
            over = true;
        }
    }
    if (State.RouteDragMode && !State.DividersMode) {
        // Until a drag locks in, the nearest route point within 1 nm becomes the candidate and is
        // highlighted. Once locked, the choice stays fixed, so a quick move past another point
        // cannot switch to it.
        if (!routeDragLocked_) {
            const std::optional<int> n =
                RouteEditing::NearestRoutePoint(owners_.route, State.CursorLat, State.CursorLon);
            State.DragInProgress =
                n && CMQuorvel1::RangeBearing(owners_.route.Route[*n].Lat, owners_.route.Route[*n].Lon, State.CursorLat,
                                              State.CursorLon)
                             .rangeNm < 1.0f;
            if (State.DragInProgress)
                State.HighlightRoutePoint = static_cast<int16_t>(*n);
        }
        over = over || State.DragInProgress;
        // A right-button move drags the candidate: its name is cleared, the legs are relinked and
        // the passage is discarded. Winds and the legs list are left for chartMouseUp to refresh
        // once.
        if ((e->buttons() & Qt::RightButton) && State.DragInProgress &&
            State.HighlightRoutePoint < owners_.route.Route.size()) {
            routeDragLocked_ = true;
            RouteLeg& p = owners_.route.Route[State.HighlightRoutePoint];
            p.Lat = State.CursorLat;
            p.Lon = State.CursorLon;
            p.StartName.clear();
            RouteEditing::LinkLegs(owners_.route);
            RouteEditing::DiscardPassage(owners_.route);
            AnimateMenusDisable();
            ShowCursorPosition();
            showRouteLength();
            RefreshView();
            viewer_->viewport()->setCursor(Qt::SizeAllCursor);
            return;
        }
    }
    // A waypoint marked with M follows the right button (in memory only;
    // the waypoint file is not written).
    if ((e->buttons() & Qt::RightButton) && !State.RouteDragMode && !State.DividersMode && State.HighlightOn &&
        State.HighlightKind == 1 && State.HighlightWaypoint >= 0 &&
        State.HighlightWaypoint < owners_.waypoints.Waypoints.size()) {
        GPXWaypoint& wp = owners_.waypoints.Waypoints[State.HighlightWaypoint];
        wp.Lat = State.CursorLat;
        wp.Lon = State.CursorLon;
        State.HighlightLat = wp.Lat;
        State.HighlightLon = wp.Lon;
        ShowCursorPosition();
        UpdateStatusBar();
        owners_.waypoints.Announce();
        return;
    }
    if (State.DividersMode) {
        State.DividersLat = State.CursorLat;
        State.DividersLon = State.CursorLon;
        const auto rb =
            CMQuorvel1::RangeBearing(State.DividersZeroLat, State.DividersZeroLon, State.CursorLat, State.CursorLon);
        State.DividersRange = rb.rangeNm;
        State.DividersBearing = rb.bearingTrueDeg;
        lbldividers_->setVisible(true);
        // A zero reference latitude means no Shift+click has set the reference yet, since
        // resetRouteEntry and mnuDividersOn zero it. The label then prompts for one instead of
        // giving range and bearing.
        lbldividers_->setText(State.DividersZeroLat == 0.0f
                                  ? QStringLiteral("Shift + Click - Ref. point")
                                  : QStringLiteral("Range %1nm @%2°T")
                                        .arg(static_cast<double>(rb.rangeNm), 0, 'f', 1)
                                        .arg(static_cast<int>(std::lround(rb.bearingTrueDeg)) % 360, 3, 10,
                                             QLatin1Char('0')));
        RefreshView();
    }
    // The move cursor shows over a hovered waypoint or drag candidate and while the left button is
    // held; otherwise the cross shows.
    viewer_->viewport()->setCursor(over || (e->buttons() & Qt::LeftButton) ? Qt::SizeAllCursor : Qt::CrossCursor);
}

void frmChart::chartMouseUp(QMouseEvent* e)
{
    Q_UNUSED(e);
    // Cleared before the image check, so a release always ends a press or a pan.
    MouseButtonDown = false;
    panning_ = false;
    if (!viewer_->hasImage())
        return;
    // The end of a point drag: winds are recomputed once for the moved point, and routeEdited
    // brings the legs list and menus up to date, which the moves themselves left out.
    if (routeDragLocked_) {
        routeDragLocked_ = false;
        State.DragInProgress = false;
        State.HighlightKind = 0;
        recomputeRouteWinds();
        routeEdited();
    }
    viewer_->viewport()->setCursor(Qt::CrossCursor);
    // The repaints while the button was held left out the slower layers
    // (streams, chart boundaries, wrecks, wind, ...): every release draws
    // them again, whatever the press did (a pan, a Shift+click, a drag).
    RefreshView();
}

void frmChart::chartDoubleClick(QMouseEvent* e)
{
    if (!viewer_->hasImage())
        return;
    const QPoint at = e->position().toPoint();
    // Each step below runs whatever the steps before found, so one double-click can open several
    // windows.
    coordsFromPixels(at.x(), at.y(), State.CursorLon, State.CursorLat);
    // A tide-height station within the search circle opens the tide window
    // on it; on open water nothing opens.
    TideWindowOpener::ShowTideWindowOnDoubleClick(owners_.area, this, State.CursorLat, State.CursorLon);
    // Then a tidal diamond near it opens its information window.
    showDiamondWindowAt(State.CursorLat, State.CursorLon);
    // Then the AIS target nearest it, while AIS input or a replay runs.
    ShowAisDetailsAtCursor();
    // Then the wrecks and obstructions near it, while either layer shows,
    // as the pop-up's item and the Details button show them.
    if (Config.ShowWrecksLayer || Config.ShowObstructionsLayer)
        ShowWreckDetails();
}

// --- keys -----------------------------------------------------------------------

void frmChart::ChartKeyDown(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    // Any key ends a held press. "+" is mapped onto I (zoom in) and "#" onto Key_NumberSign by
    // their typed text, so both work whatever key code the keyboard layout gives them.
    MouseButtonDown = false;
    if (text == QStringLiteral("+") || key == Qt::Key_Plus)
        key = Qt::Key_I;
    if (text == QStringLiteral("#"))
        key = Qt::Key_NumberSign;
    const bool shift = modifiers & Qt::ShiftModifier;
    // Shift passes 1 to the scroll functions, otherwise 0.
    int16_t jump = shift ? 1 : 0;
    switch (key) {
    case Qt::Key_Backspace:
        RouteEditing::RemoveLastPoint(owners_.route);
        routeEdited();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        RefreshView();
        break;
    case Qt::Key_Escape:
        // With calculation results shown, Escape keeps the route and drops only the passage and
        // the dividers. Otherwise it clears the route and returns to the present time.
        if (State.CalcResultsShown == 1) {
            State.DividersMode = false;
            RouteEditing::DiscardPassage(owners_.route);
            AnimateMenusDisable();
            RefreshView();
        } else {
            ClearRouteAndResetTime();
        }
        break;
    case Qt::Key_PageUp:
    case Qt::Key_Up:
    case Qt::Key_U:
        ScrollChartUp(jump);
        break;
    case Qt::Key_PageDown:
    case Qt::Key_Down:
    case Qt::Key_D:
        ScrollChartDown(jump);
        break;
    case Qt::Key_Left:
    case Qt::Key_L:
        ScrollChartLeft(jump);
        break;
    case Qt::Key_Right:
    case Qt::Key_R:
        ScrollChartRight(jump);
        break;
    case Qt::Key_Home:
        viewer_->centreOn(QPointF(viewer_->imageWidth() / 2.0, viewer_->imageHeight() / 2.0));
        break;
    case Qt::Key_Insert:
        insertAtCursor();
        break;
    case Qt::Key_Delete:
        deleteAtCursor();
        break;
    case Qt::Key_I:
    case Qt::Key_O: {
        float lat = State.CursorLat, lon = State.CursorLon;
        LocatePoint(lat, lon);
        // The next zoom step starts from the viewer's own percentage, not from State.Zoom: at 150%
        // the step functions get 1.5, and State.Zoom keeps their result.
        const float z = static_cast<float>(viewer_->zoomPercent() / 100.0);
        State.Zoom = key == Qt::Key_I ? ChartKeys::ZoomInStep(z) : ChartKeys::ZoomOutStep(z);
        viewer_->setZoomPercent(State.Zoom * 100.0);
        break;
    }
    case Qt::Key_M:
        markAtCursor();
        RefreshView();
        break;
    case Qt::Key_F2:
        ShowAisDetailsAtCursor();
        break;
    case Qt::Key_F3:
    case Qt::Key_F4:
    case Qt::Key_F5:
    case Qt::Key_F6:
        ToggleAisFlagAtCursor(key);
        break;
    case Qt::Key_T: {
        QString panel;
        if (State.ShowCog &&
            PassageAnimation::ShowNearestPoint(owners_.route, owners_.time, State.CursorLat, State.CursorLon, panel)) {
            if (!panel.isEmpty())
                statusPanel(3)->setText(panel);
            RefreshView();
        }
        break;
    }
    default:
        // Digits without Ctrl or Alt pick a zoom by digit. State.Zoom is read back from the viewer
        // so that it holds the percentage the viewer applied.
        if (key >= Qt::Key_0 && key <= Qt::Key_9 && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
            viewer_->setZoomPercent(ChartKeys::DigitZoom(key - Qt::Key_0) * 100.0);
            State.Zoom = static_cast<float>(viewer_->zoomPercent() / 100.0);
            break;
        }
        // Keys whose menu commands are installed run them; the others do
        // nothing until their commands come.
        const char* item = nullptr;
        // Single-key shortcuts for menu items: G, N, P, S, W, F9, F10 and #.
        switch (key) {
        case Qt::Key_G: item = "mnuGPSCentre"; break;
        case Qt::Key_N: item = "mnuDisplayWindOverRoute"; break;
        case Qt::Key_P: item = "mnushowTideHeights"; break;
        case Qt::Key_S: item = "mnuShowTidalStreams"; break;
        case Qt::Key_W: item = "mnuShowWaypoints"; break;
        case Qt::Key_F9: item = "mnuViewNight"; break;
        case Qt::Key_F10: item = "mnuIncreaseIntensity"; break;
        case Qt::Key_NumberSign: item = "mnuWindDisplay"; break;
        default: break;
        }
        if (!item)
            return;
        QAction* a = menuItem(QString::fromLatin1(item));
        // Triggered only when the item exists and carries the kHasCommand property, so the key of
        // an item with no command does nothing.
        if (a && a->property(kHasCommand).toBool())
            a->trigger();
        // The default branch returns, so only the cases that break out of the switch reach
        // UpdateCaption below.
        return;
    }
    UpdateCaption();
}

void frmChart::markAtCursor()
{
    // Every named waypoint within the search circle is tried, and the last one in list order wins
    // because the loop does not stop at the first.
    const QVector<GPXWaypoint>& waypoints = owners_.waypoints.Waypoints;
    for (qsizetype i = 0; i < waypoints.size(); ++i) {
        if (!hasName(waypoints[i]))
            continue;
        if (CMQuorvel1::RangeBearing(waypoints[i].Lat, waypoints[i].Lon, State.CursorLat, State.CursorLon).rangeNm <
            Config.SearchCircle) {
            State.HighlightLat = waypoints[i].Lat;
            State.HighlightLon = waypoints[i].Lon;
            State.HighlightOn = true;
            State.HighlightKind = 1;
            State.HighlightWaypoint = static_cast<int16_t>(i);
        }
    }
    if (owners_.route.Route.isEmpty())
        return;
    // With a route present the highlight is switched off again, so a mark stays shown only if a
    // route point lies within the circle. The last such point wins and MouseMode becomes 7;
    // otherwise it stays 3.
    MouseMode = 3;
    State.HighlightOn = false;
    for (qsizetype i = 0; i < owners_.route.Route.size(); ++i) {
        if (CMQuorvel1::RangeBearing(owners_.route.Route[i].Lat, owners_.route.Route[i].Lon, State.CursorLat,
                                     State.CursorLon)
                .rangeNm < Config.SearchCircle) {
            State.HighlightLat = owners_.route.Route[i].Lat;
            State.HighlightLon = owners_.route.Route[i].Lon;
            State.HighlightOn = true;
            State.HighlightKind = 2;
            State.HighlightRoutePoint = static_cast<int16_t>(i);
            MouseMode = 7;
        }
    }
    UpdateStatusBar();
}

void frmChart::insertAtCursor()
{
    // Whatever the answer, the highlight and MouseMode are reset afterwards and routeEdited runs.
    if (Platform::MsgBox(QStringLiteral("Insert a route point?"), Platform::MsgButtons::YesNo,
                         QStringLiteral("Insert Point")) == Platform::MsgResult::Yes) {
        if (owners_.route.Route.size() < 2) {
            Platform::MsgBox(QStringLiteral("You need to have entered at least 2 points - nothing done"));
        } else if (owners_.route.Route.size() >= kMaxRoutePoints) {
            Platform::MsgBox(QStringLiteral("A route holds at most %1 points - nothing done").arg(kMaxRoutePoints));
        } else {
            const RouteEditing::InsertResult r =
                RouteEditing::InsertPoint(owners_.route, State.CursorLat, State.CursorLon, Config.BoatSpeed);
            // Guessed means InsertPoint chose the position as a best guess, and the user is told
            // so. Winds are recomputed only when a point actually went in.
            if (r.Inserted && r.Guessed)
                Platform::MsgBox(QStringLiteral("Points are anomalous - best guess inserted"));
            if (r.Inserted)
                recomputeRouteWinds();
        }
    }
    State.HighlightKind = 0;
    State.HighlightOn = false;
    MouseMode = 3;
    routeEdited();
}

void frmChart::deleteAtCursor()
{
    // A route point marked with M (kind 2) is passed to PointToDelete together with the cursor and
    // the search circle.
    const std::optional<int> marked =
        State.HighlightKind == 2 ? std::optional<int>(State.HighlightRoutePoint) : std::nullopt;
    const std::optional<int> point =
        RouteEditing::PointToDelete(owners_.route, State.CursorLat, State.CursorLon, marked, Config.SearchCircle);
    bool deleted = false;
    if (point && Platform::MsgBox(QStringLiteral("Delete a route point?"), Platform::MsgButtons::YesNo,
                                  QStringLiteral("Delete Route Point")) == Platform::MsgResult::Yes) {
        RouteEditing::DeletePoint(owners_.route, *point);
        recomputeRouteWinds();
        deleted = true;
        State.HighlightOn = false;
        State.HighlightKind = 0;
        MouseMode = 3;
        routeEdited();
    }
    // Reached both when no route point qualified and when the user answered No, so declining the
    // route point can lead on to the waypoint question.
    if (!deleted) {
        // The waypoint marked with M, else the one within the search circle.
        std::optional<int> wp;
        const QVector<GPXWaypoint>& waypoints = owners_.waypoints.Waypoints;
        if (State.HighlightKind == 1 && State.HighlightWaypoint >= 0 && State.HighlightWaypoint < waypoints.size())
            wp = State.HighlightWaypoint;
        // Unlike markAtCursor, this search stops at the first named waypoint within the circle.
        for (qsizetype i = 0; !wp && i < waypoints.size(); ++i)
            if (hasName(waypoints[i]) &&
                CMQuorvel1::RangeBearing(waypoints[i].Lat, waypoints[i].Lon, State.CursorLat, State.CursorLon)
                        .rangeNm < Config.SearchCircle)
                wp = static_cast<int>(i);
        if (!point && !wp) {
            Platform::MsgBox(QStringLiteral("No route point or waypoint within the search circle - nothing deleted"));
        } else if (wp && Platform::MsgBox(QStringLiteral("Delete the waypoint?"), Platform::MsgButtons::YesNo,
                                          QStringLiteral("Delete Waypoint")) == Platform::MsgResult::Yes) {
            // The file is rewritten from a copy without the waypoint and then reloaded. On a write
            // failure the in-memory list is untouched, so the waypoint stays.
            QVector<GPXWaypoint> kept = waypoints;
            kept.remove(*wp);
            const QString path = GeoTiffChartDeclares::WaypointFilePath(Records::TrimNull(Config.WaypointFolder).trimmed(),
                                                                        Records::TrimNull(Config.WaypointFile).trimmed());
            if (const std::optional<QString> failed = GPXBits::WriteGPXWaypoints(path, kept))
                Platform::MsgBox(QStringLiteral("The waypoint file could not be rewritten - nothing deleted\n") + *failed);
            else
                GeoTiffChartDeclares::LoadWaypoints(owners_.settings.Config);
            // The mode and highlight are reset after the Yes to the waypoint, whether or not the
            // file could be written.
            MouseMode = 3;
            State.HighlightOn = false;
            State.HighlightKind = 0;
        }
    }
    RefreshView();
}

// --- Route menu and pop-up ----------------------------------------------------

void frmChart::resetRouteEntry()
{
    // Winds restart from the manual settings and the coverage warning is re-armed before
    // ClearRoute empties the route with those values.
    State.CogIndex = 0;
    AnimateMenusDisable();
    gribWarningShown_ = false;
    lastGoodWindSpeed_ = manualWind(WindSettings.TrueWindSpeed);
    lastGoodWindDir_ = manualWind(WindSettings.TrueWindDir);
    RouteEditing::ClearRoute(owners_.route, lastGoodWindSpeed_, lastGoodWindDir_);
    cmbRoute_->clear();
    cmbRoute_->setEditText(QStringLiteral("RouteDetails"));
    cmbRoute_->setVisible(false);
    State.RouteStatusText.clear();
    DisableRouteMenus();
    MouseMode = 3;
    State.DividersMode = false;
    State.DividersZeroLat = 0;
    State.DividersZeroLon = 0;
    State.RouteDragMode = false;
    State.HighlightOn = false;
    lbldividers_->setVisible(false);
    // The three mode items lose their check marks to match the modes switched off above.
    for (const char* n : {"mnuDividersOn", "mnuWayMouse", "mnuRouteDrag"})
        if (QAction* a = menuItem(QString::fromLatin1(n)))
            a->setChecked(false);
    statusPanel(3)->clear();
    statusPanel(4)->clear();
}

void frmChart::mnurouteclear_Click()
{
    if (Platform::MsgBox(QStringLiteral("Clear existing route?"), Platform::MsgButtons::YesNo, Platform::kTitle,
                         Platform::MsgIcon::Question) != Platform::MsgResult::Yes)
        return;
    resetRouteEntry();
    // Restores the saved time selection, whereas ClearRouteAndResetTime jumps to the present on
    // the area clock.
    PassageAnimation::RestoreSavedSelection(owners_.time);
    UpdateStatusBar();
    UpdateCaption();
    RefreshView();
}

void frmChart::ClearRouteAndResetTime()
{
    resetRouteEntry();
    // Back to the present on the sea area's clock.
    SelectedTime::SelectRealTime(owners_.time, owners_.settings, owners_.route, CMQuorvel1::AreaClockNow());
    UpdateCaption();
    UpdateStatusBar();
    RefreshView();
}

void frmChart::mnuRouteReverse_Click()
{
    RouteEditing::ReverseRoute(owners_.route);
    recomputeRouteWinds();
    routeEdited();
}

void frmChart::mnuRouteDrag_Click()
{
    // The flipped check mark becomes the mode, so the menu and the state agree.
    State.RouteDragMode = flipMark(menuItem(QStringLiteral("mnuRouteDrag")));
    UpdateStatusBar();
}

void frmChart::mnuDividersOn_Click()
{
    // Toggling dividers either way turns route drag off, its mark included. DividersLat is zeroed,
    // and when switching on the reference latitude is zeroed too.
    State.DividersMode = flipMark(menuItem(QStringLiteral("mnuDividersOn")));
    if (!State.DividersMode)
        lbldividers_->setVisible(false);
    State.RouteDragMode = false;
    if (QAction* drag = menuItem(QStringLiteral("mnuRouteDrag")))
        drag->setChecked(false);
    State.DividersLat = 0;
    if (State.DividersMode) {
        State.DividersZeroLat = 0;
        // With touch input both ends start at the touch cursor.
        if (!Config.MouseAttached) {
            // With touch input, both the reference end and the moving end start at the touch
            // cursor's pixel position from the configuration.
            coordsFromPixels(Config.CursorX, Config.CursorY, State.DividersZeroLon, State.DividersZeroLat);
            State.DividersLat = State.DividersZeroLat;
            State.DividersLon = State.DividersZeroLon;
        }
    } else {
        setToolPicture(ToolGroup::View, 12, QStringLiteral("dividers"));
    }
    // The pop-up's dividers item and its separator show only in dividers mode.
    setVisible(QStringLiteral("mnuPUDivHome"), State.DividersMode);
    setVisible(QStringLiteral("mnuPuSepDiv"), State.DividersMode);
    UpdateStatusBar();
    RefreshView();
}

void frmChart::mnuMouseWayPoint_Click()
{
    State.MouseWaypointMode = flipMark(menuItem(QStringLiteral("mnuMouseWayPoint")));
    // Leaving mouse waypoint mode drops any hover, so the next route point is not snapped.
    if (!State.MouseWaypointMode)
        State.HoverWaypointOn = false;
}

void frmChart::mnuPURouteAdd_Click()
{
    MouseButtonDown = false;
    // Adds at State.CursorLat/Lon, which chartMouseDown set from the right click before opening
    // the pop-up.
    addRoutePointAt(State.CursorLat, State.CursorLon);
}

void frmChart::mnuPUInsert_Click()
{
    MouseButtonDown = false;
    // The pop-up reuses the key handler, so Insert and Delete behave the same from the keyboard
    // and the menu, caption update included.
    ChartKeyDown(Qt::Key_Insert, Qt::NoModifier);
}

void frmChart::mnuPUDeleteRoutePoint_Click()
{
    MouseButtonDown = false;
    ChartKeyDown(Qt::Key_Delete, Qt::NoModifier);
}

// --- Animate menu -----------------------------------------------------------------

void frmChart::mnuAnimateStart_Click()
{
    State.AnimActive = true;
    // Always forward (direction 1) at 750 ms. An index outside the CogPoints range restarts from
    // 0: with 10 points, index 9 or more restarts; with none, size - 1 is -1 and every index
    // restarts.
    State.AnimDirection = 1;
    timerAnimate_->setInterval(750);
    if (QAction* a = menuItem(QStringLiteral("mnuAnimatePause")))
        a->setChecked(false);
    if (State.AnimIndex < 0 || State.AnimIndex >= owners_.route.CogPoints.size() - 1)
        State.AnimIndex = 0;
    timerAnimate_->start();
}

void frmChart::mnuAnimatePause_Click()
{
    State.AnimActive = true;
    // The new check state decides: checked stops the timer and unchecked restarts it at its
    // current interval.
    if (flipMark(menuItem(QStringLiteral("mnuAnimatePause"))))
        timerAnimate_->stop();
    else
        timerAnimate_->start();
}

void frmChart::mnuAnimateReverse_Click()
{
    State.AnimActive = true;
    if (QAction* a = menuItem(QStringLiteral("mnuAnimatePause")))
        a->setChecked(false);
    // Reversing from index 0 jumps to the last CogPoint: 10 points give index 9, and none give 0
    // through std::max.
    if (State.AnimIndex == 0)
        State.AnimIndex = static_cast<int16_t>(std::max<qsizetype>(owners_.route.CogPoints.size() - 1, 0));
    State.AnimDirection = 2;
    timerAnimate_->start();
}

void frmChart::mnuAnimateStop_Click()
{
    timerAnimate_->stop();
    if (QAction* a = menuItem(QStringLiteral("mnuAnimatePause")))
        a->setChecked(false);
    // Stopping leaves the animation and resets the last good winds to the manual settings, as
    // resetRouteEntry does.
    PassageAnimation::Exit(owners_.time);
    lastGoodWindSpeed_ = manualWind(WindSettings.TrueWindSpeed);
    lastGoodWindDir_ = manualWind(WindSettings.TrueWindDir);
    UpdateCaption();
    RefreshView();
}

void frmChart::TimerAnimate_Timer()
{
    const PassageAnimation::StepResult r = PassageAnimation::Step(owners_.route, owners_.time);
    // A finishing tick stops the timer but is still shown when it moved.
    if (r.Finished)
        timerAnimate_->stop();
    if (!r.Moved)
        return;
    // Panel 3 shows the step's text before the redraw.
    statusPanel(3)->setText(r.PanelText);
    RefreshView();
}
