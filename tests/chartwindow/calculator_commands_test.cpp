// The chart window's passage commands on the sample area: "Tides >>" works
// the calculated passage out again at the new time, and the Results items.
#include "sample_area_window.h"
#include "chartwindow/tide_time_commands.h"

#include "passage/route_calculation.h"
#include "routes/route_editing.h"
#include "core/navigation.h"
#include "streams/program_streams.h"
#include "streams/selected_time.h"
#include "streams/diamond_routes.h"
#include "support/recorder.h"

#include "charts/ui/chart_viewer.h"
#include "core/position_text.h"
#include "passage/ui/frmcalcroute.h"
#include "passage/ui/frmoptresults.h"
#include "passage/ui/frmresults.h"
#include "passage/ui/frmrouteoptdeparture.h"
#include "support/modal.h"

#include <QAction>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace {

class CalculatorCommandsTest : public SampleAreaWindowTest {
protected:
    // Three legs from diamond to diamond of the loaded area, 4 to 12 nm apart.
    void MakeRoute()
    {
        const auto& d = Streams::ProgramStreamField(owners_.model, owners_.settings.Config).diamonds();
        ASSERT_GT(d.size(), 4);
        const QVector<RouteLeg> pts = StreamFixtures::LegsAlongDiamondPath(d, 4, QStringLiteral("D"));
        ASSERT_EQ(pts.size(), 4);
        ASSERT_TRUE(RouteEditing::ReplaceRoute(owners_.route, View, pts));
    }
    // That route calculated at 10:00 and shown on the chart, its menus and
    // caption as after the route's last point was entered and calculated.
    void ShowCalculatedPassage(frmChart& w)
    {
        MakeRoute();
        w.routeInteraction().OfferResults(true);
        Time.UserTime = true;
        Time.SelTime = 10.0f;
        ASSERT_TRUE(
            Passage::RunProgramRouteCalculation(owners_.route, owners_.model, owners_.settings.Config, Time.OnSelectedDay(10.0f), false, 0).unreached.isEmpty());
        w.routeInteraction().OfferAnimation();
        w.UpdateCaption();
    }
    // The texts of the labels one repaint of the chart writes, in the order
    // written (the route's names, then the streams').
    static QStringList drawnLabels(frmChart& w)
    {
        w.viewer()->grab();
        QStringList texts;
        for (const ChartOverlays::PlacedLabel& l : w.owners().chartMap.LastLabels())
            texts << l.text;
        return texts;
    }
};

}  // namespace

TEST_F(CalculatorCommandsTest, TidesForwardEqualsAFreshCalculationAtTheNewTime)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    MakeRoute();
    Time.UserTime = true;
    Time.SelTime = 10.0f;
    Config.Variation = -2;
    const auto first = Passage::RunProgramRouteCalculation(owners_.route, owners_.model, owners_.settings.Config, Time.OnSelectedDay(10.0f), true, 5);
    ASSERT_TRUE(first.unreached.isEmpty());
    owners_.route.Route[1].LeewaySide = 2;
    const QStringList before = owners_.route.RouteResults;
    const qsizetype history = owners_.route.CalcHistory.size();

    TideTimeCommands::TideRollPlus(w, w.owners());
    ASSERT_FLOAT_EQ(Time.SelTime, 10.5f);
    const QStringList rerun = owners_.route.RouteResults;
    const QVector<RouteLeg> rerunRoute = owners_.route.Route;
    EXPECT_NE(rerun, before);
    EXPECT_TRUE(rerun[3].startsWith(QStringLiteral("Depart 10:30, Passage time = "))) << rerun[3].toStdString();
    EXPECT_EQ(rerun[6], QStringLiteral("(Leeway of 5° and a variation of 2W applied to all legs)"));
    EXPECT_EQ(owners_.route.CalcHistory.size(), history) << "a re-run is no new calculation";
    EXPECT_FLOAT_EQ(owners_.time.SavedSelTime, 10.5f) << "the saved selection moves with the re-run";
    EXPECT_EQ(w.routeCombo()->count(), 4 + 3 * 7);
    EXPECT_EQ(w.routeCombo()->itemText(0), rerun[3]);
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuAnimate"))->isVisible());

    const auto fresh = Passage::RunProgramRouteCalculation(owners_.route, owners_.model, owners_.settings.Config, Time.OnSelectedDay(10.5f), true, 5);
    EXPECT_TRUE(fresh.unreached.isEmpty());
    EXPECT_EQ(owners_.route.RouteResults, rerun);
    for (int i = 0; i < owners_.route.Route.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(owners_.route.Route[i].PassageTime, rerunRoute[i].PassageTime);
        EXPECT_FLOAT_EQ(owners_.route.Route[i].CourseToSteer, rerunRoute[i].CourseToSteer);
        EXPECT_EQ(owners_.route.Route[i].TrackCount, rerunRoute[i].TrackCount);
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

TEST_F(CalculatorCommandsTest, TheResultsItems)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    // Show Last Results opens the results window on a calculation's results
    // (seven lines at least, the course over ground's) and says there are
    // none otherwise.
    const struct {
        const char* name;
        int lines;
        bool shown;
    } cases[] = {{"before any calculation", 0, false}, {"six lines", 6, false}, {"seven lines", 7, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        owners_.route.RouteResults = QStringList(c.lines, QStringLiteral("line"));
        bool seen = false;
        if (c.shown)
            TestSupport::WhenShownThenClose<frmresults>([](frmresults&) {}, &seen);
        w.menuItem(QStringLiteral("mnuLastRouteResults"))->trigger();
        EXPECT_EQ(seen, c.shown);
        EXPECT_EQ(dialogs.texts(), c.shown ? QStringList{} : QStringList{QStringLiteral("No Results to display")});
        dialogs.clear();
    }
    owners_.route.RouteResults.clear();

    w.menus().setEnabled(QStringLiteral("mnuRouteResults"), true);
    dialogs.queueAnswer(Platform::MsgResult::No);
    w.menuItem(QStringLiteral("mnurouteresultsclear"))->trigger();
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuRouteResults"))->isEnabled());
    dialogs.queueAnswer(Platform::MsgResult::Yes);
    w.menuItem(QStringLiteral("mnurouteresultsclear"))->trigger();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("    Clear Results?"));
    EXPECT_FALSE(w.menuItem(QStringLiteral("mnuRouteResults"))->isEnabled());
}

TEST_F(CalculatorCommandsTest, TheOptimumSearchLeavesTheShownPassageOnTheChart)
{
    // The route calculated at 10:00 is on the chart; the navigator then
    // asks for the optimum departure, looks at the graph and closes it.
    // The search empties the course over ground to time its departures:
    // the passage at 10:00 is worked out again, so that the chart, the
    // caption and Animate still show it.
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    ShowCalculatedPassage(w);
    const QVector<CogPoint> points = owners_.route.CogPoints;
    const QVector<RouteLeg> route = owners_.route.Route;
    const QString caption = w.windowTitle();
    ASSERT_GT(points.size(), 10);
    ASSERT_TRUE(caption.contains(QStringLiteral("Time Taken = "))) << caption.toStdString();

    bool searched = false, graphShown = false;
    TestSupport::WhenModal<frmRouteOptDeparture>([&](frmRouteOptDeparture& opt) {
        searched = true;
        TestSupport::WhenModal<frmOptResults>([&](frmOptResults& results) {
            graphShown = true;
            results.close();
        });
        QTest::mouseClick(opt.cmdOptimise, Qt::LeftButton);
    });
    w.menuItem(QStringLiteral("mnuRouteOptimise"))->trigger();
    ASSERT_TRUE(searched);
    ASSERT_TRUE(graphShown);
    EXPECT_TRUE(owners_.route.RouteResults[2].startsWith(QStringLiteral("Optimum Departure for ")))
        << "Show Last Results shows the search";

    EXPECT_EQ(owners_.route.Shown().kind, ShownCalculation::Route) << "the course to steer is drawn again";
    EXPECT_EQ(owners_.route.CogPoints, points);
    for (int i = 0; i < owners_.route.Route.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(owners_.route.Route[i].TrackCount, route[i].TrackCount);
        EXPECT_FLOAT_EQ(owners_.route.Route[i].PassageTime, route[i].PassageTime);
    }
    EXPECT_EQ(w.windowTitle(), caption);
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuAnimate"))->isVisible());

    // Animate steps along the passage from its departure.
    w.menuItem(QStringLiteral("mnuAnimateStart"))->trigger();
    tick(w.routeInteraction().AnimateTimer());
    EXPECT_GT(View.AnimIndex, 0);
    EXPECT_GT(Time.SelTime, 10.0f);
    w.menuItem(QStringLiteral("mnuAnimateStop"))->trigger();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

TEST_F(CalculatorCommandsTest, ACancelledOptimumSearchLeavesTheChartAsItWas)
{
    // The route calculated at 10:00 is on the chart; the navigator asks for
    // the optimum departure and cancels it while it runs. The passage, its
    // course over ground on the chart, the caption and Animate stay, and
    // the comms timer's repaints meanwhile drew the passage as it was.
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    ShowCalculatedPassage(w);
    const QVector<CogPoint> points = owners_.route.CogPoints;
    const QVector<RouteLeg> route = owners_.route.Route;
    const QStringList results = owners_.route.RouteResults;
    const QString caption = w.windowTitle();
    ASSERT_GT(points.size(), 10);

    bool cancelled = false;
    TestSupport::WhenModal<frmRouteOptDeparture>([&](frmRouteOptDeparture& opt) {
        QTest::mouseClick(opt.cmdOptimise, Qt::LeftButton);
        ASSERT_TRUE(opt.Searching());
        EXPECT_EQ(owners_.route.CogPoints, points) << "nothing of the search reaches the chart while it runs";
        QPushButton* cancel = opt.SearchProgress()->findChild<QPushButton*>();
        ASSERT_TRUE(cancel);
        cancel->click();
        cancelled = QTest::qWaitFor([&] { return !opt.Searching(); }, 20000);
        QTest::mouseClick(opt.cmdrtecancel, Qt::LeftButton);
    });
    w.menuItem(QStringLiteral("mnuRouteOptimise"))->trigger();
    ASSERT_TRUE(cancelled);

    EXPECT_EQ(owners_.route.Shown().kind, ShownCalculation::Route);
    EXPECT_EQ(owners_.route.CogPoints, points);
    EXPECT_EQ(owners_.route.RouteResults, results);
    for (int i = 0; i < owners_.route.Route.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(owners_.route.Route[i].TrackCount, route[i].TrackCount);
        EXPECT_FLOAT_EQ(owners_.route.Route[i].PassageTime, route[i].PassageTime);
    }
    EXPECT_EQ(w.windowTitle(), caption);
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuAnimate"))->isVisible());
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

TEST_F(CalculatorCommandsTest, ACalculatedDepartureBecomesTheSelectedTimeEverywhere)
{
    // In real time, the navigator calculates the route for a departure six
    // hours from now. The streams drawn, the caption and "Tides >>" then
    // work from the departure: the chart used to keep the streams of the
    // present time, and "Tides >>" went on from the clock.
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    MakeRoute();
    ASSERT_FALSE(Time.UserTime);
    const QDateTime now = CMQuorvel1::AreaClockNow(owners_.area.LoadedAreaClock, Config.SummerTime);
    const float departure = static_cast<float>((now.time().hour() + 6) % 24);
    const QStringList present = drawnLabels(w);

    bool calculated = false, resultsShown = false;
    TestSupport::WhenModal<frmcalcroute>([&](frmcalcroute& calc) {
        calculated = true;
        calc.rtedeptime->setText(CMQuorvel1::HoursToHHMM(departure));
        QTest::mouseClick(calc.Cmdrteok, Qt::LeftButton);
    });
    TestSupport::WhenModal<frmresults>([&](frmresults& results) {
        resultsShown = true;
        QTest::mouseClick(results.cmdresultsok, Qt::LeftButton);
    });
    w.menuItem(QStringLiteral("mnucalcrte"))->trigger();
    ASSERT_TRUE(calculated);
    ASSERT_TRUE(resultsShown);
    ASSERT_EQ(owners_.route.Shown().kind, ShownCalculation::Route);

    EXPECT_FLOAT_EQ(Time.SelTime, departure);
    EXPECT_TRUE(Time.UserTime) << "the clock no longer moves the departure";
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Quorvel - Selected Time = ") +
                                           CMQuorvel1::HoursToHHMM(departure)))
        << w.windowTitle().toStdString();
    const QStringList afterCalculation = drawnLabels(w);
    EXPECT_NE(afterCalculation, present) << "six hours on, the streams differ";

    // The streams drawn are those of the departure: the same as when the
    // departure is entered as the selected time by hand.
    const QDate day = QDate(Time.SelYear, 1, 1).addDays(Time.SelDayOfYear - 1);
    {
        RouteState copy;
        copy.Route = owners_.route.Route;
        ASSERT_TRUE(SelectedTime::SelectUserTime(owners_.time, owners_.model, owners_.settings.Config, copy, day, departure));
    }
    EXPECT_EQ(afterCalculation, drawnLabels(w));

    TideTimeCommands::TideRollPlus(w, w.owners());
    EXPECT_FLOAT_EQ(Time.SelTime, departure + 0.5f);
    EXPECT_TRUE(owners_.route.RouteResults[3].startsWith(QStringLiteral("Depart ") +
                                                         CMQuorvel1::HoursToHHMM(departure + 0.5f)))
        << owners_.route.RouteResults[3].toStdString();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

TEST_F(CalculatorCommandsTest, TheAnimationMovesTheCaptionAndWritesItsReadOutInTheRoutesType)
{
    // Each step of Animate shows its time in the caption, and the arrival
    // read-out beside the point is written in the type of the route's
    // labels, inside the chart and clear of every other label, even with
    // the point at the chart's right edge.
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    ShowCalculatedPassage(w);
    w.menuItem(QStringLiteral("mnuAnimateStart"))->trigger();
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step);
        tick(w.routeInteraction().AnimateTimer());
        ASSERT_GT(View.AnimIndex, 0);
        const QString shown = QStringLiteral("Quorvel - Selected Time = ") + CMQuorvel1::HoursToHHMM(Time.SelTime) +
                              QStringLiteral("  %1/%2/%3 ").arg(Time.SelDay).arg(Time.SelMonth).arg(Time.SelYear);
        EXPECT_TRUE(w.windowTitle().startsWith(shown)) << w.windowTitle().toStdString();
    }
    w.menuItem(QStringLiteral("mnuAnimatePause"))->trigger();
    ASSERT_FALSE(View.AnimationText.isEmpty());

    QFont routeType(QStringLiteral("Arial"));
    routeType.setPixelSize(Config.WaypointTextSize);
    routeType.setWeight(QFont::Medium);
    const int lineHeight = QFontMetrics(routeType).height();
    const CogPoint& point = owners_.route.CogPoints[View.AnimIndex];
    const auto checkReadOut = [&](const char* where) {
        SCOPED_TRACE(where);
        w.viewer()->grab();
        const std::vector<ChartOverlays::PlacedLabel>& labels = w.owners().chartMap.LastLabels();
        const auto readOut = std::find_if(labels.begin(), labels.end(), [&](const ChartOverlays::PlacedLabel& l) {
            return l.text == View.AnimationText;
        });
        ASSERT_NE(readOut, labels.end());
        EXPECT_EQ(readOut->rect.height(), lineHeight);
        EXPECT_TRUE(w.owners().chartMap.LastView().ImageOnScreen().contains(readOut->rect));
        for (const ChartOverlays::PlacedLabel& l : labels)
            if (&l != &*readOut)
                EXPECT_FALSE(l.rect.intersects(readOut->rect)) << l.text.toStdString();
    };
    checkReadOut("as calculated");

    // The read-out at the chart's edges is RouteLayersTest's table
    // (TheAnimationReadOutStaysInsideTheChartAndKeepsItsPlace).
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}
