#pragma once
// One setting changed the way every dialog changes it: set in memory, read
// record 1 of the configuration file again (another window may have written
// it since it was read), set once more on what was read, and write the
// whole record back atomically.
#include "core/config.h"
#include "core/settings_state.h"

#include <functional>

namespace CMQuorvel1 {

// `set` changes fields of settings.Config; it runs before and, when the file
// could be read again, after the re-read. False, with the reason, when the
// file could not be written: Config then holds the change in memory only.
SaveResult ChangeConfiguration(SettingsState& settings, const std::function<void()>& set);

// A display switch's change: made in settings.Config at once, the settings'
// listeners told, and the file written through ChangeConfiguration once the
// clicks settle (SettingsState::QueueConfigChange). When the file cannot be
// written the user is told once; the switch holds until the program ends.
void KeepConfigInStep(SettingsState& settings, const SettingsState::ConfigChange& set);

// Writes the display switches waiting in the settings' queue, if any, and
// tells the user once when the file cannot be written.
void WriteQueuedConfigChanges(SettingsState& settings);

}  // namespace CMQuorvel1
