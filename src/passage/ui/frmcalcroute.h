#pragma once
// "Calculate Route": the legs of the current route with their speeds,
// ranges and bearings; one leg corrected, one speed for every leg, the
// route reversed or started at the GPS position (each written into the
// route at once); the departure time; Calculate runs the route through the
// tidal streams and opens the results.
#include "core/chart_view_state.h"
#include "passage/ui/passage_windows.h"
#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;
class RouteState;
class SeaAreaState;
class SelectedTimeState;
class SettingsState;
struct InstrumentReadings;
class TidalModelState;

class frmcalcroute : public QDialog {
public:
    // `departureH`: the departure offered (whole hours) instead of the
    // selected or present time, kept across the window's refreshes. The
    // leeway typed in goes to `route`; the departure and the leeway setting
    // come from `settings`, the streams from `model`, the GPS fix and its
    // read-out from the instruments' `running` fields; Calculate makes the
    // departure the selected time of `time`. The present time is on the
    // clock of `area`.
    explicit frmcalcroute(RouteState& route, SettingsState& settings, TidalModelState& model,
                          InstrumentReadings& running, ChartViewState& chartView, SelectedTimeState& time,
                          const SeaAreaState& area, QWidget* parent = nullptr,
                          std::optional<float> departureH = std::nullopt);

    // The route the calculator works on.
    RouteState& routeState() const { return route_; }
    // The settings it reads and writes.
    SettingsState& settings() const { return settings_; }
    // The selected time the departure becomes.
    SelectedTimeState& selectedTime() const { return time_; }
    // The sea area whose clock the present time is read on.
    const SeaAreaState& areaState() const { return area_; }

    // The window's load, also its refresh after every edit of the route.
    void Form_Load();
    void List1_Click();
    void cmdmodify_Click();
    void cmdRouteSpeed_Click();
    void cmdreverse_Click();
    void cmdUseGPS_Click();
    void cmdCopy_Click();
    void cmdWind_Click();
    void cmdTack_Click();
    void Cmdrteok_Click();
    void lsthrs_Click();
    void lstmins_Click();
    void Timer1_Timer();

    std::optional<int> SelectedLeg;  // from 0; nothing before a selection
    bool Expanded() const;

    QListWidget* List1 = nullptr;
    QGroupBox* frmModifyRoute = nullptr;
    QLineEdit* txtroutestartlat = nullptr;
    QLineEdit* txtroutestartlong = nullptr;
    QLineEdit* txtroutestartname = nullptr;
    QLineEdit* txtroutedestlat = nullptr;
    QLineEdit* txtroutedestlong = nullptr;
    QLineEdit* txtroutedestname = nullptr;
    QLineEdit* txtroutespeed = nullptr;
    QPushButton* cmdmodify = nullptr;
    QPushButton* cmdRouteSpeed = nullptr;
    QLabel* lbllegno = nullptr;
    QCheckBox* chkUseSOG = nullptr;
    QPushButton* cmdUseGPS = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdWind = nullptr;
    QPushButton* cmdTack = nullptr;
    QCheckBox* chkLeeway = nullptr;
    QLineEdit* txtLeeway = nullptr;
    QLabel* Label8 = nullptr;
    QPushButton* cmdreverse = nullptr;
    QListWidget* lstmins = nullptr;
    QListWidget* lsthrs = nullptr;
    QPushButton* cmdrtecancel = nullptr;
    QPushButton* Cmdrteok = nullptr;
    QLineEdit* rtedeptime = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* lblProgress = nullptr;
    QLabel* lblSOG = nullptr;
    QLabel* lblGPSPos = nullptr;
    QLabel* lblCurrentPos = nullptr;
    QLabel* lblroutedist = nullptr;
    QTimer* Timer1 = nullptr;

    // What the window reaches of the chart window (and hands on to the
    // windows it opens).
    // The window loads again with it ("Wind" and "Tack ?" come with it).
    void setServices(PassageWindows::Services services);

private:
    PassageWindows::Services services_;
    void setExpanded(bool on);
    void afterRouteEdit();
    std::optional<float> departureH_;
    RouteState& route_;
    SettingsState& settings_;
    TidalModelState& model_;
    InstrumentReadings& running_;
    ChartViewState& chartView_;
    SelectedTimeState& time_;
    const SeaAreaState& area_;
};
