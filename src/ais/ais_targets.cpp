#include "ais/ais_targets.h"

#include "ais/ais_cpa.h"
#include "ais/ais_messages.h"
#include "core/area_clock.h"
#include "core/config.h"
#include "core/navigation.h"
#include "core/program_state.h"
#include "core/settings_state.h"
#include "streams/program_streams.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>

namespace AIS {

namespace {

constexpr double kPurgeAfterS = 0.3333 * 3600.0;  // just under 20 minutes
constexpr double kHistoryStepS = 5.0 * 60.0;
constexpr double kPredictionStepS = 30.0;
constexpr float kPredictionStepMin = 5.0f;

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
    const float sogNotAvailable = MessageType == 9 ? 1023.0f : 102.3f;
    return Lat != 91.0f && Lon != 181.0f && std::fabs(Sog - sogNotAvailable) > 0.01f && Cog < 360.0f &&
           std::isfinite(Lat) && std::isfinite(Lon) && std::isfinite(Sog) && std::isfinite(Cog);
}

ClockReading ProgramClock(const AreaClock& clock, bool summerTime)
{
    static QElapsedTimer elapsed = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    const QTime t = CMQuorvel1::AreaClockNow(clock, summerTime).time();
    return {elapsed.nsecsElapsed() / 1e9,
            static_cast<float>(t.hour() + t.minute() / 60.0 + t.second() / 3600.0)};
}

std::optional<Drift> ProgramStreamAt(const SettingsState& settings, const CMQuorvel1::Position& at)
{
    const float lat = static_cast<float>(at.lat);
    const float lon = static_cast<float>(at.lon);
    if (!settings.Config.UseTides)
        return std::nullopt;
    const Streams::StreamAtPosition s =
        Streams::ProgramStreamField(settings.Config).At({lat, lon}, settings.State.Selected());
    if (s.diamondIndex < 0 || s.rateKn == 0.0f)
        return std::nullopt;
    return Drift{s.rateKn, s.setTrueDeg};
}

StreamAt ProgramStream(const SettingsState& settings)
{
    return [&settings](const CMQuorvel1::Position& at) { return ProgramStreamAt(settings, at); };
}

PositionFix DeadReckonPosition(const CMQuorvel1::Position& from, float minutes, float sogKn, float cogTrueDeg,
                               const std::optional<Drift>& drift)
{
    const float lat = static_cast<float>(from.lat);
    const float lon = static_cast<float>(from.lon);
    CMQuorvel1::EastNorth run = CMQuorvel1::CourseToComponents(cogTrueDeg, sogKn * minutes / 60.0f);
    if (drift)
        run += CMQuorvel1::CourseToComponents(drift->setTrueDeg, drift->rateKn * minutes / 60.0f);
    const LatLonPoint p = CMQuorvel1::OffsetPosition({lat, lon}, run).ToLatLonPoint();
    PositionFix f;
    if (std::isfinite(p.Lat) && std::isfinite(p.Lon)) {
        f.Lat = p.Lat;
        f.Lon = p.Lon;
    } else {
        f.Lat = lat;
        f.Lon = lon;
    }
    return f;
}

AisTargetList::AisTargetList(const ConfigRecord& config, Clock clock, StreamAt stream)
    : config_(&config), clock_(std::move(clock)), stream_(std::move(stream))
{
}

const AISTarget* AisTargetList::Find(uint32_t mmsi) const
{
    for (const AISTarget& t : targets_)
        if (t.Mmsi == mmsi)
            return &t;
    return nullptr;
}

AISTarget* AisTargetList::Find(uint32_t mmsi)
{
    return const_cast<AISTarget*>(std::as_const(*this).Find(mmsi));
}

void AisTargetList::predict(AISTarget& t, const CMQuorvel1::Position& at, const ClockReading& now)
{
    // One stream for all six steps: the stream at the start, now.
    const std::optional<Drift> drift = stream_ ? stream_(at) : std::nullopt;
    for (int j = 1; j <= kTrackPoints; ++j) {
        PositionFix f = DeadReckonPosition(at, kPredictionStepMin * j, t.Sog, t.Cog, drift);
        f.Time = AddHours(now.timeOfDayH, kPredictionStepMin * j / 60.0f);
        f.ClockS = now.elapsedS + kPredictionStepMin * 60.0 * j;
        t.Predicted[static_cast<size_t>(j)] = f;
    }
}

bool AisTargetList::ReportAcceptable(uint32_t mmsi, const CMQuorvel1::Position& at)
{
    const float lat = static_cast<float>(at.lat);
    const float lon = static_cast<float>(at.lon);
    const bool latOk = (lat >= -90.0f && lat <= 90.0f) || lat == kLatNotAvailable;
    const bool lonOk = (lon >= -180.0f && lon <= 180.0f) || lon == kLonNotAvailable;
    return mmsi != 0 && latOk && lonOk;
}

bool AisTargetList::UpdateTargetPosition(int messageType, uint32_t mmsi, const CMQuorvel1::Position& at, float cog,
                                         float sog, int navStatus)
{
    const float lat = static_cast<float>(at.lat);
    const float lon = static_cast<float>(at.lon);
    if (!ReportAcceptable(mmsi, {lat, lon}))
        return false;
    const ClockReading now = clock_();
    AISTarget* t = Find(mmsi);
    if (!t) {
        Purge();
        if (size() >= kMaxTargets) {
            // The one silent longest makes room (the first heard of equals).
            const auto oldest = std::min_element(targets_.begin(), targets_.end(),
                                                 [](const AISTarget& a, const AISTarget& b) {
                                                     return a.ReportClockS < b.ReportClockS;
                                                 });
            targets_.erase(oldest);
        }
        AISTarget n;
        n.Mmsi = mmsi;
        n.Lat = lat;
        n.Lon = lon;
        n.Sog = sog;
        n.Cog = cog;
        n.NavStatus = navStatus;
        n.MessageType = messageType;
        n.ReportTime = now.timeOfDayH;
        n.ReportClockS = now.elapsedS;
        n.ShowDetails = config_->ShowAisDetails;
        for (int j = 1; j <= kTrackPoints; ++j)
            n.History[static_cast<size_t>(j)] = PositionFix{lat, lon, now.timeOfDayH, now.elapsedS};
        predict(n, {lat, lon}, now);
        targets_.push_back(std::move(n));
    } else {
        PositionFix& newest = t->History[1];
        if (now.elapsedS > newest.ClockS + kHistoryStepS) {
            for (int j = kTrackPoints; j >= 2; --j)
                t->History[static_cast<size_t>(j)] = t->History[static_cast<size_t>(j - 1)];
            t->History[1] = PositionFix{lat, lon, now.timeOfDayH, now.elapsedS};
        }
        // Predictions are refreshed by reports more than 30 seconds and at
        // most 5 minutes after the newest history entry, on the speed and
        // course of the report before.
        if (now.elapsedS > t->History[1].ClockS + kPredictionStepS) {
            t->Lat = lat;
            t->Lon = lon;
            predict(*t, {lat, lon}, now);
        }
        t->Lat = lat;
        t->Lon = lon;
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
    }
    Purge();
    return true;
}

void AisTargetList::UpdateTargetStatic(uint32_t mmsi, const QString& callSign, const QString& name,
                                       const QString& shipTypeText, const QString& destination,
                                       const QString& dimensions)
{
    AISTarget* t = Find(mmsi);
    if (!t)
        return;  // static data before the first position report are not kept
    t->CallSign = callSign;
    t->Name = name.trimmed();
    t->Dimensions = dimensions;
    t->Destination = destination;
    t->ShipTypeText = shipTypeText;
}

void AisTargetList::StoreClassBStatic(uint32_t mmsi, int part, const QString& callSign, const QString& name,
                                      const QString& shipTypeText, const QString& dimensions)
{
    AISTarget* t = Find(mmsi);
    if (!t)
        return;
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
    AISTarget* t = Find(mmsi);
    if (!t)
        return;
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
    std::erase_if(targets_, [nowS](const AISTarget& t) { return nowS > t.ReportClockS + kPurgeAfterS; });
}

void AisTargetList::UpdateCpa(bool ownFixValid, const CMQuorvel1::Position& own, float ownSog, float ownCog)
{
    for (AISTarget& t : targets_) {
        if (!ownFixValid || !t.MotionAvailable()) {
            t.CpaKnown = false;
            continue;
        }
        const CpaResult r = CalculateCPA(own, ownSog, ownCog, {t.Lat, t.Lon}, t.Sog, t.Cog);
        t.Cpa = static_cast<float>(r.cpaNm);
        t.Tcpa = static_cast<float>(r.tcpaH);
        t.CpaKnown = true;
    }
}

bool CpaAlarm(const AISTarget& t, bool gpsEnabled, const ConfigRecord& config)
{
    return t.CpaKnown && t.Cpa >= 0 && gpsEnabled && t.Cpa <= config.CpaAlarmRange;
}

bool SwitchOnAlarmedDetails(AisTargetList& targets, bool gpsEnabled, const ConfigRecord& config)
{
    bool switched = false;
    for (AISTarget& t : targets.targets()) {
        const int m = t.MessageType;
        const bool vessel = m == 1 || m == 2 || m == 3 || m == 18 || m == 19;
        if (vessel && !t.ShowDetails && CpaAlarm(t, gpsEnabled, config)) {
            t.ShowDetails = true;
            switched = true;
        }
    }
    return switched;
}

bool CpaAndPurgeStep(AisTargetList& targets, const SettingsState& settings)
{
    const ProgramState& state = settings.State;
    if (!state.AisEnabled && !state.ReplayActive)
        return false;
    targets.UpdateCpa(state.GpsFixValid, {state.GpsLat, state.GpsLon}, state.GpsSog, state.GpsCog);
    const bool switched = SwitchOnAlarmedDetails(targets, state.GpsEnabled, settings.Config);
    targets.Purge();
    return switched;
}

}  // namespace AIS
