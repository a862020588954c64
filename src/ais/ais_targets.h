#pragma once
// The AIS stations in radio range: one record per MMSI, created by the first
// position report, kept up to date by later reports and static data, with a
// short history of positions (a new entry at most every 5 minutes) and a
// dead-reckoned prediction of the next half hour; dropped once silent for
// 20 minutes. The list holds at most kMaxTargets stations: a new one past
// that replaces the one silent longest, so a flood of new MMSIs cannot grow
// it, or the work of each repaint and tick, without bound.
//
// Ages (the purge, the history and prediction steps) are measured on an
// elapsed clock, so they run on across midnight; the time of day kept with
// each position is only what is shown. The clock is injected, so tests can
// step minutes and midnight.
//
// Units: positions decimal degrees, north and east positive; speeds knots;
// courses degrees true; times of day decimal hours; CPA nautical miles,
// TCPA hours.
#include "core/area_clock.h"
#include "core/navigation.h"

#include <QElapsedTimer>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>
#include <vector>

struct ConfigRecord;
struct InstrumentReadings;
class Moment;
class SelectedTimeState;
class TidalModelState;

namespace AIS {

struct PositionFix {
    CMQuorvel1::Position Pos;  // at 32-bit precision
    float Time = 0;      // time of day shown, decimal hours, 0 <= t < 24
    double ClockS = 0;   // elapsed clock when taken, seconds (ages only)
};

inline constexpr int kTrackPoints = 6;

struct AISTarget {
    // Entry 0 is never filled; entries 1 (newest) to 6 (oldest).
    std::array<PositionFix, kTrackPoints + 1> History{};
    // The last reported position, at the 32-bit precision it is kept in
    // (91, 181 when the station sends none).
    CMQuorvel1::Position Pos;
    // Closest point of approach: known only once computed from a valid own
    // fix with this target's position, speed and course all available.
    // Cpa -12 and Tcpa -1 mark an opening range.
    bool CpaKnown = false;
    float Cpa = 0;
    float Tcpa = 0;
    uint32_t Mmsi = 0;
    int AidType = 0;
    QString CallSign = QStringLiteral(" ");
    QString Name = QStringLiteral(" ");
    QString Destination = QStringLiteral("Not Received");
    QString Dimensions = QStringLiteral("Not Received");
    QString ShipTypeText = QStringLiteral("0");
    float Sog = 0;
    float ReportTime = 0;        // time of day of the last position report
    double ReportClockS = 0;     // elapsed clock of the last position report
    float Cog = 0;
    int NavStatus = 0;
    int MessageType = 0;         // 1, 2, 9, 18 or 21
    bool ShowDetails = false;
    bool ShowPredicted = false;
    bool ShowHeadingVector = false;
    bool ShowHistory = false;
    // Entry 0 is never filled; entry j is 5 x j minutes after the refresh.
    std::array<PositionFix, kTrackPoints + 1> Predicted{};

    // Whether the last position report gives position, speed and course
    // (181, 91, 102.3 kn, 1023 kn for an aircraft and 360 mean "not
    // available"): without them no CPA can be known.
    bool MotionAvailable() const;
};

// The elapsed clock and the time of day shown, read together.
struct ClockReading {
    double elapsedS = 0;
    float timeOfDayH = 0;
};
using Clock = std::function<ClockReading()>;
// The program's clock: the monotonic `running` clock (started when the
// program's records were made) and the time of day on the area's `clock`
// (one hour on with `summerTime`).
ClockReading ProgramClock(const QElapsedTimer& running, const AreaClock& clock, bool summerTime);

// The tidal stream for dead reckoning at a position: rate (knots) and the
// direction it sets towards (degrees true); nothing when no stream applies.
struct Drift {
    float rateKn = 0;
    float setTrueDeg = 0;
};
using StreamAt = std::function<std::optional<Drift>(const CMQuorvel1::Position& at)>;
// The loaded area's stream (that of `model`) at the selected time
// `selected` while `config`'s UseTides is on (Streams::ProgramStreamField);
// nothing otherwise.
std::optional<Drift> ProgramStreamAt(TidalModelState& model, const ConfigRecord& config, const Moment& selected,
                                     const CMQuorvel1::Position& at);
// The same as a StreamAt, at the selected time of `time` when it is asked;
// `model`, `config` and `time` outlive it.
StreamAt ProgramStream(TidalModelState& model, const ConfigRecord& config, const SelectedTimeState& time);

// Plane sailing `minutes` ahead at `sogKn` on `cogTrueDeg`, with `drift`
// added when given. A result that is not finite gives the start.
PositionFix DeadReckonPosition(const CMQuorvel1::Position& from, float minutes, float sogKn, float cogTrueDeg,
                               const std::optional<Drift>& drift);

// The own vessel's dead-reckoned positions ahead: entry 0 the own position;
// entry j (1..6) j x intervalMin minutes ahead, with the stream at the own
// position added when `drift` is given.
using OwnPrediction = std::array<PositionFix, 7>;
OwnPrediction PredictOwnShipPositions(const CMQuorvel1::Position& at, float sogKn, float cogDeg, float intervalMin,
                                      const std::optional<Drift>& drift);

class AisTargetList {
public:
    // A new target shows its details as `config`'s ShowAisDetails says at
    // its first report; `config` outlives the list.
    AisTargetList(const ConfigRecord& config, Clock clock, StreamAt stream);

    // The targets in the order first heard (the summary, the details
    // window's rows and the layer's label placing follow it). A reference
    // or pointer handed out stays good until the list next changes.
    const std::vector<AISTarget>& targets() const;
    // The same targets to change in place (display switches, CPA). The
    // MMSI and the report clock are the list's keys: they change only
    // through reports or Assign.
    std::span<AISTarget> targets();
    int size() const { return live_; }
    void Clear();
    // Every target replaced by `targets`, kept in that order, their report
    // clocks as given.
    void Assign(std::vector<AISTarget> targets);

    bool TargetExists(uint32_t mmsi) const { return slotOf(mmsi) != kNoSlot; }
    const AISTarget* Find(uint32_t mmsi) const;
    AISTarget* Find(uint32_t mmsi);

    static constexpr int kMaxTargets = 2000;

    // Whether a report can be a target's: MMSI not 0, latitude within
    // +-90 and longitude within +-180 degrees, or 91 and 181, which ITU-R
    // M.1371 sends for "not available".
    static bool ReportAcceptable(uint32_t mmsi, const CMQuorvel1::Position& at);

    // A position report (types 1, 2, 3, 9, 18, 19, 21): creates or updates
    // the target, steps its history and prediction, then purges. The
    // position is kept rounded to 32 bits. False (and nothing changed) when
    // the report is not acceptable.
    bool UpdateTargetPosition(int messageType, uint32_t mmsi, const CMQuorvel1::Position& at, float cog, float sog,
                              int navStatus);
    // Static data of types 5 and 9, into an existing target only.
    void UpdateTargetStatic(uint32_t mmsi, const QString& callSign, const QString& name, const QString& shipTypeText,
                            const QString& destination, const QString& dimensions);
    // Type 24: part 0 the name, part 1 call sign, dimensions and ship type;
    // empty texts leave the stored ones.
    void StoreClassBStatic(uint32_t mmsi, int part, const QString& callSign, const QString& name,
                           const QString& shipTypeText, const QString& dimensions);
    // Type 21: the aid type and the non-empty texts.
    void StoreAidToNavigation(uint32_t mmsi, int aidType, const QString& callSign, const QString& name,
                              const QString& shipTypeText, const QString& dimensions);

    // Drops every target silent for 20 minutes (0.3333 h). Runs after each
    // position report and once per instrument-loop cycle, so a silent
    // receiver leaves no old target behind. It looks only at the targets
    // due, so a report's purge costs nothing while none is.
    void Purge();

    // The instrument loop's CPA step: with a valid own fix every target
    // whose motion is available gets its CPA and TCPA; otherwise (no fix,
    // or a target without position, speed or course) its CPA is unknown.
    // No allocation.
    void UpdateCpa(bool ownFixValid, const CMQuorvel1::Position& own, float ownSog, float ownCog);

    // The clock's present reading.
    ClockReading Now() const { return clock_(); }

private:
    // A busy feed hears far more stations than the list keeps, so a report
    // must cost the same however many are held: targets are found through
    // an index by MMSI, and the silent longest (for the purge and to make
    // room past the bound) is the first of an order by last report. A
    // target that leaves makes a hole in targets_ rather than moving those
    // heard after it; the holes are closed up, in order, before the list is
    // next read, and on the report path once they outnumber the targets.
    struct Heard {
        double clockS = 0;  // elapsed clock of the last report
        uint64_t seq = 0;   // order of first hearing: equals go first heard first
        bool operator<(const Heard& o) const { return clockS < o.clockS || (clockS == o.clockS && seq < o.seq); }
    };
    // Beside each entry of targets_, in the same order (seq ascending).
    struct Entry {
        uint64_t seq = 0;
        double heardS = 0;  // the report clock its Heard is filed under
        bool live = true;
    };
    static constexpr size_t kNoSlot = SIZE_MAX;

    void predict(AISTarget& t, const CMQuorvel1::Position& at, const ClockReading& now);
    size_t slotOf(uint32_t mmsi) const;
    size_t slotOfSeq(uint64_t seq) const;
    void append(AISTarget t);
    void heardAgain(size_t slot, double clockS);
    void remove(size_t slot);
    void closeUp() const;

    const ConfigRecord* config_;
    Clock clock_;
    StreamAt stream_;
    // Holes are closed up by reads, which change no target: mutable.
    mutable std::vector<AISTarget> targets_;
    mutable std::vector<Entry> entries_;
    mutable std::unordered_map<uint32_t, size_t> index_;  // MMSI to its slot in targets_
    std::set<Heard> byLastReport_;
    int live_ = 0;
    uint64_t nextSeq_ = 1;
};

// Whether a target's CPA raises the alarm: known, closing, within
// config.CpaAlarmRange, with the GPS on.
bool CpaAlarm(const AISTarget& t, bool gpsEnabled, const ConfigRecord& config);

// Switches the details on for every vessel (types 1, 2, 3, 18 and 19)
// whose CPA raises the alarm; they stay on once the alarm is over (the View
// switch or F3 takes them off). Returns whether it switched any on.
bool SwitchOnAlarmedDetails(AisTargetList& targets, bool gpsEnabled, const ConfigRecord& config);

// The instrument loop's AIS step, once per tick while AIS input or a log
// replay runs (by `readings`): every target's CPA from the own fix of
// `readings` (unknown without a valid fix), the details switched on for
// every vessel whose CPA raises the alarm of `config`
// (SwitchOnAlarmedDetails), then the purge of targets silent for 20
// minutes. Returns whether it switched any details on.
bool CpaAndPurgeStep(AisTargetList& targets, const InstrumentReadings& readings, const ConfigRecord& config);

}  // namespace AIS
