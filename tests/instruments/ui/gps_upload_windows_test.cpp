// The GPS upload windows driven as a user drives them, the GPS on a socat
// pty: what arrives at the far end is read back by gpsbabel and pynmea2.
// The tests drive the send timers' ticks.
#include "instruments/ui/frm_gps_uploads.h"
#include "instruments/waypoint_sentence.h"
#include "support/gui_app.h"
#include "support/pty_pair.h"
#include "support/pynmea2_reference.h"
#include "support/recorder.h"
#include "support/reference_tools.h"
#include "support/user_folders_fixture.h"

#include "core/config.h"
#include "core/folders.h"
#include "core/route_point_record.h"
#include "core/settings_state.h"
#include "platform/serial_ports.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using namespace WaypointSentence;

namespace {

// A waypoint as the test writes it into GPX and as it gets it back from gpsbabel.
struct Wpt {
    double lat, lon;
    QString name;
};

// Builds a small GPX text. With "rtept" the points are wrapped in a route named "r"; with any
// other element they stand alone. Coordinates have six decimals, and a point without a name gets
// no name element.
QByteArray gpxOf(const std::vector<Wpt>& points, const char* element)
{
    QByteArray x = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\">\n";
    if (QByteArray(element) == "rtept")
        x += "<rte><name>r</name>\n";
    for (const Wpt& p : points) {
        x += QStringLiteral("<%1 lat=\"%2\" lon=\"%3\">").arg(element).arg(p.lat, 0, 'f', 6).arg(p.lon, 0, 'f', 6).toUtf8();
        if (!p.name.isEmpty())
            x += "<name>" + p.name.toUtf8() + "</name>";
        x += QByteArray("</") + element + ">\n";
    }
    if (QByteArray(element) == "rtept")
        x += "</rte>\n";
    return x + "</gpx>\n";
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Creates the parent folders first, so the test can write into the user folders before
    // anything has created them.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A failed open ends only this helper, and gtest records the failure.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The waypoints gpsbabel reads from the bytes in `format` (name, lat, lon).
std::optional<std::vector<Wpt>> gpsbabel(const QString& format, const QByteArray& bytes)
{
    // Gives no value when gpsbabel is not installed or the input file cannot be written, so the
    // caller can report the tool as missing.
    const QString exe = QStandardPaths::findExecutable("gpsbabel");
    if (exe.isEmpty())
        return std::nullopt;
    QTemporaryDir dir;
    QFile f(dir.filePath("in"));
    if (!f.open(QIODevice::WriteOnly))
        return std::nullopt;
    f.write(bytes);
    f.close();
    QProcess p;
    // Converts to unicsv on standard output ("-F -"), a text table with a header row.
    p.start(exe, {"-i", format, "-f", f.fileName(), "-o", "unicsv", "-F", "-"});
    p.waitForFinished(20000);
    std::vector<Wpt> out;
    const QStringList lines = QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return out;
    const QStringList h = lines[0].trimmed().split(',');
    // Columns are looked up by their header names. When there is no Name column the names are left
    // empty; latitude and longitude are taken as always present.
    const qsizetype lat = h.indexOf("Latitude"), lon = h.indexOf("Longitude"), name = h.indexOf("Name");
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList f = lines[i].trimmed().split(',');
        // Rows whose comma count differs from the header's are skipped, so a name with a comma in
        // it would drop its row.
        if (f.size() == h.size())
            out.push_back({f[lat].toDouble(), f[lon].toDouble(), name < 0 ? QString() : QString(f[name]).remove('"')});
    }
    return out;
}

// Each test gets a socat pseudo-terminal pair. One end is registered as a user serial port for the
// program to write to; the other end is opened here so the test can read what was sent. The upload
// link asks for the port through a function that gives it only while `held` is true.
class GpsUploadWindowsTest : public UserFoldersTest {
protected:
    void SetUp() override
    {
        TestSupport::GuiApp();
        UserFoldersTest::SetUp();
        settings.SetUpUserFolders();
        settings.Config.WaypointFolder = CORE::QuorvelDocumentsFolder(settings.DocumentsFolder) + "/Waypoints/";
        routes = CORE::QuorvelDocumentsFolder(settings.DocumentsFolder) + "/Routes/";
        // Without socat the test is reported as a missing reference.
        if (!pty.Start(dir))
            QUORVEL_REFERENCE_MISSING("socat", "socat");
        port = Platform::AssignUserPortPath(pty.device);
        ASSERT_GE(port, Platform::kFirstUserPort);
        ASSERT_GE(Platform::SioReset(port, 1024, 1024), 0);
        // Non-blocking, so a read with nothing waiting returns at once; O_NOCTTY keeps the pty
        // from becoming the process's controlling terminal.
        far = ::open(QFile::encodeName(pty.feed).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
        ASSERT_GE(far, 0);
        // The function is called each time the link needs the port, so setting `held` to false
        // later makes the link see no port held.
        link = std::make_unique<GpsUploadLink>(settings, [this]() -> std::optional<int> {
            return held ? std::optional<int>(port) : std::nullopt;
        }, nullptr);
    }
    void TearDown() override
    {
        // The far end is closed before the port is released.
        if (far >= 0)
            ::close(far);
        Platform::SioDone(port);
        UserFoldersTest::TearDown();
    }
    // What reached the far end: waits for `lines` line ends (poll), bounded
    // by a count, then takes whatever else is already waiting. With none
    // expected it looks once.
    QByteArray received(int lines)
    {
        QByteArray got;
        // With lines > 0, waits up to 200 polls of 50 ms (about 10 s) until that many CR LF
        // endings have arrived. With lines == 0 it polls only once, so checking that nothing was
        // sent stays quick.
        for (int i = 0; i < (lines == 0 ? 1 : 200) && got.count("\r\n") < std::max(lines, 1); ++i) {
            pollfd p{far, POLLIN, 0};
            char buf[4096];
            if (::poll(&p, 1, 50) > 0)
                if (const ssize_t n = ::read(far, buf, sizeof buf); n > 0)
                    got.append(buf, n);
        }
        // Reads whatever is already waiting without waiting any longer, so extra lines are seen by
        // the caller's counts.
        for (pollfd p{far, POLLIN, 0}; ::poll(&p, 1, 0) > 0;) {
            char buf[4096];
            const ssize_t n = ::read(far, buf, sizeof buf);
            if (n <= 0)
                break;
            got.append(buf, n);
        }
        return got;
    }

    SettingsState settings;
    QString routes;
    QTemporaryDir dir;
    TestSupport::PtyPair pty;
    int port = -1;
    int far = -1;
    bool held = true;
    std::unique_ptr<GpsUploadLink> link;
};

// The names have brackets, a space, an apostrophe and lower case, so they show how each GPS type
// passes names on or shortens them.
const std::vector<Wpt> kThree = {
    {50.7700, -1.2983, "Cowes (East)"},
    {50.8466, -1.3096, "Hamble"},
    {50.6650, -1.0880, "st-mary's"},
};

}  // namespace

TEST_F(GpsUploadWindowsTest, WaypointFileAsListedThreeTicksReadByGpsbabel)
{
    TestSupport::DialogRecorder recorder;
    std::vector<Wpt> file = kThree;
    // The unnamed point goes in second; the list must skip it and still show the other three in
    // file order.
    file.insert(file.begin() + 1, Wpt{50.0, -1.0, ""});  // unnamed: skipped
    writeFile(settings.Config.WaypointFolder + "trip.2016.gpx", gpxOf(file, "wpt"));
    // A second file whose name is the start of the first; its far-off point would show if it were
    // read by mistake.
    writeFile(settings.Config.WaypointFolder + "trip.gpx", gpxOf({{10, 10, "WRONG"}}, "wpt"));
    settings.Config.GpsType = "1";

    frmWayFileUpload w(*link);
    EXPECT_TRUE(w.File1->findItems("trip.2016.gpx", Qt::MatchExactly).size() == 1);
    // Upload stays off until a file with points has been chosen.
    EXPECT_FALSE(w.cmdupload->isEnabled());
    w.ChooseFile("trip.2016.gpx");
    ASSERT_EQ(w.List1->count(), 3) << "the file as listed, its unnamed point skipped";
    // The row gives degrees.minutes.hundredths. 50.8466 = 50° 50.796' gives "50.50.80N", and
    // -1.3096 = 1° 18.576' W gives "001.18.58W".
    EXPECT_EQ(w.List1->item(1)->text(), "50.50.80N,001.18.58W : Hamble");
    EXPECT_TRUE(w.optnames->isChecked());

    // The click starts the 500 ms timer; the test then calls each tick by hand, so no real time
    // passes.
    QTest::mouseClick(w.cmdupload, Qt::LeftButton);
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(w.Timer1->interval(), 500);
    w.Timer1Tick();
    const QByteArray first = received(1);
    EXPECT_EQ(first.count("\r\n"), 1) << "one sentence a tick";
    w.Timer1Tick();
    w.Timer1Tick();
    // After the third tick the timer has stopped and the completion message appears exactly once.
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_EQ(recorder.texts(), QStringList{" Waypoint transfer complete "});
    const QByteArray all = first + received(2);
    EXPECT_EQ(all.count("\r\n"), 3);

    // gpsbabel reads the sentences as NMEA waypoints; with type 1 each name must come back as it
    // was in the file.
    const auto back = gpsbabel("nmea", all);
    if (!back)
        QUORVEL_REFERENCE_MISSING("gpsbabel", "gpsbabel");
    ASSERT_EQ(back->size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((*back)[i].name, kThree[i].name) << "type 1 sends the name as it is";
        EXPECT_NEAR((*back)[i].lat, kThree[i].lat, 1e-4);
        EXPECT_NEAR((*back)[i].lon, kThree[i].lon, 1e-4);
    }
}

TEST_F(GpsUploadWindowsTest, MagellanHandshakeAtOpeningThenNumbersReadByGpsbabel)
{
    TestSupport::DialogRecorder recorder;
    writeFile(settings.Config.WaypointFolder + "three.gpx", gpxOf(kThree, "wpt"));
    // Type "3" sends a handshake as soon as the window opens, before a file is chosen.
    settings.Config.GpsType = "3";
    {
        frmWayFileUpload cancelled(*link);
        QTest::mouseClick(cancelled.cmdCancel, Qt::LeftButton);
    }
    EXPECT_EQ(received(1), kHandshake) << "sent at opening, even when cancelled";

    frmWayFileUpload w(*link);
    w.ChooseFile("three.gpx");
    // With numbers chosen, the identities sent are the zero-padded positions in the list: 0000,
    // 0001 and 0002.
    w.Optnumbers->setChecked(true);
    QTest::mouseClick(w.cmdupload, Qt::LeftButton);
    for (int i = 0; i < 3; ++i)
        w.Timer1Tick();
    const QByteArray got = received(4);
    ASSERT_TRUE(got.startsWith(kHandshake));
    EXPECT_EQ(w.sentIds(), (QStringList{"0000", "0001", "0002"}));
    // The handshake is cut off first so that gpsbabel's magellan reader sees only the waypoint
    // sentences.
    const auto back = gpsbabel("magellan", got.mid(kHandshake.size()));
    if (!back)
        QUORVEL_REFERENCE_MISSING("gpsbabel", "gpsbabel");
    ASSERT_EQ(back->size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((*back)[i].name, QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')));
        EXPECT_NEAR((*back)[i].lat, kThree[i].lat, 1e-4);
        EXPECT_NEAR((*back)[i].lon, kThree[i].lon, 1e-4);
    }
}

TEST_F(GpsUploadWindowsTest, RefusedBeforeAnythingIsSent)
{
    std::vector<Wpt> clash = kThree;
    // With type 2, "Cowes (East)" and "COWES-EAST" both shorten to COWESE. The upload must be
    // refused, with a message naming both.
    clash.push_back({50.0, -1.0, "COWES-EAST"});
    writeFile(settings.Config.WaypointFolder + "clash.gpx", gpxOf(clash, "wpt"));
    writeFile(settings.Config.WaypointFolder + "none.gpx", gpxOf({{50, -1, ""}}, "wpt"));
    struct Case {
        const char* name;
        QString type;
        QString file;
        bool held;
        bool numbers;
        QString message;
    };
    const Case cases[] = {
        {"names giving one identity", "2", "clash.gpx", true, false, "Cowes (East), COWES-EAST all as COWESE"},
        {"no GPS port held", "1", "clash.gpx", false, false, kPortNotOpen},
        {"numbers need no names", "2", "clash.gpx", true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::DialogRecorder recorder;
        settings.Config.GpsType = c.type;
        // With `held` false the port function gives nothing, so the link reports that the port is
        // not open.
        held = c.held;
        frmWayFileUpload w(*link);
        w.ChooseFile(c.file);
        w.Optnumbers->setChecked(c.numbers);
        w.optnames->setChecked(!c.numbers);
        QTest::mouseClick(w.cmdupload, Qt::LeftButton);
        // An empty message means the upload was accepted. The timer runs, but no tick is called,
        // so nothing goes out.
        if (c.message.isEmpty()) {
            EXPECT_TRUE(w.Timer1->isActive());
            continue;
        }
        EXPECT_FALSE(w.Timer1->isActive());
        ASSERT_EQ(recorder.texts().size(), 1);
        EXPECT_TRUE(recorder.texts()[0].contains(c.message)) << recorder.texts()[0].toStdString();
    }
    // This covers the accepted case too, since its timer was never ticked.
    EXPECT_TRUE(received(0).isEmpty()) << "nothing was sent";

    // A file without a usable point lists nothing and leaves Upload off.
    frmWayFileUpload none(*link);
    none.ChooseFile("none.gpx");
    EXPECT_EQ(none.List1->count(), 0);
    EXPECT_FALSE(none.cmdupload->isEnabled());
}

// The port is released between the first and second ticks. The second tick stops the timer, and
// the message counts the one waypoint already sent out of three.
TEST_F(GpsUploadWindowsTest, PortClosedMidwayStopsWithHowFarItCame)
{
    TestSupport::DialogRecorder recorder;
    writeFile(settings.Config.WaypointFolder + "three.gpx", gpxOf(kThree, "wpt"));
    settings.Config.GpsType = "1";
    frmWayFileUpload w(*link);
    w.ChooseFile("three.gpx");
    QTest::mouseClick(w.cmdupload, Qt::LeftButton);
    w.Timer1Tick();
    Platform::SioDone(port);
    w.Timer1Tick();
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_EQ(recorder.texts(), QStringList{"Transfer stopped after 1 of 3 waypoints: GPS port is not open"});
    EXPECT_EQ(received(1).count("\r\n"), 1);
}

TEST_F(GpsUploadWindowsTest, RouteFileWaypointsThenRouteReadByPynmea2)
{
    std::vector<Wpt> route;
    // 14 points P0 to P13, enough that the route needs more than one route sentence.
    for (int i = 0; i < 14; ++i)
        route.push_back({50.5 + i * 0.01, -1.2 - i * 0.01, QStringLiteral("P%1").arg(i)});
    writeFile(routes + "solent.gpx", gpxOf(route, "rtept"));
    settings.Config.GpsType = "1";

    {
        // Cancel in the pause before the route group: no route sentence.
        TestSupport::DialogRecorder recorder;
        frmRouteFileUpload w(*link);
        w.ChooseFile("solent.gpx");
        ASSERT_EQ(w.List1->count(), 14);
        // Route uploads start with numbers chosen rather than names.
        EXPECT_TRUE(w.Optnumbers->isChecked());
        QTest::mouseClick(w.cmdupload, Qt::LeftButton);
        for (int i = 0; i < 14; ++i)
            w.Timer1Tick();
        // After the last waypoint tick, Timer2 holds the pause before the route sentences.
        EXPECT_TRUE(w.Timer2->isActive());
        QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
        EXPECT_FALSE(w.Timer2->isActive());
        const QByteArray got = received(14);
        EXPECT_EQ(got.count("$GPWPL"), 14);
        EXPECT_EQ(got.count("$GPRTE"), 0);
        EXPECT_TRUE(recorder.texts().isEmpty());
    }

    TestSupport::DialogRecorder recorder;
    frmRouteFileUpload w(*link);
    w.ChooseFile("solent.gpx");
    w.txtRouteName->selectAll();
    // The comma and asterisk are refused as they are typed, since NMEA uses them as separators.
    QTest::keyClicks(w.txtRouteName, "Night,run*");
    EXPECT_EQ(w.txtRouteName->text(), "Nightrun") << "no separator typed into the route name";
    QTest::mouseClick(w.cmdupload, Qt::LeftButton);
    for (int i = 0; i < 14; ++i)
        w.Timer1Tick();
    // The single Timer2 tick sends every route sentence: 14 waypoints plus 2 route sentences make
    // 16 lines.
    w.Timer2Tick();
    EXPECT_EQ(recorder.texts(), QStringList{" Transfer complete "});
    const QByteArray got = received(16);
    QList<QByteArray> rte;
    for (const QByteArray& line : got.split('\n'))
        if (line.startsWith("$GPRTE"))
            rte << line + "\n";
    ASSERT_EQ(rte.size(), 2);
    // Each parsed sentence comes back as fields joined by '|': "ok" first, the route name at index
    // 4 and the identities from index 5.
    const auto parsed = TestSupport::Pynmea2Parse(rte);
    if (!parsed)
        QUORVEL_REFERENCE_MISSING("pynmea2", "python3-nmea2");
    QStringList ids;
    for (const QString& p : *parsed) {
        const QStringList f = p.split('|');
        ASSERT_EQ(f[0], "ok");
        EXPECT_EQ(f[4], "Nightrun");
        ids << f.mid(5);
    }
    // Both route sentences together must list the sent identities once each, in the order they
    // were sent.
    EXPECT_EQ(ids, w.sentIds());
    EXPECT_EQ(ids.size(), 14);
}

TEST_F(GpsUploadWindowsTest, LegacyRouteFileSendsItsPoints)
{
    TestSupport::DialogRecorder recorder;
    // Each encoded record is 47 bytes, so bytes.left(47) is one record and bytes.left(94) is two.
    QByteArray bytes = LegacyRouteFile::EncodeRecord({"Nab Tower", 50.6675f, -0.9517f, 6}) +
                       LegacyRouteFile::EncodeRecord({"Bembridge", 50.6950f, -1.0650f, 6});
    bytes += QByteArray(30, 'x');  // a part-record: 77 bytes are one and a half records, read as one
    writeFile(routes + "old.rte", bytes.left(47) + bytes.mid(94));
    writeFile(routes + "two.rte", bytes.left(94));
    // Type 2 shortens names to six capitals without spaces, e.g. "Nab Tower" to NABTOW.
    settings.Config.GpsType = "2";
    frmRouteFileUpload w(*link);
    ASSERT_EQ(w.rtelist->count(), 2);
    w.ChooseLegacyFile("old.rte");
    EXPECT_EQ(w.List1->count(), 1) << "the count is rounded down";
    ASSERT_EQ(recorder.texts().size(), 1) << "the part-record is reported";
    w.ChooseLegacyFile("two.rte");
    ASSERT_EQ(w.List1->count(), 2);
    w.optnames->setChecked(true);
    QTest::mouseClick(w.cmdupload, Qt::LeftButton);
    w.Timer1Tick();
    w.Timer1Tick();
    w.Timer2Tick();
    const QByteArray got = received(3);
    EXPECT_TRUE(got.contains(",NABTOW*")) << got.constData();
    // One route sentence of one, a complete route ('c') numbered 1, listing both points in file
    // order.
    EXPECT_TRUE(got.contains("$GPRTE,1,1,c,1,NABTOW,BEMBRI*"));
}

TEST_F(GpsUploadWindowsTest, SingleDestinationFromTheOpener)
{
    QWidget chart;
    // This link's port function ignores `held`, so the port is always open here.
    auto* chartLink = new GpsUploadLink(settings, [this]() -> std::optional<int> { return port; }, &chart);
    (void)chartLink;
    // The opener is a child of the same widget as chartLink; Open reaches the link from it.
    auto* opener = new QWidget(&chart);
    QString lat = "50.07.25N", lon = "001.23.45W";
    struct Case {
        const char* name;
        QString type, id, lat, lon;
        QByteArray sent;     // up to "*", or empty
        QString message;
    };
    const Case cases[] = {
        {"standard", "1", "99", "50.07.25N", "001.23.45W", "$GPWPL,5007.25,N,00123.45,W,99*", {}},
        {"Garmin cuts to eight", "2", "Northbank1", "50.07.25N", "001.23.45W", "$GPWPL,5007.25,N,00123.45,W,Northban*",
         {}},
        {"lower case kept", "1", "buoy7", "5.7.5N", "001.23.45W", "$GPWPL,0507.50,N,00123.45,W,buoy7*", {}},
        {"empty destination", "1", "99", "", "001.23.45W", {}, kLatitudeError},
        {"latitude without a point", "1", "99", "50N", "001.23.45W", {}, kLatitudeError},
        {"longitude not read", "1", "99", "50.07.25N", "1.2.3.4W", {}, kLongitudeError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::DialogRecorder recorder;
        settings.Config.GpsType = c.type;
        // Changed before opening, so a form that read the position at opening would send the wrong
        // text.
        lat = "typed later";
        frmSingwayup* w = frmSingwayup::Open(opener, [&] { return std::pair{lat, lon}; });
        QPointer<frmSingwayup> alive(w);
        EXPECT_TRUE(w->isVisible());
        // The identity starts as "99" each time the window opens.
        EXPECT_EQ(w->txtdestname->text(), "99");
        w->txtdestname->selectAll();
        QTest::keyClicks(w->txtdestname, c.id);
        // The destination is read at OK.
        lat = c.lat;
        lon = c.lon;
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        const QByteArray got = received(c.sent.isEmpty() ? 0 : 1);
        if (c.sent.isEmpty()) {
            EXPECT_EQ(recorder.texts(), QStringList{c.message});
            EXPECT_TRUE(got.isEmpty());
            // On an error the window stays open, so the test deletes it itself.
            EXPECT_TRUE(alive && alive->isVisible()) << "the window stays open";
            delete w;
        } else {
            // Only the part up to '*' is compared, since a checksum follows it.
            EXPECT_EQ(got.left(got.indexOf('*') + 1), c.sent);
            EXPECT_TRUE(got.endsWith("\r\n"));
        }
    }
    // Separators cannot be typed or pasted into the identity.
    frmSingwayup w(chartLink, [] { return std::pair<QString, QString>{}; });
    w.txtdestname->clear();
    QTest::keyClicks(w.txtdestname, "a,*$b");
    EXPECT_EQ(w.txtdestname->text(), "ab");
    // Pasted text with a separator is refused whole, not filtered, so "ab" stays "ab".
    w.txtdestname->insert("c,d");
    EXPECT_EQ(w.txtdestname->text(), "ab");

    // Opened from a window without the program's link: nothing can be sent.
    QWidget lone;
    TestSupport::DialogRecorder recorder;
    frmSingwayup* x = frmSingwayup::Open(&lone, [] { return std::pair<QString, QString>{"50.00.00N", "001.00.00W"}; });
    QTest::mouseClick(x->Command1, Qt::LeftButton);
    EXPECT_EQ(recorder.texts(), QStringList{kPortNotOpen});
    delete x;
}

TEST_F(GpsUploadWindowsTest, OnePointAndNothingToTransfer)
{
    writeFile(settings.Config.WaypointFolder + "one.gpx", gpxOf({kThree[1]}, "wpt"));
    writeFile(settings.Config.WaypointFolder + "none.gpx", gpxOf({{50, -1, ""}}, "wpt"));
    settings.Config.GpsType = "1";
    {
        TestSupport::DialogRecorder recorder;
        frmWayFileUpload w(*link);
        w.ChooseFile("one.gpx");
        ASSERT_EQ(w.List1->count(), 1);
        QTest::mouseClick(w.cmdupload, Qt::LeftButton);
        w.Timer1Tick();
        EXPECT_EQ(recorder.texts(), QStringList{" Waypoint transfer complete "});
        EXPECT_TRUE(received(1).startsWith("$GPWPL,5050.80,N,00118.58,W,Hamble*"));
    }
    {
        // Upload still on from the first file; the second has no point.
        TestSupport::DialogRecorder recorder;
        frmWayFileUpload w(*link);
        w.ChooseFile("one.gpx");
        w.ChooseFile("none.gpx");
        EXPECT_EQ(w.List1->count(), 0);
        // Upload is still on from the first file although the list is now empty; the tick reports
        // that there is nothing to transfer and stops.
        EXPECT_TRUE(w.cmdupload->isEnabled());
        QTest::mouseClick(w.cmdupload, Qt::LeftButton);
        w.Timer1Tick();
        EXPECT_EQ(recorder.texts(), QStringList{"Nothing to transfer"});
        EXPECT_FALSE(w.Timer1->isActive());
    }
    EXPECT_TRUE(received(0).isEmpty());

    // A Magellan receiver gets its handshake when the destination window opens.
    settings.Config.GpsType = "3";
    TestSupport::DialogRecorder recorder;
    // Built directly with the link; with type "3" the handshake goes out as the window is built.
    frmSingwayup one(link.get(), [] { return std::pair<QString, QString>{"50.07.25N", "001.23.45W"}; });
    EXPECT_EQ(received(1), kHandshake);
    QTest::mouseClick(one.Command1, Qt::LeftButton);
    const QByteArray got = received(1);
    // The Magellan sentence carries the default identity 99, and no message is shown.
    EXPECT_TRUE(got.startsWith("$PMGNWPL,5007.25,N,00123.45,W,0000000,M,99,,*")) << got.constData();
    EXPECT_TRUE(recorder.texts().isEmpty());
}
