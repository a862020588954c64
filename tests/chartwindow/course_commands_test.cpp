// The chart window's course-over-ground commands on the sample area: the
// Route toolbar's "COG Plot" draws a drift that "Tides >>" works out again,
// and the dive-boat calculator is offered only on a route and makes its
// departure the selected time.
#include "sample_area_window.h"
#include "chartwindow/tide_time_commands.h"

#include "chartwindow/toolbar.h"
#include "core/position_text.h"
#include "passage/course_over_ground.h"
#include "passage/ui/frmcalcmob.h"
#include "passage/ui/frmdiverroute.h"
#include "passage/ui/frmresults.h"
#include "routes/route_editing.h"
#include "streams/diamond_routes.h"
#include "streams/program_streams.h"
#include "streams/selected_time.h"
#include "support/modal.h"
#include "support/recorder.h"

#include "charts/ui/chart_viewer.h"
#include "core/area_clock.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using TestSupport::WhenModal;

TEST_F(SampleAreaWindowTest, CogPlotDrawsADriftThatTidesForwardFollows)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    Time.UserTime = true;
    Time.SelTime = 10.0f;
    const auto& d = Streams::ProgramStreamField(owners_.model, Config).diamonds();
    ASSERT_GT(d.size(), 4);
    const float lat = d[d.size() / 2].lat;
    const float lon = d[d.size() / 2].Lon;
    QToolButton* plot = w.toolbar().toolButton(ChartShell::ToolGroup::Route, 10);
    ASSERT_TRUE(plot);
    EXPECT_TRUE(plot->isEnabled());
    bool shown = false;
    WhenModal<frmCalcMOB>([&](frmCalcMOB& m) {
        shown = true;
        m.txtstartlat->setText(CMQuorvel1::LatitudeToText(lat));
        m.txtstartlon->setText(CMQuorvel1::LongitudeToText(lon));
        QTest::mouseClick(m.cmdOK, Qt::LeftButton);
    });
    plot->click();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
    ASSERT_EQ(owners_.route.CogPoints.size(), 1 + 6 * 60 / int(Config.CalcInterval));
    EXPECT_EQ(owners_.route.Shown().kind, ShownCalculation::CourseOverGround);
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuAnimate"))->isVisible());

    TideTimeCommands::TideRollPlus(w, w.owners());
    ASSERT_FLOAT_EQ(Time.SelTime, 10.5f);
    RouteState fresh;
    CourseOverGroundEntry drift = *owners_.route.LastCourseOverGround;
    Passage::RunProgramCourseOverGround(fresh, owners_.model, owners_.settings.Config, Time.Selected(), View, drift);
    EXPECT_EQ(owners_.route.CogPoints, fresh.CogPoints);
    EXPECT_FLOAT_EQ(owners_.route.CogPoints[0].Time, 10.5f);
}

TEST_F(SampleAreaWindowTest, DiveBoatCalculatorWantsARoute)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    QAction* dive = w.menuItem(QStringLiteral("mnuCalcDiveRoute"));
    ASSERT_TRUE(dive);
    QMenu* routeMenu = w.menuItem(QStringLiteral("mnuRoute"))->menu();
    ASSERT_TRUE(routeMenu);
    emit routeMenu->aboutToShow();
    EXPECT_FALSE(dive->isEnabled()) << "no leg to time";
    const auto& d = Streams::ProgramStreamField(owners_.model, Config).diamonds();
    ASSERT_TRUE(RouteEditing::ReplaceRoute(owners_.route, View,
                                           StreamFixtures::LegsAlongDiamondPath(d, 3, QStringLiteral("D"))));
    emit routeMenu->aboutToShow();
    ASSERT_TRUE(dive->isEnabled());
    bool shown = false;
    WhenModal<frmDiverRoute>([&](frmDiverRoute& r) {
        shown = true;
        EXPECT_EQ(r.List1->count(), 10);
        r.close();
    });
    dive->trigger();
    EXPECT_TRUE(shown);
}

// In real time the navigator times a dive-boat trip for a departure six
// hours from now. The departure then is the selected time, announced by its
// owner: the caption and the streams drawn follow it. The calculator used
// to write the time behind the owner's back, so the chart kept drawing the
// present streams.
TEST_F(SampleAreaWindowTest, ADiveBoatDepartureBecomesTheSelectedTime)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    const auto& d = Streams::ProgramStreamField(owners_.model, Config).diamonds();
    ASSERT_TRUE(RouteEditing::ReplaceRoute(owners_.route, View,
                                           StreamFixtures::LegsAlongDiamondPath(d, 3, QStringLiteral("D"))));
    ASSERT_FALSE(Time.UserTime);
    const QDateTime now = CMQuorvel1::AreaClockNow(owners_.area.LoadedAreaClock, Config.SummerTime);
    const float departure = static_cast<float>((now.time().hour() + 6) % 24);
    const auto drawnLabels = [&w] {
        w.viewer()->grab();
        QStringList texts;
        for (const ChartOverlays::PlacedLabel& l : w.owners().chartMap.LastLabels())
            texts << l.text;
        return texts;
    };
    const QStringList present = drawnLabels();

    QSignalSpy announced(&owners_.time, &SelectedTimeState::changed);
    bool calculated = false, resultsShown = false;
    WhenModal<frmDiverRoute>([&](frmDiverRoute& r) {
        calculated = true;
        r.rtedeptime->setText(CMQuorvel1::HoursToHHMM(departure));
        QTest::mouseClick(r.Cmdrteok, Qt::LeftButton);
    });
    WhenModal<frmresults>([&](frmresults& results) {
        resultsShown = true;
        QTest::mouseClick(results.cmdresultsok, Qt::LeftButton);
    });
    // The Route menu opened, as the navigator does, takes the route entered.
    emit w.menus().menuNamed(QStringLiteral("mnuRoute"))->aboutToShow();
    w.menuItem(QStringLiteral("mnuCalcDiveRoute"))->trigger();
    ASSERT_TRUE(calculated);
    ASSERT_TRUE(resultsShown);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();

    EXPECT_GE(announced.count(), 1) << "the selected time's owner announced the departure";
    EXPECT_FLOAT_EQ(Time.SelTime, departure);
    EXPECT_TRUE(Time.UserTime) << "the clock no longer moves the departure";
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Quorvel - Selected Time = ") +
                                           CMQuorvel1::HoursToHHMM(departure)))
        << w.windowTitle().toStdString();
    const QStringList afterCalculation = drawnLabels();
    EXPECT_NE(afterCalculation, present) << "six hours on, the streams differ";

    // The streams drawn are those of the departure entered by hand.
    const QDate day = QDate(Time.SelYear, 1, 1).addDays(Time.SelDayOfYear - 1);
    {
        RouteState copy;
        copy.Route = owners_.route.Route;
        ASSERT_TRUE(SelectedTime::SelectUserTime(owners_.time, owners_.model, owners_.settings.Config, copy, day, departure));
    }
    EXPECT_EQ(afterCalculation, drawnLabels());
}
