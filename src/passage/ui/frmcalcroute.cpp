/*
 * Runs the "Calculate Route" dialog: a list of legs, an edit panel for one leg, departure-time
 * lists, GPS read-outs and the run of the route calculation. Form_Load rebuilds every widget from
 * route_, settings_, time_ and the instrument readings. It runs at construction, again in
 * setServices, and after each route edit. The edit buttons write route_.Route through Passage
 * helpers and then reload the dialog and redraw the legs. Each of them returns early while
 * CalculationGuard::Running() reports a calculation. Calculate parses the departure, makes it the
 * selected time, runs the passage with a progress callback, updates the chart, accepts the dialog
 * and then opens frmresults modally.
 */
#include "passage/ui/frmcalcroute.h"

#include "ais/instrument_readings.h"
#include "charts/sea_area_state.h"
#include "core/route_state.h"

#include "core/area_clock.h"
#include "core/config.h"
#include "core/cursor_panel.h"
#include "core/number_patterns.h"
#include "core/position_text.h"
#include "core/route_records.h"
#include "core/settings_state.h"
#include "passage/passage_texts.h"
#include "passage/route_calculation.h"
#include "passage/route_edits.h"
#include "passage/ui/frmresults.h"
#include "core/ui/chart_shell.h"
#include "passage/ui/passage_windows.h"
#include "platform/messages.h"
#include "streams/selected_time.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>


// Loads again because the Wind and Tack buttons, and the leeway tack call, depend on
// services_.buttons, which were still empty when the constructor ran Form_Load.
void frmcalcroute::setServices(PassageWindows::Services services)
{
    services_ = std::move(services);
    Form_Load();
}

// departureH_ is initialised before the body runs because Form_Load, called at the end of the
// constructor, reads it.
frmcalcroute::frmcalcroute(RouteState& route, SettingsState& settings, TidalModelState& model,
                           InstrumentReadings& running, ChartViewState& chartView, SelectedTimeState& time,
                           const SeaAreaState& area, QWidget* parent, std::optional<float> departureH)
    : QDialog(parent), departureH_(departureH), route_(route), settings_(settings), model_(model), running_(running),
      chartView_(chartView), time_(time), area_(area)
{
    setObjectName(QStringLiteral("frmcalcroute"));
    setModal(true);
    auto* top = new QVBoxLayout(this);
    auto* main = new QHBoxLayout;
    top->addLayout(main);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Click on an entry to modify details."), this));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setMinimumWidth(420);
    List1->setStyleSheet(QStringLiteral("QListWidget { background: rgb(250, 250, 250); }"));
    left->addWidget(List1);
    lblroutedist = new QLabel(QStringLiteral("Route = "), this);
    left->addWidget(lblroutedist);
    main->addLayout(left, 1);

    auto* right = new QGridLayout;
    right->addWidget(new QLabel(QStringLiteral("Departure time"), this), 0, 0, 1, 2);
    const PassageWindows::DepartureLists departure = PassageWindows::MakeDepartureLists(this);
    rtedeptime = departure.time;
    lsthrs = departure.hours;
    lstmins = departure.minutes;
    right->addWidget(rtedeptime, 1, 0, 1, 2);
    right->addWidget(new QLabel(QStringLiteral("Hours"), this), 2, 0);
    right->addWidget(new QLabel(QStringLiteral("Minutes"), this), 2, 1);
    right->addWidget(lsthrs, 3, 0);
    right->addWidget(lstmins, 3, 1);
    chkLeeway = new QCheckBox(QStringLiteral("Use Leeway Setting of"), this);
    txtLeeway = new QLineEdit(this);
    txtLeeway->setObjectName(QStringLiteral("txtLeeway"));
    Label8 = new QLabel(QStringLiteral("Deg"), this);
    auto* leeway = new QHBoxLayout;
    leeway->addWidget(chkLeeway);
    leeway->addWidget(txtLeeway);
    leeway->addWidget(Label8);
    right->addLayout(leeway, 4, 0, 1, 2);
    cmdreverse = new QPushButton(QStringLiteral("Reverse"), this);
    cmdWind = new QPushButton(QStringLiteral("Wind"), this);
    cmdTack = new QPushButton(QStringLiteral("Tack ?"), this);
    cmdCopy = new QPushButton(QStringLiteral("Copy"), this);
    right->addWidget(cmdreverse, 5, 0);
    right->addWidget(cmdCopy, 5, 1);
    right->addWidget(cmdWind, 6, 0);
    right->addWidget(cmdTack, 6, 1);
    lblCurrentPos = new QLabel(QStringLiteral("Current Position"), this);
    lblGPSPos = new QLabel(QStringLiteral("lblGPSPosn"), this);
    lblSOG = new QLabel(QStringLiteral("lblSOG"), this);
    chkUseSOG = new QCheckBox(QStringLiteral("Use Speed Over Ground"), this);
    cmdUseGPS = new QPushButton(QStringLiteral("Use GPS for Start"), this);
    right->addWidget(lblCurrentPos, 7, 0, 1, 2);
    right->addWidget(lblGPSPos, 8, 0, 1, 2);
    right->addWidget(lblSOG, 9, 0);
    right->addWidget(chkUseSOG, 10, 0, 1, 2);
    right->addWidget(cmdUseGPS, 11, 0, 1, 2);
    lblProgress = new QLabel(QStringLiteral("Progress"), this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    right->addWidget(lblProgress, 12, 0);
    right->addWidget(ProgressBar1, 12, 1);
    Cmdrteok = new QPushButton(QStringLiteral("Calculate"), this);
    Cmdrteok->setObjectName(QStringLiteral("Cmdrteok"));
    cmdrtecancel = new QPushButton(QStringLiteral("Cancel"), this);
    right->addWidget(Cmdrteok, 13, 0);
    right->addWidget(cmdrtecancel, 13, 1);
    main->addLayout(right);

    // The shared leg panel gets an extra button, placed in row 3, column 3 of its grid. Form_Load
    // starts the panel collapsed.
    const PassageWindows::LegPanel panel = PassageWindows::MakeLegPanel(this);
    frmModifyRoute = panel.frame;
    lbllegno = panel.legNo;
    txtroutestartlat = panel.startLat;
    txtroutestartlong = panel.startLon;
    txtroutestartname = panel.startName;
    txtroutedestlat = panel.destLat;
    txtroutedestlong = panel.destLon;
    txtroutedestname = panel.destName;
    txtroutespeed = panel.speed;
    cmdmodify = panel.accept;
    cmdRouteSpeed = new QPushButton(QStringLiteral("Apply to all Legs"), frmModifyRoute);
    panel.grid->addWidget(cmdRouteSpeed, 3, 3);
    top->addWidget(frmModifyRoute);

    // The 5-second interval only updates the GPS read-out. Form_Load starts the timer when GPS is
    // enabled and stops it otherwise.
    Timer1 = new QTimer(this);
    Timer1->setInterval(5000);
    connect(Timer1, &QTimer::timeout, this, &frmcalcroute::Timer1_Timer);
    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
    connect(cmdmodify, &QPushButton::clicked, this, &frmcalcroute::cmdmodify_Click);
    connect(cmdRouteSpeed, &QPushButton::clicked, this, &frmcalcroute::cmdRouteSpeed_Click);
    connect(cmdreverse, &QPushButton::clicked, this, &frmcalcroute::cmdreverse_Click);
    connect(cmdUseGPS, &QPushButton::clicked, this, &frmcalcroute::cmdUseGPS_Click);
    connect(cmdCopy, &QPushButton::clicked, this, &frmcalcroute::cmdCopy_Click);
    connect(cmdWind, &QPushButton::clicked, this, &frmcalcroute::cmdWind_Click);
    connect(cmdTack, &QPushButton::clicked, this, &frmcalcroute::cmdTack_Click);
    connect(Cmdrteok, &QPushButton::clicked, this, &frmcalcroute::Cmdrteok_Click);
    connect(cmdrtecancel, &QPushButton::clicked, this, &QDialog::reject);
    Form_Load();
}

// isVisibleTo(this) reports the panel's own visibility even while the dialog itself is hidden.
bool frmcalcroute::Expanded() const
{
    return frmModifyRoute->isVisibleTo(this);
}

// adjustSize grows or shrinks the dialog to fit the panel being shown or hidden.
void frmcalcroute::setExpanded(bool on)
{
    frmModifyRoute->setVisible(on);
    adjustSize();
}

void frmcalcroute::Form_Load()
{
    using CMQuorvel1::LatitudeToText;
    using CMQuorvel1::LongitudeToText;
    const bool gps = running_.GpsEnabled;
    if (gps) {
        Timer1->start();
        lblGPSPos->setText(LatitudeToText(running_.GpsFix.lat) + QStringLiteral(", ") +
                           LongitudeToText(running_.GpsFix.lon));
        lblSOG->setText(QStringLiteral("SOG = ") + CMQuorvel1::FormatTenths(running_.GpsSog) +
                        QStringLiteral(" kt."));
    } else {
        Timer1->stop();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{lblCurrentPos, lblGPSPos, lblSOG, chkUseSOG, cmdUseGPS})
        w->setVisible(gps);
    setExpanded(false);
    setWindowTitle(QStringLiteral("Calculate Route"));
    List1->clear();
    ProgressBar1->hide();
    lblProgress->hide();
    Cmdrteok->show();
    cmdCopy->show();
    cmdrtecancel->show();
    cmdrtecancel->setText(QStringLiteral("Cancel"));
    lsthrs->clear();
    lstmins->clear();
    // Wind and Tack are enabled only when services_ supplies their callbacks; before setServices
    // both are disabled.
    cmdWind->setEnabled(static_cast<bool>(services_.buttons.wind));
    cmdTack->setEnabled(static_cast<bool>(services_.buttons.tack));

    float total = 0;
    // Besides returning the list lines, LegListLines writes the route's total distance into total,
    // which the route label uses below.
    List1->addItems(Passage::LegListLines(route_.Route, &total));
    for (int h = 0; h < 24; ++h)
        lsthrs->addItem(QStringLiteral(" ") + Passage::TwoDigits(h) + QStringLiteral("  "));
    for (int m = 0; m < 60; ++m)
        lstmins->addItem(QStringLiteral(" ") + Passage::TwoDigits(m) + QStringLiteral("  "));

    // The departure comes from departureH_ first, then from a time the user selected, then from
    // the area clock's present time. For example, 14.75 gives 14:45.
    int hour = 0, minute = 0;
    if (departureH_) {
        hour = static_cast<int>(*departureH_);
        minute = static_cast<int>(std::nearbyint((*departureH_ - hour) * 60.0));
    } else if (time_.UserTime) {
        hour = static_cast<int>(time_.SelTime);
        minute = static_cast<int>(std::nearbyint((time_.SelTime - hour) * 60.0));
    } else {
        const QTime now = CMQuorvel1::AreaClockNow(area_.LoadedAreaClock, settings_.Config.SummerTime).time();
        hour = now.hour();
        minute = now.minute();
    }
    // Minutes that round to 60 carry into the hour.
    if (minute >= 60) {
        minute -= 60;
        hour = (hour + 1) % 24;
    }
    // The text is written first; each list row is then selected and its click handler rewrites
    // that part of the text from the row. The clamps keep the row valid when departureH_ is
    // outside 0–24.
    rtedeptime->setText(Passage::TwoDigits(hour) + QLatin1Char(':') + Passage::TwoDigits(minute));
    lsthrs->setCurrentRow(std::clamp(hour, 0, 23));
    lsthrs_Click();
    lstmins->setCurrentRow(std::clamp(minute, 0, 59));
    lstmins_Click();
    lblroutedist->setText(QStringLiteral("Route = ") + CMQuorvel1::FormatTenths(total) + QStringLiteral("Nm"));

    const bool leeway = settings_.Config.LeewayOn;
    txtLeeway->setVisible(leeway);
    chkLeeway->setVisible(leeway);
    Label8->setVisible(leeway);
    // With leeway on in the config, the box is ticked and filled from the config angle, and the
    // Tack callback runs if one is set.
    if (leeway) {
        txtLeeway->setText(Passage::PlainNumber(settings_.Config.LeewayAngle));
        chkLeeway->setChecked(true);
        if (services_.buttons.tack)
            cmdTack_Click();
    }
}

void frmcalcroute::List1_Click()
{
    QListWidgetItem* item = List1->currentItem();
    // Clicks on blank rows do nothing.
    if (!item || item->text().trimmed().isEmpty())
        return;
    setExpanded(true);
    // Rows map to legs as (row + 1) / 4, using integer division: rows 0–2 give leg 0, rows 3–6
    // give leg 1, and row 7 gives leg 2. The panel is expanded and SelectedLeg set before the
    // range check.
    SelectedLeg = (List1->currentRow() + 1) / 4;
    const int k = *SelectedLeg;
    // Route holds points, and leg k ends at the start of point k + 1, so point k + 1 must exist.
    if (k < 0 || k + 1 >= route_.Route.size())
        return;
    txtroutestartname->setText(route_.Route[k].StartName);
    txtroutedestname->setText(route_.Route[k].EndName);
    txtroutestartlat->setText(CMQuorvel1::LatitudeToText(route_.Route[k].Start.lat));
    txtroutestartlong->setText(CMQuorvel1::LongitudeToText(route_.Route[k].Start.lon));
    txtroutedestlat->setText(CMQuorvel1::LatitudeToText(route_.Route[k + 1].Start.lat));
    txtroutedestlong->setText(CMQuorvel1::LongitudeToText(route_.Route[k + 1].Start.lon));
    lbllegno->setText(QStringLiteral("Leg No. %1").arg(k + 1));
    txtroutespeed->setText(Passage::PlainNumber(route_.Route[k].Speed));
}

void frmcalcroute::afterRouteEdit()
{
    // The reload collapses the panel and rebuilds the list from the edited route before the chart
    // redraws the legs.
    Form_Load();
    if (services_.chart)
        services_.chart->showRouteLegs();
}

void frmcalcroute::cmdmodify_Click()
{
    if (PassageWindows::CalculationGuard::Running())
        return;
    const Passage::LegEntry entry{txtroutestartlat->text(), txtroutestartlong->text(), txtroutestartname->text(),
                                  txtroutedestlat->text(),  txtroutedestlong->text(),  txtroutedestname->text(),
                                  txtroutespeed->text()};
    // With no leg selected, -1 is passed. An empty result means the leg was written into the
    // route.
    const QString refused = Passage::AcceptLeg(route_.Route, SelectedLeg.value_or(-1), entry);
    if (!refused.isEmpty()) {
        // The panel keeps what was typed and the list stays as it was.
        Platform::MsgBox(refused, Platform::MsgButtons::Ok, Platform::kTitle, Platform::MsgIcon::Warning);
        return;
    }
    afterRouteEdit();
}

void frmcalcroute::cmdRouteSpeed_Click()
{
    if (PassageWindows::CalculationGuard::Running())
        return;
    if (!Passage::ApplySpeedToAllLegs(route_.Route, txtroutespeed->text())) {
        Platform::MsgBox(QStringLiteral("Must enter a valid speed"));
        return;
    }
    afterRouteEdit();
}

void frmcalcroute::cmdreverse_Click()
{
    if (PassageWindows::CalculationGuard::Running())
        return;
    // LegWinds is passed so that the per-leg winds are reordered along with the route.
    Passage::ReverseCalculatorRoute(route_.Route, &route_.LegWinds);
    afterRouteEdit();
}

void frmcalcroute::cmdUseGPS_Click()
{
    if (PassageWindows::CalculationGuard::Running())
        return;
    const InstrumentReadings& state = running_;
    // The fix's validity is passed along, and the speed over ground is offered only when the box
    // is ticked. A non-empty result is the refusal text, and the route is then left for the helper
    // to have decided.
    const QString refused = Passage::UseGpsForStart(route_.Route, state.GpsFixValid, state.GpsFix,
                                                    chkUseSOG->isChecked(), state.GpsSog);
    if (!refused.isEmpty()) {
        Platform::MsgBox(refused);
        return;
    }
    afterRouteEdit();
}

void frmcalcroute::cmdCopy_Click()
{
    // The text uses CRLF line ends. The header carries the departure text and the selected date.
    QString text = QStringLiteral("Route Plan \r\n\r\nDeparture Time ") + rtedeptime->text() + QStringLiteral(" on ") +
                   Passage::DateText(time_.SelDayOfYear, time_.SelYear) +
                   QStringLiteral("\r\n\r\n");
    for (int i = 0; i < List1->count(); ++i) {
        // Each row is selected and clicked in turn, so afterwards SelectedLeg and the panel hold
        // the leg of the last row. The panel is then hidden directly, without the resize that
        // setExpanded does.
        List1->setCurrentRow(i);
        List1_Click();
        text += List1->item(i)->text() + QStringLiteral("\r\n");
    }
    QClipboard* cb = QApplication::clipboard();
    cb->clear();
    cb->setText(text);
    frmModifyRoute->setVisible(false);
}

void frmcalcroute::cmdWind_Click()
{
    if (!services_.buttons.wind)
        return;
    services_.buttons.wind(*this);
    // The tack suggestion is worked out again after the wind changes.
    cmdTack_Click();
}

void frmcalcroute::cmdTack_Click()
{
    if (services_.buttons.tack)
        services_.buttons.tack(*this);
}

void frmcalcroute::lsthrs_Click()
{
    // currentRow() is -1 when no row is selected, and the time is then left unchanged.
    if (lsthrs->currentRow() >= 0)
        rtedeptime->setText(PassageWindows::WithHours(rtedeptime->text(), lsthrs->currentRow()));
}

void frmcalcroute::lstmins_Click()
{
    if (lstmins->currentRow() >= 0)
        rtedeptime->setText(PassageWindows::WithMinutes(rtedeptime->text(), lstmins->currentRow()));
}

void frmcalcroute::Timer1_Timer()
{
    using CMQuorvel1::LatitudeToText;
    using CMQuorvel1::LongitudeToText;
    // The reference is non-const because the two GpsText lines are written back into the shared
    // readings for the chart's cursor panel.
    InstrumentReadings& state = running_;
    const QString lat = LatitudeToText(state.GpsFix.lat);
    const QString lon = LongitudeToText(state.GpsFix.lon);
    lblGPSPos->setText(lat + QStringLiteral(", ") + lon);
    lblSOG->setText(QStringLiteral("SOG = ") + CMQuorvel1::FormatTenths(state.GpsSog) + QStringLiteral(" kt."));
    state.GpsText1 = lat + QStringLiteral("  ") + lon;
    state.GpsText2 = QStringLiteral("Heading ") + Passage::PlainNumber(state.GpsCog) + QStringLiteral("°T @ ") +
                     Passage::PlainNumber(state.GpsSog) + QStringLiteral(" Kn");
    // The cursor panel is redrawn with the chart cursor's position and blank values for the last
    // three fields.
    CMQuorvel1::UpdateCursorPanel(settings_, GpsReadoutOf(running_), chartView_, route_, LatitudeToText(chartView_.Cursor.lat),
                                  LongitudeToText(chartView_.Cursor.lon), time_.Today(),
                                  area_.LoadedAreaClock, QStringLiteral(" "), QStringLiteral(" "),
                                  QStringLiteral(" "));
}

void frmcalcroute::Cmdrteok_Click()
{
    using PassageWindows::CalculationGuard;
    if (CalculationGuard::Running())
        return;
    // The progress bar appears before parsing and stays visible if the departure is refused.
    ProgressBar1->show();
    lblProgress->show();
    const Passage::DepartureTime t = Passage::ParseDepartureTime(rtedeptime->text());
    if (!t.hours) {
        if (t.beep)
            QApplication::beep();
        Platform::MsgBox(t.message);
        return;
    }
    // LegSpeedsAccepted handles its own messages; a refusal just ends the click.
    if (!PassageWindows::LegSpeedsAccepted(route_.Route))
        return;
    // The guard is created only after every refusal. From here to the end of the function it keeps
    // the edit handlers, which test CalculationGuard::Running(), from changing the route.
    CalculationGuard guard(services_.chart);
    // The departure is the selected time from here on: the streams drawn,
    // the caption, the tide steps and the animation start from it.
    SelectedTime::SelectDeparture(time_, model_, settings_.Config, *t.hours,
                                  CMQuorvel1::AreaClockNow(area_.LoadedAreaClock, settings_.Config.SummerTime));
    // With Calculate, Copy and Cancel hidden, the run cannot be restarted or cancelled from this
    // dialog.
    cmdCopy->hide();
    cmdrtecancel->hide();
    Cmdrteok->hide();
    if (services_.chart)
        services_.chart->offerResults();
    const bool leeway = chkLeeway->isChecked();
    if (leeway) {
        // LeewayActive is set whenever the box is ticked. If the text has no leading number,
        // EnteredLeeway keeps its earlier value and a message is shown, but the run goes on.
        route_.LeewayActive = 1;
        if (const auto v = CMQuorvel1::LeadingNumber(txtLeeway->text()))
            route_.EnteredLeeway = *v;
        else
            Platform::MsgBox(QStringLiteral("You have selected to use leeway but there is no value entered"));
    }
    // The bar starts at 5 percent; the callback moves it from there as the calculation advances.
    ProgressBar1->setValue(5);
    // One passage takes a small part of a second: it runs here, with no
    // turn of the event loop in between, so that no timer can draw the
    // chart's course over ground while the calculation rewrites it.
    const Passage::RouteCalculationOutput out =
        Passage::RunProgramRouteCalculation(route_, model_, settings_.Config, time_.OnSelectedDay(*t.hours), leeway,
                                            route_.EnteredLeeway,
                                            [this](int percent) { ProgressBar1->setValue(percent); });
    chartView_.DividersMode = false;
    if (ChartShell* chart = services_.chart) {
        chart->showLegResults(out.legListText, out.legListItems);
        chart->updateStatus();
        chart->updateCaption();
    }
    // Unreached legs only add a warning; the results are still shown.
    if (!out.unreached.isEmpty())
        Platform::MsgBox(out.UnreachedMessage(), Platform::MsgButtons::Ok, Platform::kTitle,
                         Platform::MsgIcon::Warning);
    // The dialog is closed before the results open. frmresults takes this dialog's parent, and
    // exec() blocks until it is closed, after which the chart's dividers are turned off and the
    // chart redrawn.
    hide();
    accept();
    route_.Announce();
    frmresults results(route_, settings_, time_, parentWidget(), true);
    results.setServices(services_);
    results.exec();
    if (ChartShell* chart = services_.chart) {
        chart->dividersOff();
        chart->refresh();
    }
}
