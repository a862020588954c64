/*
 * Implements the tidal diamond information window and the opener the chart uses. Fill finds the
 * diamond nearest the chart cursor, moves the chart highlight onto it, lists its table and the
 * selected day's stream report, and shows the stream at the selected time. MonthlyReport runs a
 * month of stream times on a worker thread, and monthFinished lists the result. MonthsTides lists
 * the reference port's heights for the month. A click on a dated line opens the rate window for
 * that day. The highlight Fill changes is recorded first and written back once, by putBack, when
 * the window is done or closed. stopMonth drops any running month before a new fill and on
 * closing.
 */
#include "streams/ui/frm_dia_info.h"

#include "core/config.h"
#include "core/dates.h"
#include "core/number_patterns.h"
#include "core/position_text.h"
#include "platform/file_names.h"
#include "platform/messages.h"
#include "platform/ui/printing.h"
#include "platform/program_folder.h"
#include "streams/program_streams.h"
#include "streams/ui/diamond_printing.h"
#include "streams/ui/frm_dia_rate.h"
#include "tides/ref_port_tides.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QProgressDialog>
#include <QtConcurrent/QtConcurrentRun>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Up to seven significant digits with no fixed decimals; e.g. 3.5 gives "3.5" and 1101 gives
// "1101".
QString General(float v) { return QString::number(static_cast<double>(v), 'g', 7); }

// The 13 hour rows of a diamond's table, HW-6 to HW+6.
QStringList HourRows(const Diamond& d, const QString& lead)
{
    QStringList rows;
    for (int i = 1; i <= 13; ++i) {
        // Row i maps to hour i - 7: i = 1 is -6, i = 7 is +0 and i = 13 is +6. Zero and positive
        // hours get an explicit plus sign.
        const int hour = i - 7;
        rows << lead + (hour >= 0 ? QStringLiteral("+") : QString()) + QString::number(hour) + QLatin1Char('\t') +
                    DiamondReports::DirectionText(d.Direction(i)) + QStringLiteral("\t  ") +
                    CMQuorvel1::FormatTenths(d.SpringRate(i)) + QStringLiteral("\t  ") +
                    CMQuorvel1::FormatTenths(d.NeapRate(i));
    }
    return rows;
}

QString SlotLine(int h)
{
    // Zero and later hours get a plus. Earlier hours carry their own minus, so -3 gives "Dep Slot
    // HW -3 hours".
    return h > -1 ? QStringLiteral("Dep Slot HW +%1 hours").arg(h) : QStringLiteral("Dep Slot HW %1 hours").arg(h);
}

}  // namespace

frmDiaInfo::frmDiaInfo(SettingsState& settings, TidalModelState& model, const SelectedTimeState& time,
                       ChartViewState& chartView, bool toolsShown, const AreaClock& clock, QWidget* parent)
    : QDialog(parent), settings_(settings), model_(model), time_(time), chartView_(chartView), clock_(clock)
{
    setObjectName(QStringLiteral("frmDiaInfo"));
    setWindowTitle(QStringLiteral("Tidal Diamond Data"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    mnuFile_ = bar->addMenu(QStringLiteral("File"));
    mnuFile_->setObjectName(QStringLiteral("mnuFile"));
    QAction* add = mnuFile_->addAction(QStringLiteral("Add Entry"));
    add->setObjectName(QStringLiteral("mnuFileAdd"));
    connect(add, &QAction::triggered, this, &frmDiaInfo::AddEntry);
    layout->setMenuBar(bar);
    // "Add Entry" is maintenance: only while the chart's Tools menu shows.
    bar->setVisible(toolsShown);
    mnuFile_->menuAction()->setVisible(toolsShown);

    auto* lists = new QHBoxLayout;
    lstDiaData_ = new QListWidget(this);
    lstDiaData_->setObjectName(QStringLiteral("lstDiaData"));
    lstTides_ = new QListWidget(this);
    lstTides_->setObjectName(QStringLiteral("lstTides"));
    lists->addWidget(lstDiaData_);
    lists->addWidget(lstTides_);
    layout->addLayout(lists, 1);
    // Clicks are passed on as a row index; TidesLineClicked checks the row and ignores clicks
    // while a list is being read or printed.
    connect(lstTides_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { TidesLineClicked(lstTides_->row(item)); });

    lblRate_ = new QLabel(this);
    lblRate_->setObjectName(QStringLiteral("lblRate"));
    layout->addWidget(lblRate_);
    lblInstructions_ = new QLabel(this);
    lblInstructions_->setObjectName(QStringLiteral("lblInstructions"));
    layout->addWidget(lblInstructions_);

    auto* frame1 = new QGroupBox(QStringLiteral("Reference Port Tides"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* f1 = new QVBoxLayout(frame1);
    auto* label5 = new QLabel(frame1);
    label5->setObjectName(QStringLiteral("Label5"));
    label5->setText(QStringLiteral("Press the calculate button to predict the reference ports tides for the current month"));
    label5->setWordWrap(true);
    auto* monthsTides = new QPushButton(QStringLiteral("Calculate"), frame1);
    monthsTides->setObjectName(QStringLiteral("cmdMonthsTides"));
    progress_ = new QProgressBar(frame1);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    progress_->setRange(0, 100);
    f1->addWidget(label5);
    f1->addWidget(monthsTides);
    f1->addWidget(progress_);
    connect(monthsTides, &QPushButton::clicked, this, &frmDiaInfo::MonthsTides);

    auto* report = new QGroupBox(QStringLiteral("Tidal Stream Report"), this);
    report->setObjectName(QStringLiteral("Report"));
    auto* r = new QVBoxLayout(report);
    optSlack_ = new QRadioButton(QStringLiteral("Report Slack Time"), report);
    optSlack_->setObjectName(QStringLiteral("OptSlack"));
    optFlood_ = new QRadioButton(QStringLiteral("Report Max Flood Time"), report);
    optFlood_->setObjectName(QStringLiteral("optFlood"));
    optAbove_ = new QRadioButton(QStringLiteral("Times above and below"), report);
    optAbove_->setObjectName(QStringLiteral("OptAbove"));
    auto* rateRow = new QHBoxLayout;
    txtRate_ = new QLineEdit(report);
    txtRate_->setObjectName(QStringLiteral("txtRate"));
    // Key presses in the rate box go through eventFilter, which only lets number keys and editing
    // keys reach it.
    txtRate_->installEventFilter(this);
    auto* kn = new QLabel(QStringLiteral("kn"), report);
    kn->setObjectName(QStringLiteral("Label4"));
    cmdRecalculate_ = new QPushButton(QStringLiteral("Recalculate"), report);
    cmdRecalculate_->setObjectName(QStringLiteral("cmdRecalculate"));
    rateRow->addWidget(txtRate_);
    rateRow->addWidget(kn);
    rateRow->addWidget(cmdRecalculate_);
    auto* monthly = new QPushButton(QStringLiteral("Monthly Report"), report);
    monthly->setObjectName(QStringLiteral("Command1"));
    r->addWidget(optSlack_);
    r->addWidget(optFlood_);
    r->addWidget(optAbove_);
    r->addLayout(rateRow);
    r->addWidget(monthly);
    for (QRadioButton* o : {optSlack_, optFlood_, optAbove_})
        connect(o, &QRadioButton::clicked, this, &frmDiaInfo::Fill);
    connect(cmdRecalculate_, &QPushButton::clicked, this, &frmDiaInfo::Fill);
    connect(monthly, &QPushButton::clicked, this, &frmDiaInfo::MonthlyReport);

    auto* groups = new QHBoxLayout;
    groups->addWidget(frame1);
    groups->addWidget(report);
    layout->addLayout(groups);

    auto* buttons = new QHBoxLayout;
    auto* print = new QPushButton(QStringLiteral("Print"), this);
    print->setObjectName(QStringLiteral("cmdPrint"));
    auto* copy = new QPushButton(QStringLiteral("Copy"), this);
    copy->setObjectName(QStringLiteral("cmdCopy"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    buttons->addWidget(print);
    buttons->addWidget(copy);
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(print, &QPushButton::clicked, this, &frmDiaInfo::Print);
    connect(copy, &QPushButton::clicked, this, &frmDiaInfo::Copy);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    resize(760, 620);
    // The window opens already filled for the chart cursor and the selected date.
    Fill();
}

QStringList frmDiaInfo::TidesLines() const
{
    QStringList out;
    for (int i = 0; i < lstTides_->count(); ++i)
        out << lstTides_->item(i)->text();
    return out;
}

QStringList frmDiaInfo::DiamondLines() const
{
    QStringList out;
    for (int i = 0; i < lstDiaData_->count(); ++i)
        out << lstDiaData_->item(i)->text();
    return out;
}

void frmDiaInfo::setTides(const QStringList& lines)
{
    lstTides_->clear();
    lstTides_->addItems(lines);
}

void frmDiaInfo::keepWhatTheFillChanges()
{
    // Records the chart highlight as it stands at this call, for putBack to write back.
    Changed c;
    c.highlightOn = chartView_.HighlightOn;
    c.highlight = chartView_.Highlight;
    changed_ = c;
}

void frmDiaInfo::putBack()
{
    // Writes back at most once per record, and only after a Fill has made one; done and closeEvent
    // can both call it.
    if (putBackDone_ || !changed_)
        return;
    putBackDone_ = true;
    chartView_.HighlightOn = changed_->highlightOn;
    chartView_.Highlight = changed_->highlight;
}

frmDiaInfo::~frmDiaInfo()
{
    // The worker posts its progress to this window: it ends before the window.
    monthStop_.request_stop();
    if (monthWatcher_) {
        // Disconnecting stops monthFinished from running on a window being destroyed. Waiting
        // keeps the worker from outliving the sampler, the options and the window its progress
        // calls point at.
        monthWatcher_->disconnect(this);
        monthWatcher_->waitForFinished();
    }
}

void frmDiaInfo::stopMonth()
{
    // The report's result is dropped when it comes.
    monthStop_.request_stop();
    if (monthProgress_) {
        // deleteLater rather than delete, because stopMonth also runs from the progress dialog's
        // own canceled signal.
        monthProgress_->hide();
        monthProgress_->deleteLater();
    }
    monthProgress_ = nullptr;
}

void frmDiaInfo::done(int r)
{
    // Stops any month and writes back the highlight before the dialog result is set, whichever
    // button or key ends it.
    stopMonth();
    putBack();
    QDialog::done(r);
}

void frmDiaInfo::closeEvent(QCloseEvent* e)
{
    stopMonth();
    putBack();
    QDialog::closeEvent(e);
}

bool frmDiaInfo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtRate_ && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Any key in the rate box shows Recalculate, even a key that is then refused.
        cmdRecalculate_->setVisible(true);
        const QString t = k->text();
        // Only Backspace, Delete, Tab, the left and right arrows, a single digit or a point get
        // through. Anything else is swallowed with a beep.
        const bool passes = k->key() == Qt::Key_Backspace || (t.size() == 1 && (t[0].isDigit() || t[0] == u'.')) ||
                            k->key() == Qt::Key_Left || k->key() == Qt::Key_Right || k->key() == Qt::Key_Delete ||
                            k->key() == Qt::Key_Tab;
        if (!passes) {
            QApplication::beep();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString frmDiaInfo::areaDiamondFile() const
{
    // The file is the configured stream area's name with ".l25", in the TS folder under the
    // program folder; e.g. area "Channel" gives TS/Channel.l25.
    const QString name = settings_.Config.StreamArea.trimmed() + QStringLiteral(".l25");
    // A name that is not a bare file name gives an empty path, which AddEntry reports without
    // writing anything.
    if (Platform::BareFileNameProblem(name))
        return {};
    return QDir(QDir(Platform::ProgramFolder()).filePath(QStringLiteral("TS"))).filePath(name);
}

QString frmDiaInfo::refPortNameOf(const Diamond& d) const
{
    const CMQuorvel1::RefPortSet& set =
        Streams::ProgramTides(model_, settings_.Config).Day(time_.SelDayOfYear, time_.SelYear);
    const int port = Streams::RefPortNumber(d);
    // The first set entry with the diamond's port number gives the name. No match, or a port
    // without a name, gives an empty string.
    for (int j = 0; j < set.diamondRefPorts.size() && j < set.names.size(); ++j)
        if (set.diamondRefPorts[j] == port)
            return set.names[j];
    return {};
}

DiamondReports::ReportOptions frmDiaInfo::options(bool& cancelled)
{
    cancelled = false;
    DiamondReports::ReportOptions o;
    o.slack = optSlack_->isChecked();
    o.maxFlood = optFlood_->isChecked();
    o.aboveBelow = optAbove_->isChecked();
    // The above/below option with an empty rate box asks first. No cancels the fill; Yes writes
    // "0" into the box, so the report and the box agree.
    if (o.aboveBelow && txtRate_->text().trimmed().isEmpty()) {
        const Platform::MsgResult a =
            Platform::MsgBox(QStringLiteral("No Rate set for required option\r\nContinue with Zero as the threshold?"),
                             Platform::MsgButtons::YesNo, Platform::kTitle, Platform::MsgIcon::Question);
        if (a != Platform::MsgResult::Yes) {
            cancelled = true;
            return o;
        }
        txtRate_->setText(QStringLiteral("0"));
    }
    o.rateText = txtRate_->text();
    // Text with no leading number gives a 0-knot threshold.
    o.thresholdKn = CMQuorvel1::LeadingNumber(o.rateText).value_or(0.0f);
    return o;
}

void frmDiaInfo::Fill()
{
    // The box is filled from the configured slack threshold on the first Fill only, so later fills
    // keep what the user typed.
    if (!rateBoxReady_) {
        txtRate_->setText(General(settings_.Config.SlackThreshold).trimmed());
        rateBoxReady_ = true;
    }
    // Any running month is dropped before the lists it would fill are cleared.
    stopMonth();
    reportTitle_ = QStringLiteral("Daily Tides");
    keepWhatTheFillChanges();
    // The flag is cleared so that the record just made is written back when the window ends.
    putBackDone_ = false;
    cmdRecalculate_->setVisible(false);
    lblInstructions_->setText(
        QStringLiteral("Click on a line containing a date to display the tidal diamonds rate graph."));
    lblInstructions_->setVisible(true);
    progress_->setVisible(false);
    lstDiaData_->clear();
    lstTides_->clear();

    // The nearest of the diamonds the area has loaded.
    const QVector<Diamond>& diamonds = model_.Area.Diamonds();
    diamondIndex_ = DiamondReports::NearestDiamond(diamonds, chartView_.Cursor);
    // A negative index means no diamond is loaded. The message goes in the tides list and the
    // chart highlight is left untouched.
    if (diamondIndex_ < 0) {
        lstTides_->addItem(QStringLiteral("No tidal diamond is loaded"));
        return;
    }
    const Diamond d = diamonds[diamondIndex_];
    shown_ = d;
    chartView_.HighlightOn = true;
    // The chart highlight moves onto the diamond; keepWhatTheFillChanges has already recorded the
    // previous one.
    chartView_.Highlight = {d.lat, d.Lon};

    const QDate day(time_.SelYear, time_.SelMonth, time_.SelDay);
    // An invalid selected date gives an empty day line rather than a wrong date.
    const QString dayLine = day.isValid() ? DiamondReports::DayLine(day, QLocale()) : QString();

    study_.detail = d;
    study_.title = dayLine;
    const int dayOfYear =
        AIS::DateToDayOfYear(time_.SelDay, time_.SelMonth, time_.SelYear);
    // ComputeDaySteps gives nothing for a day without a stream; DailyReport then prints the
    // no-stream line.
    const std::optional<DiamondReports::DaySteps> steps = DiamondReports::ComputeDaySteps(
        DiamondReports::ProgramSampler(model_, settings_.Config, d), dayOfYear, time_.SelYear);
    // A day without a stream leaves no samples: never another day's or diamond's.
    study_.steps = steps ? *steps : DiamondReports::DaySteps{};

    latText_ = CMQuorvel1::LatitudeToText(d.lat);
    lonText_ = CMQuorvel1::LongitudeToText(d.Lon);
    rangeText_ = QStringLiteral("Spring Range ") + CMQuorvel1::FormatTenths(d.Sprange) + QStringLiteral("M, Neap Range ") +
                 CMQuorvel1::FormatTenths(d.Nprange) + QStringLiteral("M.");
    QString label = Streams::StreamResultLabel(d);
    // A non-empty label in the area's result at the same index replaces the label taken from the
    // diamond record.
    if (diamondIndex_ < model_.Area.Results().size() && !model_.Area.Results()[diamondIndex_].Label.isEmpty())
        label = model_.Area.Results()[diamondIndex_].Label;
    // The first row uses refPortName_ as the previous fill left it; fillReferencePort replaces
    // this row when it finds the port.
    QStringList table = {
        QStringLiteral("\tRef Port \t") + refPortName_ + QStringLiteral(" (") + General(d.RefPort) + QLatin1Char(')'),
        QLatin1Char('\t') + rangeText_,
        QStringLiteral("\tID : ") + label,
        QLatin1Char('\t') + latText_ + QLatin1Char(',') + lonText_,
        QString(),
        QStringLiteral("\tSlot\tDir\tSp Rate\tNp Rate"),
    };
    table << HourRows(d, QStringLiteral("\t"));
    lstDiaData_->addItems(table);

    bool cancelled = false;
    // Cancelling the rate question keeps the diamond table but leaves the tides list empty.
    const DiamondReports::ReportOptions o = options(cancelled);
    if (cancelled) {
        lstTides_->clear();
        progress_->setVisible(false);
        return;
    }
    setTides(DiamondReports::DailyReport(dayLine, steps, o, DiamondReports::NoStreamLine(d)));
    fillReferencePort(d);

    // The stream at the diamond for the selected time.
    const auto now = GeoTiffChartDeclares::GetDiamondStreamAtTime(model_, settings_.Config, d, time_.Selected());
    // To a tenth of a knot and a whole degree, as the diamond's table and
    // the chart's stream labels give them.
    lblRate_->setText(now ? QStringLiteral("Tidal Stream = ") + CMQuorvel1::FormatTenths(now->rateKn) +
                                QStringLiteral("kn @") + CMQuorvel1::FormatBearing(now->setTrueDeg) +
                                QStringLiteral("\u00b0T")
                          : QStringLiteral("Tidal Stream = none: no tide at the reference port"));
    // reportKind_ 1 is the daily report, 2 the month of stream times and 3 the month of heights.
    // Print adds the position line only for 1 and 2.
    reportKind_ = 1;
}

void frmDiaInfo::fillReferencePort(const Diamond& d)
{
    const CMQuorvel1::RefPortSet& set =
        Streams::ProgramTides(model_, settings_.Config).Day(time_.SelDayOfYear, time_.SelYear);
    const int port = Streams::RefPortNumber(d);
    for (int j = 0; j < set.diamondRefPorts.size(); ++j) {
        // Entries for other ports are skipped, and so are entries without a day curve or a name.
        if (set.diamondRefPorts[j] != port || j >= set.dayCurves.size() || j >= set.names.size())
            continue;
        const GeoTiffChartDeclares::RefPortDay rp =
            GeoTiffChartDeclares::CalculateRefPortDay(set.dayCurves[j], true, time_.SelTime);
        refPortName_ = set.names[j];
        // takeItem hands the item to the caller, so it is deleted here before the port's name row
        // is put in its place.
        delete lstDiaData_->takeItem(0);
        lstDiaData_->insertItem(0, QStringLiteral("Reference Port ") + refPortName_.trimmed());
        QStringList lines = {QStringLiteral("Tidal Height Prediction"), QStringLiteral("Port Name ") + refPortName_};
        for (const CMQuorvel1::TurningPointText& t : rp.turningPoints.texts)
            lines << t.TimeText + QLatin1Char('\t') + t.HeightText;
        lines << QString() << QStringLiteral("Days Range ") + CMQuorvel1::FormatTenths(rp.RangeM) + QStringLiteral(" Metres")
              << SlotLine(rp.HourFromHW);
        lstTides_->addItems(lines);
        // Only the first matching port is listed.
        return;
    }
}

void frmDiaInfo::MonthlyReport()
{
    // Nothing happens without a diamond or while a month is already running.
    if (diamondIndex_ < 0 || MonthRunning())
        return;
    bool cancelled = false;
    const DiamondReports::ReportOptions o = options(cancelled);
    if (cancelled) {
        lstTides_->clear();
        progress_->setVisible(false);
        lblInstructions_->setVisible(true);
        lstTides_->setVisible(true);
        return;
    }
    progress_->setValue(0);
    progress_->setVisible(true);
    // A child window, not a modal one: a modal progress window runs the
    // event loop inside each of its steps.
    monthProgress_ = new QProgressDialog(QStringLiteral("Calculating the month's tidal stream times..."),
                                         QStringLiteral("Cancel"), 0, 100, this);
    monthProgress_->setObjectName(QStringLiteral("MonthProgress"));
    monthProgress_->setWindowTitle(windowTitle());
    // Auto reset and close are off, so the dialog stays up until stopMonth hides it. It appears
    // only if the run lasts more than half a second.
    monthProgress_->setAutoReset(false);
    monthProgress_->setAutoClose(false);
    monthProgress_->setMinimumDuration(500);
    monthProgress_->setValue(0);
    // Cancel requests a stop through stopMonth; monthFinished then drops the result.
    connect(monthProgress_, &QProgressDialog::canceled, this, [this] { stopMonth(); });

    // The month is made from the diamond, date and options of this moment,
    // on a copy of the area: the selected time may move meanwhile.
    if (!monthWatcher_) {
        monthWatcher_ = new QFutureWatcher<DiamondReports::MonthStreamReport>(this);
        connect(monthWatcher_, &QFutureWatcherBase::finished, this, &frmDiaInfo::monthFinished);
    }
    // A fresh stop source each run keeps an earlier stop from cancelling this run.
    monthStop_ = std::stop_source();
    monthPending_ = true;
    const Diamond d = study_.detail;
    const DiamondReports::DiamondSampler sampler =
        DiamondReports::CopiedAreaSampler(Streams::CopyProgramArea(model_, settings_.Config), d);
    const QString noStreamLine = DiamondReports::NoStreamLine(d);
    const int year = time_.SelYear;
    const int month = time_.SelMonth;
    const QLocale locale;
    const std::stop_token token = monthStop_.get_token();
    // Told on the worker thread; shown on this window's.
    auto progress = [this](int day) {
        QMetaObject::invokeMethod(
            this,
            [this, day] {
                // Progress is scaled to 35 days and capped at 100; e.g. day 14 gives 40 percent.
                const int percent = std::min(100, day * 100 / 35);
                progress_->setValue(percent);
                if (monthProgress_)
                    monthProgress_->setValue(percent);
            },
            Qt::QueuedConnection);
    };
    // The worker lambda captures by value, so it keeps its own sampler, options, date and token
    // whatever the window does meanwhile.
    monthWatcher_->setFuture(QtConcurrent::run([=] {
        return DiamondReports::MonthOfStreams(sampler, year, month, o, locale, progress, noStreamLine, token);
    }));
}

void frmDiaInfo::monthFinished()
{
    const DiamondReports::MonthStreamReport m = monthWatcher_->result();
    monthPending_ = false;
    // A run that stopped itself, or whose stop was requested, is dropped and leaves the lists as
    // they were.
    const bool cancelled = m.stopped || monthStop_.stop_requested();
    // stopMonth here hides and frees the progress dialog for a finished run as well as a cancelled
    // one.
    stopMonth();
    progress_->setVisible(false);
    if (cancelled)
        return;
    reportTitle_ = QStringLiteral("Monthly Tidal Stream Times");
    reportKind_ = 2;
    // The last day's samples become the study's steps; a month without them leaves an empty set.
    study_.steps = m.lastDay ? *m.lastDay : DiamondReports::DaySteps{};
    setTides(m.lines);
    lblInstructions_->setVisible(true);
    lstTides_->setVisible(true);
}

void frmDiaInfo::MonthsTides()
{
    if (diamondIndex_ < 0)
        return;
    stopMonth();
    progress_->setVisible(false);
    reportTitle_ = QStringLiteral("Monthly Tidal Heights");
    reportKind_ = 3;
    // The reference port goes to the prediction directly; the tide window's
    // port settings are never touched.
    const QString refPorts = QDir(Platform::ProgramFolder()).filePath(QStringLiteral("Refports.hc"));
    const DiamondReports::MonthTideReport m = DiamondReports::MonthOfTides(
        refPorts, Streams::RefPortNumber(study_.detail), time_.SelYear,
        time_.SelMonth, settings_.Config.SummerTime, QLocale());
    setTides(m.lines);
    lstTides_->setVisible(true);
    lblInstructions_->setVisible(true);
}

void frmDiaInfo::Copy()
{
    // listBusy_ makes TidesLineClicked ignore clicks while the lines are read.
    listBusy_ = true;
    QString text;
    for (const QString& l : TidesLines())
        text += l + QStringLiteral("\r\n");
    listBusy_ = false;
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(text);
}

void frmDiaInfo::Print()
{
    DiamondPrinting::ListReport r;
    r.title = reportTitle_;
    if (reportKind_ == 1 || reportKind_ == 2)
        r.positionLine = QStringLiteral("Position ") + latText_ + QStringLiteral(", ") + lonText_ +
                         QStringLiteral(", Diamond Reference: ") + General(study_.detail.chartNumber) +
                         QLatin1Char(':') + General(study_.detail.DiaRef);
    r.portLine = refPortName_.trimmed() + QLatin1Char(' ') + rangeText_;
    r.lines = TidesLines();
    r.summerTime = settings_.Config.SummerTime;
    r.printedAt = CMQuorvel1::AreaClockNow(clock_, r.summerTime);
    // Each printed line becomes the selected row. listBusy_ keeps this from opening a day graph
    // while printing.
    r.onLine = [this](int i) { lstTides_->setCurrentRow(i); };
    listBusy_ = true;
    const std::optional<QString> failed = DiamondPrinting::PrintListReport(r);
    listBusy_ = false;
    if (failed)
        Platform::MsgBox(Platform::ReasonSentence(*failed), Platform::MsgButtons::Ok, QStringLiteral("printer error"),
                         Platform::MsgIcon::Warning);
}

void frmDiaInfo::AddEntry()
{
    const QString path = areaDiamondFile();
    if (path.isEmpty()) {
        Platform::MsgBox(QStringLiteral("The tidal-stream area \"%1\" is not a plain file name: nothing was added.")
                             .arg(settings_.Config.StreamArea.trimmed()));
        return;
    }
    // Integer division counts only whole records in the file. A missing file has size 0, so the
    // new record is written as record 1.
    const qsizetype count = QFileInfo(path).size() / kDiamondBytes;
    Diamond d;
    // The new record starts from fixed field values, written as they stand.
    d.chartNumber = 999;
    d.DiaRef = 190;
    d.RefPort = 9;
    d.Sprange = 3.9f;
    d.Nprange = 1.9f;
    d.lat = 50.5f;
    d.Lon = 0;
    if (const std::optional<QString> problem = DiamondCodec::WriteRecord(path, count + 1, d)) {
        Platform::MsgBox(QStringLiteral("The diamond was not added to ") + path + QStringLiteral(":\r\n") + *problem,
                         Platform::MsgButtons::Ok, Platform::kTitle, Platform::MsgIcon::Warning);
        return;
    }
    // The window's index follows the record number just written.
    diamondIndex_ = static_cast<int>(count + 1);
    showDiamondRecord(d);
}

void frmDiaInfo::showDiamondRecord(const Diamond& d)
{
    lstDiaData_->clear();
    lstTides_->clear();
    const CMQuorvel1::RefPortSet& set =
        Streams::ProgramTides(model_, settings_.Config).Day(time_.SelDayOfYear, time_.SelYear);
    const int port = Streams::RefPortNumber(d);
    QString name;
    // Unlike fillReferencePort, every entry for the port is listed here, each with its high-water
    // time, slot and minutes left.
    for (int j = 0; j < set.diamondRefPorts.size() && j < set.dayCurves.size() && j < set.names.size(); ++j) {
        if (set.diamondRefPorts[j] != port)
            continue;
        name = set.names[j];
        const GeoTiffChartDeclares::RefPortDay rp =
            GeoTiffChartDeclares::CalculateRefPortDay(set.dayCurves[j], true, time_.SelTime);
        QStringList lines = {QStringLiteral("Port Name ") + name, QStringLiteral("HW Time  ") + rp.HighWaterTime,
                             QString(), SlotLine(rp.HourFromHW),
                             QStringLiteral("Mins left in Slot %1").arg(rp.MinutesLeft), QString()};
        for (const CMQuorvel1::TurningPointText& t : rp.turningPoints.texts)
            lines << t.TimeText + QLatin1Char('\t') + t.HeightText;
        lines << QString() << QStringLiteral("Days Range ") + CMQuorvel1::FormatTenths(rp.RangeM) + QStringLiteral(" Metres");
        lstTides_->addItems(lines);
    }
    QStringList table = {
        QStringLiteral("Ref Port \t") + name + QStringLiteral(" (") + General(d.RefPort) + QLatin1Char(')'),
        QStringLiteral("Spring Range ") + CMQuorvel1::FormatTenths(d.Sprange) + QStringLiteral(", Neap Range") +
            CMQuorvel1::FormatTenths(d.Nprange),
        QStringLiteral("ID : ") + Streams::StreamResultLabel(d),
        CMQuorvel1::LatitudeToText(d.lat) + QLatin1Char(',') + CMQuorvel1::LongitudeToText(d.Lon),
        QString(),
        QStringLiteral("Slot\tDir\tSp Rate\tNp Rate"),
    };
    table << HourRows(d, QString());
    lstDiaData_->addItems(table);
}

void frmDiaInfo::TidesLineClicked(int row)
{
    // Clicks during reading or printing, and rows outside the list, are ignored.
    if (listBusy_ || row < 0 || row >= lstTides_->count())
        return;
    const QString line = lstTides_->item(row)->text();
    // Only a line that starts with a date opens the day graph.
    const std::optional<QDate> date = DiamondReports::DateOfDayLine(line);
    if (!date)
        return;
    const int dayOfYear = AIS::DateToDayOfYear(date->day(), date->month(), date->year());
    const std::optional<DiamondReports::DaySteps> steps = DiamondReports::ComputeDaySteps(
        DiamondReports::ProgramSampler(model_, settings_.Config, study_.detail), dayOfYear, date->year());
    // Without samples the study's steps are emptied and the message tells whether an unreadable
    // direction or a missing port tide is the cause.
    if (!steps) {
        study_.steps = DiamondReports::DaySteps{};
        Platform::MsgBox(
            HasHourWithoutDirection(study_.detail)
                ? QStringLiteral("Hours of this diamond have no direction (a stream code that could not be "
                                 "read): there is no stream to draw for ") +
                      line.trimmed() + QLatin1Char('.')
                : QStringLiteral("The reference port of this diamond has no tide on ") + line.trimmed() +
                      QStringLiteral(": there is no stream to draw."));
        return;
    }
    study_.steps = *steps;
    // Only the highlight position moves, onto the study's diamond; HighlightOn is left as Fill set
    // it.
    chartView_.Highlight = {study_.detail.lat, study_.detail.Lon};
    study_.title = line;
    frmDiaRate::Input in = frmDiaRate::FromState(
        settings_, chartView_.Highlight, study_.steps, study_.title, study_.detail, refPortName_.isEmpty() ? refPortNameOf(study_.detail) : refPortName_,
        optAbove_->isChecked(), CMQuorvel1::LeadingNumber(txtRate_->text()).value_or(0.0f));
    in.clock = clock_;
    // The rate window runs modally on top of this one and closes before the click handler returns.
    frmDiaRate rate(in, this);
    rate.exec();
}

namespace DiamondWindowOpener {

bool ShowTidalStreamDetails(SettingsState& settings, TidalModelState& model, const SelectedTimeState& time,
                            ChartViewState& chartView, QWidget* parent, const CMQuorvel1::Position& at,
                            bool toolsShown, const AreaClock& clock)
{
    // Only when the streams layer setting is exactly 1; otherwise the caller is told nothing was
    // shown.
    if (settings.Config.ShowStreams != 1.0f)
        return false;
    // With no diamond inside SearchCircle, nothing is shown and the chart cursor stays as it was.
    if (!DiamondReports::AnyDiamondWithin(model.Area.Diamonds(), at, settings.Config.SearchCircle))
        return false;
    // The rounded position becomes the chart cursor that Fill uses to find the nearest diamond.
    chartView.Cursor = CMQuorvel1::RoundedTo32(at);
    frmDiaInfo window(settings, model, time, chartView, toolsShown, clock, parent);
    window.exec();
    // True tells the caller to redraw the chart after the window has written its highlight back.
    return true;
}

}  // namespace DiamondWindowOpener
