/*
 * For each reference port's three-day curve, finds the high water that a chosen minute of the day
 * belongs to. It places that minute in an hour slot from -7 to +6 around high water and measures
 * the range over about 13 hours. CalculateRefPortTides runs this once per port of a RefPortSet.
 */
#include "tides/ref_port_tides.h"

#include "core/position_text.h"
#include "tides/tide_calendar.h"

#include <cmath>

namespace GeoTiffChartDeclares {

// Example: 2.375 h gives 120 + round(22.5), which rounds to even 22, so 142. 2.125 h gives 120 + 8
// = 128.
int MinuteOfDayTaken(float timeH)
{
    const int hour = int(std::floor(timeH));
    return 60 * hour + int(TideCalendar::RoundHalfEven((double(timeH) - hour) * 60.0));
}

RefPortDay CalculateRefPortDay(const CMQuorvel1::DayCurve& curve, bool useGivenTime, float timeH, QTime clock)
{
    RefPortDay out;
    const auto h = [&](int i) { return curve.value(i).valueM; };
    const int N = useGivenTime ? MinuteOfDayTaken(timeH) : 60 * clock.hour() + clock.minute();
    // s is the 10-minute point at or before N within the day's part of the curve. Example: N = 600
    // gives s = 204. The windows s - 43 .. s + 37 and s - 39 .. s + 39 then stay inside points
    // 101..326.
    const int s = N / 10 + CMQuorvel1::kDayCurveDayStart;

    // The last high water within six hours ahead; failing that, the nearest
    // one within seven hours before. A flat top counts once, at its middle.
    const TideHtPrediction::TurningPoint* ahead = nullptr;
    const TideHtPrediction::TurningPoint* behind = nullptr;
    const QVector<TideHtPrediction::TurningPoint> turns =
        TideHtPrediction::FindTurningPoints(curve, s - 43, s + 37, CMQuorvel1::kDayCurveLast);
    // The loop overwrites as it goes. `ahead` ends as the last high after s, and `behind` as the
    // last one at or before s, which is the nearest before.
    for (const TideHtPrediction::TurningPoint& p : turns) {
        if (!p.high)
            continue;
        if (p.first > s)
            ahead = &p;
        else
            behind = &p;
    }
    const TideHtPrediction::TurningPoint* hw = ahead ? ahead : behind;

    float mx = -9999.0f, mn = 9999.0f;
    for (int i = s - 39; i <= s + 39; ++i) {
        mx = std::max(mx, h(i));
        mn = std::min(mn, h(i));
    }
    out.RangeM = mx - mn;

    out.HighWaterTime = CMQuorvel1::HoursToHHMM(hw ? hw->middle.timeH : curve.value(0).timeH);
    const int W = 60 * out.HighWaterTime.left(2).toInt() + out.HighWaterTime.mid(3, 2).toInt();

    int T;  // minutes after high water
    // Example: high water at 01:00 (W = 60) and N = 1400 (23:20). Then W - N = -1340, so T = 1400
    // - 1500 = -100, meaning tomorrow's high water is 100 minutes ahead.
    if (std::abs(W - N) <= 420)
        T = N - W;
    else if (W - N > 420)
        T = N + 1440 - W;  // high water on the day before
    else
        T = N - (W + 1440);  // high water on the day after

    if (T > 390) {
        out.HourFromHW = 6;
        out.MinutesLeft = 59;
    } else if (T < -390) {
        out.HourFromHW = -6;
        out.MinutesLeft = 59;
    } else {
        // The smallest k with 60k + 30 >= T.
        int k = int(std::ceil((T - 30) / 60.0));
        out.HourFromHW = k;
        out.MinutesLeft = 60 * k + 30 - T;
    }
    out.turningPoints = CMQuorvel1::FindDayTurningPoints(curve);
    return out;
}

QVector<RefPortTide> CalculateRefPortTides(const CMQuorvel1::RefPortSet& set, bool useGivenTime, float timeH,
                                           QTime clock)
{
    QVector<RefPortTide> out(set.dayCurves.size());
    for (qsizetype k = 0; k < set.dayCurves.size(); ++k) {
        // The output stays index-aligned with the set's lists. A port with an empty curve keeps
        // zero values and empty texts.
        if (set.dayCurves[k].isEmpty()) {  // a refused port: named, no tide
            out[k].PortName = set.names.value(k);
            continue;
        }
        const RefPortDay day = CalculateRefPortDay(set.dayCurves[k], useGivenTime, timeH, clock);
        RefPortTide& t = out[k];
        t.HourFromHW = day.HourFromHW;
        t.MinutesLeft = day.MinutesLeft;
        t.RangeM = day.RangeM;
        t.RangeText = QString::number(double(day.RangeM), 'g', 7);
        t.HighWaterTime = day.HighWaterTime;
        t.PortName = set.names.value(k);
        t.TurningPointTexts = day.turningPoints.texts;
    }
    return out;
}

}  // namespace GeoTiffChartDeclares
