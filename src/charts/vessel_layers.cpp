/*
 * Draws the own-vessel and dividers overlays onto a chart view through its PaintContext.
 * Geographic positions become screen points through ctx.view.PositionToScreen, and each drawing
 * step selects a pen from PolyDeclares and restores it afterwards. DrawOwnVessel picks the live or
 * the last-known hull, then adds range rings and predicted positions. FollowDividers updates the
 * dividers' end, range and bearing in ChartViewState, which DrawDividersLayer reads.
 * InstallVesselLayers registers the cursor and dividers drawers with a ChartMap.
 */
#include "charts/vessel_layers.h"

#include "charts/chart_calibration.h"
#include "charts/overlay_text.h"
#include "charts/poly_declares.h"
#include "core/navigation.h"
#include "core/number_patterns.h"
#include "core/own_ship_prediction.h"

#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace VesselLayers {
namespace {

using ChartOverlays::PaintContext;

constexpr uint32_t kRed = 0x0000FF;   // RGB(255, 0, 0)
constexpr uint32_t kBlue = 0xFF0000;  // RGB(0, 0, 255)
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kLastKnownGrey = 0x808080;  // RGB(128, 128, 128)
constexpr int kCentreMarkRadius = 4;
constexpr int kPredictionRadius = 4;
constexpr int kCursorGap = 10;        // half the gap of the cross-hair at the cursor
constexpr int kCursorSquare = 15;     // half the side of the cursor's square
// Ranges of this size or more, and ranges of zero or less, get no read-out label.
constexpr float kDividersMaxRangeNm = 3000.0f;

int px(double v) { return static_cast<int>(std::nearbyint(v)); }

bool insideChart(const GeoTiffChartDeclares::ChartCalibration& c, float lat, float lon)
{
    // The comparisons are strict, so a position exactly on a chart edge counts as outside and is
    // not drawn.
    return c.LeftLon < lon && lon < c.rightLon && c.LowerLat < lat && lat < c.UpperLat;
}

QPoint screen(const PaintContext& ctx, float lat, float lon) { return ctx.view.PositionToScreen({lat, lon}); }

void circle(QPainter& dc, QPoint c, int r, int16_t width, uint32_t colour)
{
    PolyDeclares::SelectSolidPen(dc, width, colour);
    dc.setBrush(Qt::NoBrush);
    // The bounding square has side 2r, so r is the circle's radius in pixels.
    dc.drawEllipse(QRect(c.x() - r, c.y() - r, 2 * r, 2 * r));
    PolyDeclares::RestorePen(dc);
}

void line(QPainter& dc, QPoint a, QPoint b) { PolyDeclares::DrawLine(a.x(), a.y(), b.x(), b.y(), dc); }

int16_t penWidth(float w)
{
    // Non-finite widths give 1. Others are clamped to -1..100 and rounded, so 2.6 gives 3 and 250
    // gives 100.
    return std::isfinite(w) ? static_cast<int16_t>(std::nearbyint(std::clamp(w, -1.0f, 100.0f))) : int16_t(1);
}

// The dividers' line from the moving end to the zero point, the read-out at
// the end while 0 < range < 3000 nm, a red circle of radius r at the zero
// point and a blue one at the end.
void drawDividers(PaintContext& ctx, const ConfigRecord& config, LatLonPoint zeroAt, LatLonPoint endAt, float rangeNm,
                  float bearingDeg, int r)
{
    const QPoint end = screen(ctx, endAt.Lat, endAt.Lon);
    const QPoint zero = screen(ctx, zeroAt.Lat, zeroAt.Lon);
    PolyDeclares::SelectSolidPen(ctx.dc, 1, kRed);
    line(ctx.dc, end, zero);
    PolyDeclares::RestorePen(ctx.dc);
    if (rangeNm > 0.0f && rangeNm < kDividersMaxRangeNm)
        ChartOverlays::WriteLabel(ctx, DividersText(rangeNm, bearingDeg), end, config.TextSize, kBlack,
                                  ChartOverlays::LabelRule::Always);
    circle(ctx.dc, zero, r, 1, kRed);
    circle(ctx.dc, end, r, 1, kBlue);
}

// The dividers' moving end: with touch input the cursor's position on the
// view, with a mouse the end the pointer placed.
LatLonPoint movingEnd(const ConfigRecord& config, const ChartViewState& chartView,
                      const ChartOverlays::ViewGeometry& view)
{
    // With a mouse, the stored DividersEnd is returned unchanged.
    if (config.MouseAttached)
        return chartView.DividersEnd.ToLatLonPoint();
    // The cursor's screen point is first mapped to image pixels, and the chart's calibration then
    // turns those pixels into latitude and longitude.
    const QPoint image = view.ScreenToImage(QPoint(config.CursorX, config.CursorY));
    return {GeoTiffChartDeclares::PixelToLat(view.chart, image.y()),
            GeoTiffChartDeclares::PixelToLon(view.chart, image.x())};
}

}  // namespace

// Returns six points: the position, a port and a starboard point one unit abeam, two shoulder
// points two units further ahead, and the bow four units ahead. For heading 0 at (100,100) with
// unit 5 they are (100,100), (95,100), (95,90), (100,80), (105,90), (105,100).
std::array<QPoint, 6> HullCorners(QPoint at, float headingDeg, double unit)
{
    const double h = headingDeg * CMQuorvel1::kRadiansPerDegree;
    // Ahead and to starboard on the screen, y growing downwards.
    const double dx = std::sin(h), dy = -std::cos(h);
    const double sx = std::cos(h), sy = std::sin(h);
    const double x = at.x(), y = at.y(), L = unit;
    const double portX = x - L * sx, portY = y - L * sy;
    const double stbdX = x + L * sx, stbdY = y + L * sy;
    return {QPoint(px(x), px(y)),
            QPoint(px(portX), px(portY)),
            QPoint(px(portX + 2 * L * dx), px(portY + 2 * L * dy)),
            QPoint(px(x + 4 * L * dx), px(y + 4 * L * dy)),
            QPoint(px(stbdX + 2 * L * dx), px(stbdY + 2 * L * dy)),
            QPoint(px(stbdX), px(stbdY))};
}

QString DividersText(float rangeNm, float bearingDeg)
{
    return CMQuorvel1::FormatTenths(rangeNm) + QStringLiteral("nm@") + CMQuorvel1::FormatBearing(bearingDeg) +
           QStringLiteral("\u00B0T");
}

void DrawInBoat(PaintContext& ctx, const ConfigRecord& config, int32_t screenHeight, const CMQuorvel1::Position& where,
                float& headingDeg)
{
    const float lat = static_cast<float>(where.lat);
    const float lon = static_cast<float>(where.lon);
    // The caller's heading is normalised even when the position is off the chart and nothing is
    // drawn.
    CMQuorvel1::NormaliseBearing(headingDeg);
    if (!insideChart(ctx.view.chart, lat, lon))
        return;
    const QPoint at = screen(ctx, lat, lon);
    const float heading = headingDeg;
    // A non-finite heading draws only the centre mark, with no vector and no hull.
    if (std::isfinite(heading)) {
        // The heading vector, ending inside the chart.
        float length = config.BoatVectorLength;
        if (std::isfinite(length) && length > 0.0f) {
            GeoTiffChartDeclares::ClipVectorToChart(ctx.view.chart, {lat, lon}, heading, length);
            const LatLonPoint end =
                CMQuorvel1::OffsetPosition({lat, lon}, CMQuorvel1::CourseToComponents(heading, length)).ToLatLonPoint();
            PolyDeclares::SelectSolidPen(ctx.dc, 1, kBlack);
            line(ctx.dc, at, screen(ctx, end.Lat, end.Lon));
            PolyDeclares::RestorePen(ctx.dc);
        }
        // The hull unit scales with the screen height, so a 720-pixel screen gives a unit of 6 and
        // a bow 24 pixels ahead.
        const std::array<QPoint, 6> hull = HullCorners(at, heading, screenHeight / 120.0);
        ctx.dc.setBrush(Qt::NoBrush);
        // The colour and width come straight from the configuration, unlike prediction lines,
        // whose width goes through penWidth.
        PolyDeclares::SelectSolidPen(ctx.dc, config.BoatLineWidth, static_cast<uint32_t>(config.BoatColour));
        ctx.dc.drawPolygon(hull.data(), static_cast<int>(hull.size()));
        PolyDeclares::RestorePen(ctx.dc);
    }
    circle(ctx.dc, at, kCentreMarkRadius, 1, kBlack);
}

void DrawLastKnownBoat(PaintContext& ctx, const ConfigRecord& config, int32_t screenHeight,
                       const CMQuorvel1::Position& where, float& headingDeg)
{
    const float lat = static_cast<float>(where.lat);
    const float lon = static_cast<float>(where.lon);
    CMQuorvel1::NormaliseBearing(headingDeg);
    if (!insideChart(ctx.view.chart, lat, lon))
        return;
    const QPoint at = screen(ctx, lat, lon);
    // No heading vector: the course is as old as the position. The hull
    // is dashed grey, so that it is never taken for the vessel's present
    // place.
    if (std::isfinite(headingDeg)) {
        const std::array<QPoint, 6> hull = HullCorners(at, headingDeg, screenHeight / 120.0);
        ctx.dc.setBrush(Qt::NoBrush);
        PolyDeclares::SelectDashedPen(ctx.dc, 1, kLastKnownGrey);
        ctx.dc.drawPolygon(hull.data(), static_cast<int>(hull.size()));
        PolyDeclares::RestorePen(ctx.dc);
    }
    circle(ctx.dc, at, kCentreMarkRadius, 1, kLastKnownGrey);
    // The label sits two mark radii right of and below the centre mark, clear of the circle.
    ChartOverlays::WriteLabel(ctx, kLastKnownText, at + QPoint(2 * kCentreMarkRadius, 2 * kCentreMarkRadius),
                              config.TextSize, kLastKnownGrey, ChartOverlays::LabelRule::Always);
}

void DrawOwnVessel(PaintContext& ctx, const ConfigRecord& config, int32_t screenHeight, const CMQuorvel1::Position& fix,
                   float cogDeg, bool fixValid, const OwnShipPredictionArray& prediction)
{
    float cog = cogDeg;  // brought down here, not in the caller's record
    if (fixValid)
        DrawInBoat(ctx, config, screenHeight, fix, cog);
    else
        DrawLastKnownBoat(ctx, config, screenHeight, fix, cog);
    // The range rings and predictions are drawn from the fix whether it is valid or not.
    DrawBoatVector(ctx, config, fix);
    DrawinFuturePos(ctx, config, fix, prediction);
}

void DrawBoatVector(PaintContext& ctx, const ConfigRecord& config, const CMQuorvel1::Position& where)
{
    const float lat = static_cast<float>(where.lat);
    const float lon = static_cast<float>(where.lon);
    // Rings are drawn only when the vessel is inside the chart and ShowRangeRings is on. A
    // non-finite range skips only that ring.
    if (!insideChart(ctx.view.chart, lat, lon) || !config.ShowRangeRings)
        return;
    const struct {
        float rangeNm;
        uint32_t colour;
    } rings[] = {{config.HorizonRange, kRed}, {config.VhfRange, kBlack}, {config.RadarRange, kBlue}};
    const QPoint at = screen(ctx, lat, lon);
    for (const auto& ring : rings) {
        if (!std::isfinite(ring.rangeNm))
            continue;
        // The radius is the ring's range due north of the vessel, on the
        // screen.
        const LatLonPoint north = CMQuorvel1::OffsetPosition({lat, lon}, {0.0, ring.rangeNm}).ToLatLonPoint();
        // Only the vertical screen distance is used, so the ring is a circle even if the chart's
        // east-west scale differs.
        const int r = std::abs(screen(ctx, north.Lat, north.Lon).y() - at.y());
        circle(ctx.dc, at, r, 1, ring.colour);
    }
}

void DrawinFuturePos(PaintContext& ctx, const ConfigRecord& config, const CMQuorvel1::Position& fix,
                     const OwnShipPredictionArray& prediction)
{
    // A latitude of exactly 0 counts as no fix, and no predictions are drawn.
    if (fix.lat == 0.0 || !config.BoatAheadTidePlot)
        return;
    QPoint previous = screen(ctx, static_cast<float>(fix.lat), static_cast<float>(fix.lon));
    // Entry 0 is skipped; the first segment runs from the fix to entry 1.
    for (int i = 1; i < kOwnShipPredictionCount; ++i) {
        const PositionFix& f = prediction[static_cast<size_t>(i)];
        if (f.Pos.lat == 0.0)
            return;  // the first empty entry ends the predictions
        const QPoint p = ctx.view.PositionToScreen(f.Pos);
        // A segment is skipped when the previous point has x 0 and either its y or one of the new
        // point's coordinates is 0. The new point still becomes the start of the next segment.
        if (!(previous.x() == 0 && (previous.y() == 0 || p.x() == 0 || p.y() == 0))) {
            PolyDeclares::SelectSolidPen(ctx.dc, penWidth(config.TrackLineWidth),
                                         static_cast<uint32_t>(config.CogColour));
            line(ctx.dc, previous, p);
            PolyDeclares::RestorePen(ctx.dc);
            circle(ctx.dc, p, kPredictionRadius, penWidth(config.TrackLineWidth),
                   static_cast<uint32_t>(config.CogColour));
        }
        previous = p;
    }
}

void DrawCursor(PaintContext& ctx, const ConfigRecord& config)
{
    const int cx = config.CursorX, cy = config.CursorY;
    const int w = ctx.view.W, h = ctx.view.H;
    PolyDeclares::SelectDashedPen(ctx.dc, 1, kRed);
    // The four dashed arms run from the view's edges to kCursorGap pixels from the cursor, leaving
    // a 20-pixel gap around it.
    line(ctx.dc, {cx, 0}, {cx, cy - kCursorGap});
    line(ctx.dc, {cx, cy + kCursorGap}, {cx, h});
    line(ctx.dc, {0, cy}, {cx - kCursorGap, cy});
    line(ctx.dc, {cx + kCursorGap, cy}, {w, cy});
    PolyDeclares::RestorePen(ctx.dc);
    ctx.dc.setBrush(Qt::NoBrush);
    PolyDeclares::SelectSolidPen(ctx.dc, 2, kRed);
    const int s = kCursorSquare;
    // The fifth point repeats the first so that drawPolyline closes the 30-pixel square.
    const QPoint square[] = {{cx - s, cy - s}, {cx + s, cy - s}, {cx + s, cy + s}, {cx - s, cy + s}, {cx - s, cy - s}};
    ctx.dc.drawPolyline(square, 5);
    PolyDeclares::RestorePen(ctx.dc);
}

void DrawCircle(PaintContext& ctx, const CMQuorvel1::Position& where, int r, uint32_t colour)
{
    const float lat = static_cast<float>(where.lat);
    const float lon = static_cast<float>(where.lon);
    circle(ctx.dc, screen(ctx, lat, lon), r, 1, colour);
}

void DrawDividers(PaintContext& ctx, const ConfigRecord& config, const ChartViewState& chartView, int r)
{
    drawDividers(ctx, config, chartView.DividersZero.ToLatLonPoint(), chartView.DividersEnd.ToLatLonPoint(),
                 chartView.DividersRange, chartView.DividersBearing, r);
}

void DrawDividersLayer(PaintContext& ctx, const ConfigRecord& config, const ChartViewState& chartView)
{
    const LatLonPoint zeroAt = chartView.DividersZero.ToLatLonPoint();
    const int u = ctx.u;
    const QPoint zero = screen(ctx, zeroAt.Lat, zeroAt.Lon);
    DrawCircle(ctx, zeroAt, u, kRed);
    // The reference label is written half a circle radius above the zero point.
    ChartOverlays::WriteLabel(ctx, QStringLiteral("Divider Ref."), zero - QPoint(0, px(u / 2.0)), config.TextSize,
                              static_cast<uint32_t>(config.TextColour), ChartOverlays::LabelRule::Always);
    // An end latitude of exactly 0 counts as no end placed, and only the reference mark is drawn.
    if (chartView.DividersEnd.lat == 0.0f)
        return;
    // With touch input the moving end is the cursor; measured to the end
    // as it is drawn.
    const LatLonPoint end = movingEnd(config, chartView, ctx.view);
    const CMQuorvel1::RangeAndBearing rb = CMQuorvel1::RangeBearing(zeroAt, end);
    // With a mouse, the red line, read-out and end circles of drawDividers are used. With touch, a
    // black line runs to the cursor and the label is offset 5 pixels right and down.
    if (config.MouseAttached) {
        drawDividers(ctx, config, zeroAt, end, rb.rangeNm, rb.bearingTrueDeg, u);
        return;
    }
    const QPoint endOnScreen = screen(ctx, end.Lat, end.Lon);
    PolyDeclares::SelectSolidPen(ctx.dc, 1, kBlack);
    line(ctx.dc, zero, endOnScreen);
    PolyDeclares::RestorePen(ctx.dc);
    DrawCircle(ctx, zeroAt, u, kRed);
    ChartOverlays::WriteLabel(ctx, DividersText(rb.rangeNm, rb.bearingTrueDeg), endOnScreen + QPoint(5, 5),
                              config.TextSize, kBlack, ChartOverlays::LabelRule::Always);
}

void FollowDividers(const ConfigRecord& config, ChartViewState& chartView, const ChartOverlays::ViewGeometry& view)
{
    // The end is moved only while overlays are shown, dividers mode is on, and both the zero point
    // and the end have a non-zero latitude.
    if (!chartView.OverlaysOn || !(chartView.DividersZero.lat != 0.0f && chartView.DividersMode) ||
        chartView.DividersEnd.lat == 0.0f)
        return;
    const LatLonPoint end = movingEnd(config, chartView, view);
    chartView.DividersEnd = end;
    // Range and bearing are stored with the new end, so DrawDividers shows values that match the
    // line it draws.
    const CMQuorvel1::RangeAndBearing rb = CMQuorvel1::RangeBearing(chartView.DividersZero, chartView.DividersEnd);
    chartView.DividersRange = rb.rangeNm;
    chartView.DividersBearing = rb.bearingTrueDeg;
}

void InstallVesselLayers(ChartOverlays::ChartMap& map, const ConfigRecord& config, const ChartViewState& chartView)
{
    using ChartOverlays::LayerId;
    // The drawers keep references to config and chartView, so both must outlive the map's use of
    // these layers.
    map.SetLayerDrawer(LayerId::Cursor, [&config](PaintContext& ctx) { DrawCursor(ctx, config); });
    map.SetLayerDrawer(LayerId::Dividers, [&config, &chartView](PaintContext& ctx) {
        DrawDividersLayer(ctx, config, chartView);
    });
}

}  // namespace VesselLayers
