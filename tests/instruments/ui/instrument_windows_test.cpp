// The instrument windows driven as a user drives them: the port and log
// dialog, the GPS monitor and the manual fixes.
#include "ais/instrument_readings.h"
#include "instruments/ui/frm_gps_detail.h"
#include "core/settings_state.h"
#include "instruments/ui/frm_gps_log.h"
#include "instruments/ui/frm_manual_pos.h"
#include "support/gui_app.h"
#include "support/recorder.h"
#include "support/user_folders_fixture.h"

#include "core/area_clock.h"
#include "core/config.h"
#include "core/settings_state.h"
#include "core/route_records.h"
#include "exchange/gpx_waypoint_file.h"
#include "instruments/track_file.h"
#include "platform/serial_ports.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include "support/modal.h"

using TestSupport::WhenShown;

namespace {

class InstrumentWindowsTest : public UserFoldersTest {
protected:
    void SetUp() override
    {
        TestSupport::GuiApp();
        UserFoldersTest::SetUp();
        settings.SetUpUserFolders();
    }
    // The Tracks folder under the program's documents folder, used to build expected track paths.
    QString tracks() const { return CORE::QuorvelDocumentsFolder(settings.DocumentsFolder) + QStringLiteral("/Tracks"); }

    SettingsState settings;
    // The instruments' running fields the windows read and set.
    InstrumentReadings running;
};

}  // namespace

TEST_F(InstrumentWindowsTest, LogDialogTypeBaudNameKeysAndOk)
{
    TestSupport::DialogRecorder recorder;
    settings.Config.GpsType = QStringLiteral("0");
    settings.Config.GpsPort = 200;  // no device: the monitor opens nothing
    settings.Config.GpsBaudCode = 4;
    settings.Config.NmeaLogOn = true;
    // The last argument is asked whether a port is held by a connected instrument. Here no port is
    // held.
    frmGPSLog dialog(settings, running, nullptr, [](int) { return false; });
    EXPECT_TRUE(running.NmeaLogOpen) << "the saved setting switches logging on at once";
    EXPECT_EQ(dialog.cmbGPSType->currentText(), "Standard NMEA 0183") << "stored code 0";
    EXPECT_EQ(dialog.BaudCode(), 4);
    EXPECT_EQ(dialog.GpsTypeCode(), 0);
    // Stored port 200 is shown as 201.
    EXPECT_TRUE(dialog.cmbGPSPort->currentText().startsWith("201"));
    // The NMEA monitor text stays hidden until Test is pressed.
    EXPECT_FALSE(dialog.txtNMEA->isVisibleTo(&dialog));

    // "USB 19200 Baud": type code 6, baud code 6.
    dialog.cmbGPSType->setCurrentIndex(5);
    emit dialog.cmbGPSType->activated(5);
    EXPECT_EQ(dialog.GpsTypeCode(), 6);
    EXPECT_EQ(dialog.BaudCode(), 6);

    // Refused keys: separators, the full stop and the rest of the list.
    dialog.txtFileName->clear();
    // The separator, the full stop, the colon, the asterisk and the backslash are all dropped,
    // leaving "tripabc".
    QTest::keyClicks(dialog.txtFileName, "tr/ip.:a*b\\c");
    EXPECT_EQ(dialog.txtFileName->text(), "tripabc");
    // Pasted text with a separator is refused whole.
    dialog.txtFileName->selectAll();
    // The pasted text replaces nothing, so the field still reads "tripabc".
    dialog.txtFileName->insert("../etc");
    EXPECT_EQ(dialog.txtFileName->text(), "tripabc");

    // OK with an empty name: the settings are stored, the dialog stays.
    dialog.show();
    dialog.txtFileName->clear();
    // With no file name, OK still stores the type and baud code in memory and in the config file,
    // but OKPressed stays false and the dialog stays open.
    QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    EXPECT_FALSE(dialog.OKPressed);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(settings.Config.GpsType.trimmed(), "6");
    EXPECT_EQ(settings.Config.GpsBaudCode, 6) << "the connection uses the speed just chosen";
    QFile file(CMQuorvel1::ConfigFilePath(settings.AppDataFolder));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::optional<ConfigRecord> stored = DecodeConfigRecord(file.readAll());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GpsBaudCode, 6);

    QTest::keyClicks(dialog.txtFileName, "passage");
    QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    EXPECT_TRUE(dialog.OKPressed);
    EXPECT_EQ(dialog.AcceptedName(), "passage");
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(InstrumentWindowsTest, LogDialogLeavesAHeldPortAloneAndCutsItsMonitor)
{
    TestSupport::DialogRecorder recorder;
    const int port = Platform::AssignUserPortPath(QStringLiteral("/dev/quorvel-held"));
    settings.Config.GpsPort = static_cast<int16_t>(port);
    // Only this port reports as held.
    frmGPSLog dialog(settings, running, nullptr, [port](int p) { return p == port; });
    // -1 means the dialog opened no monitor port.
    EXPECT_EQ(dialog.MonitorPort(), -1) << "a connected instrument's port is not reopened";
    QTest::mouseClick(dialog.cmdTest, Qt::LeftButton);
    EXPECT_TRUE(dialog.txtNMEA->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.MonitorPort(), -1);
    // The monitor shows a copy of what the loop reads, cut as it grows.
    const QByteArray line = "$GPRMC,120000,A,5000.000,N,00100.000,W,5.0,90.0,130526,,*00\r\n";
    QString all;
    // all models the monitor text: each line without its carriage return. When the text grows past
    // kMonitorMax, it keeps from the one-based position kMonitorKeepFrom, which is
    // mid(kMonitorKeepFrom - 1).
    for (int i = 0; i < 60; ++i) {
        dialog.ShowInstrumentText(port, line);
        all += QString::fromLatin1(line).remove('\r');
        if (all.size() > frmGPSLog::kMonitorMax)
            all = all.mid(frmGPSLog::kMonitorKeepFrom - 1);
        ASSERT_LE(dialog.txtNMEA->toPlainText().size(), frmGPSLog::kMonitorMax);
    }
    EXPECT_EQ(dialog.txtNMEA->toPlainText(), all);
    // Text from a different port number must not reach the monitor.
    dialog.ShowInstrumentText(port + 1, "$OTHER*00\r\n");
    EXPECT_FALSE(dialog.txtNMEA->toPlainText().contains("OTHER")) << "another port's text";
    QTest::mouseClick(dialog.cmdCancelTest, Qt::LeftButton);
    EXPECT_TRUE(dialog.txtNMEA->toPlainText().isEmpty());

    // An emptied port box: "No comms port selected" and nothing else.
    dialog.cmbGPSPort->setEditText({});
    QTest::mouseClick(dialog.cmdTest, Qt::LeftButton);
    EXPECT_EQ(recorder.texts().value(0), "No comms port selected");
    Platform::SetUserPortPath(port, {});
}

TEST_F(InstrumentWindowsTest, AisFormStoresTheAisPort)
{
    TestSupport::DialogRecorder recorder;
    settings.Config.AisPort = 3;
    settings.Config.GpsPort = 1;
    // The AIS form reuses the GPS log form's widgets: the port label reads AIS and the type box is
    // hidden.
    frmAISLog dialog(settings, running, nullptr, [](int) { return true; });
    EXPECT_EQ(dialog.lblGPSPortNo->text(), "AIS Port No.");
    EXPECT_FALSE(dialog.cmbGPSType->isVisibleTo(&dialog));
    dialog.cmbGPSPort->setEditText("6");
    // activated(-1) commits the typed "6". It is stored one lower, as AisPort 5, and GpsPort stays
    // 1.
    emit dialog.cmbGPSPort->activated(-1);
    dialog.txtFileName->setText("ais");
    QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    EXPECT_TRUE(dialog.OKPressed);
    EXPECT_EQ(settings.Config.AisPort, 5);
    EXPECT_EQ(settings.Config.GpsPort, 1);
}

TEST_F(InstrumentWindowsTest, MonitorSectionsAndSteering)
{
    frmgpsdetail monitor(settings, running);
    // The layout follows RmbWaypointSeen when the window is shown, so the hide and show below lay
    // it out again.
    running.RmbWaypointSeen = false;
    monitor.show();
    EXPECT_FALSE(monitor.Command1->isVisible()) << "no RMB yet: no waypoint group";
    EXPECT_EQ(monitor.RowOneTop(), 1440) << "rows where Course Details stands";
    EXPECT_EQ(monitor.RowTwoTop(), 2040);
    running.RmbWaypointSeen = true;
    monitor.hide();
    monitor.show();
    EXPECT_TRUE(monitor.Command1->isVisible());
    // With the waypoint group visible, both rows move up by 1320 and keep their 600 gap.
    EXPECT_EQ(monitor.RowOneTop(), 120);
    EXPECT_EQ(monitor.RowTwoTop(), 600);

    // Hiding the NMEA text shrinks the window to the text box's top and moves Exit up to the check
    // box's row.
    QTest::mouseClick(monitor.chkHideNmea, Qt::LeftButton);
    EXPECT_EQ(monitor.height(), monitor.txtNMEA->y());
    EXPECT_EQ(monitor.cmdExit->y(), monitor.chkHideNmea->y());
    QTest::mouseClick(monitor.chkHideNmea, Qt::LeftButton);
    // Showing it again restores the designed height, which is held in twips, that is pixels times
    // kTwipsPerPixel.
    EXPECT_EQ(monitor.height() * frmgpsdetail::kTwipsPerPixel, frmgpsdetail::kDesignedHeight);

    Instruments::WaypointLabels w;
    w.steer = "Stbd";
    // steerColour 1 gives green and -1 gives red, as the two checks below show.
    w.steerColour = 1;
    monitor.ShowGpsData(running, w, "$GPRMB*00\r\n", "DCD Status = CLEAR(Pin 1-IN)\r\n");
    EXPECT_TRUE(monitor.lblsteerdir->styleSheet().contains("0, 128, 0")) << "starboard in green";
    w.steer = "Port";
    w.steerColour = -1;
    // Empty NMEA and status arguments leave the earlier text in the monitor. No fix in the
    // readings shows "No GPS fix".
    monitor.ShowGpsData(running, w, {}, {});
    EXPECT_TRUE(monitor.lblsteerdir->styleSheet().contains("255, 0, 0")) << "port in red";
    EXPECT_EQ(monitor.lbllat->text(), "No GPS fix");
    EXPECT_TRUE(monitor.txtNMEA->toPlainText().contains("$GPRMB"));

    // Close hides; the window stays with its contents.
    int reloads = 0;
    // Close calls reloadWaypoints once and only hides the window.
    monitor.reloadWaypoints = [&] { ++reloads; };
    QTest::mouseClick(monitor.cmdExit, Qt::LeftButton);
    EXPECT_FALSE(monitor.isVisible());
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(monitor.txtNMEA->toPlainText().contains("$GPRMB"));
}

TEST_F(InstrumentWindowsTest, SaveWaypointIntoTheCurrentGpxFile)
{
    TestSupport::DialogRecorder recorder;
    settings.Config.WaypointFolder = CORE::QuorvelDocumentsFolder(settings.DocumentsFolder) + QStringLiteral("/Waypoints/");
    settings.Config.WaypointFile = QStringLiteral("Sample.gpx");
    frmgpsdetail monitor(settings, running);
    running.RmbWaypointSeen = true;
    monitor.show();
    // No waypoint labels have been shown yet, so saving gives a message and writes nothing.
    QTest::mouseClick(monitor.Command1, Qt::LeftButton);
    EXPECT_EQ(recorder.texts().value(0), "No waypoint received");

    Instruments::WaypointLabels w;
    w.name = "NEEDLS";
    w.lat = QString::fromUtf8("50°42.050N");
    // Degrees and minutes: 50°42.050N is 50 + 42.05/60 = 50.700833, and 001°35.500W is -(1 +
    // 35.5/60) = -1.591667.
    w.lon = QString::fromUtf8("001°35.500W");
    monitor.ShowGpsData(running, w, {}, {});
    QTest::mouseClick(monitor.Command1, Qt::LeftButton);
    EXPECT_EQ(recorder.texts().size(), 1) << "no message on success";
    QFile f(settings.Config.WaypointFolder + settings.Config.WaypointFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The saved waypoint is the last one in the file.
    const QVector<GPXWaypoint> back = GPXBits::ParseGPXWaypoints(f.readAll());
    ASSERT_FALSE(back.isEmpty());
    EXPECT_EQ(GPXBits::FieldText(back.last().Name), "NEEDLS");
    EXPECT_NEAR(back.last().Pos.lat, 50.700833, 1e-5);
    EXPECT_NEAR(back.last().Pos.lon, -1.591667, 1e-5);
}

TEST_F(InstrumentWindowsTest, TrackNameRulesAndThreeManualFixes)
{
    TestSupport::DialogRecorder recorder;
    // The present moment on the clock of an area on UT.
    const QDateTime now = CMQuorvel1::AreaClockNow(AreaClock{}, false);
    {
        frmNewTrackName names(settings, now);
        // The suggested name begins with "trak".
        EXPECT_TRUE(names.txtNewTrackName->text().startsWith("trak"));
        names.show();
        // Each of these names keeps the dialog open. The first message recorded is "Track name
        // invalid", and the third starts with "Track name must end with".
        for (const char* bad : {"abc", ".jan", "a.", ""}) {
            names.txtNewTrackName->setText(QString::fromLatin1(bad));
            QTest::mouseClick(names.cmdOK, Qt::LeftButton);
            EXPECT_TRUE(names.isVisible()) << bad;
        }
        EXPECT_EQ(recorder.texts().value(0), "Track name invalid");
        EXPECT_TRUE(recorder.texts().value(2).startsWith("Track name must end with"));
        names.txtNewTrackName->setText("Trip.JAN");
        QTest::mouseClick(names.cmdOK, Qt::LeftButton);
        EXPECT_EQ(names.result(), QDialog::Accepted);
        // The accepted path is the Tracks folder plus the name, with its case kept.
        EXPECT_EQ(names.AcceptedPath(), tracks() + "/Trip.JAN");
    }
    recorder.clear();
    const QString path = tracks() + "/Trip.JAN";
    const char* lats[] = {"50.42.05N", "50.43.00N", "50.44.00N"};
    for (int i = 0; i < 3; ++i) {
        // A new dialog for each fix on the same file. List1 shows the fixes already written, so it
        // holds i entries.
        frmmanualpos entry(path, {}, now);
        EXPECT_EQ(entry.List1->count(), i) << "the fixes so far, in order";
        entry.show();
        entry.txtLat->clear();
        QTest::keyClicks(entry.txtLat, QString::fromLatin1(lats[i]).toLower() + "x");
        EXPECT_EQ(entry.txtLat->text(), QString::fromLatin1(lats[i])) << "n raised, x refused";
        entry.txtLong->clear();
        // "001.03.34w" is read as 1° 3.34' west, that is -(1 + 3.34/60) ≈ -1.055667.
        QTest::keyClicks(entry.txtLong, "001.03.34w");
        entry.txtcomment->setText(QStringLiteral("fix %1").arg(i + 1));
        QTest::mouseClick(entry.Cmdfrmmanok, Qt::LeftButton);
        EXPECT_EQ(entry.result(), QDialog::Accepted);
    }
    // The three fixes are stored in the order they were entered.
    const Instruments::TrackFileContents c = Instruments::ReadTrackRecords(path);
    ASSERT_EQ(c.records.size(), 3u);
    EXPECT_EQ(c.records[2].Comment, "fix 3");
    // "50.42.05N" is read as 50 + 42.05/60 ≈ 50.700833.
    EXPECT_NEAR(c.records[0].Pos.Lat, 50 + 42.05 / 60, 1e-4);
    EXPECT_NEAR(c.records[0].Pos.Lon, -(1 + 3.34 / 60), 1e-4);

    // Refusals: longitude first, then a position the parser refuses.
    frmmanualpos entry(path, {}, now);
    entry.show();
    entry.txtLat->clear();
    entry.txtLong->clear();
    // With both fields empty, the longitude is reported first.
    QTest::mouseClick(entry.Cmdfrmmanok, Qt::LeftButton);
    EXPECT_EQ(recorder.texts().value(0), "No longitude entry!");
    entry.txtLong->setText("001.03.34W");
    entry.txtLat->setText("50.75.00N");  // minutes of 75
    QTest::mouseClick(entry.Cmdfrmmanok, Qt::LeftButton);
    // The second message comes from the latitude with minutes of 75. The dialog stays open after
    // it.
    EXPECT_TRUE(recorder.texts().value(1).startsWith("Latitude not understood"));
    EXPECT_TRUE(entry.isVisible());
    // The refused entries add no record, so the file still holds three.
    EXPECT_EQ(Instruments::ReadTrackRecords(path).records.size(), 3u) << "nothing written";
}
