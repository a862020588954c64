/*
 * Runs the wind calculation dialog. The constructor builds the widgets, wires each one to its
 * handler and then runs Form_Load, which opens the polar database, restores the stored set-up,
 * wind boxes and option buttons, and lists the route's legs. The boxes and option groups keep the
 * settings' manual wind in step as they change. Leg clicks, the polar calculation and the reset
 * all edit routeState_'s route and then refill the leg list. Every way out passes once through
 * runExit, which hands the estimate back, writes the wind settings and saves them.
 */
#include "weather/ui/frm_wind.h"

#include "charts/sea_area_state.h"
#include "core/route_state.h"
#include "core/settings_state.h"

#include "core/config.h"
#include "core/navigation.h"
#include "core/number_patterns.h"
#include "core/route_records.h"
#include "passage/passage_texts.h"
#include "passage/ui/frmcalcroute.h"
#include "platform/messages.h"
#include "polars/polar_database.h"
#include "polars/ui/frm_edit_plot.h"
#include "polars/ui/frm_polar_plot.h"
#include "weather/leg_winds.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// The loaded forecast, its times read on the clock of `area` (one hour on
// with `config`'s summer time).
LegWindPlan::Lookup LoadedWindOnAreaClock(const WindState& wind, const SeaAreaState& area, const ConfigRecord& config)
{
    return LegWindPlan::LoadedWindLookup(wind,
                                         CMQuorvel1::AreaClockHoursFromUT(area.LoadedAreaClock, config.SummerTime));
}

// Direction texts indexed by direction button id 1 to 16; index 0 is blank because no direction
// button has id 0. Button 3, captioned North East, writes 45 into the direction box.
const char* const kDirTexts[17] = {"", "0", "22", "45", "68", "90", "112", "135", "158", "180",
                                   "202", "225", "248", "270", "292", "315", "338"};
// Speed texts indexed by force button id 0 to 7, so picking Force 4 writes 14 into the speed box.
const char* const kForceTexts[8] = {"0", "2", "5", "8", "14", "19", "24", "29"};

// Every message from the dialog goes out with an OK button and the application's title.
void tell(const QString& text)
{
    Platform::MsgBox(text, Platform::MsgButtons::Ok, QStringLiteral("Quorvel"));
}

// A box's number; empty or no number reads as 0.
float number(const QString& text) { return CMQuorvel1::LeadingNumber(text).value_or(0.0f); }

// Adds one radio button per caption from index `first` on, with the caption index as its group id
// so the click handlers receive it. Buttons fill `columns` per row: direction id 5 with first 1
// and four columns lands at row 1, column 0. The object-name prefix depends only on `first`:
// nonzero gives the direction name, zero the force name.
QGroupBox* group(const QString& title, const QStringList& captions, QButtonGroup* buttons, int columns, int first)
{
    auto* box = new QGroupBox(title);
    auto* grid = new QGridLayout(box);
    for (int k = first; k < captions.size(); ++k) {
        auto* b = new QRadioButton(captions[k]);
        b->setObjectName(QStringLiteral("%1_%2").arg(first ? QStringLiteral("optDirTrue") : QStringLiteral("optTrueForce")).arg(k));
        buttons->addButton(b, k);
        grid->addWidget(b, (k - first) / columns, (k - first) % columns);
    }
    return box;
}

// Key filters that also filter pasted text.
QLineEdit* box(const char* name, int maxLength, bool decimals)
{
    auto* e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    // A length of 0 leaves the box unlimited, as for the result box.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    // Decimal boxes accept digits, dots and commas; the others accept digits only, so a heading or
    // direction box takes no sign or point.
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(decimals ? QStringLiteral("[0-9.,]*") : QStringLiteral("[0-9]*")), e));
    return e;
}

// Cuts or pads to exactly `width` characters: "45" at width 3 becomes "45 ", and "123.45" at width
// 4 becomes "123.".
QString fixedWidth(const QString& text, int width) { return text.left(width).leftJustified(width, QLatin1Char(' ')); }

// Bundles the source choice with both winds the leg plan may use: the manual wind and the stored
// wind read from the settings' texts, each read as 0 when it holds no number.
LegWindPlan::WindSource windSource(const SettingsState& settings)
{
    LegWindPlan::WindSource s;
    s.userEntered = settings.Config.UserEnteredWind;
    s.manualSpeed = settings.ManualWindSpeed;
    s.manualDir = settings.ManualWindDir;
    s.storedSpeed = number(settings.WindSettings.TrueWindSpeed);
    s.storedDir = number(settings.WindSettings.TrueWindDir);
    return s;
}

}  // namespace

// The five states are held by reference, so they must outlive the dialog. An empty handBack means
// runExit hands nothing back.
frmWind::frmWind(RouteState& routeState, SettingsState& settings, const SelectedTimeState& time,
                 const SeaAreaState& area, const WindState& wind, QWidget* parent, Caller caller, HandBack handBack)
    : QDialog(parent), caller_(caller), handBack_(std::move(handBack)), routeState_(routeState), settings_(settings),
      time_(time), area_(area), wind_(wind)
{
    setObjectName(QStringLiteral("frmWind"));
    setWindowTitle(QStringLiteral("Wind Calculation"));
    setModal(true);

    auto* menus = new QMenuBar(this);
    QMenu* file = menus->addMenu(QStringLiteral("File"));
    mnuFileDisplay = file->addAction(QStringLiteral("Display Polar Plot"));
    mnuFileExit = file->addAction(QStringLiteral("E&xit"));
    QMenu* edit = menus->addMenu(QStringLiteral("Edit"));
    mnuEditPolar = edit->addAction(QStringLiteral("Edit Polar Plot"));

    lstSetUps = new QListWidget;
    lstSetUps->setObjectName(QStringLiteral("lstSetUps"));
    lblBoat = new QLabel;
    lblBoat->setObjectName(QStringLiteral("lblBoat"));
    Command1 = new QPushButton(QStringLiteral("Display Polar Plot"));
    Command1->setObjectName(QStringLiteral("Command1"));
    optDirTrue = new QButtonGroup(this);
    optTrueForce = new QButtonGroup(this);
    txtWindDir = box("txtWindDir", 3, false);
    txtWindSpeed = box("txtWindSpeed", 4, true);
    txtHeading = box("txtHeading", 3, false);
    txtResult = box("txtResult", 0, true);
    cmdCalc = new QPushButton(QStringLiteral("Estimate Boat Speed"));
    List1 = new QListWidget;
    List1->setObjectName(QStringLiteral("List1"));
    List1->setMinimumWidth(420);
    lblWindDir = new QLabel;
    lblWindDir->setObjectName(QStringLiteral("lblWindDir"));
    Label11 = new QLabel;
    Label11->setWordWrap(true);
    cmdCalcPolar = new QPushButton(QStringLiteral("Calculate Boat Speed From Polar Plot"));
    cmdReset = new QPushButton(QStringLiteral("Reset Leg Speed to Default"));
    cmdExit = new QPushButton(QStringLiteral("Exit"));

    // Direction captions by button id. group() skips index 0 because the direction group starts at
    // 1; the blank entries still get buttons, with empty captions.
    QStringList dirs{QStringLiteral("Index 0 unused"), QStringLiteral("North"), QString(), QStringLiteral("North East"),
                     QString(), QStringLiteral("EAST"), QString(), QStringLiteral("South East"), QString(),
                     QStringLiteral("South"), QString(), QStringLiteral("South West"), QString(),
                     QStringLiteral("WEST"), QString(), QStringLiteral("North West"), QString()};
    QStringList forces;
    for (int k = 0; k < 8; ++k)
        forces << QStringLiteral("Force %1").arg(k);

    auto* top = new QVBoxLayout(this);
    top->setMenuBar(menus);
    auto* grid = new QGridLayout;
    top->addLayout(grid);

    auto* sail = new QGroupBox(QStringLiteral("Select Sail Plan"));
    auto* sailLayout = new QVBoxLayout(sail);
    sailLayout->addWidget(new QLabel(QStringLiteral("Available Set-Ups")));
    sailLayout->addWidget(lstSetUps);
    sailLayout->addWidget(new QLabel(QStringLiteral("Selected Set-Up")));
    sailLayout->addWidget(lblBoat);
    sailLayout->addWidget(Command1);
    grid->addWidget(sail, 0, 0, 2, 1);

    grid->addWidget(group(QStringLiteral("True Wind Direction"), dirs, optDirTrue, 4, 1), 0, 1);
    auto* force = group(QStringLiteral("True Wind Strength"), forces, optTrueForce, 4, 0);
    grid->addWidget(force, 1, 1);
    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("Direction")), 0, 0);
    boxes->addWidget(txtWindDir, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Wind Speed")), 1, 0);
    boxes->addWidget(txtWindSpeed, 1, 1);
    grid->addLayout(boxes, 2, 1);

    auto* heading = new QGroupBox(QStringLiteral("Boat Heading"));
    auto* headingLayout = new QVBoxLayout(heading);
    headingLayout->addWidget(new QLabel(QStringLiteral("Enter Boat Heading (0-359) ")));
    headingLayout->addWidget(txtHeading);
    grid->addWidget(heading, 2, 0);
    auto* estimate = new QGroupBox(QStringLiteral("Estimated Boat Speed"));
    auto* estimateLayout = new QVBoxLayout(estimate);
    estimateLayout->addWidget(cmdCalc);
    estimateLayout->addWidget(txtResult);
    estimateLayout->addWidget(new QLabel(QStringLiteral("(Knots)")));
    grid->addWidget(estimate, 3, 0);

    auto* legs = new QGroupBox(QStringLiteral("Route Details "));
    auto* legsLayout = new QVBoxLayout(legs);
    legsLayout->addWidget(Label11);
    legsLayout->addWidget(List1);
    legsLayout->addWidget(lblWindDir);
    legsLayout->addWidget(cmdCalcPolar);
    legsLayout->addWidget(cmdReset);
    grid->addWidget(legs, 0, 2, 4, 1);
    top->addWidget(cmdExit, 0, Qt::AlignRight);

    connect(lstSetUps, &QListWidget::itemClicked, this, [this] { lstSetUps_Click(); });
    connect(optDirTrue, &QButtonGroup::idClicked, this, [this](int k) { optDirTrue_Click(k); });
    connect(optTrueForce, &QButtonGroup::idClicked, this, [this](int k) { optTrueForce_Click(k); });
    // An empty or non-numeric direction sets the manual direction to 0.
    connect(txtWindDir, &QLineEdit::editingFinished, this,
            [this] { settings_.ManualWindDir = number(txtWindDir->text()); });
    connect(txtWindSpeed, &QLineEdit::editingFinished, this, [this] {
        const float s = number(txtWindSpeed->text());
        // A speed of 0, from an empty box or a typed 0, falls back to the stored true wind speed
        // rather than a calm.
        settings_.ManualWindSpeed = s != 0 ? s : number(settings_.WindSettings.TrueWindSpeed);
    });
    connect(cmdCalc, &QPushButton::clicked, this, &frmWind::cmdCalc_Click);
    connect(Command1, &QPushButton::clicked, this, &frmWind::Command1_Click);
    connect(mnuFileDisplay, &QAction::triggered, this, &frmWind::Command1_Click);
    connect(mnuEditPolar, &QAction::triggered, this, &frmWind::mnuEditPolar_Click);
    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
    connect(cmdCalcPolar, &QPushButton::clicked, this, &frmWind::cmdCalcPolar_Click);
    connect(cmdReset, &QPushButton::clicked, this, &frmWind::cmdReset_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmWind::cmdExit_Click);
    connect(mnuFileExit, &QAction::triggered, this, &frmWind::cmdExit_Click);

    // Return in a box takes its entry and presses no button (it would open
    // the polar viewer or estimate from a half-entered wind).
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);

    // Runs last so that every widget and connection it touches already exists; the clicks it
    // replays go through the same handlers as the user's.
    Form_Load();
}

void frmWind::Form_Load()
{
    QString help = QStringLiteral(
        "Set True Wind Direction and Wind Strength, then click on each leg to manually set the wind direction.\n"
        "Double click to calculate the leg speed from the polar plot.");
    if (!settings_.Config.UserEnteredWind)
        help += QStringLiteral("\nConfigured to use GRIB - Ensure you have current data");
    Label11->setText(help);

    Polars::PolarDatabase& db = polars_;
    // A failed open is only told; the set-up list is still filled from whatever SetUps returns.
    const Polars::Outcome opened = db.Open(Polars::DatabasePath());
    if (!opened.ok)
        tell(opened.message);
    lstSetUps->addItems(db.SetUps());
    const int stored = settings_.WindSettings.PolarSetUp;
    // The stored row is restored only when it exists in the list. Otherwise no set-up stays open,
    // and each command needing a table asks for one.
    if (stored >= 0 && stored < lstSetUps->count()) {
        lstSetUps->setCurrentRow(stored);
        lstSetUps_Click();
    } else {
        db.CloseSetUp();
    }

    // Filled before the option clicks are replayed, since each click handler reads both boxes back
    // into the manual wind.
    txtWindDir->setText(settings_.WindSettings.TrueWindDir.trimmed());
    txtWindSpeed->setText(settings_.WindSettings.TrueWindSpeed);
    const int dir = settings_.WindSettings.TrueDirOption;
    const int force = settings_.WindSettings.TrueForceOption;
    if (dir >= 0 && dir <= 16) {
        // Direction id 0 has no button, hence the null check; the replayed click still records the
        // option and the manual wind.
        if (QAbstractButton* b = optDirTrue->button(dir))
            b->setChecked(true);
        optDirTrue_Click(dir);
    }
    if (force >= 0 && force <= 7) {
        // Ids 0 to 7 all have buttons, so this lookup needs no check.
        optTrueForce->button(force)->setChecked(true);
        optTrueForce_Click(force);
    }
    // Copied again after the replays, so a stored option outside the button ranges is still
    // written back unchanged at exit.
    trueDirOption_ = settings_.WindSettings.TrueDirOption;
    trueForceOption_ = settings_.WindSettings.TrueForceOption;
    appDirOption_ = settings_.WindSettings.ApparentDirOption;
    appForceOption_ = settings_.WindSettings.ApparentForceOption;

    // A start longitude of exactly 0 leaves the heading box empty. Otherwise the box shows the
    // true bearing from the current leg's start to its last good point.
    if (routeState_.CurrentLeg.Start.lon != 0) {
        const auto rb = CMQuorvel1::RangeBearing(routeState_.CurrentLeg.Start, routeState_.CurrentLeg.LastGood);
        txtHeading->setText(CMQuorvel1::FormatBearing(rb.bearingTrueDeg));
    }
    fillLegs();
    // The route calculator has no single heading, so the estimate button is disabled for it.
    if (caller_ == Caller::RouteCalculator)
        cmdCalc->setEnabled(false);
}

void frmWind::lstSetUps_Click()
{
    const int row = lstSetUps->currentRow();
    // With no row selected nothing is opened and the stored row is left as it was.
    if (row < 0)
        return;
    const QString name = lstSetUps->item(row)->text().trimmed();
    const Polars::Outcome o = polars_.OpenSetUp(name);
    // The row is stored even when the open fails, so the next load selects the same set-up again.
    settings_.WindSettings.PolarSetUp = static_cast<int16_t>(row);
    if (!o.ok) {
        // Every command then asks for a set-up.
        lblBoat->clear();
        tell(o.message);
        return;
    }
    lblBoat->setText(name);
}

void frmWind::optDirTrue_Click(int k)
{
    // Ids outside 1 to 16 change no text, but the option and the manual wind are still updated
    // from the boxes.
    if (k >= 1 && k <= 16)
        txtWindDir->setText(QString::fromLatin1(kDirTexts[k]));
    // Only the member changes here; the settings' direction option is written at exit by runExit.
    trueDirOption_ = k;
    settings_.ManualWindDir = number(txtWindDir->text());
    settings_.ManualWindSpeed = number(txtWindSpeed->text());
}

void frmWind::optTrueForce_Click(int k)
{
    if (k >= 0 && k <= 7)
        txtWindSpeed->setText(QString::fromLatin1(kForceTexts[k]));
    trueForceOption_ = k;
    // Unlike the direction option, the force option reaches the settings at once.
    settings_.WindSettings.TrueForceOption = static_cast<int16_t>(k);
    settings_.ManualWindDir = number(txtWindDir->text());
    settings_.ManualWindSpeed = number(txtWindSpeed->text());
}

void frmWind::cmdCalc_Click()
{
    const float speed = number(txtWindSpeed->text());
    const float dir = number(txtWindDir->text());
    // Empty boxes read as 0, so they pass these range checks.
    if (speed < 0 || speed > 40)
        return tell(QStringLiteral("Invalid Wind Speed"));
    if (dir < 0 || dir > 360)
        return tell(QStringLiteral("Invalid Wind Direction"));
    // A set-up counts as chosen only when its name is shown and its table is open.
    if (lblBoat->text().isEmpty() || !polars_.Table())
        return tell(Polars::kSelectSetUp);
    if (txtHeading->text().isEmpty())
        return tell(QStringLiteral("Enter Boat Heading"));
    // The heading box reads as 0 if it holds no number; the closest sailing angle comes from the
    // configuration.
    const Polars::BoatSpeedResult r = Polars::CalcRouteElement(polars_.Table(), speed, dir,
                                                               number(txtHeading->text()),
                                                               settings_.Config.ClosestSailingAngle);
    // With no speed, the result box and the manual wind keep their values.
    if (!r.speed)
        return tell(r.message);
    // Kept for the hand-back at exit: 2 for starboard, 1 for port.
    windLegOption_ = r.starboardTack ? 2 : 1;
    txtResult->setText(r.text());
    // Only a successful estimate makes the entered wind the manual wind.
    settings_.ManualWindSpeed = speed;
    settings_.ManualWindDir = dir;
}

bool frmWind::setUpChosen()
{
    if (!lblBoat->text().trimmed().isEmpty() && polars_.Table())
        return true;
    tell(Polars::kSelectSetUp);
    return false;
}

void frmWind::Command1_Click()
{
    if (!setUpChosen())
        return;
    // A pick in the viewer becomes the estimate, kept after the viewer closes.
    frmPolarPlot viewer(polars_, settings_.ManualWindSpeed, lblBoat->text().trimmed(),
                        [this](const QString& speed) { txtResult->setText(speed); }, this);
    // Modal: returns after the viewer closes, with the chosen set-up still open in polars_.
    viewer.exec();
}

void frmWind::mnuEditPolar_Click()
{
    if (!setUpChosen())
        return;
    frmEditPlot editor(polars_, lblBoat->text().trimmed(), this);
    editor.exec();
}

void frmWind::fillLegs()
{
    List1->clear();
    // Rebuilding the list drops the selection; callers that need it restore the row themselves.
    List1->addItems(LegWindPlan::LegLines(routeState_.Route));
}

void frmWind::List1_Click()
{
    // Maps the list line to a route leg. A result of 0 means the line is not a leg, and the click
    // does nothing.
    const int leg = LegWindPlan::LegOfLine(routeState_.Route, List1->currentRow());
    if (leg == 0)
        return;
    // Both the entered-wind source and the forecast lookup at the selected time are passed,
    // leaving the choice between them to the leg plan.
    const LegWindPlan::ClickOutcome o =
        LegWindPlan::SetLegWind(routeState_.Route, routeState_.LegWinds, leg, windSource(settings_),
                                time_.Selected(), LoadedWindOnAreaClock(wind_, area_, settings_.Config));
    routeState_.Announce();  // the leg's wind is drawn beside its point
    if (!o.message.isEmpty())
        tell(o.message);
    if (!o.label.isEmpty())
        lblWindDir->setText(o.label);
    // A reported wind is written back into the boxes, so a following estimate or double click uses
    // it.
    if (o.shownSpeed)
        txtWindSpeed->setText(Passage::PlainNumber(*o.shownSpeed));
    if (o.shownDir)
        txtWindDir->setText(Passage::PlainNumber(*o.shownDir));
}

void frmWind::List1_DblClick()
{
    const int line = List1->currentRow();
    const int leg = LegWindPlan::LegOfLine(routeState_.Route, line);
    if (leg == 0)
        return;
    // The leg runs from route point leg-1's start to point leg's start, and that bearing also
    // replaces the heading box.
    const RouteLeg& a = routeState_.Route[leg - 1];
    const RouteLeg& b = routeState_.Route[leg];
    const auto rb = CMQuorvel1::RangeBearing(a.Start, b.Start);
    txtHeading->setText(CMQuorvel1::FormatBearing(rb.bearingTrueDeg));
    // A null table is passed when no set-up name is shown.
    const Polars::BoatSpeedResult r =
        Polars::CalcRouteElement(lblBoat->text().isEmpty() ? nullptr : polars_.Table(),
                                 number(txtWindSpeed->text()), number(txtWindDir->text()), rb.bearingTrueDeg,
                                 settings_.Config.ClosestSailingAngle);
    if (!r.speed) {
        // The leg keeps the speed it had.
        tell(r.message);
        txtResult->clear();
    } else {
        // The speed is parsed back from the result text, so the leg stores the value as shown: a
        // text of 6.4 sets 6.4.
        routeState_.Route[leg - 1].Speed = r.text().toFloat();
        txtResult->setText(r.text());
    }
    // Refilling drops the selection, so the row is restored and the single click rerun to set and
    // show that leg's wind again.
    fillLegs();
    List1->setCurrentRow(line);
    List1_Click();
}

void frmWind::cmdCalcPolar_Click()
{
    // As in the double click, no set-up name shown means a null table.
    const Polars::PolarTable* table = lblBoat->text().isEmpty() ? nullptr : polars_.Table();
    const LegWindPlan::CalcOutcome o =
        LegWindPlan::CalculateLegSpeeds(routeState_.Route, routeState_.LegWinds, table,
                                        settings_.Config.ClosestSailingAngle, windSource(settings_),
                                        time_.Selected(), LoadedWindOnAreaClock(wind_, area_, settings_.Config));
    for (const QString& m : o.messages)
        tell(m);
    // Messages are told either way, but the list is refilled only when the calculation completed.
    if (o.completed)
        fillLegs();
}

void frmWind::cmdReset_Click()
{
    // The configured boat speed is passed as the default each leg is reset to.
    LegWindPlan::ResetLegSpeeds(routeState_.Route, settings_.Config.BoatSpeed);
    fillLegs();
}

void frmWind::runExit()
{
    // The Exit button, Escape and the window's close all reach this point. A close also runs
    // QDialog::closeEvent, which can call reject again, and the flag keeps the hand-back and save
    // to a single run.
    if (exited_)
        return;
    exited_ = true;
    // Only a caller that gave a hand-back receives the speed text and tack. Only in that case is
    // the manual direction reread from the box here.
    if (handBack_) {
        handBack_(txtResult->text(), windLegOption_);
        settings_.ManualWindDir = number(txtWindDir->text());
    }
    settings_.WindSettings.TrueDirOption = static_cast<int16_t>(trueDirOption_);
    settings_.WindSettings.TrueForceOption = static_cast<int16_t>(trueForceOption_);
    settings_.WindSettings.ApparentDirOption = static_cast<int16_t>(appDirOption_);
    settings_.WindSettings.ApparentForceOption = static_cast<int16_t>(appForceOption_);
    // Stored at fixed widths 3 and 4, the same as the direction and speed boxes' length limits.
    settings_.WindSettings.TrueWindDir = fixedWidth(txtWindDir->text(), 3);
    settings_.WindSettings.TrueWindSpeed = fixedWidth(txtWindSpeed->text(), 4);
    // A failed save is told, and the dialog still closes.
    if (const CMQuorvel1::SaveResult saved = CMQuorvel1::SaveWindSettings(settings_.AppDataFolder, settings_.WindSettings); !saved)
        tell(QStringLiteral("The wind settings file could not be written: %1").arg(saved.reason()));
}

void frmWind::cmdExit_Click()
{
    runExit();
    QDialog::accept();
}

void frmWind::reject()
{
    runExit();
    QDialog::reject();
}

void frmWind::closeEvent(QCloseEvent* e)
{
    runExit();
    QDialog::closeEvent(e);
}

namespace WindWindows {

// The wind lambda holds `wind` by reference, so `wind` must outlive the returned buttons.
PassageWindows::CalculatorButtons CalculatorButtons(const WindState& wind)
{
    PassageWindows::CalculatorButtons buttons;
    buttons.wind = [&wind](frmcalcroute& calculator) {
        // Opens over the calculator with no hand-back, working on the calculator's own route,
        // settings, selected time and area.
        frmWind window(calculator.routeState(), calculator.settings(), calculator.selectedTime(),
                       calculator.areaState(), wind, &calculator, frmWind::Caller::RouteCalculator);
        window.exec();
    };
    buttons.tack = [](frmcalcroute& calculator) {
        // Replaces the calculator's list with the planned tack lines. Each leg's direction comes
        // from TackWindDirection, given the leg winds, the user-entered setting and the manual
        // direction.
        calculator.List1->clear();
        RouteState& route = calculator.routeState();
        const SettingsState& settings = calculator.settings();
        calculator.List1->addItems(LegWindPlan::PlanTacks(route.Route, [&route, &settings](int leg) {
            return LegWindPlan::TackWindDirection(route.LegWinds, leg, settings.Config.UserEnteredWind,
                                                  settings.ManualWindDir);
        }));
    };
    return buttons;
}

}  // namespace WindWindows
