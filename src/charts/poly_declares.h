#pragma once
// The small drawing procedures every chart overlay uses: choose a solid or
// dashed pen and give the previous one back, draw a line, choose a font and
// write a text. They draw on any QPainter (the chart viewer, a printer, an
// image in a test) in device pixels, origin top left.
//
// Colours are 32-bit values red + 256 x green + 65536 x blue, as the
// configuration record stores them.
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QString>
#include <cstdint>

namespace PolyDeclares {

QColor FromColourValue(uint32_t colour);
uint32_t ToColourValue(const QColor& c);

// Pens do not nest: one saved pen is kept, so every Select...Pen is paired
// with one RestorePen on the same painter before the next pen is chosen.
// A width of 0 or 1 is a one-pixel pen. Dashes are drawn for width 1 only;
// wider dashed pens come out solid.
void SelectSolidPen(QPainter& dc, int16_t width, uint32_t colour);
void SelectDashedPen(QPainter& dc, int16_t width, uint32_t colour);
void RestorePen(QPainter& dc);

// A straight line with the selected pen; a zero-length line draws nothing.
void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, QPainter& dc);

// Makes the painter's font the face at a character cell height of `height`
// pixels, medium weight (500), upright; an unknown face falls back to the
// closest one. Returns the font. A font needs no deleting here: the painter
// keeps its own copy until the next font is chosen.
QFont SelectNewFont(QPainter& dc, const QString& face, int16_t height);

// Writes `text` with its top-left corner at (x, y) in the painter's font.
// Opaque fills the text's cell with the back colour first; otherwise only
// the glyphs are drawn. The background mode and colour stay set in the
// painter; the pen is left as it was.
void DrawText(const QString& text, int16_t x, int16_t y, QPainter& dc, uint32_t textColour,
              uint32_t backColour, bool opaque);

}  // namespace PolyDeclares
