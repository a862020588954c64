#pragma once
// The hazard area over the chart: the polygon closed, its outline in the
// boat's line width and colour, hatched across in the hazard colour while
// HazardFill is set. Drawn while the polygon has a point.
#include "charts/overlay_pipeline.h"
#include "core/config.h"
#include "core/hazard_point.h"

#include <QVector>

class WaypointsState;

namespace HazardLayer {

void DrawInHazards(ChartOverlays::PaintContext& ctx, const QVector<HazardPoint>& polygon, const ConfigRecord& config);

// Installs the drawer into `map`: it draws the polygon `waypoints` holds at each paint
// (both outlive the drawer).
void InstallHazardLayer(ChartOverlays::ChartMap& map, const WaypointsState& waypoints, const ConfigRecord& config);

}  // namespace HazardLayer
