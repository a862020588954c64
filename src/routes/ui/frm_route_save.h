#pragma once
// "Save Route": the chart's current route as a list of its own, where a
// point's name and position may be changed before the list is saved as a
// GPX route file. Unnamed points are listed as WAYPT001, WAYPT002, ... by
// their place in the route; OK saves and gives the chart's route the same
// names. Nothing else of the chart's route changes.
#include "routes/ui/point_entry.h"
#include "routes/ui/route_point_list.h"

#include <QDialog>

class SettingsState;
class QAction;
class QPushButton;

class RouteState;

class frmRouteSave : public QDialog {
public:
    // The dialog works on `routeState`'s route.
    explicit frmRouteSave(RouteState& routeState, const SettingsState& settings, QWidget* parent = nullptr);

    // "WAYPT" and the point's place in the route counted from 1, at least
    // three digits (WAYPT012).
    static QString UnnamedPointName(int place);

    RouteDialogs::RoutePointList* lstRoutePoints = nullptr;
    RouteDialogs::PointEntry* Frame2 = nullptr;
    QPushButton* Command1 = nullptr;  // "Change Selected"
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdExit = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuCopyAll = nullptr;

private:
    void changeSelected();
    void saveAs();
    void cmdOK_Click();
    RouteState& routeState_;
    const SettingsState& settings_;
};
