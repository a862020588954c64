#include "chart_fixtures.h"
#include "ais/instrument_layers.h"
#include "ais/instruments_state.h"
#include "charts/chart_view.h"
#include "charts/overlay_pipeline.h"
#include "charts/poly_declares.h"
#include "charts/sea_area_state.h"
#include "core/chart_view_state.h"
#include "core/config.h"
#include "core/records.h"
#include "core/settings_state.h"
#include "platform/folders.h"
#include "platform/settings.h"
#include "platform/messages.h"
#include "support/recorder.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace ChartOverlays;
using namespace GeoTiffChartDeclares;

namespace {

const QRgb kWhite = qRgb(255, 255, 255);

class OverlayTest : public ::testing::Test {
protected:
    // The test's own map of the overlays, drawn without a chart window.
    ChartMap map_;
    SettingsState settings_;
    // The chart view the repaints read and store their bounds in.
    ChartViewState chartView_;
    // The instruments whose layers (the AIS mark, the recorded track) the
    // repaints draw, and their running fields.
    InstrumentsState instruments_{settings_.Config, [] { return AIS::ClockReading{}; },
                                  [](const CMQuorvel1::Position&) { return std::optional<AIS::Drift>(); }};
    InstrumentReadings& running_ = instruments_.Running;
    void SetUp() override
    {
        ChartFixtures::EnsureGuiApp();
        Platform::SetUserFoldersRoot(userFolders_.path());
        settings_.Config = ConfigRecord{};
        settings_.Config.TextSize = 12;
        running_ = InstrumentReadings{};
        chartView_.OverlaysOn = true;
        area_.CurrentChart = ChartFixtures::ExactChart();
        area_.PixelsPerLonDegree = PixelsPerLonDegreeOf(area_.CurrentChart);
        area_.ChartTable = {area_.CurrentChart};
        InstallChartBoundaryLayer(map_, area_, settings_.Config);
        view_.setImage(blankChart());
        view_.setViewSize(QSize(400, 300));
        InstallChartLayers(map_, chartView_);
        InstrumentLayers::Install(map_, instruments_, settings_);
    }
    void TearDown() override
    {
        for (LayerId id : {LayerId::Highlight, LayerId::ChartBoundaries})
            map_.SetLayerDrawer(id, {});
        InstrumentLayers::Remove(map_);
        Platform::SetUserFoldersRoot({});
        settings_.Config = ConfigRecord{};
        running_ = InstrumentReadings{};
    }
    static QImage blankChart()
    {
        QImage img(800, 1200, QImage::Format_RGB32);
        img.fill(kWhite);
        return img;
    }
    ViewGeometry geometry() const
    {
        ViewGeometry g;
        g.W = view_.viewSize().width();
        g.H = view_.viewSize().height();
        g.visibleArea = view_.visibleArea();
        g.imageWidth = view_.imageWidth();
        g.imageHeight = view_.imageHeight();
        g.origin = view_.origin();
        g.zoom = view_.zoom();
        g.chart = area_.CurrentChart;
        g.pixelsPerLonDegree = area_.PixelsPerLonDegree;
        return g;
    }
    // A full repaint of the view into an image, the view's bounds stored
    // first as the chart window stores them.
    QImage paint(PaintResult* result = nullptr)
    {
        QImage out(view_.viewSize(), QImage::Format_RGB32);
        QPainter p(&out);
        view_.paint(p);
        StoreViewExtent(chartView_, geometry());
        const PaintResult r = map_.Paint(p, geometry(), settings_, chartView_);
        if (result)
            *result = r;
        return out;
    }
    // The calibrated image point of a position (pixel k centred on k),
    // worked out here on its own: Mercator ordinates in double precision.
    QPointF calibrated(float lat, float lon) const
    {
        const ChartCalibration& c = area_.CurrentChart;
        const auto merc = [](double l) { return std::log(std::tan(M_PI / 4 + l * M_PI / 360)); };
        const double x = c.LeftPixels + (double(lon) - c.LeftLon) / (double(c.rightLon) - c.LeftLon) *
                                            (double(c.RightPixels) - c.LeftPixels);
        const double y = c.UpperPixels + (merc(c.UpperLat) - merc(lat)) / (merc(c.UpperLat) - merc(c.LowerLat)) *
                                             (double(c.LowerPixels) - c.UpperPixels);
        return QPointF(x, y);
    }
    static bool redNear(const QImage& img, QPoint p, int radius)
    {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const QPoint q = p + QPoint(dx, dy);
                if (img.rect().contains(q) && img.pixel(q) == qRgb(255, 0, 0))
                    return true;
            }
        return false;
    }

    QTemporaryDir userFolders_;
    Charts::ChartView view_;
    SeaAreaState area_;
};

// A neighbouring chart, "IN" ("Inner"), lying inside the exact test chart.
ChartCalibration InnerChart()
{
    ChartCalibration inner = ChartFixtures::ExactChart();
    inner.chartNumber = QStringLiteral("IN");
    inner.chartName = QStringLiteral("Inner");
    inner.UpperLat = 50.9f;
    inner.LowerLat = 50.3f;
    inner.LeftLon = -1.95f;
    inner.rightLon = -1.5f;
    return inner;
}

}  // namespace

TEST_F(OverlayTest, LayersAreListedInTheirDrawingOrder)
{
    const std::vector<LayerId> expected = {
        LayerId::RouteLegs,    LayerId::RouteConnections, LayerId::Cursor,         LayerId::CursorPanel,
        LayerId::Waypoints,    LayerId::TideStations,     LayerId::CourseOverGround, LayerId::OwnVessel,
        LayerId::Highlight,    LayerId::AisMark,          LayerId::UserSites,      LayerId::Wrecks,
        LayerId::Obstructions, LayerId::ChartBoundaries,  LayerId::Hazards,        LayerId::TidalStreams,   LayerId::HarmonicStreams,
        LayerId::Wind,         LayerId::AisTargets,       LayerId::ReplayVessel,   LayerId::GpsTrack,
        LayerId::TrackFile,    LayerId::RouteResults,     LayerId::Dividers};
    std::vector<LayerId> got;
    for (const Layer& l : map_.Layers())
        got.push_back(l.id);
    EXPECT_EQ(got, expected);

    // Drawers installed later run in that order whatever the order of
    // installation, each only while its switch is on.
    std::vector<QString> ran;
    for (LayerId id : {LayerId::Wind, LayerId::RouteLegs, LayerId::Waypoints, LayerId::Dividers})
        map_.SetLayerDrawer(id, [&ran, id](PaintContext&) { ran.push_back(QString::number(static_cast<int>(id))); });
    settings_.Config.ShowWind = true;
    settings_.Config.ShowWaypoints = 0.0f;  // off
    chartView_.DividersMode = true;
    chartView_.DividersZero.lat = 50.5f;
    paint();
    EXPECT_EQ(ran, (std::vector<QString>{QString::number(static_cast<int>(LayerId::RouteLegs)),
                                         QString::number(static_cast<int>(LayerId::Wind)),
                                         QString::number(static_cast<int>(LayerId::Dividers))}));
    for (LayerId id : {LayerId::Wind, LayerId::RouteLegs, LayerId::Waypoints, LayerId::Dividers})
        map_.SetLayerDrawer(id, {});
}

// Two maps draw apart: what one has installed the other does not draw, and
// each keeps its own last view and labels.
TEST_F(OverlayTest, TwoMapsDrawApart)
{
    ChartMap other;
    ASSERT_EQ(other.Layers().size(), map_.Layers().size());
    for (const Layer& l : other.Layers())
        EXPECT_FALSE(static_cast<bool>(l.draw)) << l.name.toStdString() << ": a new map has no drawers";
    // The whole image in view, a neighbouring chart named on it and the
    // highlight inside it.
    view_.setZoomPercent(25);
    view_.setOrigin(QPointF(0, 0));
    settings_.Config.ShowChartBoundaries = true;
    settings_.Config.ShowChartName = true;
    ChartCalibration inner = InnerChart();
    ASSERT_FALSE(DeriveCalibration(inner).has_value());
    area_.ChartTable = {inner};
    chartView_.HighlightOn = true;
    chartView_.Highlight = {50.5f, -1.2f};
    const QPoint ring = geometry().PositionToScreen(chartView_.Highlight) + QPoint(2 * SymbolUnit(geometry()), 0);
    EXPECT_TRUE(redNear(paint(), ring, 1));
    ASSERT_EQ(map_.LastLabels().size(), 1u);

    ViewGeometry elsewhere = geometry();
    elsewhere.W = 120;
    QImage bare(view_.viewSize(), QImage::Format_RGB32);
    bare.fill(kWhite);
    {
        QPainter p(&bare);
        EXPECT_TRUE(other.Paint(p, elsewhere, settings_, chartView_).drawn);
    }
    EXPECT_FALSE(redNear(bare, ring, 1)) << "nothing is installed in the other map";
    EXPECT_TRUE(other.LastLabels().empty());
    EXPECT_EQ(other.LastView().W, 120);
    EXPECT_EQ(map_.LastView().W, geometry().W) << "the first map's last paint is its own";
    EXPECT_EQ(map_.LastLabels().size(), 1u);
}

// While a button is held on the chart the route and marks still follow the
// pointer, and the slower layers that a drag does not move are left out.
TEST_F(OverlayTest, APressLeavesOutTheLayersADragDoesNotMove)
{
    const std::vector<Layer> installed = map_.Layers();
    std::vector<LayerId> ran;
    for (const Layer& l : installed)
        map_.SetLayerDrawer(l.id, [&ran, id = l.id](PaintContext&) { ran.push_back(id); });
    settings_.Config.ShowWind = true;
    settings_.Config.ShowChartBoundaries = true;
    settings_.Config.ShowStreams = 1.0f;
    QImage out(view_.viewSize(), QImage::Format_RGB32);
    QPainter p(&out);
    map_.Paint(p, geometry(), settings_, chartView_);
    const std::vector<LayerId> all = ran;
    ran.clear();
    map_.Paint(p, geometry(), settings_, chartView_, true);
    for (LayerId id : {LayerId::Wind, LayerId::ChartBoundaries, LayerId::TidalStreams})
        EXPECT_NE(std::find(all.begin(), all.end(), id), all.end()) << int(id);
    for (LayerId id : all) {
        const bool drawn = std::find(ran.begin(), ran.end(), id) != ran.end();
        EXPECT_EQ(drawn, !SkippedDuringPress(id)) << int(id);
    }
    EXPECT_NE(std::find(ran.begin(), ran.end(), LayerId::RouteLegs), ran.end());
    for (const Layer& l : installed)
        map_.SetLayerDrawer(l.id, l.draw);
}

TEST_F(OverlayTest, AFailingLayerIsReportedAndTheOthersStillDraw)
{
    map_.SetLayerDrawer(LayerId::RouteLegs, [](PaintContext& ctx) {
        ctx.dc.setPen(Qt::green);  // left behind by the failing layer
        throw std::runtime_error("route array damaged");
    });
    chartView_.HighlightOn = true;
    chartView_.Highlight.lat = 50.5f;
    chartView_.Highlight.lon = -1.5f;
    view_.centreOn(QPointF(LonToPixel(area_, -1.5f), LatToPixel(area_, 50.5f)));
    PaintResult result;
    const QImage img = paint(&result);
    map_.SetLayerDrawer(LayerId::RouteLegs, {});
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0].layer, QStringLiteral("Route"));
    EXPECT_EQ(result.failures[0].reason, QStringLiteral("route array damaged"));
    // The highlight after it is drawn, in its own red, not the green left over.
    EXPECT_TRUE(redNear(img, QPoint(200, 150) + QPoint(2 * SymbolUnit(geometry()), 0), 2));
}

TEST_F(OverlayTest, OverlaysSwitchedOffLeaveTheBareChartAndTheBounds)
{
    chartView_.OverlaysOn = false;
    chartView_.HighlightOn = true;
    chartView_.Highlight.lat = 50.5f;
    chartView_.Highlight.lon = -1.5f;
    chartView_.Visible.TopLat = 12.0f;
    PaintResult r;
    const QImage img = paint(&r);
    EXPECT_FALSE(r.drawn);
    EXPECT_EQ(chartView_.Visible.TopLat, 12.0f);
    for (int y = 0; y < img.height(); y += 7)
        for (int x = 0; x < img.width(); x += 7)
            ASSERT_EQ(img.pixel(x, y), kWhite);
}

TEST_F(OverlayTest, MarksStayOnTheirPositionAtAnyZoom)
{
    // A mark used to be placed from whole image pixels, at the pixel's
    // corner: up to a whole image pixel off, 16 screen pixels at 1600 %.
    struct Case {
        const char* name;
        double zoomPercent;
        float lat;
        float lon;
        QPointF viewCentreOffset;  // image pixels from the position
    };
    const Case cases[] = {
        {"natural size", 100, 50.5123f, -1.4567f, {13.3, -7.6}},
        {"400 %", 400, 50.2871f, -1.7333f, {5.7, 3.2}},
        {"1600 %", 1600, 50.8136f, -1.1847f, {-0.8, 1.3}},
        {"1600 % elsewhere", 1600, 50.0462f, -1.9013f, {1.45, -0.35}},
    };
    view_.setViewSize(QSize(1000, 800));
    const QRgb kMarker = qRgb(0, 0, 255);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The chart pixel that holds the position is marked in the image.
        const QPointF cal = calibrated(c.lat, c.lon);
        QImage chart = blankChart();
        const QPoint holding(static_cast<int>(std::lround(cal.x())), static_cast<int>(std::lround(cal.y())));
        chart.setPixel(holding, kMarker);
        view_.setImage(chart);
        view_.setZoomPercent(c.zoomPercent);
        view_.centreOn(cal + QPointF(0.5, 0.5) + c.viewCentreOffset);
        chartView_.HighlightOn = true;
        chartView_.Highlight.lat = c.lat;
        chartView_.Highlight.lon = c.lon;
        const QImage img = paint();
        const QPointF expected = (cal + QPointF(0.5, 0.5) - view_.origin()) * view_.zoom();
        ASSERT_TRUE(QRectF(100, 100, 800, 600).contains(expected));

        // The ring's centre, from the box of its red pixels.
        const int u = SymbolUnit(geometry());
        const QRect around = QRect(expected.toPoint(), QSize()).adjusted(-2 * u - 6, -2 * u - 6, 2 * u + 6, 2 * u + 6);
        QRect red;
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int x = around.left(); x <= around.right(); ++x)
                if (img.pixel(x, y) == qRgb(255, 0, 0))
                    red |= QRect(x, y, 1, 1);
        ASSERT_FALSE(red.isEmpty());
        const QPointF centre((red.left() + red.right() + 1) / 2.0, (red.top() + red.bottom() + 1) / 2.0);
        EXPECT_LE(std::abs(centre.x() - expected.x()), 1.0) << centre.x() << " vs " << expected.x();
        EXPECT_LE(std::abs(centre.y() - expected.y()), 1.0) << centre.y() << " vs " << expected.y();

        // And on the chart pixel as the viewer shows it.
        QRect block;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) == kMarker)
                    block |= QRect(x, y, 1, 1);
        ASSERT_FALSE(block.isEmpty());
        EXPECT_TRUE(QRectF(block).adjusted(-1, -1, 1, 1).contains(centre))
            << "block " << block.x() << "," << block.y() << " " << block.width() << "x" << block.height();

        // The view bounds follow the visible area.
        const QRect a = view_.visibleArea();
        EXPECT_FLOAT_EQ(chartView_.Visible.TopLat, PixelToLat(area_, a.top()));
        EXPECT_FLOAT_EQ(chartView_.Visible.RightLon, PixelToLon(area_, a.left() + a.width()));
    }
}

TEST_F(OverlayTest, NothingIsDrawnBeyondTheChartImage)
{
    // At 25 % the 800-pixel image covers the left 200 pixels of the viewer;
    // the rest is the viewer's background.
    view_.setZoomPercent(25);
    view_.setOrigin(QPointF(0, 0));
    ASSERT_EQ(geometry().ImageOnScreen(), QRect(0, 0, 200, 300));
    // A highlight whose ring crosses the image's right edge.
    chartView_.HighlightOn = true;
    chartView_.Highlight.lat = 50.5f;
    chartView_.Highlight.lon = static_cast<float>(PixelToLon(area_, 790));
    // Two neighbouring charts: one named well inside the image, one whose
    // name would run off its right edge.
    settings_.Config.ShowChartBoundaries = true;
    settings_.Config.ShowChartName = true;
    ChartCalibration inner = InnerChart();
    ASSERT_FALSE(DeriveCalibration(inner).has_value());
    ChartCalibration edge = inner;
    edge.chartNumber = QStringLiteral("EDGE");
    edge.chartName = QStringLiteral("Chart Running Off The Image");
    edge.LeftLon = -1.08f;
    edge.rightLon = -0.8f;
    ASSERT_FALSE(DeriveCalibration(edge).has_value());
    area_.ChartTable = {inner, edge};
    const QImage img = paint();

    int redInside = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if (x >= 200)
                ASSERT_EQ(img.pixel(x, y), qRgb(128, 128, 128)) << x << "," << y;
            else if (img.pixel(x, y) == qRgb(255, 0, 0))
                ++redInside;
        }
    EXPECT_GT(redInside, 4);
    // The inner chart's name is written; the other is left out, not cut.
    ASSERT_EQ(map_.LastLabels().size(), 1u);
    EXPECT_EQ(map_.LastLabels()[0].text, QStringLiteral("IN - Inner"));
    EXPECT_TRUE(QRect(0, 0, 200, 300).contains(map_.LastLabels()[0].rect));
}

TEST_F(OverlayTest, AisMarkIsCircledOnlyInsideTheViewer)
{
    view_.setOrigin(QPointF(0, 0));
    running_.AisMarkOn = true;
    // A position on the viewer's left edge (x = 0) is not circled.
    running_.AisMark = {PixelToLat(area_, 150), PixelToLon(area_, 0)};
    EXPECT_FALSE(redNear(paint(), QPoint(2 * SymbolUnit(geometry()), 150), 1));
    running_.AisMark.lon = PixelToLon(area_, 20);
    EXPECT_TRUE(redNear(paint(), QPoint(20 + 2 * SymbolUnit(geometry()), 150), 1));
}

// The instruments' layers read the switches their subsystem installed with
// their drawers, from the instruments' running fields; taken away, the
// layers are off again.
TEST_F(OverlayTest, TheInstrumentsLayersFollowTheSwitchesInstalledWithThem)
{
    const std::vector<LayerId> ids = {LayerId::OwnVessel, LayerId::AisMark, LayerId::AisTargets,
                                      LayerId::ReplayVessel, LayerId::TrackFile};
    const auto ranAfter = [&](const std::function<void(InstrumentReadings&)>& set) {
        std::vector<LayerId> ran;
        for (LayerId id : ids)
            map_.SetLayerDrawer(id, [&ran, id](PaintContext&) { ran.push_back(id); });
        running_ = InstrumentReadings{};
        set(running_);
        paint();
        return ran;
    };
    struct Case {
        const char* name;
        std::function<void(InstrumentReadings&)> set;
        std::vector<LayerId> drawn;
    };
    const Case cases[] = {
        {"nothing on", [](InstrumentReadings&) {}, {}},
        {"the own vessel shown", [](InstrumentReadings& r) { r.OwnVesselShown = true; },
         {LayerId::OwnVessel, LayerId::TrackFile}},
        {"an AIS target marked", [](InstrumentReadings& r) { r.AisMarkOn = true; }, {LayerId::AisMark}},
        {"the AIS layer without AIS input", [](InstrumentReadings& r) { r.AisLayerOn = true; }, {}},
        {"AIS input with its layer on",
         [](InstrumentReadings& r) {
             r.AisEnabled = true;
             r.AisLayerOn = true;
         },
         {LayerId::AisTargets}},
        {"a replay with the AIS layer on",
         [](InstrumentReadings& r) {
             r.ReplayActive = true;
             r.AisLayerOn = true;
         },
         {LayerId::AisTargets, LayerId::ReplayVessel, LayerId::TrackFile}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ranAfter(c.set), c.drawn);
    }
    InstrumentLayers::Remove(map_);
    for (LayerId id : ids)
        map_.SetLayerDrawer(id, [](PaintContext&) { ADD_FAILURE() << "a layer whose switch was taken away drew"; });
    running_.OwnVesselShown = running_.AisMarkOn = running_.AisEnabled = running_.AisLayerOn = true;
    running_.ReplayActive = true;
    paint();
    for (LayerId id : ids)
        map_.SetLayerDrawer(id, {});
}

TEST_F(OverlayTest, ChartBoundariesOutlineNeighboursAndSkipThoseAboveTheImage)
{
    settings_.Config.ShowChartBoundaries = true;
    ChartCalibration inner = ChartFixtures::ExactChart();
    inner.chartNumber = QStringLiteral("inner");
    inner.UpperLat = 50.9f;
    inner.LowerLat = 50.6f;
    inner.LeftLon = -1.9f;
    inner.rightLon = -1.6f;
    ASSERT_FALSE(DeriveCalibration(inner).has_value());
    ChartCalibration above = inner;
    above.chartNumber = QStringLiteral("above");
    above.UpperLat = 51.2f;  // top row above the image
    above.LowerLat = 50.95f;
    ASSERT_FALSE(DeriveCalibration(above).has_value());
    area_.ChartTable = {inner, above};
    view_.setZoomPercent(100);
    view_.setOrigin(QPointF(0, 0));
    const QImage img = paint();
    auto grey = [&](QPoint p) {
        for (int d = -1; d <= 1; ++d)
            for (QPoint q : {p + QPoint(d, 0), p + QPoint(0, d)})
                if (img.rect().contains(q) && img.pixel(q) == qRgb(128, 128, 128))
                    return true;
        return false;
    };
    // The inner chart's top edge: dashed, so look along a stretch of it.
    const int y2 = LatToPixel(area_, 50.9f);
    const int x1 = LonToPixel(area_, -1.9f);
    ASSERT_LT(y2, 300);
    int hits = 0;
    for (int x = x1 + 2; x < x1 + 40; ++x)
        hits += grey(QPoint(x, y2)) ? 1 : 0;
    EXPECT_GT(hits, 10);
    // Nothing along the "above" chart's bottom edge.
    const int yb = LatToPixel(area_, 50.95f);
    int aboveHits = 0;
    for (int x = x1 + 2; x < x1 + 40; ++x)
        aboveHits += grey(QPoint(x, yb)) ? 1 : 0;
    EXPECT_EQ(aboveHits, 0);
}

TEST_F(OverlayTest, RecordedTrackJoinsEveryRecord)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("track.trk"));
    view_.setZoomPercent(100);
    view_.setOrigin(QPointF(0, 0));
    // Four records along row 150: columns 20, 120, 220, 320.
    QVector<QByteArray> recs;
    for (int i = 0; i < 4; ++i) {
        Records::RecordWriter w(64);
        w.f32(0, PixelToLat(area_, 150));
        w.f32(4, PixelToLon(area_, 20 + 100 * i));
        w.text(29, 35, QString());
        recs.append(w.bytes());
    }
    ASSERT_FALSE(Records::WriteRecordFile(path, recs).has_value());
    running_.TrackName = path;
    running_.OwnVesselShown = true;
    settings_.Config.TrackColour = RgbColour(0, 0, 255);
    const QImage img = paint();
    auto blue = [&](int x) { return img.pixel(x, 150) == qRgb(0, 0, 255) || img.pixel(x, 151) == qRgb(0, 0, 255); };
    EXPECT_TRUE(blue(70));
    EXPECT_TRUE(blue(170));
    EXPECT_TRUE(blue(270));  // the last record, the latest position, is joined too
    EXPECT_FALSE(blue(370));
}

TEST_F(OverlayTest, RecordedTrackFollowsTheFileBetweenRepaints)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("track.trk"));
    view_.setZoomPercent(100);
    view_.setOrigin(QPointF(0, 0));
    auto writeTrack = [&](int records) {
        QVector<QByteArray> recs;
        for (int i = 0; i < records; ++i) {
            Records::RecordWriter w(64);
            w.f32(0, PixelToLat(area_, 150));
            w.f32(4, PixelToLon(area_, 20 + 100 * i));
            w.text(29, 35, QString());
            recs.append(w.bytes());
        }
        ASSERT_FALSE(Records::WriteRecordFile(path, recs).has_value());
    };
    running_.TrackName = path;
    running_.OwnVesselShown = true;
    settings_.Config.TrackColour = RgbColour(0, 0, 255);
    auto blue = [](const QImage& img, int x) {
        return img.pixel(x, 150) == qRgb(0, 0, 255) || img.pixel(x, 151) == qRgb(0, 0, 255);
    };
    writeTrack(3);
    const QImage first = paint();
    EXPECT_TRUE(blue(first, 170));
    EXPECT_FALSE(blue(first, 270));
    // The recorder adds a record: the next repaint draws the longer track.
    writeTrack(4);
    const QImage second = paint();
    EXPECT_TRUE(blue(second, 270));
    EXPECT_FALSE(blue(second, 370));
    // The file goes away: nothing is drawn from the old reading.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(blue(paint(), 70));
}

// The repaint once stored the visible area on every scrolled frame; the
// chart window now stores it when the view settles.
TEST_F(OverlayTest, ARepaintWritesNothingToDisk)
{
    for (const QPointF origin : {QPointF(10, 20), QPointF(30, 20), QPointF(30, 60)}) {
        view_.setOrigin(origin);
        paint();
    }
    EXPECT_FALSE(Platform::LoadViewArea().has_value());
}

TEST(SymbolUnit, GrowsAsTheViewShowsLessOfTheImage)
{
    struct Case {
        const char* name;
        int W;
        int visibleWidth;
        int imageWidth;
        int expected;
    };
    const Case cases[] = {
        {"whole image", 1000, 8000, 8000, 3},
        {"a quarter of the image", 1000, 2000, 8000, 12},
        {"half-way rounds to even", 1500, 8000, 8000, 4},   // 4.5 -> 4
        {"no visible width keeps the base unit", 1000, 0, 8000, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewGeometry g;
        g.W = c.W;
        g.visibleArea = QRect(0, 0, c.visibleWidth, 10);
        g.imageWidth = c.imageWidth;
        EXPECT_EQ(SymbolUnit(g), c.expected);
    }
}

TEST_F(OverlayTest, LayerFailuresAreShownOnceAfterTheRepaint)
{
    Platform::ResetReportOnce();
    TestSupport::DialogRecorder dialogs;
    map_.SetLayerDrawer(LayerId::Wind, [](PaintContext&) { throw std::runtime_error("wind grid damaged"); });
    settings_.Config.ShowWind = true;
    for (int i = 0; i < 3; ++i) {
        PaintResult r;
        paint(&r);
        ReportFailuresLater(r.failures);
    }
    map_.SetLayerDrawer(LayerId::Wind, {});
    EXPECT_TRUE(dialogs.messages().empty());  // nothing inside the repaint
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].text.contains(QStringLiteral("wind grid damaged")));
    Platform::ResetReportOnce();
}
