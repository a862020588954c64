/*
 * Finds the forecast wind for a place and a moment on the sea area's clock. SlotWindowUtc moves
 * the moment to UTC and, through GetThreeHourSlot, turns it into a window of days since 2000.
 * GetWindAt then scans the steps whose time falls in that window for the nearest record that has a
 * value. ForecastWindAt answers for the route editors only when GetWindAt reports Found, and
 * ReloadWind remaps the file into a WindState and hands any reason to the one-time report.
 */
#include "weather/wind_lookup.h"

#include "core/calendar.h"
#include "core/moment.h"
#include "core/navigation.h"
#include "platform/messages.h"

#include <cmath>

namespace SmartMet {

Slot GetThreeHourSlot(double dayFraction)
{
    // The negated test also sends NaN to the empty slot, since every comparison with NaN is false.
    if (!(dayFraction < 1.0))
        return {};
    // Negative fractions land here too, so the floor below never yields a slot before the day.
    if (dayFraction < 0.125)
        return {0.0, 0.125};
    // For example, 0.3 gives k = floor(2.4) = 2, the slot [0.25, 0.375), which is 06:00 to 09:00.
    const double k = std::floor(dayFraction * 8.0);
    return {k / 8.0, (k + 1.0) / 8.0};
}

UtcWindow SlotWindowUtc(const Moment& m, double clockHoursFromUT)
{
    UtcWindow w;
    double timeOfDayH = m.timeH();
    // The negated comparison also refuses a NaN time, and the day-of-year test uses the moment's
    // own year, so the last day passes only where DaysInYear allows it.
    if (!(timeOfDayH < 24.0) || m.dayOfYear() < 1 || m.dayOfYear() > CMQuorvel1::DaysInYear(m.year()))
        return w;
    if (timeOfDayH < 0.0)
        timeOfDayH = 0.0;
    // The first of the moment's year plus dayOfYear − 1, so the year's first day adds nothing.
    const double day = Weather::DaysSince2000(1, 1, m.year(), 0.0) + (m.dayOfYear() - 1);
    // The area's clock to UTC, then the slot of that UTC day.
    const double utcH = timeOfDayH - clockHoursFromUT;
    // A UTC hour below 0, or of 24 and over, moves the day. For example, 02:00 on a clock 3 hours
    // east of UT gives utcH = −1, so utcDay is one less and the fraction is 23/24 ≈ 0.958, the
    // 21:00 slot.
    const double utcDay = day + std::floor(utcH / 24.0);
    const double fraction = (utcH - 24.0 * std::floor(utcH / 24.0)) / 24.0;
    const Slot s = GetThreeHourSlot(fraction);
    // Whole days plus slot fractions, in the same days that GetWindAt compares step.time against.
    w.first = utcDay + s.start;
    w.last = utcDay + s.end;
    w.valid = true;
    return w;
}

WindAt GetWindAt(const Weather::WindData& wind, const CMQuorvel1::Position& where, const Moment& at, double clockHoursFromUT)
{
    // Compared in 32 bits, as the records hold their positions.
    const float lat = static_cast<float>(where.lat);
    const float lon = static_cast<float>(where.lon);
    WindAt result;
    const UtcWindow window = SlotWindowUtc(at, clockHoursFromUT);
    // A time of 24 h or more or a NaN time leaves NoRecord; only a day that its year lacks is
    // marked Failed.
    if (!window.valid) {
        if (at.dayOfYear() < 1 || at.dayOfYear() > CMQuorvel1::DaysInYear(at.year()))
            result.status = WindAt::Status::Failed;
        return result;
    }
    // 24000 nm lies above any range on the Earth, whose half circumference is about 10,800 nm, so
    // the first record with a value is taken.
    float best = 24000.0f;
    bool any = false;
    for (const Weather::WindStep& step : wind.steps()) {
        // The window is half-open, so a step exactly at window.last belongs to the next slot.
        if (!(step.time >= window.first && step.time < window.last))
            continue;
        wind.forEachRecord(step, [&](const Weather::WindRecord& r) {
            // Speeds of kNoWind and above, and NaN speeds, mark records without a value and are
            // skipped.
            if (!(r.Speed < Weather::kNoWind))
                return;
            // The range is never less than the difference of latitude: most
            // records are passed over without the full sailing formula.
            if (std::fabs(r.Lat - lat) * float(CMQuorvel1::kNmPerDegreeLat) >= best)
                return;
            const float range = CMQuorvel1::RangeBearing({lat, lon}, {r.Lat, r.Lon}).rangeNm;
            // The strict less-than keeps the first of equally near records, in step order and then
            // in record order.
            if (range < best) {
                best = range;
                any = true;
                result.speedKn = r.Speed;
                result.dirDeg = r.Dir;
            }
        });
    }
    if (any) {
        result.rangeNm = best;
        // For example, a nearest record at 39.9 nm is Found, while one at 40 nm is TooFar, with
        // its wind still set.
        result.status = best < kWindReachNm ? WindAt::Status::Found : WindAt::Status::TooFar;
    }
    return result;
}

void ReloadWind(WindState& wind, const QString& appDataFolder)
{
    // Reload puts the newly opened data in place even when it returns a reason, so the state is
    // replaced whatever the outcome.
    const QString why = wind.Reload(Weather::WindFilePath(appDataFolder));
    if (!why.isEmpty())
        Platform::ReportOnce(QStringLiteral("wind file read"), why);
}

std::optional<RouteEditing::WindFound> ForecastWindAt(const WindState& wind, double clockHoursFromUT,
                                                      const CMQuorvel1::Position& where, const Moment& at)
{
    // Times are on the area's clock; the lookup moves them to UTC.
    const WindAt w = GetWindAt(wind.data(), where, at, clockHoursFromUT);
    // TooFar, NoRecord and Failed all give no wind, so the editors never use a record beyond
    // reach.
    if (!w.found())
        return std::nullopt;
    return RouteEditing::WindFound{w.speedKn, w.dirDeg};
}

}  // namespace SmartMet
