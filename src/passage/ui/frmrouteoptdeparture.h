#pragma once
// "Optimise Departure": the route's legs and a slot of departure hours of
// the selected date; Calculate Optimise runs the whole route for every
// hour of the slot and opens the graph of the passage times. The search
// runs on a worker thread on a copy of the route and the area, with a
// progress window whose Cancel leaves everything as it was; its result is
// put into the program in one step when it is complete.
#include "core/chart_view_state.h"
#include "passage/ui/passage_windows.h"
#include "passage/optimum_departure.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QPointer>
#include <QProgressDialog>
#include <array>
#include <memory>
#include <optional>
#include <stop_token>

class RouteState;
class SeaAreaState;
class SelectedTimeState;
class SettingsState;
struct InstrumentReadings;
class TidalModelState;

namespace PassageWindows {
class CalculationGuard;
}

class QLabel;

class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

class frmRouteOptDeparture : public QDialog {
public:
    // Searches `route` on the streams of `model` from the selected day of
    // `time`; its results' calculator reads the GPS fix of the instruments'
    // `running` fields and the present time on the clock of `area`, and
    // makes its departure the selected time of `time`.
    explicit frmRouteOptDeparture(RouteState& route, SettingsState& settings, TidalModelState& model,
                                  InstrumentReadings& running, ChartViewState& chartView, SelectedTimeState& time,
                                  const SeaAreaState& area, QWidget* parent = nullptr);
    // A search still running is stopped and waited for.
    ~frmRouteOptDeparture() override;

    void Form_Load();
    void cmdOptimise_Click();
    void cmdreverse_Click();
    // The slot chosen, 1 to 5.
    int ChosenSlot() const;
    // A search is running.
    bool Searching() const { return searching_; }
    // The search's progress window while it runs, else null.
    QProgressDialog* SearchProgress() const { return progress_; }

    // Closing while a search runs cancels the search.
    void reject() override;

    std::array<QRadioButton*, 5> Option{};
    QListWidget* List1 = nullptr;
    QPushButton* cmdOptimise = nullptr;
    QPushButton* cmdreverse = nullptr;
    QPushButton* cmdrtecancel = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* lblProgress = nullptr;

    // What the window reaches of the chart window (and hands on to the
    // windows it opens).
    void setServices(PassageWindows::Services services) { services_ = std::move(services); }

private:
    PassageWindows::Services services_;
    using SearchFuture = std::optional<Passage::DepartureSearchResult>;
    void showProgress(int percent);
    void searchFinished();
    void endSearch();

    RouteState& route_;
    SettingsState& settings_;
    TidalModelState& model_;
    InstrumentReadings& running_;
    ChartViewState& chartView_;
    SelectedTimeState& time_;
    const SeaAreaState& area_;
    bool searching_ = false;
    Passage::DepartureSearchJob job_;
    std::stop_source stop_;
    std::unique_ptr<PassageWindows::CalculationGuard> guard_;
    QFutureWatcher<SearchFuture>* watcher_ = nullptr;
    QPointer<QProgressDialog> progress_;
};
