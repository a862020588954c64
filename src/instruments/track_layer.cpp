/*
 * Draws the own vessel's GPS track and its comments on the chart, and installs that drawing as the
 * chart map's GPS track layer. The drawer stored by InstallGpsTrackLayer calls the two getters at
 * each paint, so it always draws the lists as they are at that moment. The layer's switch reads
 * the running instrument flags each time it is asked. RemoveGpsTrackLayer clears both the drawer
 * and the switch.
 */
#include "instruments/track_layer.h"

#include "ais/instrument_readings.h"
#include "charts/poly_declares.h"
#include "core/config.h"

#include <QPolygon>

namespace Instruments {

namespace {
// The colour of the comment text, the same whatever the track colour is.
constexpr uint32_t kBlack = 0x000000;
constexpr int kCommentCircle = 4;     // pixels
constexpr int kCommentLineStep = 10;  // pixels between a comment's lines
}  // namespace

void DrawGpsTrack(ChartOverlays::PaintContext& ctx, const ConfigRecord& config, const std::vector<TrackPoint>& points,
                  const std::vector<TrackComment>& comments)
{
    // The settings' two switches are on at exactly 1.0.
    if (config.ShowTrackPlot != 1.0f)
        return;
    const bool withComments = config.ShowTrackComments == 1.0f;
    // Returning before a pen is selected means the pen is changed only on paths that restore it at
    // the end.
    if (points.size() < 2 && (comments.empty() || !withComments))
        return;
    PolyDeclares::SelectSolidPen(ctx.dc, 1, static_cast<uint32_t>(config.TrackColour));
    // A single fix draws no line, but its comments still show.
    if (points.size() >= 2) {
        // One polyline: a long passage is one call for the painter, which
        // clips what lies outside the view.
        QPolygon line;
        line.reserve(static_cast<qsizetype>(points.size()));
        for (const TrackPoint& p : points)
            line.append(ctx.view.PositionToScreen(p.Pos));
        ctx.dc.drawPolyline(line);
    }
    for (const TrackComment& c : comments) {
        // withComments does not change inside the loop, so when comments are off this leaves at
        // the first comment.
        if (!withComments)
            break;
        const QPoint s = ctx.view.PositionToScreen(c.Pos);
        // Each comment line sits 10 pixels below the one before it, and an empty line keeps its
        // slot. For example, the third line is drawn 20 pixels below the fix even when the second
        // line is empty.
        for (int i = 0; i < static_cast<int>(c.Lines.size()); ++i)
            if (!c.Lines[static_cast<size_t>(i)].isEmpty())
                PolyDeclares::DrawText(c.Lines[static_cast<size_t>(i)], static_cast<int16_t>(s.x()),
                                       static_cast<int16_t>(s.y() + kCommentLineStep * i), ctx.dc, kBlack, 0, false);
        // With no brush the circle is only an outline in the track pen, so it does not cover the
        // chart.
        ctx.dc.setBrush(Qt::NoBrush);
        ctx.dc.drawEllipse(s, kCommentCircle, kCommentCircle);
    }
    PolyDeclares::RestorePen(ctx.dc);
}

void InstallGpsTrackLayer(ChartOverlays::ChartMap& map, const ConfigRecord& config, const InstrumentReadings& running,
                          std::function<const std::vector<TrackPoint>&()> points,
                          std::function<const std::vector<TrackComment>&()> comments)
{
    // With either getter empty the layer would have nothing to draw, so any earlier drawer and
    // switch are removed instead.
    if (!points || !comments) {
        RemoveGpsTrackLayer(map);
        return;
    }
    // config is captured by reference, so the colour and both switches are read at each paint. The
    // getters are moved into the drawer, which owns them from then on.
    map.SetLayerDrawer(ChartOverlays::LayerId::GpsTrack,
                       [&config, points = std::move(points), comments = std::move(comments)](
                           ChartOverlays::PaintContext& ctx) { DrawGpsTrack(ctx, config, points(), comments()); });
    // The layer is asked for whenever either flag is on; DrawGpsTrack still draws nothing unless
    // ShowTrackPlot is 1.0.
    map.SetLayerSwitch(ChartOverlays::LayerId::GpsTrack,
                       [&running] { return running.TrackPlotOn || running.OwnVesselShown; });
}

void RemoveGpsTrackLayer(ChartOverlays::ChartMap& map)
{
    // Empty functions leave the map with no drawer and no switch for this layer.
    map.SetLayerDrawer(ChartOverlays::LayerId::GpsTrack, {});
    map.SetLayerSwitch(ChartOverlays::LayerId::GpsTrack, {});
}

}  // namespace Instruments
