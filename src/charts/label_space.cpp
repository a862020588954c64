#include "charts/label_space.h"

#include <algorithm>

namespace ChartOverlays {

namespace {

// The bits first .. last (inclusive) of a word.
uint64_t bitsFromTo(int first, int last)
{
    const uint64_t upTo = last >= 63 ? ~uint64_t(0) : (uint64_t(1) << (last + 1)) - 1;
    return upTo & (~uint64_t(0) << first);
}

}  // namespace

LabelSpace::LabelSpace(const QRect& bounds) : bounds_(bounds)
{
    if (!bounds_.isEmpty()) {
        wordsPerRow_ = (bounds_.width() + 63) / 64;
        taken_.assign(size_t(wordsPerRow_) * size_t(bounds_.height()), 0);
    }
}

bool LabelSpace::IsFree(const QRect& rect) const
{
    if (rect.isEmpty() || !bounds_.contains(rect))
        return false;
    const int c0 = rect.left() - bounds_.left(), c1 = rect.right() - bounds_.left();
    const int w0 = c0 >> 6, w1 = c1 >> 6;
    for (int y = rect.top() - bounds_.top(); y <= rect.bottom() - bounds_.top(); ++y) {
        const uint64_t* row = taken_.data() + size_t(y) * size_t(wordsPerRow_);
        for (int w = w0; w <= w1; ++w) {
            const uint64_t mask = bitsFromTo(w == w0 ? c0 & 63 : 0, w == w1 ? c1 & 63 : 63);
            if (row[w] & mask)
                return false;
        }
    }
    return true;
}

void LabelSpace::occupy(const QRect& rect)
{
    // Only the pixels inside the bounds are kept: no label lies beyond.
    const QRect inside = rect & bounds_;
    if (inside.isEmpty())
        return;
    const int c0 = inside.left() - bounds_.left(), c1 = inside.right() - bounds_.left();
    const int w0 = c0 >> 6, w1 = c1 >> 6;
    for (int y = inside.top() - bounds_.top(); y <= inside.bottom() - bounds_.top(); ++y) {
        uint64_t* row = taken_.data() + size_t(y) * size_t(wordsPerRow_);
        for (int w = w0; w <= w1; ++w)
            row[w] |= bitsFromTo(w == w0 ? c0 & 63 : 0, w == w1 ? c1 & 63 : 63);
    }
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

void PlacesRoundSymbol(QPoint own, QSize size, QPoint mark, const std::optional<QPoint>& tip, const QRect& box,
                       std::vector<QRect>& places)
{
    constexpr int kGap = 3;
    constexpr int kClear = 2 + kGap;  // past a mark 5 pixels across
    const int w = size.width(), h = size.height();
    places.clear();
    places.emplace_back(own, size);
    auto round = [&](QPoint c) {
        places.emplace_back(c.x() + kClear, c.y() - h / 2, w, h);          // right
        places.emplace_back(c.x() - kClear - w, c.y() - h / 2, w, h);      // left
        places.emplace_back(c.x() - w / 2, c.y() - kClear - h, w, h);      // above
        places.emplace_back(c.x() - w / 2, c.y() + kClear, w, h);          // below
        places.emplace_back(c.x() + kClear, c.y() + kClear, w, h);         // below right
        places.emplace_back(c.x() + kClear, c.y() - kClear - h, w, h);     // above right
        places.emplace_back(c.x() - kClear - w, c.y() + kClear, w, h);     // below left
        places.emplace_back(c.x() - kClear - w, c.y() - kClear - h, w, h); // above left
    };
    round(mark);
    if (tip)
        round(*tip);
    const QPoint c = box.center();
    const int sideTop = c.y() - h / 2;
    places.emplace_back(box.right() + 1 + kGap, sideTop, w, h);
    places.emplace_back(box.left() - kGap - w, sideTop, w, h);
    places.emplace_back(c.x() - w / 2, box.top() - kGap - h, w, h);
    places.emplace_back(c.x() - w / 2, box.bottom() + 1 + kGap, w, h);
}

}  // namespace ChartOverlays
