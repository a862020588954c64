/*
 * A dialog for editing a hazard area: a list of named positions held in points_. The list comes
 * from the chart's current polygon, a .haz file in the configured waypoint folder, or a text
 * import, and is edited through the name and position boxes. The red reminder label's visibility
 * is the only record of unsaved changes. Every edit shows it, and a load or a successful write
 * hides it. Opening a file, clicking a file and importing all call offerToSaveEdits first.
 * refreshPointList rebuilds List1 from points_ after each change, so list rows index points_
 * directly. Set Hazard Area copies points_ into the shared WaypointsState, announces it and closes
 * the dialog.
 */
#include "waypoints/ui/frm_hazard_edit.h"

#include "core/position_text.h"
#include "core/settings_state.h"
#include "exchange/waypoints_state.h"
#include "exchange/ui/point_file_dialogs.h"
#include "platform/messages.h"
#include "platform/text_editor.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/printing.h"
#include "platform/ui/window_fit.h"
#include "waypoints/ui/waypoint_widgets.h"

#include <QAction>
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
#include <QVBoxLayout>

namespace {

// Ends each line that copyAll puts on the clipboard, the last one included.
const QString kCrLf = QStringLiteral("\r\n");

// "41.30.00N,070.45.00W", after "H1: " when the point has a name.
QString ListLine(const HazardPoint& p)
{
    // Positions are narrowed to float for the shared formatters; the list, the clipboard and
    // printing all use this same line.
    const QString position = CMQuorvel1::LatitudeToText(static_cast<float>(p.Pos.lat)) + QLatin1Char(',') +
                             CMQuorvel1::LongitudeToText(static_cast<float>(p.Pos.lon));
    return p.Name.isEmpty() ? position : p.Name + QStringLiteral(": ") + position;
}

// Builds a warning with the program's title for the entry checks in readBoxes.
Platform::MessageRequest Exclaim(const QString& text)
{
    Platform::MessageRequest r;
    r.text = text;
    r.title = QStringLiteral("Quorvel");
    r.icon = Platform::MsgIcon::Warning;
    return r;
}

}  // namespace

frmHazardEdit::frmHazardEdit(WaypointsState& waypoints, SettingsState& settings, QWidget* parent)
    : QDialog(parent), waypoints_(waypoints), settings_(settings)
{
    setObjectName(QStringLiteral("frmHazardEdit"));
    setWindowTitle(QStringLiteral("Hazard Area Edit"));
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    outer->setMenuBar(bar);
    // Gives each action an object name so action() can find it; a null run leaves the action
    // unconnected.
    auto item = [this](QMenu* menu, const char* name, const QString& caption, std::function<void()> run) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        if (run)
            connect(a, &QAction::triggered, this, std::move(run));
        return a;
    };
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    item(file, "mnuFileOpen", QStringLiteral("Open File"), [this] { openHazardFile(); });
    item(file, "mnuSaveAs", QStringLiteral("Save as "), [this] { saveAs(); });
    file->addSeparator();
    item(file, "mnuExport1", QStringLiteral("Export To Text as Coordinates"), [this] { exportText(false); });
    item(file, "mnuExportAsDecimal", QStringLiteral("Export To Text as Decimal"), [this] { exportText(true); });
    file->addSeparator();
    item(file, "mnuImport", QStringLiteral("Import from Text"), [this] { importText(); });
    file->addSeparator();
    // The menu prints with 7 blank lines before the list, the Print button with 6.
    item(file, "mnuPrint", QStringLiteral("Print"), [this] { print(7); });
    file->addSeparator();
    item(file, "mnuExit", QStringLiteral("Exit"), [this] { reject(); });
    QMenu* edit = bar->addMenu(QStringLiteral("Edit"));
    item(edit, "mnuEditSelected", QStringLiteral("Edit Selected"), [this] { showSelected(); });
    edit->addSeparator();
    item(edit, "mnuCopy", QStringLiteral("Copy Selected"), [this] { copySelected(); });
    item(edit, "mnuCopyAll", QStringLiteral("Copy All"), [this] { copyAll(); });

    auto* top = new QHBoxLayout;
    outer->addLayout(top, 1);
    auto* files = new QGroupBox(QStringLiteral("Existing Files in Waypoint Folder"), this);
    auto* filesLayout = new QVBoxLayout(files);
    File1 = new QListWidget(files);
    File1->setObjectName(QStringLiteral("File1"));
    filesLayout->addWidget(File1, 1);
    filesLayout->addWidget(new QLabel(QStringLiteral("Click on a file name to open waypoints"), files));
    top->addWidget(files);

    auto* right = new QVBoxLayout;
    top->addLayout(right, 2);
    // CurrentFileRow creates the file-name and point-count labels and returns them through the two
    // pointers.
    right->addLayout(WaypointWidgets::CurrentFileRow(this, &lblFileName, &lblNumPoints));
    auto* pointsFrame = new QGroupBox(QStringLiteral("Points in File (Single click select, Double Click to Edit)"), this);
    auto* pointsLayout = new QVBoxLayout(pointsFrame);
    List1 = new QListWidget(pointsFrame);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    pointsLayout->addWidget(List1);
    right->addWidget(pointsFrame, 1);

    auto* details = new QGroupBox(QStringLiteral("Waypoint Details"), this);
    auto* grid = new QGridLayout(details);
    // Builds a labelled line edit in the given grid row, with an "X" button beside it that clears
    // it.
    auto box = [this, details, grid](int row, const QString& label, const char* name, const char* clearName) {
        grid->addWidget(new QLabel(label, details), row, 0);
        auto* e = new QLineEdit(details);
        e->setObjectName(QString::fromLatin1(name));
        grid->addWidget(e, row, 1);
        QPushButton* clear = WaypointWidgets::Button(details, clearName, QStringLiteral("X"));
        clear->setToolTip(QStringLiteral("Clear"));
        connect(clear, &QPushButton::clicked, e, &QLineEdit::clear);
        grid->addWidget(clear, row, 2);
        return e;
    };
    txtWayName = box(0, QStringLiteral("Name"), "txtWayName", "cmdClearName");
    txtLat = box(1, QStringLiteral("Latitude"), "txtLat", "cmdClearLat");
    txtLong = box(2, QStringLiteral("Longitude"), "txtLong", "cmdClearLon");
    WaypointWidgets::AttachLatitudeFilter(txtLat);
    WaypointWidgets::AttachLongitudeFilter(txtLong);
    cmdChangeSelected = WaypointWidgets::Button(details, "cmdChangeSelected", QStringLiteral("Change Selected Point"));
    cmdAdd = WaypointWidgets::Button(details, "cmdAdd", QStringLiteral("Add Waypoint"));
    cmdDelete = WaypointWidgets::Button(details, "cmdDelete", QStringLiteral("Delete Selected Point"));
    grid->addWidget(cmdChangeSelected, 3, 0, 1, 3);
    grid->addWidget(cmdAdd, 4, 0, 1, 3);
    grid->addWidget(cmdDelete, 5, 0, 1, 3);
    right->addWidget(details);

    lblChangesMade = new QLabel(QStringLiteral("Changes Must Be Saved Use File Save As"), this);
    lblChangesMade->setObjectName(QStringLiteral("lblChangesMade"));
    lblChangesMade->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    outer->addWidget(lblChangesMade);
    // The reminder comes after the first edit; the entry boxes stay put.
    Platform::KeepRoomWhenHidden(*lblChangesMade);

    auto* buttons = new QHBoxLayout;
    cmdOpenWayFile = WaypointWidgets::Button(this, "cmdOpenWayFile", QStringLiteral("Open"));
    cmdOpenWayFile->setToolTip(QStringLiteral("Open Existing or Create New Waypoint File"));
    cmdDeleteSelected = WaypointWidgets::Button(this, "cmdDeleteSelected", QStringLiteral("Delete"));
    cmdDeleteSelected->setToolTip(QStringLiteral("Delete selected waypoint"));
    cmdPrint = WaypointWidgets::Button(this, "cmdPrint", QStringLiteral("Print"));
    cmdPrint->setToolTip(QStringLiteral("Print destination file"));
    cmdCopy = WaypointWidgets::Button(this, "cmdCopy", QStringLiteral("Copy"));
    cmdCopy->setToolTip(QStringLiteral("Copy new waypoints as text to clipboard"));
    cmdSet = WaypointWidgets::Button(this, "cmdSet", QStringLiteral("Set Hazard Area"));
    cmdCancel = WaypointWidgets::Button(this, "cmdCancel", QStringLiteral("Exit"));
    for (QPushButton* b : {cmdOpenWayFile, cmdDeleteSelected, cmdPrint, cmdCopy})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(cmdSet);
    buttons->addWidget(cmdCancel);
    outer->addLayout(buttons);

    connect(File1, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { fileClicked(i->text()); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { showSelected(); });
    connect(List1, &QListWidget::currentRowChanged, this, [this] {
        // The arrow keys move the selection and show the point.
        if (List1->hasFocus())
            showSelected();
    });
    connect(cmdAdd, &QPushButton::clicked, this, &frmHazardEdit::addPoint);
    connect(cmdChangeSelected, &QPushButton::clicked, this, &frmHazardEdit::changeSelected);
    connect(cmdDelete, &QPushButton::clicked, this, &frmHazardEdit::deleteSelected);
    // Both delete controls go through the same confirmation in deleteSelected.
    connect(cmdDeleteSelected, &QPushButton::clicked, this, &frmHazardEdit::deleteSelected);
    connect(cmdSet, &QPushButton::clicked, this, &frmHazardEdit::setHazardArea);
    connect(cmdOpenWayFile, &QPushButton::clicked, this, &frmHazardEdit::openHazardFile);
    connect(cmdPrint, &QPushButton::clicked, this, [this] { print(6); });
    connect(cmdCopy, &QPushButton::clicked, this, &frmHazardEdit::copyAll);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    resize(760, 520);
    WaypointWidgets::CentreOnScreen(this);
    fillFileList();
    // The area set on the chart, when it has two points or more.
    if (waypoints_.HazardPolygon.size() > 1) {
        // This is the dialog's own list; the chart keeps its polygon until setHazardArea copies
        // the list back.
        points_ = waypoints_.HazardPolygon;
        for (const HazardPoint& p : std::as_const(points_))
            List1->addItem(ListLine(p));
    }
    lblFileName->clear();
    // Starts with no pending changes; KeepRoomWhenHidden keeps the layout from shifting when the
    // label appears.
    markChanged(false);
}

// Finds a menu action by the object name the item lambda gave it, e.g. "mnuPrint"; unknown names
// give null.
QAction* frmHazardEdit::action(const QString& name) const { return findChild<QAction*>(name); }

// isHidden reflects only the explicit show and hide calls, so this is right even before the dialog
// is on screen, where isVisible would be false.
bool frmHazardEdit::changesPending() const { return !lblChangesMade->isHidden(); }

void frmHazardEdit::markChanged(bool changed) { lblChangesMade->setVisible(changed); }

void frmHazardEdit::fillFileList()
{
    File1->clear();
    // An empty or missing folder setting leaves the file list empty.
    QDir dir(settings_.Config.WaypointFolder.trimmed());
    if (dir.path().isEmpty() || !dir.exists())
        return;
    File1->addItems(dir.entryList({QStringLiteral("*.haz")}, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void frmHazardEdit::refreshPointList()
{
    List1->clear();
    for (const HazardPoint& p : std::as_const(points_))
        List1->addItem(ListLine(p));
    // Clearing the selection means change and delete need a fresh pick; the entry boxes keep their
    // text.
    List1->setCurrentRow(-1);
    lblNumPoints->setText(QStringLiteral("%1 Waypoints").arg(points_.size()));
}

void frmHazardEdit::readFile(const QString& path)
{
    const HazardFile::ReadResult r = HazardFile::ReadHazardFile(path);
    // points_ takes whatever the read returned; a failure and a count of left-out points each get
    // their own message.
    points_ = r.points;
    if (r.failure != HazardFile::ReadResult::Failure::None)
        Platform::MsgBox(HazardFile::FailureText(r.failure));
    if (r.leftOut > 0)
        Platform::MsgBox(HazardFile::LeftOutText(r.leftOut));
}

// Returns false only when the user wants to save but cancels the dialog or the write fails.
// Answering No returns true, and the caller then replaces the edits.
bool frmHazardEdit::offerToSaveEdits()
{
    if (!changesPending())
        return true;
    Platform::MessageRequest ask;
    ask.text = QStringLiteral("Changes have been made, do you wish to Save");
    ask.title = QStringLiteral("Quorvel");
    ask.buttons = Platform::MsgButtons::YesNo;
    if (Platform::MsgBox(ask) != Platform::MsgResult::Yes)
        return true;
    Platform::FileDialogRequest request;
    request.kind = Platform::FileDialogRequest::Kind::Save;
    request.folder = settings_.Config.WaypointFolder.trimmed();
    request.filter = QStringLiteral("GPX file (*.haz)");
    // writeTo asks about overwriting itself, against the path it actually writes.
    request.confirmOverwrite = false;
    const std::optional<QString> chosen = Platform::FileDialog(request);
    if (!chosen || QFileInfo(*chosen).fileName().trimmed().isEmpty())
        return false;
    return writeTo(*chosen);
}

void frmHazardEdit::openHazardFile()
{
    if (!offerToSaveEdits())
        return;
    Platform::FileDialogRequest request;
    request.kind = Platform::FileDialogRequest::Kind::Open;
    request.caption = QStringLiteral("Open Existing or Create New Waypoint File");
    request.folder = settings_.Config.WaypointFolder.trimmed();
    request.filter = QStringLiteral("GPX file (*.haz)");
    // A name that does not exist yet is accepted, and the else branch below creates it as an empty
    // area.
    request.acceptNewName = true;
    const std::optional<QString> chosen = Platform::FileDialog(request);
    if (!chosen || chosen->isEmpty())
        return;
    const QFileInfo info(*chosen);
    if (info.isFile()) {
        // Only an existing file becomes the configured hazard file.
        settings_.Config.HazardFile = info.absoluteFilePath();
        readFile(info.absoluteFilePath());
    } else {
        // A new name: the empty area under exactly that name.
        if (const std::optional<QString> why = HazardFile::WriteHazardFile(info.absoluteFilePath(), {}))
            Platform::MsgBox(QStringLiteral("The file could not be made: ") + *why);
        // The list is emptied whether or not the empty file could be written.
        points_.clear();
    }
    refreshPointList();
    markChanged(false);  // the list is the file's now
    lblFileName->setText(info.fileName());
    fillFileList();
}

void frmHazardEdit::fileClicked(const QString& name)
{
    if (!offerToSaveEdits())
        return;
    // The name up to its first dot gets ".haz", e.g. "Solent.haz" opens "Solent.haz" in the
    // waypoint folder. A name without a dot, or starting with one, is refused before anything is
    // read.
    const qsizetype point = name.indexOf(QLatin1Char('.'));
    if (point <= 0) {
        Platform::MsgBox(QStringLiteral("Problem with the filename, no changes made"));
        return;
    }
    const QString path = QDir(settings_.Config.WaypointFolder.trimmed()).filePath(name.left(point) + QStringLiteral(".haz"));
    // readFile shows its own messages; the list then shows whatever points it left in points_.
    readFile(path);
    lblFileName->setText(QFileInfo(path).fileName());
    refreshPointList();
    markChanged(false);
}

bool frmHazardEdit::writeTo(const QString& chosenPath)
{
    const HazardFile::Target target = HazardFile::HazardTarget(chosenPath);
    if (target.problem) {
        Platform::MsgBox(*target.problem);
        return false;
    }
    // The overwrite question uses the path HazardTarget returned, since that is the file that gets
    // written.
    if (QFileInfo::exists(target.path)) {
        Platform::MessageRequest ask;
        ask.text = QStringLiteral("File exist - Overwrite?");
        ask.title = QStringLiteral("Quorvel");
        ask.buttons = Platform::MsgButtons::YesNo;
        ask.icon = Platform::MsgIcon::Question;
        if (Platform::MsgBox(ask) != Platform::MsgResult::Yes)
            return false;
    }
    // When the write fails, the reminder stays and the caller gets false.
    if (const std::optional<QString> why = HazardFile::WriteHazardFile(target.path, points_)) {
        Platform::MsgBox(QStringLiteral("Changes not saved: ") + *why);
        return false;
    }
    markChanged(false);
    fillFileList();
    return true;
}

void frmHazardEdit::saveAs()
{
    Platform::FileDialogRequest request;
    request.kind = Platform::FileDialogRequest::Kind::Save;
    request.folder = settings_.Config.WaypointFolder.trimmed();
    request.filter = QStringLiteral("GPX file (*.haz);;Text  Files (*.txt)");
    request.confirmOverwrite = false;
    const std::optional<QString> chosen = Platform::FileDialog(request);
    // A chosen path whose file name is blank writes nothing.
    if (!chosen || QFileInfo(*chosen).fileName().trimmed().isEmpty())
        return;
    writeTo(*chosen);
}

void frmHazardEdit::showSelected()
{
    const int k = List1->currentRow();
    // List rows mirror points_, so the current row indexes it directly; with no selection nothing
    // changes.
    if (k < 0 || k >= points_.size())
        return;
    txtWayName->setText(points_[k].Name);
    txtLat->setText(CMQuorvel1::LatitudeToText(static_cast<float>(points_[k].Pos.lat)));
    txtLong->setText(CMQuorvel1::LongitudeToText(static_cast<float>(points_[k].Pos.lon)));
}

std::optional<HazardPoint> frmHazardEdit::readBoxes()
{
    // The checks go in order: an empty latitude and an unreadable one give the same message, and
    // the longitude is checked only after the latitude passes.
    const QString lat = txtLat->text().trimmed();
    const QString lon = txtLong->text().trimmed();
    if (lat.isEmpty()) {
        Platform::MsgBox(Exclaim(QStringLiteral("Check Latitude entry")));
        return std::nullopt;
    }
    const CMQuorvel1::ParsedCoordinate la = CMQuorvel1::ParseLatitude(lat);
    if (!la.ok()) {
        Platform::MsgBox(Exclaim(QStringLiteral("Check Latitude entry")));
        return std::nullopt;
    }
    if (lon.isEmpty()) {
        Platform::MsgBox(Exclaim(QStringLiteral("Check Longitude entry")));
        return std::nullopt;
    }
    const CMQuorvel1::ParsedCoordinate lo = CMQuorvel1::ParseLongitude(lon);
    if (!lo.ok()) {
        Platform::MsgBox(Exclaim(QStringLiteral("Check Longitude entry")));
        return std::nullopt;
    }
    // The name may be empty; ListLine then shows the position alone.
    return HazardPoint{{*la.value, *lo.value}, txtWayName->text().trimmed()};
}

void frmHazardEdit::addPoint()
{
    const std::optional<HazardPoint> p = readBoxes();
    if (!p)
        return;
    points_.append(*p);
    refreshPointList();
    markChanged(true);
}

void frmHazardEdit::changeSelected()
{
    const int k = List1->currentRow();
    if (k < 0 || k >= points_.size()) {
        Platform::MsgBox(QStringLiteral("Select the waypoint to change"));
        return;
    }
    const std::optional<HazardPoint> p = readBoxes();
    if (!p)
        return;
    // The point is replaced in place, so the order of the area's points stays as it was.
    points_[k] = *p;
    refreshPointList();
    markChanged(true);
}

void frmHazardEdit::deleteSelected()
{
    // The question comes before the selection check, so a Yes with nothing selected changes
    // nothing.
    Platform::MessageRequest ask;
    ask.text = QStringLiteral("Are you sure you want to delete the selected point");
    ask.title = QStringLiteral("Waypoint Manager");
    ask.buttons = Platform::MsgButtons::YesNo;
    if (Platform::MsgBox(ask) != Platform::MsgResult::Yes)
        return;
    const int k = List1->currentRow();
    if (k < 0 || k >= points_.size())
        return;
    points_.removeAt(k);
    refreshPointList();
    markChanged(true);
}

void frmHazardEdit::setHazardArea()
{
    // Any number of points is copied here, even fewer than the two the constructor needs to load
    // an area.
    waypoints_.HazardPolygon = points_;
    waypoints_.Announce();
    accept();
}

void frmHazardEdit::copyAll()
{
    QString text;
    for (const HazardPoint& p : std::as_const(points_))
        text += ListLine(p) + kCrLf;
    if (const std::optional<QString> why = Platform::CopyTextToClipboard(text))
        Platform::MsgBox(*why);
}

void frmHazardEdit::copySelected()
{
    const int k = List1->currentRow();
    if (k < 0 || k >= points_.size())
        return;
    // With no selection nothing is copied and no message is shown.
    if (const std::optional<QString> why = Platform::CopyTextToClipboard(ListLine(points_[k])))
        Platform::MsgBox(*why);
}

namespace {
const QString kTextFilter = QStringLiteral("Text file (*.txt);;Text  Files (*.txt)");
}

void frmHazardEdit::exportText(bool decimal)
{
    const std::optional<QString> target = PointFileDialogs::ChooseFile(
        {true, QStringLiteral("Export to Text"), kTextFilter, QStringLiteral(".txt"),
         settings_.Config.WaypointFolder.trimmed(), {}});
    if (!target || !PointFileDialogs::MayOverwrite(*target))
        return;
    // A failed export shows why and skips opening the editor.
    if (const std::optional<QString> failed = HazardFile::WriteExport(*target, points_, decimal)) {
        PointFileDialogs::ShowNothingSaved(*failed);
        return;
    }
    if (!Platform::OpenInTextEditor(*target))
        Platform::MsgBox(QStringLiteral("The text editor could not be started to show\n") + *target);
}

void frmHazardEdit::importText()
{
    if (!offerToSaveEdits())
        return;
    const std::optional<QString> source = PointFileDialogs::ChooseFile(
        {false, QStringLiteral("Import from Text"), kTextFilter, QStringLiteral(".txt"),
         settings_.Config.WaypointFolder.trimmed(), {}});
    if (!source)
        return;
    // Only an existing file is imported; the open dialog may return a typed name.
    if (!QFileInfo(*source).isFile()) {
        Platform::MsgBox(QStringLiteral("File does not exist"), Platform::MsgButtons::Ok, Platform::kTitle,
                         Platform::MsgIcon::Warning);
        return;
    }
    const HazardFile::Import read = HazardFile::ReadImport(*source);
    if (!read.ok()) {
        // The list stays as it was.
        if (Platform::MsgBox(QStringLiteral("The file did not import correctly\r\n") +
                                 (read.error ? *read.error : read.problem) +
                                 QStringLiteral("\r\nWould you like to view it in Notepad and correct the errors? "),
                             Platform::MsgButtons::YesNo, Platform::kTitle,
                             Platform::MsgIcon::Question) == Platform::MsgResult::Yes)
            Platform::OpenInTextEditor(*source);
        return;
    }
    // The import replaces the whole list, so it comes only after offerToSaveEdits.
    points_ = read.points;
    refreshPointList();
    markChanged(true);  // imported points are not in a hazard file yet
}

void frmHazardEdit::print(int blankLines)
{
    QStringList lines;
    for (const HazardPoint& p : std::as_const(points_))
        lines << ListLine(p);
    Platform::PrintListOptions options;
    options.blankLinesBefore = blankLines;
    // One blank line follows each point on the printout.
    options.blankLinesAfterEach = 1;
    if (const std::optional<QString> why = Platform::PrintLines(lines, options))
        Platform::MsgBox(QStringLiteral("The points could not be printed: ") + *why);
}
