// A waypoint placed with Shift+click while waypoints are entered by mouse,
// and the locator that finds a point by letters of its name and centres the
// chart on it.
#include "waypoint_window_fixture.h"

#include "charts/chart_calibration.h"
#include "core/position_text.h"
#include "waypoints/ui/frm_mouse_input.h"
#include "waypoints/ui/frm_way_file_locate.h"
#include "routes/ui/route_commands.h"
#include "waypoints/waypoint_list_model.h"

#include <QMouseEvent>
#include <QRadioButton>

namespace {

// Fixture helpers: a sender of a whole Shift+click on the chart viewport, and a builder of
// waypoint records for files written before a window opens.
class MouseInputLocatorTest : public WaypointWindowTest {
protected:
    // Sends a move, a left press and a release, each with the Shift modifier, so the chart sees a
    // complete Shift+click at the given viewport point rather than a lone press.
    void shiftClick(frmChart& w, QPoint at)
    {
        const auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
            // The local position is the viewport point itself, and the global one is mapped from
            // the viewport, so both name the same spot.
            QMouseEvent e(type, QPointF(at), w.viewer()->viewport()->mapToGlobal(QPointF(at)), button, buttons,
                          Qt::ShiftModifier);
            QCoreApplication::sendEvent(w.viewer()->viewport(), &e);
        };
        // The move comes first so the chart's cursor is at the click point before the press; the
        // dialog's prefilled latitude and longitude are checked against that cursor.
        send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    }
    // Starts from the library's new-record defaults; the name goes through FixedField at width 20,
    // the width a typed name is cut to in the first test.
    static GPXWaypoint point(const QString& name, float lat, float lon)
    {
        GPXWaypoint w = GPXBits::NewWaypointRecord();
        w.Name = GPXBits::FixedField(name, 20);
        w.Pos = {lat, lon};
        return w;
    }
};

TEST_F(MouseInputLocatorTest, ShiftClickAddsAWaypointOnceWritten)
{
    frmChart& w = open();
    TestSupport::DialogRecorder dialogs;
    const QString path = WaypointFiles::CurrentFilePath(settings.Config);
    const QStringList before = names(owners_.waypoints.Waypoints);
    // The menu entry toggles: once checked, the mouse mode reads 2; triggered again, it reads 3,
    // where a Shift+click adds a route point instead.
    trigger(w, "mnuWayMouse");
    EXPECT_EQ(w.routeInteraction().MouseMode, 2);
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuWayMouse"))->isChecked());
    // A third of the way across and down, which stays inside the viewport whatever its size.
    const QPoint at(w.viewer()->viewport()->width() / 3, w.viewer()->viewport()->height() / 3);

    // The first save fails (the waypoint folder out of reach): said, the
    // window stays; once it can be written, one Save adds one point.
    const QString folder = QDir::cleanPath(waypointFolder());
    bool ran = false;
    // The handler runs when the dialog appears, which happens inside shiftClick below, so every
    // check here runs during that call; ran proves the dialog was shown.
    whenShown<frmMouseInput>([&](frmMouseInput& d) {
        ran = true;
        const ChartViewState& view = owners_.chartView;
        EXPECT_EQ(child<QLineEdit>(d, "txtLatitude")->text(), CMQuorvel1::LatitudeToText(view.Cursor.lat));
        EXPECT_EQ(child<QLineEdit>(d, "txtLongitude")->text(), CMQuorvel1::LongitudeToText(view.Cursor.lon));
        EXPECT_EQ(child<QLineEdit>(d, "txtWaypointName")->text(), QString());
        click(d, "cmdOK");
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Point Must have a name")});
        dialogs.clear();
        typeInto(child<QLineEdit>(d, "txtWaypointName"), QStringLiteral("Shift Clicked Mark Twenty"));
        // Moving the folder aside makes the save fail; it is moved back straight after the click
        // and before any result is checked.
        ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".aside")));
        click(d, "cmdOK");
        ASSERT_TRUE(QDir().rename(folder + QStringLiteral(".aside"), folder));
        ASSERT_EQ(dialogs.texts().size(), 1);
        EXPECT_TRUE(dialogs.texts()[0].startsWith(QStringLiteral("Mouse Input of waypoint - error file access ")));
        EXPECT_TRUE(dialogs.texts()[0].endsWith(QStringLiteral("\r\nFile Name Sample.gpx")));
        EXPECT_TRUE(d.isVisible());
        // The failed write leaves the in-memory list unchanged and the dialog open, so the same
        // name can be saved again.
        EXPECT_EQ(names(owners_.waypoints.Waypoints), before);
        dialogs.clear();
        click(d, "cmdOK");
        EXPECT_FALSE(d.isVisible());
    });
    shiftClick(w, at);
    EXPECT_TRUE(ran);
    QStringList expected = before;
    // The typed name is kept to its first 20 characters: "Shift Clicked Mark Twenty" becomes
    // "Shift Clicked Mark T".
    expected << QStringLiteral("Shift Clicked Mark T");
    EXPECT_EQ(names(owners_.waypoints.Waypoints), expected);
    // Reads the file back, so the point must have reached the disk and not only the list.
    expectReadableFile(path, expected);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();

    // Off again: a Shift+click adds a route point, no waypoint window.
    trigger(w, "mnuWayMouse");
    EXPECT_EQ(w.routeInteraction().MouseMode, 3);
}

// Position 0 is asked about, longitude first; a refused position is said.
TEST_F(MouseInputLocatorTest, ZeroQuestionsAndRefusedPositions)
{
    frmChart& w = open();
    TestSupport::DialogRecorder dialogs;
    const QStringList before = names(owners_.waypoints.Waypoints);
    trigger(w, "mnuWayMouse");
    whenShown<frmMouseInput>([&](frmMouseInput& d) {
        typeInto(child<QLineEdit>(d, "txtWaypointName"), QStringLiteral("Null Island"));
        // 61 minutes is out of range, so the latitude is refused before any zero question is
        // asked.
        typeInto(child<QLineEdit>(d, "txtLatitude"), QStringLiteral("50.61.00N"));
        click(d, "cmdOK");
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Check Latitude entry")});
        dialogs.clear();
        typeInto(child<QLineEdit>(d, "txtLatitude"), QStringLiteral("00.00.00N"));
        typeInto(child<QLineEdit>(d, "txtLongitude"), QStringLiteral("000.00.00E"));
        // Answers are used in order: Yes goes to the longitude question, asked first, and No to
        // the latitude one, so the point is refused and the dialog stays open.
        dialogs.queueAnswer(Platform::MsgResult::Yes);
        dialogs.queueAnswer(Platform::MsgResult::No);
        click(d, "cmdOK");
        EXPECT_EQ(dialogs.texts(), (QStringList{"Longitude = Zero - CONTINUE ANYWAY?", "Latitude = Zero - CONTINUE ANYWAY?"}));
        EXPECT_TRUE(d.isVisible());
        dialogs.clear();
        dialogs.queueAnswer(Platform::MsgResult::Yes);
        dialogs.queueAnswer(Platform::MsgResult::Yes);
        click(d, "cmdOK");
        EXPECT_FALSE(d.isVisible());
    });
    // The click point does not matter, because the typed fields replace the cursor position.
    shiftClick(w, QPoint(40, 40));
    ASSERT_EQ(names(owners_.waypoints.Waypoints).size(), before.size() + 1);
    EXPECT_EQ(owners_.waypoints.Waypoints.last().Pos.lat, 0);
    EXPECT_EQ(owners_.waypoints.Waypoints.last().Pos.lon, 0);
}

// "wes" selects Western, Search Again NEWES, then nothing new, then Western
// again; OK centres the chart on the point.
TEST_F(MouseInputLocatorTest, LocatorFindsAndCentres)
{
    frmChart& w = open();
    TestSupport::DialogRecorder dialogs;
    // A fixed zoom and the saved size let the later check tell centring, which moves the view,
    // from resizing.
    w.viewer()->setZoomPercent(100);
    const QSize viewSize = w.viewer()->visibleArea().size();
    const QString path = WaypointFiles::CurrentFilePath(settings.Config);
    // "wes" matches Western (row 1) and NEWES (row 3) with case ignored, but not Anvil or east; an
    // empty optional means the write succeeded.
    ASSERT_FALSE(WaypointFiles::WritePoints(path, {point(QStringLiteral("Anvil"), 41.3f, -70.9f),
                                                    point(QStringLiteral("Western"), 41.5f, -70.6f),
                                                    point(QStringLiteral("east"), 41.4f, -70.7f),
                                                    point(QStringLiteral("NEWES"), 41.45f, -70.65f)})
                     .has_value());
    whenShown<frmWayFileLocate>([&](frmWayFileLocate& d) {
        EXPECT_EQ(names(d.model()->points()), (QStringList{"Anvil", "Western", "east", "NEWES"}));
        auto* ok = child<QPushButton>(d, "cmdOK");
        EXPECT_FALSE(ok->isEnabled());
        // The search runs as letters are typed, so the first match from the top is selected.
        QTest::keyClicks(child<QLineEdit>(d, "txtSearch"), QStringLiteral("wes"));
        EXPECT_EQ(d.selectedRow(), 1);
        EXPECT_TRUE(ok->isEnabled());
        click(d, "cmdSearch");
        EXPECT_EQ(d.selectedRow(), 3);
        click(d, "cmdSearch");
        EXPECT_EQ(d.selectedRow(), 3);  // nothing further: the selection stays
        // With no further match the selection stays and the position resets to -1, so the next
        // Search starts again from the top.
        EXPECT_EQ(d.searchPosition(), -1);
        click(d, "cmdSearch");
        EXPECT_EQ(d.selectedRow(), 1);  // from the start again

        // Sort by name: capitals first.
        QTest::mouseClick(child<QRadioButton>(d, "optByWayName"), Qt::LeftButton);
        // Sorting puts capitals before lower case, so "east" comes last; the selection is cleared,
        // which disables OK again.
        click(d, "cmdArrange");
        EXPECT_EQ(names(d.model()->points()), (QStringList{"Anvil", "NEWES", "Western", "east"}));
        EXPECT_FALSE(ok->isEnabled());
        // After sorting, row 2 is Western, at 41.5, -70.6.
        clickRow(d.list(), 2);
        click(d, "cmdOK");
    });
    trigger(w, "mnuGoToWaypoint");
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    const QRect area = w.viewer()->visibleArea();
    EXPECT_EQ(area.size(), viewSize);
    // Within 2 pixels of the point's chart pixel, to allow for rounding.
    EXPECT_NEAR(area.center().x(), GeoTiffChartDeclares::LonToPixel(w.owners().area, -70.6f), 2);
    EXPECT_NEAR(area.center().y(), GeoTiffChartDeclares::LatToPixel(w.owners().area, 41.5f), 2);

    // Cancel leaves the chart where it was.
    w.viewer()->centreOn(QPointF(10, 10));
    const QRect still = w.viewer()->visibleArea();
    whenShown<frmWayFileLocate>([&](frmWayFileLocate& d) { click(d, "cmdCancel"); });
    trigger(w, "mnuGoToWaypoint");
    // The whole rectangle is compared, so neither the position nor the size may change.
    EXPECT_EQ(w.viewer()->visibleArea(), still);
}

}  // namespace
