#pragma once
// "Load Route": asks for a GPX route file as soon as it is shown, lists its
// points, copies or prints them; OK makes them the chart's current route.
#include "core/chart_view_state.h"
#include "routes/ui/route_point_list.h"

#include <QDialog>

class QAction;
class QGroupBox;
class QPushButton;

class RouteState;
class SettingsState;

class frmRouteLoad : public QDialog {
public:
    // The dialog works on `routeState`'s route; its points take the boat
    // speed and wind of `settings`.
    explicit frmRouteLoad(RouteState& routeState, SettingsState& settings, ChartViewState& chartView, QWidget* parent = nullptr);

    // The file dialog, then the file's points replace the list.
    void OpenRouteFile();
    const QString& RouteFilePath() const { return routeFilePath_; }

    QGroupBox* Frame1 = nullptr;
    RouteDialogs::RoutePointList* lstNewPoints = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdExit = nullptr;
    QAction* mnuLoadRoute = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuCopyAll = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void cmdOK_Click();
    QString routeFilePath_;
    bool askedOnce_ = false;
    RouteState& routeState_;
    SettingsState& settings_;
    ChartViewState& chartView_;
};
