#pragma once
// The general settings dialog: six pages of calculation and display
// settings loaded from record 1 of the configuration file. OK checks every
// entry first and changes nothing unless all pass; then the settings are
// written in one change of the configuration (re-read, set, written whole)
// and the dialog closes, leaving what changed for its opener to apply.
#include "core/config.h"
#include "settings/general_settings.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class SettingsState;

class frmConfigureGalmer : public QDialog {
    Q_OBJECT
public:
    explicit frmConfigureGalmer(SettingsState& settings, QWidget* parent = nullptr);

    // The dialog's texts and choices as they stand, and set from fields.
    Settings::GeneralSettingsFields fields() const;
    void setFields(const Settings::GeneralSettingsFields& f);

    // After an accepted OK: the configuration before and after it, and
    // whether the file was written.
    struct Outcome {
        ConfigRecord before;
        ConfigRecord after;
        bool written = false;
    };
    const std::optional<Outcome>& outcome() const { return outcome_; }

    void cmdconfigok_Click();
    void cmdconfigcancel_Click() { reject(); }
    // The maintenance tools shown for the rest of the run.
    void ShowMaintenanceTools();

    QTabWidget* SSTab1 = nullptr;
    // General
    QLineEdit* Txtboatspeed = nullptr;
    QCheckBox* chkUseTides = nullptr;
    QCheckBox* chkLeeway = nullptr;
    QLineEdit* Txtvariation = nullptr;
    QLineEdit* txtCalcInterval = nullptr;
    QComboBox* cmbTextSize = nullptr;
    QComboBox* cmbLineSize = nullptr;
    QFrame* pctCOGCol = nullptr;
    QPushButton* cmdSetCOGCol = nullptr;
    QLineEdit* txtErrorCircle = nullptr;
    QCheckBox* chkShowChartNum = nullptr;
    QCheckBox* chkShowChartName = nullptr;
    QCheckBox* chkShowTools = nullptr;
    // Wind
    QCheckBox* chkUseSmartMet = nullptr;
    QCheckBox* chkShowwind = nullptr;
    QLineEdit* txtCPAWind = nullptr;
    QLineEdit* txtLeeway = nullptr;
    QComboBox* cmbWindFontSize = nullptr;
    QFrame* pctWindFontColour = nullptr;
    QPushButton* cmdSetWindFontCol = nullptr;
    QFrame* pctWindCol = nullptr;
    QPushButton* cmdSetWindCol = nullptr;
    QCheckBox* chkBarbDisplayText = nullptr;
    QComboBox* cmbBarbWeight = nullptr;
    QComboBox* cmbBarbSpacing = nullptr;
    QComboBox* cmbBarbLength = nullptr;
    // Time
    QRadioButton* optStandardTime = nullptr;
    QRadioButton* optSummerTime = nullptr;
    // Tidal Streams
    QLineEdit* txtSearchCircle = nullptr;
    QCheckBox* chkHideStreamId = nullptr;
    QComboBox* cmbThreshold = nullptr;
    QComboBox* cmbStreamFontSize = nullptr;
    QFrame* pctStreamFontColour = nullptr;
    QPushButton* cmdSetStreamFontColour = nullptr;
    QComboBox* cmbStreamLineWidth = nullptr;
    QComboBox* cmbStreamLength = nullptr;
    QCheckBox* chkStreamAsShape = nullptr;
    QFrame* pctTidalStreamCol = nullptr;
    QPushButton* cmdSetTidalStreamCol = nullptr;
    QCheckBox* chkStreamFilled = nullptr;
    // Waypoints
    QRadioButton* optWayPointIcon = nullptr;
    QRadioButton* optWayPtCircle = nullptr;
    QCheckBox* chkWayFill = nullptr;
    QComboBox* cmbWaySize = nullptr;
    QComboBox* cmbWayLineSize = nullptr;
    QComboBox* cmbTextWaySize = nullptr;
    QFrame* pctWayTextCol = nullptr;
    QPushButton* cmdWayTextCol = nullptr;
    QFrame* pctWayCol = nullptr;
    QPushButton* cmdWayCol = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    // Wrecks
    QCheckBox* chkShowWrecks = nullptr;
    QCheckBox* chkWreckNames = nullptr;
    QCheckBox* chkshowObstructions = nullptr;
    QCheckBox* chkObsDetails = nullptr;
    QCheckBox* chkDisplayLive = nullptr;
    QCheckBox* chkDisplayDead = nullptr;
    QComboBox* cmbWreckRange = nullptr;
    QFrame* pctWreckCol = nullptr;
    QPushButton* cmdSetWreckCol = nullptr;
    QCheckBox* chkFill = nullptr;
    QComboBox* cmbWreckCol = nullptr;
    QCheckBox* chkDisplayWreckAsBoat = nullptr;
    QComboBox* cmbWreckLineWidth = nullptr;
    QComboBox* cmbUserWreckLineCol = nullptr;
    QComboBox* cmbObstLineWidth = nullptr;
    QFrame* pctDiveSiteCol = nullptr;
    QPushButton* cmdSetDiveSiteCol = nullptr;
    QFrame* pctObstructionCol = nullptr;
    QPushButton* cmdSetObstCol = nullptr;
    // Below the pages
    QPushButton* cmdconfigcancel = nullptr;
    QPushButton* cmdconfigok = nullptr;

signals:
    // The maintenance tools were asked for (the check box or a double-click
    // on the dialog's background).
    void maintenanceToolsShown();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Form_Load();
    // "Set Colour": the chooser opens on the row's colour; a cancel keeps it.
    void chooseColour(QFrame* swatch, int32_t& colour);

    SettingsState& settings_;
    // The working colours, shown by the swatches.
    int32_t newCogColour_ = 0, newTextColour_ = 0, newWindColour_ = 0, newWindFontColour_ = 0;
    int32_t newStreamColour_ = 0, newStreamFontColour_ = 0, newWayTextColour_ = 0, newWayColour_ = 0;
    int32_t newWreckColour_ = 0, newDiveSiteColour_ = 0, newObstructionColour_ = 0;
    std::optional<Outcome> outcome_;
};

namespace SettingsWindows {
// The colour of a swatch for a configuration colour (red in the low byte),
// and back.
QColor SwatchColour(int32_t configColour);
int32_t ConfigColour(const QColor& colour);
}  // namespace SettingsWindows
