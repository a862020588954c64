#include "tides/tide_curve.h"

#include "core/navigation.h"
#include "tides/tide_calendar.h"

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

TideDayCurve PredictTideCurve(const TidePorts::PortRecord& port, int year, int dayOfYear, bool summerTime)
{
    TideDayCurve out;
    out.tide.resize(501);
    for (QVector<CurvePoint>* t : {&out.m2, &out.s2, &out.k1, &out.o1, &out.f4, &out.f6, &out.z0})
        t->resize(201);
    const SeasonalValues seasonal = SeasonalFor(port, year, dayOfYear);
    const TideAstronomy::DayArguments args = TideAstronomy::MakeDayArguments(year, dayOfYear - 1);
    const int first = summerTime ? kFirstStepSummer : kFirstStepStandard;
    const int count = kLastStep - first + 1;
    float heights[kStepCount];
    StepComponents comps[kStepCount];
    PredictSteps(port, args, seasonal, first, kLastStep, heights, comps);
    for (int j = 1; j <= count; ++j) {
        const float t = float((j - 1) / 6.0);
        const StepComponents& c = comps[j - 1];
        out.tide[j] = {t, heights[j - 1]};
        out.m2[j] = {t, c.m2};
        out.s2[j] = {t, c.s2};
        out.k1[j] = {t, c.k1};
        out.o1[j] = {t, c.o1};
        out.f4[j] = {t, c.f4};
        out.f6[j] = {t, c.f6};
        out.z0[j] = {t, seasonal.meanLevelM};
    }
    out.meanLevelM = seasonal.meanLevelM;
    out.filledCount = count;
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

HighLowWaters FindHighLowWaters(const TideDayCurve& curve)
{
    HighLowWaters out;
    const int pointCount = 146;
    const auto h = [&](int k) { return curve.tide.value(k).valueM; };
    for (int i = 1; i <= pointCount - 2; ++i) {
        const bool low = h(i) > h(i + 1) && h(i + 1) < h(i + 2);
        const bool high = h(i) < h(i + 1) && h(i + 1) > h(i + 2);
        if ((low || high) && out.count < 15)
            out.table[++out.count] = curve.tide.value(i + 1);
    }
    float mx = -9999.0f, mn = 9999.0f;
    for (int i = 1; i <= pointCount - 1; ++i) {
        mx = std::max(mx, h(i));
        mn = std::min(mn, h(i));
    }
    out.dayRangeM = mx - mn;
    return out;
}

QVector<float> PredictHeightSeries(const TidePorts::PortRecord& port, int year, int firstDayOfYear, int days)
{
    QVector<float> out(qsizetype(days) * 144);
    CMQuorvel1::AstroArguments a = CMQuorvel1::AstronomicalArguments(year, firstDayOfYear - 1);
    for (int d = 0; d < days; ++d) {
        const int day = firstDayOfYear + d;
        const CMQuorvel1::AstroArguments b = CMQuorvel1::AstronomicalArguments(year, day);
        PredictSteps(port, TideAstronomy::MakeDayArguments(a, b), SeasonalFor(port, year, day),
                     kFirstStepStandard, kFirstStepStandard + 143, out.data() + qsizetype(d) * 144);
        a = b;
    }
    return out;
}

}  // namespace TideHtPrediction
