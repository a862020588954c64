#pragma once
// A clock the tests step by hand: elapsed seconds and the time of day shown,
// which wraps at midnight.
#include "ais/ais_targets.h"

#include <cmath>

namespace AisTest {

struct FakeClock {
    double elapsedS = 1000.0;
    double timeOfDayH = 10.0;

    void advanceMinutes(double minutes)
    {
        elapsedS += minutes * 60.0;
        timeOfDayH = std::fmod(timeOfDayH + minutes / 60.0, 24.0);
    }
    AIS::Clock clock()
    {
        return [this] { return AIS::ClockReading{elapsedS, static_cast<float>(timeOfDayH)}; };
    }
};

}  // namespace AisTest
