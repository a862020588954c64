#include "instruments/connection.h"

#include "ais/instrument_readings.h"
#include "core/config.h"

namespace Instruments {

namespace {

const QString kQuorvelGpsPortTail = QStringLiteral(
    " requested for the GPS does not exist or is in use.\r\nUse the Configure GPS menu to see what available ports "
    "are on this PC.");
const QString kAisPortTail = QStringLiteral(
    " requested for the AIS does not exist or is in use.\r\nUse the Configure GPS/AIS menu to see what available "
    "ports are on this PC.");

// The AIS line speed: the stored code, 38400 baud (AIS receivers' rate)
// when none is stored.
int AisBaud(const ConfigRecord& config)
{
    return config.AisBaudCode > 0 && config.AisBaudCode <= 9 ? config.AisBaudCode : 7;
}

}  // namespace

InstrumentConnection::InstrumentConnection(const ConfigRecord& config, InstrumentReadings& running,
                                           InstrumentLoop& loop, std::function<QString()> tracksFolder)
    : config_(config), state_(running), loop_(loop), tracksFolder_(std::move(tracksFolder))
{
}

QString InstrumentConnection::LogPath(const QString& name) const
{
    return NmeaLogPath(tracksFolder_ ? tracksFolder_() : QString(), name).path;
}

void InstrumentConnection::LoadTrack(const QString& logName)
{
    // The track of the chosen log replaces the one shown. Reading a log
    // never makes the fix valid: a file is not a receiver. The vessel is
    // drawn at the log's last position until the receiver gives a fix.
    std::vector<TrackPoint>& points = loop_.gpsHandler().trackPoints();
    points.clear();
    comments_.clear();
    const QString path = LogPath(logName);
    if (path.isEmpty())
        return;
    const std::optional<LoggedFix> last = ReadTrackFile(path, points);
    KeepTrackBound(points);
    if (last && !state_.GpsFixValid) {
        state_.GpsFix = CMQuorvel1::RoundedTo32(last->position);
        state_.GpsCog = last->cog;
    }
    comments_ = ReadTrackComments(path);
}

ConnectionOutcome InstrumentConnection::GpsEnable(bool accepted, const QString& logName)
{
    ConnectionOutcome o;
    // The port test, whatever the dialog's outcome: a port that does not
    // open is reported even when the dialog was cancelled. The AIS
    // receiver's port is in use, not opened a second time.
    const bool aisHolds = loop_.ais.enabled && loop_.ais.port == config_.GpsPort;
    if (aisHolds || !loop_.Enable(loop_.gps, config_.GpsPort, config_.GpsBaudCode)) {
        state_.GpsPortOpen = false;
        o.message = QStringLiteral("The Comm Port ") + loop_.DescribePort(config_.GpsPort) + kQuorvelGpsPortTail;
        return o;
    }
    if (!accepted) {
        // Not connecting: the test port is closed again.
        loop_.Disable(loop_.gps);
        o.refresh = true;
        return o;
    }
    state_.NmeaLogFile = logName;
    LoadTrack(logName);
    o.gpsFrameShown = true;
    state_.GpsPortOpen = true;
    state_.TrackPlotOn = false;
    state_.GpsEnabled = true;
    state_.OwnVesselShown = true;
    o.faces.append({4, QStringLiteral("configdisgps")});
    o.refresh = true;
    o.connected = true;
    return o;
}

ConnectionOutcome InstrumentConnection::GpsDisable()
{
    ConnectionOutcome o;
    // In GPS-through-AIS mode the GPS rides on the AIS port: AIS Disable
    // ends it, not this.
    loop_.Disable(loop_.gps);
    state_.GpsPortOpen = false;
    state_.GpsEnabled = loop_.gpsThroughAis && loop_.ais.enabled;
    o.monitorUnloaded = true;
    o.clearGpsLabel = true;
    state_.TrackPlotOn = false;
    o.gpsFrameShown = false;
    o.faces.append({4, QStringLiteral("configengps")});
    o.refresh = true;
    return o;
}

ConnectionOutcome InstrumentConnection::AisEnable(bool accepted, const QString& logName)
{
    ConnectionOutcome o;
    if (!accepted) {
        o.message = QStringLiteral("AIS connection cancelled.");
        return o;
    }
    o.gpsFrameShown = true;
    // The AIS receiver's own log; a GPS on its own port keeps logging into
    // its log.
    state_.AisLogFile = logName;
    if (config_.AisPort < 0) {
        o.message = QStringLiteral("The Comm Port requested for the AIS does not exist.\r\nUse the Configure GPS/AIS "
                                   "menu to see what available ports are on this PC.");
        return o;
    }
    const bool gpsHolds = loop_.gps.enabled && loop_.gps.port == config_.AisPort;
    if (loop_.ais.enabled && loop_.ais.port == config_.AisPort) {
        // Already connected on that port: nothing to open again.
    } else if (gpsHolds || !loop_.Enable(loop_.ais, config_.AisPort, AisBaud(config_))) {
        o.message = QStringLiteral("The Comm Port ") + loop_.DescribePort(config_.AisPort) + kAisPortTail;
        return o;
    }
    state_.AisEnabled = true;
    o.connected = true;
    if (!config_.GpsThroughAis) {
        if (state_.AisPortOpen)
            return o;
        state_.AisPortOpen = true;
        loop_.gpsThroughAis = false;
        state_.CommsPhase = 0;
        o.faces.append({5, QStringLiteral("confdisais")});
        return o;
    }
    state_.TrackPlotOn = false;
    state_.AisPortOpen = true;
    state_.GpsEnabled = true;
    loop_.gpsThroughAis = true;
    state_.OwnVesselShown = true;
    LoadTrack(logName);
    o.faces.append({6, QStringLiteral("configdisaisgps")});
    return o;
}

ConnectionOutcome InstrumentConnection::AisDisable()
{
    ConnectionOutcome o;
    loop_.Disable(loop_.ais);
    o.gpsFrameShown = loop_.gps.enabled;
    state_.AisPortOpen = false;
    o.faces.append({5, QStringLiteral("configenais")});
    if (loop_.gpsThroughAis && state_.AisEnabled) {
        loop_.gpsThroughAis = false;
        // The GPS came through the AIS port; a GPS connected on its own port
        // goes on.
        if (!loop_.gps.enabled) {
            state_.GpsEnabled = false;
            state_.GpsFixValid = false;
            state_.OwnVesselShown = false;
            state_.TrackName.clear();
            state_.GpsText1.clear();
            state_.GpsText2.clear();
            state_.GpsText3.clear();
            state_.GpsFix = {};
        }
        o.faces.append({6, QStringLiteral("configenaisgps")});
    }
    state_.AisEnabled = false;
    o.refresh = true;
    return o;
}

// Each pair's commands start and stop the log of its own receiver.
ConnectionOutcome InstrumentConnection::StartRecording(bool aisPair, bool accepted, const QString& logName)
{
    ConnectionOutcome o;
    if (!accepted)
        return o;
    (aisPair ? state_.AisLogOpen : state_.NmeaLogOpen) = true;
    (aisPair ? state_.AisLogFile : state_.NmeaLogFile) = logName;
    return o;
}

ConnectionOutcome InstrumentConnection::StopRecording(bool aisPair)
{
    ConnectionOutcome o;
    (aisPair ? state_.AisLogOpen : state_.NmeaLogOpen) = false;
    o.message = QStringLiteral("Data logging stopped");
    return o;
}

void InstrumentConnection::ReleasePorts()
{
    loop_.Disable(loop_.gps);
    loop_.Disable(loop_.ais);
    loop_.gpsThroughAis = false;
}

}  // namespace Instruments
