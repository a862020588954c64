/*
 * Runs the Create Routes From Waypoints dialog. File1 lists the .gpx files of the configured
 * waypoint folder; loading one fills List1, from which points are copied onto the end of
 * lstNewPoints by button, double click or Enter. The route list can be emptied, trimmed, replaced
 * from a GPX route file, saved, printed or copied, and OK hands it to CommitPointList.
 * searchPosition_ is shared by typed search and Search Again. The constructor loads the configured
 * waypoint file before the dialog is shown.
 */
#include "routes/ui/frm_route_waypoints.h"

#include "core/route_state.h"

#include "charts/tidal_data_loading.h"
#include "core/config.h"
#include "core/position_text.h"
#include "core/records.h"
#include "platform/messages.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace RouteDialogs;

namespace {

// The folder text is run through TrimNull, then trimmed. The same text both lists the files and
// builds each path, so listing and loading agree.
QString waypointFolder(const ConfigRecord& config) { return Records::TrimNull(config.WaypointFolder).trimmed(); }

QLineEdit* detailBox(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

}  // namespace

frmRouteWayPoints::frmRouteWayPoints(RouteState& routeState, SettingsState& settings, ChartViewState& chartView, QWidget* parent)
    : QDialog(parent), routeState_(routeState), settings_(settings), chartView_(chartView)
{
    setObjectName(QStringLiteral("frmRouteWayPoints"));
    setWindowTitle(QStringLiteral("Create Routes From Waypoints"));
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    mnuLoadRoute = file->addAction(QStringLiteral("Load Route"), this, &frmRouteWayPoints::openRouteFile);
    mnuSaveAs = file->addAction(QStringLiteral("Save As"), this, &frmRouteWayPoints::save);
    const ListMenuActions menus = AddListMenus(this, bar, file, [this] { return lstNewPoints->points(); }, true);
    mnuPrint = menus.print;
    mnuExit = menus.exit;
    mnuCopyAll = menus.copyAll;

    // The waypoint files.
    auto* frame5 = new QGroupBox(QStringLiteral("Click on Way point file name"), this);
    File1 = new QListWidget(frame5);
    File1->setObjectName(QStringLiteral("File1"));
    lblFileName = new QLabel(QStringLiteral("This File"), frame5);
    lblNumPoints = new QLabel(frame5);
    auto* f5 = new QVBoxLayout(frame5);
    f5->addWidget(File1);
    f5->addWidget(new QLabel(QStringLiteral("Current Waypoint File:"), frame5));
    f5->addWidget(lblFileName);
    f5->addWidget(lblNumPoints);

    // The waypoints of the file.
    auto* frame4 = new QGroupBox(QStringLiteral("Waypoints in Source File (Click to view, Double Click to Add)"), this);
    List1 = new RoutePointList(RowForm::NameDescriptionPosition, frame4);
    List1->setObjectName(QStringLiteral("List1"));
    // The filter lets eventFilter handle Enter and Copy on List1.
    List1->installEventFilter(this);
    txtSearch = new QLineEdit(frame4);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    cmdSearch = Button(frame4, "cmdSearch", QStringLiteral("Search Again"));
    cmdAdd = Button(frame4, "cmdAdd", QStringLiteral(">"), QStringLiteral("Add to Route"));
    cmdAddAll = Button(frame4, "cmdAddAll", QStringLiteral(">>>>"), QStringLiteral("Add all to Route"));
    cmdArrange = Button(frame4, "cmdArrange", QStringLiteral("Sort"), QStringLiteral("Sort Ascending"));
    optByWayName = new QRadioButton(QStringLiteral("Arrange by Name"), frame4);
    optByWayDescription = new QRadioButton(QStringLiteral("By Description"), frame4);
    auto* f4 = new QGridLayout(frame4);
    f4->addWidget(List1, 0, 0, 1, 4);
    f4->addWidget(new QLabel(QStringLiteral("Type in search letters eg wes for Western"), frame4), 1, 0, 1, 2);
    f4->addWidget(txtSearch, 2, 0);
    f4->addWidget(cmdSearch, 2, 1);
    f4->addWidget(cmdAdd, 2, 2);
    f4->addWidget(cmdAddAll, 2, 3);
    f4->addWidget(cmdArrange, 3, 0);
    f4->addWidget(optByWayName, 3, 1);
    f4->addWidget(optByWayDescription, 3, 2);

    // The clicked waypoint's details; its position cannot be typed over.
    auto* frame2 = new QGroupBox(QStringLiteral("Waypoint Details"), this);
    txtWayName = detailBox(frame2, "txtWayName");
    txtDescription = detailBox(frame2, "txtDescription");
    txtSymbol = detailBox(frame2, "txtSymbol");
    txtLat = detailBox(frame2, "txtLat");
    txtLong = detailBox(frame2, "txtLong");
    txtLat->setReadOnly(true);
    txtLong->setReadOnly(true);
    auto* f2 = new QGridLayout(frame2);
    int row = 0;
    // Each label/box pair takes the next grid row, with the label in column 0 and the box in
    // column 1, rows 0 to 4.
    for (auto [label, box] : {std::pair{"Name", txtWayName}, {"Description", txtDescription}, {"Symbol", txtSymbol},
                              {"Latitude", txtLat}, {"Longitude", txtLong}}) {
        f2->addWidget(new QLabel(QString::fromLatin1(label), frame2), row, 0);
        f2->addWidget(box, row++, 1);
    }

    // The route.
    Frame1 = new QGroupBox(QStringLiteral("Route contents"), this);
    lstNewPoints = new RoutePointList(RowForm::NameDescriptionPosition, Frame1);
    lstNewPoints->setObjectName(QStringLiteral("lstNewPoints"));
    cmdRemoveRoutePoint = Button(Frame1, "cmdRemoveRoutePoint", QStringLiteral("Remove Selected"));
    cmdClearList = Button(Frame1, "cmdClearList", QStringLiteral("Clear"), QStringLiteral("Clear route list"));
    cmdOpen = Button(Frame1, "cmdOpen", QStringLiteral("Open"), QStringLiteral("Open file for destination list"));
    cmdSave = Button(Frame1, "cmdSave", QStringLiteral("Save"), QStringLiteral("Save Route"));
    cmdPrint = Button(Frame1, "cmdPrint", QStringLiteral("Print"), QStringLiteral("Print Route"));
    cmdCopy = Button(Frame1, "cmdCopy", QStringLiteral("Copy"), QStringLiteral("Copy Route to Clipboard as text"));
    auto* f1 = new QGridLayout(Frame1);
    f1->addWidget(lstNewPoints, 0, 0, 1, 6);
    int col = 0;
    // The six route buttons sit in row 1, columns 0 to 5, under the list that spans all six.
    for (QPushButton* b : {cmdRemoveRoutePoint, cmdClearList, cmdOpen, cmdSave, cmdPrint, cmdCopy})
        f1->addWidget(b, 1, col++);

    cmdOK = Button(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = Button(this, "cmdCancel", QStringLiteral("Cancel"));
    cmdExit = Button(this, "cmdExit", QStringLiteral("Exit"));
    QHBoxLayout* buttons = ButtonRow({}, {cmdOK, cmdCancel, cmdExit});

    auto* grid = new QGridLayout(this);
    grid->setMenuBar(bar);
    grid->addWidget(frame5, 0, 0);
    grid->addWidget(frame4, 0, 1);
    grid->addWidget(frame2, 1, 0);
    grid->addWidget(Frame1, 1, 1);
    grid->addLayout(buttons, 2, 0, 1, 2);
    resize(900, 640);

    connect(File1, &QListWidget::itemClicked, this, &frmRouteWayPoints::File1_Click);
    connect(List1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmRouteWayPoints::showSelectedWaypoint);
    connect(List1, &QListView::doubleClicked, this, &frmRouteWayPoints::addSelected);
    // Each keystroke searches again from the top, so the first match of the text typed so far is
    // selected.
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { search(0); });
    // Search Again starts one past the last match; after a miss searchPosition_ is -1, so the next
    // press starts at 0.
    connect(cmdSearch, &QPushButton::clicked, this, [this] { search(searchPosition_ + 1); });
    connect(cmdAdd, &QPushButton::clicked, this, &frmRouteWayPoints::addSelected);
    connect(cmdAddAll, &QPushButton::clicked, this, &frmRouteWayPoints::addAll);
    connect(cmdArrange, &QPushButton::clicked, this, &frmRouteWayPoints::arrange);
    connect(cmdRemoveRoutePoint, &QPushButton::clicked, this, &frmRouteWayPoints::removeSelected);
    // Clear empties the route list at once, with no question asked.
    connect(cmdClearList, &QPushButton::clicked, this, [this] { setRoute({}); });
    connect(cmdOpen, &QPushButton::clicked, this, &frmRouteWayPoints::openRouteFile);
    connect(cmdSave, &QPushButton::clicked, this, &frmRouteWayPoints::save);
    connect(cmdPrint, &QPushButton::clicked, mnuPrint, &QAction::trigger);
    connect(cmdCopy, &QPushButton::clicked, mnuCopyAll, &QAction::trigger);
    connect(cmdOK, &QPushButton::clicked, this, &frmRouteWayPoints::cmdOK_Click);
    // Cancel and Exit both reject, leaving the chart's route as it was.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);

    // At start File1 holds the folder's .gpx files, and List1 holds the configured waypoint file,
    // read the same way as a file clicked in File1.
    File1->addItems(FilesEndingIn(waypointFolder(settings_.Config), QStringLiteral(".gpx")));
    LoadSourceFile(GeoTiffChartDeclares::WaypointFilePath(waypointFolder(settings_.Config),
                                                          Records::TrimNull(settings_.Config.WaypointFile).trimmed()));
}

void frmRouteWayPoints::LoadSourceFile(const QString& path)
{
    // sourcePath_ is set before the read, so it names the file even when reading it fails.
    sourcePath_ = path;
    QVector<GPXWaypoint> points;
    const GPXBits::PointRead read = GPXBits::ReadGPXPoints(path, GPXBits::WaypointOrRoutePointTags(), points);
    List1->setPoints(std::move(points));
    lblFileName->setText(QFileInfo(path).fileName());
    // The count is taken from List1 after setPoints, so it matches the rows shown.
    lblNumPoints->setText(QStringLiteral("%1 Waypoints").arg(List1->points().size()));
    ShowReadMessage(read);
}

void frmRouteWayPoints::File1_Click()
{
    // With no current item, as when File1 is empty, nothing is loaded.
    QListWidgetItem* item = File1->currentItem();
    if (!item)
        return;
    // The file as listed, its name whole (Solent.2026.gpx is itself).
    LoadSourceFile(QDir(waypointFolder(settings_.Config)).filePath(item->text()));
}

void frmRouteWayPoints::showSelectedWaypoint()
{
    // A selected row wins; with none, the current row is used, which is -1 when the list has no
    // current index.
    const int i = List1->selectedRow() >= 0 ? List1->selectedRow() : List1->currentIndex().row();
    // The bound check covers -1 and a row past the points, so a stale index shows nothing.
    if (i < 0 || i >= List1->points().size())
        return;
    const GPXWaypoint& w = List1->points()[i];
    // FieldText gives each fixed field's text up to its null, so padding does not reach the boxes.
    txtWayName->setText(GPXBits::FieldText(w.Name));
    txtDescription->setText(GPXBits::FieldText(w.Desc));
    txtSymbol->setText(GPXBits::FieldText(w.Sym));
    txtLat->setText(CMQuorvel1::LatitudeToText(w.Pos.lat));
    txtLong->setText(CMQuorvel1::LongitudeToText(w.Pos.lon));
}

void frmRouteWayPoints::setRoute(QVector<GPXWaypoint> points) { lstNewPoints->setPoints(std::move(points)); }

void frmRouteWayPoints::addSelected()
{
    // Only a selected row is added; a current row without a selection adds nothing.
    const int i = List1->selectedRow();
    if (i < 0)
        return;
    QVector<GPXWaypoint> route = lstNewPoints->points();
    // A copy is appended with no check, so the same waypoint can stand in the route twice.
    route.append(List1->points()[i]);
    setRoute(std::move(route));
}

void frmRouteWayPoints::addAll()
{
    QVector<GPXWaypoint> route = lstNewPoints->points();
    // All of List1 is appended in its shown order, so a sort done first carries into the route.
    route += List1->points();
    setRoute(std::move(route));
}

void frmRouteWayPoints::search(int from)
{
    // FindByName looks for the text from row `from` on and gives -1 on no match. With matches at 2
    // and 7: typing selects 2, Search Again selects 7, the next press misses and sets -1, and the
    // one after selects 2 again.
    const int i = FindByName(List1->points(), txtSearch->text(), from);
    if (i >= 0) {
        List1->selectRow(i);
        showSelectedWaypoint();
        searchPosition_ = i;
        return;
    }
    // Search Again past the last match starts over at the next press.
    if (from > 0)
        searchPosition_ = -1;
}

// sortPoints gets true only when Arrange by Name is checked; By Description, or neither, sorts
// with false.
void frmRouteWayPoints::arrange() { List1->sortPoints(optByWayName->isChecked()); }

void frmRouteWayPoints::removeSelected()
{
    const int s = lstNewPoints->selectedRow();
    if (s < 0)
        return;
    QVector<GPXWaypoint> route = lstNewPoints->points();
    route.remove(s);
    // The selection moves to the row that took the removed one's place, or else to the new last
    // row: removing row 4 of 5 selects row 3, and removing row 1 selects the old row 2, now row 1.
    const int next = std::min(s, static_cast<int>(route.size()) - 1);
    setRoute(std::move(route));
    lstNewPoints->selectRow(next);
}

void frmRouteWayPoints::openRouteFile()
{
    const auto path = ChooseFile(settings_, {false, QStringLiteral("Load Route"), QStringLiteral("GPX file (*.gpx)"),
                                  QStringLiteral(".gpx"), {}, {}});
    if (!path)
        return;
    // Route points only: a waypoint file gives no route here.
    GPXBits::PointReaderTags tags = GPXBits::RoutePointTags();
    // The failure text comes from RouteDestinationTags, the set frmRouteLoad reads with, so a
    // failed read here carries the same failure text as in Load Route.
    tags.failureText = GPXBits::RouteDestinationTags().failureText;
    QVector<GPXWaypoint> points;
    const GPXBits::PointRead read = GPXBits::ReadGPXPoints(*path, tags, points);
    // The file's route points replace the list rather than extend it; cancelling the file dialog
    // leaves the list as it was.
    setRoute(std::move(points));
    ShowReadMessage(read);
}

void frmRouteWayPoints::save()
{
    // Unlike in Save Route, a single point is enough to save here.
    if (lstNewPoints->points().isEmpty()) {
        Platform::MsgBox(QStringLiteral("Nothing to save!"));
        return;
    }
    // The outcome is not checked: the dialog stays open after a save, failed or not.
    SaveRouteAsGPX(settings_, lstNewPoints->points());
}

void frmRouteWayPoints::cmdOK_Click()
{
    // When CommitPointList returns false the dialog stays open and keeps the route list.
    if (CommitPointList(routeState_, settings_, chartView_, lstNewPoints->points()))
        accept();
}

bool frmRouteWayPoints::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == List1 && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Return and keypad Enter both add the selected point; returning true stops the key there,
        // so neither the list nor the dialog's own Enter handling sees it.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            addSelected();
            return true;
        }
        if (k->matches(QKeySequence::Copy)) {
            // Every line of the list, the selection left where it is.
            PutOnClipboard(List1->rowsText());
            return true;
        }
    }
    // Other keys, and every event of other objects, take QDialog's path.
    return QDialog::eventFilter(watched, event);
}
