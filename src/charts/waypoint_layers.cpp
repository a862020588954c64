/*
 * Draws the waypoint list over the chart in one of two styles: plain marks (two circles and
 * labels) or buoy-like band shapes coloured from each waypoint's symbol code. Each drawer first
 * tests a waypoint against the chart's latitude and longitude, then converts it to screen pixels
 * and keeps only points inside the viewer. With a WaypointLayerCache, plain marks are stamped from
 * sprites keyed by radius, pen width and colour, and labels go through kept prints using glyphs
 * laid out once per text and font. Both drawers choose the label font and a transparent background
 * before making their Kept prints, so the prints match what is written.
 */
#include "charts/waypoint_layers.h"

#include "charts/chart_calibration.h"
#include "charts/poly_declares.h"
#include "core/config.h"
#include "exchange/gpx_waypoint.h"

#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace WaypointLayers {
namespace {

using ChartOverlays::PaintContext;

// Packs a colour value as red + 256 x green + 65536 x blue; rgb(255, 144, 0) gives 255 + 36864 =
// 37119.
constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return r + 256 * g + 65536 * b; }

constexpr uint32_t kRed = rgb(255, 0, 0);
constexpr uint32_t kGreen = rgb(0, 255, 0);
constexpr uint32_t kBlack = rgb(0, 0, 0);
constexpr uint32_t kOrange = rgb(255, 144, 0);
constexpr uint32_t kYellow = rgb(255, 255, 0);
constexpr uint32_t kWhite = rgb(255, 255, 255);
constexpr uint32_t kGrey = rgb(192, 192, 192);

// Whole pixels, halves to even.
int px(double v) { return static_cast<int>(std::nearbyint(v)); }

// Row and column 0 are excluded, and points run only up to W - 1 and H - 1; a point at x = 0 is
// skipped.
bool inViewer(const PaintContext& ctx, QPoint p)
{
    return p.x() >= 1 && p.x() < ctx.view.W && p.y() >= 1 && p.y() < ctx.view.H;
}

// A reset record (its texts are null characters, never read from a file)
// is no waypoint: it would otherwise be drawn at 0 N 0 E on a chart of
// that place.
bool isResetRecord(const GPXWaypoint& w) { return !w.Name.isEmpty() && w.Name[0] == QChar(0); }

// The outline only: a 2r by 2r square centred on c, so r = 4 at (10, 10) gives the rectangle (6,
// 6, 8, 8).
void circle(QPainter& dc, QPoint c, int r)
{
    dc.setBrush(Qt::NoBrush);
    dc.drawEllipse(QRect(c.x() - r, c.y() - r, 2 * r, 2 * r));
}

// Fills only when `fill` is not 0. The pen is restored and the brush reset afterwards, so the next
// drawing on the painter is neither filled nor drawn in this band's pen.
void band(QPainter& dc, const QPolygon& polygon, uint32_t colour, int16_t fill, int16_t penWidth)
{
    if (fill != 0)
        dc.setBrush(QBrush(PolyDeclares::FromColourValue(colour)));
    else
        dc.setBrush(Qt::NoBrush);
    PolyDeclares::SelectSolidPen(dc, penWidth, colour);
    dc.drawPolygon(polygon);
    PolyDeclares::RestorePen(dc);
    dc.setBrush(Qt::NoBrush);
}

// A red ring of radius 4 at the waypoint's screen point, drawn after the bands below it so that
// their fill does not hide it.
void positionMark(QPainter& dc, int x, int y)
{
    PolyDeclares::SelectSolidPen(dc, 1, kRed);
    circle(dc, QPoint(x, y), 4);
    PolyDeclares::RestorePen(dc);
}

// The waypoints' labels share one font, chosen once for the layer.
void selectLabelFont(PaintContext& ctx, const ConfigRecord& config)
{
    PolyDeclares::SelectNewFont(ctx.dc, QStringLiteral("Arial"), static_cast<int16_t>(config.WaypointTextSize));
}

// What the layer keeps, with the prints of its labels for one look (made
// once the label font is chosen and the labels' transparent ground set).
struct Kept {
    // `cache` is declared before `prints`, so it is bound before the prints are made from its
    // LabelPrints.
    Kept(WaypointLayerCache& c, QPainter& dc) : cache(c), prints(c.Prints(), dc) {}
    WaypointLayerCache& cache;
    ChartOverlays::LabelPrints::Writing prints;
};

// One label with its top-left corner at (x, y), in the painter's font, as
// PolyDeclares::DrawText writes it over what lies there; with `kept`, from
// its glyphs laid out once, or its print.
void text(PaintContext& ctx, Kept* kept, const QString& s, int16_t x, int16_t y, uint32_t colour)
{
    // Without a cache the label is drawn directly. With one, the painter's pen is saved and
    // restored around the print, so the layer's mark pen survives each label.
    if (!kept) {
        PolyDeclares::DrawText(s, x, y, ctx.dc, colour, 0, false);
        return;
    }
    QPainter& dc = ctx.dc;
    dc.setBackgroundMode(Qt::TransparentMode);
    const QPen pen = dc.pen();
    dc.setPen(PolyDeclares::FromColourValue(colour));
    kept->prints.Write(QPoint(x, y), s, kept->cache.TextOf(s, dc.font()));
    dc.setPen(pen);
}

// The name and description of a waypoint, in the label font.
void labels(PaintContext& ctx, const ConfigRecord& config, QPoint p, const GPXWaypoint& w, int nameDy, int descDy,
            Kept* kept)
{
    // The name is written at nameDy below the point. The description is written at descDy only
    // when it is not empty: 0 and 10 for plain marks, 4 and 14 for shapes.
    const auto colour = static_cast<uint32_t>(config.WaypointTextColour);
    text(ctx, kept, GPXBits::FieldText(w.Name), static_cast<int16_t>(p.x()), static_cast<int16_t>(p.y() + nameDy),
         colour);
    const QString desc = GPXBits::FieldText(w.Desc);
    if (!desc.isEmpty())
        text(ctx, kept, desc, static_cast<int16_t>(p.x()), static_cast<int16_t>(p.y() + descDy), colour);
}

// The plain mark's sprite key: its radius, the pen's width and colour.
uint64_t plainMarkKey(int u, int16_t width, uint32_t colour)
{
    // Bit 56 tags the plain mark, the radius takes bits 40 to 55, the pen width bits 24 to 39 and
    // the colour the low 24 bits. For radius 3, width 2 and red, the key is (1<<56) | (3<<40) |
    // (2<<24) | 255.
    return (uint64_t(1) << 56) | (uint64_t(uint16_t(u)) << 40) | (uint64_t(uint16_t(width)) << 24) |
           (colour & 0xFFFFFFu);
}

}  // namespace

// The code is put in capitals after FieldText, and the first row that matches exactly gives the
// colours, so "yb" gives yellow over black. An unknown or empty code gives an empty vector, which
// DrawWaypointShapes draws as one band in WaypointColour.
std::vector<uint32_t> SymbolColours(const QString& sym)
{
    const QString code = GPXBits::FieldText(sym).toUpper();
    static const struct {
        const char* code;
        std::vector<uint32_t> colours;
    } table[] = {
        {"R", {kRed}},        {"RED", {kRed}},       {"G", {kGreen}},       {"GREEN", {kGreen}},
        {"B", {kBlack}},      {"BLACK", {kBlack}},   {"O", {kOrange}},      {"ORANGE", {kOrange}},
        {"Y", {kYellow}},     {"YELLOW", {kYellow}}, {"W", {kWhite}},       {"WHITE", {kWhite}},
        {"GRAY", {kGrey}},    {"GREY", {kGrey}},     {"WB", {kWhite, kBlack}}, {"BW", {kBlack, kWhite}},
        {"RG", {kRed, kGreen}}, {"GR", {kGreen, kRed}}, {"RW", {kRed, kWhite}}, {"WR", {kWhite, kRed}},
        {"WG", {kWhite, kGreen}}, {"GW", {kGreen, kWhite}}, {"YB", {kYellow, kBlack}}, {"BY", {kBlack, kYellow}},
        {"YBY", {kYellow, kBlack, kYellow}}, {"BYB", {kBlack, kYellow, kBlack}},
        {"WRW", {kWhite, kRed, kWhite}}, {"OWO", {kOrange, kWhite, kOrange}}, {"BRB", {kBlack, kRed, kBlack}},
    };
    for (const auto& row : table)
        if (code == QLatin1String(row.code))
            return row.colours;
    return {};
}

// A single outline: a bottom edge s wide centred on x, sides slanting out by s/2 over 0.866 s,
// rising s straight up, then slanting back in to a top edge s/2 higher. For s = 8 at (100, 200)
// the corners are (96,200), (104,200), (108,193), (108,185), (104,181), (96,181), (92,185) and
// (92,193).
void DrawWaypointSymbolShapeA(QPainter& dc, int x, int y, uint32_t colour, int16_t fill, int16_t s, int16_t penWidth)
{
    const QPoint p0(px(x - s / 2.0), y);
    const QPoint p1(p0.x() + s, y);
    const QPoint p2(px(p1.x() + 0.5 * s), px(y - 0.866025 * s));
    const QPoint p3(p2.x(), p2.y() - s);
    const QPoint p4(p1.x(), px(p3.y() - s / 2.0));
    const QPoint p5(p0.x(), p4.y());
    const QPoint p6(px(p0.x() - 0.5 * s), p3.y());
    const QPoint p7(px(p0.x() - 0.5 * s), px(y - 0.866025 * s));
    band(dc, QPolygon({p0, p1, p2, p3, p4, p5, p6, p7}), colour, fill, penWidth);
    positionMark(dc, x, y);
}

// The bottom band widens from width s up to height 0.866 s + s/2. For s = 8 at (100, 200) its top
// edge runs from (92,189) to (108,189), and the top band narrows back to width s at y = 181. The
// mark goes between the two bands so that the upper band covers its top.
void DrawWaypointSymbolShapeB(QPainter& dc, int x, int y, uint32_t top, uint32_t bottom, int16_t fill, int16_t s,
                              int16_t penWidth)
{
    const QPoint a0(px(x - s / 2.0), y);
    const QPoint a1(a0.x() + s, y);
    const QPoint a2(px(a1.x() + 0.5 * s), px(y - 0.866025 * s - s / 2.0));
    const QPoint a3(px(a0.x() - 0.5 * s), px(y - 0.866025 * s - s / 2.0));
    band(dc, QPolygon({a0, a1, a2, a3}), bottom, fill, penWidth);
    positionMark(dc, x, y);
    band(dc, QPolygon({a3, a2, QPoint(a1.x(), a3.y() - s), QPoint(a0.x(), a3.y() - s)}), top, fill, penWidth);
}

// The middle band is drawn first, then the bottom band over their shared edge, then the mark, then
// the top band, which stands s above the middle band's top edge.
void DrawWaypointSymbolShapeC(QPainter& dc, int x, int y, uint32_t top, uint32_t middle, uint32_t bottom,
                              int16_t fill, int16_t s, int16_t penWidth)
{
    const QPoint a0(px(x - s / 2.0), y);
    const QPoint a1(a0.x() + s, y);
    const QPoint a2(px(a1.x() + 0.5 * s), px(y - 0.866025 * s));
    const QPoint a3(px(a0.x() - 0.5 * s), px(y - 0.866025 * s));
    const QPoint b2(a2.x(), a2.y() - s);
    const QPoint b3(a3.x(), a2.y() - s);
    band(dc, QPolygon({a3, a2, b2, b3}), middle, fill, penWidth);
    band(dc, QPolygon({a0, a1, a2, a3}), bottom, fill, penWidth);
    positionMark(dc, x, y);
    band(dc, QPolygon({QPoint(a3.x(), b3.y()), QPoint(a2.x(), b2.y()), QPoint(a1.x(), b3.y() - s),
                       QPoint(a0.x(), b3.y() - s)}),
         top, fill, penWidth);
}

void DrawWaypoints(PaintContext& ctx, const ConfigRecord& config, const QVector<GPXWaypoint>& waypoints,
                   WaypointLayerCache* kept)
{
    const GeoTiffChartDeclares::ChartCalibration& chart = ctx.view.chart;
    // A coarse test on the chart's rectangle before any pixel conversion;
    // the viewer test decides.
    const float left = chart.LeftLon - 0.5f, right = chart.rightLon + 0.5f;
    const float lower = chart.LowerLat - 0.25f, upper = chart.UpperLat + 0.25f;
    const int u = ctx.u;
    PolyDeclares::SelectSolidPen(ctx.dc, config.WaypointLineWidth, static_cast<uint32_t>(config.WaypointColour));
    selectLabelFont(ctx, config);
    // The mark: two circles in the layer's pen, the same at every waypoint.
    const QPen pen = ctx.dc.pen();
    // The lambda captures the layer pen and sets it itself, so each mark comes out the same
    // whether it is drawn directly or stamped from a sprite.
    const ChartOverlays::SymbolSprites::Drawing mark = [&pen, u](QPainter& dc, QPoint p) {
        dc.setPen(pen);
        circle(dc, p, u);
        circle(dc, p, 1);
    };
    // Sprites are used only while the radius fits 16 bits and the width is not negative, the
    // ranges that plainMarkKey packs without losing bits.
    const bool sprites = kept && u >= 0 && u < 0x10000 && config.WaypointLineWidth >= 0;
    const uint64_t markKey = plainMarkKey(u, config.WaypointLineWidth, static_cast<uint32_t>(config.WaypointColour));
    // The pixels a mark can reach from its centre: radius, half the pen and 2 spare. For u = 5 and
    // width 3 that is 5 + 1 + 2 = 8.
    const int reach = std::max(u, 1) + std::max<int>(config.WaypointLineWidth, 1) / 2 + 2;
    std::optional<ChartOverlays::SymbolSprites::Painting> marks;
    if (sprites)
        marks.emplace(kept->Marks(), ctx.dc);
    std::optional<Kept> texts;
    if (kept) {
        ctx.dc.setBackgroundMode(Qt::TransparentMode);  // as every label is written
        texts.emplace(*kept, ctx.dc);
    }
    for (const GPXWaypoint& w : waypoints) {
        // A reset record is skipped before its position is read.
        if (isResetRecord(w) || !(w.Pos.lon > left && w.Pos.lon < right && w.Pos.lat > lower && w.Pos.lat < upper))
            continue;
        const QPoint p = ctx.view.PositionToScreen(w.Pos);
        if (!inViewer(ctx, p))
            continue;
        if (marks)
            marks->Draw(p, markKey, reach, mark);
        else
            mark(ctx.dc, p);
        labels(ctx, config, p, w, 0, 10, texts ? &*texts : nullptr);
    }
    // After the loop the general text size is chosen back and the pen restored for the layers
    // drawn next.
    PolyDeclares::SelectNewFont(ctx.dc, QStringLiteral("Arial"), static_cast<int16_t>(config.TextSize));
    PolyDeclares::RestorePen(ctx.dc);
}

void DrawWaypointShapes(PaintContext& ctx, const ConfigRecord& config, const QVector<GPXWaypoint>& waypoints,
                        WaypointLayerCache* kept)
{
    const GeoTiffChartDeclares::ChartCalibration& chart = ctx.view.chart;
    const int16_t fill = config.WaypointFill, s = config.WaypointSize, pen = config.WaypointLineWidth;
    selectLabelFont(ctx, config);
    std::optional<Kept> texts;
    if (kept) {
        ctx.dc.setBackgroundMode(Qt::TransparentMode);  // as every label is written
        texts.emplace(*kept, ctx.dc);
    }
    for (const GPXWaypoint& w : waypoints) {
        // Strictly inside the chart.
        if (isResetRecord(w) || !(w.Pos.lon > chart.LeftLon && w.Pos.lon < chart.rightLon &&
                                  w.Pos.lat > chart.LowerLat && w.Pos.lat < chart.UpperLat))
            continue;
        const QPoint p = ctx.view.PositionToScreen(w.Pos);
        if (!inViewer(ctx, p))
            continue;
        const std::vector<uint32_t> c = SymbolColours(w.Sym);
        // Three colours give three bands and two give two. Anything else gives one band in the
        // first colour, or in WaypointColour when the code was unknown.
        if (c.size() == 3)
            DrawWaypointSymbolShapeC(ctx.dc, p.x(), p.y(), c[0], c[1], c[2], fill, s, pen);
        else if (c.size() == 2)
            DrawWaypointSymbolShapeB(ctx.dc, p.x(), p.y(), c[0], c[1], fill, s, pen);
        else
            DrawWaypointSymbolShapeA(ctx.dc, p.x(), p.y(),
                                     c.empty() ? static_cast<uint32_t>(config.WaypointColour) : c[0], fill, s, pen);
        labels(ctx, config, p, w, 4, 14, texts ? &*texts : nullptr);
    }
}

void InstallWaypointLayer(ChartOverlays::ChartMap& map, const WaypointsState& waypoints, const ConfigRecord& config)
{
    // The cache is shared into the lambda by value, so it lives as long as the drawer. `waypoints`
    // and `config` are held by reference.
    const auto kept = std::make_shared<WaypointLayerCache>();
    map.SetLayerDrawer(ChartOverlays::LayerId::Waypoints, [&waypoints, &config, kept](PaintContext& ctx) {
        if (config.WaypointIcons)
            DrawWaypointShapes(ctx, config, waypoints.Waypoints, kept.get());
        else
            DrawWaypoints(ctx, config, waypoints.Waypoints, kept.get());
    });
}

const QStaticText& WaypointLayerCache::TextOf(const QString& text, const QFont& font)
{
    // Prepare is handed the text table, the font and kMaxTexts before any lookup, so a found text
    // is always one laid out in `font`.
    font_.Prepare(texts_, font, kMaxTexts);
    auto it = texts_.find(text);
    if (it == texts_.end()) {
        // Laid out once as plain text in `font`, so characters are never read as markup. The
        // returned reference is used at once by text(), before any later insert.
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.prepare(QTransform(), font);
        it = texts_.insert(text, laidOut);
    }
    return *it;
}

}  // namespace WaypointLayers
