// The course-over-ground windows driven as the navigator drives them,
// offscreen, on the sample area's streams: the leg set-up and its
// calculation, the drift, the dive-boat calculator and the two exports.
#include "ais/instrument_readings.h"
#include "charts/sea_area_state.h"
#include "core/chart_view_state.h"
#include "core/config.h"
#include "core/position_text.h"
#include "core/route_state.h"
#include "core/settings_state.h"
#include "exchange/gpx_waypoint_file.h"
#include "passage/ui/course_commands.h"
#include "passage/ui/frmcalccog.h"
#include "passage/ui/frmcalcmob.h"
#include "passage/ui/frmcogexport.h"
#include "passage/ui/frmcogtowayexport.h"
#include "passage/ui/frmdiverroute.h"
#include "passage/ui/frmresults.h"
#include "routes/route_editing.h"
#include "streams/program_streams.h"
#include "streams/selected_time.h"
#include "streams/stream_fixtures.h"
#include "streams/tidal_model.h"
#include "support/gpx_references.h"
#include "support/chart_shell_double.h"
#include "support/gui_app.h"
#include "support/modal.h"
#include "support/recorder.h"
#include "support/reference_tools.h"
#include "support/widget_places.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

using TestSupport::WhenModal;

namespace {

// Gives each test the sample area's streams, a config, a clock set to 10:30 on 5 June 2026 and a
// temporary folder. These are the same state objects the windows are built on.
class CourseWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The windows need a GUI application before any of them is made.
        TestSupport::GuiApp();
        area_ = std::make_unique<StreamFixtures::SampleAreaStreams>();
        if (!area_->ok())
            QUORVEL_REFERENCE_MISSING("the sample area", "data/ of the repository");
        settings_.Config = ConfigRecord{};
        // A 5-minute interval and a 1 nm error circle; the point counts and duration limit below
        // follow from them.
        settings_.Config.CalcInterval = 5;
        settings_.Config.ErrorCircle = 1;
        settings_.Config.BoatSpeed = 5.5f;
        // Waypoint files and exports go under the temporary folder, so no test sees another's
        // files.
        settings_.Config.WaypointFolder = dir_.path() + QLatin1Char('/');
        settings_.DocumentsFolder = dir_.path();
        // Reset here and in TearDown, so GPS switches set by one test cannot carry into the next.
        running_ = InstrumentReadings{};
        time_.SelDayOfYear = 156;
        time_.SelYear = 2026;
        time_.UserTime = true;
        time_.SelTime = 10.5f;
        // The model is loaded from the same diamonds the fixture holds.
        Streams::LoadAreaDiamonds(model_, area_->diamonds(), settings_.Config);
        // The middle diamond, so a short route from it stays among the area's streams.
        const Streams::Diamond& d = area_->diamonds()[area_->diamonds().size() / 2];
        lat_ = d.lat;
        lon_ = d.Lon;
        // The windows report leg items and animation offers to this chart double, which the tests
        // read.
        services_.chart = &chart_;
    }
    void TearDown() override { running_ = InstrumentReadings{}; }

    // A route of `points` points from the middle diamond: 2.5 nm on a
    // bearing of 359.6° to the second, at 5 kn.
    void MakeRoute(int points)
    {
        QVector<RouteLeg> pts;
        // 359.6° is just west of north, so the window shows the bearing rounded to 360.
        const double b = 359.6 * M_PI / 180;
        for (int i = 0; i < points; ++i) {
            RouteLeg p;
            // 2.5 nm per point northward, divided by 60 to give degrees of latitude.
            p.Start.lat = lat_ + float(i * 2.5 * std::cos(b) / 60);
            // The eastward part, divided by cos(latitude) to give degrees of longitude.
            p.Start.lon = lon_ + float(i * 2.5 * std::sin(b) / 60 / std::cos(lat_ * M_PI / 180));
            p.Speed = 5;
            p.StartName = QStringLiteral("P%1").arg(i + 1);
            pts << p;
        }
        // Works for 0 points as well: an empty list is accepted as a route.
        ASSERT_TRUE(RouteEditing::ReplaceRoute(route_, chartView_, pts));
    }

    // Holds every file a test writes.
    QTemporaryDir dir_;
    std::unique_ptr<StreamFixtures::SampleAreaStreams> area_;
    float lat_ = 0, lon_ = 0;
    // The chart the windows show their results on.
    TestSupport::ChartShellDouble chart_;
    PassageWindows::Services services_;
    SettingsState settings_;
    // The area's diamonds and their streams.
    TidalModelState model_;
    // The instruments' GPS fix and switch the windows read.
    InstrumentReadings running_;
    // The chart view whose marked point the calculators set.
    ChartViewState chartView_;
    // The route and calculation results the windows read and write.
    RouteState route_;
    SelectedTimeState time_;
    SeaAreaState seaArea_;  // the area whose clock the present time is read on
};

// Selects all and deletes before typing, so the new text replaces the old. keyClicks goes through
// the box's own input checks, which drop refused characters: "1a.5" arrives as "1.5".
void TypeInto(QLineEdit* e, const QString& text)
{
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, text);
}

}  // namespace

TEST_F(CourseWindowsTest, LegSetUpOnRoutesOfNoneOneAndTwoPoints)
{
    // The same route_ is replaced each pass, so each window sees 0, 1 or 2 points.
    for (int points : {0, 1, 2}) {
        SCOPED_TRACE(points);
        MakeRoute(points);
        frmCalcCOG w(route_, settings_, model_, running_, chartView_, time_);
        // The speed box starts from the config's 5.5, not from the route's 5.
        EXPECT_EQ(w.Txtboatspeed->text(), QStringLiteral("5.5"));
        EXPECT_EQ(w.txtstartlat->text().isEmpty(), points < 1);
        EXPECT_EQ(w.txtdestlat->text().isEmpty(), points < 2);
        EXPECT_EQ(w.txtBearing->text(), points == 2 ? QStringLiteral("360") : QString());
        // 2.5 nm at 5 kn is 0.5 h, shown as 00:30. Without a destination both boxes stay empty.
        EXPECT_EQ(w.txtDuration->text(), points == 2 ? QStringLiteral("00:30") : QString());
        EXPECT_FALSE(w.CmdDesttogps->isEnabled()) << "no upload handed";
    }
}

TEST_F(CourseWindowsTest, CopyDestToGpsHandsTheDestinationTexts)
{
    TestSupport::DialogRecorder dialogs;
    MakeRoute(2);
    running_.GpsEnabled = true;
    frmCalcCOG w(route_, settings_, model_, running_, chartView_, time_);
    QWidget* opener = nullptr;
    std::function<std::pair<QString, QString>()> destination;
    EXPECT_FALSE(w.CmdDesttogps->isEnabled()) << "present, disabled until an upload is handed";
    // The window enables the button when shown with an upload action. The action gets the window
    // as opener and a function that reads the destination.
    w.setUploadAction([&](QWidget* o, std::function<std::pair<QString, QString>()> d) {
        opener = o;
        destination = std::move(d);
    });
    w.show();
    ASSERT_TRUE(w.CmdDesttogps->isEnabled());
    // The next confirmation box is answered No, so no function is handed over.
    dialogs.queueAnswer(Platform::MsgResult::No);
    QTest::mouseClick(w.CmdDesttogps, Qt::LeftButton);
    EXPECT_FALSE(destination) << "No uploads nothing";
    dialogs.queueAnswer(Platform::MsgResult::Yes);
    QTest::mouseClick(w.CmdDesttogps, Qt::LeftButton);
    ASSERT_TRUE(destination);
    EXPECT_EQ(opener, &w);
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Upload destination to GPS?"));
    // The texts as the boxes hold them when the upload reads them.
    TypeInto(w.txtdestlat, QStringLiteral("50.45.12n"));
    TypeInto(w.txtdestlon, QStringLiteral("001.02.03w"));
    EXPECT_EQ(destination(), std::make_pair(QStringLiteral("50.45.12N"), QStringLiteral("001.02.03W")));

    // Without a fix the GPS gives no start (the boxes still read "No data").
    dialogs.clear();
    const QString start = w.txtstartlat->text();
    // Without a valid position: one "No GPS fix" box, and the start box keeps its text.
    QTest::mouseClick(w.Cmdgpstostart, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("No GPS fix")});
    EXPECT_EQ(w.txtstartlat->text(), start);
    // 50.5 N is 50°30', so the box shows 50.30.00N, and the route's first point is renamed "GPS
    // Position".
    running_.GpsFixValid = true;
    running_.GpsFix = {50.5f, -1.25f};
    QTest::mouseClick(w.Cmdgpstostart, Qt::LeftButton);
    EXPECT_EQ(w.txtstartlat->text(), QStringLiteral("50.30.00N"));
    EXPECT_EQ(route_.Route[0].StartName, QStringLiteral("GPS Position"));
    EXPECT_FLOAT_EQ(route_.Route[0].Start.lon, -1.25f);
}

TEST_F(CourseWindowsTest, EnterWindWaitsForTheWindWindow)
{
    MakeRoute(2);
    frmCalcCOG w(route_, settings_, model_, running_, chartView_, time_);
    // Disabled until a wind action is handed over.
    EXPECT_FALSE(w.Wind->isEnabled());
    // The wind window estimates 6.3 kn for this heading: it stays.
    w.setWindAction([](frmCalcCOG& leg) { leg.Txtboatspeed->setText(QStringLiteral("6.3")); });
    ASSERT_TRUE(w.Wind->isEnabled());
    w.Wind->click();
    EXPECT_EQ(w.Txtboatspeed->text(), QStringLiteral("6.3"));
    // The polars set the legs' speeds instead: the first leg's is taken.
    w.setWindAction([this](frmCalcCOG&) { route_.Route[0].Speed = 7.5f; });
    w.Wind->click();
    EXPECT_EQ(w.Txtboatspeed->text(), QStringLiteral("7.5"));
    EXPECT_EQ(w.txtDuration->text(), QStringLiteral("00:20"));
}

TEST_F(CourseWindowsTest, WaypointFileStartAndDestination)
{
    TestSupport::DialogRecorder dialogs;
    // Names are padded to a fixed field of 20 characters.
    QVector<GPXWaypoint> pts(2, GPXBits::NewWaypointRecord());
    pts[0].Pos = {lat_, lon_};
    pts[0].Name = GPXBits::FixedField(QStringLiteral("Alpha"), 20);
    pts[1].Pos = {lat_ + 0.05f, lon_ + 0.05f};
    pts[1].Name = GPXBits::FixedField(QStringLiteral("Bravo"), 20);
    // Written into the waypoint folder from SetUp, where the window's file list finds it as its
    // only file.
    ASSERT_FALSE(GPXBits::WriteGPXWaypoints(dir_.filePath(QStringLiteral("marks.gpx")), pts));
    frmCalcCOG w(route_, settings_, model_, running_, chartView_, time_);
    w.setServices(services_);
    w.show();
    w.chkShowWaypoints->click();
    ASSERT_EQ(w.fillist->count(), 1);
    w.fillist->setCurrentRow(0);
    // Called directly to load the selected file's waypoints into the lower list.
    w.fillist_Click();
    ASSERT_EQ(w.waylist->count(), 2);
    // The destination first: no route point is made from nothing.
    w.waylist->setCurrentRow(1);
    QTest::mouseClick(w.cmdcopytodest, Qt::LeftButton);
    EXPECT_EQ(w.txtdestlat->text(), CMQuorvel1::LatitudeToText(lat_ + 0.05f));
    EXPECT_FLOAT_EQ(route_.CurrentLeg.LastGood.lat, lat_ + 0.05f);
    // A destination on its own is held in CurrentLeg; no route point is made until there is a
    // start.
    EXPECT_TRUE(route_.Route.isEmpty());
    w.waylist->setCurrentRow(0);
    QTest::mouseClick(w.cmdcopytostart, Qt::LeftButton);
    EXPECT_EQ(w.txtstartlon->text(), CMQuorvel1::LongitudeToText(lon_));
    // With both ends set, the bearing and duration are computed.
    EXPECT_FALSE(w.txtBearing->text().isEmpty());
    EXPECT_FALSE(w.txtDuration->text().isEmpty());

    // Calculate puts the typed leg into the route's first two points.
    TypeInto(w.txtBearing, QStringLiteral("045"));
    TypeInto(w.txtDuration, QStringLiteral("1:30"));
    bool shown = false;
    // Catches the results window when it opens modally and closes it, so the click below can
    // return.
    WhenModal<frmresults>([&](frmresults& r) {
        shown = true;
        r.close();
    });
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    EXPECT_TRUE(shown);
    ASSERT_EQ(route_.Route.size(), 2);
    // The destination point holds the latitude read back from its text, rounded to whole seconds,
    // not the waypoint's exact float.
    EXPECT_FLOAT_EQ(route_.Route[1].Start.lat,
                    *CMQuorvel1::ParseLatitude(CMQuorvel1::LatitudeToText(lat_ + 0.05f)).value);
    // 1:30 at a 5-minute interval is 18 steps, plus the start point, which makes 19.
    EXPECT_EQ(route_.CogPoints.size(), 19);
    EXPECT_EQ(route_.RouteResults.size(), 7);
    EXPECT_EQ(route_.Shown().kind, ShownCalculation::CourseOverGround);
    EXPECT_EQ(chart_.legItems.size(), 7);
    // The typed 045 is steered as a true course, at the speed box's 5.5 kt.
    EXPECT_EQ(chart_.legItems[2], QStringLiteral("Steer 045°T Time taken=01Hrs 30Min  at 5.5 kt."));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

TEST_F(CourseWindowsTest, RefusedCalculationsChangeNothing)
{
    TestSupport::DialogRecorder dialogs;
    MakeRoute(2);
    // A marker result, so any change made by a refused calculation would show.
    route_.RouteResults = QStringList{QStringLiteral("earlier")};
    const QVector<CogPoint> cog = route_.CogPoints;
    frmCalcCOG w(route_, settings_, model_, running_, chartView_, time_);
    w.show();
    struct Case {
        const char *lat, *duration, *heading, *speed, *message;
    };
    const Case cases[] = {
        {"", "1:00", "045", "5", "Error in start and destination coordinates"},
        {"50.00.00N", "1:00", "045", "", "Enter boat speed"},
        {"50.00.00N", "84:00", "045", "5", "Duration too long: at most 83:20 at this calculation interval"},
        {"50.00.00N", "1:", "045", "5", "Duration entry ambiguous"},
        {"50.00.00N", "1:00", "361", "5", "Direction not set"},
    };
    for (const Case& c : cases) {
        dialogs.clear();
        TypeInto(w.txtstartlat, QString::fromLatin1(c.lat));
        TypeInto(w.txtDuration, QString::fromLatin1(c.duration));
        TypeInto(w.txtBearing, QString::fromLatin1(c.heading));
        TypeInto(w.Txtboatspeed, QString::fromLatin1(c.speed));
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        // Each refusal raises exactly its one message and leaves the earlier results, the track
        // and the window as they were.
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(route_.RouteResults, QStringList{QStringLiteral("earlier")});
        EXPECT_EQ(route_.CogPoints, cog);
        EXPECT_TRUE(w.isVisible());
    }
}

TEST_F(CourseWindowsTest, WindOptionsAndWaypointListHeights)
{
    TestSupport::DialogRecorder dialogs;
    settings_.Config.ShowWindOverRoute = true;
    frmCalcCOG w(route_, settings_, model_, running_, chartView_, time_);
    w.show();
    // The box opens as the config stands, and clicking it writes the config back.
    EXPECT_TRUE(w.chkWindOptions->isChecked()) << "opens as the switch stands";
    w.chkWindOptions->click();
    EXPECT_FALSE(settings_.Config.ShowWindOverRoute);
    // Lets the window lay out and shrink to fit, so its height shows which panels are open.
    auto height = [&w] {
        QApplication::processEvents();
        w.adjustSize();
        return w.height();
    };
    const int neither = height();
    w.chkWindOptions->click();
    EXPECT_TRUE(settings_.Config.ShowWindOverRoute);
    const int wind = height();
    w.chkShowWaypoints->click();
    const int both = height();
    w.chkWindOptions->click();
    const int waypoints = height();
    // Each panel adds height on its own, and both together are the tallest.
    EXPECT_LT(neither, wind);
    EXPECT_LT(wind, both);
    EXPECT_LT(waypoints, both);
    EXPECT_LT(neither, waypoints);
}

TEST_F(CourseWindowsTest, DriftDefaultsAndTheGpsStart)
{
    TestSupport::DialogRecorder dialogs;
    MakeRoute(1);
    running_.GpsEnabled = true;
    frmCalcMOB w(route_, settings_, model_, running_, chartView_, time_);
    w.setServices(services_);
    w.show();
    // The drift opens with 6 hours and a boat speed of 0.0, a pure drift.
    EXPECT_EQ(w.txtDuration->text(), QStringLiteral("6"));
    EXPECT_EQ(w.Txtboatspeed->text(), QStringLiteral("0.0"));
    EXPECT_EQ(w.txtstartlat->text(), CMQuorvel1::LatitudeToText(lat_));
    QTest::mouseClick(w.Cmdgpstostart, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("No GPS fix")});
    EXPECT_EQ(w.txtstartlat->text(), CMQuorvel1::LatitudeToText(lat_)) << "the start stays";
    // The letter is dropped by the box's input checks.
    TypeInto(w.txtDuration, QStringLiteral("1a.5"));
    EXPECT_EQ(w.txtDuration->text(), QStringLiteral("1.5"));
    TypeInto(w.txtDuration, QStringLiteral("6"));
    dialogs.clear();
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
    // 6 h at a 5-minute interval is 72 steps, plus the start point, which makes 73.
    ASSERT_EQ(route_.CogPoints.size(), 73);
    // The chart's marked point moves to where the drift ends.
    EXPECT_FLOAT_EQ(chartView_.Mark.lat, route_.CogPoints.last().Pos.lat);
    EXPECT_EQ(route_.Shown().kind, ShownCalculation::CourseOverGround);
    EXPECT_EQ(chart_.animationOffers, 1);
}

TEST_F(CourseWindowsTest, DiveBoatLegsDivesAndTheTrip)
{
    TestSupport::DialogRecorder dialogs;
    MakeRoute(3);
    frmDiverRoute w(route_, settings_, model_, time_, seaArea_);
    w.setServices(services_);
    w.show();
    // Three points make two legs of five list rows each, so row / 5 gives the leg.
    ASSERT_EQ(w.List1->count(), 10);
    for (int row : {0, 4, 5, 9}) {
        w.List1->setCurrentRow(row);
        EXPECT_EQ(w.SelectedLeg, row / 5) << row;
    }
    w.List1->setCurrentRow(2);
    struct Dive {
        const char* typed;
        int stored;  // below 0: refused
    };
    // Half minutes round to the even minute (45.5 → 46, 44.5 → 44). A negative time is refused and
    // leaves the stored 44.
    for (const Dive& d : {Dive{"45.5", 46}, Dive{"44.5", 44}, Dive{"-10", -1}}) {
        dialogs.clear();
        w.List1->setCurrentRow(2);
        TypeInto(w.txtDiveTime, QString::fromLatin1(d.typed));
        QTest::mouseClick(w.cmdmodify, Qt::LeftButton);
        if (d.stored < 0)
            EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Dive time must be 0 to 1440 minutes")});
        else
            EXPECT_EQ(route_.Route[0].DiveStop, d.stored);
    }
    EXPECT_EQ(route_.Route[0].DiveStop, 44);
    // Row 3 of leg 1's block shows its dive time.
    EXPECT_EQ(w.List1->item(3)->text(), QStringLiteral("Dive Time : 44 (Minutes)"));
    TypeInto(w.rtedeptime, QStringLiteral("08:30"));
    dialogs.clear();
    const qsizetype history = route_.CalcHistory.size();
    bool shown = false;
    WhenModal<frmresults>([&](frmresults& r) {
        shown = true;
        r.close();
    });
    QTest::mouseClick(w.Cmdrteok, Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
    // A trip calculation adds five lines to the history.
    EXPECT_EQ(route_.CalcHistory.size(), history + 5);
    // Leg 1 is 2.5 nm at 5 kn: 08:30 plus 30 min gives 09:00.
    EXPECT_EQ(route_.RouteResults[11], QStringLiteral("Starting at 08:30 arriving at 09:00"));
    // Arrival at 09:00 plus the 44-minute dive gives a departure at 09:44.
    EXPECT_EQ(route_.RouteResults[13], QStringLiteral("Departing at 09:44"));
    EXPECT_EQ(chart_.legItems.size(), 3 + 16);
    // The selected time follows the typed departure, 08:30 = 8.5 h.
    EXPECT_FLOAT_EQ(time_.SelTime, 8.5f);
}

TEST_F(CourseWindowsTest, TextExportListsAndWrites)
{
    TestSupport::DialogRecorder dialogs;
    // Two track points: the start and one after it.
    route_.CogPoints = {CogPoint{{50, -1}, 9, 156, 2026}, CogPoint{{50.1f, -1.1f}, 9.1f, 156, 2026}};
    {
        frmCOGexport w(route_, settings_);
        // The start is not listed. 50.1 N and 1.1 W are 50°06' and 1°06', numbered "0001".
        EXPECT_EQ(w.lstCOG->count(), 1) << "the one point written is listed";
        EXPECT_EQ(w.lstCOG->item(0)->text(), QStringLiteral("50.06.00N,001.06.00W,\"0001\""));
        EXPECT_EQ(w.lblSaveTo->text(), QStringLiteral("Selected Export File Name = QuorvelCOG.txt"));
        // A path in a folder that does not exist, so the write fails. The window stays open with a
        // rejected result.
        dialogs.queueFile(dir_.filePath(QStringLiteral("missing/x.txt")));
        QTest::mouseClick(w.cmdSelect, Qt::LeftButton);
        w.show();
        QTest::mouseClick(w.cmdSaveAsRoute, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Disk Error - file not written")});
        EXPECT_TRUE(w.isVisible()) << "the window stays";
        EXPECT_EQ(w.result(), QDialog::Rejected);
    }
    dialogs.clear();
    frmCOGexport w(route_, settings_);
    w.show();
    QTest::mouseClick(w.cmdSaveAsRoute, Qt::LeftButton);
    // With no file chosen, the export goes to the documents folder under QuorvelFiles/Tracks with
    // its default name.
    const QString path = dir_.filePath(QStringLiteral("QuorvelFiles/Tracks/QuorvelCOG.txt"));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("File Exported to \r\n") + path});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("0001, 50.06.00N, 001.06.00W\r\n"));
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

// A drift that came ashore: the text export's last line and the waypoint
// export's last waypoint say when and where.
TEST_F(CourseWindowsTest, TheExportWindowsSayADriftCameAshore)
{
    TestSupport::DialogRecorder dialogs;
    route_.CogPoints = {CogPoint{{50, -1}, 9, 156, 2026}, CogPoint{{50.1f, -1.1f}, 9.1f, 156, 2026},
                        CogPoint{{50.15f, -1.15f}, 9.25f, 156, 2026}};
    // The last track point is also the point where the drift came ashore.
    route_.CogAshore = route_.CogPoints.last();
    {
        frmCOGexport w(route_, settings_);
        w.show();
        QTest::mouseClick(w.cmdSaveAsRoute, Qt::LeftButton);
        QFile f(dir_.filePath(QStringLiteral("QuorvelFiles/Tracks/QuorvelCOG.txt")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // 9.25 h is 09:15. The date is written day/month/year, and the final position is repeated.
        EXPECT_TRUE(f.readAll().endsWith("0002, 50.09.00N, 001.09.00W\r\n"
                                          "Came ashore at 09:15 on 5/6/2026 at 50.09.00N , 001.09.00W\r\n"));
    }
    frmCOGToWayExport w(route_, settings_);
    w.show();
    const QString gpx = w.txtgpx->toPlainText();
    // The GPX names the last waypoint ASHORE with a two-digit year, in place of ENDWAYPT.
    EXPECT_TRUE(gpx.contains(QStringLiteral("<name>ASHORE 09:15 5/6/26</name>"))) << gpx.toStdString();
    EXPECT_FALSE(gpx.contains(QStringLiteral("ENDWAYPT")));
}

TEST_F(CourseWindowsTest, WaypointExportViewsAndSaves)
{
    TestSupport::DialogRecorder dialogs;
    // Eleven points: a start and ten after it, stepping 0.01 degrees each.
    route_.CogPoints.resize(11);
    for (int i = 0; i <= 10; ++i)
        route_.CogPoints[i] = CogPoint{{lat_ + i * 0.01f, lon_ + i * 0.01f}, 9, 156, 2026};
    frmCOGToWayExport w(route_, settings_);
    w.show();
    EXPECT_TRUE(w.chkAsGPX->isChecked());
    // The list's five waypoints after its start: the file leaves STARTWPT out.
    EXPECT_EQ(w.txtgpx->toPlainText().count(QStringLiteral("<wpt ")), 5);
    EXPECT_FALSE(w.txtgpx->toPlainText().contains(QStringLiteral("STARTWPT")));
    EXPECT_TRUE(w.txtResults->toPlainText().contains(QStringLiteral("STARTWPT"))) << "the list keeps it";
    // Cancelled: "No file name", and the window stays with its edits.
    QTest::mouseClick(w.cmdExit, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("No file name")});
    EXPECT_TRUE(w.isVisible());
    // An edit that breaks the XML is refused, naming its line.
    dialogs.clear();
    const QString good = w.txtgpx->toPlainText();
    // Dropping the closing tag makes the XML unreadable. The save is refused, the message names a
    // line and no file is written.
    w.txtgpx->setPlainText(QString(good).replace(QStringLiteral("</gpx>"), QString()));
    dialogs.queueFile(dir_.filePath(QStringLiteral("trip.txt")));
    QTest::mouseClick(w.cmdExit, Qt::LeftButton);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].startsWith(QStringLiteral("The GPX text is not well-formed"))) << dialogs.texts()[0].toStdString();
    EXPECT_TRUE(dialogs.texts()[0].contains(QStringLiteral("line ")));
    EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("trip.gpx"))));
    // Restored and saved: trip.txt becomes trip.gpx, which gpsbabel reads.
    dialogs.clear();
    w.txtgpx->setPlainText(good);
    // The chosen "trip.txt" is saved as "trip.gpx".
    dialogs.queueFile(dir_.filePath(QStringLiteral("trip.txt")));
    QTest::mouseClick(w.cmdExit, Qt::LeftButton);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
    const QString saved = dir_.filePath(QStringLiteral("trip.gpx"));
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // xmllint and gpsbabel are outside tools, and their absence is reported through
    // QUORVEL_REFERENCE_MISSING.
    if (GpxReferences::Gpsbabel().isEmpty())
        QUORVEL_REFERENCE_MISSING("gpsbabel", "gpsbabel");
    if (GpxReferences::Xmllint().isEmpty())
        QUORVEL_REFERENCE_MISSING("xmllint", "libxml2-utils");
    EXPECT_EQ(GpxReferences::XmllintComplaint(saved), QString());
    const auto read = GpxReferences::GpsbabelPoints(saved);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 5u);
    // gpsbabel reads the first exported point as WAY00001 at track point 1 and the last as
    // ENDWAYPT at track point 10.
    EXPECT_EQ(read->front().name, QStringLiteral("WAY00001"));
    EXPECT_NEAR(read->front().lat, route_.CogPoints[1].Pos.lat, 1e-4);
    EXPECT_NEAR(read->front().lon, route_.CogPoints[1].Pos.lon, 1e-4);
    EXPECT_EQ(read->back().name, QStringLiteral("ENDWAYPT"));
    EXPECT_NEAR(read->back().lat, route_.CogPoints[10].Pos.lat, 1e-4);
    EXPECT_NEAR(read->back().lon, route_.CogPoints[10].Pos.lon, 1e-4);
}

TEST(CourseMenuStates, TheDiveBoatCalculatorWantsALeg)
{
    RouteState route;
    for (int points : {0, 1, 2}) {
        // Only the number of points matters here, so default points are enough.
        route.Route.resize(points);
        const MenuStates s = CourseCommands::CourseMenuStates(route);
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ(s[0].name, QStringLiteral("mnuCalcDiveRoute"));
        // The dive-boat calculator is enabled from two points, which is the first route with a
        // leg.
        EXPECT_EQ(s[0].enabled, points >= 2) << points;
    }
}

// Accept folded the leg editor away and the hour and minute lists grew
// into its room, under the pointer: the next click set the departure
// minute. Opening and folding the editor moves no control.
TEST_F(CourseWindowsTest, TheDiveBoatLegEditorComesAndGoesWithoutMovingAControl)
{
    TestSupport::DialogRecorder dialogs;
    MakeRoute(3);
    frmDiverRoute w(route_, settings_, model_, time_, seaArea_);
    w.setServices(services_);
    w.show();
    QCoreApplication::processEvents();
    // Positions of every shown widget with the editor folded, to compare against after it opens
    // and closes.
    const TestSupport::WidgetPlaces opened = TestSupport::ShownPlaces(w);

    // Row 3 lies in leg 1's block and opens the leg editor.
    w.List1->setCurrentRow(3);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.frmModifyRoute->isVisible());
    const TestSupport::WidgetPlaces open = TestSupport::ShownPlaces(w);
    QStringList moved = TestSupport::MovedBetween(opened, open);
    EXPECT_TRUE(moved.isEmpty()) << "on selecting a leg: " << moved.join('\n').toStdString();

    TypeInto(w.txtDiveTime, QStringLiteral("30"));
    QTest::mouseClick(w.cmdmodify, Qt::LeftButton);
    QCoreApplication::processEvents();
    // Accept stores the 30 minutes and folds the editor away again.
    EXPECT_EQ(route_.Route[0].DiveStop, 30);
    EXPECT_FALSE(w.frmModifyRoute->isVisible());
    moved = TestSupport::MovedBetween(open, TestSupport::ShownPlaces(w));
    EXPECT_TRUE(moved.isEmpty()) << "on Accept: " << moved.join('\n').toStdString();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}
