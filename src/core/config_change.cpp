#include "core/config_change.h"

#include "core/config.h"

namespace CMQuorvel1 {

SaveResult ChangeConfiguration(SettingsState& settings, const std::function<void()>& set)
{
    set();
    if (ReloadConfiguration(settings))
        set();
    return SaveConfiguration(settings);
}

}  // namespace CMQuorvel1
