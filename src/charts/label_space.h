#pragma once
// Room for the labels of one repaint. A label goes where it lies wholly
// inside the bounds (the chart image as it is on screen), clear of every
// label already placed and of every symbol a layer has marked as taken
// (stream arrows, diamonds); otherwise it is left out. Labels are placed in
// drawing order, so a layer drawn earlier keeps its places.
#include <QRect>
#include <QString>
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

    // The taken rectangles (labels and symbols) by square cells of the
    // bounds, so that a test looks only at those near it: a repaint places
    // a thousand labels and more.
    static constexpr int kCellPx = 64;
    int cellCols() const { return bounds_.width() / kCellPx + 1; }
    int cellRows() const { return bounds_.height() / kCellPx + 1; }

    QRect bounds_;
    std::vector<PlacedLabel> placed_;
    std::vector<QRect> blocked_;
    std::vector<QRect> taken_;             // labels and symbols alike
    std::vector<std::vector<int>> cells_;  // per cell, indexes into taken_
};

}  // namespace ChartOverlays
