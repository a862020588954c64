// The route entered and edited on the chart as a user does: Shift+clicks,
// snapping to a waypoint, a right-button drag, the chart keys and the Route
// and Animate menus, on the shipped sample area.
#include "chartwindow/sample_area_window.h"
#include "chartwindow/chart_input.h"
#include "chartwindow/toolbar.h"
#include "charts/chart_calibration.h"
#include "charts/tidal_data_loading.h"
#include "charts/ui/chart_viewer.h"
#include "core/navigation.h"
#include "core/position_text.h"
#include "core/records.h"
#include "core/settings_state.h"
#include "core/ui/frm_quick_instructions.h"
#include "exchange/gpx_waypoint.h"
#include "exchange/gpx_waypoint_file.h"
#include "routes/route_editing.h"
#include "streams/program_streams.h"
#include "streams/selected_time.h"
#include "support/recorder.h"

#include <QAction>
#include <QClipboard>
#include <QPixmap>
#include <QPushButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

using namespace GeoTiffChartDeclares;
using GeoTiffChartDeclares::CalculateRouteWithStreams;

namespace {

class RouteEntryWindowTest : public SampleAreaWindowTest {
protected:
    void SetUp() override
    {
        SampleAreaWindowTest::SetUp();
        owners_.route.Route.clear();
        owners_.route.CogPoints.clear();
    }
    void TearDown() override
    {
        owners_.route.Route.clear();
        owners_.route.CogPoints.clear();
        SampleAreaWindowTest::TearDown();
    }
    QPoint screenOf(frmChart& w, float lat, float lon)
    {
        return w.viewer()->imageToScreen(QPoint(LonToPixel(owners_.area, lon), LatToPixel(owners_.area, lat)));
    }
    void mouse(frmChart& w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent e(type, QPointF(at), w.viewer()->viewport()->mapToGlobal(QPointF(at)), button, buttons, mods);
        QCoreApplication::sendEvent(w.viewer()->viewport(), &e);
    }
    void shiftClick(frmChart& w, QPoint at)
    {
        mouse(w, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::ShiftModifier);
        mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
        mouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    }
    // Three points inside the view, about a quarter of it apart.
    QList<QPoint> threePoints(frmChart& w)
    {
        const QSize s = w.viewer()->viewport()->size();
        return {QPoint(s.width() / 4, s.height() / 4), QPoint(s.width() / 2, s.height() / 2),
                QPoint(3 * s.width() / 4, s.height() / 3)};
    }
    QStringList comboLines(frmChart& w)
    {
        QStringList lines;
        for (int i = 0; i < w.routeCombo()->count(); ++i)
            lines << w.routeCombo()->itemText(i);
        return lines;
    }
};

}  // namespace

TEST_F(RouteEntryWindowTest, ThreeShiftClicksMakeTwoLegs)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    Config.MouseAttached = true;
    ASSERT_EQ(w.routeInteraction().MouseMode, 3);
    const QList<QPoint> pts = threePoints(w);
    for (const QPoint& p : pts)
        shiftClick(w, p);
    ASSERT_EQ(owners_.route.Route.size(), 3);
    EXPECT_EQ(RouteFigures::RouteLegCount(owners_.route.Route), 2);
    EXPECT_EQ(comboLines(w).size(), 8) << comboLines(w).join('\n').toStdString();
    EXPECT_TRUE(comboLines(w)[0].startsWith(QStringLiteral("From   :")));
    EXPECT_TRUE(comboLines(w)[2].startsWith(QStringLiteral("Speed : ")));
    EXPECT_TRUE(w.routeCombo()->isVisible());
    EXPECT_EQ(w.routeCombo()->currentText(),
              QStringLiteral("Start ") + CMQuorvel1::LatitudeToText(owners_.route.Route[0].Start.lat) +
                  QStringLiteral(" ") + CMQuorvel1::LongitudeToText(owners_.route.Route[0].Start.lon));
    const QString length =
        QStringLiteral(":  Route = %1nm").arg(double(RouteFigures::RouteLength(owners_.route.Route)), 0, 'f', 1);
    EXPECT_TRUE(w.windowTitle().endsWith(length)) << w.windowTitle().toStdString();
    EXPECT_TRUE(w.statusPanel(4)->text().startsWith(QStringLiteral("Route= ")));
    for (int i = 0; i < 3; ++i) {
        const QPoint back = screenOf(w, owners_.route.Route[i].Start.lat, owners_.route.Route[i].Start.lon);
        EXPECT_LE((back - pts[i]).manhattanLength(), 2) << "point " << i << " where it was clicked";
        if (i < 2) {
            EXPECT_EQ(owners_.route.Route[i].LastGood.lat, owners_.route.Route[i + 1].Start.lat);
            EXPECT_EQ(owners_.route.Route[i].LastGood.lon, owners_.route.Route[i + 1].Start.lon);
        }
    }
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuCalcCOG"))->property(ChartMenuBar::kWantedEnabled).toBool());
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnucalcrte"))->isEnabled()) << "a route of two legs can be calculated";
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuCalcCOG"))->isEnabled()) << "the leg set-up opens on the route";

    // Ctrl+Shift adds nothing.
    mouse(w, QEvent::MouseButtonPress, pts[0], Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(owners_.route.Route.size(), 3);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

TEST_F(RouteEntryWindowTest, SnappingTakesTheWaypointAndThePreviousLegEndsThere)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    Config.MouseAttached = true;
    const QList<QPoint> pts = threePoints(w);
    // A sample waypoint on the chart, or, when none lies in view, one placed there.
    std::optional<int> wp;
    for (int i = 0; i < owners_.waypoints.Waypoints.size() && !wp; ++i)
        if (!GPXBits::FieldText(owners_.waypoints.Waypoints[i].Name).isEmpty() &&
            w.viewer()->viewport()->rect().adjusted(20, 20, -20, -20).contains(
                screenOf(w, owners_.waypoints.Waypoints[i].Pos.lat, owners_.waypoints.Waypoints[i].Pos.lon)))
            wp = i;
    if (!wp) {
        float lon = 0, lat = 0;
        w.coordsFromPixels(pts[1].x(), pts[1].y(), lon, lat);
        GPXWaypoint p;
        p.Pos = {lat, lon};
        p.Name = QStringLiteral("Snap Buoy");
        owners_.waypoints.Waypoints.append(p);
        wp = int(owners_.waypoints.Waypoints.size()) - 1;
    }
    const GPXWaypoint target = owners_.waypoints.Waypoints[*wp];
    w.menuItem(QStringLiteral("mnuMouseWayPoint"))->trigger();
    ASSERT_TRUE(View.MouseWaypointMode);
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuMouseWayPoint"))->isChecked());
    shiftClick(w, pts[0]);
    // Two pixels off the waypoint: well inside the search circle.
    shiftClick(w, screenOf(w, target.Pos.lat, target.Pos.lon) + QPoint(2, 1));
    ASSERT_EQ(owners_.route.Route.size(), 2);
    EXPECT_EQ(owners_.route.Route[1].Start.lat, target.Pos.lat);
    EXPECT_EQ(owners_.route.Route[1].Start.lon, target.Pos.lon);
    EXPECT_EQ(owners_.route.Route[1].StartName, GPXBits::FieldText(target.Name));
    EXPECT_EQ(owners_.route.Route[0].LastGood.lat, target.Pos.lat) << "the previous leg ends at the waypoint";
    EXPECT_EQ(owners_.route.Route[0].LastGood.lon, target.Pos.lon);
    EXPECT_EQ(owners_.route.Route[0].EndName, GPXBits::FieldText(target.Name));
}

TEST_F(RouteEntryWindowTest, RightDragMovesAPointAndDiscardsThePassage)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    Config.MouseAttached = true;
    const QList<QPoint> pts = threePoints(w);
    for (const QPoint& p : pts)
        shiftClick(w, p);
    ASSERT_EQ(owners_.route.Route.size(), 3);
    owners_.route.CogPoints =
        QVector<CogPoint>(20, CogPoint{owners_.route.Route[0].Start, 10, 100, 2026});
    owners_.route.Route[0].TrackCount = 5;
    w.routeInteraction().OfferAnimation();
    w.menuItem(QStringLiteral("mnuRouteDrag"))->trigger();
    ASSERT_TRUE(View.RouteDragMode);
    EXPECT_EQ(w.statusPanel(1)->text(), QStringLiteral("Mode = Route Drag; RIGHT Mouse hold & drag"));
    const QPoint to = pts[1] + QPoint(30, 20);
    mouse(w, QEvent::MouseMove, pts[1], Qt::NoButton, Qt::NoButton);
    mouse(w, QEvent::MouseButtonPress, pts[1], Qt::RightButton, Qt::RightButton);
    mouse(w, QEvent::MouseMove, pts[1] + QPoint(10, 5), Qt::NoButton, Qt::RightButton);
    mouse(w, QEvent::MouseMove, to, Qt::NoButton, Qt::RightButton);
    mouse(w, QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton);
    EXPECT_LE(
        (screenOf(w, owners_.route.Route[1].Start.lat, owners_.route.Route[1].Start.lon) - to).manhattanLength(), 2);
    EXPECT_EQ(owners_.route.Route[0].LastGood.lat, owners_.route.Route[1].Start.lat);
    EXPECT_EQ(owners_.route.Route[0].TrackCount, 0);
    EXPECT_TRUE(owners_.route.CogPoints.isEmpty()) << "the passage is discarded";
    EXPECT_FALSE(w.menuItem(QStringLiteral("mnuAnimateStart"))->isEnabled());
    EXPECT_TRUE(dialogs.texts().isEmpty());
    // Drag Route Point again: back to normal mode.
    w.menuItem(QStringLiteral("mnuRouteDrag"))->trigger();
    EXPECT_FALSE(View.RouteDragMode);
}

// The README and the quick instructions tell how to drag a point: Route >
// "Drag Route Point" first, then the right button; without the mode the
// right button opens the pop-up menu and moves nothing.
TEST_F(RouteEntryWindowTest, DraggingAPointTakesDragRoutePointThenTheRightButton)
{
    const QStringList lines = frmQuickInstructions::Lines();
    const auto lineWith = [&lines](const QString& text) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].contains(text))
                return static_cast<int>(i);
        return -1;
    };
    const int mode = lineWith(QStringLiteral("Route > \"Drag Route Point\""));
    const int right = lineWith(QStringLiteral("Hold the RIGHT mouse button"));
    ASSERT_GE(mode, 0);
    EXPECT_GT(right, mode) << "the mode comes first";

    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    Config.MouseAttached = true;
    const QList<QPoint> pts = threePoints(w);
    shiftClick(w, pts[0]);
    shiftClick(w, pts[1]);
    ASSERT_EQ(owners_.route.Route.size(), 2);
    const RouteLeg before = owners_.route.Route[1];
    QMenu* popUp = w.menuItem(QStringLiteral("mnuPopUp"))->menu();
    ASSERT_TRUE(popUp);

    // Without the mode: the pop-up, and the point stays.
    mouse(w, QEvent::MouseMove, pts[1], Qt::NoButton, Qt::NoButton);
    mouse(w, QEvent::MouseButtonPress, pts[1], Qt::RightButton, Qt::RightButton);
    EXPECT_TRUE(popUp->isVisible());
    popUp->hide();
    mouse(w, QEvent::MouseMove, pts[1] + QPoint(30, 20), Qt::NoButton, Qt::RightButton);
    mouse(w, QEvent::MouseButtonRelease, pts[1] + QPoint(30, 20), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(owners_.route.Route[1].Start.lat, before.Start.lat);
    EXPECT_EQ(owners_.route.Route[1].Start.lon, before.Start.lon);

    // With it: the pointer becomes the four-way cross over the point, and
    // the right button drags it without the pop-up.
    w.menuItem(QStringLiteral("mnuRouteDrag"))->trigger();
    mouse(w, QEvent::MouseMove, pts[1], Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(w.viewer()->viewport()->cursor().shape(), Qt::SizeAllCursor);
    mouse(w, QEvent::MouseButtonPress, pts[1], Qt::RightButton, Qt::RightButton);
    EXPECT_FALSE(popUp->isVisible());
    mouse(w, QEvent::MouseMove, pts[1] + QPoint(3, 2), Qt::NoButton, Qt::RightButton);
    mouse(w, QEvent::MouseMove, pts[1] + QPoint(30, 20), Qt::NoButton, Qt::RightButton);
    mouse(w, QEvent::MouseButtonRelease, pts[1] + QPoint(30, 20), Qt::RightButton, Qt::NoButton);
    EXPECT_LE((screenOf(w, owners_.route.Route[1].Start.lat, owners_.route.Route[1].Start.lon) -
               (pts[1] + QPoint(30, 20)))
                  .manhattanLength(),
              2);
    w.menuItem(QStringLiteral("mnuRouteDrag"))->trigger();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

TEST_F(RouteEntryWindowTest, KeysZoomDigitsBackspaceAndEsc)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    Config.MouseAttached = true;
    QWidget* v = w.viewer();
    struct ZoomCase {
        double from;
        int key;
        const char* text;
        double to;
    } const zooms[] = {
        {240, Qt::Key_I, "i", 250}, {250, Qt::Key_I, "i", 250}, {50, Qt::Key_O, "o", 20},
        {100, Qt::Key_I, "i", 120}, {100, Qt::Key_Plus, "+", 120}, {100, Qt::Key_Equal, "=", 100},
    };
    for (const ZoomCase& z : zooms) {
        SCOPED_TRACE(z.text);
        w.viewer()->setZoomPercent(z.from);
        QKeyEvent e(QEvent::KeyPress, z.key, z.key == Qt::Key_Plus ? Qt::ShiftModifier : Qt::NoModifier,
                    QString::fromLatin1(z.text));
        QCoreApplication::sendEvent(v, &e);
        EXPECT_NEAR(w.viewer()->zoomPercent(), z.to, 0.01);
    }
    QTest::keyClick(v, Qt::Key_3);
    EXPECT_NEAR(w.viewer()->zoomPercent(), 30.0, 0.01);
    QTest::keyClick(v, Qt::Key_0);
    EXPECT_NEAR(w.viewer()->zoomPercent(), 100.0, 0.01);

    // Backspace on an empty route, then on a one-point route.
    QTest::keyClick(v, Qt::Key_Backspace);
    EXPECT_TRUE(owners_.route.Route.isEmpty());
    const QList<QPoint> pts = threePoints(w);
    shiftClick(w, pts[0]);
    QTest::keyClick(v, Qt::Key_Backspace);
    EXPECT_TRUE(owners_.route.Route.isEmpty());
    EXPECT_FALSE(w.routeCombo()->isVisible());
    for (const QPoint& p : pts)
        shiftClick(w, p);
    QTest::keyClick(v, Qt::Key_Backspace);
    ASSERT_EQ(owners_.route.Route.size(), 2);
    EXPECT_EQ(owners_.route.Route[1].LastGood.lat, 0.0f) << "the new last point has no leg";
    EXPECT_EQ(comboLines(w).size(), 4);
    EXPECT_TRUE(w.windowTitle().endsWith(
        QStringLiteral(":  Route = %1nm").arg(double(RouteFigures::RouteLength(owners_.route.Route)), 0, 'f', 1)));

    // Esc with results shown removes them and keeps the route; a second Esc
    // clears the route and returns to real time.
    owners_.route.CogPoints = QVector<CogPoint>(9);
    owners_.route.SetResultsShown(true);
    SelectedTime::SelectUserTime(owners_.time, owners_.model, owners_.settings.Config, owners_.route, QDate(2026, 3, 1), 4.5f);
    QTest::keyClick(v, Qt::Key_Escape);
    EXPECT_EQ(owners_.route.Route.size(), 2);
    EXPECT_TRUE(owners_.route.CogPoints.isEmpty());
    EXPECT_TRUE(Time.UserTime);
    QTest::keyClick(v, Qt::Key_Escape);
    EXPECT_TRUE(owners_.route.Route.isEmpty());
    EXPECT_FALSE(Time.UserTime);
    const QDateTime now = CMQuorvel1::AreaClockNow(owners_.area.LoadedAreaClock, owners_.settings.Config.SummerTime);
    EXPECT_EQ(Time.SelDayOfYear, now.date().dayOfYear());
    EXPECT_NEAR(Time.SelTime, SelectedTime::ClockHours(now.time()), 0.05) << "the sea area's clock";
    EXPECT_EQ(w.routeInteraction().MouseMode, 3);
    EXPECT_FALSE(w.routeCombo()->isVisible());
    EXPECT_EQ(w.routeCombo()->currentText(), QStringLiteral("RouteDetails"));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

TEST_F(RouteEntryWindowTest, InsertDeleteReverseAndClearFromMenusAndKeys)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    Config.MouseAttached = true;
    QWidget* v = w.viewer();
    const QList<QPoint> pts = threePoints(w);
    for (const QPoint& p : pts)
        shiftClick(w, p);
    // Insert between the first two.
    const QPoint mid = (pts[0] + pts[1]) / 2;
    mouse(w, QEvent::MouseMove, mid, Qt::NoButton, Qt::NoButton);
    dialogs.queueAnswer(Platform::MsgResult::Yes);
    QTest::keyClick(v, Qt::Key_Insert);
    ASSERT_EQ(owners_.route.Route.size(), 4);
    EXPECT_LE(
        (screenOf(w, owners_.route.Route[1].Start.lat, owners_.route.Route[1].Start.lon) - mid).manhattanLength(), 2);
    EXPECT_EQ(comboLines(w).size(), 12);
    // Delete with nothing near: nothing deleted, the user told.
    dialogs.clear();
    mouse(w, QEvent::MouseMove, QPoint(5, w.viewer()->viewport()->height() - 5), Qt::NoButton, Qt::NoButton);
    QTest::keyClick(v, Qt::Key_Delete);
    EXPECT_EQ(owners_.route.Route.size(), 4);
    ASSERT_EQ(dialogs.texts().size(), 1);
    // Delete at the inserted point.
    dialogs.clear();
    mouse(w, QEvent::MouseMove, mid, Qt::NoButton, Qt::NoButton);
    dialogs.queueAnswer(Platform::MsgResult::Yes);
    QTest::keyClick(v, Qt::Key_Delete);
    EXPECT_EQ(owners_.route.Route.size(), 3);
    // Reverse.
    const RouteLeg first = owners_.route.Route[0];
    w.menuItem(QStringLiteral("mnuRouteReverse"))->trigger();
    EXPECT_EQ(owners_.route.Route[2].Start.lat, first.Start.lat);
    EXPECT_EQ(owners_.route.Route[0].LastGood.lat, owners_.route.Route[1].Start.lat);
    EXPECT_EQ(comboLines(w).size(), 8);
    // Clear asks; No keeps the route, Yes clears it.
    dialogs.queueAnswer(Platform::MsgResult::No);
    w.menuItem(QStringLiteral("mnurouteclear"))->trigger();
    EXPECT_EQ(owners_.route.Route.size(), 3);
    dialogs.queueAnswer(Platform::MsgResult::Yes);
    const float selTime = Time.SelTime;
    w.menuItem(QStringLiteral("mnurouteclear"))->trigger();
    EXPECT_TRUE(owners_.route.Route.isEmpty());
    EXPECT_FLOAT_EQ(Time.SelTime, selTime) << "no time was saved: the time stays";
}

TEST_F(RouteEntryWindowTest, TheHundredAndFirstPointIsRefused)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    Config.MouseAttached = true;
    for (int i = 0; i < kMaxRoutePoints; ++i) {
        const float lat =
            owners_.route.Route.isEmpty() ? 41.4f : static_cast<float>(owners_.route.Route.last().Start.lat) + 0.001f;
        ASSERT_TRUE(RouteEditing::AddPoint(owners_.route, View, {{lat, -70.9f}, {}, 5, 0, 0}));
    }
    shiftClick(w, threePoints(w)[0]);
    EXPECT_EQ(owners_.route.Route.size(), kMaxRoutePoints);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].contains(QStringLiteral("100")));
}

TEST_F(RouteEntryWindowTest, AnimationStepsTheSelectedTime)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    const QString caption = w.windowTitle();
    owners_.route.CogPoints.clear();
    for (int i = 0; i < 10; ++i)
        owners_.route.CogPoints << CogPoint{{41.4f, -70.9f + 0.01f * i}, 10.0f + i / 12.0f, 100, 2026};
    w.routeInteraction().OfferAnimation();
    w.menuItem(QStringLiteral("mnuAnimateStart"))->trigger();
    EXPECT_TRUE(w.routeInteraction().AnimateTimer()->isActive());
    EXPECT_EQ(w.routeInteraction().AnimateTimer()->interval(), 750);
    QList<int> shown;
    for (int i = 0; i < 5 && w.routeInteraction().AnimateTimer()->isActive(); ++i) {
        tick(w.routeInteraction().AnimateTimer());
        if (w.routeInteraction().AnimateTimer()->isActive())
            shown << owners_.route.Shown().cogIndex;
    }
    EXPECT_EQ(shown, (QList<int>{3, 6, 9}));
    EXPECT_TRUE(w.statusPanel(3)->text().startsWith(QStringLiteral("ETA : 10:45")));
    // Pause toggles.
    w.menuItem(QStringLiteral("mnuAnimateReverse"))->trigger();
    w.menuItem(QStringLiteral("mnuAnimatePause"))->trigger();
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuAnimatePause"))->isChecked());
    EXPECT_FALSE(w.routeInteraction().AnimateTimer()->isActive());
    w.menuItem(QStringLiteral("mnuAnimatePause"))->trigger();
    EXPECT_FALSE(w.menuItem(QStringLiteral("mnuAnimatePause"))->isChecked());
    EXPECT_TRUE(w.routeInteraction().AnimateTimer()->isActive());
    w.menuItem(QStringLiteral("mnuAnimateStop"))->trigger();
    EXPECT_FALSE(w.routeInteraction().AnimateTimer()->isActive());
    EXPECT_EQ(w.windowTitle(), caption) << "Exit restores the caption's time";
}

TEST_F(RouteEntryWindowTest, StatusBarModesAndCaption)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    Config.MouseAttached = true;
    EXPECT_EQ(w.statusPanel(1)->text(), QStringLiteral("Mode = Route Creation (Use Route Menu or Shift + Click using mouse)"));
    w.menuItem(QStringLiteral("mnuDividersOn"))->trigger();
    EXPECT_EQ(w.statusPanel(1)->text(), QStringLiteral("Mode = Dividers (Shift + Click sets zero point)"))
        << "dividers win over the mouse mode";
    w.menuItem(QStringLiteral("mnuRouteDrag"))->trigger();
    EXPECT_EQ(w.statusPanel(1)->text(), QStringLiteral("Mode = Route Drag; RIGHT Mouse hold & drag"))
        << "route drag wins over both";
    w.menuItem(QStringLiteral("mnuRouteDrag"))->trigger();
    w.menuItem(QStringLiteral("mnuDividersOn"))->trigger();
    EXPECT_TRUE(w.statusPanel(5)->text().startsWith(QStringLiteral("Chart issued ")));
    EXPECT_TRUE(w.statusPanel(5)->text().contains(QLatin1Char('/'))) << w.statusPanel(5)->text().toStdString();

    // Dividers: Shift+click sets the zero point, the label reads the range.
    w.menuItem(QStringLiteral("mnuDividersOn"))->trigger();
    const QList<QPoint> pts = threePoints(w);
    shiftClick(w, pts[0]);
    EXPECT_TRUE(owners_.route.Route.isEmpty()) << "dividers take precedence over route creation";
    EXPECT_NE(View.DividersZero.lat, 0.0f);
    mouse(w, QEvent::MouseMove, pts[1], Qt::NoButton, Qt::NoButton);
    EXPECT_GT(View.DividersRange, 0.0f);
    const QPushButton* label = w.findChild<QPushButton*>(QStringLiteral("lbldividers"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("Range "))) << label->text().toStdString();

    // Clear All: no route, dividers off and reset, winds from the settings
    // (a text that is no number reads as 0), time now on the area's clock.
    w.menuItem(QStringLiteral("mnuDividersOn"))->trigger();
    for (const QPoint& p : pts)
        shiftClick(w, p);
    w.menuItem(QStringLiteral("mnuDividersOn"))->trigger();
    ASSERT_TRUE(View.DividersMode);
    w.routeInteraction().OfferAnimation();
    w.menuItem(QStringLiteral("mnuAnimateStart"))->trigger();
    WindSettings.TrueWindSpeed = QStringLiteral("calm");
    WindSettings.TrueWindDir = QStringLiteral("270");
    SelectedTime::SelectUserTime(owners_.time, owners_.model, owners_.settings.Config, owners_.route, QDate(2026, 1, 2), 3.0f);
    w.toolbar().toolButton(frmChart::ToolGroup::Route, 5)->click();  // "Clear All"
    EXPECT_TRUE(owners_.route.Route.isEmpty());
    EXPECT_FALSE(View.DividersMode);
    EXPECT_FALSE(w.menuItem(QStringLiteral("mnuDividersOn"))->isChecked());
    EXPECT_EQ(View.DividersZero.lat, 0.0f);
    EXPECT_FALSE(label->isVisible());
    EXPECT_FALSE(w.routeInteraction().AnimateTimer()->isActive());
    EXPECT_FALSE(w.menuItem(QStringLiteral("mnuAnimate"))->isVisible());
    for (const LegWind& lw : owners_.route.LegWinds) {
        EXPECT_EQ(lw.WindSpeed, 0.0f);
        EXPECT_EQ(lw.WindDirection, 270.0f);
    }
    EXPECT_FALSE(Time.UserTime);
    EXPECT_EQ(Time.SelDayOfYear,
              CMQuorvel1::AreaClockNow(owners_.area.LoadedAreaClock, owners_.settings.Config.SummerTime)
                  .date()
                  .dayOfYear());
    EXPECT_EQ(w.routeCombo()->currentText(), QStringLiteral("RouteDetails"));
    EXPECT_TRUE(w.statusPanel(4)->text().isEmpty());
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

TEST_F(RouteEntryWindowTest, WithoutAChartImageTheMouseDoesNothing)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    Config.MouseAttached = true;
    const QList<QPoint> pts = threePoints(w);
    w.viewer()->setImage(QImage());
    ASSERT_FALSE(w.viewer()->hasImage());
    const ConfigRecord before = Config;
    shiftClick(w, pts[0]);
    mouse(w, QEvent::MouseButtonPress, pts[1], Qt::RightButton, Qt::RightButton);
    mouse(w, QEvent::MouseButtonRelease, pts[1], Qt::RightButton, Qt::NoButton);
    EXPECT_TRUE(owners_.route.Route.isEmpty());
    EXPECT_TRUE(w.isVisible()) << "the program goes on";
    EXPECT_EQ(Config.ChartFile, before.ChartFile) << "the configuration is left alone";
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(RouteEntryWindowTest, ScreenCopyGoesToTheClipboard)
{
    frmChart& w = open();
    QApplication::clipboard()->clear();
    w.input().CopyScreenToClipboard();
    const QPixmap copied = QApplication::clipboard()->pixmap();
    EXPECT_EQ(copied.size(), w.grab().size());
}

// A passage from the passage engine on the sample area, animated: each step
// moves the selected time to the point's and the stream arrows follow.
TEST_F(RouteEntryWindowTest, AnimatingAnEnginePassageMovesTheStreams)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    ASSERT_TRUE(w.viewer()->hasImage());
    SelectedTime::SelectUserTime(owners_.time, owners_.model, owners_.settings.Config, owners_.route, QDate(2026, 7, 15), 18.0f);
    w.UpdateCaption();
    const QString caption = w.windowTitle();
    ASSERT_TRUE(RouteEditing::AddPoint(owners_.route, View, {{41.489f, -70.598f}, {}, 6, 0, 0}));
    ASSERT_TRUE(RouteEditing::AddPoint(owners_.route, View, {{41.470f, -70.588f}, {}, 6, 0, 0}));
    ASSERT_TRUE(RouteEditing::AddPoint(owners_.route, View, {{41.40f, -70.62f}, {}, 6, 0, 0}));
    owners_.route.CogPoints.clear();
    owners_.route.Lists.ClearDisplayed();
    for (int i = 0; i + 1 < owners_.route.Route.size(); ++i) {
        const float start = i == 0 ? 18.0f : owners_.route.CogPoints.last().Time;
        const QVector<RouteLeg>& route = owners_.route.Route;
        const PassageResult r =
            CalculateRouteWithStreams(owners_.route, owners_.model, owners_.settings.Config,
                                      LegRequest{route[i].Start, route[i + 1].Start, 6.0f,
                                                 Moment::FromDayOfYear(2026, 196, start)});
        ASSERT_FALSE(r.refused);
    }
    ASSERT_GT(owners_.route.CogPoints.size(), 12);
    w.routeInteraction().OfferAnimation();
    w.menuItem(QStringLiteral("mnuAnimateStart"))->trigger();
    auto streamLabels = [&w] {
        w.viewer()->grab();
        QStringList texts;
        for (const ChartOverlays::PlacedLabel& l : w.owners().chartMap.LastLabels())
            texts << l.text;
        return texts;
    };
    QStringList before = streamLabels();
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        tick(w.routeInteraction().AnimateTimer());
        ASSERT_EQ(owners_.route.Shown().cogIndex, 3 * step);
        const CogPoint& p = owners_.route.CogPoints[3 * step];
        EXPECT_FLOAT_EQ(Time.SelTime, p.Time);
        EXPECT_EQ(Time.SelDayOfYear, p.Day);
        const QStringList now = streamLabels();
        EXPECT_NE(now, before) << "the stream arrows follow the selected time";
        before = now;
        EXPECT_TRUE(View.AnimationText.contains(QStringLiteral("Cross Track Error = ")));
    }
    w.menuItem(QStringLiteral("mnuAnimateStop"))->trigger();
    EXPECT_EQ(w.windowTitle(), caption);
    EXPECT_FLOAT_EQ(Time.SelTime, 18.0f);
}

// Delete with a waypoint marked by M: the marked one goes from the file; a
// file that cannot be rewritten is reported and the list kept.
TEST_F(RouteEntryWindowTest, DeletingAMarkedWaypoint)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    Config.MouseAttached = true;
    // A waypoint on the chart in view, written to the current waypoint file.
    const QPoint at = threePoints(w)[1];
    float lon = 0, lat = 0;
    w.coordsFromPixels(at.x(), at.y(), lon, lat);
    QVector<GPXWaypoint> list;
    for (const char* name : {"Keep Me", "Mark Me"}) {
        GPXWaypoint p;
        p.Pos = {lat + (list.isEmpty() ? 0.2f : 0.0f), lon};
        p.Name = QString::fromLatin1(name);
        list << p;
    }
    const QString path = WaypointFilePath(Records::TrimNull(Config.WaypointFolder).trimmed(),
                                          Records::TrimNull(Config.WaypointFile).trimmed());
    ASSERT_FALSE(GPXBits::WriteGPXWaypoints(path, list).has_value());
    LoadWaypoints(owners_.settings.Config, owners_.waypoints.ReadFile);
    ASSERT_EQ(owners_.waypoints.Waypoints.size(), 2);
    mouse(w, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    QTest::keyClick(w.viewer(), Qt::Key_M);
    ASSERT_EQ(View.HighlightKind, 1);
    ASSERT_EQ(View.HighlightWaypoint, 1);

    // A folder that does not exist: the rewrite fails and says so.
    const QString folder = Config.WaypointFolder;
    Config.WaypointFolder = folder + QStringLiteral("no/such/folder/");
    dialogs.queueAnswer(Platform::MsgResult::Yes);
    QTest::keyClick(w.viewer(), Qt::Key_Delete);
    ASSERT_EQ(dialogs.texts().size(), 2) << dialogs.texts().join('\n').toStdString();
    EXPECT_TRUE(dialogs.texts()[1].startsWith(QStringLiteral("The waypoint file could not be rewritten")));
    EXPECT_EQ(owners_.waypoints.Waypoints.size(), 2);

    Config.WaypointFolder = folder;
    dialogs.clear();
    dialogs.queueAnswer(Platform::MsgResult::Yes);
    QTest::keyClick(w.viewer(), Qt::Key_Delete);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Delete the waypoint?")});
    ASSERT_EQ(owners_.waypoints.Waypoints.size(), 1);
    EXPECT_EQ(GPXBits::FieldText(owners_.waypoints.Waypoints[0].Name), QStringLiteral("Keep Me"));
}
