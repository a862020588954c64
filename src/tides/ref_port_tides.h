#pragma once
// Where a time of the prepared day stands against high water at each
// reference port (the hour slot of the diamonds' tables) and the range of
// the tide around it, with each port's high and low waters of the day.
#include "core/area_clock.h"
#include "tides/ref_ports.h"

#include <QTime>

namespace GeoTiffChartDeclares {

struct RefPortTide {
    QVector<CMQuorvel1::TurningPointText> TurningPointTexts;  // the day's high and low waters, in time order
    QString HighWaterTime;  // "HH:MM" of the reference high water
    QString RangeText;      // the range as text
    float RangeM = 0.0f;    // the same range as a number, metres
    int HourFromHW = 0;     // -6..+6 (-7 exactly 6.5 h before high water)
    int MinutesLeft = 0;    // minutes to the end of that hour slot
    QString PortName;
};

struct RefPortDay {
    QString HighWaterTime;
    float RangeM = 0.0f;
    int HourFromHW = 0;
    int MinutesLeft = 0;
    CMQuorvel1::TurningPoints turningPoints;
};

// The minute of the day that CalculateRefPortDay takes for a given time:
// 60 x whole hours + the rest rounded to a minute, halves to even. Results
// for equal minutes are equal, so callers may keep them by this key.
int MinuteOfDayTaken(float timeH);

// useGivenTime true takes the time of day from timeH (decimal hours) and
// needs no `clock`; false takes the hour and minute of `clock` (the
// caller's present time on the area's clock, CMQuorvel1::AreaClockNow) and
// ignores timeH.
RefPortDay CalculateRefPortDay(const CMQuorvel1::DayCurve& curve, bool useGivenTime, float timeH,
                               QTime clock = QTime());

// One entry per reference port of the set, in the order of its lists.
QVector<RefPortTide> CalculateRefPortTides(const CMQuorvel1::RefPortSet& set, bool useGivenTime, float timeH,
                                           QTime clock = QTime());

}  // namespace GeoTiffChartDeclares
