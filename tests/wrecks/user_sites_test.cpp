// The user's dive sites without a window: the position texts, the table
// Sites (read back with the sqlite3 program), the sites of the chart on
// screen, the picture folder and the copy text.
#include "wrecks/user_sites.h"

#include "charts/chart_calibration.h"
#include "core/dive_sites.h"
#include "core/position_text.h"
#include "support/reference_tools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace UserDiveSites;

namespace {

// Path of the sqlite3 program, or empty when it is not installed.
QString Sqlite3() { return QStandardPaths::findExecutable(QStringLiteral("sqlite3")); }

// Runs SQL through the sqlite3 program; its output.
QString RunSqlite3(const QString& db, const QString& sql, const QStringList& options = {})
{
    // Options go before the database path, then the SQL, as the sqlite3 command line expects.
    // Standard error is appended to the output, so a failing query shows up in the comparison. The
    // call waits up to 30 s.
    QProcess run;
    run.start(Sqlite3(), QStringList(options) << db << sql);
    run.waitForFinished(30000);
    return QString::fromUtf8(run.readAllStandardOutput() + run.readAllStandardError());
}

// Each test gets a new user database, whose file name contains a space, in its own temporary
// folder.
class SitesTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        path_ = tmp_.filePath(QStringLiteral("My Sites.mdb"));
        ASSERT_TRUE(WrecksModule::CreateUserDatabase(path_, QStringLiteral("D")));
    }
    QTemporaryDir tmp_;
    QString path_;
};

// Fills only the four bounds of the calibration; every other field keeps its default.
GeoTiffChartDeclares::ChartCalibration Chart(float upper, float lower, float left, float right)
{
    GeoTiffChartDeclares::ChartCalibration c;
    c.UpperLat = upper;
    c.LowerLat = lower;
    c.LeftLon = left;
    c.rightLon = right;
    return c;
}

}  // namespace

TEST(SiteTextsTest, PositionsShowAsDegreesMinutesAndTheirLetter)
{
    // Each case is converted to text and parsed back within half a thousandth of a minute
    // (0.5/60000 degree). For example, -50.20575 has 0.20575 × 60 = 12.345 minutes and gives
    // 50.12.345S. Latitude degrees are padded to two digits, longitude to three, and zero takes N
    // or E.
    const struct { double value; bool latitude; const char* text; } cases[] = {
        {50.5, true, "50.30.000N"},      {-4.25, false, "004.15.000W"},  {0.0, true, "00.00.000N"},
        {0.0, false, "000.00.000E"},     {-50.20575, true, "50.12.345S"}, {123.0875, false, "123.05.250E"},
        // Minutes that round to 60 carry into the degrees, so the text reads back.
        {50.999995, true, "51.00.000N"}, {-179.9999999, false, "180.00.000W"},
    };
    for (const auto& c : cases) {
        const QString text = c.latitude ? LatitudeToSiteText(c.value) : LongitudeToSiteText(c.value);
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.value;
        const CMQuorvel1::ParsedDegrees back =
            c.latitude ? CMQuorvel1::ParseLatitudeDegrees(text) : CMQuorvel1::ParseLongitudeDegrees(text);
        ASSERT_TRUE(back.ok()) << text.toStdString();
        EXPECT_NEAR(*back.value, c.value, 0.5 / 60000.0) << text.toStdString();
    }
    // NaN and a latitude beyond 90 give an empty string.
    EXPECT_EQ(LatitudeToSiteText(std::nan("")), QString());
    EXPECT_EQ(LatitudeToSiteText(95.0), QString());
}

TEST(SiteTextsTest, TheEditorsTextsReadByTheCheckedRules)
{
    // "50N" reads a lone number as minutes, so 50/60 degree. Text without a letter counts as
    // north. Minutes of 60 or more, a latitude over 90, a bare letter and a minus sign are all
    // refused.
    const struct { const char* text; std::optional<double> value; } cases[] = {
        {"50.12.345N", 50.20575},  {"50.12.345S", -50.20575}, {"50N", 50.0 / 60.0}, {"50.30.000", 50.5},
        {"5012.345N", std::nullopt},  // minutes alone, far beyond 60
        {"95.00.000N", std::nullopt}, {"50.60.0N", std::nullopt}, {"S", std::nullopt}, {"-50.1", std::nullopt},
    };
    for (const auto& c : cases) {
        const CMQuorvel1::ParsedDegrees d = CMQuorvel1::ParseLatitudeDegrees(QString::fromLatin1(c.text));
        EXPECT_EQ(d.value.has_value(), c.value.has_value()) << c.text;
        if (c.value && d.value)
            EXPECT_NEAR(*d.value, *c.value, 1e-12) << c.text;  // double precision throughout
    }
}

TEST_F(SitesTableTest, AddSaveAndDeleteAsTheSqliteProgramReadsThem)
{
    SitesTable table;
    // open, save and remove give something false on success and error text otherwise, as the "No
    // current record" checks below show.
    ASSERT_FALSE(table.open(path_));
    SiteFields reef;
    reef.name = QStringLiteral("Reef");
    reef.latitude = 50.20575;
    reef.longitude = -4.25;
    reef.depth = QStringLiteral("18m");
    reef.notes = QStringLiteral("Slack only");
    // add returns a variant holding the new row's id on success.
    const auto a = table.add(reef);
    ASSERT_TRUE(std::holds_alternative<int>(a));
    SiteFields blank;  // every box blank: a row without values
    const auto b = table.add(blank);
    ASSERT_TRUE(std::holds_alternative<int>(b));
    SiteFields third;
    third.name = QStringLiteral("Gone");
    // This third row exists only to be removed, so later reads see two rows.
    const int gone = std::get<int>(table.add(third));

    // Save: a blank name or position keeps the column; any other blank
    // box empties its column.
    SiteFields edit;
    edit.seabed = QStringLiteral("Sand");
    ASSERT_FALSE(table.save(std::get<int>(a), edit));
    ASSERT_FALSE(table.remove(gone));
    // Removing or saving an id that is already gone gives "No current record".
    EXPECT_EQ(table.remove(gone), QStringLiteral("No current record"));
    EXPECT_EQ(table.save(gone, edit), QStringLiteral("No current record"));

    const auto ids = table.ids();
    ASSERT_TRUE(std::holds_alternative<QVector<int>>(ids));
    EXPECT_EQ(std::get<QVector<int>>(ids), (QVector<int>{std::get<int>(a), std::get<int>(b)}));
    const SiteFields back = std::get<SiteFields>(table.read(std::get<int>(a)));
    EXPECT_EQ(back.name, QStringLiteral("Reef"));
    EXPECT_EQ(back.latitude, 50.20575);
    EXPECT_EQ(back.depth, std::nullopt);
    EXPECT_EQ(back.notes, std::nullopt);
    EXPECT_EQ(back.seabed, QStringLiteral("Sand"));

    if (Sqlite3().isEmpty())
        QUORVEL_REFERENCE_MISSING("sqlite3", "sqlite3");
    // The first two adds received ids 1 and 2. In the CSV, empty fields are NULLs, and the blank
    // site shows only its id.
    EXPECT_EQ(RunSqlite3(path_, QStringLiteral("SELECT * FROM Sites ORDER BY ID"), {QStringLiteral("-csv")}),
              QStringLiteral("1,Reef,50.20575,-4.25,,Sand,,,,,\n2,,,,,,,,,,\n"));
    // Cleared and blank columns are stored as NULL, not empty text, so both rows are counted.
    EXPECT_EQ(RunSqlite3(path_, QStringLiteral("SELECT count(*) FROM Sites WHERE Notes IS NULL AND Depth IS NULL")),
              QStringLiteral("2\n"));
}

TEST_F(SitesTableTest, ValuesOfAnyTypeReadAsTheirKindOrAsNothing)
{
    if (Sqlite3().isEmpty())
        QUORVEL_REFERENCE_MISSING("sqlite3", "sqlite3");
    // Rows another program wrote: text in Latitude, a position out of range,
    // a number in Name, NULL positions.
    RunSqlite3(path_, QStringLiteral("INSERT INTO Sites (Name, Latitude, Longitude, Depth) VALUES "
                                     "('Text', 'fifty', -1.5, 12), ('Far', 95.5, -1.5, NULL), "
                                     "(42, '50.5', '-1.25', 'deep'), ('NoPos', NULL, NULL, NULL)"));
    SitesTable table;
    ASSERT_FALSE(table.open(path_));
    const QVector<int> ids = std::get<QVector<int>>(table.ids());
    ASSERT_EQ(ids.size(), 4);
    const SiteFields text = std::get<SiteFields>(table.read(ids[0]));
    // Text that is not a number gives no latitude rather than becoming 0.
    EXPECT_EQ(text.latitude, std::nullopt) << "never taken for 0";
    EXPECT_EQ(text.longitude, -1.5);
    // A number in a text column reads back as its text.
    EXPECT_EQ(text.depth, QStringLiteral("12"));
    // 95.5 is beyond 90, so no latitude is read.
    EXPECT_EQ(std::get<SiteFields>(table.read(ids[1])).latitude, std::nullopt);
    const SiteFields numbers = std::get<SiteFields>(table.read(ids[2]));
    EXPECT_EQ(numbers.name, QStringLiteral("42"));
    // The numeric text '50.5' is accepted as a number.
    EXPECT_EQ(numbers.latitude, 50.5);
    EXPECT_EQ(numbers.longitude, -1.25);
    EXPECT_EQ(std::get<SiteFields>(table.read(ids[3])).latitude, std::nullopt);
}

TEST_F(SitesTableTest, TheChartTakesTheSitesStrictlyInsideItAndSkipsRowsWithoutPosition)
{
    SitesTable table;
    ASSERT_FALSE(table.open(path_));
    const auto add = [&](std::optional<QString> name, std::optional<double> lat, std::optional<double> lon) {
        SiteFields f;
        f.name = name;
        f.latitude = lat;
        f.longitude = lon;
        ASSERT_TRUE(std::holds_alternative<int>(table.add(f)));
    };
    add(QStringLiteral("Inside"), 50.5, -1.5);
    add(QStringLiteral("No position"), std::nullopt, -1.5);  // mid-table: passed over
    add(QStringLiteral("North edge"), 51.0, -1.5);
    add(QStringLiteral("South edge"), 50.0, -1.5);
    add(QStringLiteral("West edge"), 50.5, -2.0);
    add(QStringLiteral("East edge"), 50.5, -1.0);
    add(QStringLiteral("Elsewhere"), 40.0, -1.5);
    add(std::nullopt, 50.25, -1.75);  // no name: a site without one
    add(QString(60, QLatin1Char('x')), 50.75, -1.25);

    // The bounds are 50 to 51 N and 2 to 1 W, and a site exactly on any edge is left out. Of the
    // nine rows only three load, in table order: Inside, the unnamed site and the long name.
    const SitesLoad load = LoadUserSites(path_, Chart(51.0f, 50.0f, -2.0f, -1.0f));
    EXPECT_FALSE(load.error);
    ASSERT_EQ(load.sites.size(), 3);
    // Names are padded with spaces to 50 characters.
    EXPECT_EQ(load.sites[0].Name, QStringLiteral("Inside").leftJustified(50));
    EXPECT_EQ(load.sites[0].iD, 1);
    EXPECT_FLOAT_EQ(load.sites[0].position.lat, 50.5f);
    EXPECT_EQ(load.sites[1].Name, QString(50, QLatin1Char(' ')));
    // A 60-character name is cut to 50.
    EXPECT_EQ(load.sites[2].Name, QString(50, QLatin1Char('x')));

    // For a missing file the error names the file, no sites come back, and no file is created.
    const SitesLoad missing = LoadUserSites(tmp_.filePath(QStringLiteral("none.mdb")), Chart(51, 50, -2, -1));
    ASSERT_TRUE(missing.error);
    EXPECT_TRUE(missing.error->contains(QStringLiteral("none.mdb")));
    EXPECT_TRUE(missing.sites.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(tmp_.filePath(QStringLiteral("none.mdb")))) << "the loader makes no file";
}

TEST(UserDatabaseTest, AFailedMakeLeavesNoFileBehind)
{
    QTemporaryDir tmp;
    // The folder is missing: nothing made, nothing left.
    const QString nowhere = tmp.filePath(QStringLiteral("missing/My Sites.mdb"));
    // With the parent folder missing, creation fails and leaves no file.
    EXPECT_FALSE(WrecksModule::CreateUserDatabase(nowhere, QStringLiteral("D")));
    EXPECT_FALSE(QFileInfo::exists(nowhere));
    const QString path = tmp.filePath(QStringLiteral("My Sites.mdb"));
    ASSERT_TRUE(WrecksModule::CreateUserDatabase(path, QStringLiteral("D")));
    // After success, the folder holds only the database file, with no temporary or partial file
    // beside it.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{QStringLiteral("My Sites.mdb")})
        << "no partial file beside it";
    SitesTable table;
    EXPECT_FALSE(table.open(path));
}

TEST(SiteFolderTest, BlankBareAndRefusedNames)
{
    QTemporaryDir tmp;
    const QString pictures = tmp.path();
    QDir(pictures).mkdir(QStringLiteral("Dive Sites"));
    // A name of blanks only gives an empty optional rather than an error.
    EXPECT_FALSE(CreateSiteFolder(pictures, QStringLiteral("   ")));
    // The name is trimmed, and the folder is made under Dive Sites inside the pictures folder.
    const auto made = CreateSiteFolder(pictures, QStringLiteral("  Reef  "));
    ASSERT_TRUE(made);
    EXPECT_FALSE(made->error);
    EXPECT_EQ(made->path, QDir(pictures).filePath(QStringLiteral("Dive Sites/Reef")));
    EXPECT_TRUE(QFileInfo(made->path).isDir());
    EXPECT_FALSE(CreateSiteFolder(pictures, QStringLiteral("Reef"))->error) << "an existing folder is fine";
    // Names containing a separator or a parent reference are refused with an error, and nothing is
    // created inside or outside Dive Sites.
    for (const char* bad : {"a/b", "..", "../Escaped"}) {
        const auto refused = CreateSiteFolder(pictures, QString::fromLatin1(bad));
        ASSERT_TRUE(refused) << bad;
        EXPECT_TRUE(refused->error) << bad;
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(pictures).filePath(QStringLiteral("Escaped"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(pictures).filePath(QStringLiteral("Dive Sites/a"))));
    // No base folder: the folder is not made, and that is said.
    QTemporaryDir bare;
    // Without a Dive Sites folder in the base, a result is still returned, but it carries an
    // error.
    const auto noBase = CreateSiteFolder(bare.path(), QStringLiteral("Reef"));
    ASSERT_TRUE(noBase);
    EXPECT_TRUE(noBase->error);
}

TEST(SiteCopyTextTest, FilledBoxesThenNotesAndObservations)
{
    CopyBoxes only{QStringLiteral("Reef")};
    // Each empty labelled box still leaves an empty CR LF line, while empty notes and observations
    // add nothing. The name plus four empty boxes plus three separator lines gives seven bare line
    // endings. The name's leading space is kept.
    EXPECT_EQ(SiteCopyText(only), QStringLiteral("Site Name\tReef\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"));
    CopyBoxes all{QStringLiteral(" Reef"), QStringLiteral("50.30.000N"), QStringLiteral("001.15.000W"),
                  QStringLiteral("18m"),   QStringLiteral("Sand"),       QStringLiteral("Notes"),
                  QStringLiteral("Seals")};
    EXPECT_EQ(SiteCopyText(all), QStringLiteral("Site Name\t Reef\r\nLatitude\t50.30.000N\r\nLongitude\t001.15.000W\r\n"
                                                "Water Depth\t18m\r\nSeabed Type\tSand\r\n\r\n\r\n\r\n"
                                                "Notes\r\n\r\nSeals\r\n\r\n"));
}

TEST(SiteKmlTest, TheDocumentHoldsOnePlacemarkWithItsParagraphs)
{
    // A site with only a name still gets an empty CDATA description. Coordinates are written
    // longitude first, with seven decimals.
    const QByteArray bare = SiteKml({QStringLiteral("Reef")}, {50.5f, -4.25f});
    EXPECT_TRUE(bare.contains("<name>Reef</name>\r\n<description>\r\n<![CDATA[\r\n]]>\r\n</description>\r\n"))
        << bare.toStdString();
    EXPECT_TRUE(bare.contains("<coordinates>-4.2500000,50.5000000</coordinates>\r\n")) << bare.toStdString();
    // The document does not start with a UTF-8 byte order mark.
    EXPECT_FALSE(bare.startsWith("\xEF\xBB\xBF"));

    SiteKmlTexts t;
    t.name = QStringLiteral("Reef");
    // Depth made only of blanks drops the depth line entirely; seabed keeps its own spaces.
    t.depth = QStringLiteral("   ");  // blanks only: no depth line
    t.seabed = QStringLiteral(" Sand ");
    t.notes = QStringLiteral("first line\nsecond line");
    t.observations = QStringLiteral("a & b <c>");
    const QByteArray full = SiteKml(t, {50.5f, -4.25f});
    EXPECT_FALSE(full.contains("Depth :"));
    EXPECT_TRUE(full.contains("<p>Seabed :  Sand </p>\r\n"));
    // Notes go inside a blue font paragraph, with their inner newline kept as it is.
    EXPECT_TRUE(full.contains("<p><font color=\"blue\">\r\nfirst line\nsecond line\r\n</font></p>\r\n"))
        << full.toStdString();
    // Observations are escaped as XML entities.
    EXPECT_TRUE(full.contains("a &amp; b &lt;c&gt;"));
}

TEST(SiteKmlTest, GpsbabelAndXmllintReadTheSite)
{
    const QString gpsbabel = QStandardPaths::findExecutable(QStringLiteral("gpsbabel"));
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (gpsbabel.isEmpty())
        QUORVEL_REFERENCE_MISSING("gpsbabel", "gpsbabel");
    if (xmllint.isEmpty())
        QUORVEL_REFERENCE_MISSING("xmllint", "libxml2-utils");
    QTemporaryDir tmp;
    SiteKmlTexts t;
    // The name holds XML special characters and the notes hold the CDATA terminator, so the output
    // must still be well formed.
    t.name = QStringLiteral("Fish & <Chips>");
    t.notes = QStringLiteral("ends ]]> here");
    const QString path = tmp.filePath(QStringLiteral("SITE.kml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(SiteKml(t, {50.20575f, -1.2575f}));
    f.close();
    QProcess lint;
    // With --noout, xmllint exits with 0 only when the file parses.
    lint.start(xmllint, {QStringLiteral("--noout"), path});
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    QProcess babel;
    // gpsbabel writes a header line and one line per waypoint, so one site gives exactly two
    // lines.
    babel.start(gpsbabel, {"-i", "kml", "-f", path, "-o", "unicsv", "-F", "-"});
    ASSERT_TRUE(babel.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(babel.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << lines.join('|').toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("Fish & <Chips>"))) << lines[1].toStdString();
    // The note reaches the description whole, as HTML text.
    EXPECT_TRUE(lines[1].contains(QStringLiteral("ends ]]&gt; here"))) << lines[1].toStdString();
    const QStringList header = lines[0].split(',');
    const QStringList fields = lines[1].split(',');
    // Columns are found by their header names rather than by fixed positions.
    const qsizetype latCol = header.indexOf(QStringLiteral("Latitude"));
    const qsizetype lonCol = header.indexOf(QStringLiteral("Longitude"));
    ASSERT_GE(latCol, 0);
    // The position must come back within 1e-6 degree of the float values written.
    EXPECT_NEAR(fields.value(latCol).toDouble(), 50.20575, 1e-6);
    EXPECT_NEAR(fields.value(lonCol).toDouble(), -1.2575, 1e-6);
}
