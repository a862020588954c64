#include "core/area_clock.h"

#include "core/config.h"

#include <cmath>
#include <cstdlib>

AreaClock LoadedAreaClock;

namespace CMQuorvel1 {

namespace {
// Offsets are kept to whole minutes: no zone in use is finer.
int OffsetMinutes(double hoursFromUT)
{
    if (!std::isfinite(hoursFromUT))
        return 0;
    return static_cast<int>(std::lround(hoursFromUT * 60.0));
}
}  // namespace

double AreaClockHoursFromUT(const ConfigRecord& config)
{
    return LoadedAreaClock.HoursFromUT + (config.SummerTime ? 1.0 : 0.0);
}

QDateTime ToAreaClock(const ConfigRecord& config, const QDateTime& utc)
{
    return utc.toOffsetFromUtc(OffsetMinutes(AreaClockHoursFromUT(config)) * 60);
}

QDateTime AreaClockNow(const ConfigRecord& config) { return ToAreaClock(config, QDateTime::currentDateTimeUtc()); }

QString ClockText(double hoursFromUT)
{
    const int minutes = OffsetMinutes(hoursFromUT);
    if (minutes == 0)
        return QStringLiteral("UT");
    const int whole = std::abs(minutes);
    QString text = QStringLiteral("UT") + (minutes < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
                   QString::number(whole / 60);
    if (whole % 60 != 0)
        text += QLatin1Char(':') + QStringLiteral("%1").arg(whole % 60, 2, 10, QLatin1Char('0'));
    return text;
}

QString AreaClockText(const ConfigRecord& config) { return ClockText(AreaClockHoursFromUT(config)); }

}  // namespace CMQuorvel1
