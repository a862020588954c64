// The polar database and the boat speed read from it, against the sample
// Polars.mdb and small copies of it.
#include "polars/polar_database.h"

#include "core/number_patterns.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>
#include <gtest/gtest.h>
#include <cmath>
#include <map>

using namespace Polars;

namespace {

const QString kSample = QStringLiteral(QUORVEL_SOURCE_DIR "/data/Polars.mdb");

class PolarDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        path_ = QDir(tmp_.path()).filePath(QStringLiteral("Polars.mdb"));
        ASSERT_TRUE(QFile::copy(kSample, path_));
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
    }
    // Runs statements on the copy through a connection of the test's own.
    void exec(const QStringList& statements)
    {
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path_);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            for (const QString& s : statements)
                ASSERT_TRUE(q.exec(s)) << s.toStdString();
        }
        QSqlDatabase::removeDatabase(name);
    }
    // After `statement`, the set-up Racer36 is refused with a message that
    // holds `says`, and no set-up stays open.
    void expectRacer36Refused(const QString& statement, const char* says)
    {
        exec({statement});
        PolarDatabase db;
        ASSERT_TRUE(db.Open(path_).ok);
        const Outcome o = db.OpenSetUp(QStringLiteral("Racer36"));
        EXPECT_FALSE(o.ok);
        EXPECT_TRUE(o.message.contains(QString::fromUtf8(says))) << o.message.toStdString();
        EXPECT_EQ(db.Table(), nullptr);
    }
    // The cells the reference reads itself: angle -> 16 speeds.
    std::map<int, std::array<double, 16>> plainSelect(const QString& table)
    {
        std::map<int, std::array<double, 16>> cells;
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path_);
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM ") + table));
            while (q.next()) {
                std::array<double, 16> row{};
                for (int i = 0; i < 16; ++i)
                    row[i] = q.value(i + 1).toDouble();
                cells[q.value(0).toInt()] = row;
            }
        }
        QSqlDatabase::removeDatabase(name);
        return cells;
    }
    QTemporaryDir tmp_;
    QString path_;
};

// The column of a wind speed in knots for the reference: 0, 2, ..., 30.
double column(const std::array<double, 16>& row, double kn) { return row[static_cast<int>(std::min(kn, 30.0) / 2)]; }

}  // namespace

TEST_F(PolarDbTest, SampleSetUpsInStoredOrderAndTablesWhole)
{
    PolarDatabase db;
    ASSERT_TRUE(db.Open(path_).ok);
    EXPECT_EQ(db.SetUps(), (QStringList{"Cruiser32", "Cruiser32Reefed", "Racer36"}));
    ASSERT_TRUE(db.OpenSetUp(QStringLiteral("  racer36 ")).ok);  // blanks and letter case
    ASSERT_NE(db.Table(), nullptr);
    EXPECT_EQ(db.Table()->rows.size(), 31);
    EXPECT_EQ(db.Table()->rows.front().angle, 30);
    EXPECT_EQ(db.Table()->rows.back().angle, 180);
}

TEST_F(PolarDbTest, BoatSpeedEqualsTheDirectBilinearFormula)
{
    PolarDatabase db;
    ASSERT_TRUE(db.Open(path_).ok);
    const float closest = 40;
    int compared = 0;
    for (const QString& setUp : db.SetUps()) {
        ASSERT_TRUE(db.OpenSetUp(setUp).ok);
        const auto cells = plainSelect(setUp.trimmed());
        for (double angle = closest; angle <= 180.0; angle += 2.5) {
            for (double wind = 0; wind <= 40.0; wind += 0.5) {
                // Heading 0, the wind from `angle`: the wind angle is `angle`.
                const BoatSpeedResult r = CalcRouteElement(db.Table(), float(wind), float(angle), 0, closest);
                ASSERT_TRUE(r.speed) << setUp.toStdString();
                const double a0 = std::floor(angle / 5) * 5, ta = (angle - a0) / 5;
                const double a1 = std::min(a0 + 5, 180.0);
                const double w0 = std::min(std::floor(wind / 2) * 2, 30.0);
                const double w1 = std::min(w0 + 2, 30.0);
                const double tw = wind >= 30 ? 0 : (wind - w0) / 2;
                auto at = [&](double a, double w) { return column(cells.at(int(a)), w); };
                const double low = at(a0, w0) + (at(a1, w0) - at(a0, w0)) * ta;
                const double high = at(a0, w1) + (at(a1, w1) - at(a0, w1)) * ta;
                const double expected = low + (high - low) * tw;
                const QString want = CMQuorvel1::FormatTenths(float(expected));
                // A value within a hair of a rounding tie may round either way in single precision.
                const double tie = std::abs(std::fmod(expected * 10, 1.0) - 0.5);
                if (tie > 1e-3)
                    EXPECT_EQ(r.text(), want) << setUp.toStdString() << " angle " << angle << " wind " << wind;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 3 * 50 * 80);
}

TEST_F(PolarDbTest, BoatSpeedEdgeCases)
{
    // A table whose cells tell their place: speed = angle / 10 + column.
    QStringList sql = {QStringLiteral("DELETE FROM Racer36")};
    for (int a = 30; a <= 180; a += 5) {
        QStringList v{QString::number(a)};
        for (int c = 0; c < 16; ++c)
            v << QString::number(a / 10.0 + c);
        sql << QStringLiteral("INSERT INTO Racer36 VALUES (%1)").arg(v.join(','));
    }
    exec(sql);
    PolarDatabase db;
    ASSERT_TRUE(db.Open(path_).ok);
    ASSERT_TRUE(db.OpenSetUp(QStringLiteral("Racer36")).ok);
    struct Case {
        float wind, angle;
        const char* speed;
    };
    // Columns: Wind0kn is 0, wind2kn 1, ..., Wind30kn 15 (plus angle / 10).
    const Case cases[] = {
        {4, 90, "11.0"},   {5, 90, "11.5"},    {0, 90, "9.0"},     {1, 90, "9.5"},
        {29, 90, "23.5"},  {30, 90, "24.0"},   {31, 90, "24.0"},   {40, 90, "24.0"},
        {4, 42.5f, "6.3"}, {4, 177.5f, "19.8"}, {4, 180, "20.0"},  {4, 40, "6.0"},
        // Below the closest angle (40): the mean of the bracketing rows at
        // the wind's column (4 kn reads wind2kn, the column an even speed
        // belongs to), times angle / 30; 20 and 25 are no table angles and
        // read the first row; the floor is 0.5.
        {4, 35, "5.5"},    {4, 20, "2.7"},      {0, 1, "0.5"},
    };
    for (const Case& c : cases) {
        const BoatSpeedResult r = CalcRouteElement(db.Table(), c.wind, c.angle, 0, 40);
        EXPECT_EQ(r.text(), QString::fromLatin1(c.speed)) << c.wind << " kn at " << c.angle;
    }

    // Two rows with the same angle: the later one wins.
    exec({QStringLiteral("UPDATE Racer36 SET windangle = 90 WHERE windangle = 95")});
    ASSERT_TRUE(db.OpenSetUp(QStringLiteral("Racer36")).ok);
    EXPECT_EQ(CalcRouteElement(db.Table(), 4, 90, 0, 40).text(), QStringLiteral("11.5"));

    // An empty cell fails the lookup with its message.
    exec({QStringLiteral("UPDATE Racer36 SET wind4kn = NULL WHERE windangle = 60")});
    ASSERT_TRUE(db.OpenSetUp(QStringLiteral("Racer36")).ok);
    const BoatSpeedResult failed = CalcRouteElement(db.Table(), 5, 60, 0, 40);
    EXPECT_FALSE(failed.speed);
    EXPECT_EQ(failed.message, kCellError);
    EXPECT_TRUE(failed.text().isEmpty());
    // No set-up selected.
    EXPECT_EQ(CalcRouteElement(nullptr, 5, 60, 0, 40).message, kSelectSetUp);
}

TEST_F(PolarDbTest, MissingPartsAreNamedAndLeaveNoSetUpOpen)
{
    PolarDatabase db;
    const Outcome noFile = db.Open(QDir(tmp_.path()).filePath(QStringLiteral("none.mdb")));
    EXPECT_FALSE(noFile.ok);
    EXPECT_TRUE(noFile.message.contains(QStringLiteral("none.mdb")));
    EXPECT_FALSE(QFile::exists(QDir(tmp_.path()).filePath(QStringLiteral("none.mdb"))));  // never created

    exec({QStringLiteral("INSERT INTO SetUps VALUES ('Ghost')"),
          QStringLiteral("INSERT INTO SetUps VALUES ('Racer36; DROP TABLE SetUps')"),
          QStringLiteral("ALTER TABLE Cruiser32 RENAME COLUMN wind8kn TO sail8kn")});
    ASSERT_TRUE(db.Open(path_).ok);
    ASSERT_TRUE(db.OpenSetUp(QStringLiteral("Racer36")).ok);
    struct Case {
        const char* setUp;
        const char* named;
    };
    const Case cases[] = {{"Ghost", "the polar table Ghost"},
                          {"Racer36; DROP TABLE SetUps", "the polar table Racer36; DROP TABLE SetUps"},
                          {"Cruiser32", "the field wind8kn"},
                          {"", "the polar table"}};
    for (const Case& c : cases) {
        const Outcome o = db.OpenSetUp(QString::fromLatin1(c.setUp));
        EXPECT_FALSE(o.ok) << c.setUp;
        EXPECT_TRUE(o.message.contains(QString::fromLatin1(c.named))) << o.message.toStdString();
        EXPECT_EQ(db.Table(), nullptr);
    }
    // Nothing was dropped.
    ASSERT_TRUE(db.Open(path_).ok);
    EXPECT_EQ(db.SetUps().size(), 5);

    exec({QStringLiteral("DROP TABLE SetUps")});
    const Outcome noSetUps = db.Open(path_);
    EXPECT_FALSE(noSetUps.ok);
    EXPECT_TRUE(noSetUps.message.contains(QStringLiteral("SetUps")));
    EXPECT_TRUE(db.SetUps().isEmpty());
}

TEST_F(PolarDbTest, ColumnWritesAreCheckedWholeAndWrittenInOneGo)
{
    PolarDatabase db;
    ASSERT_TRUE(db.Open(path_).ok);
    ASSERT_TRUE(db.OpenSetUp(QStringLiteral("Racer36")).ok);
    const auto before = plainSelect(QStringLiteral("Racer36"));
    QStringList good;
    for (int k = 0; k < 31; ++k)
        good << QString::number(5 + k * 0.1, 'f', 1);

    struct Case {
        int box;
        const char* text;
        int box2;
        const char* text2;
        const char* message;
    };
    const Case cases[] = {
        {2, "0", 5, "", "Invalid Data (Zero Entry)"},  // box 2 comes first
        {5, "", 2, "6", "Empty Data field"},
        {3, ".", -1, "", "Invalid Data (Zero Entry)"},
        {3, "0.0", -1, "", "Invalid Data (Zero Entry)"},
        {4, "5.5.", -1, "", "Invalid Data at 50°"},
        {30, "-5", -1, "", "Invalid Data at 180°"},
        {6, "5,5", -1, "", "Invalid Data at 60°"},
        {6, "7kn", -1, "", "Invalid Data at 60°"},
        {7, "61", -1, "", "Invalid Data at 65°"},  // no boat sails 61 kn
    };
    for (const Case& c : cases) {
        QStringList boxes = good;
        boxes[c.box] = QString::fromLatin1(c.text);
        if (c.box2 >= 0)
            boxes[c.box2] = QString::fromLatin1(c.text2);
        const Outcome o = db.WriteColumn(10, boxes);
        EXPECT_FALSE(o.ok) << c.text;
        EXPECT_EQ(o.message, QString::fromUtf8(c.message)) << c.text;
    }
    EXPECT_EQ(plainSelect(QStringLiteral("Racer36")), before);

    // No Plot does nothing at all.
    EXPECT_TRUE(db.WriteColumn(0, {}).ok);
    EXPECT_TRUE(db.WriteColumn(0, {}).message.isEmpty());

    // "5." is 5; the whole column is written as numbers.
    QStringList boxes = good;
    boxes[0] = QStringLiteral("5.");
    ASSERT_TRUE(db.WriteColumn(10, boxes).ok);
    const auto after = plainSelect(QStringLiteral("Racer36"));
    EXPECT_DOUBLE_EQ(after.at(30)[5], 5.0);
    EXPECT_NEAR(after.at(180)[5], 8.0, 1e-9);
    EXPECT_EQ(after.at(30)[4], before.at(30)[4]);  // other columns untouched
    EXPECT_FLOAT_EQ(*db.Table()->rows[0].speeds[5], 5.0f);
}

TEST_F(PolarDbTest, AFailingColumnWriteLeavesTheColumnAsItWas)
{
    // A trigger refuses the 20th row: the 19 before it must not stay written.
    exec({QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Racer36 WHEN NEW.windangle = 125 "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END")});
    PolarDatabase db;
    ASSERT_TRUE(db.Open(path_).ok);
    ASSERT_TRUE(db.OpenSetUp(QStringLiteral("Racer36")).ok);
    const auto before = plainSelect(QStringLiteral("Racer36"));
    QStringList boxes;
    for (int k = 0; k < 31; ++k)
        boxes << QStringLiteral("9.9");
    const Outcome o = db.WriteColumn(12, boxes);
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.message.startsWith(QStringLiteral("The polar table could not be written")));
    EXPECT_EQ(plainSelect(QStringLiteral("Racer36")), before);
    EXPECT_FLOAT_EQ(*db.Table()->rows[0].speeds[6], float(before.at(30)[6]));

    // A table of fewer than 31 rows is refused before anything is written.
    exec({QStringLiteral("DELETE FROM Cruiser32 WHERE windangle = 180")});
    ASSERT_TRUE(db.OpenSetUp(QStringLiteral("Cruiser32")).ok);
    EXPECT_FALSE(db.WriteColumn(12, boxes).ok);
}

TEST_F(PolarDbTest, AFileThatIsNoDatabaseIsReported)
{
    // Bytes that are no database: no set-ups, the reason given.
    const QString junk = QDir(tmp_.path()).filePath(QStringLiteral("junk.mdb"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("Standard Jet DB\0\0\0 not SQLite at all", 36).repeated(200));
    f.close();
    PolarDatabase db;
    const Outcome o = db.Open(junk);
    EXPECT_FALSE(o.ok);
    EXPECT_FALSE(o.message.isEmpty());
    EXPECT_TRUE(db.SetUps().isEmpty());
    EXPECT_EQ(db.Table(), nullptr);
}

// Cells no boat can sail would time every leg at that speed: the table is
// refused with the cell named, and no set-up stays open.
TEST_F(PolarDbTest, ImpossibleBoatSpeedsRefuseTheTable)
{
    struct Case {
        const char* name;
        const char* value;
        const char* says;
    };
    const Case cases[] = {
        {"a speed of 1e30", "1e30", "boat speed 1e+30 kn is outside 0 to 60 kn at 45° in the field wind10kn"},
        {"a negative speed", "-3", "boat speed -3 kn is outside 0 to 60 kn at 45° in the field wind10kn"},
        {"just above the bound", "60.5", "boat speed 60.5 kn is outside 0 to 60 kn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectRacer36Refused(QStringLiteral("UPDATE Racer36 SET wind10kn = %1 WHERE windangle = 45").arg(QLatin1String(c.value)),
                             c.says);
    }
    // The bound itself is a speed.
    exec({QStringLiteral("UPDATE Racer36 SET wind10kn = 60 WHERE windangle = 45")});
    PolarDatabase db;
    ASSERT_TRUE(db.Open(path_).ok);
    EXPECT_TRUE(db.OpenSetUp(QStringLiteral("Racer36")).ok);
}

// An angle cell that is empty, text or no angle opened as a row at 0°,
// giving its speeds to the wrong heading: the table is refused as an
// impossible speed is, naming the row.
TEST_F(PolarDbTest, ImpossibleWindAnglesRefuseTheTable)
{
    struct Case {
        const char* name;
        const char* value;
        const char* says;
    };
    const Case cases[] = {
        {"an empty cell", "NULL", "the wind angle 'NULL' is no number in row 4 of the field windangle"},
        {"a text", "'abc'", "the wind angle 'abc' is no number in row 4"},
        {"an angle of 1e30", "1e30", "wind angle 1e+30° is outside 0 to 180°"},
        {"a negative angle", "-5", "wind angle -5° is outside 0 to 180°"},
        {"beyond astern", "181", "wind angle 181° is outside 0 to 180°"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectRacer36Refused(QStringLiteral("UPDATE Racer36 SET windangle = %1 WHERE rowid = 4").arg(QLatin1String(c.value)),
                             c.says);
    }
    exec({QStringLiteral("UPDATE Racer36 SET windangle = 45 WHERE rowid = 4")});
    PolarDatabase db;
    ASSERT_TRUE(db.Open(path_).ok);
    ASSERT_TRUE(db.OpenSetUp(QStringLiteral("Racer36")).ok);
    EXPECT_EQ(db.Table()->rows[3].angle, 45);
}

// The message says the file is no database, not that a table is missing
// from it; the file is left as it was.
TEST_F(PolarDbTest, NoDatabaseIsNamedAsSuch)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* says;
    };
    const Case cases[] = {
        {"an Access file", QByteArray("\0\x01\0\0Standard Jet DB\0", 20).repeated(300),
         "Polars.mdb is not a polar database: file is not a database."},
        {"a text file", QByteArray("SetUp,Cruiser32\r\n").repeated(100),
         "Polars.mdb is not a polar database: file is not a database."},
        {"an empty file", QByteArray(), "Polars.mdb is empty: it is not a polar database."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QDir(tmp_.path()).filePath(QStringLiteral("other.mdb"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        PolarDatabase db;
        const Outcome o = db.Open(path);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.message, QString::fromLatin1(c.says));
        EXPECT_FALSE(db.IsOpen());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.bytes);
        f.close();
    }
}
