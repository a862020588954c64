#pragma once
// "Leg Set-up": one leg for the course over ground: the start and
// destination (typed, from the route's first leg, a waypoint file or the
// GPS), the boat speed, the heading steered and the duration. Calculate
// runs the course over ground through the streams from the selected time
// and opens the results.
#include "core/chart_view_state.h"
#include "exchange/gpx_waypoint.h"
#include "passage/ui/passage_windows.h"

#include <QDialog>
#include <functional>
#include <utility>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class RouteState;
class SelectedTimeState;
class SettingsState;
struct InstrumentReadings;
class TidalModelState;

class frmCalcCOG : public QDialog {
public:
    // The single waypoint upload: opened over `opener`, it reads the
    // destination's latitude and longitude texts through `destination`
    // when its upload is pressed.
    using UploadAction =
        std::function<void(QWidget* opener, std::function<std::pair<QString, QString>()> destination)>;

    // The calculation runs at the selected time of `time` on the streams of
    // `model`; the GPS fix and speed are the instruments' `running` fields.
    frmCalcCOG(RouteState& route, SettingsState& settings, TidalModelState& model, const InstrumentReadings& running,
               ChartViewState& chartView, const SelectedTimeState& time, QWidget* parent = nullptr);

    void setServices(PassageWindows::Services services);
    // "Copy Dest to GPS" is enabled only while it has an upload to open.
    void setUploadAction(UploadAction upload);
    // "Enter Wind" is enabled only while it has the wind window to open;
    // the window may write the boat speed box and the route's speeds.
    void setWindAction(std::function<void(frmCalcCOG&)> wind);

    void Form_Load();
    void chkWindOptions_Click();
    void chkShowWaypoints_Click();
    void fillist_Click();
    void cmdcopytostart_Click();
    void cmdcopytodest_Click();
    void Cmdgpstostart_Click();
    void cmdUseSOG_Click();
    void chkLeeway_Click();
    void Wind_Click();
    void CmdDesttogps_Click();
    void cmdOK_Click();

    // The destination as its two boxes hold it.
    std::pair<QString, QString> DestinationTexts() const;

    QLineEdit* txtstartlat = nullptr;
    QLineEdit* txtstartlon = nullptr;
    QLineEdit* txtdestlat = nullptr;
    QLineEdit* txtdestlon = nullptr;
    QLineEdit* txtgpsn = nullptr;
    QLineEdit* txtgpsE = nullptr;
    QLineEdit* Txtboatspeed = nullptr;
    QLineEdit* txtDuration = nullptr;
    QLineEdit* txtBearing = nullptr;
    QLabel* lblSOG = nullptr;
    QCheckBox* chkWindOptions = nullptr;
    QCheckBox* chkShowWaypoints = nullptr;
    QGroupBox* frameWind = nullptr;
    QRadioButton* optPort = nullptr;
    QRadioButton* optStarboard = nullptr;
    QCheckBox* chkDisplayWind = nullptr;
    QCheckBox* chkLeeway = nullptr;
    QLineEdit* txtLeeway = nullptr;
    QPushButton* Wind = nullptr;
    QWidget* waypointArea = nullptr;
    QListWidget* fillist = nullptr;
    QListWidget* waylist = nullptr;
    QPushButton* cmdcopytostart = nullptr;
    QPushButton* cmdcopytodest = nullptr;
    QPushButton* Cmdgpstostart = nullptr;
    QPushButton* cmdUseSOG = nullptr;
    QPushButton* CmdDesttogps = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdOK = nullptr;
    QWidget* gpsRow = nullptr;

    // The points of the waypoint file last read: line k of waylist is
    // FilePoints[k].
    QVector<GPXWaypoint> FilePoints;

private:
    void ProposeHeadingAndDuration(const CMQuorvel1::Position& from, const CMQuorvel1::Position& to, float speed);
    void RefreshLegs();

    RouteState& route_;
    SettingsState& settings_;
    TidalModelState& model_;
    const InstrumentReadings& running_;
    ChartViewState& chartView_;
    const SelectedTimeState& time_;
    PassageWindows::Services services_;
    UploadAction upload_;
    std::function<void(frmCalcCOG&)> wind_;
};
