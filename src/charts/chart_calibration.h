#pragma once
// The calibration of a raster chart on a Mercator projection and the
// conversions between latitude/longitude and image pixels.
//
// Positions are decimal degrees, north and east positive. Pixels are image
// pixels of the chart: column from the image's left edge, row from its top
// edge, rows growing southward. The calibration lines need not be the image
// edges; the conversions extrapolate linearly (in longitude and in Mercator
// ordinate) beyond them.
#include <QString>
#include <QVector>
#include <cstdint>
#include <optional>

// After the Qt headers: moc reads this header (through sea_area_state.h)
// and fails on <numbers> when it comes first.
#include "core/navigation.h"

namespace GeoTiffChartDeclares {

struct ChartCalibration {
    int16_t iD = 0;
    QString chartName;
    QString chartNumber;  // also the base name of the chart's image file
    QString chartScale;   // scale denominator as text, e.g. "50000"
    int16_t rank = 0;     // larger is more detailed
    QString TSArea;       // tidal-stream area
    float issueDate1 = 0;
    float UpperLat = 0;
    float UpperPixels = 0;  // image row of UpperLat
    float LowerLat = 0;
    float LowerPixels = 0;  // image row of LowerLat
    float LeftLon = 0;
    float LeftPixels = 0;   // image column of LeftLon
    float rightLon = 0;
    float RightPixels = 0;  // image column of rightLon
    float UpperMercator = 0;  // Mercator ordinate (radians, unit sphere)
    float LowerMercator = 0;
    float MercatorHeight = 0;  // UpperMercator - LowerMercator
    float PixelHeight = 0;     // LowerPixels - UpperPixels
    double LonPerPixel = 0;    // (rightLon - LeftLon) / (RightPixels - LeftPixels)
    float issueDate2 = 0;
    float issueDate = 0;       // the copy the status bar shows
};

// Fills the derived fields (Mercator ordinates, heights, degrees per column)
// from the eight calibration fields. Returns the reason when the row cannot
// calibrate a chart: equal upper and lower latitudes or rows, equal left and
// right longitudes or columns, or values that are not finite.
std::optional<QString> DeriveCalibration(ChartCalibration& c);

// (RightPixels - LeftPixels) / |rightLon - LeftLon|.
double PixelsPerLonDegreeOf(const ChartCalibration& c);

// The chart key of a chart image path: the text after the first "\Charts\"
// (or "/Charts/", case-sensitive); without either, the path from its eighth
// character on.
QString ChartKeyOfPath(const QString& chartFile);

// Index of the chart table entry whose chartNumber equals the key of
// `chartFile` (trimmed, cut at its first null); the last match wins.
std::optional<qsizetype> FindChart(const QVector<ChartCalibration>& table, const QString& chartFile);

// Makes the chart of `chartFile` in `table` the current chart; `chartFile`
// is trimmed and cut at its first null character in place. `current` is
// kept when no entry matches.
void ReadChartSettings(const QVector<ChartCalibration>& table, ChartCalibration& current, QString& chartFile);

// Conversions on a given calibration (pure, allocate nothing). Pixel results
// are rounded to the nearest integer, halves to even, and kept within
// +-2^30 so that a far-off point never overflows the painter.
int32_t LonToPixel(const ChartCalibration& c, double pixelsPerLonDegree, float lon);
int32_t LatToPixel(const ChartCalibration& c, float lat);
float PixelToLat(const ChartCalibration& c, int32_t row);
float PixelToLon(const ChartCalibration& c, int32_t column);

// The forward conversions without rounding, for drawing: the image point
// of a position, in the calibration's own coordinates (pixel k centred on
// k). Overlays place their marks from these, so a mark stays on its
// position at any zoom; the rounded pixels above are for the commands that
// work in whole pixels.
double LonToImageX(const ChartCalibration& c, double pixelsPerLonDegree, double lon);
double LatToImageY(const ChartCalibration& c, double lat);
// LatToImageY in its two steps, for callers that keep the ordinate of a
// latitude they convert again and again: the Mercator ordinate
// (MathsFunctions::MercatorOrdinate in core/navigation.h; radians, unit
// sphere, it depends on the latitude only) and the image row of an ordinate
// on the chart.
double MercatorToImageY(const ChartCalibration& c, double mercator);

// Shortens a vector drawn from a position inside the chart so that it ends
// just inside the calibrated rectangle of `c`: bearing in degrees true
// (0 to under 360), length in nautical miles (in/out). Each edge the
// bearing points at may only shorten it: to 0.99 of the range to the top,
// bottom or right edge, 0.999 of the range to the left edge.
void ClipVectorToChart(const ChartCalibration& c, const CMQuorvel1::Position& from, float bearing, float& length);

}  // namespace GeoTiffChartDeclares
