#include "charts/overlay_text.h"

#include "charts/poly_declares.h"

#include <QFontMetrics>
#include <limits>
#include <vector>

namespace ChartOverlays {

namespace {

// `r` moved the least that puts it inside `bounds` (its left and top edges
// inside when it is the larger).
QRect MovedInside(QRect r, const QRect& bounds)
{
    if (r.right() > bounds.right())
        r.moveRight(bounds.right());
    if (r.bottom() > bounds.bottom())
        r.moveBottom(bounds.bottom());
    if (r.left() < bounds.left())
        r.moveLeft(bounds.left());
    if (r.top() < bounds.top())
        r.moveTop(bounds.top());
    return r;
}

// The places of an InsideChart read-out after its own four: each of those
// moved inside the chart, then, a line at a time up to four lines above and
// below, to the right and to the left of its point, each moved inside.
std::vector<QRect> PlacesInsideChart(const std::vector<QRect>& own, const QRect& bounds)
{
    std::vector<QRect> places;
    for (const QRect& r : own)
        places.push_back(MovedInside(r, bounds));
    const int h = own.front().height();
    for (int lines = 1; lines <= 4; ++lines)
        for (const int dy : {-lines * h, lines * h})
            for (const QRect& r : {own[0], own[1]})
                places.push_back(MovedInside(r.translated(0, dy), bounds));
    return places;
}

}  // namespace

bool WriteLabel(PaintContext& ctx, const QString& text, QPoint topLeft, int height, uint32_t colour, LabelRule rule,
                int clearance)
{
    if (text.isEmpty())
        return false;
    PolyDeclares::SelectNewFont(ctx.dc, QStringLiteral("Arial"), static_cast<int16_t>(height));
    const QFontMetrics fm(ctx.dc.font());
    const QSize size(fm.horizontalAdvance(text), fm.height());
    const int w = size.width(), h = size.height(), c = clearance;
    const QRect own(topLeft + QPoint(c, c), size);
    const std::vector<QRect> places = {own, own.translated(-w - 2 * c, 0), own.translated(0, -h - 2 * c),
                                       own.translated(-w - 2 * c, -h - 2 * c)};
    std::optional<QRect> place = ctx.labels.Take(text, places);
    const QRect& bounds = ctx.labels.Bounds();
    // A read-out whose point lies off the chart on screen is not pulled in:
    // its corner is beside the point, within a line of the chart's edges.
    if (!place && rule == LabelRule::InsideChart && bounds.adjusted(-h, -h, h, h).contains(topLeft)) {
        place = ctx.labels.Take(text, PlacesInsideChart(places, bounds));
        if (!place) {
            place = MovedInside(own, bounds);
            ctx.labels.Put(text, *place);
        }
    }
    QRect at = own;
    if (place) {
        at = *place;
    } else if (rule == LabelRule::Placed) {
        return false;
    } else if (!own.intersects(ctx.labels.Bounds())) {
        // Nothing of it on the chart (and no screen point far off the view
        // reaches the 16-bit text position).
        return false;
    }
    constexpr int kMax = std::numeric_limits<int16_t>::max();
    if (std::abs(at.x()) > kMax || std::abs(at.y()) > kMax)
        return false;
    PolyDeclares::DrawText(text, static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y()), ctx.dc, colour, 0,
                           false);
    return true;
}

}  // namespace ChartOverlays
