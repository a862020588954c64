// Connecting and disconnecting the receivers on a fake serial layer: the
// state, the ports and the menu items of each path, with the other
// instrument running.
#include "instruments/connection.h"
#include "instruments/ui/instrument_commands.h"
#include "fake_serial.h"
#include "own_settings.h"

#include "core/config.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <map>

using namespace Instruments;

namespace {

// One connection under test over a fake serial layer whose ports live in the fixture's map, so a
// test can mark a port missing, queue text on it, and read back whether it is open and how often
// it was opened. Members are built in declaration order: settings and state refer into own, the
// loop needs own and ports, and the connection needs the loop. Reordering these fields would hand
// out references to members that are not built yet.
struct ConnectionFixture {
    QTemporaryDir tracks;
    std::map<int, FakeSerial::Port> ports;
    OwnSettings own;
    SettingsState& settings = own.settings;
    // A reference to own's running readings, not a copy: the connection writes these and the tests
    // read them.
    InstrumentReadings& state = own.instruments.Running;
    double now = 0;
    // Both lambdas capture this, so the loop always sees the fixture's current folder and now.
    // FakeSerial keeps a pointer to ports and creates an entry the first time a port number is
    // opened, read or closed.
    InstrumentLoop loop{settings.Config, [this] { return TracksFolder(settings.DocumentsFolder); }, own.time, own.instruments,
                        std::make_unique<FakeSerial>(&ports), [this] { return now; }};
    // The connection's log folder is the temporary directory, so trip.nmea written there is the
    // log GpsEnable loads, and LogPath resolves names against it.
    InstrumentConnection connection{settings.Config, state, loop, [this] { return tracks.path(); }};
    ConnectionFixture()
    {
        // Port numbers are zero-based: FakeSerial::Describe adds one, so GPS port 2 appears as
        // "Comm Port 3" and AIS port 3 as "Comm Port 4" in the messages checked below. FakeSerial
        // ignores the baud codes.
        settings.Config.GpsPort = 2;
        settings.Config.GpsBaudCode = 4;
        settings.Config.AisPort = 3;
        settings.Config.AisBaudCode = 7;
    }
};

// The items enabled and greyed in the state a path left, as one map.
std::map<QString, bool> MenuMap(const InstrumentReadings& running, const SettingsState& settings)
{
    std::map<QString, bool> m;
    // Only items that carry an enabled value go into the map, so m.at on any other name throws
    // instead of reading false.
    for (const MenuItemState& item : InstrumentCommands::InstrumentMenuStates(running, settings.Config))
        if (item.enabled)
            m[item.name] = *item.enabled;
    return m;
}

}  // namespace

TEST(InstrumentConnection, GpsEnableConnectsAndLoadsTheLogsTrack)
{
    ConnectionFixture f;
    // Two RMC sentences across midnight: 235959 on 130526, then 000001 on 140526, with latitude
    // 5000.000 and then 5000.100.
    QFile log(f.tracks.filePath("trip.nmea"));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write(Nmea("GPRMC,235959,A,5000.000,N,00100.000,W,5.0,90.0,130526,,") +
              Nmea("GPRMC,000001,A,5000.100,N,00100.000,W,5.0,90.0,140526,,"));
    log.close();
    // With the log flagged open before the enable, the name passed to GpsEnable becomes
    // NmeaLogFile and the menu shows logging under way.
    f.state.NmeaLogOpen = true;

    const ConnectionOutcome o = f.connection.GpsEnable(true, "trip");
    EXPECT_TRUE(o.connected);
    EXPECT_TRUE(o.message.isEmpty());
    EXPECT_TRUE(f.ports[2].open);
    EXPECT_TRUE(f.state.GpsEnabled && f.state.GpsPortOpen && f.state.OwnVesselShown);
    EXPECT_EQ(f.state.NmeaLogFile, "trip");
    EXPECT_TRUE(f.connection.CommsTimerShouldRun());
    const auto m = MenuMap(f.state, f.settings);
    EXPECT_FALSE(m.at("mnuGPSattach"));
    EXPECT_TRUE(m.at("mnuPosGpsDisconnect"));
    EXPECT_TRUE(m.at("mnugpsdisplay"));
    EXPECT_TRUE(m.at("mnuStopGPSDataLog")) << "logging";
    EXPECT_FALSE(m.at("mnuLogGPS"));
    EXPECT_FALSE(m.at("mnuGPSReplay"));

    // The log's track, each point with its own sentence's date; the fix
    // stays invalid (a file is not a receiver).
    const auto& track = f.loop.gpsHandler().trackPoints();
    ASSERT_EQ(track.size(), 2u);
    EXPECT_EQ(track[0].Day, 13);
    EXPECT_EQ(track[1].Day, 14) << "past midnight, the next day";
    EXPECT_FALSE(f.state.GpsFixValid);
    // 5000.100 N is 50 + 0.1/60 = 50.001667 degrees, the latitude of the second, last sentence.
    EXPECT_NEAR(f.state.GpsFix.lat, 50.001667f, 1e-5) << "the vessel drawn at the log's last position";
}

TEST(InstrumentConnection, GpsEnableFailuresAndCancelLeaveNoPortOpen)
{
    {
        ConnectionFixture f;
        // A missing port at index 2 makes the message name Comm Port 3, even though the first
        // argument is false.
        f.ports[2].present = false;
        const ConnectionOutcome o = f.connection.GpsEnable(false, {});
        EXPECT_EQ(o.message, "The Comm Port 3 requested for the GPS does not exist or is in use.\r\n"
                             "Use the Configure GPS menu to see what available ports are on this PC.")
            << "reported even when the dialog was cancelled";
        EXPECT_FALSE(f.state.GpsEnabled);
        EXPECT_FALSE(f.connection.CommsTimerShouldRun());
    }
    {
        ConnectionFixture f;
        const ConnectionOutcome o = f.connection.GpsEnable(false, {});
        EXPECT_TRUE(o.message.isEmpty());
        // With the port present but the enable not accepted, the port is opened once to probe it
        // and then closed again.
        EXPECT_EQ(f.ports[2].opens, 1) << "the port test";
        EXPECT_FALSE(f.ports[2].open) << "the test port closes when the Enable does not connect";
        EXPECT_FALSE(f.state.GpsEnabled);
        const auto m = MenuMap(f.state, f.settings);
        EXPECT_FALSE(m.at("mnuLogGPS")) << "nothing to record without a receiver";
        EXPECT_FALSE(m.at("mnuStopGPSDataLog"));
    }
}

TEST(InstrumentConnection, EachInstrumentConnectsWithTheOtherRunning)
{
    ConnectionFixture f;
    ASSERT_TRUE(f.connection.GpsEnable(true, "a").connected);
    // Text queued on port 2 is read by the next Tick and gives a valid fix, which shows the GPS
    // path works before the AIS tests start.
    f.ports[2].pending = Nmea("GPRMC,120000,A,5000.000,N,00100.000,W,5.0,90.0,130526,,");
    f.loop.Tick();
    ASSERT_TRUE(f.state.GpsFixValid);

    // AIS cancelled: nothing touched, the GPS still on its open port.
    ConnectionOutcome o = f.connection.AisEnable(false, {});
    EXPECT_EQ(o.message, "AIS connection cancelled.");
    EXPECT_TRUE(f.ports[2].open);
    EXPECT_FALSE(f.ports[3].open);

    // AIS on a missing port: the GPS goes on.
    f.ports[3].present = false;
    // AIS port index 3 is reported as Comm Port 4.
    o = f.connection.AisEnable(true, "a");
    EXPECT_TRUE(o.message.startsWith("The Comm Port 4 requested for the AIS"));
    EXPECT_TRUE(f.ports[2].open);
    EXPECT_FALSE(f.state.AisEnabled);

    // AIS connected while recording: both ports open and both read.
    f.state.NmeaLogOpen = true;
    f.ports[3].present = true;
    o = f.connection.AisEnable(true, "a");
    EXPECT_TRUE(o.connected);
    EXPECT_TRUE(f.ports[2].open && f.ports[3].open);
    // The single open of port 2 shows that connecting the AIS left the GPS port untouched.
    EXPECT_EQ(f.ports[2].opens, 1) << "the GPS port was never reopened";
    auto m = MenuMap(f.state, f.settings);
    EXPECT_TRUE(m.at("mnuAISDisable"));
    EXPECT_FALSE(m.at("mnuAISEnable"));
    EXPECT_TRUE(m.at("mnuStopGPSDataLog"));
    EXPECT_FALSE(m.at("mnuLogGPS"));
    EXPECT_EQ(o.faces.value(0).second, "confdisais");

    // GPS Disable with the AIS running: the comms timer goes on.
    o = f.connection.GpsDisable();
    EXPECT_FALSE(f.ports[2].open);
    EXPECT_TRUE(f.ports[3].open);
    EXPECT_TRUE(f.connection.CommsTimerShouldRun());
    m = MenuMap(f.state, f.settings);
    EXPECT_TRUE(m.at("mnuGPSattach"));
    EXPECT_FALSE(m.at("mnugpsdisplay"));

    // AIS Disable: nothing connected, the comms timer stops.
    o = f.connection.AisDisable();
    EXPECT_FALSE(f.ports[3].open);
    EXPECT_FALSE(f.connection.CommsTimerShouldRun());
    EXPECT_FALSE(f.state.AisEnabled || f.state.AisPortOpen);
}

TEST(InstrumentConnection, GpsThroughAisConnectsAndDisconnectsBoth)
{
    ConnectionFixture f;
    // With GpsThroughAis, an AIS enable also marks the GPS enabled and draws the own vessel, yet
    // port 2 is never opened. The outcome's face name differs from the plain AIS case above.
    f.settings.Config.GpsThroughAis = true;
    ConnectionOutcome o = f.connection.AisEnable(true, "b");
    ASSERT_TRUE(o.connected);
    EXPECT_TRUE(f.state.GpsEnabled && f.state.AisEnabled && f.state.OwnVesselShown);
    EXPECT_FALSE(f.ports[2].open) << "the GPS port is not opened";
    EXPECT_EQ(o.faces.value(0).second, "configdisaisgps");

    // An RMC queued on AIS port 3 gives a GPS fix, read by the same Tick.
    f.ports[3].pending = Nmea("GPRMC,120000,A,4000.000,N,00100.000,W,5.0,90.0,130526,,");
    f.loop.Tick();
    EXPECT_TRUE(f.state.GpsFixValid) << "the GPS sentences come on the AIS port";

    o = f.connection.AisDisable();
    // The AIS disable clears the GPS state as well, down to a latitude of 0.
    EXPECT_FALSE(f.state.GpsEnabled || f.state.AisEnabled || f.state.OwnVesselShown || f.state.GpsFixValid);
    EXPECT_EQ(f.state.GpsFix.lat, 0.0f);
    EXPECT_FALSE(f.connection.CommsTimerShouldRun());
    const auto m = MenuMap(f.state, f.settings);
    EXPECT_FALSE(m.at("mnuGPSCentre"));
    EXPECT_FALSE(m.at("mnugpscomment"));
}

// Each pair of recording commands starts and stops its own receiver's log:
// stopping one leaves the other recording.
TEST(InstrumentConnection, EachPairOfRecordingCommandsKeepsItsOwnLog)
{
    ConnectionFixture f;
    ASSERT_TRUE(f.connection.GpsEnable(true, "gps").connected);
    ASSERT_TRUE(f.connection.AisEnable(true, "ais").connected);
    // The first argument picks the log (false for GPS, true for AIS), and the second starts it.
    // The name given to each start becomes that log's file name.
    ConnectionOutcome o = f.connection.StartRecording(false, true, "abc");
    EXPECT_TRUE(f.state.NmeaLogOpen);
    EXPECT_EQ(f.state.NmeaLogFile, "abc");
    EXPECT_FALSE(f.state.AisLogOpen);
    // LogPath puts the name in the tracks folder with ".nmea" added.
    EXPECT_EQ(f.connection.LogPath("abc"), f.tracks.filePath("abc.nmea"));
    o = f.connection.StartRecording(true, true, "def");
    EXPECT_TRUE(f.state.AisLogOpen);
    EXPECT_EQ(f.state.AisLogFile, "def");
    EXPECT_EQ(f.state.NmeaLogFile, "abc") << "the GPS log keeps its name";
    auto m = MenuMap(f.state, f.settings);
    EXPECT_TRUE(m.at("mnuStopGPSDataLog") && m.at("mnuStopAISDataLog"));
    EXPECT_FALSE(m.at("mnuLogGPS") || m.at("mnuLogAIS"));

    o = f.connection.StopRecording(true);
    EXPECT_FALSE(f.state.AisLogOpen);
    EXPECT_TRUE(f.state.NmeaLogOpen) << "stopping the AIS log leaves the GPS log recording";
    EXPECT_EQ(o.message, "Data logging stopped");
    // A start whose second argument is false leaves the AIS log closed and its Log item enabled
    // again.
    o = f.connection.StartRecording(true, false, {});
    EXPECT_FALSE(f.state.AisLogOpen);
    m = MenuMap(f.state, f.settings);
    EXPECT_TRUE(m.at("mnuLogAIS"));
    EXPECT_FALSE(m.at("mnuStopAISDataLog"));
    EXPECT_TRUE(m.at("mnuStopGPSDataLog"));
    f.connection.StopRecording(false);
    EXPECT_FALSE(f.state.NmeaLogOpen);
}

// Enabling the AIS receiver names its own log: the GPS goes on logging
// into the log it was enabled with.
TEST(InstrumentConnection, AisEnableLeavesTheGpsLogAlone)
{
    ConnectionFixture f;
    // Both log flags are set before their enables, and each enable's name lands only in its own
    // log's file name.
    f.state.NmeaLogOpen = true;
    ASSERT_TRUE(f.connection.GpsEnable(true, "14Dec2026").connected);
    f.state.AisLogOpen = true;
    ASSERT_TRUE(f.connection.AisEnable(true, "AIS14Dec").connected);
    EXPECT_EQ(f.state.NmeaLogFile, "14Dec2026");
    EXPECT_EQ(f.state.AisLogFile, "AIS14Dec");
}

TEST(InstrumentConnection, APortTheOtherInstrumentHoldsIsInUse)
{
    ConnectionFixture f;
    ASSERT_TRUE(f.connection.AisEnable(true, "a").connected);
    // The GPS now asks for port 3, which the AIS already holds. The refusal uses the in-use
    // message, and port 3's open count stays 1, so the GPS attempt never opened it.
    f.settings.Config.GpsPort = f.settings.Config.AisPort;
    const ConnectionOutcome o = f.connection.GpsEnable(true, "a");
    EXPECT_FALSE(o.connected);
    EXPECT_TRUE(o.message.contains("does not exist or is in use"));
    EXPECT_TRUE(f.ports[3].open) << "the AIS receiver goes on";
    EXPECT_EQ(f.ports[3].opens, 1);
    EXPECT_TRUE(f.loop.ais.enabled);
}

TEST(InstrumentConnection, ReleasePortsClosesOnlyTheInstruments)
{
    ConnectionFixture f;
    ASSERT_TRUE(f.connection.GpsEnable(true, "a").connected);
    ASSERT_TRUE(f.connection.AisEnable(true, "a").connected);
    // Port 9 is flagged open directly and was never opened through the layer. ReleasePorts closes
    // ports 2 and 3 but leaves it open with zero opens.
    f.ports[9].open = true;  // another program's port
    f.connection.ReleasePorts();
    EXPECT_FALSE(f.ports[2].open || f.ports[3].open);
    EXPECT_TRUE(f.ports[9].open);
    EXPECT_EQ(f.ports[9].opens, 0) << "never probed";
}
