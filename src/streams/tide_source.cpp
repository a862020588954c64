/*
 * Turns signed minutes from high water into the diamond table's hour slot, held to HW±6 beyond 390
 * minutes; e.g. t = 95 gives slot HW+2 with 55 minutes left.
 */
#include "streams/tide_source.h"

namespace Streams {

PortTideState SlotFromMinutes(int t, float rangeM)
{
    PortTideState s;
    s.rangeM = rangeM;
    if (t > 390) {
        s.hourFromHW = 6;
        s.minutesLeft = 59;
    } else if (t < -390) {
        s.hourFromHW = -6;
        s.minutesLeft = 59;
    } else {
        // smallest whole k with 60k + 30 >= t
        int k = (t - 30) >= 0 ? (t - 30 + 59) / 60 : -((30 - t) / 60);
        s.hourFromHW = k;
        s.minutesLeft = 60 * k + 30 - t;
    }
    return s;
}

}  // namespace Streams
