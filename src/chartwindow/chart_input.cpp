// The chart's own handling of the pointer and the keys: the chart cursor,
// the pop-up menu, panning, the double-click details, scrolling and zoom
// keys and the keys of the layer switches. The subsystems that edit on the
// chart (the route) take the pointer from the viewer and their keys
// through the shell's key handlers.
#include "chartwindow/chart_input.h"

#include "chartwindow/chart_menu_bar.h"
#include "chartwindow/program_state_owners.h"
#include "chartwindow/chart_navigation.h"

#include "charts/ui/chart_viewer.h"
#include "core/config.h"
#include "core/navigation.h"
#include "routes/chart_keys.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

ChartInput::ChartInput(ChartShell& shell, Services services, ChartMenuBar& menus, ChartNavigation& navigation,
                       Charts::ChartViewer& viewer, ProgramStateOwners& owners)
    : shell_(shell), services_(std::move(services)), menus_(menus), navigation_(navigation),
      config_(owners.settings.Config), chartView_(owners.chartView), viewer_(viewer)
{
    connect(&viewer_, &Charts::ChartViewer::chartMousePressed, this, &ChartInput::chartMouseDown);
    connect(&viewer_, &Charts::ChartViewer::chartMouseMoved, this, &ChartInput::chartMouseMove);
    connect(&viewer_, &Charts::ChartViewer::chartMouseReleased, this, &ChartInput::chartMouseUp);
    connect(&viewer_, &Charts::ChartViewer::chartDoubleClicked, this, &ChartInput::chartDoubleClick);
    viewer_.setFocusPolicy(Qt::StrongFocus);
    viewer_.installEventFilter(this);
    shell_.dialogParent()->installEventFilter(this);
}

bool ChartInput::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == shell_.dialogParent()) {
        // A modal window opened while a button is held on the chart (a
        // message, a dialog a press opened) takes the button's release.
        if (e->type() == QEvent::WindowBlocked && (services_.pressed() || panning_))
            endPress();
        return false;
    }
    if (e->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    ChartKeyDown(k->key(), k->modifiers(), k->text());
    return true;
}

void ChartInput::addChartKeyHandler(ChartShell::ChartKeyHandler handler)
{
    chartKeyHandlers_.push_back(std::move(handler));
}

void ChartInput::handOver(ChartShell::PointerAction action, std::function<void()> run)
{
    pointerActions_[static_cast<size_t>(action)] = std::move(run);
}

void ChartInput::runPointerAction(ChartShell::PointerAction action) const
{
    if (const auto& run = pointerActions_[static_cast<size_t>(action)])
        run();
}

void ChartInput::CopyScreenToClipboard()
{
    QApplication::clipboard()->setPixmap(shell_.dialogParent()->grab());
}

// --- mouse --------------------------------------------------------------------

void ChartInput::chartMouseDown(QMouseEvent* e)
{
    if (!viewer_.hasImage())
        return;
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const QPoint at = e->position().toPoint();
    chartView_.Cursor = services_.positionFromPixels(at.x(), at.y());
    // The pop-up, unless the right button drags route points.
    if (e->button() == Qt::RightButton && !(chartView_.RouteDragMode && !chartView_.DividersMode) && mods == Qt::NoModifier) {
        services_.setPressed(false);
        popUpPoint_ = at;
        if (QMenu* m = menus_.menuNamed(QStringLiteral("mnuPopUp")))
            m->popup(e->globalPosition().toPoint());
        return;
    }
    services_.setPressed(true);
    // With touch input the press moves nothing; with the dividers on, or
    // a modifier held, the press is the editing subsystems'.
    if (!config_.MouseAttached || chartView_.DividersMode)
        return;
    // A plain left drag pans the chart.
    if (e->button() == Qt::LeftButton && mods == Qt::NoModifier) {
        panning_ = true;
        panLast_ = at;
        viewer_.viewport()->setCursor(Qt::SizeAllCursor);
    }
}

void ChartInput::chartMouseMove(QMouseEvent* e)
{
    if (!viewer_.hasImage())
        return;
    const QPoint at = e->position().toPoint();
    if (panning_ && (e->buttons() & Qt::LeftButton)) {
        const QPointF centre(viewer_.viewport()->width() / 2.0, viewer_.viewport()->height() / 2.0);
        viewer_.centreOn(viewer_.view().viewToImage(centre - QPointF(at - panLast_)));
        panLast_ = at;
    }
}

void ChartInput::chartMouseUp(QMouseEvent* e)
{
    Q_UNUSED(e);
    endPress();
}

void ChartInput::endPress()
{
    services_.setPressed(false);
    panning_ = false;
    if (!viewer_.hasImage())
        return;
    viewer_.viewport()->setCursor(Qt::CrossCursor);
    // The repaints while the button was held left out the slower layers
    // (streams, chart boundaries, wrecks, wind, ...): every release draws
    // them again, whatever the press did (a pan, a Shift+click, a drag).
    shell_.refresh();
}

void ChartInput::chartDoubleClick(QMouseEvent* e)
{
    if (!viewer_.hasImage())
        return;
    const QPoint at = e->position().toPoint();
    chartView_.Cursor = services_.positionFromPixels(at.x(), at.y());
    // A tide-height station near it, then a tidal diamond, then the AIS
    // target nearest it, then the wrecks and obstructions: each subsystem's
    // own search, in that order.
    using PointerAction = ChartShell::PointerAction;
    for (PointerAction search : {PointerAction::TideStationAt, PointerAction::TidalDiamondAt,
                                 PointerAction::AisTargetAt, PointerAction::WrecksAt})
        runPointerAction(search);
}

// --- keys -----------------------------------------------------------------------

void ChartInput::ChartKeyDown(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    services_.setPressed(false);
    if (text == QStringLiteral("+") || key == Qt::Key_Plus)
        key = Qt::Key_I;
    if (text == QStringLiteral("#"))
        key = Qt::Key_NumberSign;
    for (const ChartShell::ChartKeyHandler& handler : chartKeyHandlers_) {
        if (handler(key, modifiers)) {
            shell_.updateCaption();
            return;
        }
    }
    const bool shift = modifiers & Qt::ShiftModifier;
    int16_t jump = shift ? 1 : 0;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        shell_.refresh();
        break;
    case Qt::Key_PageUp:
    case Qt::Key_Up:
    case Qt::Key_U:
        navigation_.ScrollChartUp(jump);
        break;
    case Qt::Key_PageDown:
    case Qt::Key_Down:
    case Qt::Key_D:
        navigation_.ScrollChartDown(jump);
        break;
    case Qt::Key_Left:
    case Qt::Key_L:
        navigation_.ScrollChartLeft(jump);
        break;
    case Qt::Key_Right:
    case Qt::Key_R:
        navigation_.ScrollChartRight(jump);
        break;
    case Qt::Key_Home:
        viewer_.centreOn(QPointF(viewer_.imageWidth() / 2.0, viewer_.imageHeight() / 2.0));
        break;
    case Qt::Key_I:
    case Qt::Key_O: {
        float lat = static_cast<float>(chartView_.Cursor.lat), lon = static_cast<float>(chartView_.Cursor.lon);
        navigation_.LocatePoint(lat, lon);
        const float z = static_cast<float>(viewer_.zoomPercent() / 100.0);
        chartView_.Zoom = key == Qt::Key_I ? ChartKeys::ZoomInStep(z) : ChartKeys::ZoomOutStep(z);
        viewer_.setZoomPercent(chartView_.Zoom * 100.0);
        break;
    }
    default:
        if (key >= Qt::Key_0 && key <= Qt::Key_9 && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
            viewer_.setZoomPercent(ChartKeys::DigitZoom(key - Qt::Key_0) * 100.0);
            chartView_.Zoom = static_cast<float>(viewer_.zoomPercent() / 100.0);
            break;
        }
        // Keys whose menu commands are installed run them; the others do
        // nothing until their commands come.
        const char* item = nullptr;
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
        QAction* a = shell_.menuItem(QString::fromLatin1(item));
        if (a && a->property(ChartMenuBar::kHasCommand).toBool())
            a->trigger();
        return;
    }
    shell_.updateCaption();
}
