/*
 * Lists the course-over-ground points of the route state and writes them, through ExportCOG, to a
 * text file in a folder and under a name the navigator picks. The constructor builds the widgets
 * and calls Form_Activate, which fills the list and resets the destination to the default tracks
 * folder and a fixed file name. cmdSelect_Click changes ExportFolder and ExportFileName through a
 * save dialog. cmdSaveAsRoute_Click checks the data and the destination, writes the file, and
 * closes the dialog only when the write succeeded.
 */
#include "passage/ui/frmcogexport.h"

#include "core/cog_export.h"
#include "core/position_text.h"
#include "core/route_state.h"
#include "core/settings_state.h"
#include "platform/messages.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmCOGexport::frmCOGexport(const RouteState& route, const SettingsState& settings, QWidget* parent)
    : QDialog(parent), route_(route), settings_(settings)
{
    setObjectName(QStringLiteral("frmCOGexport"));
    setWindowTitle(QStringLiteral("Export Course Over Ground"));
    lblInstructions = new QLabel(this);
    lblInstructions->setWordWrap(true);
    lstCOG = new QListWidget(this);
    lstCOG->setObjectName(QStringLiteral("lstCOG"));
    Label1 = new QLabel(QStringLiteral("Destination Folder"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    lblSaveTo = new QLabel(this);
    lblSaveTo->setObjectName(QStringLiteral("lblSaveTo"));
    cmdExit = new QPushButton(QStringLiteral("Exit"), this);
    cmdSelect = new QPushButton(QStringLiteral("Select Filename"), this);
    cmdSaveAsRoute = new QPushButton(QStringLiteral("Export As Text"), this);
    // Without auto-default, pressing Enter in the dialog does not fire whichever button last had
    // focus.
    for (QPushButton* b : {cmdExit, cmdSelect, cmdSaveAsRoute})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdExit);
    buttons->addStretch();
    buttons->addWidget(cmdSelect);
    buttons->addStretch();
    buttons->addWidget(cmdSaveAsRoute);
    auto* all = new QVBoxLayout(this);
    all->addWidget(lblInstructions);
    all->addWidget(new QLabel(QStringLiteral("Predicted Course Over Ground"), this));
    all->addWidget(lstCOG);
    all->addWidget(Label1);
    all->addWidget(lblSaveTo);
    all->addLayout(buttons);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdSaveAsRoute, &QPushButton::clicked, this, [this] { cmdSaveAsRoute_Click(); });
    // Runs once here, so the list and the destination are ready before the dialog is first shown.
    Form_Activate();
}

QString frmCOGexport::DefaultFolder() const
{
    // The default tracks folder sits under the configured documents folder; cmdSaveAsRoute_Click
    // compares against this exact path to decide whether to create the folder.
    return QDir(settings_.DocumentsFolder).filePath(QStringLiteral("QuorvelFiles/Tracks"));
}

void frmCOGexport::Form_Activate()
{
    lstCOG->clear();
    lblInstructions->setText(QStringLiteral(
        "The current Course Over Ground (COG) can be exported to a text file.\r\n\r\n"
        "The COG for the current calculation is shown in the list.\r\n\r\n"
        "If the list is empty exit this screen and Calculate a Route.\r\n\r\n"
        "Press 'Select Filename' to name and specify the location of the exported file.\r\n\r\n"
        "Finally press 'Export' to complete the operation.\r\n"));
    // Every point the file will hold, in its order.
    const QVector<CogPoint>& points = route_.CogPoints;
    QStringList lines;
    lines.reserve(points.size());
    // The loop starts at index 1, so the first point is not listed and entries are numbered from
    // 1. With three points, lines are made for indices 1 and 2, and a list of one point shows
    // nothing, matching the refusal in cmdSaveAsRoute_Click.
    for (qsizetype i = 1; i < points.size(); ++i)
        lines << CMQuorvel1::LatitudeToText(points[i].Pos.lat) + QLatin1Char(',') +
                     CMQuorvel1::LongitudeToText(points[i].Pos.lon) + QStringLiteral(",\"") +
                     CMQuorvel1::PadThreeDigits(static_cast<int>(i)) + QLatin1Char('"');
    lstCOG->addItems(lines);
    // Each activation discards any earlier choice and goes back to the default folder and file
    // name.
    ExportFolder = DefaultFolder();
    ExportFileName = QStringLiteral("QuorvelCOG.txt");
    Label1->setText(QStringLiteral("Destination Path\r\n") + ExportFolder);
    lblSaveTo->setText(QStringLiteral("Selected Export File Name = ") + ExportFileName);
}

void frmCOGexport::cmdSelect_Click()
{
    Platform::FileDialogRequest req;
    req.kind = Platform::FileDialogRequest::Kind::Save;
    req.folder = ExportFolder;
    req.fileName = ExportFileName;
    req.filter = QStringLiteral("Text Files (*.txt);;All Files (*)");
    const std::optional<QString> chosen = Platform::FileDialog(req);
    // A cancelled dialog or a blank name leaves ExportFolder and ExportFileName as they were.
    if (!chosen || chosen->trimmed().isEmpty())
        return;  // the earlier choice stays
    const QFileInfo info(*chosen);
    // The chosen path is split so that folder and name can be shown apart and joined again with
    // QDir::filePath when exporting.
    ExportFolder = info.absolutePath();
    ExportFileName = info.fileName().trimmed();
    lblSaveTo->setText(QStringLiteral("Selected Export File Name = ") + ExportFileName);
    Label1->setText(QStringLiteral("Destination Folder = \r\n") + ExportFolder);
}

void frmCOGexport::cmdSaveAsRoute_Click()
{
    // At least two points are needed, because the list and the export leave out point 0.
    if (route_.CogPoints.size() <= 1) {
        Platform::MsgBox(QStringLiteral("No Valid COG data exit this screen and Calculate a Leg or Route"));
        return;
    }
    if (ExportFolder.isEmpty()) {
        Platform::MsgBox(QStringLiteral("Select location for destination file"));
        return;
    }
    if (ExportFileName.isEmpty()) {
        Platform::MsgBox(QStringLiteral("Select name for destination file"));
        return;
    }
    // The program's own tracks folder is made when first used.
    if (ExportFolder == DefaultFolder())
        QDir().mkpath(ExportFolder);
    const CMQuorvel1::CogExportOutcome out =
        CMQuorvel1::ExportCOG(QDir(ExportFolder).filePath(ExportFileName), route_.CogPoints, route_.CogCameAshore());
    // ExportCOG may report a message even when it wrote the file, so the message is shown before
    // the written flag is checked.
    if (!out.message.isEmpty())
        Platform::MsgBox(out.message);
    if (out.written)
        accept();
}
