// Bad GPX input is refused and counted, good input beside it is kept, and
// whatever was read is written back as a well-formed file that reads back
// the same. Each table runs through both readers: the waypoint file reader
// (the chart's waypoint list) and the dialogs' point reader.
#include "exchange/gpx_lines.h"
#include "exchange/gpx_point_reader.h"
#include "exchange/gpx_waypoint_file.h"
#include "gpx_test_files.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace GPXBits;
using namespace GpxTestFiles;

namespace {

// Puts text into the fixed-width field the records hold, with FixedField and
// GPXWaypoint::kTextChars. The tests compare either these raw fields or FieldText of them.
QString field(const QString& text) { return FixedField(text, GPXWaypoint::kTextChars); }

// Starts from NewWaypointRecord so every field but Name, Desc and Pos keeps the record's defaults.
GPXWaypoint point(const QString& name, float lat, float lon, const QString& desc = {})
{
    GPXWaypoint w = NewWaypointRecord();
    w.Name = field(name);
    w.Desc = field(desc);
    w.Pos = {lat, lon};
    return w;
}

// The named points of a list, as FieldText gives their names; the single
// empty record gives none.
QStringList names(const QVector<GPXWaypoint>& list)
{
    // A point whose name is empty after FieldText adds nothing, so unnamed points are not counted
    // here; list sizes are checked separately.
    QStringList out;
    for (const GPXWaypoint& w : list)
        if (!FieldText(w.Name).isEmpty())
            out << FieldText(w.Name);
    return out;
}

}  // namespace

TEST(GpxBadInput, FuzzFilesReadSoundlyByBothReaders)
{
    // One state is shared by all cases. Each read fills chartList.Waypoints, and the copy taken
    // below keeps it before the write-back read refills it.
    WaypointsState chartList;
    struct Case {
        const char* file;
        QStringList names;  // the points kept, in order
        QStringList descs;  // their descriptions (FieldText)
        GPXCounts counts;
        float lat, lon;  // of the first point kept
    };
    // Expected counts are given as {positionsLeftOut, controlCharacters}: the control-character
    // file counts one character, and the out-of-range file leaves out two positions and keeps no
    // point.
    const Case cases[] = {
        {"gpx-ampersands-20k.gpx", {QString(20, QLatin1Char('&'))}, {QString()}, {}, 50, -1},
        {"gpx-control-char-in-name.gpx", {QStringLiteral("Buoy A")}, {QString()}, {0, 1}, 50.5f, -1.25f},
        {"gpx-line-break-in-name.gpx",
         {QStringLiteral("Hurst\nCastle"), QStringLiteral("Yarmouth")},
         {QStringLiteral("Fort\rQuay"), QString()},
         {},
         50.5f,
         -1.25f},
        {"gpx-out-of-range-position.gpx", {}, {}, {2, 0}, 0, 0},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = FixturePath(QString::fromLatin1(c.file));
        ASSERT_TRUE(QFile::exists(path));

        const WaypointFileRead read = ReadGPXWaypoints(chartList, path);
        // Bad points are counted, not treated as a failure of the whole file, so no error is
        // expected even for the out-of-range file.
        ASSERT_FALSE(read.error.has_value());
        EXPECT_EQ(read.counts.positionsLeftOut, c.counts.positionsLeftOut);
        EXPECT_EQ(read.counts.controlCharacters, c.counts.controlCharacters);
        const QVector<GPXWaypoint> chart = chartList.Waypoints;

        QVector<GPXWaypoint> dialog;
        // The dialog reader gets the tag set that accepts both waypoints and route points, and
        // writes into its own list.
        const PointRead pr = ReadGPXPoints(path, WaypointOrRoutePointTags(), dialog);
        EXPECT_EQ(pr.failure, QString());
        EXPECT_EQ(pr.counts.positionsLeftOut, c.counts.positionsLeftOut);
        EXPECT_EQ(pr.counts.controlCharacters, c.counts.controlCharacters);

        // The same expectations are held against both readers' lists, with a trace naming which
        // one failed.
        const QVector<GPXWaypoint>* lists[] = {&chart, &dialog};
        for (const QVector<GPXWaypoint>* list : lists) {
            SCOPED_TRACE(list == &chart ? "waypoint file reader" : "dialog point reader");
            if (c.names.isEmpty()) {
                // An empty case means an empty list, so no default point at 0, 0 may stand in for
                // the points that were left out.
                EXPECT_TRUE(list->isEmpty());  // both list exactly their points: none, not one at 0, 0
                continue;
            }
            EXPECT_EQ(names(*list), c.names);
            ASSERT_EQ(list->size(), c.names.size());
            EXPECT_FLOAT_EQ((*list)[0].Pos.lat, c.lat);
            EXPECT_FLOAT_EQ((*list)[0].Pos.lon, c.lon);
            for (int i = 0; i < list->size(); ++i)
                EXPECT_EQ(FieldText((*list)[i].Desc), c.descs[i]);
        }

        // Written back, the file is what was read.
        const QString out = dir.filePath(QStringLiteral("out-") + QString::fromLatin1(c.file));
        GPXCounts written;
        // The write returns an error only on failure. Because what was read is already clean, the
        // writer must refuse and count nothing.
        ASSERT_FALSE(WriteGPXWaypoints(out, chart, &written).has_value());
        EXPECT_FALSE(written.any());
        ASSERT_FALSE(ReadGPXWaypoints(chartList, out).error.has_value());
        EXPECT_EQ(names(chartList.Waypoints), c.names);
        // xmllint is optional in this test; the check runs only when the tool is found.
        if (!Xmllint().isEmpty())
            EXPECT_EQ(XmllintComplaint(out), QString());
    }
}

TEST(GpxBadInput, PointsWithoutAPositionOnTheEarthAreLeftOutAndCounted)
{
    WaypointsState chartList;
    struct Case {
        const char* name;
        const char* startTag;
    };
    // Every case spoils only the first point's start tag. Missing, empty, non-numeric, infinite,
    // float-overflowing and out-of-range values are each left out, and the last case uses a
    // self-closing element with no lon.
    const Case cases[] = {
        {"no lon", "<wpt lat=\"50.5\">"},
        {"no lat", "<wpt lon=\"-1.25\">"},
        {"empty lat", "<wpt lat=\"\" lon=\"-1.25\">"},
        {"lat not a number", "<wpt lat=\"nan\" lon=\"-1.25\">"},
        {"lon infinite", "<wpt lat=\"50.5\" lon=\"inf\">"},
        {"lon beyond a 4-byte real", "<wpt lat=\"50.5\" lon=\"1e39\">"},
        {"lat beyond 90", "<wpt lat=\"95\" lon=\"-1.25\">"},
        {"lat below -90", "<wpt lat=\"-90.5\" lon=\"-1.25\">"},
        {"lon beyond 180", "<wpt lat=\"50.5\" lon=\"180.5\">"},
        {"lon 1e30", "<wpt lat=\"50.5\" lon=\"1e30\">"},
        {"empty element without lon", "<wpt lat=\"50.5\"/>"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // CRLF line ends throughout. The bad point is followed by a good one at 50.6, -1.3, which
        // both readers must still keep.
        const QByteArray file = QByteArray("<?xml version=\"1.0\"?>\r\n<gpx>\r\n") + c.startTag +
                                "\r\n   <name>Bad</name>\r\n</wpt>\r\n"
                                "<wpt lat=\"50.6\" lon=\"-1.3\">\r\n   <name>Good</name>\r\n</wpt>\r\n</gpx>\r\n";
        const QString path = WriteFile(dir.path(), QStringLiteral("f.gpx"), file);

        const WaypointFileRead read = ReadGPXWaypoints(chartList, path);
        EXPECT_EQ(read.counts.positionsLeftOut, 1);
        ASSERT_EQ(chartList.Waypoints.size(), 1);
        EXPECT_EQ(FieldText(chartList.Waypoints[0].Name), QStringLiteral("Good"));
        EXPECT_FLOAT_EQ(chartList.Waypoints[0].Pos.lat, 50.6f);

        QVector<GPXWaypoint> dialog;
        const PointRead pr = ReadGPXPoints(path, WaypointOrRoutePointTags(), dialog);
        EXPECT_EQ(pr.failure, QString());
        EXPECT_EQ(pr.counts.positionsLeftOut, 1);
        EXPECT_EQ(names(dialog), QStringList{QStringLiteral("Good")});
        // With exactly one point left out, the dialog reader's message starts with the singular
        // wording.
        EXPECT_TRUE(pr.message().startsWith(QStringLiteral("1 waypoint was left out"))) << pr.message().toStdString();
    }
}

TEST(GpxBadInput, WriterRefusesPositionsOffTheEarthAndControlCharacters)
{
    WaypointsState chartList;
    REQUIRE_XMLLINT();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Four points are off the earth: lat 95, a NaN lat, an infinite lon and lon 180.5. One point
    // carries a control character in both its name and its description. The Pole at 90, -180 sits
    // on the boundary and must be kept.
    const QVector<GPXWaypoint> list = {
        point(QStringLiteral("Nowhere"), 95, 1),       point(QStringLiteral("NotANumber"), nan, 0),
        point(QStringLiteral("Infinite"), 50, inf),    point(QStringLiteral("East"), 50, 180.5f),
        point(QStringLiteral("Buoy") + QChar(1) + QStringLiteral("A"), 50.5f, -1.25f,
              QStringLiteral("Bell") + QChar(0x1B)),
        point(QStringLiteral("Pole"), 90, -180),
    };
    GPXCounts counts;
    const QByteArray text = GPXWaypointText(list, &counts);
    // Two control characters are counted: the 0x01 in the name and the 0x1B in the description.
    EXPECT_EQ(counts.positionsLeftOut, 4);
    EXPECT_EQ(counts.controlCharacters, 2);
    EXPECT_FALSE(text.contains("nan"));
    EXPECT_FALSE(text.contains("Nowhere"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.gpx"));
    ASSERT_FALSE(WriteGPXWaypoints(path, list).has_value());
    EXPECT_EQ(XmllintComplaint(path), QString());
    ASSERT_FALSE(ReadGPXWaypoints(chartList, path).error.has_value());
    ASSERT_EQ(chartList.Waypoints.size(), 2);
    // The refused control character in the name reads back as a blank, giving "Buoy A"; the one at
    // the end of the description leaves "Bell".
    EXPECT_EQ(FieldText(chartList.Waypoints[0].Name), QStringLiteral("Buoy A"));
    EXPECT_EQ(FieldText(chartList.Waypoints[0].Desc), QStringLiteral("Bell"));
    // Boundary values of exactly 90 and -180 pass the range check.
    EXPECT_FLOAT_EQ(chartList.Waypoints[1].Pos.lat, 90);
    EXPECT_FLOAT_EQ(chartList.Waypoints[1].Pos.lon, -180);
}

// Line breaks in names and descriptions were written raw: the line-by-line
// readers then cut the element in two and lost the text.
TEST(GpxBadInput, NamesWithLineBreaksRoundTripThroughBothReaders)
{
    WaypointsState chartList;
    REQUIRE_XMLLINT();
    struct Case {
        const char* name;
        QString text;
        QString desc;
    };
    const Case cases[] = {
        {"line feed", QStringLiteral("Hurst\nCastle"), QStringLiteral("Fort\rQuay")},
        {"CR LF", QStringLiteral("Hurst\r\nCastle"), QStringLiteral("two\n\nlines")},
        {"tab and markup", QStringLiteral("A\t<B> & C"), QStringLiteral("]]> end")},
        {"line break at the end", QStringLiteral("Needles\n"), QStringLiteral("\rLight")},
        {"accents", QStringLiteral("Île de Batz"), QStringLiteral("Phare\nd'Ouessant")},
    };
    QVector<GPXWaypoint> list;
    // Each case's latitude is 0.1 further north, so every point has its own position.
    for (int i = 0; i < int(std::size(cases)); ++i)
        list.append(point(cases[i].text, 50 + i * 0.1f, -1.25f, cases[i].desc));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.gpx"));
    GPXCounts counts;
    ASSERT_FALSE(WriteGPXWaypoints(path, list, &counts).has_value());
    EXPECT_FALSE(counts.any());
    EXPECT_EQ(XmllintComplaint(path), QString());

    ASSERT_FALSE(ReadGPXWaypoints(chartList, path).error.has_value());
    QVector<GPXWaypoint> dialog;
    // WaypointTags is used here, and the message must be empty: nothing was left out or counted.
    const PointRead pr = ReadGPXPoints(path, WaypointTags(), dialog);
    EXPECT_EQ(pr.message(), QString());
    const QVector<GPXWaypoint>* lists[] = {&chartList.Waypoints, &dialog};
    for (const QVector<GPXWaypoint>* read : lists) {
        SCOPED_TRACE(read == &dialog ? "dialog point reader" : "waypoint file reader");
        ASSERT_EQ(read->size(), list.size());
        for (int i = 0; i < list.size(); ++i) {
            SCOPED_TRACE(cases[i].name);
            // Names are compared as raw fixed fields, so the reader must rebuild the padding as
            // well as the text, line breaks included.
            EXPECT_EQ((*read)[i].Name, list[i].Name);
            EXPECT_EQ(FieldText((*read)[i].Desc), FieldText(list[i].Desc));
            EXPECT_FLOAT_EQ((*read)[i].Pos.lat, list[i].Pos.lat);
        }
    }

    // And written again from what was read, the file is the same.
    const QString again = dir.filePath(QStringLiteral("again.gpx"));
    // Written again from what was read, the file must match the first byte for byte, so the
    // escaping of line breaks and markup is stable.
    ASSERT_FALSE(WriteGPXWaypoints(again, chartList.Waypoints).has_value());
    QFile a(path), b(again);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

// The dialogs' point reader once kept what it saw between points: a name in
// the file's metadata or a track became the name of a point without one.
TEST(GpxBadInput, DialogPointTakesNothingFromBeforeItsStartTag)
{
    WaypointsState chartList;
    struct Case {
        const char* name;
        QByteArray body;  // between the gpx start and end tags
        QStringList names;
        const char* firstTime;
    };
    // In the last case, the time "2002-08-15T00:00:00.0000000-07:00" is expected as
    // "2002-08-15T07:00:00Z": the offset is moved to UTC and the fraction dropped. The other cases
    // expect an empty time field.
    const Case cases[] = {
        {"metadata name and time",
         "<metadata><name>My file</name><time>2020-01-01T00:00:00Z</time></metadata>\n"
         "<wpt lat=\"1\" lon=\"2\">\n</wpt>\n<wpt lat=\"3\" lon=\"4\">\n<name>B</name>\n</wpt>\n",
         {QStringLiteral("B")}, ""},
        {"track name", "<trk>\n<name>Track</name>\n</trk>\n<wpt lat=\"1\" lon=\"2\">\n</wpt>\n", {}, ""},
        {"a stray end before a point",
         "</wpt>\n<name>Stray</name>\n<wpt lat=\"3\" lon=\"4\">\n<name>A</name>\n</wpt>\n",
         {QStringLiteral("A")}, ""},
        {"empty-element point then a named one",
         "<wpt lat=\"1\" lon=\"2\"/>\n<wpt lat=\"3\" lon=\"4\">\n<name>B</name>\n"
         "<time>2002-08-15T00:00:00.0000000-07:00</time>\n</wpt>\n",
         {QStringLiteral("B")}, "2002-08-15T07:00:00Z"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path =
            WriteFile(dir.path(), QStringLiteral("f.gpx"), "<gpx>\n" + c.body + "</gpx>\n");
        QVector<GPXWaypoint> dialog;
        const PointRead pr = ReadGPXPoints(path, WaypointOrRoutePointTags(), dialog);
        EXPECT_EQ(pr.message(), QString());
        EXPECT_EQ(names(dialog), c.names);
        if (!c.names.isEmpty()) {
            // The first point in the dialog list is expected to be the one at lat 3, the named
            // one, so the unnamed point before it is not expected there.
            EXPECT_FLOAT_EQ(dialog[0].Pos.lat, 3);
            EXPECT_EQ(dialog[0].Time, field(QString::fromLatin1(c.firstTime)));
        }
        // The waypoint file reader agrees on the names.
        ASSERT_FALSE(ReadGPXWaypoints(chartList, path).error.has_value());
        EXPECT_EQ(names(chartList.Waypoints), c.names);
    }
}

// gpsbabel reads a file with the features of real GPX files (metadata, an
// empty-element point, a time with an offset, a track) as we do.
TEST(GpxBadInput, RealFileFeaturesReadAsGpsbabelReadsThem)
{
    REQUIRE_GPSBABEL();
    const QString gpsbabel = GpxReferences::Gpsbabel();
    const QByteArray file =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<gpx version=\"1.1\" creator=\"x\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
        "<metadata><name>My file</name><time>2020-01-01T00:00:00Z</time></metadata>\n"
        "<wpt lat=\"50.2\" lon=\"-1.3\"/>\n"
        "<wpt lat=\"50.25\" lon=\"-1.35\"><time>2002-08-15T00:00:00.0000000-07:00</time><name>Offset</name></wpt>\n"
        "<wpt lat=\"50.3\" lon=\"-1.4\"/><wpt lat=\"50.35\" lon=\"-1.45\">\n"
        "  <name>Hurst Castle</name>\n  <time>2024-06-30T23:30:00+01:00</time>\n</wpt>\n"
        "<trk><name>Track name</name><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk>\n"
        "</gpx>\n";
    QTemporaryDir dir;
    const QString in = WriteFile(dir.path(), QStringLiteral("in.gpx"), file);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // TZ=UTC and unicsv's utc=0 together make gpsbabel print times in UTC, matching the form our
    // reader stores.
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    p.setProcessEnvironment(env);
    p.start(gpsbabel, {QStringLiteral("-i"), QStringLiteral("gpx"), QStringLiteral("-f"), in, QStringLiteral("-o"),
                       QStringLiteral("unicsv,utc=0"), QStringLiteral("-F"), QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // No,Latitude,Longitude,Name,Date,Time (no commas in these names).
    QStringList rows = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(rows.isEmpty());
    // Columns are found by header name, not by fixed position, so a change of column order in
    // gpsbabel's output is still read correctly.
    const QStringList header = rows.takeFirst().trimmed().split(QLatin1Char(','));
    const int latCol = header.indexOf(QStringLiteral("Latitude"));
    const int lonCol = header.indexOf(QStringLiteral("Longitude"));
    const int dateCol = header.indexOf(QStringLiteral("Date"));
    const int timeCol = header.indexOf(QStringLiteral("Time"));
    ASSERT_GE(latCol, 0);
    ASSERT_GE(timeCol, 0);

    GPXCounts counts;
    const auto list = ParseGPXWaypoints(file, &counts);
    EXPECT_FALSE(counts.any());
    // One row per point, including the unnamed self-closing ones; the track point is not among
    // them.
    ASSERT_EQ(list.size(), rows.size());
    for (int i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        const QStringList cols = rows[i].trimmed().split(QLatin1Char(','));
        ASSERT_GT(cols.size(), std::max(timeCol, dateCol));
        EXPECT_NEAR(cols[latCol].toDouble(), list[i].Pos.lat, 1e-5);
        EXPECT_NEAR(cols[lonCol].toDouble(), list[i].Pos.lon, 1e-5);
        // gpsbabel: "2002/08/15,07:00:00"; ours "2002-08-15T07:00:00Z".
        QString babelTime = cols[dateCol] + QLatin1Char('T') + cols[timeCol] + QLatin1Char('Z');
        babelTime.replace(QLatin1Char('/'), QLatin1Char('-'));
        // A point without a time has an empty date column, so an empty time field is expected.
        if (cols[dateCol].isEmpty())
            babelTime.clear();
        EXPECT_EQ(FieldText(list[i].Time), babelTime);
    }
    EXPECT_EQ(FieldText(list[1].Name), QStringLiteral("Offset"));
    // The first point has no name of its own and must not take the metadata's "My file".
    EXPECT_EQ(FieldText(list[0].Name), QString());  // not "My file"
}
