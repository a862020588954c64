/*
 * Builds the leg set-up dialog and keeps its boxes and the route in step. The start and
 * destination can come from the route's first two points, a GPX waypoint file or the GPS fix.
 * Picking a waypoint rewrites the current leg and, when the route has points, the route's own
 * points, then announces the change and redraws the legs. Calculate validates every box before it
 * touches anything, runs the course over ground and hides this window. It then opens the results
 * window modally and clears the dividers once that closes. The chart, upload and wind hooks are
 * optional: each step that uses one checks it first.
 */
#include "passage/ui/frmcalccog.h"

#include "core/ui/chart_shell.h"

#include "ais/instrument_readings.h"
#include "core/angles.h"
#include "core/config.h"
#include "core/navigation.h"
#include "core/position_text.h"
#include "core/route_state.h"
#include "core/settings_state.h"
#include "exchange/gpx_point_reader.h"
#include "passage/course_over_ground.h"
#include "passage/passage_texts.h"
#include "passage/ui/frmresults.h"
#include "platform/messages.h"
#include "routes/route_editing.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

using PassageWindows::FilterTyped;
using PassageWindows::kDigitsAndPoint;

// Local shorthands over the shared named-widget helpers, so that each widget's object name matches
// its member's name.
QLineEdit* Box(const char* name, QWidget* parent) { return PassageWindows::NamedBox(name, parent); }

QPushButton* Button(const char* name, const QString& caption, QWidget* parent)
{
    return PassageWindows::NamedButton(name, caption, parent);
}

// Every refusal is a plain message box; the caller returns at once, so nothing has changed.
void Refuse(const QString& text) { Platform::MsgBox(text); }

}  // namespace

frmCalcCOG::frmCalcCOG(RouteState& route, SettingsState& settings, TidalModelState& model,
                       const InstrumentReadings& running, ChartViewState& chartView, const SelectedTimeState& time,
                       QWidget* parent)
    : QDialog(parent), route_(route), settings_(settings), model_(model), running_(running), chartView_(chartView),
      time_(time)
{
    setObjectName(QStringLiteral("frmCalcCOG"));
    setWindowTitle(QStringLiteral("Leg Set-up"));
    auto* top = new QGridLayout;
    Txtboatspeed = Box("Txtboatspeed", this);
    FilterTyped(Txtboatspeed, kDigitsAndPoint, true);
    lblSOG = new QLabel(this);
    lblSOG->setObjectName(QStringLiteral("lblSOG"));
    txtDuration = Box("txtDuration", this);
    txtBearing = Box("txtBearing", this);
    top->addWidget(new QLabel(QStringLiteral("Speed"), this), 0, 0);
    top->addWidget(Txtboatspeed, 0, 1);
    auto* gpsSpeedLabel = new QLabel(QStringLiteral("GPS Speed"), this);
    top->addWidget(gpsSpeedLabel, 0, 2);
    top->addWidget(lblSOG, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("Duration(H:mm)"), this), 0, 4);
    top->addWidget(txtDuration, 0, 5);
    top->addWidget(new QLabel(QStringLiteral("Bearing (°T)"), this), 0, 6);
    top->addWidget(txtBearing, 0, 7);

    txtstartlat = Box("txtstartlat", this);
    txtstartlon = Box("txtstartlon", this);
    txtdestlat = Box("txtdestlat", this);
    txtdestlon = Box("txtdestlon", this);
    txtgpsn = Box("txtgpsn", this);
    txtgpsE = Box("txtgpsE", this);
    for (QLineEdit* lat : {txtstartlat, txtdestlat, txtgpsn})
        FilterTyped(lat, kDigitsAndPoint + QStringLiteral("NS"), true);
    for (QLineEdit* lon : {txtstartlon, txtdestlon, txtgpsE})
        FilterTyped(lon, kDigitsAndPoint + QStringLiteral("EW"), true);
    top->addWidget(new QLabel(QStringLiteral("Start"), this), 1, 0);
    top->addWidget(txtstartlat, 1, 1, 1, 3);
    top->addWidget(txtstartlon, 1, 4, 1, 4);
    top->addWidget(new QLabel(QStringLiteral("Destination"), this), 2, 0);
    top->addWidget(txtdestlat, 2, 1, 1, 3);
    top->addWidget(txtdestlon, 2, 4, 1, 4);
    auto* gpsLabel = new QLabel(QStringLiteral("GPS Position"), this);
    top->addWidget(gpsLabel, 3, 0);
    top->addWidget(txtgpsn, 3, 1, 1, 3);
    top->addWidget(txtgpsE, 3, 4, 1, 4);

    auto* options = new QGroupBox(QStringLiteral("Set-up Options"), this);
    options->setObjectName(QStringLiteral("Frame2"));
    chkWindOptions = new QCheckBox(QStringLiteral("Show Wind Options"), options);
    chkWindOptions->setObjectName(QStringLiteral("chkWindOptions"));
    chkShowWaypoints = new QCheckBox(QStringLiteral("Show Waypoint List"), options);
    chkShowWaypoints->setObjectName(QStringLiteral("chkShowWaypoints"));
    auto* optLayout = new QVBoxLayout(options);
    optLayout->addWidget(chkWindOptions);
    optLayout->addWidget(chkShowWaypoints);
    top->addWidget(options, 4, 4, 1, 4);

    auto* buttons = new QVBoxLayout;
    cmdUseSOG = Button("cmdUseSOG", QStringLiteral("Use GPS Speed"), this);
    Cmdgpstostart = Button("Cmdgpstostart", QStringLiteral("Copy GPS to Start"), this);
    CmdDesttogps = Button("CmdDesttogps", QStringLiteral("Copy Dest to GPS"), this);
    cmdCancel = Button("cmdCancel", QStringLiteral("Cancel"), this);
    cmdOK = Button("cmdOK", QStringLiteral("Calculate"), this);
    for (QPushButton* b : {cmdUseSOG, Cmdgpstostart, CmdDesttogps, cmdCancel, cmdOK})
        buttons->addWidget(b);
    buttons->addStretch();

    frameWind = new QGroupBox(QStringLiteral("Wind Options"), this);
    frameWind->setObjectName(QStringLiteral("frameWind"));
    optStarboard = new QRadioButton(QStringLiteral("Starboard Tack"), frameWind);
    optPort = new QRadioButton(QStringLiteral("Port Tack"), frameWind);
    chkDisplayWind = new QCheckBox(QStringLiteral("Display Wind"), frameWind);
    chkLeeway = new QCheckBox(QStringLiteral("Use Leeway"), frameWind);
    chkLeeway->setObjectName(QStringLiteral("chkLeeway"));
    txtLeeway = Box("txtLeeway", frameWind);
    FilterTyped(txtLeeway, kDigitsAndPoint, true);
    Wind = Button("Wind", QStringLiteral("Enter Wind"), frameWind);
    auto* windLayout = new QHBoxLayout(frameWind);
    for (QWidget* w : std::initializer_list<QWidget*>{optStarboard, optPort, chkDisplayWind, chkLeeway,
                                                      new QLabel(QStringLiteral("Leeway"), frameWind), txtLeeway, Wind})
        windLayout->addWidget(w);

    waypointArea = new QWidget(this);
    fillist = new QListWidget(waypointArea);
    fillist->setObjectName(QStringLiteral("fillist"));
    waylist = new QListWidget(waypointArea);
    waylist->setObjectName(QStringLiteral("waylist"));
    cmdcopytostart = Button("cmdcopytostart", QStringLiteral("Use for Start"), waypointArea);
    cmdcopytodest = Button("cmdcopytodest", QStringLiteral("Use for Dest"), waypointArea);
    auto* wayLayout = new QGridLayout(waypointArea);
    wayLayout->addWidget(new QLabel(QStringLiteral("Click on filename to display waypoints"), waypointArea), 0, 0);
    wayLayout->addWidget(
        new QLabel(QStringLiteral("Click on a waypoint and select Use for Start or Destination"), waypointArea), 0, 1);
    wayLayout->addWidget(fillist, 1, 0, 2, 1);
    wayLayout->addWidget(waylist, 1, 1, 2, 1);
    wayLayout->addWidget(cmdcopytostart, 1, 2);
    wayLayout->addWidget(cmdcopytodest, 2, 2);

    auto* upper = new QHBoxLayout;
    upper->addLayout(top, 1);
    upper->addLayout(buttons);
    auto* all = new QVBoxLayout(this);
    all->addLayout(upper);
    all->addWidget(frameWind);
    all->addWidget(waypointArea);
    all->setSizeConstraint(QLayout::SetFixedSize);

    gpsRow = gpsLabel;
    connect(chkWindOptions, &QCheckBox::clicked, this, [this] { chkWindOptions_Click(); });
    connect(chkShowWaypoints, &QCheckBox::clicked, this, [this] { chkShowWaypoints_Click(); });
    connect(fillist, &QListWidget::itemClicked, this, [this] { fillist_Click(); });
    connect(cmdcopytostart, &QPushButton::clicked, this, [this] { cmdcopytostart_Click(); });
    connect(cmdcopytodest, &QPushButton::clicked, this, [this] { cmdcopytodest_Click(); });
    connect(Cmdgpstostart, &QPushButton::clicked, this, [this] { Cmdgpstostart_Click(); });
    connect(cmdUseSOG, &QPushButton::clicked, this, [this] { cmdUseSOG_Click(); });
    connect(chkLeeway, &QCheckBox::clicked, this, [this] { chkLeeway_Click(); });
    connect(Wind, &QPushButton::clicked, this, [this] { Wind_Click(); });
    connect(CmdDesttogps, &QPushButton::clicked, this, [this] { CmdDesttogps_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    // Each GPS readout's widgets show together.
    gpsSpeedLabel->setObjectName(QStringLiteral("lblGPSSpeed"));
    gpsLabel->setObjectName(QStringLiteral("Label1"));
    // Both stay disabled until setUploadAction or setWindAction hands in a non-empty function.
    // Form_Load only changes their visibility.
    CmdDesttogps->setEnabled(false);
    Wind->setEnabled(false);
    // Runs last, after lblGPSSpeed has its object name, because Form_Load finds that label by
    // name.
    Form_Load();
}

void frmCalcCOG::setServices(PassageWindows::Services services) { services_ = std::move(services); }

void frmCalcCOG::setUploadAction(UploadAction upload)
{
    upload_ = std::move(upload);
    // The button follows whether the function is empty, so passing an empty one disables it again.
    CmdDesttogps->setEnabled(static_cast<bool>(upload_));
}

void frmCalcCOG::setWindAction(std::function<void(frmCalcCOG&)> wind)
{
    wind_ = std::move(wind);
    Wind->setEnabled(static_cast<bool>(wind_));
}

std::pair<QString, QString> frmCalcCOG::DestinationTexts() const { return {txtdestlat->text(), txtdestlon->text()}; }

// Fills the heading box and, for a positive speed, the duration box. The heading comes from a
// flat-earth bearing: the longitude difference, wrapped to ±180, is scaled by the cosine of the
// mean latitude. For example, from 50N 0E to 51N 0E gives dLon 0 and dLat 1, atan2 gives 0, and
// the box shows "000". The duration is range over speed: 12 nm at 6 kn is 2 hours, passed to
// DurationToHHMM.
void frmCalcCOG::ProposeHeadingAndDuration(const CMQuorvel1::Position& from, const CMQuorvel1::Position& to,
                                           float speed)
{
    // Worked from the 32-bit points the boxes and the route hold.
    const float lat1 = static_cast<float>(from.lat), lon1 = static_cast<float>(from.lon);
    const float lat2 = static_cast<float>(to.lat), lon2 = static_cast<float>(to.lon);
    const auto rb = CMQuorvel1::RangeBearing({lat1, lon1}, {lat2, lon2});
    // The heading box takes 0 to 360: a bearing just west of north shows
    // as 360, as the navigator steers it.
    const double dLon = Angles::Wrap180(double(lon2) - lon1) * std::cos(Angles::DegToRad((double(lat1) + lat2) / 2));
    const double raw = Angles::Wrap360(Angles::RadToDeg(std::atan2(dLon, double(lat2) - lat1)));
    // The heading is rounded and zero-padded to three digits: 5.2 shows as "005", and 359.6 rounds
    // to "360".
    txtBearing->setText(QStringLiteral("%1").arg(std::lround(raw), 3, 10, QLatin1Char('0')));
    // A zero or negative speed leaves the duration box as it was rather than dividing by it.
    if (speed > 0)
        txtDuration->setText(CMQuorvel1::DurationToHHMM(rb.rangeNm / speed));
}

// Resets every entry box, then refills it from the route's first two points, the configured boat
// speed and the GPS readings. The GPS boxes keep "No data" unless a valid fix overwrites them.
void frmCalcCOG::Form_Load()
{
    const InstrumentReadings& state = running_;
    const ConfigRecord& config = settings_.Config;
    const QVector<RouteLeg>& r = route_.Route;
    txtgpsn->setText(QStringLiteral("No data"));
    txtgpsE->setText(QStringLiteral("No data"));
    for (QLineEdit* e : {txtstartlat, txtstartlon, txtdestlat, txtdestlon, txtBearing, txtDuration})
        e->clear();
    Txtboatspeed->setText(Passage::PlainNumber(config.BoatSpeed));
    if (r.size() >= 2)
        ProposeHeadingAndDuration(r[0].Start, r[1].Start, r[0].Speed);
    const bool gps = state.GpsEnabled;
    // All GPS widgets show or hide together on GpsEnabled. findChild may return null, hence the
    // check.
    for (QWidget* w : std::initializer_list<QWidget*>{gpsRow, txtgpsn, txtgpsE, Cmdgpstostart, CmdDesttogps, lblSOG,
                                                      cmdUseSOG, findChild<QLabel*>(QStringLiteral("lblGPSSpeed"))})
        if (w)
            w->setVisible(gps);
    if (gps)
        lblSOG->setText(Passage::PlainNumber(state.GpsSog));
    if (!r.isEmpty()) {
        txtstartlat->setText(CMQuorvel1::LatitudeToText(r[0].Start.lat));
        txtstartlon->setText(CMQuorvel1::LongitudeToText(r[0].Start.lon));
    }
    if (r.size() >= 2) {
        txtdestlat->setText(CMQuorvel1::LatitudeToText(r[1].Start.lat));
        txtdestlon->setText(CMQuorvel1::LongitudeToText(r[1].Start.lon));
    }
    if (state.GpsFixValid) {
        txtgpsn->setText(CMQuorvel1::LatitudeToText(state.GpsFix.lat));
        txtgpsE->setText(CMQuorvel1::LongitudeToText(state.GpsFix.lon));
    }
    chkDisplayWind->setChecked(false);
    // A positive LeewayActive restores the entered leeway and ticks the box; otherwise the box
    // starts empty and the tick is left as it was.
    if (route_.LeewayActive > 0) {
        txtLeeway->setText(Passage::PlainNumber(route_.EnteredLeeway));
        chkLeeway->setChecked(true);
    } else {
        txtLeeway->clear();
    }
    // The wind options open as the chart's wind-over-route switch stands.
    chkWindOptions->setChecked(config.ShowWindOverRoute);
    chkShowWaypoints->setChecked(false);
    // The wind frame follows the box as just set, and the waypoint area always opens closed.
    frameWind->setVisible(chkWindOptions->isChecked());
    waypointArea->setVisible(false);
}

void frmCalcCOG::chkWindOptions_Click()
{
    const bool on = chkWindOptions->isChecked();
    frameWind->setVisible(on);
    // The choice is written back to the configuration, and the chart is redrawn because its
    // wind-over-route display follows that switch.
    settings_.KeepConfigInStep([on](ConfigRecord& c) { c.ShowWindOverRoute = on; });
    if (services_.chart)
        services_.chart->refresh();
}

// The file list is read again each time the area is opened, so files added meanwhile appear.
// Closing the area just hides it.
void frmCalcCOG::chkShowWaypoints_Click()
{
    const bool on = chkShowWaypoints->isChecked();
    waypointArea->setVisible(on);
    if (!on)
        return;
    // The GPX waypoint files of the waypoint folder.
    fillist->clear();
    const QDir folder(settings_.Config.WaypointFolder);
    // Only *.gpx files, sorted by name ignoring case. A missing folder gives an empty list.
    fillist->addItems(folder.entryList({QStringLiteral("*.gpx")}, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void frmCalcCOG::fillist_Click()
{
    QListWidgetItem* item = fillist->currentItem();
    if (!item)
        return;
    const QString path = QDir(settings_.Config.WaypointFolder).filePath(item->text());
    // FilePoints is filled by the reader and then mirrored line for line into waylist. The copy
    // buttons rely on that order to turn a row into a point.
    const GPXBits::PointRead read = GPXBits::ReadGPXPoints(path, GPXBits::WaypointTags(), FilePoints);
    waylist->clear();
    for (const GPXWaypoint& w : FilePoints)
        waylist->addItem(GPXBits::FieldText(w.Name) + QStringLiteral("\t: ") + GPXBits::FieldText(w.Desc) +
                         QStringLiteral(" (") + CMQuorvel1::LatitudeToText(w.Pos.lat) + QStringLiteral(",") +
                         CMQuorvel1::LongitudeToText(w.Pos.lon) + QStringLiteral(")"));
    // Any reader message is shown after the list is filled, so the points that were read still
    // appear.
    const QString message = read.message();
    if (!message.isEmpty())
        Platform::MsgBox(message);
}

// Without a chart this does nothing; the route state itself is already updated by the callers.
void frmCalcCOG::RefreshLegs()
{
    if (services_.chart)
        services_.chart->showRouteLegs();
}

void frmCalcCOG::cmdcopytostart_Click()
{
    const int k = waylist->currentRow();
    // currentRow is -1 with nothing selected; the range check also guards against a list that no
    // longer matches FilePoints.
    if (k < 0 || k >= FilePoints.size())
        return;
    const GPXWaypoint& w = FilePoints[k];
    RouteLeg& cur = route_.CurrentLeg;
    // The current leg gets the point rounded to 32 bits, as the route holds points. The boxes show
    // the full-precision position.
    cur.Start = CMQuorvel1::RoundedTo32(w.Pos);
    txtstartlat->setText(CMQuorvel1::LatitudeToText(w.Pos.lat));
    txtstartlon->setText(CMQuorvel1::LongitudeToText(w.Pos.lon));
    // The route's start follows only when the route has one: no point is
    // made from nothing.
    if (!route_.Route.isEmpty()) {
        route_.Route[0].Start = CMQuorvel1::RoundedTo32(w.Pos);
        route_.Route[0].StartName = GPXBits::FieldText(w.Name);
        // Relinks the legs after the first point moves, then announces the route so that its other
        // views update, then redraws the legs.
        RouteEditing::LinkLegs(route_);
        route_.Announce();
        RefreshLegs();
    }
    // A heading is proposed only once a destination has been picked here, judged by a non-zero
    // latitude of LastGood.
    if (cur.LastGood.lat != 0)
        ProposeHeadingAndDuration(cur.Start, cur.LastGood, cur.Speed);
}

void frmCalcCOG::cmdcopytodest_Click()
{
    const int k = waylist->currentRow();
    if (k < 0 || k >= FilePoints.size())
        return;
    const GPXWaypoint& w = FilePoints[k];
    RouteLeg& cur = route_.CurrentLeg;
    cur.LastGood = CMQuorvel1::RoundedTo32(w.Pos);
    // The typed speed is stored on the current leg; text with no leading number gives 0, which
    // leaves the duration box unchanged.
    cur.Speed = CMQuorvel1::LeadingNumber(Txtboatspeed->text()).value_or(0.0f);
    txtdestlat->setText(CMQuorvel1::LatitudeToText(w.Pos.lat));
    txtdestlon->setText(CMQuorvel1::LongitudeToText(w.Pos.lon));
    // Without a start the boxes and the current leg take the destination
    // alone; Calculate makes the leg from the typed start.
    if (route_.Route.size() >= 1) {
        // A route with a start but no second point is grown to two, so the waypoint becomes the
        // destination and the first leg takes the typed speed as both of its speeds.
        if (route_.Route.size() < 2)
            route_.Route.resize(2);
        route_.Route[1].Start = CMQuorvel1::RoundedTo32(w.Pos);
        route_.Route[1].StartName = GPXBits::FieldText(w.Name);
        route_.Route[0].Speed = cur.Speed;
        route_.Route[0].CogSpeed = cur.Speed;
        RouteEditing::LinkLegs(route_);
        route_.Announce();
        RefreshLegs();
    }
    // A start at exactly 0,0 counts as no start, and no heading is proposed.
    if (cur.Start.lat != 0 || cur.Start.lon != 0)
        ProposeHeadingAndDuration(cur.Start, cur.LastGood, cur.Speed);
}

void frmCalcCOG::Cmdgpstostart_Click()
{
    const InstrumentReadings& state = running_;
    // Without a valid fix nothing changes. With one, the boxes and the route's start both move to
    // the fix.
    if (!state.GpsFixValid) {
        Refuse(QStringLiteral("No GPS fix"));
        return;
    }
    txtstartlat->setText(CMQuorvel1::LatitudeToText(state.GpsFix.lat));
    txtstartlon->setText(CMQuorvel1::LongitudeToText(state.GpsFix.lon));
    PassageWindows::StartAtGps(route_, state);
    RefreshLegs();
}

void frmCalcCOG::cmdUseSOG_Click() { Txtboatspeed->setText(Passage::PlainNumber(running_.GpsSog)); }

void frmCalcCOG::chkLeeway_Click() { route_.LeewayActive = chkLeeway->isChecked() ? 1 : 0; }

void frmCalcCOG::Wind_Click()
{
    if (!wind_)
        return;
    // The speed box is compared before and after the wind window to tell whether that window set a
    // speed.
    const QString before = Txtboatspeed->text();
    wind_(*this);
    // A speed estimated for this heading stays; otherwise the first leg's,
    // which the polars may have set.
    const QVector<RouteLeg>& r = route_.Route;
    // If the box is unchanged, it takes the first leg's speed. The heading and duration are then
    // proposed again from the route's first two points.
    if (Txtboatspeed->text() == before && !r.isEmpty())
        Txtboatspeed->setText(Passage::PlainNumber(r[0].Speed));
    if (r.size() >= 2)
        ProposeHeadingAndDuration(r[0].Start, r[1].Start, r[0].Speed);
}

void frmCalcCOG::CmdDesttogps_Click()
{
    if (!upload_)
        return;
    if (Platform::MsgBox(QStringLiteral("Upload destination to GPS?"), Platform::MsgButtons::YesNo, Platform::kTitle,
                         Platform::MsgIcon::Question) != Platform::MsgResult::Yes)
        return;
    // The destination is passed as a function, so the upload reads the boxes when its upload is
    // pressed, not when it opens.
    upload_(this, [this] { return DestinationTexts(); });
}

// The checks run in the order coordinates, speed, duration, heading; the first failure refuses and
// returns before the route or the chart is touched.
void frmCalcCOG::cmdOK_Click()
{
    const CMQuorvel1::ParsedCoordinate startLat = CMQuorvel1::ParseLatitude(txtstartlat->text());
    const CMQuorvel1::ParsedCoordinate startLon = CMQuorvel1::ParseLongitude(txtstartlon->text());
    const CMQuorvel1::ParsedCoordinate destLat = CMQuorvel1::ParseLatitude(txtdestlat->text());
    const CMQuorvel1::ParsedCoordinate destLon = CMQuorvel1::ParseLongitude(txtdestlon->text());
    if (!startLat.ok() || !startLon.ok() || !destLat.ok() || !destLon.ok()) {
        Refuse(QStringLiteral("Error in start and destination coordinates"));
        return;
    }
    const float speed = CMQuorvel1::LeadingNumber(Txtboatspeed->text()).value_or(0.0f);
    // Written as a negated comparison, so a NaN speed is refused along with zero and negative
    // speeds.
    if (!(speed > 0)) {
        Refuse(QStringLiteral("Enter boat speed"));
        return;
    }
    // The duration is parsed against the configured calculation interval; the parser supplies its
    // own refusal text.
    const Passage::EntryValue duration = Passage::ParseCourseDuration(txtDuration->text(), settings_.Config.CalcInterval);
    if (!duration.value) {
        Refuse(duration.message);
        return;
    }
    const Passage::EntryValue heading = Passage::ParseHeading(txtBearing->text());
    if (!heading.value) {
        Refuse(heading.message);
        return;
    }
    CourseOverGroundEntry entry;
    entry.start = {*startLat.value, *startLon.value};
    entry.dest = {*destLat.value, *destLon.value};
    entry.speedKn = speed;
    entry.headingDeg = *heading.value;
    entry.durationH = *duration.value;
    // The leg's names come from the route's first two points when they exist; otherwise they stay
    // at their defaults.
    if (route_.Route.size() >= 1)
        entry.startName = route_.Route[0].StartName;
    if (route_.Route.size() >= 2)
        entry.endName = route_.Route[1].StartName;
    const Passage::CourseOverGroundOutput out =
        Passage::RunProgramCourseOverGround(route_, model_, settings_.Config, time_.Selected(), chartView_, entry);
    // The chart shows the first result line as the selected one, and only when there are results
    // to show.
    if (services_.chart && !out.legListItems.isEmpty())
        services_.chart->showLegResults(out.legListItems.first(), out.legListItems);
    if (ChartShell* chart = services_.chart) {
        chart->offerResults();
        chart->offerAnimation();
    }
    // This window is hidden and its result set before the results window runs modally over the
    // same parent.
    hide();
    accept();
    frmresults results(route_, settings_, time_, parentWidget());
    results.setServices(services_);
    results.exec();
    // The dividers are switched off only after the results window closes, and the chart is redrawn
    // to match.
    chartView_.DividersMode = false;
    if (ChartShell* chart = services_.chart) {
        chart->dividersOff();
        chart->refresh();
    }
}
