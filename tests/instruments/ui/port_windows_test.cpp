// The AIS form of the port and log dialog, and the port diagnostics on a
// socat pty pair: line states, received bytes, the raw log (compared with
// cmp) and the copies, with the monitor's ticks driven by the test.
#include "ais/instrument_readings.h"
#include "instruments/port_diagnostics.h"
#include "instruments/ui/frm_comms_info.h"
#include "instruments/ui/frm_gps_log.h"

#include "core/settings_state.h"
#include "platform/serial_ports.h"
#include "support/gui_app.h"
#include "support/pty_pair.h"
#include "support/recorder.h"
#include "support/reference_tools.h"
#include "support/user_folders_fixture.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

namespace {

class PortWindowsTest : public UserFoldersTest {
protected:
    // The GUI application is created before any widget is built, and the settings' user folders
    // are set up only after the base fixture's own SetUp has run.
    void SetUp() override
    {
        TestSupport::GuiApp();
        UserFoldersTest::SetUp();
        settings.SetUpUserFolders();
    }
    SettingsState settings;
    // The instruments' running fields the windows read and set.
    InstrumentReadings running;
};

// Takes the string by value, so the caller's copy is untouched, and drops every carriage return so
// the expected details can be written with plain "\n" line ends.
QString WithoutCr(QString s)
{
    return s.remove(QLatin1Char('\r'));
}

}  // namespace

TEST_F(PortWindowsTest, AisFormSpeaksOfAisAndItsSampleDecodes)
{
    settings.Config.AisPort = 200;
    settings.Config.GpsPort = 200;
    // The callback answers true for any port number it is given.
    frmAISLog ais(settings, running, nullptr, [](int) { return true; });
    EXPECT_EQ(ais.Label1->text(), "If configuration is correct AIS raw data will appear below on pressing Test Port");
    // On the AIS form only labels 0 to 2 carry instructions, labels 3 to 6 are hidden, and label 7
    // stays visible because it holds the sample sentence decoded below.
    const char* shown[] = {"Press Test Button to test AIS configuration and connections",
                           "on successful connection data will be displayed. ", "AIS data appears as :."};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ais.lblInstructions[i]->text(), shown[i]);
        EXPECT_TRUE(ais.lblInstructions[i]->isVisibleTo(&ais)) << i;
    }
    for (int i = 3; i <= 6; ++i)
        EXPECT_FALSE(ais.lblInstructions[i]->isVisibleTo(&ais)) << i;
    EXPECT_TRUE(ais.lblInstructions[7]->isVisibleTo(&ais));

    // The GPS form as it was.
    frmGPSLog gps(settings, running, nullptr, [](int) { return true; });
    EXPECT_EQ(gps.Label1->text(), "If configuration is correct GPS NMEA data will appear below on pressing Test Port");
    EXPECT_EQ(gps.lblInstructions[0]->text(), "Press Test Button to test GPS configuration connections");
    // The GPS form keeps labels 0 to 5 visible and hides label 7, the one that holds the AIS
    // sample.
    for (int i = 0; i <= 5; ++i)
        EXPECT_TRUE(gps.lblInstructions[i]->isVisibleTo(&gps)) << i;
    EXPECT_FALSE(gps.lblInstructions[7]->isVisibleTo(&gps));

    // gpsd's decoder takes the sample as a type 1 position report.
    const QString sample = ais.lblInstructions[7]->text();
    // When gpsdecode is not on the PATH, the reference tool is reported missing together with the
    // package that provides it.
    if (QStandardPaths::findExecutable("gpsdecode").isEmpty())
        QUORVEL_REFERENCE_MISSING("gpsdecode", "gpsd-clients");
    QProcess p;
    // The -j option asks gpsdecode for JSON, which is why the output is searched for a "type" key.
    p.start("gpsdecode", {"-u", "-j"});
    ASSERT_TRUE(p.waitForStarted(30000));
    p.write(sample.toLatin1() + "\r\n");
    // Closing the write channel gives gpsdecode end of input so that it exits; without it,
    // waitForFinished would wait out the full 30 s.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(30000));
    const QByteArray out = p.readAllStandardOutput();
    // The trailing comma makes the match exact, so "type":12, for example, would not pass as type
    // 1.
    EXPECT_TRUE(out.contains("\"type\":1,")) << sample.toStdString() << " -> " << out.toStdString();
}

TEST_F(PortWindowsTest, DiagnosticsWatchLogAndCopyAPty)
{
    QTemporaryDir dir;
    TestSupport::PtyPair pty;
    // Start fails when the pty pair cannot be made, and that failure is reported as socat missing.
    if (!pty.Start(dir))
        QUORVEL_REFERENCE_MISSING("socat", "socat");
    if (QStandardPaths::findExecutable("cmp").isEmpty())
        QUORVEL_REFERENCE_MISSING("cmp", "diffutils");
    TestSupport::DialogRecorder dialogs;
    // Maps the pty's device path to a user port number, which must be at or above kFirstUserPort.
    const int port = Platform::AssignUserPortPath(pty.device);
    ASSERT_GE(port, Platform::kFirstUserPort);
    // An existing log is extended.
    const QString logPath = CORE::QuorvelDocumentsFolder(settings.DocumentsFolder) + "/raw.txt";
    // The log is pre-filled with these 9 bytes so the checks below show the form appending to it
    // rather than truncating it.
    QByteArray expected = "earlier\r\n";
    {
        QFile f(logPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(expected);
    }
    // Reads the whole file again on each call; a file that cannot be opened yields an empty array.
    auto logFile = [&] {
        QFile f(logPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    frmCommsInfo w(settings);
    EXPECT_EQ(w.windowTitle(), "Communications and System info");
    EXPECT_EQ(w.cmbBaud->count(), 4);
    EXPECT_EQ(w.cmbBaud->currentText(), "4800");
    EXPECT_FALSE(w.cmdCancel->isVisibleTo(&w));
    const int listed = w.cmbPort->findData(port);
    ASSERT_GE(listed, 0) << "the user's device paths are listed";
    // The entry shows the port number plus one, followed by the device path, so port 7 would be
    // listed as "8 (" plus the device path plus ")".
    EXPECT_EQ(w.cmbPort->itemText(listed), QStringLiteral("%1 (%2)").arg(port + 1).arg(pty.device));
    EXPECT_EQ(Platform::SioRxQue(port), Platform::kPortNotOpen) << "nothing is opened to list the ports";

    // No port chosen: "No comms port selected".
    w.cmbPort->setCurrentIndex(-1);
    QTest::mouseClick(w.cmdTest, Qt::LeftButton);
    // The recorder keeps the text of every message box in order; this is the first one.
    EXPECT_EQ(dialogs.texts(), QStringList{"No comms port selected"});

    // Ten rates, the chosen one kept.
    w.cmbBaud->setCurrentText("38400");
    // With 38400 chosen first, the test can show that widening the list to ten rates keeps the
    // current choice; the notice about it becomes message 1.
    w.mnuAllBaudRates->trigger();
    EXPECT_EQ(w.cmbBaud->count(), 10);
    EXPECT_EQ(w.cmbBaud->itemText(9), "115200");
    EXPECT_EQ(w.cmbBaud->currentText(), "38400");
    EXPECT_EQ(dialogs.texts().value(1), "All rates are now available from the dropdown box");
    w.cmbBaud->setCurrentText("115200");

    w.cmbPort->setCurrentIndex(listed);
    QTest::mouseClick(w.cmdTest, Qt::LeftButton);
    // OpenResult 1 means the port opened, and the test then polls it every 500 ms.
    EXPECT_EQ(w.OpenResult(), 1);
    EXPECT_EQ(w.TestPort(), port);
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(w.Timer1->interval(), 500);
    EXPECT_TRUE(w.cmdCancel->isVisibleTo(&w));
    EXPECT_FALSE(w.cmdTest->isVisibleTo(&w));
    // With the timer stopped, each Timer1_Timer call below is exactly one tick, so tick counts
    // such as "the fourth tick" are not disturbed by real timer events.
    w.Timer1->stop();  // the test gives the ticks

    // Logging into the existing file.
    dialogs.queueInput(QStringLiteral("raw"));
    w.mnuLog->trigger();
    ASSERT_TRUE(w.LoggingOn());
    EXPECT_EQ(dialogs.inputs().back().prompt, "Enter a Destination File Name");
    EXPECT_EQ(w.RawLogPath(), logPath);
    EXPECT_FALSE(w.mnuLog->isEnabled());
    EXPECT_TRUE(w.cmdCancelLog->isVisibleTo(&w));

    // Every byte value from 0 to 255, then CRLF, so the log and the received box are checked
    // against all 256 values.
    QByteArray every(256, '\0');
    for (int i = 0; i < 256; ++i)
        every[i] = static_cast<char>(i);
    every += "\r\n";
    TestSupport::SendAndWait(pty, port, every);
    w.Timer1_Timer();
    // On a pty the input lines read UNKNOWN, while DTR and RTS, which the port sets, read SET.
    EXPECT_EQ(WithoutCr(w.txtCommsDetails->toPlainText()),
              "Go On Line Code=1\nDCD Status = UNKNOWN (Pin 1-IN)\nData In to PC PIN 2\nData Out of PC PIN 3\n"
              "DTR Status = SET (Pin 4-OUT)\nSignal ground PIN 5\nDSR Status = UNKNOWN (Pin 6-IN)\n"
              "RTS Status = SET (Pin 7-OUT)\nCTS Status = UNKNOWN (Pin 8-IN)\nRI Status = UNKNOWN (Pin 9-IN)\n");
    // The received box writes byte 0 as "<00>" but shows bytes 1 and 2 as characters of their own.
    EXPECT_TRUE(w.txtNMEA->toPlainText().startsWith(QStringLiteral("<00>") + QChar(1) + QChar(2)));
    // Ticks are 500 ms apart and the log is written every two seconds, so ticks two and three must
    // leave the file unchanged.
    for (int t = 2; t <= 3; ++t) {
        w.Timer1_Timer();
        EXPECT_EQ(logFile(), expected) << "not before the fourth tick";
    }
    w.Timer1_Timer();  // two seconds: one write
    expected += every;
    EXPECT_EQ(logFile(), expected);

    // Finishing after 1.5 s writes what was gathered.
    TestSupport::SendAndWait(pty, port, "$GPGLL,5000.00,N,00100.00,W,120000,A*2E\r\n");
    // Three ticks are 1.5 s, short of the four-tick write, so the sentence stays buffered until
    // cancelling logging writes it out.
    for (int t = 0; t < 3; ++t)
        w.Timer1_Timer();
    EXPECT_EQ(logFile(), expected);
    w.mnuCancelLogging->trigger();
    expected += "$GPGLL,5000.00,N,00100.00,W,120000,A*2E\r\n";
    EXPECT_EQ(logFile(), expected);
    EXPECT_FALSE(w.LoggingOn());
    EXPECT_TRUE(w.mnuLog->isEnabled());
    EXPECT_FALSE(w.cmdCancelLog->isVisibleTo(&w));

    // 12,000 bytes between two ticks, more than one read holds: every byte,
    // in order, in the log and the box.
    dialogs.queueInput(QStringLiteral(" raw.txt "));
    w.mnuLog->trigger();
    ASSERT_EQ(w.RawLogPath(), logPath);
    QByteArray burst;
    // The values cycle through 0 to 250, so a lost or swapped stretch whose length is not a
    // multiple of 251 shifts all later bytes and makes cmp fail.
    for (int i = 0; i < 12000; ++i)
        burst += static_cast<char>(i % 251);
    {
        // The whole burst is written straight into the pty's feed side, without SendAndWait, so it
        // all arrives between two ticks.
        QFile feed(pty.feed);
        ASSERT_TRUE(feed.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        ASSERT_EQ(feed.write(burst), burst.size());
    }
    // Ticks until the burst is in, each once the device has bytes waiting
    // (a wait for the bytes, bounded by a count).
    expected += burst;
    // At most 40 ticks; the loop stops once the file plus the form's unwritten LogBuffer hold the
    // expected size. Each tick first waits up to 4000 × 250 µs, which is 1 s, for bytes to be
    // waiting on the device.
    for (int t = 0; t < 40 && logFile().size() + w.LogBuffer().size() < expected.size(); ++t) {
        for (int i = 0; i < 4000 && Platform::SioRxQue(port) == 0; ++i)
            QThread::usleep(250);
        w.Timer1_Timer();
    }
    w.mnuCancelLogging->trigger();
    QFile want(dir.filePath("expected"));
    ASSERT_TRUE(want.open(QIODevice::WriteOnly));
    want.write(expected);
    want.close();
    QProcess cmp;
    // cmp exits 0 only when the two files are identical byte for byte; its report is printed if
    // they differ.
    cmp.start("cmp", {want.fileName(), logPath});
    ASSERT_TRUE(cmp.waitForFinished(30000));
    EXPECT_EQ(cmp.exitCode(), 0) << cmp.readAllStandardOutput().toStdString();
    EXPECT_EQ(logFile().size(), expected.size());

    // The three copies.
    const QString details = w.txtCommsDetails->toPlainText();
    w.mnuCopyComPortDetails->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), details);
    w.mnuCopyRawData->trigger();
    // The first 9 bytes of expected are the "earlier\r\n" written before the port was opened, so
    // the received text is built from everything after them.
    const QString received = Instruments::ReceivedText(expected.mid(9));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), received);
    w.mnuCopyAll->trigger();
    // Copy All joins the details and the received text with CRLF.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), details + "\r\n" + received);

    // A choice in the port list stops the test; the monitor goes on,
    // reporting the released port.
    emit w.cmbPort->activated(listed);
    EXPECT_EQ(w.TestPort(), -1);
    EXPECT_TRUE(w.cmdTest->isVisibleTo(&w));
    EXPECT_EQ(Platform::SioRxQue(port), Platform::kPortNotOpen);
    w.Timer1_Timer();
    EXPECT_TRUE(w.txtCommsDetails->toPlainText().contains("DCD Port Not Open"));
    // No message box has appeared since the all-rates notice.
    EXPECT_EQ(dialogs.texts().size(), 2) << dialogs.texts().join('|').toStdString();

    // Closing writes what was gathered; the NMEA log's own name and switch
    // are never touched.
    QTest::mouseClick(w.cmdTest, Qt::LeftButton);
    w.Timer1->stop();
    dialogs.queueInput(QStringLiteral("raw"));
    w.mnuLog->trigger();
    TestSupport::SendAndWait(pty, port, "closing\r\n");
    w.Timer1_Timer();
    w.accept();
    expected += "closing\r\n";
    EXPECT_EQ(logFile(), expected);
    EXPECT_FALSE(running.NmeaLogOpen);
    EXPECT_TRUE(running.NmeaLogFile.isEmpty());
    EXPECT_EQ(Platform::SioRxQue(port), Platform::kPortNotOpen) << "the window's port goes with it";
    // Clearing the user port path keeps this device out of the port list in later tests.
    Platform::SetUserPortPath(port, {});
}

TEST_F(PortWindowsTest, DiagnosticsLeaveAHeldPortAndRefuseAPathInTheLogName)
{
    TestSupport::DialogRecorder dialogs;
    const int port = Platform::AssignUserPortPath(QStringLiteral("/dev/quorvel-held-port"));
    // The callback answers true only for this port, marking it as held by an instrument, so Test
    // must leave it alone.
    frmCommsInfo w(settings, nullptr, [port](int p) { return p == port; });
    w.cmbPort->setCurrentIndex(w.cmbPort->findData(port));
    QTest::mouseClick(w.cmdTest, Qt::LeftButton);
    EXPECT_EQ(w.OpenResult(), 0) << "an instrument's port is not taken over";
    EXPECT_EQ(w.TestPort(), -1);
    // Each name that contains a slash is refused with a message of its own, which makes two
    // messages in all.
    for (const char* name : {"../../etc/x", "a/b"}) {
        dialogs.queueInput(QString::fromLatin1(name));
        w.mnuLog->trigger();
        EXPECT_FALSE(w.LoggingOn()) << name;
    }
    EXPECT_EQ(dialogs.texts().size(), 2);
    // A null input stands for a cancelled prompt, which starts no logging.
    dialogs.queueInput(std::nullopt);
    w.mnuLog->trigger();
    EXPECT_FALSE(w.LoggingOn());
    w.reject();
    // reject leaves the timer stopped.
    EXPECT_FALSE(w.Timer1->isActive());
    Platform::SetUserPortPath(port, {});
}
