// The Wind layer on a chart: the file's barbs for the slot of the selected
// time on the area's clock, a 0-360 grid west of Greenwich, the hand-entered
// wind on its half-degree grid.
#include "charts/chart_fixtures.h"
#include "charts/chart_view.h"
#include "charts/overlay_pipeline.h"
#include "charts/route_layers.h"
#include "charts/sea_area_state.h"
#include "core/area_clock.h"
#include "core/chart_view_state.h"
#include "core/config.h"
#include "core/settings_state.h"
#include "streams/selected_time.h"
#include "weather/wind_layer.h"
#include "weather/wind_lookup.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace GeoTiffChartDeclares;

namespace {

bool BlackNear(const QImage& img, QPoint p, int radius)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint q = p + QPoint(dx, dy);
            if (img.rect().contains(q) && img.pixel(q) == qRgb(0, 0, 0))
                return true;
        }
    return false;
}

// The fixtures' chart (51 N to 50 N, 2 W to 1 W on 800 x 1200 pixels) seen
// from image point (100, 400) in a 400 x 300 viewer; 1.5 W is viewer column 275.
class WindLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ChartFixtures::EnsureGuiApp();
        settings_.Config = ConfigRecord{};
        settings_.Config.ShowWind = true;
        settings_.Config.BarbLength = 20;
        settings_.Config.BarbSpacing = 4;
        settings_.Config.BarbLineWidth = 1;
        chartView_.OverlaysOn = true;
        time_.SelDayOfYear = 152;  // 2026-06-01
        time_.SelYear = 2026;
        area_.CurrentChart = ChartFixtures::ExactChart();
        area_.PixelsPerLonDegree = PixelsPerLonDegreeOf(area_.CurrentChart);
        area_.ChartTable = {area_.CurrentChart};
        QImage img(800, 1200, QImage::Format_RGB32);
        img.fill(Qt::white);
        view_.setImage(img);
        view_.setViewSize(QSize(400, 300));
        view_.setOrigin(QPointF(100, 400));
        WindLayer::InstallWindLayer(map_, settings_, time_, area_, wind_);
        // 09:00 UTC: a barb at 50.5 N 358.5 E (1.5 W) and a missing value
        // at 50.7 N; 12:00 UTC: a barb at 50.6 N.
        const float day = float(Weather::DaysSince2000(1, 6, 2026, 0));
        wind_.Replace(Weather::WindData::FromRecords({{day + 0.375f, 50.5f, 358.5f, 25.0f, 270.0f},
                                                      {day + 0.375f, 50.7f, 358.5f, Weather::kNoWind, 0.0f},
                                                      {day + 0.5f, 50.6f, 358.5f, 25.0f, 270.0f}}));
    }
    void TearDown() override
    {
        settings_.Config = ConfigRecord{};
    }
    QImage Paint()
    {
        ChartOverlays::ViewGeometry g;
        g.W = view_.viewSize().width();
        g.H = view_.viewSize().height();
        g.visibleArea = view_.visibleArea();
        g.imageWidth = view_.imageWidth();
        g.imageHeight = view_.imageHeight();
        g.origin = view_.origin();
        g.zoom = view_.zoom();
        g.chart = area_.CurrentChart;
        g.pixelsPerLonDegree = area_.PixelsPerLonDegree;
        QImage out(view_.viewSize(), QImage::Format_RGB32);
        QPainter p(&out);
        view_.paint(p);
        const auto r = map_.Paint(p, g, settings_, chartView_);
        EXPECT_TRUE(r.failures.empty());
        return out;
    }
    QPoint ScreenOf(float lat) const { return QPoint(275, LatToPixel(area_, lat) - 400); }
    ChartOverlays::ChartMap map_;  // the test's own
    Charts::ChartView view_;
    SeaAreaState area_;  // the chart on screen and the area's clock
    WindState wind_;     // the forecast drawn
    // The settings the layer draws from.
    SettingsState settings_;
    SelectedTimeState time_;
    ChartViewState chartView_;
};

}  // namespace

TEST_F(WindLayerTest, FileBarbsOfTheSelectedSlotOnAZeroTo360Grid)
{
    time_.SelTime = 10.5f;
    QImage img = Paint();
    EXPECT_TRUE(BlackNear(img, ScreenOf(50.5f), 1));
    EXPECT_FALSE(BlackNear(img, ScreenOf(50.6f), 1));
    EXPECT_FALSE(BlackNear(img, ScreenOf(50.7f), 1)) << "a missing value draws nothing";
    time_.SelTime = 12.0f;
    img = Paint();
    EXPECT_FALSE(BlackNear(img, ScreenOf(50.5f), 1));
    EXPECT_TRUE(BlackNear(img, ScreenOf(50.6f), 1));
}

TEST_F(WindLayerTest, TheSelectedTimeIsOnTheAreasClock)
{
    area_.LoadedAreaClock = {-5.0, QStringLiteral("EST")};
    time_.SelTime = 4.5f;  // 09:30 UTC
    EXPECT_TRUE(BlackNear(Paint(), ScreenOf(50.5f), 1));
    time_.SelTime = 10.5f;  // 15:30 UTC: no slot
    const QImage img = Paint();
    EXPECT_FALSE(BlackNear(img, ScreenOf(50.5f), 1));
    EXPECT_FALSE(BlackNear(img, ScreenOf(50.6f), 1));
}

TEST_F(WindLayerTest, HandEnteredWindOnTheHalfDegreeGrid)
{
    settings_.Config.UserEnteredWind = true;
    settings_.WindSettings.TrueWindSpeed = QStringLiteral("15");
    settings_.WindSettings.TrueWindDir = QStringLiteral("270");
    time_.SelTime = 10.5f;
    const QImage img = Paint();
    EXPECT_TRUE(BlackNear(img, ScreenOf(50.5f), 1));
    EXPECT_FALSE(BlackNear(img, ScreenOf(50.6f), 1));
    settings_.Config.ShowWind = false;
    EXPECT_FALSE(BlackNear(Paint(), ScreenOf(50.5f), 1));
}
