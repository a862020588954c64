#pragma once
// The chart layers drawn from the instruments' owner, installed with the
// switches that read it: the own vessel, the AIS mark, the AIS targets, the
// replayed vessel and the recorded track. The drawers of the vessels, the
// mark and the track are the chart library's (VesselLayers, ChartOverlays),
// handed the fix, the mark and the track's name; the GPS track's layer is
// installed by the instrument loop's runner (Instruments::InstallGpsTrackLayer).
class InstrumentsState;
class SettingsState;
namespace ChartOverlays {
class ChartMap;
}

namespace InstrumentLayers {

// Installs the drawers and switches into `map`; `instruments` and
// `settings` outlive them (Remove takes them away first):
// - own vessel, while OwnVesselShown: the vessel at the fix (as last known
//   while GpsFixValid is false), its range rings and OwnShipPrediction;
// - AIS mark, while AisMarkOn: a red circle at AisMark;
// - AIS targets (AisLayer::InstallAisTargetLayer);
// - replayed vessel, while ReplayActive: the vessel at the fix;
// - recorded track, while ReplayActive or OwnVesselShown: the track file
//   TrackName.
void Install(ChartOverlays::ChartMap& map, InstrumentsState& instruments, const SettingsState& settings);
// Takes the drawers and switches away from `map` (the owner may go before
// the map).
void Remove(ChartOverlays::ChartMap& map);

}  // namespace InstrumentLayers
