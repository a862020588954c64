/*
 * Runs the Waypoint Edit dialog: one waypoint file shown as a list and edited point by point, with
 * each change written to the file at once. build lays out the menus, the folder's file list, the
 * point list backed by a WaypointListModel and the detail boxes; Form_Load then opens the current
 * file named in the Config. Add, Change, Edit Selected and Delete each build a new point vector
 * from the model and pass it to save. save writes wayFilePath_ first and only then gives the
 * vector to the model, so the list matches the disk. Import changes the list only in memory and
 * sets changesPending_, which askToSaveChanges turns into a Save as offer.
 */
#include "waypoints/ui/frm_way_edit.h"

#include "core/settings_state.h"
#include "exchange/gpx_lines.h"
#include "exchange/ui/point_file_dialogs.h"
#include "platform/messages.h"
#include "platform/text_editor.h"
#include "platform/ui/printing.h"
#include "waypoints/ui/frm_single_way_point.h"
#include "waypoints/ui/waypoint_widgets.h"
#include "waypoints/waypoint_files.h"
#include "waypoints/waypoint_list.h"
#include "waypoints/waypoint_list_model.h"
#include "waypoints/waypoint_text_file.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Makes a tool button with an object name, text and tooltip; an empty tip sets no tooltip text.
QToolButton* pictureButton(QWidget* parent, const char* name, const QString& text, const QString& tip)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(tip);
    return b;
}

QLineEdit* field(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// Adds a menu item with an object name and returns its action, so the caller can connect
// triggered.
QAction* menuAction(QMenu* menu, const char* name, const QString& text)
{
    QAction* a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// Clears the clipboard, then puts the text on it as plain text; every copy command goes through
// here.
void setClipboard(const QString& text)
{
    QClipboard* c = QGuiApplication::clipboard();
    c->clear();
    c->setText(text);
}

}  // namespace

// build must run before Form_Load, which uses the model, labels and file list that build creates.
frmWayEdit::frmWayEdit(const SettingsState& settings, QWidget* parent) : QDialog(parent), settings_(settings)
{
    setObjectName(QStringLiteral("frmWayEdit"));
    setWindowTitle(QStringLiteral("Waypoint Edit"));
    build();
    Form_Load();
}

void frmWayEdit::build()
{
    // The model uses the Editor line style, the same style CopyListLines uses for the clipboard
    // text.
    model_ = new WaypointListModel(WaypointList::LineStyle::Editor, this);
    auto* top = new QVBoxLayout(this);

    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    connect(menuAction(file, "mnuFileOpen", QStringLiteral("Open File")), &QAction::triggered, this,
            &frmWayEdit::OpenWaypointFile);
    connect(menuAction(file, "mnuSaveAs", QStringLiteral("Save as ")), &QAction::triggered, this,
            &frmWayEdit::mnuSaveAs_Click);
    file->addSeparator();
    connect(menuAction(file, "mnuExport1", QStringLiteral("Export To Text as Coordinates")), &QAction::triggered,
            this, &frmWayEdit::mnuExport1_Click);
    connect(menuAction(file, "mnuExportAsDecimal", QStringLiteral("Export To Text as Decimal")), &QAction::triggered,
            this, &frmWayEdit::mnuExportAsDecimal_Click);
    file->addSeparator();
    connect(menuAction(file, "mnuImport", QStringLiteral("Import from Text")), &QAction::triggered, this,
            &frmWayEdit::mnuImport_Click);
    file->addSeparator();
    connect(menuAction(file, "mnuPrint", QStringLiteral("Print")), &QAction::triggered, this,
            &frmWayEdit::mnuPrint_Click);
    file->addSeparator();
    connect(menuAction(file, "mnuExit", QStringLiteral("Exit")), &QAction::triggered, this, &QDialog::accept);
    QMenu* edit = bar->addMenu(QStringLiteral("Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    connect(menuAction(edit, "mnuEditSelected", QStringLiteral("Edit Selected")), &QAction::triggered, this,
            &frmWayEdit::mnuEditSelected_Click);
    edit->addSeparator();
    connect(menuAction(edit, "mnuCopy", QStringLiteral("Copy Selected")), &QAction::triggered, this,
            &frmWayEdit::mnuCopy_Click);
    connect(menuAction(edit, "mnuCopyAll", QStringLiteral("Copy All")), &QAction::triggered, this,
            &frmWayEdit::mnuCopyAll_Click);
    top->setMenuBar(bar);

    auto* body = new QHBoxLayout;
    top->addLayout(body);

    auto* filesFrame = new QGroupBox(QStringLiteral("Existing Files in Waypoint Folder"), this);
    auto* filesLayout = new QVBoxLayout(filesFrame);
    file1_ = new QListWidget(filesFrame);
    file1_->setObjectName(QStringLiteral("File1"));
    filesLayout->addWidget(file1_);
    filesLayout->addWidget(new QLabel(QStringLiteral("Click on a file name to open waypoints"), filesFrame));
    auto* tools = new QHBoxLayout;
    auto* open = pictureButton(this, "cmdOpenWayFile", QStringLiteral("Open"),
                               QStringLiteral("Open Existing or Create New Waypoint File"));
    auto* del = pictureButton(this, "cmdDeleteSelected", QStringLiteral("Delete"),
                              QStringLiteral("Delete selected waypoint"));
    auto* print = pictureButton(this, "cmdPrint", QStringLiteral("Print"), QStringLiteral("Print destination file"));
    auto* copy = pictureButton(this, "cmdCopy", QStringLiteral("Copy"),
                               QStringLiteral("Copy new waypoints as text to clipboard"));
    for (QToolButton* b : {open, del, print, copy})
        tools->addWidget(b);
    filesLayout->addLayout(tools);
    body->addWidget(filesFrame);

    auto* middle = new QVBoxLayout;
    // CurrentFileRow stores the two labels through the pointers passed in, and PointListFrame
    // stores the list view in list1_, so both must run before those members are used.
    middle->addLayout(WaypointWidgets::CurrentFileRow(this, &lblFileName_, &lblNumPoints_));
    QGroupBox* listFrame = WaypointWidgets::PointListFrame(this, model_, &list1_);
    // The filter lets eventFilter catch the copy key in the point list.
    list1_->installEventFilter(this);
    middle->addWidget(listFrame, 1);
    body->addLayout(middle, 1);

    auto* details = new QGroupBox(QStringLiteral("Waypoint Details"), this);
    auto* grid = new QGridLayout(details);
    txtWayName_ = field(details, "txtWayName");
    txtLat_ = field(details, "txtLat");
    txtLong_ = field(details, "txtLong");
    txtDescription_ = field(details, "txtDescription");
    txtSymbol_ = field(details, "txtSymbol");
    WaypointWidgets::AttachLatitudeFilter(txtLat_);
    WaypointWidgets::AttachLongitudeFilter(txtLong_);
    const struct {
        const char* label;
        QLineEdit* box;
        const char* clear;
    } rows[] = {{"Name", txtWayName_, "cmdClearName"},
                {"Latitude", txtLat_, "cmdClearLat"},
                {"Longitude", txtLong_, "cmdClearLon"},
                {"Description", txtDescription_, "cmdClearDesc"},
                {"Symbol Colours", txtSymbol_, "cmdClearSym"}};
    int r = 0;
    for (const auto& row : rows) {
        // Before the fourth row a heading spanning three columns is inserted and r is stepped past
        // it, so Name, Latitude and Longitude take rows 0 to 2, the heading row 3, Description row
        // 4 and Symbol Colours row 5.
        if (r == 3)
            grid->addWidget(new QLabel(QStringLiteral("Optional Fields"), details), r++, 0, 1, 3);
        grid->addWidget(new QLabel(QString::fromLatin1(row.label), details), r, 0);
        grid->addWidget(row.box, r, 1);
        auto* clear = pictureButton(details, row.clear, QStringLiteral("x"), QString());
        QLineEdit* box = row.box;
        // Each x button is connected directly to its own box's clear slot and clears only that
        // box.
        connect(clear, &QToolButton::clicked, box, &QLineEdit::clear);
        grid->addWidget(clear, r, 2);
        ++r;
    }
    auto* lblSym = new QLabel(QStringLiteral("R=Red, G=Green, Y=Yellow, B=Black, W=White\r\n"
                                             "O=Orange, GREY = Grey, No entry defaults to Blue\r\n"
                                             "e.g. BYB for (Black, Yellow, Black)"),
                              details);
    lblSym->setObjectName(QStringLiteral("lblSym"));
    // The colour key takes row 6, after the five fields and the heading; the three action buttons
    // follow on rows 7 to 9.
    grid->addWidget(lblSym, r++, 0, 1, 3);
    auto* add = WaypointWidgets::Button(details, "cmdAdd", QStringLiteral("Add Waypoint"));
    auto* change = WaypointWidgets::Button(details, "cmdChangeSelected", QStringLiteral("Change Selected Point"));
    auto* remove = WaypointWidgets::Button(details, "cmdDelete", QStringLiteral("Delete Selected Point"));
    grid->addWidget(add, r++, 0, 1, 3);
    grid->addWidget(change, r++, 0, 1, 3);
    grid->addWidget(remove, r++, 0, 1, 3);
    body->addWidget(details);

    auto* exit = WaypointWidgets::Button(this, "cmdCancel", QStringLiteral("Exit"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(exit);
    top->addLayout(bottom);

    // A click on a file name first offers to save pending edits, then opens that name inside
    // folder_; if the read fails, the current list and path stay as they were.
    connect(file1_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        askToSaveChanges();
        openFile(QDir(folder_).filePath(item->text()));
    });
    // A change of selection copies the selected point into the boxes; typing in the boxes changes
    // nothing in the list until a button is pressed.
    connect(list1_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &frmWayEdit::showSelected);
    connect(add, &QPushButton::clicked, this, &frmWayEdit::cmdAdd_Click);
    connect(change, &QPushButton::clicked, this, &frmWayEdit::cmdChangeSelected_Click);
    connect(remove, &QPushButton::clicked, this, &frmWayEdit::cmdDelete_Click);
    // The Delete tool button and the Delete Selected Point button run the same handler.
    connect(del, &QToolButton::clicked, this, &frmWayEdit::cmdDelete_Click);
    connect(open, &QToolButton::clicked, this, &frmWayEdit::OpenWaypointFile);
    connect(print, &QToolButton::clicked, this, &frmWayEdit::mnuPrint_Click);
    connect(copy, &QToolButton::clicked, this, &frmWayEdit::cmdCopy_Click);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    resize(900, 520);
}

void frmWayEdit::Form_Load()
{
    WaypointWidgets::CentreOnScreen(this);
    // folder_ is kept for the file-list clicks, which join the clicked name to it.
    folder_ = WaypointFiles::CurrentFolder(settings_.Config);
    WaypointWidgets::FillFileList(file1_, folder_);
    const QString path = WaypointFiles::CurrentFilePath(settings_.Config);
    // When the current file reads, the dialog shows its points and stops here.
    if (openFile(path))
        return;
    // A current file that does not exist yet: the first point added makes
    // it. One that exists but cannot be read is never written over.
    setEditedFile(QFileInfo(path).exists() ? QString() : path, {});
    // The label names the file even when wayFilePath_ was left empty, so an unreadable file is
    // shown by name, and any save then reports that no waypoint file is open.
    lblFileName_->setText(QFileInfo(path).fileName());
}

// Returns the row of the first selected index, or -1 when nothing is selected; callers test for a
// negative value before indexing.
int frmWayEdit::selectedRow() const
{
    const QModelIndexList rows = list1_->selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// On a read error the message is shown and false is returned with the list and path untouched; on
// success the path and points are taken over before any notice from the reader is shown.
bool frmWayEdit::openFile(const QString& path)
{
    const WaypointFiles::EditorRead read = WaypointFiles::ReadForEditor(path);
    if (read.error) {
        Platform::MsgBox(QStringLiteral("The waypoint file could not be read\n") + *read.error);
        return false;
    }
    setEditedFile(path, read.points);
    if (!read.notice.isEmpty())
        Platform::MsgBox(read.notice);
    return true;
}

// Sets the path that every later save writes to and replaces the model's points; changesPending_
// is left as it is.
void frmWayEdit::setEditedFile(const QString& path, const QVector<GPXWaypoint>& points)
{
    wayFilePath_ = path;
    lblFileName_->setText(QFileInfo(path).fileName());
    model_->setPoints(points);
    lblNumPoints_->setText(model_->countText());
}

void frmWayEdit::showSelected()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const WaypointList::PointFields f = WaypointList::FieldsOf(model_->point(row));
    txtDescription_->setText(f.desc);
    txtWayName_->setText(f.name);
    txtSymbol_->setText(f.sym);
    txtLat_->setText(f.lat);
    txtLong_->setText(f.lon);
}

// With no open path the error is a fixed text; otherwise it is whatever WritePoints returns. On
// failure the model keeps its old points, so the list still matches the file, while the typed
// boxes keep their text for another try.
bool frmWayEdit::save(const QVector<GPXWaypoint>& points)
{
    const std::optional<QString> failed =
        wayFilePath_.isEmpty() ? std::optional<QString>(QStringLiteral("No waypoint file is open."))
                               : WaypointFiles::WritePoints(wayFilePath_, points);
    if (failed) {
        Platform::MsgBox(QStringLiteral("Changes not saved\n") + *failed);
        return false;
    }
    model_->setPoints(points);
    lblNumPoints_->setText(model_->countText());
    changesPending_ = false;  // the edited file holds the list
    return true;
}

void frmWayEdit::cmdAdd_Click()
{
    const WaypointList::FieldCheck check = WaypointList::CheckFields(
        {txtLat_->text(), txtLong_->text(), txtWayName_->text(), txtDescription_->text(), txtSymbol_->text()});
    if (!check.point) {
        WaypointWidgets::Show(check.problem);
        return;
    }
    // The point is appended to a copy of the list; the model changes only through save, after the
    // write succeeds.
    QVector<GPXWaypoint> points = model_->points();
    points.append(*check.point);
    save(points);
}

// row must be a valid index into the model; every caller takes it from selectedRow and stops when
// it is negative.
bool frmWayEdit::changePoint(int row, const GPXWaypoint& point)
{
    QVector<GPXWaypoint> points = model_->points();
    points[row] = point;
    return save(points);
}

void frmWayEdit::cmdChangeSelected_Click()
{
    const int row = selectedRow();
    if (row < 0) {
        Platform::MsgBox(QStringLiteral("Select the waypoint to change"));
        return;
    }
    // Unlike Add, the currently selected point is passed to CheckFields along with the typed
    // texts.
    const WaypointList::FieldCheck check = WaypointList::CheckFields(
        {txtLat_->text(), txtLong_->text(), txtWayName_->text(), txtDescription_->text(), txtSymbol_->text()},
        model_->point(row));
    if (!check.point) {
        WaypointWidgets::Show(check.problem);
        return;
    }
    changePoint(row, *check.point);
}

void frmWayEdit::cmdDelete_Click()
{
    // The question comes before the selection test, so with nothing selected the user is asked and
    // then nothing happens.
    if (Platform::MsgBox(QStringLiteral("Are you sure you want to delete the selected point"),
                         Platform::MsgButtons::YesNo, QStringLiteral("Waypoint Manager")) != Platform::MsgResult::Yes)
        return;
    const int row = selectedRow();
    if (row < 0)
        return;
    QVector<GPXWaypoint> points = model_->points();
    points.remove(row);
    save(points);
}

void frmWayEdit::OpenWaypointFile()
{
    askToSaveChanges();
    WaypointWidgets::CentreOnScreen(this);
    const std::optional<QFileInfo> chosen =
        WaypointWidgets::ChooseWaypointFile(settings_, QStringLiteral("Open Existing or Create New Waypoint File"));
    if (!chosen)
        return;
    const QFileInfo& fi = *chosen;
    // The path used is the chosen folder joined with GpxFileName of the chosen file name.
    const QString path = QDir(fi.absolutePath()).filePath(WaypointFiles::GpxFileName(fi.fileName()));
    // An existing file is opened; a new one is first written as an empty document, so the file is
    // on disk before the first point is added.
    if (QFileInfo(path).exists()) {
        openFile(path);
        return;
    }
    // When the empty file cannot be created, the message is shown and the list and path stay as
    // they were.
    if (const std::optional<QString> failed = WaypointFiles::WriteEmptyDocument(path)) {
        Platform::MsgBox(QStringLiteral("The waypoint file could not be created\n") + *failed);
        return;
    }
    setEditedFile(path, {});
}

void frmWayEdit::mnuSaveAs_Click() { saveListAs(); }

// Writes the whole list to a file the user picks; wayFilePath_ is not changed, so later edits
// still go to the file that is open. Returns false when the pick is cancelled, an overwrite is
// refused or the write fails, and clears changesPending_ only on success.
bool frmWayEdit::saveListAs()
{
    const std::optional<QString> target = PointFileDialogs::ChooseFile(
        {true, QStringLiteral("Save as"), QStringLiteral("GPX file (*.gpx);;Text  Files (*.txt)"), QStringLiteral(".gpx"),
         WaypointFiles::CurrentFolder(settings_.Config), {}});
    if (!target || !PointFileDialogs::MayOverwrite(*target))
        return false;
    if (const std::optional<QString> failed = WaypointFiles::WritePoints(*target, model_->points())) {
        PointFileDialogs::ShowNothingSaved(*failed);
        return false;
    }
    changesPending_ = false;
    return true;
}

void frmWayEdit::askToSaveChanges()
{
    if (!changesPending_)
        return;
    // The flag is cleared before asking, so a No, or a Save as that is cancelled or fails, drops
    // the pending state and the question is not asked again.
    changesPending_ = false;
    if (Platform::MsgBox(QStringLiteral("Changes have been made, do you wish to Save"), Platform::MsgButtons::YesNo,
                         Platform::kTitle) == Platform::MsgResult::Yes)
        saveListAs();
}

// Both accept and reject end in done, so the Exit buttons, the Exit menu item and Escape all offer
// to save pending edits before the dialog closes.
void frmWayEdit::done(int result)
{
    askToSaveChanges();
    QDialog::done(result);
}

void frmWayEdit::mnuExport1_Click() { ExportTextFile(false); }

void frmWayEdit::mnuExportAsDecimal_Click() { ExportTextFile(true); }

namespace {
const QString kTextFilter = QStringLiteral("Text file (*.txt);;Text  Files (*.txt)");
}

// leftOut receives the number of positions WriteExport left out; when there are any, a counts
// message reports them after the file is written, and the file is then opened in the text editor.
void frmWayEdit::ExportTextFile(bool decimal)
{
    const std::optional<QString> target = PointFileDialogs::ChooseFile(
        {true, QStringLiteral("Export to Text"), kTextFilter, QStringLiteral(".txt"),
         WaypointFiles::CurrentFolder(settings_.Config), {}});
    if (!target || !PointFileDialogs::MayOverwrite(*target))
        return;
    int leftOut = 0;
    if (const std::optional<QString> failed = WaypointTextFile::WriteExport(*target, model_->points(), decimal, &leftOut)) {
        PointFileDialogs::ShowNothingSaved(*failed);
        return;
    }
    if (leftOut > 0) {
        GPXBits::GPXCounts counts;
        counts.positionsLeftOut = leftOut;
        Platform::MsgBox(GPXBits::CountsMessage(counts));
    }
    if (!Platform::OpenInTextEditor(*target))
        Platform::MsgBox(QStringLiteral("The text editor could not be started to show\n") + *target);
}

void frmWayEdit::mnuImport_Click()
{
    const std::optional<QString> source = PointFileDialogs::ChooseFile(
        {false, QStringLiteral("Import from Text"), kTextFilter, QStringLiteral(".txt"),
         WaypointFiles::CurrentFolder(settings_.Config), {}});
    if (!source)
        return;
    if (!WaypointFiles::FileExists(*source)) {
        Platform::MsgBox(QStringLiteral("File does not exist"), Platform::MsgButtons::Ok, Platform::kTitle,
                         Platform::MsgIcon::Warning);
        return;
    }
    const WaypointTextFile::Read read = WaypointTextFile::ReadImport(*source);
    if (!read.ok()) {
        // The list stays as it was: a part-list would be written by the next edit.
        if (Platform::MsgBox(QStringLiteral("The file did not import correctly\r\n") + read.problem() +
                                 QStringLiteral("\r\nWould you like to view it in Notepad and correct the errors? "),
                             Platform::MsgButtons::YesNo, Platform::kTitle,
                             Platform::MsgIcon::Question) == Platform::MsgResult::Yes)
            Platform::OpenInTextEditor(*source);
        return;
    }
    // A good import replaces the list only in memory; nothing is written to wayFilePath_, and
    // changesPending_ makes askToSaveChanges offer Save as later. The next Add, Change or Delete
    // writes the imported list, with that edit, to the open file, and save then clears the flag.
    model_->setPoints(read.points);
    lblNumPoints_->setText(model_->countText());
    changesPending_ = true;
    // Any texts the reader cut short are reported after the list has been replaced.
    if (const QString cut = read.cutTexts(); !cut.isEmpty())
        Platform::MsgBox(cut);
}

void frmWayEdit::mnuPrint_Click()
{
    if (model_->points().isEmpty())
        return;  // no points, nothing to print
    Platform::PrintListOptions options;
    // The printout starts with seven blank lines, and one blank line follows each point.
    options.blankLinesBefore = 7;
    options.blankLinesAfterEach = 1;
    if (const std::optional<QString> failed =
            Platform::PrintLines(WaypointList::PrintedLines(model_->points()), options))
        Platform::MsgBox(*failed);
}

// The Copy tool button uses CopyText and the Copy All menu item uses CopyAllText; both take the
// whole list, not the selection.
void frmWayEdit::cmdCopy_Click() { setClipboard(WaypointList::CopyText(model_->points())); }

void frmWayEdit::mnuCopyAll_Click() { setClipboard(WaypointList::CopyAllText(model_->points())); }

// With nothing selected, the clipboard is left as it was.
void frmWayEdit::mnuCopy_Click()
{
    const int row = selectedRow();
    if (row >= 0)
        setClipboard(WaypointList::CopySelectedText(model_->point(row)));
}

// Runs when the copy key is pressed in the point list, by way of eventFilter, and copies every
// line in the Editor style, not only the selected one.
void frmWayEdit::CopyListLines()
{
    setClipboard(WaypointList::ListLinesText(model_->points(), WaypointList::LineStyle::Editor));
    // The selection ends on the last line, its point in the fields.
    if (model_->rowCount() > 0)
        list1_->setCurrentIndex(model_->index(model_->rowCount() - 1));
}

void frmWayEdit::mnuEditSelected_Click()
{
    const int row = selectedRow();
    if (row < 0) {
        Platform::MsgBox(QStringLiteral("Select the waypoint to change"));
        return;
    }
    // The point is copied before the small dialog opens. The callback puts its description and
    // symbol back into the typed fields, because that dialog edits only name and position, then
    // checks the result against this original point.
    const GPXWaypoint point = model_->point(row);
    frmSingleWayPoint single(point, [this, row, point](const WaypointList::PointFields& typed) {
        WaypointList::PointFields fields = typed;
        fields.desc = GPXBits::FieldText(point.Desc);
        fields.sym = GPXBits::FieldText(point.Sym);
        const WaypointList::FieldCheck check = WaypointList::CheckFields(fields, point);
        if (!check.point) {
            WaypointWidgets::Show(check.problem);
            return false;
        }
        // Returning changePoint's result keeps the small dialog open when the write fails, so the
        // typed values are not lost.
        return changePoint(row, *check.point);
    }, this);
    single.exec();
}

// Only the copy key sequence in the point list is handled and consumed here; every other event
// goes to the base filter.
bool frmWayEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list1_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        CopyListLines();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
