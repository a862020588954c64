/*
 * A scroll area around a ChartView: the view holds the image, zoom and origin, and this widget
 * keeps Qt's scroll bars, painting, wheel and mouse in step with it. Every zoom or position change
 * goes through viewMoved, which resets the scroll bars from the view, repaints and emits
 * viewChanged. Scroll bar drags come back through scrollContentsBy, which is shut off while the
 * bars are being set. A zoom or area asked for while hidden is kept in pending_ and replayed on
 * show or resize, once the viewport has its real size. ChartThumbnail draws a small copy with the
 * visible area outlined and recentres the viewer on a click.
 */
#include "charts/ui/chart_viewer.h"

#include "platform/message_watch.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

namespace Charts {

namespace {
// Each step is 25%: zoomIn from 100% gives 125%, and one wheel notch multiplies the zoom by 1.25.
constexpr double kZoomStep = 1.25;
}

ChartViewer::ChartViewer(QWidget* parent) : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // With this attribute Qt does not erase the viewport before each paintEvent.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves are reported without a pressed button, so chartMouseMoved fires while hovering too.
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

int ChartViewer::openImage(const QString& path)
{
    const int s = view_.openImage(path);
    // A failed open leaves the scroll bars and the picture as they were.
    if (s == ChartView::Ok)
        viewMoved();
    return s;
}

void ChartViewer::setImage(QImage image)
{
    view_.setImage(std::move(image));
    viewMoved();
}

void ChartViewer::showArea(int left, int top, int width, int height)
{
    // The view needs the current viewport size before it can fit the area to it.
    view_.setViewSize(viewport()->size());
    view_.showArea(left, top, width, height);
    // While hidden the viewport size may not be final, so the request is stored for applyPending;
    // when visible, any older stored request is dropped.
    pending_ = isVisible() ? std::function<void()>() : [=, this] { view_.showArea(left, top, width, height); };
    viewMoved();
}

void ChartViewer::setZoomPercent(double percent)
{
    view_.setZoomPercent(percent);
    pending_ = isVisible() ? std::function<void()>() : [=, this] { view_.setZoomPercent(percent); };
    viewMoved();
}

void ChartViewer::applyPending()
{
    if (!pending_ || !isVisible())
        return;
    const auto apply = std::move(pending_);
    // The stored request is moved out and cleared before it runs, so it is applied only once.
    pending_ = {};
    apply();
    viewMoved();
}

void ChartViewer::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    // The size is set first, so the replayed request fits the shown viewport.
    view_.setViewSize(viewport()->size());
    applyPending();
}

void ChartViewer::zoomIn() { setZoomPercent(view_.zoomPercent() * kZoomStep); }

void ChartViewer::zoomOut() { setZoomPercent(view_.zoomPercent() / kZoomStep); }

void ChartViewer::centreOn(QPointF imagePoint)
{
    view_.centreOn(imagePoint);
    viewMoved();
}

void ChartViewer::fitToWidth()
{
    if (!hasImage() || imageWidth() < 1)
        return;
    // The image point at the viewport centre is taken before zooming and then centred again, so
    // the same place stays in the middle; an 800-point viewport over a 3200-pixel image gives 25%.
    const QPointF centre = view_.viewToImage(QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0));
    setZoomPercent(100.0 * viewport()->width() / imageWidth());
    centreOn(centre);
}

void ChartViewer::fitToHeight()
{
    if (!hasImage() || imageHeight() < 1)
        return;
    const QPointF centre = view_.viewToImage(QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0));
    setZoomPercent(100.0 * viewport()->height() / imageHeight());
    centreOn(centre);
}

void ChartViewer::setRectangleMode(bool on)
{
    rectangleMode_ = on;
    if (!on && band_)
        band_->hide();
    viewport()->setCursor(on ? Qt::CrossCursor : Qt::ArrowCursor);
}

void ChartViewer::refresh() { viewport()->update(); }

void ChartViewer::setBrightness(int percent)
{
    view_.setBrightness(percent);
    refresh();
}

void ChartViewer::viewMoved()
{
    syncScrollBars();
    refresh();
    emit viewChanged();
}

void ChartViewer::syncScrollBars()
{
    // setValue below triggers scrollContentsBy; the flag stops it writing a rounded origin back
    // into the view.
    syncing_ = true;
    const QSize vp = viewport()->size();
    const double z = view_.zoom();
    // Scroll units are viewport points: a 2000-pixel image at zoom 0.5 is 1000 wide, so an
    // 800-point viewport gives the range 0 to 200.
    const int contentW = static_cast<int>(std::lround(view_.imageWidth() * z));
    const int contentH = static_cast<int>(std::lround(view_.imageHeight() * z));
    horizontalScrollBar()->setRange(0, std::max(0, contentW - vp.width()));
    verticalScrollBar()->setRange(0, std::max(0, contentH - vp.height()));
    horizontalScrollBar()->setPageStep(vp.width());
    verticalScrollBar()->setPageStep(vp.height());
    // A line step is a twentieth of the viewport, and at least 1.
    horizontalScrollBar()->setSingleStep(std::max(1, vp.width() / 20));
    verticalScrollBar()->setSingleStep(std::max(1, vp.height() / 20));
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(view_.origin().x() * z)));
    verticalScrollBar()->setValue(static_cast<int>(std::lround(view_.origin().y() * z)));
    syncing_ = false;
}

void ChartViewer::scrollContentsBy(int, int)
{
    if (syncing_)
        return;
    const double z = view_.zoom();
    // Values map back by dividing by the zoom: 200 at zoom 0.5 gives an origin of 400 image
    // pixels.
    view_.setOrigin(QPointF(horizontalScrollBar()->value() / z, verticalScrollBar()->value() / z));
    refresh();
    emit viewChanged();
}

void ChartViewer::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    view_.paint(p);
    if (afterPaint_) {
        // Whatever the hook changes on the painter is undone after it returns.
        p.save();
        afterPaint_(p);
        p.restore();
    }
}

void ChartViewer::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The new size is given to the view and the bars before any stored request is replayed, so
    // that request uses the new size.
    view_.setViewSize(viewport()->size());
    syncScrollBars();
    emit viewChanged();
    applyPending();
}

void ChartViewer::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // A notch is 120 units; two notches zoom by 1.25 squared, that is 1.5625, around the
        // pointer. Without Ctrl the base class scrolls.
        const double steps = event->angleDelta().y() / 120.0;
        if (steps != 0) {
            view_.setZoomAt(view_.zoom() * std::pow(kZoomStep, steps), event->position());
            viewMoved();
        }
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void ChartViewer::mousePressEvent(QMouseEvent* event)
{
    // Middle-button panning comes before rectangle mode and the chart signals.
    if (event->button() == Qt::MiddleButton) {
        panning_ = true;
        panLast_ = event->position().toPoint();
        event->accept();
        return;
    }
    if (rectangleMode_ && event->button() == Qt::LeftButton) {
        if (!band_)
            band_ = new QRubberBand(QRubberBand::Rectangle, viewport());
        bandStart_ = event->position().toPoint();
        // The band starts as an empty rectangle at the press point.
        band_->setGeometry(QRect(bandStart_, QSize()));
        band_->show();
        return;
    }
    // A message or dialog raised while the press is handled takes the
    // button's release with it: the press ends here, as a release would end
    // it, so that the chart does not stay in its pressed state (its slower
    // layers left out) until the next click.
    const Platform::MessageWatch watch;
    emit chartMousePressed(event);
    if (watch.Raised())
        emit chartMouseReleased(event);
}

void ChartViewer::mouseMoveEvent(QMouseEvent* event)
{
    if (panning_) {
        const QPoint p = event->position().toPoint();
        // A pointer move of 10 points at zoom 2 shifts the origin back 5 image pixels, so the
        // chart follows the pointer.
        view_.setOrigin(view_.origin() - QPointF(p - panLast_) / view_.zoom());
        panLast_ = p;
        viewMoved();
        return;
    }
    if (rectangleMode_ && band_ && band_->isVisible()) {
        // Normalised, so dragging up or left still gives a positive width and height.
        band_->setGeometry(QRect(bandStart_, event->position().toPoint()).normalized());
        return;
    }
    emit chartMouseMoved(event);
}

void ChartViewer::mouseReleaseEvent(QMouseEvent* event)
{
    // Only the middle button's release ends panning; other releases fall through.
    if (panning_ && event->button() == Qt::MiddleButton) {
        panning_ = false;
        return;
    }
    if (rectangleMode_ && band_ && band_->isVisible() && event->button() == Qt::LeftButton) {
        band_->hide();
        const QRect r = QRect(bandStart_, event->position().toPoint()).normalized();
        // The mode ends before showArea, so the shown area comes from a normal view state.
        rectangleMode_ = false;
        viewport()->setCursor(Qt::ArrowCursor);
        // A click without a drag shows nothing new; the mode still ends.
        if (r.width() > 2 && r.height() > 2) {
            const QPoint a = screenToImage(r.topLeft());
            const QPoint b = screenToImage(r.bottomRight());
            // The band's corners become image pixels; width and height are at least 1.
            showArea(a.x(), a.y(), std::max(1, b.x() - a.x()), std::max(1, b.y() - a.y()));
        }
        emit rectangleZoomed();
        return;
    }
    emit chartMouseReleased(event);
}

void ChartViewer::mouseDoubleClickEvent(QMouseEvent* event) { emit chartDoubleClicked(event); }

ChartThumbnail::ChartThumbnail(ChartViewer* viewer, QWidget* parent) : QWidget(parent), viewer_(viewer)
{
    setFixedSize(kSize, kSize);
    // The outline is repainted on every view change, but the picture itself only changes in
    // remake.
    connect(viewer_, &ChartViewer::viewChanged, this, qOverload<>(&QWidget::update));
}

void ChartThumbnail::remake()
{
    picture_ = viewer_->thumbnail(kSize, kSize);
    update();
}

void ChartThumbnail::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Until remake has run, only the background is painted.
    if (picture_.isNull()) {
        p.fillRect(rect(), palette().window());
        return;
    }
    p.drawImage(0, 0, picture_);
    const QRectF r = viewer_->view().thumbnailRect(QRectF(viewer_->visibleArea()), kSize, kSize);
    p.setPen(QPen(rectColour_, 1));
    p.setBrush(Qt::NoBrush);
    // Shrunk by one at the right and bottom so the outline's far edges fall inside r.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

void ChartThumbnail::mousePressEvent(QMouseEvent* event)
{
    // A click moves the view's centre to that point of the chart.
    if (picture_.isNull() || !viewer_->hasImage())
        return;
    // The whole image's place in the thumbnail maps a click back: a 3000×1500 image shown 150×75
    // from the left edge gives sx 20, so a click at x 75 centres on image x 1500.
    const QRectF whole = viewer_->view().thumbnailRect(
        QRectF(0, 0, viewer_->imageWidth(), viewer_->imageHeight()), kSize, kSize);
    if (whole.width() <= 0 || whole.height() <= 0)
        return;
    const QPointF p = event->position();
    const double sx = viewer_->imageWidth() / whole.width();
    const double sy = viewer_->imageHeight() / whole.height();
    viewer_->centreOn(QPointF((p.x() - whole.left()) * sx, (p.y() - whole.top()) * sy));
}

}  // namespace Charts
