/*
 * Sets configuration fields in memory and writes them to the file. ChangeConfiguration applies the
 * setter, re-reads the file and, if that works, applies the setter again before saving.
 * KeepConfigInStep applies a change at once, queues it and notifies listeners;
 * WriteQueuedConfigChanges later saves that queue through ChangeConfiguration.
 */
#include "core/config_change.h"

#include "core/settings_state.h"
#include "platform/messages.h"

#include "core/config.h"

namespace CMQuorvel1 {

SaveResult ChangeConfiguration(SettingsState& settings, const std::function<void()>& set)
{
    set();
    // The re-read keeps the display switches still queued for their write;
    // this write takes them along.
    if (ReloadConfiguration(settings))
        set();
    settings.TakeQueuedConfigChanges();
    return SaveConfiguration(settings);
}

void KeepConfigInStep(SettingsState& settings, const SettingsState::ConfigChange& set)
{
    set(settings.Config);
    settings.QueueConfigChange(set);
    settings.Announce();
}

void WriteQueuedConfigChanges(SettingsState& settings)
{
    if (settings.QueuedConfigChanges().empty())
        return;
    // The empty setter leaves it to the re-read to carry the queued switches into the write.
    if (const SaveResult saved = ChangeConfiguration(settings, [] {}); !saved)
        Platform::ReportOnce(QStringLiteral("layer-switch-save"),
                             QStringLiteral("The configuration file could not be written (%1); the display "
                                            "settings hold until the program ends.")
                                 .arg(saved.reason()));
}

}  // namespace CMQuorvel1
