#pragma once
// Wind on the chart: barbs of the hand-entered wind on a half-degree grid,
// or of the wind data file for the three-hour slot of the selected time;
// and the wind symbol at a route point. Draws on any QPainter.
#include "charts/overlay_pipeline.h"
#include "core/moment.h"
#include "core/navigation.h"
#include "core/settings_state.h"

#include <QFont>
#include <QPainter>
#include <QPointF>

class SeaAreaState;
class SelectedTimeState;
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
void DrawBarb(QPainter& dc, const BarbStyle& style, QPointF at, float speedKn, float fromDeg,
              ChartOverlays::LabelSpace* labels = nullptr);
// The pixels the barb of DrawBarb covers (not its label).
QRect BarbBox(const BarbStyle& style, QPointF at, float speedKn, float fromDeg);

// The two grid layers: the hand-entered wind of `settings`' wind settings,
// and the forecast `wind` at the selected time `selected` (only the records
// of that time are decoded). The forecast's times are UTC, the selected
// time is on the area's clock, `clockHoursFromUT` hours from UT.
// Their labels take their places in the repaint's label space.
void DrawManualWind(ChartOverlays::PaintContext& ctx, const SettingsState& settings);
void DrawGribWind(ChartOverlays::PaintContext& ctx, const SettingsState& settings, const Weather::WindData& wind,
                  const Moment& selected, double clockHoursFromUT);

// The wind symbol at a route point: a feathered blue arrow 2L long through
// `at` along the wind from `fromDeg`, and the red no-go sector of
// `closestSailingAngleDeg` (Config.ClosestSailingAngle) either side of the
// wind. The route layer calls it for each point while
// Config.ShowWindOverRoute is set.
void DrawInWind(QPainter& dc, QPointF at, float fromDeg, double lengthL, float closestSailingAngleDeg);
// The same at a position of the current chart, L = ScreenHeight / 16, with
// `settings`' closest sailing angle.
void DrawInWind(ChartOverlays::PaintContext& ctx, const SettingsState& settings, const CMQuorvel1::Position& at,
                float fromDeg);

// Installs the Wind layer's drawer in the paint pipeline, and what it marks
// in the label space before the layers draw (its barbs); it draws from
// `settings`, the forecast `wind` holds at the selected time of `time` on
// the clock of `area`; all four outlive the drawer.
void InstallWindLayer(const SettingsState& settings, const SelectedTimeState& time, const SeaAreaState& area,
                      const WindState& wind);

}  // namespace WindLayer
