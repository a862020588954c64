#include "instruments/instrument_loop.h"

#include "ais/instruments_state.h"
#include "core/config.h"
#include "core/nmea.h"
#include "instruments/nmea_log.h"
#include "platform/messages.h"
#include "platform/serial_ports.h"

#include <utility>

namespace Instruments {

namespace {

class SystemSerial final : public SerialLayer {
public:
    bool Open(int port, int baudCode) override { return MarshallComms::OpenComPort(port, baudCode) == 1; }
    MarshallComms::PortRead Read(int port, int maxChars) override { return MarshallComms::ReadPort(port, maxChars); }
    void Close(int port) override { Platform::SioDone(port); }
    QString Describe(int port) const override
    {
        const QString path = Platform::SerialPortPath(port);
        // A device the user named by its path is known by that path: its
        // number is only the program's own handle for it.
        if (port >= Platform::kFirstUserPort && !path.isEmpty())
            return path;
        return QStringLiteral("%1 (%2)").arg(port + 1).arg(path);
    }
};

}  // namespace

std::unique_ptr<SerialLayer> SystemSerialLayer()
{
    return std::make_unique<SystemSerial>();
}

InstrumentLoop::InstrumentLoop(const ConfigRecord& config, std::function<QString()> tracksFolder,
                               const SelectedTimeState& time, InstrumentsState& instruments,
                               std::unique_ptr<SerialLayer> serial, GpsSentenceHandler::Clock clock)
    : config_(config),
      tracksFolder_(std::move(tracksFolder)),
      state_(instruments.Running),
      instruments_(instruments),
      serial_(std::move(serial)),
      clock_(clock),
      gpsHandler_(instruments.Running, time, clock)
{
    dispatcher_.SetHooks({
        .gpsSentence = [this](QByteArrayView s) { gpsHandler_.HandleGpsSentence(s); },
        .aisSentence =
            [this](QByteArrayView s) {
                if (AisPortLogOpen())
                    aisCapture_.CaptureAis(s);
                // The targets that moved are drawn at the cycle's end.
                ++aisSentencesRead_;
                AIS::DecodeSentence(s, aisFragments_, instruments_.Targets);
            },
        .aisPortLog =
            [this](QByteArrayView s) {
                if (AisPortLogOpen())
                    aisCapture_.CaptureFromAisPort(s);
            },
        .gpsFromAisPort = [this](QByteArrayView s) { gpsHandler_.ProcessGpsSentence(s); },
    });
    hooks.report = [](const QString& key, const QString& text) { Platform::ReportOnce(key, text); };
}

bool InstrumentLoop::Enable(InstrumentPort& instrument, int port, int baudCode)
{
    if (instrument.open)
        serial_->Close(instrument.port);
    instrument.port = port;
    instrument.baudCode = baudCode;
    instrument.open = serial_->Open(port, baudCode);
    instrument.enabled = instrument.open;
    return instrument.open;
}

void InstrumentLoop::Disable(InstrumentPort& instrument)
{
    if (instrument.open)
        serial_->Close(instrument.port);
    instrument.open = false;
    instrument.enabled = false;
}

void InstrumentLoop::ReadInstrument(InstrumentPort& instrument, bool isGps, QByteArray& monitor)
{
    if (!instrument.enabled)
        return;
    const double now = clock_();
    const QString key = QStringLiteral("instrument port %1").arg(instrument.port);
    if (!instrument.open) {
        if (now < instrument.retryAt)
            return;
        instrument.open = serial_->Open(instrument.port, instrument.baudCode);
        instrument.retryAt = now + kReopenSeconds;
        if (!instrument.open)
            return;
    }
    const MarshallComms::PortRead r = serial_->Read(instrument.port, kReadChars);
    if (r.count < 0) {
        serial_->Close(instrument.port);
        instrument.open = false;
        instrument.retryAt = now + kReopenSeconds;
        // A receiver pulled out renews nothing: its fix goes at once.
        const bool carriesFix = isGps ? !gpsThroughAis : gpsThroughAis;
        if (carriesFix && state_.GpsFixValid)
            gpsHandler_.LoseFix();
        Report(key, QStringLiteral("The %1 port %2 stopped working and has been closed; it will be reopened "
                                   "when the device returns.")
                        .arg(isGps ? QStringLiteral("GPS") : QStringLiteral("AIS"), serial_->Describe(instrument.port)));
        return;
    }
    // The fault has cleared once the reopened port gives data: a device that
    // opens and fails again at once is not reported at every reopening.
    if (r.count > 0)
        ClearReport(key);
    if (hooks.portText && !r.text.isEmpty())
        hooks.portText(instrument.port, r.text);
    if (isGps)
        monitor += dispatcher_.ProcessGpsData(r.text);
    else
        dispatcher_.ProcessAisData(r.text);
}

void InstrumentLoop::Tick()
{
    QByteArray monitor;
    dispatcher_.gpsThroughAis = gpsThroughAis || state_.ReplayActive;
    // One port a tick, in turn; a lone instrument is read every tick. With
    // the GPS carried by the AIS receiver the GPS port is not read.
    const bool gpsRead = gps.enabled && !gpsThroughAis;
    const bool readGps = gpsRead && (phase_ == 0 || !ais.enabled);
    if (readGps)
        ReadInstrument(gps, true, monitor);
    else
        ReadInstrument(ais, false, monitor);
    phase_ = 1 - phase_;
    state_.CommsPhase = static_cast<int16_t>(phase_);
    gpsHandler_.ExpireFix();

    if (state_.CommsTick == 1 || !trackPointRecorded_)
        ClockAndTrackStep();
    if (state_.AisEnabled || state_.ReplayActive)
        AIS::CpaAndPurgeStep(instruments_, config_);
    if (state_.CommsTick >= kCycleTicks)
        FollowAndRefreshStep();
    ++state_.CommsTick;

    WriteLog();
    if (hooks.gpsRead)
        hooks.gpsRead(monitor);
    // Reports come after the tick's work, so no message interrupts it.
    const auto reports = std::exchange(reports_, {});
    for (const auto& [key, text] : reports)
        if (hooks.report)
            hooks.report(key, text);
}

bool InstrumentLoop::ReplayLine(QByteArrayView line)
{
    dispatcher_.gpsThroughAis = true;
    bool fix = false;
    std::function<void()> onFix = std::exchange(gpsHandler_.onFix, [&fix] { fix = true; });
    // A logged line holds what the port gave: a sentence may start after a
    // repeated "$" or a binary frame, and each is read as the port's
    // framer would have cut it.
    CMQuorvel1::ForEachSentenceOfLine(line, "$!",
                                      [this](QByteArrayView s) { dispatcher_.DispatchAisPortSentence(s); });
    gpsHandler_.onFix = std::move(onFix);
    if (fix && gpsHandler_.onFix)
        gpsHandler_.onFix();
    AIS::CpaAndPurgeStep(instruments_, config_);
    WriteLog();
    const auto reports = std::exchange(reports_, {});
    for (const auto& [key, text] : reports)
        if (hooks.report)
            hooks.report(key, text);
    return fix;
}

void InstrumentLoop::ClockAndTrackStep()
{
    instruments_.AskToFollowClock();
    state_.ClockCounter = static_cast<int16_t>(state_.ClockCounter + kClockCounterStep);
    if (state_.ClockCounter > kClockCounterLimit) {
        instruments_.AskForClockRoutine();
        state_.ClockCounter = 0;
    }
    if (!state_.GpsFixValid)
        return;
    // A time or date that is not digits (a receiver's garbage, a GLL fix
    // before the date is known) records no point.
    const std::optional<TrackPoint> p = TrackPointOfFix(state_);
    if (!p)
        return;
    AppendTrackPoint(gpsHandler_.trackPoints(), *p);
    trackPointRecorded_ = true;
    instruments_.AnnounceTrackPoint();
}

void InstrumentLoop::FollowAndRefreshStep()
{
    // A latitude of exactly 0 is the fix's "no position yet".
    if (state_.GpsFixValid && config_.FollowVessel && state_.GpsFix.lat != 0.0) {
        instruments_.AskToFollow(state_.GpsFix);
        if (hooks.overlaysWanted)
            hooks.overlaysWanted();
    }
    state_.CommsTick = 0;
    const bool minimised = hooks.minimised && hooks.minimised();
    if (!minimised) {
        if (hooks.overlaysWanted)
            hooks.overlaysWanted();
        AnnounceCycle();
    } else if (state_.AisEnabled && !state_.GpsFixValid) {
        AnnounceCycle();
    }
}

void InstrumentLoop::AnnounceCycle()
{
    // What the chart draws of the fix and the targets has moved; the chart
    // repaints on the owner's announcement.
    instruments_.AnnounceFix();
    instruments_.AnnounceTargets();
}

bool InstrumentLoop::AisPortLogOpen() const
{
    // A replay comes in as the AIS port does; recorded from the GPS menu,
    // it goes into the GPS log.
    return state_.AisLogOpen || (state_.ReplayActive && state_.NmeaLogOpen);
}

QString InstrumentLoop::AisPortLogName() const
{
    if (state_.AisLogOpen)
        return state_.AisLogFile;
    if (state_.ReplayActive && state_.NmeaLogOpen)
        return state_.NmeaLogFile;
    return {};
}

void InstrumentLoop::WriteLog()
{
    const double now = clock_();
    if (now < nextLogAt_)
        return;
    nextLogAt_ = now + logIntervalSeconds;
    const QString tracks = tracksFolder_ ? tracksFolder_() : QString();
    // Each port's sentences go into its own receiver's log; what was
    // captured for a log that has no usable name waits for the next write.
    const QString gpsPath = state_.NmeaLogOpen ? NmeaLogPath(tracks, state_.NmeaLogFile).path : QString();
    const QString aisPortName = AisPortLogName();
    const QString aisPath = AisPortLogOpen() ? NmeaLogPath(tracks, aisPortName).path : QString();
    if (gpsPath.isEmpty() && aisPath.isEmpty())
        return;
    // A comment is placed with the own fix: in the GPS log when the GPS
    // has its own, else in the log of the port that carries the fix.
    QList<QByteArray> comment = std::exchange(pendingComment_, {});
    QList<QByteArray> gpsSentences;
    if (!gpsPath.isEmpty()) {
        gpsSentences = gpsHandler_.capture().Take();
        gpsHandler_.capture().ClearSeenFlags();
    }
    QList<QByteArray> aisSentences;
    if (!aisPath.isEmpty()) {
        aisSentences = aisCapture_.Take();
        aisCapture_.ClearSeenFlags();
    }
    auto append = [this](const QString& path, const QList<QByteArray>& group, const QList<QByteArray>& sentences) {
        const WriteResult r = AppendToNmeaLog(path, group, sentences);
        const QString key = QStringLiteral("nmea log ") + path;
        if (!r.ok)
            Report(key, QStringLiteral("The NMEA log %1 could not be written: %2").arg(path, r.error));
        else
            ClearReport(key);
    };
    if (gpsPath == aisPath) {  // both receivers told to log into one file
        append(gpsPath, comment, gpsSentences + aisSentences);
        return;
    }
    if (!gpsPath.isEmpty())
        append(gpsPath, std::exchange(comment, {}), gpsSentences);
    if (!aisPath.isEmpty())
        append(aisPath, comment, aisSentences);
}

void InstrumentLoop::Report(const QString& key, const QString& text)
{
    if (reported_.contains(key))
        return;
    reported_.insert(key);
    reports_.append({key, text});
}

void InstrumentLoop::ClearReport(const QString& key)
{
    if (reported_.remove(key))
        Platform::ResetReportOnce(key);
}

}  // namespace Instruments
