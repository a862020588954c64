#pragma once
// The day graph of the stream at one tidal diamond ("Graph of Time versus
// Rate"): the rate every ten minutes, read out under the pointer, printed
// as a one-page report and exported as CSV. It draws what the information
// window computed (its day of streams, diamond and day line); it computes
// no stream itself.
#include "core/area_clock.h"
#include "core/diamond.h"
#include "core/navigation.h"
#include "core/settings_state.h"
#include "streams/diamond_reports.h"
#include "streams/ui/diamond_rate_graph.h"

#include <QDialog>
#include <optional>

class QLabel;
class QPushButton;

class frmDiaRate : public QDialog {
    Q_OBJECT
public:
    struct Input {
        DiamondReports::DaySteps steps{};
        QString dayText;         // the day line chosen
        Diamond diamond;
        CMQuorvel1::Position at;  // the highlighted diamond's position
        QString refPortName;
        bool aboveBelowShown = false;  // the information window's "Times above and below"
        float thresholdKn = 0;         // its rate box
        bool summerTime = false;       // the configuration's, for the printed report
        AreaClock clock;               // the loaded area's: the report is dated on it
        QString documentsFolder;       // where the CSV export's dialog starts
    };
    // The information window's day of streams, its day line and diamond,
    // with the highlighted position `highlight` and the folders of `settings`.
    static Input FromState(const SettingsState& settings, const CMQuorvel1::Position& highlight,
                           const DiamondReports::DaySteps& steps,
                           const QString& dayText, const Diamond& diamond, const QString& refPortName,
                           bool aboveBelowShown, float thresholdKn);

    explicit frmDiaRate(const Input& in, QWidget* parent = nullptr);

    int ScaleTop() const { return top_; }
    DiamondRateGraph* Graph() const { return graph_; }
    QString ReadOutText() const;

    // The pointer at graph position x.
    void ShowStreamAtCursor(double x);
    void PrintDiamondReport();
    void ExportCsv();

private:
    Input in_;
    int top_ = 1;
    DiamondRateGraph* graph_ = nullptr;
    QLabel* lblstrTime_ = nullptr;
};
