#pragma once
// The tide window's printed pages on the program's printer
// (Platform::Printer()): the day's curve, its 10-minute heights, the
// month's tides and a month of sun and Moon times. Each returns why the
// printer failed, nothing when the pages were sent.
#include "tidewindow/tide_day.h"
#include "tidewindow/tide_outputs.h"

#include <QString>
#include <optional>

namespace TidePrinting {

struct DayPage {
    QString portCaption;  // the window's "Port    : name"
    QString dateCaption;  // the window's date line
    QString highLowText;  // the window's list of the day's high and low waters
    TideHtPrediction::TideDayCurve curve;
    int displayOption = 1;
    double draughtM = 0.5;
    double clearanceM = 0.5;
    bool summerTime = false;  // of the day as computed
};

// One page: the day's curve from 00:00 to 24:00 over an hour and metre grid,
// with the dotted curve of draught and clearance under display option 3,
// then the notes.
std::optional<QString> PrintTideCurve(const DayPage& day);
// One page: the heights of 00:00 .. 23:50 in four columns of six hours.
std::optional<QString> PrintHourlyHeights(const DayPage& day);
// The month's tides as a calendar or in running columns, a page each.
std::optional<QString> PrintMonthTable(const TideWindow::MonthListing& listing, int displayOption);
// The month's sun and Moon table.
std::optional<QString> PrintSunTable(const TideWindow::SunMonth& table);

}  // namespace TidePrinting
