#pragma once
// Stepping the chart's selected time along a calculated passage (CogPoints)
// and the read-outs beside the marked point: the time of arrival and the
// cross-track error from the route. Works on the program state handed in,
// the streams of the tidal-stream owner following the selected time; the
// chart window runs the steps from its timer and redraws.
#include "core/chart_view_state.h"
#include "core/config.h"
#include "core/navigation.h"
#include "core/route_state.h"
#include "streams/selected_time.h"

#include <QString>
#include <optional>

class TidalModelState;

namespace PassageAnimation {

// Points per step: three calculation intervals.
inline constexpr int kStep = 3;

// Distance (nautical miles) of `where` from the nearest line of the
// route's legs: per leg |d sin(leg bearing - bearing to the point)| with d
// the range from the leg's start; the line runs on past both ends. None
// without a leg.
std::optional<float> CrossTrackError(RouteState& route, const CMQuorvel1::Position& where);

// The index a step shows next; none when the passage's end in that
// direction is reached (direction 1 forward, 2 backward).
std::optional<int> NextIndex(int direction, int index, int lastIndex);

struct StepResult {
    bool Moved = false;     // a new point is shown: redraw
    bool Finished = false;  // the timer stops
    QString PanelText;      // status-bar panel 3 when Moved
};
// One timer step of the chart view's animation (AnimActive, AnimDirection,
// AnimIndex): the selected time becomes the point's, saved once before the
// first step, the streams follow; chartView.AnimationText carries the
// read-out; the streams of `model` are computed with `config`. The points
// are read afresh: with fewer than two the animation finishes.
StepResult Step(RouteState& route, SelectedTimeState& selected, TidalModelState& model, const ConfigRecord& config,
                ChartViewState& chartView);

// Saves the selected time once, before it is first stepped.
void SaveSelectionOnce(SelectedTimeState& time);
// The selected time saved before the first step comes back, when one was
// saved, and the streams follow (with or without summer time as `config`
// says); false when none was (nothing changes then).
bool RestoreSavedSelection(SelectedTimeState& time, TidalModelState& model, const ConfigRecord& config);

// "Exit Animation": stopped, the point unmarked, the saved time restored.
void Exit(RouteState& route, SelectedTimeState& time, TidalModelState& model, const ConfigRecord& config,
          ChartViewState& chartView);

// Key T: the calculated point nearest `where` is shown with its time and
// cross-track error; false with fewer than two points. `panelText` is set
// only when the error is above 0.
bool ShowNearestPoint(RouteState& route, SelectedTimeState& selected, TidalModelState& model,
                      const ConfigRecord& config, ChartViewState& chartView, const CMQuorvel1::Position& where,
                      QString& panelText);

}  // namespace PassageAnimation
