#pragma once
// Room for the labels of one repaint. A label goes where it lies wholly
// inside the bounds (the chart image as it is on screen) and clear of every
// label already placed; otherwise it is left out. Labels are placed in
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
    explicit LabelSpace(const QRect& bounds) : bounds_(bounds) {}

    // True when `rect` lies inside the bounds and overlaps no placed label.
    bool IsFree(const QRect& rect) const;
    // Takes the first free rectangle of `places` (in order of preference)
    // for `text`; nothing when none is free.
    std::optional<QRect> Take(const QString& text, const std::vector<QRect>& places);

    const QRect& Bounds() const { return bounds_; }
    const std::vector<PlacedLabel>& Placed() const { return placed_; }

private:
    QRect bounds_;
    std::vector<PlacedLabel> placed_;
};

}  // namespace ChartOverlays
