// What follows the chart's view is stored in the chart view when the view
// changes, before any paint: the bounds of the view, and with touch input
// the dividers' moving end under the touch cursor with its range. A paint
// then only reads the chart view.
#include "sample_area_window.h"
#include "chartwindow/paint_counter.h"

#include "charts/chart_calibration.h"
#include "charts/ui/chart_viewer.h"
#include "core/navigation.h"
#include "support/recorder.h"

#include <QAction>
#include <QScrollBar>
#include <vector>

using namespace GeoTiffChartDeclares;

namespace {

class ChartViewFollowTest : public SampleAreaWindowTest {
protected:
    // The window on the sample chart, zoomed in so that the view can
    // scroll, with touch input and the dividers on: both ends start at the
    // touch cursor, and the moving end stays under it.
    frmChart& openWithTouchDividers()
    {
        frmChart& w = open();
        w.viewer()->setZoomPercent(200);
        Config.MouseAttached = false;
        owners_.settings.Announce();
        w.menuItem(QStringLiteral("mnuDividersOn"))->trigger();
        SettlePaints();
        return w;
    }

    // Changes of the view that no command follows with a repaint of its
    // own, and a chart switch, which does, in the order a user might make
    // them.
    std::vector<RepaintCase> viewChanges(frmChart& w)
    {
        Charts::ChartViewer* v = w.viewer();
        return {
            {"a scroll by the scroll bars",
             [v] {
                 QScrollBar* h = v->horizontalScrollBar();
                 QScrollBar* s = v->verticalScrollBar();
                 ASSERT_GT(h->maximum() - h->value(), 150);
                 ASSERT_GT(s->maximum() - s->value(), 100);
                 h->setValue(h->value() + 150);
                 s->setValue(s->value() + 100);
             }},
            {"a zoom in", [v] { v->zoomIn(); }},
            {"the viewer resized", [v] { v->resize(v->width() - 120, v->height() - 80); }},
            {"In a Chart at the cursor",
             [this, &w] {
                 View.Cursor = {41.38f, -70.88f};
                 w.menuItem(QStringLiteral("mnuPUZoomNextScale"))->trigger();
                 ASSERT_EQ(owners_.area.CurrentChart.chartNumber, QStringLiteral("1102"));
             }},
        };
    }
};

// The bounds of the part of the chart the viewer shows.
VisibleChartArea boundsOnScreen(const frmChart& w, const SeaAreaState& area)
{
    const QRect a = w.viewer()->visibleArea();
    VisibleChartArea b;
    b.TopLat = PixelToLat(area, a.top());
    b.BottomLat = PixelToLat(area, a.top() + a.height());
    b.LeftLon = PixelToLon(area, a.left());
    b.RightLon = PixelToLon(area, a.left() + a.width());
    return b;
}

}  // namespace

TEST_F(ChartViewFollowTest, WhatFollowsTheViewIsStoredBeforeAnyPaint)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = openWithTouchDividers();
    QWidget* view = w.viewer()->viewport();
    ASSERT_NE(View.DividersZero.lat, 0.0f);
    for (const RepaintCase& c : viewChanges(w)) {
        SCOPED_TRACE(c.name);
        SettlePaints();
        const VisibleChartArea was = View.Visible;
        PaintCounter counter(view);
        c.change();
        ASSERT_EQ(counter.paints, 0) << "the change paints nothing itself";

        EXPECT_FALSE(View.Visible == was) << "the view moved";
        const VisibleChartArea now = boundsOnScreen(w, owners_.area);
        EXPECT_EQ(View.Visible.TopLat, now.TopLat);
        EXPECT_EQ(View.Visible.BottomLat, now.BottomLat);
        EXPECT_EQ(View.Visible.LeftLon, now.LeftLon);
        EXPECT_EQ(View.Visible.RightLon, now.RightLon);

        const CMQuorvel1::Position underCursor = w.positionFromPixels(Config.CursorX, Config.CursorY);
        EXPECT_EQ(View.DividersEnd.lat, underCursor.lat);
        EXPECT_EQ(View.DividersEnd.lon, underCursor.lon);
        EXPECT_EQ(View.DividersRange, CMQuorvel1::RangeBearing(View.DividersZero, View.DividersEnd).rangeNm);
    }
    EXPECT_GT(View.DividersRange, 0.0f) << "the moving end left the zero point with the view";
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ChartViewFollowTest, APaintAfterAChangeOfTheViewLeavesTheChartViewAsItWas)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = openWithTouchDividers();
    QWidget* view = w.viewer()->viewport();
    for (const RepaintCase& c : viewChanges(w)) {
        SCOPED_TRACE(c.name);
        SettlePaints();
        c.change();
        const ChartViewState before = View;
        PaintCounter counter(view);
        view->repaint();
        ASSERT_EQ(counter.paints, 1);
        EXPECT_TRUE(View == before);
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}
