#pragma once
// Connecting and disconnecting the GPS and AIS receivers: the flags of
// the instruments' running fields, the instrument loop's ports, the track of the chosen
// log, and what the chart window is to show (toolbar faces, messages; the
// menu items follow the state). The
// port and log dialogs run before these; they never touch a port that a
// connected instrument holds, so connecting one instrument leaves the other
// running.
//
// Modes: GPS (its own port), AIS (its own port), GPS through AIS
// (Config.GpsThroughAis: AIS Enable connects both, the GPS sentences come
// on the AIS port). The comms timer runs exactly while an instrument is
// connected (CommsTimerShouldRun).
#include "instruments/instrument_loop.h"
#include "instruments/nmea_log.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

struct ConfigRecord;
struct InstrumentReadings;

namespace Instruments {

struct ConnectionOutcome {
    bool connected = false;               // the command connected its instrument
    QString message;                      // to show in a message box; empty for none
    QList<std::pair<int, QString>> faces;   // Settings toolbar button, its picture key
    std::optional<bool> gpsFrameShown;    // the "GPS Details" frame
    bool clearGpsLabel = false;
    bool monitorUnloaded = false;         // the GPS monitor window goes
    bool refresh = false;                 // redraw the chart
};

class InstrumentConnection {
public:
    // The ports and modes are `config`'s; the flags the instruments'
    // `running` fields. Both outlive the connection.
    InstrumentConnection(const ConfigRecord& config, InstrumentReadings& running, InstrumentLoop& loop,
                         std::function<QString()> tracksFolder);

    // After the GPS port and log dialog: `accepted` when OK took a name,
    // `logName` the name it accepted. The port (Config.GpsPort at
    // Config.GpsBaudCode) is opened and checked in either case; a cancelled
    // dialog closes it again.
    ConnectionOutcome GpsEnable(bool accepted, const QString& logName);
    ConnectionOutcome GpsDisable();
    // After the AIS port and log dialog; nothing is opened when cancelled.
    ConnectionOutcome AisEnable(bool accepted, const QString& logName);
    // After the user confirmed "Disable AIS link?".
    ConnectionOutcome AisDisable();
    // "Start Data Recording" / "Start AIS Data Recording" after their dialog,
    // and the two Stop commands: each pair records its own receiver's log.
    ConnectionOutcome StartRecording(bool aisPair, bool accepted, const QString& logName);
    ConnectionOutcome StopRecording(bool aisPair);

    // The comms timer runs exactly while this is true.
    bool CommsTimerShouldRun() const { return loop_.AnyEnabled(); }
    // Closes the ports the instruments hold (the window's unload); nothing
    // else is touched.
    void ReleasePorts();

    // The comments of the current track (from the log, and entered).
    std::vector<TrackComment>& comments() { return comments_; }
    QString LogPath(const QString& name) const;

private:
    void LoadTrack(const QString& logName);
    const ConfigRecord& config_;
    InstrumentReadings& state_;
    InstrumentLoop& loop_;
    std::function<QString()> tracksFolder_;
    std::vector<TrackComment> comments_;
};

}  // namespace Instruments
