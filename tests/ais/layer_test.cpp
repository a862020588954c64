// The AIS layer and its symbols painted into offscreen images.
#include "ais/ais_layer.h"
#include "ais/instrument_readings.h"
#include "charts/chart_fixtures.h"
#include "charts/poly_declares.h"
#include "core/config.h"
#include "core/settings_state.h"
#include "fake_clock.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

using namespace AisLayer;
using AIS::AISTarget;

const QRgb kWhite = qRgb(255, 255, 255);

// Bounding box of matched pixels; left and top start far beyond any image and right at -1, so
// empty() holds until a pixel is found.
struct Extent {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    // Width and height are differences of the extreme coordinates, one less than the span in
    // pixels: pixels from x 95 to 105 give a width of 10.
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right < 0; }
};

// Where the pixels of the given colours lie.
Extent ExtentOf(const QImage& img, std::initializer_list<QRgb> colours)
{
    // Every pixel is tested against each listed colour, and any match widens the box.
    Extent e;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            for (QRgb c : colours)
                if (img.pixel(x, y) == c) {
                    e.left = std::min(e.left, x);
                    e.right = std::max(e.right, x);
                    e.top = std::min(e.top, y);
                    e.bottom = std::max(e.bottom, y);
                }
    return e;
}

// Counts pixels that differ from colour, so 0 means nothing was drawn on the background.
int CountNot(const QImage& img, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) != colour;
    return n;
}

// Each test paints into offscreen images with one fixed view, a default config plus the symbol and
// label settings below, and the GPS switched on.
class AisLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ChartFixtures::EnsureGuiApp();
        // Config and readings are reset both here and in TearDown, so no test starts from, or
        // leaves behind, another test's settings.
        settings.Config = ConfigRecord{};
        running = InstrumentReadings{};
        settings.Config.TextSize = 12;
        settings.Config.TextColour = 0x000000;
        settings.Config.AisAsBoatIcon = true;
        settings.Config.AisLineWidth = 1;
        // Configured colours hold red in the low byte, so 0xFF0000 paints qRgb(0, 0, 255) and
        // 0x00FF00 paints green.
        settings.Config.AisClassAColour = 0xFF0000;  // blue
        settings.Config.AisClassBColour = 0x00FF00;  // green
        settings.Config.CpaAlarmRange = 1.0f;
        // Class A vessels slower than this get no symbol.
        settings.Config.AisMinSpeed = 1.0f;
        settings.Config.WaypointSize = 6;
        settings.Config.WaypointFill = 1;
        settings.Config.WaypointLineWidth = 1;
        running.GpsEnabled = true;
        settings.ScreenHeight = 750;  // k = 5
        view = ChartFixtures::ExactChartView();
        view.zoom = 1.0;
    }
    void TearDown() override
    {
        settings.Config = ConfigRecord{};
        running = InstrumentReadings{};
    }
    // The layer and its symbols with this test's configuration, screen
    // height and GPS switch.
    void drawTargets(ChartOverlays::PaintContext& ctx, float nowH)
    {
        // keptImages is passed on every call, so a later paint in the same test can reuse what an
        // earlier one kept.
        DrawAISTargets(ctx, keptImages, settings.Config, settings.ScreenHeight, running.GpsEnabled, list, nowH);
    }
    void drawBoat(ChartOverlays::PaintContext& ctx, bool filled, uint32_t colour, const CMQuorvel1::Position& at,
                  float courseDeg, float speedKn, bool showVector)
    {
        DrawInAISBoat(ctx, settings.Config, settings.ScreenHeight, filled, colour, at, courseDeg, speedKn, showVector);
    }
    QStringList labelLines(const AISTarget& t, float nowH) const
    {
        return LabelLines(t, nowH, running.GpsEnabled, settings.Config);
    }
    void drawAircraft(ChartOverlays::PaintContext& ctx, const CMQuorvel1::Position& at, float courseDeg, float speedKn,
                      bool showVector)
    {
        DrawInAIS_SAR(ctx, settings.Config, settings.ScreenHeight, at, courseDeg, speedKn, showVector);
    }
    // Each paint gets a fresh white 800 by 1200 image and a fresh LabelSpace, so labels placed by
    // one paint never block the next.
    QImage paint(const std::function<void(ChartOverlays::PaintContext&)>& draw)
    {
        QImage img(800, 1200, QImage::Format_RGB32);
        img.fill(kWhite);
        QPainter p(&img);
        ChartOverlays::LabelSpace labels(QRect(0, 0, 800, 1200));
        ChartOverlays::PaintContext ctx{p, view, 1, labels};
        draw(ctx);
        // Ending the painter before returning finishes all drawing into the image.
        p.end();
        return img;
    }
    // Every history and predicted point starts on the target's own position, so both tracks
    // collapse onto it until a test moves a point.
    AISTarget vessel(int type, float lat, float lon, float sog = 5, float cog = 0)
    {
        AISTarget t;
        t.MessageType = type;
        t.Mmsi = 235000001;
        t.Pos = {lat, lon};
        t.Sog = sog;
        t.Cog = cog;
        for (auto* track : {&t.History, &t.Predicted})
            for (auto& f : *track)
                f = AIS::PositionFix{{lat, lon}, 0, 0};
        return t;
    }

    ChartOverlays::ViewGeometry view;
    SettingsState settings;
    // The instruments' GPS switch the layer reads.
    InstrumentReadings running;
    AisTest::FakeClock clock;
    AIS::AisTargetList list{settings.Config, clock.clock(),
                            [](const CMQuorvel1::Position&) { return std::optional<AIS::Drift>(); }};
    // What the layer keeps from one of this test's repaints to the next.
    KeptImages keptImages;
};

// The six points are the stern middle at c, the port stern corner, the port shoulder, the bow, the
// starboard shoulder and the starboard stern corner. With k = 5 the hull reaches k to either side,
// with the shoulders 2k and the bow 4k ahead, and course 90 turns the same shape clockwise.
TEST_F(AisLayerTest, HullPointsForCourseNorthAndEast)
{
    const QPoint c(100, 100);
    const std::array<QPoint, 6> north = {c, QPoint(95, 100), QPoint(95, 90), QPoint(100, 80), QPoint(105, 90),
                                         QPoint(105, 100)};
    const std::array<QPoint, 6> east = {c, QPoint(100, 95), QPoint(110, 95), QPoint(120, 100), QPoint(110, 105),
                                        QPoint(100, 105)};
    EXPECT_EQ(HullPoints(c, 0.0f, 5.0), north) << "the bow points up the screen";
    EXPECT_EQ(HullPoints(c, 90.0f, 5.0), east) << "the bow points to the right";
    // k = 2.5: a half rounds to the even neighbour.
    EXPECT_EQ(HullPoints(c, 0.0f, 2.5)[1], QPoint(98, 100));
    // 100 + 2.5 = 102.5 becomes 102, and 100 - 2.5 = 97.5 above became 98: both go to the even
    // neighbour.
    EXPECT_EQ(HullPoints(c, 0.0f, 2.5)[5], QPoint(102, 100));
}

TEST_F(AisLayerTest, VesselShapeAndCircleMode)
{
    const QPoint c = view.PositionToScreen({50.5, -1.5});
    const QImage boat =
        paint([&](auto& ctx) { drawBoat(ctx, true, 0xFF0000, {50.5f, -1.5f}, 0.0f, 0.0f, false); });
    // The filled hull in the class A colour, which by the byte order shows as blue.
    const Extent hull = ExtentOf(boat, {qRgb(0, 0, 255)});
    ASSERT_FALSE(hull.empty());
    EXPECT_EQ(hull.bottom, c.y()) << "the stern on the position";
    EXPECT_NEAR(hull.top, c.y() - 20, 1) << "4k ahead";
    EXPECT_NEAR(hull.width(), 10, 1) << "2k wide";

    // With the boat icon off, both the vessel and the aircraft are drawn as plain black circles,
    // in neither the class colour nor red.
    settings.Config.AisAsBoatIcon = false;
    const QImage circle = paint([&](auto& ctx) {
        drawBoat(ctx, true, 0xFF0000, {50.5f, -1.5f}, 0.0f, 10.0f, true);
        drawAircraft(ctx, {50.6f, -1.5f}, 0.0f, 100.0f, true);
    });
    EXPECT_TRUE(ExtentOf(circle, {qRgb(0, 0, 255), qRgb(255, 0, 0)}).empty()) << "no class colour, no red";
    const Extent black = ExtentOf(circle, {qRgb(0, 0, 0)});
    EXPECT_EQ(black.bottom - c.y(), 5) << "circle of radius 5";
}

TEST_F(AisLayerTest, AidMarksOfSizeSix)
{
    const QImage general = paint([](auto& ctx) { DrawAidSymbolGeneral(ctx.dc, 100, 100, 0x00FF00, 1, 6, 1); });
    const Extent g = ExtentOf(general, {qRgb(0, 255, 0)});
    EXPECT_EQ(g.width(), 6);
    EXPECT_EQ(g.height(), 15);
    EXPECT_EQ(g.bottom, 100) << "the mark stands on its point";

    const QImage three =
        paint([](auto& ctx) { DrawAidSymbolThreeBand(ctx.dc, 100, 100, 0x000000, 0x00FFFF, 0x000000, 1, 6, 1); });
    // The middle colour 0x00FFFF shows as qRgb(255, 255, 0) by the same byte order, so the black
    // and yellow pixels together give the three-band outline.
    const Extent t = ExtentOf(three, {qRgb(0, 0, 0), qRgb(255, 255, 0)});
    EXPECT_EQ(t.width(), 6);
    EXPECT_EQ(t.height(), 18);
    EXPECT_FALSE(ExtentOf(three, {qRgb(255, 0, 0)}).empty()) << "the red position circle";

    const QImage outline = paint([](auto& ctx) { DrawAidSymbolGeneral(ctx.dc, 100, 100, 0x00FF00, 0, 6, 1); });
    // Pixel 100, 92 lies 8 above the foot, inside the 15-pixel mark, so it stays white only when
    // the mark is not filled.
    EXPECT_EQ(outline.pixel(100, 92), kWhite) << "fill 0: outline only";

    EXPECT_TRUE(AidColours(4).empty());
    EXPECT_TRUE(AidColours(32).empty());
    EXPECT_EQ(AidColours(31).size(), 3u);
}

TEST_F(AisLayerTest, TargetsOnTheChartEdgeAreSkipped)
{
    // Exactly on the left edge: a vessel gets nothing, an aid its mark but no
    // label.
    list.Assign({vessel(1, 50.5f, -2.0f)});
    // Even with details and history on, the vessel on the edge must leave every pixel white.
    list.targets()[0].ShowDetails = true;
    list.targets()[0].ShowHistory = true;
    // Slot 5 alone, the MMSI line, so any label that was drawn would show.
    settings.Config.AisLabelData = {5, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(CountNot(paint([&](auto& ctx) { drawTargets(ctx, 12.0f); }), kWhite), 0);

    AISTarget aid = vessel(21, 50.5f, -2.0f);
    aid.AidType = 14;
    aid.Name = QStringLiteral("NAB");
    list.Assign({aid});
    const QImage img = paint([&](auto& ctx) { drawTargets(ctx, 12.0f); });
    const QPoint p = view.PositionToScreen({50.5, -2.0});
    EXPECT_FALSE(ExtentOf(img, {qRgb(0, 255, 0)}).empty()) << "the aid's mark";
    // Rows 6 to 39 below the point, across the whole width, are where a label would fall.
    int below = 0;  // anything drawn under the mark and its red circle
    for (int y = p.y() + 6; y < p.y() + 40; ++y)
        for (int x = 0; x < img.width(); ++x)
            below += img.pixel(x, y) != kWhite;
    EXPECT_EQ(below, 0) << "no label below the aid";

    // The same aid inside the chart gets its name and "(AIS Nav Aid)".
    list.targets()[0].Pos.lon = -1.9f;
    const QImage inside = paint([&](auto& ctx) { drawTargets(ctx, 12.0f); });
    const QPoint q = view.PositionToScreen({50.5, -1.9});
    int labelled = 0;
    for (int y = q.y() + 6; y < q.y() + 40; ++y)
        for (int x = q.x() + 6; x < inside.width(); ++x)
            labelled += qGray(inside.pixel(x, y)) < 160;
    EXPECT_GT(labelled, 20);
}

// The alarm fills the hull and labels the vessel; the paint leaves the
// target as it was, and the CPA step switches its details on.
TEST_F(AisLayerTest, AlarmFillsTheVesselAndSwitchesItsDetailsOn)
{
    // With GPS on and CPA known, a CPA from 0 up to the 1 nm range, the range itself included,
    // alarms; 1.01, an opening target's negative CPA, an unknown CPA or GPS off do not.
    const struct {
        const char* name;
        bool known;
        float cpa;
        bool gps;
        bool alarmed;
    } cases[] = {
        {"CPA equal to the range", true, 1.0f, true, true},
        {"CPA 0", true, 0.0f, true, true},
        {"outside the range", true, 1.01f, true, false},
        {"opening", true, -12.0f, true, false},
        {"unknown (a new target)", false, 0.0f, true, false},
        {"no GPS", true, 0.5f, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        running.GpsEnabled = c.gps;
        // Class B at speed 0, so the symbol is drawn whatever the speed.
        AISTarget t = vessel(18, 50.5f, -1.5f, 0.0f);
        t.CpaKnown = c.known;
        t.Cpa = c.cpa;
        t.Tcpa = 0.2f;
        settings.Config.AisLabelData = {5, 0, 0, 0, 0, 0, 0, 0, 0};  // the MMSI line
        list.Assign({t});
        EXPECT_EQ(Alarmed(t, running.GpsEnabled, settings.Config), c.alarmed);
        const QImage img = paint([&](auto& ctx) { drawTargets(ctx, 12.0f); });
        const QPoint p = view.PositionToScreen({50.5, -1.5});
        // 12 pixels above the position lies inside the 20-pixel hull, so green there means the
        // hull was filled in the class B colour.
        EXPECT_EQ(img.pixel(p.x(), p.y() - 12) == qRgb(0, 255, 0), c.alarmed) << "filled hull";
        EXPECT_FALSE(list.targets()[0].ShowDetails) << "the paint changes no target";
        // Labelled while alarmed, as with its details on.
        list.targets()[0].ShowDetails = true;
        // With details on, the label is always drawn, so the two pictures match only when the
        // alarm had already labelled the vessel.
        const QImage withDetails = paint([&](auto& ctx) { drawTargets(ctx, 12.0f); });
        EXPECT_EQ(img == withDetails, c.alarmed) << "the label";
        list.targets()[0].ShowDetails = false;
        // The call reports whether it switched any details on, and when it did, the target's flag
        // is set.
        EXPECT_EQ(AIS::SwitchOnAlarmedDetails(list, c.gps, settings.Config), c.alarmed);
        EXPECT_EQ(list.targets()[0].ShowDetails, c.alarmed);
    }
}

TEST_F(AisLayerTest, LabelLines)
{
    // Slot 1 is the CPA line and 4 the heading line; the 0 slot gives no line, and the 7 after the
    // -1, a nav status slot below, shows nothing either, so only two lines come back.
    settings.Config.AisLabelData = {1, 0, 4, -1, 0, 0, 0, 0, 7};
    AISTarget t = vessel(1, 50.5f, -1.5f, 7.46f, 45.2f);
    t.CpaKnown = true;
    t.Cpa = 0.25f;
    t.Tcpa = 0.5f;
    // 7.46 kn prints as 7.5 and 45.2 degrees as 045; 0.5 h after 23:50 passes midnight to 00:20.
    EXPECT_EQ(labelLines(t, 23.0f + 50.0f / 60.0f),
              (QStringList{QStringLiteral("CPA    0.25nm @ 00:20"), QStringLiteral("Heading 045\u00B0T@7.5kn")}))
        << "slots 1, 0, 4: two lines; 23:50 + 0.5 h is 00:20";

    t.Tcpa = 0.0f;
    // A time to CPA of 0 keeps the distance but shows No Closure for the time.
    EXPECT_EQ(labelLines(t, 12.0f)[0], QStringLiteral("CPA    0.25nm @ No Closure"));
    t.Cpa = -12.0f;
    t.Tcpa = -1.0f;
    // A negative CPA and time leave only No Closure.
    EXPECT_EQ(labelLines(t, 12.0f)[0], QStringLiteral("CPA    No Closure"));
    t.CpaKnown = false;
    EXPECT_EQ(labelLines(t, 12.0f)[0], QStringLiteral(" ")) << "an unknown CPA is a blank line, never 0.00nm";
    running.GpsEnabled = false;
    t.CpaKnown = true;
    // With GPS off, even a known CPA gives the blank line.
    EXPECT_EQ(labelLines(t, 12.0f)[0], QStringLiteral(" "));

    // Slots 6, 5, 2, 3, 8 and 7 map in order to name, MMSI, destination, dimensions, ship type and
    // nav status, one line each.
    settings.Config.AisLabelData = {6, 5, 2, 3, 8, 7, 0, 0, 0};
    t.Name = QStringLiteral("SEA WOLF  ");
    t.CallSign = QStringLiteral(" ");
    t.NavStatus = 15;
    // The name keeps its trailing spaces and a blank call sign adds nothing; unset destination and
    // dimensions read Not Received, and status 15 reads Not defined.
    EXPECT_EQ(labelLines(t, 12.0f),
              (QStringList{QStringLiteral("SEA WOLF  "), QStringLiteral("MMSI : 235000001"),
                           QStringLiteral("Dest : Not Received"), QStringLiteral("Dims : Not Received"),
                           QStringLiteral("Ship Type : 0"), QStringLiteral("Nav Status : Not defined")}));
    t.CallSign = QStringLiteral("MABC");
    // The call sign is added in brackets after the name as stored, trailing spaces included.
    EXPECT_EQ(labelLines(t, 12.0f)[0], QStringLiteral("SEA WOLF  (MABC)"));
    t.Name = QStringLiteral(" ");
    // A blank name gives a blank line whatever the call sign.
    EXPECT_EQ(labelLines(t, 12.0f)[0], QStringLiteral(" "));
}

TEST_F(AisLayerTest, SlowClassAVesselGetsNoSymbolButItsTracks)
{
    settings.Config.AisLabelData = {5, 0, 0, 0, 0, 0, 0, 0, 0};
    // 0.5 kn is below the AisMinSpeed of 1.0 set in SetUp.
    AISTarget t = vessel(1, 50.5f, -1.5f, 0.5f);
    t.ShowDetails = true;
    list.Assign({t});
    EXPECT_EQ(CountNot(paint([&](auto& ctx) { drawTargets(ctx, 12.0f); }), kWhite), 0)
        << "no symbol, no lines";

    list.targets()[0].ShowHistory = true;
    // Moving one history point 0.05 degrees south gives the track something to draw away from the
    // target.
    list.targets()[0].History[1].Pos.lat = 50.45f;
    const QImage track = paint([&](auto& ctx) { drawTargets(ctx, 12.0f); });
    const QPoint h = view.PositionToScreen({50.45, -1.5});
    const QPoint p = view.PositionToScreen({50.5, -1.5});
    // h + (3, 0) and h + (0, -3) lie on a circle of radius 3, while h + (2, 1) lies inside it.
    EXPECT_EQ(track.pixel(h + QPoint(3, 0)), qRgb(0, 0, 0)) << "a circle of radius 3 on the history point";
    EXPECT_EQ(track.pixel(h + QPoint(0, -3)), qRgb(0, 0, 0));
    EXPECT_EQ(track.pixel(h + QPoint(2, 1)), kWhite) << "not filled";
    // Halfway between the target and the history point on the same meridian lies on the line
    // joining them.
    EXPECT_EQ(track.pixel(p.x(), (p.y() + h.y()) / 2), qRgb(0, 0, 0)) << "the line from the target to it";
    EXPECT_TRUE(ExtentOf(track, {qRgb(0, 0, 255)}).empty()) << "still no symbol";

    // A class B vessel at speed 0 is still drawn, so the minimum speed applies only to class A in
    // these cases.
    AISTarget b = vessel(18, 50.5f, -1.5f, 0.0f);
    list.Assign({b});
    const QImage slowClassB = paint([&](auto& ctx) { drawTargets(ctx, 12.0f); });
    EXPECT_FALSE(ExtentOf(slowClassB, {qRgb(0, 255, 0)}).empty()) << "a class B vessel at speed 0 is drawn";
}

TEST_F(AisLayerTest, TypeThreeIsClassAAndTypeNineteenClassB)
{
    // Type 3 takes the class A colour, blue, and type 19 the class B colour, green.
    for (const auto& [type, colour] : {std::pair{3, qRgb(0, 0, 255)}, std::pair{19, qRgb(0, 255, 0)}}) {
        SCOPED_TRACE(type);
        list.Assign({vessel(type, 50.5f, -1.5f, 5.0f)});
        EXPECT_FALSE(ExtentOf(paint([&](auto& ctx) { drawTargets(ctx, 12.0f); }), {colour}).empty());
    }
}

TEST_F(AisLayerTest, AircraftIsDrawnInRedWhateverItsSpeed)
{
    // Speed 0 is well under AisMinSpeed, yet the aircraft is drawn in red.
    list.Assign({vessel(9, 50.5f, -1.5f, 0.0f)});
    const QImage img = paint([&](auto& ctx) { drawTargets(ctx, 12.0f); });
    const Extent red = ExtentOf(img, {qRgb(255, 0, 0)});
    ASSERT_FALSE(red.empty());
    const QPoint p = view.PositionToScreen({50.5, -1.5});
    EXPECT_EQ(red.bottom, p.y() + 25) << "the tail 4k behind and its fin k further, course north";
}

}  // namespace

namespace {

TEST_F(AisLayerTest, ReceivedNamesAreDrawnAsPlainText)
{
    // A name sent over the air that looks like markup is written out as it
    // stands, tags and all, never interpreted.
    settings.Config.AisLabelData = {6, 0, 0, 0, 0, 0, 0, 0, 0};
    // Measures the horizontal span of dark pixels below the target; with the hull painted white,
    // only the label is dark.
    auto labelWidth = [&](const QString& name) {
        AISTarget t = vessel(18, 50.5f, -1.5f);
        t.ShowDetails = true;
        t.Name = name;
        t.CallSign = QStringLiteral(" ");
        list.Assign({t});
        settings.Config.AisClassBColour = 0xFFFFFF;  // the hull in white: only the label is black
        const QImage img = paint([&](auto& ctx) {
            ctx.dc.setFont(QFont(QStringLiteral("Arial"), 12));
            drawTargets(ctx, 12.0f);
        });
        const QPoint p = view.PositionToScreen({50.5, -1.5});
        Extent e;
        for (int y = p.y() + 6; y < p.y() + 40; ++y)
            for (int x = p.x(); x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 160) {
                    e.left = std::min(e.left, x);
                    e.right = std::max(e.right, x);
                }
        return e.width();
    };
    const int plain = labelWidth(QStringLiteral("<b>AB</b>"));
    const int letters = labelWidth(QStringLiteral("AB"));
    // If the tags were read as markup, only AB would show and the two widths would be about equal;
    // nine characters drawn literally span far more.
    EXPECT_GT(plain, 3 * letters) << "the tags are drawn as characters: " << plain << " against " << letters;
}

}  // namespace

// Hulls and label lines are kept as small images and copied; the copy must
// be the picture the painter draws directly, for every course, fill and
// outline width, and for text.
TEST_F(AisLayerTest, CopiedSymbolsAndLabelsAreThePixelsDrawnDirectly)
{
    // Slots 6, 5 and 4 give three lines: the name with its call sign, the MMSI and the heading.
    settings.Config.AisLabelData = {6, 5, 4, 0, 0, 0, 0, 0, 0};
    for (int width : {1, 2, 3})
        for (float course : {0.0f, 37.5f, 90.0f, 200.1f, 315.0f})
            for (bool filled : {false, true}) {
                SCOPED_TRACE(testing::Message() << "width " << width << " course " << course << " filled " << filled);
                settings.Config.AisLineWidth = width;
                // The position shifts a little with each course, so the hulls land at varied
                // sub-pixel places: course 90 gives 50.445, -1.57.
                const float lat = 50.4f + course / 2000.0f, lon = -1.6f + course / 3000.0f;
                const QPoint c = view.PositionToScreen({lat, lon});
                const QImage copied = paint([&](auto& ctx) {
                    // Twice, so the second comes from the kept image.
                    drawBoat(ctx, filled, 0xFF0000, {lat, lon}, course, 0.0f, false);
                    // Whitening the image between the two draws leaves only the second draw, the
                    // one from the kept image, in the picture.
                    ctx.dc.fillRect(QRect(0, 0, 800, 1200), Qt::white);
                    drawBoat(ctx, filled, 0xFF0000, {lat, lon}, course, 0.0f, false);
                });
                const QImage direct = paint([&](auto& ctx) {
                    // The direct reference is the hull in the class colour, then a black ring of
                    // radius 4 around the position.
                    const std::array<QPoint, 6> hull = HullPoints(c, course, SymbolUnit(settings.ScreenHeight));
                    QPen pen(QColor(0, 0, 255));
                    // Width 1 and below becomes Qt's cosmetic pen of width 0, one pixel wide at
                    // any scale.
                    pen.setWidth(width <= 1 ? 0 : width);
                    ctx.dc.setPen(pen);
                    ctx.dc.setBrush(filled ? QBrush(QColor(0, 0, 255)) : QBrush(Qt::NoBrush));
                    ctx.dc.drawPolygon(hull.data(), 6);
                    ctx.dc.setPen(QPen(Qt::black, 0));
                    ctx.dc.setBrush(Qt::NoBrush);
                    ctx.dc.drawEllipse(c, 4, 4);
                });
                EXPECT_EQ(copied, direct);
            }

    AISTarget t = vessel(18, 50.5f, -1.5f, 7.5f, 123.0f);
    t.Name = QStringLiteral("SEA WOLF");
    t.CallSign = QStringLiteral("MABC");
    t.ShowDetails = true;
    settings.Config.AisClassBColour = 0xFFFFFF;  // the hull in white: only the labels show
    const QStringList lines = labelLines(t, 12.0f);
    ASSERT_EQ(lines.size(), 3);
    list.Assign({t});
    const QPoint p = view.PositionToScreen(t.Pos);
    // Round 0 keeps the label images and round 1 copies them; both must match the directly drawn
    // text.
    for (int round = 0; round < 2; ++round) {
        const QImage copied = paint([&](auto& ctx) {
            PolyDeclares::SelectNewFont(ctx.dc, QStringLiteral("Arial"), 12);
            drawTargets(ctx, 12.0f);
        });
        const QImage direct = paint([&](auto& ctx) {
            PolyDeclares::SelectNewFont(ctx.dc, QStringLiteral("Arial"), 12);
            drawBoat(ctx, false, 0xFFFFFF, t.Pos, t.Cog, t.Sog, false);
            ctx.dc.setPen(Qt::black);
            const QFontMetrics fm(ctx.dc.font());
            for (int i = 0; i < lines.size(); ++i)
                ctx.dc.drawText(QPoint(p.x(), p.y() + fm.lineSpacing() * (i + 1) + fm.ascent()), lines[i]);
        });
        EXPECT_EQ(copied, direct) << "round " << round;
    }
}

// The data lines were drawn 10 pixels apart whatever the font, so in the
// chart's 20-pixel font "CPA", "Heading" and "MMSI" printed over each other.
TEST_F(AisLayerTest, DataLinesStackOneFontLineApart)
{
    settings.Config.AisLabelData = {1, 4, 5, 0, 0, 0, 0, 0, 0};
    settings.Config.AisClassAColour = 0xFFFFFF;  // the hull in white: only the labels show
    AISTarget t = vessel(1, 50.5f, -1.5f, 7.5f, 123.0f);
    t.CpaKnown = true;
    t.Cpa = 0.4f;
    t.Tcpa = 0.25f;
    t.ShowDetails = true;
    list.Assign({t});
    const QPoint p = view.PositionToScreen(t.Pos);
    for (int pixels : {12, 20, 32}) {
        SCOPED_TRACE(pixels);
        int step = 0;
        const QImage img = paint([&](auto& ctx) {
            PolyDeclares::SelectNewFont(ctx.dc, QStringLiteral("Arial"), static_cast<int16_t>(pixels));
            // The step is read from the painter with the font just selected, the one the layer
            // then draws with.
            step = LabelLineStep(ctx.dc);
            drawTargets(ctx, 12.0f);
        });
        EXPECT_GE(step, pixels) << "at least the font's height apart";
        // The rows holding ink below the target fall into three bands, one
        // per line, with clear rows between them (the black ring of radius 4
        // round the target left aside).
        std::vector<std::pair<int, int>> bands;
        // Scanning starts 5 rows below the position to clear the radius-4 ring and stops 8 steps
        // down.
        for (int y = p.y() + 5; y < p.y() + 8 * step; ++y) {
            bool ink = false;
            for (int x = p.x(); x < img.width() && !ink; ++x)
                ink = qGray(img.pixel(x, y)) < 200;
            if (!ink)
                continue;
            // A dark row right after a band's last row extends that band, and any gap starts a new
            // one.
            if (!bands.empty() && bands.back().second == y - 1)
                bands.back().second = y;
            else
                bands.emplace_back(y, y);
        }
        ASSERT_EQ(bands.size(), 3u);
        for (size_t i = 0; i < bands.size(); ++i) {
            // Line i must lie within its own slot, from i + 1 to i + 2 steps below the position:
            // with a step of 20, the first line lies from 20 up to 40 rows down.
            EXPECT_GE(bands[i].first, p.y() + step * static_cast<int>(i + 1)) << "line " << i;
            EXPECT_LT(bands[i].second, p.y() + step * static_cast<int>(i + 2)) << "line " << i;
        }
    }
}

TEST_F(AisLayerTest, TheNameReplacesTheMmsiLineOnceKnown)
{
    // Slots 1, 4 and 5 give CPA, heading and MMSI, and the last gives way to the name once one is
    // known.
    settings.Config.AisLabelData = {1, 4, 5, 0, 0, 0, 0, 0, 0};
    AISTarget t = vessel(1, 50.5f, -1.5f, 7.5f, 123.0f);
    t.CpaKnown = true;
    t.Cpa = 0.4f;
    t.Tcpa = 0.25f;
    const struct {
        const char* name;
        QString vesselName;
        QString third;
    } cases[] = {
        {"no static data yet", QString(), QStringLiteral("MMSI : 235000001")},
        {"a name of blanks", QStringLiteral("     "), QStringLiteral("MMSI : 235000001")},
        {"the name known", QStringLiteral("SEA WOLF  "), QStringLiteral("SEA WOLF")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.Name = c.vesselName;
        const QStringList lines = labelLines(t, 12.0f);
        ASSERT_EQ(lines.size(), 3);
        // 0.25 h after 12:00 is 12:15.
        EXPECT_EQ(lines[0], QStringLiteral("CPA    0.40nm @ 12:15"));
        // The known name appears trimmed here, without the trailing spaces that the name slot
        // keeps.
        EXPECT_EQ(lines[2], c.third);
    }
    // A slot that shows the name already keeps the MMSI line.
    settings.Config.AisLabelData = {6, 5, 0, 0, 0, 0, 0, 0, 0};
    t.Name = QStringLiteral("SEA WOLF");
    EXPECT_EQ(labelLines(t, 12.0f),
              (QStringList{QStringLiteral("SEA WOLF"), QStringLiteral("MMSI : 235000001")}));
}

// In a crowd, labels printed over each other until none could be read. A
// label that would print over another is now left out, and the most
// pressing target keeps its label: an alarmed vessel first, then the
// nearest approach among closing vessels, then list order.
TEST_F(AisLayerTest, OverprintingLabelsAreLeftOutTheMostPressingKeepsItsLabel)
{
    settings.Config.AisLabelData = {6, 1, 0, 0, 0, 0, 0, 0, 0};
    // At 0.5 nm, only a known CPA from 0 to 0.5 raises the alarm.
    settings.Config.CpaAlarmRange = 0.5f;
    settings.Config.AisClassBColour = 0xFFFFFF;  // the hulls in white: only the labels show
    struct Approach {
        bool known;
        float cpa, tcpa;
    };
    // An opening target has a negative CPA and time; an unknown one has no known CPA at all.
    const Approach opening{true, -12.0f, -1.0f}, unknown{false, 0.0f, 0.0f};
    // An opening target loses to a closing one; 0.7 beats 0.9 even though its time is later; equal
    // CPAs go to the time of 0.2 over 0.4; ALPHA's 0.2 lies inside the range; and with neither
    // approach usable, ALPHA comes first in the list.
    const struct {
        const char* name;
        Approach first, second;
        QString kept;
    } cases[] = {
        {"closing beats opening", opening, {true, 0.8f, 0.3f}, QStringLiteral("BRAVO")},
        {"the nearer approach", {true, 0.9f, 0.1f}, {true, 0.7f, 0.4f}, QStringLiteral("BRAVO")},
        {"equal approaches: the sooner", {true, 0.7f, 0.2f}, {true, 0.7f, 0.4f}, QStringLiteral("ALPHA")},
        {"alarmed beats closing", {true, 0.2f, 0.5f}, {true, 0.6f, 0.1f}, QStringLiteral("ALPHA")},
        {"neither known: list order", unknown, opening, QStringLiteral("ALPHA")},
    };
    auto target = [&](uint32_t mmsi, const QString& name, float lat, float lon, const Approach& a) {
        AISTarget t = vessel(18, lat, lon);
        t.Mmsi = mmsi;
        t.Name = name;
        t.CpaKnown = a.known;
        t.Cpa = a.cpa;
        t.Tcpa = a.tcpa;
        t.ShowDetails = true;
        return t;
    };
    // Paints into a separate image with its own LabelSpace, then collects the texts of the labels
    // that were placed.
    auto draw = [&](const std::vector<AISTarget>& targets, QStringList& placed) {
        list.Assign(targets);
        QImage img(800, 1200, QImage::Format_RGB32);
        img.fill(kWhite);
        QPainter p(&img);
        PolyDeclares::SelectNewFont(p, QStringLiteral("Arial"), 12);
        ChartOverlays::LabelSpace labels(QRect(0, 0, 800, 1200));
        ChartOverlays::PaintContext ctx{p, view, 1, labels};
        drawTargets(ctx, 12.0f);
        p.end();
        placed.clear();
        for (const ChartOverlays::PlacedLabel& l : labels.Placed())
            placed << l.text;
        return img;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two vessels a few pixels apart, a third well clear of both.
        const AISTarget alpha = target(1, QStringLiteral("ALPHA"), 50.5f, -1.5f, c.first);
        const AISTarget bravo = target(2, QStringLiteral("BRAVO"), 50.4995f, -1.4995f, c.second);
        const AISTarget charlie = target(3, QStringLiteral("CHARLIE"), 50.3f, -1.7f, opening);
        QStringList placed;
        const QImage crowd = draw({alpha, bravo, charlie}, placed);
        // Of the three labels, one of the crowded pair is dropped.
        EXPECT_EQ(placed.size(), 2);
        EXPECT_TRUE(placed.contains(c.kept)) << placed.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(placed.contains(QStringLiteral("CHARLIE"))) << "a label clear of the others stays";
        // What shows is exactly the kept labels, as if the other target
        // had no label.
        QStringList alone;
        const AISTarget& winner = c.kept == QStringLiteral("ALPHA") ? alpha : bravo;
        // With the hulls painted white, the crowd picture must equal one drawn with the losing
        // vessel left out, so a dropped label leaves no pixel behind.
        EXPECT_EQ(crowd, draw({winner, charlie}, alone));
    }

    // A label of an earlier layer holds its place against an ordinary
    // label, never against an alarmed vessel's.
    for (const bool alarmed : {false, true}) {
        SCOPED_TRACE(alarmed ? "alarmed" : "not alarmed");
        list.Assign({target(4, QStringLiteral("DELTA"), 50.5f, -1.5f, alarmed ? Approach{true, 0.1f, 0.2f} : opening)});
        const QPoint at = view.PositionToScreen({50.5, -1.5});
        QImage img(800, 1200, QImage::Format_RGB32);
        img.fill(kWhite);
        QPainter p(&img);
        PolyDeclares::SelectNewFont(p, QStringLiteral("Arial"), 12);
        ChartOverlays::LabelSpace labels(QRect(0, 0, 800, 1200));
        // The rectangle 20 below the target, taken first under the name 2.1, stands for a label of
        // an earlier layer in the place where DELTA's label would fall.
        ASSERT_TRUE(labels.TakeIfFree(QStringLiteral("2.1"), QRect(at + QPoint(0, 20), QSize(30, 12))));
        ChartOverlays::PaintContext ctx{p, view, 1, labels};
        drawTargets(ctx, 12.0f);
        p.end();
        int ink = 0;
        for (int y = at.y() + 8; y < at.y() + 60; ++y)
            for (int x = at.x() + 6; x < at.x() + 150; ++x)
                ink += qGray(img.pixel(x, y)) < 160;
        // Ink in the label area appears only for the alarmed DELTA.
        EXPECT_EQ(ink > 20, alarmed);
    }
}

// The tracks of all targets are plotted into one sheet rather than stroked
// by the painter: every line and circle must land where the painter puts
// them, within a pixel, at every angle, and a track that runs in from far
// off the screen still shows its part on it.
TEST_F(AisLayerTest, PlottedTracksLieOnThePaintersLines)
{
    settings.Config.AisClassBColour = 0xFFFFFF;  // the hull in white: only the track shows
    const struct {
        const char* name;
        std::array<QPoint, AIS::kTrackPoints> offsets;  // of the history points from the target, pixels
    } cases[] = {
        {"shallow and steep, every quadrant",
         {{QPoint(40, 7), QPoint(60, 60), QPoint(55, 120), QPoint(-10, 140), QPoint(-80, 100), QPoint(-90, 20)}}},
        {"level and plumb", {{QPoint(50, 0), QPoint(50, 50), QPoint(0, 50), QPoint(0, 0), QPoint(-1, -1), QPoint(-30, 1)}}},
        {"from far off the screen", {{QPoint(30, 30), QPoint(100000, -70000), QPoint(-100000, 50000), QPoint(20, -40),
                                      QPoint(25, -45), QPoint(30, -50)}}},
    };
    const QPoint p = view.PositionToScreen({50.5, -1.5});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AISTarget t = vessel(18, 50.5f, -1.5f);
        t.Mmsi = 5;
        t.ShowHistory = true;
        // The line starts at the target's own point; the loop fills in the rest.
        std::array<QPoint, AIS::kTrackPoints + 1> line{p};
        for (int n = 1; n <= AIS::kTrackPoints; ++n) {
            // The position of the screen pixel wanted, through the chart's
            // conversion back, then the screen point it actually gets.
            const QPoint want = p + c.offsets[static_cast<size_t>(n - 1)];
            float lon = 0, lat = 0;
            // Converting the screen point to a chart image pixel and then to latitude and
            // longitude puts the history point near the wanted pixel.
            const QPoint image = view.ScreenToImage(want);
            lat = GeoTiffChartDeclares::PixelToLat(view.chart, image.y());
            lon = GeoTiffChartDeclares::PixelToLon(view.chart, image.x());
            t.History[static_cast<size_t>(n)] = AIS::PositionFix{{lat, lon}, 0, 0};
            // The reference uses the point where the position actually lands, so both pictures
            // share the same rounding.
            line[static_cast<size_t>(n)] = view.PositionToScreen({lat, lon});
        }
        list.Assign({t});
        const QImage plotted = paint([&](auto& ctx) { drawTargets(ctx, 12.0f); });
        const QImage painted = paint([&](auto& ctx) {
            drawBoat(ctx, false, 0xFFFFFF, t.Pos, t.Cog, t.Sog, false);
            ctx.dc.setPen(QPen(Qt::black, 0));
            ctx.dc.setBrush(Qt::NoBrush);
            // The painter's version draws one polyline from the target through every history
            // point, then a circle of radius 3 on each point.
            ctx.dc.drawPolyline(line.data(), static_cast<int>(line.size()));
            for (int n = 1; n <= AIS::kTrackPoints; ++n)
                ctx.dc.drawEllipse(line[static_cast<size_t>(n)], 3, 3);
        });
        // Every black pixel of each has one of the other within a pixel.
        auto near = [](const QImage& a, const QImage& b) {
            int stray = 0, black = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x) {
                    if (a.pixel(x, y) != qRgb(0, 0, 0))
                        continue;
                    ++black;
                    bool found = false;
                    for (int dy = -1; dy <= 1 && !found; ++dy)
                        for (int dx = -1; dx <= 1 && !found; ++dx)
                            found = b.rect().contains(x + dx, y + dy) && b.pixel(x + dx, y + dy) == qRgb(0, 0, 0);
                    stray += !found;
                }
            return std::pair{black, stray};
        };
        const auto [plottedBlack, plottedStray] = near(plotted, painted);
        const auto [paintedBlack, paintedStray] = near(painted, plotted);
        // At least 200 black pixels keeps the match from passing on an empty picture.
        EXPECT_GT(plottedBlack, 200);
        EXPECT_EQ(plottedStray, 0) << "plotted pixels off the painter's lines";
        EXPECT_EQ(paintedStray, 0) << "painter's pixels with no plotted pixel near";
        // The black pixel counts must also agree to within a tenth of the painter's.
        EXPECT_NEAR(plottedBlack, paintedBlack, paintedBlack / 10) << "as many pixels, within a tenth";
    }
}

// Label texts and the targets' screen points are kept from one repaint to
// the next: whatever changes between repaints, the picture must be the one
// a first repaint with nothing kept draws.
TEST_F(AisLayerTest, KeptLabelsAndPointsFollowEveryChange)
{
    settings.Config.AisLabelData = {6, 1, 4, 7, 0, 0, 0, 0, 0};
    // A range of 0.2 leaves CPAs of 0.4 and 0.3 unalarmed, while 0.1 is alarmed.
    settings.Config.CpaAlarmRange = 0.2f;
    auto fresh = [&] {
        AISTarget t = vessel(1, 50.5f, -1.5f, 7.5f, 123.0f);
        t.Mmsi = 7;
        t.Name = QStringLiteral("SEA WOLF");
        t.CpaKnown = true;
        t.Cpa = 0.4f;
        t.Tcpa = 0.25f;
        // Details, both tracks and the heading vector are all on, so every kept piece gets drawn.
        t.ShowDetails = t.ShowHistory = t.ShowPredicted = t.ShowHeadingVector = true;
        for (int n = 1; n <= AIS::kTrackPoints; ++n) {
            // Each history point steps further south-west and each predicted point further
            // north-east, so the two tracks are separate lines.
            t.History[static_cast<size_t>(n)] = AIS::PositionFix{{50.5f - 0.004f * n, -1.5f - 0.003f * n}, 0, 0};
            t.Predicted[static_cast<size_t>(n)] = AIS::PositionFix{{50.5f + 0.003f * n, -1.5f + 0.005f * n}, 0, 0};
        }
        return t;
    };
    int fontPx = 12;
    float nowH = 12.0f;
    // Each case changes one input, on the target or around it; the clock case moves the CPA time
    // from 12:15 to 12:16.
    const struct {
        const char* name;
        std::function<void(AISTarget&)> change;
    } cases[] = {
        {"CPA", [](AISTarget& t) { t.Cpa = 0.3f; }},
        {"alarmed", [](AISTarget& t) { t.Cpa = 0.1f; }},
        {"time to CPA", [](AISTarget& t) { t.Tcpa = 0.5f; }},
        {"the clock's minute", [&](AISTarget&) { nowH = 12.0f + 1.0f / 60.0f; }},
        {"name", [](AISTarget& t) { t.Name = QStringLiteral("SEA WOLF II"); }},
        {"call sign", [](AISTarget& t) { t.CallSign = QStringLiteral("MXYZ"); }},
        {"course and speed", [](AISTarget& t) { t.Cog = 200.0f; t.Sog = 12.0f; }},
        {"navigational status", [](AISTarget& t) { t.NavStatus = 5; }},
        {"moved", [](AISTarget& t) { t.Pos = {float(t.Pos.lat) + 0.01f, float(t.Pos.lon) - 0.02f}; }},
        {"a history point", [](AISTarget& t) { t.History[3].Pos.lat = float(t.History[3].Pos.lat) - 0.01f; }},
        {"a predicted point", [](AISTarget& t) { t.Predicted[6].Pos.lon = float(t.Predicted[6].Pos.lon) + 0.01f; }},
        {"GPS off", [&](AISTarget&) { running.GpsEnabled = false; }},
        {"label slots", [&](AISTarget&) { settings.Config.AisLabelData = {5, 8, 0, 0, 0, 0, 0, 0, 0}; }},
        {"label font", [&](AISTarget&) { fontPx = 20; }},
        {"view panned", [&](AISTarget&) { view.origin += QPointF(17, -9); }},
        {"view zoomed", [&](AISTarget&) { view.zoom = 1.5; }},
    };
    auto draw = [&] {
        return paint([&](auto& ctx) {
            PolyDeclares::SelectNewFont(ctx.dc, QStringLiteral("Arial"), static_cast<int16_t>(fontPx));
            drawTargets(ctx, nowH);
        });
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InstrumentReadings state = running;
        const ConfigRecord config = settings.Config;
        const ChartOverlays::ViewGeometry viewBefore = view;
        // Some cases change the font size or the clock, so both are set back before the next fresh
        // target.
        fontPx = 12;
        nowH = 12.0f;
        list.Assign({fresh()});
        // The first paint fills keptImages; its picture is not checked.
        draw();  // what it keeps
        c.change(list.targets()[0]);
        const QImage kept = draw();
        keptImages.Forget();
        // After Forget, the repaint starts with nothing kept, so it is the reference that the kept
        // repaint must match.
        EXPECT_EQ(kept, draw());
        // Readings, config and view are set back, so each case changes only its own input.
        running = state;
        settings.Config = config;
        view = viewBefore;
    }
}
