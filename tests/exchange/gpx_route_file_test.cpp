// GPX route files: the builder's variations, the route reader presets, a
// round trip through every builder and reader, and gpsbabel and xmllint as
// outside judges of the files written.
#include "exchange/gpx_point_reader.h"
#include "exchange/gpx_route_file.h"
#include "exchange/gpx_waypoint_file.h"
#include "exchange/gpx_test_files.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace GPXBits;

namespace {

// Starts from a default record, so any field not set stays NUL-filled. The name is always padded
// to kTextChars.
GPXWaypoint point(const QString& name, float lat, float lon, const QString& desc = {}, const QString& sym = {})
{
    GPXWaypoint w;
    w.Pos = {lat, lon};
    w.Name = FixedField(name, GPXWaypoint::kTextChars);
    // isNull rather than isEmpty: the default {} is null, so leaving desc out keeps the default
    // field, while "   " is stored as spaces.
    if (!desc.isNull())
        w.Desc = FixedField(desc, GPXWaypoint::kTextChars);
    if (!sym.isNull())
        w.Sym = FixedField(sym, GPXWaypoint::kTextChars);
    return w;
}

// FieldText turns padding and NULs into the plain name, so lists read back compare as text.
QStringList names(const QVector<GPXWaypoint>& list)
{
    QStringList out;
    for (const GPXWaypoint& w : list)
        out << FieldText(w.Name);
    return out;
}

// A named start with a description, an unnamed middle and a named end with a symbol: between them
// they need every optional line the builder writes.
const QVector<GPXWaypoint> kStartGapEnd = {point(QStringLiteral("Start"), 50.5f, -1.25f, QStringLiteral("first")),
                                           point(QString(), 50.6f, -1.3f),
                                           point(QStringLiteral("End"), 50.7f, -1.4f, {}, QStringLiteral("Flag"))};

}  // namespace

// Each record becomes one rtept with nine-decimal coordinates and CRLF line ends. Every point gets
// a name line, even an empty one; desc and sym lines are written only when descAndSym is set. The
// first option is the index of the first record written, so an index past the end gives a route
// with no points.
TEST(GpxRouteFile, BuilderVariations)
{
    const QByteArray head = "<?xml version=\"1.0\"?>\r\n" WRITTEN_GPX_START_TAG "\r\n<rte>\r\n";
    // The file ends with one extra empty CRLF line after </gpx>.
    const QByteArray tail = "</rte>\r\n</gpx>\r\n\r\n";
    const QByteArray start = "<rtept lat=\"50.500000000\" lon=\"-1.250000000\">\r\n   <name>Start</name>\r\n";
    const QByteArray gap = "<rtept lat=\"50.600000000\" lon=\"-1.300000000\">\r\n   <name></name>\r\n</rtept>\r\n";
    const QByteArray end = "<rtept lat=\"50.700000000\" lon=\"-1.400000000\">\r\n   <name>End</name>\r\n";
    struct Case {
        const char* name;
        RouteTextOptions options;
        QByteArray text;
    };
    const Case cases[] = {
        {"description and symbol", {0, true},
         head + start + "   <desc>first</desc>\r\n</rtept>\r\n" + gap + end + "   <sym>Flag</sym>\r\n</rtept>\r\n" + tail},
        {"position and name only", {0, false}, head + start + "</rtept>\r\n" + gap + end + "</rtept>\r\n" + tail},
        {"from the second record", {1, true}, head + gap + end + "   <sym>Flag</sym>\r\n</rtept>\r\n" + tail},
        {"past the end: an empty route", {5, true}, head + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GPXRouteText(kStartGapEnd, c.options), c.text);
    }
    // Texts of spaces only write no desc or sym line; a point off the Earth
    // is left out and counted, never written as some other place.
    QVector<GPXWaypoint> odd = {point(QStringLiteral("A"), 1, 2, QStringLiteral("   "), QStringLiteral(" ")),
                                point(QStringLiteral("Bad"), 95, 2)};
    GPXCounts counts;
    // Latitude 95 is off the Earth, so that point is left out and positionsLeftOut counts it.
    const QByteArray text = GPXRouteText(odd, {}, &counts);
    EXPECT_FALSE(text.contains("<desc>"));
    EXPECT_FALSE(text.contains("<sym>"));
    EXPECT_FALSE(text.contains("Bad"));
    EXPECT_EQ(counts.positionsLeftOut, 1);
}

// RouteDestinationTags takes wpt and rtept and keeps unnamed points. RoutePointTags takes only
// rtept and keeps unnamed points. WaypointOrRoutePointTags takes both but drops unnamed ones. A
// self-closing rtept still counts as a point.
TEST(GpxRouteFile, ReaderPresets)
{
    const QByteArray header = "<?xml version=\"1.0\"?>\r\n<gpx>\r\n";
    struct Case {
        const char* name;
        QByteArray file;
        QStringList destination;  // RouteDestinationTags
        QStringList routeOnly;    // RoutePointTags
        QStringList source;       // WaypointOrRoutePointTags
    };
    const QStringList none;
    const Case cases[] = {
        {"route points end on </rtept>",
         header + "<rte>\r\n<rtept lat=\"1\" lon=\"2\">\r\n<name>P</name>\r\n</rtept>\r\n</rte>\r\n</gpx>\r\n", {"P"},
         {"P"}, {"P"}},
        {"a route's own name never names a point",
         header + "<rte>\r\n<name>Round the Island</name>\r\n<rtept lat=\"1\" lon=\"2\">\r\n</rtept>\r\n</rte>\r\n",
         {""}, {""}, none},
        {"names in CDATA and entities decoded",
         header + "<rte><rtept lat=\"1\" lon=\"2\"><name><![CDATA[Fish & <Chips>]]></name></rtept>"
                  "<rtept lat=\"3\" lon=\"4\"><name>A&amp;B &#233;</name></rtept></rte></gpx>",
         {"Fish & <Chips>", "A&B \u00e9"}, {"Fish & <Chips>", "A&B \u00e9"}, {"Fish & <Chips>", "A&B \u00e9"}},
        {"a waypoint file is a route for the destination, not for the route reader",
         header + "<wpt lat=\"1\" lon=\"2\">\r\n<name>W</name>\r\n</wpt>\r\n</gpx>\r\n", {"W"}, none, {"W"}},
        {"unnamed route point kept in place",
         header + "<rtept lat=\"1\" lon=\"2\"><name>A</name></rtept><rtept lat=\"3\" lon=\"4\"/>"
                  "<rtept lat=\"5\" lon=\"6\"><name>C</name></rtept>",
         {"A", "", "C"}, {"A", "", "C"}, {"A", "C"}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = GpxTestFiles::WriteFile(dir.path(), QStringLiteral("r.gpx"), c.file);
        const std::pair<PointReaderTags, QStringList> readers[] = {
            {RouteDestinationTags(), c.destination}, {RoutePointTags(), c.routeOnly},
            {WaypointOrRoutePointTags(), c.source}};
        for (const auto& [tags, expected] : readers) {
            QVector<GPXWaypoint> list;
            const PointRead read = ReadGPXPoints(path, tags, list);
            // No row fails, even one where a preset finds no point.
            EXPECT_EQ(read.failure, QString());
            // Without any point the list is the single empty record.
            EXPECT_EQ(names(list), expected);
        }
    }
    QVector<GPXWaypoint> list;
    // The destination preset names itself in the first line of its failure, unlike the general
    // "The gpx file" text.
    EXPECT_EQ(ReadGPXPoints(QStringLiteral("/nonexistent/r.gpx"), RouteDestinationTags(), list).failure.section(
                  QLatin1Char('\n'), 0, 0),
              QStringLiteral("The destination gpx file cannot be fully read"));
}

// Every builder's file reads back whole through every route reader.
TEST(GpxRouteFile, RoundTrip)
{
    // The lists hold a name of exactly 20 characters, markup characters in a description,
    // non-ASCII letters, both quote marks in a name, a tiny negative latitude and a longitude next
    // to the antimeridian.
    const QVector<QVector<GPXWaypoint>> lists = {
        kStartGapEnd,
        {point(QStringLiteral("Twenty chars exactly"), -33.856f, 151.215f, QStringLiteral("Fish & Chips <1>"))},
        {point(QStringLiteral("\u00cele de Batz"), 48.78f, -4.026667f), point(QStringLiteral("A\"B'C"), 0, 0),
         point(QString(), -0.000001f, -179.999f)},
    };
    const RouteTextOptions builders[] = {{0, true}, {0, false}};
    QTemporaryDir dir;
    for (const auto& list : lists) {
        for (const RouteTextOptions& options : builders) {
            const QString path = dir.filePath(QStringLiteral("route.gpx"));
            // WriteGPXRoute returns nullopt on success and a reason otherwise.
            ASSERT_FALSE(WriteGPXRoute(path, list, options).has_value());
            // Both route presets keep unnamed points, so the unnamed records still line up index
            // by index.
            for (const PointReaderTags& tags : {RouteDestinationTags(), RoutePointTags()}) {
                QVector<GPXWaypoint> back;
                ASSERT_EQ(ReadGPXPoints(path, tags, back).message(), QString());
                ASSERT_EQ(back.size(), list.size());
                for (qsizetype i = 0; i < list.size(); ++i) {
                    EXPECT_EQ(FieldText(back[i].Name), FieldText(list[i].Name));
                    EXPECT_FLOAT_EQ(back[i].Pos.lat, list[i].Pos.lat);
                    EXPECT_FLOAT_EQ(back[i].Pos.lon, list[i].Pos.lon);
                    // Without descAndSym no desc line is written, so the description reads back
                    // empty.
                    EXPECT_EQ(FieldText(back[i].Desc), options.descAndSym ? FieldText(list[i].Desc) : QString());
                }
            }
        }
    }
}

// gpsbabel reads every builder's file as a route with the same names (an
// unnamed point as RPTnnn) and positions; xmllint finds each well-formed.
TEST(GpxRouteFile, GpsbabelAndXmllintReadTheRoute)
{
    REQUIRE_XMLLINT();
    REQUIRE_GPSBABEL();
    const QString gpsbabel = GpxReferences::Gpsbabel();
    // Includes markup in a name and description, a negative longitude and an unnamed last point
    // for the RPT numbering.
    const QVector<GPXWaypoint> list = {point(QStringLiteral("Twenty chars exactly"), -33.856f, -151.215f),
                                       point(QStringLiteral("Fish & <Chips>"), 50.5f, -1.25f, QStringLiteral("d&d")),
                                       point(QStringLiteral("\u00cele de Batz \u00e9"), 48.78f, -4.026667f),
                                       point(QString(), -12.5f, -0.5f)};
    QTemporaryDir dir;
    for (const RouteTextOptions& options : {RouteTextOptions{0, true}, RouteTextOptions{0, false}}) {
        const QString path = dir.filePath(QStringLiteral("out.gpx"));
        ASSERT_FALSE(WriteGPXRoute(path, list, options).has_value());
        EXPECT_EQ(GpxTestFiles::XmllintComplaint(path), QString());
        QProcess p;
        // gpsbabel reads the GPX, turns the route's points into waypoints and deletes the route,
        // then writes unicsv to standard output.
        p.start(gpsbabel, {QStringLiteral("-i"), QStringLiteral("gpx"), QStringLiteral("-f"), path,
                           QStringLiteral("-x"), QStringLiteral("transform,wpt=rte,del"), QStringLiteral("-o"),
                           QStringLiteral("unicsv"), QStringLiteral("-F"), QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QStringList lines =
            QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // One header line plus one line per point; a missing or extra point fails here.
        ASSERT_EQ(lines.size(), list.size() + 1);
        // Columns are found by header name, so a change in gpsbabel's column order does not
        // matter.
        const QStringList header = GpxReferences::CsvFields(lines[0].trimmed());
        const int latCol = header.indexOf(QStringLiteral("Latitude"));
        const int lonCol = header.indexOf(QStringLiteral("Longitude"));
        const int nameCol = header.indexOf(QStringLiteral("Name"));
        ASSERT_GE(std::min({latCol, lonCol, nameCol}), 0);
        for (int i = 0; i < list.size(); ++i) {
            const QStringList cols = GpxReferences::CsvFields(lines[i + 1].trimmed());
            ASSERT_GT(cols.size(), std::max({latCol, lonCol, nameCol}));
            const QString name = FieldText(list[i].Name);
            // An unnamed point gets RPT and its 1-based position in three digits, so the fourth
            // point is RPT004.
            EXPECT_EQ(cols[nameCol], name.isEmpty() ? QStringLiteral("RPT%1").arg(i + 1, 3, 10, QLatin1Char('0')) : name);
            // Compares with the coordinate text as GPXCoordinate writes it, not with the float, so
            // only gpsbabel's reading is measured.
            EXPECT_NEAR(cols[latCol].toDouble(), GPXCoordinate(list[i].Pos.lat).toDouble(), 1e-6);
            EXPECT_NEAR(cols[lonCol].toDouble(), GPXCoordinate(list[i].Pos.lon).toDouble(), 1e-6);
        }
    }
}

// A GPX 1.1 route as gpsbabel writes it (namespaces, LF, escaped names) is
// read with the same names and positions in order.
TEST(GpxRouteFile, ReadsGpsbabelRoute)
{
    REQUIRE_GPSBABEL();
    const QString gpsbabel = GpxReferences::Gpsbabel();
    QTemporaryDir dir;
    // A quoted name with & and <, and é in UTF-8, so gpsbabel has to escape and encode.
    const QString csv = GpxTestFiles::WriteFile(dir.path(), QStringLiteral("pts.csv"),
                                                "Name,Latitude,Longitude\n"
                                                "Needles,50.658333,-1.583333\n"
                                                "\"Fish & <Chips>\",-33.856,151.215\n"
                                                "Caf\xc3\xa9,48.78,-4.026667\n");
    const QString gpx = dir.filePath(QStringLiteral("route.gpx"));
    QProcess p;
    // Builds a route from the CSV waypoints and deletes them, so the GPX holds only rtept points.
    p.start(gpsbabel, {QStringLiteral("-i"), QStringLiteral("unicsv"), QStringLiteral("-f"), csv, QStringLiteral("-x"),
                       QStringLiteral("transform,rte=wpt,del"), QStringLiteral("-o"), QStringLiteral("gpx,gpxver=1.1"),
                       QStringLiteral("-F"), gpx});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QVector<GPXWaypoint> list;
    ASSERT_EQ(ReadGPXPoints(gpx, RouteDestinationTags(), list).message(), QString());
    // The escaped & and < and the UTF-8 é read back as the original names.
    ASSERT_EQ(names(list), (QStringList{"Needles", "Fish & <Chips>", "Caf\u00e9"}));
    EXPECT_NEAR(list[0].Pos.lat, 50.658333, 1e-5);
    EXPECT_NEAR(list[0].Pos.lon, -1.583333, 1e-5);
    EXPECT_NEAR(list[1].Pos.lat, -33.856, 1e-5);
    EXPECT_NEAR(list[2].Pos.lon, -4.026667, 1e-5);
}

// The last extension after the final separator is replaced, and an existing .gpx stays in either
// case. A file with no extension gets one appended. Dots in directory names and a leading dot are
// not extensions, and a backslash counts as a separator.
TEST(GpxRouteFile, WithExtension)
{
    const struct {
        const char* chosen;
        const char* path;
    } cases[] = {
        {"/r/Solent.Day1.gpx", "/r/Solent.Day1.gpx"},
        {"/r/Solent.Day1.GPX", "/r/Solent.Day1.GPX"},
        {"/r/trip", "/r/trip.gpx"},
        {"/r/trip.txt", "/r/trip.gpx"},
        {"/r/trip.old.txt", "/r/trip.old.gpx"},
        {"/data/Rev.2/Routes/coast", "/data/Rev.2/Routes/coast.gpx"},
        {"/r/.hidden", "/r/.hidden.gpx"},
        {"C:\\Data\\Rev.2\\coast", "C:\\Data\\Rev.2\\coast.gpx"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithExtension(QString::fromUtf8(c.chosen), QStringLiteral(".gpx")), QString::fromUtf8(c.path))
            << c.chosen;
}

TEST(GpxRouteFile, FailedWriteGivesReasonAndKeepsNothing)
{
    QTemporaryDir dir;
    // The "missing" directory does not exist, so the file cannot be created.
    const QString path = dir.filePath(QStringLiteral("missing/route.gpx"));
    const std::optional<QString> reason = WriteGPXRoute(path, kStartGapEnd);
    ASSERT_TRUE(reason.has_value());
    EXPECT_FALSE(reason->isEmpty());
    // A failed write leaves no file at the chosen path.
    EXPECT_FALSE(QFile::exists(path));
}
