#pragma once
// "Create Routes From Waypoints": the waypoints of a waypoint file on the
// left, found by letters of their names, shown in detail and added one by
// one or all at once to the route list on the right; OK makes that list the
// chart's current route. Picking another waypoint file changes only this
// dialog's source list.
#include "core/chart_view_state.h"
#include "routes/ui/route_point_list.h"

#include <QDialog>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class RouteState;
class SettingsState;

class frmRouteWayPoints : public QDialog {
public:
    // The dialog works on `routeState`'s route; its points take the boat
    // speed and wind of `settings`.
    explicit frmRouteWayPoints(RouteState& routeState, SettingsState& settings, ChartViewState& chartView, QWidget* parent = nullptr);

    // The waypoint file whose points are offered (a full path).
    void LoadSourceFile(const QString& path);
    const QString& SourcePath() const { return sourcePath_; }
    int SearchPosition() const { return searchPosition_; }

    QListWidget* File1 = nullptr;
    QLabel* lblFileName = nullptr;
    QLabel* lblNumPoints = nullptr;
    RouteDialogs::RoutePointList* List1 = nullptr;
    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdAddAll = nullptr;
    QPushButton* cmdArrange = nullptr;
    QRadioButton* optByWayName = nullptr;
    QRadioButton* optByWayDescription = nullptr;
    QLineEdit* txtWayName = nullptr;
    QLineEdit* txtDescription = nullptr;
    QLineEdit* txtSymbol = nullptr;
    QLineEdit* txtLat = nullptr;
    QLineEdit* txtLong = nullptr;
    QGroupBox* Frame1 = nullptr;
    RouteDialogs::RoutePointList* lstNewPoints = nullptr;
    QPushButton* cmdRemoveRoutePoint = nullptr;
    QPushButton* cmdClearList = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExit = nullptr;
    QAction* mnuLoadRoute = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuCopyAll = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void File1_Click();
    void showSelectedWaypoint();
    void addSelected();
    void addAll();
    void search(int from);
    void arrange();
    void removeSelected();
    void openRouteFile();
    void save();
    void cmdOK_Click();
    void setRoute(QVector<GPXWaypoint> points);

    QString sourcePath_;
    int searchPosition_ = 0;
    RouteState& routeState_;
    SettingsState& settings_;
    ChartViewState& chartView_;
};
