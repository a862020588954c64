#pragma once
// Where the tide window's controls stand, in twips of its client area
// (1440 to the inch), computed from the window's outer size once when it
// opens. Designed tops and heights are kept; lefts and the picture's size
// follow the width: margin W/100, gap W/50, picture W*115/190 (whole
// twips) by H*65/125.
#include <QHash>
#include <QRectF>
#include <QString>

namespace TideWindow {

struct TideLayout {
    QHash<QString, QRectF> controls;  // by control name ("Picture1", "portbox", ...)
    QRectF at(const QString& name) const { return controls.value(name); }
};
// `textWidths` holds, by control name, the width in twips a control's
// text needs in the window's font: a control designed narrower is widened
// to it (a desktop font larger than the designer's), and the controls to
// its right on its line move over; the Neaps label keeps its right edge at
// the picture's.
TideLayout ArrangeControls(double widthTwips, double heightTwips, const QHash<QString, double>& textWidths = {});

inline constexpr double kOpeningWidthTwips = 9720;
inline constexpr double kOpeningHeightTwips = 7100;

}  // namespace TideWindow
