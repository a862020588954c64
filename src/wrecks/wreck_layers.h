#pragma once
// Four layers of point symbols over the chart: tide-height stations (a grey
// diamond with a T), the user's dive sites (a small triangle, or a circle),
// wrecks (a boat outline heading 060°) and obstructions (a circle). Dive
// sites, wrecks and obstructions carry their names.
//
// A position on the current chart's edge or outside it is skipped; stations
// are also culled by the viewer; wrecks and dive sites are drawn while any
// of their symbol can show, so a symbol at the viewer's edge shows in part. The lists are only read: PortList holds
// only its ports, UserSites only its sites, WreckList only
// the wrecks and obstructions read.
#include "charts/overlay_pipeline.h"
#include "charts/symbol_sprites.h"
#include "charts/user_site.h"
#include "core/navigation.h"
#include "core/config.h"

#include <QFont>
#include <QFontMetrics>
#include <QPoint>
#include <QString>
#include <QVector>
#include <array>
#include <cstdint>
#include <optional>

class SeaAreaState;

namespace WreckLayers {

// Strictly inside the calibrated edges of `chart`.
bool InsideChart(const GeoTiffChartDeclares::ChartCalibration& chart, const CMQuorvel1::Position& at);

// The boat outline of heading `headingDeg` at screen point `at`: P0 the
// middle of the 6-pixel stern, P1 and P5 its ends, P2 and P4 the
// shoulders 6 pixels forward, P3 the bow 12 pixels ahead. Halves to even.
std::array<QPoint, 6> BoatOutline(QPoint at, float headingDeg);

// Whether a wreck's name is written: not when a word of it begins "UNK"
// (UNKNOWN, UNK), whatever is inside other words (BUNKER BARGE).
bool WreckNameShown(const QString& name);

// The station symbol at a screen point: the diamond (x, y - 8), (x + 8, y),
// (x, y + 8), (x - 8, y) filled light grey, outlined black 2 pixels wide,
// and a T from (x - 4, y - 2) to (x + 4, y - 2) and (x, y - 2) to (x, y + 4).
void DrawStationSymbol(QPainter& dc, QPoint at);

// The symbols take their line widths, label size and colours, and whether
// names are written, from `config`.
void DrawInWreck(ChartOverlays::PaintContext& ctx, const ConfigRecord& config, bool fill, uint32_t outlineColour,
                 uint32_t fillColour, const CMQuorvel1::Position& where, float headingDeg, const QString& name);
void DrawInUserSite(ChartOverlays::PaintContext& ctx, const ConfigRecord& config, bool fill, uint32_t outlineColour,
                    uint32_t fillColour, const CMQuorvel1::Position& where, float headingDeg, const QString& name);
void DrawObstructionMark(ChartOverlays::PaintContext& ctx, const ConfigRecord& config,
                         const CMQuorvel1::Position& where, const QString& name);

// With `kept`, the station symbol is drawn once and copied
// (ChartOverlays::SymbolSprites), the sprites kept by the layer's drawer.
void DrawPorts(ChartOverlays::PaintContext& ctx, const SeaAreaState& area, ChartOverlays::SymbolSprites* kept = nullptr);
// The names of a layer share one font: "Arial" at the label height, made
// once and set on the painter only when it holds another (a repaint writes
// a thousand names and more). A layer's drawer keeps it from one repaint
// to the next; without it each repaint makes its own.
struct NameFont {
    int height = -1;
    QFont font;
    std::optional<QFontMetrics> metrics;
    std::array<int, 128> advance{};  // of the printable ASCII characters

    // The width of a name: the sum of its characters' advances for plain
    // ASCII (the names of the wreck lists), measured whole otherwise.
    int width(const QString& text) const
    {
        int w = 0;
        for (QChar c : text) {
            const char16_t u = c.unicode();
            if (u < 32 || u > 126)
                return metrics->horizontalAdvance(text);
            w += advance[u];
        }
        return w;
    }
};

void DrawUserSites(ChartOverlays::PaintContext& ctx, const SeaAreaState& area, const ConfigRecord& config,
                   NameFont* kept = nullptr);
// The wrecks and obstructions of the area's WreckList that can show in the
// view, found through the list's index of positions and drawn in list order.
void DrawWrecks(ChartOverlays::PaintContext& ctx, const SeaAreaState& area, const ConfigRecord& config,
                NameFont* kept = nullptr);
void DrawObstructions(ChartOverlays::PaintContext& ctx, const SeaAreaState& area, const ConfigRecord& config,
                      NameFont* kept = nullptr);

// Installs the four drawers into `map`; the stations, dive sites, wrecks
// and obstructions drawn are those of `area` in the look of `config`, both
// of which outlive the drawers.
void InstallWreckLayers(ChartOverlays::ChartMap& map, const SeaAreaState& area, const ConfigRecord& config);

}  // namespace WreckLayers
