// Hazard-area files: written byte for byte and read back, the reader's
// edges (split and self-closing tags, a long "<gpx" line, a missing
// attribute, points off the Earth), the checks of gpsbabel and xmllint, and
// the point-list text export and import.
#include "waypoints/hazard_file.h"

#include "support/full_disk.h"
#include "support/gpx_references.h"
#include "support/reference_tools.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace HazardFile;

namespace {

// Fixture that gives each test its own temporary directory, which is removed together with the
// fixture, so files written by one test never reach another.
class HazardFileTest : public ::testing::Test {
protected:
    // Writes the bytes under `name` and returns the path even when the open fails; the EXPECT lets
    // the test go on, and the later read then reports the failure. Every call with the default
    // name overwrites the same "area.haz", so each table case below replaces the previous case's
    // file.
    QString write(const QByteArray& bytes, const QString& name = QStringLiteral("area.haz"))
    {
        const QString path = tmp_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir tmp_;
};

// Three unnamed points; 50.5083f is not exact in a float and is written as 50.508300781, and the
// last point exercises southern latitude and eastern longitude signs.
const Points kThree = {{{50.5083f, -1.25f}}, {{50.75f, -1.0f}}, {{-33.5f, 151.25f}}};

}  // namespace

TEST_F(HazardFileTest, ThreePointsAreWrittenByteForByteAndReadBack)
{
    // Lines end in CRLF, each point's start and end tag sit on lines of their own, and the
    // document closes with an empty line after </gpx>.
    const QByteArray expected =
        "<?xml version=\"1.0\"?>\r\n" WRITTEN_GPX_START_TAG "\r\n"
        "<wpt lat=\"50.508300781\" lon=\"-1.250000000\">\r\n</wpt>\r\n"
        "<wpt lat=\"50.750000000\" lon=\"-1.000000000\">\r\n</wpt>\r\n"
        "<wpt lat=\"-33.500000000\" lon=\"151.250000000\">\r\n</wpt>\r\n"
        "</gpx>\r\n\r\n";
    EXPECT_EQ(HazardText(kThree), expected);
    const QString path = tmp_.filePath(QStringLiteral("three.haz"));
    // WriteHazardFile returns a failure text only when the save fails (see the full-disk test), so
    // ASSERT_FALSE means the save succeeded.
    ASSERT_FALSE(WriteHazardFile(path, kThree));
    const ReadResult r = ReadHazardFile(path);
    EXPECT_EQ(r.failure, ReadResult::Failure::None);
    // Exact equality holds because nine decimals are enough to bring each float back to the same
    // value.
    EXPECT_EQ(r.points, kThree);
    // The empty area is the empty document, and reads back empty.
    EXPECT_EQ(HazardText({}), QByteArray("<?xml version=\"1.0\"?>\r\n" WRITTEN_GPX_START_TAG "\r\n</gpx>\r\n\r\n"));
    // Overwrites three.haz with the empty area, so the read below cannot see the earlier points.
    ASSERT_FALSE(WriteHazardFile(path, {}));
    EXPECT_TRUE(ReadHazardFile(path).points.isEmpty());
}

// Needs both outside tools; the reference macro handles a tool that is not found before anything
// is written.
TEST_F(HazardFileTest, GpsbabelAndXmllintReadTheFile)
{
    if (GpxReferences::Gpsbabel().isEmpty())
        QUORVEL_REFERENCE_MISSING("gpsbabel", "gpsbabel");
    if (GpxReferences::Xmllint().isEmpty())
        QUORVEL_REFERENCE_MISSING("xmllint", "libxml2-utils");
    const QString path = tmp_.filePath(QStringLiteral("three.haz"));
    ASSERT_FALSE(WriteHazardFile(path, kThree));
    EXPECT_EQ(GpxReferences::XmllintComplaint(path), QString());
    const auto babel = GpxReferences::GpsbabelPoints(path);
    ASSERT_TRUE(babel);
    ASSERT_EQ(babel->size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // gpsbabel reads the nine written decimals, which lie within 1e-6 of the float positions.
        EXPECT_NEAR((*babel)[i].lat, kThree[qsizetype(i)].Pos.lat, 1e-6) << i;
        EXPECT_NEAR((*babel)[i].lon, kThree[qsizetype(i)].Pos.lon, 1e-6) << i;
    }
    // The empty document must also satisfy both tools, with gpsbabel finding zero points rather
    // than failing.
    const QString empty = tmp_.filePath(QStringLiteral("empty.haz"));
    ASSERT_FALSE(WriteHazardFile(empty, {}));
    EXPECT_EQ(GpxReferences::XmllintComplaint(empty), QString());
    const auto none = GpxReferences::GpsbabelPoints(empty);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST_F(HazardFileTest, TheReadersEdges)
{
    // The bare "<gpx>" start tag that older files use; the cases show that the reader accepts it.
    const QByteArray head = "<?xml version=\"1.0\"?>\r\n<gpx>\r\n";
    // Each case gives the file text, the points expected, the failure expected and how many point
    // tags were passed over (leftOut). Worked limits: 4 + 252 spaces makes a 256-character "<gpx"
    // line, which is read, while 253 spaces (257 characters) gives BadGpx. A start tag with 255
    // empty lines inside it is read, but one with 257 is left out. "&#53;" is not decoded, so that
    // point counts as left out, and 1e-20 is taken at nine decimals as 0.
    const struct { const char* what; QByteArray text; Points points; ReadResult::Failure failure; int leftOut; } cases[] = {
        {"a tag and its end on one line", head + "<wpt lat=\"50.5\" lon=\"-1.5\"></wpt>\r\n</gpx>\r\n",
         {{{50.5f, -1.5f}}}, ReadResult::Failure::None, 0},
        {"a start tag split over lines", head + "<wpt\r\n   lat=\"50.5\"\r\n  lon=\"-1.5\">\r\n</wpt>\r\n",
         {{{50.5f, -1.5f}}}, ReadResult::Failure::None, 0},
        // A point the reader does not take was left out without a word.
        {"a self-closing tag waits for its </wpt", head + "<wpt lat=\"1\" lon=\"2\"/>\r\n<wpt lat=\"3\" lon=\"4\">\r\n</wpt>\r\n",
         {{{3.0f, 4.0f}}}, ReadResult::Failure::None, 1},
        {"a self-closing last tag", head + "<wpt lat=\"3\" lon=\"4\">\r\n</wpt>\r\n<wpt lat=\"1\" lon=\"2\"/>\r\n</gpx>\r\n",
         {{{3.0f, 4.0f}}}, ReadResult::Failure::None, 1},
        {"a tag without lon is not a point", head + "<wpt lat=\"50.5\">\r\n</wpt>\r\n", {}, ReadResult::Failure::None, 1},
        {"a tag on the <gpx line is not read", "<gpx><wpt lat=\"1\" lon=\"2\"></wpt>\r\n</gpx>\r\n", {},
         ReadResult::Failure::None, 1},
        {"NaN, infinite and 1e39 coordinates",
         head + "<wpt lat=\"nan\" lon=\"1\">\r\n</wpt>\r\n<wpt lat=\"1\" lon=\"inf\">\r\n</wpt>\r\n"
                "<wpt lat=\"1e39\" lon=\"1\">\r\n</wpt>\r\n<wpt lat=\"1\" lon=\"2\">\r\n</wpt>\r\n",
         {{{1.0f, 2.0f}}}, ReadResult::Failure::None, 3},
        {"entity-coded coordinates", head + "<wpt lat=\"&#53;0.5\" lon=\"1\">\r\n</wpt>\r\n<wpt lat=\"1\" lon=\"2\">\r\n</wpt>\r\n",
         {{{1.0f, 2.0f}}}, ReadResult::Failure::None, 1},
        {"a start tag spread over more than 256 lines",
         head + "<wpt lat=\"5\"\r\n" + QByteArray("\r\n").repeated(257) + "lon=\"6\">\r\n</wpt>\r\n<wpt lat=\"1\" lon=\"2\">\r\n</wpt>\r\n",
         {{{1.0f, 2.0f}}}, ReadResult::Failure::None, 1},
        {"a start tag spread over 256 lines is read",
         head + "<wpt lat=\"5\"\r\n" + QByteArray("\r\n").repeated(255) + "lon=\"6\">\r\n</wpt>\r\n",
         {{{5.0f, 6.0f}}}, ReadResult::Failure::None, 0},
        {"the only point at 0, 0 is the empty area", head + "<wpt lat=\"0\" lon=\"0\">\r\n</wpt>\r\n", {},
         ReadResult::Failure::None, 0},
        {"a coordinate finer than the file's nine decimals is taken at them",
         head + "<wpt lat=\"1e-20\" lon=\"0.0001234567\">\r\n</wpt>\r\n<wpt lat=\"1\" lon=\"2\">\r\n</wpt>\r\n",
         {{{0.0f, 0.000123457f}}, {{1.0f, 2.0f}}}, ReadResult::Failure::None, 0},
        {"points off the Earth are left out and counted",
         head + "<wpt lat=\"95\" lon=\"1\">\r\n</wpt>\r\n<wpt lat=\"1\" lon=\"200\">\r\n</wpt>\r\n<wpt lat=\"1\" lon=\"2\">\r\n</wpt>\r\n",
         {{{1.0f, 2.0f}}}, ReadResult::Failure::None, 2},
        {"no <gpx line", "<?xml version=\"1.0\"?>\r\n<wpt lat=\"1\" lon=\"2\">\r\n</wpt>\r\n", {}, ReadResult::Failure::BadGpx, 0},
        {"a <gpx line of 257 characters", "<gpx" + QByteArray(253, ' ') + "\r\n<wpt lat=\"1\" lon=\"2\">\r\n</wpt>\r\n", {},
         ReadResult::Failure::BadGpx, 0},
        {"a <gpx line of 256 characters", "<gpx" + QByteArray(252, ' ') + "\r\n<wpt lat=\"1\" lon=\"2\">\r\n</wpt>\r\n",
         {{{1.0f, 2.0f}}}, ReadResult::Failure::None, 0},
        {"the file ends inside a split tag", head + "<wpt lat=\"1\"\r\n lon=\"2\"\r\n", {}, ReadResult::Failure::NotFullyRead, 0},
        {"points before the failure are kept", head + "<wpt lat=\"3\" lon=\"4\">\r\n</wpt>\r\n<wpt lat=\"1\"\r\n",
         {{{3.0f, 4.0f}}}, ReadResult::Failure::NotFullyRead, 0},
        // Written again, one point at 0, 0 would read back as no area.
        {"an only point at 0, 0 before the failure is the empty area",
         head + "<wpt lat=\"0\" lon=\"0\">\r\n</wpt>\r\n<wpt lat=\"1\"\r\n", {}, ReadResult::Failure::NotFullyRead, 0},
    };
    // All cases go through the same area.haz file, each one replacing the one before.
    for (const auto& c : cases) {
        const ReadResult r = ReadHazardFile(write(c.text));
        EXPECT_EQ(r.failure, c.failure) << c.what;
        EXPECT_EQ(r.points, c.points) << c.what;
        EXPECT_EQ(r.leftOut, c.leftOut) << c.what;
    }
    // A file that does not exist reports NotFullyRead, not BadGpx.
    EXPECT_EQ(ReadHazardFile(tmp_.filePath(QStringLiteral("gone.haz"))).failure, ReadResult::Failure::NotFullyRead);
    EXPECT_EQ(FailureText(ReadResult::Failure::BadGpx), QStringLiteral("Bad GPX file"));
}

TEST_F(HazardFileTest, TheTextExportReadsBackAndWaypointTextsImport)
{
    // Degrees and minutes: 50.5083 gives 50° and 0.5083 × 60 = 30.498 minutes, so "50.30.498N".
    // Longitude degrees take three digits ("001"). With no point named, each line holds only the
    // two coordinates.
    EXPECT_EQ(ExportText(kThree, false), QByteArray("Name,Latitude,Longitude,Description,Symbol\r\n"
                                                    "50.30.498N,001.15.000W\r\n50.45.000N,001.00.000W\r\n"
                                                    "33.30.000S,151.15.000E\r\n\r\n"));
    // Decimal form uses six places, with the sign in place of N/S/E/W.
    EXPECT_EQ(ExportText(kThree, true), QByteArray("Name,Latitude,Longitude,Description,Symbol\r\n"
                                                   "50.508300,-1.250000\r\n50.750000,-1.000000\r\n"
                                                   "-33.500000,151.250000\r\n\r\n"));
    // With no points, only the header and the closing empty line remain.
    EXPECT_EQ(ExportText({}, true), QByteArray("Name,Latitude,Longitude,Description,Symbol\r\n\r\n"));
    // Both forms must parse back within 1e-5. For example, 30.498 minutes parses as 50.5083 again.
    for (bool decimal : {false, true}) {
        const Import back = ParseImportText(ExportText(kThree, decimal));
        ASSERT_TRUE(back.ok()) << back.problem.toStdString();
        ASSERT_EQ(back.points.size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(back.points[i].Pos.lat, kThree[i].Pos.lat, 1e-5) << decimal << i;
            EXPECT_NEAR(back.points[i].Pos.lon, kThree[i].Pos.lon, 1e-5) << decimal << i;
        }
    }
    // Waypoint text: the name is kept, description and symbol passed over.
    const Import waypoints = ParseImportText("name,latitude,longitude\r\nHurst,50.42.500N,001.33.000W,Castle,R\r\n");
    ASSERT_TRUE(waypoints.ok());
    // 42.5 minutes is 0.70833°, giving 50.70833, and "W" makes the longitude negative: -(1 +
    // 33/60) = -1.55.
    EXPECT_EQ(waypoints.points, (Points{{{50.0f + 42.5f / 60.0f, -(1.0f + 33.0f / 60.0f)}, QStringLiteral("Hurst")}}));
    // A header with no point lines is refused rather than taken as an empty area.
    EXPECT_FALSE(ParseImportText("Name,Latitude,Longitude\r\n").ok()) << "no point";
    // Unlike the GPX reader, which leaves off-Earth points out and counts them, the text import
    // refuses the whole file because of one line with 95°N.
    EXPECT_FALSE(ParseImportText("A,95.00.000N,001.00.000W\r\n").ok()) << "a refused line refuses the file";
}

// The names given to an area's points were dropped by the writer, the
// reader and the text export: an area saved as H1, H2, H3 came back as
// three bare positions.
TEST_F(HazardFileTest, NamesAreWrittenAndReadBack)
{
    // Covers a nameless point between two named ones, and a name holding XML-special characters
    // and a non-ASCII letter.
    const Points named = {{{50.5083f, -1.25f}, QStringLiteral("H1")},
                          {{50.75f, -1.0f}, {}},
                          {{-33.5f, 151.25f}, QStringLiteral("Rocks & <Ledge> \u00cele")}};
    // The nameless point gets no <name> element, "&", "<" and ">" are escaped, and Î is written as
    // its two UTF-8 bytes C3 8E.
    const QByteArray expected =
        "<?xml version=\"1.0\"?>\r\n" WRITTEN_GPX_START_TAG "\r\n"
        "<wpt lat=\"50.508300781\" lon=\"-1.250000000\">\r\n<name>H1</name>\r\n</wpt>\r\n"
        "<wpt lat=\"50.750000000\" lon=\"-1.000000000\">\r\n</wpt>\r\n"
        "<wpt lat=\"-33.500000000\" lon=\"151.250000000\">\r\n<name>Rocks &amp; &lt;Ledge&gt; \xc3\x8ele</name>\r\n</wpt>\r\n"
        "</gpx>\r\n\r\n";
    EXPECT_EQ(HazardText(named), expected);
    const QString path = tmp_.filePath(QStringLiteral("named.haz"));
    ASSERT_FALSE(WriteHazardFile(path, named));
    const ReadResult r = ReadHazardFile(path);
    EXPECT_EQ(r.failure, ReadResult::Failure::None);
    EXPECT_EQ(r.leftOut, 0);
    // The names come back exactly, including the nameless middle point.
    EXPECT_EQ(r.points, named);

    // gpsbabel and xmllint take the names as GPX 1.1 waypoint names.
    if (GpxReferences::Gpsbabel().isEmpty())
        QUORVEL_REFERENCE_MISSING("gpsbabel", "gpsbabel");
    // The checks below need both tools. The reading checks above have already run without them.
    if (GpxReferences::Xmllint().isEmpty())
        QUORVEL_REFERENCE_MISSING("xmllint", "libxml2-utils");
    EXPECT_EQ(GpxReferences::XmllintComplaint(path), QString());
    const auto babel = GpxReferences::GpsbabelPoints(path);
    ASSERT_TRUE(babel);
    ASSERT_EQ(babel->size(), 3u);
    EXPECT_EQ((*babel)[0].name, QStringLiteral("H1"));
    // gpsbabel sees the unescaped name, the same text the program holds.
    EXPECT_EQ((*babel)[2].name, named[2].Name);
}

TEST_F(HazardFileTest, AnotherProgramsFileKeepsItsNames)
{
    // Another program's style: LF line endings, an encoding declaration, and version and creator
    // attributes on the gpx tag.
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"Other\">\n";
    // Each case holds the file text and the named points expected from it. None of the cases may
    // leave a point out.
    const struct Case {
        std::string_view name;
        QByteArray text;
        Points points;
    } cases[] = {
        {"children on their own lines, indented, name among others",
         head + "  <wpt lat=\"41.5\" lon=\"-70.6\">\n    <time>2026-06-05T12:00:00Z</time>\n    <name>H1</name>\n"
                "    <sym>Danger Area</sym>\n  </wpt>\n  <wpt lat=\"41.6\" lon=\"-70.7\">\n    <name>H2</name>\n  </wpt>\n</gpx>\n",
         {{{41.5f, -70.6f}, QStringLiteral("H1")}, {{41.6f, -70.7f}, QStringLiteral("H2")}}},
        {"a whole point on one line",
         head + "<wpt lat=\"41.5\" lon=\"-70.6\"><name>H1</name><desc>shoal</desc></wpt>\n</gpx>\n",
         {{{41.5f, -70.6f}, QStringLiteral("H1")}}},
        {"a split start tag with the name after it",
         head + "<wpt\n lat=\"41.5\"\n lon=\"-70.6\"><name>H3</name>\n</wpt>\n</gpx>\n",
         {{{41.5f, -70.6f}, QStringLiteral("H3")}}},
        {"character references and CDATA",
         head + "<wpt lat=\"1\" lon=\"2\"><name>Bass &amp; Co &#233;</name></wpt>\n"
                "<wpt lat=\"3\" lon=\"4\"><name><![CDATA[A<B]]></name></wpt>\n</gpx>\n",
         {{{1.0f, 2.0f}, QStringLiteral("Bass & Co \u00e9")}, {{3.0f, 4.0f}, QStringLiteral("A<B")}}},
        {"a Latin-1 file", head + "<wpt lat=\"1\" lon=\"2\"><name>\xc9" "cueil</name></wpt>\n</gpx>\n",
         {{{1.0f, 2.0f}, QStringLiteral("\u00c9cueil")}}},
        {"spaces and control characters around a name, an empty name",
         head + "<wpt lat=\"1\" lon=\"2\"><name>  &#1;Reef  </name></wpt>\n<wpt lat=\"3\" lon=\"4\"><name>  </name></wpt>\n</gpx>\n",
         {{{1.0f, 2.0f}, QStringLiteral("Reef")}, {{3.0f, 4.0f}, {}}}},
        {"a track's name after the points is no point's",
         head + "<wpt lat=\"1\" lon=\"2\">\n</wpt>\n<trk><name>Passage</name></trk>\n</gpx>\n", {{{1.0f, 2.0f}, {}}}},
    };
    // Each file is read, written again with HazardText and read a second time from again.haz. The
    // names must survive that round trip unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult r = ReadHazardFile(write(c.text));
        EXPECT_EQ(r.failure, ReadResult::Failure::None);
        EXPECT_EQ(r.leftOut, 0);
        EXPECT_EQ(r.points, c.points);
        // Written by us, the names read back unchanged.
        EXPECT_EQ(ReadHazardFile(write(HazardText(r.points), QStringLiteral("again.haz"))).points, c.points);
    }
}

TEST_F(HazardFileTest, TheTextExportCarriesNames)
{
    // The third name contains a comma, which the CSV line must quote.
    const Points named = {{{50.5f, -1.25f}, QStringLiteral("H1")},
                          {{50.75f, -1.0f}, {}},
                          {{-33.5f, 151.25f}, QStringLiteral("West, of the long ledge")}};
    // Once any point is named, every line starts with a name field: a nameless point gets "" and a
    // name with a comma is quoted.
    EXPECT_EQ(ExportText(named, true), QByteArray("Name,Latitude,Longitude,Description,Symbol\r\n"
                                                  "H1,50.500000,-1.250000\r\n\"\",50.750000,-1.000000\r\n"
                                                  "\"West, of the long ledge\",-33.500000,151.250000\r\n\r\n"));
    // Names must come back through both coordinate forms, the quoted comma included.
    for (bool decimal : {false, true}) {
        SCOPED_TRACE(decimal ? "decimal" : "degrees and minutes");
        const Import back = ParseImportText(ExportText(named, decimal));
        ASSERT_TRUE(back.ok()) << back.problem.toStdString();
        ASSERT_EQ(back.points.size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(back.points[i].Name, named[i].Name) << i;
            EXPECT_NEAR(back.points[i].Pos.lat, named[i].Pos.lat, 1e-5) << i;
            EXPECT_NEAR(back.points[i].Pos.lon, named[i].Pos.lon, 1e-5) << i;
        }
    }
}

// From the names in the table: the chosen name loses everything from its first dot and gains
// ".haz" ("my.area.gpx" becomes "my.haz"). A dot in a directory name is left alone, and a name
// that starts with a dot is refused.
TEST_F(HazardFileTest, SaveTargetsEndInHaz)
{
    const struct { const char* chosen; const char* path; bool refused; } cases[] = {
        {"/w/area.txt", "/w/area.haz", false},
        {"/w/area", "/w/area.haz", false},
        {"/w/my.area.gpx", "/w/my.haz", false},
        {"/w.d/area", "/w.d/area.haz", false},
        {"/w/.hidden", "", true},
    };
    for (const auto& c : cases) {
        const Target t = HazardTarget(QString::fromLatin1(c.chosen));
        EXPECT_EQ(t.problem.has_value(), c.refused) << c.chosen;
        if (!c.refused)
            EXPECT_EQ(t.path, QString::fromLatin1(c.path)) << c.chosen;
    }
}

// A save on a full disk once could leave a short file in place of the old
// one; now the old area and the old export stay whole and the reason says
// why.
TEST(HazardFileFullDisk, ASaveThatDoesNotFitKeepsTheOldFile)
{
    // A disk that can be filled on purpose; without one, the macro is reached before any file is
    // made.
    TestSupport::FullDisk disk;
    FULL_DISK_OR_SKIP(disk);
    const QString area = disk.path(QStringLiteral("area.haz"));
    const QString text = disk.path(QStringLiteral("area.txt"));
    // The old area and old export are saved while there is still room, so there is something for a
    // failed save to spoil.
    ASSERT_FALSE(WriteHazardFile(area, {}));
    ASSERT_FALSE(WriteExport(text, {}, true));
    // Returns "unreadable" when a file cannot be opened, so a file that is missing compares
    // differently from one that is empty.
    const auto contents = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable");
    };
    const QByteArray oldArea = contents(area), oldText = contents(text);
    ASSERT_TRUE(disk.Fill());
    Points many;
    // 2000 points, each 0.0001° north of the last, make a file too large for the filled disk.
    for (int i = 0; i < 2000; ++i)
        many.push_back({{50.0f + i / 10000.0f, -1.0f}});
    const struct {
        const char* name;
        QString path;
        std::optional<QString> failed;
        QByteArray old;
    } cases[] = {{"area", area, WriteHazardFile(area, many), oldArea},
                 {"text export", text, WriteExport(text, many, true), oldText}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.failed.has_value());
        // The reason names the full path and the system's "no space left on device" text.
        EXPECT_EQ(*c.failed, c.path + QStringLiteral(" not saved: no space left on device"));
        // The file on disk must still hold its old contents byte for byte, not a short new one.
        EXPECT_EQ(contents(c.path), c.old);
    }
}
