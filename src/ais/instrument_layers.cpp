#include "ais/instrument_layers.h"

#include "ais/ais_layer.h"
#include "ais/instruments_state.h"
#include "charts/overlay_pipeline.h"
#include "charts/vessel_layers.h"
#include "core/settings_state.h"

namespace InstrumentLayers {

namespace {

using ChartOverlays::LayerId;
using ChartOverlays::PaintContext;

constexpr LayerId kLayers[] = {LayerId::OwnVessel, LayerId::AisMark, LayerId::AisTargets, LayerId::ReplayVessel,
                               LayerId::TrackFile};

}  // namespace

void Install(InstrumentsState& instruments, const SettingsState& settings)
{
    const InstrumentReadings& running = instruments.Running;
    const OwnShipPredictionArray& prediction = instruments.OwnShipPrediction;
    ChartOverlays::SetLayerDrawer(LayerId::OwnVessel, [&running, &prediction, &settings](PaintContext& ctx) {
        VesselLayers::DrawOwnVessel(ctx, settings.Config, settings.ScreenHeight, running.GpsFix, running.GpsCog,
                                    running.GpsFixValid, prediction);
    });
    ChartOverlays::SetLayerSwitch(LayerId::OwnVessel, [&running] { return running.OwnVesselShown; });
    ChartOverlays::SetLayerDrawer(LayerId::AisMark,
                                  [&running](PaintContext& ctx) { ChartOverlays::DrawAisMark(ctx, running.AisMark); });
    ChartOverlays::SetLayerSwitch(LayerId::AisMark, [&running] { return running.AisMarkOn; });
    AisLayer::InstallAisTargetLayer(instruments, settings);
    ChartOverlays::SetLayerDrawer(LayerId::ReplayVessel, [&running, &settings](PaintContext& ctx) {
        float cog = running.GpsCog;  // brought down here, not in the record
        VesselLayers::DrawInBoat(ctx, settings.Config, settings.ScreenHeight, running.GpsFix, cog);
    });
    ChartOverlays::SetLayerSwitch(LayerId::ReplayVessel, [&running] { return running.ReplayActive; });
    ChartOverlays::SetLayerDrawer(LayerId::TrackFile, [&running, &settings](PaintContext& ctx) {
        ChartOverlays::DrawTrackFile(ctx, running.TrackName, settings.Config);
    });
    ChartOverlays::SetLayerSwitch(LayerId::TrackFile,
                                  [&running] { return running.ReplayActive || running.OwnVesselShown; });
}

void Remove()
{
    for (LayerId id : kLayers) {
        ChartOverlays::SetLayerDrawer(id, {});
        ChartOverlays::SetLayerSwitch(id, {});
    }
}

}  // namespace InstrumentLayers
