#pragma once
// The own vessel, the touch cursor and the dividers over the chart:
// - the vessel: its heading vector (cut at the chart's edge), a hollow hull
//   pointing along the heading with the position at the middle of its flat
//   stern, a small centre ring, the horizon, VHF and radar range rings and
//   the predicted positions ahead;
// - the touch cursor: a dashed cross-hair over the viewer with a gap at the
//   cursor and a square round it;
// - the dividers: the zero point ("Divider Ref."), the line to the moving
//   end and the range and bearing read-out, "2.4nm@047°T".
// Positions become screen pixels and are tested strictly inside the chart
// as the route layers do. Screen coordinates are viewer pixels, y down.
#include "charts/overlay_pipeline.h"
#include "core/navigation.h"
#include "core/own_ship_prediction.h"
#include "core/chart_view_state.h"
#include "core/config.h"

#include <QPoint>
#include <QString>
#include <array>
#include <cstdint>

namespace VesselLayers {

// The hull's six corners for a vessel at `at` heading `headingDeg` true,
// `unit` pixels the size unit (2 units wide, 4 long): the middle of the
// stern, its port end, the port shoulder, the bow, the starboard shoulder,
// the starboard end of the stern. Rounded halves to even.
std::array<QPoint, 6> HullCorners(QPoint at, float headingDeg, double unit);

// The dividers' read-out: range "0.0", "nm@", bearing "000", "°T".
QString DividersText(float rangeNm, float bearingDeg);

// The own vessel at a position with a heading, in `config`'s colour, line
// width and heading vector, its hull sized to the screen height
// `screenHeight` (SettingsState::ScreenHeight); a heading of 360 or more is
// brought down by 360 in the caller's variable first. Nothing is drawn for
// a position on or outside the chart's edge.
void DrawInBoat(ChartOverlays::PaintContext& ctx, const ConfigRecord& config, int32_t screenHeight,
                const CMQuorvel1::Position& where, float& headingDeg);
// The own vessel at a position last known, drawn while no fix is valid
// (the port stopped, the fix lapsed, a log's last position before the
// receiver speaks): a dashed grey hull without the heading vector, a grey
// centre ring and the label kLastKnownText beside it.
inline const QString kLastKnownText = QStringLiteral("Last known position");
void DrawLastKnownBoat(ChartOverlays::PaintContext& ctx, const ConfigRecord& config, int32_t screenHeight,
                       const CMQuorvel1::Position& where, float& headingDeg);
// The own-vessel layer: the vessel at the GPS fix `fix` heading `cogDeg` (as
// last known while `fixValid` is false), its range rings and `prediction`.
// A course of 360 or more is drawn brought down.
void DrawOwnVessel(ChartOverlays::PaintContext& ctx, const ConfigRecord& config, int32_t screenHeight,
                   const CMQuorvel1::Position& fix, float cogDeg, bool fixValid,
                   const OwnShipPredictionArray& prediction);
// The range rings round a position, while config.ShowRangeRings is on.
void DrawBoatVector(ChartOverlays::PaintContext& ctx, const ConfigRecord& config, const CMQuorvel1::Position& where);
// The predicted positions of `prediction` (entries 1 to 6, up to the first
// empty one) joined from the present fix `fix`, while config's
// BoatAheadTidePlot is on and there is a fix (a latitude other than 0).
void DrawinFuturePos(ChartOverlays::PaintContext& ctx, const ConfigRecord& config, const CMQuorvel1::Position& fix,
                     const OwnShipPredictionArray& prediction);
// The touch cursor at (config.CursorX, config.CursorY).
void DrawCursor(ChartOverlays::PaintContext& ctx, const ConfigRecord& config);
// A circle of radius r pixels round a position, pen 1 pixel wide; drawn
// wherever the position lies.
void DrawCircle(ChartOverlays::PaintContext& ctx, const CMQuorvel1::Position& where, int r, uint32_t colour);
// The dividers with a mouse: the red line from the moving end to the zero
// point, the read-out at the moving end while 0 < range < 3000 nm, a red
// circle of radius r at the zero point and a blue one at the moving end.
void DrawDividers(ChartOverlays::PaintContext& ctx, const ConfigRecord& config, const ChartViewState& chartView,
                  int r);
// The dividers layer: the zero point, and with a moving end its range and
// bearing and the rest of the dividers. With touch input the moving end is
// the cursor.
void DrawDividersLayer(ChartOverlays::PaintContext& ctx, const ConfigRecord& config,
                       const ChartViewState& chartView);
// While the dividers are shown with a moving end: with touch input the
// moving end (DividersEnd) becomes the cursor's position on `view`, and the
// range and bearing from the zero point (DividersRange, DividersBearing)
// are measured to the end as the layer draws it. The chart window calls it
// whenever the view, the touch cursor or the dividers change, never in a
// paint.
void FollowDividers(const ConfigRecord& config, ChartViewState& chartView, const ChartOverlays::ViewGeometry& view);

// Installs the drawers of the cursor and dividers layers into `map`; they read `config` and the chart view `chartView`, which outlive
// the drawers. The own and replayed vessels' drawers are installed by the
// instruments, whose fix they draw.
void InstallVesselLayers(ChartOverlays::ChartMap& map, const ConfigRecord& config, const ChartViewState& chartView);

}  // namespace VesselLayers
