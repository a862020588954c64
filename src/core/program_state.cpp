#include "core/program_state.h"

ProgramState State;
ProgramState SavedState;

namespace CMQuorvel1 {

void SaveProgramState()
{
    // Every member is a value (QString and QVector copy on write), so this is
    // a deep copy: later changes to State never show in SavedState.
    SavedState = State;
}

}  // namespace CMQuorvel1
