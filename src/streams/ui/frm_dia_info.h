#pragma once
// "Tidal Diamond Data": everything about the diamond nearest the chart
// cursor: its table, its stream now, its reference port's tides, slack,
// strongest-stream and above/below reports for the day or the month, the
// month of reference-port tides, the day graph of a day line, print and
// copy. Closing puts back only what the window itself changed in the chart
// view and the program state (the highlight and the diamond fields), as
// they were before its last fill; anything else changed meanwhile (the
// clock, a fix) stays.
#include "core/area_clock.h"
#include "core/chart_view_state.h"
#include "core/diamond.h"
#include "core/navigation.h"
#include "core/settings_state.h"
#include "streams/diamond_reports.h"
#include "streams/selected_time.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QPointer>
#include <QProgressDialog>
#include <optional>
#include <stop_token>

class QLabel;
class TidalModelState;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QProgressBar;

class QPushButton;
class QRadioButton;

class frmDiaInfo : public QDialog {
    Q_OBJECT
public:
    // toolsShown: the chart window's Tools menu shows, which offers "Add Entry".
    // The diamond is the one nearest the cursor of `chartView`, whose
    // highlight the fill changes (and closing puts back); its day is the
    // selected date of `time`; the diamonds and their streams are those of
    // `model`. `clock` is the loaded area's: the printed reports are dated
    // on it.
    frmDiaInfo(SettingsState& settings, TidalModelState& model, const SelectedTimeState& time,
               ChartViewState& chartView, bool toolsShown, const AreaClock& clock, QWidget* parent = nullptr);
    // A monthly report still running is stopped and waited for.
    ~frmDiaInfo() override;

    // The window's fill: runs at opening and on Recalculate and the options.
    void Fill();
    // The month of stream reports ("Monthly Report"): made on a worker
    // thread from a copy of the area and of the diamond, date and options
    // of the moment, with a progress window whose Cancel leaves the list as
    // it was. Any other command of the window, or closing it, cancels it.
    void MonthlyReport();
    // A monthly report was asked for and has not come back yet.
    bool MonthRunning() const { return monthPending_; }
    // The monthly report's progress window while it runs, else null.
    QProgressDialog* MonthProgress() const { return monthProgress_; }
    // The month of reference-port tides ("Calculate").
    void MonthsTides();
    void Copy();
    void Print();
    void AddEntry();
    // A click on a line of the report list.
    void TidesLineClicked(int row);

    // The diamond under study, the day line last chosen and that day's
    // streams: what the fill works out and the day graph draws. They live
    // as long as the window.
    struct Study {
        Diamond detail;
        QString title;
        DiamondReports::DaySteps steps{};
    };
    const Study& study() const { return study_; }

    int DiamondIndex() const { return diamondIndex_; }
    QStringList TidesLines() const;
    QStringList DiamondLines() const;
    int ReportKind() const { return reportKind_; }

    void done(int r) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;

private:
    Study study_;
    struct Changed {
        bool highlightOn = false;
        CMQuorvel1::Position highlight;
    };
    void keepWhatTheFillChanges();
    void stopMonth();
    void monthFinished();
    void putBack();
    DiamondReports::ReportOptions options(bool& cancelled);
    QString areaDiamondFile() const;
    void showDiamondRecord(const Diamond& d);
    void setTides(const QStringList& lines);
    void fillReferencePort(const Diamond& d);
    QString refPortNameOf(const Diamond& d) const;

    SettingsState& settings_;
    TidalModelState& model_;
    const SelectedTimeState& time_;
    ChartViewState& chartView_;
    QListWidget* lstDiaData_ = nullptr;
    QListWidget* lstTides_ = nullptr;
    QLabel* lblRate_ = nullptr;
    QLabel* lblInstructions_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QRadioButton* optSlack_ = nullptr;
    QRadioButton* optFlood_ = nullptr;
    QRadioButton* optAbove_ = nullptr;
    QLineEdit* txtRate_ = nullptr;
    QPushButton* cmdRecalculate_ = nullptr;
    QFutureWatcher<DiamondReports::MonthStreamReport>* monthWatcher_ = nullptr;
    QPointer<QProgressDialog> monthProgress_;
    std::stop_source monthStop_;
    bool monthPending_ = false;
    QMenu* mnuFile_ = nullptr;

    bool rateBoxReady_ = false;
    bool listBusy_ = false;
    AreaClock clock_;
    bool putBackDone_ = false;
    std::optional<Changed> changed_;
    int diamondIndex_ = -1;
    Diamond shown_;
    int reportKind_ = 0;
    QString reportTitle_;
    QString latText_, lonText_, refPortName_, rangeText_;
};

// The chart's double-click and "Tidal Stream Details": with the tidal
// streams layer on and a diamond of `model` within the configuration's
// SearchCircle of the position, makes the position the cursor of `chartView`
// and shows the information window modally (on the area's `clock`, for the
// selected date of `time`). False, doing nothing, otherwise.
namespace DiamondWindowOpener {
bool ShowTidalStreamDetails(SettingsState& settings, TidalModelState& model, const SelectedTimeState& time,
                            ChartViewState& chartView, QWidget* parent, const CMQuorvel1::Position& at,
                            bool toolsShown, const AreaClock& clock);
}
