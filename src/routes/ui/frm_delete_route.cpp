/*
 * Dialog that lists the GPX files of the routes folder, shows the points of the one clicked, and
 * deletes that file after a yes/no question. File1_Click stores the full path and puts the bare
 * name in lblFileToUse. cmdOK_Click needs both: without a click it refuses, and the name appears
 * in the question. After the removal attempt the dialog is accepted.
 */
#include "routes/ui/frm_delete_route.h"

#include "platform/messages.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace RouteDialogs;

frmDeleteRoute::frmDeleteRoute(const SettingsState& settings, QWidget* parent)
    : QDialog(parent), settings_(settings)
{
    setObjectName(QStringLiteral("frmDeleteRoute"));
    setWindowTitle(QStringLiteral("Delete Route"));
    auto* frame1 = new QGroupBox(QStringLiteral("Click a route file to delete and then click the DELETE button"), this);
    File1 = new QListWidget(frame1);
    File1->setObjectName(QStringLiteral("File1"));
    List1 = new RoutePointList(RowForm::NameDescriptionPosition, frame1);
    List1->setObjectName(QStringLiteral("List1"));
    lblFileToUse = new QLabel(frame1);
    auto* f1 = new QVBoxLayout(frame1);
    f1->addWidget(File1);
    f1->addWidget(lblFileToUse);
    f1->addWidget(new QLabel(QStringLiteral("Waypoints in selected file"), frame1));
    f1->addWidget(List1);
    cmdOK = new QPushButton(QStringLiteral("Delete"), this);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame1);
    layout->addLayout(buttons);
    resize(520, 480);

    // The list is filled once, at construction.
    File1->addItems(FilesEndingIn(RoutesFolder(settings_), QStringLiteral(".gpx")));
    connect(File1, &QListWidget::itemClicked, this, &frmDeleteRoute::File1_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmDeleteRoute::cmdOK_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

void frmDeleteRoute::File1_Click()
{
    QListWidgetItem* item = File1->currentItem();
    if (!item)
        return;
    // The file as listed, under its own name.
    lblFileToUse->setText(item->text());
    // The full path goes to cmdOK_Click, while the label keeps only the name.
    selectedRoutePath_ = QDir(RoutesFolder(settings_)).filePath(item->text());
    // Every point the file holds, the unnamed ones too.
    GPXBits::PointReaderTags tags = GPXBits::WaypointOrRoutePointTags();
    // keepUnnamed lets the list show points without a name as well.
    tags.keepUnnamed = true;
    QVector<GPXWaypoint> points;
    const GPXBits::PointRead read = GPXBits::ReadGPXPoints(selectedRoutePath_, tags, points);
    List1->setPoints(std::move(points));
    // Read problems are reported after the list shows what was read.
    ShowReadMessage(read);
}

void frmDeleteRoute::cmdOK_Click()
{
    if (selectedRoutePath_.isEmpty()) {
        Platform::MsgBox(QStringLiteral("Select file by clicking a name in the list, followed by the OK button"));
        return;
    }
    QString routeName = lblFileToUse->text();
    // chop(4) removes the ".gpx" matched in any case, so the question names the route alone.
    if (routeName.endsWith(QStringLiteral(".gpx"), Qt::CaseInsensitive))
        routeName.chop(4);
    QFile f(selectedRoutePath_);
    // Opening the file for reading checks it can still be reached before the question. On failure,
    // two messages appear and the dialog is rejected.
    if (!f.open(QIODevice::ReadOnly)) {
        Platform::MsgBox(f.errorString());
        Platform::MsgBox(QStringLiteral("The file selected has a problem  - it may be in use"));
        reject();
        return;
    }
    f.close();
    if (Platform::MsgBox(QStringLiteral("Are you sure that you want to delete Route File ** ") + routeName +
                             QStringLiteral(" **"),
                         Platform::MsgButtons::YesNo) != Platform::MsgResult::Yes)
        return;
    // A failed removal shows its reason, and the dialog is then accepted like a successful one.
    if (!f.remove())
        Platform::MsgBox(f.errorString());
    accept();
}
