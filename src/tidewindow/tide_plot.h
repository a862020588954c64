#pragma once
// The tide window's picture painted into any QPainter: the day curve on a
// grid of three-hour and one-metre lines, the dotted draught curve, the
// sunrise and sunset lines, or the constituent layers. Drawing is in hours
// (0..24 across) and metres (top..bottom down) through one QTransform.
#include "tidewindow/tide_day.h"

#include <QPainter>
#include <QTransform>
#include <array>

namespace TideWindow {

// Hours and metres to pixels of a picture of `size`.
QTransform PlotTransform(const QSizeF& size, const PlotScale& scale);

struct PlotOptions {
    int displayOption = 1;          // 3 adds the curve less draught and clearance
    double draughtM = 0, clearanceM = 0;
    bool layersShown = false;       // the constituent layers in place of the plain plot
    // Ticks Z0, M2, S2, K1, O1, f4, f6 of the layer view.
    std::array<bool, 7> layers{false, true, true, true, true, false, false};
};

void PaintDayPlot(QPainter& p, const QSizeF& size, const TideDay& day, const PlotScale& scale,
                  const PlotOptions& options);

// The red vertical line at a time, top to bottom of the picture.
void PaintTimeLine(QPainter& p, const QSizeF& size, const PlotScale& scale, double timeH);

}  // namespace TideWindow
