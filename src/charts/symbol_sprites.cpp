/*
 * Draws a repeated symbol once into a transparent image and copies those pixels wherever it is
 * needed, drawing it afresh when a copy could differ. spriteOf renders and measures each symbol on
 * its first use and caches it under the caller's key. Painting decides once per look, through
 * WholePixelRaster and UncutRect, whether copies are allowed and where they are never cut. Draw
 * then writes each copy straight into the painter's image through DirectImageWrites, or hands it
 * to drawImage.
 */
#include "charts/symbol_sprites.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <cmath>
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace ChartOverlays {

bool WholePixelRaster(QPainter& p)
{
    const QPaintEngine* engine = p.paintEngine();
    // Any one of these turns copies off: no engine, a non-raster engine, antialiasing, partial
    // opacity or another composition mode.
    if (!engine || engine->type() != QPaintEngine::Raster || p.testRenderHint(QPainter::Antialiasing) ||
        p.opacity() != 1.0 || p.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QTransform t = p.deviceTransform();
    // Only an identity or a pure translation by whole pixels passes. A dx of 10.5 fails, because a
    // copy would then land on other pixels than the drawing would.
    return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
}

QRect UncutRect(QPainter& p)
{
    // Expects a painter that passed WholePixelRaster. With a device offset of (100, 50), the
    // device's (0, 0) becomes (-100, -50) in painter coordinates.
    QRect device(0, 0, p.device()->width(), p.device()->height());
    const QRegion system = p.paintEngine()->systemClip();
    if (!system.isEmpty())
        device &= system.boundingRect();
    const QTransform t = p.deviceTransform();  // a translation by whole pixels
    QRect uncut = device.translated(-static_cast<int>(t.dx()), -static_cast<int>(t.dy()));
    if (p.hasClipping())
        uncut &= p.clipBoundingRect().toAlignedRect();
    return uncut.adjusted(1, 1, -1, -1);
}

OpaqueRuns OpaqueRunsOf(const QImage& sprite)
{
    OpaqueRuns out;
    // The run fields are int16_t, hence the 32767 limit. A null image or one of another format
    // gives runs that are not usable.
    if (sprite.isNull() || (sprite.format() != QImage::Format_ARGB32_Premultiplied &&
                            sprite.format() != QImage::Format_ARGB32) ||
        sprite.width() > 32767 || sprite.height() > 32767)
        return out;
    for (int y = 0; y < sprite.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(sprite.constScanLine(y));
        for (int x = 0; x < sprite.width();) {
            const int alpha = qAlpha(row[x]);
            if (alpha == 0) {
                ++x;
                continue;
            }
            if (alpha != 255)
                return {};
            int end = x + 1;
            while (end < sprite.width() && qAlpha(row[end]) == 255)
                ++end;
            // For example, opaque pixels 2 to 5 of row 3 become {3, 2, 4, first}, where first is
            // the index at which their copies start in pixels.
            out.runs.push_back({int16_t(y), int16_t(x), int16_t(end - x), int32_t(out.pixels.size())});
            out.pixels.insert(out.pixels.end(), row + x, row + end);
            x = end;
        }
    }
    out.usable = true;
    return out;
}

PainterImage::PainterImage(QPainter& p)
{
    // Every early return leaves bits_ null, so Usable() is false.
    if (!p.isActive() || !WholePixelRaster(p))
        return;
    // A QImage painted on, as itself or as the image behind the device.
    QPaintDevice* device = p.paintEngine()->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return;
    // Shared, its pixels would be copied away from under the painter.
    if (!image->isDetached())
        return;
    const QTransform t = p.deviceTransform();  // a translation by whole pixels
    const QPoint offset(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
    // Image coordinates: the image, within each rectangle of the system clip.
    const QRegion system = p.paintEngine()->systemClip();
    std::vector<QRect> parts;
    if (system.isEmpty()) {
        parts.push_back(image->rect());
    } else {
        for (const QRect& r : system) {
            const QRect part = r & image->rect();
            if (!part.isEmpty())
                parts.push_back(part);
        }
    }
    QRect clip;
    if (p.hasClipping()) {
        const QRegion region = p.clipRegion();
        if (region.rectCount() != 1)
            return;
        // A clip of fractional pixels covers pixels by their centres.
        clip = region.boundingRect();
        // A clip with fractional edges has a bounding rectangle that differs from its pixel
        // region's, and is refused.
        if (p.clipBoundingRect() != QRectF(clip))
            return;
    }
    for (const QRect& part : parts) {
        // Parts are in image coordinates; subtracting the offset brings them into painter
        // coordinates, where the clip is.
        QRect open = part.translated(-offset);
        if (p.hasClipping())
            open &= clip;
        if (!open.isEmpty())
            open_.push_back(open);
    }
    if (open_.empty())
        return;
    offset_ = offset;
    format_ = format;
    bytesPerLine_ = image->bytesPerLine();
    // The image was checked as detached, so taking its writable bits makes no copy.
    bits_ = image->bits();
}

namespace {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The target attribute lets this one function use AVX while the rest of the code is built without
// it. It is called only on a processor that reports AVX support.
__attribute__((target("avx"))) void ClearUpperVectorHalves()
{
    _mm256_zeroupper();
}
#endif

}  // namespace

PainterImage::~PainterImage()
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (bits_ && __builtin_cpu_supports("avx"))
        ClearUpperVectorHalves();
#endif
}

SymbolSprites::Painting::Painting(SymbolSprites& sprites, QPainter& p) : sprites_(sprites), p_(p)
{
    copies_ = WholePixelRaster(p_);
    if (copies_) {
        uncut_ = UncutRect(p_);
        // direct_ is built only when copies are allowed and is dropped when it opens nothing, so
        // Draw then falls back to drawImage.
        direct_.emplace(p_);
        if (!direct_->Usable())
            direct_.reset();
    }
}

void SymbolSprites::Painting::Draw(QPoint at, uint64_t key, int reach, const Drawing& draw)
{
    if (copies_) {
        // When there is no sprite (reach out of range) or the sprite is not copyable, the drawing
        // is run as is.
        if (const Sprite* sprite = sprites_.spriteOf(key, reach, draw); sprite && sprite->copyable) {
            // A null image is a symbol that sets no pixel, so there is nothing to copy.
            if (sprite->image.isNull())
                return;
            const QPoint topLeft = at + sprite->offset;
            if (uncut_.contains(QRect(topLeft, sprite->image.size()))) {
                if (!direct_ || !direct_->Write(topLeft, sprite->image, sprite->runs))
                    p_.drawImage(topLeft, sprite->image);
                return;
            }
        }
    }
    draw(p_, at);
}

void SymbolSprites::Clear()
{
    sprites_.clear();
    bytes_ = 0;
}

const SymbolSprites::Sprite* SymbolSprites::spriteOf(uint64_t key, int reach, const Drawing& draw)
{
    if (auto it = sprites_.find(key); it != sprites_.end())
        return &it->second;
    if (reach < 0 || reach > 256)
        return nullptr;
    // Past 4 MiB the cache starts afresh, which invalidates every Sprite pointer handed out
    // before.
    if (bytes_ >= kMaxBytes)
        Clear();
    // The symbol drawn round the middle of an image with room for its
    // reach and a pixel more, so that a pixel set beyond the reach shows.
    const int side = 2 * (reach + 1) + 1;
    const QPoint centre(reach + 1, reach + 1);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter q(&image);
        draw(q, centre);
    }
    Sprite sprite;
    int left = side, right = -1, top = side, bottom = -1;
    bool whole = true;
    for (int y = 0; y < side; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < side; ++x) {
            const int alpha = qAlpha(row[x]);
            if (alpha == 0)
                continue;
            whole = whole && alpha == 255;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // A pixel on the image's edge may stand for more beyond it.
    const bool inside = right < 0 || (left > 0 && top > 0 && right < side - 1 && bottom < side - 1);
    sprite.copyable = whole && inside;
    if (sprite.copyable && right >= 0) {
        sprite.image = image.copy(QRect(QPoint(left, top), QPoint(right, bottom)));
        // With the opaque box starting at (3, 4) and the centre at (6, 6), the offset is (-3, -2).
        sprite.offset = QPoint(left, top) - centre;
        sprite.runs = OpaqueRunsOf(sprite.image);
        bytes_ += size_t(sprite.image.sizeInBytes()) + sprite.runs.runs.size() * sizeof(OpaqueRuns::Run) +
                  sprite.runs.pixels.size() * sizeof(uint32_t);
    }
    // Pointers to unordered_map elements survive later insertions, so the returned pointer stays
    // valid until Clear.
    return &sprites_.emplace(key, std::move(sprite)).first->second;
}

}  // namespace ChartOverlays
