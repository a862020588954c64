// Coastline outline files: reading them record by record, the outline kept
// over a chart, its runs of pixels, the drawing and the editor's shift.
#include "chart_fixtures.h"
#include "support/reference_tools.h"
#include "charts/chart_database.h"
#include "charts/coastline_outline.h"
#include "core/leading_number.h"
#include "charts/sea_area_state.h"
#include "support/recorder.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

using CoastlineOutline::OutlineFile;
using GeoTiffChartDeclares::ChartCalibration;

namespace {

// A chart from 49N to 51N and 2W to 0, 200 x 200 pixels.
ChartCalibration testChart()
{
    // The chart spans 2 degrees each way over 200 pixels, 100 pixels a degree. `DeriveCalibration`
    // returns nothing when the values are accepted.
    ChartCalibration c;
    c.UpperLat = 51.0f;
    c.LowerLat = 49.0f;
    c.LeftLon = -2.0f;
    c.rightLon = 0.0f;
    c.UpperPixels = 0;
    c.LowerPixels = 200;
    c.LeftPixels = 0;
    c.RightPixels = 200;
    EXPECT_FALSE(GeoTiffChartDeclares::DeriveCalibration(c));
    return c;
}

// Records are encoded one after another, with no header, so the result is exactly the file's
// bytes.
QByteArray bytesOf(const QVector<LatLonPoint>& pts)
{
    QByteArray b;
    for (const LatLonPoint& p : pts)
        b += CoastlineOutline::EncodeRecord(p);
    return b;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// A record with latitude 99 is used throughout as a marker that splits the outline into runs.
constexpr LatLonPoint M{99.0f, 0.0f};

}  // namespace

// Python's struct module writes the reference file independently, as five little-endian float
// pairs of 8 bytes each, 40 bytes in all. Without python3 the reference is reported missing.
TEST(CoastlineOutline, PythonWrittenFixtureLoadsBitForBit)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QUORVEL_REFERENCE_MISSING("python3", "python3");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("edge.l40"));
    QProcess p;
    p.start(python, {QStringLiteral("-c"),
                     QStringLiteral("import struct,sys\n"
                                    "recs=[(50.0,-1.0),(50.1,-1.1),(99,0),(99,0),(50.2,-1.2)]\n"
                                    "open(sys.argv[1],'wb').write(b''.join(struct.pack('<ff',a,b) for a,b in recs))\n"),
                     path});
    // Python is given up to 30 seconds to write the file.
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    const OutlineFile file = CoastlineOutline::ReadOutlineFile(path);
    ASSERT_TRUE(file.ok()) << file.error.toStdString();
    const QVector<LatLonPoint> expected{{50.0f, -1.0f}, {50.1f, -1.1f}, M, M, {50.2f, -1.2f}};
    EXPECT_EQ(file.records, expected);
    EXPECT_TRUE(file.trailingBytes.isEmpty());
    // Written back, the same bytes as Python's.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Encoding the records read gives back the same 40 bytes, so reading and writing lose nothing.
    EXPECT_EQ(bytesOf(file.records), f.readAll());

    // Markers collapse; one line from the first point to the second; the
    // last point stands alone in its run.
    const QVector<LatLonPoint> pts = CoastlineOutline::PointsOnChart(file.records, testChart());
    EXPECT_EQ(pts, (QVector<LatLonPoint>{{50.0f, -1.0f}, {50.1f, -1.1f}, M, {50.2f, -1.2f}}));
    const ChartCalibration c = testChart();
    const auto runs = CoastlineOutline::PixelRuns(pts, c, GeoTiffChartDeclares::PixelsPerLonDegreeOf(c));
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].size(), 2);
    EXPECT_EQ(runs[1].size(), 1);
    const double ppl = GeoTiffChartDeclares::PixelsPerLonDegreeOf(c);
    EXPECT_EQ(runs[0][0], QPoint(GeoTiffChartDeclares::LonToPixel(c, ppl, -1.0f), GeoTiffChartDeclares::LatToPixel(c, 50.0f)));
    EXPECT_EQ(runs[1][0], QPoint(GeoTiffChartDeclares::LonToPixel(c, ppl, -1.2f), GeoTiffChartDeclares::LatToPixel(c, 50.2f)));
}

// Each case adds fewer than 8 bytes after two whole records. The count rounds down to 2, and the
// leftover bytes are kept and named in the warning.
TEST(CoastlineOutline, RecordCountRoundsDownAndAPartRecordIsReported)
{
    struct Case {
        const char* name;
        int extraBytes;
    };
    const Case cases[] = {{"whole records", 0}, {"three bytes over", 3}, {"half a record over", 4},
                          {"seven bytes over", 7}};
    QTemporaryDir dir;
    const QVector<LatLonPoint> recs{{50.0f, -1.0f}, {50.1f, -1.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tail bytes would read as a float if the reader made a record from them; the equal
        // record lists rule that out.
        const QByteArray tail(c.extraBytes, '\x7f');
        const QString path = writeFile(dir, QStringLiteral("t.l40"), bytesOf(recs) + tail);
        const OutlineFile file = CoastlineOutline::ReadOutlineFile(path);
        ASSERT_TRUE(file.ok());
        EXPECT_EQ(file.records, recs);  // never a record made of the part
        EXPECT_EQ(file.trailingBytes, tail);
        EXPECT_EQ(file.trailingWarning(QStringLiteral("t.l40")).isEmpty(), c.extraBytes == 0);
        if (c.extraBytes)
            EXPECT_TRUE(file.trailingWarning(QStringLiteral("t.l40")).contains(QString::number(c.extraBytes)));
    }
    // An empty file: no records, nothing to draw.
    const OutlineFile empty = CoastlineOutline::ReadOutlineFile(writeFile(dir, QStringLiteral("e.l40"), {}));
    EXPECT_TRUE(empty.ok());
    EXPECT_TRUE(empty.records.isEmpty());
    const auto pts = CoastlineOutline::PointsOnChart(empty.records, testChart());
    EXPECT_TRUE(pts.isEmpty());
    EXPECT_TRUE(CoastlineOutline::PixelRuns(pts, testChart(), 100).isEmpty());
    // A missing file is an error with its path, not an empty outline read.
    const OutlineFile missing = CoastlineOutline::ReadOutlineFile(dir.filePath(QStringLiteral("none.l40")));
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error.contains(QStringLiteral("none.l40")));
}

// The chart edges are 2W, 0, 51N and 49N. Only points strictly inside are kept. A gap where points
// were dropped becomes one `kMarker`, unless the file's own marker already stands there.
TEST(CoastlineOutline, PointsKeptOverTheChart)
{
    const ChartCalibration c = testChart();
    const LatLonPoint a{50.0f, -1.0f}, b{50.1f, -1.1f}, d{50.2f, -1.2f};
    struct Case {
        const char* name;
        QVector<LatLonPoint> records;
        QVector<LatLonPoint> expected;
    };
    const Case cases[] = {
        {"a point off the chart ends its run instead of joining across the gap",
         {a, {50.0f, 5.0f}, b}, {a, CoastlineOutline::kMarker, b}},
        {"several points off the chart make one break", {a, {60, 0}, {61, 0}, b}, {a, CoastlineOutline::kMarker, b}},
        {"a file starting with a marker keeps it as entry 0", {M, a, b}, {M, a, b}},
        {"points exactly on the left or upper edge are dropped", {a, {50.5f, -2.0f}, {51.0f, -1.0f}, b},
         {a, CoastlineOutline::kMarker, b}},
        {"points exactly on the right or lower edge are dropped", {{49.0f, -1.0f}, {50.5f, 0.0f}, a}, {CoastlineOutline::kMarker, a}},
        {"89.5 is a marker everywhere", {a, {89.5f, 3.0f}, b}, {a, {89.5f, 3.0f}, b}},
        {"89 itself is a position (off this chart)", {a, {89.0f, -1.0f}, b}, {a, CoastlineOutline::kMarker, b}},
        {"a marker and an off-chart point together make one break", {a, M, {0, 0}, d}, {a, M, d}},
        {"not-a-number positions are dropped", {a, {std::nanf(""), -1.0f}, b}, {a, CoastlineOutline::kMarker, b}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(CoastlineOutline::PointsOnChart(k.records, c), k.expected);
    }
    // The drawing splits at the same marker the loader made: 89.5 is never
    // joined as a point.
    const auto pts = CoastlineOutline::PointsOnChart({a, b, {89.5f, 3.0f}, d}, c);
    const auto runs = CoastlineOutline::PixelRuns(pts, c, GeoTiffChartDeclares::PixelsPerLonDegreeOf(c));
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].size(), 2);
    EXPECT_EQ(runs[1].size(), 1);
}

// 1.0E lies off the chart, so the middle point becomes a break and the two runs must not be joined
// across it.
TEST(CoastlineOutline, DrawingJoinsEachRunOnACopy)
{
    const ChartCalibration c = testChart();
    const double ppl = GeoTiffChartDeclares::PixelsPerLonDegreeOf(c);
    QImage clean(200, 200, QImage::Format_RGB32);
    clean.fill(Qt::white);
    // Two runs across a gap that must stay open.
    const auto pts = CoastlineOutline::PointsOnChart({{50.5f, -1.8f}, {50.5f, -1.2f}, {50.5f, 1.0f}, {50.5f, -0.8f}, {50.5f, -0.2f}}, c);
    // `DrawnOver` returns a new image; the check at the end shows the clean one stays white.
    const QImage drawn = CoastlineOutline::DrawnOver(clean, pts, c, ppl);
    const int row = GeoTiffChartDeclares::LatToPixel(c, 50.5f);
    auto isPen = [&](int x) { return drawn.pixelColor(x, row) == CoastlineOutline::PenColour(); };
    EXPECT_TRUE(isPen(GeoTiffChartDeclares::LonToPixel(c, ppl, -1.5f)));  // inside the first run
    EXPECT_TRUE(isPen(GeoTiffChartDeclares::LonToPixel(c, ppl, -0.5f)));  // inside the second
    EXPECT_FALSE(isPen(GeoTiffChartDeclares::LonToPixel(c, ppl, -1.0f))); // the gap stays open
    // The clean image is untouched.
    EXPECT_EQ(clean.pixelColor(50, row), QColor(Qt::white));
}

// `Shift` subtracts its first amount from latitudes and its second from longitudes, so 0.01 and
// -0.02 move (50.5, -1.5) to (50.49, -1.48). It returns how many points moved. 89.5 is a marker
// and never moves, but 88.5 is a position. With both limits only 50.5 lies between 51 and 49. A
// top limit alone keeps 48 but not 88.5 or 52. A bottom limit alone keeps 50.5, 88.5 and 52.
TEST(CoastlineOutline, ShiftMovesSelectedPointsNeverMarkers)
{
    const QVector<LatLonPoint> recs{{50.5f, -1.5f}, {89.5f, 0.0f}, {88.5f, 2.0f}, {52.0f, 1.0f}, {48.0f, 1.0f}};
    struct Case {
        const char* name;
        CoastlineOutline::ShiftLimits limits;
        QVector<bool> moved;
    };
    const Case cases[] = {
        {"no limits: every point (88.5 too), no marker", {}, {true, false, true, true, true}},
        {"between the limits only", {51.0f, 49.0f}, {true, false, false, false, false}},
        {"a top limit alone", {51.0f, std::nullopt}, {true, false, false, false, true}},
        {"a bottom limit alone", {std::nullopt, 49.0f}, {true, false, true, true, false}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        QVector<LatLonPoint> r = recs;
        const int n = CoastlineOutline::Shift(r, 0.01f, -0.02f, k.limits);
        EXPECT_EQ(n, int(std::count(k.moved.begin(), k.moved.end(), true)));
        for (int i = 0; i < r.size(); ++i) {
            if (k.moved[i]) {
                EXPECT_FLOAT_EQ(r[i].Lat, recs[i].Lat - 0.01f);
                EXPECT_FLOAT_EQ(r[i].Lon, recs[i].Lon + 0.02f);
            } else {
                EXPECT_EQ(r[i], recs[i]);
            }
        }
    }
    // The example of the editor: (50.5, -1.5) becomes (50.49, -1.48).
    QVector<LatLonPoint> one{{50.5f, -1.5f}};
    CoastlineOutline::Shift(one, 0.01f, -0.02f, {});
    EXPECT_NEAR(one[0].Lat, 50.49, 1e-5);
    EXPECT_NEAR(one[0].Lon, -1.48, 1e-5);
}

// Leading spaces and a plus sign are skipped. Reading stops at the first character that cannot
// continue the number, so "1,5" gives 1. The exponent option lets "1e-3x" give 0.001. Text with no
// number counts as 0 here.
TEST(CoastlineOutline, LeadingNumberOfATextBox)
{
    struct Case {
        const char* text;
        float value;
    };
    const Case cases[] = {{"0.01", 0.01f}, {"-0.02", -0.02f}, {" 1.5 deg", 1.5f}, {".5", 0.5f}, {"+2", 2.0f},
                          {"abc", 0.0f}, {"", 0.0f}, {"1,5", 1.0f}, {"1e-3x", 0.001f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FLOAT_EQ(CMQuorvel1::LeadingNumber(QString::fromLatin1(c.text), {.exponent = true}).value_or(0.0f),
                        c.value);
    }
}

// Shifting by 1 and 1 moves (50, -1) to (49, -2) and the off-chart (10, 10) to (9, 9), while the
// 89.9 marker stays. The rewrite keeps every record in order and the 3-byte tail. An empty result
// from `WriteOutlineFile` means the file was written.
TEST(CoastlineOutline, RewrittenFileKeepsMarkersOffChartRecordsAndTail)
{
    QTemporaryDir dir;
    const QVector<LatLonPoint> recs{{50.0f, -1.0f}, {89.9f, 7.0f}, {10.0f, 10.0f}};
    const QString path = writeFile(dir, QStringLiteral("w.l40"), bytesOf(recs) + QByteArray("abc"));
    OutlineFile file = CoastlineOutline::ReadOutlineFile(path);
    CoastlineOutline::Shift(file.records, 1.0f, 1.0f, {});
    ASSERT_FALSE(CoastlineOutline::WriteOutlineFile(path, file));
    const OutlineFile back = CoastlineOutline::ReadOutlineFile(path);
    EXPECT_EQ(back.records, (QVector<LatLonPoint>{{49.0f, -2.0f}, {89.9f, 7.0f}, {9.0f, 9.0f}}));
    EXPECT_EQ(back.trailingBytes, QByteArray("abc"));
}

// The sample outline is the chart's own coastline: drawn over the overview
// chart N11-0, every 50th point lies within 2 pixels of the coastline pen
// or of a land/water edge in the clean chart image.
TEST(CoastlineOutline, SampleOutlineLiesOnItsChartsCoastline)
{
    // The sample data comes from the source tree; without its outline file the reference is
    // reported missing.
    const QString data = QStringLiteral(QUORVEL_SOURCE_DIR "/data");
    const QString l40 = data + QStringLiteral("/OutlineData/Sample Outline.l40");
    if (!QFile::exists(l40))
        QUORVEL_REFERENCE_MISSING("the sample area's outline", "data/ of the repository");
    // The program folder points at the data folder only while the sample area's chart table is
    // read.
    Platform::SetProgramFolder(data);
    TestSupport::DialogRecorder dialogs;
    SeaAreaState area;
    ReadDataBases::ReadAreaCharts(area, QStringLiteral("Sample Outline"));
    Platform::SetProgramFolder({});
    const auto it = std::find_if(area.ChartTable.begin(), area.ChartTable.end(),
                                 [](const ChartCalibration& c) { return c.chartNumber == QLatin1String("N11-0"); });
    ASSERT_NE(it, area.ChartTable.end());
    const ChartCalibration c = *it;
    const double ppl = GeoTiffChartDeclares::PixelsPerLonDegreeOf(c);
    QImageReader reader(data + QStringLiteral("/Charts/N11-0.l55"));
    reader.setDecideFormatFromContent(true);
    const QImage chart = reader.read().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(chart.isNull());

    const OutlineFile file = CoastlineOutline::ReadOutlineFile(l40);
    ASSERT_TRUE(file.ok());
    EXPECT_TRUE(file.trailingBytes.isEmpty());
    const auto pts = CoastlineOutline::PointsOnChart(file.records, c);
    ASSERT_GT(pts.size(), 1000);

    // Pen means every channel below 120, water blue above red by more than 20, and land red above
    // blue by more than 30.
    auto pen = [](QRgb p) { return std::max({qRed(p), qGreen(p), qBlue(p)}) < 120; };
    auto water = [](QRgb p) { return qBlue(p) > qRed(p) + 20; };
    auto land = [](QRgb p) { return qRed(p) > qBlue(p) + 30; };
    const QImage drawn = CoastlineOutline::DrawnOver(chart, pts, c, ppl);
    int checked = 0, off = 0;
    int n = 0;
    // Markers are skipped and not counted, so the check takes the 1st, 51st, 101st and so on of
    // the real points.
    for (qsizetype i = 0; i < pts.size(); ++i) {
        if (CoastlineOutline::IsMarker(pts[i]) || n++ % 50 != 0)
            continue;
        const int x = GeoTiffChartDeclares::LonToPixel(c, ppl, pts[i].Lon);
        const int y = GeoTiffChartDeclares::LatToPixel(c, pts[i].Lat);
        bool onPen = false, seesLand = false, seesWater = false;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                // Only pixels within radius 2 are looked at: (2, 0) is inside, (1, 2) with 1 + 4 =
                // 5 is not, and pixels off the image are skipped.
                if (dx * dx + dy * dy > 4 || !chart.rect().contains(x + dx, y + dy))
                    continue;
                const QRgb p = chart.pixel(x + dx, y + dy);
                onPen |= pen(p);
                seesLand |= land(p);
                seesWater |= water(p);
            }
        ++checked;
        // A point counts as on the coastline if a dark pen pixel is near, or if both land and
        // water are within its radius.
        if (!(onPen || (seesLand && seesWater))) {
            ++off;
            ADD_FAILURE() << "point " << i << " (" << pts[i].Lat << ", " << pts[i].Lon << ") at pixel " << x << ", " << y
                          << " is off the chart's coastline";
        }
        // The drawn copy carries the outline's pen there, where the point
        // is joined to a neighbour.
        const bool joined = (i > 1 && !CoastlineOutline::IsMarker(pts[i - 1])) ||
                            (i + 1 < pts.size() && !CoastlineOutline::IsMarker(pts[i + 1]));
        bool drawnPen = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                drawnPen |= drawn.rect().contains(x + dx, y + dy) &&
                            drawn.pixelColor(x + dx, y + dy) == CoastlineOutline::PenColour();
        EXPECT_EQ(drawnPen, joined) << "point " << i;
        // Sampling stops after more than ten points are off, so a wrong calibration does not flood
        // the output.
        if (off > 10)
            break;
    }
    // More than 100 sampled points must have been checked for the test to count.
    EXPECT_GT(checked, 100);
}
