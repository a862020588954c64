/*
 * Reads and writes outline files of 8-byte latitude/longitude records and turns them into lines
 * drawn over a chart. A trailing part-record is kept alongside the records, so a rewrite stores it
 * back unchanged. PointsOnChart keeps only the points strictly inside the chart and puts a single
 * marker at every break. PixelRuns then splits that list at the markers into pixel polygons using
 * the calibration, and Draw or DrawnOver paints them. Shift moves the records in place for the
 * editor, skipping markers.
 */
#include "charts/coastline_outline.h"

#include "core/leading_number.h"
#include "core/records.h"

#include <QFile>
#include <QPainter>

namespace CoastlineOutline {

QString OutlineFile::trailingWarning(const QString& fileName) const
{
    if (trailingBytes.isEmpty())
        return {};
    return QStringLiteral("The outline file %1 ends with %2 bytes that do not make a whole 8-byte record; "
                          "they were not read.")
        .arg(fileName)
        .arg(trailingBytes.size());
}

LatLonPoint DecodeRecord(const char* bytes)
{
    const Records::RecordReader r(bytes, kRecordBytes);
    // Latitude is at byte offset 0 and longitude at offset 4, matching EncodeRecord.
    return {r.f32(0), r.f32(4)};
}

QByteArray EncodeRecord(const LatLonPoint& p)
{
    Records::RecordWriter w(kRecordBytes);
    w.f32(0, p.Lat);
    w.f32(4, p.Lon);
    return w.bytes();
}

OutlineFile ReadOutlineFile(const QString& path)
{
    OutlineFile out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // The error text is the Qt reason followed by the path; the records stay empty.
        out.error = f.errorString() + QStringLiteral(": ") + path;
        return out;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        out.error = f.errorString() + QStringLiteral(": ") + path;
        return out;
    }
    // Whole records only: the count rounds down.
    const qsizetype count = bytes.size() / kRecordBytes;
    out.records.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        out.records.append(DecodeRecord(bytes.constData() + i * kRecordBytes));
    // For example, a 20-byte file gives count 2 (16 bytes read) and keeps the last 4 bytes here.
    out.trailingBytes = bytes.mid(count * kRecordBytes);
    return out;
}

std::optional<QString> WriteOutlineFile(const QString& path, const OutlineFile& file)
{
    QVector<QByteArray> chunks;
    chunks.reserve(file.records.size() + 1);
    for (const LatLonPoint& p : file.records)
        chunks.append(EncodeRecord(p));
    // The trailing bytes go after the records, so reading and then writing keeps the file's length
    // and content.
    if (!file.trailingBytes.isEmpty())
        chunks.append(file.trailingBytes);
    return Records::WriteRecordFile(path, chunks);
}

QVector<LatLonPoint> PointsOnChart(const QVector<LatLonPoint>& records,
                                   const GeoTiffChartDeclares::ChartCalibration& c)
{
    QVector<LatLonPoint> out;
    // Starts false, so a marker before any point is still kept; later consecutive breaks add
    // nothing more.
    bool lastIsMarker = false;
    auto breakRun = [&](const LatLonPoint& marker) {
        if (!lastIsMarker) {
            out.append(marker);
            lastIsMarker = true;
        }
    };
    for (const LatLonPoint& p : records) {
        if (IsMarker(p)) {
            breakRun(p);
        } else if (c.LeftLon < p.Lon && p.Lon < c.rightLon && c.LowerLat < p.Lat && p.Lat < c.UpperLat) {
            out.append(p);
            lastIsMarker = false;
        } else {
            // Off the chart: the run ends here rather than jumping the gap.
            breakRun(kMarker);
        }
    }
    return out;
}

QVector<QPolygon> PixelRuns(const QVector<LatLonPoint>& points, const GeoTiffChartDeclares::ChartCalibration& c,
                            double pixelsPerLonDegree)
{
    QVector<QPolygon> runs;
    QPolygon run;
    for (const LatLonPoint& p : points) {
        if (IsMarker(p)) {
            // Back-to-back markers find the run empty and add no empty polygon.
            if (!run.isEmpty())
                runs.append(std::exchange(run, {}));
            continue;
        }
        run.append(QPoint(GeoTiffChartDeclares::LonToPixel(c, pixelsPerLonDegree, p.Lon),
                          GeoTiffChartDeclares::LatToPixel(c, p.Lat)));
    }
    if (!run.isEmpty())
        runs.append(run);
    return runs;
}

QColor PenColour() { return QColor(255, 0, 0); }

void Draw(QPainter& painter, const QVector<LatLonPoint>& points, const GeoTiffChartDeclares::ChartCalibration& c,
          double pixelsPerLonDegree)
{
    painter.save();
    painter.setPen(QPen(PenColour(), kPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Pixel k covers [k, k+1): join the pixels' centres.
    painter.translate(0.5, 0.5);
    for (const QPolygon& run : PixelRuns(points, c, pixelsPerLonDegree)) {
        // A run of a single point has no line to draw and is skipped.
        if (run.size() > 1)
            painter.drawPolyline(run);
    }
    painter.restore();
}

QImage DrawnOver(const QImage& clean, const QVector<LatLonPoint>& points,
                 const GeoTiffChartDeclares::ChartCalibration& c, double pixelsPerLonDegree)
{
    // Palette and one-bit charts are widened to 32 bits before drawing; any other format is
    // copied, so `clean` itself is never drawn on.
    QImage image = clean.format() == QImage::Format_Indexed8 || clean.format() == QImage::Format_Mono
                       ? clean.convertToFormat(QImage::Format_RGB32)
                       : clean.copy();
    if (image.isNull())
        return image;
    QPainter p(&image);
    Draw(p, points, c, pixelsPerLonDegree);
    return image;
}

int Shift(QVector<LatLonPoint>& records, float dLat, float dLon, const ShiftLimits& limits)
{
    int moved = 0;
    for (LatLonPoint& p : records) {
        if (IsMarker(p))
            continue;
        // The limits are exclusive: with top 55, a point at exactly 55 is still moved, and one at
        // 55.1 is not.
        if (limits.top && p.Lat > *limits.top)
            continue;
        if (limits.bottom && p.Lat < *limits.bottom)
            continue;
        // Subtracting means that with dLat = 0.2, a point at 54.0 moves to 53.8.
        p.Lat -= dLat;
        p.Lon -= dLon;
        ++moved;
    }
    return moved;
}

}  // namespace CoastlineOutline
