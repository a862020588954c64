/*
 * Registers the chart's instrument layers. Each layer gets a drawer and a switch that decides
 * whether it paints, and all of them read the live InstrumentReadings and settings by reference.
 * Remove clears the same set.
 */
#include "ais/instrument_layers.h"

#include "ais/ais_layer.h"
#include "ais/instruments_state.h"
#include "charts/overlay_pipeline.h"
#include "charts/vessel_layers.h"
#include "core/settings_state.h"

#include <memory>

namespace InstrumentLayers {

namespace {

using ChartOverlays::LayerId;
using ChartOverlays::PaintContext;

// The layers Remove clears, AisTargets included, which AisLayer installs.
constexpr LayerId kLayers[] = {LayerId::OwnVessel, LayerId::AisMark, LayerId::AisTargets, LayerId::ReplayVessel,
                               LayerId::TrackFile};

}  // namespace

void Install(ChartOverlays::ChartMap& map, InstrumentsState& instruments, const SettingsState& settings)
{
    // The lambdas keep references to these records and to settings, so the instruments and
    // settings must outlive the map's layers, or Remove must run first.
    const InstrumentReadings& running = instruments.Running;
    const OwnShipPredictionArray& prediction = instruments.OwnShipPrediction;
    map.SetLayerDrawer(LayerId::OwnVessel, [&running, &prediction, &settings](PaintContext& ctx) {
        VesselLayers::DrawOwnVessel(ctx, settings.Config, settings.ScreenHeight, running.GpsFix, running.GpsCog,
                                    running.GpsFixValid, prediction);
    });
    map.SetLayerSwitch(LayerId::OwnVessel, [&running] { return running.OwnVesselShown; });
    map.SetLayerDrawer(LayerId::AisMark,
                                  [&running](PaintContext& ctx) { ChartOverlays::DrawAisMark(ctx, running.AisMark); });
    map.SetLayerSwitch(LayerId::AisMark, [&running] { return running.AisMarkOn; });
    AisLayer::InstallAisTargetLayer(map, instruments, settings);
    map.SetLayerDrawer(LayerId::ReplayVessel, [&running, &settings](PaintContext& ctx) {
        float cog = running.GpsCog;  // brought down here, not in the record
        VesselLayers::DrawInBoat(ctx, settings.Config, settings.ScreenHeight, running.GpsFix, cog);
    });
    map.SetLayerSwitch(LayerId::ReplayVessel, [&running] { return running.ReplayActive; });
    // Created once per Install and kept alive by the drawer's copy of the shared pointer, so the
    // track file reading persists between paints.
    const auto trackFile = std::make_shared<ChartOverlays::TrackFileReading>();
    map.SetLayerDrawer(LayerId::TrackFile, [&running, &settings, trackFile](PaintContext& ctx) {
        ChartOverlays::DrawTrackFile(ctx, running.TrackName, settings.Config, trackFile.get());
    });
    // The track shows during a replay or while the own vessel is shown.
    map.SetLayerSwitch(LayerId::TrackFile,
                                  [&running] { return running.ReplayActive || running.OwnVesselShown; });
}

void Remove(ChartOverlays::ChartMap& map)
{
    for (LayerId id : kLayers) {
        // Empty functions take each layer's drawer and switch away.
        map.SetLayerDrawer(id, {});
        map.SetLayerSwitch(id, {});
    }
}

}  // namespace InstrumentLayers
