/*
 * Dialog that turns an older .rte route file from the routes folder into GPX route text and saves
 * it. The constructor lists the folder's .rte files. A click reads the clicked file with
 * LegacyRouteFile::Read, shows its GPX text in txtgpx and remembers its path. Save writes whatever
 * txtgpx holds at that moment, so edits typed into the box are saved too. The Save button stays
 * disabled until a file has produced non-empty text.
 */
#include "routes/ui/frm_convert_route_to_gpx.h"

#include "platform/messages.h"
#include "routes/legacy_route_file.h"
#include "routes/ui/route_point_list.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace RouteDialogs;

frmConvertRouteToGPX::frmConvertRouteToGPX(const SettingsState& settings, QWidget* parent)
    : QDialog(parent), settings_(settings)
{
    setObjectName(QStringLiteral("frmConvertRouteToGPX"));
    setWindowTitle(QStringLiteral("Convert Existing Quorvel Route File to GPX format"));
    Text1 = new QPlainTextEdit(this);
    Text1->setReadOnly(true);
    Text1->setPlainText(QStringLiteral("This version of Quorvel uses a more convenient exchangeable format (gpx) for "
                                       "storing its routes and waypoints.\nClick on the save button to complete the "
                                       "process"));
    Text1->setMaximumHeight(70);
    fillist = new QListWidget(this);
    fillist->setObjectName(QStringLiteral("fillist"));
    // The list is filled once, when the dialog is built; files added to the folder later do not
    // appear.
    fillist->addItems(FilesEndingIn(RoutesFolder(settings_), QStringLiteral(".rte")));
    txtgpx = new QPlainTextEdit(this);
    txtgpx->setObjectName(QStringLiteral("txtgpx"));
    cmdSave = new QPushButton(QStringLiteral("Save"), this);
    // Save is disabled at first because nothing has been converted yet.
    cmdSave->setEnabled(false);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(Text1, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Existing Quorvel Route files"), this), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Click on filename"), this), 2, 0);
    grid->addWidget(fillist, 3, 0);
    grid->addWidget(txtgpx, 1, 1, 3, 2);
    grid->addWidget(cmdSave, 4, 1);
    grid->addWidget(cmdCancel, 4, 2);
    resize(760, 480);
    connect(fillist, &QListWidget::itemClicked, this, &frmConvertRouteToGPX::fillist_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmConvertRouteToGPX::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmConvertRouteToGPX::fillist_Click()
{
    QListWidgetItem* item = fillist->currentItem();
    if (!item)
        return;
    // The item text is a bare file name, joined here with the routes folder.
    const QString path = QDir(RoutesFolder(settings_)).filePath(item->text());
    const LegacyRouteFile::Contents contents = LegacyRouteFile::Read(path);
    // On a failed read, sourceFilePath_ and the Save button also keep the state left by the last
    // good file.
    if (!contents.ok()) {
        Platform::MsgBox(contents.message(path));  // nothing to convert; the text shown stays
        return;
    }
    // The path is set only after a good read. Save takes its default file name from it.
    sourceFilePath_ = path;
    GPXBits::GPXCounts counts;
    txtgpx->setPlainText(QString::fromUtf8(LegacyRouteFile::GPXText(contents.points, &counts)));
    // The button follows the text actually shown, so an empty conversion cannot be saved.
    cmdSave->setEnabled(!txtgpx->toPlainText().isEmpty());
    // The points shown are the whole ones on the Earth; one message names
    // the bytes past them and the points left out.
    if (const QString message = LegacyRouteFile::ConversionMessage(contents, counts, path); !message.isEmpty())
        Platform::MsgBox(message);
}

void frmConvertRouteToGPX::cmdSave_Click()
{
    const QFileInfo source(sourceFilePath_);
    // The suggested name is the source's complete base name: "Solent.rte" gives "Solent", and
    // "a.b.rte" gives "a.b". Before any file is read it is empty.
    const auto path = ChooseFile(settings_, {true, QStringLiteral("Save Route as GPX"), QStringLiteral("GPX file (*.gpx)"),
                                  QStringLiteral(".gpx"), {}, source.completeBaseName()});
    // A cancelled chooser or a refused overwrite leaves nothing written.
    if (!path || !MayOverwrite(*path))
        return;
    // The text box holds its lines with LF; the file keeps the CR LF of GPX
    // files written here.
    QString text = txtgpx->toPlainText();
    // Existing CR LF pairs are first turned into LF so they are not doubled. For example,
    // "a\r\nb\nc" becomes "a\r\nb\r\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const LegacyRouteFile::Saved saved = LegacyRouteFile::SaveGPXText(*path, text);
    // The dialog stays open after a failed save, so another file can be chosen.
    if (saved.error) {
        ShowNothingSaved(*saved.error);
        return;
    }
    // saved.path is the path LegacyRouteFile::SaveGPXText reports having written.
    Platform::MsgBox(QStringLiteral("File saved to \n") + saved.path);
}
