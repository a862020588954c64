#pragma once
// The chart window's cursor read-outs: a small painted panel with "Cursor",
// the cursor's position and, in some modes, a range and bearing line; and
// the GPS label under it, which shows the GPS read-out or, while an object
// is highlighted, range, bearing and arrival time from the own vessel to it.
//
// The texts are built here from the settings, the chart view, the route and
// what the instruments read, without any widget; the settings' owner
// announces them and the chart window shows them. Anything that moves the
// cursor or the vessel (mouse, GPS timer, calculators) calls
// UpdateCursorPanel.
#include "core/area_clock.h"
#include "core/chart_view_state.h"
#include "core/cursor_panel_text.h"
#include "core/calendar.h"
#include "core/navigation.h"
#include "core/route_state.h"

class SettingsState;
struct ConfigRecord;

#include <QString>
#include <QStringList>
#include <QTime>
#include <array>
#include <functional>
#include <optional>

namespace CMQuorvel1 {

// What the read-outs show of the instruments, handed over by whoever holds
// them (the instruments' owner gives it, GpsReadoutOf): which inputs run,
// the last fix and speed, and the GPS read-out's four texts.
struct GpsReadout {
    bool gpsEnabled = false;    // GPS input on
    bool replayActive = false;  // a log replay runs
    bool aisEnabled = false;    // AIS input on (the GPS may come with it)
    Position fix;               // the last fix
    float sogKn = 0;            // speed over ground, knots
    std::array<QString, 4> texts;
};

// The read-outs for the cursor position texts `latText`, `lonText` from
// `config`, the instruments' `gps`, the chart view's cursor, mark, dividers
// and highlight, the route's CurrentLeg and Pointer; `now` is the time of
// day on the area's clock the arrival time is counted from (seconds
// dropped), on the day `today` (the day the clock last gave as today).
//  - Dividers (mode on, zero point set): "Range 2.4  @045" from the zero
//    point to the cursor; the label keeps its text.
//  - Route entry (a start point placed, nothing highlighted): "Range
//    2.4nm @045°T" from the marked point to the pointer.
//  - GPS, replay or GPS through the AIS port, nothing highlighted: the label
//    shows "GPS" (or "GPS(Located on Screen)" when following the vessel)
//    and the four GPS texts.
//  - An object highlighted with GPS on and no route drag: "From Mark ..."
//    from the cursor to it; the label gives range, bearing and arrival time
//    from the own vessel.
CursorPanelText BuildCursorPanel(const ConfigRecord& config, const GpsReadout& gps, const ChartViewState& view,
                                 const RouteState& route, const QString& latText, const QString& lonText,
                                 const DayInYear& today, const QTime& now);

// The GPS label's lines: "GPS" (or "GPS(Located on Screen)" when
// config.FollowVessel) and the four GPS texts of `gps`.
QStringList GpsLabelLines(const ConfigRecord& config, const GpsReadout& gps);

// Announces BuildCursorPanel(settings.Config, gps, view, route, latText,
// lonText, today, the present time on the area's `clock`, one hour on with
// the settings' summer time) through the settings' cursorReadoutChanged.
// Some callers pass three more texts (" " or empty); they are not used.
void UpdateCursorPanel(SettingsState& settings, const GpsReadout& gps, const ChartViewState& view,
                       const RouteState& route, const QString& latText, const QString& lonText,
                       const DayInYear& today, const AreaClock& clock, const QString& unused3 = {},
                       const QString& unused4 = {}, const QString& unused5 = {});

}  // namespace CMQuorvel1
