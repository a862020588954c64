#pragma once
// A printed line: its tab stops, and kept inside the printable area (a line
// wider than the room left to it goes on over as many lines as it needs).
#include <QString>
#include <QStringList>
#include <functional>

class QFontMetricsF;

namespace Platform {

// Lays `text` out from x = 0 in the font of `fm`, a tab moving on to the
// next multiple of `tabStop`; hands each tab-free part with its x to `draw`
// (when given) and returns the width of the whole line.
double LayOutTabbed(const QString& text, const QFontMetricsF& fm, double tabStop,
                    const std::function<void(double x, const QString& part)>& draw = {});

// Splits `text` into lines no wider than `room`, as `width` measures them
// (tab stops included): at blanks where it can, inside a word only where
// the word alone is wider than the room. A line that fits comes back
// whole; a carried-on line drops the blanks it would start with.
QStringList WrapToWidth(const QString& text, double room, const std::function<double(const QString&)>& width);

}  // namespace Platform
