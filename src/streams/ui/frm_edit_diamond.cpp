/*
 * Edits the records of a tidal diamond file (.l25) in a modal dialog, exports them as CSV and
 * imports diamonds from a tab file into a new .l25 file. The open path is kept in currentFile_.
 * Loading an entry, adding, deleting and exporting each read that file again rather than trusting
 * the list, and selectedRecord_ (counted from 1, 0 for none) names the record the list marks.
 * Clicking an entry fills the hour grid and draws three graphs: its day graph for the chart
 * window's selected day, and its spring and neap slot graphs. Add, Change and Delete write to the
 * file and then update the list. Choosing a tab file replaces currentFile_, so the diamond
 * commands refuse until an .l25 file is opened again.
 */
#include "streams/ui/frm_edit_diamond.h"

#include "core/area_clock.h"
#include "core/folders.h"
#include "core/settings_state.h"
#include "core/ui/frmdisclaimer.h"
#include "core/number_patterns.h"
#include "core/position_text.h"
#include "core/records.h"
#include "platform/file_names.h"
#include "platform/messages.h"
#include "platform/program_folder.h"
#include "platform/whole_file.h"
#include "platform/ui/window_fit.h"
#include "streams/diamond_editing.h"
#include "streams/diamond_import.h"
#include "streams/diamond_reports.h"
#include "streams/diamond_text.h"
#include "streams/program_streams.h"
#include "streams/ui/diamond_editor_graphs.h"
#include "streams/ui/diamond_rate_graph.h"
#include "tides/port_record.h"
#include "tides/standard_port_ranges.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

using DiamondText::GeneralNumber;
using DiamondText::LeadingValue;

// Row labels of the hour grid: label j heads the boxes for the diamond's hour slot j + 1, so HW -6
// is slot 1 and HW +6 is slot 13.
const char* const kHourNames[13] = {"HW -6", "HW -5", "HW -4", "HW -3", "HW -2", "HW -1", "HW",
                                    "HW +1", "HW +2", "HW +3", "HW +4", "HW +5", "HW +6"};

// One Sea Area option: its radio button's object name and caption, the output name it puts in
// txtAreaName, and the four bounds, as text, that it puts in the bound boxes.
struct SeaAreaRow {
    const char* control;
    const char* caption;
    const char* areaName;  // nullptr: the option fills nothing
    const char* lowerLat;
    const char* upperLat;
    const char* leftLon;
    const char* rightLon;
};
// The five options in grid order; index i is both the radio button seaAreas[i] and the argument
// chooseSeaArea receives. The last row has no area name, so choosing it leaves every box as it
// was.
constexpr SeaAreaRow kSeaAreas[5] = {
    {"optEngChan", "English Channel", "EnglishChannel", "48.0", "51.248", "-10.5", "2.0"},
    {"optEngIreWales", "Eng Wales Ireland", "EngWalesIreland", "48.0", "55.75", "-13.5", "5.0"},
    {"Option3", "Dover To Harwich and Scheveningen", "DoverHarwich", "50.9", "52.333", "0.9", "5.0"},
    {"optScotland", "Scotland", "Scotland", "55.0", "68.0", "-13.5", "5.0"},
    {"Option4", "East Coast", nullptr, nullptr, nullptr, nullptr, nullptr},
};

QLineEdit* Box(const char* name, QWidget* parent, const QString& text = {})
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QPushButton* Button(const char* name, const char* caption, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    // With autoDefault off, pressing Enter in one of the dialog's boxes does not click this
    // button.
    b->setAutoDefault(false);
    return b;
}

// Rates in the grid get two decimals here, so a rate of 1.5 is shown as 1.50.
QString Fixed(float v, int decimals) { return CMQuorvel1::FormatFixed(v, decimals); }

// "000": whole degrees with leading zeros; the no-direction marker -999 as
// is, so that Change writes it back unchanged.
QString DirectionText(float v) { return DiamondEditing::ZeroPadded(v, 3); }

// The selected day of the chart window; today on the area's clock when no
// chart has set one (the editor opened from the start-up window).
QDate SelectedDay(const SelectedTimeState& time, const ConfigRecord& config, const AreaClock& clock)
{
    // A year of 0, or an impossible date such as 31 February, means no chart day has been set, so
    // the area's clock decides instead.
    const QDate d(time.SelYear, time.SelMonth, time.SelDay);
    if (time.SelYear > 0 && d.isValid())
        return d;
    return CMQuorvel1::AreaClockNow(clock, config.SummerTime).date();
}

}  // namespace

// Both folders lie under the documents folder resolved from settings. CSV exports go to its CSV
// folder; tab files are chosen from, and imports written to, Diamond_Imports.
QString frmEditDiamond::CsvFolder(const SettingsState& settings)
{
    return CORE::QuorvelDocumentsFolder(settings.DocumentsFolder) + QStringLiteral("/CSV");
}
QString frmEditDiamond::ImportFolder(const SettingsState& settings)
{
    return CORE::QuorvelDocumentsFolder(settings.DocumentsFolder) + QStringLiteral("/Diamond_Imports");
}

void frmEditDiamond::ShowModal(SettingsState& settings, TidalModelState& model, const SelectedTimeState& time,
                               QWidget* parent, const AreaClock& clock)
{
    // The editor lives on the stack: exec blocks until the dialog closes, so nothing it holds
    // outlives this call.
    frmEditDiamond editor(settings, model, time, clock, parent);
    editor.exec();
}

std::function<void(QWidget*)> frmEditDiamond::StartUpEditor(SettingsState& settings, TidalModelState& model,
                                                            const SelectedTimeState& time)
{
    // The lambda holds references, so settings, model and time must outlive the returned function.
    // It passes a default AreaClock, which SelectedDay falls back on when no chart day is set.
    return [&settings, &model, &time](QWidget* parent) { ShowModal(settings, model, time, parent, AreaClock{}); };
}

frmEditDiamond::frmEditDiamond(SettingsState& settings, TidalModelState& model, const SelectedTimeState& time,
                               const AreaClock& clock, QWidget* parent)
    : QDialog(parent), settings_(settings), model_(model), time_(time), clock_(clock)
{
    setObjectName(QStringLiteral("frmEditDiamond"));
    setWindowTitle(QStringLiteral("Edit Tidal Diamonds"));
    setModal(true);

    // The window's contents scroll when the screen is lower than they are
    // (13 hour rows and three graphs need about 900 pixels).
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Everything except the menu bar goes into contents inside the scroll area; widgetResizable
    // lets contents grow to fill the view when the screen has room.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollContents"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* contents = new QWidget(scroll);
    auto* root = new QVBoxLayout(contents);
    // The menu bar is set on the outer layout, outside the scroll area, so it stays in view while
    // the contents scroll.
    auto* bar = new QMenuBar(this);
    QMenu* mnuFile = bar->addMenu(QStringLiteral("File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileOpen = mnuFile->addAction(QStringLiteral("Open l25 File"));
    mnuFileOpen->setObjectName(QStringLiteral("mnuFileOpen"));
    mnuReadTabFile = mnuFile->addAction(QStringLiteral("Open Tab File"));
    mnuReadTabFile->setObjectName(QStringLiteral("mnuReadTabFile"));
    outer->setMenuBar(bar);

    auto* lblInstructions = new QLabel(QStringLiteral("Use File menu to open a "), this);
    lblInstructions->setObjectName(QStringLiteral("lblInstructions"));
    root->addWidget(lblInstructions);

    auto* top = new QHBoxLayout;
    root->addLayout(top);

    // Existing diamonds and the reference ports.
    auto* left = new QVBoxLayout;
    auto* frame3 = new QGroupBox(QStringLiteral("Existing Diamonds"), this);
    auto* f3 = new QVBoxLayout(frame3);
    // List row r shows record r + 1 of the open file, and List1_Click relies on that order.
    List1 = new QListWidget(frame3);
    List1->setObjectName(QStringLiteral("List1"));
    f3->addWidget(List1);
    cmdDelete = Button("cmdDelete", "Delete Entry", frame3);
    f3->addWidget(cmdDelete);
    left->addWidget(frame3, 2);
    auto* frame5 = new QGroupBox(QStringLiteral("Click name to add range && port no to diamond text "), this);
    auto* f5 = new QVBoxLayout(frame5);
    // Filled by Form_Load; clicking an entry copies its port number and standard ranges into the
    // detail boxes.
    lstPorts = new QListWidget(frame5);
    lstPorts->setObjectName(QStringLiteral("lstPorts"));
    f5->addWidget(lstPorts);
    left->addWidget(frame5, 1);
    top->addLayout(left, 2);

    // The selected diamond's fields.
    auto* frame2 = new QGroupBox(QStringLiteral("Diamond details"), this);
    auto* f2 = new QGridLayout(frame2);
    txtChart = Box("txtChart", frame2);
    txtId = Box("txtId", frame2);
    txtLat = Box("txtLat", frame2);
    txtLon = Box("txtLon", frame2);
    txtRefPort = Box("txtRefPort", frame2);
    txtSprange = Box("txtSprange", frame2);
    txtSprange->setPlaceholderText(QStringLiteral("Spring Range"));
    txtNpRange = Box("txtNpRange", frame2);
    txtNpRange->setPlaceholderText(QStringLiteral("Neap Range"));
    f2->addWidget(new QLabel(QStringLiteral("Chart-id"), frame2), 0, 0);
    f2->addWidget(txtChart, 0, 1);
    f2->addWidget(txtId, 0, 2);
    f2->addWidget(new QLabel(QStringLiteral("Lat, Long"), frame2), 1, 0);
    f2->addWidget(txtLat, 1, 1);
    f2->addWidget(txtLon, 1, 2);
    f2->addWidget(new QLabel(QStringLiteral("Ref Port No"), frame2), 2, 0);
    f2->addWidget(txtRefPort, 2, 1);
    f2->addWidget(new QLabel(QStringLiteral("Spring / Neap Range"), frame2), 3, 0);
    f2->addWidget(txtSprange, 3, 1);
    f2->addWidget(txtNpRange, 3, 2);
    f2->addWidget(new QLabel(QStringLiteral("Dir"), frame2), 4, 1);
    f2->addWidget(new QLabel(QStringLiteral("Sp Rate"), frame2), 4, 2);
    f2->addWidget(new QLabel(QStringLiteral("Np Rate"), frame2), 4, 3);
    // Grid row 5 + j holds hour j's label and three boxes; each object name carries j, so every
    // box has a distinct name.
    for (int j = 0; j < 13; ++j) {
        f2->addWidget(new QLabel(QString::fromLatin1(kHourNames[j]), frame2), 5 + j, 0);
        Dir[j] = new QLineEdit(frame2);
        Dir[j]->setObjectName(QStringLiteral("Dir_%1").arg(j));
        spRate[j] = new QLineEdit(frame2);
        spRate[j]->setObjectName(QStringLiteral("spRate_%1").arg(j));
        txtNprate[j] = new QLineEdit(frame2);
        txtNprate[j]->setObjectName(QStringLiteral("txtNprate_%1").arg(j));
        f2->addWidget(Dir[j], 5 + j, 1);
        f2->addWidget(spRate[j], 5 + j, 2);
        f2->addWidget(txtNprate[j], 5 + j, 3);
    }
    cmdAdd = Button("cmdAdd", "Add an Entry", frame2);
    cmdAmend = Button("cmdAmend", "Change Selected", frame2);
    f2->addWidget(cmdAdd, 18, 1);
    f2->addWidget(cmdAmend, 18, 2);
    top->addWidget(frame2, 2);

    // Export and import.
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Output File Name"), this));
    // The default output name; choosing a sea area with an area name overwrites it.
    txtAreaName = Box("txtAreaName", this, QStringLiteral("EnglishChannelUKHO"));
    right->addWidget(txtAreaName);
    cmdDiamondsToCSV = Button("cmdDiamondsToCSV", "Export Diamonds to CSV", this);
    right->addWidget(cmdDiamondsToCSV);
    auto* frame1 = new QGroupBox(QStringLiteral("Sea Area"), this);
    auto* f1 = new QGridLayout(frame1);
    for (int i = 0; i < 5; ++i) {
        seaAreas[i] = new QRadioButton(QString::fromLatin1(kSeaAreas[i].caption), frame1);
        seaAreas[i]->setObjectName(QString::fromLatin1(kSeaAreas[i].control));
        f1->addWidget(seaAreas[i], i, 0, 1, 2);
        // i is captured by value, so each button passes its own index.
        connect(seaAreas[i], &QRadioButton::clicked, this, [this, i] { chooseSeaArea(i); });
    }
    // These start with the same values as the first sea area row, although no radio button is
    // checked at start.
    txtULat = Box("txtULat", frame1, QStringLiteral("51.248"));
    txtLLat = Box("txtLLat", frame1, QStringLiteral("48"));
    txtLLon = Box("txtLLon", frame1, QStringLiteral("-10.5"));
    txtRLon = Box("txtRLon", frame1, QStringLiteral("2.0"));
    f1->addWidget(new QLabel(QStringLiteral("Upper Lat"), frame1), 5, 0);
    f1->addWidget(txtULat, 5, 1);
    f1->addWidget(new QLabel(QStringLiteral("Lower Lat"), frame1), 6, 0);
    f1->addWidget(txtLLat, 6, 1);
    f1->addWidget(new QLabel(QStringLiteral("Left Lon"), frame1), 7, 0);
    f1->addWidget(txtLLon, 7, 1);
    f1->addWidget(new QLabel(QStringLiteral("Right Lon"), frame1), 8, 0);
    f1->addWidget(txtRLon, 8, 1);
    cmdTabFileOpen = Button("cmdTabFileOpen", "Open Tab File", frame1);
    cmdExtract = Button("cmdExtract", "Extract Diamonds from Tab File", frame1);
    f1->addWidget(cmdTabFileOpen, 9, 0, 1, 2);
    f1->addWidget(cmdExtract, 10, 0, 1, 2);
    right->addWidget(frame1);
    right->addStretch(1);
    top->addLayout(right, 1);

    // The graphs.
    auto* graphs = new QGridLayout;
    auto* label21 = new QLabel(QStringLiteral("<b>Predicted Stream</b>"), this);
    lblstrTime = new QLabel(QStringLiteral("Time"), this);
    lblstrTime->setObjectName(QStringLiteral("lblstrTime"));
    auto* dayHead = new QHBoxLayout;
    dayHead->addWidget(label21);
    dayHead->addWidget(lblstrTime, 1);
    graphs->addLayout(dayHead, 0, 0);
    pctStreamRate = new DiamondRateGraph(this);
    graphs->addWidget(pctStreamRate, 1, 0);
    lblTimeScale = new QLabel(this);
    lblTimeScale->setObjectName(QStringLiteral("lblTimeScale"));
    graphs->addWidget(lblTimeScale, 2, 0);
    lblExplanation = new QLabel(this);
    lblExplanation->setObjectName(QStringLiteral("Label1"));
    lblExplanation->setWordWrap(true);
    graphs->addWidget(lblExplanation, 3, 0, 3, 1);
    graphs->addWidget(new QLabel(QStringLiteral("<b>Spring Entry</b>"), this), 0, 1);
    pctSprings = new SlotRateGraph(this);
    pctSprings->setObjectName(QStringLiteral("pctSprings"));
    graphs->addWidget(pctSprings, 1, 1);
    graphs->addWidget(new QLabel(QStringLiteral("<b>Neaps Entry</b>"), this), 3, 1);
    pctNeaps = new SlotRateGraph(this);
    pctNeaps->setObjectName(QStringLiteral("pctNeaps"));
    graphs->addWidget(pctNeaps, 4, 1);
    root->addLayout(graphs);
    scroll->setWidget(contents);
    outer->addWidget(scroll);
    // The read-out takes the steps the graph itself holds, so the text describes the curve on
    // screen rather than daySteps_.
    connect(pctStreamRate, &DiamondRateGraph::cursorMoved, this,
            [this](double x) { lblstrTime->setText(DiamondReports::ReadOut(pctStreamRate->steps(), x)); });

    connect(mnuFileOpen, &QAction::triggered, this, &frmEditDiamond::mnuFileOpen_Click);
    connect(mnuReadTabFile, &QAction::triggered, this, &frmEditDiamond::mnuReadTabFile_Click);
    connect(cmdTabFileOpen, &QPushButton::clicked, this, &frmEditDiamond::cmdTabFileOpen_Click);
    connect(cmdExtract, &QPushButton::clicked, this, &frmEditDiamond::cmdExtract_Click);
    connect(cmdAmend, &QPushButton::clicked, this, &frmEditDiamond::cmdAmend_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmEditDiamond::cmdAdd_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmEditDiamond::cmdDelete_Click);
    connect(cmdDiamondsToCSV, &QPushButton::clicked, this, &frmEditDiamond::cmdDiamondsToCSV_Click);
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { List1_Click(List1->row(item)); });
    connect(lstPorts, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { lstPorts_Click(lstPorts->row(item)); });

    // Form_Load fills the widgets before the window is sized, so the size hint counts the listed
    // ports.
    Form_Load();
    // Its whole contents where the screen has room, else the room.
    const QSize room = Platform::WindowRoom(*this);
    // Example: contents of 700 by 900, a 16-pixel scroll bar and a 24-pixel menu bar give a wanted
    // size of 720 by 928. In a room of 1280 by 720 the window becomes 720 by 720 and the contents
    // scroll.
    const QSize wanted = contents->sizeHint() + QSize(scroll->verticalScrollBar()->sizeHint().width() + 4,
                                                      bar->sizeHint().height() + 4);
    resize(std::min(wanted.width(), room.width()), std::min(wanted.height(), room.height()));
}

void frmEditDiamond::Form_Load()
{
    lstPorts->clear();
    // Refports.hc is read from the program folder, not from the documents folder.
    const QString path = QDir(Platform::ProgramFolder()).filePath(QStringLiteral("Refports.hc"));
    const TidePorts::PortFile ports = TidePorts::ReadPortFile(path);
    // A read error is reported, but the loop below still lists whatever ports the result holds.
    if (!ports.ok())
        Platform::MsgBox(QStringLiteral("The reference ports could not be read: ") + ports.error);
    // Entry i (from 0) is reference port i + 1: its number is its place.
    for (int i = 0; i < ports.ports.size(); ++i)
        lstPorts->addItem(QStringLiteral("%1:%2").arg(i + 1).arg(ports.ports[i].PortName));
    for (int j = 0; j < 13; ++j) {
        Dir[j]->clear();
        spRate[j]->clear();
        txtNprate[j]->clear();
    }
    // Extract stays disabled until Open Tab File picks a .tab file, because cmdTabFileOpen_Click
    // is what enables it.
    cmdExtract->setEnabled(false);
}

void frmEditDiamond::mnuFileOpen_Click()
{
    Platform::FileDialogRequest r;
    r.kind = Platform::FileDialogRequest::Kind::Open;
    r.caption = QStringLiteral("Open l25 File");
    r.folder = QDir(Platform::ProgramFolder()).filePath(QStringLiteral("TS"));
    r.filter = QStringLiteral("Tidal Stream File (*.l25)");
    const std::optional<QString> chosen = Platform::FileDialog(r);
    // A cancelled dialog or a blank choice leaves currentFile_ and the list untouched.
    if (!chosen || chosen->trimmed().isEmpty())
        return;
    // Trailing nulls and spaces are stripped, and the name passes through WithSuffix with l25
    // before it is kept. RequireDiamondFile later checks currentFile_ for that suffix.
    currentFile_ = DiamondEditing::WithSuffix(Records::TrimNull(*chosen).trimmed(), QStringLiteral("l25"));
    OpenDiamonds(currentFile_);
}

void frmEditDiamond::OpenDiamonds(const QString& fileName)
{
    List1->clear();
    // A re-list shows nothing selected, so no later command can act on a
    // record the list no longer marks.
    selectedRecord_ = 0;
    // The graphs are cleared before the read, so a failed open shows no curve of the previous
    // diamond.
    ClearGraphs();
    const DiamondCodec::FileContents file = DiamondCodec::ReadFile(fileName.trimmed());
    if (!file.ok()) {
        Platform::MsgBox(QStringLiteral("LoadDiamondsError ") + file.error);
        return;
    }
    for (const Diamond& d : file.diamonds)
        List1->addItem(DiamondEditing::ListEntry(d));
    // Whole records are listed first and the leftover bytes reported afterwards, so the list still
    // shows every record that could be read.
    if (file.trailingBytes > 0)
        Platform::MsgBox(QStringLiteral("LoadDiamondsError %1 ends in %2 bytes that are no whole record; they are not listed.")
                             .arg(QDir::toNativeSeparators(fileName))
                             .arg(file.trailingBytes));
}

void frmEditDiamond::List1_Click(int row)
{
    // A row of -1 (no item) leaves the selection as it was.
    if (row < 0)
        return;
    // Row 0 is record 1, which keeps 0 free to mean no selection.
    selectedRecord_ = row + 1;
    LoadSelectedDiamond();
}

void frmEditDiamond::LoadSelectedDiamond()
{
    // Read from the editor's own file; the chart's diamonds stay as they are.
    const DiamondCodec::FileContents file = DiamondCodec::ReadFile(currentFile_.trimmed());
    // The record is taken by number from a fresh read. If the file changed on disk since it was
    // listed, this yields its current content or the out-of-range message.
    if (!file.ok() || selectedRecord_ < 1 || selectedRecord_ > file.diamonds.size()) {
        Platform::MsgBox(QStringLiteral("LoadDiamondsError ") +
                         (file.ok() ? QStringLiteral("record %1 is not in the file").arg(selectedRecord_) : file.error));
        return;
    }
    // current_ feeds the three graphs and the Neaps scale; here it is replaced only after a
    // successful read.
    current_ = file.diamonds[selectedRecord_ - 1];
    FillFields(current_);
    DrawDayGraph();
    DrawSpringsGraph();
    DrawNeapsGraph();
}

void frmEditDiamond::FillFields(const Diamond& d)
{
    for (int j = 0; j < 13; ++j) {
        // Box j shows slot j + 1, matching the kHourNames labels.
        Dir[j]->setText(DirectionText(d.Direction(j + 1)));
        spRate[j]->setText(Fixed(d.SpringRate(j + 1), 2));
        txtNprate[j]->setText(Fixed(d.NeapRate(j + 1), 2));
    }
    txtLat->setText(CMQuorvel1::LatitudeToText(d.lat));
    txtLon->setText(CMQuorvel1::LongitudeToText(d.Lon));
    txtId->setText(GeneralNumber(d.DiaRef));
    txtChart->setText(GeneralNumber(d.chartNumber));
    txtRefPort->setText(GeneralNumber(d.RefPort));
    txtSprange->setText(GeneralNumber(d.Sprange));
    txtNpRange->setText(GeneralNumber(d.Nprange));
}

void frmEditDiamond::DrawDayGraph()
{
    lblTimeScale->setText(DiamondRateGraph::TimeScaleText());
    lblExplanation->setText(DiamondRateGraph::ExplanationText());
    const QDate day = SelectedDay(time_, settings_.Config, clock_);
    // The selected day's day of year and year fix the tide day; the samples come from the
    // program's tidal model for current_.
    const std::optional<DiamondReports::DaySteps> samples = DiamondReports::ComputeDaySteps(
        DiamondReports::ProgramSampler(model_, settings_.Config, current_), day.dayOfYear(), day.year());
    if (!samples) {
        // No samples of another diamond may stand in for this one's.
        daySteps_ = {};
        pctStreamRate->clearDay();
        // The message tells the two empty cases apart; an hour without a direction in the diamond
        // is reported ahead of a missing tide at the reference port.
        lblstrTime->setText(
            HasHourWithoutDirection(current_)
                ? QStringLiteral("Hours without a direction (a stream code that could not be read): no stream curve")
                : QStringLiteral("No tide at reference port %1 on %2: no stream curve")
                      .arg(GeneralNumber(current_.RefPort), day.toString(QStringLiteral("dd/MM/yyyy"))));
        return;
    }
    daySteps_ = *samples;
    // The scale top is computed from this day's samples, so each diamond gets its own vertical
    // scale.
    pctStreamRate->setDay(*samples, DiamondReports::ScaleTop(*samples));
    lblstrTime->setText(QStringLiteral("Time"));
}

void frmEditDiamond::DrawSpringsGraph()
{
    // All 14 slots, indices 0 to 13, are drawn, while the grid edits only slots 1 to 13.
    std::array<float, 14> rates{};
    for (int k = 0; k < 14; ++k)
        rates[k] = current_.SpringRate(k);
    pctSprings->setRates(rates, DiamondGraphs::SlotScaleTop(current_));
}

void frmEditDiamond::DrawNeapsGraph()
{
    std::array<float, 14> rates{};
    for (int k = 0; k < 14; ++k)
        rates[k] = current_.NeapRate(k);
    // On the spring graph's scale, so the two compare at a glance.
    pctNeaps->setRates(rates, DiamondGraphs::SlotScaleTop(current_));
}

void frmEditDiamond::ClearGraphs()
{
    pctStreamRate->clearDay();
    pctSprings->clearRates();
    pctNeaps->clearRates();
}

void frmEditDiamond::lstPorts_Click(int row)
{
    if (row < 0)
        return;
    // Entry r is port r + 1, as Form_Load numbered it. For example, row 2 with entry "3:Name"
    // writes 3 and looks up NAME.
    txtRefPort->setText(QString::number(row + 1));
    const QString entry = lstPorts->item(row)->text();
    // The text after the first colon, trimmed and upper-cased, is the lookup key.
    const QString name = entry.mid(entry.indexOf(QLatin1Char(':')) + 1).trimmed().toUpper();
    const std::optional<CMQuorvel1::PortRanges> r = CMQuorvel1::StandardPortRanges(name);
    // An unknown port puts 0 in both range boxes, which RecordFromFields refuses, so the record
    // cannot be saved until ranges are typed in.
    txtSprange->setText(GeneralNumber(r ? r->springM : 0.0f));
    txtNpRange->setText(GeneralNumber(r ? r->neapM : 0.0f));
}

std::optional<Diamond> frmEditDiamond::RecordFromFields()
{
    Diamond d;
    // Checks run in order: position, then the two ranges, then DiamondProblem. The first failure
    // is shown and nothing is written.
    const CMQuorvel1::ParsedCoordinate lat = CMQuorvel1::ParseLatitude(txtLat->text());
    const CMQuorvel1::ParsedCoordinate lon = CMQuorvel1::ParseLongitude(txtLon->text());
    if (!lat.ok() || !lon.ok()) {
        // When both coordinates fail, only the latitude's reason is shown.
        Platform::MsgBox((lat.ok() ? lon.reason : lat.reason) + QStringLiteral(". Nothing saved"));
        return std::nullopt;
    }
    d.lat = *lat.value;
    d.Lon = *lon.value;
    for (int k = 1; k <= 13; ++k) {
        // Box k - 1 goes to slot k; slot 0 is not set from any box.
        d.Direction(k) = LeadingValue(Dir[k - 1]->text());
        d.SpringRate(k) = LeadingValue(spRate[k - 1]->text());
        d.NeapRate(k) = LeadingValue(txtNprate[k - 1]->text());
    }
    d.Sprange = LeadingValue(txtSprange->text());
    d.Nprange = LeadingValue(txtNpRange->text());
    // A range of exactly 0 in either box stops the save.
    if (d.Sprange == 0.0f || d.Nprange == 0.0f) {
        Platform::MsgBox(QStringLiteral("Refport spring or Neap range not set. Nothing saved"));
        return std::nullopt;
    }
    d.chartNumber = LeadingValue(txtChart->text());
    d.DiaRef = LeadingValue(txtId->text());
    d.RefPort = LeadingValue(txtRefPort->text());
    if (const std::optional<QString> why = DiamondProblem(d)) {
        Platform::MsgBox(QStringLiteral("The diamond cannot be used: ") + *why + QStringLiteral(". Nothing saved"));
        return std::nullopt;
    }
    return d;
}

bool frmEditDiamond::RequireDiamondFile()
{
    // Only a path ending in l25 passes. After a tab file is chosen, currentFile_ names that file,
    // so Add, Change, Delete and the CSV export are refused.
    if (!currentFile_.isEmpty() && DiamondEditing::HasSuffix(currentFile_, QStringLiteral("l25")))
        return true;
    Platform::MsgBox(QStringLiteral("Open a tidal diamond file (.l25) with File > Open l25 File first."));
    return false;
}

void frmEditDiamond::cmdAmend_Click()
{
    if (!RequireDiamondFile())
        return;
    // Both the list's current row and selectedRecord_ must mark a record. A re-list sets
    // selectedRecord_ to 0, so Change refuses until an entry is clicked again.
    const int target = List1->currentRow() >= 0 && selectedRecord_ > 0 ? selectedRecord_ : 0;
    if (target == 0) {
        Platform::MsgBox(QStringLiteral("Change Entry Error\r\nNo entry is selected."));
        return;
    }
    const std::optional<Diamond> d = RecordFromFields();
    if (!d)
        return;
    // The record is written at its 1-based number target, the same number the list entry was
    // loaded from.
    if (const std::optional<QString> why = DiamondCodec::WriteRecord(currentFile_.trimmed(), target, *d)) {
        Platform::MsgBox(QStringLiteral("Change Entry Error\r\n") + *why);
        return;
    }
    current_ = *d;
    // The entry shows what the record now holds; it stays selected.
    if (QListWidgetItem* item = List1->item(target - 1))
        item->setText(DiamondEditing::ListEntry(*d));
}

void frmEditDiamond::cmdAdd_Click()
{
    if (!RequireDiamondFile())
        return;
    const std::optional<Diamond> d = RecordFromFields();
    if (!d)
        return;
    const DiamondCodec::FileContents file = DiamondCodec::ReadFile(currentFile_.trimmed());
    std::optional<QString> why;
    // A read error counts only when the file exists. For a missing file the add goes ahead and
    // writes record number size + 1.
    if (!file.ok() && QFileInfo::exists(currentFile_.trimmed()))
        why = file.error;
    else if (file.trailingBytes > 0)
        why = QStringLiteral("the file ends in %1 bytes that are no whole record").arg(file.trailingBytes);
    else
        why = DiamondCodec::WriteRecord(currentFile_.trimmed(), file.diamonds.size() + 1, *d);
    if (why) {
        Platform::MsgBox(QStringLiteral("An error occurred when trying to add an entry \r\n") + *why);
        return;
    }
    // Re-listing shows the new entry and resets selectedRecord_ to 0.
    OpenDiamonds(currentFile_);
}

void frmEditDiamond::cmdDelete_Click()
{
    if (!RequireDiamondFile())
        return;
    if (selectedRecord_ < 1)
        return;  // nothing selected: nothing to delete, the file stays as it is
    DiamondCodec::FileContents file = DiamondCodec::ReadFile(currentFile_.trimmed());
    std::optional<QString> why;
    if (!file.ok())
        why = file.error;
    else if (file.trailingBytes > 0)
        why = QStringLiteral("the file ends in %1 bytes that are no whole record").arg(file.trailingBytes);
    else if (selectedRecord_ > file.diamonds.size())
        why = QStringLiteral("record %1 is not in the file").arg(selectedRecord_);
    if (!why) {
        // Record n sits at index n - 1. The remaining list is written back whole, so each later
        // record moves up one place.
        file.diamonds.removeAt(selectedRecord_ - 1);
        why = DiamondCodec::WriteFile(currentFile_.trimmed(), file.diamonds);
    }
    if (why) {
        Platform::MsgBox(QStringLiteral("Delete DiamondsError ") + *why);
        return;
    }
    // The re-list clears the selection, since the rows after the deleted one have shifted.
    OpenDiamonds(currentFile_);
}

std::optional<QString> frmEditDiamond::OutputName()
{
    const QString name = txtAreaName->text();
    // One name serves both the CSV export and the tab import's .l25 output. If BareFileNameProblem
    // finds a problem, its reason is shown and nothing is written.
    if (const std::optional<QString> why = Platform::BareFileNameProblem(name)) {
        Platform::MsgBox(QStringLiteral("Output File Name: ") + *why + QStringLiteral(". Nothing written."));
        return std::nullopt;
    }
    return name;
}

void frmEditDiamond::cmdDiamondsToCSV_Click()
{
    // An empty path gets its own message before the suffix check.
    if (currentFile_.isEmpty()) {
        Platform::MsgBox(QStringLiteral("Select a file"));
        return;
    }
    if (!RequireDiamondFile())
        return;
    const std::optional<QString> name = OutputName();
    if (!name)
        return;
    const DiamondCodec::FileContents file = DiamondCodec::ReadFile(currentFile_.trimmed());
    if (!file.ok()) {
        Platform::MsgBox(QStringLiteral("LoadAreaDiamondsError ") + file.error);
        return;
    }
    const DiamondEditing::CsvExport csv = DiamondEditing::DiamondsCsv(file.diamonds);
    // Diamonds named in notFound are reported, but the export still writes the CSV text it
    // produced.
    if (!csv.notFound.isEmpty())
        Platform::MsgBox(csv.notFound.join(QStringLiteral("\r\n")));
    const QString folder = CsvFolder(settings_);
    // The CSV folder is made if it is missing.
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(*name + QStringLiteral(".csv"));
    if (const auto failed = Platform::SaveWholeFile(path, csv.text)) {
        Platform::MsgBox(QStringLiteral("The diamonds could not be exported: %1").arg(*failed));
        return;
    }
    Platform::MsgBox(QStringLiteral("Exported to \r\n") + QDir::toNativeSeparators(path));
}

void frmEditDiamond::chooseTabFile()
{
    // The import folder is made first, so the dialog can open in it.
    QDir().mkpath(ImportFolder(settings_));
    Platform::FileDialogRequest r;
    r.kind = Platform::FileDialogRequest::Kind::Open;
    r.caption = QStringLiteral("Open Tab File");
    r.folder = ImportFolder(settings_);
    r.filter = QStringLiteral("Tidal Stream tab File (*.tab)");
    const std::optional<QString> chosen = Platform::FileDialog(r);
    if (!chosen || chosen->trimmed().isEmpty())
        return;
    // The list still shows the entries of the previous .l25 file, although currentFile_ now names
    // the tab file.
    currentFile_ = DiamondEditing::WithSuffix(Records::TrimNull(*chosen).trimmed(), QStringLiteral("tab"));
}

void frmEditDiamond::mnuReadTabFile_Click() { chooseTabFile(); }

void frmEditDiamond::cmdTabFileOpen_Click()
{
    chooseTabFile();
    // Extract is enabled only when the path has the tab suffix. After a cancelled dialog the
    // earlier path is kept and decides instead.
    cmdExtract->setEnabled(DiamondEditing::HasSuffix(currentFile_, QStringLiteral("tab")));
}

void frmEditDiamond::chooseSeaArea(int option)
{
    const SeaAreaRow& row = kSeaAreas[option];
    if (!row.areaName)
        return;
    txtAreaName->setText(QString::fromLatin1(row.areaName));
    txtLLon->setText(QString::fromLatin1(row.leftLon));
    txtULat->setText(QString::fromLatin1(row.upperLat));
    txtRLon->setText(QString::fromLatin1(row.rightLon));
    txtLLat->setText(QString::fromLatin1(row.lowerLat));
}

void frmEditDiamond::cmdExtract_Click()
{
    // Only a tab file is imported, so a diamond file is never read as one.
    if (!DiamondEditing::HasSuffix(currentFile_, QStringLiteral("tab"))) {
        Platform::MsgBox(QStringLiteral("Open a tab file (.tab) with Open Tab File first."));
        return;
    }
    const std::optional<QString> name = OutputName();
    if (!name)
        return;
    // The bounds are read from the boxes as they stand, whether a sea area set them or they were
    // typed.
    DiamondImport::SeaArea area;
    area.lowerLat = LeadingValue(txtLLat->text());
    area.upperLat = LeadingValue(txtULat->text());
    area.leftLon = LeadingValue(txtLLon->text());
    area.rightLon = LeadingValue(txtRLon->text());
    // If the import folder cannot be made, the import stops before any output is attempted.
    if (!QDir().mkpath(ImportFolder(settings_))) {
        Platform::MsgBox(QStringLiteral("The folder %1 could not be made. Nothing written.")
                             .arg(QDir::toNativeSeparators(ImportFolder(settings_))));
        return;
    }
    // The output goes into the import folder under the chosen name, so the name Scotland gives
    // Scotland.l25.
    const QString output = QDir(ImportFolder(settings_)).filePath(*name + QStringLiteral(".l25"));
    const DiamondImport::ImportResult r = DiamondImport::ImportTabFile(currentFile_, area, output);
    if (!r.ok()) {
        Platform::MsgBox(QStringLiteral("The tab file could not be imported: ") + r.error + QStringLiteral(". Nothing written."));
        return;
    }
    QString text = QStringLiteral("%1 diamonds written to \r\n%2\r\n%3 lines skipped")
                       .arg(r.diamonds.size())
                       .arg(QDir::toNativeSeparators(output))
                       .arg(r.skipped.size());
    // At most ten skipped lines are listed, followed by "..." when there are more. For example, 14
    // skipped lines show the first 10 and then the ellipsis.
    constexpr int kShown = 10;
    for (int i = 0; i < r.skipped.size() && i < kShown; ++i)
        text += QStringLiteral("\r\n") + r.skipped[i];
    if (r.skipped.size() > kShown)
        text += QStringLiteral("\r\n...");
    Platform::MsgBox(text);
}
