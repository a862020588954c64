/*
 * Implements the shared drawing helpers over a QPainter. Colour values keep red in the low byte,
 * green in the next and blue in the third. Both pen selectors go through one helper that records
 * the painter's current pen in a single file-level slot, so RestorePen gives back only the pen
 * held before the latest selection. Text uses whatever font is already on the painter.
 */
#include "charts/poly_declares.h"

#include <QFontMetrics>

namespace PolyDeclares {

namespace {
QPen DrawPen;   // the pen chosen by the last Select...Pen
QPen SavedPen;  // the pen the painter held before it

void selectPen(QPainter& dc, int16_t width, uint32_t colour, Qt::PenStyle style)
{
    // Widths below 1 become 1, and any width over 1 forces a solid line: a dashed pen of width 2
    // comes out solid.
    const int w = width < 1 ? 1 : width;
    DrawPen = QPen(FromColourValue(colour), w, w > 1 ? Qt::SolidLine : style, Qt::RoundCap, Qt::RoundJoin);
    // Overwritten on every selection, so two selections without a restore between them lose the
    // first saved pen.
    SavedPen = dc.pen();
    dc.setPen(DrawPen);
}
}  // namespace

QColor FromColourValue(uint32_t colour)
{
    // For example, 0x0000FF gives red 255, green 0, blue 0.
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

uint32_t ToColourValue(const QColor& c)
{
    return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
           (static_cast<uint32_t>(c.blue()) << 16);
}

void SelectSolidPen(QPainter& dc, int16_t width, uint32_t colour) { selectPen(dc, width, colour, Qt::SolidLine); }

void SelectDashedPen(QPainter& dc, int16_t width, uint32_t colour) { selectPen(dc, width, colour, Qt::DashLine); }

void RestorePen(QPainter& dc) { dc.setPen(SavedPen); }

void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, QPainter& dc)
{
    if (x1 == x2 && y1 == y2)
        return;
    dc.drawLine(x1, y1, x2, y2);
}

QFont SelectNewFont(QPainter& dc, const QString& face, int16_t height)
{
    QFont f(face);
    // A zero or negative height falls back to 12 pixels.
    f.setPixelSize(height > 0 ? height : 12);
    f.setWeight(QFont::Medium);
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    dc.setFont(f);
    return f;
}

void DrawText(const QString& text, int16_t x, int16_t y, QPainter& dc, uint32_t textColour, uint32_t backColour,
              bool opaque)
{
    const QFontMetrics fm(dc.font());
    if (opaque) {
        // The cell is measured only to be filled: laying the text out for
        // its width costs as much as writing it.
        const QRect cell(x, y, fm.horizontalAdvance(text), fm.height());
        dc.setBackgroundMode(Qt::OpaqueMode);
        dc.setBackground(FromColourValue(backColour));
        dc.fillRect(cell, FromColourValue(backColour));
    } else {
        dc.setBackgroundMode(Qt::TransparentMode);
    }
    // The text colour is set on the pen only for this call, so the line pen chosen by a
    // Select...Pen survives writing a label.
    const QPen pen = dc.pen();
    dc.setPen(FromColourValue(textColour));
    // drawText takes the baseline, so the ascent is added to turn the top edge y into a baseline.
    dc.drawText(x, y + fm.ascent(), text);
    dc.setPen(pen);
}

}  // namespace PolyDeclares
