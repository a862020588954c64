#include "tides/tide_curve.h"

#include "core/navigation.h"
#include "tides/tide_calendar.h"

#include <algorithm>
#include <cmath>

namespace TideHtPrediction {

namespace {
constexpr double kDegToRad = CMQuorvel1::kRadiansPerDegree;
}

SeasonalValues SeasonalFor(const TidePorts::PortRecord& port, int year, int dayOfYear)
{
    const int m = TideCalendar::DateOfDayOfYear(year, dayOfYear).month;
    return {port.MonthHM2[m - 1], port.Z0 + port.MonthDZ0[m - 1]};
}

void PredictSteps(const TidePorts::PortRecord& port, const TideAstronomy::DayArguments& args,
                  SeasonalValues seasonal, int firstStep, int lastStep, float* heights,
                  StepComponents* components)
{
    const double g[4] = {port.M2g, port.S2g, port.K1g, port.O1g};
    const double H[4] = {seasonal.m2AmplitudeM, port.S2Hm, port.K1Hm, port.O1Hm};
    const double t0 = (firstStep - 1) / 6.0;
    // Each constituent turns at a constant speed, so its phasor (cos, sin)
    // is carried from step to step by one fixed rotation instead of a sine
    // and cosine per step; it starts exact at the first step of the call.
    double re[4], im[4], turnRe[4], turnIm[4], amp0[4], ampStep[4];
    for (int c = 0; c < 4; ++c) {
        const double theta = (g[c] + args.phaseDeg[c] - t0 * args.speedDegH[c]) * kDegToRad;
        re[c] = std::cos(theta);
        im[c] = std::sin(theta);
        const double turn = -args.speedDegH[c] / 6.0 * kDegToRad;
        turnRe[c] = std::cos(turn);
        turnIm[c] = std::sin(turn);
        amp0[c] = (args.factor[c] + t0 * args.factorRateH[c]) * H[c];
        ampStep[c] = args.factorRateH[c] / 6.0 * H[c];
    }
    const double c4 = std::cos(port.f4 * kDegToRad), s4 = std::sin(port.f4 * kDegToRad);
    const double c6 = std::cos(port.f6 * kDegToRad), s6 = std::sin(port.f6 * kDegToRad);
    const double F4 = port.F4, F6 = port.F6, z0 = seasonal.meanLevelM;
    for (int n = firstStep, i = 0; n <= lastStep; ++n, ++i) {
        double a[4];
        for (int c = 0; c < 4; ++c)
            a[c] = amp0[c] + i * ampStep[c];
        const double m2 = a[0] * re[0], s2 = a[1] * re[1];
        const double k1 = a[2] * re[2], o1 = a[3] * re[3];
        // Combined semidiurnal tide R e^{i alpha} = X + iY; the shallow-water
        // terms R^2 cos(2 alpha + f4) and R^3 cos(3 alpha + f6) follow from
        // its square and cube.
        const double X = m2 + s2;
        const double Y = a[0] * im[0] + a[1] * im[1];
        const double x2 = X * X - Y * Y, y2 = 2 * X * Y;
        const double x3 = x2 * X - y2 * Y, y3 = x2 * Y + y2 * X;
        const double q = F4 * (x2 * c4 - y2 * s4);
        const double s = F6 * (x3 * c6 - y3 * s6);
        heights[i] = float(o1 + k1 + X + z0 + q + s);
        if (components)
            components[i] = {float(m2), float(s2), float(k1), float(o1), float(q), float(s)};
        for (int c = 0; c < 4; ++c) {
            const double r = re[c] * turnRe[c] - im[c] * turnIm[c];
            im[c] = re[c] * turnIm[c] + im[c] * turnRe[c];
            re[c] = r;
        }
    }
}

void PredictDayPoints(const TidePorts::PortRecord& port, int year, int firstDayOfYear, bool summerTime, int count,
                      float* heights, StepComponents* components, float* meanLevels)
{
    constexpr int kDay = 144;
    // The blend runs on UT days, so that a moment has one height whatever
    // time the curve is shown in; summer time starts at 23:00 UT of the day
    // before. Day d's own series has its day at steps 145.., the next day's
    // series, starting a day later, has the same moments at steps 1.. . Each
    // call starts at the first step of its day, whichever point is wanted
    // first, so that every caller gets the same values to the last bit.
    int day = summerTime ? firstDayOfYear - 1 : firstDayOfYear;
    int from = summerTime ? kDay - (kFirstStepStandard - kFirstStepSummer) : 0;  // first point wanted in `day`
    CMQuorvel1::AstroArguments at = CMQuorvel1::AstronomicalArguments(year, day);
    TideAstronomy::DayArguments ownArgs =
        TideAstronomy::MakeDayArguments(CMQuorvel1::AstronomicalArguments(year, day - 1), at);
    SeasonalValues ownSeason = SeasonalFor(port, year, day);
    float a[kDay], b[kDay];
    StepComponents ca[kDay], cb[kDay];
    for (int done = 0; done < count; ++day, from = 0) {
        const int to = std::min(kDay, from + count - done);  // points from..to-1 of the day
        PredictSteps(port, ownArgs, ownSeason, kFirstStepStandard, kFirstStepStandard + to - 1, a,
                     components ? ca : nullptr);
        if (to == 1) {  // 00:00 alone: the next day's series has no weight there
            heights[done] = a[0];
            if (components)
                components[done] = ca[0];
            if (meanLevels)
                meanLevels[done] = ownSeason.meanLevelM;
            break;
        }
        // The next day's series, kept as the own series of the next day.
        const CMQuorvel1::AstroArguments after = CMQuorvel1::AstronomicalArguments(year, day + 1);
        const TideAstronomy::DayArguments nextArgs = TideAstronomy::MakeDayArguments(at, after);
        const SeasonalValues nextSeason = SeasonalFor(port, year, day + 1);
        PredictSteps(port, nextArgs, nextSeason, 1, to, b, components ? cb : nullptr);
        for (int k = from; k < to; ++k, ++done) {
            const double w = k / double(kDay);
            const auto mix = [w](float x, float y) { return float((1.0 - w) * x + w * y); };
            heights[done] = mix(a[k], b[k]);
            if (components) {
                const StepComponents &x = ca[k], &y = cb[k];
                components[done] = {mix(x.m2, y.m2), mix(x.s2, y.s2), mix(x.k1, y.k1),
                                    mix(x.o1, y.o1), mix(x.f4, y.f4), mix(x.f6, y.f6)};
            }
            if (meanLevels)
                meanLevels[done] = mix(ownSeason.meanLevelM, nextSeason.meanLevelM);
        }
        at = after;
        ownArgs = nextArgs;
        ownSeason = nextSeason;
    }
}

TideDayCurve PredictTideCurve(const TidePorts::PortRecord& port, int year, int dayOfYear, bool summerTime)
{
    TideDayCurve out;
    const int first = summerTime ? kFirstStepSummer : kFirstStepStandard;
    const int count = kLastStep - first + 1;
    out.tide.resize(count);
    for (QVector<CurvePoint>* t : {&out.m2, &out.s2, &out.k1, &out.o1, &out.f4, &out.f6, &out.z0})
        t->resize(count);
    float heights[kStepCount], levels[kStepCount];
    StepComponents comps[kStepCount];
    PredictDayPoints(port, year, dayOfYear, summerTime, count, heights, comps, levels);
    for (int j = 0; j < count; ++j) {
        const float t = float(j / 6.0);
        const StepComponents& c = comps[j];
        out.tide[j] = {t, heights[j]};
        out.m2[j] = {t, c.m2};
        out.s2[j] = {t, c.s2};
        out.k1[j] = {t, c.k1};
        out.o1[j] = {t, c.o1};
        out.f4[j] = {t, c.f4};
        out.f6[j] = {t, c.f6};
        out.z0[j] = {t, levels[j]};
    }
    out.meanLevelM = SeasonalFor(port, year, dayOfYear).meanLevelM;
    out.curvePointCount = 147;
    return out;
}

std::optional<TideDayCurve> PredictTideCurveFromFile(const QString& portFilePath, int portNumber, int year,
                                                     int dayOfYear, bool summerTime)
{
    const std::optional<TidePorts::PortRecord> port = TidePorts::ReadPortRecord(portFilePath, portNumber);
    if (!port)
        return std::nullopt;
    return PredictTideCurve(*port, year, dayOfYear, summerTime);
}

QVector<TurningPoint> FindTurningPoints(const QVector<CurvePoint>& curve, int fromIndex, int toIndex,
                                        int lastIndex)
{
    QVector<TurningPoint> out;
    lastIndex = std::min<int>(lastIndex, int(curve.size()) - 1);
    const auto h = [&](int k) { return curve[k].valueM; };
    for (int i = std::max(fromIndex, 1); i <= toIndex && i < lastIndex; ++i) {
        if (h(i - 1) == h(i))
            continue;  // inside a run that started before: not this window's
        int j = i;
        while (j < lastIndex && h(j + 1) == h(i))
            ++j;
        if (j == lastIndex)
            break;  // still flat at the last point read: undecided
        const bool high = h(i - 1) < h(i) && h(j + 1) < h(i);
        const bool low = h(i - 1) > h(i) && h(j + 1) > h(i);
        if (high || low)
            out.push_back({i, j, high, {float(curve[i].timeH + (j - i) / 12.0), h(i)}});
        i = j;
    }
    return out;
}

HighLowWaters FindHighLowWaters(const TideDayCurve& curve)
{
    HighLowWaters out;
    // From 00:10 (00:00 has no point before it) to 24:00; the points past
    // 24:00 may close a flat run that starts by then.
    for (const TurningPoint& p : FindTurningPoints(curve.tide, 1, 144, int(curve.tide.size()) - 1)) {
        if (out.table.size() == 15)
            break;
        out.table.push_back(p.middle);
    }
    const auto h = [&](int k) { return curve.tide.value(k).valueM; };
    float mx = -9999.0f, mn = 9999.0f;
    for (int i = 0; i <= 144; ++i) {
        mx = std::max(mx, h(i));
        mn = std::min(mn, h(i));
    }
    out.dayRangeM = mx - mn;
    return out;
}

QVector<float> PredictHeightSeries(const TidePorts::PortRecord& port, int year, int firstDayOfYear, int days)
{
    QVector<float> out(qsizetype(std::max(days, 0)) * 144);
    if (!out.isEmpty())
        PredictDayPoints(port, year, firstDayOfYear, false, int(out.size()), out.data());
    return out;
}

}  // namespace TideHtPrediction
