#pragma once
// How the chart window opens the tide window: from Tide Heights >
// "Calculate" on the configured port, or on a tide-height station found
// near a chart position (the pop-up's "Tidal Height Details" within 2.0 nm,
// a double-click within the configuration's SearchCircle). A found station
// is the window's port for that opening only: the area's TidePortFromChart
// holds its record number while the window is open and nothing after it has
// closed; the configured port is not changed.
#include "core/moment.h"
#include "core/navigation.h"
#include "tides/port_record.h"

#include <QVector>

class QWidget;
class SeaAreaState;
class SettingsState;

namespace TideWindowOpener {

inline constexpr float kDetailsSearchNm = 2.0f;

// The record number (from 1) of the usable port of `ports` (record n at
// index n - 1, as the sea area's PortList) less than `searchNm` from the
// position, the last in file order when several are; -1 when none is.
int FindStationNear(const QVector<TidePorts::PortHeader>& ports, const CMQuorvel1::Position& at, float searchNm);

// Shows the tide window modally over `area`, first on the day of the
// selected time `selected`; its TidePortFromChart is not changed.
void ShowTideWindow(SeaAreaState& area, SettingsState& settings, const Moment& selected, QWidget* parent);

// Looks for a station of the area's port list near the position
// (FindStationNear) and shows the tide window on it; the area's
// TidePortFromChart is nothing afterwards. With no station near, nothing opens: false.
bool ShowTideHeightDetails(SeaAreaState& area, SettingsState& settings, const Moment& selected, QWidget* parent,
                           const CMQuorvel1::Position& at, float searchNm = kDetailsSearchNm);

// The double-click on the chart: while the tide-height stations layer is
// shown (the configuration's ShowTideHeights), ShowTideHeightDetails within
// its SearchCircle; whether the window opened (never while the layer is
// off).
bool ShowTideWindowOnDoubleClick(SeaAreaState& area, SettingsState& settings, const Moment& selected, QWidget* parent,
                                 const CMQuorvel1::Position& at);

}  // namespace TideWindowOpener
