#include "chart_fixtures.h"
#include "charts/chart_view.h"
#include "charts/overlay_pipeline.h"
#include "charts/poly_declares.h"
#include "charts/waypoint_layers.h"
#include "core/chart_view_state.h"
#include "core/config.h"
#include "core/settings_state.h"
#include "exchange/gpx_waypoint.h"
#include "platform/folders.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace GeoTiffChartDeclares;
using namespace WaypointLayers;

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kGreen = qRgb(0, 255, 0);

GPXWaypoint waypoint(const char* name, float lat, float lon, const char* sym = "", const char* desc = "")
{
    GPXWaypoint w = GPXBits::NewWaypointRecord();
    w.Name = GPXBits::FixedField(QString::fromLatin1(name), GPXWaypoint::kTextChars);
    w.Sym = GPXBits::FixedField(QString::fromLatin1(sym), GPXWaypoint::kTextChars);
    w.Desc = GPXBits::FixedField(QString::fromLatin1(desc), GPXWaypoint::kTextChars);
    w.Pos = {lat, lon};
    return w;
}

bool colourNear(const QImage& img, QPoint p, int radius, QRgb colour)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint q = p + QPoint(dx, dy);
            if (img.rect().contains(q) && img.pixel(q) == colour)
                return true;
        }
    return false;
}

bool colourIn(const QImage& img, const QRect& r, QRgb colour)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.rect().contains(x, y) && img.pixel(x, y) == colour)
                return true;
    return false;
}

QImage blank(int w = 200, int h = 250)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(kWhite);
    return img;
}

// The chart of the fixtures (51 N to 50 N, 2 W to 1 W on an 800 x 1200
// image; 1 W lies on column 700, 2 W on column 50) seen at natural size from
// image point (100, 400) in a 400 x 300 viewer.
class WaypointLayerTest : public ::testing::Test {
protected:
    // The test's own map of the overlays.
    ChartOverlays::ChartMap map_;
    SettingsState settings_;
    // The chart view: overlays on.
    ChartViewState chartView_;
    void SetUp() override
    {
        ChartFixtures::EnsureGuiApp();
        Platform::SetUserFoldersRoot(userFolders_.path());
        settings_.Config = ConfigRecord{};
        settings_.Config.TextSize = 12;
        settings_.Config.ShowWaypoints = 1.0f;
        settings_.Config.WaypointColour = 0xFF0000;      // blue as a colour value
        settings_.Config.WaypointTextColour = 0x00FF00;  // green
        settings_.Config.WaypointTextSize = 12;
        settings_.Config.WaypointLineWidth = 1;
        settings_.Config.WaypointSize = 6;
        settings_.Config.WaypointFill = 1;
        chartView_.OverlaysOn = true;
        QImage img(800, 1200, QImage::Format_RGB32);
        img.fill(kWhite);
        view_.setImage(img);
        view_.setViewSize(QSize(400, 300));
        view_.setOrigin(QPointF(100, 400));
        InstallWaypointLayer(map_, waypoints_, settings_.Config);
    }
    void TearDown() override
    {
        Platform::SetUserFoldersRoot({});
        settings_.Config = ConfigRecord{};
    }
    // The geometry of the test's view, as the chart window hands it over.
    ChartOverlays::ViewGeometry geometry() const
    {
        ChartOverlays::ViewGeometry g;
        g.W = view_.viewSize().width();
        g.H = view_.viewSize().height();
        g.visibleArea = view_.visibleArea();
        g.imageWidth = view_.imageWidth();
        g.imageHeight = view_.imageHeight();
        g.origin = view_.origin();
        g.zoom = view_.zoom();
        g.chart = chart_;
        g.pixelsPerLonDegree = PixelsPerLonDegreeOf(chart_);
        return g;
    }
    QImage paint()
    {
        const ChartOverlays::ViewGeometry g = geometry();
        QImage out(view_.viewSize(), QImage::Format_RGB32);
        QPainter p(&out);
        view_.paint(p);
        const auto r = map_.Paint(p, g, settings_, chartView_);
        EXPECT_TRUE(r.failures.empty());
        return out;
    }
    // 1.5 W is image column 375, so viewer column 275.
    QPoint screenOf(float lat) const { return QPoint(275, LatToPixel(chart_, lat) - 400); }

    QTemporaryDir userFolders_;
    Charts::ChartView view_;
    WaypointsState waypoints_;  // the list the layer draws
    // The chart on screen.
    const ChartCalibration chart_ = ChartFixtures::ExactChart();
};

}  // namespace

TEST_F(WaypointLayerTest, PlainMarkLandsOnTheWaypointWithItsLabels)
{
    const float lat = 50.6f;
    const QPoint at = screenOf(lat);
    ASSERT_TRUE(QRect(20, 20, 360, 260).contains(at)) << at.x() << "," << at.y();
    waypoints_.Waypoints = {waypoint("Lizard", lat, -1.5f, "", "Light")};
    const QImage img = paint();
    // The centre dot (radius 1) and the circle of radius u: 3 x 400 / 1000
    // rounds to 1, grown by the 800-pixel image over the 400 visible: 2.
    EXPECT_TRUE(colourNear(img, at, 1, kBlue));
    EXPECT_TRUE(colourNear(img, at + QPoint(2, 0), 1, kBlue));
    EXPECT_FALSE(colourNear(img, at + QPoint(-20, -20), 3, kBlue));
    // Name beside the point, description 10 pixels lower.
    EXPECT_TRUE(colourIn(img, QRect(at.x(), at.y(), 60, 10), kGreen));
    EXPECT_TRUE(colourIn(img, QRect(at.x(), at.y() + 10, 60, 12), kGreen));
}

TEST_F(WaypointLayerTest, LayerSwitchStylesAndCulling)
{
    const QPoint at = screenOf(50.6f);
    struct Case {
        const char* name;
        GPXWaypoint w;
        bool icons;
        bool drawn;
    };
    const Case cases[] = {
        {"shape in the chart", waypoint("A", 50.6f, -1.5f, "R"), true, true},
        {"plain mark in the chart", waypoint("A", 50.6f, -1.5f), false, true},
        {"shape on the chart's left edge is not drawn", waypoint("A", 50.6f, -2.0f, "R"), true, false},
        {"far outside the chart", waypoint("A", 10.0f, 20.0f, "R"), false, false},
        {"reset record of an empty file at 0, 0", GPXWaypoint{}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings_.Config.WaypointIcons = c.icons;
        waypoints_.Waypoints = {c.w};
        const QImage img = paint();
        bool anyMark = false;
        for (int y = 0; y < img.height() && !anyMark; ++y)
            for (int x = 0; x < img.width() && !anyMark; ++x)
                anyMark = img.pixel(x, y) == kRed || img.pixel(x, y) == kBlue;
        EXPECT_EQ(anyMark, c.drawn);
        if (c.drawn)
            EXPECT_TRUE(colourNear(img, c.icons ? at + QPoint(0, 4) : at, 1, c.icons ? kRed : kBlue));
    }
    settings_.Config.ShowWaypoints = 0.0f;
    waypoints_.Waypoints = {waypoint("A", 50.6f, -1.5f)};
    EXPECT_FALSE(colourNear(paint(), at, 2, kBlue));
}

// The layer's drawer keeps its plain marks as drawn (copied to every
// waypoint) and its labels laid out from one repaint to the next. Whatever
// changes between repaints (the zoom's symbol unit, the pen, the colours,
// the label font, the style, a clip or a moved painter), a repaint with what
// was kept must draw what a fresh one draws, pixel for pixel.
TEST_F(WaypointLayerTest, WhatIsKeptDrawsAsAFreshLayerDraws)
{
    struct Step {
        const char* name;
        int u;
        int16_t lineWidth;
        int32_t colour;
        int32_t textColour;
        int16_t textSize;
        bool icons;
        void (*prepare)(QPainter&);
        int chart = 0;  // over a chart of a few colours moved by this many pixels, else over white
    };
    const auto plain = [](QPainter&) {};
    const Step steps[] = {
        {"first repaint", 2, 1, 0xFF0000, 0x00FF00, 12, false, plain},
        {"the same again", 2, 1, 0xFF0000, 0x00FF00, 12, false, plain},
        {"zoomed in", 7, 1, 0xFF0000, 0x00FF00, 12, false, plain},
        {"a wider pen", 7, 3, 0xFF0000, 0x00FF00, 12, false, plain},
        {"other colours", 7, 3, 0x0000C0, 0x400080, 12, false, plain},
        {"a larger label font", 7, 3, 0x0000C0, 0x400080, 17, false, plain},
        {"through a clip", 7, 3, 0x0000C0, 0x400080, 17, false,
         [](QPainter& p) { p.setClipRect(QRect(37, 41, 250, 190)); }},
        {"moved by whole pixels", 7, 3, 0x0000C0, 0x400080, 17, false, [](QPainter& p) { p.translate(-9, 4); }},
        {"mark shapes", 7, 3, 0x0000C0, 0x400080, 17, true, plain},
        {"back to the first", 2, 1, 0xFF0000, 0x00FF00, 12, false, plain},
        {"over a chart", 2, 1, 0xFF0000, 0x00FF00, 12, false, plain, 1},
        {"over that chart moved by two pixels", 2, 1, 0xFF0000, 0x00FF00, 12, false, plain, 3},
    };
    // Waypoints over the view and beyond its edges, with names and
    // descriptions of every length.
    QVector<GPXWaypoint> list;
    const char* names[] = {"A", "Lizard", "Needles Fairway", "W", "Bembridge Ledge"};
    const char* syms[] = {"", "R", "YB", "BYB", "G"};
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 9; ++j)
            list.append(waypoint(names[(i + j) % 5], 50.52f + 0.021f * j, -1.94f + 0.058f * i, syms[(i * j) % 5],
                                 (i + j) % 3 ? "Light" : ""));
    const ChartOverlays::ViewGeometry g = geometry();
    WaypointLayerCache kept;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ConfigRecord& c = settings_.Config;
        c.WaypointLineWidth = step.lineWidth;
        c.WaypointColour = step.colour;
        c.WaypointTextColour = step.textColour;
        c.WaypointTextSize = step.textSize;
        auto draw = [&](WaypointLayerCache* cache) {
            QImage img = blank(g.W, g.H);
            if (step.chart)
                for (int y = 0; y < img.height(); ++y)
                    for (int x = 0; x < img.width(); ++x)
                        if (((x + step.chart) / 19 + y / 13) % 3 == 0)
                            img.setPixel(x, y, qRgb(250, 240, 200));
            QPainter p(&img);
            step.prepare(p);
            ChartOverlays::LabelSpace labels(QRect(0, 0, g.W, g.H));
            ChartOverlays::PaintContext ctx{p, g, step.u, labels};
            if (step.icons)
                DrawWaypointShapes(ctx, c, list, cache);
            else
                DrawWaypoints(ctx, c, list, cache);
            return img;
        };
        const QImage fresh = draw(nullptr);
        ASSERT_TRUE(colourIn(fresh, fresh.rect(), PolyDeclares::FromColourValue(uint32_t(step.textColour)).rgb()));
        for (int repaint = 0; repaint < 2; ++repaint) {
            const QImage again = draw(&kept);
            int differing = 0;
            for (int y = 0; y < fresh.height(); ++y)
                for (int x = 0; x < fresh.width(); ++x)
                    differing += again.pixel(x, y) != fresh.pixel(x, y);
            EXPECT_EQ(differing, 0) << "repaint " << repaint;
        }
    }
    EXPECT_GE(kept.Marks().Count(), 4u);  // the marks were copied, not drawn each time
    EXPECT_GT(kept.Prints().Copies(), 0u);  // and the labels
}

TEST(WaypointShapes, SingleBandGeometryAndPositionMark)
{
    QImage img = blank();
    {
        QPainter p(&img);
        DrawWaypointSymbolShapeA(p, 100, 200, 0xFF0000 /* blue */, 1, 6, 1);
    }
    EXPECT_EQ(img.pixel(97, 200), kBlue);   // bottom edge from 97
    EXPECT_TRUE(colourNear(img, QPoint(103, 200), 1, kBlue));  // to 103 (the rasteriser may leave the corner)
    EXPECT_EQ(img.pixel(100, 186), kBlue);  // top edge on row 186
    EXPECT_EQ(img.pixel(100, 185), kWhite);
    EXPECT_EQ(img.pixel(100, 190), kBlue);  // filled
    EXPECT_EQ(img.pixel(100, 204), kRed);   // the mark spans rows 196 to 204
    EXPECT_EQ(img.pixel(100, 205), kWhite);
    EXPECT_EQ(img.pixel(106, 192), kBlue);  // full width 2s: 94 to 106
    EXPECT_EQ(img.pixel(107, 192), kWhite);

    QImage outline = blank();
    {
        QPainter p(&outline);
        DrawWaypointSymbolShapeA(p, 100, 200, 0xFF0000, 0, 6, 1);
    }
    EXPECT_EQ(outline.pixel(100, 190), kWhite);  // not filled
    EXPECT_EQ(outline.pixel(100, 186), kBlue);
}

TEST(WaypointShapes, SymbolTextsChooseTheBands)
{
    struct Case {
        const char* sym;
        std::vector<uint32_t> colours;
    };
    const uint32_t red = 0x0000FF, black = 0, yellow = 0x00FFFF, white = 0xFFFFFF, orange = 0x0090FF;
    const Case cases[] = {
        {" red ", {red}},   {"Red Buoy", {}},           {"", {}},         {"grey", {0xC0C0C0}},
        {"YB", {yellow, black}}, {"brb", {black, red, black}}, {"OWO", {orange, white, orange}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sym);
        EXPECT_EQ(SymbolColours(QString::fromLatin1(c.sym)), c.colours);
    }

    // BRB: black at the top, red in the middle, black at the bottom.
    QImage img = blank();
    {
        QPainter p(&img);
        DrawWaypointSymbolShapeC(p, 100, 200, black, red, black, 1, 6, 1);
    }
    EXPECT_EQ(img.pixel(100, 186), qRgb(0, 0, 0));  // top band, rows 189 to 183
    EXPECT_EQ(img.pixel(100, 192), kRed);            // middle band, rows 195 to 189
    EXPECT_EQ(img.pixel(100, 198), qRgb(0, 0, 0));  // bottom band, rows 200 to 195
}
