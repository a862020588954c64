#pragma once
// "Calculate Course Over Ground" for an object in the water: a person
// overboard or a boat adrift, carried by the tidal streams from a known
// position, with a speed and heading of its own when it has one, for a
// number of hours from the selected time. The predicted track is the
// chart's course over ground and the marked point goes to its end.
#include "core/chart_view_state.h"
#include "passage/ui/passage_windows.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RouteState;
class SelectedTimeState;
class SettingsState;
struct InstrumentReadings;
class TidalModelState;

class frmCalcMOB : public QDialog {
public:
    // The calculation runs at the selected time of `time` on the streams of
    // `model`; the GPS fix and speed are the instruments' `running` fields.
    frmCalcMOB(RouteState& route, SettingsState& settings, TidalModelState& model, const InstrumentReadings& running,
               ChartViewState& chartView, const SelectedTimeState& time, QWidget* parent = nullptr);
    void setServices(PassageWindows::Services services) { services_ = std::move(services); }

    void Form_Load();
    void Cmdgpstostart_Click();
    void cmdUseSOG_Click();
    void cmdOK_Click();

    QLineEdit* txtstartlat = nullptr;
    QLineEdit* txtstartlon = nullptr;
    QLineEdit* Txtboatspeed = nullptr;
    QLineEdit* txtBearing = nullptr;
    QLineEdit* txtDuration = nullptr;
    QLabel* lblInstructions = nullptr;
    QLabel* lblNote = nullptr;
    QGroupBox* frmGPS = nullptr;
    QLineEdit* txtgpsn = nullptr;
    QLineEdit* txtgpsE = nullptr;
    QLineEdit* txtHeading = nullptr;
    QLabel* lblSOG = nullptr;
    QPushButton* Cmdgpstostart = nullptr;
    QPushButton* cmdUseSOG = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    RouteState& route_;
    SettingsState& settings_;
    TidalModelState& model_;
    const InstrumentReadings& running_;
    ChartViewState& chartView_;
    const SelectedTimeState& time_;
    PassageWindows::Services services_;
};
