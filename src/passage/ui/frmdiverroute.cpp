/*
 * Lists the current route's legs for a dive boat, with five rows a leg: from, to, speed with range
 * and bearing, dive time, and a blank row. Selecting any row opens the leg panel for that leg.
 * Accept writes the panel's values and the dive time back into the route, relinks the legs and
 * rebuilds the list. Calculate checks the departure time and the route, makes the departure the
 * selected time, times the whole trip, hands the results to the chart, and then opens the results
 * window after this dialog has closed.
 */
#include "passage/ui/frmdiverroute.h"

#include "core/ui/chart_shell.h"

#include "charts/sea_area_state.h"
#include "core/area_clock.h"
#include "core/navigation.h"
#include "core/number_patterns.h"
#include "core/position_text.h"
#include "core/route_state.h"
#include "core/settings_state.h"
#include "passage/dive_route.h"
#include "passage/passage_texts.h"
#include "passage/route_edits.h"
#include "passage/ui/frmresults.h"
#include "platform/messages.h"
#include "platform/ui/window_fit.h"
#include "routes/route_editing.h"
#include "streams/selected_time.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Thin wrappers so the widgets below get object names through the shared passage helpers.
QLineEdit* Box(const char* name, QWidget* parent) { return PassageWindows::NamedBox(name, parent); }

QPushButton* Button(const char* name, const QString& caption, QWidget* parent)
{
    return PassageWindows::NamedButton(name, caption, parent);
}

}  // namespace

frmDiverRoute::frmDiverRoute(RouteState& route, SettingsState& settings, TidalModelState& model,
                             SelectedTimeState& time, const SeaAreaState& area, QWidget* parent)
    : QDialog(parent), route_(route), settings_(settings), model_(model), time_(time), area_(area)
{
    setObjectName(QStringLiteral("frmDiverRoute"));
    setWindowTitle(QStringLiteral("Calculate Dive-Boat Route"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setMinimumWidth(460);
    lblroutedist = new QLabel(QStringLiteral("Route Distance = "), this);

    // The route calculator's leg panel, with the dive under the speed.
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
    // The dive-time box is added to the shared leg panel's grid at row 4, below the speed.
    txtDiveTime = Box("txtDiveTime", frmModifyRoute);
    panel.grid->addWidget(new QLabel(QStringLiteral("Dive Time"), frmModifyRoute), 4, 0);
    panel.grid->addWidget(txtDiveTime, 4, 1);
    // Accept folds the panel away; the departure lists above it stay where
    // the pointer left them.
    Platform::KeepRoomWhenHidden(*frmModifyRoute);

    const PassageWindows::DepartureLists departure = PassageWindows::MakeDepartureLists(this);
    rtedeptime = departure.time;
    lsthrs = departure.hours;
    lstmins = departure.minutes;
    cmdCopy = Button("cmdCopy", QStringLiteral("Copy to Clipboard"), this);
    cmdrtecancel = Button("cmdrtecancel", QStringLiteral("Cancel"), this);
    Cmdrteok = Button("Cmdrteok", QStringLiteral("Calculate"), this);

    auto* right = new QGridLayout;
    right->addWidget(new QLabel(QStringLiteral("Depart"), this), 0, 0);
    right->addWidget(rtedeptime, 0, 1);
    right->addWidget(lsthrs, 1, 0);
    right->addWidget(lstmins, 1, 1);
    right->addWidget(cmdCopy, 2, 0, 1, 2);
    right->addWidget(cmdrtecancel, 3, 0);
    right->addWidget(Cmdrteok, 3, 1);
    auto* upper = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(List1);
    left->addWidget(lblroutedist);
    upper->addLayout(left, 1);
    upper->addLayout(right);
    auto* all = new QVBoxLayout(this);
    all->addLayout(upper);
    all->addWidget(frmModifyRoute);

    connect(List1, &QListWidget::currentRowChanged, this, [this] { List1_Click(); });
    connect(cmdmodify, &QPushButton::clicked, this, [this] { cmdmodify_Click(); });
    connect(cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
    connect(cmdrtecancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Cmdrteok, &QPushButton::clicked, this, [this] { Cmdrteok_Click(); });
    // The departure box starts at the currently selected time, shown as HH:MM.
    rtedeptime->setText(CMQuorvel1::HoursToHHMM(time_.SelTime));
    Form_Load();
}

void frmDiverRoute::Form_Load()
{
    const QVector<RouteLeg>& r = route_.Route;
    // Signals are blocked while the list is cleared and refilled; otherwise currentRowChanged
    // would run List1_Click against half-built rows and reopen the panel.
    const QSignalBlocker block(List1);
    List1->clear();
    frmModifyRoute->hide();
    // After a reload no leg is selected, so Accept does nothing until a row is clicked again.
    SelectedLeg.reset();
    double total = 0;
    // A route of N entries gives N−1 legs. Each leg runs from entry i to the start of entry i+1,
    // so an empty or single-entry route lists nothing and shows a total of 0.
    for (qsizetype i = 0; i + 1 < r.size(); ++i) {
        const RouteLeg& a = r[i];
        const RouteLeg& b = r[i + 1];
        const auto rb = CMQuorvel1::RangeBearing(a.Start, b.Start);
        // The total is the sum of the leg ranges, in nautical miles.
        total += rb.rangeNm;
        List1->addItem(QStringLiteral("From\t  : ") + CMQuorvel1::LatitudeToText(a.Start.lat) + QLatin1Char(',') +
                       CMQuorvel1::LongitudeToText(a.Start.lon) + QStringLiteral("   ") + a.StartName.trimmed());
        List1->addItem(QStringLiteral("To\t  : ") + CMQuorvel1::LatitudeToText(b.Start.lat) + QStringLiteral(" , ") +
                       CMQuorvel1::LongitudeToText(b.Start.lon) + QStringLiteral("   ") + b.StartName.trimmed());
        List1->addItem(QStringLiteral("Speed\t  : ") + Passage::PlainNumber(a.Speed) + QStringLiteral(" Kn.  Range = ") +
                       CMQuorvel1::FormatTenths(rb.rangeNm) + QStringLiteral("  Bearing = ") +
                       CMQuorvel1::FormatBearing(rb.bearingTrueDeg) + QStringLiteral("°T"));
        // The dive time belongs to the leg's start entry and is shown in minutes.
        List1->addItem(QStringLiteral("Dive Time : ") + QString::number(a.DiveStop) + QStringLiteral(" (Minutes)"));
        List1->addItem(QString());
    }
    lblroutedist->setText(QStringLiteral("Route = ") + CMQuorvel1::FormatTenths(float(total)) + QStringLiteral("Nm"));
}

void frmDiverRoute::List1_Click()
{
    const int row = List1->currentRow();
    if (row < 0)
        return;
    // Five rows per leg: for example, row 7 (the second leg's "To" row) gives leg 7/5 = 1, shown
    // as "Leg No. 2".
    const int leg = row / 5;
    // Blocks a row past the last leg, which can happen when the route changed after the list was
    // built.
    if (leg + 1 >= route_.Route.size())
        return;
    SelectedLeg = leg;
    const RouteLeg& a = route_.Route[leg];
    const RouteLeg& b = route_.Route[leg + 1];
    txtroutestartlat->setText(CMQuorvel1::LatitudeToText(a.Start.lat));
    txtroutestartlong->setText(CMQuorvel1::LongitudeToText(a.Start.lon));
    txtroutestartname->setText(a.StartName);
    txtroutedestlat->setText(CMQuorvel1::LatitudeToText(b.Start.lat));
    txtroutedestlong->setText(CMQuorvel1::LongitudeToText(b.Start.lon));
    txtroutedestname->setText(b.StartName);
    txtroutespeed->setText(Passage::PlainNumber(a.Speed));
    txtDiveTime->setText(QString::number(a.DiveStop));
    lbllegno->setText(QStringLiteral("Leg No. %1").arg(leg + 1));
    frmModifyRoute->show();
}

void frmDiverRoute::cmdmodify_Click()
{
    // Checks the selection again against the current route size before indexing into it.
    if (!SelectedLeg || *SelectedLeg < 0 || *SelectedLeg + 1 >= route_.Route.size())
        return;
    const int leg = *SelectedLeg;
    // The dive time is parsed before AcceptLeg runs, so a bad dive time stops the edit before the
    // leg is handed over.
    const Passage::EntryValue dive = Passage::ParseDiveTime(txtDiveTime->text());
    if (!dive.value) {
        Platform::MsgBox(dive.message);
        return;
    }
    Passage::LegEntry e;
    e.startLat = txtroutestartlat->text();
    e.startLon = txtroutestartlong->text();
    e.startName = txtroutestartname->text();
    e.destLat = txtroutedestlat->text();
    e.destLon = txtroutedestlong->text();
    e.destName = txtroutedestname->text();
    e.speed = txtroutespeed->text();
    // A non-empty return is the reason the entry was refused; the dive time is then not written.
    const QString refused = Passage::AcceptLeg(route_.Route, leg, e);
    if (!refused.isEmpty()) {
        Platform::MsgBox(refused);
        return;
    }
    // DiveStop is a 16-bit field, so the parsed value is narrowed here.
    route_.Route[leg].DiveStop = static_cast<int16_t>(*dive.value);
    // Legs are relinked after the edit and the change is announced, so listeners see the corrected
    // route.
    RouteEditing::LinkLegs(route_);
    route_.Announce();
    if (services_.chart)
        services_.chart->showLegResults(QString(), {});
    // Reloading rebuilds the list with the new values and folds the panel away.
    Form_Load();
}

void frmDiverRoute::cmdCopy_Click()
{
    QStringList lines = PassageWindows::ListLines(List1, false);
    // The total distance line goes ahead of the leg rows on the clipboard.
    lines.prepend(lblroutedist->text());
    PassageWindows::CopyLines(lines);
}

void frmDiverRoute::lsthrs_Click()
{
    if (lsthrs->currentRow() >= 0)
        rtedeptime->setText(PassageWindows::WithHours(rtedeptime->text(), lsthrs->currentRow()));
}

void frmDiverRoute::lstmins_Click()
{
    if (lstmins->currentRow() >= 0)
        rtedeptime->setText(PassageWindows::WithMinutes(rtedeptime->text(), lstmins->currentRow()));
}

void frmDiverRoute::Cmdrteok_Click()
{
    const Passage::DepartureTime dep = Passage::ParseDepartureTime(rtedeptime->text());
    // With no hours parsed the calculation stops; the parser decides whether a beep goes with the
    // message.
    if (!dep.hours) {
        if (dep.beep)
            QApplication::beep();
        Platform::MsgBox(dep.message);
        return;
    }
    // The route is checked against the configured calculation interval before any state is
    // changed.
    if (const std::optional<QString> refused = Passage::DiveRouteRefusal(route_.Route, settings_.Config.CalcInterval)) {
        Platform::MsgBox(*refused);
        return;
    }
    // The whole trip is timed at once: no edit reaches the route meanwhile.
    // The departure is the selected time from here on: the streams drawn,
    // the caption, the tide steps and the animation start from it.
    SelectedTime::SelectDeparture(time_, model_, settings_.Config, *dep.hours,
                                  CMQuorvel1::AreaClockNow(area_.LoadedAreaClock, settings_.Config.SummerTime));
    const Passage::RouteCalculationOutput out =
        Passage::RunProgramDiveRoute(route_, model_, settings_.Config, time_.OnSelectedDay(*dep.hours));
    // Every chart update is skipped when no chart service was set.
    if (ChartShell* chart = services_.chart) {
        chart->showLegResults(out.legListText, out.legListItems);
        chart->updateStatus();
        chart->updateCaption();
        chart->offerResults();
        chart->offerAnimation();
    }
    // This dialog is closed first; the results window then opens modally on the same parent, with
    // the same services.
    hide();
    accept();
    frmresults results(route_, settings_, time_, parentWidget());
    results.setServices(services_);
    results.exec();
    if (services_.chart)
        services_.chart->refresh();
}
