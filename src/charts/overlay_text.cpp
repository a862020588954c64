#include "charts/overlay_text.h"

#include "charts/poly_declares.h"

#include <QFontMetrics>
#include <limits>
#include <vector>

namespace ChartOverlays {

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
    const std::optional<QRect> place = ctx.labels.Take(text, places);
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
