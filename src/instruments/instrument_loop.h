#pragma once
// The instrument loop's computation: one tick reads one instrument port (GPS
// and AIS in turn), frames and dispatches what it read, lets a fix lapse
// that the receiver no longer renews, and writes the NMEA log at its
// interval. It works on the configuration and on the instruments owner:
// its running fields (the fix, the connection and logging flags, the
// cycle's tick), and the AIS sentences it reads are decoded into the
// owner's targets, their CPA step runs on every tick while the AIS is
// connected, and the owner announces what moved (the fix and the targets
// at the cycle's end, each track point, the wish to follow the vessel, the
// clock step). The windows own the timer (75 ms) and install the hooks for
// what lies outside this library (whether the chart window is minimised,
// the monitor and port windows, the reports).
//
// A port that fails (device removed, pty closed, its path now naming another
// device) is closed and reported once; while its instrument stays enabled
// it is reopened every kReopenSeconds, the same path giving the returned
// device. A failed log write is reported once. Reports go to their hook
// after the tick's work; the hook must not hold the tick (a window queues
// its message box to show after the tick), so the other port, the fix's
// lapse, the log and the clock run on while a message is open.
#include "ais/ais_sentences.h"
#include "instruments/gps_sentences.h"
#include "instruments/marshall_comms.h"
#include "instruments/nmea_stream.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

struct ConfigRecord;
class InstrumentsState;
class SelectedTimeState;

namespace Instruments {

// The port operations the loop needs; the tests give a fake.
class SerialLayer {
public:
    virtual ~SerialLayer() = default;
    virtual bool Open(int port, int baudCode) = 0;
    virtual MarshallComms::PortRead Read(int port, int maxChars) = 0;
    virtual void Close(int port) = 0;
    virtual QString Describe(int port) const = 0;  // "3 (/dev/ttyS2)", a typed path as it is
};
// The real ports (Platform::Sio*).
std::unique_ptr<SerialLayer> SystemSerialLayer();

struct InstrumentPort {
    bool enabled = false;  // the user has connected the instrument
    bool open = false;     // the port is open now
    int port = -1;
    int baudCode = 4;
    double retryAt = 0;    // when a closed port of an enabled instrument is tried again
};

struct LoopHooks {
    // Each completed tick with the GPS monitor text of this tick (empty when
    // the GPS port was not read).
    std::function<void(const QByteArray& monitorText)> gpsRead;
    // Every text read from a port, as read (a port dialog's monitor shows a
    // copy of what the loop reads from a port it holds).
    std::function<void(int port, const QByteArray& text)> portText;
    // A report for the user; the loop calls it at the end of the tick, once
    // per fault until the fault clears (default: Platform::ReportOnce). A
    // window queues what it shows: a modal box opened here would stop the
    // comms timer, whose tick has not returned, for as long as it is open.
    std::function<void(const QString& key, const QString& text)> report;
    // Whether the chart window is minimised: the cycle's end then
    // announces the fix and the targets only for the AIS without a fix.
    std::function<bool()> minimised;
    // The chart's overlays are to be drawn: a fix the chart follows, a
    // cycle's end while the window shows.
    std::function<void()> overlaysWanted;
};

class InstrumentLoop {
public:
    static constexpr int kReadChars = 1024;
    static constexpr double kReopenSeconds = 2.0;
    static constexpr int kCycleTicks = 21;
    // The instruments' ClockCounter grows by 3 a cycle; the clock step runs
    // when it passes 60 (every 21 cycles).
    static constexpr int kClockCounterStep = 3;
    static constexpr int kClockCounterLimit = 60;

    // `config` (the settings' configuration, read as it stands at each
    // tick), `time` and `instruments` outlive the loop; `tracksFolder`
    // gives the Tracks folder (TracksFolder) where the logs are written. A
    // GLL fix is dated with the selected date of `time`.
    InstrumentLoop(const ConfigRecord& config, std::function<QString()> tracksFolder, const SelectedTimeState& time,
                   InstrumentsState& instruments, std::unique_ptr<SerialLayer> serial,
                   GpsSentenceHandler::Clock clock);
    // The clock (seconds) of the loop and its GPS handling: the fix's lapse,
    // the log interval, the reopening. Tests drive it.
    void SetClock(GpsSentenceHandler::Clock clock)
    {
        clock_ = clock;
        gpsHandler_.SetClock(std::move(clock));
    }

    InstrumentPort gps, ais;
    bool gpsThroughAis = false;
    double logIntervalSeconds = 10;
    LoopHooks hooks;

    // Connects or disconnects an instrument: opening is checked; false when
    // the port did not open (the instrument stays off).
    bool Enable(InstrumentPort& instrument, int port, int baudCode);
    void Disable(InstrumentPort& instrument);

    // One tick of the comms timer.
    void Tick();

    // One logged line of a replay, where an AIS-port sentence goes (its "$"
    // sentences to the GPS handling), then the tick's work but the read:
    // the CPA step and the log at its interval (a replay can be recorded).
    // True when the line gave a fix.
    bool ReplayLine(QByteArrayView line);

    // Each receiver has its own log in the Tracks folder: the GPS port's sentences go into the instruments'
    // NmeaLogFile while NmeaLogOpen, the AIS port's (with the GPS sentences
    // it carries) into AisLogFile while AisLogOpen; a replay's
    // lines into the log of the menu that started it. A comment group
    // (CommentSentences) goes ahead of the sentences at the next write,
    // into the GPS log when it is open, else into the AIS port's; groups
    // queued before then are all written, in order.
    void QueueLogComment(const QList<QByteArray>& group) { pendingComment_ += group; }
    // The comment sentences waiting for the next write.
    const QList<QByteArray>& pendingComment() const { return pendingComment_; }
    // The AIS port's sentences waiting for its log.
    const NmeaCapture& aisPortCapture() const { return aisCapture_; }
    // Forgets the sentences waiting for either log (a halted replay's).
    void DropCapturedSentences()
    {
        gpsHandler_.capture().Take();
        gpsHandler_.capture().ClearSeenFlags();
        aisCapture_.Take();
        aisCapture_.ClearSeenFlags();
    }

    // A port as windows show it: its number plus 1 and its path.
    QString DescribePort(int port) const { return serial_->Describe(port); }
    // The port is held by a connected instrument (dialogs leave it alone).
    bool PortHeld(int port) const
    {
        return (gps.enabled && gps.port == port) || (ais.enabled && ais.port == port);
    }

    // True while an instrument is connected: the comms timer runs exactly then.
    bool AnyEnabled() const { return gps.enabled || ais.enabled; }

    GpsSentenceHandler& gpsHandler() { return gpsHandler_; }
    NmeaDispatcher& dispatcher() { return dispatcher_; }
    // How many complete, checksummed "!AIVDM" sentences the loop has handed
    // to the AIS decoder.
    qint64 aisSentencesRead() const { return aisSentencesRead_; }

    // False until the loop has appended its first track point; kept when
    // the loop stops and starts again.
    bool trackPointRecorded() const { return trackPointRecorded_; }

private:
    void ReadInstrument(InstrumentPort& instrument, bool isGps, QByteArray& monitor);
    void WriteLog();
    // Whether the AIS port's sentences are logged, and into which log.
    bool AisPortLogOpen() const;
    QString AisPortLogName() const;
    void ClockAndTrackStep();
    void FollowAndRefreshStep();
    void AnnounceCycle();
    // Once per key until ClearReport (the fault has cleared).
    void Report(const QString& key, const QString& text);
    void ClearReport(const QString& key);

    const ConfigRecord& config_;
    std::function<QString()> tracksFolder_;
    InstrumentReadings& state_;
    InstrumentsState& instruments_;
    // The fragments of multi-sentence AIS messages read so far.
    AIS::AisFragments aisFragments_;
    qint64 aisSentencesRead_ = 0;
    // The AIS port's sentences waiting for its log (the GPS port's wait in
    // the GPS handling's capture).
    NmeaCapture aisCapture_;
    QList<QByteArray> pendingComment_;
    std::unique_ptr<SerialLayer> serial_;
    GpsSentenceHandler::Clock clock_;
    GpsSentenceHandler gpsHandler_;
    NmeaDispatcher dispatcher_;
    int phase_ = 0;
    double nextLogAt_ = 0;
    bool trackPointRecorded_ = false;
    QList<std::pair<QString, QString>> reports_;
    QSet<QString> reported_;
};

}  // namespace Instruments
