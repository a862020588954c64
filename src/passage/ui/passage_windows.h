#pragma once
// What the passage windows are handed by the command that opens them (and
// pass on to the windows they open): the chart's shell and the services of
// other subsystems; the guard held while a calculation runs, and the list helpers the result windows share: lines with TABs at
// fixed stops, copied with CR LF after each and printed down the page.
#include "passage/route_calculation.h"

#include <QStringList>
#include <functional>
#include <memory>

class ChartShell;
class ClockHold;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;
class RouteState;
struct InstrumentReadings;
class frmcalcroute;

namespace PassageWindows {

// The route calculator's "Wind" (the wind window, then the tack listing)
// and "Tack ?" (each leg's tack); each button is enabled only while it has
// its command.
struct CalculatorButtons {
    std::function<void(frmcalcroute&)> wind;
    std::function<void(frmcalcroute&)> tack;
};

// What a calculator window is handed. A window opened without a chart (the
// tests' windows) shows its results and changes no chart.
struct Services {
    // The chart window: its repaint, status bar and caption, its clock, and
    // the route displays a calculation changes.
    ChartShell* chart = nullptr;
    // The wind at a route point for a time (the results window's closing
    // lookup); empty until the wind data is there to ask.
    Passage::ArrivalWindLookup arrivalWind;
    CalculatorButtons buttons;
};
// Runs `f` on the chart when there is one.
template <typename F>
void OnChart(const Services& services, F&& f)
{
    if (services.chart)
        f(*services.chart);
}

// Held for the length of a calculation: the chart's clock is held still
// however the calculation ends, and no second calculation starts while it
// is held.
class CalculationGuard {
public:
    explicit CalculationGuard(ChartShell* chart);
    ~CalculationGuard();
    CalculationGuard(const CalculationGuard&) = delete;
    CalculationGuard& operator=(const CalculationGuard&) = delete;
    static bool Running();

private:
    std::unique_ptr<ClockHold> hold_;
};

// The characters a box takes, whether typed or pasted: those of `keep`, a
// lower-case letter whose capital is in `keep` as that capital; anything
// else is dropped (with a beep when `beep`).
void FilterTyped(QLineEdit* box, const QString& keep, bool beep);
inline const QString kDigitsAndPoint = QStringLiteral("0123456789.");

// A box and a button named for their tests, the button never taking Return
// for itself.
QLineEdit* NamedBox(const char* name, QWidget* parent);
QPushButton* NamedButton(const char* name, const QString& caption, QWidget* parent);

// "Copy GPS to Start": the GPS position of the instruments' `running`
// fields becomes the leg's and the route's start (made when the route has
// none), the legs relinked and the route announced. False, with nothing
// changed, while there is no fix.
bool StartAtGps(RouteState& route, const InstrumentReadings& running);

// The leg panel of the route windows: the leg's start and destination
// (latitude, longitude, name), its speed and Accept, the position and speed
// boxes filtered. A window adds its own controls to `grid` from row 4.
struct LegPanel {
    QGroupBox* frame = nullptr;
    QGridLayout* grid = nullptr;
    QLabel* legNo = nullptr;
    QLineEdit *startLat = nullptr, *startLon = nullptr, *startName = nullptr;
    QLineEdit *destLat = nullptr, *destLon = nullptr, *destName = nullptr;
    QLineEdit* speed = nullptr;
    QPushButton* accept = nullptr;
};
LegPanel MakeLegPanel(QWidget* parent);

// The departure time box ("HH:MM", digits and ":") with its lists of the
// 24 hours and 60 minutes; a click on an hour or a minute rewrites that
// part of the box.
struct DepartureLists {
    QLineEdit* time = nullptr;
    QListWidget* hours = nullptr;
    QListWidget* minutes = nullptr;
};
DepartureLists MakeDepartureLists(QWidget* parent);
// The box's text with its hours (minutes) replaced.
QString WithHours(const QString& time, int hours);
QString WithMinutes(const QString& time, int minutes);

// Asks each of CheckLegSpeeds' questions of the route in turn: false at a
// refused speed (shown) or at the first No.
bool LegSpeedsAccepted(const QVector<RouteLeg>& route);

// A list set up for result lines: several lines selectable, TABs kept.
void SetUpResultList(QListWidget* list);
// The lines of a list (all or the selected ones, in list order).
QStringList ListLines(const QListWidget* list, bool selectedOnly);
// One text of the lines, each followed by CR LF, put on the emptied clipboard.
void CopyLines(const QStringList& lines);
// Six empty lines, then the lines, on the program's printer; a failure is
// shown in a message box.
void PrintLines(const QStringList& lines, QWidget* parent);

}  // namespace PassageWindows
