/*
 * Draws wind on a chart: WMO barbs for either the hand-entered wind on a half-degree grid or the
 * forecast records of the selected time's slot, and the wind symbol at a route point. One arrow
 * geometry (shaft strokes, barb strokes and pennant triangles) feeds both drawing and the bounding
 * box, so the box reserved in the label space is the box drawn. InstallWindLayer gives the map two
 * closures that walk the same barbs: a reserve pass that marks each barb's box, then a drawer that
 * draws the barbs and fits labels clear of those boxes. Both choose manual or forecast wind from
 * the configuration at each repaint, and the drawer keeps laid-out label texts in a cache it owns
 * across repaints.
 */
#include "weather/wind_layer.h"

#include "charts/chart_calibration.h"
#include "charts/poly_declares.h"
#include "charts/route_layers.h"
#include "charts/sea_area_state.h"
#include "core/angles.h"
#include "core/area_clock.h"
#include "core/config.h"
#include "core/navigation.h"
#include "core/settings_state.h"
#include "core/startup.h"
#include "streams/selected_time.h"
#include "weather/wind_lookup.h"

#include <QFontMetrics>
#include <QImage>
#include <QHash>
#include <QPolygonF>
#include <QStaticText>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace WindLayer {

using GeoTiffChartDeclares::ChartCalibration;

namespace {

constexpr double kDegToRad = Angles::kRadiansPerDegree;

QPoint Rounded(QPointF p) { return {int(std::nearbyint(p.x())), int(std::nearbyint(p.y())) }; }

void Line(QPainter& dc, QPointF a, QPointF b)
{
    const QPoint ra = Rounded(a), rb = Rounded(b);
    PolyDeclares::DrawLine(ra.x(), ra.y(), rb.x(), rb.y(), dc);
}

// The point `length` pixels from `p` towards bearing `deg` (y grows down).
QPointF Towards(QPointF p, double deg, double length)
{
    // Bearing 0 points up the screen and 90 to the right: from (0, 0), bearing 90 and length 10
    // give (10, 0).
    return {p.x() + length * std::sin(deg * kDegToRad), p.y() - length * std::cos(deg * kDegToRad)};
}

// A longitude brought next to the current chart: a grid given 0-360 serves
// a chart west of Greenwich.
float NearChart(const ChartCalibration& chart, float lon)
{
    // Example: a chart from -10 to 10 has centre 0, so a grid longitude of 350 is drawn at -10.
    const double centre = (double(chart.LeftLon) + chart.rightLon) / 2.0;
    return float(centre + Angles::Wrap180(double(lon) - centre));
}

bool StrictlyInsideChart(const ChartCalibration& chart, const CMQuorvel1::Position& at)
{
    // Against the calibration's 32-bit edges.
    const float lat = static_cast<float>(at.lat);
    const float lon = static_cast<float>(at.lon);
    // The test is strict, so a position exactly on an edge gets no barb.
    return lat > chart.LowerLat && lat < chart.UpperLat && lon > chart.LeftLon && lon < chart.rightLon;
}

}  // namespace

BarbCounts CountBarbs(float speedKn)
{
    BarbCounts c;
    // The negated test also returns no barbs for NaN.
    if (!(speedKn >= 5.0f))
        return c;
    // Example: 67 kn gives 13 fives, so 1 pennant, (13 % 10) / 2 = 1 full barb and 1 half barb (50
    // + 10 + 5); 100 kn gives 2 pennants only.
    const int fives = int(std::floor(double(speedKn) / 5.0));
    c.pennants = fives / 10;
    c.full = fives % 10 / 2;
    c.half = fives % 2;
    return c;
}

namespace {

// The strokes (one pixel wide, before a wide pen is laid side by side) and
// the pennants of a wind arrow, every end rounded.
struct WindArrowShape {
    // Room for the shaft, two head strokes and 64 barb strokes; pennants have no such bound.
    QLine strokes[3 + 16 * 4];
    int strokeCount = 0;
    std::vector<std::array<QPoint, 3>> pennants;
};

void shapeWindArrow(WindArrowShape& shape, QPointF tail, QPointF head, double h, bool drawHead,
                    const BarbCounts& barbs, double spacing)
{
    // len is never zero here: both callers return early when tail equals head.
    const double len = std::hypot(head.x() - tail.x(), head.y() - tail.y());
    const QPointF u((head.x() - tail.x()) / len, (head.y() - tail.y()) / len);
    const QPointF along = u * spacing;
    // A lone barb sits at the tail itself; with several, barb k lies k spacings from the tail
    // towards the head, pennants first, then full barbs, then the half barb.
    const QPointF step = barbs.n() > 1 ? along : QPointF();
    // The reversed shaft turned 45 degrees either way, h·√2 long.
    const QPointF sideA((-u.x() - u.y()) * h, (u.x() - u.y()) * h);
    const QPointF sideB((u.y() - u.x()) * h, (-u.x() - u.y()) * h);
    const auto add = [&](QPointF a, QPointF b) {
        // Strokes beyond the array's capacity are dropped silently.
        if (shape.strokeCount < int(std::size(shape.strokes)))
            shape.strokes[shape.strokeCount++] = QLine(Rounded(a), Rounded(b));
    };
    add(tail, head);
    if (drawHead) {
        add(head, head + sideA);
        add(head, head + sideB);
    }
    // Every barb goes on the sideB side, so all barbs lie on one side of the shaft.
    int k = barbs.pennants;
    for (int f = 0; f < barbs.full; ++f, ++k)
        add(tail + step * k, tail + step * k + sideB);
    if (barbs.half)
        add(tail + step * k, tail + step * k + sideB / 2.0);
    // A pennant is a filled triangle from its barb back to the shaft.
    for (int p = 0; p < barbs.pennants; ++p) {
        const QPointF t = tail + step * p;
        // The triangle's base runs one spacing along the shaft and its apex is the end of a
        // full-length barb.
        shape.pennants.push_back({Rounded(t), Rounded(t + sideB), Rounded(t + along)});
    }
}

// Widths 2 to 5 are kept; any other width, 0 or 6 for instance, is drawn one pixel wide.
int penOf(int width) { return (width >= 2 && width <= 5) ? width : 1; }

}  // namespace

void DrawWindArrow(QPainter& dc, QPointF tail, QPointF head, double h, bool drawHead, const BarbCounts& barbs,
                   double spacing, uint32_t colour, int width)
{
    // A zero-length arrow has no direction, so nothing is drawn.
    if (tail == head)
        return;
    const int pen = penOf(width);
    WindArrowShape shape;
    shapeWindArrow(shape, tail, head, h, drawHead, barbs, spacing);
    // A wide line is drawn as `pen` one-pixel lines side by side across its
    // run, as the raster engine would fill it without antialiasing: stroking
    // wide pens took most of a repaint of a large grid.
    PolyDeclares::SelectSolidPen(dc, 1, colour);
    // Every stroke of the arrow in one call: a wide pen is stroked once.
    QLine lines[16 * 5];
    // The array holds 80 lines; once it is full, further widened copies are left out.
    int count = 0;
    for (int i = 0; i < shape.strokeCount; ++i) {
        const QPoint ra = shape.strokes[i].p1(), rb = shape.strokes[i].p2();
        // A stroke whose two ends round to the same pixel is skipped.
        if (ra == rb)
            continue;
        const bool steep = std::abs(rb.y() - ra.y()) > std::abs(rb.x() - ra.x());
        for (int w = 0; w < pen && count < int(std::size(lines)); ++w) {
            // Offsets centre the copies on the stroke: pen 3 gives -1, 0, 1 and pen 4 gives -1, 0,
            // 1, 2.
            const int off = w - (pen - 1) / 2;
            // A steep stroke is widened sideways and a shallow one vertically, so each copy lies
            // across the stroke's run.
            const QPoint d = steep ? QPoint(off, 0) : QPoint(0, off);
            lines[count++] = QLine(ra + d, rb + d);
        }
    }
    dc.drawLines(lines, count);
    if (!shape.pennants.empty()) {
        // The caller's brush is put back after the pennants are filled.
        const QBrush brush = dc.brush();
        dc.setBrush(PolyDeclares::FromColourValue(colour));
        for (const auto& tri : shape.pennants)
            dc.drawPolygon(tri.data(), 3);
        dc.setBrush(brush);
    }
    PolyDeclares::RestorePen(dc);
}

QRect WindArrowBox(QPointF tail, QPointF head, double h, bool drawHead, const BarbCounts& barbs, double spacing,
                   int width)
{
    if (tail == head)
        return {};
    WindArrowShape shape;
    shapeWindArrow(shape, tail, head, h, drawHead, barbs, spacing);
    // The shaft is always the first stroke, so strokes[0] exists and seeds the box.
    QRect box(shape.strokes[0].p1(), shape.strokes[0].p1());
    const auto take = [&box](QPoint p) { box |= QRect(p, p); };
    for (int i = 0; i < shape.strokeCount; ++i) {
        take(shape.strokes[i].p1());
        take(shape.strokes[i].p2());
    }
    for (const auto& tri : shape.pennants)
        for (const QPoint& p : tri)
            take(p);
    // The side-by-side lines of a wide pen, and a pixel for the raster
    // engine's rounding.
    const int pen = penOf(width);
    // Example: pen 5 spreads copies two pixels either side, so the box grows by 5 / 2 + 1 = 3.
    const int grow = pen / 2 + 1;
    return box.adjusted(-grow, -grow, grow, grow);
}

BarbStyle BarbStyleFromConfig(const ConfigRecord& config)
{
    BarbStyle s;
    s.length = config.BarbLength;
    s.spacing = config.BarbSpacing;
    s.colour = uint32_t(config.WindColour);
    s.width = config.BarbLineWidth;
    s.labels = config.BarbDisplayText;
    if (s.labels) {
        // The font is selected through a painter on a 1×1 image to take its metrics; without
        // labels the font, ascent and height keep their defaults.
        QImage probe(1, 1, QImage::Format_RGB32);
        QPainter p(&probe);
        s.font = PolyDeclares::SelectNewFont(p, QStringLiteral("Arial"), int16_t(config.WindFontSize));
        const QFontMetrics fm(s.font);
        s.ascent = fm.ascent();
        s.height = fm.height();
        s.textColour = PolyDeclares::FromColourValue(uint32_t(config.WindFontColour));
    }
    return s;
}

QRect BarbBox(const BarbStyle& style, QPointF at, float speedKn, float fromDeg)
{
    // The same tail, head, h and spacing as DrawBarb, so the reserved box matches the drawn arrow:
    // the tail lies `length` pixels upwind and the head at the point.
    return WindArrowBox(Towards(at, fromDeg, style.length), at, style.length / 3.0, true, CountBarbs(speedKn),
                        style.spacing, style.width);
}

void DrawBarb(QPainter& dc, const BarbStyle& style, QPointF at, float speedKn, float fromDeg,
              ChartOverlays::LabelSpace* labels, LaidOutLabels* laidOut)
{
    const QPointF tail = Towards(at, fromDeg, style.length);
    DrawWindArrow(dc, tail, at, style.length / 3.0, true, CountBarbs(speedKn), style.spacing, style.colour, style.width);
    if (!style.labels)
        return;
    // Whole knots and degrees, halves to even.
    const QString label = QString::number(std::nearbyint(double(speedKn)), 'f', 0) + QStringLiteral("kn @ ") +
                          QString::number(std::nearbyint(double(fromDeg)), 'f', 0) + QStringLiteral("°T");
    // A wind from exactly 090° counts as above, as does one from 000°.
    const bool below = fromDeg > 90.0f && fromDeg < 360.0f;
    const QPoint p = Rounded(at);
    QPoint topLeft(p.x() + 5, below ? p.y() + 5 : p.y() - 10);
    if (labels) {
        // Clear of every label and symbol, near its own barb.
        const QSize size(QFontMetrics(style.font).horizontalAdvance(label), style.height);
        const QRect box = BarbBox(style, at, speedKn, fromDeg);
        std::vector<QRect> places;
        ChartOverlays::PlacesRoundSymbol(topLeft, size, p, Rounded(tail), box, places);
        const int h = size.height();
        // The first candidate within one line height of the barb's box that is free; the barb
        // stays drawn even when its label is left out.
        const auto place = std::find_if(places.begin(), places.end(), [&](const QRect& r) {
            return r.adjusted(-h, -h, h, h).intersects(box) && labels->IsFree(r, true);
        });
        // IsFree only tests a place and TakeIfFree claims it, so a place that cannot be claimed
        // also drops the label.
        if (place == places.end() || !labels->TakeIfFree(label, *place, true))
            return;
        topLeft = place->topLeft();
    }
    // The caller's pen and font are saved here and restored after the text is drawn.
    const QPen pen = dc.pen();
    const QFont font = dc.font();
    dc.setFont(style.font);
    dc.setPen(style.textColour);
    // Laid-out labels are kept between repaints when the caller keeps them.
    LaidOutLabels once;
    LaidOutLabels& kept = laidOut ? *laidOut : once;
    // A change of font makes every kept text stale, and the 20000 cap bounds the cache across many
    // slots.
    if (kept.font != style.font || kept.texts.size() > 20000) {
        kept.texts.clear();
        kept.font = style.font;
    }
    auto it = kept.texts.find(label);
    if (it == kept.texts.end()) {
        QStaticText text(label);
        text.setPerformanceHint(QStaticText::AggressiveCaching);
        // The text is laid out for the painter's current transform and the style's font.
        text.prepare(dc.transform(), style.font);
        it = kept.texts.insert(label, text);
    }
    dc.drawStaticText(topLeft, *it);
    dc.setFont(font);
    dc.setPen(pen);
}

namespace {

// Every barb of a grid layer: fn(at, speedKn, fromDeg).
template <class Fn>
void forEachManualBarb(const ChartOverlays::PaintContext& ctx, const WindSettingsRecord& windSettings, Fn fn)
{
    // A setting with no leading number counts as 0.
    const float speed = CMQuorvel1::LeadingNumber(windSettings.TrueWindSpeed).value_or(0.0f);
    const float dir = CMQuorvel1::LeadingNumber(windSettings.TrueWindDir).value_or(0.0f);
    const ChartCalibration& chart = ctx.view.chart;
    // Starts and ends on whole degrees, so 0.5 steps land on half degrees: edges 10.3 and 11.2 run
    // 9 to 11, and the strict test keeps 10.5 and 11.
    const double latFrom = std::floor(chart.LowerLat - 0.5), latTo = std::floor(chart.UpperLat + 0.5);
    const double lonFrom = std::floor(chart.LeftLon - 0.5), lonTo = std::floor(chart.rightLon + 0.5);
    for (double lat = latFrom; lat <= latTo; lat += 0.5)
        for (double lon = lonFrom; lon <= lonTo; lon += 0.5)
            if (StrictlyInsideChart(chart, {lat, lon}))
                fn(ctx.view.PositionToScreenF({lat, lon}), speed, dir);
}

template <class Fn>
void forEachGribBarb(const ChartOverlays::PaintContext& ctx, const Moment& selected, const Weather::WindData& wind,
                     double clockHoursFromUT, Fn fn)
{
    // The selected time is on the area's clock, the file on UTC.
    const auto window = SmartMet::SlotWindowUtc(selected, clockHoursFromUT);
    // No valid window means no forecast barbs at all.
    if (!window.valid)
        return;
    for (const Weather::WindStep& step : wind.steps()) {
        // The window is half-open: a step at its last time belongs to the next slot.
        if (!(step.time >= window.first && step.time < window.last))
            continue;
        wind.forEachRecord(step, [&](const Weather::WindRecord& r) {
            // The longitude is brought near the chart before the inside test, and cells at kNoWind
            // or above, or NaN, are skipped.
            const float lon = NearChart(ctx.view.chart, r.Lon);
            if (r.Speed < Weather::kNoWind && StrictlyInsideChart(ctx.view.chart, {r.Lat, lon}))
                fn(ctx.view.PositionToScreenF({r.Lat, lon}), r.Speed, r.Dir);
        });
    }
}

}  // namespace

void DrawManualWind(ChartOverlays::PaintContext& ctx, const ConfigRecord& config,
                    const WindSettingsRecord& windSettings, LaidOutLabels* laidOut)
{
    // The style, its font metrics included, is built once per layer draw rather than per barb.
    const BarbStyle style = BarbStyleFromConfig(config);
    forEachManualBarb(ctx, windSettings, [&](QPointF at, float speed, float dir) {
        DrawBarb(ctx.dc, style, at, speed, dir, &ctx.labels, laidOut);
    });
}

void DrawGribWind(ChartOverlays::PaintContext& ctx, const ConfigRecord& config, const Weather::WindData& wind,
                  const Moment& selected, double clockHoursFromUT, LaidOutLabels* laidOut)
{
    const BarbStyle style = BarbStyleFromConfig(config);
    forEachGribBarb(ctx, selected, wind, clockHoursFromUT, [&](QPointF at, float speed, float dir) {
        DrawBarb(ctx.dc, style, at, speed, dir, &ctx.labels, laidOut);
    });
}

void DrawInWind(QPainter& dc, QPointF at, float fromDeg, double L, float closestSailingAngleDeg)
{
    constexpr uint32_t kBlue = 255u << 16, kRed = 255u;
    constexpr double kMark = 768.0 / 150.0;
    dc.save();
    PolyDeclares::SelectSolidPen(dc, 2, kBlue);
    // Upwind is L towards where the wind comes from and downwind L the other way, so the arrow is
    // 2L long through the point.
    const QPointF upwind = Towards(at, fromDeg, L), downwind = Towards(at, fromDeg, -L);
    Line(dc, upwind, downwind);
    // Two feathers at the upwind end, 5 pixels apart.
    for (int k = 0; k < 2; ++k) {
        // The second feather lies 5 pixels downwind of the first.
        const QPointF t = Towards(upwind, fromDeg, -5.0 * k);
        Line(dc, t, Towards(t, fromDeg + 45.0, kMark));
        Line(dc, t, Towards(t, fromDeg - 45.0, kMark));
    }
    // The head at the downwind end.
    Line(dc, downwind, Towards(downwind, fromDeg + 45.0, kMark * M_SQRT2));
    Line(dc, downwind, Towards(downwind, fromDeg - 45.0, kMark * M_SQRT2));
    PolyDeclares::RestorePen(dc);
    PolyDeclares::SelectSolidPen(dc, 2, kRed);
    // Example: a wind from 000° and an angle of 45° give edges towards 315° and 045°, closed by a
    // one-pixel chord.
    const QPointF port = Towards(at, fromDeg - closestSailingAngleDeg, L);
    const QPointF starboard = Towards(at, fromDeg + closestSailingAngleDeg, L);
    Line(dc, at, port);
    Line(dc, at, starboard);
    PolyDeclares::RestorePen(dc);
    PolyDeclares::SelectSolidPen(dc, 1, kRed);
    Line(dc, port, starboard);
    PolyDeclares::RestorePen(dc);
    dc.restore();
}

void DrawInWind(ChartOverlays::PaintContext& ctx, const ConfigRecord& config, int32_t screenHeight,
                const CMQuorvel1::Position& at, float fromDeg)
{
    const float lat = static_cast<float>(at.lat);
    const float lon = static_cast<float>(at.lon);
    // Example: a screen height of 1080 gives L = 67.5 pixels.
    DrawInWind(ctx.dc, ctx.view.PositionToScreenF({lat, NearChart(ctx.view.chart, lon)}), fromDeg,
               screenHeight / 16.0, config.ClosestSailingAngle);
}

namespace {

// The barbs the wind layer will draw, reserved in the repaint's label space
// so that no label lies over them.
void BlockManualWind(ChartOverlays::PaintContext& ctx, const ConfigRecord& config,
                     const WindSettingsRecord& windSettings)
{
    // The same style and barb walk as DrawManualWind, so each reserved box covers a barb drawn
    // later.
    const BarbStyle style = BarbStyleFromConfig(config);
    forEachManualBarb(ctx, windSettings, [&](QPointF at, float speed, float dir) {
        ctx.labels.Reserve(BarbBox(style, at, speed, dir));
    });
}

void BlockGribWind(ChartOverlays::PaintContext& ctx, const ConfigRecord& config, const Weather::WindData& wind,
                   const Moment& selected, double clockHoursFromUT)
{
    // The same style, window and records as DrawGribWind, so the reserved boxes match the drawn
    // barbs.
    const BarbStyle style = BarbStyleFromConfig(config);
    forEachGribBarb(ctx, selected, wind, clockHoursFromUT, [&](QPointF at, float speed, float dir) {
        ctx.labels.Reserve(BarbBox(style, at, speed, dir));
    });
}

}  // namespace

void InstallWindLayer(ChartOverlays::ChartMap& map, const SettingsState& settings, const SelectedTimeState& time,
                      const SeaAreaState& area, const WindState& wind)
{
    // The closures hold references to all four owners, which must outlive the map's layers.
    map.SetLayerReserve(ChartOverlays::LayerId::Wind,
                        [&settings, &time, &area, &wind](ChartOverlays::PaintContext& ctx) {
                            if (settings.Config.UserEnteredWind)
                                BlockManualWind(ctx, settings.Config, settings.WindSettings);
                            else
                                BlockGribWind(ctx, settings.Config, wind.data(), time.Selected(),
                                              CMQuorvel1::AreaClockHoursFromUT(area.LoadedAreaClock,
                                                                               settings.Config.SummerTime));
                        });
    // Held by shared pointer, so every copy of the drawer closure uses one cache that lives as
    // long as they do.
    const auto laidOut = std::make_shared<LaidOutLabels>();
    map.SetLayerDrawer(ChartOverlays::LayerId::Wind,
                       [&settings, &time, &area, &wind, laidOut](ChartOverlays::PaintContext& ctx) {
        if (settings.Config.UserEnteredWind)
            DrawManualWind(ctx, settings.Config, settings.WindSettings, laidOut.get());
        else
            DrawGribWind(ctx, settings.Config, wind.data(), time.Selected(),
                         CMQuorvel1::AreaClockHoursFromUT(area.LoadedAreaClock, settings.Config.SummerTime),
                         laidOut.get());
    });
}

RouteLayers::WindAtPoint RoutePointWind(const SettingsState& settings)
{
    // Settings are read at each call, so screen height and closest sailing angle follow their
    // current values.
    return [&settings](ChartOverlays::PaintContext& ctx, const CMQuorvel1::Position& at, float fromDeg) {
        DrawInWind(ctx, settings.Config, settings.ScreenHeight, at, fromDeg);
    };
}

}  // namespace WindLayer
