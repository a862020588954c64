#pragma once
// A polar window printed on the program's printer: one page with the
// set-up's name, the diagram and the graphs the window shows, each graph
// with its title under it.
#include "polars/ui/polar_drawing.h"

#include <QString>
#include <QVector>
#include <optional>

namespace Polars {

struct PrintedGraph {
    QString title;
    PolarCanvas::Draw draw;
};

// Why the page could not be printed, or nothing.
std::optional<QString> PrintPolarPlot(const QString& setUp, const PolarCanvas::Draw& diagram,
                                      const QVector<PrintedGraph>& graphs);

}  // namespace Polars
