/*
 * Converts between latitude/longitude and the image pixels of a raster chart calibrated on two
 * latitudes and two longitudes. DeriveCalibration must first check the eight calibration fields
 * and fill the Mercator and per-pixel fields that every conversion divides by. Longitude maps
 * linearly to columns, and latitude maps linearly to rows through its Mercator ordinate. The
 * integer conversions round and clamp through one helper; the double ones do neither.
 * ReadChartSettings picks the current calibration out of a table by the chart key of an image
 * path, and ClipVectorToChart shortens a drawn vector at whichever calibrated edges its bearing
 * points at.
 */
#include "charts/chart_calibration.h"

#include "core/navigation.h"
#include "core/records.h"

#include <cmath>

namespace GeoTiffChartDeclares {

namespace {

// Nearest integer, halves to even, held inside +-2^30: a point far off the
// chart still gives a pixel the painter can take.
int32_t toPixel(double v)
{
    // NaN becomes 0 and anything beyond the limit becomes exactly +-2^30, which an int32 holds;
    // otherwise 2.5 gives 2 and 3.5 gives 4.
    constexpr double kLimit = 1073741824.0;
    if (std::isnan(v))
        return 0;
    if (v > kLimit)
        return static_cast<int32_t>(kLimit);
    if (v < -kLimit)
        return static_cast<int32_t>(-kLimit);
    return static_cast<int32_t>(std::nearbyint(v));
}

bool finite(float v) { return std::isfinite(v); }

}  // namespace

std::optional<QString> DeriveCalibration(ChartCalibration& c)
{
    // A NaN compares unequal even to itself and would pass every equality test below, so
    // non-finite values are refused before those tests.
    for (float v : {c.UpperLat, c.UpperPixels, c.LowerLat, c.LowerPixels, c.LeftLon, c.LeftPixels,
                    c.rightLon, c.RightPixels}) {
        if (!finite(v))
            return QStringLiteral("calibration value is not a number");
    }
    if (c.UpperLat == c.LowerLat)
        return QStringLiteral("upper and lower latitudes are equal (%1)").arg(c.UpperLat);
    if (c.LeftLon == c.rightLon)
        return QStringLiteral("left and right longitudes are equal (%1)").arg(c.LeftLon);
    if (c.UpperPixels == c.LowerPixels)
        return QStringLiteral("upper and lower pixel rows are equal (%1)").arg(c.UpperPixels);
    if (c.LeftPixels == c.RightPixels)
        return QStringLiteral("left and right pixel columns are equal (%1)").arg(c.LeftPixels);
    if (std::fabs(c.UpperLat) >= 90.0f || std::fabs(c.LowerLat) >= 90.0f)
        return QStringLiteral("latitude %1 has no Mercator ordinate")
            .arg(std::fabs(c.UpperLat) >= 90.0f ? c.UpperLat : c.LowerLat);
    c.UpperMercator = MathsFunctions::LatToMercatorSin(c.UpperLat);
    c.LowerMercator = MathsFunctions::LatToMercatorSin(c.LowerLat);
    c.MercatorHeight = c.UpperMercator - c.LowerMercator;
    c.PixelHeight = c.LowerPixels - c.UpperPixels;
    // Taken in double from the float fields. For example, LeftLon -2, rightLon -1, LeftPixels 0
    // and RightPixels 800 give 0.00125 degrees per column.
    c.LonPerPixel = (static_cast<double>(c.rightLon) - c.LeftLon) /
                    (static_cast<double>(c.RightPixels) - c.LeftPixels);
    // Two distinct float latitudes can still give equal float ordinates, and every row conversion
    // divides by this height.
    if (c.MercatorHeight == 0.0f || !finite(c.MercatorHeight))
        return QStringLiteral("latitudes %1 and %2 are too close").arg(c.UpperLat).arg(c.LowerLat);
    return std::nullopt;
}

double PixelsPerLonDegreeOf(const ChartCalibration& c)
{
    return (static_cast<double>(c.RightPixels) - c.LeftPixels) /
           std::fabs(static_cast<double>(c.rightLon) - c.LeftLon);
}

QString ChartKeyOfPath(const QString& chartFile)
{
    for (const QString& marker : {QStringLiteral("\\Charts\\"), QStringLiteral("/Charts/")}) {
        const qsizetype at = chartFile.indexOf(marker, 0, Qt::CaseSensitive);
        if (at >= 0)
            return chartFile.mid(at + marker.size());
    }
    return chartFile.mid(7);
}

std::optional<qsizetype> FindChart(const QVector<ChartCalibration>& table, const QString& chartFile)
{
    const QString key = ChartKeyOfPath(Records::TrimNull(chartFile).trimmed());
    std::optional<qsizetype> found;
    for (qsizetype i = 0; i < table.size(); ++i) {
        if (table[i].chartNumber == key)
            found = i;  // no early exit: the last match wins
    }
    return found;
}

void ReadChartSettings(const QVector<ChartCalibration>& table, ChartCalibration& current, QString& chartFile)
{
    chartFile = Records::TrimNull(chartFile).trimmed();
    if (auto i = FindChart(table, chartFile))
        current = table[*i];
}

int32_t LonToPixel(const ChartCalibration& c, double pixelsPerLonDegree, float lon)
{
    // The offset is narrowed to float before the column is added. With the example calibration
    // (800 pixels per degree), longitude -1.5 gives (-1.5 + 2) x 800 = 400.
    const float d = static_cast<float>((static_cast<double>(lon) - c.LeftLon) * pixelsPerLonDegree);
    return toPixel(static_cast<double>(c.LeftPixels) + d);
}

int32_t LatToPixel(const ChartCalibration& c, float lat)
{
    const float m = MathsFunctions::LatToMercator(lat);
    // r counts rows up from the lower calibration row. An ordinate equal to LowerMercator gives r
    // = PixelHeight and so LowerPixels; one equal to UpperMercator gives 0 and so UpperPixels.
    const double r = std::nearbyint(static_cast<double>(c.PixelHeight) -
                                    (static_cast<double>(m) - c.LowerMercator) * c.PixelHeight / c.MercatorHeight);
    return toPixel(static_cast<double>(c.UpperPixels) + r);
}

float PixelToLat(const ChartCalibration& c, int32_t row)
{
    // The inverse of LatToPixel, without rounding: row UpperPixels gives UpperMercator, and row
    // LowerPixels gives UpperMercator - MercatorHeight, that is LowerMercator.
    const float m = static_cast<float>(static_cast<double>(c.UpperMercator) -
                                       (static_cast<double>(row) - c.UpperPixels) / c.PixelHeight * c.MercatorHeight);
    return MathsFunctions::MercatorToLat(m);
}

float PixelToLon(const ChartCalibration& c, int32_t column)
{
    // With the example calibration, column 400 gives -2 + 400 x 0.00125 = -1.5.
    const float d = static_cast<float>((static_cast<double>(column) - c.LeftPixels) * c.LonPerPixel);
    return static_cast<float>(static_cast<double>(c.LeftLon) + d);
}

double LonToImageX(const ChartCalibration& c, double pixelsPerLonDegree, double lon)
{
    return static_cast<double>(c.LeftPixels) + (lon - c.LeftLon) * pixelsPerLonDegree;
}

double MercatorToImageY(const ChartCalibration& c, double mercator)
{
    // The formula of LatToPixel with neither rounding nor clamping, so a mark far off the chart
    // keeps its exact row.
    return static_cast<double>(c.UpperPixels) + c.PixelHeight -
           (mercator - c.LowerMercator) * c.PixelHeight / c.MercatorHeight;
}

double LatToImageY(const ChartCalibration& c, double lat)
{
    return MercatorToImageY(c, MathsFunctions::MercatorOrdinate(lat));
}

namespace {
float rangeTo(float lat, float lon, const LatLonPoint& p)
{
    return CMQuorvel1::RangeBearing({lat, lon}, {p.Lat, p.Lon}).rangeNm;
}
float bearingTo(float lat, float lon, float lat2, float lon2)
{
    return CMQuorvel1::RangeBearing({lat, lon}, {lat2, lon2}).bearingTrueDeg;
}
}  // namespace

void ClipVectorToChart(const ChartCalibration& c, const CMQuorvel1::Position& from, float bearing, float& length)
{
    const float lat = static_cast<float>(from.lat);
    const float lon = static_cast<float>(from.lon);
    const double rad = bearing * CMQuorvel1::kRadiansPerDegree;
    // Each edge can only lower length, and only when its crossing is nearer than the current
    // length, so the nearest edge on the bearing decides.
    auto shorten = [&](const LatLonPoint& crossing, float factor) {
        const float r = rangeTo(lat, lon, crossing);
        if (r < length)
            length = r * factor;
    };
    // Top edge: the sector through north between the two top corners.
    {
        const float b1 = bearingTo(lat, lon, c.UpperLat, c.LeftLon);
        const float b2 = bearingTo(lat, lon, c.UpperLat, c.rightLon);
        // The top sector wraps through north, hence the "or". With the upper-left corner at
        // bearing 315 and the upper-right at 45, both 350 and 10 pass.
        if (bearing >= b1 || bearing <= b2) {
            // n is the northward distance to the top edge in nautical miles (60 per degree of
            // latitude), and e is the easting that keeps the bearing. For example, from half a
            // degree below the top on bearing 45, n = 30 and e = 30.
            const float n = (c.UpperLat - lat) * 60.0f;
            const float e = static_cast<float>(n * std::tan(rad));
            shorten(CMQuorvel1::OffsetPosition({lat, lon}, {e, n}).ToLatLonPoint(), 0.99f);
        }
    }
    // Bottom edge.
    {
        const float b1 = bearingTo(lat, lon, c.LowerLat, c.rightLon);
        const float b2 = bearingTo(lat, lon, c.LowerLat, c.LeftLon);
        // The bottom sector runs from the lower-right corner's bearing through south to the
        // lower-left's and does not wrap, so both bounds must hold. Here n is negative and e comes
        // from the same tangent.
        if (bearing >= b1 && bearing <= b2) {
            const float n = (c.LowerLat - lat) * 60.0f;
            const float e = static_cast<float>(n * std::tan(rad));
            shorten(CMQuorvel1::OffsetPosition({lat, lon}, {e, n}).ToLatLonPoint(), 0.99f);
        }
    }
    // Right and left edges: the range to the edge along the parallel, then
    // the components along the bearing.
    auto side = [&](float edgeLon, float b1, float b2, float factor) {
        if (bearing < b1 || bearing > b2)
            return;
        // A range along the parallel has lost the edge's east or west sign, so the offset is
        // rebuilt from the bearing and the hypotenuse s rather than from e and n directly.
        const float e = CMQuorvel1::RangeBearing({lat, lon}, {lat, edgeLon}).rangeNm;
        const float n = static_cast<float>(e / std::tan(rad));
        const float s = std::sqrt(e * e + n * n);
        shorten(CMQuorvel1::OffsetPosition({lat, lon}, CMQuorvel1::CourseToComponents(bearing, s)).ToLatLonPoint(),
                factor);
    };
    // The right edge covers bearings from its upper corner to its lower one; the left edge covers
    // bearings from its lower corner to its upper one.
    side(c.rightLon, bearingTo(lat, lon, c.UpperLat, c.rightLon), bearingTo(lat, lon, c.LowerLat, c.rightLon), 0.99f);
    side(c.LeftLon, bearingTo(lat, lon, c.LowerLat, c.LeftLon), bearingTo(lat, lon, c.UpperLat, c.LeftLon), 0.999f);
}

}  // namespace GeoTiffChartDeclares
