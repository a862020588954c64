/*
 * Keeps two point lists in WaypointListModels: a source read from a file of the waypoint folder,
 * and a destination assembled from it. Clicking a file name replaces the source, and selecting a
 * source line fills the read-only detail fields. The ">" button, a double click or Enter appends
 * the selected point, and ">>>>" appends all of them. Changes to the destination set destChanged_;
 * opening or saving a destination file clears it, and done() sends closes through
 * askToSaveChanges. Deleting from the source changes only the list, never the file.
 */
#include "waypoints/ui/frm_way_point_copy.h"

#include "core/settings_state.h"
#include "exchange/gpx_point_reader.h"
#include "exchange/ui/point_file_dialogs.h"
#include "platform/messages.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/printing.h"
#include "waypoints/ui/waypoint_widgets.h"
#include "waypoints/waypoint_files.h"
#include "waypoints/waypoint_list.h"
#include "waypoints/waypoint_list_model.h"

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

// Creates a tool button with its object name, text and tooltip in one call.
QToolButton* pictureButton(QWidget* parent, const char* name, const QString& text, const QString& tip)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(tip);
    return b;
}

QAction* menuAction(QMenu* menu, const char* name, const QString& text)
{
    QAction* a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// Single selection means selectedRow below sees at most one index. Having no edit triggers keeps
// the lines from being edited in place.
QListView* pointList(QWidget* parent, const char* name, QAbstractItemModel* model)
{
    auto* list = new QListView(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setModel(model);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setUniformItemSizes(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return list;
}

int selectedRow(QListView* list)
{
    // The first selected index stands for the selection, and -1 is returned when nothing is
    // selected.
    const QModelIndexList rows = list->selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.first().row();
}

}  // namespace

frmWayPointCopy::frmWayPointCopy(const SettingsState& settings, QWidget* parent) : QDialog(parent), settings_(settings)
{
    setObjectName(QStringLiteral("frmWayPointCopy"));
    setWindowTitle(QStringLiteral("Copy Waypoints Between Files"));
    // build creates file1_ and the labels, so it has to run before the file list is filled and the
    // source is set.
    build();
    WaypointWidgets::CentreOnScreen(this);
    folder_ = WaypointFiles::CurrentFolder(settings_.Config);
    WaypointWidgets::FillFileList(file1_, folder_);
    // The source is the current waypoint file; the chart's list is not touched.
    const QString current = WaypointFiles::CurrentFilePath(settings_.Config);
    const WaypointFiles::EditorRead read = WaypointFiles::ReadForEditor(current);
    // An unreadable current file gives an empty source listed under that file's name, with no
    // message, unlike a file that is clicked.
    setSource(current, read.error ? QVector<GPXWaypoint>{} : read.points);
}

void frmWayPointCopy::build()
{
    // Both models exist before pointList attaches them to their views.
    source_ = new WaypointListModel(WaypointList::LineStyle::Copy, this);
    dest_ = new WaypointListModel(WaypointList::LineStyle::Copy, this);
    auto* top = new QVBoxLayout(this);

    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    connect(menuAction(file, "mnuSaveAs", QStringLiteral("Save as ")), &QAction::triggered, this,
            &frmWayPointCopy::SaveDestAs);
    connect(menuAction(file, "mnuPrint", QStringLiteral("Print")), &QAction::triggered, this, &frmWayPointCopy::Print);
    connect(menuAction(file, "mnuExit", QStringLiteral("Exit")), &QAction::triggered, this, &QDialog::accept);
    QMenu* edit = bar->addMenu(QStringLiteral("Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    connect(menuAction(edit, "mnuDelete", QStringLiteral("Delete Selected")), &QAction::triggered, this,
            &frmWayPointCopy::DeleteSelectedSource);
    connect(menuAction(edit, "mnuCopy", QStringLiteral("Copy Selected")), &QAction::triggered, this,
            &frmWayPointCopy::CopySelected);
    edit->addSeparator()->setObjectName(QStringLiteral("mnuEditSep1"));
    connect(menuAction(edit, "mnuCopyAll", QStringLiteral("Copy All")), &QAction::triggered, this,
            &frmWayPointCopy::CopyAll);
    top->setMenuBar(bar);

    auto* body = new QHBoxLayout;
    top->addLayout(body);

    auto* filesFrame = new QGroupBox(QStringLiteral("Click on file name"), this);
    auto* filesLayout = new QVBoxLayout(filesFrame);
    file1_ = new QListWidget(filesFrame);
    file1_->setObjectName(QStringLiteral("File1"));
    filesLayout->addWidget(file1_);
    body->addWidget(filesFrame);

    auto* middle = new QVBoxLayout;
    middle->addLayout(WaypointWidgets::CurrentFileRow(this, &lblFileName_, &lblNumPoints_));
    auto* sourceFrame = new QGroupBox(QStringLiteral("Waypoints in Source File (Click to view, Double Click to Add)"), this);
    auto* sourceLayout = new QVBoxLayout(sourceFrame);
    list1_ = pointList(sourceFrame, "List1", source_);
    // This lets eventFilter take Ctrl+C and Enter on the source list.
    list1_->installEventFilter(this);
    sourceLayout->addWidget(list1_);
    middle->addWidget(sourceFrame, 1);

    auto* details = new QGroupBox(QStringLiteral("Waypoint Details"), this);
    auto* grid = new QGridLayout(details);
    // Each row pairs a label and an object name with the member that stores the new box, so the
    // loop below both builds the five fields and assigns them.
    const struct {
        const char* label;
        const char* name;
        QLineEdit** box;
    } rows[] = {{"Name", "txtWayName", &txtWayName_},
                {"Latitude", "txtLat", &txtLat_},
                {"Longitude", "txtLong", &txtLong_},
                {"Description", "txtDescription", &txtDescription_},
                {"Symbol", "txtSymbol", &txtSymbol_}};
    int r = 0;
    for (const auto& row : rows) {
        *row.box = new QLineEdit(details);
        (*row.box)->setObjectName(QString::fromLatin1(row.name));
        (*row.box)->setReadOnly(true);  // they only show the clicked point
        grid->addWidget(new QLabel(QString::fromLatin1(row.label), details), r, 0);
        grid->addWidget(*row.box, r++, 1);
    }
    middle->addWidget(details);
    body->addLayout(middle, 1);

    auto* buttons = new QVBoxLayout;
    auto* add = WaypointWidgets::Button(this, "cmdAdd", QStringLiteral(">"));
    add->setToolTip(QStringLiteral("Add to new list"));
    auto* addAll = WaypointWidgets::Button(this, "cmdAddAll", QStringLiteral(">>>>"));
    addAll->setToolTip(QStringLiteral("Add all to list"));
    buttons->addStretch(1);
    buttons->addWidget(add);
    buttons->addWidget(addAll);
    buttons->addStretch(1);
    body->addLayout(buttons);

    auto* destFrame = new QGroupBox(QStringLiteral("Destination file contents"), this);
    auto* destLayout = new QVBoxLayout(destFrame);
    lstNewPoints_ = pointList(destFrame, "lstNewPoints", dest_);
    destLayout->addWidget(lstNewPoints_);
    auto* remove = WaypointWidgets::Button(destFrame, "cmdRemoveRoutePoint", QStringLiteral("Remove Selected"));
    destLayout->addWidget(remove);
    auto* tools = new QHBoxLayout;
    auto* open = pictureButton(destFrame, "cmdOpen", QStringLiteral("Open"), QStringLiteral("Open file for destination list"));
    auto* save = pictureButton(destFrame, "cmdSave", QStringLiteral("Save"), QStringLiteral("Save destination file"));
    auto* print = pictureButton(destFrame, "cmdPrint", QStringLiteral("Print"), QStringLiteral("Print destination file"));
    auto* copy = pictureButton(destFrame, "cmdCopy", QStringLiteral("Copy"), QStringLiteral("Copy new waypoints as text"));
    auto* clear = pictureButton(destFrame, "cmdClearList", QStringLiteral("Clear"), QStringLiteral("Clear destination list"));
    for (QToolButton* b : {open, save, print, copy, clear})
        tools->addWidget(b);
    destLayout->addLayout(tools);
    body->addWidget(destFrame, 1);

    auto* exit = WaypointWidgets::Button(this, "cmdExit", QStringLiteral("Exit"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(exit);
    top->addLayout(bottom);

    connect(file1_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { File1_Click(item->text()); });
    connect(list1_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &frmWayPointCopy::showDetails);
    connect(list1_, &QListView::doubleClicked, this, &frmWayPointCopy::cmdAdd_Click);
    connect(add, &QPushButton::clicked, this, &frmWayPointCopy::cmdAdd_Click);
    connect(addAll, &QPushButton::clicked, this, &frmWayPointCopy::cmdAddAll_Click);
    connect(remove, &QPushButton::clicked, this, &frmWayPointCopy::RemoveDestPoint);
    connect(open, &QToolButton::clicked, this, &frmWayPointCopy::OpenDestFile);
    connect(save, &QToolButton::clicked, this, &frmWayPointCopy::SaveDestAs);
    connect(print, &QToolButton::clicked, this, &frmWayPointCopy::Print);
    connect(copy, &QToolButton::clicked, this, &frmWayPointCopy::CopyAll);
    connect(clear, &QToolButton::clicked, this, &frmWayPointCopy::cmdClearList_Click);
    // Exit, like the menu's Exit, accepts. Accepting passes through done, so the save question is
    // asked there.
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    resize(1000, 560);
}

const QVector<GPXWaypoint>& frmWayPointCopy::SourcePoints() const { return source_->points(); }

const QVector<GPXWaypoint>& frmWayPointCopy::DestPoints() const { return dest_->points(); }

int frmWayPointCopy::selectedSource() const { return selectedRow(list1_); }

int frmWayPointCopy::selectedDest() const { return selectedRow(lstNewPoints_); }

void frmWayPointCopy::setSource(const QString& path, const QVector<GPXWaypoint>& points)
{
    source_->setPoints(points);
    lblFileName_->setText(QFileInfo(path).fileName());
    lblNumPoints_->setText(source_->countText());
}

void frmWayPointCopy::setDest(const QVector<GPXWaypoint>& points, int select)
{
    dest_->setPoints(points);
    // Out-of-range values, including the default of -1, select nothing.
    if (select >= 0 && select < dest_->rowCount())
        lstNewPoints_->setCurrentIndex(dest_->index(select));
}

void frmWayPointCopy::File1_Click(const QString& fileName)
{
    // A clicked name is used whole, joined to its folder.
    const QString path = QDir(folder_).filePath(fileName);
    const WaypointFiles::EditorRead read = WaypointFiles::ReadForEditor(path);
    // On a read error, the previous source list and its label stay.
    if (read.error) {
        Platform::MsgBox(QStringLiteral("The waypoint file could not be read\n") + *read.error);
        return;
    }
    setSource(path, read.points);
    // The notice is shown only after the new list is on screen.
    if (!read.notice.isEmpty())
        Platform::MsgBox(read.notice);
}

void frmWayPointCopy::showDetails()
{
    const int row = selectedSource();
    // With no selection, the fields keep showing the last point clicked.
    if (row < 0)
        return;
    const WaypointList::PointFields f = WaypointList::FieldsOf(source_->point(row));
    txtWayName_->setText(f.name);
    txtLat_->setText(f.lat);
    txtLong_->setText(f.lon);
    txtDescription_->setText(f.desc);
    txtSymbol_->setText(f.sym);
}

void frmWayPointCopy::cmdAdd_Click()
{
    const int row = selectedSource();
    if (row >= 0) {
        QVector<GPXWaypoint> points = dest_->points();
        // The point is appended at the end, and the same point may be added any number of times.
        points.append(source_->point(row));
        setDest(points);
    }
    destChanged_ = true;  // also without a selected line, as the program always did
}

void frmWayPointCopy::cmdAddAll_Click()
{
    // An empty source adds nothing and leaves destChanged_ as it was.
    if (source_->points().isEmpty())
        return;
    setDest(dest_->points() + source_->points());
    destChanged_ = true;
}

void frmWayPointCopy::RemoveDestPoint()
{
    const int k = selectedDest();
    if (k < 0)
        return;
    QVector<GPXWaypoint> points = dest_->points();
    points.remove(k);
    // Selects the line that took the removed one's place, or else the new last line. For example,
    // with five points, removing index 4 leaves four and selects min(4, 3) = 3. Removing the only
    // point gives min(0, -1) = -1, so nothing is selected.
    setDest(points, std::min<int>(k, int(points.size()) - 1));
    destChanged_ = true;
}

void frmWayPointCopy::cmdClearList_Click()
{
    // Clearing an already empty list does not count as a change.
    if (dest_->points().isEmpty())
        return;
    setDest({});
    destChanged_ = true;
}

void frmWayPointCopy::OpenDestFile()
{
    // The question comes before the file dialog. Answering No leaves destChanged_ set, and
    // cancelling the file dialog then leaves the destination untouched.
    askToSaveChanges();
    const std::optional<QString> path = PointFileDialogs::ChooseFile(
        {false, QStringLiteral("Open file for destination list"), QStringLiteral("GPX file (*.gpx)"),
         QStringLiteral(".gpx"), folder_, {}});
    if (!path)
        return;
    GPXBits::PointReaderTags tags = GPXBits::WaypointTags();
    tags.failureText = QStringLiteral("The destination gpx file cannot be fully read");
    QVector<GPXWaypoint> points;
    const GPXBits::PointRead read = GPXBits::ReadGPXPoints(*path, tags, points);
    // A partial read is reported, and whatever points were read still become the destination.
    if (const QString m = read.message(); !m.isEmpty())
        Platform::MsgBox(m);
    setDest(points);
    lastDestPath_ = *path;
    destChanged_ = false;  // the destination is now that file's points
}

bool frmWayPointCopy::SaveDestAs()
{
    // An empty destination is refused before any dialog opens.
    if (dest_->points().isEmpty()) {
        Platform::MsgBox(QStringLiteral("Nothing to save!"));
        return false;
    }
    const QFileInfo last(lastDestPath_);
    // The save dialog proposes the folder and name of the destination opened or saved last. Before
    // there is one, it proposes the waypoint folder with no name.
    const std::optional<QString> target = PointFileDialogs::ChooseFile(
        {true, QStringLiteral("Save destination file"), QStringLiteral("GPX file (*.gpx)"), QStringLiteral(".gpx"),
         lastDestPath_.isEmpty() ? folder_ : last.absolutePath(), lastDestPath_.isEmpty() ? QString() : last.fileName()});
    if (!target || !PointFileDialogs::MayOverwrite(*target))
        return false;  // nothing written: the changes stay unsaved
    // WritePoints returns a message only on failure. In that case lastDestPath_ and destChanged_
    // keep their values.
    if (const std::optional<QString> failed = WaypointFiles::WritePoints(*target, dest_->points())) {
        PointFileDialogs::ShowNothingSaved(*failed);
        return false;
    }
    lastDestPath_ = *target;
    destChanged_ = false;
    return true;
}

void frmWayPointCopy::Print()
{
    if (dest_->points().isEmpty())
        return;  // no points, nothing to print
    Platform::PrintListOptions options;
    options.blankLinesBefore = 7;
    options.blankLinesAfterEach = 1;
    if (const std::optional<QString> failed = Platform::PrintLines(WaypointList::PrintedLines(dest_->points()), options))
        Platform::MsgBox(*failed);
}

void frmWayPointCopy::putOnClipboard(const QString& text)
{
    if (const std::optional<QString> failed = Platform::CopyTextToClipboard(text))
        Platform::MsgBox(*failed);
}

void frmWayPointCopy::CopyAll()
{
    if (dest_->points().isEmpty()) {
        Platform::MsgBox(QStringLiteral("Nothing to copy"));
        return;
    }
    // Both the Edit menu's Copy All and the Copy tool button copy the destination, not the source.
    putOnClipboard(WaypointList::CopyText(dest_->points()));
}

void frmWayPointCopy::CopySelected()
{
    const int row = selectedSource();
    // Copy Selected works on the selection in the source list.
    if (row >= 0)
        putOnClipboard(WaypointList::CopySelectedText(source_->point(row)));
}

void frmWayPointCopy::CopySourceLines()
{
    putOnClipboard(WaypointList::ListLinesText(source_->points(), WaypointList::LineStyle::Copy));
    if (source_->rowCount() > 0)
        list1_->setCurrentIndex(source_->index(source_->rowCount() - 1));
}

void frmWayPointCopy::DeleteSelectedSource()
{
    const int row = selectedSource();
    if (row < 0)
        return;
    QVector<GPXWaypoint> points = source_->points();
    points.remove(row);
    // The point stays out of Add All, the copied lines and the count until the source file is read
    // again.
    source_->setPoints(points);  // the file on disk keeps its point
    lblNumPoints_->setText(source_->countText());
}

void frmWayPointCopy::askToSaveChanges()
{
    if (!destChanged_)
        return;
    // Yes runs SaveDestAs. A cancelled or failed save does not stop the caller, which goes on to
    // close or open. This question never clears destChanged_ itself.
    if (Platform::MsgBox(QStringLiteral("Changes have been made, do you wish to Save"), Platform::MsgButtons::YesNo,
                         Platform::kTitle) == Platform::MsgResult::Yes)
        SaveDestAs();
}

void frmWayPointCopy::done(int result)
{
    // Accept and reject both end here, so Exit, the menu's Exit and Escape all ask the question
    // before closing.
    askToSaveChanges();
    QDialog::done(result);
}

bool frmWayPointCopy::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the source list are taken. Ctrl+C copies every line, and Return or Enter
    // adds the selected point. Both are consumed so the view does not handle them too, and all
    // other events go to the default filter.
    if (watched == list1_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy)) {
            CopySourceLines();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            cmdAdd_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
