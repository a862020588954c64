/*
 * Moves instants from UTC onto a sea area's clock and names that clock as text. Both go through
 * the one rounding of hours from UT to whole minutes, so the name shown and the offset applied
 * always agree.
 */
#include "core/area_clock.h"

#include <cmath>
#include <cstdlib>

namespace CMQuorvel1 {

namespace {
// Offsets are kept to whole minutes: no zone in use is finer.
int OffsetMinutes(double hoursFromUT)
{
    // A NaN or infinite offset falls back to UT, offset 0.
    if (!std::isfinite(hoursFromUT))
        return 0;
    // Rounds to the nearest minute, halves away from zero. For example, 5.5 h gives 330 and -3.5 h
    // gives -210.
    return static_cast<int>(std::lround(hoursFromUT * 60.0));
}
}  // namespace

double AreaClockHoursFromUT(const AreaClock& clock, bool summerTime)
{
    return clock.HoursFromUT + (summerTime ? 1.0 : 0.0);
}

QDateTime ToAreaClock(const AreaClock& clock, bool summerTime, const QDateTime& utc)
{
    // Summer time is added before rounding. For example, a clock of -5 with summer time on gives
    // -4 h, which is -240 minutes or -14400 seconds.
    return utc.toOffsetFromUtc(OffsetMinutes(AreaClockHoursFromUT(clock, summerTime)) * 60);
}

QDateTime AreaClockNow(const AreaClock& clock, bool summerTime)
{
    return ToAreaClock(clock, summerTime, QDateTime::currentDateTimeUtc());
}

QString ClockText(double hoursFromUT)
{
    const int minutes = OffsetMinutes(hoursFromUT);
    if (minutes == 0)
        return QStringLiteral("UT");
    // For -3.5 h, minutes is -210 and whole is 210: 210 / 60 gives "UT-3", and the remainder 30
    // adds ":30", giving "UT-3:30". For +2 h, 120 has no remainder and stays "UT+2".
    const int whole = std::abs(minutes);
    QString text = QStringLiteral("UT") + (minutes < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
                   QString::number(whole / 60);
    if (whole % 60 != 0)
        text += QLatin1Char(':') + QStringLiteral("%1").arg(whole % 60, 2, 10, QLatin1Char('0'));
    return text;
}

QString AreaClockText(const AreaClock& clock, bool summerTime)
{
    return ClockText(AreaClockHoursFromUT(clock, summerTime));
}

}  // namespace CMQuorvel1
