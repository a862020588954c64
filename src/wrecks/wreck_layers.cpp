/*
 * Draws four chart overlay layers from the area's lists: tide stations, user dive sites, wrecks
 * and obstructions, each as a point symbol with an optional name. Each position is first tested
 * against the chart's calibrated edges and then mapped to a screen point through the view. Names
 * go through `label`, which asks the shared label space for a free corner around the point and
 * drops the name when none is left. Because of this, earlier layers keep their labels, and the
 * squares blocked around stations push later names away. InstallWreckLayers binds each layer's
 * drawer to the area and the configuration, and gives it a font cache or sprite store that lasts
 * from one repaint to the next.
 */
#include "wrecks/wreck_layers.h"

#include "charts/chart_calibration.h"
#include "charts/chart_database.h"
#include "charts/indexed_wrecks.h"
#include "charts/overlay_text.h"
#include "charts/poly_declares.h"
#include "charts/sea_area_state.h"
#include "charts/tidal_data_loading.h"
#include "core/angles.h"
#include "core/config.h"

#include <QFontMetrics>
#include <array>
#include <QPolygon>
#include <cmath>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

namespace WreckLayers {

namespace {

using ChartOverlays::PaintContext;

constexpr uint32_t kBlack = 0;
constexpr uint32_t kLightGrey = 192 + 256 * 192 + 65536 * 192;
constexpr double kPi = Angles::kPi;
constexpr double kRad = Angles::kRadiansPerDegree;

int px(double v) { return static_cast<int>(std::nearbyint(v)); }

// Writes a trimmed name next to the point in `colour`. The label height comes from
// WaypointTextSize, or is 12 when that value is zero or negative.
void label(PaintContext& ctx, NameFont& cache, const ConfigRecord& config, const QString& name, QPoint at,
           uint32_t colour)
{
    const QString text = name.trimmed();
    if (text.isEmpty())
        return;
    const int height = config.WaypointTextSize > 0 ? static_cast<int>(config.WaypointTextSize) : 12;
    // The font, its metrics and the advance table are rebuilt only when the height changes, so a
    // cache kept by a layer is rebuilt once per size change rather than once per name.
    if (cache.height != height) {
        cache.height = height;
        cache.font = PolyDeclares::SelectNewFont(ctx.dc, QStringLiteral("Arial"), static_cast<int16_t>(height));
        cache.metrics.emplace(cache.font);
        for (char16_t u = 32; u < 127; ++u)
            cache.advance[u] = cache.metrics->horizontalAdvance(QChar(u));
    }
    // The font is set only when the painter holds a different one, which avoids a state change for
    // every name.
    if (ctx.dc.font() != cache.font)
        ctx.dc.setFont(cache.font);
    const QFontMetrics& fm = *cache.metrics;
    const int w = cache.width(text), h = fm.height();
    const QRect own(at, QSize(w, h));
    // The candidates, in order, are below-right of the point, below-left, above-right and
    // above-left. Take returns the first one the label space still has free, or nothing, in which
    // case the name is not drawn.
    const std::optional<QRect> place =
        ctx.labels.Take(text, {own, own.translated(-w, 0), own.translated(0, -h), own.translated(-w, -h)});
    if (!place)
        return;
    // The caller's pen is saved and put back, so the pen a layer chose for its symbols survives
    // each label.
    const QPen pen = ctx.dc.pen();
    ctx.dc.setPen(PolyDeclares::FromColourValue(colour));
    ctx.dc.setBackgroundMode(Qt::TransparentMode);
    // drawText takes a baseline, so the rectangle's top is moved down by the font's ascent.
    ctx.dc.drawText(place->left(), place->top() + fm.ascent(), text);
    ctx.dc.setPen(pen);
}

void brush(QPainter& dc, bool fill, uint32_t colour)
{
    if (fill)
        dc.setBrush(QBrush(PolyDeclares::FromColourValue(colour)));
    else
        dc.setBrush(Qt::NoBrush);
}

void circle(QPainter& dc, QPoint c, int r, int16_t width, uint32_t colour)
{
    PolyDeclares::SelectSolidPen(dc, width, colour);
    dc.setBrush(Qt::NoBrush);
    dc.drawEllipse(QRect(c.x() - r, c.y() - r, 2 * r, 2 * r));
    PolyDeclares::RestorePen(dc);
}

}  // namespace

// Both sides are compared at float precision and the comparison is strict, so a point exactly on
// an edge counts as outside.
bool InsideChart(const GeoTiffChartDeclares::ChartCalibration& c, const CMQuorvel1::Position& at)
{
    const float lat = static_cast<float>(at.lat);
    const float lon = static_cast<float>(at.lon);
    return c.LeftLon < lon && lon < c.rightLon && c.LowerLat < lat && lat < c.UpperLat;
}

// Worked example for heading 0 at (x, y): P1 = (x − 3, y), P5 = (x + 3, y), P2 = (x − 3, y − 6),
// P4 = (x + 3, y − 6) and P3 = (x, y − 12). The bow points up the screen, and because screen y
// grows downwards, heading 90 puts P3 at (x + 12, y), so headings turn clockwise.
std::array<QPoint, 6> BoatOutline(QPoint at, float headingDeg)
{
    const double x = at.x(), y = at.y();
    const double hr = headingDeg * kRad;
    // Only the cosine and sine of the bow's angle are taken: no wrap.
    const double a = (headingDeg - 90.0) * kRad;
    const QPoint p1(px(x + 3 * std::cos(hr + kPi)), px(y + 3 * std::sin(hr + kPi)));
    const QPoint p5(px(x - 3 * std::cos(hr + kPi)), px(y - 3 * std::sin(hr + kPi)));
    const QPoint p2(px(p1.x() + 6 * std::cos(hr - kPi / 2)), px(p1.y() + 6 * std::sin(hr - kPi / 2)));
    const QPoint p4(px(p5.x() + 6 * std::cos(hr - kPi / 2)), px(p5.y() + 6 * std::sin(hr - kPi / 2)));
    const QPoint p3(px(x + 12 * std::cos(a)), px(y + 12 * std::sin(a)));
    return {at, p1, p2, p3, p4, p5};
}

bool WreckNameShown(const QString& name)
{
    // Every occurrence is checked, not only the first. In "BUNKER UNKNOWN" the first "UNK" follows
    // "B" and is passed over, but the second starts a word, so the name is hidden. The match is
    // case-sensitive.
    for (qsizetype i = name.indexOf(QLatin1String("UNK")); i >= 0; i = name.indexOf(QLatin1String("UNK"), i + 1))
        if (i == 0 || !name[i - 1].isLetterOrNumber())
            return false;
    return true;
}

void DrawStationSymbol(QPainter& dc, QPoint at)
{
    const int x = at.x(), y = at.y();
    const QPolygon diamond({QPoint(x, y - 8), QPoint(x + 8, y), QPoint(x, y + 8), QPoint(x - 8, y)});
    dc.setBrush(QBrush(PolyDeclares::FromColourValue(kLightGrey)));
    PolyDeclares::SelectSolidPen(dc, 2, kBlack);
    dc.drawPolygon(diamond);
    PolyDeclares::RestorePen(dc);
    // The brush is cleared before the T, so its two lines are drawn with the 1-pixel pen alone;
    // each SelectSolidPen is paired with a RestorePen.
    dc.setBrush(Qt::NoBrush);
    PolyDeclares::SelectSolidPen(dc, 1, kBlack);
    PolyDeclares::DrawLine(x - 4, y - 2, x + 4, y - 2, dc);
    PolyDeclares::DrawLine(x, y - 2, x, y + 4, dc);
    PolyDeclares::RestorePen(dc);
}

namespace {

// One boat with the pen and brush the caller chose.
void boat(PaintContext& ctx, QPoint at, float headingDeg)
{
    const auto p = BoatOutline(at, headingDeg);
    ctx.dc.drawPolygon(p.data(), static_cast<int>(p.size()));
}

// An entry of the wreck list whose symbol or name can show, with its
// screen point.
struct InView {
    int32_t index;
    QPoint at;
};

// The entries of `wrecks` that are inside the chart and whose screen point
// lies within `marginPx` of what the painter can reach (the viewer, the
// label space, the paint device), in list order: found through the list's
// index of positions, so a frame costs what is in view. A symbol or name of
// an entry further off would draw nothing that shows.
std::vector<InView> entriesInView(const PaintContext& ctx, const ReadDataBases::IndexedWrecks& wrecks, int marginPx)
{
    // The reach joins the viewer, the label space and the paint device's rectangle mapped back
    // through the inverse of the painter's transform, so any point that could still land on the
    // device is included.
    QRect reach = QRect(0, 0, ctx.view.W, ctx.view.H) | ctx.labels.Bounds();
    if (const QPaintDevice* device = ctx.dc.device())
        reach |= ctx.dc.transform().inverted().mapRect(QRect(0, 0, device->width(), device->height()));
    reach.adjust(-marginPx, -marginPx, marginPx, marginPx);
    std::vector<int32_t> found;
    // With a covering box, the position index yields the candidates. Without one, every list index
    // is taken, and the pixel test below is skipped.
    const std::optional<ChartOverlays::PositionBox> box = ctx.view.PositionsCovering(reach);
    if (box) {
        wrecks.Collect(*box, found);
    } else {
        found.resize(static_cast<size_t>(wrecks.size()));
        std::iota(found.begin(), found.end(), 0);
    }
    std::vector<InView> out;
    out.reserve(found.size());
    for (const int32_t i : found) {
        const ReadDataBases::WreckListEntry& w = wrecks[i];
        if (!InsideChart(ctx.view.chart, w.Pos))
            continue;
        const QPoint at = ctx.view.PositionToScreen(w.Pos);
        // Entries that come from the box are checked again, in pixels, against the widened reach.
        if (!box || reach.contains(at))
            out.push_back({i, at});
    }
    return out;
}

// How far a symbol drawn with a pen `lineWidth` wide reaches from its
// point: the boat's bow is 12 pixels out, a circle's radius 5; a name
// starts at the point or ends there.
int symbolReach(int lineWidth) { return 16 + std::abs(lineWidth); }

// Builds a fresh NameFont on each call, so a single wreck drawn this way pays for its own font and
// advance table.
void wreckName(PaintContext& ctx, const ConfigRecord& config, const QString& name, QPoint at)
{
    if (config.WreckNames && WreckNameShown(name)) {
        NameFont font;
        label(ctx, font, config, name, at, config.TextColour);
    }
}

// Declared ahead so that DrawInUserSite, defined above it, can call it.
void userSite(PaintContext& ctx, NameFont& font, const ConfigRecord& config, bool fill, uint32_t outlineColour,
              uint32_t fillColour, const CMQuorvel1::Position& where, float headingDeg, const QString& name);

}  // namespace

void DrawInWreck(PaintContext& ctx, const ConfigRecord& config, bool fill, uint32_t outlineColour,
                 uint32_t fillColour, const CMQuorvel1::Position& where, float headingDeg, const QString& name)
{
    const float lat = static_cast<float>(where.lat);
    const float lon = static_cast<float>(where.lon);
    // The position is narrowed to float for both the chart test and the screen mapping.
    if (!InsideChart(ctx.view.chart, {lat, lon}))
        return;
    const QPoint at = ctx.view.PositionToScreen({lat, lon});
    // Pen and brush are set for the one boat and cleared afterwards, leaving the painter with no
    // brush.
    brush(ctx.dc, fill, fillColour);
    PolyDeclares::SelectSolidPen(ctx.dc, config.WreckLineWidth, outlineColour);
    boat(ctx, at, headingDeg);
    PolyDeclares::RestorePen(ctx.dc);
    ctx.dc.setBrush(Qt::NoBrush);
    wreckName(ctx, config, name, at);
}

void DrawInUserSite(PaintContext& ctx, const ConfigRecord& config, bool fill, uint32_t outlineColour,
                    uint32_t fillColour, const CMQuorvel1::Position& where, float headingDeg, const QString& name)
{
    NameFont font;
    userSite(ctx, font, config, fill, outlineColour, fillColour, where, headingDeg, name);
}

namespace {

void userSite(PaintContext& ctx, NameFont& font, const ConfigRecord& config, bool fill, uint32_t outlineColour,
              uint32_t fillColour, const CMQuorvel1::Position& where, float headingDeg, const QString& name)
{
    const float lat = static_cast<float>(where.lat);
    const float lon = static_cast<float>(where.lon);
    if (!InsideChart(ctx.view.chart, {lat, lon}))
        return;
    const QPoint at = ctx.view.PositionToScreen({lat, lon});
    // As a boat, only P0, P1, P3 and P5 are joined; P0 lies on the stern line, so the shape is a
    // triangle from the stern to the bow. Otherwise the site is drawn as a circle of radius 5.
    if (config.WreckAsBoat) {
        const auto p = BoatOutline(at, headingDeg);
        brush(ctx.dc, fill, fillColour);
        PolyDeclares::SelectSolidPen(ctx.dc, config.WreckLineWidth, outlineColour);
        ctx.dc.drawPolygon(QPolygon({p[0], p[1], p[3], p[5]}));
        PolyDeclares::RestorePen(ctx.dc);
        ctx.dc.setBrush(Qt::NoBrush);
    } else {
        circle(ctx.dc, at, 5, config.WreckLineWidth, outlineColour);
    }
    if (config.WreckNames)
        label(ctx, font, config, name, at, config.TextColour);
}

}  // namespace

void DrawObstructionMark(PaintContext& ctx, const ConfigRecord& config, const CMQuorvel1::Position& where,
                         const QString& name)
{
    const float lat = static_cast<float>(where.lat);
    const float lon = static_cast<float>(where.lon);
    if (!InsideChart(ctx.view.chart, {lat, lon}))
        return;
    const QPoint at = ctx.view.PositionToScreen({lat, lon});
    circle(ctx.dc, at, 5, config.ObstructionLineWidth, config.ObstructionColour);
    if (config.ShowObstructionDetails) {
        NameFont font;
        label(ctx, font, config, name, at, config.WaypointTextColour);
    }
}

void DrawPorts(PaintContext& ctx, const SeaAreaState& area, ChartOverlays::SymbolSprites* kept)
{
    const auto& ports = area.PortList;
    // Every station's symbol is the same: drawn once, copied to the rest.
    constexpr uint64_t kStationKey = uint64_t(2) << 56;
    constexpr int kStationReach = 10;  // the diamond's corners and its outline
    const ChartOverlays::SymbolSprites::Drawing station = [](QPainter& dc, QPoint at) { DrawStationSymbol(dc, at); };
    std::optional<ChartOverlays::SymbolSprites::Painting> symbols;
    if (kept)
        symbols.emplace(*kept, ctx.dc);
    bool drawn = false;
    for (const TidePorts::PortHeader& p : ports) {
        if (!p.usable || !InsideChart(ctx.view.chart, {p.Lat, p.Lon}))
            continue;
        const QPoint at = ctx.view.PositionToScreen({p.Lat, p.Lon});
        // Stations are also culled by the viewer itself: a point in column or row 0, or at W or H
        // and beyond, is skipped.
        if (at.x() < 1 || at.x() >= ctx.view.W || at.y() < 1 || at.y() >= ctx.view.H)
            continue;
        if (symbols)
            symbols->Draw(at, kStationKey, kStationReach, station);
        else
            DrawStationSymbol(ctx.dc, at);
        drawn = true;
        // The diamond and its outline: labels of later layers keep off it.
        ctx.labels.Block(QRect(at.x() - 9, at.y() - 9, 19, 19));
    }
    // As a symbol drawn last leaves the painter.
    if (drawn)
        ctx.dc.setBrush(Qt::NoBrush);
}

void DrawUserSites(PaintContext& ctx, const SeaAreaState& area, const ConfigRecord& config, NameFont* kept)
{
    NameFont once;
    // A kept cache outlives the call; without one, the local cache serves this repaint only.
    NameFont& font = kept ? *kept : once;
    const auto& sites = area.UserSites;
    for (const UserDiveSites::UserSite& s : sites) {
        // Dive sites are always drawn at heading 0, so the triangle's bow points up the screen.
        userSite(ctx, font, config, config.WreckFill, config.UserWreckLineColour, config.DiveSiteColour,
                       s.position, 0.0f, s.Name);
    }
}

// The layers choose the pen and brush once for all their symbols (the
// same for every entry) and draw them as DrawInWreck and
// DrawObstructionMark would.
void DrawWrecks(PaintContext& ctx, const SeaAreaState& area, const ConfigRecord& config, NameFont* kept)
{
    NameFont once;
    NameFont& font = kept ? *kept : once;
    // Brush and pen are set once for every boat. label puts back the pen it changes, so each boat
    // after a name still gets the wreck pen.
    brush(ctx.dc, config.WreckFill, config.WreckColour);
    PolyDeclares::SelectSolidPen(ctx.dc, config.WreckLineWidth, config.WreckOutlineColour);
    // The margin is symbolReach of the pen width: a width of 2 widens the reach by 18 pixels on
    // each side.
    for (const InView& v : entriesInView(ctx, area.WreckList, symbolReach(config.WreckLineWidth))) {
        const ReadDataBases::WreckListEntry& w = area.WreckList[v.index];
        // The list holds both kinds; obstructions are left to their own layer.
        if (!w.IsWreck)
            continue;
        const QPoint at = v.at;
        // Every wreck is drawn at the fixed heading of 60.
        boat(ctx, at, 60.0f);
        if (config.WreckNames && WreckNameShown(w.Name)) {
            label(ctx, font, config, w.Name, at, config.TextColour);
        }
    }
    PolyDeclares::RestorePen(ctx.dc);
    ctx.dc.setBrush(Qt::NoBrush);
}

void DrawObstructions(PaintContext& ctx, const SeaAreaState& area, const ConfigRecord& config, NameFont* kept)
{
    NameFont once;
    NameFont& font = kept ? *kept : once;
    PolyDeclares::SelectSolidPen(ctx.dc, config.ObstructionLineWidth, config.ObstructionColour);
    ctx.dc.setBrush(Qt::NoBrush);
    for (const InView& v : entriesInView(ctx, area.WreckList, symbolReach(config.ObstructionLineWidth))) {
        const ReadDataBases::WreckListEntry& w = area.WreckList[v.index];
        if (w.IsWreck)
            continue;
        const QPoint at = v.at;
        // A 10-pixel box gives the same radius-5 circle as DrawObstructionMark.
        ctx.dc.drawEllipse(QRect(at.x() - 5, at.y() - 5, 10, 10));
        if (config.ShowObstructionDetails)
            label(ctx, font, config, w.Name, at, config.WaypointTextColour);
    }
    PolyDeclares::RestorePen(ctx.dc);
}

void InstallWreckLayers(ChartOverlays::ChartMap& map, const SeaAreaState& area, const ConfigRecord& config)
{
    using ChartOverlays::LayerId;
    // Each drawer captures its own cache through a shared pointer, so the cache lives as long as
    // the drawer does. `area` and `config` are captured by reference and must outlive the map's
    // drawers.
    const auto stations = std::make_shared<ChartOverlays::SymbolSprites>();
    map.SetLayerDrawer(LayerId::TideStations,
                       [&area, stations](PaintContext& ctx) { DrawPorts(ctx, area, stations.get()); });
    const auto siteFont = std::make_shared<NameFont>();
    map.SetLayerDrawer(LayerId::UserSites, [&area, &config, siteFont](PaintContext& ctx) {
        DrawUserSites(ctx, area, config, siteFont.get());
    });
    const auto wreckFont = std::make_shared<NameFont>();
    map.SetLayerDrawer(LayerId::Wrecks, [&area, &config, wreckFont](PaintContext& ctx) {
        DrawWrecks(ctx, area, config, wreckFont.get());
    });
    const auto obstructionFont = std::make_shared<NameFont>();
    map.SetLayerDrawer(LayerId::Obstructions, [&area, &config, obstructionFont](PaintContext& ctx) {
        DrawObstructions(ctx, area, config, obstructionFont.get());
    });
}

}  // namespace WreckLayers
