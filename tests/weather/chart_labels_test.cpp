// The labels of a chart with tidal streams, a route and a forecast's wind:
// the route's names, the stream labels and the wind labels ("16kn @
// 225°T") share one placement, so none is written over another label or
// over a symbol (a stream arrow, a wind barb, a route point).
#include "charts/chart_fixtures.h"
#include "charts/overlay_pipeline.h"
#include "charts/route_layers.h"
#include "charts/sea_area_state.h"
#include "core/chart_view_state.h"
#include "core/config.h"
#include "core/route_state.h"
#include "core/settings_state.h"
#include "streams/selected_time.h"
#include "platform/program_folder.h"
#include "streams/program_streams.h"
#include "streams/stream_fixtures.h"
#include "streams/tidal_model.h"
#include "weather/wind_file.h"
#include "weather/wind_layer.h"
#include "weather/wind_state.h"
#include "weather/wind_data.h"
#include "weather/wind_lookup.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>

using namespace GeoTiffChartDeclares;
using ChartOverlays::LayerId;
using ChartOverlays::PlacedLabel;

namespace {

constexpr int32_t Colour(int r, int g, int b) { return r + 256 * g + 65536 * b; }

RouteLeg Point(float lat, float lon, const char* name)
{
    RouteLeg p;
    p.Start = {lat, lon};
    p.StartName = QString::fromLatin1(name);
    return p;
}

// The fixtures' chart (51 N to 50 N, 2 W to 1 W on 800 x 1200 pixels) at
// natural size in an 800 x 600 viewer from image row 300: 50.8 N to 50.2 N.
class ChartLabelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ChartFixtures::EnsureGuiApp();
        Platform::SetProgramFolder(QStringLiteral(QUORVEL_SOURCE_DIR "/data"));
        ConfigRecord& c = settings_.Config;
        c = ConfigRecord{};
        c.UseTides = true;
        c.ShowStreams = 1.0f;
        c.StreamAsShape = true;
        c.StreamLength = 2;
        c.StreamFilled = 1;
        c.StreamLineWidth = 2;
        c.StreamColour = Colour(255, 0, 255);
        c.StreamFontSize = 16;
        c.StreamFontColour = Colour(0, 0, 128);
        c.TextSize = 14;
        c.WaypointTextSize = 14;
        c.ShowWind = true;
        c.BarbLength = 24;
        c.BarbSpacing = 4;
        c.BarbLineWidth = 1;
        c.WindColour = Colour(0, 160, 0);
        c.BarbDisplayText = true;
        c.WindFontSize = 14;
        c.WindFontColour = Colour(128, 64, 0);
        chartView_.OverlaysOn = true;
        time_.SelDayOfYear = 152;  // 2026-06-01, 10:30
        time_.SelYear = 2026;
        time_.SelTime = 10.5f;
        time_.UserTime = true;
        area_.CurrentChart = ChartFixtures::ExactChart();
        area_.PixelsPerLonDegree = PixelsPerLonDegreeOf(area_.CurrentChart);

        // Diamonds every 0.09 degrees of latitude and 0.16 of longitude.
        QVector<Streams::Diamond> diamonds;
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j) {
                Streams::Diamond d = StreamFixtures::TidalDiamond(50.3f + 0.09f * i, -1.9f + 0.16f * j,
                                                                  float((i * 70 + j * 40) % 360), 2.5f, 1.2f, 9000,
                                                                  float(i * 6 + j + 1));
                d.RefPort = 1;
                diamonds.append(d);
            }
        Streams::LoadAreaDiamonds(model_, diamonds, c);
        Streams::InstallStreamLayers(map_, model_, settings_.Config);
        Streams::ComputeSelectedStreams(model_, settings_.Config, time_.Selected());

        // A route whose second point lies under a barb and beside a diamond.
        route_.Route = {Point(50.35f, -1.75f, "Tarpaulin Cove"), Point(50.5f, -1.5f, "West Chop off"),
                        Point(50.62f, -1.29f, "Nobska Point")};
        for (qsizetype i = 0; i + 1 < route_.Route.size(); ++i) {
            route_.Route[i].LastGood = route_.Route[i + 1].Start;
        }
        RouteLayers::InstallRouteLayers(map_, route_, settings_.Config, chartView_,
                                        WindLayer::RoutePointWind(settings_));

        // The 09:00 UTC forecast every 0.1 degrees, 16 kn from the south-west.
        const float day = float(Weather::DaysSince2000(1, 6, 2026, 0)) + 0.375f;
        std::vector<Weather::WindRecord> records;
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 9; ++j)
                records.push_back({day, 50.3f + 0.1f * i, -1.9f + 0.1f * j, 16.0f, 225.0f});
        wind_.Replace(Weather::WindData::FromRecords(records));
        WindLayer::InstallWindLayer(map_, settings_, time_, area_, wind_);
    }
    void TearDown() override
    {
        Streams::LoadAreaDiamonds(model_, {}, settings_.Config);
        Platform::SetProgramFolder({});
    }
    QImage Paint()
    {
        ChartOverlays::ViewGeometry g;
        g.W = 800;
        g.H = 600;
        g.imageWidth = 800;
        g.imageHeight = 1200;
        g.origin = QPointF(0, 300);
        g.zoom = 1.0;
        g.visibleArea = QRect(0, 300, 800, 600);
        g.chart = area_.CurrentChart;
        g.pixelsPerLonDegree = area_.PixelsPerLonDegree;
        ChartOverlays::StoreViewExtent(chartView_, g);
        QImage out(800, 600, QImage::Format_RGB32);
        out.fill(Qt::white);
        QPainter p(&out);
        const ChartOverlays::PaintResult r = map_.Paint(p, g, settings_, chartView_);
        EXPECT_TRUE(r.failures.empty());
        return out;
    }

    ChartOverlays::ChartMap map_;  // the test's own
    SettingsState settings_;
    SelectedTimeState time_;
    ChartViewState chartView_;
    SeaAreaState area_;
    WindState wind_;
    TidalModelState model_;
    RouteState route_;
};

}  // namespace

TEST_F(ChartLabelsTest, NoLabelCoversAnotherLabelOrASymbol)
{
    const QImage img = Paint();
    const std::vector<PlacedLabel> labels = map_.LastLabels();
    int wind = 0, streams = 0;
    QStringList names;
    for (const PlacedLabel& l : labels) {
        if (l.text.endsWith(QStringLiteral("°T")))
            ++wind;
        else if (l.text.contains(QLatin1Char('@')) || l.text == QStringLiteral("SLACK"))
            ++streams;
        else
            names << l.text;
    }
    // Every kind takes part, the route's names first of all.
    EXPECT_EQ(names, (QStringList{"Tarpaulin Cove", "West Chop off", "Nobska Point"}));
    EXPECT_GT(streams, 5);
    EXPECT_GT(wind, 5);

    for (size_t i = 0; i < labels.size(); ++i) {
        const QRect& a = labels[i].rect;
        EXPECT_TRUE(QRect(0, 0, 800, 600).contains(a)) << labels[i].text.toStdString();
        for (size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(a.intersects(labels[j].rect))
                << labels[i].text.toStdString() << " over " << labels[j].text.toStdString();
        // No pixel of a stream arrow, a barb or a route point's circle under
        // a label.
        for (int y = a.top(); y <= a.bottom(); ++y)
            for (int x = a.left(); x <= a.right(); ++x) {
                const QRgb c = img.pixel(x, y);
                ASSERT_TRUE(c != qRgb(255, 0, 255) && c != qRgb(0, 160, 0) && c != qRgb(255, 0, 0) &&
                            c != qRgb(0, 0, 255))
                    << labels[i].text.toStdString() << " covers a symbol at " << x << "," << y;
            }
    }
}
