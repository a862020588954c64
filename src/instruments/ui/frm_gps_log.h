#pragma once
// The GPS port and log dialog ("Select a file name for your track plot"),
// and its AIS twin: the serial port and receiver type, a monitor of what
// arrives on the port, and whether and under which name the NMEA sentences
// are logged.
//
// The dialog never opens, reads or closes a port that a connected
// instrument holds: its monitor then shows a copy of what the instrument
// loop reads there (ShowInstrumentText). A port the dialog opened for its
// monitor is closed again when the monitor stops, the port changes, and
// when the dialog closes; no other port is touched.
#include <QDialog>
#include <QString>
#include <array>
#include <functional>

class SettingsState;
struct InstrumentReadings;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class frmGPSLog : public QDialog {
public:
    enum class Kind { Gps, Ais };
    // `portHeld` tells whether a connected instrument holds a port. The
    // ports and the receiver type are read from and written to `settings`,
    // the receiver's log switch and name to the instruments' `running`
    // fields; both outlive the dialog.
    explicit frmGPSLog(SettingsState& settings, InstrumentReadings& running, QWidget* parent = nullptr,
                       std::function<bool(int)> portHeld = {}, Kind kind = Kind::Gps);
    ~frmGPSLog() override;

    // True only when OK accepted a log name.
    bool OKPressed = false;
    // The name OK accepted: the box's text up to its first ".", a bare
    // file name. The openers take this, never the raw box text.
    QString AcceptedName() const { return acceptedName_; }

    // What the instrument loop read from `port`; shown while the monitor
    // watches that port.
    void ShowInstrumentText(int port, const QByteArray& text);

    static constexpr int kMonitorMs = 100;
    static constexpr int kMonitorMax = 2048;
    static constexpr int kMonitorKeepFrom = 1500;  // counted from 1

    QGroupBox* frameConfig = nullptr;
    QLabel* lblGPSPortNo = nullptr;
    QComboBox* cmbGPSPort = nullptr;
    QLabel* lblGPSType = nullptr;
    QComboBox* cmbGPSType = nullptr;
    QPushButton* cmdTest = nullptr;
    QPushButton* cmdCancelTest = nullptr;
    QLabel* lblTesting = nullptr;
    QLabel* Label1 = nullptr;
    std::array<QLabel*, 8> lblInstructions{};
    QPlainTextEdit* txtNMEA = nullptr;
    QGroupBox* frameFileName = nullptr;
    QLabel* lblFileName = nullptr;
    QLineEdit* txtFileName = nullptr;
    QLabel* lblExisting = nullptr;
    QListWidget* trackFileBox = nullptr;
    QCheckBox* chkNmeaLogOn = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdOK = nullptr;
    QTimer* Timer1 = nullptr;

    int SelectedPort() const { return selectedPort_; }
    int BaudCode() const { return baudCode_; }
    int GpsTypeCode() const { return gpsTypeCode_; }
    // The port the dialog itself holds open for its monitor; -1 for none.
    int MonitorPort() const { return ownPort_; }

protected:
    void done(int result) override;

private:
    void Form_Load();
    void cmbGPSType_Click(int position);
    void cmbGPSPort_Click();
    void chkNmeaLogOn_Click();
    void Timer1_Timer();
    void cmdTest_Click();
    void cmdCancelTest_Click();
    void trackFileBox_Click();
    void cmdOK_Click();
    void OpenMonitorPort();
    void CloseMonitorPort();
    void SetLoggingControls(bool on);
    // The instruments' switch of this receiver's log.
    bool& LogOpen();
    void AppendMonitor(const QString& text);
    // The port number of the box's text: its leading number minus 1, or a
    // device path ("/dev/rfcomm0") given its number. -1 when neither.
    int PortOfBoxText() const;

    SettingsState& settings_;
    InstrumentReadings& running_;
    Kind kind_;
    std::function<bool(int)> portHeld_;
    int selectedPort_ = 0;
    int baudCode_ = 4;
    int gpsTypeCode_ = 0;
    int ownPort_ = -1;
    QString acceptedName_;
};

// The AIS port and log dialog: the same dialog with "AIS Port No." and no
// receiver type.
class frmAISLog : public frmGPSLog {
public:
    explicit frmAISLog(SettingsState& settings, InstrumentReadings& running, QWidget* parent = nullptr,
                       std::function<bool(int)> portHeld = {})
        : frmGPSLog(settings, running, parent, std::move(portHeld), Kind::Ais)
    {
    }
};
