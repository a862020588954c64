// The GPS and AIS commands of the chart window on the sample area: a
// recorded log fed through a socat pty chosen as the port moves the own
// vessel, follows it, records and draws the track, fills the monitor and
// writes the log; a pty pulled and restored is survived; the timers run as
// the connection says.
#include "instruments/ui/instrument_commands.h"
#include "chartwindow/chart_input.h"
#include "chartwindow/toolbar.h"
#include "core/settings_state.h"
#include "support/reference_tools.h"
#include "chartwindow/menu_table.h"
#include "chartwindow/sample_area_window.h"
#include "charts/ui/chart_viewer.h"
#include "charts/vessel_layers.h"
#include "support/pty_pair.h"
#include "support/recorder.h"

#include "ais/ais_targets.h"
#include "instruments/instrument_loop.h"
#include "instruments/ui/frm_gps_detail.h"
#include "instruments/ui/frm_gps_log.h"
#include "instruments/ui/frm_manual_pos.h"
#include "core/position_text.h"
#include "platform/serial_ports.h"
#include "core/nmea.h"

#include <QScrollBar>
#include <cmath>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <sys/resource.h>

namespace {

const QString kPassage = QStringLiteral(QUORVEL_SOURCE_DIR "/tests/fixtures/instruments/passage.nmea");

// Answers the port and log dialog when it shows: the port box, the log
// name, logging on, OK.
void AnswerLogDialog(const QString& port, const QString& name, bool* seen)
{
    QTimer::singleShot(0, [=] {
        auto* d = dynamic_cast<frmGPSLog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d) << "the port and log dialog is not showing";
        *seen = true;
        d->cmbGPSPort->setEditText(port);
        d->chkNmeaLogOn->setChecked(true);
        emit d->chkNmeaLogOn->clicked(true);
        d->txtFileName->setText(name);
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
}

QByteArray Sentence(const QByteArray& body)
{
    return "$" + body + "*" + CMQuorvel1::NMEAChecksum(QString::fromLatin1(body)).toLatin1() + "\r\n";
}

// An RMC fix at a position (NMEA ddmm.mmm fields).
QByteArray FixAt(double lat, double lon)
{
    auto field = [](double v, int degreeDigits) {
        const double a = std::abs(v);
        const int deg = static_cast<int>(a);
        return QByteArray::number(deg).rightJustified(degreeDigits, '0') +
               QByteArray::number((a - deg) * 60, 'f', 3).rightJustified(6, '0');
    };
    return Sentence("GPRMC,120030,A," + field(lat, 2) + (lat < 0 ? ",S," : ",N,") + field(lon, 3) +
                    (lon < 0 ? ",W," : ",E,") + "5.0,90.0,130526,,");
}

double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

class InstrumentCommandsTest : public SampleAreaWindowTest {
protected:
    void TearDown() override
    {
        for (const int port : {port_, aisPort_})
            if (port >= 0)
                Platform::SetUserPortPath(port, {});
        SampleAreaWindowTest::TearDown();
    }
    void feed(TestSupport::PtyPair& pty, const QByteArray& bytes)
    {
        QFile f(pty.feed);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        f.write(bytes);
    }
    // The window's loop on a clock the test steps: the comms timer stops and
    // each tick comes 75 ms of that clock after the last, followed by the
    // window's events it queued.
    void driveLoop(frmChart& w)
    {
        loop_ = InstrumentLoopOf(w);
        ASSERT_TRUE(loop_);
        loop_->SetClock([this] { return now_; });
        InstrumentCommsTimer(w)->stop();
    }
    void tick()
    {
        now_ += 0.075;
        loop_->Tick();
        QCoreApplication::processEvents();
    }
    // Ticks until `done`, for at most `seconds` of the loop's clock.
    bool tickUntil(const std::function<bool()>& done, double seconds)
    {
        for (const double end = now_ + seconds; now_ < end; tick())
            if (done())
                return true;
        return done();
    }
    // What the receiver sends, in pieces the port holds, each read by a tick.
    void send(const TestSupport::PtyPair& pty, const QByteArray& bytes, int port = -1)
    {
        for (qsizetype at = 0; at < bytes.size(); at += 1000) {
            TestSupport::SendAndWait(pty, port < 0 ? Config.GpsPort : port, bytes.mid(at, 1000));
            tick();
        }
    }
    int port_ = -1, aisPort_ = -1;
    Instruments::InstrumentLoop* loop_ = nullptr;
    double now_ = 0;
};

}  // namespace

TEST_F(InstrumentCommandsTest, InstrumentItemsAreBound)
{
    frmChart& w = open();
    for (const char* name : {"mnuGPSattach", "mnuPosGpsDisconnect", "mnuGPSCentre", "mnugpsdisplay", "mnuLogGPS",
                             "mnuStopGPSDataLog", "mnuAISEnable", "mnuAISDisable", "mnuLogAIS", "mnuStopAISDataLog",
                             "mnuposmanual", "mnuGPSAISConfig", "mnuCommsMonitor", "mnuGPSReplay", "mnuAISReplay",
                             "mnurtegpsupload", "mnugpswaypointupload", "mnuhistPlot", "mnutrackoff", "mnugpscomment",
                             "mnuremovehistplot", "mnuFileDelTrack"})
        EXPECT_TRUE(w.menuItem(QString::fromLatin1(name))->property(ChartMenuBar::kHasCommand).toBool()) << name;
    QTimer* comms = InstrumentCommsTimer(w);
    ASSERT_TRUE(comms);
    EXPECT_EQ(comms->interval(), 75);
    EXPECT_FALSE(comms->isActive()) << "nothing connected";
    EXPECT_TRUE(w.clockTimer()->isActive());
    EXPECT_EQ(w.clockTimer()->interval(), 1000);
}

TEST_F(InstrumentCommandsTest, GpsOnAPtyMovesFollowsRecordsAndSurvivesAPull)
{
    QTemporaryDir dir;
    auto pty = std::make_unique<TestSupport::PtyPair>();
    if (!pty->Start(dir))
        QUORVEL_REFERENCE_MISSING("socat", "socat");
    TestSupport::DialogRecorder recorder;
    frmChart& w = open();
    Config.GpsRecordInterval = 1;
    Config.FollowVessel = false;

    bool seen = false;
    AnswerLogDialog(pty->device, QStringLiteral("passage"), &seen);
    w.menuItem(QStringLiteral("mnuGPSattach"))->trigger();
    ASSERT_TRUE(seen);
    port_ = Config.GpsPort;
    EXPECT_GE(port_, Platform::kFirstUserPort) << "a typed path takes a user number";
    EXPECT_EQ(Platform::SerialPortPath(port_), pty->device);
    ASSERT_TRUE(Running.GpsEnabled) << recorder.texts().join('|').toStdString();
    EXPECT_TRUE(InstrumentCommsTimer(w)->isActive());
    EXPECT_FALSE(w.clockTimer()->isActive()) << "the comms timer runs instead of the clock timer";
    EXPECT_FALSE(w.menuItem(QStringLiteral("mnuGPSattach"))->isEnabled());
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuPosGpsDisconnect"))->isEnabled());
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuStopGPSDataLog"))->isEnabled());
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnugpscomment"))->isEnabled()) << "comments while the GPS gives fixes";
    EXPECT_EQ(w.toolbar().toolPicture(frmChart::ToolGroup::Settings, 4), "configdisgps");

    // Follow on by the G key.
    w.input().ChartKeyDown(Qt::Key_G, Qt::NoModifier, QStringLiteral("g"));
    EXPECT_TRUE(Config.FollowVessel);
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuGPSCentre"))->isChecked());

    driveLoop(w);
    QFile log(kPassage);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    send(*pty, log.readAll());
    ASSERT_TRUE(tickUntil([this] { return Running.GpsFixValid; }, 5));
    Instruments::InstrumentLoop* loop = loop_;
    ASSERT_TRUE(tickUntil([&] { return loop->gpsHandler().trackPoints().size() >= 2; }, 5));
    EXPECT_NE(Running.GpsFix.lat, 0.0f);
    // Follow: a fix in the middle of the chart; the view, moved away,
    // comes back to the vessel.
    const auto& chart = w.owners().area.CurrentChart;
    send(*pty, FixAt((chart.UpperLat + chart.LowerLat) / 2, (chart.LeftLon + chart.rightLon) / 2));
    ASSERT_TRUE(
        tickUntil([&] {
            return std::abs(static_cast<float>(Running.GpsFix.lat) - (chart.UpperLat + chart.LowerLat) / 2) < 1e-3;
        }, 3));
    w.viewer()->horizontalScrollBar()->setValue(w.viewer()->horizontalScrollBar()->maximum());
    w.viewer()->verticalScrollBar()->setValue(w.viewer()->verticalScrollBar()->maximum());
    const auto vesselShown = [&] {
        const QPoint p(GeoTiffChartDeclares::LonToPixel(w.owners().area, Running.GpsFix.lon),
                       GeoTiffChartDeclares::LatToPixel(w.owners().area, Running.GpsFix.lat));
        return w.viewer()->visibleArea().adjusted(20, 20, -20, -20).contains(p);
    };
    EXPECT_TRUE(tickUntil(vesselShown, 4)) << "followed";

    // The monitor, shown.
    w.menuItem(QStringLiteral("mnugpsdisplay"))->trigger();
    frmgpsdetail* monitor = GpsMonitorOf(w);
    ASSERT_TRUE(monitor);
    EXPECT_TRUE(monitor->isVisible());
    send(*pty, Sentence("GPRMC,120100,A,5046.000,N,00118.000,W,5.0,90.0,130526,,"));
    EXPECT_TRUE(tickUntil([&] { return monitor->txtNMEA->toPlainText().contains("$GPRMC,120100"); }, 3));

    // The log under the chosen name.
    const QString logPath =
        CORE::QuorvelDocumentsFolder(owners_.settings.DocumentsFolder) + QStringLiteral("/Tracks/passage.nmea");
    EXPECT_TRUE(tickUntil([&] { return QFileInfo(logPath).size() > 0; }, 4));

    // Back on the chart before the pull.
    send(*pty, FixAt((chart.UpperLat + chart.LowerLat) / 2, (chart.LeftLon + chart.rightLon) / 2));
    ASSERT_TRUE(
        tickUntil([&] {
            return std::abs(static_cast<float>(Running.GpsFix.lat) - (chart.UpperLat + chart.LowerLat) / 2) < 1e-3;
        }, 3));
    // Pulled: the message waits for the end of the tick and the read-out
    // says "No GPS fix"; restored: data again.
    const QString device = pty->device;
    pty.reset();
    const qsizetype messagesBefore = recorder.texts().size();
    loop->Tick();
    EXPECT_EQ(recorder.texts().size(), messagesBefore) << "no message box inside the tick";
    QCoreApplication::processEvents();
    ASSERT_EQ(recorder.texts().size(), messagesBefore + 1) << "shown after it";
    EXPECT_TRUE(recorder.texts().back().contains(device)) << recorder.texts().back().toStdString();
    // The port that carried the fix is gone: the read-out drops the fix
    // with its heading and speed at once.
    EXPECT_FALSE(Running.GpsFixValid) << "no fix from a pulled receiver";
    EXPECT_EQ(Running.GpsText1, "No GPS fix");
    EXPECT_TRUE(Running.GpsEnabled) << "still connected, waiting for the device";
    // The message names the device as chosen; the vessel stays on the
    // chart, marked as its last known position.
    EXPECT_TRUE(recorder.texts().join('|').contains("The GPS port " + device + " stopped working"))
        << recorder.texts().join('|').toStdString();
    w.viewer()->grab();
    const auto labelled = [&w] {
        for (const auto& l : w.owners().chartMap.LastLabels())
            if (l.text == VesselLayers::kLastKnownText)
                return true;
        return false;
    };
    EXPECT_TRUE(labelled());
    pty = std::make_unique<TestSupport::PtyPair>();
    ASSERT_TRUE(pty->Start(dir));
    ASSERT_EQ(pty->device, device);
    // The port is tried again every 2 s; the receiver sends once a second.
    bool back = false;
    for (int second = 0; second < 5 && !back; ++second) {
        send(*pty, Sentence("GPRMC,120200,A,5046.000,N,00118.000,W,5.0,90.0,130526,,"));
        back = tickUntil([this] { return Running.GpsFixValid; }, 1);
    }
    EXPECT_TRUE(back) << "data again within 5 s of the reopening";
    EXPECT_EQ(recorder.texts().size(), messagesBefore + 1) << "reported once";

    // GPS Disable: the comms timer stops, the clock timer runs at 1000 ms.
    w.menuItem(QStringLiteral("mnuPosGpsDisconnect"))->trigger();
    EXPECT_FALSE(Running.GpsEnabled);
    EXPECT_FALSE(InstrumentCommsTimer(w)->isActive());
    EXPECT_TRUE(w.clockTimer()->isActive());
    EXPECT_EQ(w.clockTimer()->interval(), 1000);
    EXPECT_FALSE(GpsMonitorOf(w)) << "unloaded";
    EXPECT_EQ(w.toolbar().toolPicture(frmChart::ToolGroup::Settings, 4), "configengps");
}

// The AIS receiver pulled while the GPS sends: the message box, open for as
// long as the user leaves it, does not hold the comms timer; the GPS fixes
// go on arriving while it is open.
TEST_F(InstrumentCommandsTest, APulledPortsMessageLeavesTheLoopRunning)
{
    QTemporaryDir dir;
    auto gps = std::make_unique<TestSupport::PtyPair>();
    auto ais = std::make_unique<TestSupport::PtyPair>();
    if (!gps->Start(dir, QStringLiteral("gps")))
        QUORVEL_REFERENCE_MISSING("socat", "socat");
    ASSERT_TRUE(ais->Start(dir, QStringLiteral("ais")));
    TestSupport::DialogRecorder recorder;
    frmChart& w = open();
    bool seen = false;
    AnswerLogDialog(gps->device, QStringLiteral("gps"), &seen);
    w.menuItem(QStringLiteral("mnuGPSattach"))->trigger();
    port_ = Config.GpsPort;
    AnswerLogDialog(ais->device, QStringLiteral("ais"), &seen);
    w.menuItem(QStringLiteral("mnuAISEnable"))->trigger();
    aisPort_ = Config.AisPort;
    ASSERT_TRUE(Running.GpsEnabled && Running.AisEnabled) << recorder.texts().join('|').toStdString();
    ASSERT_TRUE(InstrumentCommsTimer(w)->isActive());
    Instruments::InstrumentLoop* loop = InstrumentLoopOf(w);
    int fixes = 0;
    loop->gpsHandler().onFix = [&] { ++fixes; };

    // The box stays open until two more fixes came through the loop (or
    // the bounded wait gives up).
    QString shown;
    int fixesWhileOpen = 0;
    const Platform::MessageHandler before = Platform::SetMessageHandler([&](const Platform::MessageRequest& r) {
        shown = r.text;
        const int at = fixes;
        for (int i = 0; i < 20 && fixes < at + 2; ++i) {
            feed(*gps, Sentence("GPRMC,120300,A,5046.000,N,00118.000,W,5.0,90.0,130526,,"));
            (void)QTest::qWaitFor([&] { return fixes > at + i; }, 250);
        }
        fixesWhileOpen = fixes - at;
        return Platform::MsgResult::Ok;
    });
    const QString aisDevice = ais->device;
    ais.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 5000));
    Platform::SetMessageHandler(before);
    EXPECT_TRUE(shown.contains(aisDevice)) << shown.toStdString();
    EXPECT_GE(fixesWhileOpen, 2) << "the comms timer ran while the message was open";

    // The AIS receiver back on its path: its targets come back within 5 s
    // of its data (the loop on a stepped clock).
    driveLoop(w);
    owners_.instruments.Targets.Clear();
    ais = std::make_unique<TestSupport::PtyPair>();
    ASSERT_TRUE(ais->Start(dir, QStringLiteral("ais")));
    ASSERT_EQ(ais->device, aisDevice);
    bool back = false;
    for (int second = 0; second < 5 && !back; ++second) {
        send(*ais, "!AIVDM,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0*26\r\n", aisPort_);
        back = tickUntil([this] { return owners_.instruments.Targets.size() > 0; }, 1);
    }
    EXPECT_TRUE(back) << "a target again";
    w.menuItem(QStringLiteral("mnuPosGpsDisconnect"))->trigger();
}

TEST_F(InstrumentCommandsTest, SilentConnectedGpsCostsNearlyNoCpu)
{
    QTemporaryDir dir;
    TestSupport::PtyPair pty;
    if (!pty.Start(dir))
        QUORVEL_REFERENCE_MISSING("socat", "socat");
    TestSupport::DialogRecorder recorder;
    frmChart& w = open();
    bool seen = false;
    AnswerLogDialog(pty.device, QStringLiteral("silent"), &seen);
    w.menuItem(QStringLiteral("mnuGPSattach"))->trigger();
    port_ = Config.GpsPort;
    ASSERT_TRUE(Running.GpsEnabled);
    // The share of a processor that 400 ticks (30 s of the comms timer)
    // take: their CPU time over the 75 ms each is due.
    driveLoop(w);
    tick();
    const double cpu0 = CpuSeconds();
    constexpr int kTicks = 400;
    for (int i = 0; i < kTicks; ++i)
        tick();
    const double share = (CpuSeconds() - cpu0) / (kTicks * 0.075);
    EXPECT_LT(share, 0.10) << "CPU share of a silent receiver: " << share;
    w.menuItem(QStringLiteral("mnuPosGpsDisconnect"))->trigger();
}

TEST_F(InstrumentCommandsTest, GpsThroughTheAisReceiver)
{
    QTemporaryDir dir;
    TestSupport::PtyPair pty;
    if (!pty.Start(dir))
        QUORVEL_REFERENCE_MISSING("socat", "socat");
    TestSupport::DialogRecorder recorder;
    frmChart& w = open();
    owners_.settings.ChangeConfiguration([this] { Config.GpsThroughAis = true; });
    bool seen = false;
    AnswerLogDialog(pty.device, QStringLiteral("ais"), &seen);
    w.menuItem(QStringLiteral("mnuAISEnable"))->trigger();
    ASSERT_TRUE(seen);
    port_ = Config.AisPort;
    ASSERT_TRUE(Running.AisEnabled && Running.GpsEnabled)
        << recorder.texts().join('|').toStdString() << " port " << Config.AisPort << " " << Running.AisEnabled;
    EXPECT_TRUE(Running.OwnVesselShown);
    EXPECT_TRUE(InstrumentCommsTimer(w)->isActive());
    driveLoop(w);
    send(pty, QByteArray("!AIVDM,1,1,,A,E3:G4RQVTR@1T0W72V@@@@@@@@@Oue;<>Lw;0:1IQ`r@1P,4*69\r\n")
              + Sentence("GPRMC,120000,A,4130.000,N,07040.000,W,5.0,90.0,130526,,"), Config.AisPort);
    EXPECT_TRUE(tickUntil([this] { return Running.GpsFixValid; }, 3));
    EXPECT_NEAR(Running.GpsFix.lat, 41.5, 1e-4);

    recorder.queueAnswer(Platform::MsgResult::Ok);  // "Disable AIS link?"
    w.menuItem(QStringLiteral("mnuAISDisable"))->trigger();
    EXPECT_FALSE(Running.AisEnabled || Running.GpsEnabled);
    EXPECT_FALSE(InstrumentCommsTimer(w)->isActive());
    EXPECT_EQ(w.clockTimer()->interval(), 1000) << "never 30000";
    EXPECT_TRUE(w.clockTimer()->isActive());
}

TEST_F(InstrumentCommandsTest, ManualFixesBuildADrawnTrackFile)
{
    TestSupport::DialogRecorder recorder;
    frmChart& w = open();
    Running.GpsEnabled = true;
    w.menuItem(QStringLiteral("mnuposmanual"))->trigger();
    EXPECT_TRUE(recorder.texts().value(0).startsWith("GPS is configured to write data to file"));
    Running.GpsEnabled = false;

    const auto& chart = w.owners().area.CurrentChart;
    const float lat = (chart.UpperLat + chart.LowerLat) / 2, lon = (chart.LeftLon + chart.rightLon) / 2;
    for (int fix = 0; fix < 2; ++fix) {
        bool named = fix > 0, entered = false;
        auto enter = [&] {
            auto* e = dynamic_cast<frmmanualpos*>(QApplication::activeModalWidget());
            ASSERT_TRUE(e) << "the manual entry window is not showing";
            entered = true;
            e->txtLat->setText(CMQuorvel1::LatitudeToText(lat + fix * 0.01f));
            e->txtLong->setText(CMQuorvel1::LongitudeToText(lon));
            QTest::mouseClick(e->Cmdfrmmanok, Qt::LeftButton);
        };
        QTimer::singleShot(0, [&] {
            if (fix > 0)
                return enter();
            auto* n = dynamic_cast<frmNewTrackName*>(QApplication::activeModalWidget());
            ASSERT_TRUE(n) << "the track name dialog is not showing";
            named = true;
            n->txtNewTrackName->setText("Passage.trk");
            QTimer::singleShot(0, enter);
            QTest::mouseClick(n->cmdOK, Qt::LeftButton);
        });
        w.menuItem(QStringLiteral("mnuposmanual"))->trigger();
        EXPECT_TRUE(named && entered);
    }
    EXPECT_EQ(Running.TrackName, CORE::QuorvelDocumentsFolder(owners_.settings.DocumentsFolder) + "/Tracks/Passage.trk");
    EXPECT_TRUE(Running.OwnVesselShown) << "the track file is drawn";
    EXPECT_EQ(QFileInfo(Running.TrackName).size(), 128) << "two fixes of 64 bytes";
}
