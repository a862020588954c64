#pragma once
// What the polar windows compute from the table before they draw or write:
// the scale of the boat speed graphs, the wind speed preselected from the
// entered wind, the points and segments of every curve, the texts of the
// 31 column boxes and the checks of single-cell changes. Nothing here
// draws or shows a message; the windows do.
#include "polars/polar_math.h"

#include <QLineF>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace Polars {

// The rows the column boxes and the column write cover (30 to 180 degrees).
inline constexpr int kBoxCount = 31;
// Characters a column box holds.
inline constexpr int kBoxLength = 5;

// The top of a boat speed graph's scale for the largest speed shown: up to
// 8 kn 10, up to 13 kn 15, up to 17 kn 20, above 30.
int ScaleTop(float largest);

// The wind-speed option (1 to 14) the viewer opens on for the entered wind:
// 0 to 4 kn option 1, then each even speed up to the next (12 kn exactly
// stays on 10 kn), 28 to 30 kn option 14; below 0, above 30 or no number:
// none.
std::optional<int> PreselectOption(float windSpeedKn);

// The curves the viewer draws for an option (1 to 15): the chosen speed and
// its neighbours, ascending; option 15 draws those of option 14.
QVector<int> ViewerCurveSpeeds(int option);

// The position (from 0) of the last row holding `angle`; none when no row
// does.
std::optional<int> RowOfAngle(const PolarTable* table, int angle);

// The row a speed-against-wind graph reads for an angle: the last row
// holding it, the first row when none does; none for an empty table.
std::optional<int> GraphRowOfAngle(const PolarTable* table, int angle);

// The scale top of the speed-against-wind graph at an angle: from the
// largest speed of the row the graph reads (10 for no row).
int MaxSpeedAtAngle(const PolarTable* table, int angle);

// The boat speed of the polar diagram's outer ring: 10 kn, or the table's
// fastest boat speed rounded up to a whole knot when it is faster (at most
// the 60 kn a table may hold), so that every curve lies inside it.
int DiagramOuterKn(const PolarTable* table);

// The points of one curve of the polar diagram, in row order: each cell
// above 0 at x = 10 v sin a, y = -10 v cos a (y grows downwards); an empty
// cell, 0 or less, gives no point.
QVector<QPointF> DiagramPoints(const PolarTable* table, int windSpeedKn);

// The speed-against-angle curve of a wind speed over rows 1 to 31 (x the
// angle, y the speed): a missing (empty, 0 or less) speed is drawn at the
// last speed above 0 before it, so the curve runs flat across it; the
// rows a table lacks draw nothing. `largest` is the column's largest speed
// (-1 for none).
struct SpeedVsAngleCurve {
    QVector<QLineF> segments;
    float largest = -1;
};
SpeedVsAngleCurve SpeedVsAngle(const PolarTable* table, int windSpeedKn);

// The speed-against-wind curve at an angle (x the wind speed 2 to 30, y the
// speed), joined from a point far outside the graph: a missing value (below
// 0.01 at 2 kn, below 0.1 elsewhere, or empty) is marked at its wind speed
// and takes 0 at 2 kn, the previous point's speed elsewhere.
struct SpeedVsWindCurve {
    QVector<QLineF> segments;
    QVector<int> missingAt;  // wind speeds marked as missing
    int top = 10;
};
SpeedVsWindCurve SpeedVsWind(const PolarTable* table, float angle);

// The text of a box for a stored speed: its shortest form, rounded to fit
// kBoxLength characters (never cut); empty for an empty cell.
QString BoxText(std::optional<float> speed);
// The 31 boxes of a wind speed's column: rows 1 to 31 in stored order; a
// row the table lacks gives an empty box.
QStringList ColumnBoxTexts(const PolarTable* table, int windSpeedKn);

// "Adjust +/-": each box plus the adjustment (leading numbers), with one
// decimal. When any sum is negative, or above the fastest boat speed a
// table may hold, no box changes and the message is returned.
std::optional<QString> AdjustBoxes(QStringList& boxes, const QString& adjustment);

// A text read whole as a number: blanks around it, an optional sign, digits
// with at most one point ("5." is 5); none for anything else.
std::optional<double> WholeNumber(const QString& text);

// The even wind speed a point of the speed-against-wind graph picks.
int WindSpeedAtGraphX(float x);

// A single-cell change and the check that asks for it.
struct CellChange {
    int angle = 0;
    int windSpeedKn = 0;
    double value = 0;
};
struct CellCheck {
    std::optional<CellChange> change;
    QString message;  // the refusal told to the user
};
inline const QString kPickAngleFirst = QStringLiteral("Click on the Polar Plot to pick a wind angle");
// "Change Data" at the angle picked on the diagram: the boat speed by its
// leading number, above 0; the wind speed by its leading number, 2 to 30
// even.
CellCheck CheckPickedAngleCell(std::optional<int> pickedAngle, const QString& windSpeedText,
                               const QString& boatSpeedText);
// "Change Data" at a typed angle for the chosen wind speed (0: none): the
// angle and the boat speed must each be a number as a whole.
CellCheck CheckTypedAngleCell(int windSpeedKn, const QString& angleText, const QString& boatSpeedText);

// The read-outs of the pointer: on the diagram (user coordinates, y down)
// and on the two graphs.
QString DiagramReadOut(QPointF user);
QString SpeedVsAngleReadOut(QPointF user);
QString SpeedVsWindReadOut(QPointF user);
// The boat speed a pick on the diagram gives: its distance from the centre.
QString DiagramPick(QPointF user);

// The colour of a wind speed's curve as red, green, blue.
struct Rgb {
    int r, g, b;
};
Rgb CurveColour(int windSpeedKn);

// The option caption of index i (0 "No Plot", 1 to 15).
QString OptionCaption(int index);

}  // namespace Polars
