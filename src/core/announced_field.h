#pragma once
// The owners' setters: a field takes its new value, and the caller
// announces the change only when there was one, so that a listener never
// hears of a write that changed nothing.
#include <utility>

namespace CMQuorvel1 {

// True when `field` changed.
template <typename T>
bool AssignChanged(T& field, T value)
{
    if (field == value)
        return false;
    field = std::move(value);
    return true;
}

}  // namespace CMQuorvel1
