#pragma once
// The chart image as the viewer shows it: the image, the zoom, the image
// point at the top-left corner of the view and the size of the view. It
// converts between view (screen) points and image pixels and paints the
// visible part of the image into any QPainter. The widget that shows it,
// with scroll bars and the mouse, is ChartViewer (charts/ui).
//
// Large charts (8000 x 6000 pixels and more) stay fluid: only the visible
// part is drawn, and below natural size a copy of the image scaled to the
// current zoom is kept, made once per zoom, never per paint. A palette
// chart stays a palette image (a byte a pixel); only the one scaled copy
// is 32-bit.
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

namespace Charts {

class ChartView {
public:
    // Status of the last image operation, 0 = success.
    enum Status { Ok = 0, FileNotFound = 1, NotAnImage = 2, NoImage = 3 };

    // Loads an image file by its content (any format Qt reads, whatever
    // the extension). On failure the previous image is kept.
    int openImage(const QString& path);
    // Shows an image already in memory.
    void setImage(QImage image);
    int status() const { return status_; }
    QString statusText() const { return statusText_; }
    bool hasImage() const { return !image_.isNull(); }
    const QImage& image() const { return image_; }
    int imageWidth() const { return image_.width(); }
    int imageHeight() const { return image_.height(); }

    // The size of the view in screen pixels.
    void setViewSize(QSize size);
    QSize viewSize() const { return viewSize_; }

    // Zoom as a factor (1 = natural size) and in per cent.
    double zoom() const { return zoom_; }
    double zoomPercent() const { return zoom_ * 100.0; }
    // Sets the zoom keeping the image point under the view's centre there.
    void setZoomPercent(double percent);
    // Sets the zoom keeping the image point under `viewPoint` there.
    void setZoomAt(double zoom, QPointF viewPoint);

    // The image point shown at the top-left corner of the view.
    QPointF origin() const { return origin_; }
    void setOrigin(QPointF imagePoint);
    // Scrolls so that `imagePoint` is at the centre of the view.
    void centreOn(QPointF imagePoint);

    // Zooms and scrolls so that exactly this image area fills the view:
    // the area's top-left corner at the view's top-left corner and the
    // whole area in view.
    void showArea(int left, int top, int width, int height);
    // The part of the image shown, in image pixels (left, top, width,
    // height); empty when no image is shown.
    QRect visibleArea() const;

    // View point <-> image point (continuous; image pixel (c, r) covers
    // [c, c+1) x [r, r+1)).
    QPointF viewToImage(QPointF viewPoint) const;
    QPointF imageToView(QPointF imagePoint) const;
    // The image pixel (column, row) under a view point, and the view point
    // of an image pixel's top-left corner, rounded.
    QPoint viewToImagePixel(QPoint viewPoint) const;
    QPoint imagePixelToView(QPoint imagePixel) const;

    // Paints the visible part of the image into a view-sized area of the
    // painter, the rest in the background colour.
    void paint(QPainter& painter) const;

    // A 150 x 150 (or given size) picture of the whole image, the image
    // scaled to fit and centred; a null image when none is shown.
    QImage thumbnail(int width = 150, int height = 150) const;
    // The rectangle of the thumbnail that `imageRect` covers.
    QRectF thumbnailRect(const QRectF& imageRect, int width = 150, int height = 150) const;

    // Brightness of the image in per cent of normal (100 = as loaded);
    // below 100 the image is painted darkened, the pixels are kept.
    void setBrightness(int percent);
    int brightness() const { return brightness_; }

    // Zoom limits (factor).
    static constexpr double kMinZoom = 0.01;
    static constexpr double kMaxZoom = 16.0;

private:
    void clampOrigin();
    const QImage& scaledForZoom() const;

    QImage image_;  // as loaded: palette images as they are, others in a fast-drawing format
    int status_ = NoImage;
    QString statusText_;
    QSize viewSize_{1, 1};
    double zoom_ = 1.0;
    QPointF origin_;
    int brightness_ = 100;
    mutable QImage scaled_;
    mutable double scaledZoom_ = 0;
};

}  // namespace Charts
