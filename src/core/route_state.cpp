#include "core/route_state.h"

#include "core/announced_field.h"

#include <utility>

template <typename T>
void RouteState::set(T& field, T value)
{
    if (CMQuorvel1::AssignChanged(field, std::move(value)))
        emit changed();
}

void RouteState::SetResultsShown(bool shown) { set(shown_.resultsShown, shown); }

void RouteState::SetShownCalculation(ShownCalculation kind) { set(shown_.kind, kind); }

void RouteState::SetStatusText(const QString& text) { set(shown_.statusText, text); }

void RouteState::SetCogIndex(int index) { set(shown_.cogIndex, index); }

void RouteState::SetDepartures(DepartureTimes departures) { set(departures_, std::move(departures)); }
