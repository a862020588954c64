#pragma once
// Labels of the route, course-over-ground and dividers overlays: "Arial" of
// a given height, on a transparent background, the text's top-left corner
// at a screen point.
#include "charts/overlay_pipeline.h"

#include <QPoint>
#include <QString>
#include <cstdint>

namespace ChartOverlays {

enum class LabelRule {
    // Written at its own place or, when that is taken or runs off the
    // chart, to the left of it, above it, or above and to the left; left
    // out when none is free.
    Placed,
    // A read-out the user is working with (the dividers, the animation's
    // arrival time): placed as above where one of those places is free,
    // else written at its own place over what is there.
    Always,
    // A read-out beside a point that moves with the user's work (the
    // animation's arrival time): placed as above where one of those places
    // is free, else at the nearest free place inside the chart a line or a
    // few above or below it; when none is free, written inside the chart at
    // its own place moved in from the edges. Either way it takes its place,
    // so that the labels drawn after it keep clear of it.
    InsideChart,
};

// Returns whether the label was written. With a `clearance` the four
// places stand that many pixels off `topLeft` across and down (or up), so
// that a label keeps off the symbol drawn there.
bool WriteLabel(PaintContext& ctx, const QString& text, QPoint topLeft, int height, uint32_t colour, LabelRule rule,
                int clearance = 0);

}  // namespace ChartOverlays
