// The route, course-over-ground, course-to-steer, vessel, cursor and
// dividers overlays, painted into an offscreen image.
#include "chart_fixtures.h"
#include "ais/instrument_layers.h"
#include "ais/instruments_state.h"
#include "charts/overlay_pipeline.h"
#include "charts/overlay_text.h"
#include "charts/route_layers.h"
#include "core/route_state.h"
#include "charts/vessel_layers.h"
#include "core/chart_view_state.h"
#include "core/config.h"
#include "core/navigation.h"
#include "core/own_ship_prediction.h"
#include "core/route_records.h"
#include "core/settings_state.h"
#include "core/startup.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>

using namespace ChartOverlays;
using namespace GeoTiffChartDeclares;

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kGreen = qRgb(0, 160, 0);
constexpr int32_t kGreenValue = 160 * 256;

RouteLeg point(float lat, float lon, const char* name = "")
{
    RouteLeg p;
    p.Start = {lat, lon};
    p.StartName = QString::fromLatin1(name);
    return p;
}

// Route holds exactly its points; each leg ends at the next point.
QVector<RouteLeg> route(std::initializer_list<RouteLeg> points)
{
    QVector<RouteLeg> r(points);
    for (qsizetype i = 0; i + 1 < r.size(); ++i)
        r[i].LastGood = r[i + 1].Start;
    return r;
}

// The box of the pixels of one colour inside `area`.
QRect boxOf(const QImage& img, QRgb colour, const QRect& area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (img.rect().contains(x, y) && img.pixel(x, y) == colour)
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

bool colourNear(const QImage& img, QPoint p, int radius, QRgb colour)
{
    return !boxOf(img, colour, QRect(p - QPoint(radius, radius), p + QPoint(radius, radius))).isEmpty();
}

int count(const QImage& img, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) == colour;
    return n;
}

// The chart of the fixtures (51 N to 50 N, 2 W to 1 W; 2 W on image column
// 50, 1 W on column 700) on an 800 x 1200 image, in a viewer 1000 x 800.
class RouteLayersTest : public ::testing::Test {
protected:
    // The test's own map of the overlays.
    ChartMap map_;
    SettingsState settings_;
    // The chart view the layers read: overlays on, the dividers, the
    // animation's read-out.
    ChartViewState chartView_;
    void SetUp() override
    {
        ChartFixtures::EnsureGuiApp();
        settings_.Config = ConfigRecord{};
        settings_.Config.TextSize = 12;
        settings_.Config.WaypointTextSize = 12;
        settings_.Config.MouseAttached = true;
        running_ = InstrumentReadings{};
        chartView_.OverlaysOn = true;
        savedScreenHeight_ = settings_.ScreenHeight;
        setZoom(1.25, QPointF(0, 300));
    }
    void TearDown() override
    {
        for (LayerId id : {LayerId::RouteLegs, LayerId::RouteConnections, LayerId::CourseOverGround,
                           LayerId::RouteResults, LayerId::Cursor, LayerId::OwnVessel, LayerId::ReplayVessel,
                           LayerId::Dividers})
            map_.SetLayerDrawer(id, {});
        InstrumentLayers::Remove(map_);
        settings_.Config = ConfigRecord{};
        running_ = InstrumentReadings{};
        settings_.ScreenHeight = savedScreenHeight_;
    }
    // The route the layers draw.
    RouteState route_;
    void setZoom(double zoom, QPointF origin)
    {
        view_ = ViewGeometry{};
        view_.chart = ChartFixtures::ExactChart();
        view_.pixelsPerLonDegree = PixelsPerLonDegreeOf(view_.chart);
        view_.W = 1000;
        view_.H = 800;
        view_.imageWidth = 800;
        view_.imageHeight = 1200;
        view_.zoom = zoom;
        view_.origin = origin;
        view_.visibleArea = QRect(static_cast<int>(origin.x()), static_cast<int>(origin.y()),
                                  static_cast<int>(std::lround(view_.W / zoom)),
                                  static_cast<int>(std::lround(view_.H / zoom)));
    }
    // One drawer into a white image; the labels it placed are kept.
    QImage draw(const std::function<void(PaintContext&)>& drawer)
    {
        QImage img(view_.W, view_.H, QImage::Format_RGB32);
        img.fill(kWhite);
        QPainter p(&img);
        LabelSpace labels(view_.ImageOnScreen());
        PaintContext ctx{p, view_, SymbolUnit(view_), labels};
        p.setClipRect(view_.ImageOnScreen());
        drawer(ctx);
        p.end();
        labels_.clear();
        for (const PlacedLabel& l : labels.Placed())
            labels_.push_back(l.text);
        return img;
    }
    QPoint at(float lat, float lon) const { return view_.PositionToScreen({lat, lon}); }
    // The dividers layer as a repaint of the chart window draws it: the
    // moving end followed first, then the layer drawn.
    QImage drawDividers()
    {
        VesselLayers::FollowDividers(settings_.Config, chartView_, view_);
        return draw([this](PaintContext& ctx) { VesselLayers::DrawDividersLayer(ctx, settings_.Config, chartView_); });
    }

    ViewGeometry view_;
    std::vector<QString> labels_;
    int32_t savedScreenHeight_ = 0;
    // The own vessel's predictions the layer draws.
    OwnShipPredictionArray prediction_{};
    // The instruments whose fix the vessel layers draw, and their running
    // fields.
    InstrumentsState instruments_{settings_.Config, [] { return AIS::ClockReading{}; },
                                  [](const CMQuorvel1::Position&) { return std::optional<AIS::Drift>(); }};
    InstrumentReadings& running_ = instruments_.Running;
};

}  // namespace

TEST_F(RouteLayersTest, RouteCirclesGrowWithTheZoom)
{
    // 0.3 % of a viewer 1000 pixels wide with the whole image width in
    // view: radius 3; with half the image width in view: radius 6.
    route_.Route = route({point(50.6f, -1.6f), point(50.5f, -1.5f)});
    const struct {
        const char* name;
        double zoom;
        QPointF origin;
        int radius;
    } cases[] = {{"whole width", 1.25, {0, 300}, 3}, {"half the width", 2.5, {100, 350}, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setZoom(c.zoom, c.origin);
        ASSERT_EQ(SymbolUnit(view_), c.radius);
        const QImage img = draw([this](PaintContext& c) { RouteLayers::DrawRoute(c, route_, settings_.Config); });
        for (const auto& [p, colour] : {std::pair{at(50.6f, -1.6f), kRed}, std::pair{at(50.5f, -1.5f), kBlue}}) {
            const QRect ring = boxOf(img, colour, QRect(p - QPoint(20, 20), p + QPoint(20, 20)));
            ASSERT_FALSE(ring.isEmpty());
            // A ring of radius r, pen 2 wide, round its point.
            EXPECT_NEAR(ring.center().x(), p.x(), 1);
            EXPECT_NEAR(ring.center().y(), p.y(), 1);
            EXPECT_NEAR(ring.width() / 2.0, c.radius + 1, 1);
            EXPECT_EQ(img.pixel(p), kWhite);  // hollow
        }
    }
}

// The first point's own name was shown as "Start", so a route imported
// from text lost the name of where it begins.
TEST_F(RouteLayersTest, PointsAreLabelledByNameElseStartOrNumber)
{
    EXPECT_EQ(RouteLayers::RoutePointLabel(0, QStringLiteral("Yarmouth")), QStringLiteral("Yarmouth"));
    EXPECT_EQ(RouteLayers::RoutePointLabel(0, QStringLiteral("  ")), QStringLiteral("Start"));
    EXPECT_EQ(RouteLayers::RoutePointLabel(1, QStringLiteral("  Needles  ")), QStringLiteral("Needles"));
    EXPECT_EQ(RouteLayers::RoutePointLabel(2, QStringLiteral("   ")), QStringLiteral("Waypoint 3"));
    EXPECT_EQ(RouteLayers::RoutePointLabel(3, QString()), QStringLiteral("Waypoint 4"));

    route_.Route = route({point(50.6f, -1.6f, "Yarmouth"), point(50.5f, -1.5f, " Needles "), point(50.4f, -1.4f)});
    draw([this](PaintContext& c) { RouteLayers::DrawRoute(c, route_, settings_.Config); });
    EXPECT_EQ(labels_, (std::vector<QString>{QStringLiteral("Yarmouth"), QStringLiteral("Needles"),
                                              QStringLiteral("Waypoint 3")}));
}

TEST_F(RouteLayersTest, AStartAloneHasItsCircleAndNoLegs)
{
    route_.Route = route({point(50.5f, -1.5f)});
    const QImage route = draw([this](PaintContext& c) { RouteLayers::DrawRoute(c, route_, settings_.Config); });
    EXPECT_TRUE(colourNear(route, at(50.5f, -1.5f), 5, kRed));
    EXPECT_EQ(count(route, kBlue), 0);
    EXPECT_EQ(labels_, std::vector<QString>{QStringLiteral("Start")});
    const QImage legs = draw([this](PaintContext& c) { RouteLayers::DrawRouteConnections(c, route_); });
    EXPECT_EQ(count(legs, kBlack), 0);
}

TEST_F(RouteLayersTest, APointOnTheChartEdgeIsSkippedButItsLegIsDrawn)
{
    // The second point lies on the chart's left edge (2 W), the third on
    // its top edge (51 N).
    route_.Route = route({point(50.5f, -1.5f), point(50.5f, -2.0f), point(51.0f, -1.5f), point(50.4f, -1.4f)});
    bool windAtEdge = false;
    int windSymbols = 0;
    settings_.Config.ShowWindOverRoute = true;
    const RouteLayers::WindAtPoint wind = [&](PaintContext&, const CMQuorvel1::Position& p, float) {
        ++windSymbols;
        windAtEdge = windAtEdge || p.lon == -2.0f || p.lat == 51.0f;
    };
    const QImage img = draw([&](PaintContext& c) { RouteLayers::DrawRoute(c, route_, settings_.Config, wind); });
    EXPECT_FALSE(colourNear(img, at(50.5f, -2.0f) + QPoint(5, 0), 6, kBlue));
    EXPECT_FALSE(colourNear(img, at(51.0f, -1.5f) + QPoint(0, 5), 6, kBlue));
    EXPECT_TRUE(colourNear(img, at(50.4f, -1.4f), 5, kBlue));
    EXPECT_EQ(labels_, (std::vector<QString>{QStringLiteral("Start"), QStringLiteral("Waypoint 4")}));
    EXPECT_EQ(windSymbols, 2);
    EXPECT_FALSE(windAtEdge);

    // The leg to the edge point is still drawn, up to the chart's edge.
    const QImage legs = draw([this](PaintContext& c) { RouteLayers::DrawRouteConnections(c, route_); });
    const QPoint mid = (at(50.5f, -1.5f) + at(50.5f, -2.0f)) / 2;
    EXPECT_TRUE(colourNear(legs, mid, 1, kBlack));
}

TEST_F(RouteLayersTest, LegsRunFromEachPointToItsEnd)
{
    route_.Route = route({point(50.6f, -1.6f), point(50.5f, -1.5f), point(50.5f, -1.3f)});
    // The middle leg could not be achieved: it ends at the last good point.
    route_.Route[1].LastGood.lat = 50.52f;
    route_.Route[1].LastGood.lon = -1.35f;
    const QImage img = draw([this](PaintContext& c) { RouteLayers::DrawRouteConnections(c, route_); });
    EXPECT_TRUE(colourNear(img, (at(50.6f, -1.6f) + at(50.5f, -1.5f)) / 2, 1, kBlack));
    EXPECT_TRUE(colourNear(img, (at(50.5f, -1.5f) + at(50.52f, -1.35f)) / 2, 1, kBlack));
    // The last point starts no leg.
    EXPECT_FALSE(colourNear(img, at(50.5f, -1.32f), 2, kBlack));
}

TEST_F(RouteLayersTest, CourseOverGroundMarkersOnlyAtMultiplesOfSix)
{
    settings_.Config.CogColour = kGreenValue;
    settings_.Config.TrackLineWidth = 1.0f;
    // Thirteen points along 50.5 N, 0.02 degrees apart (13 screen pixels).
    route_.CogPoints.clear();
    for (int i = 0; i <= 13; ++i)
        route_.CogPoints.push_back(CogPoint{{50.5f, -1.8f + 0.02f * i}});
    const QImage img = draw([this](PaintContext& c) { RouteLayers::DrawCOG(c, route_, settings_.Config, chartView_); });
    for (int i = 1; i <= 13; ++i) {
        SCOPED_TRACE(i);
        const QPoint p = at(50.5f, -1.8f + 0.02f * i);
        // A marker is a ring of radius 6: ink 6 pixels above and below.
        EXPECT_EQ(colourNear(img, p + QPoint(0, -6), 1, kGreen) && colourNear(img, p + QPoint(0, 6), 1, kGreen),
                  i % 6 == 0);
    }
    // The line joins the points.
    EXPECT_TRUE(colourNear(img, at(50.5f, -1.79f), 1, kGreen));

    // Three points: two segments and no marker.
    route_.CogPoints.resize(3);
    const QImage three = draw([this](PaintContext& c) { RouteLayers::DrawCOG(c, route_, settings_.Config, chartView_); });
    EXPECT_TRUE(colourNear(three, at(50.5f, -1.77f), 1, kGreen));
    EXPECT_FALSE(colourNear(three, at(50.5f, -1.76f) + QPoint(0, -6), 2, kGreen));
    EXPECT_FALSE(colourNear(three, at(50.5f, -1.74f), 2, kGreen));
    // Two points: nothing.
    route_.CogPoints.resize(2);
    EXPECT_EQ(count(draw([this](PaintContext& c) { RouteLayers::DrawCOG(c, route_, settings_.Config, chartView_); }), kGreen), 0);
}

TEST_F(RouteLayersTest, TheAnimationPointCarriesItsReadOut)
{
    settings_.Config.CogColour = kGreenValue;
    route_.CogPoints.clear();
    for (int i = 0; i <= 8; ++i)
        route_.CogPoints.push_back(CogPoint{{50.5f - 0.01f * i, -1.6f}});
    chartView_.AnimationText = QStringLiteral("ETA : 14:05 12/06/2026");
    route_.SetCogIndex(4);
    const QImage img = draw([this](PaintContext& c) { RouteLayers::DrawCOG(c, route_, settings_.Config, chartView_); });
    EXPECT_TRUE(colourNear(img, at(50.46f, -1.6f) + QPoint(6, 0), 1, kRed));
    EXPECT_EQ(labels_, std::vector<QString>{chartView_.AnimationText});

    // An index past the last point: the line only.
    route_.SetCogIndex(9);
    const QImage past = draw([this](PaintContext& c) { RouteLayers::DrawCOG(c, route_, settings_.Config, chartView_); });
    EXPECT_EQ(count(past, kRed), 0);
    EXPECT_TRUE(labels_.empty());
    EXPECT_GT(count(past, kGreen), 0);
}

TEST_F(RouteLayersTest, CalculatedTrackEndsWithItsMissToTheDestination)
{
    chartView_.ShowVectors = true;
    route_.Route = route({point(50.6f, -1.6f), point(50.4f, -1.6f), point(50.3f, -1.6f)});
    // Leg 0: the construction line bends east and ends short of the
    // destination; leg 1 ends on its destination.
    RouteLeg& first = route_.Route[0];
    first.TrackCount = 3;
    first.ConstructionTrack[0] = {50.6f, -1.6f};
    first.ConstructionTrack[1] = {50.55f, -1.55f};
    first.ConstructionTrack[2] = {50.5f, -1.53f};
    first.ConstructionTrack[3] = {50.45f, -1.55f};
    RouteLeg& second = route_.Route[1];
    second.TrackCount = 2;
    second.ConstructionTrack[0] = {50.4f, -1.6f};
    second.ConstructionTrack[1] = {50.35f, -1.65f};
    second.ConstructionTrack[2] = {50.3f, -1.6f};
    const QImage img = draw([this](PaintContext& c) { RouteLayers::DrawRouteResults(c, route_, chartView_); });
    EXPECT_TRUE(colourNear(img, (at(50.6f, -1.6f) + at(50.55f, -1.55f)) / 2, 1, kRed));
    // The end of the track is ringed (radius 4) and joined to the destination.
    EXPECT_TRUE(colourNear(img, at(50.45f, -1.55f) + QPoint(4, 0), 1, kRed));
    EXPECT_TRUE(colourNear(img, (at(50.45f, -1.55f) + at(50.4f, -1.6f)) / 2, 1, kRed));
    // A track that ends on its destination: the ring there, no miss line.
    EXPECT_TRUE(colourNear(img, at(50.3f, -1.6f) + QPoint(4, 0), 1, kRed));
    EXPECT_TRUE(colourNear(img, at(50.3f, -1.6f) + QPoint(-4, 0), 1, kRed));

    // Without the vectors switched on, nothing.
    chartView_.ShowVectors = false;
    EXPECT_EQ(count(draw([this](PaintContext& c) { RouteLayers::DrawRouteResults(c, route_, chartView_); }), kRed), 0);
}

TEST_F(RouteLayersTest, ADiscardedPassageDrawsNoTrackTowardsZeroDegrees)
{
    // A route edit that zeroed the construction lines but kept the count
    // used to draw lines from the route to 0 N 0 E; the chart here lies
    // west of it, so such a line would cross the image to its right edge.
    chartView_.ShowVectors = true;
    route_.Route = route({point(50.6f, -1.6f), point(50.4f, -1.6f)});
    route_.Route[0].TrackCount = 5;
    EXPECT_EQ(count(draw([this](PaintContext& c) { RouteLayers::DrawRouteResults(c, route_, chartView_); }), kRed), 0);

    // A track cut short by a zeroed entry stops before it.
    route_.Route[0].ConstructionTrack[0] = {50.6f, -1.6f};
    route_.Route[0].ConstructionTrack[1] = {50.5f, -1.55f};
    const QImage img = draw([this](PaintContext& c) { RouteLayers::DrawRouteResults(c, route_, chartView_); });
    EXPECT_TRUE(colourNear(img, at(50.5f, -1.55f) + QPoint(4, 0), 1, kRed));
    EXPECT_EQ(boxOf(img, kRed, img.rect()).right(), at(50.5f, -1.55f).x() + 4);
}

TEST(VesselLayers, HullCornersForHeadings)
{
    const struct {
        std::string_view name;
        float heading;
        std::array<QPoint, 6> corners;
    } cases[] = {
        {"north", 0.0f, {QPoint(100, 100), {90, 100}, {90, 80}, {100, 60}, {110, 80}, {110, 100}}},
        {"east", 90.0f, {QPoint(100, 100), {100, 90}, {120, 90}, {140, 100}, {120, 110}, {100, 110}}},
        {"south", 180.0f, {QPoint(100, 100), {110, 100}, {110, 120}, {100, 140}, {90, 120}, {90, 100}}},
        {"north-east", 45.0f, {QPoint(100, 100), {93, 93}, {107, 79}, {128, 72}, {121, 93}, {107, 107}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(VesselLayers::HullCorners(QPoint(100, 100), c.heading, 10.0), c.corners);
    }
}

TEST_F(RouteLayersTest, TheVesselIsDrawnAlongItsHeadingAndThreeSixtyReadsNorth)
{
    settings_.ScreenHeight = 1200;  // hull unit 10 pixels
    settings_.Config.BoatColour = kGreenValue;
    settings_.Config.BoatLineWidth = 1;
    settings_.Config.BoatVectorLength = 0;
    const struct {
        const char* name;
        float heading;
        float headingAfter;
        QPoint bowOffset;
    } cases[] = {{"0", 0.0f, 0.0f, {0, -40}}, {"90", 90.0f, 90.0f, {40, 0}}, {"360", 360.0f, 0.0f, {0, -40}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        running_.GpsFix = {50.5f, -1.5f};
        running_.GpsCog = c.heading;
        const QImage img = draw([this](PaintContext& ctx) {
            VesselLayers::DrawInBoat(ctx, settings_.Config, settings_.ScreenHeight, running_.GpsFix, running_.GpsCog);
        });
        EXPECT_EQ(running_.GpsCog, c.headingAfter);
        const QPoint p = at(50.5f, -1.5f);
        EXPECT_TRUE(colourNear(img, p + c.bowOffset, 1, kGreen));
        EXPECT_FALSE(colourNear(img, p - c.bowOffset, 3, kGreen));
        EXPECT_TRUE(colourNear(img, p + QPoint(4, 0), 1, kBlack));  // centre ring
    }
}

TEST_F(RouteLayersTest, AVesselOnTheChartEdgeIsNotDrawn)
{
    settings_.ScreenHeight = 1200;
    settings_.Config.BoatColour = kGreenValue;
    settings_.Config.BoatVectorLength = 5;
    settings_.Config.ShowRangeRings = true;
    settings_.Config.HorizonRange = settings_.Config.VhfRange = settings_.Config.RadarRange = 2;
    for (const auto& [lat, lon] : {std::pair{50.5f, -2.0f}, std::pair{51.0f, -1.5f}, std::pair{50.5f, -2.3f}}) {
        float heading = 90;
        const QImage img = draw([&](PaintContext& ctx) {
            VesselLayers::DrawInBoat(ctx, settings_.Config, settings_.ScreenHeight, {lat, lon}, heading);
            VesselLayers::DrawBoatVector(ctx, settings_.Config, {lat, lon});
        });
        EXPECT_EQ(count(img, kWhite), img.width() * img.height());
    }
}

TEST_F(RouteLayersTest, TheHeadingVectorEndsAtTheChartEdge)
{
    settings_.ScreenHeight = 1200;
    settings_.Config.BoatVectorLength = 100;  // far beyond the chart's top edge
    setZoom(1.25, QPointF(0, 0));
    float heading = 0;
    const QImage img = draw([&](PaintContext& ctx) {
        VesselLayers::DrawInBoat(ctx, settings_.Config, settings_.ScreenHeight, {50.9f, -1.5f}, heading);
    });
    const QPoint p = at(50.9f, -1.5f);
    const QRect vector = boxOf(img, kBlack, QRect(p.x(), 0, 1, p.y() - 6));
    ASSERT_FALSE(vector.isEmpty());
    EXPECT_GE(vector.top(), at(51.0f, -1.5f).y());
    EXPECT_LE(vector.top(), at(51.0f, -1.5f).y() + 2);
}

// After the GPS port stopped (or the fix lapsed) the vessel stays where it
// was last known; it must not look like a live position.
TEST_F(RouteLayersTest, WithoutAValidFixTheVesselIsMarkedAsLastKnown)
{
    settings_.ScreenHeight = 1200;  // hull unit 10 pixels
    settings_.Config.BoatColour = kGreenValue;
    settings_.Config.BoatLineWidth = 2;
    settings_.Config.BoatVectorLength = 2;
    running_.GpsFix = {50.5f, -1.5f};
    running_.GpsCog = 0.0f;
    const QPoint p = at(50.5f, -1.5f);
    const QRgb grey = qRgb(128, 128, 128);
    const QRect near(p - QPoint(60, 60), p + QPoint(60, 60));

    running_.GpsFixValid = true;
    const auto ownVessel = [this](PaintContext& c) {
        VesselLayers::DrawOwnVessel(c, settings_.Config, settings_.ScreenHeight, running_.GpsFix, running_.GpsCog,
                                    running_.GpsFixValid, prediction_);
    };
    QImage img = draw(ownVessel);
    EXPECT_TRUE(colourNear(img, p + QPoint(0, -40), 1, kGreen)) << "the live hull";
    // The heading vector runs 50 pixels ahead, through the hull.
    EXPECT_FALSE(boxOf(img, kBlack, QRect(p.x(), p.y() - 48, 1, 40)).isEmpty()) << "the heading vector";
    EXPECT_TRUE(boxOf(img, grey, near).isEmpty());
    EXPECT_TRUE(std::find(labels_.begin(), labels_.end(), VesselLayers::kLastKnownText) == labels_.end());

    running_.GpsFixValid = false;
    img = draw(ownVessel);
    EXPECT_TRUE(boxOf(img, kGreen, img.rect()).isEmpty()) << "no hull in the live colour";
    EXPECT_TRUE(boxOf(img, kBlack, QRect(p.x(), p.y() - 48, 1, 40)).isEmpty()) << "no heading vector";
    EXPECT_TRUE(colourNear(img, p + QPoint(0, -38), 3, grey)) << "a grey hull, bow ahead";
    EXPECT_TRUE(colourNear(img, p + QPoint(4, 0), 1, grey)) << "a grey centre ring";
    // Dashed: along the hull's port side (20 pixels long) some pixels are
    // left out.
    int inked = 0;
    for (int y = p.y() - 19; y < p.y(); ++y)
        inked += img.pixel(p.x() - 10, y) == grey;
    EXPECT_GT(inked, 4);
    EXPECT_LT(inked, 17);
    EXPECT_TRUE(std::find(labels_.begin(), labels_.end(), VesselLayers::kLastKnownText) != labels_.end());
}

TEST_F(RouteLayersTest, PredictedPositionsUpToTheFirstEmptyEntry)
{
    settings_.Config.BoatAheadTidePlot = true;
    settings_.Config.CogColour = kGreenValue;
    settings_.Config.TrackLineWidth = 1;
    running_.GpsFix = {50.5f, -1.5f};
    prediction_[0] = {{50.5f, -1.5f}, 12.0f};
    prediction_[1] = {{50.5f, -1.45f}, 12.1f};
    prediction_[2] = {{50.5f, -1.4f}, 12.2f};
    prediction_[4] = {{50.5f, -1.3f}, 12.4f};  // after an empty entry: not drawn
    const auto predicted = [this](PaintContext& c) {
        VesselLayers::DrawinFuturePos(c, settings_.Config, running_.GpsFix, prediction_);
    };
    const QImage img = draw(predicted);
    EXPECT_TRUE(colourNear(img, at(50.5f, -1.45f) + QPoint(0, 4), 1, kGreen));
    EXPECT_TRUE(colourNear(img, at(50.5f, -1.4f) + QPoint(0, 4), 1, kGreen));
    EXPECT_TRUE(colourNear(img, at(50.5f, -1.475f), 0, kGreen));
    EXPECT_FALSE(colourNear(img, at(50.5f, -1.3f), 5, kGreen));
    EXPECT_FALSE(colourNear(img, at(50.5f, -1.35f), 2, kGreen));

    settings_.Config.BoatAheadTidePlot = false;
    EXPECT_EQ(count(draw(predicted), kGreen), 0);
    settings_.Config.BoatAheadTidePlot = true;
    running_.GpsFix.lat = 0;  // no fix
    EXPECT_EQ(count(draw(predicted), kGreen), 0);
}

TEST_F(RouteLayersTest, TouchCursorIsACrossHairWithASquare)
{
    settings_.Config.CursorX = 400;
    settings_.Config.CursorY = 300;
    const QImage img = draw([this](PaintContext& ctx) { VesselLayers::DrawCursor(ctx, settings_.Config); });
    EXPECT_EQ(img.pixel(385, 300), kRed);   // the square's left side
    EXPECT_EQ(img.pixel(400, 300), kWhite); // the gap at the cursor
    EXPECT_EQ(img.pixel(400, 295), kWhite);
    EXPECT_TRUE(colourNear(img, QPoint(400, 100), 3, kRed));  // the cross-hair, dashed
    EXPECT_TRUE(colourNear(img, QPoint(100, 300), 3, kRed));
}

TEST(VesselLayers, DividersReadOut)
{
    const struct {
        float range;
        float bearing;
        const char* text;
    } cases[] = {
        {2.4f, 47.0f, "2.4nm@047°T"},
        {2.45f, 47.4f, "2.5nm@047°T"},
        {12.0f, 359.7f, "12.0nm@000°T"},
        {0.04f, 180.0f, "0.0nm@180°T"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VesselLayers::DividersText(c.range, c.bearing), QString::fromUtf8(c.text));
}

TEST_F(RouteLayersTest, DividersMeasureFromTheZeroPointToTheMovingEnd)
{
    chartView_.DividersMode = true;
    chartView_.DividersZero.lat = 50.5f;
    chartView_.DividersZero.lon = -1.5f;
    chartView_.DividersEnd.lat = 50.54f;
    chartView_.DividersEnd.lon = -1.44f;
    const QImage img = drawDividers();
    const CMQuorvel1::RangeAndBearing rb = CMQuorvel1::RangeBearing({50.5f, -1.5f}, {50.54f, -1.44f});
    EXPECT_EQ(chartView_.DividersRange, rb.rangeNm);
    EXPECT_EQ(chartView_.DividersBearing, rb.bearingTrueDeg);
    EXPECT_EQ(labels_, (std::vector<QString>{QStringLiteral("Divider Ref."),
                                             VesselLayers::DividersText(rb.rangeNm, rb.bearingTrueDeg)}));
    const QPoint zero = at(50.5f, -1.5f), end = at(50.54f, -1.44f);
    EXPECT_TRUE(colourNear(img, (zero + end) / 2, 1, kRed));
    EXPECT_TRUE(colourNear(img, end + QPoint(SymbolUnit(view_), 0), 1, kBlue));

    // No moving end yet: the zero point alone.
    chartView_.DividersEnd.lat = 0;
    drawDividers();
    EXPECT_EQ(labels_, std::vector<QString>{QStringLiteral("Divider Ref.")});
}

TEST_F(RouteLayersTest, DividersWithoutARangeOrBeyondThreeThousandMilesHaveNoReadOut)
{
    for (float range : {0.0f, 3000.0f, 4500.0f}) {
        SCOPED_TRACE(range);
        chartView_.DividersZero.lat = 50.5f;
        chartView_.DividersZero.lon = -1.5f;
        chartView_.DividersEnd.lat = 50.6f;
        chartView_.DividersEnd.lon = -1.4f;
        chartView_.DividersRange = range;
        chartView_.DividersBearing = 45;
        const QImage img = draw([this](PaintContext& ctx) { VesselLayers::DrawDividers(ctx, settings_.Config, chartView_, 3); });
        EXPECT_TRUE(labels_.empty());
        EXPECT_GT(count(img, kRed), 0);
        EXPECT_GT(count(img, kBlue), 0);
    }
}

TEST_F(RouteLayersTest, TouchDividersReadTheRangeToTheEndAsDrawn)
{
    // The read-out used to be the range to where the end was before it
    // followed the cursor.
    settings_.Config.MouseAttached = false;
    chartView_.DividersMode = true;
    chartView_.DividersZero.lat = 50.5f;
    chartView_.DividersZero.lon = -1.5f;
    chartView_.DividersEnd.lat = 50.9f;  // the end's earlier place
    chartView_.DividersEnd.lon = -1.9f;
    chartView_.DividersRange = 99;
    settings_.Config.CursorX = 600;
    settings_.Config.CursorY = 300;
    drawDividers();
    const QPoint image = view_.ScreenToImage(QPoint(600, 300));
    EXPECT_EQ(chartView_.DividersEnd.lat, PixelToLat(view_.chart, image.y()));
    EXPECT_EQ(chartView_.DividersEnd.lon, PixelToLon(view_.chart, image.x()));
    const CMQuorvel1::RangeAndBearing rb =
        CMQuorvel1::RangeBearing({50.5f, -1.5f}, chartView_.DividersEnd);
    EXPECT_EQ(chartView_.DividersRange, rb.rangeNm);
    ASSERT_EQ(labels_.size(), 2u);
    EXPECT_EQ(labels_[1], VesselLayers::DividersText(rb.rangeNm, rb.bearingTrueDeg));
}

TEST_F(RouteLayersTest, AReadOutMovesClearOfALabelAlreadyThereAndIsNeverLeftOut)
{
    chartView_.DividersZero.lat = 50.5f;
    chartView_.DividersZero.lon = -1.5f;
    chartView_.DividersEnd.lat = 50.6f;
    chartView_.DividersEnd.lon = -1.4f;
    chartView_.DividersRange = 7.5f;
    chartView_.DividersBearing = 30;
    const QPoint end = at(50.6f, -1.4f);
    std::vector<QRect> placed;
    draw([&](PaintContext& ctx) {
        // A label already at the read-out's own place.
        ctx.labels.Take(QStringLiteral("1.2@045°"), {QRect(end, QSize(60, 20))});
        VesselLayers::DrawDividers(ctx, settings_.Config, chartView_, 3);
        for (const PlacedLabel& l : ctx.labels.Placed())
            placed.push_back(l.rect);
    });
    ASSERT_EQ(labels_.size(), 2u);
    EXPECT_EQ(labels_[1], QStringLiteral("7.5nm@030°T"));
    EXPECT_EQ(placed[1].right(), end.x() - 1);  // to the left of the moving end
    EXPECT_FALSE(placed[1].intersects(placed[0]));

    // With every place taken it is still written, at its own place.
    int written = 0;
    draw([&](PaintContext& ctx) {
        ctx.labels.Take(QStringLiteral("block"), {QRect(end - QPoint(200, 100), QSize(400, 200))});
        written = ChartOverlays::WriteLabel(ctx, QStringLiteral("7.5nm@030°T"), end, 12, 0, LabelRule::Always);
    });
    EXPECT_TRUE(written);
}

TEST_F(RouteLayersTest, TheAnimationReadOutStaysInsideTheChartAndKeepsItsPlace)
{
    // The read-out beside the animation's point: written whole inside the
    // chart on screen (1000 x 800 here) wherever the point lies near its
    // edges, never over a label already placed while a place is free, and
    // taken from the labels that come after it.
    chartView_.AnimationText = QStringLiteral("ETA : 04:12  14 Dec: Cross Track Error = 0.00 nm");
    const QRect bounds = view_.ImageOnScreen();
    ASSERT_EQ(bounds, QRect(0, 0, 1000, 800));
    const struct Case {
        std::string_view name;
        QPoint point;                 // where the animation's point lies on screen
        std::vector<QRect> taken;     // labels already placed
        bool clearOfTaken;            // a free place exists
    } cases[] = {
        {"near the right edge", {990, 400}, {}, true},
        {"in the bottom right corner", {995, 795}, {}, true},
        {"its four places taken", {990, 400}, {QRect(600, 380, 400, 40)}, true},
        {"every place near it taken", {990, 400}, {QRect(0, 250, 1000, 300)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        route_.CogPoints.clear();
        // The position drawn at the point (east grows to the right, north
        // upwards), found by halving.
        double west = -3, east = 0, south = 49, north = 52;
        for (int i = 0; i < 60; ++i) {
            const double lon = (west + east) / 2, lat = (south + north) / 2;
            (view_.PositionToScreenF({50.5, lon}).x() < c.point.x() + 0.5 ? west : east) = lon;
            (view_.PositionToScreenF({lat, -1.5}).y() > c.point.y() + 0.5 ? south : north) = lat;
        }
        const double lon = (west + east) / 2, lat = (south + north) / 2;
        ASSERT_EQ(view_.PositionToScreen({lat, lon}), c.point);
        for (int i = 0; i < 3; ++i)
            route_.CogPoints.push_back(CogPoint{CMQuorvel1::RoundedTo32({lat, lon})});
        route_.SetCogIndex(1);
        std::optional<QRect> readOut;
        bool takenAfter = true;
        draw([&](PaintContext& ctx) {
            for (const QRect& r : c.taken)
                ctx.labels.Take(QStringLiteral("taken"), {r});
            RouteLayers::DrawCOG(ctx, route_, settings_.Config, chartView_);
            for (const PlacedLabel& l : ctx.labels.Placed())
                if (l.text == chartView_.AnimationText)
                    readOut = l.rect;
            if (readOut)
                takenAfter = ctx.labels.TakeIfFree(QStringLiteral("a later label"), *readOut);
        });
        ASSERT_TRUE(readOut) << "the read-out is always written";
        EXPECT_TRUE(bounds.contains(*readOut)) << readOut->x() << "," << readOut->y() << " " << readOut->width();
        EXPECT_FALSE(takenAfter) << "a later label keeps clear of it";
        if (c.clearOfTaken)
            for (const QRect& r : c.taken)
                EXPECT_FALSE(readOut->intersects(r));
        EXPECT_LT((readOut->center() - c.point).manhattanLength(), 400) << "near its point";
    }
}

TEST_F(RouteLayersTest, InstalledLayersDrawInThePipeline)
{
    RouteLayers::InstallRouteLayers(map_, route_, settings_.Config, chartView_);
    VesselLayers::InstallVesselLayers(map_, settings_.Config, chartView_);
    route_.Route = route({point(50.6f, -1.6f), point(50.5f, -1.5f)});
    chartView_.DividersMode = true;
    chartView_.DividersZero.lat = 50.4f;
    chartView_.DividersZero.lon = -1.4f;
    QImage img(view_.W, view_.H, QImage::Format_RGB32);
    img.fill(kWhite);
    QPainter p(&img);
    const PaintResult r = map_.Paint(p, view_, settings_, chartView_);
    p.end();
    EXPECT_TRUE(r.failures.empty());
    EXPECT_TRUE(colourNear(img, at(50.5f, -1.5f) + QPoint(3, 0), 1, kBlue));
    EXPECT_TRUE(colourNear(img, (at(50.6f, -1.6f) + at(50.5f, -1.5f)) / 2, 1, kBlack));
    std::vector<QString> texts;
    for (const PlacedLabel& l : map_.LastLabels())
        texts.push_back(l.text);
    EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("Start"), QStringLiteral("Waypoint 2"),
                                            QStringLiteral("Divider Ref.")}));
}

// A repaint only reads: the dividers' end and read-out and a course of 360
// used to be written into the program state by the paint itself.
TEST_F(RouteLayersTest, ARepaintChangesNoRecord)
{
    ChartOverlays::InstallChartLayers(map_, chartView_);
    RouteLayers::InstallRouteLayers(map_, route_, settings_.Config, chartView_);
    VesselLayers::InstallVesselLayers(map_, settings_.Config, chartView_);
    InstrumentLayers::Install(map_, instruments_, settings_);
    route_.Route = route({point(50.6f, -1.6f), point(50.5f, -1.5f)});
    route_.CogPoints = {CogPoint{}, CogPoint{}, CogPoint{}};
    struct Case {
        std::string_view name;
        bool mouse;
    } cases[] = {{"with a mouse", true}, {"with touch input", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        settings_.Config.MouseAttached = c.mouse;
        settings_.Config.CursorX = 600;
        settings_.Config.CursorY = 300;
        settings_.Config.ShowChartBoundaries = true;
        chartView_.DividersMode = true;
        chartView_.DividersZero.lat = 50.4f;
        chartView_.DividersZero.lon = -1.4f;
        chartView_.DividersEnd.lat = 50.9f;  // not where the cursor is
        chartView_.DividersEnd.lon = -1.9f;
        chartView_.DividersRange = 99;
        running_.OwnVesselShown = true;
        running_.ReplayActive = true;
        running_.GpsFixValid = true;
        running_.GpsFix = {50.5f, -1.5f};
        running_.GpsCog = 360.0f;
        chartView_.HighlightOn = true;
        chartView_.ShowCog = true;
        chartView_.ShowVectors = true;
        route_.SetShownCalculation(ShownCalculation::Route);
        const ConfigRecord config = settings_.Config;
        const InstrumentReadings running = running_;
        const ChartViewState chartView = chartView_;
        const QVector<RouteLeg> legs = route_.Route;
        QImage img(view_.W, view_.H, QImage::Format_RGB32);
        QPainter p(&img);
        const PaintResult r = map_.Paint(p, view_, settings_, chartView_);
        p.end();
        EXPECT_TRUE(r.drawn);
        EXPECT_TRUE(r.failures.empty());
        EXPECT_TRUE(settings_.Config == config);
        EXPECT_TRUE(running_ == running);
        EXPECT_TRUE(chartView_ == chartView);
        EXPECT_TRUE(route_.Route == legs);
    }
    map_.SetLayerDrawer(LayerId::Highlight, {});
    map_.SetLayerDrawer(LayerId::ChartBoundaries, {});
}
