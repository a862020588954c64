#include "tides/tide_calendar.h"

#include <cmath>

namespace TideCalendar {

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInYear(int year)
{
    return IsLeapYear(year) ? 366 : 365;
}

int DaysInMonth(int year, int month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && IsLeapYear(year))
        return 29;
    return kDays[month - 1];
}

Date DateOfDayOfYear(int year, int dayOfYear)
{
    while (dayOfYear < 1) {
        --year;
        dayOfYear += DaysInYear(year);
    }
    while (dayOfYear > DaysInYear(year)) {
        dayOfYear -= DaysInYear(year);
        ++year;
    }
    int month = 1;
    while (dayOfYear > DaysInMonth(year, month)) {
        dayOfYear -= DaysInMonth(year, month);
        ++month;
    }
    return {year, month, dayOfYear};
}

int DayOfYear(int year, int month, int day)
{
    int n = day;
    for (int m = 1; m < month && m <= 12; ++m)
        n += DaysInMonth(year, m);
    return n;
}

double JulianDay(int year, int month, int day, double hours)
{
    // Fliegel and Van Flandern's integer form for the Gregorian calendar.
    const long a = (14 - month) / 12;
    const long y = year + 4800 - a;
    const long m = month + 12 * a - 3;
    const long jdn = day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
    return double(jdn) - 0.5 + hours / 24.0;
}

double RoundHalfEven(double v)
{
    return std::nearbyint(v);  // the default rounding mode is to nearest, ties to even
}

double NormaliseDegrees(double deg)
{
    double r = std::fmod(deg, 360.0);
    if (r < 0)
        r += 360.0;
    if (r >= 360.0)
        r = 0.0;
    return r;
}

static QString TwoDigits(int v)
{
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

QString HoursToHHMM(double hours)
{
    int h = int(std::floor(hours));
    int m = int(RoundHalfEven((hours - h) * 60.0));
    if (m >= 60) {
        m -= 60;
        ++h;
    }
    if (h == 24)
        h = 0;
    return TwoDigits(h) + QLatin1Char(':') + TwoDigits(m);
}

QString DurationToHHMM(float hours)
{
    int h = int(std::floor(double(hours) + 0.0001));
    // Minutes from the fraction rounded to hundredths of an hour, so that
    // 10-minute steps held as single-precision sums come out exact.
    const double frac = std::round((double(hours) - h) * 100.0) / 100.0;
    int m = int(RoundHalfEven(frac * 60.0));
    if (m >= 60) {
        m -= 60;
        ++h;
    }
    if (m < 0)
        m = 0;
    return TwoDigits(h) + QLatin1Char(':') + TwoDigits(m);
}

}  // namespace TideCalendar
