/*
 * Tests the day tide curve and its high and low waters. A four-constituent fixture port is checked
 * against a harmonic prediction from the reference process (RunNeaps), the shallow-water terms
 * against a step formula written out here, and further tests cover seasonal values, summer time,
 * turning-point rules and continuity at every midnight. A day curve holds 148 entries at 10-minute
 * steps from 00:00 to 24:30, or 154 in summer time. Entries past 24:00 belong to the next day, and
 * several tests use this to check that consecutive curves join. A missing reference tool is
 * reported through QUORVEL_REFERENCE_MISSING.
 */
#include "reference_process.h"
#include "support/reference_tools.h"
#include "tide_fixtures.h"
#include "tides/astronomy.h"
#include "tides/tide_calendar.h"
#include "tides/tide_curve.h"
#include "core/navigation.h"

#include <QDateTime>
#include <QTimeZone>
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <cmath>
#include <utility>
#include <vector>

using namespace TideHtPrediction;
using TidePorts::PortRecord;
using TideFixtures::ReferenceConstituents;

namespace {

// Midnight UT at the start of the day, in ISO form. dayOfYear may lie outside the year (0, or 367
// after a leap year) because DateOfDayOfYear rolls it over.
QString IsoStart(int year, int dayOfYear)
{
    const TideCalendar::Date d = TideCalendar::DateOfDayOfYear(year, dayOfYear);
    return QDateTime(QDate(d.year, d.month, d.day), QTime(0, 0), Qt::UTC).toString(Qt::ISODate);
}

struct Day {
    int year, dayOfYear;
};
// The days cover common and leap years, 29 February 2024 (day 60), the last day of a leap year
// (366) and years decades apart, so the once-a-day astronomical arguments are tried widely.
const Day kDays[] = {{1983, 1}, {1996, 75}, {2003, 200}, {2024, 60}, {2024, 366}, {2038, 150}, {2049, 300}};

}  // namespace

// Without shallow water and seasonal change the method is a harmonic sum of
// the four families: it must follow a full harmonic prediction of the same
// constituents to within what whole-degree phases and once-a-day composites
// allow.
TEST(TideCurve, FollowsNeapsForTheSameConstituents)
{
    const PortRecord port = TideFixtures::FourConstituentPort();
    double worst = 0;
    for (const Day& day : kDays) {
        SCOPED_TRACE(QStringLiteral("%1 day %2").arg(day.year).arg(day.dayOfYear).toStdString());
        // The reference is asked for 24.5 hours from midnight UT, which at 10-minute steps is 147
        // steps plus the first point, matching the curve's 148 entries.
        const auto answer = TideTestReference::RunNeaps(QJsonDocument(QJsonObject{
            {"command", "curve"}, {"constituents", ReferenceConstituents(port)},
            {"start", IsoStart(day.year, day.dayOfYear)}, {"hours", 24.5}}));
        if (answer.toolMissing)
            QUORVEL_REFERENCE_MISSING(answer.problem.toStdString(), "the npm packages of tests/reference (npm ci)");
        ASSERT_TRUE(answer.json) << answer.problem.toStdString();
        const QJsonArray ref = answer.json->array();
        ASSERT_EQ(ref.size(), 148);
        // Summer time is off, so entry j lies at j/6 hours UT, the same time base as the
        // reference's times.
        const TideDayCurve curve = PredictTideCurve(port, day.year, day.dayOfYear, false);
        ASSERT_EQ(curve.tide.size(), 148);  // 00:00 to 24:30, the first at 0
        for (int j = 0; j < 148; ++j) {
            const QJsonArray r = ref[j].toArray();
            ASSERT_NEAR(curve.tide[j].timeH, r[0].toDouble(), 1e-4);
            // The reference's heights leave out the port's Z0, so it is added before comparing.
            const double d = std::fabs(curve.tide[j].valueM - (r[1].toDouble() + port.Z0));
            worst = std::max(worst, d);
            EXPECT_LT(d, 0.04) << "entry " << j;
        }
    }
    std::printf("worst height difference %.4f m\n", worst);
}

TEST(TideCurve, HighAndLowWatersMatchNeapsExtremes)
{
    const PortRecord port = TideFixtures::FourConstituentPort();
    double worstTime = 0, worstHeight = 0;
    for (const Day& day : kDays) {
        SCOPED_TRACE(QStringLiteral("%1 day %2").arg(day.year).arg(day.dayOfYear).toStdString());
        // A little either side of the day so that extremes near midnight are found.
        const auto answer = TideTestReference::RunNeaps(QJsonDocument(QJsonObject{
            {"command", "extremes"}, {"constituents", ReferenceConstituents(port)},
            {"start", IsoStart(day.year, day.dayOfYear)}, {"hours", 24.5}}));
        if (answer.toolMissing)
            QUORVEL_REFERENCE_MISSING(answer.problem.toStdString(), "the npm packages of tests/reference (npm ci)");
        ASSERT_TRUE(answer.json) << answer.problem.toStdString();
        QVector<QPair<double, double>> ref;
        for (const QJsonValue& v : answer.json->array()) {
            const double t = v.toArray()[0].toDouble();
            if (t > 0.2 && t < 23.9)  // clear of the ends of the searched entries
                ref.push_back({t, v.toArray()[1].toDouble() + port.Z0});
        }
        const HighLowWaters hl = FindHighLowWaters(PredictTideCurve(port, day.year, day.dayOfYear, false));
        // The reference extremes near the ends were dropped, so the curve may find more than
        // remain. Each remaining reference extreme is paired with the found one nearest in time.
        ASSERT_GE(hl.count(), int(ref.size()));
        for (const auto& [t, h] : ref) {
            int best = 0;
            for (int k = 0; k < hl.count(); ++k)
                if (std::fabs(hl.table[k].timeH - t) < std::fabs(hl.table[best].timeH - t))
                    best = k;
            const double dt = std::fabs(hl.table[best].timeH - t);
            const double dh = std::fabs(hl.table[best].valueM - h);
            worstTime = std::max(worstTime, dt);
            worstHeight = std::max(worstHeight, dh);
            // The curve is sampled every 10 minutes, so one step (1/6 h) of timing error is
            // allowed.
            EXPECT_LE(dt, 1.0 / 6 + 1e-6) << "at " << t;
            EXPECT_LT(dh, 0.02) << "at " << t;
        }
    }
    std::printf("worst high/low water: %.1f min, %.4f m\n", worstTime * 60, worstHeight);
}

namespace {
// The step formula written out plainly, with a sine and cosine per step and
// the combined semidiurnal vector's angle from its components.
double PlainHeight(const PortRecord& p, const TideAstronomy::DayArguments& a, SeasonalValues sv, double t,
                   double* f4Out = nullptr)
{
    const double rad = 0.017453293;
    const double g[4] = {p.M2g, p.S2g, p.K1g, p.O1g};
    const double H[4] = {sv.m2AmplitudeM, p.S2Hm, p.K1Hm, p.O1Hm};
    double th[4], A[4];
    for (int c = 0; c < 4; ++c) {
        // Each constituent's angle is its phase g plus the day's argument, minus speed times
        // hours, so it decreases as t grows. Its amplitude is the node factor, which changes
        // linearly through the day at factorRateH, times the constituent's height.
        th[c] = (g[c] + a.phaseDeg[c] - t * a.speedDegH[c]) * rad;
        A[c] = (a.factor[c] + t * a.factorRateH[c]) * H[c];
    }
    // Y and X are the components of the combined M2 plus S2 vector. Only X, the cosine part,
    // enters the height; the vector's magnitude R and direction drive the shallow-water terms.
    const double Y = A[0] * std::sin(th[0]) + A[1] * std::sin(th[1]);
    const double X = A[0] * std::cos(th[0]) + A[1] * std::cos(th[1]);
    const CMQuorvel1::VectorPolar v = CMQuorvel1::ComponentsToPolar({Y, X});
    const double R = v.magnitude;
    // The quarter-diurnal term is F4 R² cos(2θ + f4) and the sixth-diurnal term is F6 R³ cos(3θ +
    // f6), so they grow with the square and the cube of the semidiurnal magnitude.
    const double q = p.F4 * R * R * std::cos((2 * v.directionDeg + p.f4) * rad);
    const double s = p.F6 * R * R * R * std::cos((3 * v.directionDeg + p.f6) * rad);
    if (f4Out)
        *f4Out = q;
    // The height adds the O1 and K1 cosines, the semidiurnal cosine part X, the seasonal mean
    // level and both shallow-water terms.
    return A[3] * std::cos(th[3]) + A[2] * std::cos(th[2]) + X + sv.meanLevelM + q + s;
}

// The height at tau hours (0..24) into a UT day: the day's own series
// (arguments of the day before, the day at t = 24..48) blended into the next
// day's (arguments of the day, t = 0..24) as the day goes on.
double PlainDayHeight(const PortRecord& p, int year, int day, double tau, double* f4Out = nullptr)
{
    double f4Own = 0, f4Next = 0;
    // The own series uses the previous day's arguments, 24 + tau hours on, with this day's
    // seasonal values. The next series uses this day's arguments at tau, with the following day's
    // seasonal values.
    const double own = PlainHeight(p, TideAstronomy::MakeDayArguments(year, day - 1), SeasonalFor(p, year, day),
                                   24.0 + tau, &f4Own);
    const double next = PlainHeight(p, TideAstronomy::MakeDayArguments(year, day), SeasonalFor(p, year, day + 1),
                                    tau, &f4Next);
    // The blend weight is linear: at tau 0 only own counts, at 12 each counts half, and at 24 only
    // next. Next at tau 24 is the same call as the following day's own at tau 0 (this day's
    // arguments at t = 24, the next day's seasonal values), so the days join without a step.
    const double w = tau / 24.0;
    if (f4Out)
        *f4Out = (1 - w) * f4Own + w * f4Next;
    return (1 - w) * own + w * next;
}
}  // namespace

TEST(TideCurve, ShallowWaterTermsFollowTheStepFormula)
{
    PortRecord port = TideFixtures::FourConstituentPort();
    // Nonzero shallow-water constants make the F4 and F6 terms contribute to every entry.
    port.f4 = 230.0f;
    port.F4 = 0.06f;
    port.f6 = 75.0f;
    port.F6 = 0.015f;
    for (const Day& day : kDays) {
        SCOPED_TRACE(QStringLiteral("%1 day %2").arg(day.year).arg(day.dayOfYear).toStdString());
        const TideDayCurve curve = PredictTideCurve(port, day.year, day.dayOfYear, false);
        for (int j = 0; j < 148; ++j) {
            // Entries 144 to 147 (24:00 to 24:30) are compared with the next day's formula at tau
            // - 24. That next day may be day 367, as after 2024's day 366.
            const double tau = j / 6.0;  // past 24:00: the next day's curve
            double f4 = 0;
            const double plain = tau < 24.0 ? PlainDayHeight(port, day.year, day.dayOfYear, tau, &f4)
                                            : PlainDayHeight(port, day.year, day.dayOfYear + 1, tau - 24.0, &f4);
            EXPECT_NEAR(curve.tide[j].valueM, plain, 2e-4) << "entry " << j;
            EXPECT_NEAR(curve.f4[j].valueM, f4, 2e-4) << "entry " << j;
            // The seven component series stored per entry must add up to the total within float
            // rounding.
            const double sum = curve.m2[j].valueM + curve.s2[j].valueM + curve.k1[j].valueM + curve.o1[j].valueM +
                               curve.f4[j].valueM + curve.f6[j].valueM + curve.z0[j].valueM;
            EXPECT_NEAR(sum, curve.tide[j].valueM, 1e-5);
        }
    }
}

TEST(TideCurve, SeasonalValuesFollowTheMonthOfThePredictedDay)
{
    PortRecord port = TideFixtures::FourConstituentPort();
    for (int m = 0; m < 12; ++m) {
        // Each month gets its own values, M2 amplitude 1.00, 1.05, ... m and mean-level change
        // 0.01, 0.02, ... m, so the month that was used can be read back from the result.
        port.MonthHM2[m] = 1.0f + 0.05f * m;
        port.MonthDZ0[m] = 0.01f * (m + 1);
    }
    port.MonthHM2[4] = 0.0f;  // May: no M2 at all
    struct Case {
        const char* name;
        int year, dayOfYear, month;
    };
    // Days 0 and 367 must map to December of the year before and January of the year after, and
    // day 60 to 29 February or 1 March depending on the leap year.
    const Case cases[] = {
        {"31 January", 2023, 31, 1},   {"1 February", 2023, 32, 2},   {"29 February", 2024, 60, 2},
        {"1 March, common year", 2023, 60, 3}, {"30 June", 2023, 181, 6}, {"1 July", 2023, 182, 7},
        {"31 December of a leap year", 2024, 366, 12}, {"the day after, next January", 2024, 367, 1},
        {"the day before 1 January", 2024, 0, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TideDayCurve curve = PredictTideCurve(port, c.year, c.dayOfYear, false);
        // meanLevelM is the value for the day's own month even when z0 moves later in the day, as
        // the end-of-March case below shows.
        EXPECT_FLOAT_EQ(curve.meanLevelM, port.Z0 + port.MonthDZ0[c.month - 1]);
        EXPECT_FLOAT_EQ(curve.z0[0].valueM, curve.meanLevelM);
        EXPECT_FLOAT_EQ(SeasonalFor(port, c.year, c.dayOfYear).m2AmplitudeM, port.MonthHM2[c.month - 1]);
    }
    const TideDayCurve may = PredictTideCurve(port, 2023, 130, false);
    ASSERT_EQ(may.m2.size(), 148);
    for (int j = 0; j < 148; ++j)
        EXPECT_EQ(may.m2[j].valueM, 0.0f);
    // Over the last day of a month the mean level moves to the next month's,
    // so that the month's change makes no step at midnight either.
    const TideDayCurve endOfMarch = PredictTideCurve(port, 2023, 90, false);
    EXPECT_FLOAT_EQ(endOfMarch.z0[0].valueM, port.Z0 + port.MonthDZ0[2]);
    // Day 90 of 2023 is 31 March. Entry 72 is noon, halfway, so z0 is the average of March's and
    // April's changes; entry 144, the following midnight, is April's alone.
    EXPECT_FLOAT_EQ(endOfMarch.z0[72].valueM, port.Z0 + (port.MonthDZ0[2] + port.MonthDZ0[3]) / 2);
    EXPECT_FLOAT_EQ(endOfMarch.z0[144].valueM, port.Z0 + port.MonthDZ0[3]);
    EXPECT_FLOAT_EQ(endOfMarch.meanLevelM, port.Z0 + port.MonthDZ0[2]);
}

TEST(TideCurve, SummerTimeStartsAnHourEarlier)
{
    const PortRecord port = TideFixtures::FourConstituentPort();
    // Day 180 of 2024 is 28 June.
    const TideDayCurve standard = PredictTideCurve(port, 2024, 180, false);
    const TideDayCurve summer = PredictTideCurve(port, 2024, 180, true);
    EXPECT_EQ(standard.tide.size(), 148);
    // Summer time adds six entries at the front. Entry 0 is 23:00 UT of the day before, labelled
    // 00:00 on the summer clock, and the last entry is 24:30 UT, labelled 25:30.
    EXPECT_EQ(summer.tide.size(), 154);
    EXPECT_EQ(summer.m2.size(), 154);
    EXPECT_FLOAT_EQ(standard.tide[147].timeH, 24.5f);
    EXPECT_FLOAT_EQ(summer.tide[153].timeH, 25.5f);
    // A moment has one height, whichever time the curve is shown in.
    for (int j = 0; j < 148; ++j) {
        EXPECT_EQ(summer.tide[j + 6].valueM, standard.tide[j].valueM);
        EXPECT_EQ(summer.m2[j + 6].valueM, standard.m2[j].valueM);
        EXPECT_NEAR(standard.tide[j].timeH, j / 6.0, 1e-6);
    }
    // Summer entry 0 is 23:00 UT of day 179, which is entry 138 (138/6 = 23 h) of that day's
    // standard-time curve.
    EXPECT_EQ(summer.tide[0].valueM, PredictTideCurve(port, 2024, 179, false).tide[138].valueM);
}

namespace {
// A day curve through the given (entry, height) knots, straight between
// them: strictly rising or falling between different heights, flat between
// equal ones.
TideDayCurve KnotCurve(std::initializer_list<std::pair<int, float>> knots)
{
    TideDayCurve curve;
    curve.tide.resize(148);
    // Knots must come in rising entry order with the last at most 147. Entries not covered by the
    // knots keep their default value.
    const std::vector<std::pair<int, float>> k(knots);
    for (size_t n = 0; n + 1 < k.size(); ++n)
        for (int j = k[n].first; j <= k[n + 1].first; ++j) {
            const float f = float(j - k[n].first) / float(k[n + 1].first - k[n].first);
            curve.tide[j] = {float(j / 6.0), k[n].second + f * (k[n + 1].second - k[n].second)};
        }
    return curve;
}
}  // namespace

TEST(HighLowWaters, TurningPointsFlatTopsAndTheDayRange)
{
    TideDayCurve flat = KnotCurve({{0, 2.0f}, {147, 2.0f}});
    HighLowWaters hl = FindHighLowWaters(flat);
    EXPECT_EQ(hl.count(), 0) << "flat all day: no high or low water";
    EXPECT_EQ(hl.dayRangeM, 0.0f);

    struct Expected {
        double timeH;
        float heightM;
    };
    struct Case {
        const char* name;
        std::initializer_list<std::pair<int, float>> knots;
        std::vector<Expected> expected;
        float rangeM;
    };
    // First case: the curve falls from 5.0 at 00:00, so 00:00 is no turning point but sets the
    // range, 5.0 - 0.5 = 4.5. The peak at entry 144 (24:00) is listed, while the drop to 3.0 after
    // it is not. Fourth case: the top at entries 145-146 is the next day's, so the day's highest
    // height is reached at 24:00, 1 + 2.5 × 144/145, and the range is that minus 1.
    const Case cases[] = {
        {"single points; 00:00 counts for the range only, 24:00 is still searched",
         {{0, 5.0f}, {19, 1.0f}, {59, 4.0f}, {99, 0.5f}, {144, 3.5f}, {147, 3.0f}},
         {{19 / 6.0, 1.0f}, {59 / 6.0, 4.0f}, {99 / 6.0, 0.5f}, {24.0, 3.5f}}, 4.5f},
        {"a flat top of two and a flat bottom of three: one each, at the middle",
         {{0, 5.0f}, {19, 1.0f}, {59, 4.0f}, {60, 4.0f}, {99, 0.5f}, {101, 0.5f}, {144, 3.5f}, {147, 3.0f}},
         {{19 / 6.0, 1.0f}, {59.5 / 6.0, 4.0f}, {100 / 6.0, 0.5f}, {24.0, 3.5f}}, 4.5f},
        {"a flat top starting at 24:00 belongs to the day",
         {{0, 1.0f}, {144, 3.5f}, {145, 3.5f}, {147, 3.0f}}, {{24 + 1 / 12.0, 3.5f}}, 2.5f},
        {"a flat top starting at 24:10 belongs to the next day",
         {{0, 1.0f}, {145, 3.5f}, {146, 3.5f}, {147, 3.0f}}, {}, 2.5f * 144 / 145},
        {"a flat top still flat at the curve's end is undecided",
         {{0, 1.0f}, {139, 3.5f}, {147, 3.5f}}, {}, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hl = FindHighLowWaters(KnotCurve(c.knots));
        ASSERT_EQ(hl.count(), int(c.expected.size()));
        for (int k = 0; k < hl.count(); ++k) {  // the day's first turning point at 0
            EXPECT_NEAR(hl.table[k].timeH, c.expected[k].timeH, 1e-5) << k;
            EXPECT_FLOAT_EQ(hl.table[k].valueM, c.expected[k].heightM) << k;
        }
        EXPECT_FLOAT_EQ(hl.dayRangeM, c.rangeM);
    }
}

TEST(TideCurve, HeightSeriesIsTheDayCurvesEndToEnd)
{
    PortRecord port = TideFixtures::FourConstituentPort();
    port.F4 = 0.05f;
    port.f4 = 100.0f;
    // Day 360 of 2023 plus ten days runs through day 369, which is 4 January 2024. Each day
    // contributes its 144 entries from 00:00 to 23:50, giving 1440.
    const QVector<float> series = PredictHeightSeries(port, 2023, 360, 10);  // runs into 2024
    ASSERT_EQ(series.size(), 1440);
    for (int d = 0; d < 10; ++d) {
        const TideDayCurve day = PredictTideCurve(port, 2023, 360 + d, false);
        for (int j = 0; j < 144; ++j)
            ASSERT_EQ(series[d * 144 + j], day.tide[j].valueM) << "day " << d << " entry " << j;
        // Past 24:00 a day curve is the next day's.
        for (int j = 144; d + 1 < 10 && j < 148; ++j)
            ASSERT_EQ(day.tide[j].valueM, series[(d + 1) * 144 + j - 144]) << "day " << d << " entry " << j;
    }
}

// Each day used to be its own prediction only: with once-a-day arguments a
// day's curve ended up to 17 cm (Saint Malo) from where the next one began.
TEST(TideCurve, DayCurvesOfTheShippedPortsMeetAtEveryMidnight)
{
    // ASSERT_GE stops the test if fewer than 70 ports load, so a short or empty list cannot pass
    // without checking.
    const QVector<TideFixtures::SamplePort> ports = TideFixtures::SamplePorts();
    ASSERT_GE(ports.size(), 70);
    double worst = 0;
    for (const TideFixtures::SamplePort& p : ports) {
        SCOPED_TRACE((p.file + QLatin1Char(' ') + p.port.PortName.trimmed()).toStdString());
        for (const bool summer : {false, true}) {
            // The loop starts at day 0 of 2026 and walks forward one day at a time, carrying the
            // previous curve, so each midnight is compared exactly once.
            TideDayCurve day = PredictTideCurve(p.port, 2026, 0, summer);  // 31 December 2025
            for (int next = 1; next <= 366; ++next) {                     // to 1 January 2027
                const TideDayCurve after = PredictTideCurve(p.port, 2026, next, summer);
                // Entry 144 (24:00) of the earlier curve and entry 0 of the next curve are the
                // same instant from two separate predictions, and they must agree within 1 cm.
                const double step = std::fabs(day.tide[144].valueM - after.tide[0].valueM);
                worst = std::max(worst, step);
                ASSERT_LT(step, 0.01) << "midnight before day " << next << (summer ? " (summer time)" : "");
                for (int j = 145; j < 148; ++j)  // the few points past 24:00 are the next day's
                    ASSERT_NEAR(day.tide[j].valueM, after.tide[j - 144].valueM, 0.002);
                day = after;
            }
        }
    }
    std::printf("worst step at midnight %.5f m\n", worst);
}
