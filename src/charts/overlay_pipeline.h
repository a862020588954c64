#pragma once
// The overlays of the chart, drawn after the chart image on every repaint
// into any QPainter (the viewer, a printer, an image in a test).
//
// A chart map (ChartMap) holds the layers in one fixed order, kept in the
// list below. Each layer has its switch (a field of the configuration of
// the settings the repaint is handed, or of the chart view it is handed;
// the instruments' layers read the switch their subsystem installs,
// ChartMap::SetLayerSwitch) and a drawer; a drawer is installed into the
// map by the subsystem that owns the layer (ChartMap::SetLayerDrawer) with
// the owners it reads and the caches it keeps from one repaint to the
// next, and a layer without one draws nothing. A repaint only reads. Each
// drawer runs between a save and a restore of the painter; a drawer that
// throws is caught, the failure is returned to the caller, and the
// following layers still draw. Nothing here shows a message or runs the
// event loop.
//
// Nothing is drawn outside the chart image: the painter is clipped to the
// image as it lies on screen, and labels are placed only where they fit
// inside it, clear of the labels already drawn (LabelSpace).
#include "charts/chart_calibration.h"
#include "charts/label_space.h"
#include "charts/position_grid.h"
#include "core/chart_view_state.h"
#include "core/records.h"
#include "core/settings_state.h"

#include <QDateTime>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class SeaAreaState;

namespace ChartOverlays {

// What the viewer reports for one paint: its size, the part of the image it
// shows and how image pixels map to viewer (screen) pixels.
//
// Two kinds of image coordinates meet here. The viewer's: image pixel
// (c, r) covers [c, c+1) x [r, r+1), and `origin` is the viewer point at
// the screen's top-left corner. The calibration's: pixel k is centred on k
// (a chart's edges lie at -0.5 and width - 0.5). A calibrated point p is
// the viewer's p + 0.5.
//
// Screen points are the screen pixel that holds the point (x to the right,
// y down): a mark drawn on that pixel is within half a screen pixel of its
// position at any zoom.
struct ViewGeometry {
    int W = 0;  // viewer width, screen pixels
    int H = 0;  // viewer height, screen pixels
    QRect visibleArea;  // image pixels: left, top, width, height
    int imageWidth = 0;
    int imageHeight = 0;
    QPointF origin;     // image point at the viewer's top-left corner
    double zoom = 1.0;  // screen pixels per image pixel
    // The calibration of the chart shown and its image columns per degree
    // of longitude: the positions the layers draw go through them.
    GeoTiffChartDeclares::ChartCalibration chart;
    double pixelsPerLonDegree = 0;

    // A calibrated image point (continuous) to continuous screen
    // coordinates, and to the screen pixel that holds it.
    QPointF ImagePointToScreenF(double x, double y) const;
    QPoint ImagePointToScreen(double x, double y) const;
    // The screen pixel of the centre of image pixel (column, row).
    QPoint ImageToScreen(int column, int row) const;
    QPoint ScreenToImage(QPoint screen) const;
    // A position through the chart's calibration to the screen,
    // continuous and as the screen pixel that holds it.
    QPointF PositionToScreenF(const CMQuorvel1::Position& at) const;
    QPoint PositionToScreen(const CMQuorvel1::Position& at) const;
    // The same from the latitude's Mercator ordinate
    // (MathsFunctions::MercatorOrdinate), for a layer that keeps it.
    QPoint MercatorToScreen(double mercator, double lon) const;
    // The part of the viewer that the chart image covers, in screen pixels;
    // empty when no image is shown.
    QRect ImageOnScreen() const;
    // Latitudes and longitudes that hold every position whose screen pixel
    // lies in `screen` (with a little to spare); nothing when the view's
    // scale or calibration cannot say.
    std::optional<PositionBox> PositionsCovering(const QRect& screen) const;
};

// Symbol size unit in screen pixels: 3 x W / 1000, grown as the user zooms
// in (fewer image pixels visible). Rounded halves to even.
int SymbolUnit(const ViewGeometry& view);

// Handed to every layer.
struct PaintContext {
    QPainter& dc;
    const ViewGeometry& view;
    int u = 1;  // symbol unit
    // The labels of this repaint, bounded by the chart image on screen.
    LabelSpace& labels;
};

// The layers, in drawing order.
enum class LayerId {
    RouteLegs,         // route points and their labels
    RouteConnections,  // the legs: a line from each point to its leg's end
    Cursor,            // touch-input cursor
    CursorPanel,       // position read-out of the cursor (draws nothing)
    Waypoints,
    TideStations,
    CourseOverGround,
    OwnVessel,         // own vessel, vector, range rings, predicted positions
    Highlight,         // red circle at the highlighted point
    AisMark,           // red circle at the marked AIS target
    UserSites,
    Wrecks,
    Obstructions,
    ChartBoundaries,
    Hazards,           // the hazard area set in the hazard editor
    TidalStreams,      // streams at the diamonds
    HarmonicStreams,   // streams of the harmonic model (the drawer checks it is loaded)
    Wind,
    AisTargets,
    ReplayVessel,
    GpsTrack,          // the current track and its comments
    TrackFile,         // the recorded track file
    RouteResults,      // course-to-steer vectors of the last calculation
    Dividers,
};

using Drawer = std::function<void(PaintContext&)>;

struct Layer {
    LayerId id;
    QString name;
    std::function<bool(const SettingsState&, const ChartViewState&)> shown;  // the layer's switch
    Drawer draw = {};             // empty until its subsystem installs it
    // Marks the layer's symbols in the repaint's label space (and draws
    // nothing) before any layer draws, so that no label, whichever layer
    // places it, lies over them: the stream arrows, the wind barbs, the
    // route's points. Empty for a layer whose symbols take no room.
    Drawer reserve = {};
};

struct LayerFailure {
    QString layer;
    QString reason;
};

struct PaintResult {
    bool drawn = false;  // false when the overlays are switched off
    std::vector<LayerFailure> failures;
};

// The latitudes and longitudes of the edges of the part of the chart a view
// shows, through the current chart's calibration.
struct ViewExtent {
    float topLat = 0;
    float bottomLat = 0;
    float leftLon = 0;
    float rightLon = 0;
};
ViewExtent ViewExtentOf(const ViewGeometry& view);
// The chart view's visible area becomes that of `view`, while the overlays
// are on; the chart window calls it whenever its view or the chart it shows
// changes, never in a paint.
void StoreViewExtent(ChartViewState& chartView, const ViewGeometry& view);

// The recorded track file as the track layer last read it. The recorder
// appends to the file while it is shown, so the file is read again only
// when its name, size or time of change differs from the last reading.
struct TrackFileReading {
    QString path;
    qint64 size = -1;
    QDateTime modified;
    Records::RecordFileContents contents;
};

// The chart's overlays: the layers in their fixed order, each with its
// switch, its drawer and what it reserves in the label space, and what the
// last paint left (its view, symbol unit and labels). Each drawer keeps its
// own caches, so two maps draw apart from each other: the chart window
// holds one, and a test or a printout may make its own and paint it onto
// any QPainter.
class ChartMap {
public:
    // The layers in drawing order, without drawers; the instruments'
    // layers are off until their subsystem installs their switches.
    ChartMap();
    ChartMap(const ChartMap&) = delete;
    ChartMap& operator=(const ChartMap&) = delete;

    // The layers in drawing order.
    const std::vector<Layer>& Layers() const { return layers_; }
    // Installs (or, with an empty drawer, removes) the drawer of a layer,
    // and with it the caches the old drawer kept.
    void SetLayerDrawer(LayerId id, Drawer draw);
    // Installs the switch of one of the instruments' layers (own vessel, AIS
    // mark, AIS targets, replayed vessel, GPS track, recorded track), which
    // the subsystem that draws it installs with its drawer and reads from
    // the owner it was installed with; such a layer is off until then, and
    // again with an empty switch.
    void SetLayerSwitch(LayerId id, std::function<bool()> shown);
    // Installs (or removes) what a layer marks in the label space before
    // the layers draw.
    void SetLayerReserve(LayerId id, Drawer reserve);

    // One repaint's overlays: stops at once while chartView.OverlaysOn is
    // false; otherwise computes the symbol unit, selects the label font
    // ("Arial", settings.Config.TextSize), lets every shown layer mark its
    // symbols in the label space and then draws every shown layer in order.
    // A repaint changes no record and writes nothing to disk: the chart window
    // stores the visible area when the view settles.
    // While a mouse button is held on the chart (`pressInProgress`) the slower
    // layers that a drag does not move (own vessel, dive sites, wrecks,
    // obstructions, chart boundaries, streams, wind, AIS targets) are left out.
    // A window that repaints over and over hands its `labelMemory`, the room
    // its label bitmaps are worked out in from one repaint to the next.
    PaintResult Paint(QPainter& dc, const ViewGeometry& view, const SettingsState& settings,
                      const ChartViewState& chartView, bool pressInProgress = false,
                      LabelSpaceMemory* labelMemory = nullptr);

    // The geometry and symbol unit of the last paint, for code that runs
    // outside a paint.
    const ViewGeometry& LastView() const { return lastView_; }
    int LastSymbolUnit() const { return lastU_; }
    // The labels placed by the last paint, in placing order.
    const std::vector<PlacedLabel>& LastLabels() const { return lastLabels_; }

private:
    Layer* find(LayerId id);

    std::vector<Layer> layers_;
    ViewGeometry lastView_;
    int lastU_ = 1;
    std::vector<PlacedLabel> lastLabels_;
};

// The layers a repaint leaves out while a button is held.
bool SkippedDuringPress(LayerId id);

// Reports each failing layer once (Platform::ReportOnce), from the event
// loop after the repaint, never inside it.
void ReportFailuresLater(const std::vector<LayerFailure>& failures);

// Installs into `map` the drawer of this library's own layer, the
// highlight; it reads `chartView`, which outlives it.
void InstallChartLayers(ChartMap& map, const ChartViewState& chartView);

// Installs the drawer of the chart boundaries: the outlines of the charts
// of the area's chart table that lie on the chart shown, into `map`. It
// reads `area` and `config`, which outlive it.
void InstallChartBoundaryLayer(ChartMap& map, const SeaAreaState& area, const ConfigRecord& config);

// Drawers of this library's own layers, exposed for tests, and of the AIS
// mark (a red circle at `mark`, inside the viewer only) and the recorded
// track (the records of the track file `trackName` joined in
// config.TrackColour, read again only when the file changed since `kept`
// was last read, and every time without it), which the instruments install.
void DrawChartBoundaries(PaintContext& ctx, const QVector<GeoTiffChartDeclares::ChartCalibration>& chartTable,
                         const ConfigRecord& config);
void DrawHighlight(PaintContext& ctx, const CMQuorvel1::Position& highlight);
void DrawAisMark(PaintContext& ctx, const CMQuorvel1::Position& mark);
void DrawTrackFile(PaintContext& ctx, const QString& trackName, const ConfigRecord& config,
                   TrackFileReading* kept = nullptr);

}  // namespace ChartOverlays
