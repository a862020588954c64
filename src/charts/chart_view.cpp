#include "charts/chart_view.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <array>
#include <bit>
#include <vector>
#include <cmath>

namespace Charts {

namespace {
// A palette chart stays a palette image, a byte a pixel (most raster charts
// are: PNG and TIFF with a colour table); QPainter draws it as it is. Any
// other image is kept in the format QPainter draws fastest.
QImage fastFormat(QImage img)
{
    if (img.format() == QImage::Format_Indexed8)
        return img;
    if (img.format() == QImage::Format_Mono || img.format() == QImage::Format_MonoLSB) {
        img.convertTo(QImage::Format_Indexed8);
        return img;
    }
    const QImage::Format f = img.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (img.format() != f)
        img.convertTo(f);
    return img;
}
const QColor kBackground(128, 128, 128);

// The 32-bit format a palette image is widened to for drawing: with alpha
// when its colour table has transparent colours.
QImage::Format fullDepth(const QImage& image)
{
    return image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

// `image` reduced by `factor` (a power of two up to 16) in each direction,
// each pixel the mean of its factor x factor block, in one pass: only the
// reduced copy is allocated. A palette image is averaged straight from its
// colour table, so that its 32-bit form never exists whole.
QImage reduced(const QImage& image, int factor)
{
    const QSize size(image.width() / factor, image.height() / factor);
    const bool palette = image.format() == QImage::Format_Indexed8;
    const QImage::Format format = palette ? fullDepth(image)
                                          : (image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                     : QImage::Format_RGB32);
    // Other 32-bit forms are brought to the one averaged here.
    const QImage src = palette || image.format() == format ? image : image.convertToFormat(format);
    QImage out(size, format);
    if (out.isNull())
        return out;
    std::array<QRgb, 256> table{};
    if (palette) {
        const QVector<QRgb> colours = src.colorTable();
        for (int i = 0; i < colours.size() && i < 256; ++i)
            table[i] = qPremultiply(colours[i]);
    }
    // Two channels at a time (premultiplied, as the output holds them): up
    // to 256 sums of 8-bit values fit in the 16 bits each channel has in the
    // masked word.
    constexpr uint32_t kMask = 0x00ff00ffu;
    const int shift = std::countr_zero(static_cast<unsigned>(factor * factor));
    const uint32_t half = (static_cast<uint32_t>(factor * factor) / 2) * 0x00010001u;  // rounds to nearest
    const QRgb opaque = format == QImage::Format_RGB32 ? 0xff000000u : 0u;
    std::vector<uint32_t> rb(size.width()), ag(size.width());
    for (int y = 0; y < size.height(); ++y) {
        std::fill(rb.begin(), rb.end(), 0u);
        std::fill(ag.begin(), ag.end(), 0u);
        for (int row = factor * y; row < factor * (y + 1); ++row) {
            if (palette) {
                const uchar* line = src.constScanLine(row);
                for (int x = 0, i = 0; x < size.width(); ++x)
                    for (int k = 0; k < factor; ++k, ++i) {
                        const QRgb c = table[line[i]];
                        rb[x] += c & kMask;
                        ag[x] += (c >> 8) & kMask;
                    }
            } else {
                const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(row));
                for (int x = 0, i = 0; x < size.width(); ++x)
                    for (int k = 0; k < factor; ++k, ++i) {
                        rb[x] += line[i] & kMask;
                        ag[x] += (line[i] >> 8) & kMask;
                    }
            }
        }
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            dst[x] = (((rb[x] + half) >> shift) & kMask) | ((((ag[x] + half) >> shift) & kMask) << 8) | opaque;
    }
    return out;
}

// A smooth copy of `image` at `size`: block means down to less than twice
// the size, then Qt's smooth scaler the rest of the way.
QImage smoothScaled(const QImage& image, QSize size)
{
    int factor = 1;
    while (factor < 16 && image.width() >= 2 * factor * size.width() && image.height() >= 2 * factor * size.height())
        factor *= 2;
    QImage src = factor > 1 ? reduced(image, factor) : image;
    if (src.format() == QImage::Format_Indexed8) {
        // Between half and natural size: Qt's smooth scaler would first
        // widen the whole palette image to 32 bits. The painter samples it
        // (bilinear) straight from the palette instead.
        QImage out(size, fullDepth(src));
        if (out.isNull())
            return out;
        QPainter p(&out);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRect(QPoint(0, 0), size), src);
        return out;
    }
    while (src.width() >= 2 * size.width() && src.height() >= 2 * size.height())
        src = reduced(src, 2);
    return src.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
}  // namespace

int ChartView::openImage(const QString& path)
{
    if (!QFileInfo(path).isFile()) {
        status_ = FileNotFound;
        statusText_ = QStringLiteral("File not found: %1").arg(path);
        return status_;
    }
    // The scaled copy of the chart shown so far is made again when needed:
    // let it go before the new chart is decoded.
    scaled_ = QImage();
    scaledZoom_ = 0;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    // Charts are large: allow images up to 2 GB decoded.
    reader.setAllocationLimit(2048);
    QImage img = reader.read();
    if (img.isNull()) {
        status_ = NotAnImage;
        statusText_ = reader.errorString();
        return status_;
    }
    setImage(std::move(img));
    return status_;
}

void ChartView::setImage(QImage image)
{
    image_ = fastFormat(std::move(image));
    scaled_ = QImage();
    scaledZoom_ = 0;
    status_ = image_.isNull() ? NoImage : Ok;
    statusText_.clear();
    clampOrigin();
}

void ChartView::setViewSize(QSize size)
{
    viewSize_ = size.expandedTo(QSize(1, 1));
    clampOrigin();
}

void ChartView::setZoomPercent(double percent)
{
    setZoomAt(percent / 100.0, QPointF(viewSize_.width() / 2.0, viewSize_.height() / 2.0));
}

void ChartView::setZoomAt(double zoom, QPointF viewPoint)
{
    if (!std::isfinite(zoom) || zoom <= 0)
        return;
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    const QPointF anchor = viewToImage(viewPoint);
    zoom_ = zoom;
    origin_ = anchor - viewPoint / zoom_;
    clampOrigin();
}

void ChartView::setOrigin(QPointF imagePoint)
{
    origin_ = imagePoint;
    clampOrigin();
}

void ChartView::centreOn(QPointF imagePoint)
{
    setOrigin(imagePoint - QPointF(viewSize_.width() / 2.0, viewSize_.height() / 2.0) / zoom_);
}

void ChartView::showArea(int left, int top, int width, int height)
{
    // A zero or negative side takes its zoom from the other side alone.
    const double zx = width > 0 ? viewSize_.width() / static_cast<double>(width) : 0;
    const double zy = height > 0 ? viewSize_.height() / static_cast<double>(height) : 0;
    double z = zx > 0 && zy > 0 ? std::min(zx, zy) : std::max(zx, zy);
    if (z <= 0)
        return;
    zoom_ = std::clamp(z, kMinZoom, kMaxZoom);
    origin_ = QPointF(left, top);
    clampOrigin();
}

void ChartView::clampOrigin()
{
    if (image_.isNull()) {
        origin_ = QPointF();
        return;
    }
    const double maxX = std::max(0.0, image_.width() - viewSize_.width() / zoom_);
    const double maxY = std::max(0.0, image_.height() - viewSize_.height() / zoom_);
    origin_.setX(std::clamp(origin_.x(), 0.0, maxX));
    origin_.setY(std::clamp(origin_.y(), 0.0, maxY));
}

QRect ChartView::visibleArea() const
{
    if (image_.isNull())
        return {};
    const int left = static_cast<int>(std::floor(origin_.x()));
    const int top = static_cast<int>(std::floor(origin_.y()));
    const int w = static_cast<int>(std::lround(std::min<double>(viewSize_.width() / zoom_, image_.width())));
    const int h = static_cast<int>(std::lround(std::min<double>(viewSize_.height() / zoom_, image_.height())));
    return QRect(left, top, w, h);
}

QPointF ChartView::viewToImage(QPointF p) const { return origin_ + p / zoom_; }

QPointF ChartView::imageToView(QPointF q) const { return (q - origin_) * zoom_; }

QPoint ChartView::viewToImagePixel(QPoint viewPoint) const
{
    const QPointF q = viewToImage(QPointF(viewPoint));
    return QPoint(static_cast<int>(std::floor(q.x())), static_cast<int>(std::floor(q.y())));
}

QPoint ChartView::imagePixelToView(QPoint imagePixel) const
{
    const QPointF v = imageToView(QPointF(imagePixel));
    return QPoint(static_cast<int>(std::lround(v.x())), static_cast<int>(std::lround(v.y())));
}

const QImage& ChartView::scaledForZoom() const
{
    if (scaledZoom_ != zoom_ || scaled_.isNull()) {
        const int w = std::max(1, static_cast<int>(std::lround(image_.width() * zoom_)));
        const int h = std::max(1, static_cast<int>(std::lround(image_.height() * zoom_)));
        scaled_ = smoothScaled(image_, QSize(w, h));
        scaledZoom_ = zoom_;
    }
    return scaled_;
}

void ChartView::paint(QPainter& painter) const
{
    const QRect view(QPoint(0, 0), viewSize_);
    if (image_.isNull()) {
        painter.fillRect(view, kBackground);
        return;
    }
    // The image's extent on the view.
    const QRectF imageOnView(imageToView(QPointF(0, 0)), QSizeF(image_.width() * zoom_, image_.height() * zoom_));
    const QRect drawn = imageOnView.toAlignedRect().intersected(view);
    // Background only where the image does not cover the view.
    if (drawn != view) {
        QRegion rest(view);
        rest -= drawn;
        for (const QRect& r : rest)
            painter.fillRect(r, kBackground);
    }
    if (drawn.isEmpty())
        return;
    if (std::fabs(zoom_ - 1.0) < 1e-9) {
        const QPoint src = drawn.topLeft() + QPoint(static_cast<int>(std::lround(origin_.x())),
                                                    static_cast<int>(std::lround(origin_.y())));
        const QRect part(src, drawn.size());
        if (image_.format() == QImage::Format_Indexed8) {
            // QPainter would widen the whole palette image for the part it
            // draws: widen only the part.
            painter.drawImage(drawn.topLeft(), image_.copy(part).convertToFormat(fullDepth(image_)));
        } else {
            painter.drawImage(drawn.topLeft(), image_, part);
        }
    } else if (zoom_ < 1.0) {
        const QImage& scaled = scaledForZoom();
        const QPoint src = drawn.topLeft() + QPoint(static_cast<int>(std::lround(origin_.x() * zoom_)),
                                                    static_cast<int>(std::lround(origin_.y() * zoom_)));
        painter.drawImage(drawn.topLeft(), scaled, QRect(src, drawn.size()));
    } else {
        // Above natural size: the source pixels under the drawn part, each
        // shown as a block.
        const QRectF src(viewToImage(drawn.topLeft()), QSizeF(drawn.width() / zoom_, drawn.height() / zoom_));
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        if (image_.format() == QImage::Format_Indexed8) {
            // The source pixels under the view, widened alone (see above).
            const QRect whole = src.toAlignedRect().intersected(image_.rect());
            const QImage part = image_.copy(whole).convertToFormat(fullDepth(image_));
            painter.drawImage(QRectF(drawn), part, src.translated(-whole.topLeft()));
        } else {
            painter.drawImage(QRectF(drawn), image_, src);
        }
        painter.restore();
    }
    if (brightness_ < 100)
        painter.fillRect(drawn, QColor(0, 0, 0, std::clamp((100 - brightness_) * 255 / 100, 0, 255)));
}

QImage ChartView::thumbnail(int width, int height) const
{
    if (image_.isNull() || width <= 0 || height <= 0)
        return {};
    QImage out(width, height, QImage::Format_RGB32);
    out.fill(Qt::white);
    const QRectF r = thumbnailRect(QRectF(0, 0, image_.width(), image_.height()), width, height);
    const QImage small = smoothScaled(image_, r.size().toSize().expandedTo(QSize(1, 1)));
    QPainter p(&out);
    p.drawImage(r.topLeft(), small);
    return out;
}

QRectF ChartView::thumbnailRect(const QRectF& imageRect, int width, int height) const
{
    if (image_.isNull())
        return {};
    const double s = std::min(width / static_cast<double>(image_.width()), height / static_cast<double>(image_.height()));
    const double ox = std::floor((width - image_.width() * s) / 2);
    const double oy = std::floor((height - image_.height() * s) / 2);
    return QRectF(ox + imageRect.x() * s, oy + imageRect.y() * s, imageRect.width() * s, imageRect.height() * s);
}

void ChartView::setBrightness(int percent) { brightness_ = std::clamp(percent, 0, 200); }

}  // namespace Charts
