#include "weather/wind_list.h"

#include "core/dates.h"
#include "core/navigation.h"
#include "core/number_patterns.h"
#include "core/position_text.h"

#include <cmath>

namespace Weather {

QString WindListLine(const WindRecord& r)
{
    // Whole minutes first, so that 23:59:59.9 is the next day's 00:00 and
    // not 24:00 of this one.
    const double minutes = std::round(double(r.Time) * 1440.0);
    const double days = std::floor(minutes / 1440.0);
    const QString wind = r.Speed < kNoWind ? CMQuorvel1::FormatTenths(r.Speed) + QStringLiteral(" @ ") +
                                                 CMQuorvel1::FormatBearing(r.Dir) + QStringLiteral("°T")
                                           : QStringLiteral("no value");
    // A damaged record's time lies on no calendar (within a million days of
    // 2000, about 2,700 years, every real forecast does).
    if (!std::isfinite(days) || std::abs(days) > 1e6)
        return QStringLiteral("no date\t\t%1\t%2, %3")
            .arg(wind)
            .arg(CMQuorvel1::LatitudeToText(r.Lat))
            .arg(CMQuorvel1::LongitudeToText(float(Angles::Wrap180(double(r.Lon)))));
    const int minuteOfDay = int(minutes - days * 1440.0);
    const DecodeGrib::CalendarDate date = DecodeGrib::DateFromDaysSince2000(int(days));
    return QStringLiteral("%1/%2/%3\t%4\t%5\t%6, %7")
        .arg(date.day)
        .arg(date.month)
        .arg(date.year)
        .arg(QStringLiteral("%1:%2").arg(minuteOfDay / 60, 2, 10, QLatin1Char('0')).arg(minuteOfDay % 60, 2, 10, QLatin1Char('0')))
        .arg(wind)
        .arg(CMQuorvel1::LatitudeToText(r.Lat))
        .arg(CMQuorvel1::LongitudeToText(float(Angles::Wrap180(double(r.Lon)))));
}

}  // namespace Weather
