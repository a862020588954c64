// The KML export windows and the course-over-ground command, driven as a
// user drives them: files clicked, names typed, Export pressed; message
// boxes, input boxes and the viewer answered by the recorder.
#include "core/route_state.h"
#include "core/settings_state.h"
#include "exchange/gpx_route_file.h"
#include "exchange/gpx_waypoint_file.h"
#include "exchange/kml_exports.h"
#include "exchange/ui/exchange_commands.h"
#include "exchange/ui/kml_export_dialogs.h"
#include "platform/viewer.h"
#include "support/full_disk.h"
#include "support/gui_app.h"
#include "support/recorder.h"
#include "exchange/kml_references.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds one waypoint record from a fresh record: the name is passed through GPXBits::FixedField
// at GPXWaypoint::kTextChars, so it is stored at the record's fixed text width.
GPXWaypoint point(const QString& name, float lat, float lon)
{
    GPXWaypoint w = GPXBits::NewWaypointRecord();
    w.Pos = {lat, lon};
    w.Name = GPXBits::FixedField(name, GPXWaypoint::kTextChars);
    return w;
}

// Gives an empty array when the file cannot be opened, so a KML that was never written fails the
// later contains() checks instead of stopping the test.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets its own temporary documents folder, settings, route and dialog recorder. The
// recorder supplies the answers queued for message boxes, input boxes and the viewer, and keeps
// what they showed.
class KmlWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The GUI application has to exist before any window is built, and the folder must be
        // valid before the documents are set up in it.
        TestSupport::GuiApp();
        ASSERT_TRUE(tmp_.isValid());
        useDocuments(tmp_.path());
    }
    // Creates the four QuorvelFiles subfolders the windows list and write into. BoatSpeed 5 is
    // where the "@ 5.0kn" suffix on exported names comes from.
    void useDocuments(const QString& folder)
    {
        settings_.DocumentsFolder = folder;
        for (const char* sub : {"Routes", "Waypoints", "Tracks", "Google Earth"})
            QDir(folder).mkpath(QStringLiteral("QuorvelFiles/") + QString::fromLatin1(sub));
        settings_.Config.WaypointFolder = folder + QStringLiteral("/QuorvelFiles/Waypoints/");
        settings_.Config.BoatSpeed = 5;
    }
    // For example, kml("trip.v2") resolves to <documents>/QuorvelFiles/Google Earth/trip.v2.kml.
    QString docs(const QString& rel) const { return settings_.DocumentsFolder + QStringLiteral("/QuorvelFiles/") + rel; }
    QString kml(const QString& name) const { return docs(QStringLiteral("Google Earth/") + name + QStringLiteral(".kml")); }

    // Finds the button by its object name. A failed ASSERT here only leaves this helper, so the
    // test carries on without the click.
    static void click(QWidget& w, const char* name)
    {
        auto* b = w.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Exactly one list item must carry the name. It is scrolled into view first, because
    // visualItemRect is only clickable inside the viewport. The click then goes through the mouse
    // path, as a user's would.
    static void clickFile(KmlExportDialog& w, const QString& name)
    {
        QListWidget* list = w.fileList();
        const auto items = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        list->scrollToItem(items[0]);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items[0]).center());
    }
    // Selecting everything and then inserting replaces the whole text, so an empty string clears
    // the box.
    static void type(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        box->insert(text);
    }

    QTemporaryDir tmp_;
    SettingsState settings_;
    RouteState route_;
    TestSupport::DialogRecorder recorder_;
};

// Only the start name and position are set; every other leg field keeps its default.
RouteLeg leg(const QString& name, float lat, float lon)
{
    RouteLeg l;
    l.StartName = name;
    l.Start = {lat, lon};
    return l;
}

}  // namespace

TEST_F(KmlWindowsTest, RouteExportNamesTheCurrentRouteAndKeepsAChosenFile)
{
    // The route's first and third points have empty names and the second has a single blank. The
    // checks below expect all three to come out as Waypt1 to Waypt3, written back into route_
    // itself.
    route_.Route = {leg({}, 50.1f, -1.1f), leg(QStringLiteral(" "), 50.2f, -1.2f), leg({}, 50.3f, -1.3f)};
    // The writer's false result means success here. The two files differ only after the first dot,
    // so reading "trip.gpx" for "trip.v2.gpx" would show the Wrong/File points.
    ASSERT_FALSE(GPXBits::WriteGPXRoute(docs(QStringLiteral("Routes/trip.v2.gpx")),
                                        {point(QStringLiteral("Hamble"), 50.85f, -1.31f),
                                         point(QStringLiteral("Cowes"), 50.76f, -1.3f)}));
    ASSERT_FALSE(GPXBits::WriteGPXRoute(docs(QStringLiteral("Routes/trip.gpx")),
                                        {point(QStringLiteral("Wrong"), 1, 1), point(QStringLiteral("File"), 2, 2)}));
    frmGoogleRouteExport w(route_, settings_);
    w.show();
    // Before any file is clicked, the details come from the current route: one line per leg.
    EXPECT_EQ(w.detailLines().size(), 3);
    EXPECT_TRUE(w.detailLines()[0].endsWith(QStringLiteral(" : Waypt1")));
    EXPECT_EQ(route_.Route[1].StartName, QStringLiteral("Waypt2"));
    EXPECT_EQ(route_.Route[2].StartName, QStringLiteral("Waypt3"));
    EXPECT_TRUE(w.instructions()->text().contains(QStringLiteral("offers to open it after each export")));

    // Only the final ".gpx" is dropped from the suggested name, and the details switch to that
    // file's two points.
    clickFile(w, QStringLiteral("trip.v2.gpx"));
    EXPECT_EQ(w.txtFileName()->text(), QStringLiteral("trip.v2"));
    ASSERT_EQ(w.detailLines().size(), 2);
    EXPECT_TRUE(w.detailLines()[0].endsWith(QStringLiteral(" : Hamble")));
    // A message box closing hands the window back its activation: the
    // chosen file's points stay.
    w.hide();
    // Hiding, showing and activating again must not reload the route's points over the chosen
    // file's.
    w.show();
    QApplication::setActiveWindow(&w);
    EXPECT_TRUE(w.detailLines()[0].endsWith(QStringLiteral(" : Hamble")));

    // Answering No to "Open it now?" means no viewer request is made.
    recorder_.queueAnswer(Platform::MsgResult::No);
    click(w, "Save");
    const QByteArray doc = readAll(kml(QStringLiteral("trip.v2")));
    EXPECT_TRUE(doc.contains("<name>Hamble @ 5.0kn</name>"));
    EXPECT_TRUE(doc.contains("<name>Cowes @ 5.0kn</name>"));
    // No Waypt name may appear, which proves the KML was built from the clicked file and not from
    // the route.
    EXPECT_FALSE(doc.contains("Waypt"));
    ASSERT_EQ(recorder_.messages().size(), size_t(1));
    EXPECT_TRUE(recorder_.messages()[0].text.startsWith(QStringLiteral("File saved to trip.v2.kml\r\n")));
    EXPECT_TRUE(recorder_.messages()[0].text.endsWith(QStringLiteral("Open it now?")));
    EXPECT_TRUE(recorder_.viewerRequests().empty());

    // An empty name is refused rather than writing ".kml".
    recorder_.clear();
    // Clearing the box and saving must be refused before any path is formed; otherwise the file
    // would be named just ".kml".
    type(w.txtFileName(), QString());
    click(w, "Save");
    EXPECT_EQ(recorder_.texts(), QStringList{QStringLiteral("Enter a file name")});
    EXPECT_FALSE(QFile::exists(kml(QString())));

    // Everything below relies on the external reference tools named by the macro.
    REQUIRE_GPSBABEL_AND_XMLLINT();
    // An empty complaint means xmllint accepted the document.
    EXPECT_EQ(GpxReferences::XmllintComplaint(kml(QStringLiteral("trip.v2"))), QString());
    QString error;
    // The KML is read back by an independent parser: two placemarks, with the second's name and
    // coordinates intact to 1e-6.
    const auto points = KmlReferences::KmlPoints(kml(QStringLiteral("trip.v2")), &error);
    ASSERT_TRUE(points) << error.toStdString();
    ASSERT_EQ(points->size(), size_t(2));
    EXPECT_EQ((*points)[1].name, QStringLiteral("Cowes @ 5.0kn"));
    EXPECT_NEAR((*points)[1].lat, 50.76, 1e-6);
    EXPECT_NEAR((*points)[1].lon, -1.3, 1e-6);
}

TEST_F(KmlWindowsTest, RouteExportOfOnePointDoesNothingAndWithoutPointsSaysNothingSelected)
{
    {
        // Scoped so that this empty-route window is gone before the second one is built over a
        // one-leg route.
        frmGoogleRouteExport w(route_, settings_);
        w.show();
        click(w, "Save");
        EXPECT_EQ(recorder_.texts(), QStringList{QStringLiteral("Nothing selected")});
    }
    recorder_.clear();
    // With a single point there is nothing to draw: no message appears and no one.kml is written,
    // unlike the "Nothing selected" answer for an empty route.
    route_.Route = {leg(QStringLiteral("Alone"), 50, -1)};
    frmGoogleRouteExport w(route_, settings_);
    w.show();
    type(w.txtFileName(), QStringLiteral("one"));
    click(w, "Save");
    EXPECT_TRUE(recorder_.texts().isEmpty());
    EXPECT_FALSE(QFile::exists(kml(QStringLiteral("one"))));
}

TEST_F(KmlWindowsTest, WaypointExportChecksTheNameAndReadsTheFileClicked)
{
    frmGoogleWayPtExport w(settings_);
    w.show();
    // The name is checked before the selection: with neither, the answer is "Enter a file name";
    // with a name but no file, it is "Nothing selected".
    click(w, "Save");
    EXPECT_EQ(recorder_.texts(), QStringList{QStringLiteral("Enter a file name")});
    recorder_.clear();
    type(w.txtFileName(), QStringLiteral("early"));
    click(w, "Save");
    EXPECT_EQ(recorder_.texts(), QStringList{QStringLiteral("Nothing selected")});

    // The ampersand and angle bracket test XML escaping, and the second point has no name at all.
    QVector<GPXWaypoint> marks = {point(QStringLiteral("Buoy & <1>"), -33.5f, -70.25f), point({}, 50, -1)};
    ASSERT_FALSE(GPXBits::WriteGPXWaypoints(docs(QStringLiteral("Waypoints/marks.v2.gpx")), marks));
    ASSERT_FALSE(GPXBits::WriteGPXWaypoints(docs(QStringLiteral("Waypoints/marks.gpx")), {point(QStringLiteral("X"), 1, 1)}));
    // Built after both files are written, so its list shows them.
    frmGoogleWayPtExport fresh(settings_);
    fresh.show();
    clickFile(fresh, QStringLiteral("marks.v2.gpx"));
    ASSERT_EQ(fresh.detailLines().size(), 2);
    // A latitude of -33.5 must appear with an S hemisphere letter.
    EXPECT_TRUE(fresh.detailLines()[0].contains(QLatin1Char('S')));
    EXPECT_TRUE(fresh.detailLines()[0].endsWith(QStringLiteral(" : Buoy & <1>")));

    struct Case {
        const char* typed;
        const char* message;  // the first message, nullptr when written
        const char* file;
    };
    // ".gpx" loses its extension and leaves nothing; three blanks count as empty; "a/b" holds a
    // separator. Only "marks.gpx" is written, as marks.kml.
    const Case cases[] = {
        {".gpx", "Enter a file name", nullptr},
        {"   ", "Enter a file name", nullptr},
        {"a/b", "The file name \"a/b\" names a folder; give a file name only.", nullptr},
        {"marks.gpx", nullptr, "marks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        recorder_.clear();
        // The No answer is only used by the case that saves; each refusal shows a single message
        // instead.
        recorder_.queueAnswer(Platform::MsgResult::No);
        type(fresh.txtFileName(), QString::fromLatin1(c.typed));
        click(fresh, "Save");
        // Every case shows at least one message, either the refusal or the saved-file question.
        ASSERT_FALSE(recorder_.texts().isEmpty());
        if (c.message) {
            EXPECT_EQ(recorder_.texts(), QStringList{QString::fromLatin1(c.message)});
            continue;
        }
        const QByteArray doc = readAll(kml(QString::fromLatin1(c.file)));
        EXPECT_TRUE(doc.contains("<name>Buoy &amp; &lt;1&gt;</name>")) << doc.constData();
        // KML puts longitude before latitude, each with seven decimals.
        EXPECT_TRUE(doc.contains("<coordinates>-70.2500000,-33.5000000</coordinates>"));
        // A point without a name keeps its empty name; its id is an XML name.
        EXPECT_TRUE(doc.contains("<name></name>\r\n<styleUrl>#sn_donut1</styleUrl>\r\n<Point id=\"_\">"))
            << doc.constData();
    }
    // The refused "a/b" must not have created an "a" folder under Google Earth.
    EXPECT_FALSE(QFile::exists(docs(QStringLiteral("Google Earth/a"))));

    REQUIRE_GPSBABEL_AND_XMLLINT();
    EXPECT_EQ(GpxReferences::XmllintComplaint(kml(QStringLiteral("marks"))), QString());
    QString error;
    const auto points = KmlReferences::KmlPoints(kml(QStringLiteral("marks")), &error);
    ASSERT_TRUE(points) << error.toStdString();
    ASSERT_GE(points->size(), size_t(1));
    EXPECT_EQ((*points)[0].name, QStringLiteral("Buoy & <1>"));
    EXPECT_NEAR((*points)[0].lat, -33.5, 1e-6);
    EXPECT_NEAR((*points)[0].lon, -70.25, 1e-6);
}

TEST_F(KmlWindowsTest, TrackExportSuggestsTheLogsNameAndOverwrites)
{
    // A fixed NMEA log with a comment block becomes the only file in Tracks.
    QFile::copy(QStringLiteral(QUORVEL_SOURCE_DIR "/tests/fuzz/track_kml/log-with-comment.nmea"),
                docs(QStringLiteral("Tracks/Trip1.nmea")));
    // The creation date is passed in, so the description is predictable. The date format is set
    // after construction, yet it is still the one used when the file is clicked.
    frmGoogleTrackSelect w(settings_, QDate(2026, 12, 14));
    settings_.ShortDateFormat = QStringLiteral("dd/MM/yyyy");
    w.show();
    clickFile(w, QStringLiteral("Trip1.nmea"));
    // The suggested name is the log's name without ".nmea".
    EXPECT_EQ(w.txtFileName()->text(), QStringLiteral("Trip1"));
    EXPECT_EQ(w.txtDescription()->text(), QStringLiteral("Created : 14/12/2026"));
    // The settings' own patterns, as start-up detects them, wrote
    // "Created : YYYY-12-DD".
    settings_.ShortDateFormat = QStringLiteral("YYYY-MM-DD");
    // Clicking again reads the format afresh. The upper-case "YYYY-MM-DD" pattern has to produce
    // 2026-12-14.
    clickFile(w, QStringLiteral("Trip1.nmea"));
    EXPECT_EQ(w.txtDescription()->text(), QStringLiteral("Created : 2026-12-14"));
    const QStringList details = w.detailLines();
    ASSERT_GE(details.size(), 8);
    EXPECT_EQ(details.mid(3, 5), (QStringList{QStringLiteral("COMMENT IN FILE"),
                                              QStringLiteral("Added at 50.00.4000N ,001.00.4000W ,12:04 ,14/06/16"),
                                              QStringLiteral("Passed the RMC buoy"), QStringLiteral("wind backing"),
                                              QStringLiteral("COMMENT ENDS")}));

    // Two saves go to the same name, each answered No. The second must replace the first's content
    // with the new description, and each save shows one message.
    recorder_.queueAnswer(Platform::MsgResult::No);
    click(w, "Save");
    const QByteArray first = readAll(kml(QStringLiteral("Trip1")));
    ASSERT_FALSE(first.isEmpty());
    type(w.txtDescription(), QStringLiteral("second"));
    recorder_.queueAnswer(Platform::MsgResult::No);
    click(w, "Save");
    const QByteArray second = readAll(kml(QStringLiteral("Trip1")));
    EXPECT_NE(second, first);
    EXPECT_TRUE(second.contains("<description>second\r\n"));
    EXPECT_EQ(recorder_.messages().size(), size_t(2));
}

TEST_F(KmlWindowsTest, TrackExportWithoutATracksFolderListsNothing)
{
    // Without a Tracks folder the list is empty, and Save says nothing at all.
    QDir(docs(QStringLiteral("Tracks"))).removeRecursively();
    frmGoogleTrackSelect w(settings_, QDate(2026, 12, 14));
    w.show();
    EXPECT_EQ(w.fileList()->count(), 0);
    click(w, "Save");
    EXPECT_TRUE(recorder_.texts().isEmpty());
}

TEST_F(KmlWindowsTest, AFullDiskKeepsTheOldFile)
{
    TestSupport::FullDisk disk;
    // The test is skipped when no full disk can be made; the documents then move onto that disk.
    FULL_DISK_OR_SKIP(disk);
    useDocuments(disk.dir());
    QFile::copy(QStringLiteral(QUORVEL_SOURCE_DIR "/tests/fuzz/track_kml/log-with-comment.nmea"),
                docs(QStringLiteral("Tracks/Trip1.nmea")));
    {
        // Scoped so that the old file is closed before the window reads the folder.
        QFile old(kml(QStringLiteral("Trip1")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old document");
    }
    frmGoogleTrackSelect w(settings_, QDate(2026, 12, 14));
    w.show();
    clickFile(w, QStringLiteral("Trip1.nmea"));
    // The disk is filled only after the log has been read, so that reading works and only the save
    // meets the full disk.
    ASSERT_TRUE(disk.Fill());
    click(w, "Save");
    // Two messages follow in turn: the error with its detail, then the general "nothing saved"
    // notice.
    ASSERT_EQ(recorder_.texts().size(), 2);
    EXPECT_TRUE(recorder_.texts()[0].startsWith(QStringLiteral("Error - nothing saved ")));
    EXPECT_EQ(recorder_.texts()[1], QStringLiteral("An Error has occured - Nothing saved "));
    // The earlier KML must survive byte for byte.
    EXPECT_EQ(readAll(kml(QStringLiteral("Trip1"))), "the old document");
}

TEST_F(KmlWindowsTest, CourseOverGroundCommandAsksTheNameAndOffersTheViewer)
{
    // With no route, the command stops at "Please calculate a route" and never asks for a name.
    ExchangeCommands::ExportCourseOverGround(route_, settings_, QDate(2026, 12, 4));
    EXPECT_EQ(recorder_.texts(), QStringList{QStringLiteral("Please calculate a route")});
    EXPECT_TRUE(recorder_.inputs().empty());

    // CourseToSteer 45 shows in the first name as "CTS =  045": padded to three digits, after two
    // spaces.
    route_.Route = {leg(QStringLiteral("Start"), 50.75f, -1.25f), leg(QStringLiteral("End"), 50.8f, -1.1f)};
    route_.Route[0].CourseToSteer = 45;
    route_.CogPoints = {CogPoint{{50.75f, -1.25f}}, CogPoint{{50.77f, -1.2f}}, CogPoint{{50.8f, -1.1f}}};
    struct Case {
        const char* why;
        bool viewerStarts;
        QStringList after;  // messages after the question
    };
    // Paths in messages use the platform's native separators.
    const QString folder = QDir::toNativeSeparators(docs(QStringLiteral("Google Earth")));
    // When the viewer starts, nothing follows the question; when it does not, one more message
    // names the folder.
    const Case cases[] = {
        {"the viewer opens it", true, {}},
        {"no viewer", false,
         {QStringLiteral("No program is set up to show KML files. The file is in ") + folder + QLatin1Char('.')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        recorder_.clear();
        // The queued name equals the offered default, "COG " followed by the given date as "04 Dec
        // 2026". Yes asks for the viewer, and the viewer's answer decides which case runs.
        recorder_.queueInput(QStringLiteral("COG 04 Dec 2026"));
        recorder_.queueAnswer(Platform::MsgResult::Yes);
        recorder_.queueViewerAnswer(c.viewerStarts);
        ExchangeCommands::ExportCourseOverGround(route_, settings_, QDate(2026, 12, 4));
        ASSERT_EQ(recorder_.inputs().size(), size_t(1));
        EXPECT_EQ(recorder_.inputs()[0].defaultText, QStringLiteral("COG 04 Dec 2026"));
        EXPECT_EQ(recorder_.inputs()[0].title, QStringLiteral("Export Current Route to a KML File"));
        ASSERT_EQ(recorder_.viewerRequests().size(), size_t(1));
        EXPECT_EQ(recorder_.viewerRequests()[0].path, kml(QStringLiteral("COG 04 Dec 2026")));
        const QStringList texts = recorder_.texts();
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_EQ(texts[0], QStringLiteral("COG 04 Dec 2026.kml written to\r\n") + folder +
                                QStringLiteral("\r\n\r\nOpen it now?"));
        EXPECT_EQ(texts.mid(1), c.after);
    }
    EXPECT_TRUE(readAll(kml(QStringLiteral("COG 04 Dec 2026"))).contains("<name>Start CTS =  045 @ 5.0kn</name>"));

    recorder_.clear();
    // From the Google Earth folder, "../escape" would land in QuorvelFiles as escape.kml. It must
    // be refused, and that file must not exist.
    recorder_.queueInput(QStringLiteral("../escape"));
    ExchangeCommands::ExportCourseOverGround(route_, settings_, QDate(2026, 12, 4));
    EXPECT_EQ(recorder_.texts(), QStringList{QStringLiteral("The file name \"../escape\" names a folder; give a file name only.")});
    EXPECT_FALSE(QFile::exists(docs(QStringLiteral("escape.kml"))));
}
