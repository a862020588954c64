#pragma once
// The printed diamond reports, on the program's printer
// (Platform::Printer()): the information window's list set out as a
// calendar (one column per week, one place per weekday), and the stream-rate
// window's one-page report with the day graph and the diamond's table.
// Positions are fractions of the page, so any printer or PDF gives the same
// layout.
#include "core/diamond.h"
#include "streams/diamond_reports.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace DiamondPrinting {

struct ListReport {
    QString title;          // "Daily Tides", "Monthly Tidal Stream Times", ...
    QString positionLine;   // "Position ..., Diamond Reference: 1101:3"; empty for the month of tides
    QString portLine;       // the reference port's name followed by its ranges
    QStringList lines;      // the list as shown
    bool summerTime = false;
    QDateTime printedAt;    // the present moment on the area's clock
    // Told the index of each line as it is printed (the window moves its
    // list's selection with it).
    std::function<void(int)> onLine;
};
// Prints the list report; the reason when the printer failed.
std::optional<QString> PrintListReport(const ListReport& r);

struct RateReport {
    QString caption;        // the rate window's caption
    Diamond diamond;
    QString refPortName;
    DiamondReports::DaySteps steps{};
    int scaleTop = 1;
    float thresholdKn = 0;  // the rate box's rate; the line is always printed
    bool summerTime = false;
    QDateTime printedAt;    // the present moment on the area's clock
};
std::optional<QString> PrintRateReport(const RateReport& r);

// "dd/MM/yyyy  at hh:mm" of `now`, the present time on the area's clock.
QString PrintedOnText(const QDateTime& now);

}  // namespace DiamondPrinting
