#include "instruments/log_replay.h"

#include "ais/instruments_state.h"
#include "core/config.h"
#include "instruments/instrument_loop.h"
#include "instruments/nmea_log.h"

#include <cmath>
#include <utility>

namespace Instruments {

LogReplay::LogReplay(const ConfigRecord& config, std::function<QString()> tracksFolder, InstrumentsState& instruments,
                     InstrumentLoop& loop)
    : config_(config), tracksFolder_(std::move(tracksFolder)), instruments_(instruments), loop_(loop)
{
}

int LogReplay::RefreshPeriod(int intervalMs)
{
    return static_cast<int>(std::nearbyint(500.0 / std::max(1, intervalMs)));
}

std::optional<QString> LogReplay::Start(Source source, const QString& name)
{
    const LogPath log = NmeaLogPath(tracksFolder_ ? tracksFolder_() : QString(), name);
    if (!log.problem.isEmpty())
        return log.problem;
    if (log.path.isEmpty())
        return kReplayOpenFailed;
    QFile file(log.path);
    if (!file.open(QIODevice::ReadOnly))
        return kReplayOpenFailed + QStringLiteral(" (%1: %2)").arg(log.path, file.errorString());
    file.close();
    file_.close();
    file_.setFileName(log.path);
    if (!file_.open(QIODevice::ReadOnly))
        return kReplayOpenFailed;

    InstrumentReadings& state = instruments_.Running;
    active_ = true;
    source_ = source;
    position_ = 0;
    state.ReplayActive = true;
    state.ReplayFile = name.trimmed();
    if (source == Source::Gps) {
        // The replayed fixes join the track in memory; no track file is
        // current, so none is written or overwritten.
        state.TrackName.clear();
        refreshCount_ = 0;
    } else {
        loop_.gpsHandler().trackPoints().clear();
        instruments_.Targets.Clear();
        state.GpsFixValid = false;
        state.OwnVesselShown = false;
        instruments_.AnnounceTargets();
    }
    return std::nullopt;
}

LogReplay::Step LogReplay::Tick(int intervalMs)
{
    Step step;
    if (!file_.isOpen() || !file_.seek(position_)) {
        step.ended = true;
        return step;
    }
    QByteArray line = file_.readLine(kMaxLine + 1);
    if (line.isEmpty()) {
        step.ended = true;
        return step;
    }
    position_ += line.size();
    bool tooLong = !line.endsWith('\n') && line.size() >= kMaxLine;
    if (tooLong) {
        // Passed over to its end: it is no sentence.
        for (;;) {
            const QByteArray more = file_.readLine(kMaxLine + 1);
            position_ += more.size();
            if (more.isEmpty() || more.endsWith('\n'))
                break;
        }
    }
    step.lineRead = true;
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);

    InstrumentReadings& state = instruments_.Running;
    std::vector<TrackPoint>& track = loop_.gpsHandler().trackPoints();
    const size_t before = track.size();
    if (!tooLong && loop_.ReplayLine(line)) {
        // The GPS handling starts an empty track with its first fix; the
        // replay's point, with its date, takes that point's place.
        track.resize(before);
        step.fix = true;
        state.OwnVesselShown = true;
        TrackPoint p;
        p.Pos = state.GpsFix;
        p.Sog = state.GpsSog;
        p.Cog = state.GpsCog;
        // A time or date that is not digits stays 0: the point keeps its
        // place on the track.
        TrackPoint t = p;
        if (TimeOfFix(state.GpsTimeText, t))
            p.Hour = t.Hour, p.Minute = t.Minute, p.Second = t.Second;
        t = p;
        if (DateOfFix(state.GpsDateText, t))
            p.Day = t.Day, p.Month = t.Month, p.Year = t.Year;
        AppendTrackPoint(track, p);
        // A latitude of exactly 0 is the fix's "no position yet".
        if (config_.FollowVessel && state.GpsFix.lat != 0.0)
            step.follow = std::pair{static_cast<float>(state.GpsFix.lat), static_cast<float>(state.GpsFix.lon)};
    }
    if (++refreshCount_ > RefreshPeriod(intervalMs)) {
        refreshCount_ = 0;
        step.refresh = true;
    }
    return step;
}

void LogReplay::Halt()
{
    file_.close();
    active_ = false;
    InstrumentReadings& state = instruments_.Running;
    state.ReplayActive = false;
    state.OwnVesselShown = false;
    // The replayed fix ends with the replay: no mark, no heading or speed.
    loop_.gpsHandler().LoseFix();
    state.TrackName.clear();
    // Only the replay's own recording can be open: receivers and replays
    // never run together.
    state.NmeaLogOpen = false;
    state.AisLogOpen = false;
    instruments_.Targets.Clear();
    loop_.DropCapturedSentences();
    instruments_.AnnounceTargets();
}

}  // namespace Instruments
