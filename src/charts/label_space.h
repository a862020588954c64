#pragma once
// Room for the labels of one repaint. A label goes where it lies wholly
// inside the bounds (the chart image as it is on screen), clear of every
// label already placed and of every symbol a layer has marked as taken
// (stream arrows, diamonds, wind barbs, route points); otherwise it is left
// out. Labels are placed in drawing order, so a layer drawn earlier keeps
// its places.
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace ChartOverlays {

struct PlacedLabel {
    QRect rect;  // screen pixels
    QString text;
};

// The memory of a window's label bitmaps, kept from one repaint to the
// next by whoever repaints (the chart window). A label space made with it
// works in its block, grown when the bounds need more, and the block is
// written through once when it is made: every later repaint works in pages
// already in place. With a block of its own each repaint of a full-screen
// window took half a megabyte anew, and the page faults of the bands it
// first marked (the labels of a layer just switched on) were a third of a
// View click. One label space at a time uses it.
class LabelSpaceMemory {
public:
    LabelSpaceMemory() = default;
    LabelSpaceMemory(const LabelSpaceMemory&) = delete;
    LabelSpaceMemory& operator=(const LabelSpaceMemory&) = delete;

private:
    friend class LabelSpace;
    // At least `count` words, their contents left as the last repaint left
    // them.
    uint64_t* words(size_t count);

    std::unique_ptr<uint64_t[]> words_;
    size_t count_ = 0;
};

class LabelSpace;

// Where a place `height` rows high is free, as a label space stood when
// looked at: nothing taken is ever freed, so a place found taken here is
// taken for good, and one found free may since have been taken (ask the
// space). A crowded repaint tries thousands of places round its symbols,
// most of them taken: the bits of one row answer each, where the space
// looks at every row.
class FreeColumns {
public:
    // Looks at `space` (clear of the reserved symbols too with
    // `clearOfReserved`) for places `height` rows high. The room is kept
    // for the next look.
    void Look(const LabelSpace& space, int height, bool clearOfReserved);
    // Looks at nothing: every place may be free (ask the space).
    void LookNowhere() { height_ = 0; }
    // False when `place` (`height` rows high, else always true) was taken
    // in part or lay outside the bounds.
    bool MayBeFree(const QRect& place) const
    {
        if (place.height() != height_)
            return true;
        const int c0 = place.left() - bounds_.left(), c1 = place.right() - bounds_.left();
        const int y = place.top() - bounds_.top();
        // 0 <= c0 <= c1 < width and 0 <= y < rows, compared as unsigned.
        if (unsigned(c0) > unsigned(c1) || unsigned(c1) >= unsigned(bounds_.width()) || unsigned(y) >= unsigned(rows_))
            return false;
        // Each bit of the row says whether the column from there down is
        // free; most places lie within one word, and most of the others in
        // two.
        const uint64_t* row = free_.data() + size_t(y) * size_t(wordsPerRow_);
        const int w0 = c0 >> 6, w1 = c1 >> 6;
        if (w0 == w1) {
            const uint64_t want = (~uint64_t(0) >> (63 - (c1 & 63))) & (~uint64_t(0) << (c0 & 63));
            return (row[w0] & want) == want;
        }
        if (w1 == w0 + 1) {
            const uint64_t first = ~uint64_t(0) << (c0 & 63), last = ~uint64_t(0) >> (63 - (c1 & 63));
            return (row[w0] & first) == first && (row[w1] & last) == last;
        }
        return freeAcrossWords(row, c0, c1);
    }

private:
    static bool freeAcrossWords(const uint64_t* row, int c0, int c1);

    QRect bounds_;
    int height_ = 0;
    int rows_ = 0;  // the rows a place may start on
    int wordsPerRow_ = 0;
    std::vector<uint64_t> free_;  // a bit for each place, by its top-left pixel
};

class LabelSpace {
public:
    LabelSpace() = default;
    // With `memory`, the bitmaps live in its block (which outlives the
    // space); without, in a block of the space's own.
    explicit LabelSpace(const QRect& bounds, LabelSpaceMemory* memory = nullptr);

    // True when `rect` lies inside the bounds and overlaps no placed label
    // and no symbol blocked while drawing; with `clearOfReserved`, no symbol
    // reserved before the layers drew either (the stream arrows, wind barbs
    // and route points, whose labels keep off one another's symbols). The
    // names of the other layers (wrecks, sites, charts, the vessel) keep
    // their places as before and only keep off labels and their own
    // layers' symbols.
    bool IsFree(const QRect& rect, bool clearOfReserved = false) const;
    // Takes the first free rectangle of `places` (in order of preference)
    // for `text`; nothing when none is free.
    std::optional<QRect> Take(const QString& text, const std::vector<QRect>& places, bool clearOfReserved = false);
    // Takes `rect` for `text` when it is free.
    bool TakeIfFree(const QString& text, const QRect& rect, bool clearOfReserved = false);
    // Takes `rect` for `text` whatever lies there (a read-out the user is
    // working with): the labels placed after it keep clear of it.
    void Put(const QString& text, const QRect& rect);
    // Marks a symbol's box as taken: no label is placed over it. The box
    // may reach beyond the bounds.
    void Block(const QRect& rect);
    // Marks, before the layers draw, the box of a symbol that the labels
    // placed clear of reserved symbols keep off.
    void Reserve(const QRect& rect);
    // Block for a box already reserved in this space: the reserved bits
    // hold it, and only the taken ones are marked.
    void BlockReserved(const QRect& rect);

    const QRect& Bounds() const { return bounds_; }
    const std::vector<PlacedLabel>& Placed() const { return placed_; }
    const std::vector<QRect>& Blocked() const { return blocked_; }

private:
    friend class FreeColumns;

    // One bitmap of the bounds: a bit for each pixel, row by row, made
    // ready (cleared) a band of rows at a time when something is first
    // marked in the band; a band never marked reads as free. A repaint marks
    // a few bands of a large window, and clearing every bit of it took
    // longer than all the look-ups of a sparse chart.
    struct Bits {
        uint64_t* words = nullptr;   // in storage_
        std::vector<uint8_t> ready;  // by band
    };
    static constexpr int kBandShift = 4;  // bands of 16 rows

    void occupy(Bits& bits, const QRect& rect);
    bool clear(const Bits& bits, const QRect& rect) const;
    bool inside(const QRect& rect) const;
    void take(const QRect& rect);  // in both bitmaps

    // The taken pixels of the bounds (labels and symbols alike): two
    // rectangles overlap exactly when they share a pixel, so a look at the
    // bits under a place answers for every label and symbol at once. A
    // repaint tries tens of thousands of places.
    int wordsPerRow_ = 0;
    Bits taken_;
    // The taken pixels and those of the reserved symbols together: a place
    // that keeps clear of both is looked up once.
    Bits takenOrReserved_;
    // Both bitmaps' words in one block, the space's own when it was given
    // no memory to work in.
    std::unique_ptr<uint64_t[]> storage_;

    QRect bounds_;
    std::vector<PlacedLabel> placed_;
    std::vector<QRect> blocked_;
};

// Where a label of `size` may go beside a symbol, in order of preference:
// its own place (`own`, the top-left corner), then round the symbol's mark,
// then round its tip (when it has one), then beside the symbol's box. Each
// lies a few pixels clear of the mark or the tip. `places` is cleared first.
void PlacesRoundSymbol(QPoint own, QSize size, QPoint mark, const std::optional<QPoint>& tip, const QRect& box,
                       std::vector<QRect>& places);
// The same places written into `places`, for a layer that tries them for
// thousands of symbols a repaint; returns how many there are.
inline constexpr int kMaxPlacesRoundSymbol = 21;
int PlacesRoundSymbol(QPoint own, QSize size, QPoint mark, const std::optional<QPoint>& tip, const QRect& box,
                      std::array<QRect, kMaxPlacesRoundSymbol>& places);

}  // namespace ChartOverlays
