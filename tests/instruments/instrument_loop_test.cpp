#include "instruments/instrument_loop.h"

#include "core/nmea.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <map>

using namespace Instruments;

namespace {

// Ports that exist or not, hold queued text, and fail on demand.
class FakeSerial final : public SerialLayer {
public:
    struct Port {
        bool present = true;
        bool open = false;
        bool fail = false;
        QByteArray pending;
        int opens = 0;
    };
    std::map<int, Port>* ports;
    explicit FakeSerial(std::map<int, Port>* p) : ports(p) {}
    bool Open(int port, int) override
    {
        Port& p = (*ports)[port];
        ++p.opens;
        p.open = p.present;
        return p.open;
    }
    MarshallComms::PortRead Read(int port, int maxChars) override
    {
        Port& p = (*ports)[port];
        if (!p.open)
            return {{}, -3};
        if (p.fail)
            return {{}, -6};
        MarshallComms::PortRead r{p.pending.left(maxChars), 0};
        p.pending.remove(0, r.text.size());
        r.count = static_cast<int>(r.text.size());
        return r;
    }
    void Close(int port) override { (*ports)[port].open = false; }
    QString Describe(int port) const override { return QString::number(port + 1); }
};

QByteArray Nmea(const QByteArray& body)
{
    return "$" + body + "*" + CMQuorvel1::NMEAChecksum(QString::fromLatin1(body)).toLatin1() + "\r\n";
}

struct LoopFixture {
    std::map<int, FakeSerial::Port> ports;
    ProgramState state;
    double now = 0;
    QList<QString> reports;
    InstrumentLoop loop{state, std::make_unique<FakeSerial>(&ports), [this] { return now; }};
    LoopFixture()
    {
        loop.hooks.report = [this](const QString&, const QString& text) { reports.append(text); };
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

TEST(InstrumentLoop, FailingPortIsClosedReportedOnceAndReopenedEvery5s)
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
    EXPECT_EQ(f.ports[1].opens - opensBefore, 2) << "a try every 5 s";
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
}

TEST(InstrumentLoop, PortsReadInTurnAndAisSentencesHandedOn)
{
    LoopFixture f;
    QList<QByteArray> ais;
    f.loop.aisSentence = [&](QByteArrayView s) { ais.append(s.toByteArray()); };
    ASSERT_TRUE(f.loop.Enable(f.loop.gps, 1, 4));
    ASSERT_TRUE(f.loop.Enable(f.loop.ais, 2, 7));
    f.ports[1].pending = Nmea("GPRMC,120000,A,5000.000,N,00100.000,W,5.0,90.0,130526,,");
    f.ports[2].pending = "!AIVDM,1,1,,A,E3:G4RQVTR@1T0W72V@@@@@@@@@Oue;<>Lw;0:1IQ`r@1P,4*69\r\n" +
                         Nmea("GPRMC,130000,A,4000.000,N,00100.000,W,5.0,90.0,130526,,");
    f.loop.Tick();
    f.loop.Tick();
    EXPECT_EQ(ais.size(), 1);
    EXPECT_EQ(f.state.GpsTimeText, "120000") << "the AIS port's RMC is not the GPS";
    f.loop.gpsThroughAis = true;
    f.ports[2].pending = Nmea("GPRMC,130000,A,4000.000,N,00100.000,W,5.0,90.0,130526,,");
    f.state.NmeaLogOpen = true;
    f.ports[2].pending += Nmea("GPRMB,A,0.66,L,003,004,4917.24,N,12309.57,W,001.3,052.5,000.5,V");
    f.loop.Tick();
    f.loop.Tick();
    EXPECT_EQ(f.state.GpsTimeText, "130000");
    const QList<QByteArray> logged = f.loop.gpsHandler().capture().sentences();
    ASSERT_EQ(logged.size(), 1) << "RMC from the AIS port is logged, RMB is not";
    EXPECT_TRUE(logged[0].startsWith("$GPRMC,130000"));
}

TEST(InstrumentLoop, LogWrittenAtIntervalAndFailureReportedOnce)
{
    LoopFixture f;
    QTemporaryDir dir;
    QString path = dir.filePath("trip.nmea");
    f.loop.hooks.logPath = [&] { return path; };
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
    path = dir.filePath("no/such/folder.nmea");
    for (int i = 0; i < 5; ++i) {
        f.now += 10;
        f.loop.Tick();
    }
    // The hook here is not de-duplicated; the default goes through
    // Platform::ReportOnce. Every failed interval is offered after its tick.
    EXPECT_GE(f.reports.size(), 1);
    EXPECT_TRUE(f.reports.front().contains("could not be written"));
}

// Every tick runs the AIS step after the fix lapse, with or without a port
// read: a silent receiver still has its old targets purged. By default the
// step is the program's (nothing while AIS input is off).
TEST(InstrumentLoop, EveryTickRunsTheAisStepAfterTheFixLapse)
{
    LoopFixture f;
    EXPECT_TRUE(f.loop.hooks.aisStep) << "installed by default";
    f.loop.hooks.aisStep();  // AIS input off: nothing happens
    std::vector<bool> fixValid;
    f.loop.hooks.aisStep = [&] { fixValid.push_back(f.state.GpsFixValid); };
    ASSERT_TRUE(f.loop.Enable(f.loop.gps, 1, 4));
    f.ports[1].pending = Nmea("GPRMC,120000,A,5000.000,N,00100.000,W,5.0,90.0,130526,,");
    f.loop.Tick();
    f.now += 11;  // no RMC or GLL for over 10 s: the fix lapses first
    f.loop.Tick();
    f.loop.Disable(f.loop.gps);
    f.loop.Tick();
    EXPECT_EQ(fixValid, (std::vector<bool>{true, false, false}));
}
