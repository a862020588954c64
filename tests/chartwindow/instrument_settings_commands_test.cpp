// The chart window's instruments settings and port diagnostics commands on
// the sample area: OK sets every AIS target's display flags from the
// settings and the menus, buttons, loop and follow mark follow them, Cancel
// leaves the keys' choices; a GPS on a pty goes on through the dialog; the
// diagnostics release the receivers and the clock runs again after them.
#include "instruments/ui/instrument_commands.h"

#include "ais/ais_targets.h"
#include "chartwindow/sample_area_window.h"
#include "chartwindow/toolbar.h"
#include "core/nmea.h"
#include "core/settings_state.h"
#include "instruments/instrument_loop.h"
#include "instruments/ui/frm_ais_gps_config.h"
#include "instruments/ui/frm_comms_info.h"
#include "instruments/ui/frm_gps_log.h"
#include "platform/serial_ports.h"
#include "support/modal.h"
#include "support/pty_pair.h"
#include "support/recorder.h"
#include "support/reference_tools.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using TestSupport::WhenShown;

namespace {

QByteArray Fix(int minute)
{
    // rightJustified pads the minute to two digits, so minute 7 gives the time field "120700" and
    // minute 12 gives "121200"; the rest of the sentence is the same on every call.
    const QByteArray body = "GPRMC,12" + QByteArray::number(minute).rightJustified(2, '0') +
                            "00,A,5030.000,N,00130.000,W,5.0,90.0,130526,,";
    // The checksum is taken over the body alone, without the leading '$' and before the '*', which
    // is why the body is built apart from its framing and the trailing CRLF.
    return "$" + body + "*" + CMQuorvel1::NMEAChecksum(QString::fromLatin1(body)).toLatin1() + "\r\n";
}

class InstrumentSettingsCommandsTest : public SampleAreaWindowTest {
protected:
    void TearDown() override
    {
        // port_ stays -1 unless a test attached a receiver, so only a port a test actually used
        // gets its user path cleared before the base teardown runs.
        if (port_ >= 0)
            Platform::SetUserPortPath(port_, {});
        SampleAreaWindowTest::TearDown();
    }
    QByteArray configFile() const
    {
        // If the file is missing or cannot be opened, an empty array comes back, so a
        // before-and-after comparison still holds when no settings file exists.
        QFile f(CMQuorvel1::ConfigFilePath(owners_.settings.AppDataFolder));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Connects through a port and log dialog answered with `device`.
    void connect(frmChart& w, const char* item, const QString& device)
    {
        bool seen = false;
        // The zero-delay timer runs inside the modal loop that trigger() starts, so the lambda
        // finds the open dialog and answers it; an ASSERT inside the lambda only leaves the
        // lambda, so seen stays false and the check after trigger() reports the failure.
        QTimer::singleShot(0, [&] {
            auto* d = dynamic_cast<frmGPSLog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(d);
            seen = true;
            d->cmbGPSPort->setEditText(device);
            d->txtFileName->setText(QStringLiteral("settingsrun"));
            QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        });
        w.menuItem(QString::fromLatin1(item))->trigger();
        ASSERT_TRUE(seen) << item;
    }
    static bool shown(frmChart& w, int index)
    {
        QToolButton* b = w.toolbar().toolButton(frmChart::ToolGroup::Settings, index);
        // A missing button and a hidden one both count as not shown.
        return b && !b->isHidden();
    }
    int port_ = -1;
};

}  // namespace

TEST_F(InstrumentSettingsCommandsTest, OkSetsEveryTargetAndTheChartFollowsCancelLeavesTheKeysChoices)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    for (const char* name : {"mnuGPSAISConfig", "mnuCommsMonitor"}) {
        QAction* a = w.menuItem(QString::fromLatin1(name));
        // Both items must carry a command and be enabled before the test drives them.
        EXPECT_TRUE(a->property(ChartMenuBar::kHasCommand).toBool()) << name;
        EXPECT_TRUE(a->isEnabled()) << name;
    }
    AIS::AisTargetList& targets = owners_.instruments.Targets;
    // Two targets with distinct identifiers are added so the per-target checks below cover more
    // than one entry.
    ASSERT_TRUE(targets.UpdateTargetPosition(1, 235000001, {50.5f, -1.5f}, 90, 5, 0));
    ASSERT_TRUE(targets.UpdateTargetPosition(18, 235000002, {50.6f, -1.4f}, 90, 5, 0));
    // The keys' choices for one target.
    targets.targets()[0].ShowHeadingVector = true;
    // ShowHistory is set against the configured default, so a Cancel that wrongly applied the
    // settings would show up as a changed value.
    targets.targets()[0].ShowHistory = !Config.AisHistoricalTrack;
    // The vector is copied through the const overload as a snapshot of the keys' choices, to
    // compare against after Cancel.
    const std::vector<AIS::AISTarget> chosen = std::as_const(targets).targets();
    const QByteArray file = configFile();
    // Both the file on disk and the encoded in-memory record are captured, to show that Cancel
    // writes neither.
    const QByteArray inMemory = EncodeConfigRecord(Config);

    bool seen = false;
    WhenShown<frmAISGPSConfig>(
        [](frmAISGPSConfig& d) {
            d.chkGPSThroAIS->setChecked(true);
            d.chkAISHeadingVector->setChecked(false);
            QTest::mouseClick(d.cmdconfigcancel, Qt::LeftButton);
        },
        &seen);
    // The dialog's edits are made and then cancelled; the loop below proves each target kept its
    // own flags.
    w.menuItem(QStringLiteral("mnuGPSAISConfig"))->trigger();
    ASSERT_TRUE(seen);
    for (size_t i = 0; i < chosen.size(); ++i) {
        EXPECT_EQ(targets.targets()[i].ShowHeadingVector, chosen[i].ShowHeadingVector) << i;
        EXPECT_EQ(targets.targets()[i].ShowHistory, chosen[i].ShowHistory) << i;
    }
    EXPECT_EQ(configFile(), file);
    EXPECT_EQ(EncodeConfigRecord(Config), inMemory);
    // mnuGPS stays visible because GPS through AIS was only ticked, never applied.
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuGPS"))->isVisible());

    // OK: GPS through AIS, heading vectors on, historical tracks off, a
    // minute's recording, following.
    w.toolbar().cmdToolbar_Click(frmChart::ToolGroup::Settings, 0);
    EXPECT_TRUE(shown(w, 4) && shown(w, 5) && !shown(w, 6));
    seen = false;
    WhenShown<frmAISGPSConfig>(
        [](frmAISGPSConfig& d) {
            d.chkGPSThroAIS->setChecked(true);
            d.chkAISHeadingVector->setChecked(true);
            d.chkAISHistTrack->setChecked(false);
            d.chkGPSCentre->setChecked(true);
            d.cmbGPSInterval->setCurrentIndex(4);
            // setCurrentIndex alone does not emit activated, so it is emitted by hand; index 4 is
            // expected to give the 60-second interval checked below.
            emit d.cmbGPSInterval->activated(4);
            QTest::mouseClick(d.cmdconfigok, Qt::LeftButton);
        },
        &seen);
    w.menuItem(QStringLiteral("mnuGPSAISConfig"))->trigger();
    ASSERT_TRUE(seen);
    // OK overwrites every target's flags from the dialog, replacing the per-target choices, while
    // the predicted track and details flags follow Config.
    for (const AIS::AISTarget& t : targets.targets()) {
        EXPECT_TRUE(t.ShowHeadingVector);
        EXPECT_FALSE(t.ShowHistory);
        EXPECT_EQ(t.ShowPredicted, Config.AisPredictedTrack);
        EXPECT_EQ(t.ShowDetails, Config.ShowAisDetails);
    }
    EXPECT_TRUE(Config.GpsThroughAis);
    EXPECT_FALSE(w.menuItem(QStringLiteral("mnuGPS"))->isVisible());
    EXPECT_EQ(w.menuItem(QStringLiteral("mnuAIS"))->text(), "AIS/GPS");
    EXPECT_TRUE(!shown(w, 4) && !shown(w, 5) && shown(w, 6)) << "the open Settings group follows";
    EXPECT_EQ(InstrumentLoopOf(w)->logIntervalSeconds, 60) << "the loop takes the interval at once";
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuGPSCentre"))->isChecked());

    // Back by the Settings group's "Instruments" button.
    seen = false;
    WhenShown<frmAISGPSConfig>(
        [](frmAISGPSConfig& d) {
            d.chkGPSThroAIS->setChecked(false);
            QTest::mouseClick(d.cmdconfigok, Qt::LeftButton);
        },
        &seen);
    // Settings button 2 opens the same dialog; unticking GPS through AIS brings back the GPS menu,
    // the "AIS" label and buttons 4 and 5.
    w.toolbar().cmdToolbar_Click(frmChart::ToolGroup::Settings, 2);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuGPS"))->isVisible());
    EXPECT_EQ(w.menuItem(QStringLiteral("mnuAIS"))->text(), "AIS");
    EXPECT_TRUE(shown(w, 4) && shown(w, 5) && !shown(w, 6));
    // No message box may have been raised during the whole sequence.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(InstrumentSettingsCommandsTest, GpsKeepsDeliveringWhileTheSettingsOpenAndClose)
{
    QTemporaryDir dir;
    TestSupport::PtyPair pty;
    // Without socat no pty pair can be made, and the macro reports the missing reference tool.
    if (!pty.Start(dir))
        QUORVEL_REFERENCE_MISSING("socat", "socat");
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    connect(w, "mnuGPSattach", pty.device);
    port_ = Config.GpsPort;
    ASSERT_TRUE(Running.GpsEnabled) << dialogs.texts().join('|').toStdString();
    Instruments::InstrumentLoop* loop = InstrumentLoopOf(w);
    double now = 0;
    // The loop's clock is replaced by now and the comms timer is stopped, so input is processed
    // only by the explicit Tick calls below.
    loop->SetClock([&now] { return now; });
    InstrumentCommsTimer(w)->stop();
    int minute = 0;
    // A fix sent and ticked in: the own fix's time follows.
    auto fixArrives = [&] {
        ++minute;
        TestSupport::SendAndWait(pty, port_, Fix(minute));
        // Each fix gets four ticks, 0.3 s of clock in all, before the check.
        for (int i = 0; i < 4; ++i) {
            now += 0.075;
            loop->Tick();
        }
        // The time must start with "12" and this fix's minute, e.g. "1202" for the second fix, so
        // a fix left over from earlier cannot pass.
        return Running.GpsFixValid && Running.GpsTimeText.startsWith(QStringLiteral("12%1").arg(minute, 2, 10, QChar('0')));
    };
    ASSERT_TRUE(fixArrives()) << Running.GpsTimeText.toStdString();
    // Cancel is tried first and then OK; for each, a fix must arrive while the dialog is open and
    // again after it closes.
    for (const bool ok : {false, true}) {
        bool seen = false;
        WhenShown<frmAISGPSConfig>(
            [&](frmAISGPSConfig& d) {
                EXPECT_TRUE(fixArrives()) << "while the dialog is open";
                QTest::mouseClick(ok ? d.cmdconfigok : d.cmdconfigcancel, Qt::LeftButton);
            },
            &seen);
        w.menuItem(QStringLiteral("mnuGPSAISConfig"))->trigger();
        ASSERT_TRUE(seen);
        EXPECT_TRUE(loop->gps.open) << ok;
        EXPECT_TRUE(fixArrives()) << "after the dialog closed, " << ok;
    }
    EXPECT_TRUE(Running.GpsEnabled);
    // The GPS is disconnected here, releasing the port before teardown.
    w.menuItem(QStringLiteral("mnuPosGpsDisconnect"))->trigger();
}

TEST_F(InstrumentSettingsCommandsTest, DiagnosticsReleaseTheReceiversAndTheClockRunsAfter)
{
    QTemporaryDir dir;
    TestSupport::PtyPair pty;
    if (!pty.Start(dir, QStringLiteral("ais")))
        QUORVEL_REFERENCE_MISSING("socat", "socat");
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    connect(w, "mnuAISEnable", pty.device);
    port_ = Config.AisPort;
    ASSERT_TRUE(Running.AisEnabled) << dialogs.texts().join('|').toStdString();
    // The comms timer runs while an AIS receiver is attached.
    ASSERT_TRUE(InstrumentCommsTimer(w)->isActive());

    // Any answer but OK changes nothing.
    dialogs.queueAnswer(Platform::MsgResult::Cancel);
    w.menuItem(QStringLiteral("mnuCommsMonitor"))->trigger();
    EXPECT_TRUE(Running.AisEnabled);
    EXPECT_TRUE(InstrumentCommsTimer(w)->isActive());
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text,
              "This action will release any instruments you have connected to the PC and will enable you to "
              "analyse the PC Comm Ports\r\nDo you wish to continue?");
    EXPECT_EQ(dialogs.messages()[0].icon, Platform::MsgIcon::Question);

    dialogs.queueAnswer(Platform::MsgResult::Ok);
    bool seen = false;
    WhenShown<frmCommsInfo>(
        [&](frmCommsInfo& d) {
            EXPECT_FALSE(Running.AisEnabled);
            EXPECT_FALSE(InstrumentCommsTimer(w)->isActive());
            // While the diagnostics window is open the receiver is released, both the comms and
            // clock timers are stopped, and only Enable is offered.
            EXPECT_FALSE(w.clockTimer()->isActive()) << "the clock waits while the diagnostics run";
            EXPECT_TRUE(w.menuItem(QStringLiteral("mnuAISEnable"))->isEnabled());
            EXPECT_FALSE(w.menuItem(QStringLiteral("mnuAISDisable"))->isEnabled());
            // The released port can be tried.
            d.cmbPort->setCurrentIndex(d.cmbPort->findData(port_));
            QTest::mouseClick(d.cmdTest, Qt::LeftButton);
            EXPECT_EQ(d.OpenResult(), 1);
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        },
        &seen);
    w.menuItem(QStringLiteral("mnuCommsMonitor"))->trigger();
    ASSERT_TRUE(seen);
    EXPECT_FALSE(Running.AisEnabled);
    EXPECT_FALSE(InstrumentCommsTimer(w)->isActive());
    // After closing, the clock restarts at 1000 ms, but AIS stays off and the diagnostics' port is
    // left closed.
    EXPECT_TRUE(w.clockTimer()->isActive());
    EXPECT_EQ(w.clockTimer()->interval(), 1000);
    EXPECT_EQ(Platform::SioRxQue(port_), Platform::kPortNotOpen) << "the diagnostics closed their port";
}
