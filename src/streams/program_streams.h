#pragma once
// The tidal streams of the running program: the loaded area's diamonds,
// their reference-port tides, the streams for the selected time and the
// chart's stream layers, kept in the tidal-stream owner (TidalModelState)
// handed in, on the configuration handed in.
#include "streams/diamond_streams.h"
#include "core/route_state.h"
#include "core/config.h"
#include "streams/passage_engine.h"
#include "streams/ref_port_tide_source.h"
#include "streams/stream_layers.h"
#include "streams/tidal_model.h"

#include <QColor>
#include <cstdint>
#include <memory>
#include <optional>

class SeaAreaState;
namespace ChartOverlays {
class ChartMap;
}

namespace Streams {

// A colour as the configuration holds it (0x00BBGGRR).
QColor ColourFromConfig(int32_t bgr);

GeoTiffChartDeclares::PassageSettings PassageSettingsFromConfig(const ConfigRecord& config);
StreamLayerSettings LayerSettingsFromConfig(const ConfigRecord& config);

// Loads the area's diamonds (from the chart database or a diamond file)
// into `model`: the stream results are sized to them and the reference-port
// tides are prepared afresh (with or without summer time as `config` says).
void LoadAreaDiamonds(TidalModelState& model, const QVector<Diamond>& diamonds, const ConfigRecord& config);

// The reference-port tides of the loaded area ("Refports.hc" of the program
// folder), kept by day in `model`; prepared afresh when `config`'s summer
// time is not the one they were made for.
RefPortTideSource& ProgramTides(TidalModelState& model, const ConfigRecord& config);
// The loaded area's streams for any position and moment.
StreamField& ProgramStreamField(TidalModelState& model, const ConfigRecord& config);

// What the loaded area's streams are made from, copied on the GUI thread: a
// calculation on a worker thread runs on the copy with reference-port tides
// and caches of its own (OwnAreaStreams), while the program's area,
// configuration and selected time move on.
struct AreaStreamsCopy {
    QVector<Diamond> diamonds;
    QVector<int> refPorts;  // the distinct reference-port numbers of the diamonds
    QString refPortsPath;
    bool summerTime = false;
    // The program's reference-port tides as far as they were predicted, so
    // that the copy does not predict the same days again.
    std::optional<RefPortTideSource> tides;
};
AreaStreamsCopy CopyProgramArea(TidalModelState& model, const ConfigRecord& config);

// The streams of a copied area, answering as the program's streams answer.
// Used by one thread at a time (its caches are not shared).
class OwnAreaStreams {
public:
    explicit OwnAreaStreams(AreaStreamsCopy area);
    OwnAreaStreams(const OwnAreaStreams&) = delete;
    OwnAreaStreams& operator=(const OwnAreaStreams&) = delete;

    const AreaStreamsCopy& Area() const { return area_; }
    RefPortTideSource& Tides() { return *tides_; }
    StreamField& Field() { return *field_; }

private:
    AreaStreamsCopy area_;
    std::unique_ptr<RefPortTideSource> tides_;
    std::unique_ptr<StreamField> field_;
};

// Recomputes the streams at the diamonds of `model` for the selected time
// `selected` (with or without summer time as `config` says). Called when the
// selected time changes, and by KeepStreamsCurrent (with the harmonic
// model's streams) when the results are not those of the selected time.
void ComputeSelectedStreams(TidalModelState& model, const ConfigRecord& config, const Moment& selected);

// The harmonic model's streams for the selected time `selected` when the
// area's model is loaded; the owners call it whenever the selected time
// announces a move.
void FollowSelectedTime(TidalModelState& model, const Moment& selected);
// The diamonds' streams computed again when they are not those of the
// selected time `selected`, the loaded area and the summer-time setting, and
// the model's with them: the owners call it whenever the time, the area or
// the settings announce a change, so that the stream layers only read.
void KeepStreamsCurrent(TidalModelState& model, const ConfigRecord& config, const Moment& selected);

// Installs the drawers of the stream layers into `map`; they
// draw the streams of `model` in the styles of `config` (the owners outlive
// the drawers).
void InstallStreamLayers(ChartOverlays::ChartMap& map, TidalModelState& model, const ConfigRecord& config);

// What the chart window's load and its chart change do for the streams:
// takes the diamonds of `area` (read by the chart database reader) into
// `model`, installs the stream layers into `map`, loads the area's harmonic stream
// model when its file exists and computes the streams for the selected
// time `selected`.
void StartStreams(ChartOverlays::ChartMap& map, const SeaAreaState& area, TidalModelState& model,
                  const ConfigRecord& config, const Moment& selected);

// The area's reference-port list (DiamondRefPorts) rebuilt from the area's
// diamond file TS/<area>.l25 of the program folder and announced; a missing
// or unreadable file leaves the list as it was. Returns whether it was
// rebuilt.
bool FindRefPorts(SeaAreaState& area, const QString& areaName);
// Loads HarmTS/<area>.l27 of the program folder into the model without
// switching the harmonic layer on. Returns whether it was read.
bool LoadHarmonicStreamModel(TidalModelState& model, const Moment& selected, const QString& areaName);

}  // namespace Streams

namespace GeoTiffChartDeclares {

// The engine's request for `leg` sailed at its speed from its start to
// `end`, departing at the given moment.
LegRequest LegRequestFor(const RouteLeg& leg, const CMQuorvel1::Position& end, const Moment& departure);

// The passage engine on the loaded area's streams (`model`) with the
// configured interval and error circle: appends to the route's CogPoints
// and stream steps (route.Lists) and sets CurrentLeg's start, end, speed
// and DestinationReached.
PassageResult CalculateRouteWithStreams(RouteState& route, TidalModelState& model, const ConfigRecord& config,
                                        const LegRequest& leg);

// Course over ground of `leg` (start, reference end, speed) on a fixed true
// heading: fills leg.ConstructionTrack[0], leg.CogTrack and leg.TrackCount.
CogResult CalculateCOGWithStreams(RouteState& route, TidalModelState& model, const ConfigRecord& config,
                                  RouteLeg& leg, const Moment& departure, float durationH, float headingTrueDeg,
                                  float& minDistanceNm);

// The stream of one diamond at a moment (the diamond windows): the day's
// range is not held between neaps and springs. Nothing when the diamond's
// reference port has no tide then.
struct DiamondStreamAnswer {
    float rateKn = 0;
    float setTrueDeg = 0;
    int hourFromHW = 0;
    QString diamondLabel;  // "2045, 7"
};
std::optional<DiamondStreamAnswer> GetDiamondStreamAtTime(TidalModelState& model, const ConfigRecord& config,
                                                          const Diamond& diamond, const Moment& t);
// The same answer from a copied area's tides.
std::optional<DiamondStreamAnswer> GetDiamondStreamAtTime(Streams::OwnAreaStreams& area, const Diamond& diamond,
                                                          const Moment& t);

// Dive leg of `leg`: the streams along the straight leg.
DiveLegResult CalculateDiveLegWithStreams(RouteState& route, TidalModelState& model, const ConfigRecord& config,
                                          RouteLeg& leg, const Moment& departure);

}  // namespace GeoTiffChartDeclares
