/*
 * Implements the four waypoint-file dialogs on top of WaypointFiles and WaypointWidgets. Each
 * dialog validates its input, asks before overwriting, and writes the file before it touches any
 * setting. Only after the file step succeeds does it store the current file through
 * StoreCurrentFile and reload the chart's list through GeoTiffChartDeclares::LoadWaypoints. A
 * failure shows a message and returns without accept, so the dialog stays open for another try,
 * except in the cases that call reject. The delete dialog keeps the clicked file in path_ and the
 * label between the click and the Delete button.
 */
#include "waypoints/ui/waypoint_file_dialogs.h"

#include "charts/tidal_data_loading.h"
#include "core/config.h"
#include "core/settings_state.h"
#include "exchange/gpx_waypoint.h"
#include "platform/messages.h"
#include "waypoints/ui/waypoint_widgets.h"
#include "waypoints/waypoint_files.h"
#include "waypoints/waypoint_list.h"
#include "waypoints/waypoint_list_model.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A list named for lookup, filled at once with the GPX files of `folder`, and owned by `parent`.
QListWidget* fileList(QWidget* parent, const char* name, const QString& folder)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    WaypointWidgets::FillFileList(list, folder);
    return list;
}

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// Asks the overwrite question of the new-file and save-as dialogs.
bool overwriteAgreed()
{
    // Any answer other than Yes counts as a refusal, and the caller then returns without writing.
    return Platform::MsgBox(QStringLiteral("File already exists - continue and overwrite the contents?"),
                            Platform::MsgButtons::YesNo) == Platform::MsgResult::Yes;
}

}  // namespace

// --- frmLoadWay --------------------------------------------------------------

frmLoadWay::frmLoadWay(const WaypointsState& waypoints, SettingsState& settings, QWidget* parent)
    : QDialog(parent), waypoints_(waypoints), settings_(settings)
{
    setObjectName(QStringLiteral("frmLoadWay"));
    setWindowTitle(QStringLiteral("Select Waypoint File"));
    auto* layout = new QVBoxLayout(this);
    // The only button: the window exists only to host the file dialog that the show event starts.
    auto* close = WaypointWidgets::Button(this, "Command2", QStringLiteral("Close"));
    layout->addWidget(close);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(320, 80);
    WaypointWidgets::CentreOnScreen(this);
}

void frmLoadWay::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The file dialog opens once, right after the window has appeared.
    if (!chosen_) {
        chosen_ = true;
        // The zero delay runs the choice from the event loop after showEvent returns, so the
        // accept or reject it calls ends the running exec.
        QTimer::singleShot(0, this, &frmLoadWay::ChooseWaypointFile);
    }
}

void frmLoadWay::ChooseWaypointFile()
{
    const std::optional<QFileInfo> chosen =
        WaypointWidgets::ChooseWaypointFile(settings_, QStringLiteral("Select Waypoint File"));
    // A cancelled file dialog closes this window as well, and the caller's refresh then finds
    // nothing changed.
    if (!chosen) {
        reject();
        return;
    }
    const QFileInfo& fi = *chosen;
    // The folder is stored with a trailing slash, for example "/home/u/Waypoints/".
    const QString folder = fi.absolutePath() + QLatin1Char('/');
    // The typed or chosen name is normalised before it is joined to the folder.
    const QString name = WaypointFiles::GpxFileName(fi.fileName());
    const QString path = QDir(folder).filePath(name);
    // A new name that was typed in the Open dialog is created as an empty document before it can
    // become current.
    if (!QFileInfo(path).exists()) {
        if (const std::optional<QString> failed = WaypointFiles::WriteEmptyDocument(path)) {
            Platform::MsgBox(QStringLiteral("The waypoint file could not be created\n") + *failed);
            return;
        }
    } else if (!WaypointFiles::FileExists(path)) {
        Platform::MsgBox(QStringLiteral("The waypoint file cannot be read\n") + path);
        return;
    }
    // Both folder and name are stored; on failure the configuration is rolled back inside
    // StoreCurrentFile.
    if (const std::optional<QString> failed = WaypointFiles::StoreCurrentFile(settings_, folder, name)) {
        Platform::MsgBox(*failed);
        return;
    }
    // The chart's list is reloaded only once the setting names the new file.
    GeoTiffChartDeclares::LoadWaypoints(settings_.Config, waypoints_.ReadFile);
    accept();
}

// --- frmNewWay ---------------------------------------------------------------

frmNewWay::frmNewWay(const WaypointsState& waypoints, SettingsState& settings, QWidget* parent)
    : QDialog(parent), waypoints_(waypoints), settings_(settings)
{
    setObjectName(QStringLiteral("frmNewWay"));
    setWindowTitle(QStringLiteral("Create A New Waypoint File"));
    // The current folder, not the standard one: the new file goes beside the current file and is
    // shown that way.
    const QString folder = WaypointFiles::CurrentFolder(settings_.Config);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Existing waypoint files"), this), 0, 0);
    wayFileBox_ = fileList(this, "wayFileBox", folder);
    grid->addWidget(wayFileBox_, 1, 0, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Name of the new waypoint file"), this), 0, 1);
    txtNewWayName_ = new QLineEdit(this);
    txtNewWayName_->setObjectName(QStringLiteral("txtNewWayName"));
    // Keys that `NewFileNameKeyRefused` refuses are dropped as they are typed, while pasted text
    // is checked only by CheckTypedName.
    WaypointWidgets::AttachKeyFilter(txtNewWayName_, &WaypointList::NewFileNameKeyRefused);
    grid->addWidget(txtNewWayName_, 1, 1);
    // The folder the file is written to, named as it is.
    grid->addWidget(label(this, "Label3",
                          QStringLiteral("This routine creates an empty waypoint file in the folder\r\n") +
                              QDir::toNativeSeparators(folder) +
                              QStringLiteral("\r\nand sets the current waypoint file name to your new empty file.\r\n"
                                             "To enter waypoints use 'Create by mouse' from the Toolbar or "
                                             "Waypoint menu.")),
                    2, 1);
    auto* ok = WaypointWidgets::Button(this, "cmdOK", QStringLiteral("OK"));
    auto* cancel = WaypointWidgets::Button(this, "Command2", QStringLiteral("Cancel"));
    grid->addWidget(ok, 4, 0);
    grid->addWidget(cancel, 4, 1);
    connect(ok, &QPushButton::clicked, this, &frmNewWay::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
    WaypointWidgets::CentreOnScreen(this);
}

void frmNewWay::cmdOK_Click()
{
    const WaypointFiles::TypedName typed = WaypointFiles::CheckTypedName(txtNewWayName_->text());
    if (typed.problem) {
        WaypointWidgets::Show(*typed.problem);
        return;
    }
    // Read again at OK, so the path is built from the configuration as it is now.
    const QString folder = WaypointFiles::CurrentFolder(settings_.Config);
    const QString path = QDir(folder).filePath(typed.fileName);
    // An existing file is written over only when the user agrees, and its points are lost.
    if (QFileInfo(path).exists() && !overwriteAgreed())
        return;
    // The document first: a setting never names a file that was not made.
    if (const std::optional<QString> failed = WaypointFiles::WriteEmptyDocument(path)) {
        Platform::MsgBox(QStringLiteral("The waypoint file could not be created\n") + *failed);
        return;
    }
    // No folder is passed, so the stored folder stays and only the file name changes.
    if (const std::optional<QString> failed =
            WaypointFiles::StoreCurrentFile(settings_, std::nullopt, typed.fileName)) {
        Platform::MsgBox(*failed);
        return;
    }
    // The new current file is empty, so the chart's list is reloaded from it and becomes empty
    // too.
    GeoTiffChartDeclares::LoadWaypoints(settings_.Config, waypoints_.ReadFile);
    accept();
}

// --- frmWaySave --------------------------------------------------------------

frmWaySave::frmWaySave(const WaypointsState& waypoints, const SettingsState& settings, QWidget* parent)
    : QDialog(parent), waypoints_(waypoints), settings_(settings)
{
    setObjectName(QStringLiteral("frmWaySave"));
    setWindowTitle(QStringLiteral("Save the current waypoint file as...."));
    // Both the file list and the target path use the current folder, so the copy lands beside the
    // current file.
    const QString folder = WaypointFiles::CurrentFolder(settings_.Config);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Existing Waypoint files"), this), 0, 0);
    routeFileBox_ = fileList(this, "routeFileBox", folder);
    grid->addWidget(routeFileBox_, 1, 0, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Enter a name for the waypoint file"), this), 0, 1);
    txtNewRouteName_ = new QLineEdit(this);
    txtNewRouteName_->setObjectName(QStringLiteral("txtNewRouteName"));
    // This filter uses the save-name rule, which is not the new-file rule used by frmNewWay.
    WaypointWidgets::AttachKeyFilter(txtNewRouteName_, &WaypointList::SaveFileNameKeyRefused);
    grid->addWidget(txtNewRouteName_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("NOTE: Waypoints stored in folder"), this), 2, 1);
    grid->addWidget(label(this, "lblPath", QDir::toNativeSeparators(folder)), 3, 1);
    auto* ok = WaypointWidgets::Button(this, "cmdOK", QStringLiteral("OK"));
    auto* cancel = WaypointWidgets::Button(this, "Command2", QStringLiteral("Cancel"));
    grid->addWidget(ok, 4, 0);
    grid->addWidget(cancel, 4, 1);
    // A listed file is taken whole as the name, to be written over.
    connect(routeFileBox_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { txtNewRouteName_->setText(item->text()); });
    connect(ok, &QPushButton::clicked, this, &frmWaySave::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
    // Centred on the parent window instead of the screen; without a parent, Qt's default placement
    // stays.
    if (parentWidget()) {
        const QRect p = parentWidget()->geometry();
        move(p.left() + (p.width() - width()) / 2, p.top() + (p.height() - height()) / 2);
    }
}

void frmWaySave::cmdOK_Click()
{
    const WaypointFiles::TypedName typed = WaypointFiles::CheckTypedName(txtNewRouteName_->text());
    if (typed.problem) {
        WaypointWidgets::Show(*typed.problem);
        return;
    }
    const QString path = QDir(WaypointFiles::CurrentFolder(settings_.Config)).filePath(typed.fileName);
    if (QFileInfo(path).exists() && !overwriteAgreed())
        return;
    // Writes the list held in memory, not a copy of the file on disk, and changes no setting, so
    // the current file stays current.
    if (const std::optional<QString> failed = WaypointFiles::WritePoints(path, waypoints_.Waypoints)) {
        Platform::MsgBox(QStringLiteral("The waypoint file could not be written\n") + *failed);
        return;
    }
    accept();
}

// --- frmdeleteWay ------------------------------------------------------------

frmdeleteWay::frmdeleteWay(const SettingsState& settings, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmdeleteWay"));
    setWindowTitle(QStringLiteral("Delete Waypoint file"));
    // Lists the standard folder from the documents folder, not the configured current folder.
    folder_ = WaypointFiles::StandardFolder(settings.DocumentsFolder);
    model_ = new WaypointListModel(WaypointList::LineStyle::DeleteList, this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(label(this, "Frame1", QStringLiteral("Click a waypoint file, then the Delete button")), 0, 0);
    file1_ = fileList(this, "File1", folder_);
    grid->addWidget(file1_, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Waypoints in selected file"), this), 0, 1);
    list1_ = new QListView(this);
    list1_->setObjectName(QStringLiteral("List1"));
    list1_->setUniformItemSizes(true);
    // The point list only shows the points of the clicked file; the label marks which file Delete
    // will remove.
    list1_->setSelectionMode(QAbstractItemView::NoSelection);
    list1_->setModel(model_);
    grid->addWidget(list1_, 1, 1);
    lblFileToUse_ = label(this, "lblFileToUse", QString());
    grid->addWidget(lblFileToUse_, 2, 0, 1, 2);
    auto* ok = WaypointWidgets::Button(this, "cmdOK", QStringLiteral("Delete"));
    auto* cancel = WaypointWidgets::Button(this, "Command2", QStringLiteral("Cancel"));
    grid->addWidget(ok, 3, 0);
    grid->addWidget(cancel, 3, 1);
    // A click replaces the shown file, the path and the label all together.
    connect(file1_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { showFile(item->text()); });
    connect(ok, &QPushButton::clicked, this, &frmdeleteWay::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(620, 360);
    WaypointWidgets::CentreOnScreen(this);
}

void frmdeleteWay::showFile(const QString& name)
{
    // The clicked file itself, whatever dots its name holds.
    lblFileToUse_->setText(name);
    // path_ and the label are set together, and cmdOK_Click relies on both naming the same file.
    path_ = QDir(folder_).filePath(name);
    const WaypointFiles::DialogRead read = WaypointFiles::ReadForDialog(path_);
    model_->setPoints(read.points);
    // The list is filled before any read message is shown, so the user sees whatever points could
    // be read.
    if (!read.message.isEmpty())
        Platform::MsgBox(read.message);
}

void frmdeleteWay::cmdOK_Click()
{
    const QString name = lblFileToUse_->text();
    // An empty label means no file has been clicked yet.
    if (name.isEmpty()) {
        Platform::MsgBox(QStringLiteral("Select file by clicking a name in the list, followed by the OK button"));
        return;
    }
    if (!name.endsWith(QLatin1String(".gpx"), Qt::CaseInsensitive)) {
        Platform::MsgBox(QStringLiteral("problem with the file name, try deleting with Windows Explorer"));
        return;
    }
    // A file that cannot be opened for reading closes the dialog instead of leaving it open.
    if (!WaypointFiles::FileExists(path_)) {
        Platform::MsgBox(QStringLiteral("The file selected has a problem  - it may be in use"));
        reject();
        return;
    }
    // Strips the four-character extension for the question, for example "Harbour.gpx" becomes
    // "Harbour".
    const QString base = name.left(name.size() - 4);
    if (Platform::MsgBox(QStringLiteral("Do you want to delete the waypoint file **%1**?").arg(base),
                         Platform::MsgButtons::YesNo) != Platform::MsgResult::Yes)
        return;
    // The file is removed only after Yes; a failed remove shows Qt's reason and the path, and the
    // dialog stays open.
    QFile f(path_);
    if (!f.remove()) {
        Platform::MsgBox(QStringLiteral("The waypoint file could not be deleted\n") + f.errorString() +
                         QStringLiteral(": ") + path_);
        return;
    }
    accept();
}
