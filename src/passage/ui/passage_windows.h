#pragma once
// What the passage windows need of the chart window, handed to each window
// by the command that opens it (and passed on to the windows it opens), the
// guard held while a calculation runs, and the list helpers the result windows share: lines with TABs at
// fixed stops, copied with CR LF after each and printed down the page.
#include "passage/route_calculation.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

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

// A window opened without a link (the tests' windows) shows its results
// and changes no chart.
struct ChartLink {
    std::function<QTimer*()> clockTimer;               // the chart's clock (1000 ms)
    std::function<void()> refreshView;                 // repaint the chart and its overlays
    std::function<void()> updateStatusBar;
    std::function<void()> updateCaption;
    std::function<void()> animateMenusEnable;
    std::function<void()> updateRouteCombo;            // the leg list refilled from the route
    std::function<void()> dividersOff;                 // "Di&viders On" unchecked
    std::function<void()> enableResultsMenu;           // Route > "&Results"
    // The leg list with a calculation's text and items, shown.
    std::function<void(const QString& text, const QStringList& items)> showLegResults;
    // The wind at a route point for a time (the results window's closing
    // lookup); empty until the wind data is there to ask.
    Passage::ArrivalWindLookup arrivalWind;
    CalculatorButtons buttons;

    // The chart's clock, or nothing.
    QTimer* clock() const { return clockTimer ? clockTimer() : nullptr; }
};
// Runs a link when there is one.
void Call(const std::function<void()>& f);

// Held for the length of a calculation: the chart's clock timer is stopped
// and started again however the calculation ends, and no second
// calculation starts while it is held.
class CalculationGuard {
public:
    explicit CalculationGuard(QTimer* clock);
    ~CalculationGuard();
    CalculationGuard(const CalculationGuard&) = delete;
    CalculationGuard& operator=(const CalculationGuard&) = delete;
    static bool Running();

private:
    QPointer<QTimer> clock_;
    bool restart_ = false;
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
