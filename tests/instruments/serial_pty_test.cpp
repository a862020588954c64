// The serial layer on a pty pair made by socat: a recorded log written into
// one end is read through the port layer at the other and gives the same
// fixes as reading the log directly.
#include "instruments/instrument_loop.h"
#include "own_settings.h"
#include "support/reference_tools.h"
#include "instruments/gps_sentences.h"
#include "instruments/marshall_comms.h"
#include "instruments/nmea_log.h"
#include "instruments/nmea_stream.h"
#include "platform/folders.h"
#include "support/pty_pair.h"
#include "platform/serial_ports.h"
#include "core/nmea.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <memory>
#include <QThread>

using namespace Platform;
using TestSupport::PtyPair;

namespace {

const QString kPassage = QStringLiteral(QUORVEL_SOURCE_DIR "/tests/fixtures/instruments/passage.nmea");

struct Fix {
    float lat, lon;
    QString time;
    bool operator==(const Fix&) const = default;
};

std::vector<Fix> FixesOf(const QByteArray& bytes)
{
    InstrumentReadings state;
    SelectedTimeState time;
    Instruments::GpsSentenceHandler gps(state, time, [] { return 0.0; });
    std::vector<Fix> fixes;
    gps.onFix = [&] {
        fixes.push_back({static_cast<float>(state.GpsFix.lat), static_cast<float>(state.GpsFix.lon), state.GpsTimeText});
    };
    Instruments::NmeaDispatcher d({.gpsSentence = [&](QByteArrayView s) { gps.HandleGpsSentence(s); }});
    d.ProcessGpsData(bytes);
    return fixes;
}

// The user's port paths are per-user settings: kept in a temporary place.
class SerialPorts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        Platform::SetUserFoldersRoot(root_.path());
    }
    void TearDown() override { Platform::SetUserFoldersRoot({}); }
    QTemporaryDir root_;
};

}  // namespace

TEST_F(SerialPorts, NumbersAndCodes)
{
    EXPECT_EQ(SerialPortPath(0), "/dev/ttyS0");
    EXPECT_EQ(SerialPortPath(31), "/dev/ttyS31");
    EXPECT_EQ(SerialPortPath(32), "/dev/ttyUSB0");
    EXPECT_EQ(SerialPortPath(95), "/dev/ttyACM31");
    EXPECT_EQ(SerialPortPath(96), "");
    EXPECT_EQ(SerialPortPath(257), "");
    EXPECT_EQ(BaudOfCode(0), 110);
    EXPECT_EQ(BaudOfCode(4), 4800);
    EXPECT_EQ(BaudOfCode(9), 115200);
    EXPECT_EQ(BaudOfCode(10), 0);
    EXPECT_EQ(AssignUserPortPath("relative"), -1);
    const int n = AssignUserPortPath("/tmp/quorvel-test-a");
    EXPECT_EQ(n, 96);
    EXPECT_EQ(AssignUserPortPath("/tmp/quorvel-test-b"), 97);
    EXPECT_EQ(AssignUserPortPath("/tmp/quorvel-test-a"), 96) << "a path keeps its number";
    // Messages name a numbered port by its number and device, a chosen path
    // by the path alone: its number is only the program's own.
    const auto layer = Instruments::SystemSerialLayer();
    EXPECT_EQ(layer->Describe(2), "3 (/dev/ttyS2)");
    EXPECT_EQ(layer->Describe(33), "34 (/dev/ttyUSB1)");
    EXPECT_EQ(layer->Describe(97), "/tmp/quorvel-test-b");
    EXPECT_EQ(SioReset(96, 4096, 4096), kNoSuchPort) << "no device at the path";
    EXPECT_EQ(MarshallComms::OpenComPort(96, 4), 0);
    EXPECT_EQ(SioDone(96), kPortNotOpen);
    char buf[8];
    EXPECT_EQ(SioGets(96, buf, 8), kPortNotOpen);
    EXPECT_EQ(SioGets(200, buf, 8), kNoSuchPort);
    EXPECT_EQ(SioDCD(200), kNoSuchPort);
    SetUserPortPath(96, {});
    SetUserPortPath(97, {});
}

TEST_F(SerialPorts, UserPathsAreKeptInTheUserSettings)
{
    EXPECT_EQ(AssignUserPortPath("/tmp/quorvel-kept"), 96);
    EXPECT_EQ(AssignUserPortPath("/tmp/quorvel-kept-2"), 97);
    SetUserPortPath(96, {});
    // Another user's settings know none of them.
    QTemporaryDir other;
    Platform::SetUserFoldersRoot(other.path());
    EXPECT_EQ(SerialPortPath(97), "");
    // Back in the first: the path kept its number, the freed one is free.
    Platform::SetUserFoldersRoot(root_.path());
    EXPECT_EQ(SerialPortPath(97), "/tmp/quorvel-kept-2");
    EXPECT_EQ(SerialPortPath(96), "");
    EXPECT_TRUE(ListedPorts().contains(97));
    EXPECT_EQ(AssignUserPortPath("/tmp/quorvel-kept-3"), 96) << "the first free number";
}

TEST_F(SerialPorts, RecordedLogThroughAPtyGivesTheSameFixes)
{
    QTemporaryDir dir;
    PtyPair pty;
    if (!pty.Start(dir))
        QUORVEL_REFERENCE_MISSING("socat", "socat");
    const int port = AssignUserPortPath(pty.device);
    ASSERT_GE(port, kFirstUserPort);
    ASSERT_EQ(MarshallComms::OpenComPort(port, 4), 1) << "a pty refuses modem lines but opens";
    EXPECT_EQ(SioDTR(port, kLineRead), 2) << "DTR reads back what was set";
    EXPECT_EQ(SioRTS(port, kLineRead), 2);
    const int dcd = SioDCD(port);
    EXPECT_NE(dcd, kNoSuchPort);
    EXPECT_NE(dcd, kPortNotOpen);

    QFile in(kPassage);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray log = in.readAll();
    const std::vector<Fix> expected = FixesOf(log);
    ASSERT_GT(expected.size(), 50u);

    InstrumentReadings state;
    SelectedTimeState time;
    Instruments::GpsSentenceHandler gps(state, time, [] { return 0.0; });
    std::vector<Fix> got;
    gps.onFix = [&] {
        got.push_back({static_cast<float>(state.GpsFix.lat), static_cast<float>(state.GpsFix.lon), state.GpsTimeText});
    };
    Instruments::NmeaDispatcher d({.gpsSentence = [&](QByteArrayView s) { gps.HandleGpsSentence(s); }});
    // Written in pieces while being read 1024 characters at a time, as the
    // instrument loop reads; each piece waits at the port before the read.
    qsizetype written = 0;
    for (int reads = 0; got.size() < expected.size() && reads < 10000; ++reads) {
        if (written < log.size()) {
            const qsizetype n = std::min<qsizetype>(700, log.size() - written);
            TestSupport::SendAndWait(pty, port, log.mid(written, n));
            written += n;
        }
        const MarshallComms::PortRead r = MarshallComms::ReadPort(port, 1024);
        ASSERT_GE(r.count, 0);
        d.ProcessGpsData(r.text);
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(SioDone(port), 0);
    SetUserPortPath(port, {});
}

#include "instruments/instrument_loop.h"

// GPS on a pty path; socat killed (the device goes), then restarted on the
// same link: the port is closed and reported once, the fix lapses to
// "No GPS fix", and after the reopening data flows again.
TEST_F(SerialPorts, PtyPulledAndRestoredIsSurvived)
{
    QTemporaryDir dir;
    auto pty = std::make_unique<PtyPair>();
    if (!pty->Start(dir))
        QUORVEL_REFERENCE_MISSING("socat", "socat");
    const QString device = pty->device;
    const int port = AssignUserPortPath(device);
    Instruments::OwnSettings own;
    InstrumentReadings& state = own.instruments.Running;
    double now = 0;
    QList<QString> reports;
    Instruments::InstrumentLoop loop(
        own.settings.Config, [&] { return Instruments::TracksFolder(own.settings.DocumentsFolder); }, own.time,
        own.instruments, Instruments::SystemSerialLayer(), [&] { return now; });
    loop.hooks.report = [&](const QString&, const QString& text) { reports.append(text); };
    ASSERT_TRUE(loop.Enable(loop.gps, port, 4));

    const auto feedAndTick = [&](PtyPair& p, const QByteArray& text) {
        TestSupport::SendAndWait(p, port, text);
        for (int i = 0; i < 40 && !state.GpsFixValid; ++i) {
            now += 0.075;
            loop.Tick();
        }
    };
    feedAndTick(*pty, "$GPGLL,4916.45,N,12311.12,W,225444,A*31\r\n");
    EXPECT_TRUE(state.GpsFixValid);

    pty.reset();  // socat killed
    for (int i = 0; i < 200; ++i) {  // 15 s of ticks
        now += 0.075;
        loop.Tick();
    }
    EXPECT_FALSE(state.GpsFixValid);
    EXPECT_EQ(state.GpsText1, "No GPS fix");
    ASSERT_EQ(reports.size(), 1);
    // The message names the device the user chose, not the program's own
    // number for it ("port 97").
    EXPECT_TRUE(reports[0].startsWith("The GPS port " + device + " stopped working")) << reports[0].toStdString();
    EXPECT_FALSE(reports[0].contains(QString::number(port + 1))) << reports[0].toStdString();
    EXPECT_TRUE(loop.gps.enabled);

    PtyPair again;
    again.device = device;
    ASSERT_TRUE(again.Start(dir));
    now += Instruments::InstrumentLoop::kReopenSeconds + 0.1;  // past the next reopening
    loop.Tick();
    EXPECT_TRUE(loop.gps.open);
    feedAndTick(again, "$GPGLL,4916.46,N,12311.12,W,225445,A*33\r\n");
    EXPECT_TRUE(state.GpsFixValid) << "data again";
    EXPECT_EQ(reports.size(), 1);
    loop.Disable(loop.gps);
    SetUserPortPath(port, {});
}

TEST_F(SerialPorts, PortLinesOfAMissingAndAClosedPort)
{
    EXPECT_EQ(Instruments::PortLinesText(200),
              "DCD Port Doesnt exist\r\nData In to PC PIN 2\r\nData Out of PC PIN 3\r\nPort Doesnt exist\r\n"
              "Signal ground PIN 5\r\nDSR Port Doesnt exist\r\nRTS Port Doesnt exist\r\nCTS Port Doesnt exist\r\n"
              "RI Port Doesnt exist\r\n");
    const QString closed = Instruments::PortLinesText(0);  // /dev/ttyS0: present or not, never opened here
    EXPECT_TRUE(closed.contains("Data In to PC PIN 2\r\n"));
    EXPECT_FALSE(closed.contains("Status"));
}

TEST_F(SerialPorts, PortLinesOfAnOpenPty)
{
    QTemporaryDir dir;
    PtyPair pty;
    if (!pty.Start(dir))
        QUORVEL_REFERENCE_MISSING("socat", "socat");
    const int port = AssignUserPortPath(pty.device);
    ASSERT_EQ(MarshallComms::OpenComPort(port, 4), 1);
    const QString t = Instruments::PortLinesText(port);
    EXPECT_TRUE(t.contains("DTR Status = SET (Pin 4-OUT)\r\n")) << t.toStdString();
    EXPECT_TRUE(t.contains("RTS Status = SET (Pin 7-OUT)\r\n")) << t.toStdString();
    EXPECT_EQ(SioDone(port), 0);
    SetUserPortPath(port, {});
}


// A receiver sending 100 sentences a second for 10 s, read by the
// instrument loop at its pace (a tick every 75 ms of its clock, one
// 1024-character read a tick): every fix arrives, in order, the loop never
// falls behind, and the loop's track points are among them.
TEST_F(SerialPorts, RealSpeedStreamPassesWithoutLoss)
{
    QTemporaryDir dir;
    PtyPair pty;
    if (!pty.Start(dir))
        QUORVEL_REFERENCE_MISSING("socat", "socat");
    const int port = AssignUserPortPath(pty.device);
    constexpr int kPerSecond = 100;
    constexpr int kSeconds = 10;
    QList<QByteArray> sentences;
    for (int i = 0; i < kPerSecond * kSeconds; ++i) {
        // Each fix its own time (hundredths of a second) and position.
        const int centis = i;
        const QByteArray time = QByteArray::number(120000 + centis / 100).rightJustified(6, '0') + '.' +
                                QByteArray::number(centis % 100).rightJustified(2, '0');
        const double minutes = i * 0.001;
        const QByteArray lat = "50" + QByteArray::number(minutes, 'f', 3).rightJustified(6, '0');
        const QByteArray body = "GPRMC," + time + ",A," + lat + ",N,00100.000,W,5.0,90.0,130526,,";
        sentences.append("$" + body + "*" + CMQuorvel1::NMEAChecksum(QString::fromLatin1(body)).toLatin1() + "\r\n");
    }
    const std::vector<Fix> expected = FixesOf(sentences.join());
    ASSERT_EQ(expected.size(), static_cast<size_t>(sentences.size()));

    // The receiver's pace on the loop's clock: before each tick, what the
    // receiver has sent by then is waiting at the port.
    Instruments::OwnSettings own;
    InstrumentReadings& state = own.instruments.Running;
    double now = 0;
    Instruments::InstrumentLoop loop(
        own.settings.Config, [&] { return Instruments::TracksFolder(own.settings.DocumentsFolder); }, own.time,
        own.instruments, Instruments::SystemSerialLayer(), [&] { return now; });
    std::vector<Fix> got;
    loop.gpsHandler().onFix = [&] {
        got.push_back({static_cast<float>(state.GpsFix.lat), static_cast<float>(state.GpsFix.lon), state.GpsTimeText});
    };
    ASSERT_TRUE(loop.Enable(loop.gps, port, 4));
    qsizetype sent = 0;
    for (int tick = 0; got.size() < expected.size() && tick < (kSeconds + 5) * 1000 / 75; ++tick) {
        now = tick * 0.075;
        QByteArray due;
        for (; sent < sentences.size() && sent * 1.0 / kPerSecond <= now; ++sent)
            due += sentences[sent];
        if (!due.isEmpty())
            TestSupport::SendAndWait(pty, port, due);
        loop.Tick();
        ASSERT_LE(sent - static_cast<qsizetype>(got.size()), 2 * kPerSecond) << "the loop falls behind at " << now;
    }
    EXPECT_EQ(got.size(), expected.size()) << "no sentence lost";
    EXPECT_TRUE(got == expected) << "in order";
    const auto& track = loop.gpsHandler().trackPoints();
    EXPECT_FALSE(track.empty());
    for (const Instruments::TrackPoint& p : track)
        EXPECT_TRUE(std::any_of(expected.begin(), expected.end(),
                                [&](const Fix& f) { return f.lat == p.Pos.lat && f.lon == p.Pos.lon; }));
    loop.Disable(loop.gps);
    SetUserPortPath(port, {});
}

// A GPS and an AIS receiver, each on its own socat pty, sending once a
// second of the loop's clock. Each is pulled (socat killed) and restored in
// turn, then both, then one is replaced under its path between two reads
// (a new device the old descriptor never sees): the other receiver runs on
// meanwhile, the fix lapses after its 10 s, each fault is reported once, and
// the fix and the AIS sentences come back within 5 s of the data.
TEST_F(SerialPorts, ReceiversPulledInTurnAndTogetherComeBack)
{
    QTemporaryDir dir;
    std::unique_ptr<PtyPair> gpsPty = std::make_unique<PtyPair>(), aisPty = std::make_unique<PtyPair>();
    if (!gpsPty->Start(dir, "gps"))
        QUORVEL_REFERENCE_MISSING("socat", "socat");
    ASSERT_TRUE(aisPty->Start(dir, "ais"));
    const QString gpsPath = gpsPty->device, aisPath = aisPty->device;
    const int gpsPort = AssignUserPortPath(gpsPath), aisPort = AssignUserPortPath(aisPath);

    Instruments::OwnSettings own;
    InstrumentReadings& state = own.instruments.Running;
    double now = 0;
    Instruments::InstrumentLoop loop(
        own.settings.Config, [&] { return Instruments::TracksFolder(own.settings.DocumentsFolder); }, own.time,
        own.instruments, Instruments::SystemSerialLayer(), [&] { return now; });
    QStringList reports;
    loop.hooks.report = [&](const QString&, const QString& text) { reports.append(text); };
    int fixes = 0;
    const auto aisSentences = [&] { return loop.aisSentencesRead(); };
    loop.gpsHandler().onFix = [&] { ++fixes; };
    state.AisEnabled = true;
    ASSERT_TRUE(loop.Enable(loop.gps, gpsPort, 4));
    ASSERT_TRUE(loop.Enable(loop.ais, aisPort, 7));

    const QByteArray vdm = "!AIVDM,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0*26\r\n";
    // Runs the loop for `seconds` of its clock, each receiver that is up
    // sending at every whole second; stops early when `until` holds and
    // gives the seconds it took (or -1).
    const auto run = [&](double seconds, const std::function<bool()>& until = {}) {
        const double start = now;
        while (now < start + seconds) {
            const double next = now + 0.075;
            if (std::floor(next) > std::floor(now)) {
                const int s = static_cast<int>(std::floor(next));
                const QByteArray body = QStringLiteral("GPRMC,12%1%2,A,5000.000,N,00100.000,W,5.0,90.0,130526,,")
                                            .arg(s / 60 % 60, 2, 10, QChar('0'))
                                            .arg(s % 60, 2, 10, QChar('0'))
                                            .toLatin1();
                if (gpsPty)
                    TestSupport::SendAndWait(*gpsPty, gpsPort,
                                             "$" + body + "*" + CMQuorvel1::NMEAChecksum(body).toLatin1() + "\r\n");
                if (aisPty)
                    TestSupport::SendAndWait(*aisPty, aisPort, vdm);
            }
            now = next;
            loop.Tick();
            if (until && until())
                return now - start;
        }
        return -1.0;
    };
    const auto gpsBack = [&] { return state.GpsFixValid; };
    const auto restart = [&](std::unique_ptr<PtyPair>& pty, const QString& name) {
        pty = std::make_unique<PtyPair>();
        return pty->Start(dir, name);
    };

    run(3);
    ASSERT_TRUE(state.GpsFixValid);
    ASSERT_GE(aisSentences(), 2);

    // The GPS pulled: the AIS runs on, the fix lapses, one report.
    gpsPty.reset();
    qint64 before = aisSentences();
    run(12);
    EXPECT_FALSE(state.GpsFixValid);
    EXPECT_EQ(state.GpsText1, "No GPS fix");
    EXPECT_GE(aisSentences() - before, 10) << "the AIS went on";
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains("GPS")) << reports[0].toStdString();
    ASSERT_TRUE(restart(gpsPty, "gps"));
    const double gpsTook = run(10, gpsBack);
    EXPECT_GE(gpsTook, 0) << "the fix came back";
    EXPECT_LE(gpsTook, 5.0);

    // The AIS pulled: the GPS runs on.
    aisPty.reset();
    run(12);
    EXPECT_TRUE(state.GpsFixValid) << "the GPS went on";
    ASSERT_EQ(reports.size(), 2);
    EXPECT_TRUE(reports[1].contains("AIS")) << reports[1].toStdString();
    ASSERT_TRUE(restart(aisPty, "ais"));
    before = aisSentences();
    const double aisTook = run(10, [&] { return aisSentences() > before; });
    EXPECT_GE(aisTook, 0) << "the AIS came back";
    EXPECT_LE(aisTook, 5.0);

    // Both pulled, both restored.
    gpsPty.reset();
    aisPty.reset();
    run(12);
    EXPECT_FALSE(state.GpsFixValid);
    EXPECT_EQ(reports.size(), 4);
    ASSERT_TRUE(restart(gpsPty, "gps"));
    ASSERT_TRUE(restart(aisPty, "ais"));
    before = aisSentences();
    const double bothTook = run(10, [&] { return state.GpsFixValid && aisSentences() > before; });
    EXPECT_GE(bothTook, 0) << "both came back";
    EXPECT_LE(bothTook, 5.0);

    // Replaced between two reads: the path names a new pty, the old
    // descriptor is hung up; each is found and reopened.
    for (auto* pty : {&gpsPty, &aisPty}) {
        const bool gps = pty == &gpsPty;
        pty->reset();
        ASSERT_TRUE(restart(*pty, gps ? "gps" : "ais"));
        before = aisSentences();
        const int fixesBefore = fixes;
        const double took = run(10, [&] { return gps ? fixes > fixesBefore : aisSentences() > before; });
        EXPECT_GE(took, 0) << (gps ? "GPS" : "AIS") << " reopened on the new device";
        EXPECT_LE(took, 5.0);
    }
    EXPECT_EQ(reports.size(), 6) << reports.join('|').toStdString();
    loop.Disable(loop.gps);
    loop.Disable(loop.ais);
    SetUserPortPath(gpsPort, {});
    SetUserPortPath(aisPort, {});
}
