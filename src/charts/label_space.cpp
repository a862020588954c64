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

uint64_t* LabelSpaceMemory::words(size_t count)
{
    if (count > count_) {
        // Zeroed, so every page is in place before the first band is used.
        words_ = std::make_unique<uint64_t[]>(count);
        count_ = count;
    }
    return words_.get();
}

LabelSpace::LabelSpace(const QRect& bounds, LabelSpaceMemory* memory) : bounds_(bounds)
{
    if (!bounds_.isEmpty()) {
        wordsPerRow_ = (bounds_.width() + 63) / 64;
        const size_t words = size_t(wordsPerRow_) * size_t(bounds_.height());
        const size_t bands = size_t(((bounds_.height() - 1) >> kBandShift) + 1);
        // Left as they come: a band is cleared when it is first marked.
        uint64_t* block = nullptr;
        if (memory) {
            block = memory->words(2 * words);
        } else {
            storage_ = std::make_unique_for_overwrite<uint64_t[]>(2 * words);
            block = storage_.get();
        }
        taken_.words = block;
        takenOrReserved_.words = block + words;
        for (Bits* bits : {&taken_, &takenOrReserved_})
            bits->ready.assign(bands, 0);
    }
}

bool LabelSpace::inside(const QRect& rect) const
{
    // QRect::contains for a rectangle that is not empty, without the call.
    return rect.left() >= bounds_.left() && rect.right() <= bounds_.right() && rect.top() >= bounds_.top() &&
           rect.bottom() <= bounds_.bottom();
}

bool LabelSpace::clear(const Bits& bits, const QRect& rect) const
{
    const int c0 = rect.left() - bounds_.left(), c1 = rect.right() - bounds_.left();
    const int w0 = c0 >> 6, w1 = c1 >> 6;
    const int y1 = rect.bottom() - bounds_.top();
    // A narrow place lies in one word of every row: one mask for all.
    const uint64_t only = bitsFromTo(c0 & 63, c1 & 63);
    const uint64_t first = bitsFromTo(c0 & 63, 63), last = bitsFromTo(0, c1 & 63);
    for (int y = rect.top() - bounds_.top(); y <= y1;) {
        const int band = y >> kBandShift;
        const int bandLast = std::min(y1, ((band + 1) << kBandShift) - 1);
        if (!bits.ready[size_t(band)]) {
            y = bandLast + 1;
            continue;
        }
        const uint64_t* row = bits.words + size_t(y) * size_t(wordsPerRow_);
        for (; y <= bandLast; ++y, row += wordsPerRow_) {
            if (w0 == w1) {
                if (row[w0] & only)
                    return false;
                continue;
            }
            if ((row[w0] & first) || (row[w1] & last))
                return false;
            for (int w = w0 + 1; w < w1; ++w)
                if (row[w])
                    return false;
        }
    }
    return true;
}

bool LabelSpace::IsFree(const QRect& rect, bool clearOfReserved) const
{
    if (rect.isEmpty() || !inside(rect))
        return false;
    return clear(clearOfReserved ? takenOrReserved_ : taken_, rect);
}

void LabelSpace::occupy(Bits& bits, const QRect& rect)
{
    // Only the pixels inside the bounds are kept: no label lies beyond. (A
    // rectangle that is not empty, met thousands of times a repaint: its
    // part inside the bounds without QRect's call.)
    const int left = std::max(rect.left(), bounds_.left()), right = std::min(rect.right(), bounds_.right());
    const int top = std::max(rect.top(), bounds_.top()), bottom = std::min(rect.bottom(), bounds_.bottom());
    if (left > right || top > bottom)
        return;
    const int c0 = left - bounds_.left(), c1 = right - bounds_.left();
    const int w0 = c0 >> 6, w1 = c1 >> 6;
    const int y0 = top - bounds_.top(), y1 = bottom - bounds_.top();
    const int rows = bounds_.height();
    for (int band = y0 >> kBandShift; band <= y1 >> kBandShift; ++band) {
        if (bits.ready[size_t(band)])
            continue;
        const int first = band << kBandShift, end = std::min(rows, (band + 1) << kBandShift);
        std::fill_n(bits.words + size_t(first) * size_t(wordsPerRow_), size_t(end - first) * size_t(wordsPerRow_),
                    uint64_t(0));
        bits.ready[size_t(band)] = 1;
    }
    // The same masks on every row: a repaint marks thousands of boxes.
    if (w0 == w1) {
        const uint64_t only = bitsFromTo(c0 & 63, c1 & 63);
        for (int y = y0; y <= y1; ++y)
            bits.words[size_t(y) * size_t(wordsPerRow_) + size_t(w0)] |= only;
        return;
    }
    const uint64_t first = bitsFromTo(c0 & 63, 63), last = bitsFromTo(0, c1 & 63);
    for (int y = y0; y <= y1; ++y) {
        uint64_t* row = bits.words + size_t(y) * size_t(wordsPerRow_);
        row[w0] |= first;
        for (int w = w0 + 1; w < w1; ++w)
            row[w] = ~uint64_t(0);
        row[w1] |= last;
    }
}

void LabelSpace::take(const QRect& rect)
{
    occupy(taken_, rect);
    occupy(takenOrReserved_, rect);
}

bool LabelSpace::TakeIfFree(const QString& text, const QRect& rect, bool clearOfReserved)
{
    if (!IsFree(rect, clearOfReserved))
        return false;
    placed_.push_back({rect, text});
    take(rect);
    return true;
}

void LabelSpace::Put(const QString& text, const QRect& rect)
{
    if (rect.isEmpty())
        return;
    placed_.push_back({rect, text});
    take(rect);
}

std::optional<QRect> LabelSpace::Take(const QString& text, const std::vector<QRect>& places, bool clearOfReserved)
{
    for (const QRect& r : places) {
        if (TakeIfFree(text, r, clearOfReserved))
            return r;
    }
    return std::nullopt;
}

void LabelSpace::Block(const QRect& rect)
{
    if (rect.isEmpty())
        return;
    blocked_.push_back(rect);
    take(rect);
}

void LabelSpace::Reserve(const QRect& rect)
{
    if (rect.isEmpty())
        return;
    blocked_.push_back(rect);
    occupy(takenOrReserved_, rect);
}

void LabelSpace::BlockReserved(const QRect& rect)
{
    if (rect.isEmpty())
        return;
    blocked_.push_back(rect);
    occupy(taken_, rect);
}

void FreeColumns::Look(const LabelSpace& space, int height, bool clearOfReserved)
{
    bounds_ = space.bounds_;
    height_ = height;
    wordsPerRow_ = space.wordsPerRow_;
    rows_ = height >= 1 && !bounds_.isEmpty() ? std::max(0, bounds_.height() - height + 1) : 0;
    if (rows_ == 0) {
        free_.clear();
        return;
    }
    const LabelSpace::Bits& bits = clearOfReserved ? space.takenOrReserved_ : space.taken_;
    const size_t w = size_t(wordsPerRow_);
    free_.resize(w * size_t(bounds_.height()));
    // The taken bits, a band never marked as none.
    for (int y = 0; y < bounds_.height(); ++y) {
        uint64_t* row = free_.data() + size_t(y) * w;
        if (bits.ready[size_t(y >> LabelSpace::kBandShift)])
            std::copy_n(bits.words + size_t(y) * w, w, row);
        else
            std::fill_n(row, w, uint64_t(0));
    }
    // Row y becomes the bits taken in rows y .. y + span - 1, the span
    // doubling to the largest power of two not above the height; then two
    // such spans, overlapping, cover the height. Each row reads only rows
    // below it, so the rows are worked in place from the top.
    int span = 1;
    uint64_t* rowsTaken = free_.data();
    const int total = bounds_.height();
    for (; span * 2 <= height; span *= 2)
        for (int y = 0; y + span < total; ++y)
            for (size_t i = 0; i < w; ++i)
                rowsTaken[size_t(y) * w + i] |= rowsTaken[size_t(y + span) * w + i];
    const int rest = height - span;
    for (int y = 0; y < rows_; ++y)
        for (size_t i = 0; i < w; ++i)
            rowsTaken[size_t(y) * w + i] = ~(rowsTaken[size_t(y) * w + i] | rowsTaken[size_t(y + rest) * w + i]);
}

bool FreeColumns::freeAcrossWords(const uint64_t* row, int c0, int c1)
{
    const int w0 = c0 >> 6, w1 = c1 >> 6;
    const uint64_t first = bitsFromTo(c0 & 63, 63), last = bitsFromTo(0, c1 & 63);
    if ((row[w0] & first) != first || (row[w1] & last) != last)
        return false;
    for (int w = w0 + 1; w < w1; ++w)
        if (row[w] != ~uint64_t(0))
            return false;
    return true;
}

namespace {

constexpr int kGap = 3;
constexpr int kClear = 2 + kGap;  // past a mark 5 pixels across

// The eight places round a point `c` for a label `w` x `h`, into `places`.
inline QRect* PlacesRound(QPoint c, int w, int h, QRect* places)
{
    const int right = c.x() + kClear, left = c.x() - kClear - w, middle = c.x() - w / 2;
    const int above = c.y() - kClear - h, below = c.y() + kClear, beside = c.y() - h / 2;
    places[0] = QRect(right, beside, w, h);   // right
    places[1] = QRect(left, beside, w, h);    // left
    places[2] = QRect(middle, above, w, h);   // above
    places[3] = QRect(middle, below, w, h);   // below
    places[4] = QRect(right, below, w, h);    // below right
    places[5] = QRect(right, above, w, h);    // above right
    places[6] = QRect(left, below, w, h);     // below left
    places[7] = QRect(left, above, w, h);     // above left
    return places + 8;
}

}  // namespace

int PlacesRoundSymbol(QPoint own, QSize size, QPoint mark, const std::optional<QPoint>& tip, const QRect& box,
                      std::array<QRect, kMaxPlacesRoundSymbol>& places)
{
    const int w = size.width(), h = size.height();
    QRect* next = places.data();
    *next++ = QRect(own, size);
    next = PlacesRound(mark, w, h, next);
    if (tip)
        next = PlacesRound(*tip, w, h, next);
    const QPoint c = box.center();
    const int sideTop = c.y() - h / 2;
    *next++ = QRect(box.right() + 1 + kGap, sideTop, w, h);
    *next++ = QRect(box.left() - kGap - w, sideTop, w, h);
    *next++ = QRect(c.x() - w / 2, box.top() - kGap - h, w, h);
    *next++ = QRect(c.x() - w / 2, box.bottom() + 1 + kGap, w, h);
    return static_cast<int>(next - places.data());
}

void PlacesRoundSymbol(QPoint own, QSize size, QPoint mark, const std::optional<QPoint>& tip, const QRect& box,
                       std::vector<QRect>& places)
{
    std::array<QRect, kMaxPlacesRoundSymbol> found;
    const int n = PlacesRoundSymbol(own, size, mark, tip, box, found);
    places.assign(found.begin(), found.begin() + n);
}

}  // namespace ChartOverlays
