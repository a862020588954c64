/*
 * Shows one image in a scroll area at a zoom from 0.01 to 32, with the scroll bar values as the
 * pan position. Every zoom change goes through applyZoom, which clamps the zoom, rebuilds the
 * scaled copy at or below full size, resets the scroll ranges and keeps the middle of the view in
 * place. origin and visibleArea turn scroll values into picture positions for painting and
 * zooming. The fit modes are recomputed on every resize and every new picture, while a custom zoom
 * stays until it is changed. The mouse handlers share the drag state, and the rubber band is made
 * on the first rectangle drag and then kept.
 */
#include "wrecks/ui/picture_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {
// zoomIn multiplies and zoomOut divides by this step: from 1.0, two steps in give 1.5625.
constexpr double kZoomStep = 1.25;
constexpr double kSmallest = 0.01;
constexpr double kLargest = 32.0;
// Pixels scrolled per arrow key press; the scroll bar clamps the result to its range.
constexpr int kKeyScroll = 20;
}  // namespace

const QColor& PictureView::Background()
{
    static const QColor grey(64, 64, 64);
    return grey;
}

PictureView::PictureView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::OpenHandCursor);
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Window, Background());
    viewport()->setPalette(p);
    viewport()->setAutoFillBackground(true);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void PictureView::setPicture(const QImage& picture)
{
    picture_ = picture;
    // The old scaled copy belongs to the old picture, and dropping it makes applyZoom rebuild even
    // when the zoom is unchanged.
    scaled_ = QPixmap();
    // Reapplies the current mode, so a fit mode fits the new picture and a custom zoom keeps its
    // value.
    setZoomMode(mode_);
    emit pictureChanged();
    viewport()->update();
}

QSize PictureView::scaledSize() const
{
    if (picture_.isNull())
        return {};
    // Rounded and never below 1 pixel: a 1000 by 30 picture at 0.01 gives 10 by 1, since 0.3
    // rounds to 0 and is raised to 1.
    return QSize(std::max(1, int(std::lround(picture_.width() * zoom_))),
                 std::max(1, int(std::lround(picture_.height() * zoom_))));
}

void PictureView::setZoomMode(ZoomMode mode)
{
    mode_ = mode;
    // Without a picture only the mode is kept, for setPicture to apply later.
    if (picture_.isNull())
        return;
    const QSize room = viewport()->size();
    switch (mode) {
    case ZoomMode::FullScale: applyZoom(1.0); break;
    // For example, an 800 pixel wide view and a 2000 pixel wide picture give a zoom of 0.4.
    case ZoomMode::FitWidth: applyZoom(double(room.width()) / picture_.width()); break;
    case ZoomMode::FitHeight: applyZoom(double(room.height()) / picture_.height()); break;
    // Keeps zoom_ and only reruns applyZoom, which rebuilds a missing scaled copy.
    case ZoomMode::Custom: applyZoom(zoom_); break;
    }
}

void PictureView::setZoom(double zoom)
{
    mode_ = ZoomMode::Custom;
    applyZoom(zoom);
}

void PictureView::zoomIn() { setZoom(zoom_ * kZoomStep); }
void PictureView::zoomOut() { setZoom(zoom_ / kZoomStep); }

void PictureView::applyZoom(double zoom)
{
    zoom = std::clamp(zoom, kSmallest, kLargest);
    // Keep the middle of what is shown in the middle.
    const QPointF middle = visibleArea().center();
    // middle must be taken before zoom_ is set below, because visibleArea divides by zoom_. The
    // copy is rebuilt when the zoom moved or when no copy exists.
    const bool changed = zoom != zoom_ || scaled_.isNull();
    zoom_ = zoom;
    if (changed) {
        scaled_ = QPixmap();
        // A scaled copy is kept only at or below full size: at exactly 1.0 the fast copy is pixel
        // for pixel, below it scaling is smooth; above 1.0 scaled_ stays null and paintEvent
        // enlarges from the image.
        if (!picture_.isNull() && zoom_ <= 1.0)
            scaled_ = QPixmap::fromImage(
                picture_.scaled(scaledSize(), Qt::IgnoreAspectRatio,
                                zoom_ == 1.0 ? Qt::FastTransformation : Qt::SmoothTransformation));
    }
    // The ranges must match the new size before the values below are set, since a scroll bar
    // clamps its value to its range.
    updateScrollBars();
    // An empty visible area has a null center, and then the scroll values stay as the new ranges
    // clamped them.
    if (!picture_.isNull() && !middle.isNull()) {
        // Scrolls the old middle, in picture pixels, to the view's middle: a middle x of 500 at
        // zoom 0.5 in a 400 pixel wide view gives 250 - 200 = 50.
        horizontalScrollBar()->setValue(int(middle.x() * zoom_ - viewport()->width() / 2.0));
        verticalScrollBar()->setValue(int(middle.y() * zoom_ - viewport()->height() / 2.0));
    }
    viewport()->update();
    emit zoomChanged(zoom_);
}

void PictureView::updateScrollBars()
{
    const QSize size = scaledSize();
    const QSize room = viewport()->size();
    // The range is how far the scaled picture overflows the view, and 0 when it fits.
    horizontalScrollBar()->setRange(0, std::max(0, size.width() - room.width()));
    verticalScrollBar()->setRange(0, std::max(0, size.height() - room.height()));
    horizontalScrollBar()->setPageStep(room.width());
    verticalScrollBar()->setPageStep(room.height());
}

QPoint PictureView::origin() const
{
    // A picture smaller than the view sits in its middle.
    const QSize size = scaledSize();
    const QSize room = viewport()->size();
    // For example, 300 scaled pixels in a 500 pixel wide view give x = 100; once the picture is
    // wider, x is the negated scroll value.
    const int x = size.width() < room.width() ? (room.width() - size.width()) / 2 : -horizontalScrollBar()->value();
    const int y = size.height() < room.height() ? (room.height() - size.height()) / 2 : -verticalScrollBar()->value();
    return {x, y};
}

QRectF PictureView::visibleArea() const
{
    if (picture_.isNull() || zoom_ <= 0)
        return {};
    const QPoint o = origin();
    // The viewport rectangle mapped into picture pixels, then cut down to the picture itself.
    const QRectF shown(-o.x() / zoom_, -o.y() / zoom_, viewport()->width() / zoom_, viewport()->height() / zoom_);
    return shown.intersected(QRectF(picture_.rect()));
}

void PictureView::paintEvent(QPaintEvent* event)
{
    QPainter p(viewport());
    if (!picture_.isNull()) {
        const QPoint o = origin();
        // Only the damaged part that the picture covers is drawn; the rest keeps the viewport's
        // grey fill.
        const QRect target = event->rect().intersected(QRect(o, scaledSize()));
        if (!target.isEmpty()) {
            if (!scaled_.isNull()) {
                // The source is the same rectangle in the copy's own coordinates, since the copy
                // is the picture already at zoom_.
                p.drawPixmap(target, scaled_, target.translated(-o));
            } else {
                // Above full size only the part in view is enlarged.
                const QRectF source((target.x() - o.x()) / zoom_, (target.y() - o.y()) / zoom_, target.width() / zoom_,
                                    target.height() / zoom_);
                p.drawImage(QRectF(target), picture_, source);
            }
        }
    }
    // The painter is ended before painted is emitted.
    p.end();
    emit painted();
}

void PictureView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A fit is to the view as it is now: the window gets its size only
    // after the first picture is set, and may be resized later. A scroll
    // bar the fit brings or takes away resizes the view again inside the
    // fit; that resize keeps the fit made.
    if ((mode_ == ZoomMode::FitWidth || mode_ == ZoomMode::FitHeight) && !refitting_) {
        refitting_ = true;
        setZoomMode(mode_);
        refitting_ = false;
    } else {
        // Custom and full scale keep their zoom; only the scroll ranges follow the new view size.
        updateScrollBars();
    }
}

void PictureView::keyPressEvent(QKeyEvent* event)
{
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_Left: h->setValue(h->value() - kKeyScroll); break;
    case Qt::Key_Right: h->setValue(h->value() + kKeyScroll); break;
    case Qt::Key_Up: v->setValue(v->value() - kKeyScroll); break;
    case Qt::Key_Down: v->setValue(v->value() + kKeyScroll); break;
    default: break;
    }
    // Every key is accepted, arrow or not, and the base handler is never called.
    event->accept();
    viewport()->update();
}

void PictureView::mousePressEvent(QMouseEvent* event)
{
    // Only the left button starts a drag.
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    dragFrom_ = event->position().toPoint();
    // The press point and scroll values are kept so that each move is measured from the press, not
    // from the last move.
    scrollFrom_ = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    if (mouseMode_ == MouseMode::ZoomRectangle) {
        // The band is made on the first rectangle drag and reused after that.
        if (!band_)
            band_ = new QRubberBand(QRubberBand::Rectangle, viewport());
        band_->setGeometry(QRect(dragFrom_, QSize()));
        band_->show();
    } else {
        viewport()->setCursor(Qt::ClosedHandCursor);
    }
}

void PictureView::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    const QPoint at = event->position().toPoint();
    if (mouseMode_ == MouseMode::ZoomRectangle) {
        // In rectangle mode a move only resizes the band, and the picture does not scroll.
        band_->setGeometry(QRect(dragFrom_, at).normalized());
        return;
    }
    // Moving the pointer 30 pixels right lowers the horizontal value by 30, so the picture follows
    // the pointer.
    horizontalScrollBar()->setValue(scrollFrom_.x() - (at.x() - dragFrom_.x()));
    verticalScrollBar()->setValue(scrollFrom_.y() - (at.y() - dragFrom_.y()));
    viewport()->update();
}

void PictureView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !dragging_)
        return;
    dragging_ = false;
    viewport()->setCursor(Qt::OpenHandCursor);
    if (mouseMode_ == MouseMode::ZoomRectangle && band_) {
        band_->hide();
        const QRect drawn = QRect(dragFrom_, event->position().toPoint()).normalized();
        // A rectangle of 4 pixels or less in either direction counts as a click and does not zoom.
        if (drawn.width() > 4 && drawn.height() > 4 && !picture_.isNull()) {
            const QPoint o = origin();
            const QRectF inPicture((drawn.x() - o.x()) / zoom_, (drawn.y() - o.y()) / zoom_, drawn.width() / zoom_,
                                   drawn.height() / zoom_);
            mode_ = ZoomMode::Custom;
            // The smaller ratio makes the whole rectangle fit: a 200 by 100 area in an 800 by 600
            // view gives min(4, 6) = 4.
            const double zoom = std::min(viewport()->width() / inPicture.width(), viewport()->height() / inPicture.height());
            zoom_ = std::clamp(zoom, kSmallest, kLargest);
            // zoom_ and the cleared copy are set before applyZoom so that it rebuilds; its own
            // centering is then replaced by centering on the drawn rectangle.
            scaled_ = QPixmap();
            applyZoom(zoom_);
            horizontalScrollBar()->setValue(int(inPicture.center().x() * zoom_ - viewport()->width() / 2.0));
            verticalScrollBar()->setValue(int(inPicture.center().y() * zoom_ - viewport()->height() / 2.0));
            viewport()->update();
        }
    }
    // One drag of a rectangle; then the view pans again.
    mouseMode_ = MouseMode::Pan;
    // Emitted after every left release that ended a drag, in either mode, whether or not a zoom
    // happened.
    emit mouseReleased();
}

void PictureView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // Ctrl with the wheel zooms one step per event, and a purely horizontal wheel does
        // nothing; without Ctrl the base class scrolls.
        if (event->angleDelta().y() > 0)
            zoomIn();
        else if (event->angleDelta().y() < 0)
            zoomOut();
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}
