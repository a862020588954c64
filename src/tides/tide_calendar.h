#pragma once
// Small Gregorian calendar and time-text helpers used by the tide
// predictions. They are kept here so that the tide library needs nothing
// but the record codec of the core.
#include <QString>

namespace TideCalendar {

// Gregorian rule: divisible by 4, except centuries not divisible by 400.
bool IsLeapYear(int year);
int DaysInYear(int year);
// Length of month 1..12 of the year; 0 for any other month.
int DaysInMonth(int year, int month);

struct Date {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
};
// Calendar date of a day of year (1 = 1 January). Days before 1 January or
// past the year's end fall into the neighbouring years.
Date DateOfDayOfYear(int year, int dayOfYear);
// Day of year (1 = 1 January) of a calendar date.
int DayOfYear(int year, int month, int day);

// Julian day (days since noon of 1 January 4713 BC, Universal Time) of a
// Gregorian date and a time of day in hours.
double JulianDay(int year, int month, int day, double hours = 0.0);

// Rounds to the nearest whole number, a half to the even number.
double RoundHalfEven(double v);

// Angle brought into [0, 360): 360 itself becomes 0.
double NormaliseDegrees(double deg);

// Time of day "HH:MM"; 60 minutes carry into the hour and hour 24 is "00".
QString HoursToHHMM(double hours);
// Duration "HH:MM" with no wrap at 24 hours; multiples of ten minutes come
// out exact.
QString DurationToHHMM(float hours);

}  // namespace TideCalendar
