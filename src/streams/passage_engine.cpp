#include "streams/passage_engine.h"

#include "core/navigation.h"
#include "core/record_limits.h"
#include "platform/messages.h"
#include "streams/stream_report.h"
#include "streams/position_offset.h"

#include <cmath>

namespace GeoTiffChartDeclares {
namespace {

using Streams::Geo::DayTime;

constexpr double kPi = CMQuorvel1::kPi;

StreamStep MakeStep(const Streams::StreamAtPosition& s, float timeH)
{
    StreamStep step;
    step.Rate = s.rateKn;
    step.Direction = s.setTrueDeg;
    step.Time = timeH;
    step.DiamondLabel = s.diamondLabel;
    return step;
}

CogPoint MakeCog(float lat, float lon, const DayTime& t)
{
    CogPoint c;
    c.Lat = lat;
    c.Lon = lon;
    c.Time = t.timeH;
    c.Day = static_cast<int16_t>(t.day);
    c.Year = static_cast<int16_t>(t.year);
    return c;
}

// A step the clock can take: finite, at least a minute and at most a day.
bool StepUsable(float stepHours)
{
    return std::isfinite(stepHours) && stepHours * 60.0f >= RecordLimits::kMinCalcIntervalMin * 0.999f &&
           stepHours * 60.0f <= RecordLimits::kMaxCalcIntervalMin;
}

bool RefuseSpeed(float speedKn)
{
    if (speedKn > 0.0f && std::isfinite(speedKn))
        return false;
    Platform::MsgBox(QStringLiteral("Enter a value for Vessel Speed"));
    return true;
}

}  // namespace

void CalculationLists::ClearDisplayed()
{
    CogPoints = QVector<CogPoint>(1);
    StreamSteps = QVector<StreamStep>(1);
}

PassOutcome CalculatePassage(StreamField& field, const LegRequest& leg, float stepHours,
                             float headingTrueDeg, const PassageSettings& settings, CalculationLists& lists)
{
    PassOutcome out;
    DayTime t{leg.departureTimeH, leg.departureDay, leg.departureYear};
    const CogPoint start = MakeCog(leg.startLat, leg.startLon, t);
    lists.WorkCogPoints.clear();
    lists.WorkCogPoints << start << start;
    lists.WorkStreamSteps = QVector<StreamStep>(1);
    lists.LegCogTrack.clear();
    lists.LegCogTrack << LatLonPoint{leg.startLat, leg.startLon};

    const Streams::Geo::RangeBearingResult rb =
        Streams::Geo::RangeBearing(leg.startLat, leg.startLon, leg.endLat, leg.endLon);
    const float stepNm = leg.speedKn * stepHours;
    const Components boat = BearingToComponents(headingTrueDeg, stepNm);

    QVector<float> run{0.0f};   // distance run over the ground after k steps
    QVector<float> toEnd;       // distance to the end before step k+1
    float lat = leg.startLat;
    float lon = leg.startLon;
    float fromStart = 0.0f;
    const float limit = 2.0f * rb.rangeNm;
    int k = 1;
    while (fromStart < limit) {
        if (k > settings.maxSteps) {
            out.stepLimitReached = true;
            break;
        }
        const Streams::StreamAtPosition s = field.At(lat, lon, t.timeH, t.day, t.year);
        lists.WorkStreamSteps << MakeStep(s, t.timeH);
        const Components drift = BearingToComponents(s.setTrueDeg, s.rateKn * stepHours);
        const LatLonPoint& prev = lists.LegCogTrack.back();
        const MovedPosition carried = MovePosition(prev.Lat, prev.Lon, drift.east, drift.north);
        lists.LegCogTrack << LatLonPoint{carried.lat, carried.lon};
        const MovedPosition next = MovePosition(lat, lon, boat.east + drift.east, boat.north + drift.north);
        if (k >= lists.WorkCogPoints.size())
            lists.WorkCogPoints.resize(k + 1);
        lists.WorkCogPoints[k] = MakeCog(next.lat, next.lon, t);
        toEnd << Streams::Geo::Range(lat, lon, leg.endLat, leg.endLon);
        run << run.back() + Streams::Geo::Range(lat, lon, next.lat, next.lon);
        fromStart = Streams::Geo::Range(leg.startLat, leg.startLon, next.lat, next.lon);
        lat = next.lat;
        lon = next.lon;
        t = Streams::Geo::AddHours(t, stepHours);
        ++k;
        if (!std::isfinite(lat) || !std::isfinite(lon)) {
            // A position that is no number can never come back: stop the pass
            // rather than run to the step limit.
            Streams::Report(QStringLiteral("passage/nan"),
                                 QStringLiteral("The passage calculation met a position that is not a number"));
            break;
        }
    }

    const int n = static_cast<int>(toEnd.size());
    int m = 0;
    float best = 9999.0f;
    for (int i = 0; i < n; ++i) {
        if (toEnd[i] < best) {
            best = toEnd[i];
            m = i;
        }
    }
    out.minDistanceNm = best;
    out.distanceRunNm = run.value(m);
    out.stepCount = m;

    const LatLonPoint carried = lists.LegCogTrack.value(m);
    out.nextHeadingDeg = Streams::Geo::RangeBearing(carried.Lat, carried.Lon, leg.endLat, leg.endLon).bearingTrueDeg;

    const CogPoint closest = lists.WorkCogPoints.value(m);
    out.trackMadeGoodDeg =
        Streams::Geo::RangeBearing(leg.startLat, leg.startLon, closest.Lat, closest.Lon).bearingTrueDeg;
    const double a = Streams::Geo::NormaliseBearing(std::fabs(rb.bearingTrueDeg - out.trackMadeGoodDeg)) * 2.0 * kPi / 360.0;
    const double x = std::fabs(Streams::Geo::Range(leg.endLat, leg.endLon, closest.Lat, closest.Lon) * std::sin(a));
    out.elapsedH = static_cast<float>(m * static_cast<double>(stepHours) + x / leg.speedKn);
    lists.WorkCogPoints.resize(m + 1);
    return out;
}

PassageResult CalculateRouteWithStreams(StreamField& field, const LegRequest& leg,
                                        const PassageSettings& settings, CalculationLists& lists)
{
    PassageResult result;
    float dt = settings.calcIntervalMin / 60.0f;
    const Streams::Geo::RangeBearingResult rb =
        Streams::Geo::RangeBearing(leg.startLat, leg.startLon, leg.endLat, leg.endLon);
    if (rb.rangeNm == 0.0f) {
        result.noDistance = true;
        result.speedMadeGoodKn = leg.speedKn;
        result.destinationReached = true;
        return result;
    }
    if (RefuseSpeed(leg.speedKn)) {
        result.refused = true;
        return result;
    }
    if (!StepUsable(dt)) {
        Platform::MsgBox(QStringLiteral("The calculation interval must be from 1 to 1440 minutes"));
        result.refused = true;
        return result;
    }
    if (rb.rangeNm / leg.speedKn < dt)
        dt /= 10.0f;
    result.stepHours = dt;

    float heading = rb.bearingTrueDeg;
    PassOutcome pass;
    for (int i = 0; i < 8; ++i) {
        pass = CalculatePassage(field, leg, dt, heading, settings, lists);
        heading = pass.nextHeadingDeg;
    }

    const int m = pass.stepCount;
    if (lists.CogPoints.isEmpty())
        lists.CogPoints.resize(1);
    if (lists.StreamSteps.isEmpty())
        lists.StreamSteps.resize(1);
    for (int i = 1; i <= m; ++i) {
        lists.CogPoints << lists.WorkCogPoints.value(i);
        lists.StreamSteps << lists.WorkStreamSteps.value(i);
    }
    result.stepCount = m;
    const CogPoint last = lists.WorkCogPoints.value(m);
    const float d = Streams::Geo::Range(leg.startLat, leg.startLon, last.Lat, last.Lon);
    result.legTimeH = pass.elapsedH + (rb.rangeNm - d) / leg.speedKn;
    result.speedMadeGoodKn = result.legTimeH > 0.0f ? rb.rangeNm / result.legTimeH : 0.0f;
    result.courseToSteerDeg = heading;
    result.distanceRunNm = pass.distanceRunNm;
    result.minDistanceNm = pass.minDistanceNm;
    result.stepLimitReached = pass.stepLimitReached;
    result.destinationReached = pass.minDistanceNm <= settings.errorCircleNm;
    return result;
}

CogResult CalculateCOGWithStreams(StreamField& field, const CogRequest& request, float minDistanceNm,
                                  const PassageSettings& settings, CalculationLists& lists)
{
    CogResult out;
    out.minDistanceNm = minDistanceNm;
    lists.WorkStreamSteps = QVector<StreamStep>(1);
    lists.WorkCogPoints = QVector<CogPoint>(1);
    out.stepHours = settings.calcIntervalMin / 60.0f;
    if (!StepUsable(out.stepHours))
        return out;

    DayTime t{request.departureTimeH, request.departureDay, request.departureYear};
    float lat = request.startLat;
    float lon = request.startLon;
    const float stepNm = out.stepHours * request.speedKn;
    const Components boat = BearingToComponents(request.headingTrueDeg, stepNm);

    if (lists.CogPoints.isEmpty())
        lists.CogPoints.resize(1);
    lists.CogPoints[0] = MakeCog(lat, lon, t);
    lists.WorkCogPoints[0] = MakeCog(lat, lon, t);
    out.cogTrack << LatLonPoint{lat, lon};

    double steps = std::nearbyint(static_cast<double>(request.durationH) / out.stepHours);
    if (!std::isfinite(steps) || steps < 0)
        steps = 0;
    int n = static_cast<int>(std::min<double>(steps, settings.maxSteps));
    out.stepLimitReached = steps > settings.maxSteps;
    out.stepCount = n;

    for (int k = 0; k <= n; ++k) {
        const Streams::StreamAtPosition s = field.At(lat, lon, t.timeH, t.day, t.year);
        if (k == 0)
            lists.WorkStreamSteps[0] = MakeStep(s, t.timeH);
        else
            lists.WorkStreamSteps << MakeStep(s, t.timeH);
        const Components drift = BearingToComponents(s.setTrueDeg, s.rateKn * out.stepHours);
        const MovedPosition next = MovePosition(lat, lon, boat.east + drift.east, boat.north + drift.north);
        if (k == 0)
            lists.WorkCogPoints[0] = MakeCog(lat, lon, t);
        else
            lists.WorkCogPoints << MakeCog(lat, lon, t);
        out.distanceRunNm += Streams::Geo::Range(lat, lon, next.lat, next.lon);
        out.cogTrack << LatLonPoint{next.lat, next.lon};
        const float toRef = Streams::Geo::Range(next.lat, next.lon, request.refLat, request.refLon);
        if (toRef < out.minDistanceNm) {
            out.minDistanceNm = toRef;
            out.trackCount = k;
        }
        lat = next.lat;
        lon = next.lon;
        t = Streams::Geo::AddHours(t, out.stepHours);
    }
    for (int i = 1; i < lists.WorkStreamSteps.size(); ++i)
        lists.StreamSteps << lists.WorkStreamSteps[i];
    return out;
}

DiveLegResult CalculateDiveLegWithStreams(StreamField& field, const LegRequest& leg,
                                          const PassageSettings& settings, CalculationLists& lists)
{
    DiveLegResult out;
    lists.WorkStreamSteps = QVector<StreamStep>(1);
    lists.WorkCogPoints = QVector<CogPoint>(1);
    out.stepHours = settings.calcIntervalMin / 60.0f;
    DayTime t{leg.departureTimeH, leg.departureDay, leg.departureYear};
    float lat = leg.startLat;
    float lon = leg.startLon;
    if (lists.CogPoints.isEmpty())
        lists.CogPoints.resize(1);
    lists.CogPoints[0] = MakeCog(lat, lon, t);
    lists.WorkCogPoints[0] = MakeCog(lat, lon, t);
    if (RefuseSpeed(leg.speedKn) || !StepUsable(out.stepHours)) {
        out.refused = true;
        return out;
    }
    const Streams::Geo::RangeBearingResult rb = Streams::Geo::RangeBearing(leg.startLat, leg.startLon, leg.endLat, leg.endLon);
    const float stepNm = leg.speedKn * out.stepHours;
    const Components boat = BearingToComponents(rb.bearingTrueDeg, stepNm);

    float remaining = rb.rangeNm;
    int k = 0;
    while (remaining > 0.0f) {
        if (k >= settings.maxSteps) {
            out.stepLimitReached = true;
            break;
        }
        const MovedPosition next = MovePosition(lat, lon, boat.east, boat.north);
        const Streams::StreamAtPosition s = field.At(lat, lon, t.timeH, t.day, t.year);
        if (k == 0) {
            lists.WorkCogPoints[0] = MakeCog(lat, lon, t);
            lists.WorkStreamSteps[0] = MakeStep(s, t.timeH);
        } else {
            lists.WorkCogPoints << MakeCog(lat, lon, t);
            lists.WorkStreamSteps << MakeStep(s, t.timeH);
        }
        lat = next.lat;
        lon = next.lon;
        t = Streams::Geo::AddHours(t, out.stepHours);
        remaining -= stepNm;
        ++k;
    }
    out.stepCount = k;
    // Every working point after the start has its stream appended, so that
    // StreamSteps stays parallel to the points the caller appends to CogPoints.
    for (int i = 1; i < lists.WorkStreamSteps.size(); ++i)
        lists.StreamSteps << lists.WorkStreamSteps[i];
    return out;
}

}  // namespace GeoTiffChartDeclares
