/*
 * Draws the stream-rate day graph. setDay and clearDay store the samples, the scale top and an
 * optional threshold, drop the cursor, and render a background pixmap holding grid, labels,
 * threshold and curve. paintEvent copies that pixmap and adds the cursor line on top. Mouse moves
 * go through ShowStreamAtCursor, which repaints only the strips of the old and new cursor lines
 * and emits cursorMoved in graph units. resizeEvent renders the background again.
 */
#include "streams/ui/diamond_rate_graph.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

const QColor kCurve(255, 0, 0);
const QColor kGrid(128, 128, 128);
const QColor kThreshold(0, 0, 255);

}  // namespace

DiamondRateGraph::DiamondRateGraph(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pctStreamRate"));
    setMouseTracking(true);
    setMinimumSize(409, 129);  // the design's 6,135 x 1,935 twips
    // Every paint covers the whole widget with the background pixmap, so Qt need not erase the
    // widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DiamondRateGraph::setDay(const DiamondReports::DaySteps& steps, int scaleTop, std::optional<float> thresholdKn)
{
    steps_ = steps;
    hasCurve_ = true;
    // The top is held to at least 1, so scale() never divides by zero.
    top_ = std::max(1, scaleTop);
    threshold_ = thresholdKn;
    // A new day drops the cursor, so no line is left at a position that belonged to the previous
    // curve.
    cursorX_.reset();
    renderBackground();
    update();
}

void DiamondRateGraph::clearDay()
{
    steps_ = {};
    hasCurve_ = false;
    top_ = 1;
    threshold_.reset();
    cursorX_.reset();
    renderBackground();
    update();
}

QString DiamondRateGraph::TimeScaleText()
{
    return QStringLiteral(
        "00:00      03:00      06:00       09:00       12:00        15:00         18:00         21:00   TIME");
}

QString DiamondRateGraph::ExplanationText()
{
    return QStringLiteral(
        "This graph displays tidal diamond data in a simplified presentation of rate and direction.\r\n"
        " Linear interpolation is used between rates and tidal stream direction is preserved until "
        "half way between hourly slots whereby it adopts the rate direction of the next slot.\r\n"
        "The graph can often look erratic, always refer to the tidal diamond data.");
}

QTransform DiamondRateGraph::scale() const
{
    // Left 0, top T, right 144, bottom 0.
    const double sx = width() / 144.0;
    // The negative y scale with a height offset turns knots upwards; e.g. height 129 and top 3 put
    // 1 knot at pixel 129 - 43 = 86.
    const double sy = -height() / static_cast<double>(top_);
    return QTransform(sx, 0, 0, sy, 0, height());
}

QPointF DiamondRateGraph::toGraph(QPointF widgetPos) const { return scale().inverted().map(widgetPos); }
QPointF DiamondRateGraph::toWidget(QPointF graphPos) const { return scale().map(graphPos); }

void DiamondRateGraph::renderBackground()
{
    // The pixmap is rendered at the screen's device pixel ratio, so lines and text stay sharp on
    // high-density displays.
    const qreal dpr = devicePixelRatioF();
    background_ = QPixmap(size() * dpr);
    background_.setDevicePixelRatio(dpr);
    background_.fill(Qt::white);
    if (!hasCurve_)
        return;
    QPainter p(&background_);
    const QTransform t = scale();
    auto line = [&](double x1, double y1, double x2, double y2) {
        p.drawLine(t.map(QPointF(x1, y1)), t.map(QPointF(x2, y2)));
    };
    p.setPen(QPen(kGrid, 0));
    // Vertical lines every 18 units, which is 3 hours, from 18 to 126: seven lines in all.
    for (int x = 18; x <= 126; x += 18)
        line(x, 0, x, top_);
    // Horizontal lines at whole knots below the top. Labels go from 0 to top - 1 at x = 1, raised
    // by the font's descent plus one pixel above their lines.
    for (int i = 1; i < top_; ++i)
        line(0, i, 144, i);
    p.setPen(Qt::black);
    const QFontMetrics fm(font());
    for (int i = 0; i < top_; ++i) {
        const QPointF at = t.map(QPointF(1, i));
        p.drawText(QPointF(at.x(), at.y() - fm.descent() - 1), QString::number(i) + QStringLiteral(".0kn."));
    }
    if (threshold_) {
        p.setPen(QPen(kThreshold, 0));
        line(0, *threshold_, 144, *threshold_);
    }
    // Sample k at x = k, its own time.
    p.setPen(QPen(kCurve, 0));
    // Each segment joins sample k to sample k+1, so the last sample is reached only as an end
    // point.
    for (int k = 0; k + 1 < DiamondReports::kDaySamples; ++k)
        line(k, steps_[size_t(k)].Rate, k + 1, steps_[size_t(k + 1)].Rate);
}

void DiamondRateGraph::ShowStreamAtCursor(double x)
{
    if (!hasCurve_ || !std::isfinite(x))
        return;
    // Positions beyond the graph are held to the day, 0 to 144.
    x = std::clamp(x, 0.0, 144.0);
    // With no earlier cursor, -10 places the first repaint strip off the widget, so only the new
    // strip is painted.
    const double oldX = cursorX_ ? toWidget(QPointF(*cursorX_, 0)).x() : -10;
    const double newX = toWidget(QPointF(x, 0)).x();
    cursorX_ = x;
    // Only the strips of the old and the new line are painted again.
    update(QRect(int(oldX) - 2, 0, 5, height()));
    update(QRect(int(newX) - 2, 0, 5, height()));
    emit cursorMoved(x);
}

void DiamondRateGraph::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, background_);
    if (cursorX_) {
        p.setPen(Qt::black);
        const double x = toWidget(QPointF(*cursorX_, 0)).x();
        p.drawLine(QPointF(x, 0), QPointF(x, height()));
    }
}

// Only the x of the pointer in graph units matters; y is dropped.
void DiamondRateGraph::mouseMoveEvent(QMouseEvent* e) { ShowStreamAtCursor(toGraph(e->position()).x()); }

void DiamondRateGraph::resizeEvent(QResizeEvent*) { renderBackground(); }
