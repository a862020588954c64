/*
 * Ties the streams engine to the program's state. The tidal-stream owner holds the loaded area,
 * its reference-port tide source and a stream field built on that source. The tide source and
 * field are rebuilt together on demand whenever the summer-time setting changes. The selected-time
 * results carry a stamp of area generation, moment and summer time, so that recomputing can be
 * skipped while all three still match. Chart layers are registered as closures that share label
 * and arrow caches between their marking and drawing passes. The route wrappers lend the route's
 * CogPoints to the calculation lists for the length of one engine call.
 */
#include "streams/program_streams.h"

#include "charts/sea_area_state.h"
#include "charts/chart_calibration.h"
#include "charts/overlay_pipeline.h"
#include "core/route_records.h"
#include "platform/program_folder.h"
#include "streams/tidal_model.h"

#include "platform/messages.h"
#include "streams/stream_report.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <memory>

namespace Streams {
namespace {

// The reference-port file of the program folder.
QString RefPortsPath()
{
    // Used both when the program's tides are rebuilt and when an area copy is made, so the two
    // always read the same file.
    return QDir(Platform::ProgramFolder()).filePath(QStringLiteral("Refports.hc"));
}

void Rebuild(TidalModelState& model, bool summerTime)
{
    AreaTides& p = model.Tides;
    // The field, built on *p.tides, is released before the tide source is replaced, so it is never
    // left pointing at a destroyed source.
    p.field.reset();
    // This flag is what ProgramTides compares against the configuration to decide whether a
    // rebuild is needed.
    p.tidesSummerTime = summerTime;
    p.tides = std::make_unique<RefPortTideSource>(RefPortsPath(), model.Area.RefPorts(), summerTime);
    p.field = std::make_unique<StreamField>(model.Area.Diamonds(), *p.tides);
}

// The results are current only while all three parts of the stamp written by
// ComputeSelectedStreams still match: the area's generation (bumped by Load), the selected moment
// and the summer-time flag.
bool ResultsCurrent(const TidalModelState& model, const ConfigRecord& config, const Moment& selected)
{
    const AreaTides& p = model.Tides;
    return p.computedGeneration == model.Area.Generation() &&
           p.computedFor == selected &&
           p.computedSummerTime == config.SummerTime;
}

// Packs the paint context's pixel size, visible lat/lon extent and chart calibration into the
// layer's view. The returned view must not outlive ctx, because toWindow and labels refer into it.
StreamLayerView LayerView(const ChartOverlays::PaintContext& ctx)
{
    StreamLayerView v;
    v.widthPx = ctx.view.W;
    v.heightPx = ctx.view.H;
    const ChartOverlays::ViewExtent extent = ChartOverlays::ViewExtentOf(ctx.view);
    v.southLat = extent.bottomLat;
    v.northLat = extent.topLat;
    v.westLon = extent.leftLon;
    v.eastLon = extent.rightLon;
    const GeoTiffChartDeclares::ChartCalibration& c = ctx.view.chart;
    v.chartLowerLat = c.LowerLat;
    v.chartUpperLat = c.UpperLat;
    v.chartLeftLon = c.LeftLon;
    v.chartRightLon = c.rightLon;
    const ChartOverlays::ViewGeometry& geometry = ctx.view;
    // geometry is captured by reference, not copied, so every conversion uses the live view of
    // this repaint.
    v.toWindow = [&geometry](const CMQuorvel1::Position& at) {
        return QPointF(geometry.PositionToScreen(at));
    };
    v.labels = &ctx.labels;
    return v;
}

}  // namespace

// The low byte is red, the next green and the third blue; the top byte is ignored. For example,
// 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
QColor ColourFromConfig(int32_t bgr)
{
    const uint32_t v = static_cast<uint32_t>(bgr);
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

// Only the interval and the error circle come from the configuration; maxSteps keeps the default
// from PassageSettings.
GeoTiffChartDeclares::PassageSettings PassageSettingsFromConfig(const ConfigRecord& config)
{
    GeoTiffChartDeclares::PassageSettings s;
    s.calcIntervalMin = config.CalcInterval;
    s.errorCircleNm = config.ErrorCircle;
    return s;
}

StreamLayerSettings LayerSettingsFromConfig(const ConfigRecord& config)
{
    StreamLayerSettings s;
    s.useTides = config.UseTides;
    s.showStreams = config.ShowStreams;
    s.streamAsShape = config.StreamAsShape;
    s.streamLength = config.StreamLength;
    s.streamFilled = config.StreamFilled;
    s.streamLineWidth = config.StreamLineWidth;
    s.streamColour = ColourFromConfig(config.StreamColour);
    // The harmonic model's arrow colour is derived from the diamonds' stream colour, not read from
    // the configuration.
    s.modelColour = ModelStreamColour(s.streamColour);
    s.streamFontSize = config.StreamFontSize;
    s.streamFontColour = ColourFromConfig(config.StreamFontColour);
    s.textColour = ColourFromConfig(config.TextColour);
    s.hideStreamId = config.HideStreamId;
    return s;
}

void LoadAreaDiamonds(TidalModelState& model, const QVector<Diamond>& diamonds, const ConfigRecord& config)
{
    // Load changes the area's generation, which makes ResultsCurrent false until the next compute.
    model.Area.Load(diamonds);
    // The tides are always rebuilt here, so the source is prepared for the new area's reference
    // ports rather than the old one's.
    Rebuild(model, config.SummerTime);
}

RefPortTideSource& ProgramTides(TidalModelState& model, const ConfigRecord& config)
{
    // When the summer-time setting is unchanged, the existing source is reused, keeping the days
    // it has already predicted.
    if (!model.Tides.tides || model.Tides.tidesSummerTime != config.SummerTime)
        Rebuild(model, config.SummerTime);
    return *model.Tides.tides;
}

StreamField& ProgramStreamField(TidalModelState& model, const ConfigRecord& config)
{
    // Called only for its side effect of making sure the field exists and matches the summer-time
    // setting; Rebuild replaces the field and the tides together.
    ProgramTides(model, config);
    return *model.Tides.field;
}

void ComputeSelectedStreams(TidalModelState& model, const ConfigRecord& config, const Moment& selected)
{
    // The stamp is written only after Compute returns, so a stamp never describes results that
    // were not produced.
    model.Area.Compute(ProgramTides(model, config), selected);
    AreaTides& p = model.Tides;
    p.computedGeneration = model.Area.Generation();
    p.computedFor = selected;
    p.computedSummerTime = config.SummerTime;
}

AreaStreamsCopy CopyProgramArea(TidalModelState& model, const ConfigRecord& config)
{
    AreaStreamsCopy a;
    a.diamonds = model.Area.Diamonds();
    a.refPorts = model.Area.RefPorts();
    a.refPortsPath = RefPortsPath();
    a.summerTime = config.SummerTime;
    // emplace copies the program's source, together with the days it has already predicted, into
    // the optional; the program keeps its own source untouched.
    a.tides.emplace(ProgramTides(model, config));
    return a;
}

// The members are initialised in declared order: tides_ reads area_, and field_ reads
// area_.diamonds and *tides_. Destruction runs in reverse, so field_ goes before the tides it was
// built on. When the copy carries tides they are moved out of it; otherwise a fresh source is
// built from the stored path, ports and summer-time flag.
OwnAreaStreams::OwnAreaStreams(AreaStreamsCopy area)
    : area_(std::move(area)),
      tides_(area_.tides ? std::make_unique<RefPortTideSource>(std::move(*area_.tides))
                         : std::make_unique<RefPortTideSource>(area_.refPortsPath, area_.refPorts, area_.summerTime)),
      field_(std::make_unique<StreamField>(area_.diamonds, *tides_))
{
}

void InstallStreamLayers(ChartOverlays::ChartMap& map, TidalModelState& model, const ConfigRecord& config)
{
    // Both layers' arrows are marked before any label of the repaint is
    // placed (the route's names come first, the diamonds' labels before the
    // model's): the diamonds' layer marks them for both, as the model's
    // layer has the same switch and is drawn only with it.
    // Each layer keeps its label texts and its arrows' places between its
    // marking and its drawing, and from one repaint to the next.
    const auto diamondKept = std::make_shared<StreamLayerCache>();
    // Held by shared_ptr and captured by value, so each cache lives as long as the closures that
    // use it and persists from one repaint to the next.
    const auto modelKept = std::make_shared<StreamLayerCache>();
    map.SetLayerReserve(ChartOverlays::LayerId::TidalStreams,
                                   [&model, &config, diamondKept, modelKept](ChartOverlays::PaintContext& ctx) {
                                       const StreamLayerSettings style = LayerSettingsFromConfig(config);
                                       if (!style.LayersOn())
                                           return;
                                       StreamLayerView view = LayerView(ctx);
                                       // The model's arrows are reserved before the diamonds'
                                       // arrows, and only while a harmonic model is loaded.
                                       if (model.HarmonicModelLoaded) {
                                           view.cache = modelKept.get();
                                           BlockHarmonicArrows(model.ModelStreams, view, style);
                                       }
                                       view.cache = diamondKept.get();
                                       BlockStreamArrows(model.Area.Results(), view, style);
                                   });
    map.SetLayerDrawer(ChartOverlays::LayerId::TidalStreams,
                                  [&model, &config, diamondKept](ChartOverlays::PaintContext& ctx) {
                                      const StreamLayerSettings style = LayerSettingsFromConfig(config);
                                      if (!style.LayersOn())
                                          return;
                                      PaintingReports painting;
                                      StreamLayerView view = LayerView(ctx);
                                      // The arrows were already reserved in the marking pass, so
                                      // drawing does not reserve them again.
                                      view.arrowsBlocked = true;
                                      view.cache = diamondKept.get();
                                      DrawStreams(ctx.dc, model.Area.Results(), view, style);
                                  });
    map.SetLayerDrawer(ChartOverlays::LayerId::HarmonicStreams,
                                  [&model, &config, modelKept](ChartOverlays::PaintContext& ctx) {
                                      const StreamLayerSettings style = LayerSettingsFromConfig(config);
                                      if (!style.LayersOn() || !model.HarmonicModelLoaded)
                                          return;
                                      StreamLayerView view = LayerView(ctx);
                                      // Marked by the diamonds' layer, which is shown whenever this one is.
                                      view.arrowsBlocked = true;
                                      view.cache = modelKept.get();
                                      DrawHarmonicStreams(ctx.dc, model.ModelStreams, view, style);
                                  });
}

void KeepStreamsCurrent(TidalModelState& model, const ConfigRecord& config, const Moment& selected)
{
    if (ResultsCurrent(model, config, selected))
        return;
    // The diamonds' streams and the harmonic model's streams are recomputed together, so the two
    // layers always show the same moment.
    ComputeSelectedStreams(model, config, selected);
    if (model.HarmonicModelLoaded)
        TidalModelBits::CalcModelStreams(model, selected);
}

void FollowSelectedTime(TidalModelState& model, const Moment& selected)
{
    // Only the harmonic model is followed here; the diamonds' results are left to
    // ComputeSelectedStreams or KeepStreamsCurrent.
    if (model.HarmonicModelLoaded)
        TidalModelBits::CalcModelStreams(model, selected);
}

void StartStreams(ChartOverlays::ChartMap& map, const SeaAreaState& area, TidalModelState& model,
                  const ConfigRecord& config, const Moment& selected)
{
    // Diamonds are loaded and the tides rebuilt first, so the final compute runs on this area's
    // tides and stamps its generation.
    LoadAreaDiamonds(model, area.Diamonds, config);
    InstallStreamLayers(map, model, config);
    TidalModelBits::LoadAreaHarmonicModel(model, selected, config.StreamArea);
    ComputeSelectedStreams(model, config, selected);
}

bool FindRefPorts(SeaAreaState& area, const QString& areaName)
{
    // The area name is trimmed before being placed in the path TS/<name>.l25.
    const QString path =
        QDir(Platform::ProgramFolder()).filePath(QStringLiteral("TS/") + areaName.trimmed() + QStringLiteral(".l25"));
    if (!QFileInfo::exists(path))
        return false;
    const DiamondCodec::FileContents file = DiamondCodec::ReadFile(path);
    // Both a missing file and an unreadable one return before DiamondRefPorts is touched, so the
    // earlier list stays in place.
    if (!file.ok())
        return false;
    area.DiamondRefPorts = ReadDataBases::DiamondRefPortsOf(file.diamonds);
    area.Announce();
    return true;
}

bool LoadHarmonicStreamModel(TidalModelState& model, const Moment& selected, const QString& areaName)
{
    const QString folder = QDir(Platform::ProgramFolder()).filePath(QStringLiteral("HarmTS"));
    const TidalModelBits::LoadResult r =
        TidalModelBits::LoadTidalModel(model, selected, folder, areaName.trimmed() + QStringLiteral(".l27"));
    // A load error is reported on one channel and refused entries on another; a load that refused
    // some entries still counts as read.
    if (!r.ok())
        Streams::Report(QStringLiteral("streams/model"), r.error);
    else if (!r.refused.isEmpty())
        Streams::Report(QStringLiteral("streams/model/refused"), r.RefusedText(areaName.trimmed() + QStringLiteral(".l27")));
    return r.ok();
}

}  // namespace Streams

namespace GeoTiffChartDeclares {

namespace {

std::optional<DiamondStreamAnswer> DiamondStreamOn(Streams::RefPortTideSource& tides, const QString& refPortsPath,
                                                   bool summerTime, const Diamond& diamond, const Moment& t)
{
    // A diamond that fails DiamondProblem, a port with no tide at t, or a stream with no known
    // direction each give nothing, never a zero stream.
    if (DiamondProblem(diamond))
        return std::nullopt;  // a refused diamond gives no stream
    const int port = Streams::RefPortNumber(diamond);
    std::optional<Streams::PortTideState> tide = tides.At(port, t);
    if (!tide) {
        // A diamond from another file may name a port the area's diamonds do not.
        Streams::RefPortTideSource own(refPortsPath, {port}, summerTime);
        tide = own.At(port, t);
    }
    if (!tide)
        return std::nullopt;
    const std::optional<Streams::DiamondStream> s =
        Streams::KnownDiamondStream(diamond, *tide, Streams::RangeRule::Extrapolate);
    if (!s)
        return std::nullopt;  // an hour without a direction: the stream is unknown
    return DiamondStreamAnswer{s->rateKn, s->setTrueDeg, s->hourFromHW, Streams::DiamondAnswerLabel(diamond)};
}

}  // namespace

std::optional<DiamondStreamAnswer> GetDiamondStreamAtTime(TidalModelState& model, const ConfigRecord& config,
                                                          const Diamond& diamond, const Moment& t)
{
    // Both overloads share DiamondStreamOn, so the program's area and a copied area give the same
    // answer for the same inputs.
    return DiamondStreamOn(Streams::ProgramTides(model, config), Streams::RefPortsPath(), config.SummerTime, diamond,
                           t);
}

std::optional<DiamondStreamAnswer> GetDiamondStreamAtTime(Streams::OwnAreaStreams& area, const Diamond& diamond,
                                                          const Moment& t)
{
    return DiamondStreamOn(area.Tides(), area.Area().refPortsPath, area.Area().summerTime, diamond, t);
}

namespace {

// Swaps the route's CogPoints into its calculation lists for one call.
struct SharedCogPoints {
    explicit SharedCogPoints(RouteState& route) : route_(route) { route_.CogPoints.swap(route_.Lists.CogPoints); }
    ~SharedCogPoints() { route_.CogPoints.swap(route_.Lists.CogPoints); }
    RouteState& route_;
};

// Both of the leg's tracks begin at its start.
void StartTracksAtLeg(RouteLeg& leg)
{
    // Both tracks start at the leg's start converted to a lat/lon point.
    leg.ConstructionTrack[0] = leg.Start.ToLatLonPoint();
    leg.CogTrack[0] = leg.Start.ToLatLonPoint();
}

}  // namespace

LegRequest LegRequestFor(const RouteLeg& leg, const CMQuorvel1::Position& end, const Moment& departure)
{
    LegRequest req;
    req.start = leg.Start;
    // The end is rounded to 32 bits here, matching the stored points the engine's requests are
    // taken from.
    req.end = CMQuorvel1::RoundedTo32(end);
    req.speedKn = leg.Speed;
    req.departure = departure;
    return req;
}

PassageResult CalculateRouteWithStreams(RouteState& route, TidalModelState& model, const ConfigRecord& config,
                                        const LegRequest& leg)
{
    SharedCogPoints shared(route);
    const PassageResult r = CalculateRouteWithStreams(Streams::ProgramStreamField(model, config), leg,
                                                      Streams::PassageSettingsFromConfig(config), route.Lists);
    // The current leg is left untouched when the engine refused the speed or the start and end
    // coincide.
    if (!r.refused && !r.noDistance) {
        route.CurrentLeg.Start = CMQuorvel1::RoundedTo32(leg.start);
        route.CurrentLeg.LastGood = CMQuorvel1::RoundedTo32(leg.end);
        route.CurrentLeg.Speed = leg.speedKn;
        route.CurrentLeg.DestinationReached = r.destinationReached;
    }
    return r;
}

CogResult CalculateCOGWithStreams(RouteState& route, TidalModelState& model, const ConfigRecord& config,
                                  RouteLeg& leg, const Moment& departure, float durationH, float headingTrueDeg,
                                  float& minDistanceNm)
{
    SharedCogPoints shared(route);
    CogRequest req;
    req.start = leg.Start;
    req.ref = leg.LastGood;
    req.speedKn = leg.Speed;
    req.headingTrueDeg = headingTrueDeg;
    req.departure = departure;
    req.durationH = durationH;
    PassageSettings settings = Streams::PassageSettingsFromConfig(config);
    // The leg's track holds entries 0 to 1000.
    settings.maxSteps = std::min(settings.maxSteps, kLegTrackPoints - 1);
    CogResult r =
        CalculateCOGWithStreams(Streams::ProgramStreamField(model, config), req, minDistanceNm, settings, route.Lists);
    // The engine only lowers the value passed in, so across repeated calls the caller's minimum
    // stays the smallest seen.
    minDistanceNm = r.minDistanceNm;
    StartTracksAtLeg(leg);
    // Entry k of the leg's track receives entry k+1 of the result, dropping the result's start.
    // The copy stops at the result's last point or after kLegTrackPoints entries, whichever comes
    // first.
    for (int k = 0; k + 1 < r.cogTrack.size() && k < kLegTrackPoints; ++k)
        leg.CogTrack[k] = r.cogTrack[k + 1];
    leg.TrackCount = static_cast<int16_t>(r.trackCount);
    return r;
}

DiveLegResult CalculateDiveLegWithStreams(RouteState& route, TidalModelState& model, const ConfigRecord& config,
                                          RouteLeg& leg, const Moment& departure)
{
    SharedCogPoints shared(route);
    const LegRequest req = LegRequestFor(leg, leg.LastGood, departure);
    const DiveLegResult r = CalculateDiveLegWithStreams(Streams::ProgramStreamField(model, config), req,
                                                        Streams::PassageSettingsFromConfig(config), route.Lists);
    StartTracksAtLeg(leg);
    // A dive leg records no closest approach, so its track count is reset to 0.
    leg.TrackCount = 0;
    return r;
}

}  // namespace GeoTiffChartDeclares
