// The symbols of tide stations, dive sites, wrecks and obstructions, painted
// offscreen onto a chart of 1 degree square.
#include "wrecks/wreck_layers.h"

#include "../charts/chart_fixtures.h"
#include "charts/chart_database.h"
#include "charts/sea_area_state.h"
#include "charts/tidal_data_loading.h"
#include "core/config.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>
#include <random>
#include <string_view>

using namespace WreckLayers;
using ReadDataBases::WreckListEntry;

namespace {

constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return r + 256 * g + 65536 * b; }
const QColor kWhite(255, 255, 255);

class WreckLayersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ChartFixtures::EnsureGuiApp();
        view_.chart = ChartFixtures::ExactChart();
        view_.pixelsPerLonDegree = GeoTiffChartDeclares::PixelsPerLonDegreeOf(view_.chart);
        config_ = ConfigRecord{};
        config_.WreckFill = true;
        config_.WreckColour = rgb(255, 255, 0);
        config_.WreckOutlineColour = rgb(0, 0, 0);
        config_.DiveSiteColour = rgb(255, 0, 0);
        config_.UserWreckLineColour = rgb(0, 0, 255);
        config_.WreckLineWidth = 1;
        config_.WreckAsBoat = true;
        config_.WreckNames = true;
        config_.ObstructionColour = rgb(0, 160, 0);
        config_.ObstructionLineWidth = 2;
        config_.ShowObstructionDetails = true;
        config_.WaypointTextSize = 12;
        view_.W = 800;
        view_.H = 1200;
        view_.visibleArea = QRect(0, 0, 800, 1200);
        view_.imageWidth = 800;
        view_.imageHeight = 1200;
        view_.origin = QPointF(0, 0);
        view_.zoom = 1.0;
    }
    void TearDown() override
    {
        config_ = ConfigRecord{};
    }
    // Paints `draw` onto a white image; the labels placed are kept.
    QImage paint(const std::function<void(ChartOverlays::PaintContext&)>& draw)
    {
        QImage img(view_.W, view_.H, QImage::Format_RGB32);
        img.fill(kWhite);
        QPainter p(&img);
        labels_ = ChartOverlays::LabelSpace(QRect(0, 0, view_.W, view_.H));
        ChartOverlays::PaintContext ctx{p, view_, 1, labels_};
        draw(ctx);
        return img;
    }
    QStringList labelTexts() const
    {
        QStringList t;
        for (const auto& l : labels_.Placed())
            t << l.text;
        return t;
    }
    static int count(const QImage& img, const QColor& c, const QRect& in)
    {
        int n = 0;
        for (int y = std::max(0, in.top()); y <= std::min(img.height() - 1, in.bottom()); ++y)
            for (int x = std::max(0, in.left()); x <= std::min(img.width() - 1, in.right()); ++x)
                n += img.pixelColor(x, y) == c;
        return n;
    }
    static WreckListEntry entry(int id, float lat, float lon, bool wreck, const QString& name)
    {
        WreckListEntry e;
        e.iD = id;
        e.Pos = {lat, lon};
        e.IsWreck = wreck;
        e.Name = name.leftJustified(50);
        return e;
    }

    ChartOverlays::ViewGeometry view_;
    ChartOverlays::LabelSpace labels_;
    SeaAreaState area_;
    // The look the layers draw in.
    ConfigRecord config_;
};

}  // namespace

TEST_F(WreckLayersTest, StationSymbolAtFiftySixty)
{
    const QImage img = paint([](ChartOverlays::PaintContext& ctx) { DrawStationSymbol(ctx.dc, QPoint(50, 60)); });
    const QColor black(0, 0, 0), grey(192, 192, 192);
    // The corners of the diamond, the bar and the stem of the T.
    for (QPoint p : {QPoint(50, 52), QPoint(58, 60), QPoint(50, 68), QPoint(42, 60), QPoint(46, 58), QPoint(54, 58),
                     QPoint(50, 58), QPoint(50, 64)})
        EXPECT_EQ(img.pixelColor(p), black) << p.x() << "," << p.y();
    EXPECT_EQ(img.pixelColor(46, 61), grey);
    EXPECT_EQ(img.pixelColor(53, 62), grey);
    EXPECT_EQ(img.pixelColor(61, 60), kWhite);
    EXPECT_EQ(count(img, black, QRect(0, 0, 800, 1200)) + count(img, grey, QRect(0, 0, 800, 1200)),
              count(img, black, QRect(40, 50, 21, 21)) + count(img, grey, QRect(40, 50, 21, 21)));
}

// The station layer's drawer keeps the symbol as drawn and copies it to
// every station: the copies must be the symbols drawn one by one, pixel
// for pixel, wherever they lie (by the viewer's edges, through a clip,
// moved by whole pixels) and on a painter that cannot take copies.
TEST_F(WreckLayersTest, StationsCopiedFromTheirSymbolAreTheSymbolsDrawn)
{
    struct Case {
        const char* name;
        void (*prepare)(QPainter&);
    };
    const Case cases[] = {
        {"plain", [](QPainter&) {}},
        {"through a clip", [](QPainter& p) { p.setClipRect(QRect(113, 207, 300, 380)); }},
        {"moved by whole pixels", [](QPainter& p) { p.translate(-7, 5); }},
        {"antialiased", [](QPainter& p) { p.setRenderHint(QPainter::Antialiasing); }},
    };
    // A grid of stations over the view, those of the edges cut.
    area_.PortList.clear();
    for (int i = 0; i < 15; ++i)
        for (int j = 0; j < 15; ++j)
            area_.PortList.push_back({QString::number(i * 15 + j), "S", 0, 50.02f + 0.0653f * i, -1.99f + 0.0651f * j,
                                      "", true});
    ChartOverlays::SymbolSprites kept;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto draw = [&](ChartOverlays::SymbolSprites* sprites) {
            return paint([&](ChartOverlays::PaintContext& ctx) {
                c.prepare(ctx.dc);
                DrawPorts(ctx, area_, sprites);
            });
        };
        const QImage drawn = draw(nullptr);
        ASSERT_LT(count(drawn, kWhite, drawn.rect()), drawn.width() * drawn.height() - 5000);
        for (int repaint = 0; repaint < 2; ++repaint)
            EXPECT_TRUE(draw(&kept) == drawn) << "repaint " << repaint;
    }
    EXPECT_EQ(kept.Count(), 1u);  // the symbol was copied, not drawn each time
}

TEST_F(WreckLayersTest, BoatAndTriangle)
{
    // The dive site's triangle at (100, 100): base (97, 100)-(103, 100), apex (100, 88).
    auto p = BoatOutline(QPoint(100, 100), 0.0f);
    EXPECT_EQ(p[1], QPoint(97, 100));
    EXPECT_EQ(p[5], QPoint(103, 100));
    EXPECT_EQ(p[3], QPoint(100, 88));
    // A wreck heads 060: the bow 12 pixels out along 060, the 6-pixel
    // stern across it. Its ends fall on exact halves (98.5, 101.5), which
    // round to the even pixel, so the stern stays centred on the site.
    p = BoatOutline(QPoint(100, 100), 60.0f);
    EXPECT_EQ(p[0], QPoint(100, 100));
    EXPECT_EQ(p[3], QPoint(110, 94));
    EXPECT_EQ(p[1], QPoint(98, 97));
    EXPECT_EQ(p[5], QPoint(102, 103));
    EXPECT_EQ(p[2], QPoint(103, 94));
    EXPECT_EQ(p[4], QPoint(107, 100));
}

TEST_F(WreckLayersTest, WreckOutlineFillAndObstructionCircle)
{
    const float lat = 50.5f, lon = -1.5f;
    area_.WreckList = {entry(1, lat, lon, true, "SS WRECK"), entry(2, 50.4f, -1.5f, false, "FOUL")};
    const QPoint w = view_.PositionToScreen({lat, lon});
    const QPoint o = view_.PositionToScreen({50.4f, -1.5f});
    QImage img = paint([this](ChartOverlays::PaintContext& ctx) {
        DrawWrecks(ctx, area_, config_);
        DrawObstructions(ctx, area_, config_);
    });
    const QRect boat(w.x() - 4, w.y() - 13, 18, 18);
    EXPECT_GT(count(img, QColor(255, 255, 0), boat), 20);  // filled
    EXPECT_GT(count(img, QColor(0, 0, 0), boat), 20);      // outlined
    EXPECT_EQ(img.pixelColor(w + QPoint(4, -2)), QColor(255, 255, 0));
    // The obstruction: a ring of radius 5, hollow.
    EXPECT_GT(count(img, QColor(0, 160, 0), QRect(o.x() - 6, o.y() - 6, 13, 13)), 20);
    EXPECT_EQ(img.pixelColor(o), kWhite);
    EXPECT_EQ(labelTexts(), (QStringList{"SS WRECK", "FOUL"}));

    // Unfilled wrecks are only outlined; no names when they are off.
    config_.WreckFill = false;
    config_.WreckNames = false;
    config_.ShowObstructionDetails = false;
    img = paint([this](ChartOverlays::PaintContext& ctx) {
        DrawWrecks(ctx, area_, config_);
        DrawObstructions(ctx, area_, config_);
    });
    EXPECT_EQ(count(img, QColor(255, 255, 0), boat), 0);
    EXPECT_GT(count(img, QColor(0, 0, 0), boat), 20);
    EXPECT_TRUE(labelTexts().isEmpty());
}

TEST_F(WreckLayersTest, DiveSitesAsTrianglesOrCircles)
{
    area_.UserSites = {{1, "Reef", {50.5f, -1.5f}}};
    const QPoint at = view_.PositionToScreen({50.5f, -1.5f});
    QImage img = paint([this](ChartOverlays::PaintContext& ctx) { DrawUserSites(ctx, area_, config_); });
    EXPECT_GT(count(img, QColor(255, 0, 0), QRect(at.x() - 3, at.y() - 12, 7, 13)), 10);
    EXPECT_GT(count(img, QColor(0, 0, 255), QRect(at.x() - 3, at.y() - 12, 7, 13)), 10);
    EXPECT_EQ(labelTexts(), QStringList{"Reef"});
    config_.WreckAsBoat = false;
    img = paint([this](ChartOverlays::PaintContext& ctx) { DrawUserSites(ctx, area_, config_); });
    EXPECT_EQ(count(img, QColor(255, 0, 0), QRect(at.x() - 6, at.y() - 13, 13, 20)), 0);  // never filled
    EXPECT_GT(count(img, QColor(0, 0, 255), QRect(at.x() - 6, at.y() - 6, 13, 13)), 15);
    EXPECT_EQ(img.pixelColor(at), kWhite);
}

TEST_F(WreckLayersTest, EdgesAndAnEmptyList)
{
    // On the chart's top edge: drawn by no layer.
    const float edge = 51.0f;
    area_.PortList = {{"1", "Edge", 0, edge, -1.5f, "", true}};
    area_.UserSites = {{1, "Edge", {edge, -1.5f}}};
    area_.WreckList = {entry(1, edge, -1.5f, true, "EDGE"), entry(2, edge, -1.4f, false, "EDGE")};
    auto all = [this](ChartOverlays::PaintContext& ctx) {
        DrawPorts(ctx, area_);
        DrawUserSites(ctx, area_, config_);
        DrawWrecks(ctx, area_, config_);
        DrawObstructions(ctx, area_, config_);
    };
    QImage img = paint(all);
    EXPECT_EQ(count(img, kWhite, QRect(0, 0, 800, 1200)), 800 * 1200);

    // A read that matched nothing leaves nothing to draw; a row numbered 0
    // is a wreck like any other.
    area_.WreckList.clear();
    img = paint(all);
    EXPECT_EQ(count(img, kWhite, QRect(0, 0, 800, 1200)), 800 * 1200);
    area_.WreckList = {entry(0, 50.5f, -1.5f, true, "")};
    img = paint(all);
    EXPECT_LT(count(img, kWhite, QRect(0, 0, 800, 1200)), 800 * 1200);

    // A station whose screen point is at x = 0 is culled; a wreck there is
    // drawn in part.
    view_.origin = QPointF(100, 0);
    float lon = -2.0f;
    for (int i = 0; i < 100000 && view_.PositionToScreen({50.5f, lon}).x() < 0; ++i)
        lon = -2.0f + i * 1e-5f;
    ASSERT_EQ(view_.PositionToScreen({50.5f, lon}).x(), 0);
    area_.PortList = {{"1", "West", 0, 50.5f, lon, "", true}};
    area_.WreckList = {entry(1, 50.5f, lon, true, "WEST")};
    img = paint([this](ChartOverlays::PaintContext& ctx) { DrawPorts(ctx, area_); });
    EXPECT_EQ(count(img, kWhite, QRect(0, 0, 800, 1200)), 800 * 1200);
    img = paint([this](ChartOverlays::PaintContext& ctx) { DrawWrecks(ctx, area_, config_); });
    EXPECT_GT(count(img, QColor(255, 255, 0), QRect(0, 0, 20, 1200)), 5);
}

TEST_F(WreckLayersTest, NamesOfUnknownWrecksAreNotWritten)
{
    struct Case {
        const char* name;
        bool shown;
    };
    const Case cases[] = {{"UNKNOWN", false},         {"UNKNOWN WRECK", false}, {"SS UNK", false},
                          {"WRECK (UNKNOWN)", false}, {"BUNKER BARGE", true},   {"Bunker Barge", true},
                          {"Unknown", true},          {"SAMPLE", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WreckNameShown(c.name), c.shown);
    }
    area_.WreckList = {entry(1, 50.5f, -1.5f, true, "BUNKER BARGE"), entry(2, 50.3f, -1.5f, true, "UNKNOWN")};
    paint([this](ChartOverlays::PaintContext& ctx) { DrawWrecks(ctx, area_, config_); });
    EXPECT_EQ(labelTexts(), QStringList{"BUNKER BARGE"});
}

// The layers find the wrecks in view through the list's index of
// positions: the frame is the one a walk over every wreck read draws,
// symbols, names and the places the names take, at any zoom and scroll.
TEST_F(WreckLayersTest, AFrameDrawsWhatAWalkOverEveryWreckDraws)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    QVector<WreckListEntry> read;
    const char* names[] = {"MARY ROSE", "UNKNOWN", "SS LONG NAMED STEAMER OF THE LINE", "X", "FOUL GROUND"};
    for (int i = 0; i < 4000; ++i) {
        // Over the chart and a little beyond each of its edges.
        const float lat = 49.9f + 1.2f * u(rng), lon = -2.1f + 1.2f * u(rng);
        read.append(entry(i, lat, lon, i % 3 != 0, QString::fromLatin1(names[i % 5]) + QString::number(i % 7)));
    }
    read.append(entry(9001, std::nanf(""), -1.5f, true, "NO POSITION"));
    read.append(entry(9002, 51.0f, -1.5f, true, "ON THE EDGE"));
    area_.WreckList = read;

    struct Case {
        std::string_view name;
        QSize viewer;
        double zoom;
        QPointF origin;
    };
    const Case cases[] = {
        {"the whole chart at natural size", {800, 1200}, 1.0, {0, 0}},
        {"zoomed in on the middle", {800, 600}, 4.0, {300, 500}},
        {"scrolled past the chart's right and lower edges", {640, 480}, 2.0, {600, 1000}},
        {"zoomed out, the chart smaller than the viewer", {900, 900}, 0.5, {-100, -50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        view_.W = c.viewer.width();
        view_.H = c.viewer.height();
        view_.zoom = c.zoom;
        view_.origin = c.origin;
        const QRect image = view_.ImageOnScreen();
        auto frame = [&](const std::function<void(ChartOverlays::PaintContext&)>& draw) {
            QImage img(view_.W, view_.H, QImage::Format_RGB32);
            img.fill(kWhite);
            QPainter p(&img);
            labels_ = ChartOverlays::LabelSpace(image);
            ChartOverlays::PaintContext ctx{p, view_, 1, labels_};
            draw(ctx);
            return img;
        };
        const QImage indexed = frame([this](ChartOverlays::PaintContext& ctx) {
            DrawWrecks(ctx, area_, config_);
            DrawObstructions(ctx, area_, config_);
        });
        const std::vector<ChartOverlays::PlacedLabel> indexedLabels = labels_.Placed();
        const QImage walked = frame([this, &read](ChartOverlays::PaintContext& ctx) {
            for (const WreckListEntry& w : read)
                if (w.IsWreck)
                    DrawInWreck(ctx, config_, config_.WreckFill, config_.WreckOutlineColour, config_.WreckColour,
                                w.Pos, 60.0f, w.Name);
            for (const WreckListEntry& w : read)
                if (!w.IsWreck)
                    DrawObstructionMark(ctx, config_, w.Pos, w.Name);
        });
        ASSERT_EQ(indexedLabels.size(), labels_.Placed().size());
        EXPECT_GT(indexedLabels.size(), 10u);
        for (size_t i = 0; i < indexedLabels.size(); ++i) {
            EXPECT_EQ(indexedLabels[i].text, labels_.Placed()[i].text) << i;
            EXPECT_EQ(indexedLabels[i].rect, labels_.Placed()[i].rect) << i;
        }
        EXPECT_TRUE(indexed == walked) << "the frames differ";
        EXPECT_GT(count(indexed, QColor(255, 255, 0), QRect(0, 0, view_.W, view_.H)), 100);
    }
}
