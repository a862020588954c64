// The chart's own handling of the pointer and the keys: the chart cursor,
// the pop-up menu, panning, the double-click details, scrolling and zoom
// keys and the keys of the layer switches. The subsystems that edit on the
// chart (the route) take the pointer from the viewer and their keys
// through the shell's key handlers.
#include "chartwindow/frmchart.h"
#include "chartwindow/program_state_owners.h"

#include "charts/ui/chart_viewer.h"
#include "core/config.h"
#include "core/program_state.h"
#include "routes/chart_keys.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace {

// The keys of the chart, seen before the viewer's scroll area takes the
// arrow keys for itself.
class ChartKeyFilter : public QObject {
public:
    explicit ChartKeyFilter(frmChart* w) : QObject(w), w_(w) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        w_->ChartKeyDown(k->key(), k->modifiers(), k->text());
        return true;
    }

private:
    frmChart* w_;
};

}  // namespace

void frmChart::installChartInput()
{
    connect(viewer_, &Charts::ChartViewer::chartMousePressed, this, &frmChart::chartMouseDown);
    connect(viewer_, &Charts::ChartViewer::chartMouseMoved, this, &frmChart::chartMouseMove);
    connect(viewer_, &Charts::ChartViewer::chartMouseReleased, this, &frmChart::chartMouseUp);
    connect(viewer_, &Charts::ChartViewer::chartDoubleClicked, this, &frmChart::chartDoubleClick);
    viewer_->setFocusPolicy(Qt::StrongFocus);
    viewer_->installEventFilter(new ChartKeyFilter(this));
}

void frmChart::addChartKeyHandler(ChartKeyHandler handler)
{
    chartKeyHandlers_.push_back(std::move(handler));
}

void frmChart::CopyScreenToClipboard()
{
    QApplication::clipboard()->setPixmap(grab());
}

// --- mouse --------------------------------------------------------------------

void frmChart::chartMouseDown(QMouseEvent* e)
{
    if (!viewer_->hasImage())
        return;
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const QPoint at = e->position().toPoint();
    coordsFromPixels(at.x(), at.y(), owners_.settings.State.CursorLon, owners_.settings.State.CursorLat);
    // The pop-up, unless the right button drags route points.
    if (e->button() == Qt::RightButton && !(owners_.settings.State.RouteDragMode && !owners_.settings.State.DividersMode) && mods == Qt::NoModifier) {
        SetMenuItemEnabled(QStringLiteral("mnuPUAISDetails"), owners_.settings.State.AisEnabled || owners_.settings.State.ReplayActive);
        MouseButtonDown = false;
        popUpPoint_ = at;
        if (QMenu* m = menuNamed(QStringLiteral("mnuPopUp")))
            m->popup(e->globalPosition().toPoint());
        return;
    }
    MouseButtonDown = true;
    // With touch input the press moves nothing; with the dividers on, or
    // a modifier held, the press is the editing subsystems'.
    if (!owners_.settings.Config.MouseAttached || owners_.settings.State.DividersMode)
        return;
    // A plain left drag pans the chart.
    if (e->button() == Qt::LeftButton && mods == Qt::NoModifier) {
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
    if (panning_ && (e->buttons() & Qt::LeftButton)) {
        const QPointF centre(viewer_->viewport()->width() / 2.0, viewer_->viewport()->height() / 2.0);
        viewer_->centreOn(viewer_->view().viewToImage(centre - QPointF(at - panLast_)));
        panLast_ = at;
    }
}

void frmChart::chartMouseUp(QMouseEvent* e)
{
    Q_UNUSED(e);
    MouseButtonDown = false;
    panning_ = false;
    if (!viewer_->hasImage())
        return;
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
    coordsFromPixels(at.x(), at.y(), owners_.settings.State.CursorLon, owners_.settings.State.CursorLat);
    // A tide-height station near it, then a tidal diamond, then the AIS
    // target nearest it, then the wrecks and obstructions: each subsystem's
    // own search, in that order.
    for (PointerAction search : {PointerAction::TideStationAt, PointerAction::TidalDiamondAt,
                                 PointerAction::AisTargetAt, PointerAction::WrecksAt})
        if (const auto& run = pointerActions_[static_cast<size_t>(search)])
            run();
}

// --- keys -----------------------------------------------------------------------

void frmChart::ChartKeyDown(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    MouseButtonDown = false;
    if (text == QStringLiteral("+") || key == Qt::Key_Plus)
        key = Qt::Key_I;
    if (text == QStringLiteral("#"))
        key = Qt::Key_NumberSign;
    for (const ChartKeyHandler& handler : chartKeyHandlers_) {
        if (handler(key, modifiers)) {
            UpdateCaption();
            return;
        }
    }
    const bool shift = modifiers & Qt::ShiftModifier;
    int16_t jump = shift ? 1 : 0;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        RefreshView();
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
    case Qt::Key_I:
    case Qt::Key_O: {
        float lat = owners_.settings.State.CursorLat, lon = owners_.settings.State.CursorLon;
        LocatePoint(lat, lon);
        const float z = static_cast<float>(viewer_->zoomPercent() / 100.0);
        owners_.settings.State.Zoom = key == Qt::Key_I ? ChartKeys::ZoomInStep(z) : ChartKeys::ZoomOutStep(z);
        viewer_->setZoomPercent(owners_.settings.State.Zoom * 100.0);
        break;
    }
    default:
        if (key >= Qt::Key_0 && key <= Qt::Key_9 && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
            viewer_->setZoomPercent(ChartKeys::DigitZoom(key - Qt::Key_0) * 100.0);
            owners_.settings.State.Zoom = static_cast<float>(viewer_->zoomPercent() / 100.0);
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
        QAction* a = menuItem(QString::fromLatin1(item));
        if (a && a->property(kHasCommand).toBool())
            a->trigger();
        return;
    }
    UpdateCaption();
}
