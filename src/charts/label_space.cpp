#include "charts/label_space.h"

#include <algorithm>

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
                if (taken_[static_cast<size_t>(i)].intersects(rect))
                    return false;
    return true;
}

void LabelSpace::occupy(const QRect& rect)
{
    // Only the cells inside the bounds learn of it: no label lies beyond.
    const QRect inside = rect & bounds_;
    if (inside.isEmpty())
        return;
    const int index = static_cast<int>(taken_.size());
    taken_.push_back(rect);
    const int c0 = (inside.left() - bounds_.left()) / kCellPx, c1 = (inside.right() - bounds_.left()) / kCellPx;
    const int r0 = (inside.top() - bounds_.top()) / kCellPx, r1 = (inside.bottom() - bounds_.top()) / kCellPx;
    for (int row = r0; row <= r1; ++row)
        for (int c = c0; c <= c1; ++c)
            cells_[static_cast<size_t>(row) * cellCols() + c].push_back(index);
}

bool LabelSpace::TakeIfFree(const QString& text, const QRect& rect)
{
    if (!IsFree(rect))
        return false;
    placed_.push_back({rect, text});
    occupy(rect);
    return true;
}

void LabelSpace::Put(const QString& text, const QRect& rect)
{
    if (rect.isEmpty())
        return;
    placed_.push_back({rect, text});
    occupy(rect);
}

std::optional<QRect> LabelSpace::Take(const QString& text, const std::vector<QRect>& places)
{
    for (const QRect& r : places) {
        if (TakeIfFree(text, r))
            return r;
    }
    return std::nullopt;
}

void LabelSpace::Block(const QRect& rect)
{
    if (rect.isEmpty())
        return;
    blocked_.push_back(rect);
    occupy(rect);
}

}  // namespace ChartOverlays
