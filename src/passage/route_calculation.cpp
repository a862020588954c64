/*
 * Times a route leg by leg through the tidal streams and turns the passage into results text,
 * leg-list items, history lines and per-leg stored values. CalculateRoute does the work on any
 * stream field. RunOnProgram feeds it the loaded area, the config and the reference-port block,
 * then records the outcome on the RouteState. The public runners add history or restore results
 * around it, and a re-run reuses the leeway saved by the last calculation. ApplyArrivalWinds
 * depends on the PassageTime values a calculation has stored.
 */
#include "passage/route_calculation.h"

#include "core/config.h"
#include "core/dates.h"
#include "core/magnetic_variation.h"
#include "core/navigation.h"
#include "core/number_patterns.h"
#include "core/position_text.h"
#include "passage/course_over_ground.h"
#include "passage/dive_route.h"
#include "streams/program_streams.h"
#include "streams/selected_time.h"
#include "tides/ref_port_tides.h"

#include <algorithm>
#include <cmath>

namespace Passage {

namespace {

using CMQuorvel1::FormatBearing;
using CMQuorvel1::FormatTenths;
using CMQuorvel1::LatitudeToText;
using CMQuorvel1::LongitudeToText;

const QString kBanner = QStringLiteral("RESULTS ARE FROM DERIVED DATA AND AS SUCH ARE ONLY APPROXIMATE");
const QString kWarning =
    QStringLiteral("* WARNING * Unable to achieve destination waypoint, examine results before use * WARNING * ");

QString PositionText(const LatLonPoint& p)
{
    return LatitudeToText(p.Lat) + QStringLiteral(" , ") + LongitudeToText(p.Lon);
}

// Straight ranges between consecutive points' Start, read after the legs ran. A point moved to the
// last good COG point therefore counts at its new place. An empty or one-point route gives 0.
float RouteLengthOf(const QVector<RouteLeg>& route)
{
    double total = 0;
    for (qsizetype i = 0; i + 1 < route.size(); ++i)
        total += CMQuorvel1::RangeBearing(route[i].Start, route[i + 1].Start).rangeNm;
    return static_cast<float>(total);
}

// The note under the header: always names the variation that turned the
// true courses into the magnetic ones shown, a zero one too; names the
// leeway only when some leg was steered with it.
QString Note(const RouteCalculationInput& in, bool leewayUsed)
{
    const QString variation = CMQuorvel1::VariationText(in.variationDeg);
    // The checkbox alone is not enough: leewayUsed is set only when some leg had side 1 or 2.
    if (!in.leewayChecked || !leewayUsed)
        return QStringLiteral("(Variation of ") + variation + QStringLiteral(" applied to all legs)");
    return QStringLiteral("(Leeway of ") + PlainNumber(in.leewayDeg) + QStringLiteral("° and a variation of ") +
           variation + QStringLiteral(" applied to all legs)");
}

}  // namespace

RouteCalculationOutput CalculateRoute(Streams::StreamField& field, QVector<RouteLeg>& route,
                                      const RouteCalculationInput& input,
                                      GeoTiffChartDeclares::PassageSettings settings,
                                      GeoTiffChartDeclares::CalculationLists& lists,
                                      const std::function<void(int percent)>& progress)
{
    RouteCalculationOutput out;
    // `settings` is taken by value, so the cap stays local to this calculation.
    settings.maxSteps = std::min(settings.maxSteps, kMaxLegSteps);
    const QString dateText = DateText(input.departure.dayOfYear(), input.departure.year());
    const QString departText = CMQuorvel1::HoursToHHMM(input.departure.timeH());
    out.results = {kBanner, QStringLiteral("   "), QStringLiteral("Route calculation for ") + dateText,
                   QString(), QString(), QString(), QString()};
    out.legListText = QStringLiteral("Route calculation for ") + dateText;
    lists.ClearDisplayed();

    // Each leg departs at the previous leg's arrival (see the end of the loop).
    Moment start = input.departure;
    double total = 0;
    bool leewayUsed = false;
    const int n = static_cast<int>(route.size());
    for (int i = 0; i + 1 < n; ++i) {
        // The value is always below 100 because i + 1 < n. For example, n = 3 gives 32 and then
        // 65; n = 2 gives 49.
        if (progress)
            progress(std::max(0, (i + 1) * 100 / n - 1));
        RouteLeg& leg = route[i];
        const RouteLeg& next = route[i + 1];
        const GeoTiffChartDeclares::LegRequest req =
            GeoTiffChartDeclares::LegRequestFor(leg, next.Start, start);
        const auto rb = CMQuorvel1::RangeBearing(req.start, req.end);
        const QString fromText =
            PositionText(req.start.ToLatLonPoint()) + QStringLiteral("   ") + leg.StartName.trimmed();
        const QString toText = PositionText(req.end.ToLatLonPoint()) + QStringLiteral("   ") + next.StartName.trimmed();

        GeoTiffChartDeclares::PassageResult r;
        bool calculated = true;
        if (rb.rangeNm == 0.0f) {
            // Start and destination coincide: reached at once.
            r.noDistance = true;
            r.destinationReached = true;
            r.speedMadeGoodKn = leg.Speed;
        } else if (!(leg.Speed > 0.0f)) {
            calculated = false;
        } else {
            // A refusal from the engine counts as not calculated, just like a missing speed.
            r = GeoTiffChartDeclares::CalculateRouteWithStreams(field, req, settings, lists);
            calculated = !r.refused;
        }
        bool reached = calculated && r.destinationReached;
        // A pass cut at the step limit ended where it was stopped, not where
        // the leg would have ended.
        if (r.stepLimitReached && r.stepCount >= GeoTiffChartDeclares::PassStepLimit(settings, r.stepHours))
            reached = false;
        const float legTime = calculated ? r.legTimeH : 0.0f;
        leg.PassageTime = legTime;
        leg.DestinationReached = reached;
        if (!reached) {
            // Legs are numbered from 1 in the message. An uncalculated leg reports its full range.
            out.unreached.push_back({i + 1, calculated ? r.minDistanceNm : rb.rangeNm});
            out.results[1] = kWarning;
            // The last COG point of the passage so far becomes this leg's LastGood and the next
            // point's Start. The next iteration's request and RouteLengthOf then start from where
            // this leg stopped. With one point or none, the route is left as it was.
            if (calculated && lists.CogPoints.size() > 1) {
                const CogPoint& last = lists.CogPoints.last();
                leg.LastGood = last.Pos;
                route[i + 1].Start = last.Pos;
            }
        }
        // Only a leg marked port (1) or starboard (2) brings leeway into the note. CourseToSteer
        // applies the leeway only for those sides.
        const bool sided = input.leewayChecked && (leg.LeewaySide == 1 || leg.LeewaySide == 2);
        leewayUsed = leewayUsed || sided;
        leg.CourseToSteer =
            CourseToSteer(r.courseToSteerDeg, input.variationDeg, leg.LeewaySide, input.leewayChecked, input.leewayDeg);
        // The leg keeps kMaxLegSteps moves of its construction line: a pass
        // followed longer keeps every n-th point and its last.
        const int steps =
            calculated && !r.noDistance ? std::max(0, std::min<int>(r.stepCount, lists.LegCogTrack.size() - 1)) : 0;
        // stride is steps / kMaxLegSteps rounded up, and m is steps / stride rounded up, so m
        // never exceeds kMaxLegSteps. For example, 25 steps with a cap of 10 give stride 3 and m
        // 9. The stored points are 0, 3, …, 24, and then 25, because 27 is clamped to the last
        // step. An empty track gives steps 0, and value() then yields a default point.
        const int stride = std::max(1, (steps + kMaxLegSteps - 1) / kMaxLegSteps);
        const int m = (steps + stride - 1) / stride;
        for (int k = 0; k <= m; ++k)
            leg.ConstructionTrack[k] = lists.LegCogTrack.value(std::min(k * stride, steps));
        // Holds the number of moves, so the track has m + 1 points.
        leg.TrackCount = static_cast<int16_t>(m);

        // This arrival becomes `start` for the next leg.
        const CMQuorvel1::TimeAfterHours arrival = CMQuorvel1::AddHoursToTime(start, legTime);
        const QString steer = QStringLiteral("Steer ") + FormatBearing(leg.CourseToSteer) + QStringLiteral("°M\t") +
                              QStringLiteral(" Time taken=") + CMQuorvel1::HoursToHrsMin(legTime) +
                              QStringLiteral(" at ") + PlainNumber(leg.Speed) + QStringLiteral(" kt.");
        const QString starting = QStringLiteral("Starting at ") + CMQuorvel1::HoursToHHMM(start.timeH()) +
                                 QStringLiteral(" arriving at ") + CMQuorvel1::HoursToHHMM(arrival.end.timeH());
        const QString range = QStringLiteral("Range and bearing between waypoints : ") + FormatTenths(rb.rangeNm) +
                              QStringLiteral("nm @ ") + FormatBearing(rb.bearingTrueDeg) + QStringLiteral("°T ");
        const QString sog = QStringLiteral("Speed Over Ground = ") + FormatTenths(r.speedMadeGoodKn) +
                            QStringLiteral("kt. Water Track Distance ") + FormatTenths(r.distanceRunNm) +
                            QStringLiteral("nm.");
        // Each leg adds seven result lines and seven leg-list items, in a different order.
        out.results << QString() << steer << QStringLiteral("From \t") + fromText << QStringLiteral("To \t") + toText
                    << starting << range << sog;
        out.legListItems << QStringLiteral("From ") + fromText << QStringLiteral("To ") + toText << steer << starting
                         << range << sog << QStringLiteral("  ");
        total += legTime;
        start = arrival.end;
    }

    out.totalTimeH = static_cast<float>(total);
    out.routeLengthNm = RouteLengthOf(route);
    // With a total time of 0 (for example, every leg uncalculated) the speed is 0, not a division
    // by zero. For example, 12 nm in 2.5 h gives 4.8 kt.
    out.effectiveSpeedKn = out.totalTimeH > 0 ? out.routeLengthNm / out.totalTimeH : 0.0f;
    const QString passageText = CMQuorvel1::HoursToHrsMin(out.totalTimeH);
    out.results[3] = QStringLiteral("Depart ") + departText + QStringLiteral(", Passage time = ") + passageText;
    out.results[4] = QStringLiteral("Route distance = ") + FormatTenths(out.routeLengthNm) + QStringLiteral("nm.");
    out.results[5] =
        QStringLiteral("Effective Speed Over Ground = ") + FormatTenths(out.effectiveSpeedKn) + QStringLiteral("kt.");
    out.results[6] = Note(input, leewayUsed);
    // The leg list opens with the three summary lines and a blank.
    out.legListItems = QStringList{out.results[3], out.results[4], out.results[5], QStringLiteral(" ")} +
                       out.legListItems;
    out.history = out.results.mid(2, 5);
    out.results << QStringLiteral(" ") << QStringLiteral("Reference Port predictions for the areas Tidal Diamonds ")
                << QStringLiteral(" ") << RefPortBlock(input.refPorts);
    out.statusText = QStringLiteral("Route distance = ") + FormatTenths(out.routeLengthNm) +
                     QStringLiteral("nm.  Time Taken = ") + passageText + QStringLiteral(",  SOG  = ") +
                     FormatTenths(out.effectiveSpeedKn) + QStringLiteral("kt.");
    return out;
}

void ApplyArrivalWinds(QVector<RouteLeg>& route, const Moment& departure, const ArrivalWindLookup& lookup,
                       std::array<LegWind, kLegWindCount>* legWinds)
{
    if (!lookup)
        return;
    // Point i is reached at the departure plus the stored times of legs 0 to i−1. For example,
    // times of 1.5 h and 2.0 h give +0, +1.5 and +3.5 h.
    double elapsedH = 0;
    for (qsizetype i = 0; i < route.size(); ++i) {
        if (i > 0)
            elapsedH += route[i - 1].PassageTime;
        const CMQuorvel1::TimeAfterHours t = CMQuorvel1::AddHoursToTime(departure, static_cast<float>(elapsedH));
        const auto wind = lookup(route[i].Start, t.end);
        if (!wind)
            continue;
        route[i].WindSpeed = wind->first;
        route[i].WindDirection = wind->second;
        // Only as many entries as legWinds holds are written.
        if (legWinds && i < static_cast<qsizetype>(legWinds->size())) {
            (*legWinds)[i].WindSpeed = wind->first;
            (*legWinds)[i].WindDirection = wind->second;
        }
    }
}

QVector<PortTurningPoints> ProgramRefPorts(TidalModelState& model, const ConfigRecord& config, const Moment& t)
{
    QVector<PortTurningPoints> out;
    // The tides are those of the day of `t`. Its time of day goes to CalculateRefPortTides.
    const CMQuorvel1::RefPortSet& set = Streams::ProgramTides(model, config).Day(t.dayOfYear(), t.year());
    const QVector<GeoTiffChartDeclares::RefPortTide> tides =
        GeoTiffChartDeclares::CalculateRefPortTides(set, true, t.timeH());
    for (qsizetype p = 0; p < tides.size(); ++p) {
        PortTurningPoints port;
        port.portName = tides[p].PortName;
        for (const CMQuorvel1::TurningPointText& text : tides[p].TurningPointTexts)
            port.lines << text.TimeText + QLatin1Char('\t') + text.HeightText;
        out << port;
    }
    return out;
}

namespace {

RouteCalculationOutput RunOnProgram(RouteState& route, TidalModelState& model, const ConfigRecord& config,
                                    const Moment& departure, bool leewayChecked, float leewayDeg,
                                    const std::function<void(int percent)>& progress)
{
    RouteCalculationInput in;
    in.departure = departure;
    in.variationDeg = config.Variation;
    in.leewayChecked = leewayChecked;
    in.leewayDeg = leewayDeg;
    in.refPorts = ProgramRefPorts(model, config, departure);
    // The engine's displayed list is the chart's course over ground.
    GeoTiffChartDeclares::CalculationLists& lists = route.Lists;
    // The swap lets the calculation clear and fill the route's displayed COG points through
    // `lists`. The second swap returns each list to its owner, so route.CogPoints ends up holding
    // the new passage.
    lists.CogPoints.swap(route.CogPoints);
    RouteCalculationOutput out = CalculateRoute(Streams::ProgramStreamField(model, config), route.Route, in,
                                                Streams::PassageSettingsFromConfig(config), lists, progress);
    lists.CogPoints.swap(route.CogPoints);
    route.RouteResults = out.results;
    route.ShownDiveRoute = false;
    route.LastCourseOverGround.reset();
    route.SetResultsShown(true);
    route.SetShownCalculation(ShownCalculation::Route);
    route.SetStatusText(out.statusText);
    // Kept so that RerunShownPassage and RecalculateShownRoute repeat the same leeway.
    route.LastCalculationLeeway = {leewayChecked, leewayDeg};
    return out;
}

}  // namespace

RouteCalculationOutput RunProgramRouteCalculation(RouteState& route, TidalModelState& model,
                                                  const ConfigRecord& config, const Moment& departure,
                                                  bool leewayChecked, float leewayDeg,
                                                  const std::function<void(int percent)>& progress)
{
    RouteCalculationOutput out = RunOnProgram(route, model, config, departure, leewayChecked, leewayDeg, progress);
    // Only this entry point appends to CalcHistory; re-runs leave it alone.
    route.CalcHistory << out.history;
    return out;
}

std::optional<RouteCalculationOutput> RerunShownPassage(SelectedTimeState& time, RouteState& route,
                                                        TidalModelState& model, const ConfigRecord& config,
                                                        const std::function<void(int percent)>& progress)
{
    // The selection is saved before any branch, so it moves even when nothing is re-run.
    time.SavedSelDayOfYear = time.SelDayOfYear;
    time.SavedSelYear = time.SelYear;
    time.SavedSelTime = time.SelTime;
    route.SetCogIndex(0);
    // A dive trip is also a Route with two or more points. This test must come before the plain
    // route branch, or the dive trip would be timed as an ordinary route.
    if (route.Shown().kind == ShownCalculation::Route && route.Route.size() >= 2 && route.ShownDiveRoute) {
        // A dive trip is timed again as one, its dives kept.
        if (DiveRouteRefusal(route.Route, config.CalcInterval))
            return std::nullopt;
        return RunProgramDiveRoute(route, model, config, time.Selected(), false);
    }
    if (route.Shown().kind == ShownCalculation::Route && route.Route.size() >= 2) {
        // A route the calculation would refuse (a leg at 0.5 kn or less) is
        // not run again: there is no passage of it to follow.
        for (const SpeedQuestion& q : CheckLegSpeeds(route.Route))
            if (q.refused)
                return std::nullopt;
        const RouteState::LeewayUsed last = route.LastCalculationLeeway;
        RouteCalculationOutput out =
            RunOnProgram(route, model, config, time.Selected(), last.checked, last.deg, progress);
        route.Announce();
        return out;
    }
    // Returns nothing: a course over ground has no route output, and listeners learn of it through
    // the signal.
    if (route.Shown().kind == ShownCalculation::CourseOverGround) {
        RerunCourseOverGround(route, model, config, time.Selected());
        emit route.courseOverGroundRerunWanted();
    }
    return std::nullopt;
}

std::optional<RouteCalculationOutput> RecalculateShownRoute(RouteState& route, TidalModelState& model,
                                                            const ConfigRecord& config, const CogPoint& departure)
{
    if (route.Route.size() < 2)
        return std::nullopt;
    for (const SpeedQuestion& q : CheckLegSpeeds(route.Route))
        if (q.refused)
            return std::nullopt;
    // RunOnProgram overwrites RouteResults. The earlier calculation's text is saved here and
    // restored after the run.
    const QStringList results = route.RouteResults;
    const RouteState::LeewayUsed last = route.LastCalculationLeeway;
    RouteCalculationOutput out =
        RunOnProgram(route, model, config, Moment::FromDayOfYear(departure.Year, departure.Day, departure.Time),
                     last.checked, last.deg, {});
    route.RouteResults = results;
    return out;
}

}  // namespace Passage
