#include "ais/instruments_state.h"

#include "ais/ais_cpa.h"
#include "core/config.h"
#include "core/program_state.h"
#include "core/settings_state.h"
#include "streams/selected_time.h"

InstrumentsState::InstrumentsState(const SettingsState& settings, const SelectedTimeState& time,
                                   TidalModelState& model, AIS::Clock clock, QObject* parent)
    : InstrumentsState(settings, std::move(clock), AIS::ProgramStream(model, settings.Config, time), parent)
{
}

InstrumentsState::InstrumentsState(const SettingsState& settings, AIS::Clock clock, AIS::StreamAt stream,
                                   QObject* parent)
    : QObject(parent), Targets(settings.Config, std::move(clock), std::move(stream))
{
}

void InstrumentsState::SetEveryTarget(bool AIS::AISTarget::*flag, bool on)
{
    for (AIS::AISTarget& t : Targets.targets())
        t.*flag = on;
    emit targetsChanged();
}

namespace AIS {

void CpaAndPurgeStep(InstrumentsState& instruments, const SettingsState& settings)
{
    // The loop's cycle repaints the moved targets; an alarm that switches a
    // vessel's details on is shown at once.
    if (CpaAndPurgeStep(instruments.Targets, settings))
        instruments.AnnounceTargets();
}

void PredictOwnShipPositions(InstrumentsState& instruments, TidalModelState& model, const SettingsState& settings,
                             const Moment& selected)
{
    const ProgramState& state = settings.State;
    const OwnPrediction p =
        PredictOwnShipPositions({state.GpsLat, state.GpsLon}, state.GpsSog, state.GpsCog,
                                settings.Config.BoatAheadInterval,
                                ProgramStreamAt(model, settings.Config, selected, {state.GpsLat, state.GpsLon}));
    for (size_t i = 0; i < p.size() && i < instruments.OwnShipPrediction.size(); ++i)
        instruments.OwnShipPrediction[i] = {p[i].Pos, p[i].Time};
    instruments.AnnounceFix();
}

}  // namespace AIS
