#pragma once
// "Edit Tidal Diamonds": maintains diamond files (.l25). Lists the records
// of one file, shows the selected one in entry fields with its graphs,
// writes the fields back over it or as a new record, deletes it, exports
// the file's diamonds to CSV, fills a diamond's reference port and ranges
// from the list of reference ports, and imports tab-separated diamond
// tables. It works on its own file only: the chart's diamonds and their
// streams are never touched.
#include "core/area_clock.h"
#include "core/diamond.h"
#include "core/settings_state.h"
#include "streams/diamond_reports.h"
#include "streams/selected_time.h"

#include <QDialog>
#include <QVector>
#include <array>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class DiamondRateGraph;
class TidalModelState;
class SlotRateGraph;

class frmEditDiamond : public QDialog {
    Q_OBJECT
public:
    // The day graph is of the selected day of `time`, on the reference-port
    // tides of `model`; the program state of `settings` holds the day's
    // samples it drew. `clock` is the loaded area's (UT before any area is
    // loaded): the day graph falls back to today on it.
    frmEditDiamond(SettingsState& settings, TidalModelState& model, const SelectedTimeState& time,
                   const AreaClock& clock, QWidget* parent = nullptr);

    // Shows the editor modally over `parent` and returns when it closes.
    static void ShowModal(SettingsState& settings, TidalModelState& model, const SelectedTimeState& time,
                          QWidget* parent, const AreaClock& clock);
    // What the start-up window's Help > Tidal Diamonds runs: the editor on
    // `settings`, `model` and `time` (which outlive the start-up window); no
    // area is loaded yet, so its clock is UT.
    static std::function<void(QWidget* parent)> StartUpEditor(SettingsState& settings, TidalModelState& model,
                                                              const SelectedTimeState& time);

    // Lists the records of a diamond file; the selection is cleared.
    void OpenDiamonds(const QString& fileName);
    // The file the record commands work on; empty until one is opened.
    const QString& CurrentFile() const { return currentFile_; }
    int SelectedRecord() const { return selectedRecord_; }
    const Diamond& CurrentRecord() const { return current_; }

    // The commands, as their controls run them.
    void mnuFileOpen_Click();
    void mnuReadTabFile_Click();
    void cmdTabFileOpen_Click();
    void cmdExtract_Click();
    void cmdAmend_Click();
    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmdDiamondsToCSV_Click();
    void DrawSpringsGraph();
    void DrawNeapsGraph();

    QListWidget* List1 = nullptr;
    QListWidget* lstPorts = nullptr;
    QLineEdit* txtChart = nullptr;
    QLineEdit* txtId = nullptr;
    QLineEdit* txtLat = nullptr;
    QLineEdit* txtLon = nullptr;
    QLineEdit* txtRefPort = nullptr;
    QLineEdit* txtSprange = nullptr;
    QLineEdit* txtNpRange = nullptr;
    std::array<QLineEdit*, 13> Dir{};
    std::array<QLineEdit*, 13> spRate{};
    std::array<QLineEdit*, 13> txtNprate{};
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdAmend = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdDiamondsToCSV = nullptr;
    QLineEdit* txtAreaName = nullptr;
    QLineEdit* txtULat = nullptr;
    QLineEdit* txtLLat = nullptr;
    QLineEdit* txtLLon = nullptr;
    QLineEdit* txtRLon = nullptr;
    std::array<QRadioButton*, 5> seaAreas{};  // optEngChan, optEngIreWales, Option3, optScotland, Option4
    QPushButton* cmdTabFileOpen = nullptr;
    QPushButton* cmdExtract = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuReadTabFile = nullptr;
    DiamondRateGraph* pctStreamRate = nullptr;
    SlotRateGraph* pctSprings = nullptr;
    SlotRateGraph* pctNeaps = nullptr;
    QLabel* lblstrTime = nullptr;
    QLabel* lblTimeScale = nullptr;
    QLabel* lblExplanation = nullptr;

    // Folders the CSV export and the tab import write to (QuorvelFiles/CSV
    // and QuorvelFiles/Diamond_Imports in the documents folder of `settings`).
    static QString CsvFolder(const SettingsState& settings);
    static QString ImportFolder(const SettingsState& settings);

    // The day of streams the day graph shows, a day every ten minutes;
    // empty when the diamond has none.
    const DiamondReports::DaySteps& DaySteps() const { return daySteps_; }

private:
    DiamondReports::DaySteps daySteps_{};
    SettingsState& settings_;
    TidalModelState& model_;
    const SelectedTimeState& time_;
    void Form_Load();
    void List1_Click(int row);
    void lstPorts_Click(int row);
    void LoadSelectedDiamond();
    void DrawDayGraph();
    void FillFields(const Diamond& d);
    void ClearGraphs();
    // The record of the entry fields; nothing (the reason shown) when one
    // cannot be written.
    std::optional<Diamond> RecordFromFields();
    // The record commands work on an opened diamond file only.
    bool RequireDiamondFile();
    // The output name box as a bare file name; nothing (said) otherwise.
    std::optional<QString> OutputName();
    void chooseTabFile();
    void chooseSeaArea(int option);

    QString currentFile_;
    int selectedRecord_ = 0;
    Diamond current_;
    AreaClock clock_;
};
