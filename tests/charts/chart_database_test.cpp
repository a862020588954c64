/*
 * Tests the readers that fill a SeaAreaState from an area's SQL database, a file named after the
 * area with .l35 in the program's Charts folder. They cover charts with their derived calibration
 * fields, the area clock, tidal diamonds, wrecks and vessel types. The fixture makes an empty
 * database for Area in a fresh program folder before each test and records the messages the
 * readers raise. Rows are written through Db inside their own block, so that Db is destroyed
 * before the reader opens the file. In the cases here, bad rows are skipped and summed up in one
 * message, and a missing or unreadable database leaves the lists empty.
 */
#include "chart_fixtures.h"
#include "charts/chart_database.h"
#include "charts/sea_area_state.h"
#include "support/recorder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace ReadDataBases;
using ChartFixtures::Db;

namespace {

// Builds one charts row in the table's column order. It holds iD, a name, the number, the scale,
// the iD again, the SOLENT area and the issue date. It then holds the upper latitude at row 100,
// the lower latitude at row 1100, longitude -2 at leftPixels and -1 at rightPixels. Index 7 is the
// upper latitude and index 9 the lower; the tests below spoil these. With the defaults,
// PixelHeight is 1000 and LonPerPixel is 1/650: one degree over 700 minus 50 columns.
QVariantList chartRow(int id, const QString& number, double scale, double upperLat = 51, double lowerLat = 50,
                      double leftPixels = 50, double rightPixels = 700)
{
    return {id, QStringLiteral("Chart %1").arg(number), number, scale, id, QStringLiteral("SOLENT"), 2023.0412,
            upperLat, 100.0, lowerLat, 1100.0, -2.0, leftPixels, -1.0, rightPixels};
}

class ChartDatabaseTest : public ::testing::Test {
protected:
    // Creates the Area database empty before every test. A returned value is an error, and the
    // test stops there.
    void SetUp() override
    {
        path_ = folder_.chartsPath(QStringLiteral("Area.l35"));
        ASSERT_FALSE(CreateChartDatabase(path_).has_value());
    }
    ChartFixtures::ProgramFolder folder_;
    QString path_;
    TestSupport::DialogRecorder dialogs_;
    SeaAreaState area_;
};

}  // namespace

TEST_F(ChartDatabaseTest, ChartsAreReadInTableOrderWithTheirDerivedFields)
{
    {
        Db db(path_);
        db.addChart(chartRow(1, QStringLiteral("2045"), 75000));
        db.addChart(chartRow(2, QStringLiteral("N11-0"), 10000000));
        db.addChart(chartRow(3, QStringLiteral("2612"), 12345678));
    }
    // The area name as stored in the configuration: space-padded, nulls.
    ReadAreaCharts(area_, QStringLiteral("Area  ") + QChar(0) + QChar(0));
    // Any message here means a row was refused, and its texts are printed to show which one.
    EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(area_.ChartTable.size(), 3);
    EXPECT_EQ(area_.ChartTable[0].chartNumber, QStringLiteral("2045"));
    EXPECT_EQ(area_.ChartTable[1].chartNumber, QStringLiteral("N11-0"));
    EXPECT_EQ(area_.ChartTable[0].chartScale, QStringLiteral("75000"));
    // Large scales switch to exponent form with up to seven significant figures: 10000000 becomes
    // 1E+07 and 12345678 becomes 1.234568E+07, while 75000 stays whole.
    EXPECT_EQ(area_.ChartTable[1].chartScale, QStringLiteral("1E+07"));
    EXPECT_EQ(area_.ChartTable[2].chartScale, QStringLiteral("1.234568E+07"));
    const auto& c = area_.ChartTable[0];
    EXPECT_EQ(c.iD, 1);
    EXPECT_EQ(c.TSArea, QStringLiteral("SOLENT"));
    EXPECT_FLOAT_EQ(c.issueDate, 2023.0412f);
    EXPECT_EQ(c.issueDate1, c.issueDate);
    EXPECT_FLOAT_EQ(c.PixelHeight, 1000.0f);
    // These are ln(tan(pi/4 + lat/2)) at 51 and 50 degrees, the same spherical Mercator that the
    // proj test checks.
    EXPECT_NEAR(c.UpperMercator, 1.0381235, 1e-6);
    EXPECT_NEAR(c.LowerMercator, 1.0106832, 1e-6);
    EXPECT_FLOAT_EQ(c.MercatorHeight, c.UpperMercator - c.LowerMercator);
    EXPECT_DOUBLE_EQ(c.LonPerPixel, 1.0 / 650.0);

    // A second read of an area with fewer charts replaces the list whole.
    {
        Db db(path_);
        // Leaves only iD 1, so the second read must drop the earlier rows, neither keeping them
        // nor appending to them.
        db.exec(QStringLiteral("DELETE FROM charts WHERE iD > 1"));
    }
    ReadAreaCharts(area_, QStringLiteral("Area"));
    EXPECT_EQ(area_.ChartTable.size(), 1);
}

TEST_F(ChartDatabaseTest, BadChartRowsAreSkippedAndReportedOnce)
{
    {
        Db db(path_);
        db.addChart(chartRow(1, QStringLiteral("good-1"), 50000));
        // Two rows cannot calibrate: the one with equal pixel columns and the one with equal
        // latitudes. A null latitude and a text latitude cannot be read. iD 40000 is expected to
        // be refused as overflowing. The two chart numbers with folders are refused as not bare
        // file names. That is 7 of the 9 rows.
        db.addChart(chartRow(2, QStringLiteral("same-columns"), 50000, 51, 50, 300, 300));
        db.addChart(chartRow(3, QStringLiteral("same-latitudes"), 50000, 50.5, 50.5));
        QVariantList nullLat = chartRow(4, QStringLiteral("null-lat"), 50000);
        nullLat[7] = QVariant();
        db.addChart(nullLat);
        db.addChart(chartRow(40000, QStringLiteral("id-overflows"), 50000));
        QVariantList textLat = chartRow(6, QStringLiteral("text-lat"), 50000);
        textLat[9] = QStringLiteral("fifty");
        db.addChart(textLat);
        db.addChart(chartRow(7, QStringLiteral("good-2"), 50000));
        // Chart numbers name images in the Charts folder: a path would open a
        // file elsewhere and be written into the configuration.
        db.addChart(chartRow(8, QStringLiteral("../Elsewhere/N11-0"), 50000));
        db.addChart(chartRow(9, QStringLiteral("/tmp/N11-0"), 50000));
    }
    ReadAreaCharts(area_, QStringLiteral("Area"));
    ASSERT_EQ(area_.ChartTable.size(), 2);
    EXPECT_EQ(area_.ChartTable[0].chartNumber, QStringLiteral("good-1"));
    EXPECT_EQ(area_.ChartTable[1].chartNumber, QStringLiteral("good-2"));
    // All seven refusals come in one message, which opens with the count and gives each reason in
    // its text.
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    const auto& m = dialogs_.messages()[0];
    EXPECT_EQ(m.title, kChartsTitle);
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("7 rows were skipped"))) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains(QStringLiteral("chart number \"../Elsewhere/N11-0\" is not a bare file name")))
        << m.text.toStdString();
    EXPECT_TRUE(m.text.contains(QStringLiteral("equal"))) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains(QStringLiteral("UpperLat is empty"))) << m.text.toStdString();
}

TEST_F(ChartDatabaseTest, EmptyTableAndMissingFile)
{
    ReadAreaCharts(area_, QStringLiteral("Area"));
    EXPECT_TRUE(dialogs_.messages().empty());
    EXPECT_TRUE(area_.ChartTable.isEmpty());

    struct Case {
        const char* name;
        QString area;
    };
    // Each bad name must give one charts message containing " = " and leave the list empty.
    const Case cases[] = {
        {"no such area", QStringLiteral("Nowhere")},
        {"a path is no area name", QStringLiteral("../Charts/Area")},
        {"empty name", QStringLiteral("   ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs_.clear();
        ReadAreaCharts(area_, c.area);
        ASSERT_EQ(dialogs_.messages().size(), 1u);
        EXPECT_EQ(dialogs_.messages()[0].title, kChartsTitle);
        EXPECT_TRUE(dialogs_.messages()[0].text.contains(QStringLiteral(" = ")));
        EXPECT_TRUE(area_.ChartTable.isEmpty());
        // A missing database is reported, never created.
        EXPECT_FALSE(QFile::exists(folder_.chartsPath(QStringLiteral("Nowhere.l35"))));
    }

    // A file that is no database.
    QFile junk(folder_.chartsPath(QStringLiteral("Junk.l35")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    dialogs_.clear();
    ReadAreaCharts(area_, QStringLiteral("Junk"));
    EXPECT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_TRUE(area_.ChartTable.isEmpty());
}

// The area's clock comes with its chart table: the one row of table clock,
// UT without the table, and UT with one message when the table cannot be
// believed (a clock read wrong would put every tide hours out).
TEST_F(ChartDatabaseTest, TheAreaClockIsReadWithTheChartTable)
{
    // Replaces the clock table with one whose HoursFromUT column has the given type. The rows go
    // in as bound values, so text offsets reach the reader as text.
    const auto makeClock = [&](const QString& type, const QVector<QVariantList>& rows) {
        Db db(path_);
        db.exec(QStringLiteral("DROP TABLE IF EXISTS clock"));
        db.exec(QStringLiteral("CREATE TABLE clock (HoursFromUT %1, Name TEXT)").arg(type));
        for (const QVariantList& r : rows)
            db.exec(QStringLiteral("INSERT INTO clock (HoursFromUT, Name) VALUES (?, ?)"), r);
    };

    // No table: UT, no message.
    area_.LoadedAreaClock = AreaClock{-3, QStringLiteral("left over")};
    ReadAreaCharts(area_, QStringLiteral("Area"));
    EXPECT_TRUE(dialogs_.messages().empty());
    EXPECT_EQ(area_.LoadedAreaClock, AreaClock{});

    struct Case {
        const char* name;
        const char* type;
        QVector<QVariantList> rows;
        AreaClock expected;
        bool reported;
    };
    // Names are trimmed, and a text offset such as " -4 " is parsed. A null name gives an empty
    // name, and an empty table gives UT with no message. A null, non-numeric or out-of-range
    // offset, or more than one row, gives UT with a message.
    const Case cases[] = {
        {"five hours west", "REAL", {{-5.0, QStringLiteral("EST ")}}, {-5.0, QStringLiteral("EST")}, false},
        {"half-hour zone east", "REAL", {{5.5, QStringLiteral("IST")}}, {5.5, QStringLiteral("IST")}, false},
        {"no name", "REAL", {{1.0, QVariant()}}, {1.0, QString()}, false},
        {"offset stored as text", "TEXT", {{QStringLiteral(" -4 "), QStringLiteral("AST")}}, {-4.0, QStringLiteral("AST")}, false},
        {"empty table", "REAL", {}, {}, false},
        {"offset missing", "REAL", {{QVariant(), QStringLiteral("EST")}}, {}, true},
        {"offset not a number", "TEXT", {{QStringLiteral("minus five"), QStringLiteral("EST")}}, {}, true},
        {"offset beyond any zone", "REAL", {{-50.0, QStringLiteral("EST")}}, {}, true},
        {"two clocks", "REAL", {{-5.0, QStringLiteral("EST")}, {-4.0, QStringLiteral("EDT")}}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeClock(QLatin1String(c.type), c.rows);
        dialogs_.clear();
        // A left-over clock is set before each read, so a pass shows that the read replaced it
        // rather than leaving it as it was.
        area_.LoadedAreaClock = AreaClock{7, QStringLiteral("left over")};
        ReadAreaCharts(area_, QStringLiteral("Area"));
        EXPECT_EQ(area_.LoadedAreaClock, c.expected);
        // ReadAreaClock on its own must agree with what ReadAreaCharts loaded.
        EXPECT_EQ(ReadAreaClock(QStringLiteral("Area")), c.expected);
        if (c.reported) {
            ASSERT_EQ(dialogs_.messages().size(), 2u);  // the load and the direct read
            EXPECT_EQ(dialogs_.messages()[0].title, kClockTitle);
            EXPECT_TRUE(dialogs_.messages()[0].text.contains(QStringLiteral("taken as UT")))
                << dialogs_.messages()[0].text.toStdString();
        } else {
            EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.texts().join(QLatin1Char('|')).toStdString();
        }
    }

    // An area whose database is missing: the chart table's message only,
    // and the clock goes back to UT rather than keeping the last area's.
    area_.LoadedAreaClock = AreaClock{-5, QStringLiteral("EST")};
    dialogs_.clear();
    ReadAreaCharts(area_, QStringLiteral("Nowhere"));
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_EQ(dialogs_.messages()[0].title, kChartsTitle);
    EXPECT_EQ(area_.LoadedAreaClock, AreaClock{});
}

// The chart table and the clock are the records of the sea area that read
// them: another area's owner keeps its own, and the reader announces the
// change once.
TEST_F(ChartDatabaseTest, TheChartTableAndClockBelongToTheAreaThatReadThem)
{
    {
        Db db(path_);
        db.addChart(chartRow(1, QStringLiteral("2045"), 75000));
        db.exec(QStringLiteral("CREATE TABLE clock (HoursFromUT REAL, Name TEXT)"));
        db.exec(QStringLiteral("INSERT INTO clock (HoursFromUT, Name) VALUES (?, ?)"), {-5.0, QStringLiteral("EST")});
    }
    // A second area that is never read must keep its empty table and UT clock, so the reader
    // writes only to the area it is given.
    const SeaAreaState other;
    int announced = 0;
    // Counts the changed signal to check for one announcement for the whole read, not one per
    // table or per row.
    QObject::connect(&area_, &SeaAreaState::changed, [&announced] { ++announced; });
    ReadAreaCharts(area_, QStringLiteral("Area"));
    EXPECT_EQ(announced, 1);
    ASSERT_EQ(area_.ChartTable.size(), 1);
    EXPECT_EQ(area_.ChartTable[0].chartNumber, QStringLiteral("2045"));
    EXPECT_EQ(area_.LoadedAreaClock, (AreaClock{-5.0, QStringLiteral("EST")}));
    EXPECT_TRUE(other.ChartTable.isEmpty());
    EXPECT_EQ(other.LoadedAreaClock, AreaClock{});
    EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ChartDatabaseTest, DiamondsFillTheStreamTableHourByHour)
{
    SeaAreaState area;
    const QStringList hours = {QStringLiteral("M6"), QStringLiteral("M5"), QStringLiteral("M4"), QStringLiteral("M3"),
                               QStringLiteral("M2"), QStringLiteral("M1"), QStringLiteral("0"),  QStringLiteral("p1"),
                               QStringLiteral("p2"), QStringLiteral("p3"), QStringLiteral("p4"), QStringLiteral("p5"),
                               QStringLiteral("p6")};
    // After the seven fixed columns come dir, sp and np triples for each of the 13 hours from M6
    // to p6.
    QStringList cols = {QStringLiteral("chartNumber"), QStringLiteral("DiaRef"), QStringLiteral("lat"),
                        QStringLiteral("Lon"), QStringLiteral("RefPort"), QStringLiteral("NPRange"),
                        QStringLiteral("SPRange")};
    for (const QString& h : hours) {
        // Column names as the table has them; matched without regard to case.
        cols << QStringLiteral("dir") + h << QStringLiteral("sp") + h << QStringLiteral("np") + h;
    }
    // Values follow cols. Hour i gets direction 10 * (i + 1), spring rate 1 + i / 10 and neap rate
    // 0.5 + i / 10. For i = 6, which is HW, that is 70, 1.6 and 1.1.
    auto insert = [&](Db& db, double ref, QVariant lat) {
        QVariantList v = {2045, 1, lat, -1.25, ref, 1.9, 3.9};
        for (int i = 0; i < 13; ++i)
            v << 10.0 * (i + 1) << 1.0 + i / 10.0 << 0.5 + i / 10.0;
        QString marks = QStringLiteral("?");
        marks = QStringList(cols.size(), marks).join(QLatin1Char(','));
        db.exec(QStringLiteral("INSERT INTO diamonds (%1) VALUES (%2)").arg(cols.join(QLatin1Char(',')), marks), v);
    };
    {
        Db db(path_);
        insert(db, 5, 50.1);
        insert(db, 3, 50.2);
        insert(db, 5, QVariant());  // a null latitude: skipped, not given the row before's
        insert(db, 7, 50.4);
        insert(db, 3, 50.5);
    }
    // Five rows, one with a null latitude, must give four diamonds and one diamonds message.
    ReadDiamonds(area, QStringLiteral("Area"));
    ASSERT_EQ(area.Diamonds.size(), 4);
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_EQ(dialogs_.messages()[0].title, kDiamondsTitle);
    const Diamond& d = area.Diamonds[0];
    EXPECT_FLOAT_EQ(d.lat, 50.1f);
    EXPECT_FLOAT_EQ(d.Lon, -1.25f);
    EXPECT_FLOAT_EQ(d.Sprange, 3.9f);
    EXPECT_FLOAT_EQ(d.Nprange, 1.9f);
    // Hour index 0 holds nothing and reads zero. Indices 1 to 13 run from HW-6 to HW+6, so
    // NeapRate(13) is 0.5 + 12 / 10 = 1.7.
    EXPECT_EQ(d.Direction(0), 0.0f);
    EXPECT_EQ(d.SpringRate(0), 0.0f);
    EXPECT_EQ(d.NeapRate(0), 0.0f);
    EXPECT_FLOAT_EQ(d.Direction(1), 10.0f);    // HW-6
    EXPECT_FLOAT_EQ(d.Direction(7), 70.0f);    // HW
    EXPECT_FLOAT_EQ(d.Direction(13), 130.0f);  // HW+6
    EXPECT_FLOAT_EQ(d.SpringRate(7), 1.6f);
    EXPECT_FLOAT_EQ(d.NeapRate(13), 1.7f);
    // The third entry is the 50.4 row, because the skipped null row takes no slot.
    EXPECT_FLOAT_EQ(area.Diamonds[2].lat, 50.4f);
    ListDiamondRefPorts(area);
    // Each reference port is listed once, in order of first appearance. The kept rows give 5, 3,
    // 7, 3, so the list is 5, 3, 7.
    EXPECT_EQ(area.DiamondRefPorts, (QVector<int16_t>{5, 3, 7}));

    // No rows: no diamond, no message and no reference port.
    {
        Db db(path_);
        // With the table emptied, a read must give no message and must clear the diamonds of the
        // read before.
        db.exec(QStringLiteral("DELETE FROM diamonds"));
    }
    dialogs_.clear();
    ReadDiamonds(area, QStringLiteral("Area"));
    EXPECT_TRUE(dialogs_.messages().empty());
    EXPECT_TRUE(area.Diamonds.isEmpty());
    ListDiamondRefPorts(area);
    EXPECT_TRUE(area.DiamondRefPorts.isEmpty());
}

// The diamonds table goes through the checks of the diamond files: a
// direction of -72 is read as 288, and a row with a rate of 1e30 keeps its
// place but is refused by the stream engine with its reason.
TEST_F(ChartDatabaseTest, DiamondRowsAreReadAsTheDiamondFilesAre)
{
    SeaAreaState area;
    QStringList cols = {QStringLiteral("chartNumber"), QStringLiteral("DiaRef"), QStringLiteral("lat"),
                        QStringLiteral("Lon"), QStringLiteral("RefPort"), QStringLiteral("NPRange"),
                        QStringLiteral("SPRange")};
    for (const char* h : {"M6", "M5", "M4", "M3", "M2", "M1", "0", "p1", "p2", "p3", "p4", "p5", "p6"})
        cols << QStringLiteral("dir") + QLatin1String(h) << QStringLiteral("sp") + QLatin1String(h)
             << QStringLiteral("np") + QLatin1String(h);
    // Only hour 0 of each row carries the value under test. Every other hour gets 90 degrees and a
    // rate of 1.
    auto insert = [&](Db& db, int ref, double firstDir, double firstSpring) {
        QVariantList v = {2045, ref, 50.1, -1.25, 1, 1.9, 3.9};
        for (int i = 0; i < 13; ++i)
            v << (i == 0 ? firstDir : 90.0) << (i == 0 ? firstSpring : 1.0) << 0.5;
        const QString marks = QStringList(cols.size(), QStringLiteral("?")).join(QLatin1Char(','));
        db.exec(QStringLiteral("INSERT INTO diamonds (%1) VALUES (%2)").arg(cols.join(QLatin1Char(',')), marks), v);
    };
    {
        Db db(path_);
        insert(db, 1, -72.0, 1.0);
        insert(db, 2, 90.0, 1e30);
        insert(db, 3, 360.0, 1.0);
    }
    // Direction -72 is expected back as 288 and 360 as 0. A spring rate of 1e30 must stay in the
    // list without a message, left for DiamondProblem to refuse.
    ReadDiamonds(area, QStringLiteral("Area"));
    EXPECT_TRUE(dialogs_.messages().empty());
    ASSERT_EQ(area.Diamonds.size(), 3);
    EXPECT_FLOAT_EQ(area.Diamonds[0].Direction(1), 288.0f);
    EXPECT_FALSE(DiamondProblem(area.Diamonds[0]).has_value());
    EXPECT_FLOAT_EQ(area.Diamonds[1].DiaRef, 2.0f) << "the refused row keeps its place";
    ASSERT_TRUE(DiamondProblem(area.Diamonds[1]).has_value());
    EXPECT_EQ(*DiamondProblem(area.Diamonds[1]), QStringLiteral("spring rate HW-6 1e+30 not in [0, 20]"));
    EXPECT_FLOAT_EQ(area.Diamonds[2].Direction(1), 0.0f);
}

TEST(WreckQuery, EightCombinationsHaveAStatement)
{
    int withStatement = 0;
    // Runs through all 16 combinations of the four flags, with bits 8, 4, 2 and 1 as w, o, l and
    // d.
    for (int bits = 0; bits < 16; ++bits) {
        const bool w = bits & 8, o = bits & 4, l = bits & 2, d = bits & 1;
        const QString q = BuildWreckQuery(w, o, l, d);
        SCOPED_TRACE(bits);
        // A statement needs w or o, and l or d. That gives 3 times 3 = 9 combinations; taking away
        // the one with w, o and d but not l leaves 8.
        const bool expectEmpty = (!w && !o) || (!l && !d) || (w && o && !l && d);
        EXPECT_EQ(q.isEmpty(), expectEmpty);
        if (q.isEmpty())
            continue;
        ++withStatement;
        // This combination alone is a finished statement ordered by name. Every other one ends in
        // a parenthesis.
        if (!w && o && !l && d) {
            EXPECT_TRUE(q.startsWith(QStringLiteral("SELECT * FROM wrecks where obstruction_category <> 0 AND ")));
            EXPECT_TRUE(q.endsWith(QStringLiteral(" ORDER BY name")));
        } else {
            // The filter window adds its conditions inside the last parenthesis.
            EXPECT_TRUE(q.contains(QStringLiteral("WHERE")));
            EXPECT_TRUE(q.endsWith(QLatin1Char(')')));
        }
    }
    EXPECT_EQ(withStatement, 8);
}

TEST_F(ChartDatabaseTest, WrecksAndVesselTypes)
{
    {
        Db db(path_);
        const QString ins = QStringLiteral(
            "INSERT INTO wrecks (iD, wreck_id, Name, latitude, longitude, wreck_category, obstruction_category, "
            "status, classification) VALUES (?,?,?,?,?,?,?,?,?)");
        // The checks below expect this 60-character name cut to 50, and the short wreck_id padded
        // to 50.
        db.exec(ins, {1, QStringLiteral("W1"), QString(60, QLatin1Char('A')), 50.1, -1.1, 2, 0, 1, 1});
        db.exec(ins, {2, QStringLiteral("W2"), QStringLiteral("Zeta rock"), 50.2, -1.2, 0, 3, 505, 1});
        db.exec(ins, {3, QStringLiteral("W3"), QStringLiteral("Alpha rock"), 50.3, -1.3, 0, 2, 506, 1});
        db.exec(ins, {4, QStringLiteral("W4"), QVariant(), 50.4, -1.4, 1, 0, 1, 1});  // null name
        db.exec(ins, {5, QStringLiteral("W5"), QStringLiteral("Live rock"), 50.5, -1.5, 0, 1, 1, 1});
        db.exec(QStringLiteral("INSERT INTO vesseltypes (iD, description, type) VALUES (?,?,?)"),
                {1, QStringLiteral("Steamship"), 4});
    }
    SeaAreaState area;
    // Every wreck and obstruction, live and dead.
    ReadWrecks(area, QStringLiteral("Area"), BuildWreckQuery(true, true, true, true));
    ASSERT_EQ(area.WreckList.size(), 4);  // the null name is skipped
    // The skipped null-name row is reported in one wrecks message.
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_EQ(dialogs_.messages()[0].title, kWrecksTitle);
    EXPECT_EQ(area.WreckList[0].Name, QString(50, QLatin1Char('A')));
    EXPECT_EQ(area.WreckList[0].wreck_id, QStringLiteral("W1").leftJustified(50));
    EXPECT_TRUE(area.WreckList[0].IsWreck);
    EXPECT_FALSE(area.WreckList[1].IsWreck);
    EXPECT_EQ(area.WreckList[1].iD, 2);

    // Obstructions, dead only: ordered by name.
    dialogs_.clear();
    // Only W2 and W3 are expected here, and they must come back sorted by name, Alpha before Zeta,
    // though Zeta was inserted first.
    ReadWrecks(area, QStringLiteral("Area"), BuildWreckQuery(false, true, false, true));
    ASSERT_EQ(area.WreckList.size(), 2);
    EXPECT_EQ(area.WreckList[0].Name.trimmed(), QStringLiteral("Alpha rock"));
    EXPECT_EQ(area.WreckList[1].Name.trimmed(), QStringLiteral("Zeta rock"));

    // No statement: no entries, nothing opened.
    ReadWrecks(area, QStringLiteral("Nowhere"), BuildWreckQuery(false, false, true, true));
    EXPECT_TRUE(area.WreckList.isEmpty());
    // The empty statement means Nowhere is never opened, so its missing file raises no message.
    EXPECT_TRUE(dialogs_.messages().empty());

    // A filter with a typed name travels as a bound value.
    const QString filter = QStringLiteral("SELECT * FROM wrecks WHERE (Name = ?)");
    // The name is passed as a bound value and compared as plain text. The second call's quoted SQL
    // therefore matches no row and raises no message.
    ReadFilterWrecks(area, QStringLiteral("Area"), filter, {QStringLiteral("Live rock")});
    ASSERT_EQ(area.FilterWreckList.size(), 1);
    EXPECT_EQ(area.FilterWreckIds, (QVector<int32_t>{5}));
    ReadFilterWrecks(area, QStringLiteral("Area"), filter, {QStringLiteral("x'); DROP TABLE wrecks; --")});
    EXPECT_TRUE(area.FilterWreckList.isEmpty());
    EXPECT_TRUE(area.FilterWreckIds.isEmpty());
    EXPECT_TRUE(dialogs_.messages().empty());

    ReadVesselTypes(area, QStringLiteral("Area"));
    ASSERT_EQ(area.VesselTypes.size(), 1);
    EXPECT_EQ(area.VesselTypes[0].description, QStringLiteral("Steamship"));
    EXPECT_EQ(area.VesselTypes[0].type, 4);
}

// The vessel types hold exactly the table's rows, the first at 0, and
// nothing when the table has none or the area cannot be read.
TEST_F(ChartDatabaseTest, VesselTypesHoldExactlyTheTableRows)
{
    // Before any rows are inserted, the list is empty.
    ReadVesselTypes(area_, QStringLiteral("Area"));
    EXPECT_TRUE(area_.VesselTypes.isEmpty());
    {
        Db db(path_);
        const QString ins = QStringLiteral("INSERT INTO vesseltypes (iD, description, type) VALUES (?,?,?)");
        db.exec(ins, {3, QStringLiteral("Trawler"), 2});
        db.exec(ins, {7, QStringLiteral("Coaster"), 5});
    }
    ReadVesselTypes(area_, QStringLiteral("Area"));
    ASSERT_EQ(area_.VesselTypes.size(), 2);
    // Entries follow the table's rows from index 0, each keeping its own iD; the iD values 3 and 7
    // do not decide their slots.
    EXPECT_EQ(area_.VesselTypes[0].iD, 3);
    EXPECT_EQ(area_.VesselTypes[0].description, QStringLiteral("Trawler"));
    EXPECT_EQ(area_.VesselTypes[1].iD, 7);
    EXPECT_TRUE(dialogs_.messages().empty());

    // An area with no database gives an empty list, not the previous read's types.
    ReadVesselTypes(area_, QStringLiteral("Nowhere"));
    EXPECT_TRUE(area_.VesselTypes.isEmpty());
}
