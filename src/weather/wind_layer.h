#pragma once
// Wind on the chart: barbs of the hand-entered wind on a half-degree grid,
// or of the wind data file for the three-hour slot of the selected time;
// and the wind symbol at a route point. Draws on any QPainter.
#include "charts/overlay_pipeline.h"
#include "charts/route_layers.h"
#include "core/config.h"
#include "core/moment.h"
#include "core/navigation.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPointF>
#include <QStaticText>

class SeaAreaState;
class SelectedTimeState;
class SettingsState;
class WindState;
namespace Weather {
class WindData;
}

namespace WindLayer {

// WMO barbs: a pennant for each 50 knots, a full barb for each 10 left,
// a half barb for 5 more.
struct BarbCounts {
    int pennants = 0;
    int full = 0;
    int half = 0;
    int n() const { return pennants + full + half; }
    bool operator==(const BarbCounts&) const = default;
};
BarbCounts CountBarbs(float speedKn);

// An arrow from `tail` to `head` with its barbs on one side, starting at the
// tail and `spacing` pixels apart; each pennant is a filled triangle
// `spacing` wide. `h` sizes the head and the barbs (a barb is h·√2 long).
void DrawWindArrow(QPainter& dc, QPointF tail, QPointF head, double h, bool drawHead, const BarbCounts& barbs,
                   double spacing, uint32_t colour, int width);
// The pixels that arrow covers, its pen included.
QRect WindArrowBox(QPointF tail, QPointF head, double h, bool drawHead, const BarbCounts& barbs, double spacing,
                   int width);

// The barbs' look from the configuration, taken once per repaint.
struct BarbStyle {
    double length = 0;   // Config.BarbLength, pixels
    double spacing = 0;  // Config.BarbSpacing
    uint32_t colour = 0;
    int width = 1;
    bool labels = false;  // Config.BarbDisplayText
    QFont font;           // "Arial" at Config.WindFontSize
    int ascent = 0;
    int height = 0;       // of a line of the font
    QColor textColour;
};
BarbStyle BarbStyleFromConfig(const ConfigRecord& config);

// One barb arrow for a wind of `speedKn` from `fromDeg` ending at `at`,
// with its label ("15kn @ 220°T") when the style has labels. Without a
// label space the label is written at its own place, its top-left corner
// 5 pixels right of the point and 5 below it (10 above it for a wind from
// 000° to 090°). With one it takes the first free place of its own, round
// the point, round the tail and beside the barb within one line of it, and
// is left out when none is free: it never covers another label or a
// symbol.
// With `laidOut` the labels laid out are kept there for the next repaint
// (the same forecast slot shows the same texts each time).
struct LaidOutLabels {
    QHash<QString, QStaticText> texts;
    QFont font;  // the texts' font: another font starts again
};
void DrawBarb(QPainter& dc, const BarbStyle& style, QPointF at, float speedKn, float fromDeg,
              ChartOverlays::LabelSpace* labels = nullptr, LaidOutLabels* laidOut = nullptr);
// The pixels the barb of DrawBarb covers (not its label).
QRect BarbBox(const BarbStyle& style, QPointF at, float speedKn, float fromDeg);

// The two grid layers in the barbs' look of `config`: the hand-entered wind
// of `windSettings`, and the forecast `wind` at the selected time
// `selected` (only the records of that time are decoded). The forecast's
// times are UTC, the selected time is on the area's clock,
// `clockHoursFromUT` hours from UT.
// Their labels take their places in the repaint's label space, laid out
// through `laidOut` when it is handed (DrawBarb).
void DrawManualWind(ChartOverlays::PaintContext& ctx, const ConfigRecord& config,
                    const WindSettingsRecord& windSettings, LaidOutLabels* laidOut = nullptr);
void DrawGribWind(ChartOverlays::PaintContext& ctx, const ConfigRecord& config, const Weather::WindData& wind,
                  const Moment& selected, double clockHoursFromUT, LaidOutLabels* laidOut = nullptr);

// The wind symbol at a route point: a feathered blue arrow 2L long through
// `at` along the wind from `fromDeg`, and the red no-go sector of
// `closestSailingAngleDeg` (Config.ClosestSailingAngle) either side of the
// wind. The route layer calls it for each point while
// Config.ShowWindOverRoute is set.
void DrawInWind(QPainter& dc, QPointF at, float fromDeg, double lengthL, float closestSailingAngleDeg);
// The same at a position of the current chart, L = screenHeight / 16 (the
// settings' ScreenHeight), with `config`'s closest sailing angle.
void DrawInWind(ChartOverlays::PaintContext& ctx, const ConfigRecord& config, int32_t screenHeight,
                const CMQuorvel1::Position& at, float fromDeg);

// Installs the Wind layer's drawer into `map`, and what it marks in the
// label space before the layers draw (its barbs); it draws from the
// configuration, the wind settings and the screen height of `settings` as
// they stand at each repaint, the forecast `wind` holds at the selected
// time of `time` on the clock of `area`; all four outlive the drawer. The
// one place the wind layer sees the owners themselves.
void InstallWindLayer(ChartOverlays::ChartMap& map, const SettingsState& settings, const SelectedTimeState& time,
                      const SeaAreaState& area, const WindState& wind);

// The wind symbol the route layer draws at each route point (DrawInWind
// with the configuration and screen height of `settings`, which outlives
// it), for RouteLayers::InstallRouteLayers.
RouteLayers::WindAtPoint RoutePointWind(const SettingsState& settings);

}  // namespace WindLayer
