/*
 * Runs the "Calculate Course Over Ground" dialog for a drifting object. The constructor builds the
 * start-conditions box, the GPS box and the buttons, then calls Form_Load to fill them from the
 * route's first point and the instrument readings. Calculate parses the fields into a drift
 * CourseOverGroundEntry and passes it to Passage::RunProgramCourseOverGround, together with the
 * route, stream model, config, selected time and chart view. "Copy GPS to Start" writes the fix
 * both into the fields and into the route. services_ stays empty until setServices is called, so
 * each chart call first checks services_.chart.
 */
#include "passage/ui/frmcalcmob.h"

#include "core/ui/chart_shell.h"

#include "ais/instrument_readings.h"
#include "core/config.h"
#include "core/position_text.h"
#include "core/route_state.h"
#include "core/settings_state.h"
#include "passage/course_over_ground.h"
#include "passage/passage_texts.h"
#include "platform/messages.h"
#include "platform/ui/window_fit.h"
#include "routes/route_editing.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Local wrappers over the PassageWindows factories, so each box or button is built in one line
// with its object name.
QLineEdit* Box(const char* name, QWidget* parent) { return PassageWindows::NamedBox(name, parent); }

QPushButton* Button(const char* name, const QString& caption, QWidget* parent)
{
    return PassageWindows::NamedButton(name, caption, parent);
}

}  // namespace

// The states are held by reference, so the dialog must not outlive them. Form_Load runs last
// because it writes into every widget built here.
frmCalcMOB::frmCalcMOB(RouteState& route, SettingsState& settings, TidalModelState& model,
                       const InstrumentReadings& running, ChartViewState& chartView, const SelectedTimeState& time,
                       QWidget* parent)
    : QDialog(parent), route_(route), settings_(settings), model_(model), running_(running), chartView_(chartView),
      time_(time)
{
    using PassageWindows::FilterTyped;
    using PassageWindows::kDigitsAndPoint;
    setObjectName(QStringLiteral("frmCalcMOB"));
    setWindowTitle(QStringLiteral("Calculate Course Over Ground"));
    lblInstructions = new QLabel(this);
    lblInstructions->setObjectName(QStringLiteral("lblInstructions"));
    lblInstructions->setWordWrap(true);
    lblNote = new QLabel(this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);

    auto* start = new QGroupBox(QStringLiteral("Start Conditions"), this);
    txtstartlat = Box("txtstartlat", start);
    txtstartlon = Box("txtstartlon", start);
    Txtboatspeed = Box("Txtboatspeed", start);
    txtBearing = Box("txtBearing", start);
    txtDuration = Box("txtDuration", start);
    // Keystrokes are limited to digits and the point, plus the hemisphere letters on the
    // coordinate boxes. The heading box gets no filter.
    FilterTyped(txtstartlat, kDigitsAndPoint + QStringLiteral("NS"), true);
    FilterTyped(txtstartlon, kDigitsAndPoint + QStringLiteral("EW"), true);
    FilterTyped(Txtboatspeed, kDigitsAndPoint, true);
    FilterTyped(txtDuration, kDigitsAndPoint, false);
    auto* startLayout = new QFormLayout(start);
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(txtstartlat);
    startRow->addWidget(txtstartlon);
    startLayout->addRow(QStringLiteral("Start"), startRow);
    startLayout->addRow(QStringLiteral("Target Speed"), Txtboatspeed);
    startLayout->addRow(QStringLiteral("Target Heading (°T)"), txtBearing);
    startLayout->addRow(QStringLiteral("Duration(Hours)"), txtDuration);

    // Kept as a member because Form_Load hides the whole box when GPS is not enabled.
    frmGPS = new QGroupBox(QStringLiteral("GPS"), this);
    frmGPS->setObjectName(QStringLiteral("frmGPS"));
    txtgpsn = Box("txtgpsn", frmGPS);
    txtgpsE = Box("txtgpsE", frmGPS);
    FilterTyped(txtgpsn, kDigitsAndPoint + QStringLiteral("NS"), true);
    FilterTyped(txtgpsE, kDigitsAndPoint + QStringLiteral("EW"), true);
    txtHeading = Box("txtHeading", frmGPS);
    lblSOG = new QLabel(frmGPS);
    lblSOG->setObjectName(QStringLiteral("lblSOG"));
    Cmdgpstostart = Button("Cmdgpstostart", QStringLiteral("Copy GPS to Start"), frmGPS);
    cmdUseSOG = Button("cmdUseSOG", QStringLiteral("Use GPS Speed"), frmGPS);
    auto* gpsLayout = new QFormLayout(frmGPS);
    auto* gpsRow = new QHBoxLayout;
    gpsRow->addWidget(txtgpsn);
    gpsRow->addWidget(txtgpsE);
    gpsLayout->addRow(QStringLiteral("Position"), gpsRow);
    gpsLayout->addRow(QStringLiteral("Heading"), txtHeading);
    gpsLayout->addRow(QStringLiteral("Speed"), lblSOG);
    auto* gpsButtons = new QHBoxLayout;
    gpsButtons->addWidget(Cmdgpstostart);
    gpsButtons->addWidget(cmdUseSOG);
    gpsLayout->addRow(gpsButtons);

    cmdOK = Button("cmdOK", QStringLiteral("Calculate"), this);
    cmdCancel = Button("cmdCancel", QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdOK);
    auto* all = new QVBoxLayout(this);
    all->addWidget(lblInstructions);
    all->addWidget(start);
    all->addWidget(frmGPS);
    all->addWidget(lblNote);
    all->addLayout(buttons);

    connect(Cmdgpstostart, &QPushButton::clicked, this, [this] { Cmdgpstostart_Click(); });
    connect(cmdUseSOG, &QPushButton::clicked, this, [this] { cmdUseSOG_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    // Cancel rejects directly and needs no handler of its own.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    Form_Load();
}

void frmCalcMOB::Form_Load()
{
    const InstrumentReadings& state = running_;
    lblInstructions->setText(
        QStringLiteral("If the chart has been marked with a Mouse Point & Shift+Click, the coordinates are filled in "
                       "automatically. If a GPS is connected then the GPS data will be made available and the user "
                       "has the option of using the data for this calculation. Users entering data manually must "
                       "adopt the program's convention of DD.MM.DDN (eg.50.09.10N)"));
    lblNote->setText(
        QStringLiteral("Speed and heading are not required for plotting the predicted track of an object or body "
                       "only under tidal influences.\nSpeed and heading are required if the object has a speed "
                       "relative to the water eg. A powered object or something drifting under the influence of "
                       "wind.\n\nCAUTION THIS FUNCTION IS OF RESTRICTED ACCURACY AND THE RESULTS ARE A BACKUP TO "
                       "MANUAL CALCULATIONS, THIS IS ESPECIALLY SO IN LIFE THREATENING SITUATIONS."));
    // The window takes its size from its boxes: the instructions and the
    // note keep a width of about sixty characters and every line they need
    // there, whatever the desktop's font.
    for (QLabel* l : {lblInstructions, lblNote})
        Platform::KeepWrappedLabelWhole(*l, 60 * l->fontMetrics().averageCharWidth());
    // The box is shown and the speed label written only when GPS is enabled. The fix fields
    // further down are filled whenever the fix is valid, whether the box is visible or not.
    frmGPS->setVisible(state.GpsEnabled);
    if (state.GpsEnabled)
        lblSOG->setText(Passage::PlainNumber(state.GpsSog));
    // Every call resets every field. The GPS boxes read "No data" until a valid fix overwrites
    // them, the start is blank, speed is 0.0, heading is 000 and the duration is 6 hours.
    txtgpsn->setText(QStringLiteral("No data"));
    txtgpsE->setText(QStringLiteral("No data"));
    txtstartlat->clear();
    txtstartlon->clear();
    Txtboatspeed->setText(QStringLiteral("0.0"));
    txtBearing->setText(QStringLiteral("000"));
    txtDuration->setText(QStringLiteral("6"));
    // The start defaults to the first point of the route. An empty route leaves both start boxes
    // blank, and Calculate then reports a coordinate error.
    if (!route_.Route.isEmpty()) {
        txtstartlat->setText(CMQuorvel1::LatitudeToText(route_.Route[0].Start.lat));
        txtstartlon->setText(CMQuorvel1::LongitudeToText(route_.Route[0].Start.lon));
    }
    if (state.GpsFixValid) {
        txtgpsn->setText(CMQuorvel1::LatitudeToText(state.GpsFix.lat));
        txtgpsE->setText(CMQuorvel1::LongitudeToText(state.GpsFix.lon));
        txtHeading->setText(Passage::PlainNumber(state.GpsCog));
    }
}

// Refuses without a valid fix. Otherwise the fix goes into the start boxes and, through
// StartAtGps, into the route itself, so the chart's legs change even if the dialog is then
// cancelled.
void frmCalcMOB::Cmdgpstostart_Click()
{
    const InstrumentReadings& state = running_;
    if (!state.GpsFixValid) {
        Platform::MsgBox(QStringLiteral("No GPS fix"), Platform::MsgButtons::Ok, Platform::kTitle);
        return;
    }
    txtstartlat->setText(CMQuorvel1::LatitudeToText(state.GpsFix.lat));
    txtstartlon->setText(CMQuorvel1::LongitudeToText(state.GpsFix.lon));
    PassageWindows::StartAtGps(route_, state);
    if (services_.chart)
        services_.chart->showRouteLegs();
}

// Takes running_.GpsSog as it stands at the click, with no check of GPS state or fix.
void frmCalcMOB::cmdUseSOG_Click() { Txtboatspeed->setText(Passage::PlainNumber(running_.GpsSog)); }

// Checks run in order: coordinates first, then the duration, which is parsed against
// Config.CalcInterval. Each failure shows its message and leaves the dialog open with what was
// typed.
void frmCalcMOB::cmdOK_Click()
{
    const CMQuorvel1::ParsedCoordinate lat = CMQuorvel1::ParseLatitude(txtstartlat->text());
    const CMQuorvel1::ParsedCoordinate lon = CMQuorvel1::ParseLongitude(txtstartlon->text());
    if (!lat.ok() || !lon.ok()) {
        Platform::MsgBox(QStringLiteral("Error in start and destination coordinates"));
        return;
    }
    const Passage::EntryValue duration = Passage::ParseDriftDuration(txtDuration->text(), settings_.Config.CalcInterval);
    if (!duration.value) {
        Platform::MsgBox(duration.message);
        return;
    }
    CourseOverGroundEntry entry;
    entry.drift = true;
    entry.start = {*lat.value, *lon.value};
    // A speed with no leading number counts as 0, and std::max turns any negative reading into 0;
    // for example "abc" gives 0.0 kn. The heading falls back to 0 the same way but is not clamped.
    entry.speedKn = std::max(0.0f, CMQuorvel1::LeadingNumber(Txtboatspeed->text()).value_or(0.0f));
    entry.headingDeg = CMQuorvel1::LeadingNumber(txtBearing->text()).value_or(0.0f);
    entry.durationH = *duration.value;
    const Passage::CourseOverGroundOutput out =
        Passage::RunProgramCourseOverGround(route_, model_, settings_.Config, time_.Selected(), chartView_, entry);
    // Reaching land only adds a message; the dialog is still accepted below.
    if (out.ashore)
        Platform::MsgBox(Passage::AshoreText(*out.ashore));
    accept();
    // The chart is asked to offer the animation and redraw only when a chart service was given.
    if (ChartShell* chart = services_.chart) {
        chart->offerAnimation();
        chart->refresh();
    }
}
