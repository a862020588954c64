#pragma once
// Room for the labels of one repaint. A label goes where it lies wholly
// inside the bounds (the chart image as it is on screen), clear of every
// label already placed and of every symbol a layer has marked as taken
// (stream arrows, diamonds, wind barbs, route points); otherwise it is left
// out. Labels are placed in drawing order, so a layer drawn earlier keeps
// its places.
#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace ChartOverlays {

struct PlacedLabel {
    QRect rect;  // screen pixels
    QString text;
};

class LabelSpace {
public:
    LabelSpace() = default;
    explicit LabelSpace(const QRect& bounds);

    // True when `rect` lies inside the bounds and overlaps no placed label
    // and no blocked symbol.
    bool IsFree(const QRect& rect) const;
    // Takes the first free rectangle of `places` (in order of preference)
    // for `text`; nothing when none is free.
    std::optional<QRect> Take(const QString& text, const std::vector<QRect>& places);
    // Takes `rect` for `text` when it is free.
    bool TakeIfFree(const QString& text, const QRect& rect);
    // Takes `rect` for `text` whatever lies there (a read-out the user is
    // working with): the labels placed after it keep clear of it.
    void Put(const QString& text, const QRect& rect);
    // Marks a symbol's box as taken: no label is placed over it. The box
    // may reach beyond the bounds.
    void Block(const QRect& rect);

    const QRect& Bounds() const { return bounds_; }
    const std::vector<PlacedLabel>& Placed() const { return placed_; }
    const std::vector<QRect>& Blocked() const { return blocked_; }

private:
    void occupy(const QRect& rect);

    // The taken pixels of the bounds (labels and symbols alike), one bit
    // each, row by row: two rectangles overlap exactly when they share a
    // pixel, so a look at the bits under a place answers for every label
    // and symbol at once. A repaint tries tens of thousands of places.
    int wordsPerRow_ = 0;
    std::vector<uint64_t> taken_;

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

}  // namespace ChartOverlays
