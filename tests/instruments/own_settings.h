#pragma once
// A test's own settings and instruments owner, the settings starting from
// the records' defaults and left at them again.
#include "ais/instruments_state.h"
#include "core/settings_state.h"

#include <optional>

namespace Instruments {

struct OwnSettings {
    OwnSettings() { Reset(); }
    ~OwnSettings() { Reset(); }
    OwnSettings(const OwnSettings&) = delete;
    OwnSettings& operator=(const OwnSettings&) = delete;
    void Reset()
    {
        settings.Config = {};
        settings.State = {};
    }

    SettingsState settings;
    // Targets on a clock the test sets, with no stream.
    double clockS = 1000.0;
    InstrumentsState instruments{settings, [this] { return AIS::ClockReading{clockS, 12.0f}; },
                                 [](float, float) { return std::optional<AIS::Drift>(); }};
};

}  // namespace Instruments
