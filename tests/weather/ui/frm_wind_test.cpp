// "Wind Calculation" driven as a user would: from the chart menu, from a
// window that takes the estimate back, and from the route calculator.
#include "ais/instrument_readings.h"
#include "weather/ui/frm_wind.h"

#include "core/chart_view_state.h"
#include "core/config.h"
#include "core/folders.h"
#include "core/route_records.h"
#include "charts/sea_area_state.h"
#include "core/route_state.h"
#include "core/settings_state.h"
#include "streams/selected_time.h"
#include "streams/tidal_model.h"
#include "passage/ui/frmcalcroute.h"
#include "polars/polar_database.h"
#include "support/gui_app.h"
#include "support/recorder.h"
#include "support/user_folders_fixture.h"
#include "weather/wind_lookup.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include "support/modal.h"

using TestSupport::WhenModal;

namespace {

// Clicks the row's centre on the viewport, so the list's own mouse handling selects the row as it
// would for a user. The row must exist.
void ClickRow(QListWidget* list, int row)
{
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

// Clearing first and then typing key by key makes each character pass the box's input checks.
void Type(QLineEdit* e, const QString& text)
{
    e->clear();
    QTest::keyClicks(e, text);
}

class WindDialogTest : public UserFoldersTest {
protected:
    void SetUp() override
    {
        UserFoldersTest::SetUp();
        TestSupport::GuiApp();
        settings_.SetUpUserFolders();
        settings_.LoadConfiguration();
        // A copy of the polar database goes into the test's Program folder. The missing-database
        // test removes this copy to see that case.
        const QString db = root_ + QStringLiteral("/Program/Polars.mdb");
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVEL_SOURCE_DIR "/data/Polars.mdb"), db));
        // The copy is made readable and writable by its owner, whatever the source file's
        // permissions were.
        QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
        // 40 is the closest sailing angle that the expected polar lookup below also uses.
        settings_.Config.ClosestSailingAngle = 40;
        settings_.Config.UserEnteredWind = true;
        settings_.Config.BoatSpeed = 5;
        time_.SelDayOfYear = 156;
        time_.SelYear = 2026;
        time_.SelTime = 10;
        // Four points make three legs: latitudes 50.0 to 50.3 in steps of 0.1, longitudes
        // alternating between -1.0 and -0.88, each at 5 kn and named P1 to P4.
        for (int i = 0; i < 4; ++i) {
            RouteLeg p;
            p.Start.lat = 50.0f + 0.1f * i;
            p.Start.lon = -1.0f + 0.12f * (i % 2);
            p.StartName = QStringLiteral("P%1").arg(i + 1);
            p.Speed = 5;
            route_.Route << p;
        }
        // Each leg's EndName is the next point's StartName; the last point keeps an empty one.
        for (int i = 0; i + 1 < route_.Route.size(); ++i)
            route_.Route[i].EndName = route_.Route[i + 1].StartName;
    }
    void TearDown() override
    {
        UserFoldersTest::TearDown();
    }
    // The settings, the route and the chart view the windows work on.
    SettingsState settings_;
    // The instruments' GPS fix and switch the windows read.
    InstrumentReadings running_;
    RouteState route_;
    ChartViewState chartView_;
    SelectedTimeState time_;
    TidalModelState model_;  // the streams the route calculator reads
    SeaAreaState area_;  // the area whose clock the forecast is read on
    WindState wind_;     // the loaded forecast
    // Returns the first row whose text matches exactly, or -1 if none does.
    static int RowOf(QListWidget* list, const QString& text)
    {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == text)
                return i;
        return -1;
    }
};

}  // namespace

TEST_F(WindDialogTest, FromTheChartMenuEstimatesAndHandsNothingBack)
{
    TestSupport::DialogRecorder dialogs;
    // With no callback and the ChartMenu caller, nothing takes the estimate back.
    frmWind w(route_, settings_, time_, area_, wind_, nullptr, frmWind::Caller::ChartMenu);
    w.show();
    // The three set-ups come from the copied database, and the label shows the one stored in the
    // settings.
    EXPECT_EQ(w.lstSetUps->count(), 3);
    EXPECT_EQ(w.lblBoat->text(), QStringLiteral("Cruiser32"));  // the remembered set-up
    EXPECT_TRUE(w.Command1->isEnabled());
    EXPECT_TRUE(w.mnuFileDisplay->isEnabled());
    EXPECT_TRUE(w.mnuEditPolar->isEnabled());
    EXPECT_TRUE(w.cmdCalc->isEnabled());

    // The click selects the set-up and stores its row, 2, as PolarSetUp.
    ClickRow(w.lstSetUps, RowOf(w.lstSetUps, QStringLiteral("Racer36")));
    EXPECT_EQ(w.lblBoat->text(), QStringLiteral("Racer36"));
    EXPECT_EQ(settings_.WindSettings.PolarSetUp, 2);

    struct Case {
        const char* speed;
        const char* dir;
        const char* heading;
        const char* message;
    };
    // Each case fills all three boxes. A 41 kn speed, a 400° direction and an empty heading are
    // each refused with their own message and leave the result empty.
    const Case refused[] = {
        {"41", "90", "0", "Invalid Wind Speed"},
        {"10", "400", "0", "Invalid Wind Direction"},
        {"10", "90", "", "Enter Boat Heading"},
    };
    for (const Case& c : refused) {
        dialogs.clear();
        Type(w.txtWindSpeed, QString::fromLatin1(c.speed));
        Type(w.txtWindDir, QString::fromLatin1(c.dir));
        Type(w.txtHeading, QString::fromLatin1(c.heading));
        QTest::mouseClick(w.cmdCalc, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_TRUE(w.txtResult->text().isEmpty());
    }
    // After the last case the boxes hold 10 and 90 with an empty heading, so typing a heading of 0
    // is all that is needed for a valid estimate.
    dialogs.clear();
    Type(w.txtHeading, QStringLiteral("0"));
    QTest::mouseClick(w.cmdCalc, Qt::LeftButton);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    // The same lookup with speed 10, direction 90, heading 0 and closest angle 40 gives the text
    // the window must show.
    const Polars::BoatSpeedResult expected = Polars::CalcRouteElement(w.polarDatabase().Table(), 10, 90, 0, 40);
    EXPECT_EQ(w.txtResult->text(), expected.text());
    EXPECT_FALSE(w.txtResult->text().isEmpty());
    EXPECT_EQ(w.tack(), 2);  // the wind from the east on a northerly heading
    // A calculation also stores the entered wind as the manual wind.
    EXPECT_FLOAT_EQ(settings_.ManualWindSpeed, 10);
    EXPECT_FLOAT_EQ(settings_.ManualWindDir, 90);

    QTest::mouseClick(w.cmdExit, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    // Exit writes the wind settings, and reading them back shows what was stored. The texts are
    // trimmed because stored text can carry padding, as the "6.5 " case below shows.
    ASSERT_TRUE(CMQuorvel1::ReloadWindSettings(settings_.AppDataFolder, settings_.WindSettings));
    EXPECT_EQ(settings_.WindSettings.TrueWindDir.trimmed(), QStringLiteral("90"));
    EXPECT_EQ(settings_.WindSettings.TrueWindSpeed.trimmed(), QStringLiteral("10"));
    EXPECT_EQ(settings_.WindSettings.PolarSetUp, 2);
}

TEST_F(WindDialogTest, TheEstimateGoesOnlyToTheWindowThatAsked)
{
    TestSupport::DialogRecorder dialogs;
    QStringList handed;
    {
        // The callback receives the result text and the tack. Wind from 270 on a heading of 0
        // gives tack 1.
        frmWind w(route_, settings_, time_, area_, wind_, nullptr, frmWind::Caller::SingleLeg,
                  [&](const QString& speed, int tack) { handed << speed + QStringLiteral("/%1").arg(tack); });
        w.show();
        Type(w.txtWindSpeed, QStringLiteral("12"));
        Type(w.txtWindDir, QStringLiteral("270"));
        Type(w.txtHeading, QStringLiteral("0"));
        QTest::mouseClick(w.cmdCalc, Qt::LeftButton);
        const QString result = w.txtResult->text();
        w.close();
        EXPECT_EQ(handed, QStringList{result + QStringLiteral("/1")});  // port tack, handed once
    }
    // A later dialog from the chart menu hands nothing to the closed one.
    frmWind again(route_, settings_, time_, area_, wind_, nullptr, frmWind::Caller::ChartMenu);
    // This window has no callback, so closing it must not reach the earlier window's callback.
    again.show();
    again.close();
    EXPECT_EQ(handed.size(), 1);
}

TEST_F(WindDialogTest, AMissingDatabaseIsNamedAndEveryCommandAsksForASetUp)
{
    // With the database removed, the constructor reports it before the window is shown.
    QFile::remove(root_ + QStringLiteral("/Program/Polars.mdb"));
    TestSupport::DialogRecorder dialogs;
    frmWind w(route_, settings_, time_, area_, wind_, nullptr, frmWind::Caller::ChartMenu);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.texts().first().contains(QStringLiteral("Polars.mdb")));
    EXPECT_EQ(dialogs.messages().front().title, QStringLiteral("Quorvel"));
    EXPECT_EQ(w.lstSetUps->count(), 0);
    // The window does not create a new database in place of the missing one.
    EXPECT_FALSE(QFile::exists(root_ + QStringLiteral("/Program/Polars.mdb")));
    dialogs.clear();
    w.show();
    Type(w.txtHeading, QStringLiteral("10"));
    QTest::mouseClick(w.cmdCalc, Qt::LeftButton);
    QTest::mouseClick(w.cmdCalcPolar, Qt::LeftButton);
    // With the set-up list empty, both commands ask for a set-up.
    EXPECT_EQ(dialogs.texts().first(), QStringLiteral("Select a set up"));
    EXPECT_EQ(dialogs.texts().count(QStringLiteral("Select a set up")), 2);
}

TEST_F(WindDialogTest, ALegClickSetsItsWindAndADoubleClickItsSpeed)
{
    TestSupport::DialogRecorder dialogs;
    frmWind w(route_, settings_, time_, area_, wind_, nullptr, frmWind::Caller::ChartMenu);
    w.show();
    // There are twelve lines, four per leg for three legs, so leg n starts at row 4(n−1).
    ASSERT_EQ(w.List1->count(), 12);
    w.optDirTrue->button(11)->click();  // South West
    EXPECT_EQ(w.txtWindDir->text(), QStringLiteral("225"));
    // Row 11 is the last of leg 3's rows, 8 to 11.
    ClickRow(w.List1, 11);  // the empty fourth line of leg 3
    EXPECT_EQ(w.lblWindDir->text(), QStringLiteral("Wind Direction for Route Leg 3 Set To 225°"));
    EXPECT_FLOAT_EQ(route_.Route[2].WindDirection, 225);

    w.optTrueForce->button(4)->click();  // 14 kn
    // Row 4 is the first line of leg 2. The click selects it, and the double-click sets that leg's
    // speed from a fresh estimate.
    ClickRow(w.List1, 4);
    QTest::mouseDClick(w.List1->viewport(), Qt::LeftButton, {}, w.List1->visualItemRect(w.List1->item(4)).center());
    EXPECT_FALSE(w.txtResult->text().isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_FLOAT_EQ(route_.Route[1].Speed, w.txtResult->text().toFloat());
    // Row 6, the leg's third line, shows the speed with ".0" removed, so 7.0 shows as 7.
    EXPECT_TRUE(w.List1->item(6)->text().startsWith(QStringLiteral("Speed : ") + w.txtResult->text().remove(QStringLiteral(".0"))));

    // Reset puts back the route's speeds of 5 and its lines; leg 1's first line again ends with
    // its end point, P2.
    QTest::mouseClick(w.cmdReset, Qt::LeftButton);
    EXPECT_FLOAT_EQ(route_.Route[1].Speed, 5);
    EXPECT_TRUE(w.List1->item(1)->text().endsWith(QStringLiteral("  P2")));
}

TEST_F(WindDialogTest, TheCalculatorsWindFillsLegSpeedsAndItsTacksFollow)
{
    TestSupport::DialogRecorder dialogs;
    settings_.WindSettings.TrueDirOption = 5;  // East
    frmcalcroute calc(route_, settings_, model_, running_, chartView_, time_, area_);
    // The calculator's Wind and Tack buttons are supplied from the wind windows and work on wind_.
    calc.setServices({.buttons = WindWindows::CalculatorButtons(wind_)});
    calc.show();
    ASSERT_TRUE(calc.cmdWind->isEnabled());
    ASSERT_TRUE(calc.cmdTack->isEnabled());
    bool sawDialog = false;
    // The handler runs when the calculator opens frmWind modally. It picks a set-up, works out all
    // leg speeds from the polars and exits, which returns control to the click below.
    WhenModal<frmWind>([&](frmWind& w) {
        sawDialog = true;
        EXPECT_FALSE(w.cmdCalc->isEnabled()) << "no single heading from the calculator";
        ClickRow(w.lstSetUps, 2);  // Racer36
        QTest::mouseClick(w.cmdCalcPolar, Qt::LeftButton);
        QTest::mouseClick(w.cmdExit, Qt::LeftButton);
    });
    QTest::mouseClick(calc.cmdWind, Qt::LeftButton);
    ASSERT_TRUE(sawDialog);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    // Every leg's speed has moved away from the SetUp value of 5.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(route_.Route[i].Speed, 5.0f) << "leg " << i + 1;
    ASSERT_EQ(calc.List1->count(), 12);
    // Each leg's third line now names its tack.
    EXPECT_TRUE(calc.List1->item(2)->text().endsWith(QStringLiteral("Tack")));
    EXPECT_GT(route_.Route[0].LeewaySide, 0);

    // The tack follows the hand-entered wind alone.
    settings_.ManualWindDir = 270;
    QTest::mouseClick(calc.cmdTack, Qt::LeftButton);
    const int west = route_.Route[0].LeewaySide;
    settings_.ManualWindDir = 90;
    QTest::mouseClick(calc.cmdTack, Qt::LeftButton);
    // Sides are 1 or 2, so a sum of 3 means the west and east winds put the leg on opposite sides.
    EXPECT_EQ(west + route_.Route[0].LeewaySide, 3);
}

TEST_F(WindDialogTest, WithTheForecastALegsTackComesFromItsForecastWind)
{
    // One leg of 102 degrees true. The forecast there has the wind from 251
    // degrees all day (starboard tack); the hand-entered wind is from 045
    // (port tack). The navigator works the leg speeds out from the polars
    // with the forecast as the wind source: the tack and the leeway side
    // follow the forecast wind that set the speed.
    TestSupport::DialogRecorder dialogs;
    std::vector<Weather::WindRecord> forecast;
    // Nine times, k/8 of a day apart, cover one day at three-hour steps over a 5 by 5 grid from
    // 49.8 to 50.2 N and 1.2 to 0.8 W, all 14 kn from 251.
    const double day = Weather::DaysSince2000(5, 6, 2026, 0.0);
    for (int k = 0; k <= 8; ++k) {
        const float time = static_cast<float>(day + k / 8.0);
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j)
                forecast.push_back({time, 49.8f + 0.1f * i, -1.2f + 0.1f * j, 14.0f, 251.0f});
    }
    wind_.Replace(Weather::WindData::FromRecords(forecast));
    // Keeping two points leaves a single leg starting at 50.0 N, 1.0 W.
    route_.Route.resize(2);
    // The end lies 5 nm along 102°: 5·cos102°/60 degrees of latitude, and 5·sin102°/60 degrees of
    // longitude widened by 1/cos 50°, rounded to the stored precision.
    route_.Route[1].Start =
        CMQuorvel1::RoundedTo32({50.0 + 5.0 * std::cos(102.0 * M_PI / 180.0) / 60.0,
                                 -1.0 + 5.0 * std::sin(102.0 * M_PI / 180.0) / (60.0 * std::cos(50.0 * M_PI / 180.0))});
    route_.Route[0].EndName = route_.Route[1].StartName;
    // This makes the forecast the wind source.
    settings_.Config.UserEnteredWind = false;
    settings_.WindSettings.TrueDirOption = 3;  // North East
    frmcalcroute calc(route_, settings_, model_, running_, chartView_, time_, area_);
    calc.setServices({.buttons = WindWindows::CalculatorButtons(wind_)});
    calc.show();
    bool sawDialog = false;
    WhenModal<frmWind>([&](frmWind& w) {
        sawDialog = true;
        ClickRow(w.lstSetUps, 2);  // Racer36
        QTest::mouseClick(w.cmdCalcPolar, Qt::LeftButton);
        QTest::mouseClick(w.cmdExit, Qt::LeftButton);
    });
    QTest::mouseClick(calc.cmdWind, Qt::LeftButton);
    ASSERT_TRUE(sawDialog);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    // The hand-entered wind takes 45 from direction option 3, while the leg's wind is the
    // forecast's 251.
    EXPECT_FLOAT_EQ(settings_.ManualWindDir, 45);
    EXPECT_FLOAT_EQ(route_.LegWinds[0].WindDirection, 251);
    EXPECT_NE(route_.Route[0].Speed, 5.0f) << "the speed came from the forecast wind";
    // The single leg takes four lines.
    ASSERT_EQ(calc.List1->count(), 4);
    EXPECT_TRUE(calc.List1->item(2)->text().endsWith(QStringLiteral("Starboard Tack")))
        << calc.List1->item(2)->text().toStdString();
    EXPECT_EQ(route_.Route[0].LeewaySide, 2);

    // With the hand-entered wind as the source the same leg is on port tack.
    settings_.Config.UserEnteredWind = true;
    // cmdTack reworks only the tacks, now from the hand-entered 045.
    QTest::mouseClick(calc.cmdTack, Qt::LeftButton);
    EXPECT_TRUE(calc.List1->item(2)->text().endsWith(QStringLiteral("Port Tack")));
    EXPECT_EQ(route_.Route[0].LeewaySide, 1);
}

TEST_F(WindDialogTest, TheLoadTakesTheStoredChoices)
{
    TestSupport::DialogRecorder dialogs;
    struct Case {
        const char* name;
        int dirOption;
        int setUp;
        const char* dirText;
        const char* boat;
    };
    // Each case stores a direction option, a direction text of 100, a speed of "6.5 " and a set-up
    // before the window is built. Option 12 puts its own 248 in the box and option 0 leaves 100.
    // Set-up 7 lies past the three rows and leaves the label empty.
    const Case cases[] = {
        {"option 12 replaces the stored text", 12, 1, "248", "Cruiser32Reefed"},
        {"option 0 keeps the stored text", 0, 2, "100", "Racer36"},
        {"a set-up past the list's end selects none", 0, 7, "100", ""},
    };
    for (const Case& c : cases) {
        settings_.WindSettings.TrueDirOption = static_cast<int16_t>(c.dirOption);
        settings_.WindSettings.TrueWindDir = QStringLiteral("100");
        settings_.WindSettings.TrueWindSpeed = QStringLiteral("6.5 ");
        settings_.WindSettings.PolarSetUp = static_cast<int16_t>(c.setUp);
        frmWind w(route_, settings_, time_, area_, wind_, nullptr, frmWind::Caller::ChartMenu);
        EXPECT_EQ(w.txtWindDir->text(), QString::fromLatin1(c.dirText)) << c.name;
        EXPECT_EQ(w.lblBoat->text(), QString::fromLatin1(c.boat)) << c.name;
    }
    // A speed box left empty makes the hand-entered wind the stored one.
    frmWind w(route_, settings_, time_, area_, wind_, nullptr, frmWind::Caller::ChartMenu);
    w.show();
    // With the box empty, Return takes the stored speed text "6.5 " as the manual wind speed,
    // replacing the 99 set just before.
    w.txtWindSpeed->setFocus();
    w.txtWindSpeed->clear();
    settings_.ManualWindSpeed = 99;
    QTest::keyClick(w.txtWindSpeed, Qt::Key_Return);
    EXPECT_FLOAT_EQ(settings_.ManualWindSpeed, 6.5f);
    // Letters are refused, pasted or typed.
    w.txtWindSpeed->clear();
    // insert pastes the text in one go without key events, while keyClicks types it; both must
    // lose their letters.
    w.txtWindSpeed->insert(QStringLiteral("1x2"));
    QTest::keyClicks(w.txtWindSpeed, QStringLiteral("a7"));
    EXPECT_FALSE(w.txtWindSpeed->text().contains(QLatin1Char('x')));
    EXPECT_FALSE(w.txtWindSpeed->text().contains(QLatin1Char('a')));
    // Neither refusal shows a message.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}
