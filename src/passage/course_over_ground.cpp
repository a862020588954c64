/*
 * Checks the typed entries of a course over ground or a drift, runs the calculation through the
 * stream engine and writes its results. The parse functions refuse bad or over-long entries before
 * a run. CalculateCourseOverGround asks the engine for the track, then derives the track length,
 * speed over ground and water distance, and for a course the result lines. RunOnProgram swaps the
 * route's stored track into the engine's lists around that call, stops a drift at the coast and
 * records the result on the route. RunProgramCourseOverGround first sets the route's first leg
 * from a course entry. RerunCourseOverGround repeats the kept entry at a new time.
 */
#include "passage/course_over_ground.h"

#include "core/dates.h"
#include "core/navigation.h"
#include "core/number_patterns.h"
#include "core/position_text.h"
#include "passage/passage_texts.h"
#include "routes/route_editing.h"
#include "streams/program_streams.h"

#include <algorithm>
#include <cmath>

namespace Passage {

namespace {

using CMQuorvel1::FormatBearing;
using CMQuorvel1::FormatTenths;
using CMQuorvel1::LatitudeToText;
using CMQuorvel1::LongitudeToText;

// The calculation interval in minutes becomes the step length in hours.
float StepHours(float calcIntervalMin) { return calcIntervalMin / 60.0f; }

// Steps the engine takes for a duration: rounded to the nearest whole step
// as the engine rounds it.
double StepsFor(float durationH, float calcIntervalMin)
{
    const float h = StepHours(calcIntervalMin);
    // An interval of zero, a negative one or NaN gives 0 steps, so such a duration is never
    // refused as too long.
    if (!(h > 0))
        return 0;
    // 2.25 h at a 30-minute interval is 4.5 steps, which rounds to even and gives 4.
    return std::nearbyint(static_cast<double>(durationH) / h);
}

// A whole text read as one number; nothing for text that is not one.
std::optional<float> WholeNumber(const QString& text)
{
    bool ok = false;
    const float v = text.trimmed().toFloat(&ok);
    // Text with anything after the number, or an infinite value, is refused.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

EntryValue WithinSteps(float durationH, float calcIntervalMin)
{
    if (StepsFor(durationH, calcIntervalMin) > kMaxCourseSteps)
        return {std::nullopt, DurationTooLongMessage(calcIntervalMin)};
    return {durationH, {}};
}

QString PositionText(const LatLonPoint& p)
{
    return LatitudeToText(p.Lat) + QStringLiteral(" , ") + LongitudeToText(p.Lon);
}

}  // namespace

QString DurationTooLongMessage(float calcIntervalMin)
{
    // The longest duration allowed is kMaxCourseSteps steps at the current interval.
    const float most = kMaxCourseSteps * StepHours(calcIntervalMin);
    return QStringLiteral("Duration too long: at most ") + CMQuorvel1::DurationToHHMM(most) +
           QStringLiteral(" at this calculation interval");
}

EntryValue ParseCourseDuration(const QString& text, float calcIntervalMin)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {std::nullopt, QStringLiteral("Duration not set")};
    const qsizetype colon = t.indexOf(QLatin1Char(':'));
    // No colon, or a leading one as in ":30", is refused. "1:30" gives 1 + 30/60 = 1.5 h, while
    // "1:30:00" fails because "30:00" is not a number.
    if (colon <= 0)
        return {std::nullopt, QStringLiteral("Duration entry ambiguous")};
    const std::optional<float> hours = WholeNumber(t.left(colon));
    const std::optional<float> minutes = WholeNumber(t.mid(colon + 1));
    if (!hours || !minutes)
        return {std::nullopt, QStringLiteral("Duration entry ambiguous")};
    const float duration = *hours + *minutes / 60.0f;
    // This also catches NaN, since !(NaN > 0) holds.
    if (!(duration > 0))
        return {std::nullopt, QStringLiteral("Duration not set")};
    return WithinSteps(duration, calcIntervalMin);
}

EntryValue ParseDriftDuration(const QString& text, float calcIntervalMin)
{
    // Unlike a course, a drift accepts 0: the track is then the start alone.
    const std::optional<float> hours = CMQuorvel1::LeadingNumber(text.trimmed());
    if (!hours || !std::isfinite(*hours) || *hours < 0)
        return {std::nullopt, QStringLiteral("Duration not set")};
    return WithinSteps(*hours, calcIntervalMin);
}

EntryValue ParseHeading(const QString& text)
{
    const std::optional<float> deg = WholeNumber(text);
    // NaN never reaches this check; both 0 and 360 are accepted.
    if (!deg || *deg < 0 || *deg > 360)
        return {std::nullopt, QStringLiteral("Direction not set")};
    return {*deg, {}};
}

QString SteerLine(float headingDeg, float durationH, float speedKn)
{
    return QStringLiteral("Steer ") + FormatBearing(headingDeg) + QStringLiteral("°T Time taken=") +
           CMQuorvel1::HoursToHrsMin(durationH) + QStringLiteral(" at ") + PlainNumber(speedKn) +
           QStringLiteral(" kt.");
}

CourseOverGroundOutput CalculateCourseOverGround(Streams::StreamField& field, const CourseOverGroundEntry& entry,
                                                 const Moment& departure,
                                                 GeoTiffChartDeclares::PassageSettings settings,
                                                 GeoTiffChartDeclares::CalculationLists& lists)
{
    CourseOverGroundOutput out;
    // The clamp keeps the track within what a leg's stored points can hold.
    settings.maxSteps = std::min(settings.maxSteps, kMaxCourseSteps);
    lists.ClearDisplayed();

    GeoTiffChartDeclares::CogRequest req;
    req.start = entry.start;
    // A drift has no destination to watch the approach to.
    req.ref = entry.drift ? entry.start : entry.dest;
    req.speedKn = entry.speedKn;
    req.headingTrueDeg = entry.headingDeg;
    req.departure = departure;
    req.durationH = entry.durationH;
    const GeoTiffChartDeclares::CogResult r =
        GeoTiffChartDeclares::CalculateCOGWithStreams(field, req, 9999.0f, settings, lists);
    // The engine's working points become the displayed track; RunOnProgram then swaps them into
    // the route.
    lists.CogPoints = lists.WorkCogPoints;
    out.stepCount = r.stepCount;

    // The track made good from its start: every stretch counts.
    double length = 0;
    // Each stretch between consecutive points is added, so a track that doubles back counts its
    // whole way, not its start-to-end range.
    for (qsizetype i = 1; i < lists.CogPoints.size(); ++i)
        length += CMQuorvel1::RangeBearing(lists.CogPoints[i - 1].Pos, lists.CogPoints[i].Pos).rangeNm;
    out.trackLengthNm = static_cast<float>(length);
    // For example, 7.5 nm made good over 1.5 h gives 5 kt; a zero duration gives 0 instead of
    // dividing by zero.
    out.speedOverGroundKn = entry.durationH > 0 ? out.trackLengthNm / entry.durationH : 0.0f;
    // The water track is what the log reads: the boat's speed through the
    // water for the time sailed, whatever the stream adds over the ground.
    out.waterDistanceNm = entry.speedKn * entry.durationH;
    if (!lists.CogPoints.isEmpty()) {  // empty when the step could not be used
        out.end = lists.CogPoints.last().Pos;
    }
    // A drift returns here, so its results and leg-list lines stay empty.
    if (entry.drift)
        return out;

    // When no date is found, the title shows 0 for day and month.
    const std::optional<CMQuorvel1::DayOfYearDate> date =
        CMQuorvel1::DayOfYearToDate(departure.dayOfYear(), departure.year());
    const CMQuorvel1::TimeAfterHours end =
        CMQuorvel1::AddHoursToTime(departure, entry.durationH);
    const auto rb = CMQuorvel1::RangeBearing(entry.start, entry.dest);
    const QString from =
        QStringLiteral("From \t") + PositionText(entry.start.ToLatLonPoint()) + QStringLiteral("   ") +
        entry.startName.trimmed();
    const QString to =
        QStringLiteral("To \t") + PositionText(entry.dest.ToLatLonPoint()) + QStringLiteral("   ") +
        entry.endName.trimmed();
    const QString times = QStringLiteral("Starting at ") + CMQuorvel1::HoursToHHMM(departure.timeH()) +
                          QStringLiteral(" Completion Time ") + CMQuorvel1::HoursToHHMM(end.end.timeH());
    const QString range = QStringLiteral("Range and bearing between waypoints : ") + FormatTenths(rb.rangeNm) +
                          QStringLiteral("nm @ ") + FormatBearing(rb.bearingTrueDeg) + QStringLiteral("°T ");
    const QString speed = QStringLiteral("Speed Over Ground = ") + FormatTenths(out.speedOverGroundKn) +
                          QStringLiteral("kt. Water Track Distance ") + FormatTenths(out.waterDistanceNm) +
                          QStringLiteral("nm.");
    // The lines are: title, blank, from, to, times, range, speed.
    out.results << QStringLiteral("Course Over Ground Calculation for %1/%2/%3")
                       .arg(date ? date->dayOfMonth : 0)
                       .arg(date ? date->month : 0)
                       .arg(departure.year())
                << QString() << from << to << times << range << speed;
    // The leg list puts the steer line in place of the title and ends with a spacer line.
    out.legListItems << from << to << SteerLine(entry.headingDeg, entry.durationH, entry.speedKn) << times << range
                     << speed << QStringLiteral("  ");
    return out;
}

namespace {

CourseOverGroundOutput RunOnProgram(RouteState& route, TidalModelState& model, const ConfigRecord& config,
                                    const Moment& selected, const CourseOverGroundEntry& entry)
{
    GeoTiffChartDeclares::CalculationLists& lists = route.Lists;
    // The route's stored track is swapped in so the engine writes into it; the swap back at the
    // end hands the new track to route.CogPoints and returns lists.CogPoints to what it held
    // before.
    lists.CogPoints.swap(route.CogPoints);
    CourseOverGroundOutput out =
        CalculateCourseOverGround(Streams::ProgramStreamField(model, config), entry, selected,
                                  Streams::PassageSettingsFromConfig(config), lists);
    if (entry.drift) {
        // An object does not drift on across the land.
        out.ashore = StopDriftAtCoast(lists.CogPoints, lists.StreamSteps, config.StreamArea);
        if (out.ashore) {
            // The track is now points 0 to the landfall step.
            out.stepCount = static_cast<int>(out.ashore->step);
            out.end = out.ashore->at.Pos;
            out.results = QStringList{AshoreText(*out.ashore)};
        }
    }
    lists.CogPoints.swap(route.CogPoints);
    // The landfall is cleared when there is none, so a landfall from an earlier run does not stay
    // on the route.
    route.CogAshore = out.ashore ? std::optional<CogPoint>(out.ashore->at) : std::nullopt;
    // A drift leaves the route's results text as it was.
    if (!entry.drift)
        route.RouteResults = out.results;
    // The entry is kept so that RerunCourseOverGround can repeat it.
    route.LastCourseOverGround = entry;
    route.ShownDiveRoute = false;
    route.SetResultsShown(true);
    route.SetShownCalculation(ShownCalculation::CourseOverGround);
    return out;
}

}  // namespace

CourseOverGroundOutput RunProgramCourseOverGround(RouteState& route, TidalModelState& model,
                                                  const ConfigRecord& config, const Moment& selected,
                                                  ChartViewState& chartView, const CourseOverGroundEntry& entry)
{
    if (!entry.drift) {
        // The leg as typed becomes the route's first leg: the chart shows it
        // and the route's first leg is what the navigator set up.
        if (route.Route.size() < 2)
            route.Route.resize(2);
        RouteLeg& start = route.Route[0];
        // The point is rounded to the 32-bit precision the route keeps.
        start.Start = CMQuorvel1::RoundedTo32(entry.start);
        start.Speed = entry.speedKn;
        start.CogSpeed = entry.speedKn;
        start.StartSet = true;
        route.Route[1].Start = CMQuorvel1::RoundedTo32(entry.dest);
        route.Route[1].StartSet = true;
        RouteEditing::LinkLegs(route);
    }
    CourseOverGroundOutput out = RunOnProgram(route, model, config, selected, entry);
    // out.end is read after any landfall cut, so a drift that came ashore is marked at the coast.
    chartView.Mark = CMQuorvel1::RoundedTo32(entry.drift ? out.end : entry.dest);
    route.Announce();
    return out;
}

std::optional<CourseOverGroundOutput> RerunCourseOverGround(RouteState& route, TidalModelState& model,
                                                            const ConfigRecord& config, const Moment& selected)
{
    if (!route.LastCourseOverGround)
        return std::nullopt;
    // This is a copy, because RunOnProgram reassigns route.LastCourseOverGround while using the
    // entry.
    const CourseOverGroundEntry entry = *route.LastCourseOverGround;
    CourseOverGroundOutput out = RunOnProgram(route, model, config, selected, entry);
    // A rerun leaves the route's legs and the chart mark unchanged.
    route.Announce();
    return out;
}

}  // namespace Passage
