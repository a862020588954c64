#include "core/dates.h"

#include "core/calendar.h"
#include "core/startup.h"

#include <QDate>
#include <QStringList>

#include <array>
#include <cmath>
#include <cstdint>

namespace {

using CMQuorvel1::CivilFromDays;
using CMQuorvel1::DaysFromCivil;
using Civil = CMQuorvel1::CivilDate;

// Julian day number at midnight of 1970-01-01.
constexpr double kUnixEpochJd = 2440587.5;

int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

QString TwoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

}  // namespace

namespace CMQuorvel1 {

QString MonthAbbreviation(int month)
{
    static const std::array<const char*, 12> names = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (month < 1 || month > 12)
        return {};
    return QString::fromLatin1(names[month - 1]);
}

std::optional<DayOfYearDate> DayOfYearToDate(int dayOfYear, int year)
{
    if (dayOfYear < 1 || dayOfYear > DaysInYear(year))
        return std::nullopt;
    const Civil c = CivilFromDays(DaysFromCivil(year, 1, 1) + dayOfYear - 1);
    DayOfYearDate r;
    r.dayOfMonth = int(c.d);
    r.month = int(c.m);
    r.monthAbbrev = MonthAbbreviation(r.month);
    return r;
}

TimeAfterHours AddHoursToTime(const Moment& start, float elapsedH)
{
    TimeAfterHours r;
    r.end = start;
    const float t = start.timeH() + elapsedH;
    // Beyond some thousands of years the day count means nothing.
    if (!std::isfinite(t) || std::fabs(t) > 24.0f * 366.0f * 10000.0f) {
        r.end = Moment::FromDayOfYear(start.year(), start.dayOfYear(), t);
        return r;
    }
    const double daysAdded = std::floor(double(t) / 24.0);
    float endTime = static_cast<float>(t - 24.0 * daysAdded);
    int64_t k = static_cast<int64_t>(daysAdded);
    // 32-bit rounding can leave the time of day at exactly 24 or just below 0.
    if (endTime >= 24.0f) {
        endTime -= 24.0f;
        ++k;
    } else if (endTime < 0.0f) {
        endTime += 24.0f;
        --k;
    }
    const int64_t startAbs = DaysFromCivil(start.year(), 1, 1) + start.dayOfYear() - 1;
    const int64_t endAbs = startAbs + k;
    const Civil endCivil = CivilFromDays(endAbs);
    r.end = Moment::FromDayOfYear(int(endCivil.y), int(endAbs - DaysFromCivil(endCivil.y, 1, 1) + 1), endTime);

    // The text shows the nearest minute, which may be midnight of the next day.
    int64_t textAbs = endAbs;
    int minutes = static_cast<int>(std::nearbyint(double(endTime) * 60.0));
    if (minutes >= 24 * 60) {
        minutes -= 24 * 60;
        ++textAbs;
    }
    r.text = TwoDigits(minutes / 60) + QLatin1Char(':') + TwoDigits(minutes % 60);
    if (textAbs != startAbs) {
        const Civil c = CivilFromDays(textAbs);
        r.text += QStringLiteral(" (%1 %2)").arg(c.d).arg(MonthAbbreviation(int(c.m)));
    }
    return r;
}

}  // namespace CMQuorvel1

namespace DecodeGrib {

double JulianDay(int day, int month, int year, int hour, int minute, int second)
{
    // Months beyond 1..12 carry into the year; days are counted on from the
    // first of the month, so they carry as well.
    const int64_t m0 = int64_t(month) - 1;
    const int64_t y = int64_t(year) + FloorDiv(m0, 12);
    const int64_t m = m0 - 12 * FloorDiv(m0, 12) + 1;
    const int64_t days = DaysFromCivil(y, m, 1) + int64_t(day) - 1;
    const double ut = double(hour) + double(minute) / 60.0 + double(second) / 3600.0;
    return kUnixEpochJd + double(days) + ut / 24.0;
}

std::optional<CalendarDateTime> DateTimeFromJulianDay(double jd)
{
    // Years -9999 .. 99999 in Julian days, with room to spare.
    if (!std::isfinite(jd) || jd < -2000000.0 || jd > 38000000.0)
        return std::nullopt;
    const double shifted = jd + 0.5;
    int64_t z = static_cast<int64_t>(std::floor(shifted));
    int64_t seconds = std::llround((shifted - double(z)) * 86400.0);
    if (seconds >= 86400) {
        seconds -= 86400;
        ++z;
    }
    // z is the Julian day number of the civil date (noon to noon shifted to
    // midnight); 2440588 is 1970-01-01.
    const Civil c = CivilFromDays(z - 2440588);
    CalendarDateTime r;
    r.year = int(c.y);
    r.month = int(c.m);
    r.day = int(c.d);
    r.hour = int(seconds / 3600);
    r.minute = int((seconds % 3600) / 60);
    r.second = int(seconds % 60);
    return r;
}

std::optional<CalendarDate> DateFromJulianDay(double jd)
{
    const auto dt = DateTimeFromJulianDay(jd);
    if (!dt)
        return std::nullopt;
    return CalendarDate{dt->day, dt->month, dt->year};
}

CalendarDate DateFromDaysSince2000(int daysSince2000)
{
    const Civil c = CivilFromDays(DaysFromCivil(2000, 1, 1) + daysSince2000);
    return CalendarDate{int(c.d), int(c.m), int(c.y)};
}

}  // namespace DecodeGrib

namespace AIS {

int DateToDayOfYear(int day, int month, int year)
{
    // Every short-date pattern only orders the three numbers, so the date is
    // built from them directly: the result never hangs on which pattern the
    // start-up found (or on none being found yet).
    constexpr int kNoDate = 999;
    const QDate date(year, month, day);
    return date.isValid() ? date.dayOfYear() : kNoDate;
}

}  // namespace AIS
