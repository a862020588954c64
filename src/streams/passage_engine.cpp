#include "streams/passage_engine.h"
#include "core/moment.h"

#include "core/angles.h"
#include "core/navigation.h"
#include "core/record_limits.h"
#include "platform/messages.h"
#include "streams/stream_report.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace GeoTiffChartDeclares {
namespace {

using CMQuorvel1::EastNorth;
using CMQuorvel1::Position;
using CMQuorvel1::Range;

StreamStep MakeStep(const Streams::StreamAtPosition& s, float timeH)
{
    StreamStep step;
    step.Rate = s.rateKn;
    step.Direction = s.setTrueDeg;
    step.Time = timeH;
    step.DiamondLabel = s.diamondLabel;
    return step;
}

CogPoint MakeCog(const Position& p, const Moment& t)
{
    // The list holds 32-bit points.
    CogPoint c;
    c.Pos = CMQuorvel1::RoundedTo32(p);
    c.Time = t.timeH();
    c.Day = static_cast<int16_t>(t.dayOfYear());
    c.Year = static_cast<int16_t>(t.year());
    return c;
}

// The stream's velocity, knots east and north.
EastNorth StreamVector(const Streams::StreamAtPosition& s)
{
    return CMQuorvel1::CourseToComponents(s.setTrueDeg, s.rateKn);
}

// The same diamond and the same hour of its table: within these the stream
// only changes its rate, and smoothly.
bool SameStream(const Streams::StreamAtPosition& a, const Streams::StreamAtPosition& b)
{
    return a.diamondIndex == b.diamondIndex && a.hourFromHW == b.hourFromHW;
}

// The closest approach to `to` on the move from a to b, in the plane of
// mid-latitude sailing: the fraction of the move where it lies, and the
// distance (nautical miles), signed positive when `to` lies to the left of
// the move.
struct Approach {
    double fraction = 0;
    double signedNm = 0;
};
Approach ClosestOnMove(const Position& a, const Position& b, const Position& to)
{
    const double c = std::cos((a.lat + to.lat) / 2.0 * CMQuorvel1::kPi / 180.0) * 60.0;
    const double x0 = (a.lon - to.lon) * c, y0 = (a.lat - to.lat) * 60.0;
    const double x1 = (b.lon - to.lon) * c, y1 = (b.lat - to.lat) * 60.0;
    const double dx = x1 - x0, dy = y1 - y0;
    const double len2 = dx * dx + dy * dy;
    const double u = len2 > 0.0 ? std::clamp(-(x0 * dx + y0 * dy) / len2, 0.0, 1.0) : 0.0;
    const double cx = x0 + u * dx, cy = y0 + u * dy;
    const double d = std::hypot(cx, cy);
    // The cross product of the move with the way from the track to `to`.
    return {u, dx * -cy - dy * -cx >= 0.0 ? d : -d};
}

// The passes have settled when two headings agree to this, or when a pass
// comes this close to the end.
constexpr double kHeadingSettledDeg = 0.005;
constexpr double kMissSettledNm = 0.0005;
constexpr int kMaxPasses = 8;
constexpr double kMaxSecantDeg = 45.0;
// A step is cut into this many pieces at most where the stream changes.
constexpr int kMaxPieces = 4;

// A step the clock can take: finite, at least a minute and at most a day.
bool StepUsable(float stepHours)
{
    return std::isfinite(stepHours) && stepHours * 60.0f >= RecordLimits::kMinCalcIntervalMin * 0.999f &&
           stepHours * 60.0f <= RecordLimits::kMaxCalcIntervalMin;
}

// The start as entry 0 of the displayed track: its only entry when it held
// none, else in place of the entry 0 it had.
void SetDisplayedStart(CalculationLists& lists, const CogPoint& start)
{
    if (lists.CogPoints.isEmpty())
        lists.CogPoints = {start};
    else
        lists.CogPoints.first() = start;
}

bool RefuseSpeed(float speedKn)
{
    if (speedKn > 0.0f && std::isfinite(speedKn))
        return false;
    Platform::MsgBox(QStringLiteral("Enter a value for Vessel Speed"));
    return true;
}

}  // namespace

int PassStepLimit(const PassageSettings& settings, float stepHours)
{
    if (!(stepHours > 0.0f))
        return settings.maxSteps;
    const double cycleSteps = std::ceil(kTidalCycleH / static_cast<double>(stepHours) - 1e-6);
    return static_cast<int>(std::max<double>(settings.maxSteps, std::min(cycleSteps, 1e7)));
}

PassOutcome CalculatePassage(StreamField& field, const LegRequest& leg, float stepHours,
                             float headingTrueDeg, const PassageSettings& settings, CalculationLists& lists)
{
    PassOutcome out;
    const Moment departure = leg.departure;
    // Positions are kept in double precision while a pass runs: a short step
    // moves a few ten-thousandths of a degree, which single precision would
    // round by a systematic fraction of a percent at every step. The leg's
    // ends are taken at 32 bits, as the points they come from are stored.
    const Position start = CMQuorvel1::RoundedTo32(leg.start);
    const Position end = CMQuorvel1::RoundedTo32(leg.end);
    const double dt = stepHours;
    const auto streamAt = [&](const Position& p, double elapsedH) {
        const Moment t = Moments::AddHours(departure, elapsedH);
        return field.At(p, t);
    };

    Streams::StreamAtPosition s0 = streamAt(start, 0.0);
    EastNorth v0 = StreamVector(s0);
    lists.WorkCogPoints = {MakeCog(start, departure)};
    lists.WorkStreamSteps = {MakeStep(s0, departure.timeH())};
    lists.LegCogTrack = {start.ToLatLonPoint()};

    const float legNm = Range(start, end);
    const EastNorth boat = CMQuorvel1::CourseToComponents(headingTrueDeg, leg.speedKn);

    // Per point k (0 = the start): the position, the start carried by the
    // streams alone, the distance run over the ground and the distance to
    // the end.
    std::vector<Position> track{start};
    std::vector<Position> carried{start};
    std::vector<double> run{0.0};
    std::vector<float> toEnd{Range(start, end)};
    // A pass is given a tidal cycle at least (and the still-water time of
    // twice the leg on a leg longer than that) before it ends away from the
    // end: a stream that sweeps the boat back turns within the cycle.
    const int stepLimit = PassStepLimit(settings, stepHours);
    const double followH = std::max<double>(kTidalCycleH, 2.0 * legNm / leg.speedKn);
    const double circleNm = settings.errorCircleNm;
    float fromStart = 0.0f;
    bool closing = false;  // the last move ended nearer the end than any point of it before
    int k = 0;
    for (;;) {
        const double elapsedH = k * dt + 1e-9;
        if ((fromStart >= 2.0f * legNm && elapsedH >= kTidalCycleH) || elapsedH >= followH)
            break;
        if (k >= stepLimit) {
            out.stepLimitReached = true;
            break;
        }
        const Position& p = track.back();
        const double t0 = k * dt;
        const Streams::StreamAtPosition met = s0;  // the stream met at the step's start
        // Trapezoidal rule: the mean of the streams at the step's start and
        // at its predicted end, each at its own time. The field is piecewise:
        // it changes from one diamond to the next and from one hour of the
        // diamond's table to the next. Where it does so within the step, the
        // step is cut where the change lies (found to an eighth of what is
        // left of it) and each piece takes its own stream.
        EastNorth drift;  // the mean stream over the step
        Position at = p;
        double done = 0.0;  // fraction of the step integrated
        Streams::StreamAtPosition s1;
        EastNorth v1;
        for (int piece = 1;; ++piece) {
            const double rest = 1.0 - done;
            const Position predicted = CMQuorvel1::OffsetPosition(at, (boat + v0) * rest * dt);
            s1 = streamAt(predicted, t0 + dt);
            v1 = StreamVector(s1);
            if (SameStream(s0, s1) || piece == kMaxPieces) {
                drift += (v0 + v1) / 2.0 * rest;
                break;
            }
            double lo = done, hi = 1.0;
            Streams::StreamAtPosition sLo = s0, sHi = s1;
            for (int i = 0; i < 3; ++i) {
                const double mid = (lo + hi) / 2.0;
                const double w = (mid - done) / rest;
                const Position there{at.lat + w * (predicted.lat - at.lat), at.lon + w * (predicted.lon - at.lon)};
                const Streams::StreamAtPosition sm = streamAt(there, t0 + mid * dt);
                if (SameStream(sm, s0)) {
                    lo = mid;
                    sLo = sm;
                } else {
                    hi = mid;
                    sHi = sm;
                }
            }
            const double cut = (lo + hi) / 2.0;
            const EastNorth mean = (v0 + StreamVector(sLo)) / 2.0;
            drift += mean * (cut - done);
            at = CMQuorvel1::OffsetPosition(at, (boat + mean) * (cut - done) * dt);
            done = cut;
            s0 = sHi;
            v0 = StreamVector(sHi);
        }
        const Position next = CMQuorvel1::OffsetPosition(p, (boat + drift) * dt);
        const Approach arrival = ClosestOnMove(p, next, end);
        carried.push_back(CMQuorvel1::OffsetPosition(carried.back(), drift * dt));
        lists.WorkStreamSteps << MakeStep(met, Moments::AddHours(departure, t0).timeH());
        ++k;
        lists.WorkCogPoints << MakeCog(next, Moments::AddHours(departure, k * dt));
        lists.LegCogTrack << carried.back().ToLatLonPoint();
        run.push_back(run.back() + Range(p, next));
        toEnd.push_back(Range(next, end));
        fromStart = Range(start, next);
        track.push_back(next);
        // The stream at the predicted end of the step serves as the stream at
        // its start for the next one: the two positions lie a fraction of the
        // stream's change apart, and a diamond met in between shows as a
        // change within the next step.
        s0 = s1;
        v0 = v1;
        if (!std::isfinite(next.lat) || !std::isfinite(next.lon)) {
            // A position that is no number can never come back: stop the pass
            // rather than run to the step limit.
            Streams::Report(QStringLiteral("passage/nan"),
                            QStringLiteral("The passage calculation met a position that is not a number"));
            break;
        }
        // Arrived: the track has closed on the end and passed its closest
        // approach within the error circle. A start within the circle that
        // the stream carries away from the end is no arrival.
        const bool passedClosest = arrival.fraction < 1.0 && (arrival.fraction > 0.0 || closing);
        if (passedClosest && std::fabs(arrival.signedNm) <= circleNm)
            break;
        closing = arrival.fraction >= 1.0;
    }

    // The closest point of the track (the earliest of equally close ones),
    // then the closest approach on the moves either side of it: the time,
    // the distance run and the carried start are taken there.
    const int n = static_cast<int>(track.size()) - 1;
    int m = 0;
    for (int i = 1; i <= n; ++i)
        if (toEnd[i] < toEnd[m])
            m = i;
    int seg = m;
    double u = 0.0;
    double signedBest = toEnd[m];
    double best = std::numeric_limits<double>::infinity();
    for (int i : {m - 1, m}) {
        if (i < 0 || i + 1 > n)
            continue;
        const Approach a = ClosestOnMove(track[i], track[i + 1], end);
        if (std::fabs(a.signedNm) < best) {
            best = std::fabs(a.signedNm);
            signedBest = a.signedNm;
            seg = i;
            u = a.fraction;
        }
    }
    best = std::fabs(signedBest);
    const auto along = [&](const std::vector<Position>& line) {
        if (seg + 1 > n)
            return line[seg];
        return Position{line[seg].lat + u * (line[seg + 1].lat - line[seg].lat),
                        line[seg].lon + u * (line[seg + 1].lon - line[seg].lon)};
    };
    const Position closest = along(track);
    const Position carriedThere = along(carried);
    out.minDistanceNm = static_cast<float>(best);
    out.signedMissNm = static_cast<float>(signedBest);
    out.distanceRunNm = static_cast<float>(seg + 1 > n ? run[seg] : run[seg] + u * (run[seg + 1] - run[seg]));
    out.stepCount = m;
    out.elapsedH = static_cast<float>((seg + u) * dt);
    // The vector triangle: from where the streams alone would have carried
    // the start by the time of the closest approach, the bearing to the end
    // is the heading that undoes the set and drift met.
    out.nextHeadingDeg = CMQuorvel1::RangeBearing(carriedThere, end).bearingTrueDeg;
    out.trackMadeGoodDeg = CMQuorvel1::RangeBearing(start, closest).bearingTrueDeg;
    lists.WorkCogPoints.resize(m + 1);
    return out;
}

PassageResult CalculateRouteWithStreams(StreamField& field, const LegRequest& leg,
                                        const PassageSettings& settings, CalculationLists& lists)
{
    PassageResult result;
    float dt = settings.calcIntervalMin / 60.0f;
    const CMQuorvel1::RangeAndBearing rb = CMQuorvel1::RangeBearing(leg.start, leg.end);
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
    // At least ten steps on every leg, so that a short leg meets the
    // streams along it rather than the one at its start.
    dt = std::min(dt, rb.rangeNm / leg.speedKn / 10.0f);
    result.stepHours = dt;

    // Each pass steers one heading from the start at the departure time. The
    // first passes follow the vector triangle. Once two passes have gone by
    // the end on either side, its heading lies between theirs, and regula
    // falsi (the Illinois variant) closes in on it: where the streams change
    // along the way, the triangle alone can swing from side to side without
    // settling. The result is that of the pass that came closest, with the
    // heading it steered. Headings are taken as offsets from the rhumb line.
    const double rhumb = rb.bearingTrueDeg;
    const auto steer = [&](double offset) {
        return CalculatePassage(field, leg, dt, static_cast<float>(rhumb + offset), settings, lists);
    };
    double x = 0.0;
    double lo = 0.0, fLo = 0.0, hi = 0.0, fHi = 0.0;  // the end right (fLo < 0) and left (fHi > 0) of the track
    bool haveLo = false, haveHi = false;
    int lastSide = 0;
    double prevX = 0.0, prevF = 0.0;
    PassOutcome pass;
    double passX = 0.0;
    PassOutcome best;
    double bestX = 0.0;
    for (int i = 0; i < kMaxPasses; ++i) {
        pass = steer(x);
        passX = x;
        if (i == 0 || std::fabs(pass.signedMissNm) < std::fabs(best.signedMissNm)) {
            best = pass;
            bestX = x;
        }
        const double f = pass.signedMissNm;
        if (std::fabs(f) < kMissSettledNm)
            break;
        const int side = f > 0.0 ? 1 : -1;
        if (side > 0) {
            hi = x;
            fHi = f;
            haveHi = true;
            if (lastSide > 0)
                fLo /= 2.0;
        } else {
            lo = x;
            fLo = f;
            haveLo = true;
            if (lastSide < 0)
                fHi /= 2.0;
        }
        lastSide = side;
        double next;
        if (haveLo && haveHi) {
            if (std::fabs(hi - lo) < kHeadingSettledDeg)
                break;
            next = (lo * fHi - hi * fLo) / (fHi - fLo);
        } else {
            next = Angles::Wrap180(pass.nextHeadingDeg - rhumb);
            // Where the streams rule the track the triangle turns too
            // little, one side of the end: the secant through the last two
            // passes goes on where they point, if it turns the way the miss
            // asks.
            if (i > 0 && f != prevF) {
                const double secant = x - f * (x - prevX) / (f - prevF);
                if ((side > 0 ? secant < x : secant > x) && std::fabs(secant - x) <= kMaxSecantDeg)
                    next = secant;
            }
        }
        prevX = x;
        prevF = f;
        if (std::fabs(next - x) < kHeadingSettledDeg)
            break;
        x = next;
    }
    if (std::fabs(best.signedMissNm) > settings.errorCircleNm) {
        // The passes settled on a heading that misses. Where the stream
        // turns during the leg, the heading that arrives may lie far from
        // the rhumb line (swept back first, carried on later): every
        // heading round the compass is tried, and the best of them is
        // closed in on between it and a neighbour on the other side of the
        // end.
        constexpr int kScanHeadings = 180;
        std::vector<double> scanX(kScanHeadings), scanF(kScanHeadings);
        int bestJ = 0;
        for (int j = 0; j < kScanHeadings; ++j) {
            scanX[j] = -180.0 + 360.0 * (j + 1) / kScanHeadings;
            pass = steer(scanX[j]);
            passX = scanX[j];
            scanF[j] = pass.signedMissNm;
            if (std::fabs(scanF[j]) < std::fabs(scanF[bestJ]))
                bestJ = j;
            if (std::fabs(pass.signedMissNm) < std::fabs(best.signedMissNm)) {
                best = pass;
                bestX = scanX[j];
            }
        }
        // The neighbour on the other side of the end, the nearer of two.
        int other = -1;
        for (int step : {-1, 1}) {
            const int j = (bestJ + step + kScanHeadings) % kScanHeadings;
            if ((scanF[j] > 0.0) != (scanF[bestJ] > 0.0) &&
                (other < 0 || std::fabs(scanF[j]) < std::fabs(scanF[other])))
                other = j;
        }
        if (other >= 0 && std::fabs(best.signedMissNm) >= kMissSettledNm) {
            // Regula falsi (Illinois) between the two, the offsets taken
            // on one side of the seam at +-180 degrees.
            double a = scanX[bestJ], fa = scanF[bestJ];
            double b = scanX[other], fb = scanF[other];
            b = a + Angles::Wrap180(b - a);
            int side = 0;
            for (int i = 0; i < kMaxPasses && std::fabs(b - a) >= kHeadingSettledDeg; ++i) {
                const double xr = (a * fb - b * fa) / (fb - fa);
                pass = steer(xr);
                passX = xr;
                const double fr = pass.signedMissNm;
                if (std::fabs(fr) < std::fabs(best.signedMissNm)) {
                    best = pass;
                    bestX = xr;
                }
                if (std::fabs(fr) < kMissSettledNm)
                    break;
                if ((fr > 0.0) == (fa > 0.0)) {
                    a = xr;
                    fa = fr;
                    if (side < 0)
                        fb /= 2.0;
                    side = -1;
                } else {
                    b = xr;
                    fb = fr;
                    if (side > 0)
                        fa /= 2.0;
                    side = 1;
                }
            }
        }
    }
    if (passX != bestX)
        pass = steer(bestX);
    const double heading = rhumb + bestX;

    // The displayed track begins at the start of the calculation's first leg
    // (a start with no point after it is the start of this leg).
    if (lists.CogPoints.size() <= 1) {
        lists.CogPoints = {lists.WorkCogPoints.value(0)};
        lists.StreamSteps = {lists.WorkStreamSteps.value(0)};
    }
    lists.StreamSteps.resize(lists.CogPoints.size());
    const int m = pass.stepCount;
    for (int i = 1; i <= m; ++i) {
        lists.CogPoints << lists.WorkCogPoints.value(i);
        lists.StreamSteps << lists.WorkStreamSteps.value(i);
    }
    result.stepCount = m;
    result.legTimeH = pass.elapsedH;
    result.speedMadeGoodKn = result.legTimeH > 0.0f ? rb.rangeNm / result.legTimeH : 0.0f;
    result.courseToSteerDeg = static_cast<float>(Angles::Wrap360(heading));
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
    lists.WorkStreamSteps.clear();
    lists.WorkCogPoints.clear();
    out.stepHours = settings.calcIntervalMin / 60.0f;
    if (!StepUsable(out.stepHours))
        return out;

    Moment t = request.departure;
    Position p = CMQuorvel1::RoundedTo32(request.start);
    const float stepNm = out.stepHours * request.speedKn;
    const EastNorth boat = CMQuorvel1::CourseToComponents(request.headingTrueDeg, stepNm);

    SetDisplayedStart(lists, MakeCog(p, t));
    out.cogTrack << p.ToLatLonPoint();

    double steps = std::nearbyint(static_cast<double>(request.durationH) / out.stepHours);
    if (!std::isfinite(steps) || steps < 0)
        steps = 0;
    int n = static_cast<int>(std::min<double>(steps, settings.maxSteps));
    out.stepLimitReached = steps > settings.maxSteps;
    out.stepCount = n;

    for (int k = 0; k <= n; ++k) {
        const Streams::StreamAtPosition s = field.At(p, t);
        lists.WorkStreamSteps << MakeStep(s, t.timeH());
        const EastNorth drift = CMQuorvel1::CourseToComponents(s.setTrueDeg, s.rateKn * out.stepHours);
        const Position next = CMQuorvel1::OffsetPosition(p, boat + drift);
        lists.WorkCogPoints << MakeCog(p, t);
        out.distanceRunNm += Range(p, next);
        out.cogTrack << next.ToLatLonPoint();
        const float toRef = Range(next, request.ref);
        if (toRef < out.minDistanceNm) {
            out.minDistanceNm = toRef;
            out.trackCount = k;
        }
        p = next;
        t = Moments::AddHours(t, out.stepHours);
    }
    if (lists.StreamSteps.isEmpty())
        lists.StreamSteps << lists.WorkStreamSteps[0];
    for (int i = 1; i < lists.WorkStreamSteps.size(); ++i)
        lists.StreamSteps << lists.WorkStreamSteps[i];
    return out;
}

DiveLegResult CalculateDiveLegWithStreams(StreamField& field, const LegRequest& leg,
                                          const PassageSettings& settings, CalculationLists& lists)
{
    DiveLegResult out;
    out.stepHours = settings.calcIntervalMin / 60.0f;
    Moment t = leg.departure;
    // The straight track is stepped in the stored points' 32 bits, so that
    // its steps land where a dive trip's track always has. (Kept in a
    // LatLonPoint rather than rounding a Position in place: GCC 12's SLP
    // vectoriser folds a double-float-double round trip of a pair away.)
    LatLonPoint p = CMQuorvel1::RoundedTo32(leg.start).ToLatLonPoint();
    lists.WorkStreamSteps.clear();
    lists.WorkCogPoints = {MakeCog(p, t)};
    SetDisplayedStart(lists, MakeCog(p, t));
    if (RefuseSpeed(leg.speedKn) || !StepUsable(out.stepHours)) {
        out.refused = true;
        return out;
    }
    const CMQuorvel1::RangeAndBearing rb = CMQuorvel1::RangeBearing(p, leg.end);
    const float stepNm = leg.speedKn * out.stepHours;
    const EastNorth boat = CMQuorvel1::CourseToComponents(rb.bearingTrueDeg, stepNm);

    float remaining = rb.rangeNm;
    int k = 0;
    while (remaining > 0.0f) {
        if (k >= settings.maxSteps) {
            out.stepLimitReached = true;
            break;
        }
        const LatLonPoint next = CMQuorvel1::OffsetPosition(p, boat).ToLatLonPoint();
        const Streams::StreamAtPosition s = field.At(p, t);
        if (k > 0)
            lists.WorkCogPoints << MakeCog(p, t);  // the start is in already
        lists.WorkStreamSteps << MakeStep(s, t.timeH());
        p = next;
        t = Moments::AddHours(t, out.stepHours);
        remaining -= stepNm;
        ++k;
    }
    out.stepCount = k;
    // Every working point after the start has its stream appended, so that
    // StreamSteps stays parallel to the points the caller appends to CogPoints;
    // the start's comes first when the list holds none.
    if (lists.StreamSteps.isEmpty() && !lists.WorkStreamSteps.isEmpty())
        lists.StreamSteps << lists.WorkStreamSteps[0];
    for (int i = 1; i < lists.WorkStreamSteps.size(); ++i)
        lists.StreamSteps << lists.WorkStreamSteps[i];
    return out;
}

}  // namespace GeoTiffChartDeclares
