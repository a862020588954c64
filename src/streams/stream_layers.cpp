#include "streams/stream_layers.h"

#include "charts/arrow.h"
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
    QPolygonF ends;
    for (const QLine& l : lines)
        ends << QPointF(l.p1()) << QPointF(l.p2());
    return ends.boundingRect().toAlignedRect();
}

// The label's own place first (its top-left corner at `own`), then four
// places around the arrow's box, a few pixels clear of it: right and left
// of it, level with its middle, then above and below those two, so that
// the four never overlap one another.
std::vector<QRect> LabelPlaces(QPoint own, QSize size, const QRect& arrow)
{
    constexpr int kGap = 3;
    const int w = size.width(), h = size.height();
    const QPoint c = arrow.center();
    const int sideTop = c.y() - h / 2;
    return {
        QRect(own, size),
        QRect(arrow.right() + 1 + kGap, sideTop, w, h),
        QRect(arrow.left() - kGap - w, sideTop, w, h),
        QRect(c.x() - w / 2, std::min(arrow.top(), sideTop) - kGap - h, w, h),
        QRect(c.x() - w / 2, std::max(arrow.bottom(), sideTop + h - 1) + 1 + kGap, w, h),
    };
}

// Draws one stream at window point `at`: the arrow in `arrowColour`, then
// its label in the painter's font where the label space has room; returns
// whether an arrow was drawn.
bool DrawOneStream(QPainter& p, QPointF at, float rate, float direction, float directionRad, bool polygon,
                   const StreamLayerView& view, const StreamLayerSettings& s, const QColor& arrowColour,
                   QPoint labelOffset, const QColor& labelColour, const QFontMetrics& fm,
                   ChartOverlays::LabelSpace& labels)
{
    bool drawn = false;
    if (!Drawable(at) || !std::isfinite(rate) || !std::isfinite(direction) || !std::isfinite(directionRad))
        return false;
    const double x = at.x();
    const double y = at.y();
    // A stream without an arrow still keeps its labels off the diamond.
    QRect arrowBox(static_cast<int>(std::floor(x)) - 2, static_cast<int>(std::floor(y)) - 2, 5, 5);
    if (polygon) {
        const QVector<QPoint> poly = StreamPolygon(at, direction, rate, s.streamLength);
        DrawStreamPoly(p, at, direction, rate, s, arrowColour);
        arrowBox = arrowBox.united(QPolygon(poly).boundingRect());
        drawn = true;
    } else {
        const ArrowSize size = LineArrowSize(rate, view.widthPx);
        if (rate > 0 && x > -20 && x < view.widthPx && y > -20 && y < view.heightPx) {
            const double x2 = RoundEven(x + size.lengthPx * std::cos(directionRad - kPi / 2));
            const double y2 = RoundEven(y + size.lengthPx * std::sin(directionRad - kPi / 2));
            const ChartOverlays::ArrowShape head{kArrowHead, true, 0, 0};
            ChartOverlays::DrawArrow(p, x, y, x2, y2, head, arrowColour, size.penWidth);
            arrowBox = arrowBox.united(BoundsOf(ChartOverlays::ArrowLines(x, y, x2, y2, head)));
            drawn = true;
        }
    }
    if (!s.hideStreamId && x > 0 && x < view.widthPx && y > 0 && y < view.heightPx) {
        const QString text = StreamLabelText(rate, direction).trimmed();
        const QPoint own(static_cast<int>(std::floor(x)) + labelOffset.x(),
                         static_cast<int>(std::floor(y)) + labelOffset.y());
        const std::optional<QRect> place =
            labels.Take(text, LabelPlaces(own, QSize(fm.horizontalAdvance(text), fm.height()), arrowBox));
        if (place) {
            p.setPen(labelColour);
            p.drawText(QPoint(place->left(), place->top() + fm.ascent()), text);
        }
    }
    return drawn;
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
    double a = directionDeg - 90.0;
    if (a > 360.0)
        a -= 360.0;
    const double alpha = a * kDegToRad;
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
    ChartOverlays::LabelSpace own(QRect(0, 0, view.widthPx, view.heightPx));
    ChartOverlays::LabelSpace& labels = view.labels ? *view.labels : own;
    int drawn = 0;
    p.save();
    // The diamonds' labels share one font, chosen once for the layer.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(1, settings.streamFontSize));
    p.setFont(font);
    const QFontMetrics fm(font);
    for (const StreamResult& r : results) {
        if (!r.Valid)
            continue;
        const float lat = static_cast<float>(r.Lat);
        const float lon = static_cast<float>(r.Lon);
        if (!StrictlyInside(lat, view.southLat, view.northLat) || !StrictlyInside(lon, view.westLon, view.eastLon))
            continue;
        const QPointF at = view.toWindow(lat, lon);
        if (DrawOneStream(p, at, r.Rate, r.Direction, r.DirectionRad, settings.streamAsShape, view, settings,
                          settings.streamColour, QPoint(0, 0), settings.streamFontColour, fm, labels))
            ++drawn;
    }
    p.restore();
    return drawn;
}

int DrawHarmonicStreams(QPainter& p, const QVector<ModelStreamResult>& streams, const StreamLayerView& view,
                        const StreamLayerSettings& settings)
{
    if (!settings.LayersOn() || !view.toWindow)
        return 0;
    ChartOverlays::LabelSpace own(QRect(0, 0, view.widthPx, view.heightPx));
    ChartOverlays::LabelSpace& labels = view.labels ? *view.labels : own;
    int drawn = 0;
    p.save();
    // The model's labels are written in the painter's font.
    const QFontMetrics fm(p.font());
    for (const ModelStreamResult& r : streams) {
        if (!r.Valid || !std::isfinite(r.Rate) || !std::isfinite(r.Direction))
            continue;
        if (!StrictlyInside(r.Lon, view.chartLeftLon, view.chartRightLon) ||
            !StrictlyInside(r.Lat, view.chartLowerLat, view.chartUpperLat))
            continue;
        const QPointF at = view.toWindow(r.Lat, r.Lon);
        if (DrawOneStream(p, at, r.Rate, r.Direction, r.DirectionRad, !settings.streamAsShape, view, settings,
                          settings.modelColour, QPoint(0, -20), settings.textColour, fm, labels))
            ++drawn;
    }
    p.restore();
    return drawn;
}

}  // namespace Streams
