/*
 * Calculates a route of straight legs with dive stops and writes its results. ParseDiveTime checks
 * a typed dive time. DiveRouteRefusal checks every leg's speed and step count before a run.
 * CalculateDiveRoute runs each leg through the engine on its own lists and joins their points and
 * streams into one track. It chains times so that each leg leaves after the previous arrival plus
 * its dive stop, and builds the results, leg-list and history lines. RunProgramDiveRoute swaps the
 * route's track in and out around the calculation and records the outcome on the route.
 */
#include "passage/dive_route.h"

#include "core/config.h"
#include "core/dates.h"
#include "core/navigation.h"
#include "core/number_patterns.h"
#include "core/position_text.h"
#include "passage/passage_texts.h"
#include "streams/program_streams.h"

#include <algorithm>
#include <cmath>

namespace Passage {

namespace {

using CMQuorvel1::FormatBearing;
using CMQuorvel1::FormatTenths;
using CMQuorvel1::LatitudeToText;
using CMQuorvel1::LongitudeToText;

QString PositionText(const LatLonPoint& p)
{
    return LatitudeToText(p.Lat) + QStringLiteral(" , ") + LongitudeToText(p.Lon);
}

}  // namespace

EntryValue ParseDiveTime(const QString& text)
{
    // The refusal is built first because every failure returns the same text.
    const QString refusal = QStringLiteral("Dive time must be 0 to %1 minutes").arg(kMaxDiveMinutes);
    bool ok = false;
    const double typed = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(typed))
        return {std::nullopt, refusal};
    // nearbyint rounds halves to even in the default rounding mode.
    const double minutes = std::nearbyint(typed);
    if (minutes < 0 || minutes > kMaxDiveMinutes)
        return {std::nullopt, refusal};
    return {static_cast<float>(minutes), {}};
}

std::optional<QString> DiveRouteRefusal(const QVector<RouteLeg>& route, float calcIntervalMin)
{
    const float stepH = calcIntervalMin / 60.0f;
    for (qsizetype i = 0; i + 1 < route.size(); ++i) {
        const RouteLeg& p = route[i];
        // This also refuses NaN and exactly 0.5. Leg i runs between waypoints i+1 and i+2,
        // counting from 1. The last point's speed is never checked, since no leg starts there.
        if (!(p.Speed > 0.5f))
            return QStringLiteral("Boat speed below 0.5kn between waypoints %1 and %2\r\nCannot continue - please "
                                  "correct.")
                .arg(i + 1)
                .arg(i + 2);
        const float range = CMQuorvel1::RangeBearing(p.Start, route[i + 1].Start).rangeNm;
        // For example, 10 nm at 5 kt with a 30-minute interval needs 10/2.5 = 4 steps, and 10.1 nm
        // needs 5. A zero interval gives 0 steps and is never refused.
        const double steps = stepH > 0 ? std::ceil(static_cast<double>(range) / (p.Speed * stepH)) : 0;
        if (steps > kMaxLegSteps)
            return QStringLiteral("Leg %1 is too long for the calculation interval: it takes %2 steps, at most %3 "
                                  "can be calculated.\r\nCannot continue - please correct.")
                .arg(i + 1)
                .arg(static_cast<qint64>(steps))
                .arg(kMaxLegSteps);
    }
    return std::nullopt;
}

RouteCalculationOutput CalculateDiveRoute(Streams::StreamField& field, const QVector<RouteLeg>& route,
                                          const Moment& departure,
                                          GeoTiffChartDeclares::PassageSettings settings,
                                          GeoTiffChartDeclares::CalculationLists& lists)
{
    RouteCalculationOutput out;
    // The clamp keeps each leg within what a leg's stored points can hold.
    settings.maxSteps = std::min(settings.maxSteps, kMaxLegSteps);
    const QString dateText = DateText(departure.dayOfYear(), departure.year());
    lists.ClearDisplayed();
    out.results << QStringLiteral("RESULTS ARE ONLY APPROXIMATE AND DO NOT TAKE INTO ACCOUNT THE EFFECTS")
                << QStringLiteral("OF TIDAL STREAMS, SEA STATE OR WEATHER ON THE PASSAGE.") << QStringLiteral("  ")
                << QStringLiteral("Route calculation for ") + dateText << QString() << QString();
    out.legListText = QStringLiteral("Route calculation for ") + dateText;

    Moment start = departure;
    double total = 0;
    QStringList legItems;
    for (qsizetype i = 0; i + 1 < route.size(); ++i) {
        const RouteLeg& p = route[i];
        const RouteLeg& next = route[i + 1];
        const auto rb = CMQuorvel1::RangeBearing(p.Start, next.Start);
        // The leg time is the straight-line range over the speed; a zero speed gives 0.
        const float t = p.Speed > 0 ? rb.rangeNm / p.Speed : 0.0f;

        // The engine's own lists for the leg: its start must not overwrite
        // the trip's first point.
        GeoTiffChartDeclares::CalculationLists legLists;
        GeoTiffChartDeclares::LegRequest req;
        req.start = p.Start;
        req.end = next.Start;
        req.speedKn = p.Speed;
        req.departure = start;
        GeoTiffChartDeclares::CalculateDiveLegWithStreams(field, req, settings, legLists);

        // The arrival comes from the straight-line time t, not from the engine's steps.
        const CMQuorvel1::TimeAfterHours arrival = CMQuorvel1::AddHoursToTime(start, t);
        // The working points, the first (the leg's start) in place of the
        // list's last point (the junction with the leg before), then the
        // leg's end at the arrival. A leg of no length contributes its start.
        if (!lists.CogPoints.isEmpty())
            lists.CogPoints.removeLast();
        lists.CogPoints << legLists.WorkCogPoints;
        // The leg's end is added at the next waypoint, stamped with the arrival time.
        lists.CogPoints << CogPoint{next.Start, arrival.end.timeH(),
                                    static_cast<int16_t>(arrival.end.dayOfYear()),
                                    static_cast<int16_t>(arrival.end.year())};
        // The streams in step with the points: the first leg's start has the
        // stream met there, the end the last stream met (none on a leg that
        // took no step), at the arrival.
        if (lists.StreamSteps.isEmpty())
            lists.StreamSteps << legLists.WorkStreamSteps.value(0);
        // Index 0 is skipped because the junction already has its stream.
        for (qsizetype k = 1; k < legLists.WorkStreamSteps.size(); ++k)
            lists.StreamSteps << legLists.WorkStreamSteps[k];
        // With no streams, value(-1) gives a default StreamStep.
        StreamStep atEnd = legLists.WorkStreamSteps.value(legLists.WorkStreamSteps.size() - 1);
        atEnd.Time = arrival.end.timeH();
        lists.StreamSteps << atEnd;

        // The next leg leaves after the arrival plus the dive stop, converted from minutes to
        // hours.
        const CMQuorvel1::TimeAfterHours leaving = CMQuorvel1::AddHoursToTime(arrival.end, p.DiveStop / 60.0f);
        const QString startName = p.StartName.trimmed();
        const QString endName = next.StartName.trimmed();
        const QString range = QStringLiteral("Range and bearing : ") + FormatTenths(rb.rangeNm) +
                              QStringLiteral("nm @ ") + FormatBearing(rb.bearingTrueDeg) + QStringLiteral("°T ");
        const QString taken = QStringLiteral("Time taken=") + CMQuorvel1::HoursToHrsMin(t) + QStringLiteral(" at ") +
                              PlainNumber(p.Speed) + QStringLiteral(" kt.");
        const QString times = QStringLiteral("Starting at ") + CMQuorvel1::HoursToHHMM(start.timeH()) +
                              QStringLiteral(" arriving at ") + CMQuorvel1::HoursToHHMM(arrival.end.timeH());
        const QString dive = QStringLiteral("Dive duration ") + QString::number(p.DiveStop) + QStringLiteral(" minutes");
        const QString departs = QStringLiteral("Departing at ") + leaving.text;
        out.results << QString()
                    << QStringLiteral("From \t") + PositionText(p.Start.ToLatLonPoint()) + QStringLiteral("   ") +
                           startName
                    << QStringLiteral("To \t") + PositionText(next.Start.ToLatLonPoint()) + QStringLiteral("   ") +
                           endName
                    << range << taken << times << dive << departs;
        legItems << QStringLiteral("From ") + PositionText(p.Start.ToLatLonPoint()) + QStringLiteral("   ") + startName
                 << QStringLiteral("To ") + PositionText(next.Start.ToLatLonPoint()) + QStringLiteral("   ") + endName
                 << range
                 << taken << times << dive << departs << QStringLiteral("  ");

        // Only sailing time is summed; dive stops are left out of the total.
        total += t;
        start = leaving.end;
    }
    out.totalTimeH = static_cast<float>(total);
    out.routeLengthNm = RouteFigures::RouteLength(route);
    // Both indices exist because the six header lines are always written.
    out.results[4] = QStringLiteral("Departing ") + CMQuorvel1::HoursToHHMM(departure.timeH()) +
                     QStringLiteral(", Passage time = ") + CMQuorvel1::HoursToHrsMin(out.totalTimeH);
    out.results[5] = QStringLiteral("Route distance = ") + FormatTenths(out.routeLengthNm) + QStringLiteral("nm.");
    out.legListItems << out.results[4] << out.results[5] << QStringLiteral(" ") << legItems;
    // Lines 2 to 6: line 6 opens the first leg (empty; a route without a
    // leg has none, and the history takes an empty line for it).
    for (int k = 2; k <= 6; ++k)
        out.history << out.results.value(k);
    // This spacer is added after the history is taken, so the history does not include it.
    out.results << QStringLiteral(" ");
    // With its unit, as after every other route calculation.
    out.statusText = QStringLiteral("Route distance = ") + FormatTenths(out.routeLengthNm) + QStringLiteral("nm.");
    // For example, 20 nm in 4 h of sailing gives 5 kt; zero time gives 0.
    out.effectiveSpeedKn = out.totalTimeH > 0 ? out.routeLengthNm / out.totalTimeH : 0.0f;
    return out;
}

RouteCalculationOutput RunProgramDiveRoute(RouteState& route, TidalModelState& model, const ConfigRecord& config,
                                           const Moment& departure, bool appendHistory)
{
    GeoTiffChartDeclares::CalculationLists& lists = route.Lists;
    // Same swap as a course over ground: the engine fills the route's track, and lists.CogPoints
    // gets back its own contents afterwards.
    lists.CogPoints.swap(route.CogPoints);
    RouteCalculationOutput out =
        CalculateDiveRoute(Streams::ProgramStreamField(model, config), route.Route, departure,
                           Streams::PassageSettingsFromConfig(config), lists);
    lists.CogPoints.swap(route.CogPoints);
    // The straight legs have no construction vectors to draw.
    for (RouteLeg& leg : route.Route)
        leg.TrackCount = 0;
    if (route.Route.size() >= 2) {
        // The second-to-last point is where the last leg starts.
        const RouteLeg& last = route.Route[route.Route.size() - 2];
        route.CurrentLeg.Start = last.Start;
        route.CurrentLeg.LastGood = last.LastGood;
        route.CurrentLeg.Speed = last.Speed;
    }
    route.CurrentLeg.DestinationReached = true;
    route.RouteResults = out.results;
    if (appendHistory)
        route.CalcHistory << out.history;
    route.ShownDiveRoute = true;
    // Clearing the kept entry means a later RerunCourseOverGround does nothing.
    route.LastCourseOverGround.reset();
    route.SetResultsShown(true);
    route.SetShownCalculation(ShownCalculation::Route);
    route.SetStatusText(out.statusText);
    route.Announce();
    return out;
}

}  // namespace Passage
