/*
 * Draws the hazard area over the chart: each point is projected to the screen, the hatched fill is
 * drawn first while HazardFill is set, then the outline in the boat's pen on top.
 * InstallHazardLayer registers a drawer that reads waypoints.HazardPolygon again at every paint.
 */
#include "waypoints/hazard_layer.h"

#include "charts/poly_declares.h"
#include "exchange/waypoints_state.h"

#include <QPainter>
#include <QPolygon>

namespace HazardLayer {

void DrawInHazards(ChartOverlays::PaintContext& ctx, const QVector<HazardPoint>& polygon, const ConfigRecord& config)
{
    if (polygon.isEmpty())
        return;
    QPolygon shape;
    shape.reserve(polygon.size());
    for (const HazardPoint& p : polygon)
        shape << ctx.view.PositionToScreen(p.Pos);
    // The low byte is red, the next green, the third blue: 0x0000FF gives pure red.
    const auto colour = [](int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };
    // Fewer than three points enclose no area, so there is nothing to hatch.
    if (config.HazardFill && shape.size() > 2) {
        // Saved and restored so the empty pen and hatched brush do not reach the outline.
        ctx.dc.save();
        ctx.dc.setPen(Qt::NoPen);
        ctx.dc.setBrush(QBrush(colour(config.HazardColour), Qt::HorPattern));
        ctx.dc.drawPolygon(shape);
        ctx.dc.restore();
    }
    PolyDeclares::SelectSolidPen(ctx.dc, config.BoatLineWidth, static_cast<uint32_t>(config.BoatColour));
    ctx.dc.setBrush(Qt::NoBrush);
    // A polygon of one vertex draws nothing, so a lone point is drawn as a dot.
    if (shape.size() == 1)
        ctx.dc.drawPoint(shape.front());
    else
        ctx.dc.drawPolygon(shape);
    PolyDeclares::RestorePen(ctx.dc);
}

void InstallHazardLayer(ChartOverlays::ChartMap& map, const WaypointsState& waypoints, const ConfigRecord& config)
{
    map.SetLayerDrawer(ChartOverlays::LayerId::Hazards, [&waypoints, &config](ChartOverlays::PaintContext& ctx) {
        DrawInHazards(ctx, waypoints.HazardPolygon, config);
    });
}

}  // namespace HazardLayer
