#pragma once
// "Edit Current Route or Open a Route to Edit": the route as a list of
// points built from the chart's current route, a GPX route file, the points
// of a waypoint file and points typed in; OK makes the list the chart's
// current route. Around it: GPX route files opened, saved and deleted, route
// text files exported and imported, printing and copying.
#include "core/chart_view_state.h"
#include "routes/ui/point_entry.h"
#include "routes/ui/route_point_list.h"

#include <QDialog>

class QAction;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class RouteState;
class SettingsState;

class frmRouteEdit : public QDialog {
public:
    // The dialog works on `routeState`'s route; its points take the boat
    // speed and wind of `settings`.
    explicit frmRouteEdit(RouteState& routeState, SettingsState& settings, ChartViewState& chartView, QWidget* parent = nullptr);

    // What Change does with the typed point (optAdd).
    enum class TypedAction { Change = 0, InsertBefore = 1, InsertAfter = 2, AddAtEnd = 3 };

    // Reads a waypoint file into the waypoint list.
    void LoadSourceFile(const QString& path);
    const QString& FilePath() const { return filePath_; }
    int SearchPosition() const { return searchPosition_; }
    bool ExportDecimal() const { return exportDecimal_; }

    RouteDialogs::RoutePointList* lstRoutePoints = nullptr;
    RouteDialogs::RoutePointList* List1 = nullptr;
    QLabel* lblFileName = nullptr;
    RouteDialogs::PointEntry* Frame2 = nullptr;
    QButtonGroup* optAdd = nullptr;
    QRadioButton* optAddAfter = nullptr;
    QRadioButton* optAddBefore = nullptr;
    QRadioButton* optByWayName = nullptr;
    QRadioButton* optByWayDescription = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdRemoveRoutePoint = nullptr;
    QPushButton* cmdChange = nullptr;
    QPushButton* cmdArrange = nullptr;
    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* Command1 = nullptr;  // "View a File in Notepad"
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QAction* mnuOpenRoute = nullptr;
    QAction* mnuOpenWayPoint = nullptr;
    QAction* mnuRouteDelete = nullptr;
    QAction* mnuTextExport = nullptr;
    QAction* mnuExportDecimal = nullptr;
    QAction* mnuFileImport = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuEditSelected = nullptr;
    QAction* mnuDelete = nullptr;
    QAction* mnuCopy = nullptr;
    QAction* mnuCopyAll = nullptr;
    QAction* mnuSortName = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QVector<GPXWaypoint>& route() const { return lstRoutePoints->points(); }
    void setRoute(QVector<GPXWaypoint> points, int select = -1);
    void addWaypoint();
    void change();
    void removeRoutePoint();
    void search(int from);
    void sortSource(bool byName);
    void openRoute();
    void openWaypointFile();
    void deleteRouteFile();
    void saveRoute();
    void saveSourceAs();
    void viewFile();
    void exportText(bool decimal);
    void importText();
    void cmdOK_Click();

    QString filePath_;
    int searchPosition_ = 0;
    bool exportDecimal_ = false;
    RouteState& routeState_;
    SettingsState& settings_;
    ChartViewState& chartView_;
};
