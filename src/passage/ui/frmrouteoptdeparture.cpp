#include "passage/ui/frmrouteoptdeparture.h"

#include "core/route_state.h"

#include "core/route_records.h"
#include "passage/optimum_departure.h"
#include "passage/passage_texts.h"
#include "passage/route_edits.h"
#include "passage/ui/frmoptresults.h"
#include "core/ui/chart_shell.h"
#include "passage/ui/passage_windows.h"
#include "platform/messages.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QProgressDialog>
#include <QtConcurrent/QtConcurrentRun>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmRouteOptDeparture::frmRouteOptDeparture(RouteState& route, SettingsState& settings, TidalModelState& model,
                                           InstrumentReadings& running, ChartViewState& chartView,
                                           SelectedTimeState& time, const SeaAreaState& area, QWidget* parent)
    : QDialog(parent), route_(route), settings_(settings), model_(model), running_(running), chartView_(chartView),
      time_(time), area_(area)
{
    setObjectName(QStringLiteral("frmRouteOptDeparture"));
    setWindowTitle(QStringLiteral("Optimise Departure"));
    setModal(true);
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* frame = new QGroupBox(QStringLiteral("Select Departure Slot"), this);
    auto* frameLay = new QVBoxLayout(frame);
    for (int i = 0; i < Passage::kSlotCount; ++i) {
        Option[i] = new QRadioButton(Passage::SlotOf(i + 1).caption, frame);
        Option[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        frameLay->addWidget(Option[i]);
    }
    left->addWidget(frame);
    cmdOptimise = new QPushButton(QStringLiteral("Calculate Optimise"), this);
    cmdOptimise->setObjectName(QStringLiteral("cmdOptimise"));
    cmdreverse = new QPushButton(QStringLiteral("Reverse Route"), this);
    cmdrtecancel = new QPushButton(QStringLiteral("Cancel"), this);
    lblProgress = new QLabel(QStringLiteral("Progress"), this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdOptimise, cmdreverse, cmdrtecancel, lblProgress, ProgressBar1})
        left->addWidget(w);
    lblProgress->hide();
    ProgressBar1->hide();
    top->addLayout(left);
    List1 = new QListWidget(this);
    List1->setMinimumWidth(420);
    List1->setSelectionMode(QAbstractItemView::NoSelection);
    top->addWidget(List1, 1);
    connect(cmdOptimise, &QPushButton::clicked, this, &frmRouteOptDeparture::cmdOptimise_Click);
    connect(cmdreverse, &QPushButton::clicked, this, &frmRouteOptDeparture::cmdreverse_Click);
    connect(cmdrtecancel, &QPushButton::clicked, this, &QDialog::reject);
    watcher_ = new QFutureWatcher<SearchFuture>(this);
    connect(watcher_, &QFutureWatcherBase::finished, this, &frmRouteOptDeparture::searchFinished);
    Form_Load();
}

frmRouteOptDeparture::~frmRouteOptDeparture()
{
    // The worker posts its progress to this window: it ends before the window.
    stop_.request_stop();
    watcher_->disconnect(this);
    watcher_->waitForFinished();
}

void frmRouteOptDeparture::reject()
{
    if (searching_) {
        stop_.request_stop();
        if (progress_)
            progress_->cancel();
        return;
    }
    QDialog::reject();
}

void frmRouteOptDeparture::Form_Load()
{
    List1->clear();
    Option[Passage::DefaultSlot(time_.SelTime) - 1]->setChecked(true);
    List1->addItems(Passage::LegListLines(route_.Route, nullptr, false));
}

int frmRouteOptDeparture::ChosenSlot() const
{
    for (int i = 0; i < Passage::kSlotCount; ++i)
        if (Option[i]->isChecked())
            return i + 1;
    return 1;
}

void frmRouteOptDeparture::cmdreverse_Click()
{
    if (PassageWindows::CalculationGuard::Running())
        return;
    Passage::ReverseCalculatorRoute(route_.Route, &route_.LegWinds);
    route_.Announce();
    Form_Load();
    if (services_.chart)
        services_.chart->showRouteLegs();
}

void frmRouteOptDeparture::cmdOptimise_Click()
{
    using PassageWindows::CalculationGuard;
    if (CalculationGuard::Running() || searching_)
        return;
    route_.SetDepartures({route_.Departures().startHour, {0.0f}});
    // A refused speed leaves the passage on the chart as it is; the search
    // itself works a shown passage out again.
    if (!PassageWindows::LegSpeedsAccepted(route_.Route))
        return;
    if (services_.chart)
        services_.chart->offerResults();
    guard_ = std::make_unique<CalculationGuard>(services_.chart);
    searching_ = true;
    for (QWidget* w : std::initializer_list<QWidget*>{cmdOptimise, cmdreverse, cmdrtecancel})
        w->setEnabled(false);
    lblProgress->show();
    ProgressBar1->show();
    ProgressBar1->setValue(5);
    // A child window, not a modal one: a modal progress window runs the
    // event loop inside each of its steps. This window's own commands are
    // off meanwhile, and closing it cancels the search.
    progress_ = new QProgressDialog(QStringLiteral("Calculating the optimum departure..."), QStringLiteral("Cancel"),
                                    0, 100, this);
    progress_->setObjectName(QStringLiteral("OptimiseProgress"));
    progress_->setWindowTitle(windowTitle());
    progress_->setAutoReset(false);
    progress_->setAutoClose(false);
    progress_->setMinimumDuration(500);
    progress_->setValue(5);
    connect(progress_, &QProgressDialog::canceled, this, [this] { stop_.request_stop(); });

    job_ = Passage::PrepareProgramDepartureSearch(route_, model_, settings_.Config, time_.Selected(), ChosenSlot());
    stop_ = std::stop_source();
    const std::stop_token token = stop_.get_token();
    // Told on the worker thread; shown on this window's.
    auto progress = [this](int percent) {
        QMetaObject::invokeMethod(this, [this, percent] { showProgress(percent); }, Qt::QueuedConnection);
    };
    watcher_->setFuture(QtConcurrent::run(
        [job = job_, progress, token]() -> SearchFuture { return Passage::RunDepartureSearch(job, progress, token); }));
}

void frmRouteOptDeparture::showProgress(int percent)
{
    if (!searching_)
        return;
    ProgressBar1->setValue(percent);
    if (progress_)
        progress_->setValue(percent);
}

void frmRouteOptDeparture::endSearch()
{
    searching_ = false;
    guard_.reset();
    if (progress_) {
        progress_->hide();
        progress_->deleteLater();
    }
    progress_ = nullptr;
}

void frmRouteOptDeparture::searchFinished()
{
    SearchFuture result = watcher_->result();
    const bool cancelled = !result || stop_.stop_requested();
    endSearch();
    if (cancelled) {
        // Nothing of the search reaches the program: the passage on the
        // chart, its course over ground and the caption stay as they were.
        for (QWidget* w : std::initializer_list<QWidget*>{cmdOptimise, cmdreverse, cmdrtecancel})
            w->setEnabled(true);
        lblProgress->hide();
        ProgressBar1->hide();
        return;
    }
    const Passage::OptimumOutput out =
        Passage::ApplyProgramDepartureSearch(route_, model_, settings_.Config, job_, std::move(*result));
    const std::optional<Passage::RouteCalculationOutput>& shown = out.shownPassage;
    route_.Announce();
    if (shown && services_.chart)
        services_.chart->showLegResults(shown->legListText, shown->legListItems);
    if (ChartShell* chart = services_.chart) {
        chart->updateStatus();
        chart->updateCaption();
    }
    if (shown)
        if (services_.chart)
            services_.chart->offerAnimation();
    hide();
    accept();
    frmOptResults results(route_, settings_, model_, running_, chartView_, time_, area_, parentWidget());
    results.setServices(services_);
    results.exec();
    if (services_.chart)
        services_.chart->refresh();
}
