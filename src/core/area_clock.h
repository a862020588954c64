#pragma once
// The clock of a sea area: the clock its port file's phases are referred to
// (NOAA's local standard time for the Sample Outline, UT for the English
// Channel). The selected time, "today" and every reading of the present
// time are on this clock, whatever zone the computer itself is set to: the
// present moment is taken from the computer's UTC and moved to the area's
// clock here, and nowhere else.
//
// Hours from UT are east positive (UT-5 is -5). With summer time on
// (the configuration's SummerTime) the clock runs one hour ahead of the
// area's own.
#include <QDateTime>
#include <QString>

struct ConfigRecord;

struct AreaClock {
    double HoursFromUT = 0;  // the area's standard clock, east positive
    QString Name;            // short name ("EST"); empty for UT

    bool operator==(const AreaClock&) const = default;
};

// The clock of the loaded area, read with its chart table; UT until an area
// names another.
extern AreaClock LoadedAreaClock;

namespace CMQuorvel1 {

// The largest offset a clock may have from UT, hours (the zones in use run
// from UT-12 to UT+14).
inline constexpr double kMaxClockHoursFromUT = 14.0;

// Hours from UT of the clock in use: the loaded area's, one hour more with
// summer time on in `config`.
double AreaClockHoursFromUT(const ConfigRecord& config);

// `utc` (any instant) on the clock in use: date() and time() of the result
// read as that clock shows them.
QDateTime ToAreaClock(const ConfigRecord& config, const QDateTime& utc);

// The present moment on the clock in use, from the computer's UTC.
QDateTime AreaClockNow(const ConfigRecord& config);

// The clock named by its hours from UT: "UT", "UT+1", "UT-4", and with the
// minutes of a part-hour zone "UT+5:30", "UT-3:30".
QString ClockText(double hoursFromUT);
// ClockText of the clock in use.
QString AreaClockText(const ConfigRecord& config);

}  // namespace CMQuorvel1
