/*
 * Dialog for editing the chart's route as a list of waypoint records, beside a second list loaded
 * from a waypoint file. The left list (lstRoutePoints) is the working copy. Each edit takes its
 * points through route(), changes a copy and passes it to setRoute. The chart's route is replaced
 * only when OK hands the list to CommitPointList. Points come from the waypoint list
 * (addWaypoint), from values typed into Frame2 (change), or from a GPX route file or a text file.
 * The menus also save, export, print and delete files.
 */
#include "routes/ui/frm_route_edit.h"

#include "core/route_state.h"

#include "charts/tidal_data_loading.h"
#include "core/config.h"
#include "core/position_text.h"
#include "core/records.h"
#include "core/route_records.h"
#include "platform/messages.h"
#include "platform/text_editor.h"
#include "routes/route_text_file.h"

#include <QButtonGroup>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace RouteDialogs;

namespace {

// The configured waypoint folder, passed through TrimNull and trimmed of spaces. It locates the
// startup waypoint file and starts the chooser of Open Different Waypoint File.
QString waypointFolder(const ConfigRecord& config) { return Records::TrimNull(config.WaypointFolder).trimmed(); }

const QString kGpxFilter = QStringLiteral("GPX file (*.gpx)");
const QString kTextFilter = QStringLiteral("Text file (*.txt)");

}  // namespace

frmRouteEdit::frmRouteEdit(RouteState& routeState, SettingsState& settings, ChartViewState& chartView, QWidget* parent)
    : QDialog(parent), routeState_(routeState), settings_(settings), chartView_(chartView)
{
    setObjectName(QStringLiteral("frmRouteEdit"));
    setWindowTitle(QStringLiteral("Edit Current Route or Open a Route to Edit"));

    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    mnuOpenRoute = file->addAction(QStringLiteral("Open Route"), this, &frmRouteEdit::openRoute);
    file->addSeparator();
    mnuOpenWayPoint = file->addAction(QStringLiteral("Open Different Waypoint File"), this, &frmRouteEdit::openWaypointFile);
    file->addSeparator();
    mnuRouteDelete = file->addAction(QStringLiteral("Delete a Route"), this, &frmRouteEdit::deleteRouteFile);
    file->addSeparator();
    // Both export items share exportText; the flag picks signed decimal degrees over degrees and
    // minutes.
    mnuTextExport = file->addAction(QStringLiteral("Export to Text as Coordinates"), this, [this] { exportText(false); });
    mnuExportDecimal = file->addAction(QStringLiteral("Export to Text as Decimal"), this, [this] { exportText(true); });
    file->addSeparator();
    mnuFileImport = file->addAction(QStringLiteral("Import from Text"), this, &frmRouteEdit::importText);
    file->addSeparator();
    mnuSave = file->addAction(QStringLiteral("Save Route"), this, &frmRouteEdit::saveRoute);
    mnuSaveAs = file->addAction(QStringLiteral("Save as "), this, &frmRouteEdit::saveSourceAs);
    file->addSeparator();
    // Print and the copy items of the Edit menu act on the waypoint list (List1), not on the
    // route.
    mnuPrint = file->addAction(QStringLiteral("Print"), this, [this] { PrintPoints(List1->points(), true); });
    file->addSeparator();
    mnuExit = file->addAction(QStringLiteral("Exit"), this, &QDialog::reject);
    QMenu* edit = bar->addMenu(QStringLiteral("Edit"));
    // Edit Selected does the same as the "<" button and a double-click: it adds the selected
    // waypoint to the route.
    mnuEditSelected = edit->addAction(QStringLiteral("Edit Selected"), this, &frmRouteEdit::addWaypoint);
    // Removes the point from the waypoint list shown. The file on disk and the route are
    // untouched.
    mnuDelete = edit->addAction(QStringLiteral("Delete Selected"), this, [this] {
        const int i = List1->selectedRow();
        if (i < 0)
            return;
        QVector<GPXWaypoint> points = List1->points();
        points.remove(i);
        List1->setPoints(std::move(points));
    });
    mnuCopy = edit->addAction(QStringLiteral("Copy Selected"), this, [this] {
        const int i = List1->selectedRow();
        if (i >= 0)
            PutOnClipboard(CopyText({List1->points()[i]}, true).chopped(2));
    });
    edit->addSeparator();
    mnuCopyAll = edit->addAction(QStringLiteral("Copy All"), this, [this] { PutOnClipboard(CopyText(List1->points(), true)); });
    edit->addSeparator();
    mnuSortName = edit->addAction(QStringLiteral("Sort by Name"), this, [this] { sortSource(true); });

    // The route.
    auto* frame1 = new QGroupBox(QStringLiteral("Route contents"), this);
    lstRoutePoints = new RoutePointList(RowForm::NamePosition, frame1);
    lstRoutePoints->setObjectName(QStringLiteral("lstRoutePoints"));
    cmdRemoveRoutePoint = Button(frame1, "cmdRemoveRoutePoint", QStringLiteral("Remove Selected"));
    auto* f1 = new QVBoxLayout(frame1);
    f1->addWidget(lstRoutePoints);
    f1->addWidget(cmdRemoveRoutePoint);

    // The typed point.
    Frame2 = new PointEntry(QStringLiteral("Edit Route Point Details"), this);
    optAdd = new QButtonGroup(this);
    // The static_cast relies on PointEntry having given Frame2 a QGridLayout.
    auto* f2 = static_cast<QGridLayout*>(Frame2->layout());
    const char* options[] = {"Change Selected Route Point", "Insert as new route point before selected",
                             "Insert as new route point after selected", "Add as a new route point to end of list"};
    // The ids 0 to 3 become TypedAction values in change(), so the options must stay in the order
    // of the actions they stand for.
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(QString::fromLatin1(options[i]), Frame2);
        optAdd->addButton(r, i);
        f2->addWidget(r, 3 + i, 0, 1, 3);
    }
    // The group is exclusive and starts with an option checked, so checkedId() in change() is
    // always 0 to 3.
    optAdd->button(0)->setChecked(true);
    cmdChange = Button(Frame2, "cmdChange", QStringLiteral("Change"));
    // Row 7 lies just below the four options in rows 3 to 6.
    f2->addWidget(cmdChange, 7, 1);

    // The waypoints of a waypoint file.
    auto* frame4 = new QGroupBox(QStringLiteral("Selected Waypoint List"), this);
    List1 = new RoutePointList(RowForm::NameDescriptionPosition, frame4);
    List1->setObjectName(QStringLiteral("List1"));
    // The filter lets eventFilter take the copy key on this list.
    List1->installEventFilter(this);
    lblFileName = new QLabel(QStringLiteral("This File"), frame4);
    cmdAdd = Button(frame4, "cmdAdd", QStringLiteral("<"), QStringLiteral("Add a new route point"));
    optAddAfter = new QRadioButton(QStringLiteral("Add waypoint after selected point"), frame4);
    optAddBefore = new QRadioButton(QStringLiteral("Add waypoint before selected point"), frame4);
    optAddAfter->setChecked(true);
    optByWayName = new QRadioButton(QStringLiteral("Arrange by Name"), frame4);
    optByWayDescription = new QRadioButton(QStringLiteral("By Description"), frame4);
    // Their own group keeps choosing a sort key from clearing the after/before choice in the same
    // frame.
    auto* sortKeys = new QButtonGroup(this);
    sortKeys->addButton(optByWayName);
    sortKeys->addButton(optByWayDescription);
    optByWayName->setChecked(true);
    cmdArrange = Button(frame4, "cmdArrange", QStringLiteral("Sort"), QStringLiteral("Sort Ascending"));
    txtSearch = new QLineEdit(frame4);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    cmdSearch = Button(frame4, "cmdSearch", QStringLiteral("Search Again"));
    auto* f4 = new QGridLayout(frame4);
    f4->addWidget(lblFileName, 0, 0, 1, 3);
    f4->addWidget(List1, 1, 0, 1, 3);
    f4->addWidget(cmdAdd, 2, 0);
    f4->addWidget(optAddAfter, 2, 1);
    f4->addWidget(optAddBefore, 2, 2);
    f4->addWidget(cmdArrange, 3, 0);
    f4->addWidget(optByWayName, 3, 1);
    f4->addWidget(optByWayDescription, 3, 2);
    f4->addWidget(new QLabel(QStringLiteral("Type in search letters eg wes for Western"), frame4), 4, 0, 1, 3);
    f4->addWidget(txtSearch, 5, 0, 1, 2);
    f4->addWidget(cmdSearch, 5, 2);

    cmdOpen = Button(this, "cmdOpen", QStringLiteral("Open"), QStringLiteral("Open a route for editing"));
    cmdSave = Button(this, "cmdSave", QStringLiteral("Save"), QStringLiteral("Save current file"));
    cmdPrint = Button(this, "cmdPrint", QStringLiteral("Print"), QStringLiteral("Print destination file"));
    cmdCopy = Button(this, "cmdCopy", QStringLiteral("Copy"), QStringLiteral("Copy new waypoints as text"));
    Command1 = Button(this, "Command1", QStringLiteral("View"), QStringLiteral("View a File in Notepad"));
    cmdOK = Button(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = Button(this, "cmdCancel", QStringLiteral("Exit"));
    QHBoxLayout* buttons = ButtonRow({cmdOpen, cmdSave, cmdPrint, cmdCopy, Command1}, {cmdOK, cmdCancel});

    auto* grid = new QGridLayout(this);
    grid->setMenuBar(bar);
    grid->addWidget(frame1, 0, 0);
    grid->addWidget(frame4, 0, 1, 2, 1);
    grid->addWidget(Frame2, 1, 0);
    grid->addLayout(buttons, 2, 0, 1, 2);
    resize(960, 680);

    // An empty selection leaves Frame2 showing the point it last had.
    connect(lstRoutePoints->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const int s = lstRoutePoints->selectedRow();
        if (s >= 0)
            Frame2->showPoint(route()[s]);
    });
    connect(cmdAdd, &QPushButton::clicked, this, &frmRouteEdit::addWaypoint);
    connect(List1, &QListView::doubleClicked, this, &frmRouteEdit::addWaypoint);
    connect(cmdChange, &QPushButton::clicked, this, &frmRouteEdit::change);
    connect(cmdRemoveRoutePoint, &QPushButton::clicked, this, &frmRouteEdit::removeRoutePoint);
    connect(cmdArrange, &QPushButton::clicked, this, [this] { sortSource(optByWayName->isChecked()); });
    // Each change of the search text restarts the search at the top of the list.
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { search(0); });
    // Search Again starts one past the last hit. After a failed continued search, searchPosition_
    // is -1, so the next search starts at 0.
    connect(cmdSearch, &QPushButton::clicked, this, [this] { search(searchPosition_ + 1); });
    // The Open button triggers Open Route. The Save button triggers "Save as", which writes the
    // waypoint list, not Save Route.
    connect(cmdOpen, &QPushButton::clicked, mnuOpenRoute, &QAction::trigger);
    connect(cmdSave, &QPushButton::clicked, mnuSaveAs, &QAction::trigger);
    // These two buttons act on the route, unlike the menu's Print and copy items.
    connect(cmdPrint, &QPushButton::clicked, this, [this] { PrintPoints(route(), true); });
    connect(cmdCopy, &QPushButton::clicked, this, [this] { PutOnClipboard(CopyText(route(), false)); });
    connect(Command1, &QPushButton::clicked, this, &frmRouteEdit::viewFile);
    connect(cmdOK, &QPushButton::clicked, this, &frmRouteEdit::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The chart's route, its unnamed points named by their place ("Waypt3")
    // there too, so that the names shown are the route's own.
    QVector<GPXWaypoint> points;
    // This writes into routeState_ itself before any editing, so the names stay in the chart's
    // route even when the dialog is left with Exit. For example, an unnamed third point becomes
    // "Waypt3", and the second point's EndName becomes "Waypt3".
    for (qsizetype i = 0; i < routeState_.Route.size(); ++i) {
        if (GPXBits::FieldText(routeState_.Route[i].StartName).isEmpty())
            routeState_.Route[i].StartName = QStringLiteral("Waypt%1").arg(i + 1);
        if (i > 0)
            routeState_.Route[i - 1].EndName = routeState_.Route[i].StartName;
        GPXWaypoint w;
        w.Pos = routeState_.Route[i].Start;
        // Names are cut to kTextChars characters for the list's records.
        w.Name = GPXBits::FixedField(routeState_.Route[i].StartName, GPXWaypoint::kTextChars);
        points.append(w);
    }
    setRoute(std::move(points));
    // The waypoint list starts with the file named in the configuration, inside the configured
    // folder.
    LoadSourceFile(GeoTiffChartDeclares::WaypointFilePath(waypointFolder(settings_.Config),
                                                          Records::TrimNull(settings_.Config.WaypointFile).trimmed()));
}

void frmRouteEdit::LoadSourceFile(const QString& path)
{
    // filePath_ is set before the read, even when the file cannot be read.
    filePath_ = path;
    QVector<GPXWaypoint> points;
    const GPXBits::PointRead read = GPXBits::ReadGPXPoints(path, GPXBits::WaypointOrRoutePointTags(), points);
    List1->setPoints(std::move(points));
    lblFileName->setText(QFileInfo(path).fileName());
    // A new list restarts Search Again from the top.
    searchPosition_ = 0;
    ShowReadMessage(read);
}

void frmRouteEdit::setRoute(QVector<GPXWaypoint> points, int select)
{
    lstRoutePoints->setPoints(std::move(points));
    lstRoutePoints->selectRow(select);
}

void frmRouteEdit::addWaypoint()
{
    // Nothing happens unless a waypoint is selected.
    const int w = List1->selectedRow();
    if (w < 0)
        return;
    QVector<GPXWaypoint> points = route();
    const int s = lstRoutePoints->selectedRow();
    // With no route line selected the waypoint is appended; otherwise it is inserted before or
    // after that line, as the radio buttons choose.
    if (s < 0)
        points.append(List1->points()[w]);
    else
        points.insert(optAddAfter->isChecked() ? s + 1 : s, List1->points()[w]);
    setRoute(std::move(points));
}

void frmRouteEdit::change()
{
    const auto action = static_cast<TypedAction>(optAdd->checkedId());
    const int s = lstRoutePoints->selectedRow();
    // A point added at the end needs no selected line, so that an empty
    // route can be typed in.
    if (s < 0 && action != TypedAction::AddAtEnd) {
        Platform::MsgBox(QStringLiteral("Nothing selected in the list of route waypoints"));
        return;
    }
    // The typed values are taken over the selected point, or over an empty record when adding to
    // an empty route. No value means nothing is changed.
    const auto typed = Frame2->typedPoint(s >= 0 ? route()[s] : GPXWaypoint{});
    if (!typed)
        return;
    QVector<GPXWaypoint> points = route();
    // Inserted and appended points take only the typed name and position. Change keeps the whole
    // typed record.
    GPXWaypoint fresh;
    fresh.Name = typed->Name;
    fresh.Pos = typed->Pos;
    switch (action) {
    case TypedAction::Change: points[s] = *typed; break;
    case TypedAction::InsertBefore: points.insert(s, fresh); break;
    case TypedAction::InsertAfter:
        fresh.Desc = QString(GPXWaypoint::kTextChars, QLatin1Char(' '));
        points.insert(s + 1, fresh);
        break;
    case TypedAction::AddAtEnd: points.append(fresh); break;
    }
    setRoute(std::move(points));
}

void frmRouteEdit::removeRoutePoint()
{
    const int s = lstRoutePoints->selectedRow();
    if (s < 0)
        return;
    // Frame2 is cleared because it may still show the point being removed.
    Frame2->clearBoxes();
    QVector<GPXWaypoint> points = route();
    points.remove(s);
    setRoute(std::move(points));
}

void frmRouteEdit::search(int from)
{
    // FindByName searches List1's names starting at index `from`.
    const int i = FindByName(List1->points(), txtSearch->text(), from);
    if (i >= 0) {
        // Finding a waypoint selects it; adding it is the user's choice.
        List1->selectRow(i);
        searchPosition_ = i;
        return;
    }
    // A failed search from the top keeps searchPosition_. A failed continued search sets it to -1.
    if (from > 0)
        searchPosition_ = -1;
}

void frmRouteEdit::sortSource(bool byName) { List1->sortPoints(byName); }

void frmRouteEdit::openRoute()
{
    // Only route points are read here; the waypoint list also accepts waypoints.
    const auto path = ChooseFile(settings_, {false, QStringLiteral("Open Route"), kGpxFilter, QStringLiteral(".gpx"), {}, {}});
    if (!path)
        return;
    filePath_ = *path;
    QVector<GPXWaypoint> points;
    // The file's route points replace the list, even when few or none were read; the read message
    // follows.
    const GPXBits::PointRead read = GPXBits::ReadGPXPoints(*path, GPXBits::RoutePointTags(), points);
    setRoute(std::move(points));
    ShowReadMessage(read);
}

void frmRouteEdit::openWaypointFile()
{
    const auto path = ChooseFile(settings_, {false, QStringLiteral("Open Different Waypoint File"), kGpxFilter,
                                  QStringLiteral(".gpx"), waypointFolder(settings_.Config), {}});
    if (path)
        LoadSourceFile(*path);
}

void frmRouteEdit::deleteRouteFile()
{
    const auto path = ChooseFile(settings_, {false, QStringLiteral("Delete a Route"), kGpxFilter, QStringLiteral(".gpx"), {}, {}});
    if (!path)
        return;
    filePath_ = *path;
    // filePath_ is updated before the question, so it changes even when the user answers No.
    if (Platform::MsgBox(QStringLiteral("Delete Route ") + *path + QStringLiteral("\nAre you sure?"),
                         Platform::MsgButtons::YesNo, Platform::kTitle,
                         Platform::MsgIcon::Question) != Platform::MsgResult::Yes)
        return;
    QFile f(*path);
    // A missing file gets its own message, distinct from a failed removal.
    if (!f.exists())
        Platform::MsgBox(QStringLiteral("The action cannot be completed\nThe file does not exist: ") + *path);
    else if (!f.remove())
        Platform::MsgBox(QStringLiteral("The action cannot be completed\n") + f.errorString());
}

void frmRouteEdit::saveRoute()
{
    // A route of fewer than two points is not saved. Otherwise SaveRouteAsGPX receives the
    // settings and the route's points.
    if (route().size() < 2) {
        Platform::MsgBox(QStringLiteral("Nothing to save!"));
        return;
    }
    SaveRouteAsGPX(settings_, route());
}

void frmRouteEdit::saveSourceAs()
{
    const auto path = ChooseFile(settings_, {true, QStringLiteral("Save as"), kGpxFilter + QStringLiteral(";;") + kTextFilter,
                                  QStringLiteral(".gpx"), {}, {}});
    if (!path || !MayOverwrite(*path))
        return;
    // The waypoint list (List1), not the route, is written as a GPX route.
    if (auto failure = GPXBits::WriteGPXRoute(*path, List1->points(), {0, false}))
        ShowNothingSaved(*failure);
}

void frmRouteEdit::viewFile()
{
    const auto path = ChooseFile(settings_, {false, QStringLiteral("View a File"), kGpxFilter, QStringLiteral(".gpx"), {}, {}});
    // Only a failure to start the text editor is reported.
    if (path && !Platform::OpenInTextEditor(*path))
        Platform::MsgBox(QStringLiteral("Nothing opened, there was an error: \nThe text editor could not be started for ") +
                         *path);
}

void frmRouteEdit::exportText(bool decimal)
{
    // exportDecimal_ keeps the form last chosen for export.
    exportDecimal_ = decimal;
    const auto path = ChooseFile(settings_, {true, QStringLiteral("Export to Text"), kTextFilter, QStringLiteral(".txt"), {}, {}});
    if (!path || !MayOverwrite(*path))
        return;
    // No leftOut pointer is passed, so points off the Earth are left out without a count being
    // shown.
    if (auto failure = RouteTextFile::WriteRouteText(*path, route(), decimal)) {
        ShowNothingSaved(*failure);
        return;
    }
    // The exported file is opened for viewing; whether the editor starts is not checked.
    Platform::OpenInTextEditor(*path);
}

void frmRouteEdit::importText()
{
    const auto path = ChooseFile(settings_, {false, QStringLiteral("Import from Text"), kTextFilter, QStringLiteral(".txt"), {}, {}});
    if (!path)
        return;
    // isFile() turns away a missing path or a folder before any read is tried.
    if (!QFileInfo(*path).isFile()) {
        Platform::MsgBox(QStringLiteral("File does not exist"), Platform::MsgButtons::Ok, Platform::kTitle,
                         Platform::MsgIcon::Warning);
        return;
    }
    RouteTextFile::Read read = RouteTextFile::ReadRouteText(*path);
    // error covers only open, read and encoding failures. Bad lines arrive as failedLine and
    // skipped.
    if (read.error) {
        Platform::MsgBox(QStringLiteral("The file could not be read\n") + *read.error);
        return;
    }
    // After a line that cannot be read the points before it are kept. One
    // closing message tells of that line and of every line skipped before.
    setRoute(std::move(read.points));
    const QString skipped = read.skippedMessage();
    // The %3 argument is the skipped list plus a newline, or nothing, so the question follows
    // directly after.
    if (read.failedLine > 0) {
        if (Platform::MsgBox(QStringLiteral("The file did not import correctly\nLine %1: %2\n%3"
                                            "Would you like to view it in Notepad and correct the errors? ")
                                 .arg(read.failedLine)
                                 .arg(read.reason, skipped.isEmpty() ? QString() : skipped + QLatin1Char('\n')),
                             Platform::MsgButtons::YesNo, Platform::kTitle,
                             Platform::MsgIcon::Question) == Platform::MsgResult::Yes)
            Platform::OpenInTextEditor(*path);
    } else if (!skipped.isEmpty()) {
        Platform::MsgBox(QStringLiteral("The route was imported without these lines.\n") + skipped);
    }
}

void frmRouteEdit::cmdOK_Click()
{
    // CommitPointList decides whether the route is taken; when it refuses, the dialog stays open.
    if (CommitPointList(routeState_, settings_, chartView_, route()))
        accept();
}

bool frmRouteEdit::eventFilter(QObject* watched, QEvent* event)
{
    // The copy key on List1 puts its rows' text on the clipboard. The event is consumed, so the
    // list's own handling does not run. Other keys and objects go to QDialog.
    if (watched == List1 && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->matches(QKeySequence::Copy)) {
            PutOnClipboard(List1->rowsText());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
