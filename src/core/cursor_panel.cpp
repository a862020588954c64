#include "core/cursor_panel.h"

#include "core/area_clock.h"
#include "core/config.h"
#include "core/dates.h"
#include "core/navigation.h"
#include "core/number_patterns.h"
#include "core/program_state.h"
#include "core/route_records.h"

namespace CMQuorvel1 {

namespace {

CursorPanelDisplay& installedDisplay()
{
    static CursorPanelDisplay d;
    return d;
}

const QString kDegreesTrue = QStringLiteral("\u00B0T");

// "2.4nm @045°T"
QString rangeAtBearing(const RangeAndBearing& rb)
{
    return FormatTenths(rb.rangeNm) + QStringLiteral("nm @") + FormatBearing(rb.bearingTrueDeg) + kDegreesTrue;
}

}  // namespace

CursorPanelText BuildCursorPanel(const RouteState& route, const QString& latText, const QString& lonText,
                                 const QTime& now)
{
    CursorPanelText out;
    const QStringList cursorLines{QStringLiteral("Cursor"), latText + QStringLiteral("  ") + lonText};
    out.panelLines = cursorLines;

    // Dividers: a zero latitude is how the dividers commands mark the zero
    // point as not yet placed.
    if (State.DividersMode && State.DividersZeroLat != 0.0f) {
        const RangeAndBearing rb =
            RangeBearing(State.DividersZeroLat, State.DividersZeroLon, State.CursorLat, State.CursorLon);
        out.panelLines << QStringLiteral("Range ") + FormatTenths(rb.rangeNm) + QStringLiteral("  @") +
                              FormatBearing(rb.bearingTrueDeg);
        return out;
    }

    const bool startPlaced = route.CurrentLeg.StartSet;
    // Route entry: from the marked point (the last point placed) to the
    // pointer. A mark still at 0, 0 was never set; a mark on the equator or
    // on the Greenwich meridian is a real point and is measured from.
    if (startPlaced && !State.HighlightOn) {
        if (State.MarkLat != 0.0f || State.MarkLon != 0.0f) {
            const RangeAndBearing rb = RangeBearing(State.MarkLat, State.MarkLon, route.PointerLat, route.PointerLon);
            out.panelLines << QStringLiteral("Range ") + rangeAtBearing(rb);
        }
    }
    // Dragging a route point over a highlighted object: the cursor alone.
    if (startPlaced && State.HighlightOn && State.RouteDragMode)
        out.panelLines = cursorLines;

    const bool gpsFeed = State.GpsEnabled || State.ReplayActive || (Config.GpsThroughAis && State.AisEnabled);
    if (gpsFeed && !State.HighlightOn) {
        out.labelLines = QStringList{Config.FollowVessel ? QStringLiteral("GPS(Located on Screen)") : QStringLiteral("GPS"),
                                     State.GpsText1, State.GpsText2, State.GpsText3, State.GpsText4};
    }

    if (State.HighlightOn && !State.RouteDragMode && State.GpsEnabled) {
        const RangeAndBearing fromBoat =
            RangeBearing(State.GpsLat, State.GpsLon, State.HighlightLat, State.HighlightLon);
        const RangeAndBearing fromCursor =
            RangeBearing(State.CursorLat, State.CursorLon, State.HighlightLat, State.HighlightLon);
        const float timeOfDayH = static_cast<float>(now.hour() + now.minute() / 60.0);
        QString arrival = QStringLiteral("Not calculated");
        if (State.GpsSog > 0.0f)
            arrival = AddHoursToTime(State.TodayDayOfYear, State.TodayYear, timeOfDayH,
                                     fromBoat.rangeNm / State.GpsSog)
                          .text;
        out.panelLines = cursorLines;
        out.panelLines << QStringLiteral("From Mark ") + rangeAtBearing(fromCursor);
        out.labelLines = QStringList{QStringLiteral("From Boat To Marked Point ") + rangeAtBearing(fromBoat),
                                     State.GpsText1, State.GpsText2,
                                     QStringLiteral("ETA at Marked Point ") + arrival};
    }
    return out;
}

void UpdateCursorPanel(const RouteState& route, const QString& latText, const QString& lonText,
                       const AreaClock& clock, bool summerTime, const QString&, const QString&, const QString&)
{
    const CursorPanelDisplay& display = installedDisplay();
    if (!display)
        return;
    display(BuildCursorPanel(route, latText, lonText, AreaClockNow(clock, summerTime).time()));
}

void SetCursorPanelDisplay(CursorPanelDisplay display) { installedDisplay() = std::move(display); }

}  // namespace CMQuorvel1
