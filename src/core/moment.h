#pragma once
// A moment on a sea area's clock (core/area_clock.h): the day of the year,
// the year, and the hours since that day's midnight. The selected time, the
// passage engine, the route calculators, the tide and stream engines, the
// instruments and the animation all speak of time this way; stored records
// keep their own fields and are converted where they are read and written.
//
// The hours are single precision, as the tide and stream engines have
// always taken them; a moment is exact to a few tenths of a second, which is
// far finer than any tide or stream changes.
#include "core/area_clock.h"

#include <QDateTime>

class QDate;

// Built only through the named functions below: a day of the year and a year
// are both small whole numbers, and a constructor from three bare numbers let
// them trade places unnoticed.
class Moment {
public:
    // 00:00 on 1 January 2000.
    Moment() = default;

    // `hours` after midnight of day `dayOfYear` (1 = 1 January) of `year`,
    // kept as given (Moments::IsValid says whether they make a moment).
    static Moment FromDayOfYear(int year, int dayOfYear, double hours);
    // `hours` after midnight of `date` on the area's clock; an invalid date
    // gives a moment that is not valid.
    static Moment FromDate(const QDate& date, double hours);

    float timeH() const { return timeH_; }      // hours since midnight, 0 <= timeH < 24
    int dayOfYear() const { return dayOfYear_; }  // 1 = 1 January .. DaysInYear(year)
    int year() const { return year_; }

    bool operator==(const Moment&) const = default;

private:
    float timeH_ = 0;
    int dayOfYear_ = 1;
    int year_ = 2000;
};

inline Moment Moment::FromDayOfYear(int year, int dayOfYear, double hours)
{
    Moment m;
    m.timeH_ = static_cast<float>(hours);
    m.dayOfYear_ = dayOfYear;
    m.year_ = year;
    return m;
}

namespace Moments {

// `hours` after the moment (before it when negative), rolling the day at
// midnight and the year after its last day, any number of days either way.
// A step that is not finite or beyond a century (a damaged setting) leaves
// the moment where it is rather than overflowing the day count.
Moment AddHours(Moment m, double hours);

// Hours from `from` to `to` (negative when `to` is earlier).
double HoursBetween(const Moment& from, const Moment& to);

// The moment a clock reading shows: the date and time of day of `reading`
// as written, whatever zone it carries. An invalid reading gives nothing
// valid: check IsValid.
Moment FromClockReading(const QDateTime& reading);
// The moment as a clock reading (date and time to the millisecond, zone
// UTC so that no zone rule can shift it). Invalid for a day outside its
// year or a time outside 0 <= t < 24.
QDateTime ClockReading(const Moment& m);
// The day lies within its year and the time within the day.
bool IsValid(const Moment& m);

// The moment on the area's clock (with summer time when it is on) of the
// instant `utc`, and back.
Moment FromUtc(const QDateTime& utc, const AreaClock& clock, bool summerTime);
QDateTime ToUtc(const Moment& m, const AreaClock& clock, bool summerTime);

}  // namespace Moments
