/*
 * Converts between Gregorian dates and day counts from 1970-01-01. IsLeapYear and DaysInYear give
 * the length of a year. NormaliseDayOfYear uses the day counts to carry a day of the year across
 * year ends in either direction.
 */
#include "core/calendar.h"

namespace CMQuorvel1 {

// H. Hinnant's civil-day algorithms.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d)
{
    // January and February count as months 13 and 14 of the year before, so a leap day falls at
    // the end of the shifted year. For 1970-01-01 this gives era 4, year of era 369 and day 306 of
    // the shifted year, and the result is 0.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDate CivilFromDays(int64_t z)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // The month from March, 0 to 11, is read back from the day of the shifted year. For day count
    // 0 this gives doy 306, then mp 10, then January 1 of 1970.
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp + (mp < 10 ? 3 : -9);
    return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInYear(int year)
{
    return IsLeapYear(year) ? 366 : 365;
}

DayInYear NormaliseDayOfYear(int dayOfYear, int year)
{
    // Adds the day to 1 January as a day count, then finds which year that count lands in. Day 0
    // of 2024 is 2023-12-31, giving {365, 2023}, and day 366 of 2023 gives {1, 2024}.
    const int64_t day = DaysFromCivil(year, 1, 1) + dayOfYear - 1;
    const int64_t y = CivilFromDays(day).y;
    return {int(day - DaysFromCivil(y, 1, 1) + 1), int(y)};
}

}  // namespace CMQuorvel1
