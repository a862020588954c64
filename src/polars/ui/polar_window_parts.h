#pragma once
// What both polar windows build alike: the sixteen wind-speed options, the
// drawing boxes and their messages.
#include "polars/ui/polar_drawing.h"

#include <QString>

class QButtonGroup;
class QGroupBox;

namespace Polars {

class PolarDatabase;

// The "Quorvel" message box with an OK button.
void Tell(const QString& text);
// The sixteen options optWindPlot(0) to (15), one under another in `frame`.
QButtonGroup* AddWindOptions(QGroupBox* frame, QObject* owner);
// The diagram's box and a graph's box (with its scale strip under it).
PolarCanvas* NewDiagramCanvas(const PolarDatabase& db, QWidget* parent);
PolarCanvas* NewGraphCanvas(double right, QWidget* parent);
// The graph's transform for a scale top.
void SetGraphTop(PolarCanvas& canvas, double right, int top);
// The drawings the windows show, of the table open in `db` when they are
// drawn.
PolarCanvas::Draw DiagramDrawing(const PolarDatabase& db, QVector<int> windSpeeds);
PolarCanvas::Draw SpeedVsAngleDrawing(const PolarDatabase& db, int windSpeedKn);
PolarCanvas::Draw SpeedVsWindDrawing(const PolarDatabase& db, float angle);

}  // namespace Polars
