#pragma once
// The tide window's copies, exported files and printed pages as texts and
// tables, without a widget or a printer: the day's tides and sun times for
// the clipboard, the 10-minute heights, the month's tides and a month of
// sun and Moon times as tab-separated files, the layout of the printed
// month calendar and the height scale of the printed curve.
#include "tidewindow/tide_day.h"
#include "tides/sun_moon.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>
#include <variant>

namespace TideWindow {

// --- notes shared by the printouts -----------------------------------------------

inline const QString kApproximateNote =
    QStringLiteral("All data are derived and should therefore be considered as approximate");
// "Times shown are WITH SUMMER TIME CORRECTION" or the standard-time line.
QString TimeNote(bool summerTime);
// The program's name and version, the last line of every tide printout.
QString PublisherLine();

// --- the day's copies ------------------------------------------------------------

// The springs/neaps phase of the hours from the day's S2 high to the next M2
// high: the first band whose closed interval holds it ("Springs", "Springs
// +1 day", ... "Springs -1 day"); empty below 0, above 14 or without a lag.
QString SpringsNeapsPhase(std::optional<double> lagHours);

// The day's lines (DayTextLines), each with CR LF, then "(Summer Time)" or
// "(Standard Time)" and the phase, each with CR LF.
QString DayCopyText(const QStringList& dayLines, bool summerTime, std::optional<double> lagHours);

// A sun event as "HH:MM" on the clock of its table (a time past midnight
// wrapped into the day), "None" for an event that does not happen.
QString SunEventText(std::optional<double> hours);

// "Port : name", "Date : d/m/yyyy", an empty line, "Sun rise : HH:MM" and
// "Sun set  : HH:MM", CR LF each.
QString SunCopyText(const QString& portName, const QDate& date, std::optional<double> sunrise,
                    std::optional<double> sunset);

// --- the 10-minute heights -------------------------------------------------------

// 144 lines "hh:mm    h.h" for 00:00 .. 23:50 of the day curve.
QStringList HourlyLines(const TideHtPrediction::TideDayCurve& curve, const QLocale& locale = QLocale::system());

// The hourly file: the port line, the date line, then TAB "hh:mm" TAB height
// ("#,##0.00", regional separator) for 00:00 .. 23:50; CR LF lines.
QString HourlyFileText(const QString& portLine, const QString& dateLine,
                       const TideHtPrediction::TideDayCurve& curve, const QLocale& locale = QLocale::system());

// --- the month's tides -----------------------------------------------------------

// The month file: every line of the listing after its first two, trimmed,
// empty ones left out; a line with a colon as TAB, its first five
// characters, TAB and the rest from its eighth. Nothing for a listing of 10
// lines or fewer (no month computed).
std::optional<QString> MonthFileText(const MonthListing& listing);

// The name a saved month of tides is offered under, from the month listed:
// port, "_", the month's English abbreviation, "_", the year
// ("Dover_Mar_2017"); characters no file name may hold become "_".
QString MonthFileName(const MonthListing& listing);

// A bare file name made of `text`: / \ : * ? " < > | and control
// characters become "_", blanks around it go; "." and ".." become "_".
QString SafeFileName(const QString& text);

// --- a month of sun and Moon times -----------------------------------------------

struct SunDay {
    QString dateText;  // " 5 Jan 2024"
    // Nautical dawn, civil dawn, sunrise, sunset, civil dusk, nautical dusk
    // in hours on the table's clock; empty for an event that does not happen.
    std::array<std::optional<double>, 6> events{};
};
enum SunEvent { NauticalDawn = 0, CivilDawn, Sunrise, Sunset, CivilDusk, NauticalDusk };

struct SunMonth {
    int year = 0;
    int month = 0;
    QString place;          // the port's name or "User entry"
    QString latitudeText;   // as typed, trimmed
    QString longitudeText;
    double clockHoursFromUT = 0;  // the port's clock, without summer time
    bool summerTime = false;
    QVector<SunDay> days;   // day 1 .. the month's last
    TideHtPrediction::MoonPhases phases;
    bool calculated() const { return !days.isEmpty(); }
    // "UT", "UT+1", "UT-5" of the times in the table (summer time included).
    QString clockText() const;
};

// Every day of `month` of `year` at the position, on the clock
// `clockHoursFromUT` (one hour more in summer time), and the Moon's four
// principal phases dated on the same clock.
SunMonth ComputeSunMonth(int year, int month, const CMQuorvel1::Position& where, double clockHoursFromUT,
                         bool summerTime, const QString& place, const QString& latitudeText,
                         const QString& longitudeText, const QLocale& locale = QLocale::system());

// The date text of a table row: " 5 Jan 2024" (the month in the regional
// short form).
QString SunDateText(const QDate& date, const QLocale& locale = QLocale::system());

// From one event to a later one: the end less the start, 24 h more when the
// end lies past midnight; nothing when either event does not happen.
std::optional<double> LengthBetween(std::optional<double> start, std::optional<double> end);

// The sun file: TAB place TAB latitude TAB longitude; TAB "Date" TAB
// "Sunrise" TAB "Sunset" TAB "Civil Twilights" TAB TAB "Nautical
// Twilights" (one cell per column); per day TAB date TAB sunrise TAB
// sunset TAB civil dawn TAB civil dusk TAB nautical dawn TAB nautical dusk;
// then the time note with the clock. CR LF lines.
QString SunFileText(const SunMonth& table);

// The printed sun table's lines (tabs kept): the heading, the days, the
// Moon's phases, the notes and the data owners' notice.
QStringList SunPrintLines(const SunMonth& table);

// The position typed in the sun dialog: latitude at most 9 characters
// ending in N or S, longitude at most 10 ending in E or W, neither starting
// with its letter, each read by the core's position reader, |lat| < 90 and
// |lon| < 180. The reason quotes the text refused.
std::variant<CMQuorvel1::Position, QString> CheckSunPosition(const QString& latitudeText, const QString& longitudeText);

// What typing (or pasting) leaves in a position box: digits, "." and the
// box's two hemisphere letters, raised to capitals; everything else dropped.
QString FilterPositionText(const QString& typed, QChar firstLetter, QChar secondLetter);

// --- the printed curve -----------------------------------------------------------

// The printed graph's height scale: every height is lifted by `liftM`
// whole metres so that the lowest lies on or above the bottom edge, and
// the scale runs 0 .. `metres` (N) whole metres of the lifted heights; the
// line at v metres is labelled v - liftM.
struct CurvePrintScale {
    int liftM = 0;
    int metres = 1;
};
CurvePrintScale CurvePrintScaleFor(const QVector<double>& heightsM);

// --- the printed month -----------------------------------------------------------

struct PrintedLine {
    QString text;
    bool bold = false;
};
using PrintedColumn = QVector<PrintedLine>;
struct MonthPrintPage {
    QVector<PrintedColumn> columns;  // at most five, each from the top of the table
};
struct MonthPrintLayout {
    bool unformatted = false;  // a day with more than four high and low waters
    QVector<MonthPrintPage> pages;
};
// The listing as a calendar (a column per week, Monday at the top, every
// day in a cell of eight lines, its heading bold; a sixth week on a second
// page), or, when any day has more than four high and low waters, as
// running columns of 57 lines, five to a page, as many pages as needed.
// Days are placed by their dates, whatever language the weekday names are in.
MonthPrintLayout LayOutMonth(const MonthListing& listing);

// "Port : name   Months Predictions" and "Year :  2026 ..." of a printed month.
QStringList MonthPrintHeading(const MonthListing& listing, int displayOption, bool unformatted);

}  // namespace TideWindow
