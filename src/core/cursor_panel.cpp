/*
 * Builds the texts for the chart window's cursor panel and GPS label from plain values, with no
 * widget. BuildCursorPanel starts from the two cursor lines and checks the modes in turn. Dividers
 * return at once, while route entry, the GPS read-out and a highlighted object each add to or
 * replace the lines set before them, so the last mode that matches wins. UpdateCursorPanel takes
 * the time from the area clock and passes the result to the settings to show.
 */
#include "core/cursor_panel.h"

#include "core/area_clock.h"
#include "core/config.h"
#include "core/dates.h"
#include "core/navigation.h"
#include "core/number_patterns.h"
#include "core/route_records.h"
#include "core/settings_state.h"

namespace CMQuorvel1 {

namespace {

const QString kDegreesTrue = QStringLiteral("\u00B0T");

// "2.4nm @045°T"
QString rangeAtBearing(const RangeAndBearing& rb)
{
    return FormatTenths(rb.rangeNm) + QStringLiteral("nm @") + FormatBearing(rb.bearingTrueDeg) + kDegreesTrue;
}

}  // namespace

CursorPanelText BuildCursorPanel(const ConfigRecord& config, const GpsReadout& gps, const ChartViewState& view,
                                 const RouteState& route, const QString& latText, const QString& lonText,
                                 const DayInYear& today, const QTime& now)
{
    CursorPanelText out;
    const QStringList cursorLines{QStringLiteral("Cursor"), latText + QStringLiteral("  ") + lonText};
    out.panelLines = cursorLines;

    // Dividers: a zero latitude is how the dividers commands mark the zero
    // point as not yet placed.
    if (view.DividersMode && view.DividersZero.lat != 0.0f) {
        const RangeAndBearing rb = RangeBearing(view.DividersZero, view.Cursor);
        out.panelLines << QStringLiteral("Range ") + FormatTenths(rb.rangeNm) + QStringLiteral("  @") +
                              FormatBearing(rb.bearingTrueDeg);
        // Dividers show only their range line; labelLines stays empty, so the label keeps its
        // text.
        return out;
    }

    const bool startPlaced = route.CurrentLeg.StartSet;
    // Route entry: from the marked point (the last point placed) to the
    // pointer. A mark still at 0, 0 was never set; a mark on the equator or
    // on the Greenwich meridian is a real point and is measured from.
    if (startPlaced && !view.HighlightOn) {
        if (view.Mark.lat != 0.0f || view.Mark.lon != 0.0f) {
            const RangeAndBearing rb = RangeBearing(view.Mark, route.Pointer);
            out.panelLines << QStringLiteral("Range ") + rangeAtBearing(rb);
        }
    }
    // Dragging a route point over a highlighted object: the cursor alone.
    if (startPlaced && view.HighlightOn && view.RouteDragMode)
        out.panelLines = cursorLines;

    // GPS counts as fed by its own input, by a log replay, or by the AIS input when the config
    // routes GPS through AIS.
    const bool gpsFeed = gps.gpsEnabled || gps.replayActive || (config.GpsThroughAis && gps.aisEnabled);
    if (gpsFeed && !view.HighlightOn)
        out.labelLines = GpsLabelLines(config, gps);

    // This needs the GPS input itself, not a replay, and it replaces both the panel lines and the
    // label lines set above.
    if (view.HighlightOn && !view.RouteDragMode && gps.gpsEnabled) {
        const RangeAndBearing fromBoat = RangeBearing(gps.fix, view.Highlight);
        const RangeAndBearing fromCursor = RangeBearing(view.Cursor, view.Highlight);
        // Only hours and minutes count: 14:45:30 gives 14.75.
        const float timeOfDayH = static_cast<float>(now.hour() + now.minute() / 60.0);
        QString arrival = QStringLiteral("Not calculated");
        // With no forward speed the arrival stays "Not calculated"; at 6 nm and 4 kn it is 1.5
        // hours after now.
        if (gps.sogKn > 0.0f)
            arrival = AddHoursToTime(Moment::FromDayOfYear(today.year, today.dayOfYear, timeOfDayH),
                                     fromBoat.rangeNm / gps.sogKn)
                          .text;
        // Goes back to the cursor lines, dropping any route range line added above.
        out.panelLines = cursorLines;
        out.panelLines << QStringLiteral("From Mark ") + rangeAtBearing(fromCursor);
        // Only the first two GPS texts are shown here.
        out.labelLines = QStringList{QStringLiteral("From Boat To Marked Point ") + rangeAtBearing(fromBoat),
                                     gps.texts[0], gps.texts[1], QStringLiteral("ETA at Marked Point ") + arrival};
    }
    return out;
}

QStringList GpsLabelLines(const ConfigRecord& config, const GpsReadout& gps)
{
    return {config.FollowVessel ? QStringLiteral("GPS(Located on Screen)") : QStringLiteral("GPS"), gps.texts[0],
            gps.texts[1], gps.texts[2], gps.texts[3]};
}

void UpdateCursorPanel(SettingsState& settings, const GpsReadout& gps, const ChartViewState& view,
                       const RouteState& route, const QString& latText, const QString& lonText,
                       const DayInYear& today, const AreaClock& clock, const QString&, const QString&, const QString&)
{
    // The last three texts are ignored; the time of day comes from the area clock, adjusted for
    // the settings' summer time.
    settings.ShowCursorReadout(BuildCursorPanel(settings.Config, gps, view, route, latText, lonText, today,
                                                AreaClockNow(clock, settings.Config.SummerTime).time()));
}

}  // namespace CMQuorvel1
