#pragma once
// The instruments' owner: their running fields (which receivers are
// connected, the last fix, the track shown, the marked AIS target), the own
// vessel's predicted positions, the AIS targets in radio range and the
// target picked for the details window. One
// is made at start-up and handed by reference to the chart window, its
// commands and the windows that read the targets; it announces a change to
// whoever draws them. Tests make their own.
//
// Which targets show their details is held here too (each target's
// ShowDetails): the View switch and the keys set it through the commands,
// and the instrument loop's CPA step switches it on for a vessel whose CPA
// raises the alarm. Drawing the targets never changes it.
#include "ais/ais_targets.h"
#include "ais/instrument_readings.h"
#include "core/own_ship_prediction.h"

#include <QObject>
#include <optional>

struct ConfigRecord;
class SelectedTimeState;
class TidalModelState;

class InstrumentsState : public QObject {
    Q_OBJECT
public:
    // The targets take `config` (new targets' details) and, unless a
    // stream is given, the stream of `model` at the selected time of
    // `time`; `config`, `time` and `model` outlive the owner. `clock` reads
    // the elapsed time and the time of day on the area's clock
    // (AIS::ProgramClock).
    InstrumentsState(const ConfigRecord& config, const SelectedTimeState& time, TidalModelState& model, AIS::Clock clock,
                     QObject* parent = nullptr);
    InstrumentsState(const ConfigRecord& config, AIS::Clock clock, AIS::StreamAt stream, QObject* parent = nullptr);

    // The receivers, the log replay, the track shown, the GPS read-out and
    // fix, and the marked AIS target (ais/instrument_readings.h).
    InstrumentReadings Running;
    // The AIS targets (the chart window's load starts the list empty).
    AIS::AisTargetList Targets;
    // The target picked on the chart for the details window: its place in
    // Targets; nothing when the list held none.
    std::optional<int> SelectedAisTarget;
    // Where the own vessel will be (core/own_ship_prediction.h).
    OwnShipPredictionArray OwnShipPrediction{};

    // One display flag of every target; announces the targets' change.
    void SetEveryTarget(bool AIS::AISTarget::*flag, bool on);

    // Tells the listeners that the targets, or the own fix and its
    // prediction, changed.
    void AnnounceTargets() { emit targetsChanged(); }
    void AnnounceFix() { emit fixChanged(); }
    // Tells the listeners that the instrument loop appended a point to the
    // own vessel's track (the cursor read-out shows it).
    void AnnounceTrackPoint() { emit trackPointAdded(); }
    // Asks whoever shows the chart to centre it on the own vessel at
    // `at` (the instrument loop's cycle while the configuration's
    // FollowVessel is on and the fix is valid).
    void AskToFollow(const CMQuorvel1::Position& at) { emit followWanted(at); }
    // The instrument loop's clock step, which stands in for the chart
    // window's clock timer while the receivers are polled: the selected
    // time is to become the present time (first tick of each cycle), and,
    // every 21 steps, the reference port's tides and the caption are to
    // follow the clock.
    void AskToFollowClock() { emit followClockWanted(); }
    void AskForClockRoutine() { emit clockRoutineWanted(); }

    // Asks whoever runs the receivers to hold (false) or resume (true) the
    // instrument polling while the chart window loads a chart, and to
    // release the serial ports the program opened (the window's Exit and
    // close). Nothing happens while no receivers are installed.
    void HoldPolling(bool run) { emit pollingHoldWanted(run); }
    // Asks a running log replay to pause (the target list holds still
    // while the user reads it).
    void AskToPauseReplay() { emit replayPauseWanted(); }
    void ReleasePorts() { emit portsReleaseWanted(); }

signals:
    void targetsChanged();
    void fixChanged();
    void trackPointAdded();
    void followWanted(const CMQuorvel1::Position& at);
    void followClockWanted();
    void clockRoutineWanted();
    void pollingHoldWanted(bool run);
    void portsReleaseWanted();
    void replayPauseWanted();
};

namespace AIS {

// The instrument loop's AIS step, once per tick while AIS input or a log
// replay runs: every target's CPA from the owner's own fix (unknown without
// a valid fix), the details switched on for every vessel whose CPA raises
// the alarm of `config`, then the purge of targets silent for 20 minutes.
// Announces the targets' change when an alarm switched details on (the
// loop's own cycle repaints the targets that moved).
void CpaAndPurgeStep(InstrumentsState& instruments, const ConfigRecord& config);

// Fills the owner's OwnShipPrediction, which the chart's own-vessel layer
// draws, from its GPS fix and `config`'s BoatAheadInterval, with the stream
// of `model` at the selected time `selected` when config.UseTides is on;
// announces the fix's change.
void PredictOwnShipPositions(InstrumentsState& instruments, TidalModelState& model, const ConfigRecord& config,
                             const Moment& selected);

}  // namespace AIS
