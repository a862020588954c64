#pragma once
// "Wind Calculation": the boat's set-up chosen from the polar database, the
// true wind entered, a boat speed estimated for a heading, and the wind and
// polar speed of each leg of the current route. At exit the estimate goes
// back only to the window that opened the dialog, through the hand-back it
// gave, and the wind settings are saved.
#include "passage/ui/passage_windows.h"
#include "polars/polar_database.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QAction;

class RouteState;
class SeaAreaState;
class SelectedTimeState;
class SettingsState;
class WindState;

class frmWind : public QDialog {
public:
    // Who opened the dialog; the route calculator has no single heading to
    // estimate for.
    enum class Caller { ChartMenu, SingleLeg, CourseOverGround, RouteCalculator };
    // The estimate handed back at exit: the speed text and the tack of the
    // last estimate (2 starboard, 1 port, 0 none).
    using HandBack = std::function<void(const QString& speedText, int tack)>;

    // The window works on `routeState`'s route and `settings`' wind; the
    // forecast `wind` holds is read on the clock of `area` from the
    // selected time of `time`.
    frmWind(RouteState& routeState, SettingsState& settings, const SelectedTimeState& time, const SeaAreaState& area,
            const WindState& wind, QWidget* parent = nullptr, Caller caller = Caller::ChartMenu,
            HandBack handBack = {});

    // The polar database the window reads (the set-up chosen is open in it).
    const Polars::PolarDatabase& polarDatabase() const { return polars_; }

    void lstSetUps_Click();
    void cmdCalc_Click();
    void Command1_Click();      // "Display Polar Plot": the polar viewer
    void mnuEditPolar_Click();  // "Edit Polar Plot": the polar editor
    void List1_Click();
    void List1_DblClick();
    void cmdCalcPolar_Click();
    void cmdReset_Click();
    void cmdExit_Click();
    void optDirTrue_Click(int k);
    void optTrueForce_Click(int k);

    QListWidget* lstSetUps = nullptr;
    QLabel* lblBoat = nullptr;
    QPushButton* Command1 = nullptr;  // "Display Polar Plot"
    QButtonGroup* optDirTrue = nullptr;
    QButtonGroup* optTrueForce = nullptr;
    QLineEdit* txtWindDir = nullptr;
    QLineEdit* txtWindSpeed = nullptr;
    QLineEdit* txtHeading = nullptr;
    QPushButton* cmdCalc = nullptr;
    QLineEdit* txtResult = nullptr;
    QListWidget* List1 = nullptr;
    QLabel* lblWindDir = nullptr;
    QLabel* Label11 = nullptr;
    QPushButton* cmdCalcPolar = nullptr;
    QPushButton* cmdReset = nullptr;
    QPushButton* cmdExit = nullptr;
    QAction* mnuFileDisplay = nullptr;
    QAction* mnuFileExit = nullptr;
    QAction* mnuEditPolar = nullptr;

    int tack() const { return windLegOption_; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();
    // True when a set-up's table is open; else says "Select a set up".
    bool setUpChosen();
    void fillLegs();
    void runExit();
    Caller caller_;
    HandBack handBack_;
    bool exited_ = false;
    int windLegOption_ = 0;
    int trueDirOption_ = 0, trueForceOption_ = 0, appDirOption_ = 0, appForceOption_ = 0;
    RouteState& routeState_;
    SettingsState& settings_;
    const SelectedTimeState& time_;
    // The boat's polar database, opened when the window loads; the set-up
    // chosen stays open for the polar windows opened from here.
    Polars::PolarDatabase polars_;
    const SeaAreaState& area_;
    const WindState& wind_;
};

namespace WindWindows {
// The route calculator's "Wind" (this dialog, then the tack listing) and
// "Tack ?" (each leg's tack, from the wind that set its speed, as its
// leeway side), handed to the calculators the chart window opens; the
// legs' forecast winds come from `wind`, which outlives the buttons.
PassageWindows::CalculatorButtons CalculatorButtons(const WindState& wind);
}  // namespace WindWindows
