/*
 * Runs the Save Route dialog. The constructor copies the start of each leg of routeState_'s route
 * into lstRoutePoints and names the blank ones by their place. Frame2 shows the selected point,
 * and Change Selected writes its typed values back into that list. Save writes the list to a GPX
 * file and closes; OK does the same, then gives the chart route's blank start names the same WAYPT
 * names and relinks each leg's end name.
 */
#include "routes/ui/frm_route_save.h"

#include "core/route_state.h"

#include "core/route_records.h"
#include "platform/messages.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace RouteDialogs;

namespace {

// A point of the chart's route is unnamed when its name, up to a null
// character, is blank.
bool unnamed(const QString& name) { return GPXBits::FieldText(name).isEmpty(); }

}  // namespace

QString frmRouteSave::UnnamedPointName(int place)
{
    // The width 3 is a minimum padded with '0': place 7 gives WAYPT007, place 1000 gives
    // WAYPT1000.
    return QStringLiteral("WAYPT") + QStringLiteral("%1").arg(place, 3, 10, QLatin1Char('0'));
}

frmRouteSave::frmRouteSave(RouteState& routeState, const SettingsState& settings, QWidget* parent)
    : QDialog(parent), routeState_(routeState), settings_(settings)
{
    setObjectName(QStringLiteral("frmRouteSave"));
    setWindowTitle(QStringLiteral("Save Route"));
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    mnuSaveAs = file->addAction(QStringLiteral("Save As"), this, &frmRouteSave::saveAs);
    const ListMenuActions menus = AddListMenus(this, bar, file, [this] { return lstRoutePoints->points(); }, false);
    mnuPrint = menus.print;
    mnuExit = menus.exit;
    mnuCopyAll = menus.copyAll;

    Frame2 = new PointEntry(QStringLiteral("Waypoint Details"), this);
    Command1 = new QPushButton(QStringLiteral("Change Selected"), Frame2);
    // Command1 goes into PointEntry's grid at row 3, column 1; the cast takes PointEntry's layout
    // to be that grid.
    static_cast<QGridLayout*>(Frame2->layout())->addWidget(Command1, 3, 1);
    auto* frame1 = new QGroupBox(QStringLiteral("Route contents"), this);
    lstRoutePoints = new RoutePointList(RowForm::NamePosition, frame1);
    lstRoutePoints->setObjectName(QStringLiteral("lstRoutePoints"));
    (new QVBoxLayout(frame1))->addWidget(lstRoutePoints);

    cmdSave = Button(this, "cmdSave", QStringLiteral("Save"), QStringLiteral("Save Route"));
    cmdPrint = Button(this, "cmdPrint", QStringLiteral("Print"), QStringLiteral("Print Route"));
    cmdCopy = Button(this, "cmdCopy", QStringLiteral("Copy"), QStringLiteral("Copy Route to Clipboard as text"));
    cmdOK = Button(this, "cmdOK", QStringLiteral("OK"));
    cmdExit = Button(this, "cmdExit", QStringLiteral("Exit"));
    QHBoxLayout* buttons = ButtonRow({cmdSave, cmdPrint, cmdCopy}, {cmdOK, cmdExit});
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addWidget(Frame2);
    layout->addWidget(frame1);
    layout->addLayout(buttons);
    resize(560, 520);

    connect(lstRoutePoints->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const int s = lstRoutePoints->selectedRow();
        // When the selection is cleared, Frame2 keeps showing the last point.
        if (s >= 0)
            Frame2->showPoint(lstRoutePoints->points()[s]);
    });
    connect(Command1, &QPushButton::clicked, this, &frmRouteSave::changeSelected);
    connect(cmdSave, &QPushButton::clicked, mnuSaveAs, &QAction::trigger);
    connect(cmdPrint, &QPushButton::clicked, mnuPrint, &QAction::trigger);
    connect(cmdCopy, &QPushButton::clicked, mnuCopyAll, &QAction::trigger);
    connect(cmdOK, &QPushButton::clicked, this, &frmRouteSave::cmdOK_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);

    QVector<GPXWaypoint> points;
    // There is one list point per leg, taken from the leg's start only: a route of three legs
    // lists three points, and the last leg's end position is not among them.
    for (qsizetype i = 0; i < routeState_.Route.size(); ++i) {
        GPXWaypoint w;
        w.Pos = routeState_.Route[i].Start;
        const QString name = unnamed(routeState_.Route[i].StartName) ? UnnamedPointName(static_cast<int>(i) + 1)
                                                                     : routeState_.Route[i].StartName;
        // The name goes through FixedField at GPXWaypoint::kTextChars; description and symbol stay
        // as a default GPXWaypoint has them.
        w.Name = GPXBits::FixedField(name, GPXWaypoint::kTextChars);
        points.append(w);
    }
    lstRoutePoints->setPoints(std::move(points));
}

void frmRouteSave::changeSelected()
{
    const int s = lstRoutePoints->selectedRow();
    if (s < 0) {
        Platform::MsgBox(QStringLiteral("Nothing selected in the list of route waypoints"));
        return;
    }
    QVector<GPXWaypoint> points = lstRoutePoints->points();
    const auto typed = Frame2->typedPoint(points[s]);
    // An empty result from typedPoint leaves the list as it was.
    if (!typed)
        return;
    points[s] = *typed;
    lstRoutePoints->setPoints(std::move(points));
}

void frmRouteSave::saveAs()
{
    // The Save button needs at least two points, while OK saves any list with one or more. A save
    // that succeeds closes through accept directly, not through cmdOK_Click, so the chart's route
    // keeps its blank start names.
    if (lstRoutePoints->points().size() < 2) {
        Platform::MsgBox(QStringLiteral("Nothing to save!"));
        return;
    }
    // A failed write leaves the dialog open for another try.
    if (SaveRouteAsGPX(settings_, lstRoutePoints->points()) != SaveOutcome::Failed)
        accept();
}

void frmRouteSave::cmdOK_Click()
{
    // An empty list skips the save and goes straight to naming; a failed save returns before the
    // chart's route is touched.
    if (!lstRoutePoints->points().isEmpty() && SaveRouteAsGPX(settings_, lstRoutePoints->points()) == SaveOutcome::Failed)
        return;
    // Names typed into the list reach only the saved file. The chart's route gets only the WAYPT
    // names for its blank points, numbered as the constructor numbered them.
    for (qsizetype i = 0; i < routeState_.Route.size(); ++i)
        if (unnamed(routeState_.Route[i].StartName))
            routeState_.Route[i].StartName = UnnamedPointName(static_cast<int>(i) + 1);
    // Every leg's end name is the next point's, the new names included; the
    // rest of a calculated route stays as it is.
    for (qsizetype i = 0; i + 1 < routeState_.Route.size(); ++i)
        routeState_.Route[i].EndName = routeState_.Route[i + 1].StartName;
    // For starts A, blank, C, the loops give A, WAYPT002, C, then end names WAYPT002 and C on the
    // first two legs; the last leg has no next point, so its end name is never touched.
    accept();
}
