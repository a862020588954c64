#pragma once
// The AIS targets over the chart: each target's symbol (class A or B vessel,
// search and rescue aircraft, aid to navigation), its history and predicted
// tracks, the name of an aid and the data lines of a vessel, and the CPA
// alarm: a vessel whose known CPA lies within Config.CpaAlarmRange is drawn
// filled and gets its data lines switched on. What the layer reads of the
// configuration, the GPS switch and the screen height comes from the
// settings handed in.
//
// Screen points are viewer pixels, x to the right, y down. Colours are
// values red + 256 x green + 65536 x blue, as the configuration holds them.
// Texts received over the air are drawn as plain text (QPainter text is
// never rich text).
#include "ais/ais_targets.h"
#include "charts/overlay_pipeline.h"

#include <QPainter>
#include <QPoint>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>

class InstrumentsState;
class SettingsState;

namespace AisLayer {

// Symbol unit of the vessel and aircraft shapes: the screen height (in
// pixels, SettingsState::ScreenHeight) / 150 pixels.
double SymbolUnit(int32_t screenHeight);

// Strictly inside the calibrated edges of `chart`.
bool InsideChart(const GeoTiffChartDeclares::ChartCalibration& chart, const CMQuorvel1::Position& at);

// The hull of a vessel whose stern middle is at `c`: stern, port quarter,
// port shoulder, bow, starboard shoulder, starboard quarter; 2k wide and 4k
// long; coordinates rounded halves to even.
std::array<QPoint, 6> HullPoints(QPoint c, float courseDeg, double k);

// Vessel and aircraft symbols at a position, sized by the screen height
// `screenHeight` (SymbolUnit); nothing outside the chart. In circle mode
// (config.AisAsBoatIcon off) both are a black circle of radius 5.
void DrawInAISBoat(ChartOverlays::PaintContext& ctx, const ConfigRecord& config, int32_t screenHeight, bool filled,
                   uint32_t colour, const CMQuorvel1::Position& at, float courseDeg, float speedKn, bool showVector);
void DrawInAIS_SAR(ChartOverlays::PaintContext& ctx, const ConfigRecord& config, int32_t screenHeight,
                   const CMQuorvel1::Position& at, float courseDeg, float speedKn, bool showVector);

// Aid marks standing on row y with the middle of their foot at (x, y), `size`
// pixels wide: one band 2.5 x size high, two bands (1.5 and 1 size), three
// bands of one size each; each with a red circle of radius 4 at (x, y).
void DrawAidSymbolGeneral(QPainter& dc, int x, int y, uint32_t colour, int fill, int size, int lineWidth);
void DrawAidSymbolTwoBand(QPainter& dc, int x, int y, uint32_t upper, uint32_t lower, int fill, int size,
                          int lineWidth);
void DrawAidSymbolThreeBand(QPainter& dc, int x, int y, uint32_t upper, uint32_t middle, uint32_t lower, int fill,
                            int size, int lineWidth);
void DrawAidSymbolLightVessel(QPainter& dc, int x, int y, uint32_t upper, uint32_t middle, uint32_t lower, int fill,
                              int size, int lineWidth);
// The mark of an aid type (ITU-R M.1371 table): band colours top first;
// empty for type 4 and types outside 0..31 (no mark).
std::vector<uint32_t> AidColours(int aidType);

// Whether a vessel is alarmed: a known CPA from 0 to `config`'s alarm range
// while the GPS is on (`gpsEnabled`).
bool Alarmed(const AIS::AISTarget& t, bool gpsEnabled, const ConfigRecord& config);

// The data lines of a vessel for the label slots of config.AisLabelData, in
// slot order (the slots chosen, whatever was drawn); `nowH` the present time
// of day in decimal hours, `gpsEnabled` whether the GPS is on (the CPA
// lines). Once the vessel's name is known it replaces the MMSI line, unless
// a slot shows the name already.
QStringList LabelLines(const AIS::AISTarget& t, float nowH, bool gpsEnabled, const ConfigRecord& config);

// How far apart the lines of a target's label are drawn: the line spacing
// of the painter's font. The first line is one step below the target, and
// an aid's "(AIS Nav Aid)" one step below its name.
int LabelLineStep(const QPainter& dc);

// What the layer keeps from one repaint to the next: only what one of the
// last two repaints drew (hull images by course, colour and size; label
// line images by text and colour; each labelled target's lines) and the
// screen points of the targets listed.
struct KeptSizes {
    int hullImages = 0;
    int labelLines = 0;
    int labels = 0;
    int targetPoints = 0;
    qsizetype imageBytes = 0;  // of the hull and line images
};

// The images, labels, screen points, pens and buffers the layer keeps from
// one repaint to the next, held by the layer's drawer (or by whoever draws
// the targets over and over); a repaint with a fresh store draws the same
// pixels.
class KeptImages {
public:
    KeptImages();
    ~KeptImages();
    KeptImages(const KeptImages&) = delete;
    KeptImages& operator=(const KeptImages&) = delete;

    KeptSizes Sizes() const;
    // Drops the hull and label images and the screen points (benchmarks of
    // a first repaint).
    void Forget();

private:
    struct Store;
    std::unique_ptr<Store> store_;
    friend void DrawAISTargets(ChartOverlays::PaintContext& ctx, KeptImages& kept, const ConfigRecord& config,
                               int32_t screenHeight, bool gpsEnabled, const AIS::AisTargetList& targets, float nowH);
};

// The layer: every target of `targets` in list order, with the present time
// of day `nowH` (hours and minutes; seconds dropped), in `config`'s
// symbols and labels sized by `screenHeight`, alarmed and ranked by CPA
// while the GPS is on (`gpsEnabled`), keeping its images in `kept`. The
// targets are only read.
void DrawAISTargets(ChartOverlays::PaintContext& ctx, KeptImages& kept, const ConfigRecord& config,
                    int32_t screenHeight, bool gpsEnabled, const AIS::AisTargetList& targets, float nowH);

// Installs into `map` the layer's drawer for the target list of
// `instruments` with `settings`, which both outlive the drawer, and its
// switch: shown while AIS input or a log replay runs and the instruments'
// AisLayerOn.
void InstallAisTargetLayer(ChartOverlays::ChartMap& map, InstrumentsState& instruments, const SettingsState& settings);

}  // namespace AisLayer
