#include "ais/ais_layer.h"
#include "ais/instruments_state.h"

#include "ais/ais_texts.h"
#include "charts/chart_calibration.h"
#include "charts/poly_declares.h"
#include "core/config.h"
#include "core/navigation.h"
#include "core/number_patterns.h"
#include "core/position_text.h"
#include "core/settings_state.h"

#include <QFontMetrics>
#include <QHash>
#include <QStaticText>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace AisLayer {

using ChartOverlays::PaintContext;

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kYellow = 0x00FFFF;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kSilver = 0xC0C0C0;
constexpr uint32_t kMagenta = 0xFF00FF;

// Halves to even, as the screen coordinates of the symbols are rounded.
int Px(double v) { return static_cast<int>(std::nearbyint(v)); }

// Saves the pen and brush of the painter and gives them back.
class PenAndBrush {
public:
    explicit PenAndBrush(QPainter& dc) : dc_(dc), pen_(dc.pen()), brush_(dc.brush()) {}
    ~PenAndBrush()
    {
        dc_.setPen(pen_);
        dc_.setBrush(brush_);
    }
    PenAndBrush(const PenAndBrush&) = delete;
    PenAndBrush& operator=(const PenAndBrush&) = delete;

private:
    QPainter& dc_;
    QPen pen_;
    QBrush brush_;
};

// Pens and brushes of the few colours the layer uses, made once and kept
// with the layer: making a QPen or a QBrush of a colour allocates, and a
// repaint sets thousands.
class Pens {
public:
    QPen SolidPen(uint32_t colour, int width)
    {
        for (const Kept& k : pens_)
            if (k.colour == colour && k.width == width)
                return k.pen;
        if (pens_.size() >= 64)
            pens_.clear();
        QPen p(PolyDeclares::FromColourValue(colour));
        p.setWidth(width <= 1 ? 0 : width);
        pens_.push_back({colour, width, p});
        return p;
    }

    QBrush SolidBrush(uint32_t colour)
    {
        for (const auto& [c, brush] : brushes_)
            if (c == colour)
                return brush;
        if (brushes_.size() >= 64)
            brushes_.clear();
        brushes_.emplace_back(colour, QBrush(PolyDeclares::FromColourValue(colour)));
        return brushes_.back().second;
    }

private:
    struct Kept {
        uint32_t colour;
        int width;
        QPen pen;
    };
    std::vector<Kept> pens_;
    std::vector<std::pair<uint32_t, QBrush>> brushes_;
};

void Circle(QPainter& dc, QPoint c, int r)
{
    dc.drawEllipse(c, r, r);
}

bool FitsInt16(QPoint p)
{
    constexpr int lo = std::numeric_limits<int16_t>::min(), hi = std::numeric_limits<int16_t>::max();
    return p.x() >= lo && p.x() <= hi && p.y() >= lo && p.y() <= hi - 100;
}

// What the layer keeps from one repaint to the next (hull and line images,
// labels) is kept while a repaint draws it: an entry that neither of the
// last two repaints drew goes at the start of the next. A busy feed changes
// the course, speed and CPA of every vessel at each report, so most of what
// one repaint makes the next no longer draws; kept by use, a store holds
// what the screen shows, however long the feed runs. `bytes` loses the
// images dropped.
constexpr quint64 kKeptRepaints = 2;
template <typename Store>
void DropUndrawn(Store& store, quint64 frame, qsizetype* bytes = nullptr)
{
    store.removeIf([&](const auto& kept) {
        if (kept.value().usedFrame + kKeptRepaints >= frame)
            return false;
        if constexpr (requires { kept.value().image; })
            if (bytes)
                *bytes -= kept.value().image.sizeInBytes();
        return true;
    });
}

void Band(QPainter& dc, Pens& pens, const QPolygon& polygon, uint32_t colour, int fill, int lineWidth)
{
    dc.setPen(pens.SolidPen(colour, lineWidth));
    dc.setBrush(fill ? pens.SolidBrush(colour) : QBrush(Qt::NoBrush));
    dc.drawPolygon(polygon);
}

void RedCircle(QPainter& dc, Pens& pens, int x, int y)
{
    dc.setPen(pens.SolidPen(kRed, 1));
    dc.setBrush(Qt::NoBrush);
    Circle(dc, QPoint(x, y), 4);
}

QPolygon Rect(int x0, int size, int bottom, int top)
{
    return QPolygon({QPoint(x0, bottom), QPoint(x0 + size, bottom), QPoint(x0 + size, top), QPoint(x0, top)});
}

// The end of the course vector: the distance run in 30 minutes.
QPoint VectorEnd(const PaintContext& ctx, float lat, float lon, float courseDeg, float speedKn)
{
    const LatLonPoint e =
        CMQuorvel1::OffsetPosition({lat, lon}, CMQuorvel1::CourseToComponents(courseDeg, speedKn / 2.0f))
            .ToLatLonPoint();
    return ctx.view.PositionToScreen(e);
}

// Circle mode: the same black circle for every vessel and aircraft.
bool DrawPlainCircle(QPainter& dc, Pens& pens, QPoint c, const ConfigRecord& config)
{
    if (config.AisAsBoatIcon)
        return false;
    dc.setPen(pens.SolidPen(kBlack, config.AisLineWidth));
    dc.setBrush(Qt::NoBrush);
    Circle(dc, c, 5);
    return true;
}

// The pixels of a circle of radius 3 (midpoint circle), relative to its
// centre, row by row from the top and left to right in a row: the painter
// fills runs of points in that order in one pass, and starts a new pass
// whenever a point lies before the one drawn last.
constexpr std::array<QPoint, 16> kTrackMark = {{
    {-1, -3}, {0, -3}, {1, -3},
    {-2, -2}, {2, -2},
    {-3, -1}, {3, -1},
    {-3, 0}, {3, 0},
    {-3, 1}, {3, 1},
    {-2, 2}, {2, 2},
    {-1, 3}, {0, 3}, {1, 3},
}};

// Which squares of the view the tracks of a repaint touch: only those are
// cleared and copied, so a few short tracks cost little however far apart.
struct TrackTiles {
    static constexpr int kPx = 128;
    QRect view;
    int cols = 0, rows = 0;
    std::vector<uint8_t> touched;  // kept: assign reuses its room

    void reset(const QRect& v)
    {
        view = v;
        cols = std::max(0, (v.width() + kPx - 1) / kPx);
        rows = std::max(0, (v.height() + kPx - 1) / kPx);
        touched.assign(static_cast<size_t>(cols) * static_cast<size_t>(rows), 0);
    }
    void mark(const QRect& r)
    {
        const QRect in = r & view;
        if (in.isEmpty())
            return;
        const int c0 = (in.left() - view.left()) / kPx, c1 = (in.right() - view.left()) / kPx;
        const int r0 = (in.top() - view.top()) / kPx, r1 = (in.bottom() - view.top()) / kPx;
        for (int row = r0; row <= r1; ++row)
            for (int c = c0; c <= c1; ++c)
                touched[static_cast<size_t>(row) * static_cast<size_t>(cols) + static_cast<size_t>(c)] = 1;
    }
    // The touched squares of a row of squares as runs: [first, last] columns.
    template <typename F>
    void forEachRun(F&& f) const
    {
        for (int row = 0; row < rows; ++row)
            for (int c = 0; c < cols;) {
                if (!touched[static_cast<size_t>(row) * static_cast<size_t>(cols) + static_cast<size_t>(c)]) {
                    ++c;
                    continue;
                }
                int last = c;
                while (last + 1 < cols &&
                       touched[static_cast<size_t>(row) * static_cast<size_t>(cols) + static_cast<size_t>(last + 1)])
                    ++last;
                f(QRect(view.left() + c * kPx, view.top() + row * kPx, (last - c + 1) * kPx, kPx) & view);
                c = last + 1;
            }
    }
};

// The tracks of every target in one colour, gathered over a repaint: a
// polyline and six circles per target cost more in the painter's set-up
// than in the pixels they touch. The buffers are kept from one repaint to
// the next, so once grown a repaint allocates nothing here.
struct TrackBatch {
    std::vector<QLine> lines;
    std::vector<QPoint> marks;  // the centres of the point circles

    void clear()
    {
        lines.clear();
        marks.clear();
    }
    // From the target through the six points (screen points), each marked
    // by a small circle; only what can reach `view` is kept.
    void add(QPoint start, const QPoint* points, const QRect& view, TrackTiles& tiles)
    {
        const QRect markRoom = view.adjusted(-3, -3, 3, 3);
        QPoint from = start;
        for (int n = 0; n < AIS::kTrackPoints; ++n) {
            const QPoint to = points[n];
            const QRect span = QRect(from, to).normalized();
            if (span.intersects(view)) {
                lines.emplace_back(from, to);
                tiles.mark(span);
            }
            if (markRoom.contains(to)) {
                marks.push_back(to);
                tiles.mark(QRect(to - QPoint(3, 3), QSize(7, 7)));
            }
            from = to;
        }
    }
    // Straight on the painter: lines, then each circle's pixels.
    void draw(QPainter& dc, Pens& pens, uint32_t colour) const
    {
        if (lines.empty() && marks.empty())
            return;
        dc.setPen(pens.SolidPen(colour, 1));
        dc.setBrush(Qt::NoBrush);
        dc.drawLines(lines.data(), static_cast<int>(lines.size()));
        std::array<QPoint, kTrackMark.size()> ring;
        for (const QPoint& c : marks) {
            for (size_t i = 0; i < ring.size(); ++i)
                ring[i] = c + kTrackMark[i];
            dc.drawPoints(ring.data(), static_cast<int>(ring.size()));
        }
    }
};

// A line one pixel wide from `a` to `b`, both ends included, written into
// the pixels of `area` (rows of `stride` bytes from `bits`): the pixel
// nearest the line on each column (or row, for a steep line), halves
// rounded up. Only the part inside the area is walked, so a line from far
// off the screen costs no more than one across it.
void PlotLine(uchar* bits, qsizetype stride, const QRect& area, QPoint a, QPoint b, QRgb ink)
{
    const long long ax = a.x(), ay = a.y(), bx = b.x(), by = b.y();
    const bool xMajor = std::abs(bx - ax) >= std::abs(by - ay);
    const long long u0 = xMajor ? ax : ay, v0 = xMajor ? ay : ax;
    const long long du = (xMajor ? bx : by) - u0, dv = (xMajor ? by : bx) - v0;
    const long long su = du < 0 ? -1 : 1, sv = dv < 0 ? -1 : 1;
    const long long n = std::abs(du), m = std::abs(dv);
    const long long uLo = xMajor ? area.left() : area.top(), uHi = xMajor ? area.right() : area.bottom();
    const long long vLo = xMajor ? area.top() : area.left(), vSpan = xMajor ? area.height() : area.width();
    const long long k0 = std::max(0LL, su > 0 ? uLo - u0 : u0 - uHi);
    const long long k1 = std::min(n, su > 0 ? uHi - u0 : u0 - uLo);
    if (k0 > k1)
        return;
    // The minor offset at step k is floor((2km + n) / 2n).
    const long long twoN = 2 * std::max(n, 1LL);
    long long q = (2 * k0 * m + n) / twoN, r = (2 * k0 * m + n) % twoN;
    // Pixel steps in the sheet along either axis.
    const qsizetype rowStep = static_cast<qsizetype>(stride / 4);
    const qsizetype uStep = xMajor ? su : su * rowStep, vStep = xMajor ? sv * rowStep : sv;
    long long v = v0 + sv * q - vLo;  // the minor coordinate within the area
    const long long u = u0 + su * k0 - uLo;
    auto* sheet = reinterpret_cast<QRgb*>(bits);
    long long pixel = xMajor ? u + v * rowStep : v + u * rowStep;  // index while inside the area
    for (long long k = k0; k <= k1; ++k) {
        if (static_cast<unsigned long long>(v) < static_cast<unsigned long long>(vSpan))
            sheet[pixel] = ink;
        pixel += uStep;
        r += 2 * m;
        if (r >= twoN) {
            r -= twoN;
            v += sv;
            pixel += vStep;
        }
    }
}

// The tracks drawn into one transparent sheet and copied in a single blend:
// the painter sets a thin line's pixels one blend at a time, and a repaint
// of 2,000 targets has 24,000 track segments and as many point circles.
// History under predicted, as target by target. The sheet is kept, and only
// the squares the tracks touch are cleared and copied.
void DrawTracks(QPainter& dc, Pens& pens, QImage& sheet, const TrackBatch& history, const TrackBatch& predicted,
                const TrackTiles& tiles, bool pixelExact)
{
    if (!pixelExact) {
        history.draw(dc, pens, kBlack);
        predicted.draw(dc, pens, kMagenta);
        return;
    }
    const QRect area = tiles.view;
    if (area.isEmpty() || (history.lines.empty() && history.marks.empty() && predicted.lines.empty() &&
                           predicted.marks.empty()))
        return;
    // `sheet`: the view's pixels, origin at its corner.
    if (sheet.width() < area.width() || sheet.height() < area.height())
        sheet = QImage(std::max(sheet.width(), area.width()), std::max(sheet.height(), area.height()),
                       QImage::Format_ARGB32_Premultiplied);
    uchar* bits = sheet.bits();
    const qsizetype stride = sheet.bytesPerLine();
    tiles.forEachRun([&](const QRect& run) {
        for (int y = run.top(); y <= run.bottom(); ++y)
            std::memset(bits + (y - area.top()) * stride + (run.left() - area.left()) * 4, 0,
                        static_cast<size_t>(run.width()) * 4);
    });
    for (const auto& [batch, colour] : {std::pair{&history, kBlack}, std::pair{&predicted, kMagenta}}) {
        const QRgb ink = PolyDeclares::FromColourValue(colour).rgba();  // opaque
        for (const QLine& l : batch->lines)
            PlotLine(bits, stride, area, l.p1(), l.p2(), ink);
        const QRect whole = area.adjusted(3, 3, -3, -3);  // where a circle lies wholly inside
        for (const QPoint& c : batch->marks) {
            if (whole.contains(c)) {
                auto* centre = reinterpret_cast<QRgb*>(bits + (c.y() - area.top()) * stride) + (c.x() - area.left());
                for (const QPoint& d : kTrackMark)
                    centre[d.y() * (stride / 4) + d.x()] = ink;
                continue;
            }
            for (const QPoint& d : kTrackMark) {
                const QPoint at = c + d;
                if (area.contains(at))
                    reinterpret_cast<QRgb*>(bits + (at.y() - area.top()) * stride)[at.x() - area.left()] = ink;
            }
        }
    }
    tiles.forEachRun([&](const QRect& run) { dc.drawImage(run.topLeft(), sheet, run.translated(-area.topLeft())); });
}

// Whether what is drawn into an image and copied lands on exactly the
// pixels the painter would have drawn: no scaling, rotation or fractional
// shift, one device pixel to a pixel.
bool CopiesArePixelExact(const QPainter& dc)
{
    const QTransform& m = dc.deviceTransform();
    const QPaintDevice* device = dc.device();
    return device && device->devicePixelRatio() == 1.0 && m.type() <= QTransform::TxTranslate &&
           m.dx() == std::floor(m.dx()) && m.dy() == std::floor(m.dy());
}

// The drawn pixels of `region` of an image, as an image of their own;
// `offset` (where the region's corner goes) moves with them. A repaint
// copies hundreds of these, and the cost is the memory they span.
QImage InkOf(const QImage& img, QRect region, QPoint& offset)
{
    region &= img.rect();
    int left = region.right() + 1, right = -1, top = region.bottom() + 1, bottom = -1;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = region.left(); x <= region.right(); ++x) {
            if (qAlpha(row[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {};
    offset += QPoint(left - region.left(), top - region.top());
    return img.copy(left, top, right - left + 1, bottom - top + 1);
}

// One transparent image and one painter on it for a whole repaint, where
// the symbols and label lines that are not kept yet are drawn before they
// are cut out: opening a painter for each would cost more than the drawing.
class Scratch {
public:
    explicit Scratch(const QPaintDevice* device)
        : dpmX_(device ? qRound(device->logicalDpiX() / 0.0254) : 3780),
          dpmY_(device ? qRound(device->logicalDpiY() / 0.0254) : 3780)
    {
    }
    ~Scratch()
    {
        if (painter_.isActive())
            painter_.end();
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // A painter on a transparent area of `size` at the image's corner.
    QPainter& Area(QSize size)
    {
        if (image_.width() < size.width() || image_.height() < size.height()) {
            if (painter_.isActive())
                painter_.end();
            image_ = QImage(std::max(size.width(), std::max(image_.width(), 256)),
                            std::max(size.height(), std::max(image_.height(), 64)),
                            QImage::Format_ARGB32_Premultiplied);
            image_.setDotsPerMeterX(dpmX_);
            image_.setDotsPerMeterY(dpmY_);
        }
        if (!painter_.isActive())
            painter_.begin(&image_);
        painter_.setCompositionMode(QPainter::CompositionMode_Source);
        painter_.fillRect(QRect(QPoint(0, 0), size), Qt::transparent);
        painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
        return painter_;
    }
    // What was drawn in the area, cut to its ink.
    QImage Cut(QSize size, QPoint& offset) const { return InkOf(image_, QRect(QPoint(0, 0), size), offset); }

private:
    int dpmX_, dpmY_;
    QImage image_;
    QPainter painter_;
};

// Draws with `paint` onto a transparent area of `size` and cuts out the
// ink: through the repaint's scratch `s` when there is one, else on an
// image of its own.
QImage DrawnInk(Scratch* s, const QPaintDevice* device, QSize size, QPoint& offset,
                const std::function<void(QPainter&)>& paint)
{
    if (s) {
        paint(s->Area(size));
        return s->Cut(size, offset);
    }
    Scratch own(device);
    paint(own.Area(size));
    return own.Cut(size, offset);
}

// A vessel's hull with its black centre circle, kept as a small image by
// course, colour, fill, outline width and symbol unit: a repaint of hundreds
// of vessels copies them instead of stroking each outline again. The image
// is drawn with the same painter calls as the direct path, shifted by whole
// pixels, so the copy is the same picture.
class HullImages {
public:
    // `exact`: CopiesArePixelExact(dc), asked once per repaint; `scratch`
    // the repaint's, if any.
    void Draw(QPainter& dc, Pens& pens, Scratch* scratch, bool exact, QPoint c, float courseDeg, double k,
              uint32_t colour, bool filled, int lineWidth)
    {
        if (!exact) {
            Paint(dc, pens, c, courseDeg, k, colour, filled, lineWidth);
            return;
        }
        Store& s = store_;
        const Key key{courseDeg, k, colour, lineWidth, filled};
        auto it = s.images.find(key);
        if (it == s.images.end()) {
            // The bound of a screen so full of vessels that the two last
            // repaints' hulls outgrow it.
            if (s.bytes > kMaxCachedBytes) {
                s.images.clear();
                s.bytes = 0;
            }
            // The hull with its outline's width and the circle, round a
            // centre at the origin, and a pixel to spare.
            const std::array<QPoint, 6> hull = HullPoints(QPoint(0, 0), courseDeg, k);
            QRect box = QPolygon(QList<QPoint>(hull.begin(), hull.end())).boundingRect();
            box = box.adjusted(-lineWidth - 1, -lineWidth - 1, lineWidth + 1, lineWidth + 1)
                      .united(QRect(-6, -6, 13, 13));
            QPoint offset = box.topLeft();
            const QImage img = DrawnInk(scratch, dc.device(), box.size(), offset, [&](QPainter& p) {
                Paint(p, pens, -box.topLeft(), courseDeg, k, colour, filled, lineWidth);
            });
            s.bytes += img.sizeInBytes();
            it = s.images.insert(key, {img, offset, s.frame});
        }
        it->usedFrame = s.frame;
        dc.drawImage(c + it->offset, it->image);
    }

    // At the start of a repaint: the hulls drawn by neither of the last two
    // go (a hull is kept by its course, which a vessel's every report moves).
    void NewFrame()
    {
        Store& s = store_;
        ++s.frame;
        DropUndrawn(s.images, s.frame, &s.bytes);
    }

    void Forget()
    {
        store_.images.clear();
        store_.bytes = 0;
    }

    int Count() const { return static_cast<int>(store_.images.size()); }
    qsizetype Bytes() const { return store_.bytes; }

private:
    static void Paint(QPainter& dc, Pens& pens, QPoint c, float courseDeg, double k, uint32_t colour, bool filled,
                      int lineWidth)
    {
        const std::array<QPoint, 6> hull = HullPoints(c, courseDeg, k);
        dc.setPen(pens.SolidPen(colour, lineWidth));
        dc.setBrush(filled ? QBrush(PolyDeclares::FromColourValue(colour)) : QBrush(Qt::NoBrush));
        dc.drawPolygon(hull.data(), static_cast<int>(hull.size()));
        dc.setPen(pens.SolidPen(kBlack, 1));
        dc.setBrush(Qt::NoBrush);
        Circle(dc, c, 4);
    }
    static constexpr qsizetype kMaxCachedBytes = 16 * 1024 * 1024;
    struct Key {
        float course;
        double k;
        uint32_t colour;
        int width;
        bool filled;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed) noexcept
    {
        return qHashMulti(seed, key.course, key.k, key.colour, key.width, key.filled);
    }
    struct Symbol {
        QImage image;
        QPoint offset;
        quint64 usedFrame = 0;
    };
    struct Store {
        QHash<Key, Symbol> images;
        qsizetype bytes = 0;
        quint64 frame = 0;
    };
    Store store_;
};

// Labels share the painter's font and pen colour for the whole layer: the
// text's top-left corner at `at`, transparent background. Drawing glyph by
// glyph costs several microseconds a line, and most label lines read the
// same from one repaint to the next, so each line is kept as a small image
// of its glyphs, by text and colour, and copied in one blend. The glyphs are
// rasterised as the painter would draw them at a whole pixel, so the copy is
// the same picture. A painter that scales (a high-density screen, a
// printer) draws the text directly. Plain text always: names received over
// the air are never read as markup.
//
// Each target's label (its lines and the room they need) is kept as well,
// with what it was made from, and made again only when one of those
// changes: a repaint builds no text for a target whose label reads as
// before.
class LabelWriter {
public:
    struct Cache;
    // `kept`: what the layer keeps from one repaint to the next; `scratch`
    // the repaint's.
    LabelWriter(QPainter& dc, Cache& kept, Scratch* scratch) : dc_(dc), cache_(kept), scratch_(scratch)
    {
        images_ = CopiesArePixelExact(dc);
        const QPaintDevice* device = dc.device();
        Cache& c = cache_;
        const int dpiX = device ? device->logicalDpiX() : 96, dpiY = device ? device->logicalDpiY() : 96;
        if (c.font != dc.font() || c.dpiX != dpiX || c.dpiY != dpiY) {
            c.texts.clear();
            c.labels.clear();
            c.bytes = 0;
            c.font = dc.font();
            c.dpiX = dpiX;
            c.dpiY = dpiY;
            c.metrics.emplace(c.font, device);
        }
        ++c.frame;
        // The lines and labels drawn by neither of the last two repaints go:
        // the texts of a CPA or heading line change at every report.
        DropUndrawn(c.texts, c.frame, &c.bytes);
        DropUndrawn(c.labels, c.frame);
        // A screen so full of labels that the last two repaints' lines
        // outgrow the bound starts again.
        if (c.bytes > kMaxCachedBytes) {
            c.texts.clear();
            c.bytes = 0;
        }
    }

    // A target's label as it reads at `nowH` in the painter's font.
    struct Label {
        // What it was made from.
        bool made = false;
        int messageType = 0;
        uint32_t mmsi = 0;
        bool cpaKnown = false, gps = false;
        float cpa = 0, tcpa = 0, cog = 0, sog = 0, nowH = 0;
        int navStatus = 0;
        QString name, callSign, destination, dimensions, shipType;
        std::array<int16_t, 9> labelData{};
        // The lines, the first `firstRow` lines of the font below the target.
        QStringList lines;
        int firstRow = 1;
        int width = 0;  // of the widest line
        quint64 usedFrame = 0;
    };
    const Label& LabelOf(const AIS::AISTarget& t, float nowH, bool gpsEnabled, const ConfigRecord& config) const
    {
        const std::array<int16_t, 9>& labelData = config.AisLabelData;
        Cache& c = cache_;
        Label& l = c.labels[t.Mmsi];
        l.usedFrame = c.frame;
        const bool aid = t.MessageType == 21;
        const bool same = l.made && l.messageType == t.MessageType && l.mmsi == t.Mmsi &&
                          l.name == t.Name &&
                          (aid || (l.cpaKnown == t.CpaKnown && l.gps == gpsEnabled && l.cpa == t.Cpa &&
                                   l.tcpa == t.Tcpa && l.cog == t.Cog && l.sog == t.Sog && l.nowH == nowH &&
                                   l.navStatus == t.NavStatus && l.callSign == t.CallSign &&
                                   l.destination == t.Destination && l.dimensions == t.Dimensions &&
                                   l.shipType == t.ShipTypeText && l.labelData == labelData));
        if (same)
            return l;
        l.made = true;
        l.messageType = t.MessageType;
        l.mmsi = t.Mmsi;
        l.cpaKnown = t.CpaKnown;
        l.gps = gpsEnabled;
        l.cpa = t.Cpa;
        l.tcpa = t.Tcpa;
        l.cog = t.Cog;
        l.sog = t.Sog;
        l.nowH = nowH;
        l.navStatus = t.NavStatus;
        l.name = t.Name;
        l.callSign = t.CallSign;
        l.destination = t.Destination;
        l.dimensions = t.Dimensions;
        l.shipType = t.ShipTypeText;
        l.labelData = labelData;
        if (aid) {
            l.lines = QStringList{t.Name.trimmed(), QStringLiteral("(AIS Nav Aid)")};
            l.firstRow = 0;
        } else {
            l.lines = LabelLines(t, nowH, gpsEnabled, config);
            l.firstRow = 1;
        }
        l.width = 0;
        for (const QString& line : std::as_const(l.lines))
            l.width = std::max(l.width, c.metrics->horizontalAdvance(line));
        return l;
    }

    void operator()(const QString& text, QPoint at) const
    {
        if (!FitsInt16(at) || text.isEmpty())
            return;
        if (!images_) {
            QStaticText layout(text);
            layout.setTextFormat(Qt::PlainText);
            dc_.drawStaticText(at, layout);
            return;
        }
        Cache& c = cache_;
        const Key key{text, dc_.pen().color().rgba()};
        auto it = c.texts.find(key);
        if (it == c.texts.end()) {
            it = c.texts.insert(key, render(key.text, key.colour, c));
            c.bytes += it->image.sizeInBytes();
        }
        it->usedFrame = c.frame;
        if (!it->image.isNull())
            dc_.drawImage(at + it->offset, it->image);
    }

    static void Forget(Cache& c)
    {
        c.texts.clear();
        c.labels.clear();
        c.bytes = 0;
    }

    static int LineCount(const Cache& c) { return static_cast<int>(c.texts.size()); }
    static int LabelCount(const Cache& c) { return static_cast<int>(c.labels.size()); }
    static qsizetype Bytes(const Cache& c) { return c.bytes; }

private:
    // Enough for the label lines of a screen full of targets.
    static constexpr qsizetype kMaxCachedBytes = 32 * 1024 * 1024;
    struct Key {
        QString text;
        QRgb colour = 0;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& k, size_t seed = 0) noexcept { return qHashMulti(seed, k.text, k.colour); }
    struct Line {
        QImage image;
        QPoint offset;  // of the image's corner from the text's top-left corner
        quint64 usedFrame = 0;
    };
public:
    struct Cache {
        QFont font;
        int dpiX = 0, dpiY = 0;
        std::optional<QFontMetrics> metrics;
        QHash<Key, Line> texts;
        QHash<uint32_t, Label> labels;  // by MMSI
        qsizetype bytes = 0;
        quint64 frame = 0;
    };

private:
    Line render(const QString& text, QRgb colour, const Cache& c) const
    {
        Line line;
        const QFontMetrics& fm = *c.metrics;
        // The glyphs' extent from the top-left corner, with room for
        // antialiased edges and overhangs; cut down to the ink afterwards.
        const QRect glyphs = fm.boundingRect(text).translated(0, fm.ascent()).adjusted(-3, -3, 3, 3);
        if (glyphs.isEmpty())
            return line;
        line.offset = glyphs.topLeft();
        line.image = DrawnInk(scratch_, dc_.device(), glyphs.size(), line.offset, [&](QPainter& p) {
            p.setFont(c.font);
            p.setPen(QColor::fromRgba(colour));
            p.drawText(QPoint(-glyphs.left(), fm.ascent() - glyphs.top()), text);
        });
        return line;
    }
    QPainter& dc_;
    Cache& cache_;
    Scratch* scratch_ = nullptr;
    bool images_ = false;
};

QString LineText(const AIS::AISTarget& t, int code, const QString& timeText, bool nameForMmsi, bool gpsEnabled)
{
    switch (code) {
    case 1:
        // A CPA not known (no GPS, no fix, a target without motion data)
        // shows as a blank line, never as 0.00nm.
        if (!gpsEnabled || !t.CpaKnown)
            return QStringLiteral(" ");
        if (t.Cpa >= 0)
            return QStringLiteral("CPA    ") + CMQuorvel1::FormatFixed(t.Cpa, 2) + QStringLiteral("nm @ ") + timeText;
        return QStringLiteral("CPA    ") + timeText;
    case 2: return QStringLiteral("Dest : ") + t.Destination.trimmed();
    case 3: return QStringLiteral("Dims : ") + t.Dimensions.trimmed();
    case 4:
        return QStringLiteral("Heading %1\u00B0T@%2kn")
            .arg(static_cast<int>(std::lround(t.Cog)), 3, 10, QLatin1Char('0'))
            .arg(CMQuorvel1::FormatFixed(t.Sog, 1));
    case 5:
        // A vessel is known on the chart by its name once its static data
        // has come (message 5, 19 or 24); until then by its MMSI.
        if (nameForMmsi && !t.Name.trimmed().isEmpty())
            return t.Name.trimmed();
        return QStringLiteral("MMSI : %1").arg(t.Mmsi);
    case 6:
        if (t.Name.trimmed().isEmpty())
            return QStringLiteral(" ");
        if (!t.CallSign.trimmed().isEmpty())
            return t.Name + QLatin1Char('(') + t.CallSign.trimmed() + QLatin1Char(')');
        return t.Name;
    case 7: return QStringLiteral("Nav Status : ") + AIS::NavStatusText(t.NavStatus);
    case 8: return QStringLiteral("Ship Type : ") + t.ShipTypeText;
    default: return {};
    }
}

QString TimeText(const AIS::AISTarget& t, float nowH)
{
    if (!(t.CpaKnown && t.Tcpa > 0))
        return QStringLiteral("No Closure");
    double h = nowH + static_cast<double>(t.Tcpa);
    h = std::fmod(h, 24.0);
    return CMQuorvel1::HoursToHHMM(static_cast<float>(h));
}

// The aid marks of the public DrawAidSymbol functions, with the layer's
// pens.
void AidGeneral(QPainter& dc, Pens& pens, int x, int y, uint32_t colour, int fill, int size, int lineWidth)
{
    const PenAndBrush keep(dc);
    const int s = size, x0 = Px(x - s / 2.0), top = Px(y - 2.5 * s);
    Band(dc, pens,
         QPolygon({QPoint(x0, y), QPoint(x0 + s, y), QPoint(x0 + s, y - s), QPoint(x0 + s, y - 2 * s),
                   QPoint(x0 + s, top), QPoint(x0, top), QPoint(x0, y - 2 * s), QPoint(x0, y - s)}),
         colour, fill, lineWidth);
    RedCircle(dc, pens, x, y);
}

void AidTwoBand(QPainter& dc, Pens& pens, int x, int y, uint32_t upper, uint32_t lower, int fill, int size,
                int lineWidth)
{
    const PenAndBrush keep(dc);
    const int s = size, x0 = Px(x - s / 2.0), mid = Px(y - 1.5 * s), top = Px(y - 2.5 * s);
    Band(dc, pens, Rect(x0, s, y, mid), lower, fill, lineWidth);
    RedCircle(dc, pens, x, y);
    Band(dc, pens, Rect(x0, s, mid, top), upper, fill, lineWidth);
}

void AidThreeBand(QPainter& dc, Pens& pens, int x, int y, uint32_t upper, uint32_t middle, uint32_t lower, int fill,
                  int size, int lineWidth)
{
    const PenAndBrush keep(dc);
    const int s = size, x0 = Px(x - s / 2.0);
    Band(dc, pens, Rect(x0, s, y - s, y - 2 * s), middle, fill, lineWidth);
    Band(dc, pens, Rect(x0, s, y, y - s), lower, fill, lineWidth);
    RedCircle(dc, pens, x, y);
    Band(dc, pens, Rect(x0, s, y - 2 * s, y - 3 * s), upper, fill, lineWidth);
}

void DrawAid(QPainter& dc, Pens& pens, QPoint p, int aidType, const ConfigRecord& config)
{
    const std::vector<uint32_t> c = AidColours(aidType);
    const int fill = config.WaypointFill, size = config.WaypointSize, width = config.WaypointLineWidth;
    if (c.size() == 1)
        AidGeneral(dc, pens, p.x(), p.y(), c[0], fill, size, width);
    else if (c.size() == 2)
        AidTwoBand(dc, pens, p.x(), p.y(), c[0], c[1], fill, size, width);
    else if (c.size() == 3 && aidType == 31)
        AidThreeBand(dc, pens, p.x(), p.y(), c[0], c[1], c[2], fill, size, width);
    else if (c.size() == 3)
        AidThreeBand(dc, pens, p.x(), p.y(), c[0], c[1], c[2], fill, size, width);
}

// The symbols at a screen point already worked out; `vectorEnd` is the end
// of the course vector, when one is shown.
// `exact` is CopiesArePixelExact(ctx.dc), `k` the symbol unit.
// `pens`, `hulls` and `scratch` are what the layer keeps and the repaint's
// scratch, if any.
void DrawBoatAt(PaintContext& ctx, Pens& pens, HullImages& hulls, Scratch* scratch, const ConfigRecord& config,
                bool exact, double k, QPoint c, const QPoint* vectorEnd, bool filled, uint32_t colour,
                float courseDeg);
void DrawAircraftAt(PaintContext& ctx, Pens& pens, const ConfigRecord& config, double k, QPoint c,
                    const QPoint* vectorEnd, float courseDeg);

}  // namespace

double SymbolUnit(int32_t screenHeight) { return screenHeight / 150.0; }

int LabelLineStep(const QPainter& dc)
{
    return QFontMetrics(dc.font(), dc.device()).lineSpacing();
}

bool InsideChart(const GeoTiffChartDeclares::ChartCalibration& chart, const CMQuorvel1::Position& at)
{
    const float lat = static_cast<float>(at.lat);
    const float lon = static_cast<float>(at.lon);
    return lon > chart.LeftLon && lon < chart.rightLon && lat > chart.LowerLat && lat < chart.UpperLat;
}

std::array<QPoint, 6> HullPoints(QPoint c, float courseDeg, double k)
{
    const double a = courseDeg * CMQuorvel1::kRadiansPerDegree;
    const double fx = std::sin(a), fy = -std::cos(a);  // forward, y down
    const double sx = std::cos(a), sy = std::sin(a);   // starboard
    const double p1x = c.x() - k * sx, p1y = c.y() - k * sy;
    const double p5x = c.x() + k * sx, p5y = c.y() + k * sy;
    return {c,
            QPoint(Px(p1x), Px(p1y)),
            QPoint(Px(p1x + 2 * k * fx), Px(p1y + 2 * k * fy)),
            QPoint(Px(c.x() + 4 * k * fx), Px(c.y() + 4 * k * fy)),
            QPoint(Px(p5x + 2 * k * fx), Px(p5y + 2 * k * fy)),
            QPoint(Px(p5x), Px(p5y))};
}

void DrawInAISBoat(PaintContext& ctx, const ConfigRecord& config, int32_t screenHeight, bool filled, uint32_t colour,
                   const CMQuorvel1::Position& at, float courseDeg, float speedKn, bool showVector)
{
    const float lat = static_cast<float>(at.lat);
    const float lon = static_cast<float>(at.lon);
    if (!InsideChart(ctx.view.chart, {lat, lon}))
        return;
    const QPoint c = ctx.view.PositionToScreen({lat, lon});
    const QPoint end = showVector ? VectorEnd(ctx, lat, lon, courseDeg, speedKn) : c;
    Pens pens;
    HullImages hulls;
    DrawBoatAt(ctx, pens, hulls, nullptr, config, CopiesArePixelExact(ctx.dc), SymbolUnit(screenHeight), c,
               showVector ? &end : nullptr, filled, colour, courseDeg);
}

void DrawInAIS_SAR(PaintContext& ctx, const ConfigRecord& config, int32_t screenHeight, const CMQuorvel1::Position& at,
                   float courseDeg, float speedKn, bool showVector)
{
    const float lat = static_cast<float>(at.lat);
    const float lon = static_cast<float>(at.lon);
    if (!InsideChart(ctx.view.chart, {lat, lon}))
        return;
    const QPoint c = ctx.view.PositionToScreen({lat, lon});
    const QPoint end = showVector ? VectorEnd(ctx, lat, lon, courseDeg, speedKn) : c;
    Pens pens;
    DrawAircraftAt(ctx, pens, config, SymbolUnit(screenHeight), c, showVector ? &end : nullptr, courseDeg);
}

namespace {

void DrawBoatAt(PaintContext& ctx, Pens& pens, HullImages& hulls, Scratch* scratch, const ConfigRecord& config,
                bool exact, double k, QPoint c, const QPoint* vectorEnd, bool filled, uint32_t colour,
                float courseDeg)
{
    QPainter& dc = ctx.dc;
    const PenAndBrush keep(dc);
    if (DrawPlainCircle(dc, pens, c, config))
        return;
    dc.setPen(pens.SolidPen(colour, config.AisLineWidth));
    if (vectorEnd)
        dc.drawLine(c, *vectorEnd);
    hulls.Draw(dc, pens, scratch, exact, c, courseDeg, k, colour, filled, config.AisLineWidth);
}

void DrawAircraftAt(PaintContext& ctx, Pens& pens, const ConfigRecord& config, double k, QPoint c,
                    const QPoint* vectorEnd, float courseDeg)
{
    QPainter& dc = ctx.dc;
    const PenAndBrush keep(dc);
    if (DrawPlainCircle(dc, pens, c, config))
        return;
    // Everything of the aircraft in its red pen, the vector too.
    dc.setPen(pens.SolidPen(kRed, config.AisLineWidth));
    dc.setBrush(Qt::NoBrush);
    if (vectorEnd)
        dc.drawLine(c, *vectorEnd);
    const double a = courseDeg * CMQuorvel1::kRadiansPerDegree;
    const double fx = std::sin(a), fy = -std::cos(a);
    const double sx = std::cos(a), sy = std::sin(a);
    auto at = [&](double dx, double dy) { return QPoint(Px(c.x() + dx), Px(c.y() + dy)); };
    Circle(dc, c, 8);
    const QPoint tail = at(-4 * k * fx, -4 * k * fy);
    const QPoint fin = at(-4 * k * fx + k * sx, -4 * k * fy + k * sy);
    dc.drawLine(c, tail);
    dc.drawLine(tail, fin);
    dc.drawLine(fin, at(-4 * k * fx + k * sx + k * fx, -4 * k * fy + k * sy + k * fy));
    dc.drawLine(fin, at(-4 * k * fx + k * sx - k * fx, -4 * k * fy + k * sy - k * fy));
    const double r = 3 * k / std::sqrt(2.0);
    dc.drawLine(c, at(-r * (sx + fx), -r * (sy + fy)));
    dc.drawLine(c, at(r * (sx + fx), r * (sy + fy)));
    dc.drawLine(c, at(r * (fx - sx), r * (fy - sy)));
    dc.drawLine(c, at(r * (sx - fx), r * (sy - fy)));
}

}  // namespace

void DrawAidSymbolGeneral(QPainter& dc, int x, int y, uint32_t colour, int fill, int size, int lineWidth)
{
    Pens pens;
    AidGeneral(dc, pens, x, y, colour, fill, size, lineWidth);
}

void DrawAidSymbolTwoBand(QPainter& dc, int x, int y, uint32_t upper, uint32_t lower, int fill, int size,
                          int lineWidth)
{
    Pens pens;
    AidTwoBand(dc, pens, x, y, upper, lower, fill, size, lineWidth);
}

void DrawAidSymbolThreeBand(QPainter& dc, int x, int y, uint32_t upper, uint32_t middle, uint32_t lower, int fill,
                            int size, int lineWidth)
{
    Pens pens;
    AidThreeBand(dc, pens, x, y, upper, middle, lower, fill, size, lineWidth);
}

void DrawAidSymbolLightVessel(QPainter& dc, int x, int y, uint32_t upper, uint32_t middle, uint32_t lower, int fill,
                              int size, int lineWidth)
{
    DrawAidSymbolThreeBand(dc, x, y, upper, middle, lower, fill, size, lineWidth);
}

std::vector<uint32_t> AidColours(int aidType)
{
    switch (aidType) {
    case 0: case 1: case 2: case 3: return {kSilver};
    case 5: case 6: case 7: case 8: return {kBlack};
    case 9: case 20: return {kBlack, kYellow};
    case 10: case 21: return {kBlack, kYellow, kBlack};
    case 11: case 22: return {kYellow, kBlack};
    case 12: case 23: return {kYellow, kBlack, kYellow};
    case 13: case 24: case 15: case 26: return {kRed};
    case 14: case 25: case 16: case 27: return {kGreen};
    case 17: case 28: return {kBlack, kRed, kBlack};
    case 18: case 29: return {kWhite, kRed, kWhite};
    case 19: case 30: return {kYellow};
    case 31: return {kRed, kWhite, kBlack};
    default: return {};
    }
}

bool Alarmed(const AIS::AISTarget& t, bool gpsEnabled, const ConfigRecord& config)
{
    return AIS::CpaAlarm(t, gpsEnabled, config);
}

QStringList LabelLines(const AIS::AISTarget& t, float nowH, bool gpsEnabled, const ConfigRecord& config)
{
    const std::array<int16_t, 9>& labelData = config.AisLabelData;
    const QString timeText = TimeText(t, nowH);
    // The name takes the MMSI line's place, unless a slot shows the name
    // already.
    bool nameChosen = false;
    for (int slot = 0; slot < 8; ++slot)
        nameChosen = nameChosen || labelData[static_cast<size_t>(slot)] == 6;
    QStringList lines;
    for (int slot = 0; slot < 8; ++slot) {
        const int code = labelData[static_cast<size_t>(slot)];
        if (code > 0)
            lines << LineText(t, code, timeText, !nameChosen, gpsEnabled);
    }
    return lines;
}

namespace {

// The order in which labels claim their room: alarmed vessels first, then
// vessels closing to a known CPA, the smallest CPA (and of equal CPAs the
// soonest) first, then every other label in list order.
struct LabelRank {
    int group = 2;
    float cpa = 0, tcpa = 0;
    int index = 0;
    bool operator<(const LabelRank& o) const
    {
        if (group != o.group)
            return group < o.group;
        if (cpa != o.cpa)
            return cpa < o.cpa;
        if (tcpa != o.tcpa)
            return tcpa < o.tcpa;
        return index < o.index;
    }
};

LabelRank RankOf(const AIS::AISTarget& t, int index, bool gpsEnabled, const ConfigRecord& config)
{
    if (t.MessageType != 21 && Alarmed(t, gpsEnabled, config))
        return {0, t.Cpa, t.Tcpa, index};
    if (t.MessageType != 21 && gpsEnabled && t.CpaKnown && t.Cpa >= 0 && t.Tcpa > 0)
        return {1, t.Cpa, t.Tcpa, index};
    return {2, 0, 0, index};
}

// The screen points of a target: its position, the end of its course
// vector, its history and predicted points. Converting a latitude costs a
// logarithm and a tangent, 26,000 of them a repaint of 2,000 targets, so
// each target's Mercator ordinates (and its vector's end) are kept by MMSI
// and worked out again only when what they come from changes; the screen
// points follow from them in a few multiplications.
class TargetPoints {
public:
    static constexpr int kFixes = 1 + 2 * AIS::kTrackPoints;  // position, history, predicted

    struct Points {
        QPoint at, vectorEnd;
        std::array<QPoint, AIS::kTrackPoints> history, predicted;
    };

    // The screen points of `t` (the vector's end only with `vector`, the
    // tracks only when shown).
    void of(const PaintContext& ctx, const AIS::AISTarget& t, bool vector, Points& out)
    {
        Kept& k = kept_[t.Mmsi];
        k.usedFrame = frame_;
        auto ordinate = [&](int i, float lat) {
            const size_t n = static_cast<size_t>(i);
            if (!k.made[n] || k.lat[n] != lat) {
                k.lat[n] = lat;
                k.mercator[n] = MathsFunctions::MercatorOrdinate(lat);
                k.made[n] = true;
            }
            return k.mercator[n];
        };
        const float lat = static_cast<float>(t.Pos.lat);
        const float lon = static_cast<float>(t.Pos.lon);
        out.at = ctx.view.MercatorToScreen(ordinate(0, lat), lon);
        if (vector) {
            if (!k.vectorMade || k.vectorFrom[0] != lat || k.vectorFrom[1] != lon || k.vectorFrom[2] != t.Cog ||
                k.vectorFrom[3] != t.Sog) {
                // The distance run in 30 minutes, as VectorEnd.
                const LatLonPoint e =
                    CMQuorvel1::OffsetPosition(t.Pos, CMQuorvel1::CourseToComponents(t.Cog, t.Sog / 2.0f))
                        .ToLatLonPoint();
                k.vectorFrom = {lat, lon, t.Cog, t.Sog};
                k.vectorEndLon = e.Lon;
                k.vectorEndMercator = MathsFunctions::MercatorOrdinate(e.Lat);
                k.vectorMade = true;
            }
            out.vectorEnd = ctx.view.MercatorToScreen(k.vectorEndMercator, k.vectorEndLon);
        }
        for (int j = 1; j <= AIS::kTrackPoints; ++j) {
            const size_t n = static_cast<size_t>(j);
            if (t.ShowHistory) {
                const AIS::PositionFix& f = t.History[n];
                out.history[n - 1] = ctx.view.MercatorToScreen(ordinate(j, static_cast<float>(f.Pos.lat)), f.Pos.lon);
            }
            if (t.ShowPredicted) {
                const AIS::PositionFix& f = t.Predicted[n];
                const double mercator = ordinate(AIS::kTrackPoints + j, static_cast<float>(f.Pos.lat));
                out.predicted[n - 1] = ctx.view.MercatorToScreen(mercator, f.Pos.lon);
            }
        }
    }

    // At the start of a repaint of `listed` targets: while the store holds
    // more, the targets that left the list since go (every listed target
    // is worked out at each repaint).
    void newFrame(size_t listed)
    {
        ++frame_;
        if (static_cast<size_t>(kept_.size()) > listed)
            DropUndrawn(kept_, frame_);
    }
    void forget() { kept_.clear(); }
    int size() const { return static_cast<int>(kept_.size()); }

private:
    struct Kept {
        std::array<float, kFixes> lat{};
        std::array<double, kFixes> mercator{};
        std::array<bool, kFixes> made{};
        std::array<float, 4> vectorFrom{};  // lat, lon, course, speed
        bool vectorMade = false;
        double vectorEndMercator = 0;
        float vectorEndLon = 0;
        quint64 usedFrame = 0;
    };
    QHash<uint32_t, Kept> kept_;
    quint64 frame_ = 0;
};

// What one repaint gathers, kept from one repaint to the next so that a
// repaint of 2,000 targets allocates nothing per target.
struct Gathered {
    TargetPoints points;
    std::vector<TargetPoints::Points> screen;  // per target of the list
    TrackBatch history, predicted;
    TrackTiles tiles;
    std::vector<LabelRank> labels;
};


// The part of the screen the layer can reach: the viewer, else the device.
QRect ViewOnScreen(const PaintContext& ctx)
{
    if (ctx.view.W > 0 && ctx.view.H > 0)
        return QRect(0, 0, ctx.view.W, ctx.view.H);
    const QPaintDevice* device = ctx.dc.device();
    return device ? QRect(0, 0, device->width(), device->height()) : QRect();
}

}  // namespace

// What the layer keeps from one repaint to the next.
struct KeptImages::Store {
    Pens pens;
    HullImages hulls;
    LabelWriter::Cache labels;
    QImage sheet;  // of the tracks
    Gathered gathered;
};

KeptImages::KeptImages() : store_(std::make_unique<Store>()) {}
KeptImages::~KeptImages() = default;

KeptSizes KeptImages::Sizes() const
{
    const Store& s = *store_;
    return {s.hulls.Count(), LabelWriter::LineCount(s.labels), LabelWriter::LabelCount(s.labels),
            s.gathered.points.size(), s.hulls.Bytes() + LabelWriter::Bytes(s.labels)};
}

void KeptImages::Forget()
{
    Store& s = *store_;
    s.gathered.points.forget();
    s.hulls.Forget();
    LabelWriter::Forget(s.labels);
}

void DrawAISTargets(PaintContext& ctx, KeptImages& kept, const ConfigRecord& config, int32_t screenHeight,
                    bool gpsEnabled, const AIS::AisTargetList& targets, float nowH)
{
    QPainter& dc = ctx.dc;
    KeptImages::Store& store = *kept.store_;
    Pens& pens = store.pens;
    const auto classA = static_cast<uint32_t>(config.AisClassAColour);
    const auto classB = static_cast<uint32_t>(config.AisClassBColour);
    dc.setBackgroundMode(Qt::TransparentMode);
    Scratch scratch(dc.device());
    const LabelWriter text(dc, store.labels, &scratch);
    // The lines of a label stack one line of the font apart, so that they
    // never print over each other whatever the label font's size.
    const int lineStep = std::max(1, LabelLineStep(dc));
    const QRect view = ViewOnScreen(ctx);
    // Symbols reach a few units from their point (a hull 4 units long, the
    // aircraft's 8-pixel circle, an aid 3 sizes high).
    const double unit = SymbolUnit(screenHeight);
    const bool exact = CopiesArePixelExact(dc);
    const int reach = static_cast<int>(std::ceil(8 * unit)) + 3 * std::max<int>(config.WaypointSize, 0) +
                      std::max<int>(config.AisLineWidth, 1) + 10;
    const QRect symbolRoom = view.adjusted(-reach, -reach, reach, reach);
    const std::vector<AIS::AISTarget>& all = targets.targets();
    Gathered& g = store.gathered;
    g.points.newFrame(all.size());
    store.hulls.NewFrame();
    if (g.screen.size() < all.size())
        g.screen.resize(all.size());

    // The screen points of every target, and its tracks.
    g.history.clear();
    g.predicted.clear();
    g.tiles.reset(view);
    for (size_t i = 0; i < all.size(); ++i) {
        const AIS::AISTarget& t = all[i];
        TargetPoints::Points& pts = g.screen[i];
        g.points.of(ctx, t, t.ShowHeadingVector, pts);
        if (!(t.ShowHistory || t.ShowPredicted) || !InsideChart(ctx.view.chart, t.Pos))
            continue;
        if (t.ShowHistory)
            g.history.add(pts.at, pts.history.data(), view, g.tiles);
        if (t.ShowPredicted)
            g.predicted.add(pts.at, pts.predicted.data(), view, g.tiles);
    }
    // The symbols in list order, so that a later target is drawn over an
    // earlier one; an alarmed vessel is labelled (the instrument loop's CPA
    // step switches its details on; the paint changes no target).
    g.labels.clear();
    for (int i = 0; i < static_cast<int>(all.size()); ++i) {
        const AIS::AISTarget& t = all[static_cast<size_t>(i)];
        const TargetPoints::Points& pts = g.screen[static_cast<size_t>(i)];
        const QPoint p = pts.at;
        const QPoint* vector = t.ShowHeadingVector ? &pts.vectorEnd : nullptr;
        const bool classAVessel = t.MessageType == 1 || t.MessageType == 2 || t.MessageType == 3;
        const bool slowClassA = classAVessel && t.Sog < config.AisMinSpeed;
        const bool inside = InsideChart(ctx.view.chart, t.Pos);
        bool alarmed = false;
        // Off the screen a symbol is drawn only for its course vector.
        const bool seen = inside && (symbolRoom.contains(p) ||
                                     (vector && QRect(p, *vector).normalized().intersects(view)));
        if (classAVessel || t.MessageType == 18 || t.MessageType == 19) {
            const uint32_t colour = classAVessel ? classA : classB;
            alarmed = Alarmed(t, gpsEnabled, config);
            if (alarmed) {
                if (seen)
                    DrawBoatAt(ctx, pens, store.hulls, &scratch, config, exact, unit, p, vector, true, colour, t.Cog);
            } else if (!slowClassA && seen) {
                DrawBoatAt(ctx, pens, store.hulls, &scratch, config, exact, unit, p, vector, false, colour, t.Cog);
            }
        } else if (t.MessageType == 9) {
            if (seen)
                DrawAircraftAt(ctx, pens, config, unit, p, vector, t.Cog);
        } else if (t.MessageType == 21) {
            if (symbolRoom.contains(p))
                DrawAid(dc, pens, p, t.AidType, config);
        }
        if ((t.MessageType == 21 || ((t.ShowDetails || alarmed) && !slowClassA)) && inside && view.contains(p))
            g.labels.push_back(RankOf(t, i, gpsEnabled, config));
    }

    // The tracks over the symbols (as each target's track was drawn over
    // its own symbol), one batch per colour, thin lines without
    // antialiasing.
    {
        const PenAndBrush keep(dc);
        const bool antialiased = dc.testRenderHint(QPainter::Antialiasing);
        dc.setRenderHint(QPainter::Antialiasing, false);
        DrawTracks(dc, pens, store.sheet, g.history, g.predicted, g.tiles, exact);
        dc.setRenderHint(QPainter::Antialiasing, antialiased);
    }

    // The labels over everything, the most pressing first. A label goes
    // where it prints over no other label (nor over the labels of the layers
    // drawn before); otherwise it is left out, so that no text on the chart
    // becomes unreadable. An alarmed vessel's label is always drawn and
    // keeps its room from the labels after it.
    std::sort(g.labels.begin(), g.labels.end());
    const bool roomChecked = !ctx.labels.Bounds().isEmpty();
    const PenAndBrush keep(dc);
    dc.setPen(pens.SolidPen(static_cast<uint32_t>(config.TextColour), 1));
    for (const LabelRank& rank : g.labels) {
        const AIS::AISTarget& t = all[static_cast<size_t>(rank.index)];
        const LabelWriter::Label& label = text.LabelOf(t, nowH, gpsEnabled, config);
        if (label.lines.isEmpty())
            continue;
        const QPoint p = g.screen[static_cast<size_t>(rank.index)].at;
        const QRect room(p.x(), p.y() + lineStep * label.firstRow, std::max(label.width, 1),
                         lineStep * static_cast<int>(label.lines.size()));
        if (roomChecked && !ctx.labels.TakeIfFree(label.lines.front(), room)) {
            if (rank.group != 0)
                continue;
            ctx.labels.Block(room);
        }
        for (int i = 0; i < label.lines.size(); ++i)
            text(label.lines[i], QPoint(p.x(), p.y() + lineStep * (label.firstRow + i)));
    }
}

void InstallAisTargetLayer(ChartOverlays::ChartMap& map, InstrumentsState& instruments, const SettingsState& settings)
{
    const auto kept = std::make_shared<KeptImages>();
    map.SetLayerDrawer(ChartOverlays::LayerId::AisTargets, [&instruments, &settings, kept](PaintContext& ctx) {
        AIS::AisTargetList& list = instruments.Targets;
        const float now = list.Now().timeOfDayH;
        // Hours and minutes of the clock; seconds are dropped.
        DrawAISTargets(ctx, *kept, settings.Config, settings.ScreenHeight, instruments.Running.GpsEnabled, list,
                       std::floor(now * 60.0f + 1e-4f) / 60.0f);
    });
    map.SetLayerSwitch(ChartOverlays::LayerId::AisTargets, [&running = instruments.Running] {
        return (running.AisEnabled || running.ReplayActive) && running.AisLayerOn;
    });
}

}  // namespace AisLayer
