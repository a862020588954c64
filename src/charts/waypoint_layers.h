#pragma once
// The waypoints of the current waypoint file over the chart, in one of two
// styles chosen by the configuration's WaypointIcons:
// - plain marks: a circle that grows with the zoom, a dot at its centre, the
//   name and description beside it;
// - mark shapes: a small upright buoy-like shape coloured from the
//   waypoint's symbol text ("RED", "YB", "BYB"...), a red circle at the
//   position, the name and description below it.
// Screen coordinates are viewer pixels, x to the right, y down. Colours are
// colour values red + 256 x green + 65536 x blue, as the configuration holds
// them. Nothing here changes the waypoint list.
#include "charts/kept_font.h"
#include "charts/label_prints.h"
#include "charts/overlay_pipeline.h"
#include "charts/symbol_sprites.h"
#include "exchange/waypoints_state.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QStaticText>
#include <QString>
#include <cstdint>
#include <vector>

namespace WaypointLayers {

// What the waypoint layer keeps from one repaint to the next, held by its
// drawer (InstallWaypointLayer's keeps one): the plain marks' circles as
// drawn, copied to every waypoint (ChartOverlays::SymbolSprites, each kept
// with its radius, pen width and colour), the labels' glyphs laid out once
// for each text and font rather than on every repaint, and the labels as
// written with the pixels they were written over (ChartOverlays::
// LabelPrints). Nothing in it can go stale: a text is kept with the font it
// was laid out in, and all of them are dropped when the font changes; a
// print is copied only over the pixels it was written over.
class WaypointLayerCache {
public:
    ChartOverlays::SymbolSprites& Marks() { return marks_; }
    // `text` laid out in `font`.
    const QStaticText& TextOf(const QString& text, const QFont& font);
    ChartOverlays::LabelPrints& Prints() { return prints_; }

private:
    // More texts than a waypoint file shows start the texts afresh.
    static constexpr qsizetype kMaxTexts = 20000;
    ChartOverlays::SymbolSprites marks_;
    ChartOverlays::KeptFont font_;
    QHash<QString, QStaticText> texts_;
    ChartOverlays::LabelPrints prints_;
};

// The plain marks of every waypoint whose screen point lies inside the
// viewer (1 <= x < W, 1 <= y < H). With `kept`, what the layer keeps
// between repaints; without, everything is drawn afresh.
void DrawWaypoints(ChartOverlays::PaintContext& ctx, const ConfigRecord& config, const QVector<GPXWaypoint>& waypoints,
                   WaypointLayerCache* kept = nullptr);
// The mark shapes of every waypoint strictly inside the current chart whose
// screen point lies inside the viewer.
void DrawWaypointShapes(ChartOverlays::PaintContext& ctx, const ConfigRecord& config,
                        const QVector<GPXWaypoint>& waypoints, WaypointLayerCache* kept = nullptr);

// One, two or three colour bands standing on row y with the middle of their
// bottom edge at (x, y), `s` pixels the size unit (6 small, 8 medium, 10
// large); filled when `fill` is not 0; the red position mark drawn between
// the bands. Colours from the top band down.
void DrawWaypointSymbolShapeA(QPainter& dc, int x, int y, uint32_t colour, int16_t fill, int16_t s, int16_t penWidth);
void DrawWaypointSymbolShapeB(QPainter& dc, int x, int y, uint32_t top, uint32_t bottom, int16_t fill, int16_t s,
                              int16_t penWidth);
void DrawWaypointSymbolShapeC(QPainter& dc, int x, int y, uint32_t top, uint32_t middle, uint32_t bottom,
                              int16_t fill, int16_t s, int16_t penWidth);

// The band colours (top first) of a symbol text, compared trimmed and in
// capitals; empty for a text that is not a known code.
std::vector<uint32_t> SymbolColours(const QString& sym);

// Installs the waypoint layer's drawer into `map`: it draws the
// list `waypoints` holds at each paint in the styles of `config` (both
// outlive the drawer).
void InstallWaypointLayer(ChartOverlays::ChartMap& map, const WaypointsState& waypoints, const ConfigRecord& config);

}  // namespace WaypointLayers
