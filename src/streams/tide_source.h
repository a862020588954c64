#pragma once
// Where a moment stands against high water at a diamond's reference port,
// and how big the tide is then: what a diamond needs to give its stream.
#include "core/moment.h"

#include <optional>

namespace Streams {

// The one-hour slot of the diamond table holding a moment: the slot of hour
// HW+hourFromHW runs from 29 minutes before that hour to 30 minutes after
// it; minutesLeft counts down to the end of the slot (30 at the hour).
// hourFromHW is -7 only exactly 390 minutes before high water.
struct PortTideState {
    int hourFromHW = 0;
    int minutesLeft = 30;
    float rangeM = 0;  // the tide's range around the moment, metres

    // Signed minutes from high water (positive after it).
    int minutesFromHW() const { return 60 * hourFromHW + 30 - minutesLeft; }
};

// The slot of a moment T minutes from high water: the slot table of the
// reference-port tides (beyond 6 h 30 min either way: HW-6 or HW+6 with 59
// minutes left).
PortTideState SlotFromMinutes(int minutesFromHW, float rangeM);

// Gives the reference-port state for any moment. Implementations cache
// what they compute by day, so that a passage calculation stepping through
// a day does not predict the port's tide again at every step.
class TideSource {
public:
    virtual ~TideSource() = default;
    // `refPort` is the diamond's reference-port number; nothing when that
    // port has no tide for the day.
    virtual std::optional<PortTideState> At(int refPort, const Moment& t) = 0;
};

}  // namespace Streams
