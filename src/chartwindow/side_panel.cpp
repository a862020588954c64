/*
 * Paints up to three read-out lines at the top of the panel and signals each pointer move over it.
 * Mouse tracking lets moves arrive without a pressed button.
 */
#include "chartwindow/side_panel.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kLeftPx = 2;
constexpr int kLineTopsPx[] = {20, 35, 50};
// Small enough for three lines 15 pixels apart.
constexpr int kFontPixelSize = 12;
}  // namespace

ChartSidePanel::ChartSidePanel(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
}

void ChartSidePanel::setReadoutLines(const QStringList& lines)
{
    if (lines == lines_)
        return;
    lines_ = lines;
    // Only the read-out strip at the top is repainted, not the whole panel.
    update(0, 0, width(), kReadoutHeight);
}

void ChartSidePanel::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    QFont f = font();
    f.setPixelSize(kFontPixelSize);
    p.setFont(f);
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics fm(f);
    const int count = std::min<int>(lines_.size(), std::size(kLineTopsPx));
    for (int i = 0; i < count; ++i)
        p.drawText(kLeftPx, kLineTopsPx[i] + fm.ascent(), lines_[i]);
}

void ChartSidePanel::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    emit pointerMoved();
}
