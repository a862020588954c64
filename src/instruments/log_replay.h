#pragma once
// A recorded NMEA log played back as if its lines came from the AIS port:
// one line a step, read from the byte offset where the last step stopped
// (the cost of a step does not grow with the log), its "$" sentences to the
// GPS handling and its "!" sentences to the AIS targets. A line that gave a
// fix adds a track point and shows the own vessel; the view is asked to
// redraw about twice a second of replay whatever the speed.
//
// A replay and a connected receiver never run together (the commands see to
// it): a replayed ship would be alarmed against a live fix, and a replayed
// fix would join a live track.
#include "instruments/gps_sentences.h"

#include <QFile>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

struct ConfigRecord;
class InstrumentsState;

namespace Instruments {

class InstrumentLoop;

class LogReplay {
public:
    enum class Source { Gps, Ais };
    // A line longer than this (no line end) is passed over whole.
    static constexpr qint64 kMaxLine = 4096;

    // `config` (read as it stands at each step), `instruments` and `loop`
    // outlive the replay; `tracksFolder` gives the Tracks folder
    // (TracksFolder) where the logs are found.
    LogReplay(const ConfigRecord& config, std::function<QString()> tracksFolder, InstrumentsState& instruments,
              InstrumentLoop& loop);

    // Starts replaying the log `name` (a bare file name, blanks around it
    // ignored, ".nmea" added) of the Tracks folder. The reason when it
    // cannot be replayed; nothing is then changed. The GPS menu's replay
    // keeps the track in memory and leaves no track file current; the AIS
    // menu's empties the track and the targets and hides the own vessel.
    std::optional<QString> Start(Source source, const QString& name);

    struct Step {
        bool ended = false;    // nothing left to read (or the log went)
        bool lineRead = false;
        bool fix = false;      // the line gave a fix
        bool refresh = false;  // time to redraw the view
        std::optional<std::pair<float, float>> follow;  // centre the view here
    };
    // One tick of the replay timer running every `intervalMs`.
    Step Tick(int intervalMs);
    // Ends the replay: the targets and the waiting log sentences go, a
    // recording of the replay ends; the track stays.
    void Halt();

    bool active() const { return active_; }
    Source source() const { return source_; }
    QString path() const { return file_.fileName(); }
    qint64 position() const { return position_; }
    int refreshCount() const { return refreshCount_; }
    // Ticks between redraws less one: 500 / interval, halves to even
    // (5 ms gives 100, 40 ms 12, 150 ms 3).
    static int RefreshPeriod(int intervalMs);

private:
    const ConfigRecord& config_;
    std::function<QString()> tracksFolder_;
    InstrumentsState& instruments_;
    InstrumentLoop& loop_;
    QFile file_;
    bool active_ = false;
    Source source_ = Source::Gps;
    qint64 position_ = 0;
    int refreshCount_ = 0;
};

// The message of a log that cannot be replayed.
inline const QString kReplayOpenFailed = QStringLiteral("Unable to open the Log file for replaying");
inline const QString kReplayEnded = QStringLiteral("End of Log file reached");

}  // namespace Instruments
