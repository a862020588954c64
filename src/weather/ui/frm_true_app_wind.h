#pragma once
// "True and Apparent Wind": converts a true wind into the apparent wind at
// the boat's speed and back. The computed true wind becomes the hand-entered
// wind; "Exit" stores the boxes and the options chosen.
#include <QDialog>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class SettingsState;

class frmTrueAppWind : public QDialog {
public:
    // The computed true wind and the stored boxes go to `settings`.
    explicit frmTrueAppWind(SettingsState& settings, QWidget* parent = nullptr);

    QLineEdit* txtWindDir = nullptr;
    QLineEdit* txtWindSpeed = nullptr;
    QLineEdit* txtAppWindDir = nullptr;
    QLineEdit* txtAppWindSpeed = nullptr;
    QLineEdit* Txtboatspeed = nullptr;
    QButtonGroup* optDirTrue = nullptr;
    QButtonGroup* optTrueForce = nullptr;
    QButtonGroup* optDirApp = nullptr;
    QButtonGroup* optForceApp = nullptr;
    QPushButton* cmdCalcApparent = nullptr;
    QPushButton* cmdCalcTrueWind = nullptr;
    QPushButton* cmdExit = nullptr;

private:
    void cmdCalcApparent_Click();
    void cmdCalcTrueWind_Click();
    void cmdExit_Click();
    int trueDirOption_ = 0, trueForceOption_ = 0, appDirOption_ = 0, appForceOption_ = 0;
    SettingsState& settings_;
};
