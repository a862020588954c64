#include "streams/stream_layers.h"

#include "charts/arrow.h"
#include "core/angles.h"
#include "core/navigation.h"
#include "core/record_limits.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <optional>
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
QRect BoundsOf(const std::vector<QLine>& lines)
{
    if (lines.empty())
        return {};
    int left = lines[0].x1(), right = left, top = lines[0].y1(), bottom = top;
    for (const QLine& l : lines)
        for (const QPoint& e : {l.p1(), l.p2()}) {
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
struct ArrowPlace {
    QPointF at;               // the diamond (or model point)
    float rate = 0, direction = 0;
    bool polygon = false;     // a polygon arrow, else a line arrow
    bool drawn = false;       // false: a line arrow of rate 0 or off the window
    QPoint tip;               // the arrow's tip; the diamond when none is drawn
    std::vector<QLine> lines; // the line arrow's lines
    QVector<QPoint> corners;  // the polygon arrow's corners
    ArrowSize size;
    QRect box;                // arrow, outline width and diamond mark: no label goes here
};

// The diamond's mark (the ring of a polygon arrow, the start of a line
// arrow): a box of 5 x 5 pixels round it.
QRect DiamondBox(QPointF at)
{
    return QRect(static_cast<int>(std::floor(at.x())) - 2, static_cast<int>(std::floor(at.y())) - 2, 5, 5);
}

std::optional<ArrowPlace> PlaceArrow(QPointF at, float rate, float direction, float directionRad, bool polygon,
                                     const StreamLayerView& view, const StreamLayerSettings& s)
{
    if (!Drawable(at) || !std::isfinite(rate) || !std::isfinite(direction) || !std::isfinite(directionRad))
        return std::nullopt;
    ArrowPlace a;
    a.at = at;
    a.rate = rate;
    a.direction = direction;
    a.polygon = polygon;
    a.tip = QPoint(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
    // A stream without an arrow still keeps labels off its diamond.
    a.box = DiamondBox(at);
    const double x = at.x(), y = at.y();
    if (polygon) {
        a.corners = StreamPolygon(at, direction, rate, s.streamLength);
        const int pen = s.streamFilled == 1 ? 1 : std::max(1, s.streamLineWidth);
        const int margin = pen / 2 + 1;
        a.box = a.box.united(QPolygon(a.corners).boundingRect().adjusted(-margin, -margin, margin, margin));
        a.tip = a.corners.at(4);
        a.drawn = true;
    } else {
        a.size = LineArrowSize(rate, view.widthPx);
        if (rate > 0 && x > -20 && x < view.widthPx && y > -20 && y < view.heightPx) {
            const double x2 = RoundEven(x + a.size.lengthPx * std::cos(directionRad - kPi / 2));
            const double y2 = RoundEven(y + a.size.lengthPx * std::sin(directionRad - kPi / 2));
            a.lines = ChartOverlays::ArrowLines(x, y, x2, y2, ChartOverlays::ArrowShape{kArrowHead, true, 0, 0});
            const int margin = a.size.penWidth / 2 + 1;
            if (!a.lines.empty())
                a.box = a.box.united(BoundsOf(a.lines).adjusted(-margin, -margin, margin, margin));
            a.tip = QPoint(static_cast<int>(x2), static_cast<int>(y2));
            a.drawn = true;
        }
    }
    return a;
}

// Draws a layer's arrows in order, as DrawStreamPoly and
// ChartOverlays::DrawArrow draw them one by one, with the pen and brush
// changed only where an arrow needs another: a frame draws thousands, and a
// save and restore of the painter round each cost more than the arrow. A
// filled polygon is filled and outlined black in one call (its outline in
// the arrow's colour lay exactly under the black one).
class ArrowPainter {
public:
    ArrowPainter(QPainter& p, const StreamLayerSettings& s, const QColor& colour)
        : p_(p), filled_(s.streamFilled == 1), fill_(colour), outline_(colour, s.streamLineWidth),
          black_(Qt::black, 1)
    {
    }
    void draw(const ArrowPlace& a)
    {
        if (!a.drawn)
            return;
        if (a.polygon) {
            const QPoint* corners = a.corners.constData();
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
            const QPoint c = corners[0];
            p_.drawEllipse(QRect(c.x() - 2, c.y() - 2, 4, 4));
        } else if (!a.lines.empty()) {
            const int width = a.size.penWidth >= 2 && a.size.penWidth <= 5 ? a.size.penWidth : 1;
            // Flat ends, as ChartOverlays::DrawArrow draws them.
            const QPen pen(fill_, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
            if (p_.pen() != pen)
                p_.setPen(pen);
            for (const QLine& l : a.lines)
                if (l.p1() != l.p2())
                    p_.drawLine(l);
        }
    }

private:
    QPainter& p_;
    bool filled_;
    QBrush fill_;
    QPen outline_;
    QPen black_;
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

// How far a label's rectangle lies from what is drawn of its arrow (the
// diamond, the lines or the polygon's sides).
double DistanceToArrow(const QRect& label, const ArrowPlace& a)
{
    const QRectF r(label.left(), label.top(), label.width(), label.height());
    double d = PointToRect(a.at, r);
    for (const QLine& l : a.lines)
        d = std::min(d, SegmentToRect(QPointF(l.p1()), QPointF(l.p2()), r));
    for (qsizetype i = 0; i < a.corners.size(); ++i)
        d = std::min(d, SegmentToRect(QPointF(a.corners.at(i)), QPointF(a.corners.at((i + 1) % a.corners.size())), r));
    return d;
}

// Where a label may go: its own place, then round the diamond, round the
// tip, beside the arrow's box (ChartOverlays::PlacesRoundSymbol).
void LabelPlaces(QPoint own, QSize size, const ArrowPlace& a, std::vector<QRect>& places)
{
    const QPoint mark(static_cast<int>(std::floor(a.at.x())), static_cast<int>(std::floor(a.at.y())));
    ChartOverlays::PlacesRoundSymbol(own, size, mark, a.drawn ? std::optional<QPoint>(a.tip) : std::nullopt, a.box,
                                     places);
}

// One layer's streams: every arrow's place is marked in the label space
// before any label is placed, then the arrows are drawn, then each label
// goes to the first place that is free (clear of every label, arrow and
// diamond) and within one label height of its own arrow, else it is left
// out. Returns the number of arrows drawn.
struct LayerStream {
    QPointF at;
    float rate, direction, directionRad;
};

int DrawLayer(QPainter& p, const std::vector<LayerStream>& streams, bool polygon, const StreamLayerView& view,
              const StreamLayerSettings& s, const QColor& arrowColour, bool modelPlace, const QColor& labelColour,
              const QFontMetrics& fm, ChartOverlays::LabelSpace& labels)
{
    std::vector<ArrowPlace> arrows;
    arrows.reserve(streams.size());
    for (const LayerStream& st : streams) {
        std::optional<ArrowPlace> a = PlaceArrow(st.at, st.rate, st.direction, st.directionRad, polygon, view, s);
        if (!a)
            continue;
        if (!view.arrowsBlocked)
            labels.Block(a->box);
        arrows.push_back(std::move(*a));
    }
    int drawn = 0;
    {
        ArrowPainter painter(p, s, arrowColour);
        for (const ArrowPlace& a : arrows) {
            painter.draw(a);
            drawn += a.drawn;
        }
    }
    if (s.hideStreamId)
        return drawn;
    p.setPen(labelColour);
    std::vector<QRect> places;
    const int h = fm.height();
    for (const ArrowPlace& a : arrows) {
        const double x = a.at.x(), y = a.at.y();
        if (!(x > 0 && x < view.widthPx && y > 0 && y < view.heightPx))
            continue;
        // The diamonds' labels below and right of the diamond, the model's
        // above and right of its point, each clear of the point's mark.
        const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
        const QPoint own = modelPlace ? QPoint(ix + 5, iy - 5 - h) : QPoint(ix + 5, iy + 5);
        // Each place one pixel wide lies inside the same place at the
        // label's width (it keeps the side or the middle the place is
        // anchored on): when none of those is free the label has nowhere to
        // go, and its text, whose measure costs more than every look at the
        // space, is not laid out. Most labels of a crowded chart end here.
        LabelPlaces(own, QSize(1, h), a, places);
        if (std::none_of(places.begin(), places.end(), [&](const QRect& r) { return labels.IsFree(r); }))
            continue;
        const QString text = StreamLabelText(a.rate, a.direction).trimmed();
        const QSize size(fm.horizontalAdvance(text), h);
        LabelPlaces(own, size, a, places);
        // Most places of a crowded chart are taken: the look-up of the
        // space comes first, the distance only for a free place.
        for (const QRect& r : places) {
            if (!labels.IsFree(r) || DistanceToArrow(r, a) > size.height())
                continue;
            labels.TakeIfFree(text, r);
            p.drawText(QPoint(r.left(), r.top() + fm.ascent()), text);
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
        const float lat = static_cast<float>(r.Lat);
        const float lon = static_cast<float>(r.Lon);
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
        if (!StrictlyInside(r.Lon, view.chartLeftLon, view.chartRightLon) ||
            !StrictlyInside(r.Lat, view.chartLowerLat, view.chartUpperLat))
            continue;
        out.push_back({view.toWindow({r.Lat, r.Lon}), r.Rate, r.Direction, r.DirectionRad});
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
    // Guards: no value from a damaged record may reach the integer corners.
    if (!Drawable(at))
        return QVector<QPoint>(8);
    if (!std::isfinite(directionDeg))
        directionDeg = 0.0f;
    const double rate = std::isfinite(rateKn) ? std::min<double>(rateKn, RecordLimits::kMaxStreamRateKn) : 0.0;
    int s = RoundEven(std::clamp(streamLength, 0, 100) * rate);
    if (s < 4)
        s = 4;
    const double x = RoundEven(at.x());
    const double y = RoundEven(at.y());
    const double theta = directionDeg * kDegToRad;
    // Only the cosine and sine of the head's angle are taken: no wrap.
    const double alpha = (directionDeg - 90.0) * kDegToRad;
    const double c = std::cos(theta + kPi);
    const double d = std::sin(theta + kPi);
    const double ux = std::cos(theta - kPi / 2);
    const double uy = std::sin(theta - kPi / 2);
    const double h = s / 2.0;
    QVector<QPoint> pts(8);
    QPoint p1(RoundEven(x + h * c), RoundEven(y + h * d));
    QPoint p7(RoundEven(x - h * c), RoundEven(y - h * d));
    const QPoint p2(RoundEven(p1.x() + 2 * s * ux), RoundEven(p1.y() + 2 * s * uy));
    const QPoint p3(RoundEven(p2.x() + h * c), RoundEven(p2.y() + h * d));
    const QPoint p6(RoundEven(p7.x() + 2 * s * ux), RoundEven(p7.y() + 2 * s * uy));
    const QPoint p5(RoundEven(p6.x() - h * c), RoundEven(p6.y() - h * d));
    const QPoint p4(RoundEven(x + 4 * s * std::cos(alpha)), RoundEven(y + 4 * s * std::sin(alpha)));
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
    const QPoint c = poly.at(0);
    p.drawEllipse(QRect(c.x() - 2, c.y() - 2, 4, 4));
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
    const QFontMetrics fm(font);
    const int drawn = DrawLayer(p, DiamondLayerStreams(results, view), settings.streamAsShape, view, settings,
                                settings.streamColour, false, settings.streamFontColour, fm, labels);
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
    const QFontMetrics fm(p.font());
    const int drawn = DrawLayer(p, ModelLayerStreams(streams, view), !settings.streamAsShape, view, settings,
                                settings.modelColour, true, settings.textColour, fm, labels);
    p.restore();
    return drawn;
}

void BlockStreamArrows(const QVector<StreamResult>& results, const StreamLayerView& view,
                       const StreamLayerSettings& settings)
{
    if (!settings.LayersOn() || !view.toWindow || !view.labels)
        return;
    for (const LayerStream& st : DiamondLayerStreams(results, view)) {
        const std::optional<ArrowPlace> a =
            PlaceArrow(st.at, st.rate, st.direction, st.directionRad, settings.streamAsShape, view, settings);
        if (a)
            view.labels->Block(a->box);
    }
}

void BlockHarmonicArrows(const QVector<ModelStreamResult>& streams, const StreamLayerView& view,
                         const StreamLayerSettings& settings)
{
    if (!settings.LayersOn() || !view.toWindow || !view.labels)
        return;
    for (const LayerStream& st : ModelLayerStreams(streams, view)) {
        const std::optional<ArrowPlace> a =
            PlaceArrow(st.at, st.rate, st.direction, st.directionRad, !settings.streamAsShape, view, settings);
        if (a)
            view.labels->Block(a->box);
    }
}

}  // namespace Streams
