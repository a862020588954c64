/*
 * Runs the GPS and AIS port dialog. On opening, Form_Load applies the saved log switch, fills the
 * port and type boxes, opens the chosen port for the monitor unless a connected instrument holds
 * it, and starts Timer1. Timer1 then copies what the dialog's own port delivers into txtNMEA,
 * while ShowInstrumentText does the same for a held port. Test and Stop Test reopen or close that
 * monitor port and lock the port and type boxes in between. OK stores the port, type, baud and log
 * switch in the settings and accepts only when a valid log name was given.
 */
#include "instruments/ui/frm_gps_log.h"

#include "ais/instrument_readings.h"
#include "core/config.h"
#include "core/settings_state.h"
#include "instruments/marshall_comms.h"
#include "instruments/nmea_log.h"
#include "instruments/ui/key_filters.h"
#include "platform/messages.h"
#include "platform/serial_ports.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Type names in list order: a stored type code is its position plus 1, so "Garmin (NMEA 0183)" is
// code 2.
const char* const kTypes[] = {"Standard NMEA 0183", "Garmin (NMEA 0183)", "Magellan(NMEA 0183)", "USB 4800 Baud",
                              "USB 9600 Baud",      "USB 19200 Baud",     "USB 38400 Baud"};
constexpr int kAisBaudCode = 7;  // 38400 baud, the AIS receivers' rate

// The three NMEA types and "USB 4800 Baud" (positions 0 to 3) all share baud code 4; only the
// faster USB entries change it.
int BaudOfPosition(int position)
{
    return position <= 3 ? 4 : position + 1;  // 4 -> 5, 5 -> 6, 6 -> 7
}

// The list position of a stored type code (0 and unknown codes: the first).
int PositionOfCode(int code)
{
    return code >= 1 && code <= 7 ? code - 1 : 0;
}

// Ports are shown counted from 1, with the device path added when the platform knows one; port 2
// without a path shows as "3". PortOfBoxText subtracts the 1 again.
QString PortText(int port)
{
    const QString path = Platform::SerialPortPath(port);
    return path.isEmpty() ? QString::number(port + 1) : QStringLiteral("%1 (%2)").arg(port + 1).arg(path);
}

}  // namespace

frmGPSLog::frmGPSLog(SettingsState& settings, InstrumentReadings& running, QWidget* parent,
                     std::function<bool(int)> portHeld, Kind kind)
    : QDialog(parent), settings_(settings), running_(running), kind_(kind), portHeld_(std::move(portHeld))
{
    // The object name tells the GPS and AIS instances apart.
    setObjectName(kind == Kind::Gps ? QStringLiteral("frmGPSLog") : QStringLiteral("frmAISLog"));
    setWindowTitle(QStringLiteral("Select a file name for your track plot"));
    setModal(true);

    frameConfig = new QGroupBox(QStringLiteral("Port Configuration "));
    lblGPSPortNo = new QLabel(kind == Kind::Gps ? QStringLiteral("Port Number") : QStringLiteral("AIS Port No."));
    cmbGPSPort = new QComboBox;
    cmbGPSPort->setObjectName(QStringLiteral("cmbGPSPort"));
    cmbGPSPort->setEditable(true);
    cmbGPSPort->setInsertPolicy(QComboBox::NoInsert);
    lblGPSType = new QLabel(QStringLiteral("GPS Type"));
    cmbGPSType = new QComboBox;
    cmbGPSType->setObjectName(QStringLiteral("cmbGPSType"));
    cmbGPSType->setEditable(true);
    cmbGPSType->setInsertPolicy(QComboBox::NoInsert);
    cmdTest = new QPushButton(QStringLiteral("Test Port"));
    cmdTest->setObjectName(QStringLiteral("cmdTest"));
    cmdCancelTest = new QPushButton(QStringLiteral("Stop Test"));
    cmdCancelTest->setObjectName(QStringLiteral("cmdCancelTest"));
    lblTesting = new QLabel(QStringLiteral("Testing Port - has data appeared?"));
    auto* config = new QGridLayout(frameConfig);
    config->addWidget(lblGPSPortNo, 0, 0);
    config->addWidget(cmbGPSPort, 0, 1);
    config->addWidget(lblGPSType, 1, 0);
    config->addWidget(cmbGPSType, 1, 1);
    config->addWidget(cmdTest, 2, 0);
    // The "Testing" label shares the Test button's grid cell: starting a test hides the button and
    // shows the label, and Stop Test reverses this.
    config->addWidget(lblTesting, 2, 0);
    config->addWidget(cmdCancelTest, 2, 1);

    Label1 = new QLabel(
        QStringLiteral("If configuration is correct GPS NMEA data will appear below on pressing Test Port"));
    Label1->setWordWrap(true);
    // Eight lines, one for each lblInstructions label. The AIS dialog replaces the first three
    // here, and Form_Load hides the samples that do not apply.
    QString lines[8] = {
        QStringLiteral("Press Test Button to test GPS configuration connections"),
        QStringLiteral("on successful connection GPS data will be displayed. "),
        QStringLiteral("GPS data appears as :."),
        QStringLiteral("$GPWPL,4920.000,N,00014.500,W,OUISTR*50 "),
        QStringLiteral("$GPRMC,080810,A,5034.311,N,00135.168,W,005.0,144.5,120211,002.9,W*75"),
        QStringLiteral("(Sentences vary between models of GPS )"),
        QStringLiteral("Ais Data appears as:"),
        QStringLiteral("!AIVDM,1,1,,B,15MwkT1P00G?ro=E`JN9kgvN0<0v,0*7B"),
    };
    if (kind == Kind::Ais) {
        Label1->setText(
            QStringLiteral("If configuration is correct AIS raw data will appear below on pressing Test Port"));
        lines[0] = QStringLiteral("Press Test Button to test AIS configuration and connections");
        lines[1] = QStringLiteral("on successful connection data will be displayed. ");
        lines[2] = QStringLiteral("AIS data appears as :.");
    }
    auto* monitor = new QVBoxLayout;
    monitor->addWidget(Label1);
    for (size_t i = 0; i < lblInstructions.size(); ++i) {
        lblInstructions[i] = new QLabel(lines[i]);
        monitor->addWidget(lblInstructions[i]);
    }
    txtNMEA = new QPlainTextEdit;
    txtNMEA->setObjectName(QStringLiteral("txtNMEA"));
    txtNMEA->setReadOnly(true);
    txtNMEA->setLineWrapMode(QPlainTextEdit::NoWrap);
    monitor->addWidget(txtNMEA);

    frameFileName = new QGroupBox(QStringLiteral("Select a file name for your track plot"));
    QFont bold = frameFileName->font();
    bold.setBold(true);
    frameFileName->setFont(bold);
    lblFileName = new QLabel(QStringLiteral("Enter file name "));
    txtFileName = new QLineEdit;
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    // Refused as typed and as pasted: a log name is a bare file name.
    txtFileName->setValidator(
        new InstrumentWindows::CharacterValidator(InstrumentWindows::LogNameCharacter, {}, false, txtFileName));
    lblExisting = new QLabel(QStringLiteral("or click on an existing file."));
    trackFileBox = new QListWidget;
    trackFileBox->setObjectName(QStringLiteral("trackFileBox"));
    auto* files = new QVBoxLayout(frameFileName);
    files->addWidget(lblFileName);
    files->addWidget(txtFileName);
    files->addWidget(lblExisting);
    files->addWidget(trackFileBox);

    chkNmeaLogOn = new QCheckBox(QStringLiteral("Save data to disk"));
    chkNmeaLogOn->setObjectName(QStringLiteral("chkNmeaLogOn"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdOK = new QPushButton(QStringLiteral("OK"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // With autoDefault off on every button, focusing a button does not make it the dialog's
    // default, so pressing Enter in the name box does not press OK, Cancel or Test.
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    cmdTest->setAutoDefault(false);
    cmdCancelTest->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(frameConfig, 0, 0);
    grid->addLayout(monitor, 1, 0, 2, 1);
    grid->addWidget(frameFileName, 0, 1, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkNmeaLogOn);
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdOK);
    grid->addLayout(buttons, 2, 1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kMonitorMs);

    connect(cmbGPSType, qOverload<int>(&QComboBox::activated), this, &frmGPSLog::cmbGPSType_Click);
    // The activated index is ignored: the port is worked out again from the box's text, which may
    // also be typed in.
    connect(cmbGPSPort, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbGPSPort_Click(); });
    connect(chkNmeaLogOn, &QCheckBox::clicked, this, &frmGPSLog::chkNmeaLogOn_Click);
    connect(Timer1, &QTimer::timeout, this, &frmGPSLog::Timer1_Timer);
    connect(cmdTest, &QPushButton::clicked, this, &frmGPSLog::cmdTest_Click);
    connect(cmdCancelTest, &QPushButton::clicked, this, &frmGPSLog::cmdCancelTest_Click);
    connect(trackFileBox, &QListWidget::itemClicked, this, &frmGPSLog::trackFileBox_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmGPSLog::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });

    // Form_Load comes last because it needs every widget and Timer1 to exist. It opens the monitor
    // port and starts the timer.
    Form_Load();
}

// Closes the monitor port when the dialog is destroyed without passing through done().
frmGPSLog::~frmGPSLog() { CloseMonitorPort(); }

void frmGPSLog::done(int result)
{
    // OK, Cancel and Escape all end here through accept() or reject(), so the monitor stops and
    // the dialog's own port is closed on every way out.
    Timer1->stop();
    CloseMonitorPort();
    QDialog::done(result);
}

// Sets the log switch in three places at once: the file widgets' enabled state together with the
// check box, the in-memory configuration, and the running flag of this receiver. Nothing is
// written to the configuration file here.
void frmGPSLog::SetLoggingControls(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{frameFileName, txtFileName, trackFileBox, lblFileName,
                                                       lblExisting})
        w->setEnabled(on);
    chkNmeaLogOn->setChecked(on);
    settings_.Config.NmeaLogOn = on;
    LogOpen() = on;
}

// Returns a reference, so assigning to it switches the receiver's running flag directly.
bool& frmGPSLog::LogOpen()
{
    // Each receiver's dialog switches that receiver's log alone.
    return kind_ == Kind::Gps ? running_.NmeaLogOpen : running_.AisLogOpen;
}

void frmGPSLog::Form_Load()
{
    OKPressed = false;
    // Opening the dialog sets logging at once by the saved setting.
    SetLoggingControls(settings_.Config.NmeaLogOn);
    Label1->hide();
    lblTesting->hide();
    const QDate today = QDate::currentDate();
    // The default log name is the two-digit day, the locale's short month name and the four-digit
    // year, joined with no separators.
    const QString defaultName = today.toString(QStringLiteral("dd")) + QLocale().toString(today, QStringLiteral("MMM")) +
                                today.toString(QStringLiteral("yyyy"));
    // Existing logs are the *.nmea files of the tracks folder, sorted by name.
    const QStringList logs =
        QDir(Instruments::TracksFolder(settings_.DocumentsFolder)).entryList({QStringLiteral("*.nmea")}, QDir::Files, QDir::Name);
    trackFileBox->addItems(logs);
    txtNMEA->hide();
    // A log name already running is offered again; only when it is blank does the date name
    // appear.
    const QString current =
        (kind_ == Kind::Gps ? running_.NmeaLogFile : running_.AisLogFile).trimmed();
    txtFileName->setText(current.isEmpty() ? defaultName : current);

    // The ports the desktop lists and the user's own paths; nothing is
    // opened to find them.
    for (const int p : Platform::ListedPorts())
        cmbGPSPort->addItem(PortText(p), p);

    if (kind_ == Kind::Gps) {
        // A type code that is missing or not a number becomes 0 through toInt and falls back to
        // the first list entry. For example, code 5 gives position 4 ("USB 9600 Baud") and baud
        // code 5.
        gpsTypeCode_ = settings_.Config.GpsType.trimmed().toInt();
        for (const char* t : kTypes)
            cmbGPSType->addItem(QString::fromLatin1(t));
        const int position = PositionOfCode(gpsTypeCode_);
        cmbGPSType->setCurrentIndex(position);
        baudCode_ = BaudOfPosition(position);
        selectedPort_ = settings_.Config.GpsPort;
        lblInstructions[6]->hide();
        lblInstructions[7]->hide();
    } else {
        lblGPSType->hide();
        cmbGPSType->hide();
        // The AIS form shows its own instructions and the AIS sample alone.
        for (int i = 3; i <= 6; ++i)
            lblInstructions[static_cast<size_t>(i)]->hide();
        // A stored AIS baud code outside 1 to 9 is replaced by 7.
        const int16_t stored = settings_.Config.AisBaudCode;
        baudCode_ = stored > 0 && stored <= 9 ? stored : kAisBaudCode;
        selectedPort_ = settings_.Config.AisPort;
    }
    // A negative stored port leaves the box empty; OpenMonitorPort then opens nothing.
    cmbGPSPort->setEditText(selectedPort_ >= 0 ? PortText(selectedPort_) : QString());
    OpenMonitorPort();
    Timer1->start();
}

// Checks in this order: an exact match with a listed entry gives that entry's stored port; a text
// starting with "/" is a device path and gets a number; otherwise the leading digits are used. "4"
// gives 3, "0" gives -1 (below the first port), and "abc" gives -1.
int frmGPSLog::PortOfBoxText() const
{
    const QString text = cmbGPSPort->currentText().trimmed();
    const int listed = cmbGPSPort->findText(text);
    if (listed >= 0)
        return cmbGPSPort->itemData(listed).toInt();
    if (text.startsWith('/'))
        return Platform::AssignUserPortPath(text);
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(\\d+)")).match(text);
    if (!m.hasMatch())
        return -1;
    const int n = m.captured(1).toInt() - 1;
    return n >= 0 && n <= Platform::kLastPort ? n : -1;
}

void frmGPSLog::OpenMonitorPort()
{
    // Closing first keeps at most one port open by the dialog, so switching ports cannot leave the
    // old one open.
    CloseMonitorPort();
    if (selectedPort_ < 0 || (portHeld_ && portHeld_(selectedPort_)))
        return;  // a connected instrument's port: its text comes from the loop
    // ownPort_ is set only when OpenComPort returns 1; any other result leaves the monitor with no
    // port of its own.
    if (MarshallComms::OpenComPort(selectedPort_, baudCode_) == 1)
        ownPort_ = selectedPort_;
}

void frmGPSLog::CloseMonitorPort()
{
    if (ownPort_ < 0)
        return;
    // Only a port this dialog opened is ever released here.
    Platform::SioDone(ownPort_);
    ownPort_ = -1;
}

void frmGPSLog::cmbGPSType_Click(int position)
{
    // An index outside the seven entries, such as -1, leaves the type and baud unchanged. Position
    // 5 gives type code 6 and baud code 6.
    if (position < 0 || position > 6)
        return;
    gpsTypeCode_ = position + 1;
    baudCode_ = BaudOfPosition(position);
}

void frmGPSLog::cmbGPSPort_Click()
{
    // The new port is only remembered here; it is opened by Test, not by choosing it.
    // PortOfBoxText may return -1.
    CloseMonitorPort();
    selectedPort_ = PortOfBoxText();
}

void frmGPSLog::chkNmeaLogOn_Click() { SetLoggingControls(chkNmeaLogOn->isChecked()); }

void frmGPSLog::AppendMonitor(const QString& text)
{
    if (text.isEmpty())
        return;
    // Lines end at LF in the box; a CR would show as a character of its own.
    QString all = txtNMEA->toPlainText() + QString(text).remove('\r');
    // Above 2048 characters the text is cut so it starts at character 1500, counted from 1. For
    // example, 2100 characters become the last 601.
    if (all.size() > kMonitorMax)
        all = all.mid(kMonitorKeepFrom - 1);
    txtNMEA->setPlainText(all);
    // Scrolls to the end so the newest sentences stay in view.
    txtNMEA->verticalScrollBar()->setValue(txtNMEA->verticalScrollBar()->maximum());
}

void frmGPSLog::Timer1_Timer()
{
    // A port held by an instrument is not read here; its text arrives through ShowInstrumentText.
    if (ownPort_ < 0)
        return;
    const MarshallComms::PortRead r = MarshallComms::ReadPortBuffer(ownPort_);
    if (r.count < 0) {
        CloseMonitorPort();  // the device went; the test can be started again
        return;
    }
    AppendMonitor(QString::fromLatin1(r.text));
}

void frmGPSLog::ShowInstrumentText(int port, const QByteArray& text)
{
    // Text from the instrument loop is shown only while the monitor runs (Timer1 active), the
    // dialog has opened no port itself, and the text comes from the selected port.
    if (port == selectedPort_ && ownPort_ < 0 && Timer1->isActive())
        AppendMonitor(QString::fromLatin1(text));
}

void frmGPSLog::cmdTest_Click()
{
    // An empty box and text that names no port both give the same message and leave the test off.
    if (cmbGPSPort->currentText().trimmed().isEmpty()) {
        Platform::MsgBox(QStringLiteral("No comms port selected"));
        return;
    }
    const int port = PortOfBoxText();
    if (port < 0) {
        Platform::MsgBox(QStringLiteral("No comms port selected"));
        return;
    }
    selectedPort_ = port;
    cmdCancelTest->show();
    cmdTest->hide();
    Label1->show();
    txtNMEA->show();
    OpenMonitorPort();
    // The port and type boxes stay locked while the test runs, so the port being monitored cannot
    // be changed from under it; Stop Test unlocks them.
    cmbGPSPort->setEnabled(false);
    cmbGPSType->setEnabled(false);
    lblTesting->show();
    Timer1->start();
}

void frmGPSLog::cmdCancelTest_Click()
{
    Timer1->stop();
    cmdCancelTest->hide();
    cmdTest->show();
    Label1->hide();
    txtNMEA->hide();
    // Whatever is still waiting on the port is read once and thrown away before the port is
    // closed.
    if (ownPort_ >= 0)
        MarshallComms::ReadPortBuffer(ownPort_);
    txtNMEA->clear();
    CloseMonitorPort();
    cmbGPSPort->setEnabled(true);
    cmbGPSType->setEnabled(true);
    lblTesting->hide();
}

void frmGPSLog::trackFileBox_Click()
{
    // The list shows full file names; the box receives the part before the first ".", so
    // "harbour.nmea" gives "harbour".
    if (QListWidgetItem* item = trackFileBox->currentItem())
        txtFileName->setText(item->text().section('.', 0, 0));
}

void frmGPSLog::cmdOK_Click()
{
    // With an empty name, OKPressed stays false and the dialog is not accepted below. The port,
    // type and log switch are still stored, and the dialog stays open.
    const QString name = txtFileName->text().section('.', 0, 0).trimmed();
    if (!name.isEmpty()) {
        const Instruments::LogPath log = Instruments::NmeaLogPath(Instruments::TracksFolder(settings_.DocumentsFolder), name);
        // A name the log path refuses shows its problem and stops OK before anything is stored.
        if (!log.problem.isEmpty()) {
            Platform::MsgBox(log.problem);
            return;
        }
        acceptedName_ = name;
        OKPressed = true;
    }
    // A port typed into the box (a number, a device path) counts as chosen.
    if (const int typed = PortOfBoxText(); typed >= 0)
        selectedPort_ = typed;
    const bool logging = chkNmeaLogOn->isChecked();
    LogOpen() = logging;
    // The monitor port is released before the settings name it, so the connection can open the
    // port afterwards.
    CloseMonitorPort();
    const int port = selectedPort_;
    const bool gps = kind_ == Kind::Gps;
    const int typeCode = gpsTypeCode_;
    const int baud = baudCode_;
    ConfigRecord& config = settings_.Config;
    // The values are copied into the lambda and the configuration is taken by reference. `written`
    // reports whether the configuration file could be saved.
    const CMQuorvel1::SaveResult written = settings_.ChangeConfiguration([=, &config] {
        config.NmeaLogOn = logging;
        if (gps) {
            config.GpsType = QString::number(typeCode);
            config.GpsPort = static_cast<int16_t>(port);
            // The connection opens the port at the speed just tested.
            config.GpsBaudCode = static_cast<int16_t>(baud);
        } else {
            config.AisPort = static_cast<int16_t>(port);
        }
    });
    // The dialog closes before the message appears, so a failed write is still reported after an
    // accepted OK.
    if (OKPressed)
        accept();
    if (!written)
        Platform::MsgBox(QStringLiteral("Error the configuration file could not be written\n") + written.reason());
}
