#pragma once
// The arrow of the chart overlays: a straight shaft with an optional head
// at its end and optional tail marks (chevrons) at its start. Every layer
// that draws an arrow or a track segment draws it through here: the course
// over ground, the calculated tracks of a route, the tidal streams.
//
// Screen coordinates are viewer pixels, x to the right, y down. Colours are
// colour values red + 256 x green + 65536 x blue, as the configuration holds
// them, or a QColor.
#include <QColor>
#include <QLine>
#include <QPainter>
#include <cstdint>
#include <vector>

namespace ChartOverlays {

struct ArrowShape {
    double headSize = 0;     // the head's sides are headSize x sqrt(2) long, 45 degrees off the shaft
    bool drawHead = false;
    int tailMarks = 0;       // chevrons at the start, each shaped as the head
    double markSpacing = 0;  // pixels between tail marks along the shaft
};

// The lines of an arrow from (x1, y1) to (x2, y2), in drawing order: the
// shaft, the head's side and the marks' sides on one hand, then the other.
// Every end is rounded to a whole pixel (halves to even) after the offsets
// are added. None when the ends coincide or a value is not a number.
std::vector<QLine> ArrowLines(double x1, double y1, double x2, double y2, const ArrowShape& shape);
// The same lines into `lines` (cleared first), whose room is kept from one
// arrow to the next: a layer with thousands of arrows allocates once.
void ArrowLinesInto(double x1, double y1, double x2, double y2, const ArrowShape& shape, std::vector<QLine>& lines);

// Draws those lines with a solid pen of `width` pixels (widths outside 2
// to 5 draw 1 pixel wide); the painter's pen is left as it was. A zero
// length arrow draws nothing, not even its head.
void DrawArrow(QPainter& dc, double x1, double y1, double x2, double y2, const ArrowShape& shape,
               const QColor& colour, int width);
void DrawArrow(QPainter& dc, double x1, double y1, double x2, double y2, const ArrowShape& shape, uint32_t colour,
               int width);

// A plain segment: no head, no tail marks.
inline constexpr ArrowShape kPlainLine{};

}  // namespace ChartOverlays
