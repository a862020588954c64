/*
 * Keeps the AIS targets heard on the radio, plus helpers that dead-reckon, time and alarm them. A
 * position report enters through UpdateTargetPosition. It finds the target by MMSI in index_, then
 * either creates it or steps its history and five-minute predictions, refiles it in byLastReport_
 * by its report clock, and purges the longest silent. The static-data calls only fill texts into
 * targets that already exist. A removal marks its Entry dead and leaves a hole in targets_;
 * closeUp compacts these in order before any read through targets() or Find, so targets_, entries_
 * and index_ must always move in step. CpaAndPurgeStep is the per-tick path: CPA for every target,
 * then alarm-driven details, then the purge.
 */
#include "ais/ais_targets.h"

#include "ais/ais_cpa.h"
#include "ais/ais_messages.h"
#include "ais/instrument_readings.h"
#include "core/area_clock.h"
#include "core/config.h"
#include "core/navigation.h"
#include "streams/program_streams.h"
#include "streams/selected_time.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>

namespace AIS {

namespace {

// 0.3333 h is 1199.88 s, so a target last heard at elapsed 0 s goes at the first purge after
// 1199.88 s.
constexpr double kPurgeAfterS = 0.3333 * 3600.0;  // just under 20 minutes
// A report adds a history entry only when it comes more than this long after the newest entry.
constexpr double kHistoryStepS = 5.0 * 60.0;
constexpr double kPredictionStepS = 30.0;
// Minutes between prediction entries: entry j lies 5 x j minutes ahead, so the six entries cover
// 30 minutes.
constexpr float kPredictionStepMin = 5.0f;

// Adds hours to a time of day and wraps once past midnight, e.g. 23.9 + 0.5 gives 0.4; one wrap
// covers the half hour at most that the predictions add.
float AddHours(float timeOfDayH, float hours)
{
    float t = timeOfDayH + hours;
    if (t >= 24.0f)
        t -= 24.0f;
    return t;
}

}  // namespace

bool AISTarget::MotionAvailable() const
{
    // Message type 9 has its own speed marker, 1023, and the others 102.3; the comparison allows
    // 0.01 for float rounding.
    const float sogNotAvailable = MessageType == 9 ? 1023.0f : 102.3f;
    // Besides the markers, a NaN or infinite position, speed or course also counts as not
    // available.
    return Pos.lat != 91.0f && Pos.lon != 181.0f && std::fabs(Sog - sogNotAvailable) > 0.01f && Cog < 360.0f &&
           std::isfinite(Pos.lat) && std::isfinite(Pos.lon) && std::isfinite(Sog) && std::isfinite(Cog);
}

// Reads both clocks in one call, so the elapsed seconds and the time of day of a ClockReading
// belong together.
ClockReading ProgramClock(const QElapsedTimer& running, const AreaClock& clock, bool summerTime)
{
    const QTime t = CMQuorvel1::AreaClockNow(clock, summerTime).time();
    // nsecsElapsed divided by 1e9 gives seconds; the time of day is in decimal hours, e.g.
    // 14:30:36 gives 14 + 0.5 + 0.01 = 14.51.
    return {running.nsecsElapsed() / 1e9,
            static_cast<float>(t.hour() + t.minute() / 60.0 + t.second() / 3600.0)};
}

std::optional<Drift> ProgramStreamAt(TidalModelState& model, const ConfigRecord& config, const Moment& selected,
                                     const CMQuorvel1::Position& at)
{
    const float lat = static_cast<float>(at.lat);
    const float lon = static_cast<float>(at.lon);
    // With tides off no stream field is built at all.
    if (!config.UseTides)
        return std::nullopt;
    const Streams::StreamAtPosition s = Streams::ProgramStreamField(model, config).At({lat, lon}, selected);
    // A negative diamond index or a zero rate gives no drift, so dead reckoning then adds nothing
    // for the stream.
    if (s.diamondIndex < 0 || s.rateKn == 0.0f)
        return std::nullopt;
    return Drift{s.rateKn, s.setTrueDeg};
}

StreamAt ProgramStream(TidalModelState& model, const ConfigRecord& config, const SelectedTimeState& time)
{
    // The lambda holds references only and reads time.Selected() at each call, so a new selected
    // time reaches the next prediction.
    return [&model, &config, &time](const CMQuorvel1::Position& at) {
        return ProgramStreamAt(model, config, time.Selected(), at);
    };
}

PositionFix DeadReckonPosition(const CMQuorvel1::Position& from, float minutes, float sogKn, float cogTrueDeg,
                               const std::optional<Drift>& drift)
{
    const float lat = static_cast<float>(from.lat);
    const float lon = static_cast<float>(from.lon);
    // The run through the water is split into east and north distances in nautical miles, e.g. 6
    // kn for 10 minutes gives 1 nm along the course.
    CMQuorvel1::EastNorth run = CMQuorvel1::CourseToComponents(cogTrueDeg, sogKn * minutes / 60.0f);
    // The stream's run over the same minutes is added as a vector, so both set and rate shift the
    // end point.
    if (drift)
        run += CMQuorvel1::CourseToComponents(drift->setTrueDeg, drift->rateKn * minutes / 60.0f);
    const LatLonPoint p = CMQuorvel1::OffsetPosition({lat, lon}, run).ToLatLonPoint();
    PositionFix f;
    // A non-finite result, e.g. from a NaN speed or course, falls back to the start at 32-bit
    // precision; Time and ClockS stay zero for the caller to set.
    if (std::isfinite(p.Lat) && std::isfinite(p.Lon))
        f.Pos = p;
    else
        f.Pos = CMQuorvel1::RoundedTo32(from);
    return f;
}

OwnPrediction PredictOwnShipPositions(const CMQuorvel1::Position& at, float sogKn, float cogDeg, float intervalMin,
                                      const std::optional<Drift>& drift)
{
    // Rounded once, so entry 0 and every dead-reckoned entry start from the same stored point.
    const CMQuorvel1::Position from = CMQuorvel1::RoundedTo32(at);
    OwnPrediction p{};
    p[0].Pos = from;
    // Each entry is reckoned from the origin over a longer time rather than chained from the one
    // before, so rounding does not build up; all six use the same drift.
    for (int j = 1; j <= 6; ++j)
        p[static_cast<size_t>(j)] = DeadReckonPosition(from, intervalMin * j, sogKn, cogDeg, drift);
    return p;
}

// The config is held by pointer and so must outlive the list; the clock and stream functions are
// moved in.
AisTargetList::AisTargetList(const ConfigRecord& config, Clock clock, StreamAt stream)
    : config_(&config), clock_(std::move(clock)), stream_(std::move(stream))
{
}

const std::vector<AISTarget>& AisTargetList::targets() const
{
    // Reads close up holes first, so the vector handed out holds only live targets.
    closeUp();
    return targets_;
}

std::span<AISTarget> AisTargetList::targets()
{
    closeUp();
    return targets_;
}

void AisTargetList::Clear()
{
    // All four containers are emptied together; nextSeq_ keeps counting, so seq order still
    // follows order of first hearing.
    targets_.clear();
    entries_.clear();
    index_.clear();
    byLastReport_.clear();
    live_ = 0;
}

void AisTargetList::Assign(std::vector<AISTarget> targets)
{
    // append gives each target a fresh seq in the given order and files it under its own
    // ReportClockS.
    Clear();
    for (AISTarget& t : targets)
        append(std::move(t));
}

const AISTarget* AisTargetList::Find(uint32_t mmsi) const
{
    // Closing up first makes the slot that index_ gives point at a live target in the compacted
    // vector.
    closeUp();
    const size_t slot = slotOf(mmsi);
    return slot == kNoSlot ? nullptr : &targets_[slot];
}

AISTarget* AisTargetList::Find(uint32_t mmsi)
{
    // Reuses the const lookup; casting the result back is sound because this overload is only
    // reached on a non-const list.
    return const_cast<AISTarget*>(std::as_const(*this).Find(mmsi));
}

size_t AisTargetList::slotOf(uint32_t mmsi) const
{
    const auto it = index_.find(mmsi);
    return it == index_.end() ? kNoSlot : it->second;
}

size_t AisTargetList::slotOfSeq(uint64_t seq) const
{
    // entries_ stays sorted by seq because append adds increasing seqs and closeUp keeps order, so
    // a binary search finds the slot; holes still sit in entries_, so the slot matches targets_ as
    // it stands.
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), seq,
                                     [](const Entry& e, uint64_t s) { return e.seq < s; });
    return static_cast<size_t>(it - entries_.begin());
}

void AisTargetList::append(AISTarget t)
{
    // seq grows on every append and is never reused, so every (heardS, seq) key in byLastReport_
    // is unique.
    const Entry e{nextSeq_++, t.ReportClockS, true};
    // A repeated MMSI (only from Assign) is found as its first.
    index_.emplace(t.Mmsi, targets_.size());
    byLastReport_.insert({e.heardS, e.seq});
    targets_.push_back(std::move(t));
    entries_.push_back(e);
    ++live_;
}

// Called on every report of a known target; an unchanged clock leaves its place in the order as it
// is.
void AisTargetList::heardAgain(size_t slot, double clockS)
{
    Entry& e = entries_[slot];
    if (e.heardS == clockS)
        return;
    // Refiled without a new node: a report allocates nothing here.
    auto node = byLastReport_.extract(Heard{e.heardS, e.seq});
    // A std::set node's value may be changed while extracted; reinserting it puts the target where
    // its new clock sorts.
    node.value().clockS = clockS;
    byLastReport_.insert(std::move(node));
    e.heardS = clockS;
}

void AisTargetList::remove(size_t slot)
{
    // The slot stays in targets_ and entries_ as a hole; only the index, the order and the count
    // change, so every other slot stays valid until closeUp.
    Entry& e = entries_[slot];
    byLastReport_.erase(Heard{e.heardS, e.seq});
    const auto it = index_.find(targets_[slot].Mmsi);
    // The index is erased only if it points at this slot, so removing a later duplicate MMSI from
    // Assign leaves the first one findable.
    if (it != index_.end() && it->second == slot)
        index_.erase(it);
    e.live = false;
    --live_;
}

void AisTargetList::closeUp() const
{
    // With no holes, targets_ already holds exactly live_ entries and nothing moves.
    if (targets_.size() == static_cast<size_t>(live_))
        return;
    size_t kept = 0;
    // Live targets move down over holes in order, keeping first-heard and seq order; e.g. live
    // flags 1,0,1,1 move slots 2 and 3 to 1 and 2.
    for (size_t i = 0; i < targets_.size(); ++i) {
        if (!entries_[i].live)
            continue;
        if (kept != i) {
            // The index follows each moved target, but only where it points at the slot being
            // moved, so a duplicate's index stays on its first.
            const auto it = index_.find(targets_[i].Mmsi);
            if (it != index_.end() && it->second == i)
                it->second = kept;
            targets_[kept] = std::move(targets_[i]);
            entries_[kept] = entries_[i];
        }
        ++kept;
    }
    targets_.resize(kept);
    entries_.resize(kept);
}

void AisTargetList::predict(AISTarget& t, const CMQuorvel1::Position& at, const ClockReading& now)
{
    // One stream for all six steps: the stream at the start, now.
    const std::optional<Drift> drift = stream_ ? stream_(at) : std::nullopt;
    for (int j = 1; j <= kTrackPoints; ++j) {
        PositionFix f = DeadReckonPosition(at, kPredictionStepMin * j, t.Sog, t.Cog, drift);
        // Time is the shown time of day, wrapping past midnight; ClockS is elapsed seconds, e.g.
        // now at 1000 s puts entry 2 at 1600 s.
        f.Time = AddHours(now.timeOfDayH, kPredictionStepMin * j / 60.0f);
        f.ClockS = now.elapsedS + kPredictionStepMin * 60.0 * j;
        t.Predicted[static_cast<size_t>(j)] = f;
    }
}

bool AisTargetList::ReportAcceptable(uint32_t mmsi, const CMQuorvel1::Position& at)
{
    const float lat = static_cast<float>(at.lat);
    const float lon = static_cast<float>(at.lon);
    // The not-available markers pass, so a station without a fix still gets a record; a NaN fails
    // every comparison and is refused.
    const bool latOk = (lat >= -90.0f && lat <= 90.0f) || lat == kLatNotAvailable;
    const bool lonOk = (lon >= -180.0f && lon <= 180.0f) || lon == kLonNotAvailable;
    return mmsi != 0 && latOk && lonOk;
}

bool AisTargetList::UpdateTargetPosition(int messageType, uint32_t mmsi, const CMQuorvel1::Position& at, float cog,
                                         float sog, int navStatus)
{
    // Rounded before the check, so the position accepted is the one stored.
    const CMQuorvel1::Position pos = CMQuorvel1::RoundedTo32(at);
    if (!ReportAcceptable(mmsi, pos))
        return false;
    // One clock reading serves the whole report, so history, prediction and report times agree.
    const ClockReading now = clock_();
    const size_t slot = slotOf(mmsi);
    if (slot == kNoSlot) {
        // Purging before the bound check lets targets already due free room before a live one is
        // evicted.
        Purge();
        if (size() >= kMaxTargets) {
            // The one silent longest makes room (the first heard of equals).
            remove(slotOfSeq(byLastReport_.begin()->seq));
        }
        AISTarget n;
        n.Mmsi = mmsi;
        n.Pos = pos;
        n.Sog = sog;
        n.Cog = cog;
        n.NavStatus = navStatus;
        n.MessageType = messageType;
        n.ReportTime = now.timeOfDayH;
        n.ReportClockS = now.elapsedS;
        n.ShowDetails = config_->ShowAisDetails;
        // All six history entries start at the first position, so the track has no unfilled
        // points.
        for (int j = 1; j <= kTrackPoints; ++j)
            n.History[static_cast<size_t>(j)] = PositionFix{pos, now.timeOfDayH, now.elapsedS};
        predict(n, pos, now);
        append(std::move(n));
    } else {
        AISTarget* t = &targets_[slot];
        PositionFix& newest = t->History[1];
        // E.g. with the newest entry at 100 s, a report at 350 s adds nothing; one at 401 s shifts
        // entries 1 to 5 into 2 to 6, drops the oldest and puts this position first.
        if (now.elapsedS > newest.ClockS + kHistoryStepS) {
            for (int j = kTrackPoints; j >= 2; --j)
                t->History[static_cast<size_t>(j)] = t->History[static_cast<size_t>(j - 1)];
            t->History[1] = PositionFix{pos, now.timeOfDayH, now.elapsedS};
        }
        // Predictions are refreshed by reports more than 30 seconds and at
        // most 5 minutes after the newest history entry, on the speed and
        // course of the report before.
        if (now.elapsedS > t->History[1].ClockS + kPredictionStepS) {
            t->Pos = pos;
            predict(*t, pos, now);
        }
        t->Pos = pos;
        t->Sog = sog;
        t->Cog = cog;
        t->NavStatus = navStatus;
        t->ReportTime = now.timeOfDayH;
        t->ReportClockS = now.elapsedS;
        t->MessageType = messageType;
        // A report without position, speed or course leaves no CPA known
        // until the next computation from one that has them.
        if (!t->MotionAvailable())
            t->CpaKnown = false;
        // Refiles the target under this report's clock, so it is no longer counted among the
        // longest silent.
        heardAgain(slot, now.elapsedS);
    }
    // Runs after every report, so even a report from a known target drops the targets now due.
    Purge();
    // E.g. 3 live targets in 7 slots leave 4 holes, more than 3, so the list closes up here; fewer
    // holes wait for the next read.
    if (targets_.size() - static_cast<size_t>(live_) > static_cast<size_t>(live_))
        closeUp();
    return true;
}

void AisTargetList::UpdateTargetStatic(uint32_t mmsi, const QString& callSign, const QString& name,
                                       const QString& shipTypeText, const QString& destination,
                                       const QString& dimensions)
{
    const size_t slot = slotOf(mmsi);
    if (slot == kNoSlot)
        return;  // static data before the first position report are not kept
    AISTarget* t = &targets_[slot];
    t->CallSign = callSign;
    // The name is stored trimmed; the other texts as given.
    t->Name = name.trimmed();
    t->Dimensions = dimensions;
    t->Destination = destination;
    t->ShipTypeText = shipTypeText;
}

void AisTargetList::StoreClassBStatic(uint32_t mmsi, int part, const QString& callSign, const QString& name,
                                      const QString& shipTypeText, const QString& dimensions)
{
    const size_t slot = slotOf(mmsi);
    if (slot == kNoSlot)
        return;
    AISTarget* t = &targets_[slot];
    // Parts other than 0 and 1 change nothing.
    if (part == 0) {
        if (!name.isEmpty())
            t->Name = name.trimmed();
    } else if (part == 1) {
        if (!callSign.isEmpty())
            t->CallSign = callSign;
        if (!dimensions.isEmpty())
            t->Dimensions = dimensions;
        if (!shipTypeText.isEmpty())
            t->ShipTypeText = shipTypeText;
    }
}

void AisTargetList::StoreAidToNavigation(uint32_t mmsi, int aidType, const QString& callSign, const QString& name,
                                         const QString& shipTypeText, const QString& dimensions)
{
    const size_t slot = slotOf(mmsi);
    if (slot == kNoSlot)
        return;
    AISTarget* t = &targets_[slot];
    // The aid type is set on every call; empty texts leave the stored ones.
    t->AidType = aidType;
    if (!name.isEmpty())
        t->Name = name.trimmed();
    if (!callSign.isEmpty())
        t->CallSign = callSign;
    if (!dimensions.isEmpty())
        t->Dimensions = dimensions;
    if (!shipTypeText.isEmpty())
        t->ShipTypeText = shipTypeText;
}

void AisTargetList::Purge()
{
    const double nowS = clock_().elapsedS;
    // The order by last report puts every target due first.
    while (!byLastReport_.empty() && nowS > byLastReport_.begin()->clockS + kPurgeAfterS)
        remove(slotOfSeq(byLastReport_.begin()->seq));
}

void AisTargetList::UpdateCpa(bool ownFixValid, const CMQuorvel1::Position& own, float ownSog, float ownCog)
{
    // targets() closes up holes first, so every target visited is live.
    for (AISTarget& t : targets()) {
        // An unknown CPA keeps its old Cpa and Tcpa values, but CpaAlarm checks CpaKnown first and
        // ignores them.
        if (!ownFixValid || !t.MotionAvailable()) {
            t.CpaKnown = false;
            continue;
        }
        const CpaResult r = CalculateCPA(own, ownSog, ownCog, t.Pos, t.Sog, t.Cog);
        t.Cpa = static_cast<float>(r.cpaNm);
        t.Tcpa = static_cast<float>(r.tcpaH);
        t.CpaKnown = true;
    }
}

bool CpaAlarm(const AISTarget& t, bool gpsEnabled, const ConfigRecord& config)
{
    // Cpa >= 0 rules out the -12 opening-range marker; e.g. with a range of 1.0 a CPA of 0.4 nm
    // alarms and 1.2 nm does not.
    return t.CpaKnown && t.Cpa >= 0 && gpsEnabled && t.Cpa <= config.CpaAlarmRange;
}

bool SwitchOnAlarmedDetails(AisTargetList& targets, bool gpsEnabled, const ConfigRecord& config)
{
    bool switched = false;
    for (AISTarget& t : targets.targets()) {
        const int m = t.MessageType;
        // Only these vessel types are switched on; aids (21) and type 9 stations keep their own
        // setting.
        const bool vessel = m == 1 || m == 2 || m == 3 || m == 18 || m == 19;
        // Targets already showing details are skipped, so the result is true only when some are
        // newly switched on.
        if (vessel && !t.ShowDetails && CpaAlarm(t, gpsEnabled, config)) {
            t.ShowDetails = true;
            switched = true;
        }
    }
    return switched;
}

bool CpaAndPurgeStep(AisTargetList& targets, const InstrumentReadings& readings, const ConfigRecord& config)
{
    // With neither AIS input nor a replay running, nothing is computed or purged.
    if (!readings.AisEnabled && !readings.ReplayActive)
        return false;
    targets.UpdateCpa(readings.GpsFixValid, readings.GpsFix, readings.GpsSog, readings.GpsCog);
    const bool switched = SwitchOnAlarmedDetails(targets, readings.GpsEnabled, config);
    targets.Purge();
    return switched;
}

}  // namespace AIS
