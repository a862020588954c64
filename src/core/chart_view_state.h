#pragma once
// The chart view's running state: the overlays switch, the cursor and the
// marked point, the visible area and the zoom, the mouse modes, the
// dividers, the highlighted object and the passage animation. It lives in
// memory only; every field starts as zero, false or empty. Positions are
// decimal degrees, north and east positive, and hold 32-bit values: one
// worked in double is stored through CMQuorvel1::RoundedTo32, and one read
// into 32-bit arithmetic is read back with static_cast<float>.
//
// One is made at start-up (ProgramStateOwners) and handed by reference to
// the chart window, its commands and layers and the windows that move the
// cursor, the mark or the highlight. It lives beside the settings because
// the cursor read-outs (core/cursor_panel.h) read it. Tests make their own.
#include "core/navigation.h"

#include <QString>
#include <cstdint>

// The latitudes and longitudes of the edges of the part of the chart on
// screen.
struct VisibleChartArea {
    float BottomLat = 0;
    float LeftLon = 0;
    float TopLat = 0;
    float RightLon = 0;
    bool operator==(const VisibleChartArea&) const = default;
};

class ChartViewState {
public:
    bool OverlaysOn = false;  // the viewer draws the overlays only while true
    bool MouseWaypointMode = false;
    bool HoverWaypointOn = false;
    CMQuorvel1::Position HoverWaypoint;
    QString HoverWaypointName;
    CMQuorvel1::Position Locate;
    VisibleChartArea Visible;
    CMQuorvel1::Position Cursor;
    CMQuorvel1::Position Mark;
    float Zoom = 0;  // 1.0 = 100 %
    bool ZoomRectMode = false;
    bool ShowCog = false;
    bool ShowVectors = false;
    bool RouteDragMode = false;
    int16_t HighlightRoutePoint = 0;
    CMQuorvel1::Position DividersZero;
    CMQuorvel1::Position DividersEnd;  // the moving end
    float DividersRange = 0;           // nautical miles
    float DividersBearing = 0;         // degrees true
    bool DividersMode = false;
    CMQuorvel1::Position Highlight;
    bool HighlightOn = false;
    bool DragInProgress = false;
    int16_t HighlightKind = 0;  // 0 nothing, 1 a waypoint, 2 a route point
    QString AnimationText;
    int16_t HighlightWaypoint = 0;
    int16_t AnimDirection = 0;  // 0 stopped, 1 forward, 2 backward
    int16_t AnimIndex = 0;
    bool AnimActive = false;

    bool operator==(const ChartViewState&) const = default;
};
