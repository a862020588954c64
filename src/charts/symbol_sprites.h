#pragma once
// Symbols a layer draws at many points in one look (a waypoint's circles, a
// tide station's diamond), drawn once into an image and copied to every
// point that needs them. Filling and stroking a shape costs many times the
// copy of its pixels.
//
// A copy sets exactly the pixels the drawing sets only where both are
// whole: on a raster image at whole-pixel offsets, without antialiasing,
// drawn over (SourceOver) at full opacity, and where every pixel of the
// symbol is either wholly covered in an opaque colour or not touched at all.
// A symbol that is not so (a translucent colour, an antialiased edge), a
// painter that is not so (a printer, a scaled or antialiased painter) and a
// symbol that a clip or the device's edge would cut are drawn as before.
//
// The sprites are held by whoever draws the layer and kept from one
// repaint to the next, each under a key that says everything its drawing
// depends on (its kind, size, pen and colours); the caller makes the key.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

class QPainter;

namespace ChartOverlays {

// Whether `p` draws whole pixels onto a raster device at whole-pixel
// offsets, drawing over at full opacity without antialiasing: there a
// symbol made of wholly covered opaque pixels is the same pixels wherever
// it lies.
bool WholePixelRaster(QPainter& p);

// The part of the painter's window (painter coordinates) where a symbol is
// drawn whole: inside the device, its system clip and the painter's clip,
// less a pixel at every edge (an outline cut at an edge may take other
// pixels next to the cut).
QRect UncutRect(QPainter& p);

// The pixels of a sprite (ARGB32, premultiplied or not) as runs of wholly
// opaque pixels, row by row; none when a pixel is neither wholly opaque nor
// wholly transparent (such a sprite is blended, and only the painter
// blends).
struct OpaqueRuns {
    struct Run {
        int16_t y, x, length;
        int32_t first;  // of its pixels in `pixels`
    };
    std::vector<Run> runs;
    std::vector<uint32_t> pixels;  // the runs' pixels, one run after another
    bool usable = false;
};
OpaqueRuns OpaqueRunsOf(const QImage& sprite);

// The pixels of the image a painter paints on, for code that reads and
// writes them straight where the painter would set exactly the pixels it is
// asked to: a QImage of 32 bits a pixel (RGB32, ARGB32, premultiplied or
// not) painted at whole pixels (WholePixelRaster), as itself or through a
// redirection (a widget's backing store, a pixmap's image). Open only inside
// the image, inside one rectangle of the painter's system clip (a widget's
// visible region) and inside the painter's clip, which must be a single
// rectangle of whole pixels; a painter that is not so opens nothing.
class PainterImage {
public:
    explicit PainterImage(QPainter& p);
    // Leaves the upper halves of the vector registers clear, as each of the
    // painter's own writes left them. Drawing code of the library may leave
    // them in use (the fill of an image before a repaint does), and until they
    // are cleared plain floating-point code (the placing of the labels that
    // follows the arrows) ran markedly slower: without the painter's copies in
    // between, a repaint of a few hundred arrows took longer than before.
    ~PainterImage();
    PainterImage(const PainterImage&) = delete;
    PainterImage& operator=(const PainterImage&) = delete;

    // False when nothing is open (ask the painter).
    bool Usable() const { return bits_ != nullptr; }
    // True when `rect` (painter coordinates, not empty) lies wholly inside
    // one open part.
    bool Open(const QRect& rect) const
    {
        for (const QRect& part : open_)
            if (rect.left() >= part.left() && rect.right() <= part.right() && rect.top() >= part.top() &&
                rect.bottom() <= part.bottom())
                return true;
        return false;
    }
    // The pixel at `at` (painter coordinates) of an open part; the pixels
    // to its right follow it, and the row below lies BytesPerLine() on.
    uint32_t* Pixel(QPoint at) const
    {
        return reinterpret_cast<uint32_t*>(bits_ + qsizetype(at.y() + offset_.y()) * bytesPerLine_) + at.x() +
               offset_.x();
    }
    qsizetype BytesPerLine() const { return bytesPerLine_; }
    QImage::Format Format() const { return format_; }

private:
    uchar* bits_ = nullptr;  // none: nothing is open
    qsizetype bytesPerLine_ = 0;
    QImage::Format format_ = QImage::Format_Invalid;
    QPoint offset_;            // painter coordinates to the image's
    std::vector<QRect> open_;  // painter coordinates
};

// Copies of opaque sprites written straight into the image a painter paints
// on. Drawn over at full opacity, a wholly opaque pixel replaces the pixel
// under it and a wholly transparent one leaves it, in every 32-bit format
// the raster painter draws on (RGB32, ARGB32, premultiplied or not): the
// pixels set are those QPainter::drawImage sets, without its work for each
// copy (a few thousand instructions, several times the pixels of an arrow).
// Written only where the painter's image is open (PainterImage) and only for
// a copy wholly inside one open part; any other copy is the painter's to
// make.
class DirectImageWrites {
public:
    explicit DirectImageWrites(QPainter& p) : image_(p) {}
    // False when nothing can be written straight (ask the painter).
    bool Usable() const { return image_.Usable(); }
    // Writes `sprite` (whose runs are `runs`) with its top-left corner at
    // `topLeft` (painter coordinates); false, with nothing written, when the
    // copy is the painter's to make.
    bool Write(QPoint topLeft, const QImage& sprite, const OpaqueRuns& runs)
    {
        if (!image_.Usable() || !runs.usable || !image_.Open(QRect(topLeft, sprite.size())))
            return false;
        uint32_t* const origin = image_.Pixel(topLeft);
        const qsizetype stride = image_.BytesPerLine() / qsizetype(sizeof(uint32_t));
        for (const OpaqueRuns::Run& r : runs.runs) {
            const uint32_t* from = runs.pixels.data() + r.first;
            CopyRun(origin + qsizetype(r.y) * stride + r.x, from, r.length);
        }
        return true;
    }

private:
    // A run of `n` pixels, in blocks of four (or two) with the last block
    // ending on the run's last pixel: an arrow's runs are a few pixels
    // long, and a loop by the pixel cost more than the rest of the copy.
    static void CopyRun(uint32_t* to, const uint32_t* from, int n)
    {
        if (n >= 4) {
            int i = 0;
            for (; i + 4 <= n; i += 4)
                std::memcpy(to + i, from + i, 16);
            if (i < n)
                std::memcpy(to + n - 4, from + n - 4, 16);
        } else if (n >= 2) {
            std::memcpy(to, from, 8);
            std::memcpy(to + n - 2, from + n - 2, 8);
        } else if (n == 1) {
            to[0] = from[0];
        }
    }

    PainterImage image_;
};

class SymbolSprites {
public:
    // Draws a symbol at whole pixel `at` of `p`, as `draw(painter, at)`
    // draws it with the painter's pen, brush and font left as they were
    // before the call. The drawing must choose every pen and brush it uses
    // itself, and draw nothing further than `reach` pixels from `at`.
    using Drawing = std::function<void(QPainter&, QPoint)>;

    // One look of a layer: works out once whether `p` can take copies,
    // where a copy is never cut and whether copies can be written straight
    // into its image (DirectImageWrites).
    class Painting {
    public:
        Painting(SymbolSprites& sprites, QPainter& p);
        void Draw(QPoint at, uint64_t key, int reach, const Drawing& draw);

    private:
        SymbolSprites& sprites_;
        QPainter& p_;
        bool copies_ = false;
        QRect uncut_;  // painter coordinates
        std::optional<DirectImageWrites> direct_;  // with the copies
    };

    // Forgets every sprite (the layer's style changed in a way its keys do
    // not hold).
    void Clear();
    size_t Count() const { return sprites_.size(); }

private:
    struct Sprite {
        QImage image;      // empty: the symbol draws nothing
        QPoint offset;     // of the image's top left from the symbol's point
        bool copyable = false;  // false: drawn each time
        OpaqueRuns runs;   // its pixels, for writing straight into an image
    };
    const Sprite* spriteOf(uint64_t key, int reach, const Drawing& draw);

    // More kinds of symbol than a chart shows start the sprites afresh.
    static constexpr size_t kMaxBytes = 4u << 20;
    std::unordered_map<uint64_t, Sprite> sprites_;
    size_t bytes_ = 0;
};

}  // namespace ChartOverlays
