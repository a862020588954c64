#pragma once
// Calendar helpers the tide predictions need beyond those of the core
// (core/dates.h): month lengths, dates of days that run past the year's
// ends, and rounding halves to even.

namespace TideCalendar {

// Length of month 1..12 of the year; 0 for any other month.
int DaysInMonth(int year, int month);

struct Date {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
};
// Calendar date of a day of year (1 = 1 January). Days before 1 January or
// past the year's end fall into the neighbouring years (the core's
// DayOfYearToDate refuses them; the three-day tide curves need them).
Date DateOfDayOfYear(int year, int dayOfYear);
// Day of year (1 = 1 January) of a calendar date: `day` after the days of
// the months before `month` (all twelve for a month past 12).
int DayOfYear(int year, int month, int day);

// Rounds to the nearest whole number, a half to the even number.
double RoundHalfEven(double v);

}  // namespace TideCalendar
