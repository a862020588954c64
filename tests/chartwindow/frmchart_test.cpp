/*
 * Runs the chart window's load against a temporary program folder and checks the state it leaves
 * behind. Each SetUp builds a root with user and program folders and points the platform folder
 * lookups at it. It then writes a chart database with one calibrated chart and a white 800 x 1200
 * image for that chart. The window is built over the fixture's ProgramStateOwners, so the tests
 * read the configuration, time and view state it writes through the reference members. The tests
 * cover the load order, the area clock, when the view area is stored, a missing image, layer
 * switches reaching the configuration file, menus set from the configuration, and brightness.
 */
#include "support/gui_app.h"
#include "charts/chart_calibration.h"
#include "charts/chart_database.h"
#include "charts/overlay_pipeline.h"
#include "charts/ui/chart_viewer.h"
#include "chartwindow/frmchart.h"
#include "chartwindow/view_commands.h"
#include "chartwindow/program_state_owners.h"
#include "core/area_clock.h"
#include "core/config.h"
#include "core/folders.h"
#include "core/records.h"
#include "core/settings_state.h"
#include "platform/folders.h"
#include "platform/program_folder.h"
#include "platform/settings.h"
#include "routes/ui/route_commands.h"
#include "support/computer_zone.h"
#include "support/recorder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

void ensureApp()
{
    // Called first in every SetUp, before any widget, folder or database connection is made.
    TestSupport::GuiApp();
}

// A first run on a clean machine whose program folder holds the sample
// area "Sample Outline" with one calibrated chart N11-0 (800 x 1200 image).
class ChartWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApp();
        root_ = tmp_.path();
        // The five folders live under the temporary root; Program/Charts receives the database and
        // chart image that makeArea writes.
        for (const char* d : {"Documents", "Pictures", "AppData", "Program/Charts", "Program/TS"})
            QDir(root_).mkpath(QString::fromLatin1(d));
        // Every platform folder lookup now resolves under the temporary root; TearDown sets empty
        // values so no later test resolves into the removed directory.
        Platform::SetUserFoldersRoot(root_);
        Platform::SetProgramFolder(program());
        // Reset here and again in TearDown, so each test starts with the once-only report state
        // cleared.
        Platform::ResetReportOnce();
        // Config is a reference into owners_, so this clears the record the window will read and
        // write.
        Config = ConfigRecord{};
        // Must follow SetUserFoldersRoot so that the user folders are resolved under the temporary
        // root.
        owners_.settings.SetUpUserFolders();
        makeArea();
    }
    void TearDown() override
    {
        Platform::SetUserFoldersRoot({});
        Platform::SetProgramFolder({});
        Platform::ResetReportOnce();
    }
    QString program() const { return root_ + QStringLiteral("/Program"); }
    void makeArea()
    {
        const QString db = program() + QStringLiteral("/Charts/Sample Outline.l35");
        // CreateChartDatabase returns an optional error; an empty optional means the database file
        // was made.
        ASSERT_FALSE(ReadDataBases::CreateChartDatabase(db).has_value());
        {
            // A named connection, so that it can be removed by name once the inner block has
            // destroyed the query and the connection handle that still use it.
            QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("frmchart-fixture"));
            c.setDatabaseName(db);
            ASSERT_TRUE(c.open());
            QSqlQuery q(c);
            // The calibration places latitude 51 at pixel row 100 and 50 at row 1100, and
            // longitude -2 at column 50 and -1 at column 700. That gives 700 - 50 = 650 pixels per
            // degree of longitude, which the first test checks.
            ASSERT_TRUE(q.prepare(QStringLiteral(
                "INSERT INTO charts (iD, chartName, chartNumber, chartScale, rank, TSArea, issueDate, UpperLat, "
                "UpperPixels, LowerLat, LowerPixels, LeftLon, LeftPixels, rightLon, RightPixels) "
                "VALUES (1, 'Sample chart', 'N11-0', 75000, 1, 'Sample Outline', 2024.0101, 51, 100, 50, 1100, "
                "-2, 50, -1, 700)")));
            ASSERT_TRUE(q.exec());
            q.finish();
            c.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("frmchart-fixture"));
        // The image is large enough to hold the calibration pixels above; the load test checks its
        // 1200-row height through the viewer.
        QImage img(800, 1200, QImage::Format_RGB32);
        img.fill(Qt::white);
        ASSERT_TRUE(img.save(program() + QStringLiteral("/Charts/N11-0.l55"), "PNG"));
    }

    // Deleted with the fixture, taking every file the test wrote with it.
    QTemporaryDir tmp_;
    QString root_;
    // This test's program: the window it opens reads and writes these.
    ProgramStateOwners owners_;
    ConfigRecord& Config = owners_.settings.Config;
    SelectedTimeState& Time = owners_.time;
    ChartViewState& View = owners_.chartView;
    QString& DocumentsFolder = owners_.settings.DocumentsFolder;
};

}  // namespace

TEST_F(ChartWindowTest, LoadRunsItsStepsInOrderAndShowsTheChart)
{
    TestSupport::DialogRecorder dialogs;
    ProgramStateOwners& owners = owners_;
    // The window shares the fixture's owners, so whatever it changes can be read through Config,
    // Time and View.
    frmChart w(owners);
    w.Form_Load();

    // The exact order of the load's steps, so moving, adding or dropping any step makes the
    // comparison fail.
    const QStringList expected = {
        QStringLiteral("shared arrays"),   QStringLiteral("overlays on"),         QStringLiteral("HideMenusAtStart"),
        QStringLiteral("LoadConfiguration"), QStringLiteral("wind data"), QStringLiteral("window size"),     QStringLiteral("InstallPath"),
        QStringLiteral("selected time"),   QStringLiteral("ConfigureMenus"),      QStringLiteral("ConfigureHelpMenus"),
        QStringLiteral("AnimateMenusDisable"), QStringLiteral("LoadWaypoints"),  QStringLiteral("ReadAreaCharts"),
        QStringLiteral("ReadChartSettings"), QStringLiteral("ReadDiamonds"),    QStringLiteral("ListDiamondRefPorts"),
        QStringLiteral("CalculateRefPortTides"), QStringLiteral("LoadPortsFile"),
        QStringLiteral("LoadWrecks"),      QStringLiteral("ReadVesselTypes"),     QStringLiteral("LoadUserSites"),
        QStringLiteral("modes"),           QStringLiteral("Timer1Routine"),       QStringLiteral("clock timer"),
        QStringLiteral("UpdateCaption"),   QStringLiteral("chart image"),         QStringLiteral("UpdateStatusBar"),
        QStringLiteral("harmonic model"),  QStringLiteral("cursor"),              QStringLiteral("refresh")};
    EXPECT_EQ(w.LoadTrace(), expected);

    // A first run: the configuration is made with its defaults and read.
    EXPECT_TRUE(QFile::exists(CMQuorvel1::ConfigFilePath(owners_.settings.AppDataFolder)));
    EXPECT_EQ(Config.ChartName, QStringLiteral("Sample Outline"));
    // The route owner's first 25 points start with the hand-entered wind.
    EXPECT_FLOAT_EQ(owners.route.LegWinds[0].WindSpeed, 5.0f);
    EXPECT_FLOAT_EQ(owners.route.LegWinds[24].WindDirection, 290.0f);
    EXPECT_FLOAT_EQ(owners.route.LegWinds[25].WindSpeed, 0.0f);
    EXPECT_EQ(owners.area.CurrentChart.chartNumber, QStringLiteral("N11-0"));
    EXPECT_TRUE(View.OverlaysOn);
    // Mouse mode 3 is the mode the load leaves the route interaction in.
    EXPECT_EQ(w.routeInteraction().MouseMode, 3);
    EXPECT_TRUE(w.ChartDrawn());
    EXPECT_EQ(w.viewer()->imageHeight(), 1200);
    EXPECT_DOUBLE_EQ(w.viewer()->zoomPercent(), 50);  // nothing saved yet
    EXPECT_FALSE(w.thumbnail()->picture().isNull());
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuThumbShow"))->isChecked());
    EXPECT_EQ(w.clockTimer()->interval(), 1000);
    EXPECT_TRUE(w.clockTimer()->isActive());
    // 650 is the worked value from the fixture's calibration: 650 pixels across 1 degree of
    // longitude.
    EXPECT_DOUBLE_EQ(owners.area.PixelsPerLonDegree, 650.0);
    EXPECT_TRUE(w.statusPanel(2)->text().endsWith(QStringLiteral(" : N11-0")));
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Quorvel - Selected Time = ")));
    // The install path recorded is the temporary root, not its Program subfolder.
    EXPECT_EQ(Platform::ReadInstallPath(), root_);
    // The sample area has no diamonds, wrecks or port file yet: the loaders
    // say so, the load goes on.
    EXPECT_FALSE(dialogs.messages().empty());
}

// A first start on a computer nine hours ahead of UT, the area on UT-5: the
// selected date and time, today and the caption are the area's clock. The
// clock is read with the chart table, after the first reading of "now",
// and the load takes the date and the time again together.
TEST_F(ChartWindowTest, StartUpSelectsNowOnTheAreaClock)
{
    {
        // Adds a clock table to the fixture database, giving the area a clock 5 hours behind UT.
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("frmchart-clock"));
        c.setDatabaseName(program() + QStringLiteral("/Charts/Sample Outline.l35"));
        ASSERT_TRUE(c.open());
        QSqlQuery q(c);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE clock (HoursFromUT REAL, Name TEXT)")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO clock VALUES (-5, 'EST')")));
        q.finish();
        c.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("frmchart-clock"));
    TestSupport::ComputerZone tokyo("JST-9");
    // Confirms the computer clock is 9 hours ahead of UTC, so a result taken from the computer's
    // clock would differ from the area clock by 14 hours.
    ASSERT_EQ(QDateTime::currentDateTime().offsetFromUtc(), 9 * 3600);
    TestSupport::DialogRecorder dialogs;
    ProgramStateOwners& owners = owners_;
    frmChart w(owners);
    // The area's time is taken just before and just after the load, so it brackets the single
    // reading the load makes.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-5 * 3600);
    w.Form_Load();
    const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(-5 * 3600);

    EXPECT_EQ(owners.area.LoadedAreaClock, (AreaClock{-5, QStringLiteral("EST")}));
    bool matched = false;
    // If a minute turns over during the load, only one of the two bracket ends matches, so the
    // check passes when either does. For example, 14:30 gives a SelTime of 14 + 30/60 = 14.5.
    for (const QDateTime& shown : {before, after}) {
        const QDate d = shown.date();
        if (Time.SelYear != d.year() || Time.SelDayOfYear != d.dayOfYear() ||
            Time.SelTime != static_cast<float>(shown.time().hour() + shown.time().minute() / 60.0))
            continue;
        matched = true;
        EXPECT_EQ(Time.SelMonth, d.month());
        EXPECT_EQ(Time.SelDay, d.day());
        EXPECT_EQ(Time.TodayDayOfYear, d.dayOfYear());
        EXPECT_EQ(Time.TodayYear, d.year());
        EXPECT_FALSE(Time.UserTime);
        // Day and month appear without padding, followed by the area's offset as UT-5.
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Quorvel - Selected Time = %1  %2/%3/%4 UT-5  ")
                                       .arg(shown.time().toString(QStringLiteral("HH:mm")))
                                       .arg(d.day())
                                       .arg(d.month())
                                       .arg(d.year()));
    }
    EXPECT_TRUE(matched) << Time.SelYear << "/" << Time.SelDayOfYear << " " << Time.SelTime << ", area clock "
                         << before.toString(Qt::ISODate).toStdString();
}

// The repaint once wrote the view area to the settings on every scrolled
// frame; it is stored when the view settles and when the window closes.
TEST_F(ChartWindowTest, SavedViewIsRestoredAndStoredOnlyOnceTheViewSettles)
{
    // The saved view starts at x 100, y 200 and covers 8 x 12 pixels of the chart.
    Platform::SaveViewArea({100, 200, 8, 12});  // one side above 10: shown
    TestSupport::DialogRecorder dialogs;
    ProgramStateOwners& owners = owners_;
    frmChart w(owners);
    w.Form_Load();
    w.resize(1000, 700);
    w.show();
    QApplication::processEvents();
    const QRect a = w.viewer()->visibleArea();
    EXPECT_EQ(a.topLeft(), QPoint(100, 200));
    // Zoom goes above 1000% because so small a saved area is stretched to fill a 1000 x 700
    // window.
    EXPECT_GT(w.viewer()->zoomPercent(), 1000);

    // A scroll of several frames, each repainted: nothing is written.
    Platform::SaveViewArea({1, 2, 3, 4});
    for (const QPointF at : {QPointF(300, 500), QPointF(350, 550), QPointF(400, 600)}) {
        w.viewer()->centreOn(at);
        w.viewer()->repaint();
        EXPECT_EQ(*Platform::LoadViewArea(), (Platform::ViewArea{1, 2, 3, 4}));
    }
    // The scroll has only marked the view area as waiting to be stored.
    EXPECT_TRUE(w.ViewAreaStorePending());
    // At rest, the area the user sees.
    QTest::qWait(frmChart::kViewSettleMs + 200);
    const QRect settled = w.viewer()->visibleArea();
    EXPECT_EQ(*Platform::LoadViewArea(),
              (Platform::ViewArea{settled.left(), settled.top(), settled.width(), settled.height()}));
    EXPECT_FALSE(w.ViewAreaStorePending());

    // Closing stores a view that has not settled yet.
    w.viewer()->centreOn(QPointF(200, 300));
    ASSERT_TRUE(w.ViewAreaStorePending());
    const QRect last = w.viewer()->visibleArea();
    w.close();
    EXPECT_EQ(*Platform::LoadViewArea(), (Platform::ViewArea{last.left(), last.top(), last.width(), last.height()}));
}

TEST_F(ChartWindowTest, MissingChartImageLeavesAnEmptyViewerAndNoMessage)
{
    // Without the image file, the load finds the chart in the database but has no picture to show.
    QFile::remove(program() + QStringLiteral("/Charts/N11-0.l55"));
    TestSupport::DialogRecorder dialogs;
    ProgramStateOwners& owners = owners_;
    frmChart w(owners);
    w.Form_Load();
    EXPECT_FALSE(w.ChartDrawn());
    EXPECT_FALSE(w.viewer()->hasImage());
    // Messages may still appear, but none of them is an error code.
    for (const auto& m : dialogs.messages())
        EXPECT_FALSE(m.text.startsWith(QStringLiteral("error code"))) << m.text.toStdString();
    // The repaint stores no view until a chart has been shown.
    w.show();
    QApplication::processEvents();
    w.viewer()->repaint();
    // LoadViewArea gives an empty optional, because nothing has been stored at all.
    EXPECT_FALSE(Platform::LoadViewArea().has_value());
}

TEST_F(ChartWindowTest, LayerSwitchesPersistInTheConfigurationFile)
{
    TestSupport::DialogRecorder dialogs;
    ProgramStateOwners& owners = owners_;
    frmChart w(owners);
    w.Form_Load();
    // The configuration file once the clicks have settled (its write waits for them).
    auto fileConfig = [this] {
        owners_.settings.WriteQueuedConfigChanges();
        const auto rec = Records::ReadRecord(CMQuorvel1::ConfigFilePath(owners_.settings.AppDataFolder), kConfigRecordBytes, 1);
        EXPECT_TRUE(rec.has_value());
        return rec ? DecodeConfigRecord(*rec).value_or(ConfigRecord{}) : ConfigRecord{};
    };
    // One layer switch per entry: the trace name, the menu item to check, the command that toggles
    // the layer, and how to read the layer's state from a record.
    struct Case {
        const char* name;
        const char* item;
        std::function<void()> toggle;
        std::function<bool(const ConfigRecord&)> on;
    };
    const Case cases[] = {
        {"tidal streams", "mnuShowTidalStreams", [&] { ViewCommands::mnuShowTidalStreams_Click(w.viewWindow()); },
         [](const ConfigRecord& c) { return c.ShowStreams == 1.0f; }},
        {"tide heights", "mnushowTideHeights", [&] { ViewCommands::mnushowTideHeights_Click(w.viewWindow()); },
         [](const ConfigRecord& c) { return c.ShowTideHeights; }},
        {"waypoints", "mnuShowWaypoints", [&] { ViewCommands::mnuShowWaypoints_Click(w.viewWindow()); },
         [](const ConfigRecord& c) { return c.ShowWaypoints == 1.0f; }},
        {"chart boundaries", "mnuViewChartBoundaries", [&] { ViewCommands::mnuViewChartBoundaries_Click(w.viewWindow()); },
         [](const ConfigRecord& c) { return c.ShowChartBoundaries; }},
        {"vectors", "mnuViewVectors", [&] { ViewCommands::mnuViewVectors_Click(w.viewWindow()); },
         [](const ConfigRecord& c) { return c.ShowVectors; }},
        {"wrecks", "mnuViewWrecksShow", [&] { ViewCommands::ToggleWrecksLayer(w.viewWindow()); },
         [](const ConfigRecord& c) { return c.ShowWrecksLayer; }},
        {"AIS details", "mnuShowAISDetails", [&] { ViewCommands::mnuShowAISDetails_Click(w.viewWindow()); },
         [](const ConfigRecord& c) { return c.ShowAisDetails; }},
    };
    // Each switch is toggled twice. After the first toggle the state in memory, the file and the
    // menu tick must all have flipped; after the second the file must be back to its first value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool before = c.on(Config);
        c.toggle();
        EXPECT_EQ(c.on(Config), !before);
        EXPECT_EQ(c.on(fileConfig()), !before);
        EXPECT_EQ(w.menuItem(QString::fromLatin1(c.item))->isChecked(), !before);
        c.toggle();
        EXPECT_EQ(c.on(fileConfig()), before);
    }
    // Streams off writes exactly 0.0, on exactly 1.0.
    ViewCommands::mnuShowTidalStreams_Click(w.viewWindow());
    EXPECT_EQ(fileConfig().ShowStreams, 0.0f);
    ViewCommands::mnuShowTidalStreams_Click(w.viewWindow());
    EXPECT_EQ(fileConfig().ShowStreams, 1.0f);
    // The vectors switch sets the program state too.
    const bool v = View.ShowVectors;
    ViewCommands::mnuViewVectors_Click(w.viewWindow());
    EXPECT_EQ(View.ShowVectors, !v);

    // A dialog's change to the file is kept: the switch re-reads it first.
    ConfigRecord other = Config;
    other.Variation = -3.5f;
    ASSERT_FALSE(Records::WriteRecord(CMQuorvel1::ConfigFilePath(owners_.settings.AppDataFolder), kConfigRecordBytes, 1,
                                      EncodeConfigRecord(other)).has_value());
    ViewCommands::mnuViewChartBoundaries_Click(w.viewWindow());
    EXPECT_EQ(fileConfig().Variation, -3.5f);

    // The toolbar switch hides the panel and shows the small button.
    w.show();
    const bool bar = Config.ShowToolbar;
    ViewCommands::mnuShowToolBar_Click(w.viewWindow());
    EXPECT_EQ(fileConfig().ShowToolbar, !bar);
    EXPECT_EQ(w.toolbarPanel()->isVisible(), !bar);
    // The small button's visibility is the opposite of the toolbar panel's.
    EXPECT_EQ(w.findChild<QPushButton*>(QStringLiteral("cmdShowToolBar"))->isVisible(), bar);
}

TEST_F(ChartWindowTest, MenusFollowTheConfiguration)
{
    struct Case {
        const char* name;
        std::function<void(ConfigRecord&)> set;
        std::function<void(frmChart&)> check;
    };
    const Case cases[] = {
        {"GPS through the AIS receiver", [](ConfigRecord& c) { c.GpsThroughAis = true; },
         [](frmChart& w) { EXPECT_EQ(w.menuItem(QStringLiteral("mnuAIS"))->text(), QStringLiteral("AIS/GPS")); }},
        {"no tidal streams",
         [](ConfigRecord& c) {
             c.UseTides = false;
             c.ShowVectors = true;
         },
         [](frmChart& w) {
             EXPECT_FALSE(w.menuItem(QStringLiteral("mnuShowTidalStreams"))->isVisible());
             EXPECT_FALSE(w.owners().chartView.ShowVectors);
             // With tides off, the streams item is hidden and the vectors state is cleared, while
             // the vectors menu item still follows the configuration and stays checked.
             EXPECT_TRUE(w.menuItem(QStringLiteral("mnuViewVectors"))->isChecked());
         }},
        {"wrecks off, obstructions on",
         [](ConfigRecord& c) {
             c.ShowWrecksLayer = false;
             c.ShowObstructionsLayer = true;
         },
         [](frmChart& w) { EXPECT_TRUE(w.menuItem(QStringLiteral("mnuViewWrecksShow"))->isChecked()); }},
        {"streams value other than 1.0", [](ConfigRecord& c) { c.ShowStreams = 0.5f; },
         [](frmChart& w) { EXPECT_FALSE(w.menuItem(QStringLiteral("mnuShowTidalStreams"))->isChecked()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::DialogRecorder dialogs;
        // Write the configuration the load will read.
        Config = DefaultConfig(ConfigRecord{}, program(), DocumentsFolder);
        c.set(Config);
        ASSERT_TRUE(CMQuorvel1::SaveConfiguration(owners_.settings.AppDataFolder, owners_.settings.Config));
        ProgramStateOwners& owners = owners_;
        // Each case gets a new window over the same owners, so nothing from the previous case's
        // window carries over.
        frmChart w(owners);
        w.Form_Load();
        c.check(w);
        // AIS commands wait for an open port.
        EXPECT_FALSE(w.menuItem(QStringLiteral("mnuShowAISDetails"))->isEnabled());
    }
}

TEST_F(ChartWindowTest, BrightnessStepsAndThumbnailSwitch)
{
    TestSupport::DialogRecorder dialogs;
    ProgramStateOwners& owners = owners_;
    frmChart w(owners);
    w.Form_Load();
    for (int i = 0; i < 10; ++i)
        ViewCommands::mnuViewNight_Click(w.viewWindow());
    // Each night step lowers the level by 10, so nine steps go from 100 to 10, and the tenth click
    // leaves it at 10.
    EXPECT_EQ(w.BrightnessLevel(), 10);  // nine steps from 100
    ViewCommands::mnuIncreaseIntensity_Click(w.viewWindow());
    EXPECT_EQ(w.BrightnessLevel(), 20);
    ViewCommands::mnuViewNormal_Click(w.viewWindow());
    EXPECT_EQ(w.BrightnessLevel(), 100);

    w.show();
    // Two thumbnail switches must return both the thumbnail's visibility and the menu tick to
    // where they started.
    const bool shown = w.thumbnail()->isVisible();
    const bool checked = w.menuItem(QStringLiteral("mnuThumbShow"))->isChecked();
    ViewCommands::mnuThumbShow_Click(w.viewWindow());
    EXPECT_NE(w.thumbnail()->isVisible(), shown);
    ViewCommands::mnuThumbShow_Click(w.viewWindow());
    EXPECT_EQ(w.thumbnail()->isVisible(), shown);
    EXPECT_EQ(w.menuItem(QStringLiteral("mnuThumbShow"))->isChecked(), checked);
}
