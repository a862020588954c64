#include "streams/stream_layers.h"

#include "charts/arrow.h"
#include "charts/symbol_sprites.h"
#include "core/angles.h"
#include "core/navigation.h"
#include "core/record_limits.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QPolygonF>
#include <QImage>
#include <QPaintEngine>
#include <QRegion>
#include <array>
#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace Streams {
namespace {

constexpr double kPi = CMQuorvel1::kPi;
constexpr double kDegToRad = CMQuorvel1::kRadiansPerDegree;
constexpr double kArrowHead = 768.0 / 150.0;  // head size of the line arrows

int RoundEven(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

// A window point far enough inside the int range that every corner of an
// arrow around it is one too (an arrow is at most a few hundred pixels).
bool Drawable(QPointF at)
{
    constexpr double kLimit = 1.0e6;
    return std::isfinite(at.x()) && std::isfinite(at.y()) && std::fabs(at.x()) < kLimit && std::fabs(at.y()) < kLimit;
}

// Compared in single precision, as the positions and the view edges are held.
bool StrictlyInside(float v, double low, double high)
{
    return static_cast<float>(low) < v && v < static_cast<float>(high);
}

// The box of the lines an arrow is drawn with, measured between the lines'
// end points.
QRect BoundsOf(const QLine* lines, int count)
{
    if (count == 0)
        return {};
    int left = lines[0].x1(), right = left, top = lines[0].y1(), bottom = top;
    for (int i = 0; i < count; ++i)
        for (const QPoint& e : {lines[i].p1(), lines[i].p2()}) {
            left = std::min(left, e.x());
            right = std::max(right, e.x());
            top = std::min(top, e.y());
            bottom = std::max(bottom, e.y());
        }
    // As the smallest whole rectangle round the ends taken as points.
    return QRect(left, top, right - left, bottom - top);
}

// Where one stream's arrow lies on screen, worked out before anything is
// drawn, so that every label of the repaint can keep clear of every arrow.
// Held by value: a repaint places thousands.
struct ArrowPlace {
    QPointF at;               // the diamond (or model point)
    float rate = 0, direction = 0;
    bool polygon = false;     // a polygon arrow, else a line arrow
    bool drawn = false;       // false: a line arrow of rate 0 or off the window
    QPoint tip;               // the arrow's tip; the diamond when none is drawn
    int lineCount = 0;        // the line arrow's lines: shaft and head
    std::array<QLine, 3> lines;
    std::array<QPoint, 8> corners;  // the polygon arrow's corners
    ArrowSize size;
    QRect box;                // arrow, outline width and diamond mark: no label goes here
};

// The box round a polygon's corners, as QPolygon::boundingRect gives it
// (the last row and column included).
QRect CornersBox(const std::array<QPoint, 8>& corners)
{
    int left = corners[0].x(), right = left, top = corners[0].y(), bottom = top;
    for (const QPoint& c : corners) {
        left = std::min(left, c.x());
        right = std::max(right, c.x());
        top = std::min(top, c.y());
        bottom = std::max(bottom, c.y());
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The line arrows' shape: a head and no tail marks, so three lines at most.
constexpr ChartOverlays::ArrowShape kLineArrow{kArrowHead, true, 0, 0};

// The diamond's mark (the ring of a polygon arrow, the start of a line
// arrow): a box of 5 x 5 pixels round it.
QRect DiamondBox(QPointF at)
{
    return QRect(static_cast<int>(std::floor(at.x())) - 2, static_cast<int>(std::floor(at.y())) - 2, 5, 5);
}

// The cosines and sines a polygon arrow's corners are worked out from, a
// function of its direction alone.
struct PolygonTrig {
    double c = 0, d = 0;    // of the direction turned half a circle
    double ux = 0, uy = 0;  // of the direction turned back a quarter
    double ca = 0, sa = 0;  // of the head's angle
};
PolygonTrig PolygonTrigOf(float directionDeg);

// The cosine and sine of a line arrow's direction (radians) turned back a
// quarter of a circle.
struct LineTrig {
    double c = 0, s = 0;
};
LineTrig LineTrigOf(float directionRad)
{
    return {std::cos(directionRad - kPi / 2), std::sin(directionRad - kPi / 2)};
}

// The cosines and sines of the directions a layer's arrows point in, each
// worked out once: a repaint of thousands of arrows met a few hundred
// directions, and the functions cost as much as the rest of an arrow's
// place. Kept by the value's bits, so that each is the very value the
// functions give. And the corners of the polygon arrows, relative to their
// diamond, for each direction, rate and size (PolygonOffsets).
class ArrowShapes {
public:
    const PolygonTrig& Polygon(float directionDeg)
    {
        return lookUp(polygon_, std::bit_cast<uint32_t>(directionDeg), [&] { return PolygonTrigOf(directionDeg); });
    }
    const LineTrig& Line(float directionRad)
    {
        return lookUp(line_, std::bit_cast<uint32_t>(directionRad), [&] { return LineTrigOf(directionRad); });
    }
    // A polygon arrow's corners less its diamond's whole pixel, for the
    // diamond's pixel's column and row parities (bits 0 and 1 of `parity`);
    // `exact` false when they depend on more than those (see StreamCorners).
    struct Offsets {
        std::array<QPoint, 8> corners;
        QRect box;  // CornersBox of the corners
        bool exact = false;
    };
    template <class Work>
    const Offsets& PolygonOffsets(float directionDeg, float rateKn, int streamLength, int parity, Work work)
    {
        const quint64 key = (quint64(std::bit_cast<uint32_t>(directionDeg)) << 32 |
                             std::bit_cast<uint32_t>(rateKn)) ^
                            (quint64(uint32_t(streamLength) * 4u + uint32_t(parity)) * 0x9E3779B97F4A7C15ull);
        auto it = offsets_.find(key);
        if (it != offsets_.end() && it->second.direction == std::bit_cast<uint32_t>(directionDeg) &&
            it->second.rate == std::bit_cast<uint32_t>(rateKn) && it->second.length == streamLength &&
            it->second.parity == parity)
            return it->second.offsets;
        if (offsets_.size() >= kMax)
            offsets_.clear();
        KeptOffsets& kept = offsets_[key];
        kept = {std::bit_cast<uint32_t>(directionDeg), std::bit_cast<uint32_t>(rateKn), streamLength, parity, work()};
        return kept.offsets;
    }

private:
    // More directions or shapes than a layer shows start them afresh (the
    // shapes: four for each stream of a crowded chart's few thousand).
    static constexpr size_t kMax = 1 << 15;
    template <class Values, class Work>
    static const typename Values::mapped_type& lookUp(Values& values, uint32_t key, Work work)
    {
        auto it = values.find(key);
        if (it != values.end())
            return it->second;
        if (values.size() >= kMax)
            values.clear();
        return values.emplace(key, work()).first->second;
    }
    struct KeptOffsets {
        uint32_t direction = 0, rate = 0;
        int length = 0, parity = 0;
        Offsets offsets;
    };
    std::unordered_map<uint32_t, PolygonTrig> polygon_;
    std::unordered_map<uint32_t, LineTrig> line_;
    std::unordered_map<quint64, KeptOffsets> offsets_;
};

// The eight corners of StreamPolygon; with `shapes`, from what the layer
// keeps where that is the same, and with `box`, their CornersBox.
std::array<QPoint, 8> StreamCorners(QPointF at, float directionDeg, float rateKn, int streamLength,
                                    ArrowShapes* shapes = nullptr, QRect* box = nullptr);

// `lines` is room for ArrowLinesInto, kept from one arrow to the next;
// `shapes`, when given, what the layer keeps of its arrows' shapes.
bool PlaceArrow(QPointF at, float rate, float direction, float directionRad, bool polygon,
                const StreamLayerView& view, const StreamLayerSettings& s, std::vector<QLine>& lines,
                ArrowShapes* shapes, ArrowPlace& a)
{
    if (!Drawable(at) || !std::isfinite(rate) || !std::isfinite(direction) || !std::isfinite(directionRad))
        return false;
    a = ArrowPlace{};
    a.at = at;
    a.rate = rate;
    a.direction = direction;
    a.polygon = polygon;
    a.tip = QPoint(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
    // A stream without an arrow still keeps labels off its diamond.
    a.box = DiamondBox(at);
    const double x = at.x(), y = at.y();
    if (polygon) {
        QRect corners;
        a.corners = StreamCorners(at, direction, rate, s.streamLength, shapes, &corners);
        const int pen = s.streamFilled == 1 ? 1 : std::max(1, s.streamLineWidth);
        const int margin = pen / 2 + 1;
        a.box = a.box.united(corners.adjusted(-margin, -margin, margin, margin));
        a.tip = a.corners[4];
        a.drawn = true;
    } else {
        a.size = LineArrowSize(rate, view.widthPx);
        if (rate > 0 && x > -20 && x < view.widthPx && y > -20 && y < view.heightPx) {
            const LineTrig t = shapes ? shapes->Line(directionRad) : LineTrigOf(directionRad);
            const double x2 = RoundEven(x + a.size.lengthPx * t.c);
            const double y2 = RoundEven(y + a.size.lengthPx * t.s);
            ChartOverlays::ArrowLinesInto(x, y, x2, y2, kLineArrow, lines);
            a.lineCount = static_cast<int>(std::min(lines.size(), a.lines.size()));
            std::copy_n(lines.begin(), a.lineCount, a.lines.begin());
            const int margin = a.size.penWidth / 2 + 1;
            if (a.lineCount > 0)
                a.box = a.box.united(BoundsOf(a.lines.data(), a.lineCount).adjusted(-margin, -margin, margin, margin));
            a.tip = QPoint(static_cast<int>(x2), static_cast<int>(y2));
            a.drawn = true;
        }
    }
    return true;
}

// A stream of a layer where it lies on the window.
struct LayerStream {
    QPointF at;
    float rate, direction, directionRad;

    bool operator==(const LayerStream&) const = default;
};

}  // namespace

// The places of a layer's arrows with all they were made from.
struct StreamLayerCache::Arrows {
    std::vector<LayerStream> streams;
    bool polygon = false;
    int widthPx = 0, heightPx = 0;
    int streamLength = 0, streamFilled = 0, streamLineWidth = 0;
    std::vector<ArrowPlace> places;
    ArrowShapes shapes;

    // What the marking of a repaint leaves for the drawing of the same
    // repaint, which takes it: the label space the places' boxes were
    // reserved in (from `firstBlocked` on in its Blocked()), for the layer's
    // records (`records`, their first and their count) seen through a view
    // with `edges`. The drawing then neither looks at the records again (each
    // stream's window position cost as much as its arrow's shape) nor marks
    // the reserved bits a second time.
    struct Marked {
        const ChartOverlays::LabelSpace* labels = nullptr;  // none: nothing left
        const void* records = nullptr;
        qsizetype count = 0;
        std::array<double, 8> edges{};
        size_t firstBlocked = 0;
    };
    Marked marked;

    bool MadeFor(bool poly, const StreamLayerView& view, const StreamLayerSettings& style) const
    {
        return polygon == poly && widthPx == view.widthPx && heightPx == view.heightPx &&
               streamLength == style.streamLength && streamFilled == style.streamFilled &&
               streamLineWidth == style.streamLineWidth;
    }
    bool MadeFrom(const std::vector<LayerStream>& s, bool poly, const StreamLayerView& view,
                  const StreamLayerSettings& style) const
    {
        return MadeFor(poly, view, style) && streams == s;
    }
};

// The polygon arrows as drawn, by shape, for one colour and outline: a
// layer draws thousands of arrows in a few hundred shapes. A shape is its
// corners relative to the diamond (whole pixels, so the pixels of an arrow
// moved by whole pixels are those of the arrow drawn there).
struct StreamLayerCache::Sprites {
    struct Key {
        quint64 low = 0, high = 0;  // the seven corners' offsets, a byte each
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return std::hash<quint64>{}(k.low * 0x9E3779B97F4A7C15ull ^ k.high); }
    };
    struct Sprite {
        QImage image;  // the arrow and its ring on a transparent ground
        QPoint offset; // of the image's top-left corner from the diamond
        ChartOverlays::OpaqueRuns runs;  // its pixels, for writing straight into an image
    };
    // The corners' reach from the diamond kept as sprites: a longer arrow
    // is rare and drawn as a polygon.
    static constexpr int kReach = 48;
    // More pixels than this start the sprites afresh.
    static constexpr qsizetype kMaxBytes = qsizetype(16) << 20;

    QRgb colour = 0;
    bool filled = false;
    int lineWidth = 0;
    qsizetype bytes = 0;
    std::unordered_map<Key, Sprite, KeyHash> shapes;

    // Keeps the sprites when they were drawn in this style, else drops them.
    void Style(QRgb c, bool f, int width)
    {
        if (c == colour && f == filled && width == lineWidth && bytes < kMaxBytes)
            return;
        shapes.clear();
        bytes = 0;
        colour = c;
        filled = f;
        lineWidth = width;
    }
};

StreamLayerCache::StreamLayerCache()
    : arrows_(std::make_unique<Arrows>()), sprites_(std::make_unique<Sprites>())
{
}
StreamLayerCache::~StreamLayerCache() = default;

namespace {

// The places of the arrows of `streams` (those that can be drawn, in
// order): the cache's when it holds them for the same streams, window and
// style, else worked out (and kept in the cache when there is one, else in
// `own`).
const std::vector<ArrowPlace>& PlacesOf(const std::vector<LayerStream>& streams, bool polygon,
                                        const StreamLayerView& view, const StreamLayerSettings& s,
                                        std::vector<ArrowPlace>& own)
{
    StreamLayerCache::Arrows* kept = view.cache ? &view.cache->KeptArrows() : nullptr;
    if (kept && kept->MadeFrom(streams, polygon, view, s))
        return kept->places;
    std::vector<ArrowPlace>& places = kept ? kept->places : own;
    places.resize(streams.size());
    size_t placed = 0;
    std::vector<QLine> lines;
    ArrowShapes* shapes = kept ? &kept->shapes : nullptr;
    for (const LayerStream& st : streams)
        placed +=
            PlaceArrow(st.at, st.rate, st.direction, st.directionRad, polygon, view, s, lines, shapes, places[placed]);
    places.resize(placed);
    if (kept) {
        kept->streams = streams;
        kept->polygon = polygon;
        kept->widthPx = view.widthPx;
        kept->heightPx = view.heightPx;
        kept->streamLength = s.streamLength;
        kept->streamFilled = s.streamFilled;
        kept->streamLineWidth = s.streamLineWidth;
    }
    return places;
}

// The edges of the view a layer culls its records against.
std::array<double, 8> EdgesOf(const StreamLayerView& v)
{
    return {v.southLat, v.northLat, v.westLon, v.eastLon, v.chartLowerLat, v.chartUpperLat, v.chartLeftLon, v.chartRightLon};
}

// Reserves the boxes of a layer's arrows (the streams on screen of
// `records`) in `view.labels`, and leaves their places to the drawing of
// the same repaint.
template <class Records>
void ReserveLayer(const Records& records, const std::vector<LayerStream>& streams, bool polygon,
                  const StreamLayerView& view, const StreamLayerSettings& s)
{
    ChartOverlays::LabelSpace& labels = *view.labels;
    StreamLayerCache::Arrows* kept = view.cache ? &view.cache->KeptArrows() : nullptr;
    if (kept)
        kept->marked = {};
    const size_t first = labels.Blocked().size();
    std::vector<ArrowPlace> own;
    for (const ArrowPlace& a : PlacesOf(streams, polygon, view, s, own))
        labels.Reserve(a.box);
    if (kept)
        kept->marked = {&labels, records.constData(), records.size(), EdgesOf(view), first};
}

// The places the marking of this repaint left for its drawing, their boxes
// reserved in `view.labels`; none when it left none for these records, view
// and style. Taken: a second drawing works the places out again.
template <class Records>
const std::vector<ArrowPlace>* MarkedPlaces(const Records& records, bool polygon, const StreamLayerView& view,
                                            const StreamLayerSettings& s)
{
    if (!view.cache || !view.arrowsBlocked || !view.labels)
        return nullptr;
    StreamLayerCache::Arrows& kept = view.cache->KeptArrows();
    const StreamLayerCache::Arrows::Marked marked = std::exchange(kept.marked, {});
    if (marked.labels != view.labels || marked.records != records.constData() || marked.count != records.size() ||
        marked.edges != EdgesOf(view) || !kept.MadeFor(polygon, view, s))
        return nullptr;
    const std::vector<QRect>& blocked = view.labels->Blocked();
    if (blocked.size() < marked.firstBlocked + kept.places.size() ||
        !std::equal(kept.places.begin(), kept.places.end(), blocked.begin() + qsizetype(marked.firstBlocked),
                    [](const ArrowPlace& a, const QRect& box) { return a.box == box; }))
        return nullptr;
    return &kept.places;
}

// The ring round a diamond, as DrawStreamPoly draws it: an ellipse in the
// rectangle 4 x 4 from two pixels above and left of the diamond, outlined
// with a black pen one pixel wide.
QRect RingRect(QPoint c)
{
    return QRect(c.x() - 2, c.y() - 2, 4, 4);
}

// Rings and arrows are set as pixels or copied only where the painter
// draws whole pixels (ChartOverlays::WholePixelRaster) and a copy is not
// cut (ChartOverlays::UncutRect).
using ChartOverlays::UncutRect;
using ChartOverlays::WholePixelRaster;

// The pixels of a ring, relative to its diamond, found by drawing one; empty
// when it draws a pixel it does not wholly cover.
std::vector<QPoint> RingPixels()
{
    constexpr int kSide = 16;
    const QPoint c(kSide / 2, kSide / 2);
    QImage img(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(RingRect(c));
    }
    std::vector<QPoint> pixels;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const int alpha = qAlpha(img.pixel(x, y));
            if (alpha == 0)
                continue;
            if (alpha != 255)
                return {};
            pixels.push_back(QPoint(x, y) - c);
        }
    return pixels;
}

// The smallest rectangle round the pixels of `image` that are not wholly
// transparent.
QRect DrawnPart(const QImage& image)
{
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}


// Draws a layer's arrows in order, as DrawStreamPoly and
// ChartOverlays::DrawArrow draw them one by one, with the pen and brush
// changed only where an arrow needs another: a frame draws thousands, and a
// save and restore of the painter round each cost more than the arrow. A
// filled polygon is filled and outlined black in one call (its outline in
// the arrow's colour lay exactly under the black one). On a whole-pixel
// raster the diamond's ring is set as the points it covers, with the pen
// the outline already has and whatever brush: an ellipse's outline costs
// several times a point each, and the brush would change twice an arrow.
// With `sprites` (and an opaque colour, whose pixels a copy sets exactly as
// a fill does) a polygon arrow drawn whole is copied from its shape's
// sprite, drawn the first time the shape is met; the copy is written
// straight into the image where ChartOverlays::DirectImageWrites can.
class ArrowPainter {
public:
    ArrowPainter(QPainter& p, const StreamLayerSettings& s, const QColor& colour,
                 StreamLayerCache::Sprites* sprites)
        : p_(p), filled_(s.streamFilled == 1), fill_(colour), outline_(colour, s.streamLineWidth),
          black_(Qt::black, 1)
    {
        if (WholePixelRaster(p_))
            ring_ = RingPixels();
        if (sprites && !ring_.empty() && colour.alpha() == 255) {
            sprites_ = sprites;
            sprites_->Style(colour.rgba(), filled_, filled_ ? 1 : s.streamLineWidth);
            uncut_ = UncutRect(p_);
            direct_.emplace(p_);
        }
        for (int width = 1; width <= 5; ++width)
            // Flat ends, as ChartOverlays::DrawArrow draws them.
            linePens_[width] = QPen(fill_, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        if (!ring_.empty()) {
            p_.setBrush(filled_ ? fill_ : QBrush(Qt::NoBrush));
            p_.setPen(black_);
        }
    }
    void draw(const ArrowPlace& a)
    {
        if (!a.drawn)
            return;
        if (a.polygon) {
            const QPoint* corners = a.corners.data();
            if (sprites_) {
                if (const StreamLayerCache::Sprites::Sprite* sprite = spriteOf(a.corners)) {
                    const QPoint topLeft = corners[0] + sprite->offset;
                    if (sprite->image.isNull())
                        return;
                    if (uncut_.contains(QRect(topLeft, sprite->image.size()))) {
                        if (!direct_->Write(topLeft, sprite->image, sprite->runs))
                            p_.drawImage(topLeft, sprite->image);
                        return;
                    }
                }
            }
            if (!ring_.empty()) {
                if (!filled_)
                    p_.setPen(outline_);
                p_.drawPolygon(corners, int(a.corners.size()));
                if (!filled_)
                    p_.setPen(black_);
                points_.clear();
                for (const QPoint& d : ring_)
                    points_.push_back(corners[0] + d);
                p_.drawPoints(points_.data(), int(points_.size()));
                return;
            }
            if (filled_) {
                p_.setPen(black_);
                p_.setBrush(fill_);
            } else {
                p_.setPen(outline_);
                p_.setBrush(Qt::NoBrush);
            }
            p_.drawPolygon(corners, int(a.corners.size()));
            p_.setBrush(Qt::NoBrush);
            p_.setPen(black_);
            p_.drawEllipse(RingRect(corners[0]));
        } else if (a.lineCount > 0) {
            const int width = a.size.penWidth >= 2 && a.size.penWidth <= 5 ? a.size.penWidth : 1;
            const QPen& pen = linePens_[width];
            if (p_.pen() != pen)
                p_.setPen(pen);
            for (int i = 0; i < a.lineCount; ++i)
                if (a.lines[i].p1() != a.lines[i].p2())
                    p_.drawLine(a.lines[i]);
        }
    }

private:
    // The sprite of a polygon arrow's shape, drawn when first met; none for
    // an arrow beyond the sprites' reach.
    const StreamLayerCache::Sprites::Sprite* spriteOf(const std::array<QPoint, 8>& corners)
    {
        using Sprites = StreamLayerCache::Sprites;
        Sprites::Key key;
        for (int i = 1; i < 8; ++i) {
            const QPoint d = corners[size_t(i)] - corners[0];
            if (std::abs(d.x()) > Sprites::kReach || std::abs(d.y()) > Sprites::kReach)
                return nullptr;
            const quint64 bytes = quint64(quint8(d.x())) | quint64(quint8(d.y())) << 8;
            if (i <= 4)
                key.low |= bytes << (16 * (i - 1));
            else
                key.high |= bytes << (16 * (i - 5));
        }
        auto it = sprites_->shapes.find(key);
        if (it != sprites_->shapes.end())
            return &it->second;
        if (sprites_->bytes >= Sprites::kMaxBytes)
            return nullptr;
        // The corners, outline and ring, with room for the outline's width.
        const int margin = sprites_->lineWidth / 2 + 2;
        QRect box = CornersBox(corners).adjusted(-margin, -margin, margin, margin);
        for (const QPoint& d : ring_)
            box |= QRect(corners[0] + d, QSize(1, 1));
        Sprites::Sprite sprite;
        sprite.offset = box.topLeft() - corners[0];
        sprite.image = QImage(box.size(), QImage::Format_ARGB32_Premultiplied);
        sprite.image.fill(Qt::transparent);
        {
            QPainter q(&sprite.image);
            std::array<QPoint, 8> shifted;
            for (size_t i = 0; i < shifted.size(); ++i)
                shifted[i] = corners[i] - box.topLeft();
            q.setPen(filled_ ? black_ : outline_);
            q.setBrush(filled_ ? fill_ : QBrush(Qt::NoBrush));
            q.drawPolygon(shifted.data(), int(shifted.size()));
            q.setPen(black_);
            points_.clear();
            for (const QPoint& d : ring_)
                points_.push_back(shifted[0] + d);
            q.drawPoints(points_.data(), int(points_.size()));
        }
        // Only the pixels drawn are copied: the room left for the outline
        // is mostly empty.
        const QRect used = DrawnPart(sprite.image);
        if (used.isEmpty())
            sprite.image = QImage();
        else if (used != sprite.image.rect()) {
            sprite.image = sprite.image.copy(used);
            sprite.offset += used.topLeft();
        }
        sprite.runs = ChartOverlays::OpaqueRunsOf(sprite.image);
        sprites_->bytes += sprite.image.sizeInBytes() +
                           qsizetype(sprite.runs.runs.size() * sizeof(ChartOverlays::OpaqueRuns::Run) +
                                     sprite.runs.pixels.size() * sizeof(uint32_t));
        return &sprites_->shapes.emplace(key, std::move(sprite)).first->second;
    }

    QPainter& p_;
    StreamLayerCache::Sprites* sprites_ = nullptr;  // none: every arrow is drawn
    QRect uncut_;
    std::optional<ChartOverlays::DirectImageWrites> direct_;  // with the sprites
    bool filled_;
    QBrush fill_;
    QPen outline_;
    QPen black_;
    std::array<QPen, 6> linePens_;  // by width, 1 to 5
    std::vector<QPoint> ring_;      // empty: the ring is drawn as an ellipse
    std::vector<QPoint> points_;
};

// The distance from a point to a segment.
double PointToSegment(QPointF q, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    double t = len2 > 0 ? QPointF::dotProduct(q - a, ab) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF d = q - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

// The distance from a point to a rectangle (0 inside it).
double PointToRect(QPointF q, const QRectF& r)
{
    const double dx = std::max({r.left() - q.x(), 0.0, q.x() - r.right()});
    const double dy = std::max({r.top() - q.y(), 0.0, q.y() - r.bottom()});
    return std::hypot(dx, dy);
}

// The distance from a segment to a rectangle: 0 when they meet, else the
// nearest of the segment's ends to the rectangle and of the rectangle's
// corners to the segment.
double SegmentToRect(QPointF a, QPointF b, const QRectF& r)
{
    if (r.contains(a) || r.contains(b))
        return 0.0;
    const QPointF corners[] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
    for (int i = 0; i < 4; ++i) {
        QPointF cross;
        if (QLineF(a, b).intersects(QLineF(corners[i], corners[(i + 1) % 4]), &cross) ==
            QLineF::BoundedIntersection)
            return 0.0;
    }
    double d = std::min(PointToRect(a, r), PointToRect(b, r));
    for (const QPointF& c : corners)
        d = std::min(d, PointToSegment(c, a, b));
    return d;
}

// Whether a label's rectangle lies within `limit` of what is drawn of its
// arrow (the diamond, the lines or the polygon's sides): of each part, its
// distance to the rectangle, the diamond's (nearest to most places) first.
bool NearArrow(const QRect& label, const ArrowPlace& a, double limit)
{
    const QRectF r(label.left(), label.top(), label.width(), label.height());
    if (PointToRect(a.at, r) <= limit)
        return true;
    for (int i = 0; i < a.lineCount; ++i)
        if (SegmentToRect(QPointF(a.lines[i].p1()), QPointF(a.lines[i].p2()), r) <= limit)
            return true;
    if (a.polygon)
        for (size_t i = 0; i < a.corners.size(); ++i)
            if (SegmentToRect(QPointF(a.corners[i]), QPointF(a.corners[(i + 1) % a.corners.size()]), r) <= limit)
                return true;
    return false;
}

// Where a label may go: its own place, then round the diamond, round the
// tip, beside the arrow's box (ChartOverlays::PlacesRoundSymbol).
struct Places {
    std::array<QRect, ChartOverlays::kMaxPlacesRoundSymbol> rects;
    int count = 0;
    const QRect* begin() const { return rects.data(); }
    const QRect* end() const { return rects.data() + count; }
};
void LabelPlaces(QPoint own, QSize size, const ArrowPlace& a, Places& places)
{
    const QPoint mark(static_cast<int>(std::floor(a.at.x())), static_cast<int>(std::floor(a.at.y())));
    places.count = ChartOverlays::PlacesRoundSymbol(
        own, size, mark, a.drawn ? std::optional<QPoint>(a.tip) : std::nullopt, a.box, places.rects);
}

// One layer's streams: every arrow's place is marked in the label space
// before any label is placed, then the arrows are drawn, then each label
// goes to the first place that is free (clear of every label, arrow and
// diamond) and within one label height of its own arrow, else it is left
// out. Returns the number of arrows drawn.
// `reserved`: the arrows' boxes are reserved in `labels` already.
int DrawLayer(QPainter& p, const std::vector<ArrowPlace>& arrows, bool reserved, const StreamLayerView& view,
              const StreamLayerSettings& s, const QColor& arrowColour, bool modelPlace, const QColor& labelColour,
              const QFont& font, ChartOverlays::LabelSpace& labels)
{
    // The names of the layers drawn after this one keep off the arrows; the
    // reserve pass kept the labels of the streams, the wind and the route
    // off them already.
    if (reserved)
        for (const ArrowPlace& a : arrows)
            labels.BlockReserved(a.box);
    else
        for (const ArrowPlace& a : arrows)
            labels.Block(a.box);
    std::optional<StreamLayerCache> ownTexts;
    if (!view.cache)
        ownTexts.emplace();
    StreamLayerCache& texts = view.cache ? *view.cache : *ownTexts;
    int drawn = 0;
    {
        ArrowPainter painter(p, s, arrowColour, view.cache ? &view.cache->KeptSprites() : nullptr);
        for (const ArrowPlace& a : arrows) {
            painter.draw(a);
            drawn += a.drawn;
        }
    }
    if (s.hideStreamId)
        return drawn;
    texts.UseFont(font);
    p.setPen(labelColour);
    const QFontMetrics fm(font);
    Places places;
    const int h = fm.height();
    // Where a label could go as the arrows left the space: most places of a
    // crowded chart are taken, and one bit for each says so.
    // A look costs about what a few hundred arrows' places save: a sparse
    // layer asks the space alone.
    ChartOverlays::FreeColumns ownColumns;
    ChartOverlays::FreeColumns& columns = view.cache ? view.cache->Columns() : ownColumns;
    const QRect bounds = labels.Bounds();
    const qint64 words = qint64((bounds.width() + 63) / 64) * bounds.height();
    if (qint64(arrows.size()) * 64 > words)
        columns.Look(labels, h, true);
    else
        columns.LookNowhere();
    // The labels of a layer that keeps what it draws are copied from their
    // prints where they land on the pixels they were written over.
    std::optional<ChartOverlays::LabelPrints::Writing> prints;
    if (view.cache)
        prints.emplace(view.cache->Prints(), p);
    for (const ArrowPlace& a : arrows) {
        const double x = a.at.x(), y = a.at.y();
        if (!(x > 0 && x < view.widthPx && y > 0 && y < view.heightPx))
            continue;
        // The diamonds' labels below and right of the diamond, the model's
        // above and right of its point, each clear of the point's mark.
        const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
        const QPoint own = modelPlace ? QPoint(ix + 5, iy - 5 - h) : QPoint(ix + 5, iy + 5);
        const StreamLayerCache::Label& label = texts.LabelOf(a.rate, a.direction);
        const QSize size(label.widthPx, h);
        LabelPlaces(own, size, a, places);
        // Most places of a crowded chart are taken: the look-up of the
        // space comes first, the distance only for a free place.
        for (const QRect& r : places) {
            if (!columns.MayBeFree(r) || !labels.IsFree(r, true) || !NearArrow(r, a, size.height()))
                continue;
            labels.TakeIfFree(label.text, r, true);
            if (prints)
                prints->Write(r.topLeft(), label.text, label.glyphs);
            else
                p.drawText(QPoint(r.left(), r.top() + fm.ascent()), label.text);
            break;
        }
    }
    return drawn;
}

std::vector<LayerStream> DiamondLayerStreams(const QVector<StreamResult>& results, const StreamLayerView& view)
{
    std::vector<LayerStream> out;
    out.reserve(static_cast<size_t>(results.size()));
    for (const StreamResult& r : results) {
        if (!r.Valid)
            continue;
        const float lat = static_cast<float>(r.Pos.lat);
        const float lon = static_cast<float>(r.Pos.lon);
        if (!StrictlyInside(lat, view.southLat, view.northLat) || !StrictlyInside(lon, view.westLon, view.eastLon))
            continue;
        out.push_back({view.toWindow({lat, lon}), r.Rate, r.Direction, r.DirectionRad});
    }
    return out;
}

std::vector<LayerStream> ModelLayerStreams(const QVector<ModelStreamResult>& streams, const StreamLayerView& view)
{
    std::vector<LayerStream> out;
    out.reserve(static_cast<size_t>(streams.size()));
    for (const ModelStreamResult& r : streams) {
        if (!r.Valid || !std::isfinite(r.Rate) || !std::isfinite(r.Direction))
            continue;
        if (!StrictlyInside(r.Pos.lon, view.chartLeftLon, view.chartRightLon) ||
            !StrictlyInside(r.Pos.lat, view.chartLowerLat, view.chartUpperLat))
            continue;
        out.push_back({view.toWindow(r.Pos), r.Rate, r.Direction, r.DirectionRad});
    }
    return out;
}

}  // namespace

QString StreamLabelText(float rateKn, float directionDeg)
{
    if (rateKn == 0.0f)
        return QStringLiteral("SLACK");
    const long dir = std::lround(directionDeg);
    return QString::number(static_cast<double>(rateKn), 'f', 1) + QLatin1Char('@') +
           QStringLiteral("%1").arg(dir, 3, 10, QLatin1Char('0')) + QChar(0x00B0);
}

ArrowSize LineArrowSize(float rate, int widthPx)
{
    const double w = widthPx;
    if (rate < 1.0f)
        return {w / 50.0, 1};
    if (rate <= 2.0f)
        return {w / 30.0, 2};
    if (rate <= 4.0f)
        return {w / 20.0, 3};
    if (rate <= 8.0f)
        return {w / 15.0, 3};
    return {w / 15.0, 4};
}

QVector<QPoint> StreamPolygon(QPointF at, float directionDeg, float rateKn, int streamLength)
{
    const std::array<QPoint, 8> corners = StreamCorners(at, directionDeg, rateKn, streamLength);
    return QVector<QPoint>(corners.begin(), corners.end());
}

namespace {

PolygonTrig PolygonTrigOf(float directionDeg)
{
    const double theta = directionDeg * kDegToRad;
    // Only the cosine and sine of the head's angle are taken: no wrap.
    const double alpha = (directionDeg - 90.0) * kDegToRad;
    return {std::cos(theta + kPi), std::sin(theta + kPi), std::cos(theta - kPi / 2),
            std::sin(theta - kPi / 2), std::cos(alpha),     std::sin(alpha)};
}

// Each corner is a whole pixel N (the diamond's, or a corner before it)
// plus a product v of the arrow's size and a cosine, rounded half to even:
// RoundEven(N + v). Where v lies further than 2^-20 from the nearest half,
// N + v (rounded to the double within 2^-31 of it, N being below 2^22) falls
// on the same side of that half for every N, and the corner lies v rounded
// from N; where v is exactly a half, N + v is exact and the corner depends
// on N's parity alone. Then the corners less the diamond's pixel are the
// same for every diamond whose pixel has the same column and row parities.
// (Products and sums are rounded one by one: a build that fuses them into
// one instruction works every arrow out.)
bool SameOffsetsWherever(int s, double h1, const PolygonTrig& t)
{
#if defined(__FMA__) || defined(__FP_FAST_FMA) || defined(__aarch64__)
    (void)s;
    (void)h1;
    (void)t;
    return false;
#else
    const double h = s / 2.0;
    const double products[] = {h * t.c,        h * t.d,        2 * s * t.ux, 2 * s * t.uy,
                               4 * s * t.ca,   4 * s * t.sa,   h1 * t.c,     h1 * t.d};
    for (const double v : products) {
        if (!(std::fabs(v) < 1.0e6))
            return false;
        const double half = std::floor(v) + 0.5;
        if (v != half && std::fabs(v - half) <= 0x1p-20)
            return false;
    }
    return true;
#endif
}

// The corners round the diamond's whole pixel (x, y).
std::array<QPoint, 8> CornersAt(double x, double y, int s, const PolygonTrig& t)
{
    const double c = t.c, d = t.d, ux = t.ux, uy = t.uy;
    const double h = s / 2.0;
    std::array<QPoint, 8> pts;
    QPoint p1(RoundEven(x + h * c), RoundEven(y + h * d));
    QPoint p7(RoundEven(x - h * c), RoundEven(y - h * d));
    const QPoint p2(RoundEven(p1.x() + 2 * s * ux), RoundEven(p1.y() + 2 * s * uy));
    const QPoint p3(RoundEven(p2.x() + h * c), RoundEven(p2.y() + h * d));
    const QPoint p6(RoundEven(p7.x() + 2 * s * ux), RoundEven(p7.y() + 2 * s * uy));
    const QPoint p5(RoundEven(p6.x() - h * c), RoundEven(p6.y() - h * d));
    const QPoint p4(RoundEven(x + 4 * s * t.ca), RoundEven(y + 4 * s * t.sa));
    const QPoint p0(static_cast<int>(x), static_cast<int>(y));
    const double h1 = (s + 1) / 2.0;
    p1 = QPoint(RoundEven(x + h1 * c), RoundEven(y + h1 * d));
    p7 = QPoint(RoundEven(x - h1 * c), RoundEven(y - h1 * d));
    pts[0] = p0;
    pts[1] = p1;
    pts[2] = p2;
    pts[3] = p3;
    pts[4] = p4;
    pts[5] = p5;
    pts[6] = p6;
    pts[7] = p7;
    return pts;
}

std::array<QPoint, 8> StreamCorners(QPointF at, float directionDeg, float rateKn, int streamLength, ArrowShapes* shapes,
                                    QRect* box)
{
    // Guards: no value from a damaged record may reach the integer corners.
    if (!Drawable(at)) {
        if (box)
            *box = CornersBox({});
        return {};
    }
    if (!std::isfinite(directionDeg))
        directionDeg = 0.0f;
    const double rate = std::isfinite(rateKn) ? std::min<double>(rateKn, RecordLimits::kMaxStreamRateKn) : 0.0;
    const int length = std::clamp(streamLength, 0, 100);
    int s = RoundEven(length * rate);
    if (s < 4)
        s = 4;
    const double x = RoundEven(at.x());
    const double y = RoundEven(at.y());
    auto worked = [&](const PolygonTrig& t) {
        const std::array<QPoint, 8> corners = CornersAt(x, y, s, t);
        if (box)
            *box = CornersBox(corners);
        return corners;
    };
    if (!shapes)
        return worked(PolygonTrigOf(directionDeg));
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    const int parity = (ix & 1) | (iy & 1) << 1;
    const ArrowShapes::Offsets& kept = shapes->PolygonOffsets(directionDeg, rateKn, length, parity, [&] {
        const PolygonTrig& t = shapes->Polygon(directionDeg);
        ArrowShapes::Offsets o;
        o.exact = SameOffsetsWherever(s, (s + 1) / 2.0, t);
        if (o.exact) {
            // Worked out round the pixel of those parities nearest the origin.
            const QPoint near(ix & 1, iy & 1);
            o.corners = CornersAt(near.x(), near.y(), s, t);
            for (QPoint& c : o.corners)
                c -= near;
            o.box = CornersBox(o.corners);
        }
        return o;
    });
    if (!kept.exact)
        return worked(shapes->Polygon(directionDeg));
    const QPoint diamond(ix, iy);
    std::array<QPoint, 8> pts;
    for (size_t i = 0; i < pts.size(); ++i)
        pts[i] = kept.corners[i] + diamond;
    if (box)
        *box = kept.box.translated(diamond);
    return pts;
}

}  // namespace

QColor ModelStreamColour(const QColor& streamColour)
{
    const QColor green(0, 140, 0);
    const int dr = streamColour.red() - green.red();
    const int dg = streamColour.green() - green.green();
    const int db = streamColour.blue() - green.blue();
    if (dr * dr + dg * dg + db * db >= 120 * 120)
        return green;
    return QColor(255 - streamColour.red(), 255 - streamColour.green(), 255 - streamColour.blue());
}

void DrawStreamPoly(QPainter& p, QPointF at, float directionDeg, float rateKn, const StreamLayerSettings& s)
{
    DrawStreamPoly(p, at, directionDeg, rateKn, s, s.streamColour);
}

void DrawStreamPoly(QPainter& p, QPointF at, float directionDeg, float rateKn, const StreamLayerSettings& s,
                    const QColor& colour)
{
    const QPolygon poly(StreamPolygon(at, directionDeg, rateKn, s.streamLength));
    p.save();
    if (s.streamFilled == 1) {
        p.setBrush(colour);
        p.setPen(QPen(colour, 1));
        p.drawPolygon(poly);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, 1));
        p.drawPolygon(poly);
    } else {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(colour, s.streamLineWidth));
        p.drawPolygon(poly);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 1));
    p.drawEllipse(RingRect(poly.at(0)));
    p.restore();
}

int DrawStreams(QPainter& p, const QVector<StreamResult>& results, const StreamLayerView& view,
                const StreamLayerSettings& settings)
{
    if (!settings.LayersOn() || !view.toWindow)
        return 0;
    // A space of its own only without the repaint's: each holds a bit for
    // every pixel of the window.
    std::optional<ChartOverlays::LabelSpace> own;
    if (!view.labels)
        own.emplace(QRect(0, 0, view.widthPx, view.heightPx));
    ChartOverlays::LabelSpace& labels = view.labels ? *view.labels : *own;
    p.save();
    // The diamonds' labels share one font, chosen once for the layer.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(1, settings.streamFontSize));
    p.setFont(font);
    std::vector<ArrowPlace> ownPlaces;
    const bool polygon = settings.streamAsShape;
    const std::vector<ArrowPlace>* marked = MarkedPlaces(results, polygon, view, settings);
    const std::vector<ArrowPlace>& arrows =
        marked ? *marked : PlacesOf(DiamondLayerStreams(results, view), polygon, view, settings, ownPlaces);
    const int drawn = DrawLayer(p, arrows, marked != nullptr, view, settings, settings.streamColour, false,
                                settings.streamFontColour, font, labels);
    p.restore();
    return drawn;
}

int DrawHarmonicStreams(QPainter& p, const QVector<ModelStreamResult>& streams, const StreamLayerView& view,
                        const StreamLayerSettings& settings)
{
    if (!settings.LayersOn() || !view.toWindow)
        return 0;
    // A space of its own only without the repaint's: each holds a bit for
    // every pixel of the window.
    std::optional<ChartOverlays::LabelSpace> own;
    if (!view.labels)
        own.emplace(QRect(0, 0, view.widthPx, view.heightPx));
    ChartOverlays::LabelSpace& labels = view.labels ? *view.labels : *own;
    p.save();
    // The model's labels are written in the painter's font.
    const QFont font = p.font();
    std::vector<ArrowPlace> ownPlaces;
    const bool polygon = !settings.streamAsShape;
    const std::vector<ArrowPlace>* marked = MarkedPlaces(streams, polygon, view, settings);
    const std::vector<ArrowPlace>& arrows =
        marked ? *marked : PlacesOf(ModelLayerStreams(streams, view), polygon, view, settings, ownPlaces);
    const int drawn = DrawLayer(p, arrows, marked != nullptr, view, settings, settings.modelColour, true,
                                settings.textColour, font, labels);
    p.restore();
    return drawn;
}

void BlockStreamArrows(const QVector<StreamResult>& results, const StreamLayerView& view,
                       const StreamLayerSettings& settings)
{
    if (!settings.LayersOn() || !view.toWindow || !view.labels)
        return;
    ReserveLayer(results, DiamondLayerStreams(results, view), settings.streamAsShape, view, settings);
}

void BlockHarmonicArrows(const QVector<ModelStreamResult>& streams, const StreamLayerView& view,
                         const StreamLayerSettings& settings)
{
    if (!settings.LayersOn() || !view.toWindow || !view.labels)
        return;
    ReserveLayer(streams, ModelLayerStreams(streams, view), !settings.streamAsShape, view, settings);
}

void StreamLayerCache::UseFont(const QFont& font)
{
    keptFont_.Prepare(labels_, font, kMaxLabels);
    if (!metrics_ || font_ != font) {
        font_ = font;
        metrics_.emplace(font);
    }
}

const StreamLayerCache::Label& StreamLayerCache::LabelOf(float rateKn, float directionDeg)
{
    // The text is a function of the two values' bits alone.
    const quint64 key = (quint64(std::bit_cast<quint32>(rateKn)) << 32) | std::bit_cast<quint32>(directionDeg);
    auto it = labels_.find(key);
    if (it == labels_.end()) {
        if (labels_.size() >= kMaxLabels)
            labels_.clear();
        Label label;
        label.text = StreamLabelText(rateKn, directionDeg).trimmed();
        label.widthPx = metrics_->horizontalAdvance(label.text);
        label.glyphs.setText(label.text);
        label.glyphs.setTextFormat(Qt::PlainText);
        label.glyphs.prepare(QTransform(), font_);
        it = labels_.emplace(key, std::move(label)).first;
    }
    return it->second;
}

}  // namespace Streams
