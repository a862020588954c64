#pragma once
// "Filter": searches the area's wrecks by name, vessel type, cargo,
// circumstances of loss and years of sinking. "Display on Chart" makes the
// chart's wreck layer show only the matches (until the wrecks are loaded
// again); "Find Record" opens the wreck details over them.
#include "wrecks/wreck_filter.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class SeaAreaState;
class ChartViewState;
class SettingsState;
struct InstrumentReadings;

class frmWreckFilter : public QDialog {
    Q_OBJECT
public:
    // Display on Chart reads the wrecks shown into `area`, Show Details its
    // finds. `refresh` repaints the chart (after Display on Chart and after
    // the details window closes). The display options and the GPS port
    // are those of `settings`.
    frmWreckFilter(SeaAreaState& area, SettingsState& settings, const InstrumentReadings& running,
                   ChartViewState& chartView, std::function<void()> refresh,
                   QWidget* parent = nullptr);

    static void Open(SeaAreaState& area, SettingsState& settings, const InstrumentReadings& running,
                     ChartViewState& chartView, QWidget* parent,
                     const std::function<void()>& refresh);

    WreckFilter::Fields fields() const;

    void cmdApply_Click();
    void cmdShow_Click();
    void cmdClear_Click();

    QLineEdit* txtName = nullptr;
    QLineEdit* txtWreckType = nullptr;
    QComboBox* cmbTypes = nullptr;
    QLineEdit* txtCargo = nullptr;
    QLineEdit* txtCircumstances = nullptr;
    QLineEdit* txtDate1 = nullptr;
    QLineEdit* txtDate2 = nullptr;
    QPushButton* cmdApply = nullptr;
    QPushButton* cmdShow = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    SeaAreaState& area_;
    SettingsState& settings_;
    const InstrumentReadings& running_;
    ChartViewState& chartView_;
    std::function<void()> refresh_;
};
