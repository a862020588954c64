#include "streams/ui/diamond_editor_graphs.h"

#include "core/number_patterns.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace DiamondGraphs {
namespace {

// Rounding to whole numbers of the graph scales: halves to the even neighbour.
int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

int DayScaleTop(const std::array<DiamondStep, kDiamondStepCount>& samples)
{
    float largest = -99;
    for (int k = 1; k < kDiamondStepCount; ++k)
        if (std::isfinite(samples[k].Rate))
            largest = std::max(largest, samples[k].Rate);
    return std::max(1, RoundHalfEven(largest) + 1);
}

float SlotScaleTop(const Diamond& d)
{
    float largest = -999;
    for (int k = 0; k < kDiamondHours; ++k)
        if (std::isfinite(d.SpringRate(k)))
            largest = std::max(largest, d.SpringRate(k));
    return std::max(largest, 0.0f) + 1.0f;
}

CursorReading ReadingAt(double x)
{
    x = std::clamp(x, 0.0, 144.0);
    const int minutes = static_cast<int>(std::lround(x * 10.0));
    CursorReading r;
    r.timeText = QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
    r.sample = std::clamp(RoundHalfEven(x) + 1, 1, kDiamondStepCount - 1);
    return r;
}

QString ReadOutText(const CursorReading& r, const DiamondStep& s)
{
    return QStringLiteral("Time: ") + r.timeText + QStringLiteral("     Rate: ") + CMQuorvel1::FormatTenths(s.Rate) +
           QStringLiteral("Kn.    Dir: ") + CMQuorvel1::FormatBearing(s.Direction) + QStringLiteral(" \u00b0T");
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

QTransform Scale(const QSize& size, double right, double top)
{
    // Graph units: x from 0 (left) to `right`, y from 0 (bottom) to `top`.
    QTransform t;
    t.translate(0, size.height());
    t.scale(size.width() / right, -size.height() / top);
    return t;
}

}  // namespace

DayRateGraph::DayRateGraph(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setObjectName(QStringLiteral("pctStreamRate"));
    setMinimumSize(300, 110);
}

void DayRateGraph::setSamples(const std::array<DiamondStep, kDiamondStepCount>& samples)
{
    samples_ = samples;
    hasCurve_ = true;
    top_ = DiamondGraphs::DayScaleTop(samples_);
    cursorX_.reset();
    redrawPixmap();
    update();
}

void DayRateGraph::clearSamples()
{
    samples_ = {};
    hasCurve_ = false;
    top_ = 1;
    cursorX_.reset();
    redrawPixmap();
    update();
}

QTransform DayRateGraph::toWidget() const { return Scale(size(), 144.0, top_); }

void DayRateGraph::redrawPixmap()
{
    picture_ = QPixmap(size().isEmpty() ? QSize(1, 1) : size());
    picture_.fill(Qt::white);
    if (!hasCurve_)
        return;
    QPainter p(&picture_);
    p.setRenderHint(QPainter::Antialiasing);
    const QTransform t = toWidget();
    p.setPen(QPen(kGrid, 1));
    for (int x = 18; x <= 126; x += 18)
        p.drawLine(t.map(QLineF(x, 0, x, top_)));
    for (int y = 1; y < top_; ++y)
        p.drawLine(t.map(QLineF(0, y, 144, y)));
    // Sample k was computed at (k - 1) x 10 minutes and is drawn there.
    p.setPen(QPen(kCurve, 1.5));
    for (int k = 1; k < kDiamondStepCount - 1; ++k)
        p.drawLine(t.map(QLineF(k - 1, samples_[k].Rate, k, samples_[k + 1].Rate)));
    for (int i = 0; i < top_; ++i)
        RateLabel(p, t, 1, i);
}

void DayRateGraph::ShowStreamAtCursor(double x)
{
    if (!hasCurve_)
        return;
    cursorX_ = std::clamp(x, 0.0, 144.0);
    const DiamondGraphs::CursorReading r = DiamondGraphs::ReadingAt(*cursorX_);
    if (onReadOut)
        onReadOut(DiamondGraphs::ReadOutText(r, samples_[r.sample]));
    update();
}

void DayRateGraph::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, picture_);
    if (cursorX_) {
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(toWidget().map(QLineF(*cursorX_, 0, *cursorX_, top_)));
    }
}

void DayRateGraph::resizeEvent(QResizeEvent*) { redrawPixmap(); }

void DayRateGraph::mouseMoveEvent(QMouseEvent* e)
{
    bool invertible = false;
    const QTransform back = toWidget().inverted(&invertible);
    if (invertible)
        ShowStreamAtCursor(back.map(e->position()).x());
}

SlotRateGraph::SlotRateGraph(QWidget* parent) : QWidget(parent) { setMinimumSize(300, 110); }

void SlotRateGraph::setRates(const std::array<float, 14>& rates, float top)
{
    rates_ = rates;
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
    picture_ = QPixmap(size().isEmpty() ? QSize(1, 1) : size());
    picture_.fill(Qt::white);
    if (!hasCurve_)
        return;
    QPainter p(&picture_);
    p.setRenderHint(QPainter::Antialiasing);
    const QTransform t = Scale(size(), 14.0, top_);
    p.setPen(QPen(kCurve, 1.5));
    for (int k = 1; k < 13; ++k)
        p.drawLine(t.map(QLineF(k, rates_[k], k + 1, rates_[k + 1])));
    p.setPen(QPen(kGrid, 1));
    for (int k = 1; k <= 13; ++k)
        p.drawLine(t.map(QLineF(k, 0, k, top_)));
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
