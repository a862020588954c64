#include "polars/ui/polar_drawing.h"

#include "core/angles.h"
#include "polars/polar_plot.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace Polars {

namespace {

QPen pen(const QColor& c)
{
    QPen p(c);
    p.setWidth(1);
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

QTransform DiagramTransform(const QRectF& target)
{
    const double u = std::min(target.height() / 200.0, target.width() / kDiagramWidth);
    return QTransform(u, 0, 0, u, target.left(), target.center().y());
}

QTransform GraphTransform(const QRectF& target, double right, double top)
{
    return QTransform(target.width() / right, 0, 0, -target.height() / top, target.left(), target.bottom());
}

void DrawPolarDiagram(QPainter& p, const QRectF& target, const PolarTable* table, const QVector<int>& windSpeeds)
{
    const QTransform t = DiagramTransform(target);
    p.save();
    p.setClipRect(target);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(pen(Qt::black));
    p.setBrush(Qt::NoBrush);
    // 19 radial lines 10 kn long and 11 rings 1 kn apart.
    for (int a = 0; a <= 180; a += 10) {
        const double r = Angles::DegToRad(a);
        line(p, t, QLineF(0, 0, 100 * std::sin(r), -100 * std::cos(r)));
    }
    for (int r = 0; r <= 100; r += 10) {
        const QPointF c = t.map(QPointF(0, 0));
        const double pr = t.m11() * r;
        p.drawEllipse(c, pr, pr);
    }
    struct Label {
        const char* text;
        int x, y;
    };
    static const Label labels[] = {{"30°", 51, -92},  {"40°", 66, -81},  {"50°", 77, -69},  {"60°", 88, -54},
                                   {"70°", 95, -39},  {"80°", 99, -21},  {"90°", 102, -4},  {"100°", 99, 17},
                                   {"110°", 95, 35},  {"120°", 88, 50},  {"130°", 77, 65},  {"140°", 66, 77},
                                   {"150°", 51, 88},  {"160°", 34, 95},  {"True Wind Angle", 61, -95}};
    for (const Label& l : labels)
        label(p, t, l.x, l.y, QString::fromUtf8(l.text));
    for (int w : windSpeeds) {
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
    const QTransform s = GraphTransform(scale, 180, 100);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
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
    image_ = QImage((QSizeF(size()) * dpr).toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image_.setDevicePixelRatio(dpr);
    image_.fill(kBoxBackground);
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
    return toUser_(graphRect()).inverted().map(widgetPoint);
}

QPointF PolarCanvas::toWidget(const QPointF& userPoint) const { return toUser_(graphRect()).map(userPoint); }

void PolarCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(QPointF(0, 0), image_);
    if (crossHair_) {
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
    if (onMove && graphRect().contains(e->position()))
        onMove(toUser(e->position()));
}

void PolarCanvas::mousePressEvent(QMouseEvent* e)
{
    if (onPress && graphRect().contains(e->position()))
        onPress(toUser(e->position()), e->button());
}

}  // namespace Polars
