#pragma once
// "Communications and System info": the machine's serial ports, one of
// them opened at a chosen speed and watched twice a second (its control
// lines and the characters it receives), copies of what it shows, and the
// comms raw log of the received bytes.
//
// Nothing is opened to list the ports; only the port under test is opened,
// never one a connected instrument holds, and it is closed when the test is
// cancelled, another port or speed is chosen, or the window closes. Each
// tick reads the port until it is empty, so the received box and the raw
// log get every byte, in order.
#include <QByteArray>
#include <QDialog>
#include <QString>
#include <functional>

class SettingsState;
class QAction;
class QComboBox;
class QLabel;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class frmCommsInfo : public QDialog {
public:
    // `portHeld` tells whether a connected instrument holds a port; the raw
    // log goes to the documents folder of `settings`.
    explicit frmCommsInfo(SettingsState& settings, QWidget* parent = nullptr, std::function<bool(int)> portHeld = {});
    ~frmCommsInfo() override;

    static constexpr int kMonitorMs = 500;
    static constexpr int kLogEveryTicks = 4;         // the raw log is written every 2 seconds
    static constexpr qsizetype kReceivedMax = 1000000;  // characters the received box keeps

    QLabel* lblInstructions = nullptr;
    QComboBox* cmbPort = nullptr;
    QComboBox* cmbBaud = nullptr;
    QPushButton* cmdTest = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPlainTextEdit* txtNMEA = nullptr;
    QPlainTextEdit* txtCommsDetails = nullptr;
    QPushButton* cmdCancelLog = nullptr;
    QPushButton* cmdOK = nullptr;
    QTimer* Timer1 = nullptr;
    QMenuBar* menuBar = nullptr;
    QAction* mnuLog = nullptr;
    QAction* mnuCancelLogging = nullptr;
    QAction* mnuFileExit = nullptr;
    QAction* mnuCopyComPortDetails = nullptr;
    QAction* mnuCopyRawData = nullptr;
    QAction* mnuCopyAll = nullptr;
    QAction* mnuAllBaudRates = nullptr;

    // The result of opening the port in the last Test: 1 opened, 0 not.
    int OpenResult() const { return openResult_; }
    // The port this window holds open; -1 for none.
    int TestPort() const { return testPort_; }
    bool LoggingOn() const { return loggingOn_; }
    // The comms raw log's file; empty until logging was started.
    QString RawLogPath() const { return logPath_; }
    // Received bytes not yet written to the raw log.
    const QByteArray& LogBuffer() const { return logBuffer_; }

    // The monitor's tick (its timer's timeout).
    void Timer1_Timer();
    // Received bytes joining the received box (the tick's batch).
    void AppendReceived(const QByteArray& bytes);

protected:
    void done(int result) override;

private:
    void cmdTest_Click();
    void cmdCancel_Click();
    void mnuLog_Click();
    void mnuCancelLogging_Click();
    void mnuAllBaudRates_Click();
    void Copy(const QString& text);
    void WriteRawLog();
    void ClosePort();
    int ChosenPort() const;

    SettingsState& settings_;
    std::function<bool(int)> portHeld_;
    int openResult_ = 0;
    int testPort_ = -1;
    bool loggingOn_ = false;
    QString logPath_;
    QByteArray logBuffer_;
    int logTickCount_ = 0;
    QString received_;
};
