#include "charts/label_space.h"

namespace ChartOverlays {

LabelSpace::LabelSpace(const QRect& bounds) : bounds_(bounds)
{
    if (!bounds_.isEmpty())
        cells_.resize(static_cast<size_t>(cellCols()) * cellRows());
}

bool LabelSpace::IsFree(const QRect& rect) const
{
    if (rect.isEmpty() || !bounds_.contains(rect))
        return false;
    const int c0 = (rect.left() - bounds_.left()) / kCellPx, c1 = (rect.right() - bounds_.left()) / kCellPx;
    const int r0 = (rect.top() - bounds_.top()) / kCellPx, r1 = (rect.bottom() - bounds_.top()) / kCellPx;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            for (int i : cells_[static_cast<size_t>(r) * cellCols() + c])
                if (placed_[i].rect.intersects(rect))
                    return false;
    return true;
}

std::optional<QRect> LabelSpace::Take(const QString& text, const std::vector<QRect>& places)
{
    for (const QRect& r : places) {
        if (IsFree(r)) {
            // A free place lies inside the bounds: each cell it covers
            // learns of it.
            const int index = static_cast<int>(placed_.size());
            placed_.push_back({r, text});
            const int c0 = (r.left() - bounds_.left()) / kCellPx, c1 = (r.right() - bounds_.left()) / kCellPx;
            const int r0 = (r.top() - bounds_.top()) / kCellPx, r1 = (r.bottom() - bounds_.top()) / kCellPx;
            for (int row = r0; row <= r1; ++row)
                for (int c = c0; c <= c1; ++c)
                    cells_[static_cast<size_t>(row) * cellCols() + c].push_back(index);
            return r;
        }
    }
    return std::nullopt;
}

}  // namespace ChartOverlays
