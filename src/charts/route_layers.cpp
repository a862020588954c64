#include "charts/route_layers.h"

#include "charts/arrow.h"
#include "charts/chart_calibration.h"
#include "charts/overlay_text.h"
#include "charts/poly_declares.h"
#include "core/config.h"
#include "core/route_records.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace RouteLayers {
namespace {

using ChartOverlays::PaintContext;

constexpr uint32_t kRed = 0x0000FF;   // RGB(255, 0, 0)
constexpr uint32_t kBlue = 0xFF0000;  // RGB(0, 0, 255)
constexpr uint32_t kBlack = 0x000000;
constexpr int kCogMarkerRadius = 6;
constexpr int kTrackEndRadius = 4;

// Strictly inside the chart: a point on an edge is outside.
bool insideChart(const GeoTiffChartDeclares::ChartCalibration& c, float lat, float lon)
{
    return c.LeftLon < lon && lon < c.rightLon && c.LowerLat < lat && lat < c.UpperLat;
}

QPoint screen(const PaintContext& ctx, float lat, float lon) { return ctx.view.PositionToScreen({lat, lon}); }

void circle(QPainter& dc, QPoint c, int r)
{
    dc.setBrush(Qt::NoBrush);
    dc.drawEllipse(QRect(c.x() - r, c.y() - r, 2 * r, 2 * r));
}

void circle(QPainter& dc, QPoint c, int r, int16_t width, uint32_t colour)
{
    PolyDeclares::SelectSolidPen(dc, width, colour);
    circle(dc, c, r);
    PolyDeclares::RestorePen(dc);
}

bool inViewer(const PaintContext& ctx, QPoint p)
{
    return p.x() >= 1 && p.x() < ctx.view.W && p.y() >= 1 && p.y() < ctx.view.H;
}

void segment(PaintContext& ctx, QPoint a, QPoint b, uint32_t colour, int width)
{
    ChartOverlays::DrawArrow(ctx.dc, a.x(), a.y(), b.x(), b.y(), ChartOverlays::kPlainLine, colour, width);
}

void windAt(PaintContext& ctx, const ConfigRecord& config, const WindAtPoint& windAtPoint, const RouteLeg& point)
{
    if (config.ShowWindOverRoute && windAtPoint)
        windAtPoint(ctx, point.Start, point.WindDirection);
}

// A cleared entry of a construction track (every entry of a discarded
// passage is zeroed) is no position: the track ends before it.
bool clearedEntry(const LatLonPoint& p) { return p.Lat == 0.0f && p.Lon == 0.0f; }

// The pixels a route point's circle of radius `r` covers: its pen is 2
// pixels wide.
QRect pointBox(QPoint c, int r) { return QRect(c.x() - r - 1, c.y() - r - 1, 2 * r + 3, 2 * r + 3); }
// A point's name stands a pixel clear of that box.
int nameClearance(int r) { return r + 2; }

int roundedWidth(float w) { return std::isfinite(w) ? static_cast<int>(std::nearbyint(std::clamp(w, -1.0f, 100.0f))) : 1; }

}  // namespace

QString RoutePointLabel(qsizetype index, const QString& name)
{
    // The first point keeps the name it was given (a route imported from
    // text or built from waypoints starts somewhere named); "Start" stands
    // only for a start without one.
    const QString trimmed = name.trimmed();
    if (!trimmed.isEmpty())
        return trimmed;
    return index == 0 ? QStringLiteral("Start") : QStringLiteral("Waypoint %1").arg(index + 1);
}

void DrawRoute(PaintContext& ctx, const RouteState& route, const ConfigRecord& config, const WindAtPoint& windAtPoint)
{
    if (route.Route.isEmpty())
        return;
    const int r = ctx.u;
    const RouteLeg& start = route.Route[0];
    if (insideChart(ctx.view.chart, start.Start.lat, start.Start.lon)) {
        const QPoint p = ctx.view.PositionToScreen(start.Start);
        circle(ctx.dc, p, r, 2, kRed);
        ChartOverlays::WriteLabel(ctx, RoutePointLabel(0, start.StartName), p, config.WaypointTextSize, kBlack,
                                  ChartOverlays::LabelRule::Placed, nameClearance(r), true);
        windAt(ctx, config, windAtPoint, start);
    }
    for (qsizetype i = 1; i < route.Route.size(); ++i) {
        const RouteLeg& point = route.Route[i];
        if (!insideChart(ctx.view.chart, point.Start.lat, point.Start.lon))
            continue;
        const QPoint p = ctx.view.PositionToScreen(point.Start);
        circle(ctx.dc, p, r, 2, kBlue);
        if (inViewer(ctx, p))
            ChartOverlays::WriteLabel(ctx, RoutePointLabel(i, point.StartName), p, config.WaypointTextSize,
                                      kBlack, ChartOverlays::LabelRule::Placed, nameClearance(r), true);
        windAt(ctx, config, windAtPoint, point);
    }
}

void BlockRoutePoints(PaintContext& ctx, const RouteState& route)
{
    for (const RouteLeg& point : route.Route)
        if (insideChart(ctx.view.chart, point.Start.lat, point.Start.lon))
            ctx.labels.Reserve(pointBox(ctx.view.PositionToScreen(point.Start), ctx.u));
}

void DrawRouteConnections(PaintContext& ctx, const RouteState& route)
{
    if (route.Route.size() < 2)
        return;
    PolyDeclares::SelectSolidPen(ctx.dc, 1, kBlack);
    for (const RouteLeg& leg : route.Route) {
        if (leg.LastGood.lat == 0.0f)
            continue;  // no leg starts here
        const QPoint a = ctx.view.PositionToScreen(leg.Start);
        const QPoint b = ctx.view.PositionToScreen(leg.LastGood);
        PolyDeclares::DrawLine(a.x(), a.y(), b.x(), b.y(), ctx.dc);
    }
    PolyDeclares::RestorePen(ctx.dc);
}

void DrawCOG(PaintContext& ctx, const RouteState& route, const ConfigRecord& config,
             const ChartViewState& chartView)
{
    if (route.CogPoints.size() < 3)
        return;
    const auto colour = static_cast<uint32_t>(config.CogColour);
    const int width = roundedWidth(config.TrackLineWidth);
    std::optional<QPoint> previous;
    if (insideChart(ctx.view.chart, route.CogPoints[0].Pos.lat, route.CogPoints[0].Pos.lon))
        previous = ctx.view.PositionToScreen(route.CogPoints[0].Pos);
    for (qsizetype i = 1; i < route.CogPoints.size(); ++i) {
        const CogPoint& c = route.CogPoints[i];
        if (!insideChart(ctx.view.chart, c.Pos.lat, c.Pos.lon))
            continue;  // the line goes on from the last point drawn
        const QPoint p = ctx.view.PositionToScreen(c.Pos);
        if (!previous)
            previous = p;
        if (i % 6 == 0)
            circle(ctx.dc, p, kCogMarkerRadius, 1, colour);
        segment(ctx, *previous, p, colour, width);
        previous = p;
    }
    // The animation's point, wherever it lies, and its arrival time in the
    // type of the route's own labels, kept inside the chart and taken from
    // the stream labels drawn after it.
    const int cogIndex = route.Shown().cogIndex;
    if (cogIndex >= 1 && cogIndex < route.CogPoints.size()) {
        const CogPoint& c = route.CogPoints[cogIndex];
        const QPoint p = ctx.view.PositionToScreen(c.Pos);
        circle(ctx.dc, p, kCogMarkerRadius, 2, kRed);
        ChartOverlays::WriteLabel(ctx, chartView.AnimationText, p + QPoint(6, -6),
                                  config.WaypointTextSize, kBlack, ChartOverlays::LabelRule::InsideChart);
    }
}

void DrawRouteResults(PaintContext& ctx, const RouteState& route, const ChartViewState& chartView)
{
    if (!chartView.ShowVectors || route.Route.size() < 2)
        return;
    PolyDeclares::SelectSolidPen(ctx.dc, 1, kRed);
    for (const RouteLeg& leg : route.Route) {
        if (leg.TrackCount <= 0 || !insideChart(ctx.view.chart, leg.Start.lat, leg.Start.lon))
            continue;
        const LatLonPoint& first = leg.ConstructionTrack[0];
        if (clearedEntry(first))
            continue;
        const int last = std::min<int>(leg.TrackCount, kLegTrackPoints - 1);
        QPoint end = screen(ctx, first.Lat, first.Lon);
        for (int j = 1; j <= last; ++j) {
            const LatLonPoint& t = leg.ConstructionTrack[j];
            if (clearedEntry(t))
                break;
            const QPoint p = screen(ctx, t.Lat, t.Lon);
            segment(ctx, end, p, kRed, 1);
            end = p;
        }
        // The end of the computed track and how far it is from the leg's
        // destination; nothing more when it ends there.
        circle(ctx.dc, end, kTrackEndRadius);
        if (leg.LastGood.lat != 0.0f)
            segment(ctx, end, ctx.view.PositionToScreen(leg.LastGood), kRed, 1);
    }
    PolyDeclares::RestorePen(ctx.dc);
}

void InstallRouteLayers(ChartOverlays::ChartMap& map, const RouteState& route, const ConfigRecord& config,
                        const ChartViewState& chartView, WindAtPoint windAtPoint)
{
    using ChartOverlays::LayerId;
    map.SetLayerDrawer(LayerId::RouteLegs, [&route, &config, windAtPoint = std::move(windAtPoint)](PaintContext& ctx) {
        DrawRoute(ctx, route, config, windAtPoint);
    });
    map.SetLayerReserve(LayerId::RouteLegs, [&route](PaintContext& ctx) { BlockRoutePoints(ctx, route); });
    map.SetLayerDrawer(LayerId::RouteConnections, [&route](PaintContext& ctx) { DrawRouteConnections(ctx, route); });
    map.SetLayerDrawer(LayerId::CourseOverGround, [&route, &config, &chartView](PaintContext& ctx) {
        DrawCOG(ctx, route, config, chartView);
    });
    // The computed tracks belong to a passage along the route, not to a
    // course over ground.
    map.SetLayerDrawer(LayerId::RouteResults, [&route, &chartView](PaintContext& ctx) {
        if (route.Shown().kind == ShownCalculation::Route)
            DrawRouteResults(ctx, route, chartView);
    });
}

}  // namespace RouteLayers
