// The cursor read-outs of the chart window driven as a user does: the
// pointer moving over the chart on the shipped sample area.
#include "chartwindow/sample_area_window.h"
#include "charts/chart_calibration.h"
#include "charts/overlay_pipeline.h"
#include "charts/ui/chart_viewer.h"
#include "chartwindow/frmchart.h"
#include "chartwindow/tide_time_commands.h"
#include "core/config.h"
#include "core/cursor_panel.h"
#include "core/folders.h"
#include "core/navigation.h"
#include "core/number_patterns.h"
#include "core/position_text.h"
#include "core/route_records.h"
#include "platform/folders.h"
#include "platform/messages.h"
#include "platform/program_folder.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace GeoTiffChartDeclares;

namespace {

class CursorPanelWindowTest : public SampleAreaWindowTest {
protected:
    // Moves the mouse pointer over the chart to a position.
    // A position the view does not show (the status bar takes a second
    // row on a narrow screen) is first scrolled to, as a user would.
    void movePointerTo(frmChart& w, float lat, float lon)
    {
        const QPoint pixel(LonToPixel(owners_.area, lon), LatToPixel(owners_.area, lat));
        if (!w.viewer()->viewport()->rect().contains(w.viewer()->imageToScreen(pixel)))
            w.viewer()->centreOn(QPointF(pixel));
        const QPoint at = w.viewer()->imageToScreen(pixel);
        ASSERT_TRUE(w.viewer()->viewport()->rect().contains(at));
        QMouseEvent move(QEvent::MouseMove, QPointF(at), w.viewer()->viewport()->mapToGlobal(QPointF(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.viewer()->viewport(), &move);
    }
    static QString positionLine(float lat, float lon)
    {
        return CMQuorvel1::LatitudeToText(lat) + QStringLiteral("  ") + CMQuorvel1::LongitudeToText(lon);
    }

};

TEST_F(CursorPanelWindowTest, PointerOverTheChartIsReadInThePanel)
{
    frmChart& w = open();
    // The load puts the cursor at the centre of the view and shows it.
    EXPECT_EQ(w.cursorPanelLines(), QStringList({QStringLiteral("Cursor"), positionLine(View.Cursor.lat, View.Cursor.lon)}));

    Config.MouseAttached = true;
    movePointerTo(w, 41.38f, -70.88f);
    EXPECT_NEAR(owners_.route.Pointer.lat, 41.38f, 0.01f);
    EXPECT_NEAR(owners_.route.Pointer.lon, -70.88f, 0.01f);
    EXPECT_FLOAT_EQ(View.Cursor.lat, owners_.route.Pointer.lat);
    ASSERT_EQ(w.cursorPanelLines().size(), 2);
    EXPECT_EQ(w.cursorPanelLines()[1], positionLine(owners_.route.Pointer.lat, owners_.route.Pointer.lon));
    EXPECT_TRUE(w.cursorPanelLines()[1].startsWith(QStringLiteral("41.22."))) << w.cursorPanelLines()[1].toStdString();
    EXPECT_TRUE(w.cursorPanelLines()[1].endsWith(QStringLiteral("W")));
    EXPECT_TRUE(w.cursorPanelLines()[1].contains(QStringLiteral("  070.52."))) << w.cursorPanelLines()[1].toStdString();

    // The read-out is painted in the panel's top rows, dark on the grey.
    const QImage shot = w.toolbarPanel()->grab(QRect(0, 0, w.toolbarPanel()->width(), 66)).toImage();
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            dark += qGray(shot.pixel(x, y)) < 100;
    EXPECT_GT(dark, 50);
}

TEST_F(CursorPanelWindowTest, RouteEntryAndGpsFollowThePointer)
{
    frmChart& w = open();
    Config.MouseAttached = true;
    owners_.route.CurrentLeg.StartSet = true;
    View.Mark.lat = 41.30f;
    View.Mark.lon = -70.90f;
    Running.GpsEnabled = true;
    Running.GpsText1 = QStringLiteral("first");
    Running.GpsText2 = QStringLiteral("second");
    Running.GpsText3 = QStringLiteral("third");
    Running.GpsText4 = QStringLiteral("fourth");

    movePointerTo(w, 41.38f, -70.88f);
    const CMQuorvel1::RangeAndBearing rb =
        CMQuorvel1::RangeBearing(View.Mark, owners_.route.Pointer);
    ASSERT_EQ(w.cursorPanelLines().size(), 3);
    EXPECT_EQ(w.cursorPanelLines()[2], QStringLiteral("Range ") + CMQuorvel1::FormatTenths(rb.rangeNm) +
                                           QStringLiteral("nm @") + CMQuorvel1::FormatBearing(rb.bearingTrueDeg) +
                                           QStringLiteral("\u00B0T"));
    EXPECT_NEAR(rb.rangeNm, 4.9f, 0.3f);
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblGPS"))->text(), QStringLiteral("GPS\nfirst\nsecond\nthird\nfourth"));

    // The route cleared: the range line goes, the GPS label stays.
    owners_.route.CurrentLeg.StartSet = false;
    Running.GpsEnabled = false;
    movePointerTo(w, 41.35f, -70.85f);
    EXPECT_EQ(w.cursorPanelLines().size(), 2);
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblGPS"))->text(), QStringLiteral("GPS\nfirst\nsecond\nthird\nfourth"));
}

TEST_F(CursorPanelWindowTest, PanelAndChartSwitchesShowTheCursorAgain)
{
    frmChart& w = open();
    Config.MouseAttached = true;
    // Moving over the side panel shows the cursor, not the pointer.
    View.Cursor.lat = 41.30f;
    View.Cursor.lon = -70.90f;
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), w.toolbarPanel()->mapToGlobal(QPointF(10, 10)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.toolbarPanel(), &move);
    EXPECT_EQ(w.cursorPanelLines().value(1), positionLine(41.30f, -70.90f));

    // A chart switch at the cursor ends with the read-out of the cursor.
    View.Cursor.lat = 41.38f;
    View.Cursor.lon = -70.88f;
    w.findChild<QAction*>(QStringLiteral("mnuPUZoomToChart"))->trigger();
    EXPECT_EQ(owners_.area.CurrentChart.chartNumber, QStringLiteral("1102"));
    EXPECT_EQ(w.cursorPanelLines().value(1), positionLine(41.38f, -70.88f));
}

// The read-outs follow the touch cursor when it moves (the settings hold
// it), not the paint: a paint only reads.
TEST_F(CursorPanelWindowTest, TouchInputReadsTheTouchCursorWhenItMoves)
{
    frmChart& w = open();
    Config.MouseAttached = false;
    const QPoint at = w.viewer()->imageToScreen(QPoint(LonToPixel(owners_.area, -70.88f), LatToPixel(owners_.area, 41.38f)));
    Config.CursorX = at.x();
    Config.CursorY = at.y();
    const QStringList before = w.cursorPanelLines();
    w.viewer()->viewport()->repaint();
    EXPECT_EQ(w.cursorPanelLines(), before) << "a paint leaves the read-outs as they were";
    w.owners().settings.Announce();
    float lon = 0, lat = 0;
    w.coordsFromPixels(at.x(), at.y(), lon, lat);
    EXPECT_EQ(w.cursorPanelLines().value(1), positionLine(lat, lon));
    EXPECT_TRUE(w.cursorPanelLines().value(1).startsWith(QStringLiteral("41.22.")));
}

}  // namespace
