#pragma once
// Coastline outlines: lists of positions read from an outline file (".l40")
// and drawn as straight lines over a chart, to check the chart's coastline.
//
// An outline file is a headerless file of 8-byte records: latitude then
// longitude, 32-bit IEEE floats, little-endian, decimal degrees, north and
// east positive. Records follow the coastline; a record whose latitude is
// above 89 is a break marker that ends one run of joined points (its
// longitude means nothing). That one test is used everywhere: by the loader,
// the drawing and the editor.
#include "charts/chart_calibration.h"
#include "core/lat_lon_point.h"

#include <QByteArray>
#include <QImage>
#include <QPolygon>
#include <QString>
#include <QVector>
#include <optional>

class QPainter;

namespace CoastlineOutline {

inline constexpr qsizetype kRecordBytes = 8;
// What a break marker the program writes holds.
inline constexpr LatLonPoint kMarker{99.0f, 0.0f};

inline bool IsMarker(const LatLonPoint& p) { return p.Lat > 89.0f; }

// The whole of an outline file.
struct OutlineFile {
    QVector<LatLonPoint> records;  // every whole record, in file order
    QByteArray trailingBytes;      // an incomplete last record, kept as stored
    QString error;                 // empty when the file was read
    bool ok() const { return error.isEmpty(); }
    // The warning to show for a trailing part-record, empty without one.
    QString trailingWarning(const QString& fileName) const;
};

OutlineFile ReadOutlineFile(const QString& path);
// Rewrites the file from `file` (records then any trailing bytes) through a
// temporary file that replaces it; the reason when it fails, the old file
// kept.
std::optional<QString> WriteOutlineFile(const QString& path, const OutlineFile& file);

LatLonPoint DecodeRecord(const char* bytes);
QByteArray EncodeRecord(const LatLonPoint& p);

// The outline as drawn over chart `c`: the points that lie strictly inside
// the chart and the markers, in file order.
// A point outside the chart breaks its run like a marker does, so its
// neighbours are not joined across the gap; runs of markers collapse into
// one (a marker before any point is kept).
QVector<LatLonPoint> PointsOnChart(const QVector<LatLonPoint>& records,
                                   const GeoTiffChartDeclares::ChartCalibration& c);

// The runs of image pixels to join, every entry of `points`, split at the
// markers; every run holds at least one point.
QVector<QPolygon> PixelRuns(const QVector<LatLonPoint>& points, const GeoTiffChartDeclares::ChartCalibration& c,
                            double pixelsPerLonDegree);

// Joins each run's points with straight lines, 2 pixels wide.
void Draw(QPainter& painter, const QVector<LatLonPoint>& points, const GeoTiffChartDeclares::ChartCalibration& c,
          double pixelsPerLonDegree);
// A copy of `clean` with the outline drawn into it.
QImage DrawnOver(const QImage& clean, const QVector<LatLonPoint>& points,
                 const GeoTiffChartDeclares::ChartCalibration& c, double pixelsPerLonDegree);

// The pen of the outline's lines.
QColor PenColour();
inline constexpr int kPenWidth = 2;

// Which records the editor shifts: every point (never a marker) whose
// latitude lies within the limits given; a limit not given does not limit.
struct ShiftLimits {
    std::optional<float> top;     // latitudes above it are left alone
    std::optional<float> bottom;  // latitudes below it are left alone
};
// Subtracts dLat and dLon from every selected point, so that the default
// offsets (route point 1 minus route point 2) move a point at route point 1
// onto route point 2. Returns how many points moved.
int Shift(QVector<LatLonPoint>& records, float dLat, float dLon, const ShiftLimits& limits);

}  // namespace CoastlineOutline
