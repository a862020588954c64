#pragma once
// The calendar: the Gregorian one (proleptic before 1582), in whole
// numbers. A year is a leap year when divisible by 4 and not by 100, or
// divisible by 400. Years are taken as given: 99 is the year 99, not 1999.
#include <cstdint>

namespace CMQuorvel1 {

bool IsLeapYear(int year);
int DaysInYear(int year);

struct DayInYear {
    int dayOfYear = 1;  // 1 .. DaysInYear(year)
    int year = 0;
};
// Day `dayOfYear` of `year` (any number: 0 is the last day of the year
// before, 366 of a common year is 1 January of the next) as a day of its
// own year.
DayInYear NormaliseDayOfYear(int dayOfYear, int year);

// Days from 1970-01-01 of a date (month 1 to 12, day of the month from 1),
// and back; exact in integers.
struct CivilDate {
    int64_t y, m, d;
};
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d);
CivilDate CivilFromDays(int64_t days);

}  // namespace CMQuorvel1
