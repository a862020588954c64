/*
 * Paints the polar diagram and the two speed graphs with a QPainter, and provides PolarCanvas, a
 * widget that keeps the output of a drawing callback in an image. FitDiagram picks the ring
 * spacing, the room kept for labels and the transform in which one knot is ten user units, centred
 * on the line straight up. The drawing functions paint through that transform or through
 * GraphTransform, which flips y so speed grows upward. PolarCanvas runs its Draw callback on each
 * setDrawing and resize, paints the stored image with an optional cross-hair, and maps pointer
 * positions back to user units through its ToUser transform before calling onMove or onPress.
 */
#include "polars/ui/polar_drawing.h"

#include "core/angles.h"
#include "polars/polar_plot.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace Polars {

namespace {

QPen pen(const QColor& c)
{
    QPen p(c);
    p.setWidth(1);
    // Cosmetic, so the line stays one pixel wide however strongly the user-to-pixel transform
    // scales it.
    p.setCosmetic(true);
    return p;
}

QColor colourOf(int windSpeedKn)
{
    const Rgb c = CurveColour(windSpeedKn);
    return QColor(c.r, c.g, c.b);
}

// Text with its top left corner at a user point, in the painter's font.
void label(QPainter& p, const QTransform& t, double x, double y, const QString& text)
{
    // Only the point is mapped; with the transform reset, the text is drawn upright and unscaled
    // in pixels, not flipped by a graph's negative y scale.
    const QPointF at = t.map(QPointF(x, y));
    p.save();
    p.resetTransform();
    p.setPen(Qt::black);
    p.drawText(QRectF(at, QSizeF(400, 100)), Qt::AlignLeft | Qt::AlignTop, text);
    p.restore();
}

void line(QPainter& p, const QTransform& t, const QLineF& l) { p.drawLine(t.map(l)); }

// The boat speed grid of both graphs and its labels.
void speedGrid(QPainter& p, const QTransform& t, double right, int top)
{
    p.setPen(pen(Qt::black));
    // A top under 11 kn gives grid lines at 2, 4, 6 and 8 kn, otherwise at 5, 10, 15 and 20 kn;
    // each label sits `above` user units over its line, since y grows upward here.
    const bool fine = top < 11;
    const int step = fine ? 2 : 5;
    const double above = fine ? 0.9 : 2;
    for (int i = 1; i <= 4; ++i) {
        const double y = step * i;
        line(p, t, QLineF(0, y, right, y));
        label(p, t, 0, y + above, QStringLiteral("%1kn").arg(step * i));
    }
}

}  // namespace

namespace {

const QString kCaption = QStringLiteral("True Wind Angle");

// Room kept beside the disc for the labels, in pixels.
struct LabelRoom {
    double gap, above, below, right, left, caption;
};

LabelRoom RoomFor(const QFontMetricsF& fm)
{
    // For example, h = 16 and widest = 40 give gap 4, above and below 26, right 47.2, left 21 and
    // caption 20 pixels.
    const double h = fm.height();
    const double widest = fm.horizontalAdvance(QStringLiteral("180°"));
    const double gap = std::max(2.0, h / 4);
    // An angle label stands off the ring along its radius; the slanting
    // ones near 0, 90 and 180 degrees reach a little further than those.
    return {gap, gap + h + 0.15 * widest, gap + h + 0.15 * widest, gap + widest + 0.2 * h, widest / 2 + 1, h + gap};
}

// The rectangle of an angle label: outside the ring of `radius` pixels,
// its side nearest the centre touching the ring's tangent at the angle.
QRectF AngleLabelRect(QPointF centre, double radius, int angleDeg, QSizeF size)
{
    const double a = Angles::DegToRad(angleDeg);
    // The unit direction of the angle, measured clockwise from straight up, in widget coordinates
    // where y points down; adding half the label's extent along it makes the near side touch the
    // ring, e.g. radius + width/2 at 90° and radius + height/2 at 0°.
    const QPointF n(std::sin(a), -std::cos(a));
    const double reach = radius + std::abs(n.x()) * size.width() / 2 + std::abs(n.y()) * size.height() / 2;
    QRectF r(QPointF(), size);
    r.moveCenter(centre + n * reach);
    return r;
}

}  // namespace

DiagramFrame FitDiagram(const QRectF& target, int outerKn, const QFontMetricsF& fm)
{
    DiagramFrame f;
    // A ring every knot up to 15 kn, then every 2 and every 5; the outer
    // ring is one of them.
    outerKn = std::max(1, outerKn);
    // For example, 17 kn gives a step of 2 and an outer ring of 18; 31 gives a step of 5 and 35;
    // zero or less is first raised to 1.
    f.ringStepKn = outerKn <= 15 ? 1 : outerKn <= 30 ? 2 : 5;
    f.outerKn = (outerKn + f.ringStepKn - 1) / f.ringStepKn * f.ringStepKn;
    const double R = 10.0 * f.outerKn;  // user units
    LabelRoom room = RoomFor(fm);
    // Only the right half of the disc is drawn, so it needs 2R of height but only R of width; the
    // smaller of the two fits wins.
    auto scaleFor = [&](const LabelRoom& m) {
        return std::min((target.height() - m.caption - m.above - m.below) / (2 * R),
                        (target.width() - m.left - m.right) / R);
    };
    double u = scaleFor(room);
    // A box too small for the labels shows the rings alone, filling it.
    if (u * R < 2 * fm.height()) {
        f.labelled = false;
        room = {0, 1, 1, 1, 1, 0};
        u = scaleFor(room);
    }
    // Keeps the scale positive, so the transform stays invertible even for an empty target.
    u = std::max(u, 1e-6);
    // Centred in the room the disc and its labels leave.
    const double spareHeight = target.height() - room.caption - room.above - room.below - 2 * R * u;
    const double spareWidth = target.width() - room.left - room.right - R * u;
    // The centre lies on the disc's left edge, the line straight up, halfway down the disc; spare
    // width is clamped at zero so a narrow box never pushes the disc into the left label room.
    const QPointF centre(target.left() + room.left + std::max(0.0, spareWidth / 2),
                         target.top() + room.caption + room.above + spareHeight / 2 + R * u);
    f.toTarget = QTransform(u, 0, 0, u, centre.x(), centre.y());
    f.labelStepKn = f.ringStepKn;
    // The label step grows by the ring step until labels are a text line apart in pixels or reach
    // the outer ring; with u = 0.5, a step of 1 and h = 16, it stops at 4 kn (4 × 10 × 0.5 = 20
    // pixels).
    while (f.labelStepKn * 10 * u < fm.height() && f.labelStepKn < f.outerKn)
        f.labelStepKn += f.ringStepKn;
    return f;
}

QTransform DiagramTransform(const QRectF& target, const PolarTable* table, const QFontMetricsF& fm)
{
    return FitDiagram(target, DiagramOuterKn(table), fm).toTarget;
}

QTransform GraphTransform(const QRectF& target, double right, double top)
{
    // x runs from 0 to `right`, and y from 0 at the bottom to `top` at the target's top.
    return QTransform(target.width() / right, 0, 0, -target.height() / top, target.left(), target.bottom());
}

void DrawPolarDiagram(QPainter& p, const QRectF& target, const PolarTable* table, const QVector<int>& windSpeeds)
{
    const QFontMetricsF fm(p.font(), p.device());
    const DiagramFrame f = FitDiagram(target, DiagramOuterKn(table), fm);
    const QTransform& t = f.toTarget;
    const QPointF centre = t.map(QPointF(0, 0));
    const double R = 10.0 * f.outerKn;
    const double u = t.m11();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(pen(Qt::black));
    p.setBrush(Qt::NoBrush);
    // Radial lines every 10 degrees from straight up to straight down, and
    // the right half of each ring: the diagram shows one side of the boat.
    for (int a = 0; a <= 180; a += 10) {
        const double r = Angles::DegToRad(a);
        line(p, t, QLineF(0, 0, R * std::sin(r), -R * std::cos(r)));
    }
    for (int kn = f.ringStepKn; kn <= f.outerKn; kn += f.ringStepKn) {
        const double pr = u * 10 * kn;
        // Qt arc angles are in sixteenths of a degree: starting at the top (90°) and sweeping
        // −180° clockwise gives the right half.
        p.drawArc(QRectF(centre.x() - pr, centre.y() - pr, 2 * pr, 2 * pr), 90 * 16, -180 * 16);
    }
    if (f.labelled) {
        p.setPen(Qt::black);
        // Each labelled ring's speed just inside it, right of the line
        // straight up.
        for (int kn = f.labelStepKn; kn <= f.outerKn; kn += f.labelStepKn) {
            const QString text = QStringLiteral("%1kn").arg(kn);
            p.drawText(QRectF(centre.x() + 2, centre.y() - u * 10 * kn, fm.horizontalAdvance(text) + 1, fm.height()),
                       Qt::AlignLeft | Qt::AlignTop, text);
        }
        // The caption above the disc, ending where its labels end.
        const QSizeF captionSize(fm.horizontalAdvance(kCaption) + 1, fm.height());
        // The caption's right end is lined up with the right edge of the angle labels, then kept
        // inside the target.
        const double captionLeft =
            std::max(target.left(), std::min(centre.x() + u * R + RoomFor(fm).right, target.right()) - captionSize.width());
        // The caption goes in first, so any angle label that would cover it is skipped as well.
        QVector<QRectF> placed{QRectF(QPointF(captionLeft, target.top()), captionSize)};
        p.drawText(placed.front(), Qt::AlignLeft | Qt::AlignTop, kCaption);
        // The ends and the beam first; a label that would cover one placed
        // before it is left out.
        static const int order[] = {0,  90, 180, 30, 60, 120, 150, 10, 20, 40,
                                    50, 70, 80,  100, 110, 130, 140, 160, 170};
        const double gap = RoomFor(fm).gap;
        for (int a : order) {
            const QString text = QStringLiteral("%1°").arg(a);
            const QRectF r = AngleLabelRect(centre, u * R + gap, a, QSizeF(fm.horizontalAdvance(text) + 1, fm.height()));
            if (std::any_of(placed.begin(), placed.end(), [&](const QRectF& o) { return o.intersects(r); }))
                continue;
            placed << r;
            p.drawText(r, Qt::AlignCenter, text);
        }
    }
    for (int w : windSpeeds) {
        // Each point is joined to the one before it; the first step draws a zero-length line from
        // the first point to itself.
        const QVector<QPointF> points = DiagramPoints(table, w);
        p.setPen(pen(colourOf(w)));
        for (int i = 0; i < points.size(); ++i)
            line(p, t, QLineF(points[std::max(i - 1, 0)], points[i]));
    }
    p.restore();
}

int DrawSpeedVsAngleGraph(QPainter& p, const QRectF& graph, const QRectF& scale, const PolarTable* table,
                          int windSpeedKn)
{
    const SpeedVsAngleCurve curve = SpeedVsAngle(table, windSpeedKn);
    const int top = ScaleTop(curve.largest);
    const QTransform t = GraphTransform(graph, 180, top);
    // This transform spans the scale strip 180 by 100, so the labels sit at 80 percent of its
    // height, shifted 10 degrees left of their grid lines.
    const QTransform s = GraphTransform(scale, 180, 100);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // Clipped to the graph, so a segment running above the top cannot spill into the scale strip
    // below.
    p.setClipRect(graph);
    p.setPen(pen(Qt::black));
    for (int x = 30; x <= 180; x += 30)
        line(p, t, QLineF(x, 0, x, top));
    speedGrid(p, t, 180, top);
    p.setPen(pen(colourOf(windSpeedKn)));
    for (const QLineF& l : curve.segments)
        line(p, t, l);
    p.setClipRect(scale);
    for (int a = 30; a <= 150; a += 30)
        label(p, s, a - 10, 80, QStringLiteral("%1°").arg(a));
    p.restore();
    return top;
}

int DrawSpeedVsWindGraph(QPainter& p, const QRectF& graph, const QRectF& scale, const PolarTable* table,
                         float angle)
{
    const SpeedVsWindCurve curve = SpeedVsWind(table, angle);
    // The x axis spans 30 kn of wind.
    const QTransform t = GraphTransform(graph, 30, curve.top);
    const QTransform s = GraphTransform(scale, 30, 100);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setClipRect(scale);
    const std::pair<double, const char*> labels[] = {{0.5, "(Wind)"}, {4.5, "5kn"},   {9.5, "10kn"},
                                                     {14.5, "15kn"},  {19.5, "20kn"}, {24.5, "25kn"}};
    for (const auto& [x, text] : labels)
        label(p, s, x, 80, QString::fromLatin1(text));
    p.setClipRect(graph);
    speedGrid(p, t, 30, curve.top);
    p.setPen(pen(Qt::black));
    for (int x = 5; x <= 25; x += 5)
        line(p, t, QLineF(x, 0, x, curve.top));
    // Each wind speed listed in missingAt gets a red line the full height of the graph, under the
    // black curve drawn after it.
    for (int w : curve.missingAt) {
        p.setPen(pen(QColor(255, 0, 0)));
        line(p, t, QLineF(w, 0, w, curve.top));
    }
    p.setPen(pen(Qt::black));
    for (const QLineF& l : curve.segments)
        line(p, t, l);
    p.restore();
    return curve.top;
}

PolarCanvas::PolarCanvas(ToUser transform, double scaleHeight, QWidget* parent)
    : QWidget(parent), toUser_(std::move(transform)), scaleHeight_(scaleHeight)
{
    setMouseTracking(true);
    setMinimumSize(120, 60);
}

QRectF PolarCanvas::graphRect() const
{
    // The graph takes the top (1 − scaleHeight) of the height and the scale strip the rest; with a
    // height of 200 and scaleHeight 0.1, that is 180 and 20 pixels.
    return QRectF(0, 0, width(), height() * (1.0 - scaleHeight_));
}

QRectF PolarCanvas::scaleRect() const
{
    const QRectF g = graphRect();
    return QRectF(0, g.bottom(), width(), height() - g.height());
}

void PolarCanvas::setDrawing(Draw draw)
{
    draw_ = std::move(draw);
    redraw();
}

void PolarCanvas::redraw()
{
    const qreal dpr = devicePixelRatioF();
    // Sized in device pixels and at least 1 by 1, so a widget of zero size still gets a valid
    // image.
    image_ = QImage((QSizeF(size()) * dpr).toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image_.setDevicePixelRatio(dpr);
    image_.fill(kBoxBackground);
    // With no callback set, only the background is shown.
    if (draw_) {
        QPainter p(&image_);
        p.setFont(font());
        draw_(p, graphRect(), scaleRect());
    }
    update();
}

void PolarCanvas::setCrossHair(std::optional<CrossHair> c)
{
    crossHair_ = c;
    update();
}

QPointF PolarCanvas::toUser(const QPointF& widgetPoint) const
{
    // toUser_ maps user units to widget pixels for the current graph rectangle, so its inverse
    // takes the pointer back to user units; toWidget uses it unchanged.
    return toUser_(graphRect()).inverted().map(widgetPoint);
}

// The graph rectangle in user units, which gives the cross-hair its extents.
QRectF PolarCanvas::userRect() const { return toUser_(graphRect()).inverted().mapRect(graphRect()); }

QPointF PolarCanvas::toWidget(const QPointF& userPoint) const { return toUser_(graphRect()).map(userPoint); }

void PolarCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(QPointF(0, 0), image_);
    if (crossHair_) {
        // The cross-hair is kept in user units and mapped at each paint, so it follows a resize.
        const QTransform t = toUser_(graphRect());
        p.setPen(pen(palette().color(QPalette::WindowText)));
        const CrossHair& c = *crossHair_;
        p.drawLine(t.map(QLineF(c.left, c.at.y(), c.right, c.at.y())));
        p.drawLine(t.map(QLineF(c.at.x(), c.top, c.at.x(), c.bottom)));
    }
}

void PolarCanvas::resizeEvent(QResizeEvent*) { redraw(); }

void PolarCanvas::mouseMoveEvent(QMouseEvent* e)
{
    // Only positions inside the graph rectangle are passed on; the scale strip ignores the
    // pointer.
    if (onMove && graphRect().contains(e->position()))
        onMove(toUser(e->position()));
}

void PolarCanvas::mousePressEvent(QMouseEvent* e)
{
    if (onPress && graphRect().contains(e->position()))
        onPress(toUser(e->position()), e->button());
}

}  // namespace Polars
