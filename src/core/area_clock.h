#pragma once
// The clock of a sea area: the clock its port file's phases are referred to
// (NOAA's local standard time for the Sample Outline, UT for the English
// Channel). The selected time, "today" and every reading of the present
// time are on this clock, whatever zone the computer itself is set to: the
// present moment is taken from the computer's UTC and moved to the area's
// clock here, and nowhere else.
//
// Hours from UT are east positive (UT-5 is -5). With summer time on (the
// configuration's SummerTime) the clock runs one hour ahead of the area's
// own.
#include <QDateTime>
#include <QString>

struct AreaClock {
    double HoursFromUT = 0;  // the area's standard clock, east positive
    QString Name;            // short name ("EST"); empty for UT

    bool operator==(const AreaClock&) const = default;
};

namespace CMQuorvel1 {

// The largest offset a clock may have from UT, hours (the zones in use run
// from UT-12 to UT+14).
inline constexpr double kMaxClockHoursFromUT = 14.0;

// Hours from UT of the clock in use: the area's `clock`, one hour more with
// `summerTime` on.
double AreaClockHoursFromUT(const AreaClock& clock, bool summerTime);

// `utc` (any instant) on the clock in use: date() and time() of the result
// read as that clock shows them.
QDateTime ToAreaClock(const AreaClock& clock, bool summerTime, const QDateTime& utc);

// The present moment on the clock in use, from the computer's UTC.
QDateTime AreaClockNow(const AreaClock& clock, bool summerTime);

// The clock named by its hours from UT: "UT", "UT+1", "UT-4", and with the
// minutes of a part-hour zone "UT+5:30", "UT-3:30".
QString ClockText(double hoursFromUT);
// ClockText of the clock in use.
QString AreaClockText(const AreaClock& clock, bool summerTime);

}  // namespace CMQuorvel1
