#pragma once
// Sun times (the United States Naval Observatory's 1990 sunrise and sunset
// algorithm for computers), principal Moon phases (Meeus, Astronomical
// Formulae for Calculators, epoch 1900) and the month helpers of the tide
// tables.
#include "core/navigation.h"
#include "tides/port_record.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

namespace TideHtPrediction {

// Times in hours (0..24, plus one in summer time, so up to 25). An event
// that does not happen on the day (no sunrise in a polar night, no
// twilight of that depth in a high-latitude summer) is empty.
struct SunTimes {
    std::optional<double> astronomicalDawn, nauticalDawn, civilDawn, sunrise;
    std::optional<double> sunset, civilDusk, nauticalDusk, astronomicalDusk;
};

// The position in decimal degrees, north and east positive; the
// calendar day. Times come out on the clock `clockHoursFromUT` ahead of
// Universal Time (east positive: -5 for UT-5), brought into 0..24, plus one
// hour when summerTime is set.
SunTimes CalcSunTimes(const CMQuorvel1::Position& where, int day, int month, int year,
                      double clockHoursFromUT = 0.0, bool summerTime = false);

// Hours from UT of a port's own clock: the clock of its area's port file
// (`areaHoursFromUT`) moved by the port's time-zone letter ("L" 0, "K" +1,
// "M" -1). Summer time is not included.
double PortClockHoursFromUT(double areaHoursFromUT, const QString& zoneLetter);

// The sun times of a port on its own clock (UT + the area's hours + the
// letter's, one more in summer time).
SunTimes CalcPortSunTimes(const TidePorts::PortHeader& port, int day, int month, int year,
                          double areaHoursFromUT, bool summerTime);

// One event from the cosine of its zenith distance; all angles in radians,
// setting true for an evening event; t is the day and fraction of the
// Sun's position. Empty when the Sun does not reach that zenith distance.
std::optional<double> SunEventTime(double cosZenith, double declination, double latitude, double westLongitude,
                                   bool setting, double t, double rightAscension);

// Four successive principal phases from the new moon nearest the middle of
// the month, as lines "   DD Mon YYYY       NAME", in time order. Each
// line carries the date of its instant on the clock `clockHoursFromUT`
// ahead of Universal Time (summer time included by the caller).
struct MoonPhases {
    QVector<QString> texts;      // MoonPhaseTexts: the four lines, the first at 0
    QVector<double> julianDays;  // the instant of each line (UT)
    QString moonText;            // "    \r" then each line and "\r"
    int count() const { return int(texts.size()); }
};
MoonPhases CalcMoonPhases(int year, int month, double clockHoursFromUT = 0.0);

// Month length, the days of the year before it and the month's full name in
// the user's language. A month outside 1..12 leaves daysInMonth and
// monthName as they were; daysBefore is still set (month 13: the whole year).
void GetMonthInfo(int year, int month, int& daysInMonth, int& daysBefore, QString& monthName);
// The length of the month, or `fallback` for a month outside 1..12.
int DaysInSelectedMonth(int year, int month, int fallback = 0);

// Texts by day of the month (day d at d - 1, room for 32), field and turning
// point (at most 15, the first at 0): field 0 the time and field 1 the
// height of the turning point, field 2 one further text per day.
using MonthTable = std::array<std::array<std::array<QString, 15>, 3>, 32>;
// Empties every entry.
void ClearMonthTable(MonthTable& table);

}  // namespace TideHtPrediction
