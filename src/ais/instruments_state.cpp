/*
 * Builds the instruments' owner and runs two instrument-loop steps on it. Each step calls the AIS
 * library's overload on the owner's parts, then announces the change through the owner's signals.
 */
#include "ais/instruments_state.h"

#include "core/config.h"
#include "streams/selected_time.h"

// Delegates to the stream constructor, with the targets' stream built from the tidal model, the
// configuration and the selected time.
InstrumentsState::InstrumentsState(const ConfigRecord& config, const SelectedTimeState& time, TidalModelState& model,
                                   AIS::Clock clock, QObject* parent)
    : InstrumentsState(config, std::move(clock), AIS::ProgramStream(model, config, time), parent)
{
}

InstrumentsState::InstrumentsState(const ConfigRecord& config, AIS::Clock clock, AIS::StreamAt stream,
                                   QObject* parent)
    : QObject(parent), Targets(config, std::move(clock), std::move(stream))
{
}

// Sets the member through a pointer-to-member on each target, then emits a single change for the
// whole list; an empty list still emits.
void InstrumentsState::SetEveryTarget(bool AIS::AISTarget::*flag, bool on)
{
    for (AIS::AISTarget& t : Targets.targets())
        t.*flag = on;
    emit targetsChanged();
}

namespace AIS {

void CpaAndPurgeStep(InstrumentsState& instruments, const ConfigRecord& config)
{
    // The loop's cycle repaints the moved targets; an alarm that switches a
    // vessel's details on is shown at once.
    if (CpaAndPurgeStep(instruments.Targets, instruments.Running, config))
        instruments.AnnounceTargets();
}

void PredictOwnShipPositions(InstrumentsState& instruments, TidalModelState& model, const ConfigRecord& config,
                             const Moment& selected)
{
    const InstrumentReadings& state = instruments.Running;
    const OwnPrediction p = PredictOwnShipPositions(state.GpsFix, state.GpsSog, state.GpsCog, config.BoatAheadInterval,
                                                    ProgramStreamAt(model, config, selected, state.GpsFix));
    // Copies only as many points as both the prediction and the fixed-size array hold; any slots
    // beyond that keep their earlier values.
    for (size_t i = 0; i < p.size() && i < instruments.OwnShipPrediction.size(); ++i)
        instruments.OwnShipPrediction[i] = {p[i].Pos, p[i].Time};
    instruments.AnnounceFix();
}

}  // namespace AIS
