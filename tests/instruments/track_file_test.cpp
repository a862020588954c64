// Track files kept by hand, the track names, the monitor's waypoint and the
// GPS track layer.
#include "instruments/monitor_waypoint.h"
#include "instruments/track_file.h"
#include "instruments/track_layer.h"

#include "ais/instrument_readings.h"
#include "charts/chart_fixtures.h"
#include "core/chart_view_state.h"
#include "core/config.h"
#include "core/settings_state.h"
#include "exchange/gpx_waypoint_file.h"

#include "support/reference_tools.h"
#include <gtest/gtest.h>
#include <QProcess>
#include <QStandardPaths>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

using namespace Instruments;

// Each record takes exactly 64 bytes, so three appends give a 192-byte file. Text longer than its
// slot is cut to the slot: the time to 5 characters, the date to 16 and the comment to 35.
TEST(TrackFile, FixesAppendedInOrderWithFixedFields)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("trak2605.may");
    // CreateTrackFile and AppendTrackRecord give an empty result on success and a message
    // otherwise, so ASSERT_FALSE means the call worked.
    ASSERT_FALSE(CreateTrackFile(path));
    EXPECT_TRUE(ReadTrackRecords(path).records.empty());
    // The third fix overfills every text slot. "11:15123" is 8 characters, the date is 19 and the
    // comment is 40; each must come back cut, not spill into the next field.
    const TrackFileRecord fixes[] = {
        {50.7f, -1.05f, "10:15", "13/05/2026", "abeam the Needles"},
        {50.71f, -1.1f, "10:45", "08 May 2026", ""},
        {50.72f, -1.2f, "11:15123", "13/05/2026-and-more", QString(40, 'c')},
    };
    for (const auto& r : fixes)
        ASSERT_FALSE(AppendTrackRecord(path, r));
    // The size does not depend on how much text each fix carried, including the empty comment of
    // the second fix.
    EXPECT_EQ(QFileInfo(path).size(), 3 * 64);
    const TrackFileContents c = ReadTrackRecords(path);
    ASSERT_EQ(c.records.size(), 3u);
    // The first fix fits all its slots, so it must read back equal, with the floats compared
    // exactly.
    EXPECT_EQ(c.records[0], fixes[0]);
    EXPECT_EQ(c.records[2].Time, "11:15") << "cut to the field";
    EXPECT_EQ(c.records[2].Date, "13/05/2026-and-m");
    EXPECT_EQ(c.records[2].Comment, QString(35, 'c'));
    // A record with an empty comment builds a line as long as one with text, so the comment slot
    // is padded rather than left short.
    EXPECT_EQ(TrackRecordLine(c.records[1]).size(), TrackRecordLine(c.records[0]).size()) << "fixed widths";
}

// One 64-byte record plus 40 stray bytes makes 104 bytes. 104 / 64 = 1.625, which counts as 1
// record, and 104 - 64 = 40 trailing bytes are reported. The next append must start at byte 64 and
// overwrite the strays, leaving 128 bytes and no trailing bytes.
TEST(TrackFile, TrailingBytesAreReportedAndReplacedByTheNextFix)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.trk");
    ASSERT_FALSE(AppendTrackRecord(path, {50, -1, "10:00", "1/1/2026", ""}));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(QByteArray(40, 'x'));  // more than half a record: rounding would count it
    }
    TrackFileContents c = ReadTrackRecords(path);
    EXPECT_EQ(c.records.size(), 1u) << "length / 64 rounded down";
    EXPECT_EQ(c.trailingBytes, 40);
    // If the append went to the end of the file at byte 104, the second record read back would
    // begin with the 'x' bytes and its latitude would not be 51.
    ASSERT_FALSE(AppendTrackRecord(path, {51, -2, "11:00", "1/1/2026", ""}));
    c = ReadTrackRecords(path);
    ASSERT_EQ(c.records.size(), 2u);
    EXPECT_EQ(c.records[1].Pos.Lat, 51.0f);
    EXPECT_EQ(c.trailingBytes, 0);
}

// The parent folders do not exist and the append does not create them, so it must give back a
// non-empty reason instead of failing silently.
TEST(TrackFile, AFileThatCannotBeWrittenGivesTheReason)
{
    QTemporaryDir dir;
    const auto problem = AppendTrackRecord(dir.filePath("no/such/folder/t.trk"), {50, -1, "", "", ""});
    ASSERT_TRUE(problem);
    EXPECT_FALSE(problem->isEmpty());
}

// CheckTrackName either gives a full path in the folder or a problem message. Any extension seems
// to be accepted ("JAN", "may", "xjan", "trk") as long as there is a name before the dot and
// something after it. Blanks around the name are dropped.
TEST(TrackFile, NamesCheckedInOrder)
{
    const struct {
        const char* typed;
        const char* problem;  // start of the message; "" accepted
    } cases[] = {
        {"Trip.JAN", ""},
        {"  trak2605.may ", ""},
        {"abc.xjan", ""},
        {"route.trk", ""},
        {"", "Enter a new waypoint file name"},
        {"abc", "Track name invalid"},
        {".jan", "Track name invalid"},
        {"a.", "Track name must end with"},
        {"../up.jan", ""},  // the separator is refused below
        {"sub/trip.jan", ""},
        {"tab\there.jan", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const TrackNameCheck r = CheckTrackName("/tracks", QString::fromUtf8(c.typed));
        const QString typed = QString::fromUtf8(c.typed);
        // For entries with a slash or a tab, the table's empty problem is not what is checked:
        // these entries must be refused, with no path and a message.
        if (typed.contains('/') || typed.contains('\t')) {
            EXPECT_TRUE(r.path.isEmpty()) << "not a bare file name";
            EXPECT_FALSE(r.problem.isEmpty());
        } else if (*c.problem == 0) {
            // An accepted name keeps its case and is joined to the folder, e.g. "Trip.JAN" gives
            // "/tracks/Trip.JAN" and "  trak2605.may " gives "/tracks/trak2605.may".
            EXPECT_EQ(r.path, QDir("/tracks").filePath(typed.trimmed())) << "the case typed is kept";
        } else {
            // Only the start of the message is compared, so the wording after it can change
            // freely.
            EXPECT_TRUE(r.problem.startsWith(QString::fromUtf8(c.problem))) << r.problem.toStdString();
        }
    }
}

// A caption is degrees, a degree sign, decimal minutes and a hemisphere letter. For example,
// 50°42.050N = 50 + 42.050/60 = 50.700833, and 001°03.340W = -(1 + 3.340/60) = -1.0556667. S and W
// give negative values, so 33°51.000S = -33.85.
TEST(MonitorWaypoint, CaptionsGiveThePosition)
{
    const auto fix = WaypointFromCaptions(QString::fromUtf8("50°42.050N"), QString::fromUtf8("001°03.340W"));
    ASSERT_TRUE(fix);
    EXPECT_FLOAT_EQ(fix->lat, 50.700833f);
    EXPECT_FLOAT_EQ(fix->lon, -1.0556667f);
    const auto south = WaypointFromCaptions(QString::fromUtf8("33°51.000S"), QString::fromUtf8("151°12.000E"));
    ASSERT_TRUE(south);
    EXPECT_FLOAT_EQ(south->lat, -33.85f);
    EXPECT_FLOAT_EQ(south->lon, 151.2f);
    // Empty captions, a caption without the degree sign or one with letters among the digits give
    // no position at all, rather than a zero one.
    EXPECT_FALSE(WaypointFromCaptions("", "")) << "no RMB received";
    EXPECT_FALSE(WaypointFromCaptions("5042.050N", QString::fromUtf8("001°03.340W"))) << "no degree sign";
    EXPECT_FALSE(WaypointFromCaptions(QString::fromUtf8("5x°4y.050N"), QString::fromUtf8("001°03.340W")));
}

// SaveWaypointToFile picks the format from the extension. A .gpx file keeps its existing waypoints
// and adds the new one at the end. A .way file gains one fixed 43-byte record per call. Any other
// extension is refused with a message.
TEST(MonitorWaypoint, SavedIntoGpxOrWayFile)
{
    QTemporaryDir dir;
    const QString gpx = dir.filePath("Sample.gpx");
    QVector<GPXWaypoint> one{GPXBits::NewWaypointRecord()};
    // The name is stored in a fixed-width field, and FieldText gives it back without the padding.
    one[0].Name = GPXBits::FixedField("Existing", GPXWaypoint::kTextChars);
    one[0].Pos = {50, -1};
    ASSERT_FALSE(GPXBits::WriteGPXWaypoints(gpx, one));
    ASSERT_FALSE(SaveWaypointToFile(gpx, "WPT07", {50.700833f, -1.0556667f}));
    QFile f(gpx);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QVector<GPXWaypoint> back = GPXBits::ParseGPXWaypoints(f.readAll());
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(GPXBits::FieldText(back[0].Name), "Existing");
    EXPECT_EQ(GPXBits::FieldText(back[1].Name), "WPT07");
    EXPECT_NEAR(back[1].Pos.lat, 50.700833, 1e-5);

    const QString way = dir.filePath("old.way");
    ASSERT_FALSE(SaveWaypointToFile(way, "A", {50, -1}));
    ASSERT_FALSE(SaveWaypointToFile(way, "B", {51, -2}));
    // Each 43-byte record is a 35-byte name followed by two 4-byte floats, the same layout the
    // Python check below unpacks.
    EXPECT_EQ(QFileInfo(way).size(), 86) << "two 43-byte records";
    EXPECT_TRUE(SaveWaypointToFile(dir.filePath("x.txt"), "A", {50, -1})) << "neither kind";
}

// A file's unnamed point at 0 N 0 E was taken for the empty list's filler
// and dropped when the monitor added its fix to the file.
TEST(MonitorWaypoint, KeepsAnUnnamedPointAtZeroZero)
{
    QTemporaryDir dir;
    const QString gpx = dir.filePath("Gulf.gpx");
    {
        QFile f(gpx);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\"?>\n<gpx>\n<wpt lat=\"0\" lon=\"0\"></wpt>\n</gpx>\n");
    }
    // The new point must be added after the hand-written point without the point at 0, 0 being
    // lost.
    ASSERT_FALSE(SaveWaypointToFile(gpx, "WPT08", {0.5f, 0.25f}));
    QFile f(gpx);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QVector<GPXWaypoint> back = GPXBits::ParseGPXWaypoints(f.readAll());
    ASSERT_EQ(back.size(), 2);
    // The first point must keep its exact zero latitude and longitude and stay without a name.
    EXPECT_EQ(back[0].Pos.lat, 0.0f);
    EXPECT_EQ(back[0].Pos.lon, 0.0f);
    EXPECT_EQ(GPXBits::FieldText(back[0].Name), QString());
    EXPECT_EQ(GPXBits::FieldText(back[1].Name), "WPT08");
}

// A waypoint the receiver sent without a name was written as "GPS WPT", a
// name nobody gave it; both kinds of file keep it nameless.
TEST(MonitorWaypoint, AWaypointWithoutANameStaysWithoutOne)
{
    QTemporaryDir dir;
    const QString gpx = dir.filePath("Unnamed.gpx");
    // A name of blanks only counts as no name, so the GPX waypoint is written with an empty name.
    ASSERT_FALSE(SaveWaypointToFile(gpx, QStringLiteral("  "), {50.5f, -1.25f}));
    QFile f(gpx);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QVector<GPXWaypoint> back = GPXBits::ParseGPXWaypoints(f.readAll());
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(GPXBits::FieldText(back[0].Name), QString());
    EXPECT_NEAR(back[0].Pos.lat, 50.5, 1e-5);
    EXPECT_NEAR(back[0].Pos.lon, -1.25, 1e-5);

    const QString way = dir.filePath("unnamed.way");
    ASSERT_FALSE(SaveWaypointToFile(way, QString(), {50.5f, -1.25f}));
    QFile w(way);
    ASSERT_TRUE(w.open(QIODevice::ReadOnly));
    // In a .way record, a missing name becomes 35 blanks in the name field.
    EXPECT_EQ(w.read(35), QByteArray(35, ' '));
}

// DrawGpsTrack joins the fixes in order with a line in the track colour. It marks each comment
// with a circle in that colour and writes its text in black.
TEST(GpsTrackLayer, LineFromTheFirstFixToTheNewestAndEveryComment)
{
    ChartFixtures::EnsureGuiApp();
    ConfigRecord config;
    config.TrackColour = 0x0000FF;  // stored as BGR: red
    // Both switches are floats and count as on only at exactly 1.0, as the table at the end shows.
    config.ShowTrackPlot = 1.0f;
    config.ShowTrackComments = 1.0f;
    ChartOverlays::ViewGeometry view = ChartFixtures::ExactChartView();
    QImage img(800, 1200, QImage::Format_RGB32);
    const QRgb red = qRgb(255, 0, 0);
    auto paint = [&](const std::vector<TrackPoint>& points, const std::vector<TrackComment>& comments) {
        img.fill(Qt::white);
        QPainter p(&img);
        ChartOverlays::LabelSpace labels(QRect(0, 0, 800, 1200));
        ChartOverlays::PaintContext ctx{p, view, 1, labels};
        DrawGpsTrack(ctx, config, points, comments);
    };
    // A 3×3 block is searched for pure red, so the line may sit one pixel away from the projected
    // point.
    auto redNear = [&](QPoint s) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (img.valid(s.x() + dx, s.y() + dy) && img.pixel(s.x() + dx, s.y() + dy) == red)
                    return true;
        return false;
    };
    // The segment's midpoint is taken in degrees and then projected, which gives a pixel that the
    // drawn line should cover.
    auto midpoint = [&](const TrackPoint& a, const TrackPoint& b) {
        const float lat = (static_cast<float>(a.Pos.lat) + static_cast<float>(b.Pos.lat)) / 2;
        const float lon = (static_cast<float>(a.Pos.lon) + static_cast<float>(b.Pos.lon)) / 2;
        return view.PositionToScreen({lat, lon});
    };
    TrackPoint a, b, c;
    a.Pos = {50.2f, -1.8f};
    b.Pos = {50.5f, -1.5f};
    c.Pos = {50.5f, -1.2f};

    paint({a}, {});
    // With a single fix there is nothing to join, so no red may appear even at the fix itself.
    EXPECT_FALSE(redNear(view.PositionToScreen(a.Pos))) << "one fix is no line";
    paint({a, b}, {});
    EXPECT_TRUE(redNear(midpoint(a, b))) << "two fixes are a line";
    paint({a, b, c}, {});
    EXPECT_TRUE(redNear(midpoint(a, b))) << "from the first fix";
    EXPECT_TRUE(redNear(midpoint(b, c))) << "to the newest";

    TrackComment note;
    note.Pos = {50.8f, -1.5f};
    // Only the first of the five comment lines has text; the empty lines must not stop that line
    // from being drawn.
    note.Lines = {"Line one", "", "", "", ""};
    paint({}, {note});
    const QPoint s = view.PositionToScreen(note.Pos);
    // The circle's edge is looked for 4 pixels to the left or right of the comment's point.
    EXPECT_TRUE(redNear(s + QPoint(4, 0)) || redNear(s - QPoint(4, 0))) << "the comment's circle";
    // Dark pixels (grey below 100) are counted in a box 55 pixels wide and 10 high to the right of
    // the circle; more than 10 means text was written there.
    int dark = 0;
    for (int y = s.y(); y < s.y() + 10; ++y)
        for (int x = s.x() + 5; x < s.x() + 60; ++x)
            dark += img.valid(x, y) && qGray(img.pixel(x, y)) < 100;
    EXPECT_GT(dark, 10) << "the comment's text in black";

    // The settings' switches: on at exactly 1.0.
    const struct {
        float plot, comments;
        bool line, circle;
    } switches[] = {{1.0f, 1.0f, true, true}, {1.0f, 0.0f, true, false}, {0.0f, 1.0f, false, false},
                    {2.0f, 1.0f, false, false}, {1.0f, 0.5f, true, false}};
    for (const auto& sw : switches) {
        config.ShowTrackPlot = sw.plot;
        config.ShowTrackComments = sw.comments;
        paint({a, b}, {note});
        EXPECT_EQ(redNear(midpoint(a, b)), sw.line) << sw.plot << " " << sw.comments;
        EXPECT_EQ(redNear(s + QPoint(4, 0)) || redNear(s - QPoint(4, 0)), sw.circle) << sw.plot << " " << sw.comments;
    }
}

// The layer as the chart window installs it: shown while a track is
// plotted or the own vessel is, and gone once removed.
TEST(GpsTrackLayer, InstalledLayerShowsWhileATrackOrTheVesselIsShown)
{
    ChartFixtures::EnsureGuiApp();
    SettingsState settings;
    // The shared settings are changed below, so they are saved here and restored at the end for
    // the later tests.
    const ConfigRecord savedConfig = settings.Config;
    settings.Config.TrackColour = 0x0000FF;  // stored as BGR: red
    settings.Config.ShowTrackPlot = 1.0f;
    ChartViewState chartView;
    chartView.OverlaysOn = true;
    InstrumentReadings running;
    TrackPoint a, b;
    a.Pos = {50.2f, -1.8f};
    b.Pos = {50.5f, -1.5f};
    const std::vector<TrackPoint> points{a, b};
    const std::vector<TrackComment> comments;
    ChartOverlays::ChartMap map;
    // The layer is given functions that return the test's own vectors, and it reads the points
    // through them when it paints.
    InstallGpsTrackLayer(
        map, settings.Config, running, [&]() -> const std::vector<TrackPoint>& { return points; },
        [&]() -> const std::vector<TrackComment>& { return comments; });
    ChartOverlays::ViewGeometry view = ChartFixtures::ExactChartView();
    // The midpoint of a and b, where the line must cross if it is drawn.
    const QPoint middle = view.PositionToScreen({50.35f, -1.65f});
    const auto lineDrawn = [&] {
        QImage img(800, 1200, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        map.Paint(p, view, settings, chartView);
        p.end();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (img.pixel(middle + QPoint(dx, dy)) == qRgb(255, 0, 0))
                    return true;
        return false;
    };
    const struct {
        const char* name;
        bool plotted, vesselShown, drawn;
    } cases[] = {{"neither", false, false, false},
                 {"a track plotted", true, false, true},
                 {"the own vessel shown", false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The flags change between paints without the layer being installed again, so the layer
        // must check them on every paint.
        running.TrackPlotOn = c.plotted;
        running.OwnVesselShown = c.vesselShown;
        EXPECT_EQ(lineDrawn(), c.drawn);
    }
    RemoveGpsTrackLayer(map);
    // After removal the same paint must draw no line, even though the last case had the vessel
    // shown.
    EXPECT_FALSE(lineDrawn()) << "removed";
    settings.Config = savedConfig;
}

// Python's struct.unpack with '<35sff' needs exactly 43 bytes: a 35-byte name and two
// little-endian 32-bit floats. So this checks the record's size, its byte order and its encoding
// all at once.
TEST(MonitorWaypoint, WayRecordUnpacksInPython)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // Without python3 the test is reported through the reference-missing macro instead of failing.
    if (python.isEmpty())
        QUORVEL_REFERENCE_MISSING("python3", "python3");
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    const QString way = dir.filePath("monitor.way");
    // "é" is one byte in Latin-1, so the name still fits the 35-byte field and must come back
    // decoded as Latin-1.
    ASSERT_FALSE(SaveWaypointToFile(way, QStringLiteral("Caf\u00e9 Mark"), {-33.123456f, 151.98765f}));
    // Name (Latin-1, blanks trimmed) and the two singles' bit patterns.
    QProcess p;
    p.start(python, {"-c", "import struct,sys\n"
                           "n,a,b=struct.unpack('<35sff',open(sys.argv[1],'rb').read())\n"
                           "sys.stdout.buffer.write(n.decode('latin-1').strip().encode('utf-8')+b'|'+"
                           "struct.pack('<f',a).hex().encode()+b'|'+struct.pack('<f',b).hex().encode())",
                     way});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QStringList parts = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('|'));
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0], QStringLiteral("Caf\u00e9 Mark"));
    // The float's bits are written out low byte first as hex, the same as Python's
    // struct.pack('<f', ...).hex(). This compares the exact bit pattern rather than a decimal
    // rounding.
    const auto bits = [](float f) {
        QByteArray b(4, '\0');
        quint32 u;
        std::memcpy(&u, &f, 4);
        for (int i = 0; i < 4; ++i)
            b[i] = char(u >> (8 * i));
        return QString::fromLatin1(b.toHex());
    };
    EXPECT_EQ(parts[1], bits(-33.123456f));
    EXPECT_EQ(parts[2], bits(151.98765f));
}
