// The sample sea areas shipped in data/ (Sample Outline and English Channel):
// every file decodes with the program's own readers, the chart database and
// the diamond file agree, the calibration of each chart puts known positions
// on the pixels where the chart drawing placed them, charts rank by scale and
// each area names the clock its tide data is referred to.
#include "charts/chart_calibration.h"
#include "charts/chart_database.h"
#include "charts/sea_area_state.h"
#include "charts/chart_view.h"
#include "core/diamond.h"
#include "platform/program_folder.h"
#include "support/recorder.h"
#include "tides/port_record.h"
#include "tides/tide_curve.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using GeoTiffChartDeclares::ChartCalibration;

namespace {

const QString kData = QStringLiteral(QUORVEL_SOURCE_DIR "/data");

// Reads the shipped program folder for the length of a test.
class SampleDataTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::SetProgramFolder(kData); }
    void TearDown() override { Platform::SetProgramFolder({}); }
    TestSupport::DialogRecorder dialogs_;
};

std::optional<ChartCalibration> chartOf(const QString& area, const QString& number)
{
    SeaAreaState seaArea;
    ReadDataBases::ReadAreaCharts(seaArea, area);
    for (const ChartCalibration& c : seaArea.ChartTable)
        if (c.chartNumber == number)
            return c;
    return std::nullopt;
}

QImage chartImage(const QString& number)
{
    QImageReader reader(kData + QStringLiteral("/Charts/") + number + QStringLiteral(".l55"));
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

TEST_F(SampleDataTest, PortFilesDecodeWithTheirKnownPorts)
{
    struct Case {
        const char* file;
        int count;
        const char* port;  // a port that must be in the file
        float lat, lon;
        const char* zone;
    };
    const Case cases[] = {
        {"TS/Sample Outline.hc", 39, "Newport", 41.5043f, -71.3261f, "L"},
        {"TS/UK.hc", 34, "Dover", 51.1144f, 1.3225f, "L"},
        {"TS/UK.hc", 34, "Cherbourg", 49.6510f, -1.6360f, "K"},
        {"Refports.hc", 2, "Nantucket", 41.2850f, -70.0967f, "L"},
        {"TS/Refports.hc", 2, "Newport", 41.5043f, -71.3261f, "L"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const TidePorts::PortFile file = TidePorts::ReadPortFile(kData + QLatin1Char('/') + QLatin1String(c.file));
        ASSERT_TRUE(file.ok()) << file.error.toStdString();
        ASSERT_EQ(file.ports.size(), c.count);
        int found = 0;
        for (int i = 0; i < file.ports.size(); ++i) {
            const TidePorts::PortRecord& p = file.ports[i];
            EXPECT_EQ(p.PortNo, QString::number(i + 1));
            EXPECT_GT(p.Z0, 0.0f) << p.PortName.toStdString();
            EXPECT_GT(p.M2Hm, 0.0f) << p.PortName.toStdString();
            for (float m2 : p.MonthHM2)  // a 0 would drop M2 for that month
                EXPECT_GT(m2, 0.0f) << p.PortName.toStdString();
            if (p.PortName == QLatin1String(c.port)) {
                ++found;
                EXPECT_NEAR(p.Lat, c.lat, 0.01);
                EXPECT_NEAR(p.Lon, c.lon, 0.01);
                EXPECT_EQ(p.TimeZone, QLatin1String(c.zone));
            }
        }
        EXPECT_EQ(found, 1);
    }
    // The configuration's default port: record 39 of the Sample Outline file.
    const auto woodsHole = TidePorts::ReadPortRecord(kData + QStringLiteral("/TS/Sample Outline.hc"), 39);
    ASSERT_TRUE(woodsHole.has_value());
    EXPECT_EQ(woodsHole->PortName, QStringLiteral("Woods Hole"));
    // The reference ports lie both in the program folder and in TS.
    QFile a(kData + QStringLiteral("/Refports.hc")), b(kData + QStringLiteral("/TS/Refports.hc"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

// Each area is on the clock its port file's phases are referred to: the
// Sample Outline's constants are NOAA's, on Eastern Standard Time; the
// English Channel's are on UT.
TEST_F(SampleDataTest, EachAreaIsOnTheClockOfItsPortFile)
{
    SeaAreaState area;
    ReadDataBases::ReadAreaCharts(area, QStringLiteral("Sample Outline"));
    EXPECT_EQ(area.LoadedAreaClock.HoursFromUT, -5.0);
    EXPECT_EQ(area.LoadedAreaClock.Name, QStringLiteral("EST"));
    ReadDataBases::ReadAreaCharts(area, QStringLiteral("English Channel"));
    EXPECT_EQ(area.LoadedAreaClock.HoursFromUT, 0.0);
    EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(SampleDataTest, PortsPredictTheHighAndLowWatersOfTheFullHarmonicPrediction)
{
    // Turning points of the full prediction (@neaps/tide-predictor 0.11 with
    // every constituent of the station) in the time of the port file's area:
    // Eastern Standard Time for the Sample Outline ports, UT for Dover; metres
    // above chart datum. The program's simplified method must come close.
    struct Case {
        const char* file;
        const char* port;
        int dayOfYear;  // of 2026
        std::vector<std::pair<double, double>> turningPoints;  // hours, metres
        double minutes, metres;                                  // tolerances
    };
    const Case cases[] = {
        {"Refports.hc", "Nantucket", 64, {{1.260, 0.971}, {6.943, -0.043}, {13.631, 0.957}, {19.264, 0.024}},
         15, 0.1},
        {"TS/Sample Outline.hc", "Newport", 201, {{5.181, 0.099}, {12.492, 1.186}, {18.502, 0.255}}, 15, 0.1},
        {"TS/UK.hc", "Dover", 64, {{7.520, 0.481}, {12.519, 6.538}, {19.704, 0.692}}, 25, 0.35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.port);
        const QString path = kData + QLatin1Char('/') + QLatin1String(c.file);
        const TidePorts::PortFile file = TidePorts::ReadPortFile(path);
        int number = 0;
        for (int i = 0; i < file.ports.size(); ++i)
            if (file.ports[i].PortName == QLatin1String(c.port))
                number = i + 1;
        ASSERT_GT(number, 0);
        const auto curve = TideHtPrediction::PredictTideCurveFromFile(path, number, 2026, c.dayOfYear, false);
        ASSERT_TRUE(curve.has_value());
        const TideHtPrediction::HighLowWaters found = TideHtPrediction::FindHighLowWaters(*curve);
        for (const auto& [hours, metres] : c.turningPoints) {
            const TideHtPrediction::CurvePoint* nearest = nullptr;
            for (const TideHtPrediction::CurvePoint& p : found.table)
                if (!nearest || std::abs(p.timeH - hours) < std::abs(nearest->timeH - hours))
                    nearest = &p;
            ASSERT_NE(nearest, nullptr);
            EXPECT_LE(std::abs(nearest->timeH - hours) * 60, c.minutes) << hours;
            EXPECT_LE(std::abs(nearest->valueM - metres), c.metres) << hours;
        }
    }
}

TEST_F(SampleDataTest, DiamondFileAndDiamondsTableHoldTheSameDiamonds)
{
    SeaAreaState area;
    const auto file = DiamondCodec::ReadFile(kData + QStringLiteral("/TS/Sample Outline.l25"));
    ASSERT_TRUE(file.ok()) << file.error.toStdString();
    EXPECT_EQ(file.trailingBytes, 0);
    const int count = static_cast<int>(file.diamonds.size());
    ASSERT_GE(count, 20);

    ReadDataBases::ReadDiamonds(area, QStringLiteral("Sample Outline"));
    EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.texts().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(area.Diamonds.size(), count);
    const int refPorts = TidePorts::ReadPortFile(kData + QStringLiteral("/Refports.hc")).ports.size();
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const Diamond& d = file.diamonds[i];
        EXPECT_EQ(area.Diamonds[i], d);
        EXPECT_GT(d.Sprange, d.Nprange);
        EXPECT_GE(d.RefPort, 1.0f);
        EXPECT_LE(d.RefPort, static_cast<float>(refPorts));
        EXPECT_EQ(d.Direction(0), 0.0f);
        EXPECT_EQ(d.SpringRate(0), 0.0f);
        EXPECT_EQ(d.NeapRate(0), 0.0f);
        for (int h = 1; h <= 13; ++h) {
            EXPECT_GE(d.Direction(h), 0.0f);
            EXPECT_LT(d.Direction(h), 360.0f);
            EXPECT_GE(d.NeapRate(h), 0.0f);
            EXPECT_LT(d.SpringRate(h), 6.0f);
        }
    }
    QVector<int16_t> ports = ReadDataBases::DiamondRefPortsOf(area.Diamonds);
    ASSERT_EQ(ports.size(), 2);  // both reference ports are used
    std::sort(ports.begin(), ports.end());
    EXPECT_EQ(ports, (QVector<int16_t>{1, 2}));

    // The Channel has no public stream data: its table is empty.
    ReadDataBases::ReadDiamonds(area, QStringLiteral("English Channel"));
    EXPECT_TRUE(area.Diamonds.isEmpty());
    EXPECT_TRUE(dialogs_.messages().empty());
}

TEST_F(SampleDataTest, ChartsMatchTheirImagesAndNest)
{
    struct Case {
        const char* area;
        QStringList numbers;  // in table order, the overview first
        QList<int> ranks;
    };
    const Case cases[] = {
        {"Sample Outline", {"N11-0", "1101", "1102", "1103"}, {1, 2, 4, 3}},
        {"English Channel", {"C10-0"}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        SeaAreaState area;
        ReadDataBases::ReadAreaCharts(area, QLatin1String(c.area));
        EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.texts().join(QLatin1Char('\n')).toStdString();
        const QVector<ChartCalibration> charts = area.ChartTable;
        ASSERT_EQ(charts.size(), c.numbers.size());
        const ChartCalibration& overview = charts[0];
        EXPECT_EQ(overview.chartNumber, c.numbers[0]);
        EXPECT_EQ(overview.rank, 1);
        for (int i = 0; i < charts.size(); ++i) {
            EXPECT_EQ(charts[i].chartNumber, c.numbers[i]);
            EXPECT_EQ(charts[i].rank, c.ranks[i]) << charts[i].chartNumber.toStdString();
        }
        // A larger scale (a smaller denominator) always ranks higher, so
        // "In a Chart" reaches the more detailed chart wherever charts overlap.
        for (const ChartCalibration& a : charts)
            for (const ChartCalibration& b : charts) {
                bool okA = false, okB = false;
                const double scaleA = a.chartScale.toDouble(&okA), scaleB = b.chartScale.toDouble(&okB);
                ASSERT_TRUE(okA && okB) << a.chartScale.toStdString() << " " << b.chartScale.toStdString();
                EXPECT_EQ(scaleA < scaleB, a.rank > b.rank)
                    << a.chartNumber.toStdString() << " 1:" << scaleA << " rank " << a.rank << ", "
                    << b.chartNumber.toStdString() << " 1:" << scaleB << " rank " << b.rank;
            }
        for (const ChartCalibration& chart : charts) {
            SCOPED_TRACE(chart.chartNumber.toStdString());
            EXPECT_TRUE(c.numbers.contains(chart.chartNumber));
            const QImage image = chartImage(chart.chartNumber);
            ASSERT_FALSE(image.isNull());
            // The white title block is drawn, and clear of the top-left
            // quarter, where the chart window keeps its thumbnail.
            const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
            int titleBlock = 0, underThumbnail = 0;
            for (int y = 0; y < rgb.height(); ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
                for (int x = 0; x < rgb.width(); ++x) {
                    const QRgb p = line[x];
                    if (qRed(p) >= 250 && qGreen(p) >= 250 && qBlue(p) >= 250) {
                        ++titleBlock;
                        if (x < rgb.width() / 2 && y < rgb.height() / 2)
                            ++underThumbnail;
                    }
                }
            }
            EXPECT_GT(titleBlock, 50000);
            EXPECT_EQ(underThumbnail, 0);
            // The calibrated edges are the outer edges of the first and last pixels.
            EXPECT_EQ(chart.LeftPixels, -0.5f);
            EXPECT_EQ(chart.UpperPixels, -0.5f);
            EXPECT_EQ(chart.RightPixels, static_cast<float>(image.width()) - 0.5f);
            EXPECT_EQ(chart.LowerPixels, static_cast<float>(image.height()) - 0.5f);
            if (chart.rank > 1) {  // larger-scale charts lie inside the overview
                EXPECT_GE(chart.LeftLon, overview.LeftLon);
                EXPECT_LE(chart.rightLon, overview.rightLon);
                EXPECT_LE(chart.UpperLat, overview.UpperLat);
                EXPECT_GE(chart.LowerLat, overview.LowerLat);
            }
            QImageReader preview(kData + QStringLiteral("/Charts/") + chart.chartNumber + QStringLiteral(".tif"));
            preview.setDecideFormatFromContent(true);
            const QImage small = preview.read();
            ASSERT_FALSE(small.isNull()) << preview.errorString().toStdString();
            EXPECT_LE(std::max(small.width(), small.height()), 480);
        }
    }
}

TEST_F(SampleDataTest, EachAreaNamesTheClockOfItsTideData)
{
    // The Sample Outline ports carry NOAA's phase lags for US Eastern
    // Standard Time, the Channel ports Greenwich ones.
    struct Case {
        const char* area;
        double hoursFromUT;
        const char* name;
    };
    const Case cases[] = {
        {"Sample Outline", -5.0, "EST"},
        {"English Channel", 0.0, "UT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        const QString connection = QStringLiteral("sample-clock");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(kData + QStringLiteral("/Charts/") + QLatin1String(c.area) + QStringLiteral(".l35"));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT HoursFromUT, Name FROM clock")));
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toDouble(), c.hoursFromUT);
            EXPECT_EQ(q.value(1).toString(), QLatin1String(c.name));
            EXPECT_FALSE(q.next());  // one row
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
    }
}

TEST_F(SampleDataTest, KnownPositionsFallOnThePixelsTheChartDrawingUsed)
{
    // Positions of tide gauges and the centres, in image pixels, of the dots
    // the chart generator drew there with the charts' own projection.
    struct Case {
        const char* area;
        const char* chart;
        const char* place;
        float lat, lon;
        double x, y;
    };
    const Case cases[] = {
        {"Sample Outline", "N11-0", "Edgartown", 41.3883f, -70.5117f, 1758.7, 1157.5},
        {"Sample Outline", "1101", "New Bedford Harbor", 41.6212f, -70.9137f, 951.7, 1104.8},
        {"Sample Outline", "1102", "Edgartown", 41.3883f, -70.5117f, 2842.8, 1553.2},
        {"Sample Outline", "1103", "Hyannis Port", 41.6317f, -70.3000f, 899.5, 590.6},
        {"English Channel", "C10-0", "Dover", 51.114389f, 1.322528f, 3076.8, 186.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        const auto chart = chartOf(QLatin1String(c.area), QLatin1String(c.chart));
        ASSERT_TRUE(chart.has_value());
        const int x = GeoTiffChartDeclares::LonToPixel(*chart, GeoTiffChartDeclares::PixelsPerLonDegreeOf(*chart),
                                                       c.lon);
        const int y = GeoTiffChartDeclares::LatToPixel(*chart, c.lat);
        EXPECT_LE(std::abs(x - c.x), 1.0) << x;
        EXPECT_LE(std::abs(y - c.y), 1.0) << y;
    }
}

TEST_F(SampleDataTest, WaterAndLandLieWhereTheCalibrationPutsThem)
{
    struct Case {
        const char* area;
        const char* chart;
        const char* what;
        float lat, lon;
        bool water;
    };
    const Case cases[] = {
        {"Sample Outline", "N11-0", "Nantucket Sound", 41.45f, -70.25f, true},
        {"Sample Outline", "N11-0", "Cape Cod", 41.70f, -70.30f, false},
        {"Sample Outline", "1101", "Buzzards Bay", 41.58f, -70.84f, true},
        {"Sample Outline", "1102", "Martha's Vineyard", 41.40f, -70.62f, false},
        {"Sample Outline", "1103", "Nantucket", 41.27f, -70.05f, false},
        {"English Channel", "C10-0", "mid-Channel", 50.1f, -2.3f, true},
        {"English Channel", "C10-0", "Normandy", 48.8f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto chart = chartOf(QLatin1String(c.area), QLatin1String(c.chart));
        ASSERT_TRUE(chart.has_value());
        const QImage image = chartImage(QLatin1String(c.chart));
        const int x = GeoTiffChartDeclares::LonToPixel(*chart, GeoTiffChartDeclares::PixelsPerLonDegreeOf(*chart),
                                                       c.lon);
        const int y = GeoTiffChartDeclares::LatToPixel(*chart, c.lat);
        ASSERT_TRUE(image.valid(x, y));
        const QColor colour = image.pixelColor(x, y);
        EXPECT_EQ(colour.blue() > colour.red(), c.water) << colour.name().toStdString();
    }
}

// Real charts often come as TIFF. A TIFF copy of a sample chart, written
// here with Qt's TIFF writer under the chart's own name, opens in the chart
// view as the shipped image does: same size, same palette kept, same
// pixels, so the calibration reads the same positions on both.
TEST_F(SampleDataTest, ATiffChartOpensAndReadsPositionsAsThePngDoes)
{
    ASSERT_TRUE(QImageWriter::supportedImageFormats().contains("tiff"))
        << "Qt's TIFF plugin is missing (Debian package qt6-image-formats-plugins)";
    const auto chart = chartOf(QStringLiteral("Sample Outline"), QStringLiteral("1101"));
    ASSERT_TRUE(chart.has_value());
    Charts::ChartView png;
    ASSERT_EQ(png.openImage(kData + QStringLiteral("/Charts/1101.l55")), Charts::ChartView::Ok);
    ASSERT_EQ(png.image().format(), QImage::Format_Indexed8);

    QTemporaryDir dir;
    const QString tiffPath = dir.filePath(QStringLiteral("1101.l55"));
    QImageWriter writer(tiffPath, "tiff");
    ASSERT_TRUE(writer.write(chartImage(QStringLiteral("1101")))) << writer.errorString().toStdString();
    QImageReader probe(tiffPath);
    probe.setDecideFormatFromContent(true);
    ASSERT_EQ(probe.format(), "tiff");

    Charts::ChartView tiff;
    ASSERT_EQ(tiff.openImage(tiffPath), Charts::ChartView::Ok) << tiff.statusText().toStdString();
    ASSERT_EQ(tiff.image().size(), png.image().size());
    EXPECT_EQ(tiff.image().format(), QImage::Format_Indexed8);
    EXPECT_EQ(tiff.image().convertToFormat(QImage::Format_RGB32), png.image().convertToFormat(QImage::Format_RGB32));

    // The same places (a gauge and a corner) fall on the same pixels, and
    // the pixels under the same viewer points read the same positions.
    const double ppd = GeoTiffChartDeclares::PixelsPerLonDegreeOf(*chart);
    for (const auto& [lat, lon] : {std::pair{41.6212f, -70.9137f}, std::pair{41.58f, -70.84f}}) {
        const QPoint p(GeoTiffChartDeclares::LonToPixel(*chart, ppd, lon), GeoTiffChartDeclares::LatToPixel(*chart, lat));
        ASSERT_TRUE(tiff.image().valid(p));
        EXPECT_EQ(tiff.image().pixel(p), png.image().pixel(p));
    }
    for (Charts::ChartView* v : {&png, &tiff}) {
        v->setViewSize(QSize(300, 200));
        v->setZoomPercent(50);
        v->centreOn(QPointF(240, 200));
    }
    for (const QPoint viewer : {QPoint(0, 0), QPoint(150, 100), QPoint(299, 199)}) {
        const QPoint a = png.viewToImagePixel(viewer);
        const QPoint b = tiff.viewToImagePixel(viewer);
        EXPECT_EQ(GeoTiffChartDeclares::PixelToLat(*chart, b.y()), GeoTiffChartDeclares::PixelToLat(*chart, a.y()));
        EXPECT_EQ(GeoTiffChartDeclares::PixelToLon(*chart, b.x()), GeoTiffChartDeclares::PixelToLon(*chart, a.x()));
    }
}

TEST_F(SampleDataTest, WrecksVesselTypesAndPolarsAreReadable)
{
    SeaAreaState seaArea;
    for (const char* area : {"Sample Outline", "English Channel"}) {
        SCOPED_TRACE(area);
        ReadDataBases::ReadWrecks(seaArea, QLatin1String(area), ReadDataBases::BuildWreckQuery(true, true, true, true));
        ASSERT_GE(seaArea.WreckList.size(), 4);
        for (const auto& w : seaArea.WreckList)
            EXPECT_TRUE(w.Name.startsWith(QLatin1String("SAMPLE"))) << w.Name.toStdString();
        ReadDataBases::ReadVesselTypes(seaArea, QLatin1String(area));
        EXPECT_EQ(seaArea.VesselTypes.size(), 7);
    }
    EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.texts().join(QLatin1Char('\n')).toStdString();

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sample-polars"));
        db.setDatabaseName(kData + QStringLiteral("/Polars.mdb"));
        ASSERT_TRUE(db.open());
        QSqlQuery setUps(QStringLiteral("SELECT SetUp FROM SetUps"), db);
        QStringList names;
        while (setUps.next())
            names << setUps.value(0).toString().trimmed();
        EXPECT_EQ(names.size(), 3);
        for (const QString& name : names) {
            SCOPED_TRACE(name.toStdString());
            QSqlQuery rows(QStringLiteral("SELECT windangle, wind10kn, Wind30kn FROM \"%1\"").arg(name), db);
            int angle = 30;
            while (rows.next()) {
                EXPECT_EQ(rows.value(0).toInt(), angle);
                EXPECT_GT(rows.value(1).toDouble(), 0.0);
                EXPECT_GE(rows.value(2).toDouble(), rows.value(1).toDouble());
                angle += 5;
            }
            EXPECT_EQ(angle, 185);  // 31 rows, 30 to 180 degrees
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("sample-polars"));
}

}  // namespace
