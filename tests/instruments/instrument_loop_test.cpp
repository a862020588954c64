#include "instruments/instrument_loop.h"
#include "fake_serial.h"
#include "own_settings.h"

#include "core/config.h"
#include "core/nmea.h"
#include "instruments/nmea_log.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

using namespace Instruments;

namespace {

struct LoopFixture {
    std::map<int, FakeSerial::Port> ports;
    OwnSettings own;
    SettingsState& settings = own.settings;
    InstrumentReadings& state = own.instruments.Running;
    InstrumentsState& instruments = own.instruments;
    double now = 0;
    QList<QString> reports;
    InstrumentLoop loop{settings.Config, [this] { return TracksFolder(settings.DocumentsFolder); }, own.time, instruments,
                        std::make_unique<FakeSerial>(&ports), [this] { return now; }};
    LoopFixture()
    {
        loop.hooks.report = [this](const QString&, const QString& text) { reports.append(text); };
    }
    // A vessel 2 nm north of 50N 1W, heading south at 6 kn: its CPA is
    // known once the AIS step has run with a valid own fix.
    AIS::AISTarget& vessel()
    {
        if (instruments.Targets.size() == 0)
            instruments.Targets.UpdateTargetPosition(1, 235000001, {50.0333f, -1.0f}, 180.0f, 6.0f, 0);
        return instruments.Targets.targets().front();
    }
};

}  // namespace

TEST(InstrumentLoop, EnableChecksTheOpen)
{
    LoopFixture f;
    f.ports[5].present = false;
    EXPECT_FALSE(f.loop.Enable(f.loop.gps, 5, 4));
    EXPECT_FALSE(f.loop.gps.enabled);
    EXPECT_FALSE(f.loop.AnyEnabled());
    EXPECT_TRUE(f.loop.Enable(f.loop.gps, 6, 4));
    EXPECT_TRUE(f.loop.AnyEnabled());
    f.loop.Disable(f.loop.gps);
    EXPECT_FALSE(f.ports[6].open);
}

TEST(InstrumentLoop, FailingPortIsClosedReportedOnceAndReopenedEvery2s)
{
    LoopFixture f;
    const QByteArray rmc = Nmea("GPRMC,120000,A,5000.000,N,00100.000,W,5.0,90.0,130526,,");
    ASSERT_TRUE(f.loop.Enable(f.loop.gps, 1, 4));
    f.ports[1].pending = rmc;
    f.loop.Tick();
    EXPECT_TRUE(f.state.GpsFixValid);

    f.ports[1].fail = true;
    f.ports[1].present = false;
    for (int i = 0; i < 40; ++i) {  // 3 s of ticks
        f.now += 0.075;
        f.loop.Tick();
    }
    EXPECT_EQ(f.reports.size(), 1);
    EXPECT_FALSE(f.ports[1].open);
    EXPECT_TRUE(f.loop.gps.enabled) << "stays enabled, waiting for the device";
    const int opensBefore = f.ports[1].opens;
    for (int i = 0; i < 140; ++i) {  // 10.5 s more
        f.now += 0.075;
        f.loop.Tick();
    }
    EXPECT_EQ(f.ports[1].opens - opensBefore, 5) << "a try every 2 s";
    EXPECT_FALSE(f.state.GpsFixValid) << "the fix lapsed";
    EXPECT_EQ(f.state.GpsText1, "No GPS fix");

    f.ports[1].fail = false;
    f.ports[1].present = true;
    f.ports[1].pending = Nmea("GPRMC,120020,A,5000.100,N,00100.000,W,5.0,90.0,130526,,");
    for (int i = 0; i < 80; ++i) {
        f.now += 0.075;
        f.loop.Tick();
    }
    EXPECT_TRUE(f.ports[1].open);
    EXPECT_TRUE(f.state.GpsFixValid) << "data again";
    EXPECT_EQ(f.reports.size(), 1);

    // A device that opens and fails at once, again and again, is reported
    // once: the fault clears only when data comes.
    f.ports[1].fail = true;
    for (int i = 0; i < 200; ++i) {  // 15 s
        f.now += 0.075;
        f.loop.Tick();
    }
    EXPECT_GT(f.ports[1].opens, opensBefore + 7) << "still tried";
    EXPECT_EQ(f.reports.size(), 2);
    EXPECT_FALSE(f.state.GpsFixValid);
}

// However the fix ends, the read-out says so and keeps no heading or
// speed: a pulled receiver (its fix goes at once), a silent one (after the
// fix's lifetime), the AIS receiver that carried the GPS pulled.
TEST(InstrumentLoop, AFixThatEndsLeavesNoHeadingOrSpeed)
{
    struct Case {
        std::string_view name;
        bool throughAis;
        bool pulled;      // the port fails; else it goes silent
        double seconds;   // how long after the fix the read-out is looked at
    };
    const Case cases[] = {
        {"GPS pulled", false, true, 0.2},
        {"GPS silent", false, false, GpsSentenceHandler::kFixLifetimeSeconds + 0.5},
        {"AIS receiver carrying the GPS pulled", true, true, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopFixture f;
        const int port = c.throughAis ? 2 : 1;
        f.loop.gpsThroughAis = c.throughAis;
        ASSERT_TRUE(c.throughAis ? f.loop.Enable(f.loop.ais, port, 7) : f.loop.Enable(f.loop.gps, port, 4));
        f.ports[port].pending = Nmea("GPRMC,120000,A,5000.000,N,00100.000,W,5.0,90.0,130526,,");
        f.loop.Tick();
        ASSERT_TRUE(f.state.GpsFixValid);
        ASSERT_TRUE(f.state.GpsText2.contains("Kn")) << f.state.GpsText2.toStdString();
        if (c.pulled) {
            f.ports[port].fail = true;
            f.ports[port].present = false;
        }
        const double until = f.now + c.seconds;
        while (f.now < until) {
            f.now += 0.075;
            f.loop.Tick();
        }
        EXPECT_FALSE(f.state.GpsFixValid);
        EXPECT_EQ(f.state.GpsText1, "No GPS fix");
        EXPECT_TRUE(f.state.GpsText2.isEmpty()) << f.state.GpsText2.toStdString();
    }
}

TEST(InstrumentLoop, PortsReadInTurnAndAisSentencesHandedOn)
{
    LoopFixture f;
    ASSERT_TRUE(f.loop.Enable(f.loop.gps, 1, 4));
    ASSERT_TRUE(f.loop.Enable(f.loop.ais, 2, 7));
    f.ports[1].pending = Nmea("GPRMC,120000,A,5000.000,N,00100.000,W,5.0,90.0,130526,,");
    f.ports[2].pending = "!AIVDM,1,1,,A,E3:G4RQVTR@1T0W72V@@@@@@@@@Oue;<>Lw;0:1IQ`r@1P,4*69\r\n" +
                         Nmea("GPRMC,130000,A,4000.000,N,00100.000,W,5.0,90.0,130526,,");
    f.loop.Tick();
    f.loop.Tick();
    EXPECT_EQ(f.loop.aisSentencesRead(), 1);
    ASSERT_EQ(f.instruments.Targets.size(), 1) << "decoded into the instruments' targets";
    EXPECT_EQ(f.instruments.Targets.targets()[0].MessageType, 21);
    EXPECT_EQ(f.state.GpsTimeText, "120000") << "the AIS port's RMC is not the GPS";
    f.loop.gpsThroughAis = true;
    f.ports[2].pending = Nmea("GPRMC,130000,A,4000.000,N,00100.000,W,5.0,90.0,130526,,");
    f.state.AisLogOpen = true;
    f.ports[2].pending += Nmea("GPRMB,A,0.66,L,003,004,4917.24,N,12309.57,W,001.3,052.5,000.5,V");
    f.loop.Tick();
    f.loop.Tick();
    EXPECT_EQ(f.state.GpsTimeText, "130000");
    const QList<QByteArray> logged = f.loop.aisPortCapture().sentences();
    ASSERT_EQ(logged.size(), 1) << "RMC from the AIS port is logged, RMB is not";
    EXPECT_TRUE(logged[0].startsWith("$GPRMC,130000"));
    EXPECT_TRUE(f.loop.gpsHandler().capture().sentences().isEmpty()) << "the GPS log takes the GPS port's alone";
}

TEST(InstrumentLoop, LogWrittenAtIntervalAndFailureReportedOnce)
{
    LoopFixture f;
    QTemporaryDir dir;
    f.settings.DocumentsFolder = dir.path();
    ASSERT_TRUE(QDir(dir.path()).mkpath("QuorvelFiles/Tracks"));
    const QString path = dir.filePath("QuorvelFiles/Tracks/trip.nmea");
    ASSERT_EQ(TracksFolder(f.settings.DocumentsFolder) + "/trip.nmea", path);
    f.state.NmeaLogFile = "trip";
    f.state.NmeaLogOpen = true;
    ASSERT_TRUE(f.loop.Enable(f.loop.gps, 1, 4));
    const QByteArray rmc = Nmea("GPRMC,120000,A,5000.000,N,00100.000,W,5.0,90.0,130526,,");
    f.ports[1].pending = rmc + rmc;
    f.now = 1;
    f.loop.Tick();  // the first write
    f.ports[1].pending = rmc;
    f.now = 5;
    f.loop.Tick();
    f.now = 11.5;
    f.loop.Tick();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), rmc + rmc) << "one RMC per interval";
    f.settings.DocumentsFolder = dir.filePath("no/such");
    for (int i = 0; i < 5; ++i) {
        f.now += 10;
        f.loop.Tick();
    }
    // The hook here is not de-duplicated; the default goes through
    // Platform::ReportOnce. Every failed interval is offered after its tick.
    EXPECT_GE(f.reports.size(), 1);
    EXPECT_TRUE(f.reports.front().contains("could not be written"));
}

// With the GPS logging to one file, enabling the AIS receiver with a log of
// its own must not move the GPS fixes into the AIS log: each file keeps the
// sentences of its own port, whichever receiver came first.
TEST(InstrumentLoop, EachReceiversLogKeepsItsOwnSentences)
{
    struct Case {
        std::string_view name;
        QString gpsLog, aisLog;
        bool gpsThroughAis;
        QList<QByteArray> inGps, inAis;  // what each log file holds, line by line
    };
    // Sentences as logged (cut after the checksum, no line end).
    const QByteArray gpsRmc = Nmea("GPRMC,120000,A,5000.000,N,00100.000,W,5.0,90.0,141226,,").chopped(2);
    const QByteArray aisRmc = Nmea("GNRMC,120000,A,4000.000,N,00200.000,W,5.0,90.0,141226,,").chopped(2);
    const QByteArray vdm = "!AIVDM,1,1,,A,E3:G4RQVTR@1T0W72V@@@@@@@@@Oue;<>Lw;0:1IQ`r@1P,4*69";
    const QList<QByteArray> aisPort = {aisRmc, vdm, aisRmc, vdm};
    const Case cases[] = {
        {"two receivers, two logs", "14Dec2026", "AIS14Dec", false, {gpsRmc, gpsRmc}, aisPort},
        {"AIS log alone", {}, "AIS14Dec", false, {}, aisPort},
        {"GPS log alone", "14Dec2026", {}, false, {gpsRmc, gpsRmc}, {}},
        // The AIS receiver carries the GPS: its fixes are its own port's.
        {"GPS through the AIS port", {}, "AIS14Dec", true, {}, aisPort},
        // Both told to log into one file: every sentence once, in that file.
        {"one file for both", "both", "both", false, {gpsRmc, gpsRmc, aisRmc, vdm, aisRmc, vdm},
         {gpsRmc, gpsRmc, aisRmc, vdm, aisRmc, vdm}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopFixture f;
        QTemporaryDir dir;
        f.settings.DocumentsFolder = dir.path();
        ASSERT_TRUE(QDir(dir.path()).mkpath("QuorvelFiles/Tracks"));
        f.state.NmeaLogOpen = !c.gpsLog.isEmpty();
        f.state.NmeaLogFile = c.gpsLog;
        f.state.AisLogOpen = !c.aisLog.isEmpty();
        f.state.AisLogFile = c.aisLog;
        f.loop.gpsThroughAis = c.gpsThroughAis;
        if (!c.gpsThroughAis)
            ASSERT_TRUE(f.loop.Enable(f.loop.gps, 1, 4));
        ASSERT_TRUE(f.loop.Enable(f.loop.ais, 2, 7));
        // Two rounds of both ports, each ticked twice (the ports are read
        // in turn), then one more write for what the last round read.
        for (double at : {1.0, 12.0}) {
            f.now = at;
            f.ports[1].pending = gpsRmc + "\r\n";
            f.ports[2].pending = aisRmc + "\r\n" + vdm + "\r\n";
            f.loop.Tick();
            f.loop.Tick();
        }
        f.now = 30;
        f.loop.Tick();
        auto linesOf = [&dir](const QString& log) {
            QList<QByteArray> lines;
            if (log.isEmpty())
                return lines;
            QFile file(dir.filePath("QuorvelFiles/Tracks/" + log + ".nmea"));
            if (!file.open(QIODevice::ReadOnly))
                return lines;
            for (const QByteArray& line : file.readAll().split('\n'))
                if (!line.isEmpty())
                    lines << line.chopped(1);
            return lines;
        };
        EXPECT_EQ(linesOf(c.gpsLog), c.inGps);
        EXPECT_EQ(linesOf(c.aisLog), c.inAis);
    }
}

// A comment goes in with the own fix: into the GPS log while it records,
// else into the AIS port's log (the GPS carried by the AIS receiver).
TEST(InstrumentLoop, ACommentGoesIntoTheLogOfTheOwnFix)
{
    for (const bool gpsLogging : {true, false}) {
        SCOPED_TRACE(gpsLogging ? "GPS logging" : "AIS log alone");
        LoopFixture f;
        QTemporaryDir dir;
        f.settings.DocumentsFolder = dir.path();
        ASSERT_TRUE(QDir(dir.path()).mkpath("QuorvelFiles/Tracks"));
        f.state.NmeaLogOpen = gpsLogging;
        f.state.NmeaLogFile = "gps";
        f.state.AisLogOpen = true;
        f.state.AisLogFile = "ais";
        const QList<QByteArray> group = CommentSentences({50.0f, -1.0f}, "141226", "120000", {"Anchored", "", "", "", ""});
        f.loop.QueueLogComment(group);
        f.now = 1;
        f.loop.Tick();
        QFile gps(dir.filePath("QuorvelFiles/Tracks/gps.nmea"));
        QFile ais(dir.filePath("QuorvelFiles/Tracks/ais.nmea"));
        const QByteArray gpsText = gps.open(QIODevice::ReadOnly) ? gps.readAll() : QByteArray();
        const QByteArray aisText = ais.open(QIODevice::ReadOnly) ? ais.readAll() : QByteArray();
        EXPECT_EQ(gpsText.count("$PQVLOG"), gpsLogging ? 6 : 0);
        EXPECT_EQ(aisText.count("$PQVLOG"), gpsLogging ? 0 : 6);
    }
}

// A comment queued for the log goes in ahead of the sentences of the next
// write, once.
TEST(InstrumentLoop, AQueuedCommentGoesIntoTheNextWriteOnly)
{
    LoopFixture f;
    QTemporaryDir dir;
    f.settings.DocumentsFolder = dir.path();
    ASSERT_TRUE(QDir(dir.path()).mkpath("QuorvelFiles/Tracks"));
    f.state.NmeaLogFile = "trip";
    f.state.NmeaLogOpen = true;
    ASSERT_TRUE(f.loop.Enable(f.loop.gps, 1, 4));
    const QByteArray rmc = Nmea("GPRMC,120000,A,5000.000,N,00100.000,W,5.0,90.0,130526,,");
    const QList<QByteArray> group = CommentSentences({50.0f, -1.0f}, "130526", "120000", {"Anchored", "", "", "", ""});
    f.loop.QueueLogComment(group);
    f.ports[1].pending = rmc;
    f.now = 1;
    f.loop.Tick();
    f.ports[1].pending = rmc;
    f.now = 12;
    f.loop.Tick();
    QByteArray expected;
    for (const QByteArray& line : group)
        expected += line + "\r\n";
    QFile file(dir.filePath("QuorvelFiles/Tracks/trip.nmea"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), expected + rmc + rmc);
}

TEST(InstrumentLoop, TwoCommentsBeforeAWriteAreBothWrittenInOrder)
{
    LoopFixture f;
    QTemporaryDir dir;
    f.settings.DocumentsFolder = dir.path();
    ASSERT_TRUE(QDir(dir.path()).mkpath("QuorvelFiles/Tracks"));
    f.state.NmeaLogFile = "trip";
    f.state.NmeaLogOpen = true;
    const QList<QByteArray> first = CommentSentences({50.0f, -1.0f}, "130526", "120000", {"First", "", "", "", ""});
    const QList<QByteArray> second = CommentSentences({50.1f, -1.0f}, "130526", "120100", {"Second", "", "", "", ""});
    f.loop.QueueLogComment(first);
    f.loop.QueueLogComment(second);
    f.now = 1;
    f.loop.Tick();
    QByteArray expected;
    for (const QByteArray& line : first + second)
        expected += line + "\r\n";
    QFile file(dir.filePath("QuorvelFiles/Tracks/trip.nmea"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), expected);
    EXPECT_TRUE(f.loop.pendingComment().isEmpty());
}

TEST(InstrumentLoop, CycleRunsClockTrackFollowAndCollisionSteps)
{
    LoopFixture f;
    f.settings.Config.FollowVessel = true;
    int clockSteps = 0, routines = 0, refreshes = 0, cpas = 0, trackPoints = 0;
    QList<std::pair<float, float>> follows;
    QObject::connect(&f.instruments, &InstrumentsState::followClockWanted, [&] { ++clockSteps; });
    QObject::connect(&f.instruments, &InstrumentsState::clockRoutineWanted, [&] { ++routines; });
    QObject::connect(&f.instruments, &InstrumentsState::fixChanged, [&] { ++refreshes; });
    QObject::connect(&f.instruments, &InstrumentsState::followWanted,
                     [&](const CMQuorvel1::Position& at) {
                         follows.append({static_cast<float>(at.lat), static_cast<float>(at.lon)});
                     });
    QObject::connect(&f.instruments, &InstrumentsState::trackPointAdded, [&] { ++trackPoints; });
    // The AIS step has run on a tick when it made the vessel's CPA known.
    const auto tickCountingCpa = [&] {
        f.vessel().CpaKnown = false;
        f.loop.Tick();
        cpas += f.vessel().CpaKnown;
    };
    ASSERT_TRUE(f.loop.Enable(f.loop.gps, 1, 4));

    // No fix yet: the clock and track step runs on every tick.
    for (int i = 0; i < 5; ++i)
        f.loop.Tick();
    EXPECT_EQ(clockSteps, 5);
    EXPECT_FALSE(f.loop.trackPointRecorded());
    EXPECT_EQ(trackPoints, 0);

    f.ports[1].pending = Nmea("GPRMC,120000,A,5000.000,N,00100.000,W,5.0,90.0,130526,,");
    f.loop.Tick();
    f.loop.Tick();  // the tick after the fix records the point
    ASSERT_TRUE(f.loop.trackPointRecorded());
    const std::vector<TrackPoint>& track = f.loop.gpsHandler().trackPoints();
    ASSERT_FALSE(track.empty());
    EXPECT_EQ(trackPoints, 1) << "the loop's point announced";
    for (int i = 0; i < 5; ++i)
        tickCountingCpa();
    EXPECT_EQ(cpas, 0) << "no AIS connected";
    EXPECT_EQ(track.back().Day, 13);
    EXPECT_EQ(track.back().Month, 5);
    EXPECT_EQ(track.back().Year, 26);
    EXPECT_FLOAT_EQ(track.back().Sog, 5.0f);

    // From then on: one clock step and one point a cycle, a follow and a
    // redraw at its end.
    const int stepsBefore = clockSteps;
    const size_t pointsBefore = track.size();
    const int followsBefore = static_cast<int>(follows.size());
    for (int i = 0; i < 3 * InstrumentLoop::kCycleTicks; ++i) {
        f.now += 0.075;
        f.loop.Tick();
    }
    EXPECT_EQ(clockSteps - stepsBefore, 3);
    EXPECT_EQ(track.size() - pointsBefore, 3u) << "a point every cycle with a valid fix";
    EXPECT_EQ(static_cast<int>(follows.size()) - followsBefore, 3);
    EXPECT_FLOAT_EQ(follows.back().first, 50.0f);
    EXPECT_GE(refreshes, 3);

    // The AIS connected: the collision check on every tick with a fix.
    f.state.AisEnabled = true;
    f.ports[1].pending = Nmea("GPRMC,120005,A,5000.000,N,00100.000,W,5.0,90.0,130526,,");
    cpas = 0;
    for (int i = 0; i < 10; ++i)
        tickCountingCpa();
    EXPECT_EQ(cpas, 10);

    // Position exactly 0: no follow. Not following: no follow.
    follows.clear();
    f.state.GpsFix.lat = 0;
    for (int i = 0; i < InstrumentLoop::kCycleTicks; ++i)
        f.loop.Tick();
    EXPECT_TRUE(follows.empty());
}

TEST(InstrumentLoop, ClockRoutineEvery21ClockSteps)
{
    LoopFixture f;
    int routines = 0;
    QObject::connect(&f.instruments, &InstrumentsState::clockRoutineWanted, [&] { ++routines; });
    ASSERT_TRUE(f.loop.Enable(f.loop.gps, 1, 4));
    // Without a track point every tick is a clock step: the counter passes
    // 60 at the 21st (63) and starts again from 0.
    for (int i = 0; i < 20; ++i)
        f.loop.Tick();
    EXPECT_EQ(routines, 0);
    EXPECT_EQ(f.state.ClockCounter, 60);
    f.loop.Tick();
    EXPECT_EQ(routines, 1);
    EXPECT_EQ(f.state.ClockCounter, 0);
}

TEST(InstrumentLoop, TrackPointNeedsDigitTimeAndDate)
{
    const struct {
        const char* name;
        const char* time;
        const char* date;
        bool recorded;
    } cases[] = {
        {"rmc", "120000.50", "130526", true},
        {"time with letters", "12a000", "130526", false},
        {"date with letters", "120000", "13o526", false},
        {"short date", "120000", "13052", false},
        {"empty date (GLL before the date is known)", "120000", "", false},
        // Run-on seconds used to be cast to a 16-bit second.
        {"seconds 580011", "0959580011.00", "130526", false},
        {"hour 25", "256199", "130526", false},
        {"leap second", "235960.4", "130526", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InstrumentReadings s;
        s.GpsTimeText = c.time;
        s.GpsDateText = c.date;
        EXPECT_EQ(TrackPointOfFix(s).has_value(), c.recorded);
    }
}

TEST(InstrumentLoop, MinimisedWindowRedrawnOnlyForAisWithoutFix)
{
    LoopFixture f;
    int refreshes = 0;
    QObject::connect(&f.instruments, &InstrumentsState::fixChanged, [&] { ++refreshes; });
    f.loop.hooks.minimised = [] { return true; };
    ASSERT_TRUE(f.loop.Enable(f.loop.gps, 1, 4));
    f.state.GpsFixValid = true;
    f.state.CommsTick = InstrumentLoop::kCycleTicks;
    f.loop.Tick();
    EXPECT_EQ(refreshes, 0);
    f.state.GpsFixValid = false;
    f.state.AisEnabled = true;
    f.state.CommsTick = InstrumentLoop::kCycleTicks;
    f.loop.Tick();
    EXPECT_EQ(refreshes, 1);
}

// The AIS step runs on every tick while the AIS is connected, with a fix or
// without: without one it leaves every CPA unknown, and a silent receiver
// still has its old targets purged.
TEST(InstrumentLoop, AisStepRunsEveryTickWhileTheAisIsConnectedFixOrNot)
{
    LoopFixture f;
    // Each tick's step leaves the vessel's CPA known or unknown; a tick
    // without the step leaves it as the test set it (known, at 99 nm).
    std::vector<std::pair<bool, bool>> stepAndKnown;
    const auto tick = [&] {
        AIS::AISTarget& t = f.vessel();
        t.CpaKnown = true;
        t.Cpa = 99.0f;
        f.loop.Tick();
        const bool stepped = !(f.vessel().CpaKnown && f.vessel().Cpa == 99.0f);
        stepAndKnown.push_back({stepped, f.vessel().CpaKnown});
    };
    ASSERT_TRUE(f.loop.Enable(f.loop.gps, 1, 4));
    tick();
    EXPECT_FALSE(stepAndKnown.back().first) << "no AIS connected";
    stepAndKnown.clear();
    f.state.AisEnabled = true;
    f.ports[1].pending = Nmea("GPRMC,120000,A,5000.000,N,00100.000,W,5.0,90.0,130526,,");
    tick();
    f.now += 11;  // no RMC or GLL for over 10 s: the fix lapses before the step
    tick();
    f.loop.Disable(f.loop.gps);
    tick();
    EXPECT_EQ(stepAndKnown, (std::vector<std::pair<bool, bool>>{{true, true}, {true, false}, {true, false}}))
        << "the step on every tick, the CPA known only with a valid fix";
    // A silent receiver still has its old targets purged.
    f.own.clockS += 21 * 60;
    f.loop.Tick();
    EXPECT_EQ(f.instruments.Targets.size(), 0);
}
