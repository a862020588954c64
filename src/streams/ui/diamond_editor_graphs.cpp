/*
 * Gives the diamond editor's hour-graph scale and draws SlotRateGraph. setRates or clearRates
 * store the curve and its top, then render a white pixmap at the widget's size; paintEvent only
 * copies that pixmap, and resizeEvent renders it again at the new size. So any change to the data
 * must go through redrawPixmap before update, or the old picture stays on screen.
 */
#include "streams/ui/diamond_editor_graphs.h"

#include "core/number_patterns.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace DiamondGraphs {

float SlotScaleTop(const Diamond& d)
{
    // Starts below any real rate, so a diamond with no finite spring rate ends at max(-999, 0) + 1
    // = 1; e.g. a largest rate of 2.4 gives a top of 3.4.
    float largest = -999;
    for (int k = 0; k < kDiamondHours; ++k)
        if (std::isfinite(d.SpringRate(k)))
            largest = std::max(largest, d.SpringRate(k));
    return std::max(largest, 0.0f) + 1.0f;
}

}  // namespace DiamondGraphs

namespace {

const QColor kCurve(255, 0, 0);
const QColor kGrid(128, 128, 128);

// Draws "<i>.0kn." just above the line y = i (in graph units).
void RateLabel(QPainter& p, const QTransform& t, double x, int i)
{
    const QPointF at = t.map(QPointF(x, i));
    p.setPen(Qt::black);
    p.drawText(QPointF(at.x() + 2, at.y() - 3), CMQuorvel1::FormatTenths(static_cast<float>(i)) + QStringLiteral("kn."));
}

// Scales x by width/right and y by -height/top after moving the origin to the bottom edge, so y
// grows upwards; e.g. width 300 and right 14 give about 21.4 pixels per hour.
QTransform Scale(const QSize& size, double right, double top)
{
    // Graph units: x from 0 (left) to `right`, y from 0 (bottom) to `top`.
    QTransform t;
    t.translate(0, size.height());
    t.scale(size.width() / right, -size.height() / top);
    return t;
}

}  // namespace

SlotRateGraph::SlotRateGraph(QWidget* parent) : QWidget(parent) { setMinimumSize(300, 110); }

void SlotRateGraph::setRates(const std::array<float, 14>& rates, float top)
{
    rates_ = rates;
    // A zero, negative or non-finite top falls back to 1, so Scale never divides by zero or by
    // NaN.
    top_ = top > 0 && std::isfinite(top) ? top : 1.0f;
    hasCurve_ = true;
    redrawPixmap();
    update();
}

void SlotRateGraph::clearRates()
{
    rates_ = {};
    top_ = 1;
    hasCurve_ = false;
    redrawPixmap();
    update();
}

void SlotRateGraph::redrawPixmap()
{
    // An empty widget size would make a null pixmap that cannot be filled or painted, so a 1x1
    // pixmap is used until the first real resize.
    picture_ = QPixmap(size().isEmpty() ? QSize(1, 1) : size());
    picture_.fill(Qt::white);
    if (!hasCurve_)
        return;
    QPainter p(&picture_);
    p.setRenderHint(QPainter::Antialiasing);
    const QTransform t = Scale(size(), 14.0, top_);
    p.setPen(QPen(kCurve, 1.5));
    // Joins hour k to hour k+1 for k = 1..12, so the curve uses rates_[1] to rates_[13] and never
    // reads rates_[0].
    for (int k = 1; k < 13; ++k)
        p.drawLine(t.map(QLineF(k, rates_[k], k + 1, rates_[k + 1])));
    p.setPen(QPen(kGrid, 1));
    for (int k = 1; k <= 13; ++k)
        p.drawLine(t.map(QLineF(k, 0, k, top_)));
    // Grid lines go at each whole knot up to the rounded top, and labels stop one short of it;
    // e.g. top 3.4 gives n = 3, lines at 1, 2 and 3, and labels 1.0 and 2.0.
    const int n = static_cast<int>(std::nearbyint(top_));
    for (int y = 1; y <= n; ++y)
        p.drawLine(t.map(QLineF(0, y, 14, y)));
    for (int i = 1; i < n; ++i)
        RateLabel(p, t, 0, i);
}

void SlotRateGraph::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, picture_);
}

void SlotRateGraph::resizeEvent(QResizeEvent*) { redrawPixmap(); }
