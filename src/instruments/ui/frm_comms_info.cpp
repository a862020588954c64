/*
 * Builds a modal window for testing one serial port. The user picks a listed port and a speed, and
 * Test opens that port. Each half-second tick then drains what the port received into the received
 * box. While logging, each tick also adds it to a buffer that is written to the raw log every few
 * ticks. The details box is rebuilt each tick from the open result and the chosen port's control
 * lines. testPort_ is the only record of a port this window opened. ClosePort releases it and is
 * reached from Cancel, a new choice in either list, a new Test, a failed read, done and the
 * destructor.
 */
#include "instruments/ui/frm_comms_info.h"

#include "core/folders.h"
#include "core/settings_state.h"
#include "instruments/instrument_settings.h"
#include "instruments/marshall_comms.h"
#include "instruments/port_diagnostics.h"
#include "platform/messages.h"
#include "platform/serial_ports.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/window_fit.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Communications and System info");
constexpr int kReadsPerTick = 256;  // 1 MB a tick at most: a runaway device cannot hold the window

// The text shown beside the port and speed choices; its lines are joined with CR LF.
QString Instructions()
{
    return QStringLiteral("This routine scans through the available comms ports on the PC. "
                          "The available ports are shown in the drop down box.\r\n"
                          "Your GPS or AIS should be connected before entering this routine.\r\n"
                          "Select a port, baud rate and then select 'Test Port'\r\n"
                          "Typical baud rates are GPS NMEA 4800 baud, AIS rate 38400, some receivers "
                          "output at other rates.\r\n"
                          "GPS Data looks like $GPRMC,124541,A,5051.206,N.......\r\n"
                          "AIS Data looks like !AIVDM,2,2,9,A,40H=tI4i@E53......\r\n"
                          "(Baud is a term used to denote the speed of data transmission).");
}

}  // namespace

// Builds the menus, the test frame and the two text boxes, fills the speed list and the port list,
// then wires every control; the timer is created stopped and only cmdTest_Click starts it, and an
// empty portHeld means no port counts as held.
frmCommsInfo::frmCommsInfo(SettingsState& settings, QWidget* parent, std::function<bool(int)> portHeld)
    : QDialog(parent), settings_(settings), portHeld_(std::move(portHeld))
{
    setObjectName(QStringLiteral("frmCommsInfo"));
    setWindowTitle(kCaption);
    setModal(true);

    menuBar = new QMenuBar(this);
    QMenu* file = menuBar->addMenu(QStringLiteral("File"));
    mnuLog = file->addAction(QStringLiteral("Log Received Data"));
    mnuCancelLogging = file->addAction(QStringLiteral("Finish Data Logging"));
    mnuFileExit = file->addAction(QStringLiteral("Exit"));
    QMenu* clip = menuBar->addMenu(QStringLiteral("Clipboard"));
    mnuCopyComPortDetails = clip->addAction(QStringLiteral("Copy Connection Details"));
    mnuCopyRawData = clip->addAction(QStringLiteral("Copy Received Data"));
    mnuCopyAll = clip->addAction(QStringLiteral("Copy All Data"));
    QMenu* advanced = menuBar->addMenu(QStringLiteral("Advanced"));
    mnuAllBaudRates = advanced->addAction(QStringLiteral("Show All Available Baud Rates"));
    // Logging is off at first, so only starting a log can be chosen; mnuLog_Click and
    // mnuCancelLogging_Click swap which of the two items is enabled.
    mnuCancelLogging->setEnabled(false);

    auto* frame = new QGroupBox(QStringLiteral("Test Configurations"));
    lblInstructions = new QLabel(Instructions());
    lblInstructions->setWordWrap(true);
    lblInstructions->setObjectName(QStringLiteral("lblInstructions"));
    // The instructions span the rows of the port and baud rate choices:
    // they keep a width of about sixty characters and the height their
    // lines need there.
    Platform::KeepWrappedLabelWhole(*lblInstructions, 60 * lblInstructions->fontMetrics().averageCharWidth());
    cmbPort = new QComboBox;
    cmbPort->setObjectName(QStringLiteral("cmbPort"));
    cmbBaud = new QComboBox;
    cmbBaud->setObjectName(QStringLiteral("cmbBaud"));
    cmdTest = new QPushButton(QStringLiteral("Test Port"));
    cmdTest->setObjectName(QStringLiteral("cmdTest"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel Test"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* config = new QGridLayout(frame);
    // The instructions take column 0 across three rows, so the port row and the speed row, each
    // with its button, sit to the right of them.
    config->addWidget(lblInstructions, 0, 0, 3, 1);
    config->addWidget(new QLabel(QStringLiteral("Available Comms Ports on this PC")), 0, 1);
    config->addWidget(cmbPort, 0, 2);
    config->addWidget(cmdTest, 0, 3);
    config->addWidget(new QLabel(QStringLiteral("Select Baud rate")), 1, 1);
    config->addWidget(cmbBaud, 1, 2);
    config->addWidget(cmdCancel, 1, 3);

    txtNMEA = new QPlainTextEdit;
    txtNMEA->setObjectName(QStringLiteral("txtNMEA"));
    txtNMEA->setReadOnly(true);
    txtNMEA->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtNMEA->setUndoRedoEnabled(false);
    txtCommsDetails = new QPlainTextEdit;
    txtCommsDetails->setObjectName(QStringLiteral("txtCommsDetails"));
    txtCommsDetails->setReadOnly(true);
    cmdCancelLog = new QPushButton(QStringLiteral("Finish Logging"));
    cmdCancelLog->setObjectName(QStringLiteral("cmdCancelLog"));
    cmdOK = new QPushButton(QStringLiteral("Done"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // With autoDefault off, none of these buttons becomes the dialog's default, so pressing Enter
    // in a list presses none of them.
    for (QPushButton* b : {cmdTest, cmdCancel, cmdCancelLog, cmdOK})
        b->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->setMenuBar(menuBar);
    grid->addWidget(frame, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Received data (Pin 2 of PC Serial connector)")), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Connection Details")), 1, 1);
    grid->addWidget(txtNMEA, 2, 0);
    grid->addWidget(txtCommsDetails, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCancelLog);
    buttons->addWidget(cmdOK);
    grid->addLayout(buttons, 3, 0, 1, 2);
    // The received box gets three parts of the width to the details box's one.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kMonitorMs);

    // Load: the ports the desktop lists and the user's own paths; nothing
    // is opened to find them.
    cmdCancel->hide();
    cmdCancelLog->hide();
    // The list starts with the common rates; mnuAllBaudRates_Click can replace them with every
    // rate.
    cmbBaud->addItems(Instruments::CommonBaudRates());
    cmbBaud->setCurrentText(QStringLiteral("4800"));
    // Each item's data is the port number that ChosenPort reads back; the item's text is only for
    // display.
    for (const int p : Platform::ListedPorts())
        cmbPort->addItem(Instruments::PortBoxText(p), p);
    // With no ports listed the index is -1, so ChosenPort returns -1 and Test refuses to start.
    cmbPort->setCurrentIndex(cmbPort->count() > 0 ? 0 : -1);

    connect(Timer1, &QTimer::timeout, this, &frmCommsInfo::Timer1_Timer);
    connect(cmdTest, &QPushButton::clicked, this, &frmCommsInfo::cmdTest_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCommsInfo::cmdCancel_Click);
    // A choice in either list stops the test.
    connect(cmbPort, qOverload<int>(&QComboBox::activated), this, [this](int) { cmdCancel_Click(); });
    connect(cmbBaud, qOverload<int>(&QComboBox::activated), this, [this](int) { cmdCancel_Click(); });
    connect(mnuLog, &QAction::triggered, this, &frmCommsInfo::mnuLog_Click);
    connect(mnuCancelLogging, &QAction::triggered, this, &frmCommsInfo::mnuCancelLogging_Click);
    connect(cmdCancelLog, &QPushButton::clicked, this, &frmCommsInfo::mnuCancelLogging_Click);
    connect(mnuAllBaudRates, &QAction::triggered, this, &frmCommsInfo::mnuAllBaudRates_Click);
    // Connection Details copies the box as shown; the received-data copies use received_, which
    // keeps the CRs that the received box drops.
    connect(mnuCopyComPortDetails, &QAction::triggered, this, [this] { Copy(txtCommsDetails->toPlainText()); });
    connect(mnuCopyRawData, &QAction::triggered, this, [this] { Copy(received_); });
    connect(mnuCopyAll, &QAction::triggered, this,
            [this] { Copy(txtCommsDetails->toPlainText() + QStringLiteral("\r\n") + received_); });
    // Exit closes as Done does.
    connect(mnuFileExit, &QAction::triggered, this, &QDialog::accept);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

// Closes the port if the window is destroyed without passing through done; after done testPort_ is
// already -1 and ClosePort returns at once.
frmCommsInfo::~frmCommsInfo()
{
    ClosePort();
}

void frmCommsInfo::done(int result)
{
    // However the window closes: the gathered text is logged, the port goes.
    Timer1->stop();
    if (loggingOn_)
        WriteRawLog();
    loggingOn_ = false;
    ClosePort();
    QDialog::done(result);
}

// The port number stored with the selected item, or -1 when the list is empty or nothing is
// selected.
int frmCommsInfo::ChosenPort() const
{
    return cmbPort->currentIndex() >= 0 ? cmbPort->currentData().toInt() : -1;
}

// Releases only a port this window opened: testPort_ is set just when OpenComPort returned 1, so a
// held port or one that failed to open never reaches SioDone.
void frmCommsInfo::ClosePort()
{
    if (testPort_ < 0)
        return;
    Platform::SioDone(testPort_);
    testPort_ = -1;
}

void frmCommsInfo::cmdTest_Click()
{
    const int port = ChosenPort();
    if (port < 0) {
        Platform::MsgBox(QStringLiteral("No comms port selected"));
        return;
    }
    cmdCancel->show();
    cmdTest->hide();
    // Any port kept from an earlier test is released before the new one is opened, so at most one
    // is held at a time.
    ClosePort();
    // A rate that has no code gives a negative value, and the open then falls back to code 4.
    const int code = Instruments::BaudCodeOfRate(cmbBaud->currentText());
    // A port a connected instrument holds is never taken over.
    if (portHeld_ && portHeld_(port)) {
        // A held port reports an open result of 0 and testPort_ stays -1, so the ticks show only
        // that port's lines and read nothing.
        openResult_ = 0;
    } else {
        openResult_ = MarshallComms::OpenComPort(port, code >= 0 ? code : 4);
        if (openResult_ == 1)
            testPort_ = port;
    }
    // The timer runs whether or not the open worked, so the details box still shows the result
    // code and the chosen port's lines.
    Timer1->start();
}

void frmCommsInfo::cmdCancel_Click()
{
    // The monitor goes on, reporting the released port's lines.
    ClosePort();
    cmdTest->show();
    cmdCancel->hide();
}

// Keeps two copies of the received text, both trimmed from the front to kReceivedMax characters:
// received_ with its CRs for the clipboard, and the box without them. For example, with 999,990
// characters kept and 20 arriving, received_ drops its first 10.
void frmCommsInfo::AppendReceived(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    const QString text = Instruments::ReceivedText(bytes);
    received_ += text;
    if (received_.size() > kReceivedMax)
        received_.remove(0, received_.size() - kReceivedMax);
    // The box: lines end at LF (a CR would show as a character of its
    // own); it keeps its last kReceivedMax characters too.
    QTextDocument* doc = txtNMEA->document();
    QTextCursor end(doc);
    end.movePosition(QTextCursor::End);
    end.insertText(QString(text).remove(QLatin1Char('\r')));
    // characterCount includes the document's closing paragraph separator, hence the minus one; a
    // count of 1,000,016 gives an excess of 15, and the first 15 characters are cut.
    const int excess = doc->characterCount() - 1 - static_cast<int>(kReceivedMax);
    if (excess > 0) {
        QTextCursor head(doc);
        head.setPosition(excess, QTextCursor::KeepAnchor);
        head.removeSelectedText();
    }
    // The box is scrolled to the end so the newest line stays in view.
    txtNMEA->verticalScrollBar()->setValue(txtNMEA->verticalScrollBar()->maximum());
}

// Each tick drains the port under test into one batch, shows it, rebuilds the details box and,
// while logging, adds the batch to the log buffer.
void frmCommsInfo::Timer1_Timer()
{
    // The lines come from the chosen port whether or not this window holds it open, so a held or
    // released port still shows its lines.
    const int port = ChosenPort();
    // Everything waiting on the port under test, in order.
    QByteArray batch;
    if (testPort_ >= 0) {
        for (int i = 0; i < kReadsPerTick; ++i) {
            const MarshallComms::PortRead r = MarshallComms::ReadPort(testPort_, MarshallComms::kMaxRead);
            if (r.count == Platform::kPortFailed) {
                ClosePort();  // the device went
                break;
            }
            // A count of zero, or a negative one other than failure, ends the drain for this tick;
            // bytes still arriving wait for the next tick.
            if (r.count <= 0)
                break;
            batch += r.text;
        }
    }
    // An empty batch changes nothing in AppendReceived.
    AppendReceived(batch);
    txtCommsDetails->setPlainText(QStringLiteral("Go On Line Code=%1\r\n").arg(openResult_) +
                                  Instruments::LinesText(Instruments::QueryLines(port)));
    txtCommsDetails->verticalScrollBar()->setValue(txtCommsDetails->verticalScrollBar()->maximum());
    if (loggingOn_) {
        logBuffer_ += batch;
        // The counter restarts after each write and again when logging finishes.
        if (++logTickCount_ >= kLogEveryTicks) {
            WriteRawLog();
            logTickCount_ = 0;
        }
    }
}

// Takes the whole buffer, leaving it empty whether or not the write succeeds, and appends it to
// logPath_; with no path yet it returns and the buffer stays as it is.
void frmCommsInfo::WriteRawLog()
{
    if (logPath_.isEmpty())
        return;
    const QByteArray batch = std::exchange(logBuffer_, {});
    if (const std::optional<QString> failed = Instruments::AppendRawLog(logPath_, batch)) {
        // The batch is dropped; the next one tries again.
        setWindowTitle(QStringLiteral("***** Error in writing Log File *****"));
        Platform::ReportOnce(QStringLiteral("comms raw log"), QStringLiteral("The log could not be written: ") + *failed);
        return;
    }
    // A good write restores the plain caption, clearing any earlier error title.
    setWindowTitle(kCaption);
}

// Asks for a file name, turns it into a path in the documents folder and starts logging; a
// cancelled or blank answer, or a name RawLogPath rejects, leaves logging as it was.
void frmCommsInfo::mnuLog_Click()
{
    Platform::InputRequest ask;
    ask.prompt = QStringLiteral("Enter a Destination File Name");
    ask.title = QStringLiteral("Save NMEA data to ile");
    const std::optional<QString> answer = Platform::InputBox(ask);
    if (!answer || answer->trimmed().isEmpty())
        return;
    const Instruments::RawLogName log =
        Instruments::RawLogPath(CORE::QuorvelDocumentsFolder(settings_.DocumentsFolder), *answer);
    if (!log.problem.isEmpty()) {
        Platform::MsgBox(log.problem);
        return;
    }
    // A new name starts its own log; text gathered for another file goes
    // to that file first.
    if (!logBuffer_.isEmpty() && log.path != logPath_)
        WriteRawLog();
    logPath_ = log.path;
    // Starting a log becomes unavailable and finishing it available until logging ends.
    mnuLog->setEnabled(false);
    mnuCancelLogging->setEnabled(true);
    cmdCancelLog->show();
    loggingOn_ = true;
}

void frmCommsInfo::mnuCancelLogging_Click()
{
    // What was gathered since the last write is written now.
    if (loggingOn_)
        WriteRawLog();
    // The tick count restarts, so a new log waits four full ticks for its first write.
    logTickCount_ = 0;
    mnuLog->setEnabled(true);
    mnuCancelLogging->setEnabled(false);
    loggingOn_ = false;
    cmdCancelLog->hide();
}

// The rate shown before is chosen again if the full list has it; changing the list from code does
// not emit activated, so a running test goes on.
void frmCommsInfo::mnuAllBaudRates_Click()
{
    const QString shown = cmbBaud->currentText();
    cmbBaud->clear();
    cmbBaud->addItems(Instruments::AllBaudRates());
    cmbBaud->setCurrentText(shown);
    Platform::MsgBox(QStringLiteral("All rates are now available from the dropdown box"));
}

// The clipboard helper returns a reason only when it refuses; that reason is shown, otherwise
// nothing is.
void frmCommsInfo::Copy(const QString& text)
{
    if (const std::optional<QString> refused = Platform::CopyTextToClipboard(text))
        Platform::MsgBox(QStringLiteral("The text could not be put on the clipboard: ") + *refused);
}
