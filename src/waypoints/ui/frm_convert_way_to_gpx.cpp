/*
 * A dialog that lists the readable .way files of the standard waypoint folder, shows a clicked
 * file as editable GPX waypoint text, and saves that text as a .gpx file. The constructor fills
 * the list once and leaves Save disabled. fillist_Click reads the clicked file, remembers its path
 * and enables Save. cmdSave_Click offers the source's base name in a save dialog and hands
 * SaveGPXText whatever txtgpx holds at that moment, so the user's edits are saved, not the file as
 * read.
 */
#include "waypoints/ui/frm_convert_way_to_gpx.h"

#include "core/settings_state.h"
#include "exchange/ui/point_file_dialogs.h"
#include "platform/messages.h"
#include "waypoints/legacy_waypoints.h"
#include "waypoints/ui/waypoint_widgets.h"
#include "waypoints/waypoint_files.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

frmConvertWayToGPX::frmConvertWayToGPX(const SettingsState& settings, QWidget* parent)
    : QDialog(parent), settings_(settings)
{
    setObjectName(QStringLiteral("frmConvertWayToGPX"));
    setWindowTitle(QStringLiteral("Convert Existing Quorvel waypoint file to GPX format"));
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setPlainText(
        QStringLiteral("This version of Quorvel uses a more convenient exchangeable format (gpx) for storing its routes "
                       "and waypoints.\nThis utility allows conversion between the previous .way format to gpx format.\n"
                       "Click on an existing file and the conversion takes place. If required a description can be "
                       "entered into the <desc> field\nClick on the save button to complete the process"));
    Text1->setMaximumHeight(90);
    fillist = new QListWidget(this);
    fillist->setObjectName(QStringLiteral("fillist"));
    // The folder is fixed for the dialog's life; fillist_Click joins each clicked name onto it.
    folder_ = WaypointFiles::StandardFolder(settings_.DocumentsFolder);
    // Only readable files are listed, sorted by name regardless of case; the list is not refreshed
    // after a save.
    fillist->addItems(QDir(folder_).entryList({QStringLiteral("*.way")}, QDir::Files | QDir::Readable,
                                              QDir::Name | QDir::IgnoreCase));
    txtgpx = new QPlainTextEdit(this);
    txtgpx->setObjectName(QStringLiteral("txtgpx"));
    cmdSave = new QPushButton(QStringLiteral("Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    // Save stays disabled until a file has converted, so the save dialog has a source name to
    // offer.
    cmdSave->setEnabled(false);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(Text1, 0, 0, 1, 3);
    auto* label7 = new QLabel(QStringLiteral("Existing Quorvel way files"), this);
    label7->setObjectName(QStringLiteral("Label7"));
    auto* label6 = new QLabel(QStringLiteral("Click on filename"), this);
    label6->setObjectName(QStringLiteral("Label6"));
    grid->addWidget(label7, 1, 0);
    grid->addWidget(label6, 2, 0);
    grid->addWidget(fillist, 3, 0);
    // The GPX text spans rows 1 to 3 beside the file list and both button columns.
    grid->addWidget(txtgpx, 1, 1, 3, 2);
    grid->addWidget(cmdSave, 4, 1);
    grid->addWidget(cmdCancel, 4, 2);
    resize(760, 480);
    WaypointWidgets::CentreOnScreen(this);
    connect(fillist, &QListWidget::itemClicked, this, &frmConvertWayToGPX::fillist_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmConvertWayToGPX::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmConvertWayToGPX::fillist_Click()
{
    // The current item is read rather than the clicked one; with none, the click does nothing.
    QListWidgetItem* item = fillist->currentItem();
    if (!item)
        return;
    const QString path = QDir(folder_).filePath(item->text());
    const LegacyWaypointFile::Contents contents = LegacyWaypointFile::Read(path);
    // A file that cannot be read leaves the source path, the shown text and the Save button as
    // they were.
    if (!contents.ok()) {
        Platform::MsgBox(contents.message(path));  // nothing to convert; the text shown stays
        return;
    }
    sourceFilePath_ = path;
    GPXBits::GPXCounts counts;
    // The counts filled in by GPXText feed the message below, so the conversion must come first.
    txtgpx->setPlainText(LegacyWaypoints::GPXText(contents.points, &counts));
    cmdSave->setEnabled(true);
    // The points shown are the whole records on the Earth; one message names
    // the bytes past them, the records past the limit and those left out.
    if (const QString message = LegacyWaypoints::ConversionMessage(contents, counts, path); !message.isEmpty())
        Platform::MsgBox(message);
}

void frmConvertWayToGPX::cmdSave_Click()
{
    const auto path = PointFileDialogs::ChooseFile(
        {true, QStringLiteral("Save Waypoints as GPX"), QStringLiteral("GPX file (*.gpx)"), QStringLiteral(".gpx"),
         WaypointFiles::CurrentFolder(settings_.Config), QFileInfo(sourceFilePath_).completeBaseName()});
    // A declined overwrite returns just as a cancel does.
    if (!path || !PointFileDialogs::MayOverwrite(*path))
        return;  // a cancelled save writes nothing
    const LegacyWaypoints::Saved saved = LegacyWaypoints::SaveGPXText(*path, txtgpx->toPlainText());
    if (saved.error) {
        PointFileDialogs::ShowNothingSaved(*saved.error);
        return;
    }
    QString shown = saved.path;
    shown.chop(4);  // the ".gpx" the save gave it
    Platform::MsgBox(QStringLiteral("File saved to \n") + shown);
}
