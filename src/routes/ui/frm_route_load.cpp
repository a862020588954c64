/*
 * Runs the Load Route dialog: the first time it is shown it asks for a GPX file, reads that file's
 * route destinations into lstNewPoints and, on OK, hands the list to CommitPointList. The Copy and
 * Print buttons fire the actions AddListMenus made, so button and menu share one handler. Exit
 * rejects and leaves the route state untouched.
 */
#include "routes/ui/frm_route_load.h"

#include "core/route_state.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace RouteDialogs;

frmRouteLoad::frmRouteLoad(RouteState& routeState, SettingsState& settings, ChartViewState& chartView, QWidget* parent)
    : QDialog(parent), routeState_(routeState), settings_(settings), chartView_(chartView)
{
    setObjectName(QStringLiteral("frmRouteLoad"));
    setWindowTitle(QStringLiteral("Load Route"));
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    mnuLoadRoute = file->addAction(QStringLiteral("Load Route"), this, &frmRouteLoad::OpenRouteFile);
    // The lambda reads lstNewPoints each time it runs, so it returns the list made further down.
    const ListMenuActions menus = AddListMenus(this, bar, file, [this] { return lstNewPoints->points(); }, true);
    mnuPrint = menus.print;
    mnuExit = menus.exit;
    mnuCopyAll = menus.copyAll;

    Frame1 = new QGroupBox(QStringLiteral("Route contents"), this);
    lstNewPoints = new RoutePointList(RowForm::NameDescriptionPosition, Frame1);
    lstNewPoints->setObjectName(QStringLiteral("lstNewPoints"));
    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(lstNewPoints);

    cmdOpen = Button(this, "cmdOpen", QStringLiteral("Open"), QStringLiteral("Open file for destination list"));
    cmdCopy = Button(this, "cmdCopy", QStringLiteral("Copy"), QStringLiteral("Copy Route to Clipboard as text"));
    cmdPrint = Button(this, "cmdPrint", QStringLiteral("Print"), QStringLiteral("Print Route"));
    cmdOK = Button(this, "cmdOK", QStringLiteral("OK"));
    cmdExit = Button(this, "cmdExit", QStringLiteral("Exit"));
    // Nothing to commit until a file has been read.
    cmdOK->setEnabled(false);
    connect(cmdOpen, &QPushButton::clicked, this, &frmRouteLoad::OpenRouteFile);
    connect(cmdCopy, &QPushButton::clicked, mnuCopyAll, &QAction::trigger);
    connect(cmdPrint, &QPushButton::clicked, mnuPrint, &QAction::trigger);
    connect(cmdOK, &QPushButton::clicked, this, &frmRouteLoad::cmdOK_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);

    QHBoxLayout* buttons = ButtonRow({cmdOpen, cmdCopy, cmdPrint}, {cmdOK, cmdExit});
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);
    resize(560, 420);
}

void frmRouteLoad::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // askedOnce_ keeps a later show of the same dialog, for example after it was hidden, from
    // asking for a file again.
    if (!askedOnce_) {
        askedOnce_ = true;
        // Once the dialog is up, so that the file dialog stands over it.
        QTimer::singleShot(0, this, &frmRouteLoad::OpenRouteFile);
    }
}

void frmRouteLoad::OpenRouteFile()
{
    const auto path = ChooseFile(settings_, {false, QStringLiteral("Load Route"), QStringLiteral("GPX file (*.gpx)"),
                                  QStringLiteral(".gpx"), {}, {}});
    // Cancelling the file dialog leaves the list, title, path and OK button as they were.
    if (!path)
        return;
    routeFilePath_ = *path;
    QVector<GPXWaypoint> points;
    const GPXBits::PointRead read = GPXBits::ReadGPXPoints(*path, GPXBits::RouteDestinationTags(), points);
    // The list, title and OK button follow the read whatever its outcome; ShowReadMessage reports
    // the outcome only after the dialog already shows the file.
    lstNewPoints->setPoints(std::move(points));
    Frame1->setTitle(QStringLiteral("Route Contents for : ") + QFileInfo(*path).fileName());
    cmdOK->setEnabled(true);
    ShowReadMessage(read);
}

void frmRouteLoad::cmdOK_Click()
{
    // When CommitPointList returns false the dialog stays open with its list, so the user can try
    // again or exit.
    if (CommitPointList(routeState_, settings_, chartView_, lstNewPoints->points()))
        accept();
}
