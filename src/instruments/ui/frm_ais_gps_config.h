#pragma once
// "Configure AIS and GPS": the GPS and AIS ports, the receiver type and
// recording interval, following the vessel, the own vessel's colour,
// outline, heading vector and ahead plot, the track plot and its comments,
// the range circles, the CPA alarm, the slowest vessel shown, the targets'
// outline and class colours and display options, GPS through AIS, and the
// eight lines beside AIS targets.
//
// Opening reads the configuration file; nothing is opened to list the ports
// (the desktop's ports and the user's device paths are listed). Nothing
// reaches the configuration before OK, and OK checks every box first: the
// first bad one is named and focused and nothing is changed. Then the whole
// record is written and the settings announce the change.
#include "core/config.h"

#include <QDialog>
#include <array>

class SettingsState;
struct InstrumentReadings;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class frmAISGPSConfig : public QDialog {
public:
    // Whether a receiver is connected is read from the instruments'
    // `running` fields.
    frmAISGPSConfig(SettingsState& settings, const InstrumentReadings& running, QWidget* parent = nullptr);

    // AIS options.
    QComboBox* cmbAISPort = nullptr;
    QComboBox* cmbCPAAlarm = nullptr;
    QComboBox* cmbAISSpeed = nullptr;
    QComboBox* cmbAISLineWidth = nullptr;
    QLabel* pctClassACol = nullptr;
    QPushButton* cmdSetClassCol = nullptr;
    QLabel* pctClassBCol = nullptr;
    QPushButton* cmdSetClassBCol = nullptr;
    QCheckBox* chkGPSThroAIS = nullptr;
    QLabel* lblGPSThroAISLocked = nullptr;  // why the mode cannot change now
    QCheckBox* chkDisplayAISAsBoat = nullptr;
    QCheckBox* chkAISHeadingVector = nullptr;
    QCheckBox* chkAISPredTrack = nullptr;
    QCheckBox* chkAISHistTrack = nullptr;
    // The lines beside AIS targets: Combo1[0] the lowest, Combo1[7] the top.
    std::array<QComboBox*, 8> Combo1{};
    // GPS options.
    QComboBox* cmbGPSPort = nullptr;
    QComboBox* cmbGPSType = nullptr;
    QComboBox* cmbBoatLineWidth = nullptr;
    QLabel* pctGPSCol = nullptr;
    QPushButton* cmdSetBoatCol = nullptr;
    QComboBox* cmbGPSInterval = nullptr;
    QComboBox* cmbAheadVector = nullptr;
    QComboBox* cmbAheadIntervals = nullptr;
    QCheckBox* chkBoatFutureTidePlot = nullptr;
    QCheckBox* chkcomments = nullptr;
    QCheckBox* chkGPSCentre = nullptr;
    QCheckBox* chktracklayer = nullptr;
    QCheckBox* chkEnableRings = nullptr;
    QComboBox* cmbHorizion = nullptr;
    QComboBox* cmbVHFRange = nullptr;
    QComboBox* cmbRadarRange = nullptr;
    QPushButton* cmdconfigok = nullptr;
    QPushButton* cmdconfigcancel = nullptr;

    // The record as read when the dialog opened.
    const ConfigRecord& WorkingConfig() const { return working_; }

private:
    void Form_Load();
    void cmdconfigok_Click();
    void ChooseColour(int32_t& choice, QLabel* swatch);
    static void ShowSwatch(QLabel* swatch, int32_t colour);

    SettingsState& settings_;
    const InstrumentReadings& running_;
    ConfigRecord working_;
    int gpsTypeChoice_ = 1;
    int recordIntervalChoice_ = 10;
    int32_t classAColourChoice_ = 0;
    int32_t classBColourChoice_ = 0;
    int32_t boatColourChoice_ = 0;
};
