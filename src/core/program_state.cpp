#include "core/program_state.h"

#include "core/settings_state.h"

namespace CMQuorvel1 {

void SaveProgramState(SettingsState& settings)
{
    // Every member is a value (QString and QVector copy on write), so this is
    // a deep copy: later changes to State never show in SavedState.
    settings.SavedState = settings.State;
}

}  // namespace CMQuorvel1
