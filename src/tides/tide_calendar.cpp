#include "tides/tide_calendar.h"

#include "core/calendar.h"
#include "core/dates.h"

#include <cmath>

namespace TideCalendar {

int DaysInMonth(int year, int month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && CMQuorvel1::IsLeapYear(year))
        return 29;
    return kDays[month - 1];
}

Date DateOfDayOfYear(int year, int dayOfYear)
{
    const CMQuorvel1::DayInYear n = CMQuorvel1::NormaliseDayOfYear(dayOfYear, year);
    // The day now lies within its year, so the core always answers.
    const auto d = CMQuorvel1::DayOfYearToDate(n.dayOfYear, n.year);
    return {n.year, d->month, d->dayOfMonth};
}

int DayOfYear(int year, int month, int day)
{
    int n = day;
    for (int m = 1; m < month && m <= 12; ++m)
        n += DaysInMonth(year, m);
    return n;
}

double RoundHalfEven(double v)
{
    return std::nearbyint(v);  // the default rounding mode is to nearest, ties to even
}

}  // namespace TideCalendar
