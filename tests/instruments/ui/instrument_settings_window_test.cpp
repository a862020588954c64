// "Configure AIS and GPS": what it shows of the stored record, what OK
// writes (read back at its byte offsets by python3's struct), Cancel, the
// checks of OK, the colour buttons and the mode switch while connected.
#include "ais/instrument_readings.h"
#include "instruments/ui/frm_ais_gps_config.h"

#include "core/config.h"
#include "core/settings_state.h"
#include "platform/serial_ports.h"
#include "platform/ui/colour_dialog.h"
#include "support/gui_app.h"
#include "support/recorder.h"
#include "support/reference_tools.h"
#include "support/user_folders_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

namespace {

// The GUI application is created before the user folders are set up. A default config file is
// written so that file() and the dialog have a stored record to read.
class InstrumentSettingsWindowTest : public UserFoldersTest {
protected:
    void SetUp() override
    {
        TestSupport::GuiApp();
        UserFoldersTest::SetUp();
        settings.SetUpUserFolders();
        ASSERT_TRUE(settings.CreateDefaultConfig());
    }
    QByteArray file() const
    {
        QFile f(CMQuorvel1::ConfigFilePath(settings.AppDataFolder));
        // Returns an empty array when the config file cannot be opened, for example after it has
        // been removed.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Writes settings.Config to disk. An ASSERT inside a helper stops only the helper, not the
    // calling test.
    void store() { ASSERT_TRUE(CMQuorvel1::SaveConfiguration(settings.AppDataFolder, settings.Config)); }
    static void pick(QComboBox* box, int position)
    {
        // setCurrentIndex on its own does not emit activated, because Qt emits that signal only
        // for user picks. Emitting it here runs the dialog's handlers as if the user had chosen
        // the item.
        box->setCurrentIndex(position);
        emit box->activated(position);
    }

    SettingsState settings;
    // The instruments' running fields the windows read and set.
    InstrumentReadings running;
};

// Runs python3's struct over the file before and after: each listed field
// at its offset holds the value, and every other byte is as before.
QString StructCheck(const QByteArray& before, const QByteArray& after, const QJsonArray& fields)
{
    // The script fails the check when the file length changed. It unpacks each listed field
    // little-endian at its offset. Strings are decoded as latin-1 with trailing spaces and NULs
    // stripped, and floats are compared within 1e-6. Every byte not covered by a listed field must
    // be unchanged. For example, {1280, "128s", "6"} covers bytes 1280 to 1407.
    static const char* script = R"(
import json, struct, sys
old = open(sys.argv[1], 'rb').read()
new = open(sys.argv[2], 'rb').read()
problems = []
if len(old) != len(new):
    problems.append('length %d -> %d' % (len(old), len(new)))
covered = set()
for off, fmt, want in json.loads(sys.argv[3]):
    got = struct.unpack_from('<' + fmt, new, off)[0]
    if isinstance(got, bytes):
        got = got.decode('latin-1').rstrip(' \0')
    ok = abs(got - want) < 1e-6 if isinstance(want, float) else got == want
    if not ok:
        problems.append('%d: %r, not %r' % (off, got, want))
    covered.update(range(off, off + struct.calcsize('<' + fmt)))
for i in range(min(len(old), len(new))):
    if i not in covered and old[i] != new[i]:
        problems.append('byte %d changed' % i)
print('\n'.join(problems) if problems else 'OK')
)";
    QTemporaryDir dir;
    QFile a(dir.filePath("a")), b(dir.filePath("b"));
    // This text can never equal "OK", so a failure to write the temporary files fails the caller's
    // check.
    if (!a.open(QIODevice::WriteOnly) || !b.open(QIODevice::WriteOnly))
        return "temporary files";
    a.write(before);
    b.write(after);
    a.close();
    b.close();
    QProcess py;
    py.start(QStandardPaths::findExecutable("python3"),
             {"-c", script, a.fileName(), b.fileName(), QJsonDocument(fields).toJson(QJsonDocument::Compact)});
    // Waits at most 30 s. Standard error is appended to the output, so a Python traceback shows up
    // in the failure message.
    py.waitForFinished(30000);
    return QString::fromUtf8(py.readAllStandardOutput() + py.readAllStandardError()).trimmed();
}

}  // namespace

TEST_F(InstrumentSettingsWindowTest, ShowsTheStoredRecordAndKeepsWhatIsNotPicked)
{
    TestSupport::DialogRecorder recorder;
    ConfigRecord& c = settings.Config;
    c.GpsType = "9";
    c.GpsRecordInterval = 45;
    c.CpaAlarmRange = 0.1f;
    c.AisLabelData = {1, 4, 5, 12, -1, 0, 0, 8, 7};
    c.ShowTrackComments = 1.0f;
    c.ShowTrackPlot = 2.0f;
    // Port numbers are stored zero-based and shown one-based. Stored 2 appears as "3
    // (/dev/ttyS2)", and stored 200 appears as "201" with no path.
    c.GpsPort = 2;
    c.AisPort = 200;
    store();
    // Changed after store(), so the checks below show which of the two values the dialog loaded.
    c.GpsType = "5";  // the dialog reads the file, not the record in memory
    frmAISGPSConfig dialog(settings, running);
    EXPECT_EQ(dialog.cmbGPSType->currentText(), "Standard NMEA 0183");
    EXPECT_EQ(dialog.cmbGPSInterval->currentText(), "") << "45 s is no item";
    EXPECT_EQ(dialog.cmbCPAAlarm->currentText(), "0.1");
    EXPECT_EQ(dialog.cmbGPSPort->currentText(), "3 (/dev/ttyS2)");
    EXPECT_EQ(dialog.cmbAISPort->currentText(), "201");
    EXPECT_EQ(dialog.Combo1[0]->currentText(), "CPA");
    // Entry 3 holds 12, which the list does not offer, and entry 4 holds -1. Both show as NONE.
    EXPECT_EQ(dialog.Combo1[3]->currentText(), "NONE") << "a code off the list";
    EXPECT_EQ(dialog.Combo1[4]->currentText(), "NONE");
    EXPECT_EQ(dialog.Combo1[7]->currentText(), "Ship Type");
    EXPECT_TRUE(dialog.chkcomments->isChecked()) << "1.0 is on";
    // 2.0 ticks the box just as 1.0 does.
    EXPECT_TRUE(dialog.chktracklayer->isChecked()) << "any value but 0";
    EXPECT_FALSE(dialog.Combo1[0]->isEditable()) << "the data lines are picked only";
    EXPECT_FALSE(dialog.cmbAISLineWidth->isEditable());
    // Loading the dialog shows no message.
    EXPECT_TRUE(recorder.texts().isEmpty());
    // Keys the boxes refuse.
    const struct {
        QComboBox* box;
        const char* typed;
        const char* kept;
    } keys[] = {{dialog.cmbAheadIntervals, "1a.5", "15"}, {dialog.cmbAheadVector, "2x.5", "2.5"},
                {dialog.cmbAISSpeed, "0,7", "07"}, {dialog.cmbHorizion, "8 nm", "8 nm"}};
    dialog.show();
    for (const auto& k : keys) {
        const QString before = k.box->currentText();
        k.box->lineEdit()->clear();
        QTest::keyClicks(k.box, k.typed);
        EXPECT_EQ(k.box->currentText(), k.kept) << k.typed;
        // Puts back the loaded text, so the OK below sees the values read from the file.
        k.box->setEditText(before);
    }

    // Nothing picked: type 9 stays with code 4, 45 s stays, entry 8 untouched.
    QTest::mouseClick(dialog.cmdconfigok, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // DecodeConfigRecord gives an empty optional when the bytes do not form a record, and the
    // ASSERT stops the test in that case.
    const std::optional<ConfigRecord> stored = DecodeConfigRecord(file());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GpsType.trimmed(), "9");
    EXPECT_EQ(stored->GpsBaudCode, 4);
    EXPECT_EQ(stored->GpsRecordInterval, 45);
    EXPECT_EQ(stored->AisLabelData[8], 7);
    // Entry 3 was 12 and showed as NONE, so it comes back as 0.
    EXPECT_EQ(stored->AisLabelData[3], 0);
    EXPECT_EQ(stored->Reserved4, 0.0f);
    // The record in memory takes the value that was written, replacing the "5" set after store().
    EXPECT_EQ(settings.Config.GpsType.trimmed(), "9");
}

TEST_F(InstrumentSettingsWindowTest, OkWritesEachEditedFieldAndNothingElse)
{
    if (QStandardPaths::findExecutable("python3").isEmpty())
        QUORVEL_REFERENCE_MISSING("python3", "python3");
    TestSupport::DialogRecorder recorder;
    const QByteArray before = file();
    int changes = 0;
    // Counts emissions of SettingsState::changed. One OK must announce the change exactly once.
    QObject::connect(&settings, &SettingsState::changed, [&] { ++changes; });
    frmAISGPSConfig dialog(settings, running);
    // Index 5 is stored as type "6" at offset 1280, with baud code 6 at 3052.
    pick(dialog.cmbGPSType, 5);  // "USB 19200 Baud"
    // "1 Min" is stored as 60 at offset 3082.
    pick(dialog.cmbGPSInterval, 4);  // "1 Min"
    // Typed port numbers are stored one lower: "4" becomes 3 at offset 3050 and "1" becomes 0 at
    // 3046.
    dialog.cmbGPSPort->setEditText("4");
    dialog.cmbAISPort->setEditText("1");
    dialog.cmbCPAAlarm->setEditText("0.1");
    dialog.cmbAISSpeed->setEditText("0.5");
    dialog.cmbAISLineWidth->setCurrentIndex(3);
    dialog.cmbBoatLineWidth->setEditText("3");
    dialog.cmbAheadVector->setEditText("2.5");
    dialog.cmbAheadIntervals->setEditText("20");
    // "12x" is stored as 12.0, the empty VHF range as 0.0, and " 3.5" with its leading space as
    // 3.5.
    dialog.cmbHorizion->setEditText("12x");
    dialog.cmbVHFRange->setEditText("");
    dialog.cmbRadarRange->setEditText(" 3.5");
    // In the expected fields, boxes that are ticked come back as short -1, and boxes that are
    // cleared as short 0 or float 0.0.
    dialog.chkcomments->setChecked(false);
    dialog.chktracklayer->setChecked(false);
    dialog.chkGPSCentre->setChecked(true);
    dialog.chkEnableRings->setChecked(false);
    dialog.chkBoatFutureTidePlot->setChecked(true);
    dialog.chkGPSThroAIS->setChecked(true);
    dialog.chkDisplayAISAsBoat->setChecked(false);
    dialog.chkAISHeadingVector->setChecked(true);
    dialog.chkAISPredTrack->setChecked(true);
    dialog.chkAISHistTrack->setChecked(false);
    for (int k = 0; k < 8; ++k)
        dialog.Combo1[k]->setCurrentIndex(8 - k);
    QTest::mouseClick(dialog.cmdconfigok, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(changes, 1) << "the settings announce the change";
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join("|").toStdString();

    QJsonArray fields = {
        QJsonArray{1280, "128s", "6"},  QJsonArray{3052, "h", 6},        QJsonArray{3082, "h", 60},
        QJsonArray{3050, "h", 3},       QJsonArray{3046, "h", 0},        QJsonArray{2950, "f", 0.1},
        QJsonArray{3058, "f", 0.5},     QJsonArray{2996, "h", 4},        QJsonArray{2988, "h", 3},
        QJsonArray{3108, "f", 2.5},     QJsonArray{2992, "f", 20.0},     QJsonArray{2962, "f", 12.0},
        QJsonArray{2954, "f", 0.0},     QJsonArray{2958, "f", 3.5},      QJsonArray{3074, "f", 0.0},
        QJsonArray{3084, "f", 0.0},     QJsonArray{3404, "h", -1},       QJsonArray{2982, "h", 0},
        QJsonArray{2990, "h", -1},      QJsonArray{3002, "h", -1},       QJsonArray{2986, "h", 0},
        QJsonArray{3010, "h", -1},      QJsonArray{3008, "h", -1},       QJsonArray{3006, "h", 0},
        QJsonArray{3078, "f", 0.0},
        // Unchanged values written again: the colours.
        QJsonArray{3412, "i", settings.Config.AisClassAColour}, QJsonArray{3416, "i", settings.Config.AisClassBColour},
        QJsonArray{3424, "i", settings.Config.BoatColour}};
    for (int k = 0; k < 8; ++k)
        fields.append(QJsonArray{3012 + 2 * k, "h", 8 - k});
    // Any byte outside the listed fields that differs from the file before OK makes the check
    // fail.
    const QString check = StructCheck(before, file(), fields);
    EXPECT_EQ(check, "OK") << check.toStdString();
}

TEST_F(InstrumentSettingsWindowTest, CancelAndRefusedBoxesChangeNothing)
{
    TestSupport::DialogRecorder recorder;
    const QByteArray before = file();
    // The record in memory, encoded before the dialog opens, so the test can show that Cancel and
    // the refused OKs leave memory untouched as well as the file.
    const QByteArray inMemory = EncodeConfigRecord(settings.Config);
    {
        // The inner scope destroys the dialog before the file and memory are compared.
        frmAISGPSConfig dialog(settings, running);
        dialog.show();
        pick(dialog.cmbGPSType, 6);
        dialog.cmbCPAAlarm->setEditText("2.0");
        dialog.chkGPSThroAIS->setChecked(true);
        QTest::mouseClick(dialog.cmdconfigcancel, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(file(), before);
    EXPECT_EQ(EncodeConfigRecord(settings.Config), inMemory);

    // Each bad box is named and focused, the dialog stays, nothing changes.
    const struct {
        const char* gpsPort;
        const char* aisPort;
        const char* cpa;
        const char* boatWidth;
        const char* message;
    } bad[] = {
        {"1", "0", "0.25", "2", "AIS Port No: 0 is not a port"},
        {"258", "1", "0.25", "2", "GPS Port No: 258 is not a port"},
        {"COM1", "1", "0.25", "2", "GPS Port No: COM1 is not a port"},
        {"1", "2", "", "2", "CPA Alarm Range(nm):  is not a number"},
        {"1", "2", "0.25", "2.5x", "Boat Icon Outline Line Width: 2.5x is not a whole number"},
        {"1", "2", "0.25", "40000", "Boat Icon Outline Line Width: 40000 is not a whole number"},
    };
    for (const auto& b : bad) {
        recorder.clear();
        frmAISGPSConfig dialog(settings, running);
        dialog.show();
        // Toggling a check box gives the dialog an unsaved change, which a refused OK must not
        // write.
        dialog.chkAISPredTrack->setChecked(!dialog.chkAISPredTrack->isChecked());
        dialog.cmbGPSPort->setEditText(b.gpsPort);
        dialog.cmbAISPort->setEditText(b.aisPort);
        dialog.cmbCPAAlarm->setEditText(b.cpa);
        dialog.cmbBoatLineWidth->setEditText(b.boatWidth);
        QTest::mouseClick(dialog.cmdconfigok, Qt::LeftButton);
        // Exactly one message per refused OK.
        EXPECT_EQ(recorder.texts(), QStringList{b.message});
        EXPECT_TRUE(dialog.isVisible()) << b.message;
        EXPECT_EQ(file(), before) << b.message;
        EXPECT_EQ(EncodeConfigRecord(settings.Config), inMemory) << b.message;
        QWidget* focus = dialog.focusWidget();
        // Focus can land on the combo box itself or on its line edit, so either one counts.
        const bool onBox = focus == dialog.cmbGPSPort || focus == dialog.cmbGPSPort->lineEdit() ||
                           focus == dialog.cmbAISPort || focus == dialog.cmbAISPort->lineEdit() ||
                           focus == dialog.cmbCPAAlarm || focus == dialog.cmbCPAAlarm->lineEdit() ||
                           focus == dialog.cmbBoatLineWidth || focus == dialog.cmbBoatLineWidth->lineEdit();
        EXPECT_TRUE(onBox) << b.message;
        // Closes this dialog before the next row builds a new one.
        dialog.reject();
    }
}

TEST_F(InstrumentSettingsWindowTest, AnUnreadableFileShowsTheSettingsInUse)
{
    TestSupport::DialogRecorder recorder;
    settings.Config.CpaAlarmRange = 0.5f;
    settings.Config.GpsType = "4";
    // With the file gone, the dialog shows one message and falls back to the record in memory.
    // Type "4" shows as "USB 4800 Baud".
    ASSERT_TRUE(QFile::remove(CMQuorvel1::ConfigFilePath(settings.AppDataFolder)));
    frmAISGPSConfig dialog(settings, running);
    EXPECT_EQ(recorder.texts().size(), 1);
    EXPECT_EQ(dialog.cmbCPAAlarm->currentText(), "0.5");
    EXPECT_EQ(dialog.cmbGPSType->currentText(), "USB 4800 Baud");
}

TEST_F(InstrumentSettingsWindowTest, PathsColoursAndTheModeWhileConnected)
{
    TestSupport::DialogRecorder recorder;
    // A typed device path is given a user port number.
    const QString path = QStringLiteral("/dev/quorvel-settings-test");
    std::vector<QColor> starts;
    std::vector<std::optional<QColor>> answers = {std::nullopt, QColor(10, 20, 30)};
    Platform::ColourHandler old = Platform::SetColourHandler([&](const QColor& start) {
        starts.push_back(start);
        const std::optional<QColor> a = answers.front();
        answers.erase(answers.begin());
        return a;
    });
    // An instrument counts as connected here, so the dialog must lock the GPS-through-AIS switch.
    running.AisEnabled = true;
    {
        frmAISGPSConfig dialog(settings, running);
        EXPECT_FALSE(dialog.chkGPSThroAIS->isEnabled()) << "not while an instrument is connected";
        EXPECT_TRUE(dialog.lblGPSThroAISLocked->isVisibleTo(&dialog));
        const QColor before = dialog.pctGPSCol->palette().color(QPalette::Window);
        QTest::mouseClick(dialog.cmdSetBoatCol, Qt::LeftButton);  // cancelled
        EXPECT_EQ(dialog.pctGPSCol->palette().color(QPalette::Window), before);
        QTest::mouseClick(dialog.cmdSetBoatCol, Qt::LeftButton);
        EXPECT_EQ(dialog.pctGPSCol->palette().color(QPalette::Window), QColor(10, 20, 30));
        ASSERT_EQ(starts.size(), 2u);
        EXPECT_EQ(starts[0], QColor(255, 0, 0)) << "from the swatch's colour, red by default";
        EXPECT_EQ(starts[1], QColor(255, 0, 0)) << "a cancel changed nothing";
        dialog.cmbGPSPort->setEditText(path);
        QTest::mouseClick(dialog.cmdconfigok, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    Platform::SetColourHandler(old);
    EXPECT_EQ(settings.Config.BoatColour, RgbColour(10, 20, 30));
    EXPECT_EQ(Platform::SerialPortPath(settings.Config.GpsPort), path);
    running.AisEnabled = false;
    frmAISGPSConfig again(settings, running);
    EXPECT_TRUE(again.chkGPSThroAIS->isEnabled());
    EXPECT_FALSE(again.lblGPSThroAISLocked->isVisibleTo(&again));
    // A user port shows as its one-based number with the path in brackets, the same form as the
    // system ports.
    EXPECT_EQ(again.cmbGPSPort->currentText(), QStringLiteral("%1 (%2)").arg(settings.Config.GpsPort + 1).arg(path));
    // Empties the path of the user port the dialog assigned.
    Platform::SetUserPortPath(settings.Config.GpsPort, {});
}
