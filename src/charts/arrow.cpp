#include "charts/arrow.h"

#include "charts/poly_declares.h"

#include <QPen>
#include <cmath>

namespace ChartOverlays {

namespace {

// Far enough inside the int range for any arrow of a few hundred pixels
// around it.
constexpr double kLimit = 1.0e8;

bool usable(double v) { return std::isfinite(v) && std::fabs(v) < kLimit; }

int px(double v) { return static_cast<int>(std::nearbyint(v)); }

QPoint rounded(double x, double y) { return QPoint(px(x), px(y)); }

}  // namespace

std::vector<QLine> ArrowLines(double x1, double y1, double x2, double y2, const ArrowShape& shape)
{
    std::vector<QLine> lines;
    ArrowLinesInto(x1, y1, x2, y2, shape, lines);
    return lines;
}

void ArrowLinesInto(double x1, double y1, double x2, double y2, const ArrowShape& shape, std::vector<QLine>& lines)
{
    lines.clear();
    if (x1 == x2 && y1 == y2)
        return;
    if (!usable(x1) || !usable(y1) || !usable(x2) || !usable(y2))
        return;
    const double h = usable(shape.headSize) ? shape.headSize : 0.0;
    const double s = usable(shape.markSpacing) ? shape.markSpacing : 0.0;
    const int marks = std::max(0, shape.tailMarks);

    const QPoint start = rounded(x1, y1);
    const QPoint end = rounded(x2, y2);
    lines.emplace_back(start, end);

    const double length = std::hypot(x2 - x1, y2 - y1);
    const double ux = (x2 - x1) / length;
    const double uy = (y2 - y1) / length;
    // The marks stand one spacing apart; a single mark sits at the start.
    const double stepX = marks > 1 ? ux * s : 0.0;
    const double stepY = marks > 1 ? uy * s : 0.0;
    // The reversed direction turned 45 degrees either way, h x sqrt(2) long.
    const double sides[2][2] = {{(-ux - uy) * h, (ux - uy) * h}, {(uy - ux) * h, (-ux - uy) * h}};
    for (const auto& side : sides) {
        if (shape.drawHead)
            lines.emplace_back(end, rounded(end.x() + side[0], end.y() + side[1]));
        for (int k = 0; k < marks; ++k) {
            const double tx = start.x() + k * stepX;
            const double ty = start.y() + k * stepY;
            lines.emplace_back(rounded(tx, ty), rounded(tx + side[0], ty + side[1]));
        }
    }
}

void DrawArrow(QPainter& dc, double x1, double y1, double x2, double y2, const ArrowShape& shape,
               const QColor& colour, int width)
{
    const std::vector<QLine> lines = ArrowLines(x1, y1, x2, y2, shape);
    if (lines.empty())
        return;
    const QPen before = dc.pen();
    // Flat ends: the head's point and the barbs end where they are placed.
    QPen pen(colour, width >= 2 && width <= 5 ? width : 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    dc.setPen(pen);
    for (const QLine& l : lines) {
        if (l.p1() != l.p2())
            dc.drawLine(l);
    }
    dc.setPen(before);
}

void DrawArrow(QPainter& dc, double x1, double y1, double x2, double y2, const ArrowShape& shape, uint32_t colour,
               int width)
{
    DrawArrow(dc, x1, y1, x2, y2, shape, PolyDeclares::FromColourValue(colour), width);
}

}  // namespace ChartOverlays
