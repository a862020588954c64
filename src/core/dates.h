#pragma once
// Dates of days of the year, times of day, Julian days and GRIB day counts,
// on the calendar of core/calendar.h.
#include "core/moment.h"

#include <QString>
#include <optional>

namespace CMQuorvel1 {

// "Jan" .. "Dec" for months 1 to 12; empty for any other number.
QString MonthAbbreviation(int month);

struct DayOfYearDate {
    int dayOfMonth = 0;
    QString monthAbbrev;  // "Jan" .. "Dec"
    int month = 0;        // 1 .. 12
};
// The date of day `dayOfYear` (1 = 1 January) of `year`; nothing when the
// day is below 1 or beyond the year's last day (the caller keeps its values).
std::optional<DayOfYearDate> DayOfYearToDate(int dayOfYear, int year);

struct TimeAfterHours {
    QString text;  // "09:05", or "09:05 (3 Jan)" on another day
    Moment end;    // its time of day 0 <= t < 24
};
// The moment `elapsedH` hours (may be negative) after `start`. The text
// shows the end time to the nearest minute and, when that falls on another
// date than the start, the day of the month and the month. A non-finite
// time gives an empty text and the start day and year. The sum is taken in
// single precision, as the passage tables have always shown it.
TimeAfterHours AddHoursToTime(const Moment& start, float elapsedH);

}  // namespace CMQuorvel1

namespace DecodeGrib {

// Julian day (days from noon, so midnight ends in .5; 1 January 2000 00:00 is
// 2451544.5). A month outside 1..12 and days, hours, minutes or seconds
// beyond their ranges carry into the next larger unit.
double JulianDay(int day, int month, int year, int hour, int minute, int second);

struct CalendarDate {
    int day = 0;
    int month = 0;
    int year = 0;
};
struct CalendarDateTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int day = 0;
    int month = 0;
    int year = 0;
};

// The date and time of a Julian day, to the nearest second (so a time made by
// JulianDay comes back exactly). Nothing for a non-finite day number or one
// outside the years -9999 .. 99999.
std::optional<CalendarDateTime> DateTimeFromJulianDay(double jd);
// The date part of DateTimeFromJulianDay.
std::optional<CalendarDate> DateFromJulianDay(double jd);
// The date `daysSince2000` days after 1 January 2000 (0 gives that day).
CalendarDate DateFromDaysSince2000(int daysSince2000);

}  // namespace DecodeGrib

namespace AIS {

// The day of the year (1 to 366) of day, month and year, whatever order the
// user's short-date pattern writes them in; 999 when the numbers make no date.
int DateToDayOfYear(int day, int month, int year);

}  // namespace AIS
