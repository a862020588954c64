/*
 * Arithmetic and conversions for Moment, the day of the year, year and single-precision hours of a
 * sea area's clock. AddHours and HoursBetween move along the timeline and measure it through
 * Julian day numbers and the calendar helpers. ClockReading and FromClockReading pass between a
 * Moment and a QDateTime that carries the clock's date and time as written, labelled UTC. FromUtc
 * and ToUtc wrap those two with the area clock's offset.
 */
#include "core/moment.h"

#include "core/calendar.h"

#include <QDate>

#include <cmath>

Moment Moment::FromDate(const QDate& date, double hours)
{
    // An invalid QDate reports year 0 and day 0, so the moment fails IsValid.
    return FromDayOfYear(date.year(), date.dayOfYear(), hours);
}

namespace Moments {

namespace {
constexpr qint64 kMsPerHour = 3600000;

QDate DateOf(const Moment& m) { return QDate(m.year(), 1, 1).addDays(m.dayOfYear() - 1); }
}  // namespace

Moment AddHours(Moment m, double hours)
{
    if (!std::isfinite(hours) || std::fabs(hours) > 24.0 * 366.0 * 100.0 || !std::isfinite(m.timeH()))
        return m;
    double time = static_cast<double>(m.timeH()) + hours;
    // Example: 22.5 h plus 3 h is 25.5, which is one day and 1.5 h; 1.0 h minus 3 h is -2.0, which
    // floors to -1 day and leaves 22.0 h.
    const double days = std::floor(time / 24.0);
    time -= days * 24.0;
    if (time >= 24.0)  // rounding just below a whole day
        time = 0.0;
    float timeH = static_cast<float>(time);
    // Narrowing a time just below 24 to float can round it up to 24.0f, which would break 0 <=
    // timeH < 24.
    if (timeH >= 24.0f)
        timeH = 0.0f;
    const int day = m.dayOfYear() + static_cast<int>(days);
    // The passage engine moves its clock by a few minutes tens of thousands
    // of times a leg: a day inside the year needs no calendar.
    if (day >= 1 && day <= 365)
        return Moment::FromDayOfYear(m.year(), day, timeH);
    const CMQuorvel1::DayInYear n = CMQuorvel1::NormaliseDayOfYear(day, m.year());
    return Moment::FromDayOfYear(n.year, n.dayOfYear, timeH);
}

double HoursBetween(const Moment& from, const Moment& to)
{
    // Julian day numbers make the day count exact across year ends and leap years.
    const qint64 days = QDate(to.year(), 1, 1).toJulianDay() + to.dayOfYear() -
                        (QDate(from.year(), 1, 1).toJulianDay() + from.dayOfYear());
    return static_cast<double>(days) * 24.0 + (static_cast<double>(to.timeH()) - static_cast<double>(from.timeH()));
}

bool IsValid(const Moment& m)
{
    return m.dayOfYear() >= 1 && m.dayOfYear() <= CMQuorvel1::DaysInYear(m.year()) && std::isfinite(m.timeH()) &&
           m.timeH() >= 0.0f && m.timeH() < 24.0f && QDate(m.year(), 1, 1).isValid();
}

Moment FromClockReading(const QDateTime& reading)
{
    if (!reading.isValid())
        return Moment::FromDayOfYear(0, 0, -1.0);
    const QDate d = reading.date();
    const qint64 ms = reading.time().msecsSinceStartOfDay();
    return Moment::FromDate(d, static_cast<double>(ms) / kMsPerHour);
}

QDateTime ClockReading(const Moment& m)
{
    if (!IsValid(m))
        return {};
    // The largest single-precision time below 24 is 23:59:59.993, so the
    // reading never rounds into the next day.
    const qint64 ms = std::llround(static_cast<double>(m.timeH()) * kMsPerHour);
    return QDateTime(DateOf(m), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)), Qt::UTC);
}

Moment FromUtc(const QDateTime& utc, const AreaClock& clock, bool summerTime)
{
    if (!utc.isValid())
        return FromClockReading(QDateTime());
    return FromClockReading(CMQuorvel1::ToAreaClock(clock, summerTime, utc));
}

QDateTime ToUtc(const Moment& m, const AreaClock& clock, bool summerTime)
{
    const QDateTime reading = ClockReading(m);
    if (!reading.isValid())
        return {};
    const double hours = CMQuorvel1::AreaClockHoursFromUT(clock, summerTime);
    // The offset is rounded to whole minutes, and a non-finite offset is taken as 0.
    const int offsetS = std::isfinite(hours) ? static_cast<int>(std::lround(hours * 60.0)) * 60 : 0;
    // The clock reading is relabelled with the area's offset and then converted, so the date and
    // time written on it stay as read.
    return QDateTime(reading.date(), reading.time(), Qt::OffsetFromUTC, offsetS).toUTC();
}

}  // namespace Moments
