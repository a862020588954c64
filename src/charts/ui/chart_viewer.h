#pragma once
// The chart viewer: shows a chart image with zoom and scroll bars, converts
// a viewer point to an image pixel and back, and after painting the image
// hands its painter to the after-paint hook, in which the overlays are
// drawn. ChartThumbnail shows the whole chart small with the visible area
// outlined.
#include "charts/chart_view.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QWidget>

class QRubberBand;
#include <functional>

namespace Charts {

class ChartViewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ChartViewer(QWidget* parent = nullptr);

    // Loads an image file by content; 0 on success (the status), the
    // previous image is kept on failure.
    int openImage(const QString& path);
    void setImage(QImage image);
    int status() const { return view_.status(); }
    QString statusText() const { return view_.statusText(); }
    bool hasImage() const { return view_.hasImage(); }
    int imageWidth() const { return view_.imageWidth(); }
    int imageHeight() const { return view_.imageHeight(); }

    // Exactly this image area fills the viewer.
    void showArea(int left, int top, int width, int height);
    QRect visibleArea() const { return view_.visibleArea(); }
    double zoomPercent() const { return view_.zoomPercent(); }
    void setZoomPercent(double percent);
    void zoomIn();
    void zoomOut();
    void centreOn(QPointF imagePoint);
    // The whole width (height) of the image fills the viewer's width
    // (height); the view keeps its centre where the image allows.
    void fitToWidth();
    void fitToHeight();
    // Rectangle mode: the next left drag draws a rubber band instead of
    // reaching the chart window, and its release shows that area and ends
    // the mode (rectangleZoomed). Switched off, the viewer is back to its
    // normal mouse handling.
    void setRectangleMode(bool on);
    bool rectangleMode() const { return rectangleMode_; }

    // Viewer point <-> image pixel (column, row).
    QPoint screenToImage(QPoint viewerPoint) const { return view_.viewToImagePixel(viewerPoint); }
    QPoint imageToScreen(QPoint imagePixel) const { return view_.imagePixelToView(imagePixel); }

    // Redraws; the after-paint hook runs in the paint that follows.
    void refresh();
    using AfterPaint = std::function<void(QPainter&)>;
    void setAfterPaint(AfterPaint hook) { afterPaint_ = std::move(hook); }

    QImage thumbnail(int width = 150, int height = 150) const { return view_.thumbnail(width, height); }
    void setBrightness(int percent);

    const ChartView& view() const { return view_; }

signals:
    // The visible area or the zoom changed.
    void viewChanged();
    // Mouse on the chart, in viewer points (for the chart window's modes).
    // A press whose handling raised a message box or dialog is followed by
    // its release at once (the box took the real one).
    void chartMousePressed(QMouseEvent* event);
    void chartMouseMoved(QMouseEvent* event);
    void chartMouseReleased(QMouseEvent* event);
    void chartDoubleClicked(QMouseEvent* event);
    // A drawn rectangle has been zoomed to; rectangle mode is off again.
    void rectangleZoomed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void syncScrollBars();
    void viewMoved();
    // A view asked for before the viewer has its real size is applied again
    // once it is shown.
    void applyPending();

    ChartView view_;
    AfterPaint afterPaint_;
    std::function<void()> pending_;
    bool syncing_ = false;
    bool panning_ = false;
    QPoint panLast_;
    bool rectangleMode_ = false;
    QPointer<QRubberBand> band_;
    QPoint bandStart_;
};

class ChartThumbnail : public QWidget {
    Q_OBJECT
public:
    explicit ChartThumbnail(ChartViewer* viewer, QWidget* parent = nullptr);
    static constexpr int kSize = 150;
    // Remakes the picture from the viewer's image.
    void remake();
    // The colour of the visible-area outline.
    void setRectangleColour(const QColor& c) { rectColour_ = c; update(); }
    const QImage& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    ChartViewer* viewer_;
    QImage picture_;
    QColor rectColour_{255, 0, 0};
};

}  // namespace Charts
