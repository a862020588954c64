#pragma once
// A test's own settings and instruments owner, the settings starting from
// the records' defaults and left at them again (the documents folder as it
// was).
#include "ais/instruments_state.h"
#include "core/settings_state.h"
#include "streams/selected_time.h"

#include <optional>

namespace Instruments {

struct OwnSettings {
    OwnSettings() { Reset(); }
    ~OwnSettings()
    {
        Reset();
        settings.DocumentsFolder = documentsFolder_;
    }
    OwnSettings(const OwnSettings&) = delete;
    OwnSettings& operator=(const OwnSettings&) = delete;
    void Reset()
    {
        settings.Config = {};
        instruments.Running = {};
    }

    SettingsState settings;
    // The selected time a GLL fix is dated with.
    SelectedTimeState time;
    const QString documentsFolder_ = settings.DocumentsFolder;
    // Targets on a clock the test sets, with no stream.
    double clockS = 1000.0;
    InstrumentsState instruments{settings.Config, [this] { return AIS::ClockReading{clockS, 12.0f}; },
                                 [](const CMQuorvel1::Position&) { return std::optional<AIS::Drift>(); }};
};

}  // namespace Instruments
