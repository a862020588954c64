#pragma once
// "UK Wreck Information": the details of the wrecks whose ids the opener put
// into the sea area's FilterWreckIds, one at a time, with Next and Previous
// while there are two or more. It copies the details to the clipboard and
// sends the wreck's position to the GPS receiver as a waypoint. Closing it
// refreshes the chart, whose highlight circle stands at the wreck shown last.
#include "wrecks/wreck_details.h"

#include <QDialog>
#include <QVector>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class SeaAreaState;
class ChartViewState;
class SettingsState;
struct InstrumentReadings;

class frmWreckInfo : public QDialog {
    Q_OBJECT
public:
    // The window shows the wrecks of the area's FilterWreckIds and keeps
    // the shown wreck's values and report lines in the area; the chart's
    // highlight and the chart name are those of `settings`, whether the GPS
    // takes a waypoint the instruments' `running` fields'.
    frmWreckInfo(SeaAreaState& area, SettingsState& settings, const InstrumentReadings& running,
                 ChartViewState& chartView, QWidget* parent = nullptr);

    // Shows the window modally over the area's FilterWreckIds, then runs
    // `refresh`.
    static void Open(SeaAreaState& area, SettingsState& settings, const InstrumentReadings& running,
                     ChartViewState& chartView, QWidget* parent,
                     const std::function<void()>& refresh);

    // Shows the wreck of the id: its rows appended to the list, the other
    // fields overwritten, the report lines rebuilt. A read that fails shows
    // one message titled "Get Wreck Details from Database".
    void getWreckDetails(int32_t id, const QString& chartName);

    void cmdNext_Click();
    void cmdPrev_Click();
    void cmdClipboard_Click();
    void cmdGPS_Click();
    void cmdUserSites_Click();

    int WreckIndex = 0;
    const WreckDetails::Shown& shown() const { return shown_; }
    QString WreckName() const { return shown_.wreckName; }
    QString WreckRef() const { return shown_.wreckRef; }

    QListWidget* lstRecords = nullptr;
    QLineEdit* txtName = nullptr;
    QPlainTextEdit* txtCircumstances = nullptr;
    QPlainTextEdit* txtSurveyDetails = nullptr;
    QGroupBox* frmNextPrev = nullptr;
    QPushButton* cmdPrev = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdClipboard = nullptr;
    QPushButton* cmdUserSites = nullptr;
    QPushButton* cmdGPS = nullptr;
    QCheckBox* chkUseUKHORef = nullptr;
    QPushButton* cmdOK = nullptr;

private:
    SeaAreaState& area_;
    SettingsState& settings_;
    const InstrumentReadings& running_;
    ChartViewState& chartView_;
    void load();
    void showAt(int index);
    void clearShown();
    void updateButtons();
    QString chartName() const;

    QVector<int32_t> ids_;
    WreckDetails::Shown shown_;
};
