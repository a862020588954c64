/*
 * Tests the GPX waypoint writer and readers against exact expected bytes, against files laid out
 * the way other writers lay them out, and against xmllint and gpsbabel where they are installed.
 * Writing goes through GPXWaypointText or WriteGPXWaypoints. Reading goes through
 * ParseGPXWaypoints on bytes, ReadGPXWaypoints into a WaypointsState, ReadGPXPoints, or
 * GPXFileBlocks with GPXPointLineCursor, and several tests check that these paths give the same
 * points from the same bytes. Read texts are compared as fixed-width fields built by the local
 * helper. Each test makes its own temporary folder and chart list, so no state passes between
 * tests.
 */
#include "exchange/gpx_waypoint_file.h"
#include "exchange/gpx_lines.h"
#include "exchange/gpx_point_reader.h"
#include "core/sample_waypoints.h"
#include "gpx_test_files.h"
#include "support/recorder.h"
#include "support/gpx_test_points.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

using namespace GPXBits;

namespace {

// The writer ends each line with CR LF, so expected texts are written here with LF and every LF is
// turned into CR LF.
QByteArray crlf(const char* text)
{
    return QByteArray(text).replace("\n", "\r\n");
}

// Builds the value a read text field holds, FixedField at the given width, so an expected text
// compares equal to the stored field; Type uses kTypeChars and the other texts use the default
// kTextChars.
QString field(const char* text, int width = GPXWaypoint::kTextChars)
{
    return FixedField(QString::fromUtf8(text), width);
}

}  // namespace

TEST(GpxWaypointFile, WrittenCharacterForCharacter)
{
    // Brighton has only a name, the second point's name is only spaces and is written as an empty
    // <name>, and only the third point has desc and sym, which appear only in its <wpt>.
    QVector<GPXWaypoint> list = {GpxTestPoints::Point(QStringLiteral("Brighton"), 50.8f, -0.105f),
                                 GpxTestPoints::Point(QStringLiteral("   "), 1, 2),
                                 GpxTestPoints::Point(QStringLiteral("Anvil Point"), 50.58233f, -1.930833f,
                                       QStringLiteral("White Tower"), QStringLiteral("W"))};
    list.append(GPXWaypoint{});  // the reset record: null texts at 0, 0, left out
    // A point without a name is a point all the same: a rewrite that left
    // it out lost it from the file.
    const QByteArray expected = crlf("<?xml version=\"1.0\"?>\n" WRITTEN_GPX_START_TAG "\n"
                                     "<wpt lat=\"50.800000000\" lon=\"-0.105000000\">\n"
                                     "   <name>Brighton</name>\n</wpt>\n"
                                     "<wpt lat=\"1.000000000\" lon=\"2.000000000\">\n"
                                     "   <name></name>\n</wpt>\n"
                                     "<wpt lat=\"50.582330000\" lon=\"-1.930833000\">\n"
                                     "   <name>Anvil Point</name>\n   <desc>White Tower</desc>\n   <sym>W</sym>\n"
                                     "</wpt>\n</gpx>\n\n");
    // Coordinates carry nine decimals, and the text ends with </gpx> followed by an empty line,
    // every line ending CR LF.
    EXPECT_EQ(GPXWaypointText(list), expected);
    // A list holding only the reset record gives the header and closing tag with no <wpt> at all.
    EXPECT_EQ(GPXWaypointText({GPXWaypoint{}}), crlf("<?xml version=\"1.0\"?>\n" WRITTEN_GPX_START_TAG "\n</gpx>\n\n"));
}

TEST(GpxWaypointFile, Coordinates)
{
    struct Case {
        const char* name;
        float value;
        const char* text;
    };
    // Each text is the float's shortest decimal form padded with zeros to nine places:
    // 50.785166667f is held as the 4-byte real whose shortest form is 50.785168, so it is written
    // 50.785168000. Negative zero is written without its sign.
    const Case cases[] = {
        {"north", 50.1f, "50.100000000"},
        {"west", -1.930833f, "-1.930833000"},
        {"small", 0.00166f, "0.001660000"},
        {"negative zero", -0.0f, "0.000000000"},
        {"the shortest decimal of a 4-byte real", 50.785166667f, "50.785168000"},
        {"beyond 100 degrees every digit kept", 151.21543f, "151.215420000"},
        {"near the antimeridian", -179.99999f, "-179.999980000"},
    };
    // Each case is checked both ways: the text written, and that toFloat on that text gives back
    // the same float, with negative zero compared as 0.0f.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GPXCoordinate(c.value), QString::fromLatin1(c.text));
        // Read back, the text is the same 4-byte real: saving and loading
        // never moves a point.
        EXPECT_EQ(QString::fromLatin1(c.text).toFloat(), c.value == 0.0f ? 0.0f : c.value);
    }
    // GPX longitudes stop short of 180: the 180th meridian is written as -180.
    EXPECT_EQ(GPXLongitude(180.0f), QStringLiteral("-180.000000000"));
    // -180 keeps its own text. Only +180 is moved onto it.
    EXPECT_EQ(GPXLongitude(-180.0f), QStringLiteral("-180.000000000"));
    // Longitudes under 180 keep their sign and digits as they are.
    EXPECT_EQ(GPXLongitude(179.5f), QStringLiteral("179.500000000"));
}

TEST(GpxWaypointFile, WrittenFileReadsBackWithEntities)
{
    // The chart list is declared before the temporary folder, and the read below fills it from the
    // file in that folder.
    WaypointsState chartList;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.gpx"));
    const QVector<GPXWaypoint> list = {
        GpxTestPoints::Point(QStringLiteral("Fish & Chips <1>"), -33.856f, 151.215f, QStringLiteral("  Quay "), QStringLiteral("R")),
        GpxTestPoints::Point(QStringLiteral("Île de Batz"), 48.78f, -4.026667f)};
    // WriteGPXWaypoints returns a reason only when it fails, so an empty optional means the file
    // was written.
    ASSERT_FALSE(WriteGPXWaypoints(path, list).has_value());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The &, < and > in the name are written as entities, checked on the raw bytes before any
    // reader undoes them.
    EXPECT_TRUE(f.readAll().contains("<name>Fish &amp; Chips &lt;1&gt;</name>"));
    f.close();
    // xmllint is optional: when it is not found, the well-formedness check is skipped rather than
    // failed.
    if (!GpxTestFiles::Xmllint().isEmpty())
        EXPECT_EQ(GpxTestFiles::XmllintComplaint(path), QString());

    // The list is seeded with an old point, so the size of 2 below shows that a read replaces the
    // list rather than appending to it.
    chartList.Waypoints = {GpxTestPoints::Point(QStringLiteral("old"), 1, 1)};
    ASSERT_FALSE(ReadGPXWaypoints(chartList, path).error.has_value());
    ASSERT_EQ(chartList.Waypoints.size(), 2);
    EXPECT_EQ(chartList.Waypoints[0].Name, field("Fish & Chips <1>"));
    // The description written as "  Quay " reads back equal to the field built from "Quay".
    EXPECT_EQ(chartList.Waypoints[0].Desc, field("Quay"));
    EXPECT_EQ(chartList.Waypoints[0].Sym, field("R"));
    EXPECT_FLOAT_EQ(chartList.Waypoints[0].Pos.lat, -33.856f);
    EXPECT_FLOAT_EQ(chartList.Waypoints[0].Pos.lon, 151.215f);
    // The non-ASCII name comes back as the same characters after the write and the read.
    EXPECT_EQ(chartList.Waypoints[1].Name, field("Île de Batz"));
    EXPECT_EQ(chartList.Waypoints[1].Desc, field(""));
    // Elements the writer never wrote come back as zero elevation and empty fields, with nothing
    // left over from the old point.
    for (const GPXWaypoint& w : chartList.Waypoints) {
        EXPECT_EQ(w.Ele, 0.0f);
        EXPECT_EQ(w.Time, field(""));
        EXPECT_EQ(w.Cmt, field(""));
        EXPECT_EQ(w.Type, field("", GPXWaypoint::kTypeChars));
    }
}

TEST(GpxWaypointFile, ReadingFilesOfOtherWriters)
{
    // leftOut defaults to 0, so only the cases where a point is dropped for a missing lat or lon
    // give it.
    struct Case {
        const char* name;
        QByteArray file;
        int count;  // records read; 0 = the single empty record
        const char* firstName;
        float lat, lon;
        int leftOut = 0;  // points left out for want of a position
    };
    // The cases cover LF, CR and one-line layouts, names outside any <wpt>, missing attributes,
    // files cut short, Latin-1 bytes and empty-element points. For "Latin-1 bytes", a byte that is
    // not UTF-8 makes the file read as Latin-1, and the expected name is given in UTF-8 because
    // field() decodes with fromUtf8.
    const Case cases[] = {
        {"gpsbabel layout, LF line ends",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.0\" creator=\"GPSBabel\">\n"
         "<time>2024-01-01T00:00:00Z</time>\n<bounds minlat=\"50\" minlon=\"-2\" maxlat=\"51\" maxlon=\"-1\"/>\n"
         "<wpt lat=\"50.582330000\" lon=\"-1.930833000\">\n  <ele>12.5</ele>\n  <name>Anvil Point</name>\n"
         "  <cmt>cmt</cmt>\n  <desc>White Tower</desc>\n  <sym>W</sym>\n</wpt>\n"
         "<wpt lat=\"50.4\" lon=\"-3.455\">\n  <name>Berry Head</name>\n</wpt>\n</gpx>\n",
         2, "Anvil Point", 50.58233f, -1.930833f},
        {"CR line ends", "<gpx>\r<wpt lat=\"1.5\" lon=\"2.5\">\r<name>A</name>\r</wpt>\r</gpx>\r", 1, "A", 1.5f, 2.5f},
        {"whole point on one line", "<gpx><wpt lat=\"1\" lon=\"2\"><name>A</name></wpt>"
                                    "<wpt lat=\"3\" lon=\"4\"><name>B</name></wpt></gpx>",
         2, "A", 1, 2},
        {"start tag over three lines", "<gpx>\n<wpt\n   lat=\"50.5\"\n   lon=\"-1.25\">\n<name>A</name>\n</wpt>\n",
         1, "A", 50.5f, -1.25f},
        {"file name before the first point is not the point's", "<gpx>\n<name>My file</name>\n"
                                                                 "<wpt lat=\"1\" lon=\"2\">\n</wpt>\n",
         1, "", 1, 2},
        {"track name before a point is not the point's",
         "<gpx>\n<trk><name>Track</name><trkseg><trkpt lat=\"5\" lon=\"6\"/></trkseg></trk>\n"
         "<wpt lat=\"1\" lon=\"2\">\n</wpt>\n",
         1, "", 1, 2},
        {"route file", "<gpx>\n<rte>\n<name>R</name>\n<rtept lat=\"1\" lon=\"2\">\n<name>P</name>\n</rtept>\n",
         0, "", 0, 0},
        {"no lon attribute: left out, never put at 0, 0", "<gpx>\n<wpt lat=\"1\">\n<name>A</name>\n</wpt>\n", 0,
         "", 0, 0, 1},
        {"no lat attribute before a good point",
         "<gpx>\n<wpt lon=\"1\">\n<name>A</name>\n</wpt>\n<wpt lat=\"3\" lon=\"4\">\n<name>B</name>\n</wpt>\n", 1,
         "B", 3, 4, 1},
        {"file ends inside a start tag",
         "<gpx>\n<wpt lat=\"1\" lon=\"2\">\n<name>A</name>\n</wpt>\n<wpt lat=\"3\"\n", 1, "A", 1, 2, 1},
        {"file ends inside a point: kept", "<gpx>\n<wpt lat=\"1\" lon=\"2\">\n<name>A</name>\n", 1, "A", 1, 2},
        {"Latin-1 bytes", "<gpx>\n<wpt lat=\"1\" lon=\"2\">\n<name>\xC9tel</name>\n</wpt>\n", 1, "\xC3\x89tel", 1,
         2},
        {"lat and lon swapped", "<wpt lon=\"-4.5\" lat=\"48.25\"><name>A</name></wpt>", 1, "A", 48.25f, -4.5f},
        {"empty-element point on its own line",
         "<gpx>\n<wpt lat=\"50.2\" lon=\"-1.3\"/>\n<wpt lat=\"50.3\" lon=\"-1.4\">\n<name>B</name>\n</wpt>\n", 2, "",
         50.2f, -1.3f},
        {"empty-element points on one line with others",
         "<gpx><wpt lat=\"50.2\" lon=\"-1.3\"/><wpt lat=\"50.25\" lon=\"-1.35\" /><wpt lat=\"50.3\" lon=\"-1.4\">"
         "<name>C</name></wpt></gpx>",
         3, "", 50.2f, -1.3f},
        {"empty-element point split over lines", "<gpx>\n<wpt\n lat=\"50.2\"\n lon=\"-1.3\"\n/>\n", 1, "", 50.2f, -1.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GPXCounts counts;
        // ParseGPXWaypoints fills counts with what it dropped or met. No case here holds a control
        // character.
        const auto list = ParseGPXWaypoints(c.file, &counts);
        EXPECT_EQ(counts.positionsLeftOut, c.leftOut);
        EXPECT_EQ(counts.controlCharacters, 0);
        // Cases with count 0 check only that nothing was read, such as the route file, whose
        // <rtept> is not a waypoint.
        if (c.count == 0) {
            EXPECT_TRUE(list.isEmpty());
            continue;
        }
        ASSERT_EQ(list.size(), c.count);
        // Per case only the first record's name and position are checked. The first case's other
        // fields are checked after the loop.
        EXPECT_EQ(list[0].Name, field(c.firstName));
        EXPECT_FLOAT_EQ(list[0].Pos.lat, c.lat);
        EXPECT_FLOAT_EQ(list[0].Pos.lon, c.lon);
    }
    // The first case is parsed again for fields beyond name and position: the point keeps <ele>
    // 12.5, <cmt> and <desc>.
    const auto babel = ParseGPXWaypoints(cases[0].file);
    EXPECT_FLOAT_EQ(babel[0].Ele, 12.5f);
    EXPECT_EQ(babel[0].Cmt, field("cmt"));
    EXPECT_EQ(babel[0].Desc, field("White Tower"));
    EXPECT_EQ(babel[0].Time, field(""));  // the file's own time is not the point's
    EXPECT_EQ(babel[1].Name, field("Berry Head"));
}

// 490 waypoints, every fortieth an empty element: none is lost, none takes
// the name of the point after it.
TEST(GpxWaypointFile, EmptyElementPointsAmongOthersAreAllRead)
{
    QByteArray file = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"x\">\n";
    for (int i = 0; i < 490; ++i) {
        // Latitudes step by 0.001 from 50.000 and are written with three decimals, so each point's
        // position gives its index.
        const QByteArray pos = "lat=\"" + QByteArray::number(50 + i * 0.001, 'f', 3) + "\" lon=\"-1.3\"";
        // i % 40 == 0 holds for i = 0, 40, ..., 480, so 13 of the 490 points are empty elements
        // and the other 477 are named P<i>.
        if (i % 40 == 0)
            file += "  <wpt " + pos + "/>\n";
        else
            file += "  <wpt " + pos + ">\n    <name>P" + QByteArray::number(i) + "</name>\n  </wpt>\n";
    }
    file += "</gpx>\n";
    GPXCounts counts;
    const auto list = ParseGPXWaypoints(file, &counts);
    // All 490 are read, empty elements included.
    ASSERT_EQ(list.size(), 490);
    // counts.any() is false: no point was dropped and nothing else was counted.
    EXPECT_FALSE(counts.any());
    for (int i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        // The tolerance 1e-4 is a tenth of the 0.001 step, so a point read in the wrong place
        // fails here.
        EXPECT_NEAR(list[i].Pos.lat, 50 + i * 0.001, 1e-4);
        // An empty-element point has no name, so FieldText gives an empty QString, never the P
        // name of the point after it.
        EXPECT_EQ(FieldText(list[i].Name), i % 40 == 0 ? QString() : QStringLiteral("P%1").arg(i));
    }
}

TEST(GpxWaypointFile, ElementsOfAPointOnItsStartLineAndTimeInUtc)
{
    // Elements on the same line as the <wpt> start tag, or on the line after it, belong to that
    // point.
    const auto list = ParseGPXWaypoints(
        "<wpt lat=\"1\" lon=\"2\"><ele>5</ele><time>2024-05-01T10:00:00Z</time>\n"
        "<name>A very long waypoint name indeed</name><type>Marina</type>\n</wpt>\n"
        "<wpt lat=\"1\" lon=\"2\"><time>2002-08-15T00:00:00.0000000-07:00</time><name>B</name></wpt>\n");
    ASSERT_EQ(list.size(), 2);
    EXPECT_FLOAT_EQ(list[0].Ele, 5);
    EXPECT_EQ(list[0].Time, field("2024-05-01T10:00:00Z"));
    // Cut to the field, the offset was lost: seven hours wrong.
    EXPECT_EQ(list[1].Time, field("2002-08-15T07:00:00Z"));
    // The 32-character name is cut to its first 20 characters, "A very long waypoint". It is
    // compared without field() because it already fills the width.
    EXPECT_EQ(list[0].Name, QStringLiteral("A very long waypoint"));
    EXPECT_EQ(list[0].Type, field("Marina", GPXWaypoint::kTypeChars));
}

// The chart's list holds exactly the file's points, the first at 0, from
// its start and after every read.
TEST(GpxWaypointFile, ChartListHoldsExactlyTheFilesPoints)
{
    QTemporaryDir dir;
    // One chart list is reused for every case, so each read must clear whatever the previous case
    // left in it.
    WaypointsState chartList;
    EXPECT_TRUE(chartList.Waypoints.isEmpty());
    struct Case {
        const char* name;
        QByteArray file;
        QStringList names;
    };
    const Case cases[] = {
        {"one point", "<gpx>\n<wpt lat=\"50.1\" lon=\"-1.2\"><name>First</name></wpt>\n</gpx>\n", {"First"}},
        {"two points", "<gpx><wpt lat=\"1\" lon=\"2\"><name>A</name></wpt><wpt lat=\"3\" lon=\"4\"/></gpx>",
         {"A", ""}},
        {"no point", "<gpx>\n</gpx>\n", {}},
        {"only a point without a position", "<gpx>\n<wpt><name>X</name></wpt>\n</gpx>\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case writes the same path, and Truncate makes the file hold only that case's
        // bytes.
        const QString path = dir.filePath(QStringLiteral("w.gpx"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.file);
        f.close();
        // A file with no point, or with only a point that has no position, still reads without
        // error and leaves an empty list.
        ASSERT_FALSE(ReadGPXWaypoints(chartList, path).error.has_value());
        QStringList names;
        for (const GPXWaypoint& w : chartList.Waypoints)
            names << FieldText(w.Name);
        EXPECT_EQ(names, c.names);
        if (!c.names.isEmpty())
            EXPECT_EQ(FieldText(chartList.Waypoints[0].Name), c.names[0]);
    }
}

TEST(GpxWaypointFile, MissingFileLeavesAnEmptyListAndAReason)
{
    WaypointsState chartList;
    // Two old points are set so the test shows that a failed read still empties the list.
    chartList.Waypoints = {GpxTestPoints::Point(QStringLiteral("old"), 1, 1), GpxTestPoints::Point(QStringLiteral("old2"), 1, 1)};
    const auto reason = ReadGPXWaypoints(chartList, QStringLiteral("/nonexistent/folder/x.gpx")).error;
    ASSERT_TRUE(reason.has_value());
    // The reason names the file, checked by its file name.
    EXPECT_TRUE(reason->contains(QStringLiteral("x.gpx")));
    EXPECT_TRUE(chartList.Waypoints.isEmpty());
}

// Files read by path are decoded a block at a time: a character whose bytes
// fall on both sides of a block's end is still one character, and a byte
// that is not UTF-8 far into the file still makes the whole file Latin-1.
TEST(GpxWaypointFile, LargeFilesReadByPathAsFromTheirBytes)
{
    // Two points; the second one's name starts `offset` bytes into the file
    // and the first one's description fills the bytes before it.
    const auto fileWithNameAt = [](qsizetype offset, const QByteArray& descStart, const QByteArray& name) {
        // The head and middle are fixed text, and the run of x fills the gap so the name starts
        // exactly offset bytes in. For example, offset 4095 puts a two-byte character on bytes
        // 4095 and 4096, on both sides of the 4 KiB mark.
        const QByteArray head = "<?xml version=\"1.0\"?>\r\n<gpx>\r\n<wpt lat=\"50\" lon=\"-1\">\r\n<desc>" + descStart;
        const QByteArray middle = "</desc>\r\n</wpt>\r\n<wpt lat=\"51\" lon=\"-2\">\r\n<name>";
        return head + QByteArray(offset - head.size() - middle.size(), 'x') + middle + name +
               "</name>\r\n</wpt>\r\n</gpx>\r\n";
    };
    struct Case {
        std::string_view name;
        QByteArray bytes;
        QString firstDesc;   // the first 20 characters of the first point's description
        QString secondName;
    };
    // In the Latin-1 case, the description's first two bytes would be one UTF-8 character, but a
    // later byte that is not UTF-8 makes them two Latin-1 characters. Eighteen x bring that
    // description's start to 20 characters.
    const QString xs(18, QLatin1Char('x'));
    // Offsets 4095, 16382 and 65533 make a character of 2, 3 and 4 bytes straddle 4096, 16384 and
    // 65536. The last case puts a byte that is not UTF-8 100 bytes past 64 KiB.
    const Case cases[] = {
        {"two-byte character across 4 KiB", fileWithNameAt(4095, "", "\xC3\x86r\xC3\xB8"), QString(20, QLatin1Char('x')),
         QStringLiteral("\u00C6r\u00F8")},
        {"three-byte character across 16 KiB", fileWithNameAt(16382, "", "\xE2\x82\xAC 5"), QString(20, QLatin1Char('x')),
         QStringLiteral("\u20AC 5")},
        {"four-byte character across 64 KiB", fileWithNameAt(65533, "", "\xF0\x9F\x98\x80!"), QString(20, QLatin1Char('x')),
         QStringLiteral("\U0001F600!")},
        {"a Latin-1 byte after the first 64 KiB", fileWithNameAt(65536 + 100, "\xC3\xA9", "Caf\xE9"),
         QStringLiteral("\u00C3\u00A9") + xs, QStringLiteral("Caf\u00E9")},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const QString path = GpxTestFiles::WriteFile(dir.path(), QStringLiteral("large.gpx"), c.bytes);
        // ReadGPXText on the path must give the same text as GPXText gives on the same bytes held
        // in memory.
        const GPXFileText file = ReadGPXText(path);
        EXPECT_FALSE(file.error.has_value());
        EXPECT_EQ(file.text, GPXText(c.bytes));

        WaypointsState chartList;
        EXPECT_FALSE(ReadGPXWaypoints(chartList, path).error.has_value());
        QVector<GPXWaypoint> dialogList;
        EXPECT_TRUE(ReadGPXPoints(path, WaypointTags(), dialogList).failure.isEmpty());
        // The chart list, the dialog's list and a parse of the bytes must agree: two points, the
        // first description's 20 characters, and the second name decoded whole.
        for (const QVector<GPXWaypoint>& list : {chartList.Waypoints, dialogList, ParseGPXWaypoints(c.bytes)}) {
            ASSERT_EQ(list.size(), 2);
            EXPECT_EQ(list[0].Desc, c.firstDesc);
            EXPECT_EQ(FieldText(list[1].Name), c.secondName);
        }
    }
}

// However a file falls into blocks, its lines are those of its whole text:
// a block never ends between a carriage return and its line feed, inside a
// character, or so as to add or lose an empty line.
TEST(GpxWaypointFile, BlocksOfAnySizeGiveTheLinesOfTheWholeText)
{
    struct Case {
        std::string_view name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"CR LF, CR and LF line ends", "<gpx>\r\n<wpt lat=\"1\" lon=\"2\">\r<name>A</name>\n</wpt>\r\n\r\n</gpx>"},
        {"a carriage return last", "<gpx>\r\n<wpt lat=\"1\" lon=\"2\"/>\r"},
        {"empty lines only", "\n\r\n\r\r\n"},
        {"UTF-8 of two, three and four bytes", "<gpx>\n<wpt lat=\"1\" lon=\"2\"><name>\xC3\x86\xE2\x82\xAC\xF0\x9F\x98\x80</name></wpt>\n"},
        {"a byte-order mark", "\xEF\xBB\xBF<gpx>\n<wpt lat=\"1\" lon=\"2\"/>\n"},
        {"Latin-1 at the very end", "<gpx>\n<wpt lat=\"1\" lon=\"2\"><name>\xC3\xA9</name></wpt>\nCaf\xE9"},
        {"points on one line", "<gpx><wpt lat=\"1\" lon=\"2\"><name>A</name></wpt><wpt lat=\"3\" lon=\"4\"/></gpx>"},
        {"ampersands fixture", GpxTestFiles::FixtureBytes(QStringLiteral("gpx-ampersands-20k.gpx"))},
        {"line break fixture", GpxTestFiles::FixtureBytes(QStringLiteral("gpx-line-break-in-name.gpx"))},
    };
    // In this test only <wpt> and </wpt> mark where a point starts and ends.
    const QStringList starts = {QStringLiteral("<wpt")}, ends = {QStringLiteral("</wpt>")};
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        // FixtureBytes gives empty bytes for a fixture it cannot open, so this stops a case that
        // would test nothing.
        ASSERT_FALSE(c.bytes.isEmpty());
        const QString path = GpxTestFiles::WriteFile(dir.path(), QStringLiteral("blocks.gpx"), c.bytes);
        // The lines taken from the whole bytes at once are the reference for every block size.
        const QStringList expected = GPXPointLines(c.bytes, starts, ends);
        // Block sizes of 1 to 7 bytes put block ends at many places, including between CR and LF
        // and inside multi-byte characters. 64 KiB takes these small files in one block.
        for (const qsizetype blockBytes : {1, 2, 3, 5, 7, 64 * 1024}) {
            SCOPED_TRACE(blockBytes);
            GPXFileBlocks file(path, blockBytes);
            GPXPointLineCursor cursor(file, starts, ends);
            QStringList lines;
            // Each line view is copied into a QString before forgetEarlierLines is called, so the
            // stored lines do not depend on text the cursor holds.
            for (QStringView line; cursor.next(line);) {
                lines.append(line.toString());
                cursor.forgetEarlierLines();
            }
            // A read error would otherwise show only as missing lines, so it is checked on its
            // own.
            EXPECT_FALSE(file.error().has_value());
            EXPECT_EQ(lines, expected);
        }
        // Reading the whole file through ReadGPXText also agrees with GPXText for the same bytes.
        EXPECT_EQ(ReadGPXText(path).text, GPXText(c.bytes));
    }
}

TEST(GpxWaypointFile, WriteFailureIsAReason)
{
    QTemporaryDir dir;
    // A folder that does not exist makes the write fail, and the failure comes back as a reason.
    EXPECT_TRUE(WriteGPXWaypoints(dir.filePath(QStringLiteral("no/such/folder/w.gpx")),
                                  {GpxTestPoints::Point(QStringLiteral("A"), 1, 2)})
                    .has_value());
}

TEST(GpxWaypointFile, SampleFileReadsBackWhole)
{
    WaypointsState chartList;
    // The recorder collects dialog messages, so the check at the end can show that reading the
    // sample raised none.
    TestSupport::DialogRecorder dialogs;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Sample.gpx"));
    // The sample set written here must read back as 62 points with nothing counted and no error.
    ASSERT_TRUE(WriteSampleWaypointFileTo(path));
    if (!GpxTestFiles::Xmllint().isEmpty())
        EXPECT_EQ(GpxTestFiles::XmllintComplaint(path), QString());
    const WaypointFileRead read = ReadGPXWaypoints(chartList, path);
    ASSERT_FALSE(read.error.has_value());
    EXPECT_FALSE(read.counts.any());
    ASSERT_EQ(chartList.Waypoints.size(), 62);
    struct Case {
        int index;
        const char* name;
        float lat, lon;
        const char* desc;
        const char* sym;
    };
    // The first and last of the 62 points are checked field by field, with an empty sym in both.
    const Case cases[] = {
        {0, "Providence River", 41.8087f, -71.39747f, "NOAA nb0101", ""},
        {61, "Tuckernuck Island", 41.22617f, -70.28167f, "NOAA ACT1601", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GPXWaypoint& w = chartList.Waypoints[c.index];
        EXPECT_EQ(w.Name, field(c.name));
        EXPECT_FLOAT_EQ(w.Pos.lat, c.lat);
        EXPECT_FLOAT_EQ(w.Pos.lon, c.lon);
        EXPECT_EQ(w.Desc, field(c.desc));
        EXPECT_EQ(w.Sym, field(c.sym));
    }
    // Every point has a name and lies inside lat 41.2 to 41.85 and lon -71.45 to -69.85.
    for (const GPXWaypoint& w : chartList.Waypoints) {
        EXPECT_FALSE(FieldText(w.Name).isEmpty());
        // The Sample Outline's overview chart.
        EXPECT_GT(w.Pos.lat, 41.2f);
        EXPECT_LT(w.Pos.lat, 41.85f);
        EXPECT_GT(w.Pos.lon, -71.45f);
        EXPECT_LT(w.Pos.lon, -69.85f);
    }
    EXPECT_TRUE(dialogs.messages().empty());
}

// gpsbabel reads the file our writer produces and lists the same points.
TEST(GpxWaypointFile, GpsbabelReadsTheSamePoints)
{
    WaypointsState chartList;
    REQUIRE_GPSBABEL();
    const QString gpsbabel = GpxReferences::Gpsbabel();
    QTemporaryDir dir;
    TestSupport::DialogRecorder dialogs;
    const QString sample = dir.filePath(QStringLiteral("Sample.gpx"));
    ASSERT_TRUE(WriteSampleWaypointFileTo(sample));
    ASSERT_FALSE(ReadGPXWaypoints(chartList, sample).error.has_value());
    QVector<GPXWaypoint> list = chartList.Waypoints;
    // Two points whose names need escaping or are not ASCII are added after the 62 sample points.
    list.append(GpxTestPoints::Point(QStringLiteral("Fish & Chips <1>"), -33.856f, 151.215f));
    list.append(GpxTestPoints::Point(QStringLiteral("Île de Batz"), 48.78f, -4.026667f));
    const QString in = dir.filePath(QStringLiteral("in.gpx"));
    ASSERT_FALSE(WriteGPXWaypoints(in, list).has_value());

    const QString out = dir.filePath(QStringLiteral("out.csv"));
    QProcess p;
    // gpsbabel reads the written GPX and writes unicsv to out.csv. The test waits up to 60 seconds
    // and needs exit code 0.
    p.start(gpsbabel, {QStringLiteral("-i"), QStringLiteral("gpx"), QStringLiteral("-f"), in, QStringLiteral("-o"),
                       QStringLiteral("unicsv"), QStringLiteral("-F"), out});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    // unicsv: a header line naming the columns, then one line per point.
    const QStringList header = GpxReferences::CsvFields(lines[0].trimmed());
    // Columns are found by their header names, so gpsbabel's column order does not matter.
    const int latCol = header.indexOf(QStringLiteral("Latitude"));
    const int lonCol = header.indexOf(QStringLiteral("Longitude"));
    const int nameCol = header.indexOf(QStringLiteral("Name"));
    ASSERT_GE(latCol, 0);
    ASSERT_GE(lonCol, 0);
    ASSERT_GE(nameCol, 0);
    // The file must hold one data line per point, with the header as the only other line.
    ASSERT_EQ(lines.size() - 1, list.size());
    for (int i = 0; i < list.size(); ++i) {
        const QString name = FieldText(list[i].Name);
        SCOPED_TRACE(name.toStdString());
        const QStringList cols = GpxReferences::CsvFields(lines[i + 1].trimmed());
        // A row too short for the highest of the three column indexes would be indexed past its
        // end, so its length is asserted first.
        ASSERT_GT(cols.size(), std::max({latCol, lonCol, nameCol}));
        EXPECT_EQ(cols[nameCol], name);
        EXPECT_NEAR(cols[latCol].toDouble(), list[i].Pos.lat, 1e-5);
        EXPECT_NEAR(cols[lonCol].toDouble(), list[i].Pos.lon, 1e-5);
    }

    // And our reader reads the GPX 1.1 file gpsbabel writes from it
    // (namespaces, LF line ends, escaped names).
    const QString babel = dir.filePath(QStringLiteral("babel.gpx"));
    QProcess b;
    // The second run writes GPX 1.1 from the same input file.
    b.start(gpsbabel, {QStringLiteral("-i"), QStringLiteral("gpx"), QStringLiteral("-f"), in, QStringLiteral("-o"),
                       QStringLiteral("gpx,gpxver=1.1"), QStringLiteral("-F"), babel});
    ASSERT_TRUE(b.waitForFinished(60000));
    ASSERT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
    // chartList still holds the sample points, and this read replaces them with the points of
    // gpsbabel's file.
    ASSERT_FALSE(ReadGPXWaypoints(chartList, babel).error.has_value());
    ASSERT_EQ(chartList.Waypoints.size(), list.size());
    for (int i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(FieldText(list[i].Name).toStdString());
        // Names are compared as whole fields, so escaping and non-ASCII text must come back
        // exactly.
        EXPECT_EQ(chartList.Waypoints[i].Name, list[i].Name);
        // gpsbabel gives a point without a description its name as one.
        if (!FieldText(list[i].Desc).isEmpty())
            EXPECT_EQ(FieldText(chartList.Waypoints[i].Desc), FieldText(list[i].Desc));
        EXPECT_EQ(FieldText(chartList.Waypoints[i].Sym), FieldText(list[i].Sym));
        EXPECT_FLOAT_EQ(chartList.Waypoints[i].Pos.lat, list[i].Pos.lat);
        EXPECT_FLOAT_EQ(chartList.Waypoints[i].Pos.lon, list[i].Pos.lon);
    }
}
