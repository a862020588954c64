/*
 * Lists the text files of a source folder, shows the items of the one picked, and writes them as a
 * route file (".rte") or a waypoint file (".way") in the destination folder for the chosen mode.
 * The constructor lists both folders; fillist_Click reads the picked file into items_, which List1
 * shows row for row; Save_Click converts items_ and writes them, and may commit them as the
 * current route. items_ is emptied whenever the Route/Waypoint choice changes, so an import always
 * needs a file read under the current choice.
 */
#include "routes/ui/frm_txt_file_import.h"

#include "core/route_records.h"
#include "core/route_state.h"
#include "core/settings_state.h"
#include "platform/messages.h"
#include "platform/program_folder.h"
#include "platform/ui/window_fit.h"
#include "routes/route_commit.h"
#include "routes/ui/route_point_list.h"
#include "waypoints/waypoint_files.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// File names only, not folders, matching the wildcard and sorted by name with case ignored; a
// folder that does not exist gives an empty list.
QStringList FilesWithSuffix(const QString& folder, const QString& pattern)
{
    return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

}  // namespace

frmTxtFileImport::frmTxtFileImport(RouteState& route, SettingsState& settings, ChartViewState& chartView, QWidget* parent)
    : QDialog(parent), route_(route), settings_(settings), chartView_(chartView)
{
    setObjectName(QStringLiteral("frmTxtFileImport"));
    setWindowTitle(QStringLiteral("Text File Import"));
    auto* frame2 = new QGroupBox(QStringLiteral("Instructions"), this);
    lblInstructions = new QLabel(frame2);
    lblInstructions->setWordWrap(true);
    // Each sentence becomes its own paragraph, separated by a blank line.
    lblInstructions->setText(QStringList{
        QStringLiteral("Text Files (txt) can be imported and converted to a Quorvel Route or Waypoint(.rte or .way) files."),
        QStringLiteral("Text files are shown on the left, the pane on the right shows the contents."),
        QStringLiteral("Click on a file name and this name will be used for the imported file, if the text files are "
                       "stored in an alternative location"),
        QStringLiteral("'Select Source' and navigate to the required file and location."),
        QStringLiteral("Finally press 'Import' to complete the operation."),
        QStringLiteral("The imported File will be made in the Quorvel folder")}
                                 .join(QStringLiteral("\n\n")));
    lblInstructions->setObjectName(QStringLiteral("lblInstructions"));
    // The instructions run across the window: about ninety characters wide,
    // with every line they need there in the desktop's font.
    Platform::KeepWrappedLabelWhole(*lblInstructions, 90 * lblInstructions->fontMetrics().averageCharWidth());
    (new QVBoxLayout(frame2))->addWidget(lblInstructions);
    fillist = new QListWidget(this);
    fillist->setObjectName(QStringLiteral("fillist"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setUniformItemSizes(true);
    lblPath = new QLabel(QStringLiteral("Source Folder"), this);
    auto* frame1 = new QGroupBox(QStringLiteral("Select Waypoint or Route File"), this);
    optRoute = new QRadioButton(QStringLiteral("Route"), frame1);
    optWaypoint = new QRadioButton(QStringLiteral("Waypoint"), frame1);
    Check1 = new QCheckBox(QStringLiteral("Make This Route Current"), frame1);
    auto* f1 = new QVBoxLayout(frame1);
    f1->addWidget(optRoute);
    f1->addWidget(optWaypoint);
    f1->addWidget(Check1);
    lblDestName = new QLabel(QStringLiteral("Imported Route Name"), this);
    txtDestFileName = new QLineEdit(this);
    txtDestFileName->setObjectName(QStringLiteral("txtDestFileName"));
    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    Select = RouteDialogs::Button(this, "Select", QStringLiteral("Select Source"));
    Save = RouteDialogs::Button(this, "Save", QStringLiteral("Import"));
    cmdExit = RouteDialogs::Button(this, "cmdExit", QStringLiteral("Exit"));

    // Column 0 holds the source files (rows 3 to 6) and the mode box; columns 1 and 2 share the
    // contents list (rows 2 to 6), and below it the name box and the existing destination files.
    auto* grid = new QGridLayout(this);
    grid->addWidget(frame2, 0, 0, 1, 3);
    grid->addWidget(lblPath, 1, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Click on filename to display details "), this), 2, 0);
    grid->addWidget(fillist, 3, 0, 4, 1);
    grid->addWidget(List1, 2, 1, 5, 2);
    grid->addWidget(frame1, 7, 0);
    grid->addWidget(lblDestName, 7, 1);
    grid->addWidget(txtDestFileName, 8, 1);
    grid->addWidget(new QLabel(QStringLiteral("Existing Quorvel Files"), this), 7, 2);
    grid->addWidget(File1, 8, 2, 2, 1);
    grid->addLayout(RouteDialogs::ButtonRow({Select, Save}, {cmdExit}), 10, 0, 1, 3);
    resize(820, 640);

    // The mode is set before the toggled signal is connected, so modeChanged runs once,
    // explicitly, after the source listing.
    optRoute->setChecked(true);
    listSourceFolder();
    modeChanged();
    // Both radio buttons share frame1 and exclude each other, so a click on either one toggles
    // optRoute, and this one connection sees every switch.
    connect(optRoute, &QRadioButton::toggled, this, &frmTxtFileImport::modeChanged);
    connect(fillist, &QListWidget::itemClicked, this, &frmTxtFileImport::fillist_Click);
    connect(Select, &QPushButton::clicked, this, &frmTxtFileImport::Select_Click);
    connect(Save, &QPushButton::clicked, this, &frmTxtFileImport::Save_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::accept);
}

// The configured text file folder with its surrounding spaces removed; when that is empty the
// program folder is used.
QString frmTxtFileImport::SourceFolder() const
{
    const QString folder = settings_.Config.TextFileFolder.trimmed();
    return folder.isEmpty() ? Platform::ProgramFolder() : folder;
}

// Routes and waypoints go to different folders, so this follows the mode on every call.
QString frmTxtFileImport::DestinationFolder() const
{
    return optRoute->isChecked() ? RouteDialogs::RoutesFolder(settings_) : WaypointFiles::StandardFolder(settings_.DocumentsFolder);
}

// Refills only fillist and the path label; List1 and items_ keep whatever file was read before.
void frmTxtFileImport::listSourceFolder()
{
    const QString folder = SourceFolder();
    lblPath->setText(QStringLiteral("Source Folder = ") + QDir::toNativeSeparators(folder));
    fillist->clear();
    fillist->addItems(FilesWithSuffix(folder, QStringLiteral("*.txt")));
}

void frmTxtFileImport::listDestinationFiles()
{
    File1->clear();
    File1->addItems(FilesWithSuffix(DestinationFolder(), optRoute->isChecked() ? QStringLiteral("*.rte")
                                                                                : QStringLiteral("*.way")));
}

// Clears the read items, so an import made after a switch needs the file clicked again. In
// waypoint mode Check1 is unchecked as well as hidden, so Save_Click can never commit a waypoint
// import as a route.
void frmTxtFileImport::modeChanged()
{
    const bool route = optRoute->isChecked();
    listDestinationFiles();
    List1->clear();
    items_.clear();
    lblDestName->setText(route ? QStringLiteral("Imported Route Name") : QStringLiteral("Imported Waypoint File Name"));
    if (!route)
        Check1->setChecked(false);
    Check1->setVisible(route);
}

// Reads the list's current item rather than the clicked one; with no current item nothing changes.
void frmTxtFileImport::fillist_Click()
{
    QListWidgetItem* clicked = fillist->currentItem();
    if (!clicked)
        return;
    // The old items go first, so a file that cannot be read leaves nothing to import.
    List1->clear();
    items_.clear();
    const QString name = clicked->text().trimmed();
    // The default destination name drops only the last suffix: "leg.one.txt" gives "leg.one".
    txtDestFileName->setText(QFileInfo(name).completeBaseName());
    const TextImport::Listing listing = TextImport::ListFile(QDir(SourceFolder()).filePath(name));
    if (!listing.ok()) {
        Platform::MsgBox(listing.message());
        return;
    }
    // items_ and List1 rows are kept in the same order, one row per item.
    items_ = listing.items;
    QStringList rows;
    rows.reserve(items_.size());
    for (const TextImport::Item& item : items_)
        rows << item.text();
    List1->addItems(rows);
}

void frmTxtFileImport::Select_Click()
{
    Platform::FileDialogRequest request;
    request.kind = Platform::FileDialogRequest::Kind::Open;
    request.caption = QStringLiteral("Select Source");
    request.folder = SourceFolder();
    request.filter = QStringLiteral("Text Files (*.txt);;All Files (*)");
    const std::optional<QString> chosen = Platform::FileDialog(request);
    // A cancelled dialog, or a chosen path with no file name, changes nothing.
    if (!chosen || QFileInfo(*chosen).fileName().trimmed().isEmpty())
        return;
    const QFileInfo file(*chosen);
    const QString folder = file.absolutePath();
    ConfigRecord& config = settings_.Config;
    // The folder of the chosen file becomes the configured source folder; a failure to store it is
    // reported, and the listing below still runs.
    const CMQuorvel1::SaveResult saved =
        settings_.ChangeConfiguration([&config, folder] { config.TextFileFolder = folder; });
    if (!saved)
        Platform::MsgBox(QStringLiteral("The source folder could not be stored in the configuration file.\n") +
                         saved.reason());
    // The chosen folder is listed, and the chosen file in it.
    listSourceFolder();
    // Under "All Files" a file without the .txt suffix is not in the listing, so only its folder
    // is shown and nothing is read.
    const QList<QListWidgetItem*> found = fillist->findItems(file.fileName(), Qt::MatchExactly);
    if (found.isEmpty())
        return;
    fillist->setCurrentItem(found.first());
    fillist_Click();
}

// Checks run in this order: something read, a valid name, and overwrite consent. Only then are the
// items converted and written, so a refusal at any step writes nothing.
void frmTxtFileImport::Save_Click()
{
    const bool route = optRoute->isChecked();
    if (items_.isEmpty()) {
        Platform::MsgBox(QStringLiteral("Nothing to Import"));
        return;
    }
    QString why;
    // On failure DestinationName leaves its reason in `why`, which is shown as it stands.
    const std::optional<QString> name = TextImport::DestinationName(txtDestFileName->text(), &why);
    if (!name) {
        Platform::MsgBox(why);
        return;
    }
    const QString folder = DestinationFolder();
    // Makes the folder on first use; a failure here is not checked, and the write below reports
    // it.
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(*name + (route ? QStringLiteral(".rte") : QStringLiteral(".way")));
    if (!RouteDialogs::MayOverwrite(path))
        return;
    // The same items are read differently for a route and for waypoints, with the configured boat
    // speed handed in; leftOut feeds the closing message.
    const TextImport::Points read = TextImport::ReadItems(items_, route, settings_.Config.BoatSpeed);
    const std::optional<QString> failed = route ? LegacyRouteFile::Write(path, read.points)
                                                : TextImport::WriteWaypointFile(path, read.points);
    if (failed) {
        RouteDialogs::ShowNothingSaved(*failed);
        return;
    }
    // The destination list is refreshed so the new file shows at once.
    listDestinationFiles();
    QString message = TextImport::SavedMessage(route, read.leftOut);
    if (route && Check1->isChecked()) {
        QVector<GPXWaypoint> points;
        points.reserve(read.points.size());
        for (const RoutePointRecord& p : read.points) {
            GPXWaypoint w = GPXBits::NewWaypointRecord();
            // The GPX name field has a fixed size, so a long name may be cut here; the loop below
            // puts the whole name back on the route.
            w.Name = GPXBits::FixedField(p.Name, GPXWaypoint::kTextChars);
            w.Pos = p.Pos;
            points.append(w);
        }
        // When the commit fails, the file is still written and the message also carries the
        // too-many-points text.
        if (RouteCommit::CommitPoints(route_, settings_.Config, settings_.WindSettings, chartView_, points)) {
            // The route keeps each point's own speed and whole name.
            for (qsizetype k = 0; k < read.points.size(); ++k) {
                // Route[k] is indexed by point number, so this needs the commit to have made one
                // leg per point, in order.
                route_.Route[k].Speed = read.points[k].Speed;
                route_.Route[k].StartName = read.points[k].Name;
                if (k > 0)
                    route_.Route[k - 1].EndName = read.points[k].Name;
            }
            // Stays true for the rest of the dialog's life, even if later imports do not commit.
            routeCommitted_ = true;
        } else {
            message += QStringLiteral("\n\n") + RouteCommit::TooManyPointsText(read.points.size());
        }
    }
    // One message box reports the save, any left-out items and any commit failure together.
    Platform::MsgBox(message);
}
