/*
 * A modal dialog that edits the AIS and GPS part of the configuration. The constructor builds the
 * boxes, check boxes and colour swatches, connects their handlers, and then calls Form_Load, which
 * fills them from the configuration file or, failing that, from the settings in use. Some choices
 * are not held by a widget: the GPS type number, the recording interval in seconds and the three
 * colours. These live in member fields, which the activated handlers and the colour chooser
 * update. On OK, cmdconfigok_Click validates the ports and numbers, gives a typed device path a
 * user port number, copies the edited fields into the settings' Config through
 * ChangeConfiguration, announces the change and closes. Cancel closes without storing anything.
 */
#include "instruments/ui/frm_ais_gps_config.h"

#include "ais/instrument_readings.h"
#include "core/leading_number.h"
#include "core/settings_state.h"
#include "instruments/instrument_settings.h"
#include "instruments/ui/key_filters.h"
#include "platform/messages.h"
#include "platform/serial_ports.h"
#include "platform/ui/colour_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

namespace {

// Builds one named combo box. An editable box does not add typed text to its list (NoInsert), so
// the list stays as given and the typed value is read through currentText.
QComboBox* Box(const char* name, const QStringList& items, bool editable = true)
{
    auto* b = new QComboBox;
    b->setObjectName(QString::fromLatin1(name));
    b->addItems(items);
    b->setEditable(editable);
    if (editable)
        b->setInsertPolicy(QComboBox::NoInsert);
    return b;
}

QCheckBox* Check(const char* name, const QString& text)
{
    auto* c = new QCheckBox(text);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// Both ends are included: Steps(1, 4) gives "1" to "4".
QStringList Steps(int from, int to)
{
    QStringList l;
    for (int i = from; i <= to; ++i)
        l << QString::number(i);
    return l;
}

// Stored colours hold red in the low byte, then green, then blue.
QColor ColourOf(int32_t stored)
{
    return QColor(stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF);
}
// Turns a chosen colour into the stored form through RgbColour; ColourOf goes the other way to
// show it on a swatch.
int32_t StoredOf(const QColor& c)
{
    return RgbColour(c.red(), c.green(), c.blue());
}

// The predicate accepts digits, and accepts a point only when point is true. For example,
// cmbAheadIntervals takes whole numbers, while cmbAheadVector also takes "0.5".
void KeysOnly(QComboBox* box, bool point)
{
    box->installEventFilter(new InstrumentWindows::KeyFilter(
        [point](QChar c) { return c.isDigit() || (point && c == QLatin1Char('.')); }, {}, box));
}

}  // namespace

frmAISGPSConfig::frmAISGPSConfig(SettingsState& settings, const InstrumentReadings& running, QWidget* parent)
    : QDialog(parent), settings_(settings), running_(running)
{
    setObjectName(QStringLiteral("frmAISGPSConfig"));
    setWindowTitle(QStringLiteral("Configure AIS and GPS"));
    setModal(true);

    // AIS options.
    cmbAISPort = Box("cmbAISPort", {});
    cmbCPAAlarm = Box("cmbCPAAlarm", {"0.05", "0.100", "0.125", "0.25", "0.50", "1.0", "1.5", "2.0", "3.0", "5.0"});
    cmbAISSpeed =
        Box("cmbAISSpeed", {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1.0"});
    KeysOnly(cmbAISSpeed, true);
    // The AIS outline width is picked only.
    cmbAISLineWidth = Box("cmbAISLineWidth", Steps(1, 4), false);
    pctClassACol = new QLabel;
    pctClassBCol = new QLabel;
    pctGPSCol = new QLabel;
    for (QLabel* s : {pctClassACol, pctClassBCol, pctGPSCol}) {
        // autoFillBackground makes the label paint the Window colour that ShowSwatch sets, so the
        // whole label acts as the swatch.
        s->setFixedSize(40, 20);
        s->setAutoFillBackground(true);
    }
    pctClassACol->setObjectName(QStringLiteral("pctClassACol"));
    pctClassBCol->setObjectName(QStringLiteral("pctClassBCol"));
    pctGPSCol->setObjectName(QStringLiteral("pctGPSCol"));
    cmdSetClassCol = new QPushButton(QStringLiteral("Set Colour"));
    cmdSetClassCol->setObjectName(QStringLiteral("cmdSetClassCol"));
    cmdSetClassBCol = new QPushButton(QStringLiteral("Set Colour"));
    cmdSetClassBCol->setObjectName(QStringLiteral("cmdSetClassBCol"));
    cmdSetBoatCol = new QPushButton(QStringLiteral("Set Colour"));
    cmdSetBoatCol->setObjectName(QStringLiteral("cmdSetBoatCol"));
    chkGPSThroAIS = Check("chkGPSThroAIS", QStringLiteral("GPS is Connected to AIS"));
    lblGPSThroAISLocked = new QLabel(QStringLiteral("Disable the GPS and AIS to change this"));
    chkDisplayAISAsBoat = Check("chkDisplayAISAsBoat", QStringLiteral("Display as a boat icon"));
    chkAISHeadingVector = Check("chkAISHeadingVector", QStringLiteral("Show Heading Vector"));
    chkAISPredTrack = Check("chkAISPredTrack", QStringLiteral("Show Predicted Track"));
    chkAISHistTrack = Check("chkAISHistTrack", QStringLiteral("Show Historical Track"));

    auto* ais = new QGroupBox(QStringLiteral("AIS Options"));
    auto* aisForm = new QFormLayout(ais);
    aisForm->addRow(QStringLiteral("AIS Port No (use drop down list or type in a port number)"), cmbAISPort);
    aisForm->addRow(QStringLiteral("CPA Alarm Range(nm)"), cmbCPAAlarm);
    aisForm->addRow(QStringLiteral("Only show vessels speed exceeding (kn)"), cmbAISSpeed);
    aisForm->addRow(QStringLiteral("AIS Vessel Outline Line Width"), cmbAISLineWidth);
    auto swatchRow = [](QLabel* swatch, QPushButton* button) {
        auto* row = new QHBoxLayout;
        row->addWidget(swatch);
        row->addWidget(button);
        row->addStretch();
        return row;
    };
    aisForm->addRow(QStringLiteral("Commercial Shipping Colour (Class A)"), swatchRow(pctClassACol, cmdSetClassCol));
    aisForm->addRow(QStringLiteral("Other Vessels Colour (Class B)"), swatchRow(pctClassBCol, cmdSetClassBCol));
    auto* through = new QHBoxLayout;
    through->addWidget(chkGPSThroAIS);
    through->addWidget(lblGPSThroAISLocked);
    aisForm->addRow(through);
    for (QCheckBox* c : {chkDisplayAISAsBoat, chkAISHeadingVector, chkAISPredTrack, chkAISHistTrack})
        aisForm->addRow(c);

    auto* lines = new QGroupBox(QStringLiteral("Data To Be Displayed Beside AIS Targets"));
    auto* linesForm = new QFormLayout(lines);
    linesForm->addRow(new QLabel(QStringLiteral("Select Data Required")));
    // Rows are added from 7 down to 0, so the uppermost line of data is the first row, and only
    // the first and last rows get a label. Combo1[k] keeps index k, matching entry k of
    // AisLabelData.
    for (int k = 7; k >= 0; --k) {
        // Pick-only: a line is one of the nine items.
        Combo1[k] = Box(qPrintable(QStringLiteral("Combo1_%1").arg(k)), Instruments::DataLineItems(), false);
        const QString label = k == 7   ? QStringLiteral("AIS Target uppermost line of data")
                              : k == 0 ? QStringLiteral("AIS Target lowest line of data")
                                       : QString();
        linesForm->addRow(label, Combo1[k]);
    }

    // GPS options.
    cmbGPSPort = Box("cmbGPSPort", {});
    cmbGPSType = Box("cmbGPSType", Instruments::GpsTypeItems());
    // Unlike the AIS outline width, this box also takes typed text; cmdconfigok_Click checks that
    // it holds a whole number.
    cmbBoatLineWidth = Box("cmbBoatLineWidth", Steps(1, 4));
    QStringList intervals;
    for (const auto& item : Instruments::RecordIntervals())
        intervals << QString::fromLatin1(item.text);
    // The box shows each interval's text; the seconds behind it are looked up by position in the
    // activated handler.
    cmbGPSInterval = Box("cmbGPSInterval", intervals);
    cmbAheadVector = Box("cmbAheadVector", {"0.5", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "15", "20",
                                            "25", "30", "40", "50"});
    KeysOnly(cmbAheadVector, true);
    cmbAheadIntervals = Box("cmbAheadIntervals", {"5", "10", "20", "30", "60"});
    KeysOnly(cmbAheadIntervals, false);
    chkBoatFutureTidePlot = Check("chkBoatFutureTidePlot", QStringLiteral("Plot Ahead Accounting for Tides"));
    chkcomments = Check("chkcomments", QStringLiteral("Track Comments"));
    chkGPSCentre = Check("chkGPSCentre", QStringLiteral("Locate GPS Position on screen (at above interval)"));
    chktracklayer = Check("chktracklayer", QStringLiteral("Display Track Plot"));
    chkEnableRings = Check("chkEnableRings", QStringLiteral("Enable Range Circles  "));
    // The three range boxes list 1 to 15 nm but also take typed text, which is read by its leading
    // number on OK.
    cmbHorizion = Box("cmbHorizion", Steps(1, 15));
    cmbVHFRange = Box("cmbVHFRange", Steps(1, 15));
    cmbRadarRange = Box("cmbRadarRange", Steps(1, 15));

    auto* gps = new QGroupBox(QStringLiteral("GPS Options"));
    auto* gpsForm = new QFormLayout(gps);
    gpsForm->addRow(QStringLiteral("GPS Port No (use drop down list or type in a port number)"), cmbGPSPort);
    gpsForm->addRow(QStringLiteral("GPS Type"), cmbGPSType);
    gpsForm->addRow(QStringLiteral("Boat Icon Outline Line Width"), cmbBoatLineWidth);
    // A row of a swatch and a button is a layout, which gives the label no
    // buddy: the label is made here with the button as its buddy, so the
    // doubled ampersand shows as one "&".
    auto* boatColourLabel = new QLabel(QStringLiteral("Boat &&Track Colour"));
    boatColourLabel->setBuddy(cmdSetBoatCol);
    gpsForm->addRow(boatColourLabel, swatchRow(pctGPSCol, cmdSetBoatCol));
    gpsForm->addRow(QStringLiteral("GPS Recording Interval"), cmbGPSInterval);
    gpsForm->addRow(QStringLiteral("Boat Heading Vector Length (nm)"), cmbAheadVector);
    gpsForm->addRow(QStringLiteral("Boat Ahead Plot Interval (Six intervals are plotted)"), cmbAheadIntervals);
    for (QCheckBox* c : {chkBoatFutureTidePlot, chkcomments, chkGPSCentre, chktracklayer})
        gpsForm->addRow(c);
    auto* rings = new QGroupBox(QStringLiteral("Range Circles (nm)"));
    auto* ringsForm = new QFormLayout(rings);
    ringsForm->addRow(chkEnableRings);
    ringsForm->addRow(QStringLiteral("Horizon"), cmbHorizion);
    ringsForm->addRow(QStringLiteral("Vhf Range"), cmbVHFRange);
    ringsForm->addRow(QStringLiteral("Radar Range"), cmbRadarRange);
    gpsForm->addRow(rings);

    cmdconfigok = new QPushButton(QStringLiteral(" OK"));
    cmdconfigok->setObjectName(QStringLiteral("cmdconfigok"));
    cmdconfigcancel = new QPushButton(QStringLiteral("Cancel"));
    cmdconfigcancel->setObjectName(QStringLiteral("cmdconfigcancel"));
    // With autoDefault off and no default button, Enter in a box does not click OK or a colour
    // button.
    for (QPushButton* b : {cmdconfigok, cmdconfigcancel, cmdSetBoatCol, cmdSetClassCol, cmdSetClassBCol})
        b->setAutoDefault(false);

    // The AIS options sit top left with the data lines below them, the GPS options sit on the
    // right across both rows, and the buttons run along the bottom.
    auto* grid = new QGridLayout(this);
    grid->addWidget(ais, 0, 0);
    grid->addWidget(lines, 1, 0);
    grid->addWidget(gps, 0, 1, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdconfigok);
    buttons->addWidget(cmdconfigcancel);
    grid->addLayout(buttons, 2, 0, 1, 2);

    connect(cmbGPSType, qOverload<int>(&QComboBox::activated), this,
            [this](int position) { gpsTypeChoice_ = position >= 1 && position <= 6 ? position + 1 : 1; });
    connect(cmbGPSInterval, qOverload<int>(&QComboBox::activated), this, [this](int position) {
        const auto& items = Instruments::RecordIntervals();
        // A position outside the interval list keeps the previous choice.
        if (position >= 0 && position < static_cast<int>(items.size()))
            recordIntervalChoice_ = items[static_cast<size_t>(position)].seconds;
    });
    // Each colour button edits only its own member choice and swatch; nothing reaches the settings
    // until OK.
    connect(cmdSetBoatCol, &QPushButton::clicked, this, [this] { ChooseColour(boatColourChoice_, pctGPSCol); });
    connect(cmdSetClassCol, &QPushButton::clicked, this, [this] { ChooseColour(classAColourChoice_, pctClassACol); });
    connect(cmdSetClassBCol, &QPushButton::clicked, this,
            [this] { ChooseColour(classBColourChoice_, pctClassBCol); });
    connect(cmdconfigok, &QPushButton::clicked, this, &frmAISGPSConfig::cmdconfigok_Click);
    connect(cmdconfigcancel, &QPushButton::clicked, this, &QDialog::reject);

    // Form_Load runs last, once every box exists and every handler is connected.
    Form_Load();
}

void frmAISGPSConfig::ShowSwatch(QLabel* swatch, int32_t colour)
{
    QPalette p = swatch->palette();
    p.setColor(QPalette::Window, ColourOf(colour));
    swatch->setPalette(p);
}

void frmAISGPSConfig::Form_Load()
{
    // The record as the file holds it; the settings in use when it cannot
    // be read.
    working_ = settings_.Config;
    // The file is read again here, so the dialog shows the stored record rather than any change
    // made in memory alone.
    QFile file(CMQuorvel1::ConfigFilePath(settings_.AppDataFolder));
    std::optional<ConfigRecord> read;
    // A file that cannot be opened leaves read empty, just like one that fails to decode, and both
    // show the message.
    if (file.open(QIODevice::ReadOnly))
        read = DecodeConfigRecord(file.readAll());
    if (read)
        working_ = *read;
    else
        Platform::MsgBox(QStringLiteral("The configuration file could not be read; the settings in use are shown."));
    const ConfigRecord& c = working_;

    // The ports the desktop lists and the user's own paths; nothing is
    // opened to find them.
    for (const int p : Platform::ListedPorts()) {
        // Each item holds the port number as its data, but on OK the box's text is what gets
        // parsed.
        cmbGPSPort->addItem(Instruments::PortBoxText(p), p);
        cmbAISPort->addItem(Instruments::PortBoxText(p), p);
    }
    // A negative stored port shows as an empty box.
    cmbGPSPort->setEditText(c.GpsPort >= 0 ? Instruments::PortBoxText(c.GpsPort) : QString());
    cmbAISPort->setEditText(c.AisPort >= 0 ? Instruments::PortBoxText(c.AisPort) : QString());

    // Set here because setCurrentIndex does not trigger the activated handlers.
    gpsTypeChoice_ = Instruments::GpsTypeNumber(c.GpsType);
    cmbGPSType->setCurrentIndex(Instruments::GpsTypePosition(c.GpsType));
    recordIntervalChoice_ = c.GpsRecordInterval;
    const int interval = Instruments::RecordIntervalPosition(c.GpsRecordInterval);
    cmbGPSInterval->setCurrentIndex(interval);
    // A stored interval that is not in the list gives position -1 and a blank box.
    // recordIntervalChoice_ still holds the stored seconds, so OK writes them back unchanged
    // unless the user picks an interval.
    if (interval < 0)
        cmbGPSInterval->setEditText({});

    // Shows a stored number in a box, either as editable text or as a picked item.
    auto text = [](QComboBox* box, float v) {
        const QString shown = Instruments::NumberText(v);
        if (box->isEditable()) {
            box->setEditText(shown);
            return;
        }
        // A pick-only box shows a stored value off its list as an item.
        if (box->findText(shown) < 0)
            box->addItem(shown);
        box->setCurrentIndex(box->findText(shown));
    };
    text(cmbBoatLineWidth, c.BoatLineWidth);
    text(cmbAheadVector, c.BoatVectorLength);
    text(cmbAheadIntervals, c.BoatAheadInterval);
    text(cmbHorizion, c.HorizonRange);
    text(cmbVHFRange, c.VhfRange);
    text(cmbRadarRange, c.RadarRange);
    text(cmbCPAAlarm, c.CpaAlarmRange);
    text(cmbAISSpeed, c.AisMinSpeed);
    text(cmbAISLineWidth, c.AisLineWidth);

    chkBoatFutureTidePlot->setChecked(c.BoatAheadTidePlot);
    // The comments box is checked only at exactly 1.0, but the track plot box is checked at any
    // nonzero value; OK writes either 1.0 or 0.0 for both.
    chkcomments->setChecked(c.ShowTrackComments == 1.0f);
    chkGPSCentre->setChecked(c.FollowVessel);
    chktracklayer->setChecked(c.ShowTrackPlot != 0.0f);
    chkEnableRings->setChecked(c.ShowRangeRings);
    chkGPSThroAIS->setChecked(c.GpsThroughAis);
    chkDisplayAISAsBoat->setChecked(c.AisAsBoatIcon);
    chkAISHeadingVector->setChecked(c.AisHeadingVector);
    chkAISPredTrack->setChecked(c.AisPredictedTrack);
    chkAISHistTrack->setChecked(c.AisHistoricalTrack);
    // Changing the mode while a receiver is connected would hide the menu
    // of its Disable.
    const bool connected = running_.GpsEnabled || running_.AisEnabled;
    chkGPSThroAIS->setEnabled(!connected);
    lblGPSThroAISLocked->setVisible(connected);

    // The colours are copied into members, so a cancelled chooser or a cancelled dialog leaves the
    // configuration as it was.
    classAColourChoice_ = c.AisClassAColour;
    classBColourChoice_ = c.AisClassBColour;
    boatColourChoice_ = c.BoatColour;
    ShowSwatch(pctClassACol, classAColourChoice_);
    ShowSwatch(pctClassBCol, classBColourChoice_);
    ShowSwatch(pctGPSCol, boatColourChoice_);

    // Entries 0 to 7 of AisLabelData become positions in the eight line boxes.
    for (int k = 0; k < 8; ++k)
        Combo1[k]->setCurrentIndex(Instruments::DataLinePosition(c.AisLabelData[static_cast<size_t>(k)]));
}

void frmAISGPSConfig::ChooseColour(int32_t& choice, QLabel* swatch)
{
    // From the swatch's colour; a cancelled chooser changes nothing.
    if (const std::optional<QColor> chosen = Platform::ChooseColour(ColourOf(choice), this)) {
        // choice is one of the three member fields, so the new colour is held there until OK
        // stores it.
        choice = StoredOf(*chosen);
        ShowSwatch(swatch, choice);
    }
}

void frmAISGPSConfig::cmdconfigok_Click()
{
    // Every box is checked before anything is stored.
    auto refuse = [this](QWidget* box, const QString& label, const QString& text, const char* what) {
        Platform::MsgBox(QStringLiteral("%1: %2 is not %3").arg(label, text, QLatin1String(what)));
        box->setFocus();
    };
    auto port = [&](QComboBox* box, const QString& label) -> std::optional<Instruments::PortName> {
        const std::optional<Instruments::PortName> name = Instruments::ParsePortName(box->currentText());
        if (!name)
            refuse(box, label, box->currentText().trimmed(), "a port");
        return name;
    };
    auto whole = [&](QComboBox* box, const QString& label) -> std::optional<int16_t> {
        const std::optional<int16_t> n = Instruments::WholeNumber(box->currentText());
        if (!n)
            refuse(box, label, box->currentText().trimmed(), "a whole number");
        return n;
    };
    // The boxes are checked in order: GPS port, AIS port, CPA range, AIS width, boat width. The
    // first failure returns with nothing stored.
    const std::optional<Instruments::PortName> gpsName = port(cmbGPSPort, QStringLiteral("GPS Port No"));
    if (!gpsName)
        return;
    const std::optional<Instruments::PortName> aisName = port(cmbAISPort, QStringLiteral("AIS Port No"));
    if (!aisName)
        return;
    const std::optional<float> cpa = Instruments::FloatNumber(cmbCPAAlarm->currentText());
    if (!cpa) {
        refuse(cmbCPAAlarm, QStringLiteral("CPA Alarm Range(nm)"), cmbCPAAlarm->currentText().trimmed(), "a number");
        return;
    }
    const std::optional<int16_t> aisWidth = whole(cmbAISLineWidth, QStringLiteral("AIS Vessel Outline Line Width"));
    if (!aisWidth)
        return;
    const std::optional<int16_t> boatWidth = whole(cmbBoatLineWidth, QStringLiteral("Boat Icon Outline Line Width"));
    if (!boatWidth)
        return;

    // A typed device path takes a user port number once every box passed
    // (a path only names a device for the serial layer).
    std::optional<int> gpsPort, aisPort;
    for (auto [name, number, box, label] :
         {std::tuple{&*gpsName, &gpsPort, cmbGPSPort, QStringLiteral("GPS Port No")},
          std::tuple{&*aisName, &aisPort, cmbAISPort, QStringLiteral("AIS Port No")}}) {
        *number = name->path.isEmpty() ? name->port : Platform::AssignUserPortPath(name->path);
        // A path that gets a negative number is refused in the same way as text that does not
        // parse.
        if (*number < 0) {
            refuse(box, label, box->currentText().trimmed(), "a port");
            return;
        }
    }

    ConfigRecord n;  // the edited fields, set on the record as it is read again
    n.BoatAheadTidePlot = chkBoatFutureTidePlot->isChecked();
    // Text with no leading number stores 0 in these fields instead of being refused.
    n.BoatAheadInterval = CMQuorvel1::LeadingNumber(cmbAheadIntervals->currentText()).value_or(0.0f);
    n.VhfRange = CMQuorvel1::LeadingNumber(cmbVHFRange->currentText()).value_or(0.0f);
    n.RadarRange = CMQuorvel1::LeadingNumber(cmbRadarRange->currentText()).value_or(0.0f);
    n.HorizonRange = CMQuorvel1::LeadingNumber(cmbHorizion->currentText()).value_or(0.0f);
    n.ShowRangeRings = chkEnableRings->isChecked();
    // The type is stored as the text of its number, and the baud code is derived from that same
    // number.
    n.GpsType = QString::number(gpsTypeChoice_);
    n.GpsBaudCode = static_cast<int16_t>(Instruments::BaudCodeOfGpsType(gpsTypeChoice_));
    // This holds either the interval picked in this session or the seconds loaded by Form_Load.
    n.GpsRecordInterval = static_cast<int16_t>(recordIntervalChoice_);
    n.GpsPort = static_cast<int16_t>(*gpsPort);
    n.AisPort = static_cast<int16_t>(*aisPort);
    n.CpaAlarmRange = *cpa;
    n.FollowVessel = chkGPSCentre->isChecked();
    n.AisClassAColour = classAColourChoice_;
    n.AisClassBColour = classBColourChoice_;
    n.BoatColour = boatColourChoice_;
    n.AisMinSpeed = CMQuorvel1::LeadingNumber(cmbAISSpeed->currentText()).value_or(0.0f);
    n.BoatVectorLength = CMQuorvel1::LeadingNumber(cmbAheadVector->currentText()).value_or(0.0f);
    n.AisAsBoatIcon = chkDisplayAISAsBoat->isChecked();
    n.GpsThroughAis = chkGPSThroAIS->isChecked();
    n.AisLineWidth = *aisWidth;
    n.BoatLineWidth = *boatWidth;
    n.ShowTrackComments = chkcomments->isChecked() ? 1.0f : 0.0f;
    n.ShowTrackPlot = chktracklayer->isChecked() ? 1.0f : 0.0f;
    n.AisHistoricalTrack = chkAISHistTrack->isChecked();
    n.AisPredictedTrack = chkAISPredTrack->isChecked();
    n.AisHeadingVector = chkAISHeadingVector->isChecked();
    for (int k = 0; k < 8; ++k)
        n.AisLabelData[static_cast<size_t>(k)] = static_cast<int16_t>(Combo1[k]->currentIndex());

    ConfigRecord& c = settings_.Config;
    // Only the fields this dialog edits are copied onto the settings in use, so any field it does
    // not show keeps its value.
    const CMQuorvel1::SaveResult saved = settings_.ChangeConfiguration([&c, &n] {
        c.BoatAheadTidePlot = n.BoatAheadTidePlot;
        c.BoatAheadInterval = n.BoatAheadInterval;
        c.VhfRange = n.VhfRange;
        c.RadarRange = n.RadarRange;
        c.HorizonRange = n.HorizonRange;
        c.ShowRangeRings = n.ShowRangeRings;
        c.GpsType = n.GpsType;
        c.GpsBaudCode = n.GpsBaudCode;
        c.GpsRecordInterval = n.GpsRecordInterval;
        c.GpsPort = n.GpsPort;
        c.AisPort = n.AisPort;
        c.CpaAlarmRange = n.CpaAlarmRange;
        c.FollowVessel = n.FollowVessel;
        c.AisClassAColour = n.AisClassAColour;
        c.AisClassBColour = n.AisClassBColour;
        c.BoatColour = n.BoatColour;
        c.AisMinSpeed = n.AisMinSpeed;
        c.BoatVectorLength = n.BoatVectorLength;
        c.AisAsBoatIcon = n.AisAsBoatIcon;
        c.GpsThroughAis = n.GpsThroughAis;
        c.AisLineWidth = n.AisLineWidth;
        c.BoatLineWidth = n.BoatLineWidth;
        c.ShowTrackComments = n.ShowTrackComments;
        c.ShowTrackPlot = n.ShowTrackPlot;
        c.AisHistoricalTrack = n.AisHistoricalTrack;
        c.AisPredictedTrack = n.AisPredictedTrack;
        c.AisHeadingVector = n.AisHeadingVector;
        // Reserved4 is set to 0 on every save from this dialog.
        c.Reserved4 = 0.0f;
        // Entry 8 is not edited here.
        for (size_t k = 0; k < 8; ++k)
            c.AisLabelData[k] = n.AisLabelData[k];
    });
    // A failed save still leaves the changes in settings_.Config; only the file keeps the old
    // values.
    if (!saved)
        Platform::MsgBox(QStringLiteral("The configuration file could not be written (%1); the settings hold until "
                                        "the program ends.")
                             .arg(saved.reason()));
    // The change is announced whether or not the file was written, because the settings in use
    // have changed either way.
    settings_.Announce();
    accept();
}
