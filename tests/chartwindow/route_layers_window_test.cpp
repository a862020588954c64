// The chart window draws the route, its legs and the dividers over the
// sample chart: the route circles at their positions' pixels in the
// grabbed viewer, labelled "Start" and by number.
#include "sample_area_window.h"
#include "charts/ui/chart_viewer.h"
#include "core/navigation.h"
#include "support/recorder.h"

#include <QImage>

namespace {

class RouteLayersWindowTest : public SampleAreaWindowTest {
protected:
    void TearDown() override
    {
        owners_.route.Route = QVector<RouteLeg>(1);
        SampleAreaWindowTest::TearDown();
    }
};

// The box of the pixels of one colour within `radius` of `p`.
QRect boxNear(const QImage& img, QPoint p, int radius, QRgb colour)
{
    QRect box;
    for (int y = p.y() - radius; y <= p.y() + radius; ++y)
        for (int x = p.x() - radius; x <= p.x() + radius; ++x)
            if (img.rect().contains(x, y) && img.pixel(x, y) == colour)
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

}  // namespace

TEST_F(RouteLayersWindowTest, RouteCirclesSitOnTheirPointsInTheViewer)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    ASSERT_TRUE(w.viewer()->hasImage());
    w.viewer()->viewport()->grab();
    const ChartOverlays::ViewGeometry view = owners_.chartMap.LastView();
    ASSERT_GT(view.W, 200);
    ASSERT_GT(view.H, 200);
    // Three points around the middle of the view, each leg ending at the
    // next point.
    owners_.route.Route.clear();
    const QPoint screens[] = {{view.W / 2 - 80, view.H / 2 + 40}, {view.W / 2, view.H / 2 - 50},
                              {view.W / 2 + 90, view.H / 2 + 10}};
    for (const QPoint& s : screens) {
        RouteLeg p;
        const QPoint image = view.ScreenToImage(s);
        p.Start.lat = GeoTiffChartDeclares::PixelToLat(owners_.area, image.y());
        p.Start.lon = GeoTiffChartDeclares::PixelToLon(owners_.area, image.x());
        owners_.route.Route.push_back(p);
    }
    for (qsizetype i = 0; i + 1 < owners_.route.Route.size(); ++i) {
        owners_.route.Route[i].LastGood = owners_.route.Route[i + 1].Start;
    }
    Config.ShowStreams = 0.0f;  // a clear view of the route
    Config.ShowWaypoints = 0.0f;
    const QImage img = w.viewer()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int u = owners_.chartMap.LastSymbolUnit();
    for (qsizetype i = 0; i < owners_.route.Route.size(); ++i) {
        SCOPED_TRACE(i);
        const QPoint p = view.PositionToScreen(owners_.route.Route[i].Start);
        const QRect ring = boxNear(img, p, u + 6, i == 0 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
        ASSERT_FALSE(ring.isEmpty());
        EXPECT_NEAR(ring.center().x(), p.x(), 1);
        EXPECT_NEAR(ring.center().y(), p.y(), 1);
    }
    std::vector<QString> texts;
    for (const ChartOverlays::PlacedLabel& l : owners_.chartMap.LastLabels())
        texts.push_back(l.text);
    EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("Start"), QStringLiteral("Waypoint 2"),
                                            QStringLiteral("Waypoint 3")}));
    // The first leg is drawn between its points.
    const QPoint mid = (view.PositionToScreen(owners_.route.Route[0].Start) +
                        view.PositionToScreen(owners_.route.Route[1].Start)) / 2;
    EXPECT_FALSE(boxNear(img, mid, 1, qRgb(0, 0, 0)).isEmpty());
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(RouteLayersWindowTest, DividersMeasureOnTheChart)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    w.viewer()->viewport()->grab();
    const ChartOverlays::ViewGeometry view = owners_.chartMap.LastView();
    const QPoint zero = view.ScreenToImage(QPoint(view.W / 2, view.H / 2));
    const QPoint end = view.ScreenToImage(QPoint(view.W / 2 + 100, view.H / 2 - 60));
    View.DividersMode = true;
    View.DividersZero.lat = GeoTiffChartDeclares::PixelToLat(owners_.area, zero.y());
    View.DividersZero.lon = GeoTiffChartDeclares::PixelToLon(owners_.area, zero.x());
    View.DividersEnd.lat = GeoTiffChartDeclares::PixelToLat(owners_.area, end.y());
    View.DividersEnd.lon = GeoTiffChartDeclares::PixelToLon(owners_.area, end.x());
    Config.ShowStreams = 0.0f;
    w.RefreshView();  // as the dividers' commands ask once they have moved an end
    w.viewer()->viewport()->grab();
    const CMQuorvel1::RangeAndBearing rb = CMQuorvel1::RangeBearing(View.DividersZero, View.DividersEnd);
    EXPECT_EQ(View.DividersRange, rb.rangeNm);
    EXPECT_GT(rb.bearingTrueDeg, 0.0f);
    EXPECT_LT(rb.bearingTrueDeg, 90.0f);  // up and to the right: north-east
    bool readOut = false, reference = false;
    for (const ChartOverlays::PlacedLabel& l : owners_.chartMap.LastLabels()) {
        reference = reference || l.text == QStringLiteral("Divider Ref.");
        readOut = readOut || l.text.endsWith(QStringLiteral("\u00B0T"));
    }
    EXPECT_TRUE(reference);
    EXPECT_TRUE(readOut);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}
