#include "charts/label_space.h"

namespace ChartOverlays {

bool LabelSpace::IsFree(const QRect& rect) const
{
    if (rect.isEmpty() || !bounds_.contains(rect))
        return false;
    for (const PlacedLabel& p : placed_) {
        if (p.rect.intersects(rect))
            return false;
    }
    return true;
}

std::optional<QRect> LabelSpace::Take(const QString& text, const std::vector<QRect>& places)
{
    for (const QRect& r : places) {
        if (IsFree(r)) {
            placed_.push_back({r, text});
            return r;
        }
    }
    return std::nullopt;
}

}  // namespace ChartOverlays
