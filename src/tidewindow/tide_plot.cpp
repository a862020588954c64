/*
 * Paints the tide picture and the red time line into any QPainter, mapping hours and metres to
 * pixels through the one transform PlotTransform builds from the picture's size and PlotScale.
 * PaintDayPlot draws, in order, the background, the grid, the ticked constituent layers, the tide
 * curve, the draught dots and the sunrise and sunset dashes, so each later layer lies over the
 * earlier ones. PaintTimeLine builds the same transform from the same size and scale, so its line
 * meets the curve at the same time.
 */
#include "tidewindow/tide_plot.h"

#include <QPolygonF>
#include <cmath>

namespace TideWindow {

// Hours 0..24 span the width. Heights map through (y - top) * (height / -span), so top lands on
// pixel 0 and bottom on the height. For example, top 5, bottom -1 and a height of 300 px give 50
// px a metre, and 2 m lands at 150. A span of zero or less gets a y scale of 1 so there is no
// division by zero.
QTransform PlotTransform(const QSizeF& size, const PlotScale& s)
{
    const double span = s.top - s.bottom;
    QTransform t;
    t.scale(size.width() / 24.0, span > 0 ? size.height() / -span : 1.0);
    t.translate(0, -s.top);
    return t;
}

namespace {

// Draws at most `count` points and never more than the curve holds. `shift` moves every height, in
// metres, before it is mapped.
void Polyline(QPainter& p, const QTransform& t, const QVector<TideHtPrediction::CurvePoint>& c, int count,
              double shift = 0)
{
    QPolygonF line;
    for (int k = 0; k < count && k < c.size(); ++k)
        line << t.map(QPointF(c[k].timeH, c[k].valueM + shift));
    p.drawPolyline(line);
}

// Bounded like Polyline, but each point is drawn on its own.
void Dots(QPainter& p, const QTransform& t, const QVector<TideHtPrediction::CurvePoint>& c, int count,
          double shift = 0)
{
    for (int k = 0; k < count && k < c.size(); ++k)
        p.drawPoint(t.map(QPointF(c[k].timeH, c[k].valueM + shift)));
}

}  // namespace

// save and restore keep the pen, font and render hints set here from reaching the caller's
// painter.
void PaintDayPlot(QPainter& p, const QSizeF& size, const TideDay& day, const PlotScale& s, const PlotOptions& o)
{
    p.save();
    p.fillRect(QRectF(QPointF(0, 0), size), o.layersShown ? QColor(192, 192, 192) : Qt::white);
    const QTransform t = PlotTransform(size, s);
    // Only the first curvePointCount points of each curve are drawn.
    const int n = day.curve.curvePointCount;
    p.setRenderHint(QPainter::Antialiasing, true);

    // Grid: hours every three, metres from -1 up to the top.
    p.setPen(QPen(Qt::black, 0));
    // Vertical lines at hours 0, 3, ... 21. Hour 24 is the right edge, so it gets no line.
    for (int h = 0; h <= 21; h += 3)
        p.drawLine(t.map(QPointF(h, s.top)), t.map(QPointF(h, s.bottom)));
    // For example, a top of 4.6 rounds to 5, which gives lines at -1 through 5, with "5M" on the
    // top one. Each label is moved down by the font's ascent so that it sits just under its line.
    const int topMetre = int(std::lround(s.top));
    for (int y = -1; y <= topMetre; ++y) {
        p.drawLine(t.map(QPointF(0, y)), t.map(QPointF(24, y)));
        const QString label = QString::number(y) + (y == topMetre ? QStringLiteral("M") : QString());
        p.drawText(t.map(QPointF(0, y)) + QPointF(2, p.fontMetrics().ascent()), label);
    }

    if (o.layersShown) {
        struct Layer {
            const QVector<TideHtPrediction::CurvePoint>* curve;
            QColor colour;
            bool dots;
        };
        // The order must match PlotOptions::layers (Z0, M2, S2, K1, O1, f4, f6). Z0 and K1 are
        // drawn as 2-pixel dots, the rest as lines.
        const Layer layers[7] = {{&day.curve.z0, QColor(255, 0, 0), true},   {&day.curve.m2, QColor(0, 0, 255), false},
                                 {&day.curve.s2, QColor(255, 0, 0), false},  {&day.curve.k1, Qt::black, true},
                                 {&day.curve.o1, QColor(255, 255, 0), false}, {&day.curve.f4, QColor(0, 255, 0), false},
                                 {&day.curve.f6, QColor(255, 0, 255), false}};
        for (int i = 0; i < 7; ++i) {
            if (!o.layers[i])
                continue;
            p.setPen(QPen(layers[i].colour, layers[i].dots ? 2 : 1));
            if (layers[i].dots)
                Dots(p, t, *layers[i].curve, n);
            else
                Polyline(p, t, *layers[i].curve, n);
        }
    }

    // The tide curve comes after the layers, so it lies over them.
    p.setPen(QPen(Qt::black, 1.5));
    Polyline(p, t, day.curve.tide, n);
    // Only display option 3, and only in the plain view, adds the curve lowered by draught plus
    // clearance, drawn as dots.
    if (o.displayOption == 3 && !o.layersShown) {
        p.setPen(QPen(Qt::black, 1));
        Dots(p, t, day.curve.tide, n, -(o.draughtM + o.clearanceM));
    }

    // Sunrise and sunset: 25 grey dashes from the top edge down.
    if (!o.layersShown) {
        const double span = s.top - s.bottom;
        p.setPen(QPen(QColor(128, 128, 128), 2));
        for (const auto& [time, name] : {std::pair{day.sunrise, QStringLiteral("Sunrise")},
                                         std::pair{day.sunset, QStringLiteral("Sunset")}}) {
            if (!time)
                continue;
            // k runs 0, 2 ... 48, so there are 25 dashes, each 1/50 of the span long with a gap of
            // equal length. Together they run down the whole height.
            for (int k = 0; k <= 48; k += 2)
                p.drawLine(t.map(QPointF(*time, s.top - span * k / 50.0)),
                           t.map(QPointF(*time, s.top - span * (k + 1) / 50.0)));
            // The name starts 1.5 hours before the event, under the top edge.
            p.drawText(t.map(QPointF(*time - 1.5, s.top)) + QPointF(0, p.fontMetrics().ascent()), name);
        }
    }
    p.restore();
}

// Antialiasing is off and x is floored, then 0.5 is added. This puts the 1-pixel pen on a single
// pixel column instead of spreading it across two.
void PaintTimeLine(QPainter& p, const QSizeF& size, const PlotScale& s, double timeH)
{
    const QTransform t = PlotTransform(size, s);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(255, 0, 0), 1));
    const QPointF a = t.map(QPointF(timeH, s.top)), b = t.map(QPointF(timeH, s.bottom));
    const double x = std::floor(a.x());
    p.drawLine(QPointF(x + 0.5, a.y()), QPointF(x + 0.5, b.y()));
    p.restore();
}

}  // namespace TideWindow
