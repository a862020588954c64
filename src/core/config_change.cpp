#include "core/config_change.h"

#include "core/settings_state.h"
#include "platform/messages.h"

#include "core/config.h"

namespace CMQuorvel1 {

SaveResult ChangeConfiguration(SettingsState& settings, const std::function<void()>& set)
{
    set();
    if (ReloadConfiguration(settings))
        set();
    return SaveConfiguration(settings);
}

void KeepConfigInStep(SettingsState& settings, const std::function<void()>& set)
{
    if (const SaveResult saved = ChangeConfiguration(settings, set); !saved)
        Platform::ReportOnce(QStringLiteral("layer-switch-save"),
                             QStringLiteral("The configuration file could not be written (%1); the display "
                                            "settings hold until the program ends.")
                                 .arg(saved.reason()));
    settings.Announce();
}

}  // namespace CMQuorvel1
