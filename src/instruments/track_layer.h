#pragma once
// The own vessel's current track on the chart: a line through every fix
// from the first to the newest (once there are two), and each comment of
// the track with its five lines and a small circle, in the configuration's
// TrackColour, while the configuration's ShowTrackPlot is 1.0.
#include "charts/overlay_pipeline.h"
#include "instruments/gps_sentences.h"
#include "instruments/nmea_log.h"

#include <functional>
#include <vector>

struct ConfigRecord;
struct InstrumentReadings;

namespace Instruments {

// The track while config.ShowTrackPlot is 1.0, its comments while
// config.ShowTrackComments is 1.0 too.
void DrawGpsTrack(ChartOverlays::PaintContext& ctx, const ConfigRecord& config, const std::vector<TrackPoint>& points,
                  const std::vector<TrackComment>& comments);

// Installs into `map` the drawer of the GPS track layer over the lists the
// getters give, in the colour `config` holds when it draws (an empty getter removes
// it), and its switch: shown while the instruments' `running` TrackPlotOn or
// OwnVesselShown. `config` and `running` outlive the drawer.
void InstallGpsTrackLayer(ChartOverlays::ChartMap& map, const ConfigRecord& config, const InstrumentReadings& running,
                          std::function<const std::vector<TrackPoint>&()> points,
                          std::function<const std::vector<TrackComment>&()> comments);
// Removes the drawer and switch of the GPS track layer from `map`.
void RemoveGpsTrackLayer(ChartOverlays::ChartMap& map);

}  // namespace Instruments
