/*
 * Writes small GPX files into a temporary directory and reads them back with ReadGPXPoints,
 * checking both the list of waypoints and the message a dialog would show. The list passed in
 * already holds records, so every case also shows that reading replaces the list rather than
 * appending to it. The tag set passed in decides which elements count as points. An unreadable
 * file, a point without a valid position and an unreadable encoding each give their own message.
 */
#include "exchange/gpx_point_reader.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace GPXBits;

namespace {

// The message when the file cannot be opened or ends inside an element; points read before the
// problem are still kept.
const QString kFailure = QStringLiteral(
    "The gpx file cannot be fully read\n(You could try opening in a text editor to correct the errors).");

// The text CountsMessage gives when one point has no valid position.
const QString kLeftOut = QStringLiteral(
    "1 waypoint was left out: it has no valid latitude and longitude (missing, not a number, or beyond 90\u00B0 or "
    "180\u00B0).");

// A text cut or padded with spaces to kTextChars, as the reader stores it, so stored fields
// compare whole, padding included.
QString field(const char* text) { return FixedField(QString::fromUtf8(text), GPXWaypoint::kTextChars); }

}  // namespace

TEST(GpxPointReader, FilesAndWhatTheDialogListHolds)
{
    struct Case {
        const char* name;
        QByteArray file;
        bool waypointsOnly;
        QStringList names;  // the points kept; empty = the single empty record
        QString message;    // the message the dialog shows, if any
    };
    // CRLF line ends as many writers produce them; the one-line case shows that line breaks are
    // not required.
    const QByteArray header = "<?xml version=\"1.0\"?>\r\n<gpx>\r\n";
    // A point is kept only with a name. An rtept may end on </rtept> or </wpt>. A file without
    // <gpx> is refused. A start tag over 300 characters long is still read. A UTF-16 byte order
    // mark is named in the message.
    const Case cases[] = {
        {"one named point", header + "<wpt lat=\"50.5\" lon=\"-1.25\">\r\n<name>A</name>\r\n</wpt>\r\n</gpx>\r\n",
         false, {QStringLiteral("A")}, {}},
        {"points without names are not kept",
         header + "<wpt lat=\"1\" lon=\"2\">\r\n</wpt>\r\n<wpt lat=\"3\" lon=\"4\">\r\n<desc>x</desc>\r\n</wpt>\r\n",
         false, {}, {}},
        {"route points end on </rtept>",
         header + "<rte>\r\n<rtept lat=\"1\" lon=\"2\">\r\n<name>P</name>\r\n</rtept>\r\n</rte>\r\n", false,
         {QStringLiteral("P")}, {}},
        {"route point closed by </wpt> counts",
         header + "<rtept lat=\"1\" lon=\"2\">\r\n<name>P</name>\r\n</wpt>\r\n", false, {QStringLiteral("P")}, {}},
        {"the waypoint export takes no rtept",
         header + "<rtept lat=\"1\" lon=\"2\">\r\n<name>P</name>\r\n</wpt>\r\n", true, {}, {}},
        {"no gpx element", "<?xml version=\"1.0\"?>\r\n<wpt lat=\"1\" lon=\"2\"><name>A</name></wpt>\r\n", false, {},
         QStringLiteral("Bad GPX file")},
        {"long gpx start tag with namespaces is read",
         "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" " + QByteArray(300, ' ') +
             "creator=\"x\">\n<wpt lat=\"1\" lon=\"2\">\n<name>A</name>\n</wpt>\n</gpx>\n",
         false, {QStringLiteral("A")}, {}},
        {"file ends inside a start tag keeps the points before it",
         header + "<wpt lat=\"1\" lon=\"2\">\r\n<name>A</name>\r\n</wpt>\r\n<wpt lat=\"3\"\r\n", false,
         {QStringLiteral("A")}, kFailure},
        {"start tag without lon: left out and counted, the points after it read",
         header + "<wpt lat=\"1\">\r\n<name>A</name>\r\n</wpt>\r\n<wpt lat=\"3\" lon=\"4\">\r\n<name>B</name>\r\n</wpt>\r\n",
         false, {QStringLiteral("B")}, kLeftOut},
        {"a GPX file saved as UTF-16 names its encoding",
         QByteArray("\xFF\xFE", 2) +
             QByteArray::fromRawData(reinterpret_cast<const char*>(u"<gpx>\r\n<wpt lat=\"1\" lon=\"2\">"), 40),
         false, {}, QStringLiteral("Bad GPX file: the file is UTF-16 (little-endian) text; save it as UTF-8 or "
                                   "Latin-1 text")},
        {"whole file on one line", "<gpx><wpt lat=\"1\" lon=\"2\"><name>A</name></wpt><wpt lat=\"3\" lon=\"4\">"
                                   "<name>B</name></wpt></gpx>",
         false, {QStringLiteral("A"), QStringLiteral("B")}, {}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("f.gpx"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.file);
        f.close();
        // Three records are present before each read, and every case expects exactly the kept
        // points.
        QVector<GPXWaypoint> list = {GPXWaypoint{}, GPXWaypoint{}, GPXWaypoint{}};
        // WaypointTags does not take rtept as a point, so the "waypoint export" row keeps nothing.
        const PointRead read = ReadGPXPoints(path, c.waypointsOnly ? WaypointTags() : WaypointOrRoutePointTags(), list);
        if (c.names.isEmpty()) {
            EXPECT_TRUE(list.isEmpty());
        } else {
            ASSERT_EQ(list.size(), c.names.size());
            for (int i = 0; i < list.size(); ++i)
                EXPECT_EQ(FieldText(list[i].Name), c.names[i]);
        }
        EXPECT_EQ(read.message(), c.message);
    }
}

// The first wpt start tag spans three lines and still gives its position. The ele on the line
// where that tag closes is read too. The name is trimmed and decoded, while the description keeps
// its spaces.
TEST(GpxPointReader, SplitStartTagAndTheFieldsOfAPoint)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.gpx"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<gpx>\r\n<wpt\r\n   lat=\"50.5\"\r\n   lon=\"-1.25\"><ele>7</ele>\r\n"
            "<name> Fish &amp; Chips </name>\r\n<desc>  Quay  </desc>\r\n<sym>R</sym>\r\n"
            "<time>2024-05-01T10:00:00Z</time>\r\n</wpt>\r\n"
            "<wpt lat=\"1\" lon=\"2\">\r\n<name>B</name>\r\n</wpt>\r\n</gpx>\r\n");
    f.close();
    QVector<GPXWaypoint> list;
    EXPECT_EQ(ReadGPXPoints(path, WaypointOrRoutePointTags(), list).message(), QString());
    ASSERT_EQ(list.size(), 2);
    EXPECT_FLOAT_EQ(list[0].Pos.lat, 50.5f);
    EXPECT_FLOAT_EQ(list[0].Pos.lon, -1.25f);
    EXPECT_FLOAT_EQ(list[0].Ele, 7.0f);
    EXPECT_EQ(list[0].Name, field("Fish & Chips"));
    EXPECT_EQ(list[0].Desc, field("  Quay  "));  // not stripped
    EXPECT_EQ(list[0].Sym, field("R"));
    EXPECT_EQ(list[0].Time, field("2024-05-01T10:00:00Z"));
    // The file has no cmt, so Cmt is spaces from the reader, not NULs.
    EXPECT_EQ(list[0].Cmt, field(""));
    // Fields the second point's file does not hold: description and
    // elevation as a grown record has them, symbol, time, type and comment
    // of spaces.
    EXPECT_EQ(list[1].Desc, GPXWaypoint{}.Desc);
    EXPECT_EQ(list[1].Ele, 0.0f);
    EXPECT_EQ(list[1].Sym, field(""));
}

// Even a list with two records comes back empty when the path cannot be opened.
TEST(GpxPointReader, MissingFileGivesTheFailure)
{
    QVector<GPXWaypoint> list = {GPXWaypoint{}, GPXWaypoint{}};
    const PointRead read = ReadGPXPoints(QStringLiteral("/nonexistent/f.gpx"), WaypointOrRoutePointTags(), list);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(read.message(), kFailure);
}
