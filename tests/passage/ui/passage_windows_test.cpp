// The passage windows driven as the navigator drives them, offscreen, on
// the sample area's streams: the route calculator, its results, the
// history, the optimum departure search and its graph.
#include "ais/instrument_readings.h"
#include "charts/sea_area_state.h"
#include "core/chart_view_state.h"
#include "core/config.h"
#include "support/reference_tools.h"
#include "core/route_records.h"
#include "passage/optimum_departure.h"
#include "passage/route_calculation.h"
#include "core/route_state.h"
#include "core/settings_state.h"
#include "streams/selected_time.h"
#include "passage/ui/frmcalcroute.h"
#include "passage/ui/frmoptresults.h"
#include "passage/ui/frmresults.h"
#include "passage/ui/frmroutehistory.h"
#include "passage/ui/frmrouteoptdeparture.h"
#include "passage/ui/passage_windows.h"
#include "routes/route_editing.h"
#include "streams/program_streams.h"
#include "core/navigation.h"
#include "streams/diamond_routes.h"
#include "streams/stream_fixtures.h"
#include "streams/tidal_model.h"
#include "support/chart_shell_double.h"
#include "support/gui_app.h"
#include "support/recorder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

#include <functional>
#include "support/modal.h"

using TestSupport::WhenModal;

namespace {

// Drives the passage windows offscreen through their widgets and public slots, much as a user
// would, and checks what they leave in the shared route, time and chart state. The fixture loads
// the sample area's diamonds into a tidal model, builds a three-leg route along them, and fixes
// the selected time at 10:30 with a five-minute calculation interval. Every test constructs its
// window over these same members, hands it the services that point at the chart double, and reads
// the results back from route_ and chart_. Modal windows are answered by WhenModal handlers, which
// must be registered before the click that opens them, because that click blocks until the modal
// closes. The departure search runs on a worker thread, so those tests wait on Searching() rather
// than on the click.
class PassageWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ensures a QApplication exists before any widget or font is built.
        TestSupport::GuiApp();
        area_ = std::make_unique<StreamFixtures::SampleAreaStreams>();
        // The sample area's data are read from the repository; without them the macro reports the
        // missing reference, since no test below has streams to calculate on.
        if (!area_->ok())
            QUORVEL_REFERENCE_MISSING("the sample area", "data/ of the repository");
        settings_.Config = ConfigRecord{};
        settings_.Config.CalcInterval = 5;
        settings_.Config.ErrorCircle = 1;
        running_ = InstrumentReadings{};
        // Day of year 156 must agree with the day and month fields set below, since the windows
        // print the date from those fields while other code may read the day of year.
        time_.SelDayOfYear = 156;
        time_.SelYear = 2026;
        time_.SelDay = 5;
        time_.SelMonth = 6;
        time_.UserTime = true;
        // 10.5 hours is what the calculator shows as 10:30, with hour row 10 and minute row 30
        // selected.
        time_.SelTime = 10.5f;
        // The diamonds go into model_ before the route is built, so each calculation below has
        // streams to work on.
        Streams::LoadAreaDiamonds(model_, area_->diamonds(), settings_.Config);
        // Three legs from diamond to diamond, 4 to 12 nm apart.
        const auto& d = area_->diamonds();
        // Four points give three legs; the "P" prefix names the points, so the last one is P4,
        // which the reverse test looks for.
        const QVector<RouteLeg> pts = StreamFixtures::LegsAlongDiamondPath(d, 4, QStringLiteral("P"), true);
        ASSERT_EQ(pts.size(), 4);
        ASSERT_TRUE(RouteEditing::ReplaceRoute(route_, chartView_, pts));
        // Each window is given services_, so the results drawing, animation offers and clock calls
        // land on the chart double and can be counted.
        services_.chart = &chart_;
    }
    void TearDown() override
    {
        // Clears any GPS state a test set, so it cannot carry into the next test.
        running_ = InstrumentReadings{};
    }

    std::unique_ptr<StreamFixtures::SampleAreaStreams> area_;
    // The chart the windows show their results on; its clock runs.
    TestSupport::ChartShellDouble chart_;
    // What the windows are handed, passed on to each one they open.
    PassageWindows::Services services_;
    // The settings, the route owner and the chart view the calculator
    // windows are handed.
    SettingsState settings_;
    // The area's diamonds and their streams.
    TidalModelState model_;
    // The instruments' GPS fix and switch the windows read.
    InstrumentReadings running_;
    RouteState route_;
    ChartViewState chartView_;
    SelectedTimeState time_;
    SeaAreaState seaArea_;  // the area whose clock the present time is read on
};

// Selecting all, pressing Backspace and then typing one key at a time sends every character
// through the field's own key handling, so refused characters are dropped as a user would see
// them.
void TypeInto(QLineEdit* e, const QString& text)
{
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, text);
}

}  // namespace

// Walks the calculator from picking a leg, through a refused entry, to a full calculation, its
// results window and the history.
TEST_F(PassageWindowsTest, PickALegChangeItsSpeedAcceptAndCalculate)
{
    TestSupport::DialogRecorder dialogs;
    frmcalcroute w(route_, settings_, model_, running_, chartView_, time_, seaArea_);
    w.setServices(services_);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Calculate Route"));
    EXPECT_EQ(w.rtedeptime->text(), QStringLiteral("10:30"));
    EXPECT_EQ(w.lsthrs->currentRow(), 10);
    EXPECT_EQ(w.lstmins->currentRow(), 30);
    // Twelve rows for three legs means four rows per leg, so row 3 is the first leg's blank line
    // and rows 5 and 6 belong to the second leg.
    ASSERT_EQ(w.List1->count(), 12);
    EXPECT_FALSE(w.cmdTack->isEnabled()) << "no tack listing until it is installed";
    EXPECT_FALSE(w.cmdWind->isEnabled());
    EXPECT_FALSE(w.Expanded());

    // The blank line of a leg changes nothing; line 5 opens leg 2.
    QListWidget* list = w.List1;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(3)).center());
    EXPECT_FALSE(w.Expanded());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(5)).center());
    ASSERT_TRUE(w.Expanded());
    // SelectedLeg counts from zero, so row 5 gives index 1, shown as "Leg No. 2".
    EXPECT_EQ(w.SelectedLeg, 1);
    EXPECT_EQ(w.lbllegno->text(), QStringLiteral("Leg No. 2"));
    TypeInto(w.txtroutespeed, QStringLiteral("6x.5"));
    EXPECT_EQ(w.txtroutespeed->text(), QStringLiteral("6.5")) << "the letter is dropped";
    // Modify writes the typed speed into route_ straight away, then rebuilds the list, which is
    // why row 6 shows the new speed.
    QTest::mouseClick(w.cmdmodify, Qt::LeftButton);
    EXPECT_FLOAT_EQ(route_.Route[1].Speed, 6.5f);
    EXPECT_TRUE(w.List1->item(6)->text().startsWith(QStringLiteral("Speed : 6.5 Kn."))) << w.List1->item(6)->text().toStdString();
    EXPECT_FALSE(w.Expanded()) << "the refresh collapses the window";
    EXPECT_TRUE(dialogs.texts().isEmpty());

    // A start latitude that does not read is refused and the list stays.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    w.txtroutestartlat->clear();
    QTest::mouseClick(w.cmdmodify, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Error - Latitude entry")});
    // The refused latitude leaves the list untouched, still twelve rows.
    EXPECT_EQ(w.List1->count(), 12);
    dialogs.clear();

    // Calculate: the results window opens on the summary.
    bool resultsSeen = false;
    // The handler runs when the results window opens modally from Cmdrteok below; it has to be
    // registered first because that click does not return until the window is closed.
    WhenModal<frmresults>([&](frmresults& r) {
        resultsSeen = true;
        EXPECT_EQ(r.lstResults->count(), route_.RouteResults.size());
        EXPECT_FALSE(r.frameOptions->isVisible());
        EXPECT_TRUE(r.Text1->text().isEmpty());
        QTest::mouseClick(r.cmdClipboardCopy, Qt::LeftButton);
        EXPECT_TRUE(QApplication::clipboard()->text().startsWith(route_.RouteResults[0] + QStringLiteral("\r\n")));
        QTest::mouseClick(r.optTidalDetails, Qt::LeftButton);
        EXPECT_TRUE(r.frameOptions->isVisible());
        EXPECT_EQ(r.Text1->text(), QStringLiteral("Time\tStream\t\tPredicted Position"));
        // The tidal detail has one line per step; steps is one less than the shorter of the stream
        // step and course point lists. Without Display All only every third step is listed, so 10
        // steps would give (10 + 2) / 3 = 4 lines.
        const int steps =
            std::min(route_.Lists.StreamSteps.size(), route_.CogPoints.size()) - 1;
        EXPECT_EQ(r.lstResults->count(), (steps + 2) / 3);
        QTest::mouseClick(r.chkDisplayAll, Qt::LeftButton);
        EXPECT_EQ(r.lstResults->count(), steps);
        // No animation is offered while the results window is still open; the offer comes when it
        // closes.
        EXPECT_EQ(chart_.animationOffers, 0);
        QTest::mouseClick(r.cmdresultsok, Qt::LeftButton);
    });
    // Taken before the calculation so that the lines this calculation adds to the history can be
    // counted.
    const int historyBefore = route_.CalcHistory.size();
    QTest::mouseClick(w.Cmdrteok, Qt::LeftButton);
    EXPECT_TRUE(resultsSeen);
    EXPECT_EQ(chart_.animationOffers, 1) << "closing the results enables Animate";
    EXPECT_TRUE(chart_.clock.isActive()) << "the clock runs again";
    EXPECT_FLOAT_EQ(time_.SelTime, 10.5f);
    EXPECT_EQ(route_.Shown().kind, ShownCalculation::Route);
    // One calculation adds five history lines, and the second of them starts with the departure
    // time and the passage time.
    EXPECT_EQ(route_.CalcHistory.size(), historyBefore + 5);
    EXPECT_TRUE(route_.CalcHistory[historyBefore + 1].startsWith(QStringLiteral("Depart 10:30, Passage time = ")));
    EXPECT_EQ(chart_.legText, QStringLiteral("Route calculation for 5 Jun 2026"));
    // The chart legend is expected to hold 4 + 3 × 7 = 25 items after the three-leg calculation.
    EXPECT_EQ(chart_.legItems.size(), 4 + 3 * 7);
    EXPECT_GT(route_.CogPoints.size(), 10);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();

    // The history lists each line of it, the first at 0.
    frmroutehistory h(route_);
    ASSERT_EQ(h.lsthistresults->count(), route_.CalcHistory.size());
    EXPECT_EQ(h.lsthistresults->item(0)->text(), route_.CalcHistory[0]);
    QTest::mouseClick(h.Option2, Qt::LeftButton);
    QTest::mouseClick(h.cmdClipboardCopy, Qt::LeftButton);
    // Copying with the second option chosen and no line selected leaves the clipboard empty.
    EXPECT_EQ(QApplication::clipboard()->text(), QString()) << "nothing selected";
}

// Checks how the hour and minute lists fill the departure box, and that a time that reads as 24:00
// is refused.
TEST_F(PassageWindowsTest, TheDepartureTimeBoxAndTheRefusedTimes)
{
    TestSupport::DialogRecorder dialogs;
    frmcalcroute w(route_, settings_, model_, running_, chartView_, time_, seaArea_);
    w.setServices(services_);
    w.show();
    w.lsthrs->setCurrentRow(7);
    w.lsthrs_Click();
    // Picking an hour keeps the minutes already shown, so 10:30 becomes 07:30.
    EXPECT_EQ(w.rtedeptime->text(), QStringLiteral("07:30"));
    w.lstmins->setCurrentRow(5);
    w.lstmins_Click();
    EXPECT_EQ(w.rtedeptime->text(), QStringLiteral("07:05"));
    TypeInto(w.rtedeptime, QStringLiteral("24:a00"));
    // The letter is dropped while typing and 24:00 remains, which passes input but fails the time
    // check made on OK.
    EXPECT_EQ(w.rtedeptime->text(), QStringLiteral("24:00"));
    QTest::mouseClick(w.Cmdrteok, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Please enter a valid time")});
    // A refused time keeps the window open and shows no calculation on the chart.
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(route_.Shown().kind, ShownCalculation::None);
}

TEST_F(PassageWindowsTest, WindAndTackWaitForTheirHooks)
{
    int tacks = 0;
    // The tack hook has to be set before the window is constructed, because the window enables
    // cmdTack only when the hook is installed and runs it during its load.
    services_.buttons.tack = [&](frmcalcroute&) { ++tacks; };
    settings_.Config.LeewayOn = true;
    settings_.Config.LeewayAngle = 5;
    frmcalcroute w(route_, settings_, model_, running_, chartView_, time_, seaArea_);
    w.setServices(services_);
    EXPECT_TRUE(w.cmdTack->isEnabled());
    // No wind hook is set, so cmdWind stays disabled.
    EXPECT_FALSE(w.cmdWind->isEnabled());
    EXPECT_EQ(tacks, 1) << "the load runs the tack listing with leeway on";
    EXPECT_EQ(w.txtLeeway->text(), QStringLiteral("5"));
    EXPECT_TRUE(w.chkLeeway->isChecked());
}

TEST_F(PassageWindowsTest, SlotFourDrawsSixBarsAndThePopUpOpensTheCalculator)
{
    TestSupport::DialogRecorder dialogs;
    // At 20:00 the window starts with the fourth option checked; the third option names an earlier
    // span.
    time_.SelTime = 20.0f;
    frmRouteOptDeparture opt(route_, settings_, model_, running_, chartView_, time_, seaArea_);
    opt.setServices(services_);
    opt.show();
    EXPECT_TRUE(opt.Option[3]->isChecked());
    EXPECT_EQ(opt.Option[2]->text(), QStringLiteral("12:00hrs to 19:00 hrs"));
    bool graphSeen = false, calculatorSeen = false;
    // Registered before cmdOptimise is clicked; the graph opens once the worker's search has
    // finished.
    WhenModal<frmOptResults>([&](frmOptResults& r) {
        graphSeen = true;
        EXPECT_EQ(r.Graph().n, 6);
        EXPECT_EQ(r.lstResults->count(), route_.RouteResults.size());
        // With six bars the middle of bar index 2 lies at 2.5 bar widths. The search starts at
        // 18:00 (checked after the wait), so bar 2 reads as 18 + 2 = 20:00, and a pointer past the
        // right edge is held on the last bar, 18 + 5 = 23:00.
        const int barWidth = PassageWindows::OptimumGraphView::kWidth / 6;
        QTest::mouseMove(r.pctResults, QPoint(barWidth * 2 + barWidth / 2, 60));
        r.PointerAt(barWidth * 2 + barWidth / 2);
        EXPECT_TRUE(r.lblCursor->text().endsWith(QStringLiteral("departing at 20:00"))) << r.lblCursor->text().toStdString();
        r.PointerAt(PassageWindows::OptimumGraphView::kWidth + 40);
        EXPECT_TRUE(r.lblCursor->text().endsWith(QStringLiteral("departing at 23:00"))) << "held past the right edge";
        // Leaves the pointer on bar 2, so the calculator opened from the pop-up should depart at
        // 20:00.
        r.PointerAt(barWidth * 2 + 3);
        // The bars are blue where a passage took time.
        const QImage img = r.pctResults->Image();
        // Just above the bottom of the first bar the pixel is the bar colour, so that departure
        // produced a non-zero passage time.
        EXPECT_EQ(img.pixelColor(barWidth / 2, PassageWindows::OptimumGraphView::kHeight - 2), QColor(0, 51, 153));
        // The calculator opens modally from the pop-up's item, so this handler must be registered
        // before the item is triggered.
        WhenModal<frmcalcroute>([&](frmcalcroute& c) {
            calculatorSeen = true;
            EXPECT_EQ(c.rtedeptime->text(), QStringLiteral("20:00"));
            c.Form_Load();
            EXPECT_EQ(c.rtedeptime->text(), QStringLiteral("20:00")) << "kept across the refresh";
            QTest::mouseClick(c.cmdrtecancel, Qt::LeftButton);
        });
        QTest::mouseClick(r.pctResults, Qt::RightButton, {}, QPoint(barWidth * 2 + 3, 60));
        EXPECT_TRUE(r.mnuPopUpCTS->isEnabled());
        // The pop-up menu is hidden so it does not wait for a choice; the item is then triggered
        // directly.
        r.mnuPopUp->hide();
        r.mnuPopUpCTS->trigger();
    });
    QTest::mouseClick(opt.cmdOptimise, Qt::LeftButton);
    // The search runs off the GUI thread, so the test waits for it to finish and for the graph to
    // be seen, for up to 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opt.Searching() && graphSeen; }, 20000));
    EXPECT_TRUE(graphSeen);
    EXPECT_TRUE(calculatorSeen);
    // Seven times are stored: six departures and the search's trailing zero.
    EXPECT_EQ(route_.Departures().times.size(), 7);
    EXPECT_FLOAT_EQ(route_.Departures().startHour, 18.0f);
    EXPECT_EQ(route_.Shown().kind, ShownCalculation::None);
    EXPECT_TRUE(route_.RouteResults[2].startsWith(QStringLiteral("Optimum Departure for 5 Jun 2026")));
    // After the search no leg keeps a track count and nothing is shown as a calculation.
    for (const RouteLeg& leg : route_.Route)
        EXPECT_EQ(leg.TrackCount, 0);
    EXPECT_TRUE(chart_.clock.isActive());
}

TEST_F(PassageWindowsTest, TheSearchOnItsCopyAnswersAsOnTheProgramsStreams)
{
    // The window's search runs on a worker thread, on a copy of the route
    // and the area with tides of its own; it finds what the search finds on
    // the program's own streams and lists.
    const Passage::DepartureSearchJob job = Passage::PrepareProgramDepartureSearch(route_, model_, settings_.Config, time_.Selected(), 5);
    int told = 0;
    const auto copy = Passage::RunDepartureSearch(job, [&](int) { ++told; });
    ASSERT_TRUE(copy);
    // The progress callback is called 24 times over one full search.
    EXPECT_EQ(told, 24);
    QVector<RouteLeg> route = route_.Route;
    // The direct search works on local copies of the route and the lists, with the course points
    // copied into the lists as the job has them, so both searches start from the same data.
    GeoTiffChartDeclares::CalculationLists lists = route_.Lists;
    lists.CogPoints = route_.CogPoints;
    const Passage::OptimumOutput direct =
        Passage::SearchDepartures(Streams::ProgramStreamField(model_, settings_.Config), route, job.input,
                                  Streams::PassageSettingsFromConfig(settings_.Config), lists);
    EXPECT_EQ(copy->out.times, direct.times);
    EXPECT_EQ(copy->out.results, direct.results);
    EXPECT_EQ(copy->out.history, direct.history);
    EXPECT_EQ(copy->lists.CogPoints, lists.CogPoints);
    EXPECT_EQ(copy->lists.WorkCogPoints, lists.WorkCogPoints);
    for (int i = 0; i < route.size(); ++i)
        EXPECT_EQ(copy->route[i].TrackCount, route[i].TrackCount);

    // A stop asked for halfway: nothing comes back to put into the program.
    std::stop_source stop;
    const auto stopped = Passage::RunDepartureSearch(
        job, [&](int percent) { if (percent >= 50) stop.request_stop(); }, stop.get_token());
    EXPECT_FALSE(stopped);
}

TEST_F(PassageWindowsTest, ACancelledSearchLeavesTheShownPassageAsItWas)
{
    TestSupport::DialogRecorder dialogs;
    // A route calculation made first gives a shown passage whose course points, results, history
    // and status can be checked after each cancel.
    const auto shown = Passage::RunProgramRouteCalculation(route_, model_, settings_.Config, time_.OnSelectedDay(10.5f), false, 0);
    ASSERT_TRUE(shown.unreached.isEmpty());
    const QVector<CogPoint> points = route_.CogPoints;
    const QVector<RouteLeg> route = route_.Route;
    const QStringList results = route_.RouteResults;
    const QStringList history = route_.CalcHistory;
    const QString status = route_.Shown().statusText;
    ASSERT_EQ(route_.Shown().kind, ShownCalculation::Route);
    ASSERT_GT(points.size(), 10);

    frmRouteOptDeparture opt(route_, settings_, model_, running_, chartView_, time_, seaArea_);

    opt.setServices(services_);
    opt.show();
    QTest::mouseClick(opt.cmdOptimise, Qt::LeftButton);
    ASSERT_TRUE(opt.Searching());
    ASSERT_TRUE(opt.SearchProgress());
    // While the search runs, the chart's clock is stopped and cmdOptimise is disabled, so a second
    // search cannot be started.
    EXPECT_FALSE(chart_.clock.isActive()) << "the clock waits for the search";
    EXPECT_FALSE(opt.cmdOptimise->isEnabled());
    // The progress dialog's only push button is taken to be its Cancel button.
    QPushButton* cancel = opt.SearchProgress()->findChild<QPushButton*>();
    ASSERT_TRUE(cancel);
    cancel->click();
    // The cancel is seen by the worker thread, so the test waits for it to stop before comparing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opt.Searching(); }, 20000));

    // After a cancel, every snapshot taken before the search must match again, leg by leg.
    EXPECT_EQ(route_.CogPoints, points);
    for (int i = 0; i < route_.Route.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(route_.Route[i].TrackCount, route[i].TrackCount);
        EXPECT_FLOAT_EQ(route_.Route[i].PassageTime, route[i].PassageTime);
    }
    EXPECT_EQ(route_.Shown().kind, ShownCalculation::Route);
    EXPECT_EQ(route_.Shown().statusText, status);
    EXPECT_EQ(route_.RouteResults, results);
    EXPECT_EQ(route_.CalcHistory, history);
    EXPECT_TRUE(chart_.clock.isActive());
    EXPECT_TRUE(opt.isVisible()) << "the window stays for another try";
    EXPECT_TRUE(opt.cmdOptimise->isEnabled());
    EXPECT_FALSE(opt.SearchProgress());

    // Escape while it runs cancels the search, not the window.
    QTest::mouseClick(opt.cmdOptimise, Qt::LeftButton);
    ASSERT_TRUE(opt.Searching());
    // Escape goes to the search window while the search runs and stops the search instead of
    // closing the window.
    QTest::keyClick(&opt, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opt.Searching(); }, 20000));
    EXPECT_TRUE(opt.isVisible());
    EXPECT_EQ(route_.CogPoints, points);
    EXPECT_EQ(route_.RouteResults, results);

    // Asked again and run to its end: the same graph as the search run
    // straight through on the program.
    bool graphSeen = false;
    WhenModal<frmOptResults>([&](frmOptResults& r) {
        graphSeen = true;
        r.close();
    });
    QTest::mouseClick(opt.cmdOptimise, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return graphSeen && !opt.Searching(); }, 20000));
    const QVector<float> windowTimes = route_.Departures().times;
    // A completed search still leaves the same course points, because the shown passage is worked
    // out again afterwards.
    EXPECT_EQ(route_.CogPoints, points) << "the shown passage is worked out again";
    // Run on the program's own state for the slot the window used, the search must give the same
    // times the window stored.
    const Passage::OptimumOutput direct = Passage::RunProgramDepartureSearch(route_, model_, settings_.Config, time_.Selected(), opt.ChosenSlot());
    EXPECT_EQ(windowTimes, direct.times);
    EXPECT_EQ(route_.Departures().times, windowTimes);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

TEST_F(PassageWindowsTest, AGraphWithNoPassageTimeSaysSo)
{
    // Every passage time is zero, so the graph has nothing to scale and reports itself empty.
    route_.SetDepartures({6, {0, 0, 0, 0}});
    frmOptResults r(route_, settings_, model_, running_, chartView_, time_, seaArea_);
    r.setServices(services_);
    EXPECT_TRUE(r.Graph().Empty());
    r.PointerAt(100);
    // An empty graph still answers the pointer, with zero time and the start hour of 06:00.
    EXPECT_EQ(r.lblCursor->text(), QStringLiteral("Time taken 00Hrs 00Min  departing at 06:00"));
    // White all over but the note in the middle.
    const QImage img = r.pctResults->Image();
    EXPECT_EQ(img.pixelColor(2, 2), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(2, PassageWindows::OptimumGraphView::kHeight - 2), QColor(Qt::white));
}

// The "(Min. time)" label ran off the graph's right edge when the shortest
// passage came late in the day, and was printed grey over the blue bars.
// Both labels lie whole inside the picture, clear of every bar and of each
// other, and the grey of their text is drawn on white.
TEST(OptimumGraphPlaces, LabelsLieWholeInsideTheGraphAndClearOfTheBars)
{
    TestSupport::GuiApp();
    // Each case is a list of passage times, ending in the trailing zero that is not a departure,
    // together with the hour of the first departure.
    struct Case {
        std::string_view name;
        QVector<float> times;  // n departures and the search's trailing 0
        float startHour;
    };
    // The whole-day case has 24 departures, 22 of them at 8 hours, with the shortest, 2.5, second
    // from last, so its label falls near the right edge.
    const Case cases[] = {
        {"shortest at the last departure", {5.5f, 5.2f, 4.9f, 4.6f, 4.1f, 3.2f, 0}, 6},
        {"longest and shortest at the first", {9.0f, 9.5f, 12.0f, 11.0f, 0}, 0},
        {"a whole day, shortest late", {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 2.5f, 9, 0},
         0},
        {"two departures", {3.0f, 2.0f, 0}, 10},
    };
    const QFont font = QApplication::font();
    // The picture is the graph's fixed size; both labels must fit inside it.
    const QRectF picture(0, 0, PassageWindows::OptimumGraphView::kWidth, PassageWindows::OptimumGraphView::kHeight);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Passage::OptimumGraph g = Passage::MakeOptimumGraph(c.times, c.startHour);
        const PassageWindows::OptimumGraphPlaces places = PassageWindows::PlaceOptimumGraph(g, font);
        // One bar is placed for each departure, so the trailing zero adds no bar.
        ASSERT_EQ(places.bars.size(), g.n);
        for (const QRectF& label : {places.maxLabel, places.minLabel}) {
            EXPECT_TRUE(picture.contains(label)) << label.x() << "," << label.y() << " " << label.width();
            for (const QRectF& bar : places.bars)
                EXPECT_FALSE(label.intersects(bar)) << "label " << label.x() << " over bar " << bar.x();
        }
        EXPECT_FALSE(places.maxLabel.intersects(places.minLabel));
        // Each label's box is at least as wide as its text in the application font, so the text
        // cannot spill outside it.
        EXPECT_GE(places.maxLabel.width(), QFontMetrics(font).horizontalAdvance(g.MaxLabel()));
        EXPECT_GE(places.minLabel.width(), QFontMetrics(font).horizontalAdvance(g.MinLabel()));
        // The painted labels: grey text on white, never on a bar's blue.
        const QImage img = PassageWindows::PaintOptimumGraph(g);
        int grey = 0, blue = 0;
        // Scans the shortest-time label's box in the painted image: a pixel in the bar colour
        // means the label lies over a bar, and any pixel that is neither white nor bar colour is
        // counted as drawn text.
        for (int y = int(places.minLabel.top()); y < int(places.minLabel.bottom()); ++y)
            for (int x = int(places.minLabel.left()); x < int(places.minLabel.right()); ++x) {
                const QColor px = img.pixelColor(x, y);
                blue += px == QColor(0, 51, 153);
                grey += px != QColor(Qt::white) && px != QColor(0, 51, 153);
            }
        EXPECT_EQ(blue, 0) << "the shortest time's label lies over a bar";
        EXPECT_GT(grey, 0) << "the shortest time's label is drawn";
    }
}

TEST_F(PassageWindowsTest, TheClosingWindLookupFollowsRouteCalculationsOnlyAndRunsOnce)
{
    int lookups = 0;
    // The hook counts each lookup and always returns the same pair, so the last leg's wind speed
    // of 12 shows that the lookup was applied.
    services_.arrivalWind = [&](const CMQuorvel1::Position&, const Moment&) -> std::optional<std::pair<float, float>> {
        ++lookups;
        return std::make_pair(12.0f, 200.0f);
    };
    {
        // Built without the final flag, as for showing the last results again; closing it offers
        // animation but looks up no wind.
        frmresults shown(route_, settings_, time_);  // "Show Last Results"
        shown.setServices(services_);
        shown.show();
        QTest::mouseClick(shown.cmdresultsok, Qt::LeftButton);
    }
    EXPECT_EQ(lookups, 0);
    EXPECT_EQ(chart_.animationOffers, 1);
    {
        // With the flag set, closing looks up the wind once per leg; the close box and the Escape
        // that follows must not run it a second time.
        frmresults after(route_, settings_, time_, nullptr, true);
        after.setServices(services_);
        after.show();
        after.close();  // the close box does what OK does, once
        QTest::keyClick(&after, Qt::Key_Escape);
    }
    EXPECT_EQ(lookups, route_.Route.size());
    EXPECT_FLOAT_EQ(route_.Route.last().WindSpeed, 12.0f);
    EXPECT_EQ(chart_.animationOffers, 2);
    // With wind entered by the user, closing makes no lookup, so the count stays at one per leg.
    settings_.Config.UserEnteredWind = true;
    {
        frmresults after(route_, settings_, time_, nullptr, true);
        after.setServices(services_);
        QTest::mouseClick(after.cmdresultsok, Qt::LeftButton);
    }
    EXPECT_EQ(lookups, route_.Route.size()) << "the user's own wind stays";
    // Clears the hook, whose lambda refers to this test's local counter.
    services_.arrivalWind = {};
}

TEST_F(PassageWindowsTest, CopyReverseAndTheGpsStart)
{
    TestSupport::DialogRecorder dialogs;
    frmcalcroute w(route_, settings_, model_, running_, chartView_, time_, seaArea_);
    w.setServices(services_);
    w.show();
    QTest::mouseClick(w.cmdCopy, Qt::LeftButton);
    // The copied text is a header giving the departure time and day, then every list row, each
    // line ended by CR LF.
    QString expected = QStringLiteral("Route Plan \r\n\r\nDeparture Time 10:30 on 5 Jun 2026\r\n\r\n");
    for (int i = 0; i < w.List1->count(); ++i)
        expected += w.List1->item(i)->text() + QStringLiteral("\r\n");
    EXPECT_EQ(QApplication::clipboard()->text(), expected);
    EXPECT_FALSE(w.Expanded());
    EXPECT_EQ(w.SelectedLeg, 2);

    const QVector<RouteLeg> before = route_.Route;
    // A single reverse puts the last point, P4, at the end of the first row; a second reverse
    // restores each leg's start name and speed.
    QTest::mouseClick(w.cmdreverse, Qt::LeftButton);
    EXPECT_TRUE(w.List1->item(0)->text().endsWith(QStringLiteral("P4")));
    QTest::mouseClick(w.cmdreverse, Qt::LeftButton);
    for (int i = 0; i < route_.Route.size(); ++i) {
        EXPECT_EQ(route_.Route[i].StartName, before[i].StartName);
        EXPECT_FLOAT_EQ(route_.Route[i].Speed, before[i].Speed);
    }

    running_.GpsEnabled = true;
    running_.GpsFixValid = false;
    // The load is run again so the window reads the changed GPS state and shows cmdUseGPS.
    w.Form_Load();
    ASSERT_TRUE(w.cmdUseGPS->isVisible());
    QTest::mouseClick(w.cmdUseGPS, Qt::LeftButton);
    // GPS is enabled but has no valid fix, so the button only reports that and leaves the first
    // leg's start latitude as it was.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("No GPS fix")});
    EXPECT_FLOAT_EQ(route_.Route[0].Start.lat, before[0].Start.lat);
}
