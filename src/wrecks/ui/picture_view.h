#pragma once
// The picture viewer's main view: one picture, zoomed and panned, on the
// viewer's dark grey. Below full size it paints from a copy scaled once per
// zoom, so that panning and repaints of a large photograph stay quick.
// Dragging pans; in rectangle mode one drag draws a rectangle and zooms to
// it, then the view pans again.
#include <QAbstractScrollArea>
#include <QImage>
#include <QPixmap>

class QRubberBand;

class PictureView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ZoomMode { Custom, FullScale, FitWidth, FitHeight };
    enum class MouseMode { Pan, ZoomRectangle };

    explicit PictureView(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);  // a null image empties the view
    const QImage& picture() const { return picture_; }
    bool hasPicture() const { return !picture_.isNull(); }

    void setZoomMode(ZoomMode mode);
    ZoomMode zoomMode() const { return mode_; }
    void setZoom(double zoom);  // a custom zoom, 1.0 for full size
    double zoom() const { return zoom_; }
    void zoomIn();
    void zoomOut();
    void setMouseMode(MouseMode mode) { mouseMode_ = mode; }
    MouseMode mouseMode() const { return mouseMode_; }

    // The part of the picture shown, in picture pixels.
    QRectF visibleArea() const;

    static const QColor& Background();

signals:
    void zoomChanged(double zoom);
    void pictureChanged();
    void painted();
    void mouseReleased();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void applyZoom(double zoom);
    void updateScrollBars();
    QSize scaledSize() const;
    QPoint origin() const;  // where the picture's corner sits in the viewport

    QImage picture_;
    QPixmap scaled_;        // the picture at zoom_, kept while zoom_ <= 1
    double zoom_ = 1.0;
    ZoomMode mode_ = ZoomMode::FitHeight;
    MouseMode mouseMode_ = MouseMode::Pan;
    QPoint dragFrom_;
    QPoint scrollFrom_;
    bool dragging_ = false;
    bool refitting_ = false;  // inside a fit made on a resize
    QRubberBand* band_ = nullptr;
};
