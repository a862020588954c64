// The chart window's course-over-ground commands on the sample area: the
// Route toolbar's "COG Plot" draws a drift that "Tides >>" works out again,
// and the dive-boat calculator is offered only on a route.
#include "sample_area_window.h"
#include "chartwindow/tide_time_commands.h"

#include "chartwindow/toolbar.h"
#include "core/position_text.h"
#include "passage/course_over_ground.h"
#include "passage/ui/frmcalcmob.h"
#include "passage/ui/frmdiverroute.h"
#include "routes/route_editing.h"
#include "streams/diamond_routes.h"
#include "streams/program_streams.h"
#include "support/modal.h"
#include "support/recorder.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using TestSupport::WhenModal;

TEST_F(SampleAreaWindowTest, CogPlotDrawsADriftThatTidesForwardFollows)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    State.UserTime = true;
    State.SelTime = 10.0f;
    const auto& d = Streams::ProgramStreamField(Config).diamonds();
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
    EXPECT_EQ(State.RouteResultsValid, 2);
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuAnimate"))->isVisible());

    TideTimeCommands::TideRollPlus(w);
    ASSERT_FLOAT_EQ(State.SelTime, 10.5f);
    RouteState fresh;
    CourseOverGroundEntry drift = *owners_.route.LastCourseOverGround;
    Passage::RunProgramCourseOverGround(fresh, owners_.settings, drift);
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
    const auto& d = Streams::ProgramStreamField(Config).diamonds();
    ASSERT_TRUE(RouteEditing::ReplaceRoute(owners_.route, State,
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
