/*
 * Finds the best departure hour for a route by timing the whole route through the tidal streams
 * once per whole hour of a chosen slot, building the results text, the history lines and the
 * passage time of each departure. The program-level search is three calls that must run in order.
 * PrepareProgramDepartureSearch copies what it needs from the route and the model.
 * RunDepartureSearch owns that copy and runs SearchDepartures on it. ApplyProgramDepartureSearch
 * moves the outcome back into the RouteState and works out again a passage that was on the chart,
 * and RunProgramDepartureSearch chains the three.
 */
#include "passage/optimum_departure.h"

#include "core/dates.h"
#include "core/navigation.h"
#include "core/number_patterns.h"
#include "core/position_text.h"
#include "passage/route_calculation.h"
#include "streams/program_streams.h"

#include <algorithm>

namespace Passage {

namespace {
// Separator line of 41 '=' characters between the blocks of the results text.
const QString kRule = QString(41, QLatin1Char('='));
}

// Any number other than 1 to 4 (0, 5, negative) gives the full day. Slot 1 runs 00:00 to 07:00, so
// DepartureSlot::Departures gives 7 - 0 + 1 = 8 departures, and the full day gives 24.
DepartureSlot SlotOf(int slot)
{
    switch (slot) {
    case 1:
        return {0.0f, 7.0f, QStringLiteral("Midnight to 07:00hrs")};
    case 2:
        return {6.0f, 13.0f, QStringLiteral("06:00hrs to 13:00hrs")};
    case 3:
        return {12.0f, 19.0f, QStringLiteral("12:00hrs to 19:00 hrs")};
    case 4:
        return {18.0f, 23.0f, QStringLiteral("18:00hrs to 23:00 hrs")};
    default:
        return {0.0f, 23.0f, QStringLiteral("Full 24 hours")};
    }
}

// The tests overlap and each later match overrides the one before, so the bands are: up to 7 gives
// 1, above 7 to 14 gives 2, above 14 to 19 gives 3, above 19 gives 4. For example, 7.5 is 2 and
// 14.5 is 3; a NaN matches no test and keeps 1.
int DefaultSlot(float t)
{
    int slot = 1;
    if (t < 8)
        slot = 1;
    if (t > 7 && t < 15)
        slot = 2;
    if (t > 14 && t < 20)
        slot = 3;
    if (t > 19)
        slot = 4;
    return slot;
}

OptimumOutput SearchDepartures(Streams::StreamField& field, QVector<RouteLeg>& route, const OptimumInput& input,
                               GeoTiffChartDeclares::PassageSettings settings,
                               GeoTiffChartDeclares::CalculationLists& lists,
                               const std::function<void(int percent)>& progress, std::stop_token stop)
{
    using CMQuorvel1::FormatFixed;
    OptimumOutput out;
    // The step limit is capped at kMaxLegSteps whatever the configuration asks.
    settings.maxSteps = std::min(settings.maxSteps, kMaxLegSteps);
    const DepartureSlot slot = SlotOf(input.slot);
    out.startHour = slot.firstH;
    const QString dateText = DateText(input.day, input.year);
    out.results = {QStringLiteral("RESULTS ARE FROM DERIVED DATA AND AS SUCH ARE ONLY APPROXIMATE"),
                   QStringLiteral("   "), QStringLiteral("Optimum Departure for ") + dateText, QStringLiteral(" "),
                   QStringLiteral("Depart\tArrive\tTime Taken\tEffective Speed\tGround Distance\tWater Distance")};
    out.history << QStringLiteral("Optimum Departure for ") + dateText;
    lists.ClearDisplayed();
    QList<LatLonPoint> points;
    for (const RouteLeg& p : route)
        points << p.Start.ToLatLonPoint();
    // The route length covers the Start of every point, the last included, and is the distance the
    // effective speed is worked on.
    out.routeLengthNm = CMQuorvel1::RouteDistance(points);

    const int departures = slot.Departures();
    for (int k = 0; k < departures; ++k) {
        // A stop returns what has been gathered, without the trailing 0 in times and with the
        // legs' TrackCount untouched; RunDepartureSearch then gives nothing.
        if (stop.stop_requested())
            return out;
        const float t = slot.firstH + static_cast<float>(k);
        if (progress)
            progress(departures > 1 ? k * 100 / (departures - 1) : 100);
        Moment start = Moment::FromDayOfYear(input.year, input.day, t);
        double total = 0, ground = 0, water = 0;
        QString arrivalText;
        // Each leg departs at the previous leg's arrival, so the legs chain through the changing
        // streams; a route of fewer than two points runs no leg and leaves arrivalText empty.
        for (qsizetype i = 0; i + 1 < route.size(); ++i) {
            const GeoTiffChartDeclares::LegRequest req =
                GeoTiffChartDeclares::LegRequestFor(route[i], route[i + 1].Start, start);
            float h = 0, g = 0;
            // A leg of zero or negative speed, or one the engine refuses, counts as taking no time
            // and no distance, so the next leg departs at the same moment.
            if (req.speedKn > 0.0f) {
                const auto r = GeoTiffChartDeclares::CalculateRouteWithStreams(field, req, settings, lists);
                if (!r.refused) {
                    h = r.legTimeH;
                    g = r.distanceRunNm;
                }
            }
            // Only the times are kept: the points and their streams go together.
            lists.ClearDisplayed();
            ground += g;
            // Water distance is hours through the water times the leg's speed: 2.5 h at 6 kn adds
            // 15 nm.
            water += static_cast<double>(h) * route[i].Speed;
            const CMQuorvel1::TimeAfterHours a = CMQuorvel1::AddHoursToTime(start, h);
            arrivalText = CMQuorvel1::HoursToHHMM(a.end.timeH());
            total += h;
            start = a.end;
        }
        out.times << static_cast<float>(total);
        // Straight route length over total hours: 12.4 nm in 3.1 h gives 4.00 kt; a total of no
        // time gives 0 instead of dividing by zero.
        const float effective = total > 0 ? static_cast<float>(out.routeLengthNm / total) : 0.0f;
        const QString line = CMQuorvel1::HoursToHHMM(t) + QLatin1Char('\t') + arrivalText + QLatin1Char('\t') +
                             CMQuorvel1::HoursToHrsMin(static_cast<float>(total)) + QLatin1Char('\t') +
                             FormatFixed(effective, 2) + QStringLiteral("kt.\t\t") +
                             FormatFixed(static_cast<float>(ground), 2) + QStringLiteral("nm.\t\t") +
                             FormatFixed(static_cast<float>(water), 1) + QStringLiteral("nm.");
        out.results << QStringLiteral(" ") << line;
        out.history << line;
    }
    // OptimumGraph takes the size minus one as its departure count, so this trailing 0 is needed.
    out.times << 0.0f;
    out.history << QStringLiteral(" ");
    for (RouteLeg& leg : route)
        leg.TrackCount = 0;

    out.results << QStringLiteral(" ") << kRule << QStringLiteral(" ");
    out.results << QStringLiteral("Route Details - Distance = ") + CMQuorvel1::FormatTenths(out.routeLengthNm) +
                       QStringLiteral("nm.")
                << QStringLiteral(" ");
    const QStringList legLines = LegListLines(route, nullptr, false);
    out.results << legLines;
    out.results << QStringLiteral(" ") << kRule << QString()
                << QStringLiteral("Reference Port predictions for the areas Tidal Diamonds ") << QStringLiteral(" ");
    out.results << RefPortBlock(input.refPorts);
    return out;
}

DepartureSearchJob PrepareProgramDepartureSearch(const RouteState& route, TidalModelState& model,
                                                 const ConfigRecord& config, const Moment& selected, int slot)
{
    DepartureSearchJob job;
    // Only a route passage with at least two course-over-ground points counts as shown; its first
    // point holds the departure it is worked out again from.
    job.routeShown = route.Shown().kind == ShownCalculation::Route && route.CogPoints.size() > 1;
    if (job.routeShown)
        job.departure = route.CogPoints.first();
    job.input.slot = slot;
    job.input.day = selected.dayOfYear();
    job.input.year = selected.year();
    job.input.refPorts =
        ProgramRefPorts(model, config, Moment::FromDayOfYear(job.input.year, job.input.day, selected.timeH()));
    job.route = route.Route;
    job.area = Streams::CopyProgramArea(model, config);
    job.settings = Streams::PassageSettingsFromConfig(config);
    job.lists = route.Lists;
    // The chart's course over ground goes into the copied lists, so the search empties it there
    // and not in the program.
    job.lists.CogPoints = route.CogPoints;
    return job;
}

std::optional<DepartureSearchResult> RunDepartureSearch(DepartureSearchJob job,
                                                        const std::function<void(int percent)>& progress,
                                                        std::stop_token stop)
{
    // job is taken by value, so its area, route and lists are moved rather than copied again; the
    // streams object owns the area for the length of the search.
    Streams::OwnAreaStreams streams(std::move(job.area));
    DepartureSearchResult r;
    r.route = std::move(job.route);
    r.lists = std::move(job.lists);
    r.out = SearchDepartures(streams.Field(), r.route, job.input, job.settings, r.lists, progress, stop);
    // Checked after the search returns, so a stop requested even after the last departure still
    // yields nothing.
    if (stop.stop_requested())
        return std::nullopt;
    return r;
}

OptimumOutput ApplyProgramDepartureSearch(RouteState& route, TidalModelState& model, const ConfigRecord& config,
                                          const DepartureSearchJob& job, DepartureSearchResult result)
{
    OptimumOutput out = std::move(result.out);
    // The search emptied the course over ground and the legs' tracks; the
    // route's lists keep the search's working lists, as when it ran on them.
    GeoTiffChartDeclares::CalculationLists& lists = route.Lists;
    // Only the lists the search works on are moved back, each one separately; the rest of
    // route.Lists is kept.
    route.CogPoints = std::move(result.lists.CogPoints);
    lists.StreamSteps = std::move(result.lists.StreamSteps);
    lists.WorkCogPoints = std::move(result.lists.WorkCogPoints);
    lists.WorkStreamSteps = std::move(result.lists.WorkStreamSteps);
    lists.LegCogTrack = std::move(result.lists.LegCogTrack);
    // The search zeroed the tracks of its copy only, so the program's own legs are zeroed here.
    for (RouteLeg& leg : route.Route)
        leg.TrackCount = 0;
    route.RouteResults = out.results;
    route.CalcHistory << out.history;
    // The shown calculation is reset and the departures stored before any passage is worked out
    // again.
    route.SetShownCalculation(ShownCalculation::None);
    route.SetDepartures({out.startHour, out.times});
    route.SetResultsShown(false);
    if (job.routeShown) {
        out.shownPassage = RecalculateShownRoute(route, model, config, job.departure);
        // A passage that cannot be worked out again is shown no more.
        if (!out.shownPassage)
            route.SetStatusText(QString());
    }
    return out;
}

OptimumOutput RunProgramDepartureSearch(RouteState& route, TidalModelState& model, const ConfigRecord& config,
                                        const Moment& selected, int slot,
                                        const std::function<void(int percent)>& progress)
{
    const DepartureSearchJob job = PrepareProgramDepartureSearch(route, model, config, selected, slot);
    // Called without a stop token: a default std::stop_token never reports a stop, so
    // RunDepartureSearch always returns a value here.
    std::optional<DepartureSearchResult> r = RunDepartureSearch(job, progress);
    return ApplyProgramDepartureSearch(route, model, config, job, std::move(*r));
}

}  // namespace Passage
