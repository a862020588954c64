/*
 * Computes a day's sunrise, sunset and twilight times and a month's principal Moon phases, and
 * holds small month helpers for the tide tables. CalcPortSunTimes turns a port's area hours and
 * zone letter into a clock offset and hands over to CalcSunTimes. CalcSunTimes takes the Sun's
 * morning and evening positions from SunAt and asks SunEventTime for each event's UT hour, which
 * ToShownTime moves onto the clock. CalcMoonPhases finds the new moon nearest mid-month, corrects
 * four quarter-spaced instants, turns each into a calendar date on the clock and returns the lines
 * in time order.
 */
#include "tides/sun_moon.h"

#include "core/angles.h"
#include "core/calendar.h"
#include "tides/tide_calendar.h"

#include <QDate>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace TideHtPrediction {

namespace {
constexpr double kPi = Angles::kPi;
constexpr double kHalfPi = kPi / 2.0;
constexpr double kThreeHalfPi = 3.0 * kPi / 2.0;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kDeg = Angles::kRadiansPerDegree;

// The Sun's place at day-and-fraction t, with right ascension and declination in radians.
struct SunPosition {
    double t, rightAscension, declination;
};

// Mean anomaly M comes from t, then the Sun's longitude L from M, brought into 0..2π by whole
// turns.
SunPosition SunAt(double t)
{
    const double M = 0.017202 * t - 0.0574039;
    double L = M + 0.0334405 * std::sin(M) + 0.000349066 * std::sin(2 * M) + 4.93289;
    while (L < 0)
        L += kTwoPi;
    while (L >= kTwoPi)
        L -= kTwoPi;
    const double q = L / kHalfPi;
    // L is nudged off an exact multiple of a quarter turn, where tan(L) is unbounded at the odd
    // multiples and the quadrant tests below sit on their boundaries.
    if (q == std::floor(q))
        L += 4.84814e-6;
    // atan returns -π/2..π/2; adding π in the second or third quadrant and 2π in the fourth puts
    // ra in L's own quadrant. For example, L = 2.0 gives atan of about -1.11, and adding π gives
    // about 2.03.
    double ra = std::atan(0.91746 * std::tan(L));
    if (L > kThreeHalfPi)
        ra += kTwoPi;
    else if (L > kHalfPi)
        ra += kPi;
    const double sinDec = 0.39782 * std::sin(L);
    // atan(x / sqrt(1 - x²)) is the arcsine of x, so dec lies in -π/2..π/2.
    const double dec = std::atan(sinDec / std::sqrt(1 - sinDec * sinDec));
    return {t, ra, dec};
}

// An event in UT hours on the clock `clockHoursFromUT` ahead of UT.
std::optional<double> ToShownTime(std::optional<double> e, double clockHoursFromUT, bool summerTime)
{
    if (!e)
        return e;
    // fmod keeps its argument's sign, so a negative sum is lifted by 24. At 0.5 UT on a clock of
    // -5 the sum -4.5 becomes 19.5; 23.5 UT on a clock of +2 gives 1.5.
    double v = std::fmod(*e + clockHoursFromUT, 24.0);
    if (v < 0)
        v += 24;
    // Summer time is added after the wrap, so shown times can reach 25.
    if (summerTime)
        v += 1;
    return v;
}
}  // namespace

std::optional<double> SunEventTime(double cosZenith, double declination, double latitude, double westLongitude,
                                   bool setting, double t, double rightAscension)
{
    const double cosH = (cosZenith - std::sin(latitude) * std::sin(declination)) /
                        (std::cos(latitude) * std::cos(declination));
    // A cosine beyond ±1 means the Sun never reaches that zenith distance on the day, so the event
    // is empty.
    if (std::fabs(cosH) > 1)
        return std::nullopt;
    // π/2 - atan(c / sqrt(1 - c²)) is the arccosine, 0..π, which is the hour angle of a setting; a
    // rising takes 2π - H.
    double H = kHalfPi - std::atan(cosH / std::sqrt(1 - cosH * cosH));
    if (!setting)
        H = kTwoPi - H;
    const double T = H + rightAscension - 0.0172028 * t - 1.73364;
    // The west longitude is added and the sum brought into one turn before scaling, so the result
    // lies in 0..24 hours.
    double time = T + westLongitude;
    while (time < 0)
        time += kTwoPi;
    while (time >= kTwoPi)
        time -= kTwoPi;
    return time * 3.81972;
}

SunTimes CalcSunTimes(const CMQuorvel1::Position& where, int day, int month, int year, double clockHoursFromUT,
                      bool summerTime)
{
    // Longitude is negated so that west counts positive, as SunEventTime and SunAt take it.
    const double phi = where.lat * kDeg;
    const double westLon = -where.lon * kDeg;
    const int K = CMQuorvel1::IsLeapYear(year) ? 1 : 2;
    // Day of year without month tables, where K is 1 in a leap year and 2 otherwise. For 1 March
    // of a common year, (275·3)/9 = 91, minus 2·1, plus 1, minus 30 gives 60.
    const int N = (275 * month) / 9 - K * ((month + 9) / 12) + day - 30;
    // Morning events use the Sun's place a quarter of a day on, evening events three quarters on,
    // each shifted by the west longitude as a fraction of a turn.
    const SunPosition am = SunAt(N + (kHalfPi + westLon) / kTwoPi);
    const SunPosition pm = SunAt(N + (kThreeHalfPi + westLon) / kTwoPi);
    const auto event = [&](double cosZ, const SunPosition& p, bool setting) {
        return ToShownTime(SunEventTime(cosZ, p.declination, phi, westLon, setting, p.t, p.rightAscension),
                           clockHoursFromUT, summerTime);
    };
    SunTimes s;
    // Dawns are risings at the morning position and dusks are settings at the evening one; each
    // dawn and dusk pair shares a zenith cosine.
    s.astronomicalDawn = event(-0.309017, am, false);
    s.nauticalDawn = event(-0.207912, am, false);
    s.civilDawn = event(-0.104528, am, false);
    s.sunrise = event(-0.0145439, am, false);
    s.sunset = event(-0.0145439, pm, true);
    s.civilDusk = event(-0.104528, pm, true);
    s.nauticalDusk = event(-0.207912, pm, true);
    s.astronomicalDusk = event(-0.309017, pm, true);
    return s;
}

double PortClockHoursFromUT(double areaHoursFromUT, const QString& zoneLetter)
{
    return areaHoursFromUT + TidePorts::TimeZoneOffsetHours(zoneLetter);
}

SunTimes CalcPortSunTimes(const TidePorts::PortHeader& port, int day, int month, int year, double areaHoursFromUT,
                          bool summerTime)
{
    return CalcSunTimes({port.Lat, port.Lon}, day, month, year, PortClockHoursFromUT(areaHoursFromUT, port.TimeZone),
                        summerTime);
}

MoonPhases CalcMoonPhases(int year, int month, double clockHoursFromUT)
{
    static const double kMidCommon[12] = {15.5, 45, 74.5, 105, 135.5, 166, 196.5, 227.5, 258, 288.5, 319, 349.5};
    static const double kMidLeap[12] = {15.5, 45.5, 75, 105.5, 136, 166.5, 197, 228, 258.5, 289, 319.5, 350};
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    constexpr double kRad = Angles::kRadiansPerDegree;
    MoonPhases out;
    // A month outside 1..12 is clamped, so month 0 gives January's phases and 13 gives December's.
    const int m = std::clamp(month, 1, 12);
    const double d = (CMQuorvel1::IsLeapYear(year) ? kMidLeap : kMidCommon)[m - 1];
    // d is the month's middle as a day of the year. k0 rounds the lunations since 1900 at that
    // moment to a whole number, the new moon nearest it.
    const double k0 = TideCalendar::RoundHalfEven((year + d / 365.2422 - 1900) * 12.3685);

    struct Line {
        double jd;
        QString text;
    };
    QVector<Line> lines;
    // k steps by quarters: k0 is the new moon, and k0 + 0.25, + 0.5 and + 0.75 are the first
    // quarter, full moon and last quarter after it.
    for (int q = 0; q < 4; ++q) {
        const double k = k0 + 0.25 * q;
        const double T = k / 1236.85;
        const double T2 = T * T, T3 = T2 * T;
        // Only angles above 360 are reduced into 0..360; smaller and negative ones pass unchanged,
        // which the sines and cosines accept.
        auto reduce = [](double v) { return v > 360 ? 360 * (v / 360 - std::floor(v / 360)) : v; };
        double M = reduce(359.2242 + 29.10535608 * k - 0.0000333 * T2 - 0.00000347 * T3);
        double Mp = reduce(306.0253 + 385.81691806 * k + 0.0107306 * T2 + 0.00001236 * T3);
        double F = reduce(21.2964 + 390.67050646 * k - 0.0016528 * T2 - 0.00000239 * T3);
        double jd = 2415020.75933 + 29.53058868 * k + 0.0001178 * T2 - 0.000000155 * T3 +
                    0.00033 * std::sin((166.56 + 132.87 * T - 0.009173 * T2) * kRad);
        M *= kRad;
        Mp *= kRad;
        F *= kRad;
        // trunc keeps the sign, so for negative k the fraction is negative; k = -3.75 gives f =
        // -0.75, a first quarter. Both signs are therefore tested here and in the naming below.
        const double f = k - std::trunc(k);
        const bool newOrFull = f == 0 || f == 0.5 || f == -0.5;
        if (newOrFull) {
            jd += (0.1734 - 0.000393 * T) * std::sin(M) + 0.0021 * std::sin(2 * M) - 0.4068 * std::sin(Mp) +
                  0.0161 * std::sin(2 * Mp) - 0.0004 * std::sin(3 * Mp) + 0.0104 * std::sin(2 * F) -
                  0.0051 * std::sin(M + Mp) - 0.0074 * std::sin(M - Mp) + 0.0004 * std::sin(2 * F + M) -
                  0.0004 * std::sin(2 * F - M) - 0.0006 * std::sin(2 * F + Mp) + 0.0010 * std::sin(2 * F - Mp) +
                  0.0005 * std::sin(M + 2 * Mp);
        } else {
            jd += (0.1721 - 0.0004 * T) * std::sin(M) + 0.0021 * std::sin(2 * M) - 0.6280 * std::sin(Mp) +
                  0.0089 * std::sin(2 * Mp) - 0.0004 * std::sin(3 * Mp) + 0.0079 * std::sin(2 * F) -
                  0.0119 * std::sin(M + Mp) - 0.0047 * std::sin(M - Mp) + 0.0003 * std::sin(2 * F + M) -
                  0.0004 * std::sin(2 * F - M) - 0.0006 * std::sin(2 * F + Mp) + 0.0021 * std::sin(2 * F - Mp) +
                  0.0003 * std::sin(M + 2 * Mp) + 0.0004 * std::sin(M - 2 * Mp) - 0.0003 * std::sin(2 * M - Mp);
            const bool first = (k >= 0 && f == 0.25) || (k < 0 && f == -0.75);
            const double w = 0.0028 - 0.0004 * std::cos(M) + 0.0003 * std::cos(Mp);
            // w is added for a first quarter and taken off for a last quarter.
            jd += first ? w : -w;
        }
        // Calendar date of the instant on the clock asked for.
        const double J = jd + clockHoursFromUT / 24.0 + 0.5;
        const double Z = std::floor(J);
        const double R = J - Z;
        double A = Z;
        // From this day number on, the century correction alpha is applied before day, month and
        // year are read off B, C, D and E.
        if (Z >= 2299161) {
            const double alpha = std::floor((Z - 1867216.25) / 36524.25);
            A = Z + 1 + alpha - std::floor(alpha / 4);
        }
        const double B = A + 1524;
        const double C = std::floor((B - 122.1) / 365.25);
        const double D = std::floor(365.25 * C);
        const double E = std::floor((B - D) / 30.6001);
        const double dayF = B - D - std::floor(30.6001 * E) + R;
        // E of 14 or 15 gives January or February, which belong to year C - 4715; the other months
        // belong to C - 4716.
        const int mon = int(E < 13.5 ? E - 1 : E - 13);
        const int yr = int(mon > 2.5 ? C - 4716 : C - 4715);
        const int dayOfMonth = int(std::floor(dayF));

        QString name;
        if (k >= 0) {
            name = f == 0 ? "NEW MOON     " : f == 0.25 ? "FIRST QUARTER" : f == 0.5 ? "FULL MOON    " : "LAST QUARTER ";
        } else {
            name = f == 0 ? "NEW MOON      " : f == -0.75 ? "FIRST QUARTER" : f == -0.5 ? "FULL MOON     " : "LAST QUARTER ";
        }
        // A line reads three spaces, the day as two digits, the month's abbreviation, the year,
        // seven spaces and the padded phase name.
        const QString text = QStringLiteral("   ") + QString::number(dayOfMonth).rightJustified(2, QLatin1Char('0')) +
                             QLatin1Char(' ') + QLatin1String(kMonths[mon - 1]) + QLatin1Char(' ') +
                             QString::number(yr) + QStringLiteral("       ") + name;
        lines.push_back({jd, text});
    }
    // In time order, so that a phase of the next month follows those of the
    // month shown.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.jd < b.jd; });
    out.moonText = QStringLiteral("    \r");
    for (const Line& l : lines) {
        out.texts.push_back(l.text);
        out.julianDays.push_back(l.jd);
        out.moonText += l.text + QLatin1Char('\r');
    }
    return out;
}

void GetMonthInfo(int year, int month, int& daysInMonth, int& daysBefore, QString& monthName)
{
    if (month >= 1 && month <= 12) {
        daysInMonth = TideCalendar::DaysInMonth(year, month);
        // QDate(2001, month, month) is valid for every month 1..12, since each has at least twelve
        // days; only its month is formatted.
        monthName = QLocale::system().toString(QDate(2001, month, month), QStringLiteral("MMMM"));
    }
    // Set for any month: a month below 1 gives 0, and one past 12 gives the whole year's length.
    daysBefore = TideCalendar::DayOfYear(year, month, 1) - 1;
}

int DaysInSelectedMonth(int year, int month, int fallback)
{
    return month >= 1 && month <= 12 ? TideCalendar::DaysInMonth(year, month) : fallback;
}

void ClearMonthTable(MonthTable& table)
{
    // Every string of the fixed 32 × 3 × 15 table is emptied; the table's shape never changes.
    for (auto& day : table)
        for (auto& field : day)
            for (QString& text : field)
                text.clear();
}

}  // namespace TideHtPrediction
