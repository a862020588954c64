/*
 * Checks how a calibrated chart turns latitude and longitude into screen rows and columns and back
 * again. ShownChart places a ChartCalibration in a SeaAreaState, and LatToPixel, LonToPixel,
 * PixelToLat and PixelToLon read it from there. Tests that change a chart run DeriveCalibration
 * first, and an empty result means the chart calibrated. One test compares rows with the proj
 * tool's spherical Mercator and takes the missing-reference branch when proj is not found.
 * Choosing a chart by file name and clipping vectors at chart edges are tested on the same fixture
 * chart.
 */
#include "chart_fixtures.h"
#include "support/reference_tools.h"
#include "charts/chart_calibration.h"
#include "charts/sea_area_state.h"

#include <QProcess>
#include <QStandardPaths>
#include <cmath>
#include <gtest/gtest.h>

using namespace GeoTiffChartDeclares;

namespace {

// A sea area with chart `c` on screen.
struct ShownChart {
    // Sets the area's chart and its longitude scale from c, so tests that change a chart derive it
    // before building a ShownChart.
    explicit ShownChart(const ChartCalibration& c)
    {
        area.CurrentChart = c;
        area.PixelsPerLonDegree = PixelsPerLonDegreeOf(c);
    }
    SeaAreaState area;
};

}  // namespace

TEST(ChartCalibration, CalibrationLinesMapToTheirPixels)
{
    struct Case {
        const char* name;
        float upperPixels;
        float leftPixels;
        int expectedTopRow;
        int expectedLeftColumn;
    };
    // Rounding to the nearest integer sends halves to the even neighbour.
    const Case cases[] = {
        {"whole pixels", 100.0f, 50.0f, 100, 50},
        {"half row rounds down to even", 10.5f, 50.5f, 10, 50},
        {"half row rounds up to even", 11.5f, 51.5f, 12, 52},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartCalibration cal = ChartFixtures::ExactChart();
        cal.UpperPixels = c.upperPixels;
        cal.LeftPixels = c.leftPixels;
        // An empty result means the derivation found no problem, and cal then holds the derived
        // fields.
        ASSERT_FALSE(DeriveCalibration(cal).has_value());
        ShownChart shown(cal);
    const SeaAreaState& area = shown.area;
        EXPECT_EQ(LatToPixel(area, cal.UpperLat), c.expectedTopRow);
        EXPECT_EQ(LonToPixel(area, cal.LeftLon), c.expectedLeftColumn);
        // The lower and right lines are checked with std::nearbyint, which under the default
        // rounding mode also sends halves to the even neighbour.
        EXPECT_EQ(LatToPixel(area, cal.LowerLat), static_cast<int>(std::nearbyint(cal.LowerPixels)));
        EXPECT_EQ(LonToPixel(area, cal.rightLon), static_cast<int>(std::nearbyint(cal.RightPixels)));
    }
}

TEST(ChartCalibration, PositionsRoundTripThroughPixels)
{
    const ChartCalibration cal = ChartFixtures::ExactChart();
    ShownChart shown(cal);
    const SeaAreaState& area = shown.area;
    // One row's worth of latitude and one column's worth of longitude.
    const double rowLat = (cal.UpperLat - cal.LowerLat) / cal.PixelHeight;
    const double colLon = cal.LonPerPixel;
    struct Case {
        const char* name;
        float lat;
        float lon;
    };
    const Case cases[] = {
        {"centre", 50.5f, -1.5f},
        {"near the top-left corner", 50.999f, -1.999f},
        {"near the bottom-right corner", 50.001f, -1.001f},
        {"north of the top line (extrapolated)", 51.05f, -1.5f},
        {"south of the bottom line (extrapolated)", 49.95f, -1.5f},
        {"west of the left line (extrapolated)", 50.5f, -2.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int row = LatToPixel(area, c.lat);
        const int col = LonToPixel(area, c.lon);
        // Rounding to a whole pixel loses up to one pixel, so a position comes back within one row
        // or one column of where it started.
        EXPECT_NEAR(PixelToLat(area, row), c.lat, rowLat);
        EXPECT_NEAR(PixelToLon(area, col), c.lon, colLon);
        // From pixels: a whole pixel comes back to itself.
        EXPECT_NEAR(LatToPixel(area, PixelToLat(area, row)), row, 1);
        EXPECT_EQ(LonToPixel(area, PixelToLon(area, col)), col);
    }
    // Extrapolation: above the top line rows go negative, below the bottom
    // line they pass LowerPixels.
    EXPECT_LT(LatToPixel(area, 51.2f), 0);
    EXPECT_GT(LatToPixel(area, 49.9f), 1100);
}

TEST(ChartCalibration, MercatorRowsAgreeWithProj)
{
    const QString proj = QStandardPaths::findExecutable(QStringLiteral("proj"));
    if (proj.isEmpty())
        QUORVEL_REFERENCE_MISSING("proj", "proj-bin");
    // A tall chart, 60 N to 30 N over rows 0 to 6000, makes Mercator spacing plain: 45 N belongs
    // near row 3405, not the 3000 that a linear spacing would give.
    ChartCalibration cal = ChartFixtures::ExactChart();
    cal.UpperLat = 60.0f;
    cal.LowerLat = 30.0f;
    cal.UpperPixels = 0.0f;
    cal.LowerPixels = 6000.0f;
    ASSERT_FALSE(DeriveCalibration(cal).has_value());
    ShownChart shown(cal);
    const SeaAreaState& area = shown.area;

    // Indices 0 and 7 are the calibration lines at 60 and 30. The values 62 and 28 lie outside
    // them and test extrapolation.
    const std::vector<double> lats = {60.0, 57.5, 52.25, 50.0, 45.0, 40.125, 35.0, 30.0, 62.0, 28.0};
    QByteArray input;
    for (double lat : lats)
        input += QByteArray::number(0) + ' ' + QByteArray::number(lat, 'f', 6) + '\n';
    // Spherical Mercator on the unit sphere: y = ln(tan(pi/4 + lat/2)).
    QProcess p;
    // -f %.10f prints ten decimals, enough for the 1e-6 checks on UpperMercator and LowerMercator.
    p.start(proj, {QStringLiteral("+proj=merc"), QStringLiteral("+R=1"), QStringLiteral("-f"), QStringLiteral("%.10f")});
    ASSERT_TRUE(p.waitForStarted());
    p.write(input);
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished());
    const QList<QByteArray> lines = p.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(lats.size()));
    std::vector<double> y;
    for (const QByteArray& l : lines)
        y.push_back(l.simplified().split(' ').value(1).toDouble());
    const double yTop = y[0];
    const double yBottom = y[7];
    EXPECT_NEAR(cal.UpperMercator, yTop, 1e-6);
    EXPECT_NEAR(cal.LowerMercator, yBottom, 1e-6);
    for (size_t i = 0; i < lats.size(); ++i) {
        SCOPED_TRACE(lats[i]);
        // Interpolates linearly in Mercator y between the two lines. With 60 N at row 0 and a
        // PixelHeight of 6000, 45 N lands at about row 3405.
        const double expectedRow = cal.UpperPixels + (yTop - y[i]) / (yTop - yBottom) * cal.PixelHeight;
        EXPECT_NEAR(LatToPixel(area, static_cast<float>(lats[i])), expectedRow, 1.0);
        // The reverse trip is allowed 0.01 degree, because the expected row is rounded to a whole
        // pixel first.
        EXPECT_NEAR(PixelToLat(area, static_cast<int>(std::lround(expectedRow))), lats[i], 0.01);
    }
}

TEST(ChartCalibration, RowsThatCannotCalibrateAreRefused)
{
    struct Case {
        const char* name;
        void (*spoil)(ChartCalibration&);
    };
    // Each case spoils one field of a good chart. Equal spans leave nothing to scale by, 90
    // degrees has no finite Mercator value, and NaN is no position, so each must come back with a
    // problem.
    const Case cases[] = {
        {"equal latitudes", [](ChartCalibration& c) { c.LowerLat = c.UpperLat; }},
        {"equal longitudes", [](ChartCalibration& c) { c.rightLon = c.LeftLon; }},
        {"equal rows", [](ChartCalibration& c) { c.LowerPixels = c.UpperPixels; }},
        {"equal columns", [](ChartCalibration& c) { c.RightPixels = c.LeftPixels; }},
        {"pole", [](ChartCalibration& c) { c.UpperLat = 90.0f; }},
        {"not a number", [](ChartCalibration& c) { c.LeftLon = std::nanf(""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartCalibration cal = ChartFixtures::ExactChart();
        c.spoil(cal);
        EXPECT_TRUE(DeriveCalibration(cal).has_value());
    }
}

TEST(ChartCalibration, ReadChartSettingsFindsTheChartByItsKey)
{
    ChartCalibration a = ChartFixtures::ExactChart();
    a.chartNumber = QStringLiteral("9999-1");
    a.chartName = QStringLiteral("first");
    ChartCalibration b = a;
    b.chartName = QStringLiteral("second, same number");
    ChartCalibration other = a;
    other.chartNumber = QStringLiteral("1234");
    other.chartName = QStringLiteral("other");
    const QVector<ChartCalibration> table{a, other, b};

    struct Case {
        const char* name;
        QString chartFile;
        QString expectedName;  // empty: the current chart unchanged
        QString expectedFile;
    };
    // The file name is trimmed and cut at the first null. The chart number is taken after a Charts
    // folder written with either slash, and a lower-case folder leaves the current chart alone.
    // Without a folder the number starts at the eighth character, so ABCDEFG1234 gives 1234. Rows
    // a and b share 9999-1, and the later one, b, is the one taken.
    const Case cases[] = {
        {"trailing spaces are trimmed; the last match wins", QStringLiteral("C:\\Q\\Charts\\9999-1   "),
         QStringLiteral("second, same number"), QStringLiteral("C:\\Q\\Charts\\9999-1")},
        {"forward slashes", QStringLiteral("/opt/quorvel/Charts/1234"), QStringLiteral("other"),
         QStringLiteral("/opt/quorvel/Charts/1234")},
        {"cut at the first null", QStringLiteral("/q/Charts/1234") + QChar(0) + QStringLiteral("junk"),
         QStringLiteral("other"), QStringLiteral("/q/Charts/1234")},
        {"lower-case folder is no match", QStringLiteral("C:\\Q\\charts\\9999-1"), QString(),
         QStringLiteral("C:\\Q\\charts\\9999-1")},
        {"no folder: from the eighth character", QStringLiteral("ABCDEFG1234"), QStringLiteral("other"),
         QStringLiteral("ABCDEFG1234")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartCalibration current;
        current.chartName = QStringLiteral("unchanged");
        QString file = c.chartFile;
        // file is both read and rewritten; afterwards it must hold the trimmed, null-cut form.
        ReadChartSettings(table, current, file);
        EXPECT_EQ(file, c.expectedFile);
        EXPECT_EQ(current.chartName, c.expectedName.isEmpty() ? QStringLiteral("unchanged") : c.expectedName);
    }
}

TEST(ChartCalibration, VectorsAreClippedJustInsideTheChart)
{
    const ChartCalibration cal = ChartFixtures::ExactChart();  // 50-51 N, 2-1 W
    struct Case {
        const char* name;
        float lat;
        float lon;
        float bearing;
        float length;
        float expected;
        float tolerance;
    };
    const float midLat = 50.5f;
    // One nautical mile east of the left edge at mid-chart latitude.
    const float eastOfLeft = -2.0f + 1.0f / (60.0f * static_cast<float>(std::cos(midLat * 0.017453293)));
    // Lengths are in nautical miles, and a vector that would cross an edge is cut a little short
    // of it. With 1 mile to the top edge the length becomes 0.99. A 0.5 length that falls short of
    // the edge is left exactly as it was.
    const Case cases[] = {
        {"north to the top edge", 51.0f - 1.0f / 60.0f, -1.5f, 0.0f, 5.0f, 0.99f, 1e-4f},
        {"south to the bottom edge", 50.0f + 2.0f / 60.0f, -1.5f, 180.0f, 5.0f, 1.98f, 1e-3f},
        {"west to the left edge", midLat, eastOfLeft, 270.0f, 5.0f, 0.999f, 2e-3f},
        {"east to the right edge", midLat, -1.0f - 1.5f / (60.0f * 0.6360782f), 90.0f, 5.0f, 1.485f, 3e-3f},
        {"already shorter than the range to the edge", 51.0f - 1.0f / 60.0f, -1.5f, 0.0f, 0.5f, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float length = c.length;
        ClipVectorToChart(cal, {c.lat, c.lon}, c.bearing, length);
        EXPECT_NEAR(length, c.expected, c.tolerance);
    }
}
