#include "charts/vessel_layers.h"

#include "charts/chart_calibration.h"
#include "charts/overlay_text.h"
#include "charts/poly_declares.h"
#include "core/config.h"
#include "core/navigation.h"
#include "core/number_patterns.h"
#include "core/own_ship_prediction.h"
#include "core/program_state.h"
#include "core/startup.h"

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
constexpr float kDividersMaxRangeNm = 3000.0f;

int px(double v) { return static_cast<int>(std::nearbyint(v)); }

bool insideChart(const GeoTiffChartDeclares::ChartCalibration& c, float lat, float lon)
{
    return c.LeftLon < lon && lon < c.rightLon && c.LowerLat < lat && lat < c.UpperLat;
}

QPoint screen(const PaintContext& ctx, float lat, float lon) { return ctx.view.PositionToScreen(lat, lon); }

void circle(QPainter& dc, QPoint c, int r, int16_t width, uint32_t colour)
{
    PolyDeclares::SelectSolidPen(dc, width, colour);
    dc.setBrush(Qt::NoBrush);
    dc.drawEllipse(QRect(c.x() - r, c.y() - r, 2 * r, 2 * r));
    PolyDeclares::RestorePen(dc);
}

void line(QPainter& dc, QPoint a, QPoint b) { PolyDeclares::DrawLine(a.x(), a.y(), b.x(), b.y(), dc); }

int16_t penWidth(float w)
{
    return std::isfinite(w) ? static_cast<int16_t>(std::nearbyint(std::clamp(w, -1.0f, 100.0f))) : int16_t(1);
}

}  // namespace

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

void DrawInBoat(PaintContext& ctx, float lat, float lon, float& headingDeg)
{
    if (headingDeg >= 360.0f)
        headingDeg -= 360.0f;
    if (!insideChart(ctx.view.chart, lat, lon))
        return;
    const QPoint at = screen(ctx, lat, lon);
    const float heading = headingDeg;
    if (std::isfinite(heading)) {
        // The heading vector, ending inside the chart.
        float length = Config.BoatVectorLength;
        if (std::isfinite(length) && length > 0.0f) {
            GeoTiffChartDeclares::ClipVectorToChart(ctx.view.chart, lat, lon, heading, length);
            const CMQuorvel1::Offsets o = CMQuorvel1::CourseToOffsets(heading, length);
            const LatLonPoint end = CMQuorvel1::OffsetPosition(lat, lon, o.eastNm, o.northNm);
            PolyDeclares::SelectSolidPen(ctx.dc, 1, kBlack);
            line(ctx.dc, at, screen(ctx, end.Lat, end.Lon));
            PolyDeclares::RestorePen(ctx.dc);
        }
        const std::array<QPoint, 6> hull = HullCorners(at, heading, ScreenHeight / 120.0);
        ctx.dc.setBrush(Qt::NoBrush);
        PolyDeclares::SelectSolidPen(ctx.dc, Config.BoatLineWidth, static_cast<uint32_t>(Config.BoatColour));
        ctx.dc.drawPolygon(hull.data(), static_cast<int>(hull.size()));
        PolyDeclares::RestorePen(ctx.dc);
    }
    circle(ctx.dc, at, kCentreMarkRadius, 1, kBlack);
}

void DrawLastKnownBoat(PaintContext& ctx, float lat, float lon, float& headingDeg)
{
    if (headingDeg >= 360.0f)
        headingDeg -= 360.0f;
    if (!insideChart(ctx.view.chart, lat, lon))
        return;
    const QPoint at = screen(ctx, lat, lon);
    // No heading vector: the course is as old as the position. The hull
    // is dashed grey, so that it is never taken for the vessel's present
    // place.
    if (std::isfinite(headingDeg)) {
        const std::array<QPoint, 6> hull = HullCorners(at, headingDeg, ScreenHeight / 120.0);
        ctx.dc.setBrush(Qt::NoBrush);
        PolyDeclares::SelectDashedPen(ctx.dc, 1, kLastKnownGrey);
        ctx.dc.drawPolygon(hull.data(), static_cast<int>(hull.size()));
        PolyDeclares::RestorePen(ctx.dc);
    }
    circle(ctx.dc, at, kCentreMarkRadius, 1, kLastKnownGrey);
    ChartOverlays::WriteLabel(ctx, kLastKnownText, at + QPoint(2 * kCentreMarkRadius, 2 * kCentreMarkRadius),
                              Config.TextSize, kLastKnownGrey, ChartOverlays::LabelRule::Always);
}

void DrawOwnVessel(PaintContext& ctx, const OwnShipPredictionArray& prediction)
{
    if (State.GpsFixValid)
        DrawInBoat(ctx, State.GpsLat, State.GpsLon, State.GpsCog);
    else
        DrawLastKnownBoat(ctx, State.GpsLat, State.GpsLon, State.GpsCog);
    DrawBoatVector(ctx, State.GpsLat, State.GpsLon);
    DrawinFuturePos(ctx, prediction);
}

void DrawBoatVector(PaintContext& ctx, float lat, float lon)
{
    if (!insideChart(ctx.view.chart, lat, lon) || !Config.ShowRangeRings)
        return;
    const struct {
        float rangeNm;
        uint32_t colour;
    } rings[] = {{Config.HorizonRange, kRed}, {Config.VhfRange, kBlack}, {Config.RadarRange, kBlue}};
    const QPoint at = screen(ctx, lat, lon);
    for (const auto& ring : rings) {
        if (!std::isfinite(ring.rangeNm))
            continue;
        // The radius is the ring's range due north of the vessel, on the
        // screen.
        const LatLonPoint north = CMQuorvel1::OffsetPosition(lat, lon, 0.0f, ring.rangeNm);
        const int r = std::abs(screen(ctx, north.Lat, north.Lon).y() - at.y());
        circle(ctx.dc, at, r, 1, ring.colour);
    }
}

void DrawinFuturePos(PaintContext& ctx, const OwnShipPredictionArray& prediction)
{
    if (State.GpsLat == 0.0f || !Config.BoatAheadTidePlot)
        return;
    QPoint previous = screen(ctx, State.GpsLat, State.GpsLon);
    for (int i = 1; i < kOwnShipPredictionCount; ++i) {
        const PositionFix& f = prediction[static_cast<size_t>(i)];
        if (f.Lat == 0.0f)
            return;  // the first empty entry ends the predictions
        const QPoint p = screen(ctx, f.Lat, f.Lon);
        if (!(previous.x() == 0 && (previous.y() == 0 || p.x() == 0 || p.y() == 0))) {
            PolyDeclares::SelectSolidPen(ctx.dc, penWidth(Config.TrackLineWidth),
                                         static_cast<uint32_t>(Config.CogColour));
            line(ctx.dc, previous, p);
            PolyDeclares::RestorePen(ctx.dc);
            circle(ctx.dc, p, kPredictionRadius, penWidth(Config.TrackLineWidth),
                   static_cast<uint32_t>(Config.CogColour));
        }
        previous = p;
    }
}

void DrawCursor(PaintContext& ctx)
{
    const int cx = Config.CursorX, cy = Config.CursorY;
    const int w = ctx.view.W, h = ctx.view.H;
    PolyDeclares::SelectDashedPen(ctx.dc, 1, kRed);
    line(ctx.dc, {cx, 0}, {cx, cy - kCursorGap});
    line(ctx.dc, {cx, cy + kCursorGap}, {cx, h});
    line(ctx.dc, {0, cy}, {cx - kCursorGap, cy});
    line(ctx.dc, {cx + kCursorGap, cy}, {w, cy});
    PolyDeclares::RestorePen(ctx.dc);
    ctx.dc.setBrush(Qt::NoBrush);
    PolyDeclares::SelectSolidPen(ctx.dc, 2, kRed);
    const int s = kCursorSquare;
    const QPoint square[] = {{cx - s, cy - s}, {cx + s, cy - s}, {cx + s, cy + s}, {cx - s, cy + s}, {cx - s, cy - s}};
    ctx.dc.drawPolyline(square, 5);
    PolyDeclares::RestorePen(ctx.dc);
}

void DrawCircle(PaintContext& ctx, float lat, float lon, int r, uint32_t colour)
{
    circle(ctx.dc, screen(ctx, lat, lon), r, 1, colour);
}

void DrawDividers(PaintContext& ctx, int r)
{
    const QPoint end = screen(ctx, State.DividersLat, State.DividersLon);
    const QPoint zero = screen(ctx, State.DividersZeroLat, State.DividersZeroLon);
    PolyDeclares::SelectSolidPen(ctx.dc, 1, kRed);
    line(ctx.dc, end, zero);
    PolyDeclares::RestorePen(ctx.dc);
    if (State.DividersRange > 0.0f && State.DividersRange < kDividersMaxRangeNm)
        ChartOverlays::WriteLabel(ctx, DividersText(State.DividersRange, State.DividersBearing), end,
                                  Config.TextSize, kBlack, ChartOverlays::LabelRule::Always);
    circle(ctx.dc, zero, r, 1, kRed);
    circle(ctx.dc, end, r, 1, kBlue);
}

void DrawDividersLayer(PaintContext& ctx)
{
    const int u = ctx.u;
    const QPoint zero = screen(ctx, State.DividersZeroLat, State.DividersZeroLon);
    DrawCircle(ctx, State.DividersZeroLat, State.DividersZeroLon, u, kRed);
    ChartOverlays::WriteLabel(ctx, QStringLiteral("Divider Ref."), zero - QPoint(0, px(u / 2.0)), Config.TextSize,
                              static_cast<uint32_t>(Config.TextColour), ChartOverlays::LabelRule::Always);
    if (State.DividersLat == 0.0f)
        return;
    if (!Config.MouseAttached) {
        // With touch input the moving end is the cursor.
        const QPoint image = ctx.view.ScreenToImage(QPoint(Config.CursorX, Config.CursorY));
        State.DividersLat = GeoTiffChartDeclares::PixelToLat(ctx.view.chart, image.y());
        State.DividersLon = GeoTiffChartDeclares::PixelToLon(ctx.view.chart, image.x());
    }
    // Measured to the end as it is drawn.
    const CMQuorvel1::RangeAndBearing rb = CMQuorvel1::RangeBearing(State.DividersZeroLat, State.DividersZeroLon,
                                                                    State.DividersLat, State.DividersLon);
    State.DividersRange = rb.rangeNm;
    State.DividersBearing = rb.bearingTrueDeg;
    if (Config.MouseAttached) {
        DrawDividers(ctx, u);
        return;
    }
    const QPoint end = screen(ctx, State.DividersLat, State.DividersLon);
    PolyDeclares::SelectSolidPen(ctx.dc, 1, kBlack);
    line(ctx.dc, zero, end);
    PolyDeclares::RestorePen(ctx.dc);
    DrawCircle(ctx, State.DividersZeroLat, State.DividersZeroLon, u, kRed);
    ChartOverlays::WriteLabel(ctx, DividersText(State.DividersRange, State.DividersBearing), end + QPoint(5, 5),
                              Config.TextSize, kBlack, ChartOverlays::LabelRule::Always);
}

void InstallVesselLayers(const OwnShipPredictionArray& prediction)
{
    using ChartOverlays::LayerId;
    ChartOverlays::SetLayerDrawer(LayerId::Cursor, DrawCursor);
    ChartOverlays::SetLayerDrawer(LayerId::OwnVessel,
                                  [&prediction](PaintContext& ctx) { DrawOwnVessel(ctx, prediction); });
    ChartOverlays::SetLayerDrawer(LayerId::ReplayVessel,
                                  [](PaintContext& ctx) { DrawInBoat(ctx, State.GpsLat, State.GpsLon, State.GpsCog); });
    ChartOverlays::SetLayerDrawer(LayerId::Dividers, DrawDividersLayer);
}

}  // namespace VesselLayers
