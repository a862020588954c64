#pragma once
// "Results": the last calculation's results text, or the tidal stream met
// at its steps with the predicted positions; copied and printed. Closing
// it brings the chart up to date: after a route calculation the route
// points take the wind of their arrival times (when the wind comes from the
// wind data), the Animate menu is enabled and the chart repainted.
#include "passage/ui/passage_windows.h"
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class RouteState;
class SelectedTimeState;
class SettingsState;

class frmresults : public QDialog {
public:
    // `afterRouteCalculation`: opened by the route calculation, whose
    // passage times the closing wind lookup follows.
    // `route` holds the results shown; `settings` the wind source; `time`
    // the selected time.
    frmresults(RouteState& route, SettingsState& settings, const SelectedTimeState& time, QWidget* parent = nullptr,
               bool afterRouteCalculation = false);

    void optSummary_Click();
    void optTidalDetails_Click();
    void cmdClipboardCopy_Click();
    void cmdresultsprint_Click();
    void cmdresultsok_Click();

    QLineEdit* Text1 = nullptr;
    QListWidget* lstResults = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* optSummary = nullptr;
    QRadioButton* optTidalDetails = nullptr;
    QGroupBox* frameOptions = nullptr;
    QCheckBox* chkDisplayAll = nullptr;
    QCheckBox* chKTidalStreams = nullptr;
    QPushButton* cmdClipboardCopy = nullptr;
    QPushButton* cmdresultsprint = nullptr;
    QPushButton* cmdresultsok = nullptr;

    // What the window reaches of the chart window (and hands on to the
    // windows it opens).
    void setServices(PassageWindows::Services services) { services_ = std::move(services); }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    PassageWindows::Services services_;
    void closingWork();
    RouteState& route_;
    SettingsState& settings_;
    const SelectedTimeState& time_;
    bool afterRouteCalculation_;
    bool finished_ = false;
};
