#pragma once
// "Mouse Input": a waypoint at the chart cursor (a Shift+click while
// waypoints are entered by mouse). Save adds it to the end of the current
// waypoint file; the point joins the chart's list only once the file is
// written, so a failed save retried adds it once.
#include "exchange/waypoints_state.h"

#include <QDialog>

class QLineEdit;
class ChartViewState;
class SettingsState;

class frmMouseInput : public QDialog {
    Q_OBJECT
public:
    // The position starts at the cursor of the settings' State; Save adds to
    // the current waypoint file of their Config.
    frmMouseInput(WaypointsState& waypoints, const SettingsState& settings, const ChartViewState& chartView,
                  QWidget* parent = nullptr);
    void cmdOK_Click();

private:
    WaypointsState& waypoints_;
    const SettingsState& settings_;
    const ChartViewState& chartView_;
    QLineEdit* txtWaypointName_ = nullptr;
    QLineEdit* txtLatitude_ = nullptr;
    QLineEdit* txtLongitude_ = nullptr;
    QLineEdit* txtDescription_ = nullptr;
    QLineEdit* txtSymbol_ = nullptr;
};
