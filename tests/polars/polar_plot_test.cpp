// The pieces the polar windows compute before they draw or write: scales,
// preselection, curves, box texts, adjustments and single-cell checks, and
// the single-cell write read back by sqlite3.
#include "polars/polar_database.h"
#include "polars/polar_plot.h"

#include "support/reference_tools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>

using namespace Polars;

namespace {

// A table of `rows` rows from 30 degrees; every cell `speed` unless set.
PolarTable Table(int rows, float speed)
{
    PolarTable t;
    for (int i = 0; i < rows; ++i) {
        PolarRow r;
        // Row i holds 30 + 5i degrees, so a table of 31 rows ends at 180 and row 12 is 90 degrees.
        r.angle = 30 + 5 * i;
        // Every field is filled, index 0 included; the tests address a wind speed of w kn as index
        // w / 2, so index 7 is 14 kn.
        for (auto& s : r.speeds)
            s = speed;
        t.rows << r;
    }
    return t;
}

}  // namespace

TEST(PolarPlot, ScaleTopFromTheLargestSpeed)
{
    // The top steps through 10, 15, 20 and 30: 8 still fits 10 while 8.1 needs 15, 17.1 jumps past
    // 20 to 30, and 35 stays at 30; -1 and 0 give the smallest top.
    const std::pair<float, int> cases[] = {{-1, 10}, {0, 10}, {8, 10}, {8.1f, 15}, {13, 15},
                                           {17, 20}, {17.1f, 30}, {35, 30}};
    for (const auto& [largest, top] : cases)
        EXPECT_EQ(ScaleTop(largest), top) << largest;
}

TEST(PolarPlot, PreselectionAndTheCurvesItDraws)
{
    struct Case {
        float wind;
        std::optional<int> option;
        QVector<int> curves;
    };
    // Winds from 0 to just under 4 kn choose option 1, 4 chooses 2, 12 chooses 5, 12.5 chooses 6
    // and 30 chooses 14; above 30, below 0 and NaN choose none. Option n draws the curves of 2n -
    // 2, 2n and 2n + 2 kn, with 0 kn dropped for option 1.
    const Case cases[] = {
        {-1, std::nullopt, {}},  {0, 1, {2, 4}},       {2, 1, {2, 4}},          {2.005f, 1, {2, 4}},
        {3.9995f, 1, {2, 4}},    {4, 2, {2, 4, 6}},    {12, 5, {8, 10, 12}},    {12.5f, 6, {10, 12, 14}},
        {30, 14, {26, 28, 30}},  {30.5f, std::nullopt, {}}, {NAN, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PreselectOption(c.wind), c.option) << c.wind;
        // No option goes in as 0, which draws no curve.
        EXPECT_EQ(ViewerCurveSpeeds(c.option.value_or(0)), c.curves) << c.wind;
    }
    // Option 15 draws the same three curves as 14, none above 30 kn.
    EXPECT_EQ(ViewerCurveSpeeds(15), (QVector<int>{26, 28, 30}));
}

TEST(PolarPlot, DiagramPointsSkipEmptyAndZeroCells)
{
    PolarTable t = Table(31, 5);
    t.rows[0].speeds[7] = 0;             // 14 kn at 30 degrees
    t.rows[2].speeds[7] = std::nullopt;  // an empty cell at 40 degrees
    t.rows[3].speeds[9] = std::nullopt;  // 18 kn at 45 degrees
    const QVector<QPointF> p14 = DiagramPoints(&t, 14);
    // 31 rows less the 0 at 30 degrees and the empty cell at 40 leave 29 points for 14 kn, so a 0
    // is skipped like an empty cell.
    ASSERT_EQ(p14.size(), 29);
    // A point lies at x = 10 * speed * sin(angle), y = -10 * speed * cos(angle); with 5 kn the
    // radius is 50, and y grows downward.
    EXPECT_NEAR(p14[0].x(), 50 * std::sin(35 * M_PI / 180), 1e-4);  // 35 degrees first
    EXPECT_NEAR(p14[1].y(), -50 * std::cos(45 * M_PI / 180), 1e-4); // then 45: 40 has no point
    // The 18 kn column lacks only one cell, which leaves 30 points.
    EXPECT_EQ(DiagramPoints(&t, 18).size(), 30);
    // At 180 degrees y = -50 * cos(180°) = 50.
    EXPECT_NEAR(DiagramPoints(&t, 2).last().y(), 50, 1e-4);  // 180 degrees straight down
    EXPECT_TRUE(DiagramPoints(nullptr, 2).isEmpty());
}

TEST(PolarPlot, SpeedAgainstAngleRunsFlatAcrossMissingSpeeds)
{
    PolarTable t = Table(31, 6);
    t.rows[0].speeds[5] = 0;              // row 1 at 0: starts at 0
    t.rows[4].speeds[5] = 0;              // a 0 mid-column: flat at 6
    t.rows[8].speeds[5] = 0.05f;          // flattened where it ends a segment, kept where it starts one
    t.rows[12].speeds[5] = std::nullopt;  // empty: flat
    // Column index 5 is 10 kn. Each segment joins neighbouring rows, so 31 rows give 30 segments.
    const SpeedVsAngleCurve c = SpeedVsAngle(&t, 10);
    ASSERT_EQ(c.segments.size(), 30);
    // A 0 in the first row is kept as the start: the first segment climbs from 0 at 30 degrees to
    // 6 at 35.
    EXPECT_EQ(c.segments[0], QLineF(30, 0, 35, 6));
    // The 0 at 50 degrees ends segment 3 at 6 and starts segment 4 at 6, so the line stays level
    // at its neighbours' speed.
    EXPECT_EQ(c.segments[3], QLineF(45, 6, 50, 6));
    EXPECT_EQ(c.segments[4], QLineF(50, 6, 55, 6));
    // The 0.05 at 70 degrees ends segment 7 at 6 but starts segment 8 at 0.05.
    EXPECT_EQ(c.segments[7], QLineF(65, 6, 70, 6));
    EXPECT_NEAR(c.segments[8].y1(), 0.05, 1e-6);
    // The empty cell at 90 degrees ends segment 11 at 6.
    EXPECT_EQ(c.segments[11].y2(), 6);
    EXPECT_FLOAT_EQ(c.largest, 6);
    // A table of fewer rows draws only what it holds.
    const PolarTable short10 = Table(10, 4);
    // 10 rows give 9 segments.
    EXPECT_EQ(SpeedVsAngle(&short10, 10).segments.size(), 9);
}

TEST(PolarPlot, SpeedAgainstWindMarksMissingValuesAndFindsItsRow)
{
    PolarTable t = Table(31, 5);
    t.rows[2].speeds[1] = 0.005f;  // 40 degrees, 2 kn
    t.rows[2].speeds[2] = 0.05f;   // 4 kn
    t.rows[2].speeds[7] = 14;      // 14 kn sets the scale
    t.rows[2].speeds[9] = std::nullopt;
    // Row 2 is 40 degrees. The 0.005 at 2 kn, the 0.05 at 4 kn and the empty 18 kn cell are all
    // listed in missingAt, and the 14 kn cell gives a top of 20.
    const SpeedVsWindCurve c = SpeedVsWind(&t, 40);
    EXPECT_EQ(c.missingAt, (QVector<int>{2, 4, 18}));
    EXPECT_EQ(c.top, 20);
    // There is one segment per wind speed from 2 to 30 kn. The first starts at the point (-99,
    // -99), missing 2 and 4 kn values are drawn at 0, and the empty 18 kn cell ends at 5.
    ASSERT_EQ(c.segments.size(), 15);
    EXPECT_EQ(c.segments[0], QLineF(-99, -99, 2, 0));
    EXPECT_EQ(c.segments[1].p2(), QPointF(4, 0));
    EXPECT_EQ(c.segments[8].p2(), QPointF(18, 5));
    // 27 is no row: the first row; 42.5 rounds to 42 (also none).
    EXPECT_EQ(SpeedVsWind(&t, 27).top, 10);
    EXPECT_EQ(GraphRowOfAngle(&t, 42), 0);
    // Two rows of one angle: the later one.
    t.rows[3].angle = 40;
    t.rows[3].speeds[4] = 25;
    EXPECT_EQ(SpeedVsWind(&t, 40).top, 30);
    EXPECT_EQ(RowOfAngle(&t, 40), 3);
    // An angle that no row holds gives no row here, unlike the graph's fallback to row 0.
    EXPECT_EQ(RowOfAngle(&t, 20), std::nullopt);
}

TEST(PolarPlot, BoxTextsFitWithoutCutting)
{
    // Values get at most two decimals, rounded, with trailing zeros dropped: 10.125 gives 10.13
    // and 59.999 gives 60. 0.0012 gives 0.001 while 0.00001 gives 0, and an empty cell gives an
    // empty text.
    const std::pair<std::optional<float>, const char*> cases[] = {
        {7.0f, "7"},          {6.5f, "6.5"},    {10.25f, "10.25"}, {0.48f, "0.48"},
        {10.125f, "10.13"},   {12.3456f, "12.35"}, {std::nullopt, ""}, {59.999f, "60"},
        {0.00001f, "0"},      {0.0012f, "0.001"},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(BoxText(v), QString::fromLatin1(text));
    const PolarTable t = Table(20, 3);
    const QStringList boxes = ColumnBoxTexts(&t, 12);
    // There are kBoxCount boxes; those past the last row of a 20-row table stay empty.
    ASSERT_EQ(boxes.size(), kBoxCount);
    EXPECT_EQ(boxes[19], "3");
    EXPECT_EQ(boxes[20], "");  // a row the table lacks
}

TEST(PolarPlot, AdjustChecksEverySumBeforeChangingAny)
{
    QStringList boxes;
    for (int k = 0; k < kBoxCount; ++k)
        boxes << QStringLiteral("6");
    boxes[3] = QStringLiteral("0.3");
    const QStringList before = boxes;
    // Box 3 holds 0.3, so -0.5 would make it -0.2; the whole adjustment is refused and no box
    // changes.
    EXPECT_EQ(AdjustBoxes(boxes, QStringLiteral("-0.5")),
              QStringLiteral("This produces a negative value - Please study your entries"));
    EXPECT_EQ(boxes, before);
    // An empty adjustment succeeds and rewrites whole numbers with one decimal, 6 as 6.0, leaving
    // 0.3 as it is.
    EXPECT_EQ(AdjustBoxes(boxes, QString()), std::nullopt);
    EXPECT_EQ(boxes[0], "6.0");
    EXPECT_EQ(boxes[3], "0.3");
    // 6.0 + 1.25 = 7.25, stored as 7.3 with one decimal.
    EXPECT_EQ(AdjustBoxes(boxes, QStringLiteral("1.25")), std::nullopt);
    EXPECT_EQ(boxes[0], "7.3");
    // A sum that would not fit a box is refused whole too.
    const QStringList fitted = boxes;
    // 7.3 + 1000 goes past 60 kn.
    EXPECT_EQ(AdjustBoxes(boxes, QStringLiteral("1000")),
              QStringLiteral("This produces a boat speed above 60 kn - Please study your entries"));
    EXPECT_EQ(boxes, fitted);
}

TEST(PolarPlot, SingleCellChecks)
{
    struct Picked {
        std::optional<int> angle;
        const char *wind, *boat;
        const char* message;
    };
    const Picked picked[] = {
        {std::nullopt, "12", "6", "Click on the Polar Plot to pick a wind angle"},
        {90, "12", "", "Invalid entry for boat speed"},
        {90, "12", "0", "Invalid entry for boat speed"},
        {90, "12", "-2", "Invalid entry for boat speed"},
        {90, "12", "99", "Invalid entry for boat speed"},
        {90, "7", "6", "Wind speed must be a multiple of 2"},
        {90, "0", "6", "Wind speed must be a multiple of 2"},
        {90, "32", "6", "Wind speed must be a multiple of 2"},
        {90, "+6", "6.55x", ""},
    };
    for (const Picked& c : picked) {
        // Wind speeds must be even and between 2 and 30, so 7, 0 and 32 are refused. A boat speed
        // must be above 0, and 99 is refused too.
        const CellCheck r = CheckPickedAngleCell(c.angle, c.wind, c.boat);
        EXPECT_EQ(r.message, QString::fromLatin1(c.message)) << c.wind << " " << c.boat;
        EXPECT_EQ(r.change.has_value(), r.message.isEmpty());
    }
    // A leading + is accepted and text after the number is ignored: +6 gives 6 kn and 6.55x gives
    // 6.55.
    const CellCheck ok = CheckPickedAngleCell(90, "+6", "6.55x");
    EXPECT_EQ(ok.change->windSpeedKn, 6);
    EXPECT_FLOAT_EQ(ok.change->value, 6.55);

    struct Typed {
        int wind;
        const char *angle, *boat;
        const char* message;
    };
    const Typed typed[] = {
        {0, "90", "6", "No wind speed selected"},
        {12, "  ", "6", "Check Wind Angle"},
        {12, "abc", "6", "Check Wind Angle Entry"},
        {12, "9o", "6", "Check Wind Angle Entry"},
        {12, "32.5", "6", "Wind angle must be an exact multiple of 5 - Entry not accepted"},
        {12, "185", "6", "Check Wind Angle Entry"},
        {12, "-5", "6", "Check Wind Angle Entry"},
        {12, "90", " ", "Check Boat Speed Entry)"},
        {12, "90", "6..5", "Check Boat Speed Entry)"},
        {12, "90", "-2", "Check Boat Speed Entry)"},
        {12, "90", "0", "Boat Speed of 0kn Detected ! - Entry must be greater than 0kn"},
        {12, "180", "7.5", ""},
        {12, "20", "7.5", ""},  // no row holds 20: the write says so
    };
    for (const Typed& c : typed) {
        // 185 and -5 are out of range, and 32.5 is not a multiple of 5. 20 degrees passes here
        // because the check does not look for a row; the write reports that.
        const CellCheck r = CheckTypedAngleCell(c.wind, c.angle, c.boat);
        EXPECT_EQ(r.message, QString::fromLatin1(c.message)) << c.angle << " " << c.boat;
    }
}

TEST(PolarPlot, ReadOutsAndPicks)
{
    // The boat speed is the point's distance from the centre over 10: (50, -50) lies about 70.7
    // away, which reads 7.1 kn at 45 degrees. The centre reads 90 degrees, and straight up reads
    // 00 with two digits.
    EXPECT_EQ(DiagramReadOut(QPointF(50, -50)), QStringLiteral("Boat Speed=7.1 kn\r\nWind Angle=45°"));
    EXPECT_EQ(DiagramReadOut(QPointF(0, 0)), QStringLiteral("Boat Speed=0.0 kn\r\nWind Angle=90°"));
    EXPECT_EQ(DiagramReadOut(QPointF(0, -30)), QStringLiteral("Boat Speed=3.0 kn\r\nWind Angle=00°"));
    // A pick gives the distance over 10 with one decimal: 75 gives 7.5 and 150 gives 15.0.
    EXPECT_EQ(DiagramPick(QPointF(75, 0)), QStringLiteral("7.5"));
    EXPECT_EQ(DiagramPick(QPointF(0, 150)), QStringLiteral("15.0"));
    // The angle is rounded to whole degrees and the boat speed to one decimal.
    EXPECT_EQ(SpeedVsAngleReadOut(QPointF(90.4, 6.26)),
              QStringLiteral("Cursor Position - Angle Axis 90°  Boat Axis = 6.3"));
    const std::pair<float, float> snaps[] = {{32.5f, 30}, {177.5f, 175}, {0, 30}, {180, 180}, {33, 35}};
    for (const auto& [a, s] : snaps) {
        float out = -1;
        SnapWindAngle(a, out);
        EXPECT_EQ(out, s) << a;
    }
    // x rounds to the nearest even wind speed, with halves going up: 1.5 gives 2 and 3.4 gives 2.
    const std::pair<float, int> xs[] = {{1.4f, 0}, {1.5f, 2}, {3.4f, 2}, {3.5f, 4}, {30, 30}};
    for (const auto& [x, w] : xs)
        EXPECT_EQ(WindSpeedAtGraphX(x), w) << x;
}

namespace {

// The path is empty when sqlite3 is not found, and the tests then report the tool as missing.
QString Sqlite3() { return QStandardPaths::findExecutable(QStringLiteral("sqlite3")); }

// The database goes first, then the commands; only standard output is returned, after waiting up
// to 30 seconds.
QString RunSqlite(const QString& db, const QStringList& args)
{
    QProcess p;
    p.start(Sqlite3(), QStringList{db} + args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

TEST(PolarCellWrite, OneUpdateOfTheLastRowHoldingTheAngle)
{
    if (Sqlite3().isEmpty())
        QUORVEL_REFERENCE_MISSING("sqlite3", "sqlite3");
    // The work is done on a copy in a temporary directory, made writable, so the file under the
    // source tree is not written.
    QTemporaryDir tmp;
    const QString path = QDir(tmp.path()).filePath(QStringLiteral("Polars.mdb"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVEL_SOURCE_DIR "/data/Polars.mdb"), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    // The dump taken before writing is compared line by line afterwards.
    const QString before = RunSqlite(path, {QStringLiteral(".dump")});
    {
        // Scoped so that db is destroyed before sqlite3 reads the file.
        PolarDatabase db;
        ASSERT_TRUE(db.Open(path).ok);
        ASSERT_TRUE(db.OpenSetUp(QStringLiteral("Racer36")).ok);
        // Row 12 is 90 degrees and field index 6 is 12 kn; the table in memory takes the written
        // value.
        EXPECT_TRUE(db.WriteCell(90, 12, 7.5).ok);
        EXPECT_FLOAT_EQ(*db.Table()->rows[12].speeds[6], 7.5f);
        // 20 degrees is in no row; a negative speed and an odd wind speed of 13 kn are refused as
        // well.
        const Outcome none = db.WriteCell(20, 12, 7.5);
        EXPECT_FALSE(none.ok);
        EXPECT_EQ(none.message, QStringLiteral("No row of the polar table holds 20°"));
        EXPECT_FALSE(db.WriteCell(90, 12, -2).ok);
        EXPECT_FALSE(db.WriteCell(90, 13, 5).ok);
    }
    EXPECT_EQ(RunSqlite(path, {QStringLiteral("SELECT \"Wind12kn\" FROM Racer36 WHERE windangle = 90")}).trimmed(),
              QStringLiteral("7.5"));
    const QStringList a = before.split('\n'), b = RunSqlite(path, {QStringLiteral(".dump")}).split('\n');
    ASSERT_EQ(a.size(), b.size());
    int changed = 0;
    for (int i = 0; i < a.size(); ++i)
        changed += a[i] != b[i];
    EXPECT_EQ(changed, 1);  // the 90-degree row of Racer36 only
    EXPECT_EQ(RunSqlite(path, {QStringLiteral("PRAGMA integrity_check")}).trimmed(), QStringLiteral("ok"));
}

TEST(PolarCellWrite, AReadOnlyFileIsReportedAndTheTableKept)
{
    if (Sqlite3().isEmpty())
        QUORVEL_REFERENCE_MISSING("sqlite3", "sqlite3");
    QTemporaryDir tmp;
    const QString path = QDir(tmp.path()).filePath(QStringLiteral("Polars.mdb"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVEL_SOURCE_DIR "/data/Polars.mdb"), path));
    // Read-only for a user; a trigger refuses the write too, as root writes
    // past file permissions.
    RunSqlite(path, {QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Racer36 "
                                    "BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END;")});
    // The owner may only read.
    QFile::setPermissions(path, QFile::ReadOwner);
    PolarDatabase db;
    ASSERT_TRUE(db.Open(path).ok);
    ASSERT_TRUE(db.OpenSetUp(QStringLiteral("Racer36")).ok);
    // The value before the refused write, to show that the table in memory keeps it.
    const float old = *db.Table()->rows[12].speeds[6];
    const Outcome o = db.WriteCell(90, 12, 7.5);
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.message.startsWith(QStringLiteral("The polar table could not be written"))) << o.message.toStdString();
    EXPECT_FLOAT_EQ(*db.Table()->rows[12].speeds[6], old);
}
