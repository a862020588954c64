/*
 * Implements the repaint path of the chart overlays. ViewGeometry turns calibrated image points
 * and positions into screen pixels and back, and SymbolUnit derives the symbol size from it.
 * ChartMap keeps a fixed list of layers, and subsystems install each layer's switch, drawer and
 * reserve step by LayerId. Paint builds one LabelSpace over the image's screen rectangle, runs
 * every shown layer's reserve step and then every draw step in list order, collects exceptions as
 * LayerFailure entries and keeps the view, unit and placed labels for later queries. The remaining
 * functions paint the highlight and AIS circles, the chart boundary outlines with their names, and
 * a recorded track file that is read again only when it changes.
 */
#include "charts/overlay_pipeline.h"

#include "charts/chart_calibration.h"
#include "charts/poly_declares.h"
#include "charts/sea_area_state.h"
#include "core/angles.h"
#include "core/chart_view_state.h"
#include "core/config.h"
#include "core/records.h"
#include "platform/messages.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFontMetrics>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

namespace ChartOverlays {

namespace {

constexpr uint32_t kRed = 0x0000FF;         // RGB(255, 0, 0)
constexpr uint32_t kGrey = 0x808080;        // RGB(128, 128, 128)
constexpr uint32_t kBlack = 0x000000;
// The fixed record length handed to ReadRecordFile; the track drawer reads floats at offsets 0 and
// 4 of each record and its comment through text(29, 35).
constexpr qsizetype kTrackRecordBytes = 64;

// std::nearbyint under the default rounding mode sends halves to even (2.5 gives 2, 3.5 gives 4);
// a NaN or infinite value gives 0, so no non-finite value is ever cast to int.
int roundEven(double v) { return std::isfinite(v) ? static_cast<int>(std::nearbyint(v)) : 0; }

// The screen pixel that holds a continuous screen coordinate, held inside
// +-2^30 so that a point far off the view never overflows the painter.
int screenPixel(double v)
{
    constexpr double kLimit = 1073741824.0;
    // NaN is tested first because clamping NaN still yields NaN. floor rather than truncation
    // keeps negative coordinates on the pixel that holds them: -0.3 gives pixel -1, not 0.
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::floor(std::clamp(v, -kLimit, kLimit)));
}

// A red circle of radius 2u around a screen point, pen 3 pixels wide.
void redCircle(PaintContext& ctx, QPoint p)
{
    PolyDeclares::SelectSolidPen(ctx.dc, 3, kRed);
    ctx.dc.setBrush(Qt::NoBrush);
    // The bounding box is 4u on a side, so u = 4 gives a 16-pixel circle centred on p.
    const int r = 2 * ctx.u;
    ctx.dc.drawEllipse(QRect(p.x() - r, p.y() - r, 2 * r, 2 * r));
    PolyDeclares::RestorePen(ctx.dc);
}

// The recorded track as last read into `kept`: read again only when its
// name, size or time of change differs from the last reading.
const Records::RecordFileContents& trackFileContents(const QString& path, TrackFileReading& kept)
{
    const QFileInfo info(path);
    // A missing file reads as size -1 with an invalid time, so once it has been read as missing it
    // is not read again until it appears.
    const qint64 size = info.exists() ? info.size() : -1;
    const QDateTime modified = info.lastModified();
    // Any difference replaces the whole contents. An append changes the size even when the change
    // time does not visibly move, so the recorder's new records are picked up.
    if (path != kept.path || size != kept.size || modified != kept.modified) {
        kept.contents = Records::ReadRecordFile(path, kTrackRecordBytes);
        kept.path = path;
        kept.size = size;
        kept.modified = modified;
    }
    return kept.contents;
}

}  // namespace

QPointF ViewGeometry::ImagePointToScreenF(double x, double y) const
{
    // The +0.5 moves the calibration's pixel-centred coordinate into the viewer's [c, c+1)
    // coordinates before the origin is subtracted and the result is scaled. For example, origin
    // (100, 50), zoom 2 and point (110, 60) give (21, 21).
    return QPointF((x + 0.5 - origin.x()) * zoom, (y + 0.5 - origin.y()) * zoom);
}

QPoint ViewGeometry::ImagePointToScreen(double x, double y) const
{
    const QPointF s = ImagePointToScreenF(x, y);
    return QPoint(screenPixel(s.x()), screenPixel(s.y()));
}

// A whole column and row, taken as a calibrated point, land on the centre of the viewer's pixel,
// because calibrated pixel k is centred on k.
QPoint ViewGeometry::ImageToScreen(int column, int row) const { return ImagePointToScreen(column, row); }

QPoint ViewGeometry::ScreenToImage(QPoint s) const
{
    // This is the viewer mapping reversed, with no 0.5 offset, so it answers in viewer pixels.
    // With origin (100, 50) and zoom 2, screen (21, 21) gives floor(110.5, 60.5) = (110, 60).
    return QPoint(static_cast<int>(std::floor(origin.x() + s.x() / zoom)),
                  static_cast<int>(std::floor(origin.y() + s.y() / zoom)));
}

QPointF ViewGeometry::PositionToScreenF(const CMQuorvel1::Position& at) const
{
    return ImagePointToScreenF(GeoTiffChartDeclares::LonToImageX(chart, pixelsPerLonDegree, at.lon),
                               GeoTiffChartDeclares::LatToImageY(chart, at.lat));
}

QPoint ViewGeometry::PositionToScreen(const CMQuorvel1::Position& at) const
{
    const QPointF s = PositionToScreenF(at);
    return QPoint(screenPixel(s.x()), screenPixel(s.y()));
}

QPoint ViewGeometry::MercatorToScreen(double mercator, double lon) const
{
    const QPointF s =
        ImagePointToScreenF(GeoTiffChartDeclares::LonToImageX(chart, pixelsPerLonDegree, lon),
                            GeoTiffChartDeclares::MercatorToImageY(chart, mercator));
    return QPoint(screenPixel(s.x()), screenPixel(s.y()));
}

QRect ViewGeometry::ImageOnScreen() const
{
    // !(zoom > 0) also rejects NaN. The empty rectangle this returns becomes the label space's
    // bounds, so a repaint without an image places no labels.
    if (imageWidth <= 0 || imageHeight <= 0 || !(zoom > 0))
        return {};
    // The image spans viewer points 0 to imageWidth, so on screen it starts at -origin * zoom.
    // toAlignedRect rounds outward to whole pixels, and the intersection keeps the result inside
    // the W x H viewer.
    const QRectF image(-origin.x() * zoom, -origin.y() * zoom, imageWidth * zoom, imageHeight * zoom);
    return image.toAlignedRect().intersected(QRect(0, 0, W, H));
}

std::optional<PositionBox> ViewGeometry::PositionsCovering(const QRect& screen) const
{
    // The inverse of PositionToScreenF: the screen to the calibrated image
    // point, the image column to longitude (linear), the row to the
    // latitude's Mercator ordinate (linear) and so to latitude. One pixel
    // more on every side absorbs the rounding of either way.
    const double ppd = pixelsPerLonDegree;
    const double pixelHeight = chart.PixelHeight, mercatorHeight = chart.MercatorHeight;
    // Every value used as a divisor below, and the Mercator height, must be finite and nonzero, or
    // no box is given.
    if (screen.isEmpty() || !std::isfinite(zoom) || !(zoom > 0) || !std::isfinite(ppd) || ppd == 0 ||
        !std::isfinite(pixelHeight) || pixelHeight == 0 || !std::isfinite(mercatorHeight) || mercatorHeight == 0)
        return std::nullopt;
    // The -0.5 undoes the +0.5 of ImagePointToScreenF, giving calibrated image coordinates.
    auto imageX = [&](double sx) { return sx / zoom + origin.x() - 0.5; };
    auto imageY = [&](double sy) { return sy / zoom + origin.y() - 0.5; };
    auto lon = [&](double x) { return double(chart.LeftLon) + (x - chart.LeftPixels) / ppd; };
    auto lat = [&](double y) {
        // The Mercator ordinate is linear in the row: it is LowerMercator at row UpperPixels +
        // PixelHeight and rises by MercatorHeight / PixelHeight for each row upward. atan(sinh(m))
        // turns the ordinate back into a latitude in radians.
        const double m = double(chart.LowerMercator) + (double(chart.UpperPixels) + pixelHeight - y) * mercatorHeight /
                                                           pixelHeight;
        return Angles::RadToDeg(std::atan(std::sinh(m)));
    };
    // right() is the last pixel column and right() + 1 its far edge, so +2 adds one spare pixel
    // there, as -1 does on the left.
    const double lon1 = lon(imageX(screen.left() - 1.0)), lon2 = lon(imageX(screen.right() + 2.0));
    const double lat1 = lat(imageY(screen.top() - 1.0)), lat2 = lat(imageY(screen.bottom() + 2.0));
    // And about ten metres for the 32-bit positions the lists hold.
    constexpr double kSpareDeg = 1e-4;
    // min and max are needed because rows run southward, so the top edge gives the larger
    // latitude, and the order of the longitudes follows the sign of ppd.
    const PositionBox box{std::min(lat1, lat2) - kSpareDeg, std::max(lat1, lat2) + kSpareDeg,
                          std::min(lon1, lon2) - kSpareDeg, std::max(lon1, lon2) + kSpareDeg};
    // Catches a non-finite result of the conversions even when every input passed the checks
    // above.
    if (!std::isfinite(box.south) || !std::isfinite(box.north) || !std::isfinite(box.west) || !std::isfinite(box.east))
        return std::nullopt;
    return box;
}

int SymbolUnit(const ViewGeometry& view)
{
    // For example, W = 1500 gives u0 = roundEven(4.5) = 4. If half the image's width is visible, u
    // = roundEven(4 / 0.5) = 8.
    const int u0 = roundEven(3.0 * view.W / 1000.0);
    // Without a visible area or an image width there is no zoom ratio, so the unscaled unit is
    // kept.
    if (view.visibleArea.width() <= 0 || view.imageWidth <= 0)
        return u0;
    return roundEven(u0 / (static_cast<double>(view.visibleArea.width()) / view.imageWidth));
}

ChartMap::ChartMap()
{
    using S = const SettingsState&;
    using V = const ChartViewState&;
    auto always = [](S, V) { return true; };
    // The instruments' layers read the switch their subsystem installs
    // with the drawer (SetLayerSwitch); off until then.
    auto off = [](S, V) { return false; };
    // The order of this list is the drawing order, and also the order in which reserve steps run.
    // find matches by id, so a setter called with an id absent here does nothing.
    layers_ = {
        {LayerId::RouteLegs, QStringLiteral("Route"), always, {}},
        {LayerId::RouteConnections, QStringLiteral("Route connections"), always, {}},
        {LayerId::Cursor, QStringLiteral("Cursor"), [](S s, V) { return !s.Config.MouseAttached; }, {}},
        {LayerId::CursorPanel, QStringLiteral("Cursor position"), always, {}},
        {LayerId::Waypoints, QStringLiteral("Waypoints"), [](S s, V) { return s.Config.ShowWaypoints == 1.0f; }, {}},
        {LayerId::TideStations,
         QStringLiteral("Tide-height stations"),
         [](S s, V) { return s.Config.ShowTideHeights; },
         {}},
        {LayerId::CourseOverGround, QStringLiteral("Course over ground"), [](S, V v) { return v.ShowCog; }, {}},
        {LayerId::OwnVessel, QStringLiteral("Own vessel"), off, {}},
        {LayerId::Highlight, QStringLiteral("Highlight"), [](S, V v) { return v.HighlightOn; }, {}},
        {LayerId::AisMark, QStringLiteral("AIS mark"), off, {}},
        {LayerId::UserSites, QStringLiteral("Dive sites"), [](S s, V) { return s.Config.ShowUserWrecksLayer; }, {}},
        {LayerId::Wrecks, QStringLiteral("Wrecks"), [](S s, V) { return s.Config.ShowWrecksLayer; }, {}},
        {LayerId::Obstructions,
         QStringLiteral("Obstructions"),
         [](S s, V) { return s.Config.ShowObstructionsLayer; },
         {}},
        {LayerId::ChartBoundaries,
         QStringLiteral("Chart boundaries"),
         [](S s, V) { return s.Config.ShowChartBoundaries; },
         {}},
        {LayerId::Hazards, QStringLiteral("Hazard area"), always, {}},
        {LayerId::TidalStreams,
         QStringLiteral("Tidal streams"),
         [](S s, V) { return s.Config.ShowStreams == 1.0f; },
         {}},
        {LayerId::HarmonicStreams,
         QStringLiteral("Harmonic streams"),
         [](S s, V) { return s.Config.ShowStreams == 1.0f; },
         {}},
        {LayerId::Wind, QStringLiteral("Wind"), [](S s, V) { return s.Config.ShowWind; }, {}},
        {LayerId::AisTargets, QStringLiteral("AIS targets"), off, {}},
        {LayerId::ReplayVessel, QStringLiteral("Replayed vessel"), off, {}},
        {LayerId::GpsTrack, QStringLiteral("GPS track"), off, {}},
        {LayerId::TrackFile, QStringLiteral("Recorded track"), off, {}},
        // Drawn while the route owner shows a passage along the route
        // (RouteLayers::InstallRouteLayers).
        {LayerId::RouteResults, QStringLiteral("Course to steer"), always, {}},
        {LayerId::Dividers,
         QStringLiteral("Dividers"),
         [](S, V v) { return v.DividersZero.lat != 0.0f && v.DividersMode; },
         {}},
    };
}

Layer* ChartMap::find(LayerId id)
{
    // A linear search is enough for a list of this size; null tells each setter to ignore the
    // call.
    for (Layer& l : layers_)
        if (l.id == id)
            return &l;
    return nullptr;
}

void ChartMap::SetLayerDrawer(LayerId id, Drawer draw)
{
    if (Layer* l = find(id))
        l->draw = std::move(draw);
}

void ChartMap::SetLayerSwitch(LayerId id, std::function<bool()> shown)
{
    Layer* l = find(id);
    if (!l)
        return;
    // The nullary switch is wrapped to fit the two-argument signature. An empty switch is replaced
    // by a constant false rather than stored, so the layer is off again and is never called
    // through an empty function.
    if (shown)
        l->shown = [shown = std::move(shown)](const SettingsState&, const ChartViewState&) { return shown(); };
    else
        l->shown = [](const SettingsState&, const ChartViewState&) { return false; };
}

void ChartMap::SetLayerReserve(LayerId id, Drawer reserve)
{
    if (Layer* l = find(id))
        l->reserve = std::move(reserve);
}

bool SkippedDuringPress(LayerId id)
{
    switch (id) {
    case LayerId::OwnVessel:
    case LayerId::UserSites:
    case LayerId::Wrecks:
    case LayerId::Obstructions:
    case LayerId::ChartBoundaries:
    case LayerId::TidalStreams:
    case LayerId::HarmonicStreams:
    case LayerId::Wind:
    case LayerId::AisTargets:
        return true;
    default:
        return false;
    }
}

ViewExtent ViewExtentOf(const ViewGeometry& view)
{
    const QRect& a = view.visibleArea;
    ViewExtent e;
    // The bottom and right edges use top + height and left + width, the far edges of the last
    // visible row and column, so the extent covers them fully.
    e.topLat = GeoTiffChartDeclares::PixelToLat(view.chart, a.top());
    e.bottomLat = GeoTiffChartDeclares::PixelToLat(view.chart, a.top() + a.height());
    e.leftLon = GeoTiffChartDeclares::PixelToLon(view.chart, a.left());
    e.rightLon = GeoTiffChartDeclares::PixelToLon(view.chart, a.left() + a.width());
    return e;
}

void StoreViewExtent(ChartViewState& chartView, const ViewGeometry& view)
{
    // While the overlays are off, the stored extent keeps its last values.
    if (!chartView.OverlaysOn)
        return;
    const ViewExtent e = ViewExtentOf(view);
    chartView.Visible.TopLat = e.topLat;
    chartView.Visible.BottomLat = e.bottomLat;
    chartView.Visible.LeftLon = e.leftLon;
    chartView.Visible.RightLon = e.rightLon;
}

PaintResult ChartMap::Paint(QPainter& dc, const ViewGeometry& view, const SettingsState& settings,
                            const ChartViewState& chartView, bool pressInProgress, LabelSpaceMemory* labelMemory)
{
    PaintResult result;
    // Returns with drawn false before touching the painter; lastView_, lastU_ and lastLabels_ keep
    // the previous paint's values.
    if (!chartView.OverlaysOn)
        return result;
    result.drawn = true;

    // Every layer draws inside the chart image only: nothing spills onto
    // the viewer's background beyond the chart's edge.
    const QRect image = view.ImageOnScreen();
    // With a null labelMemory the space allocates its own block. The space lives only for this
    // call: only its placed labels outlive it, copied into lastLabels_.
    LabelSpace labels(image, labelMemory);
    PaintContext ctx{dc, view, SymbolUnit(view), labels};
    // Recorded before any layer runs, so they describe this paint even when a layer fails.
    lastView_ = view;
    lastU_ = ctx.u;

    // This save pairs with the restore after both passes, which undoes the clip and the font for
    // the caller.
    dc.save();
    dc.setClipRect(image, Qt::IntersectClip);
    // The label font of the chart window; layers that write labels in "the
    // current font" use it.
    PolyDeclares::SelectNewFont(dc, QStringLiteral("Arial"), static_cast<int16_t>(settings.Config.TextSize));
    // The symbols of every layer shown take their room first, then the
    // layers draw in order; each step of a layer runs between a save and a
    // restore of the painter, and a failing step is reported and skipped.
    const auto run = [&](const Layer& layer, const Drawer& step) {
        // A layer with no drawer skips its reserve step too, because both passes test layer.draw.
        // Layers listed in SkippedDuringPress neither reserve nor draw while a button is held.
        if (!layer.draw || !step || (pressInProgress && SkippedDuringPress(layer.id)))
            return;
        try {
            // The switch is called inside the try, so a switch that throws is reported like a
            // failing drawer.
            if (!layer.shown(settings, chartView))
                return;
            dc.save();
            try {
                // The inner catch restores the painter before rethrowing, so saves and restores
                // stay paired whatever the step left selected. The outer catches then record the
                // failure and the loop moves to the next layer.
                step(ctx);
            } catch (...) {
                dc.restore();
                throw;
            }
            dc.restore();
        } catch (const std::exception& e) {
            result.failures.push_back({layer.name, QString::fromLocal8Bit(e.what())});
        } catch (...) {
            result.failures.push_back({layer.name, QStringLiteral("unknown failure")});
        }
    };
    // All reserve steps finish before any layer draws, so an earlier layer's labels already keep
    // off the symbols of later layers.
    for (const Layer& layer : layers_)
        run(layer, layer.reserve);
    for (const Layer& layer : layers_)
        run(layer, layer.draw);
    dc.restore();
    // Copied before the label space is destroyed at the end of the call.
    lastLabels_ = labels.Placed();
    return result;
}

void ReportFailuresLater(const std::vector<LayerFailure>& failures)
{
    // Without an application instance there is no event loop to post to, so the failures are
    // dropped.
    if (failures.empty() || !QCoreApplication::instance())
        return;
    for (const LayerFailure& f : failures) {
        const QString key = QStringLiteral("overlay:") + f.layer;
        const QString text = QStringLiteral("The chart layer \"%1\" could not be drawn:\n%2").arg(f.layer, f.reason);
        // The zero-delay single shot runs the report from the event loop after the paint has
        // returned. The per-layer key lets ReportOnce show each layer's failure once.
        QTimer::singleShot(0, QCoreApplication::instance(), [key, text] { Platform::ReportOnce(key, text); });
    }
}

void InstallChartLayers(ChartMap& map, const ChartViewState& chartView)
{
    // chartView is captured by reference, so each paint reads the highlight as it is then, not as
    // it was at install.
    map.SetLayerDrawer(LayerId::Highlight, [&chartView](PaintContext& ctx) { DrawHighlight(ctx, chartView.Highlight); });
}

void DrawHighlight(PaintContext& ctx, const CMQuorvel1::Position& highlight)
{
    redCircle(ctx, ctx.view.PositionToScreen(highlight));
}

void DrawAisMark(PaintContext& ctx, const CMQuorvel1::Position& mark)
{
    const QPoint p = ctx.view.PositionToScreen(mark);
    // Drawn only when the mark's pixel lies inside the viewer, from 1 rather than 0 on the left
    // and top edges.
    if (p.x() >= 1 && p.x() < ctx.view.W && p.y() >= 1 && p.y() < ctx.view.H)
        redCircle(ctx, p);
}

void InstallChartBoundaryLayer(ChartMap& map, const SeaAreaState& area, const ConfigRecord& config)
{
    map.SetLayerDrawer(LayerId::ChartBoundaries,
                       [&area, &config](PaintContext& ctx) { DrawChartBoundaries(ctx, area.ChartTable, config); });
}

void DrawChartBoundaries(PaintContext& ctx, const QVector<GeoTiffChartDeclares::ChartCalibration>& chartTable,
                         const ConfigRecord& config)
{
    using namespace GeoTiffChartDeclares;
    const ChartCalibration& shown = ctx.view.chart;
    const double ppd = ctx.view.pixelsPerLonDegree;
    // A neighbouring chart may reach half the current chart's width beyond
    // its left and right calibration lines, but not above the image's top
    // row nor below the current chart's lower calibration row.
    const int h = roundEven((shown.LeftPixels - shown.RightPixels) / 2.0);
    // The font is saved because the name labels select a 16-point font; it is restored after the
    // loop.
    const QFont before = ctx.dc.font();
    if (config.ShowChartName)
        PolyDeclares::SelectNewFont(ctx.dc, QStringLiteral("Arial"), 16);
    const QFontMetrics fm(ctx.dc.font());
    for (const ChartCalibration& c : chartTable) {
        if (c.PixelHeight == 0.0f)
            continue;  // the blank entry of an empty table
        const int x1 = LonToPixel(shown, ppd, c.LeftLon);
        const int y1 = LatToPixel(shown, c.LowerLat);
        const int x2 = LonToPixel(shown, ppd, c.rightLon);
        const int y2 = LatToPixel(shown, c.UpperLat);
        // A chart is skipped when its right edge lies at or beyond RightPixels + |h|, its left
        // edge at or before h, its upper edge above row 0, or its lower edge at or below
        // LowerPixels.
        if (x2 >= shown.RightPixels + std::abs(h) || x1 <= h || y2 < 0 || y1 >= shown.LowerPixels)
            continue;
        // The outline from the continuous calibration, so that it stays on
        // the chart's edges at any zoom.
        const QPoint p1 = ctx.view.PositionToScreen({c.LowerLat, c.LeftLon});
        const QPoint p2 = ctx.view.PositionToScreen({c.UpperLat, c.rightLon});
        ctx.dc.setBrush(Qt::NoBrush);
        PolyDeclares::SelectDashedPen(ctx.dc, 1, kGrey);
        // p1 is the lower-left corner and p2 the upper-right one. The five points run upper left,
        // upper right, lower right, lower left and back to upper left, which closes the outline.
        const QPoint outline[] = {{p1.x(), p2.y()}, {p2.x(), p2.y()}, {p2.x(), p1.y()}, {p1.x(), p1.y()},
                                  {p1.x(), p2.y()}};
        ctx.dc.drawPolyline(outline, 5);
        PolyDeclares::RestorePen(ctx.dc);
        if (config.ShowChartName) {
            // Written only where the whole name fits on the chart, clear of
            // the labels and symbols already there: by the outline's lower
            // left corner, else inside one of its other corners.
            const QString label = (c.chartNumber + QStringLiteral(" - ") + c.chartName).trimmed();
            const int w = fm.horizontalAdvance(label), h = fm.height();
            // Take returns the first candidate that lies inside the image, clear of placed labels
            // and blocked symbols, and marks it taken. When none is free the name is not written.
            const std::optional<QRect> cell = ctx.labels.Take(
                label, {QRect(p1.x() + 5, p1.y() - 15, w, h), QRect(p1.x() + 5, p2.y() + 5, w, h),
                        QRect(p2.x() - 5 - w, p1.y() - 5 - h, w, h), QRect(p2.x() - 5 - w, p2.y() + 5, w, h)});
            if (cell)
                PolyDeclares::DrawText(label, static_cast<int16_t>(cell->x()), static_cast<int16_t>(cell->y()), ctx.dc,
                                       static_cast<uint32_t>(config.StreamFontColour), 0, false);
        }
    }
    ctx.dc.setFont(before);
}

void DrawTrackFile(PaintContext& ctx, const QString& trackName, const ConfigRecord& config, TrackFileReading* kept)
{
    // An empty name draws nothing and leaves kept untouched.
    const QString name = Records::TrimNull(trackName).trimmed();
    if (name.isEmpty())
        return;
    TrackFileReading once;
    // Without kept, a local reading is used, so the file is read again on every paint.
    const Records::RecordFileContents& file = trackFileContents(name, kept ? *kept : once);
    const qsizetype n = file.records.size();
    // A file that fails to read, or holds no records, draws nothing.
    if (!file.ok() || n == 0)
        return;
    struct Point {
        QPoint screen;
        QString comment;
    };
    auto point = [&](qsizetype i) {
        const Records::RecordReader r(file.records[i]);
        // The floats at offsets 0 and 4 form the position in the same order as the Position braces
        // used elsewhere. The comment is the trimmed text of r.text(29, 35).
        return Point{ctx.view.PositionToScreen({r.f32(0), r.f32(4)}), r.text(29, 35).trimmed()};
    };
    auto writeComment = [&](const Point& p) {
        if (p.comment.isEmpty())
            return;
        // A comment is also written up to 19 pixels beyond the left and top edges, so text that
        // starts just off screen still shows its visible part.
        if (p.screen.x() >= -19 && p.screen.x() < ctx.view.W && p.screen.y() >= -19 && p.screen.y() < ctx.view.H)
            PolyDeclares::DrawText(p.comment, static_cast<int16_t>(p.screen.x()), static_cast<int16_t>(p.screen.y()),
                                   ctx.dc, kBlack, 0, false);
    };
    PolyDeclares::SelectSolidPen(ctx.dc, 1, static_cast<uint32_t>(config.TrackColour));
    // The first record writes only its comment, and each later record adds a line from the one
    // before. A single record therefore draws a comment but no line.
    Point previous = point(0);
    writeComment(previous);
    // Every record is joined to the one before it, the last (the vessel's
    // latest position) included.
    for (qsizetype i = 1; i < n; ++i) {
        const Point p = point(i);
        PolyDeclares::DrawLine(previous.screen.x(), previous.screen.y(), p.screen.x(), p.screen.y(), ctx.dc);
        writeComment(p);
        previous = p;
    }
    PolyDeclares::RestorePen(ctx.dc);
}

}  // namespace ChartOverlays
