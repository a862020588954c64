/*
 * Works out, for a day at 00:00 UT, the phase and factor of the four composites M2, S2, K1 and O1,
 * and the hourly rates a prediction needs from two such days. A start-of-year set of mean
 * longitudes (a table row, a cached stepped year or a year stepped on demand) is advanced to the
 * day. NodalTerms turns N and p into u and f corrections, and ComputeMembers combines them into
 * twenty weighted family members. CompositeSums adds each member's vector into its composite, and
 * AstronomicalArguments turns each sum into a rounded phase and a length. MakeDayArguments pairs
 * day D with day D + 1.
 */
#include "tides/astronomy.h"

#include "core/angles.h"
#include "core/calendar.h"
#include "core/navigation.h"
#include "tides/tide_calendar.h"

#include <array>
#include <cmath>

namespace TideAstronomy {

namespace {

// Used by Sin and Cos below, which take degrees.
constexpr double kDegToRad = CMQuorvel1::kPi / 180.0;

// One table row: the year and its five longitudes, in the field order of MeanLongitudes.
struct YearRow {
    int year;
    double s, h, p, N, p1;
};

// Mean longitudes at 00:00 UT on 1 January.
constexpr YearRow kYearTable[] = {
    {1991, 100.91, 280.15, 77.11, 299.13, 282.78},
    {1992, 230.30, 279.91, 117.78, 279.80, 282.80},
    {1993, 12.86, 280.66, 158.55, 260.42, 282.82},
    {1994, 142.24, 280.42, 199.21, 241.09, 282.84},
    {1995, 271.63, 280.18, 239.87, 221.76, 282.85},
    {1996, 41.01, 279.94, 280.54, 202.44, 282.87},
    {1997, 183.57, 280.69, 321.31, 183.06, 282.89},
    {1998, 312.96, 280.45, 1.97, 163.73, 282.90},
    {1999, 82.34, 280.21, 42.64, 144.40, 282.92},
    {2000, 211.73, 279.97, 83.30, 125.07, 282.94},
};

// Degrees per day.
constexpr double kRateS = 13.176396;
constexpr double kRateH = 0.985647;
constexpr double kRateP = 0.111404;
constexpr double kRateN = -0.052954;
constexpr double kRateP1 = 0.000047;

using Angles::Wrap360;

// Moves every longitude by its daily rate times `days`, which may be negative. p1 is wrapped only
// on request: year steps wrap it, but the day step in MeanLongitudesAt does not, which is why p1
// is documented as not normalised.
void Advance(MeanLongitudes& m, double days, bool normaliseP1)
{
    m.s = Wrap360(m.s + days * kRateS);
    m.h = Wrap360(m.h + days * kRateH);
    m.p = Wrap360(m.p + days * kRateP);
    m.N = Wrap360(m.N + days * kRateN);
    m.p1 = normaliseP1 ? Wrap360(m.p1 + days * kRateP1) : m.p1 + days * kRateP1;
}

// A tabled year returns its row unchanged. Any other year is reached from the 1992 row one whole
// year at a time, so the cost grows with the distance from 1992.
MeanLongitudes YearStartUncached(int year)
{
    for (const YearRow& r : kYearTable)
        if (r.year == year)
            return {r.s, r.h, r.p, r.N, r.p1};
    // Other years step from the 1992 row one year at a time.
    const YearRow& base = kYearTable[1];
    MeanLongitudes m{base.s, base.h, base.p, base.N, base.p1};
    // Going from 1 January of y to 1 January of y + 1 adds the length of year y. For example, 2001
    // takes nine steps, of the lengths of 1992 to 2000.
    for (int y = base.year; y < year; ++y)
        Advance(m, CMQuorvel1::DaysInYear(y), true);
    // Going back from y to y - 1 subtracts the length of year y - 1. For example, 1990 subtracts
    // the length of 1991 and then of 1990.
    for (int y = base.year; y > year; --y)
        Advance(m, -CMQuorvel1::DaysInYear(y - 1), true);
    return m;
}

// Predictions ask for the same years again and again: the years a chart
// table can name are stepped from 1992 once, on first use, and then only
// read. Each is worked out exactly as a year outside them is.
constexpr int kFirstTabledYear = 1900;
// The cache covers 1900 to 2199 inclusive.
constexpr int kTabledYears = 300;

MeanLongitudes YearStart(int year)
{
    // Built on the first call only. C++ runs a function-local static's initialiser once, even when
    // first calls race.
    static const std::array<MeanLongitudes, kTabledYears> tabled = [] {
        // One walk up and one down from 1992 give every year the steps
        // YearStartUncached would take for it; the table's own rows stand.
        std::array<MeanLongitudes, kTabledYears> t{};
        const YearRow& base = kYearTable[1];
        const MeanLongitudes start{base.s, base.h, base.p, base.N, base.p1};
        MeanLongitudes m = start;
        // The upward walk stores each year before advancing, so a slot holds its own 1 January.
        for (int y = base.year; y < kFirstTabledYear + kTabledYears; ++y) {
            if (y >= kFirstTabledYear)
                t[size_t(y - kFirstTabledYear)] = m;
            Advance(m, CMQuorvel1::DaysInYear(y), true);
        }
        m = start;
        // The downward walk advances before storing, so y = 1992 fills 1991 and the last pass, y =
        // 1901, fills 1900.
        for (int y = base.year; y > kFirstTabledYear; --y) {
            Advance(m, -CMQuorvel1::DaysInYear(y - 1), true);
            t[size_t(y - 1 - kFirstTabledYear)] = m;
        }
        // The rows overwrite the stepped values, just as YearStartUncached returns a row directly
        // for a tabled year.
        for (const YearRow& r : kYearTable)
            if (r.year >= kFirstTabledYear && r.year < kFirstTabledYear + kTabledYears)
                t[size_t(r.year - kFirstTabledYear)] = {r.s, r.h, r.p, r.N, r.p1};
        return t;
    }();
    // Years outside the cache are stepped again on every call.
    if (year >= kFirstTabledYear && year < kFirstTabledYear + kTabledYears)
        return tabled[size_t(year - kFirstTabledYear)];
    return YearStartUncached(year);
}

double Sin(double deg) { return std::sin(deg * kDegToRad); }
double Cos(double deg) { return std::cos(deg * kDegToRad); }

// u is a phase correction in degrees and f a factor for each constituent that carries its own
// nodal terms.
struct Nodal {
    double uM2, fM2, uO1, fO1, uK1, fK1, uJ1, fJ1, uK2, fK2, uL2, fL2;
};

// Each u and f from M2 to K2 is a short series in multiples of N. L2's terms also depend on p: uL2
// is the direction of (A, B) as ComponentsToCourse gives it, and fL2 is that vector's length.
Nodal NodalTerms(const MeanLongitudes& m)
{
    const double N = m.N;
    const double N2 = Wrap360(2 * N);
    const double N3 = Wrap360(3 * N);
    const double p2 = Wrap360(2 * m.p);
    const double p2N = Wrap360(2 * m.p - N);
    const double p2N2 = Wrap360(2 * m.p - 2 * N);
    Nodal t{};
    t.uM2 = -2.14 * Sin(N);
    t.fM2 = 1.0004 - 0.0373 * Cos(N) + 0.0002 * Cos(N2);
    t.uO1 = 10.8 * Sin(N) - 1.34 * Sin(N2) + 0.19 * Sin(N3);
    t.fO1 = 1.0089 + 0.1871 * Cos(N) - 0.0147 * Cos(N2) + 0.0014 * Cos(N3);
    t.uK1 = -8.86 * Sin(N) + 0.68 * Sin(N2) - 0.07 * Sin(N3);
    t.fK1 = 1.006 + 0.115 * Cos(N) - 0.0088 * Cos(N2) + 0.0006 * Cos(N3);
    t.uJ1 = -12.94 * Sin(N) + 1.34 * Sin(N2) - 0.19 * Sin(N3);
    t.fJ1 = 1.0129 + 0.1676 * Cos(N) - 0.017 * Cos(N2) + 0.0016 * Cos(N3);
    t.uK2 = -17.74 * Sin(N) + 0.68 * Sin(N2) - 0.04 * Sin(N3);
    t.fK2 = 1.0246 + 0.2863 * Cos(N) + 0.0083 * Cos(N2) - 0.0015 * Cos(N3);
    const double A = -0.25 * Sin(p2) - 0.1102 * Sin(p2N) - 0.0156 * Sin(p2N2) - 0.037 * Sin(N);
    const double B = 1 - 0.25 * Cos(p2) - 0.1102 * Cos(p2N) - 0.0156 * Cos(p2N2) - 0.037 * Cos(N);
    t.uL2 = CMQuorvel1::ComponentsToCourse({A, B});
    // The length of (A, B): the same as A / sin(uL2) wherever that is
    // defined, and still right when A is 0.
    t.fL2 = std::hypot(A, B);
    return t;
}

}  // namespace

// Day 1 adds zero days. Day 0, negative days and days past the year's end run on linearly from 1
// January of `year`, without moving to another year's start.
MeanLongitudes MeanLongitudesAt(int year, int dayOfYear)
{
    MeanLongitudes m = YearStart(year);
    Advance(m, dayOfYear - 1, false);
    return m;
}

namespace {

// Each member holds its composite, its V0 in degrees, the lag offset, u, the equilibrium ratio to
// the main constituent and the nodal factor.
struct Member {
    const char* name;
    Composite composite;
    double v0, offset, u, ratio, factor;
};
// Seven M2, three S2, five K1 and five O1 members.
constexpr int kMemberCount = 20;

// The members of the four families for the day, without allocation: every
// prediction computes them twice.
void ComputeMembers(int year, int dayOfYear, Member (&out)[kMemberCount])
{
    const MeanLongitudes m = MeanLongitudesAt(year, dayOfYear);
    const Nodal n = NodalTerms(m);
    const double s = m.s, h = m.h, p = m.p, p1 = m.p1;
    using C = Composite;
    // Members without nodal terms of their own use u = 0 and f = 1. The other members of a family
    // share the main constituent's u and f, except L2, which has its own. The order here is the
    // order FamilyMembers returns.
    const Member members[kMemberCount] = {
        {"2N2", C::M2, 2 * h - 4 * s + 2 * p, 30, n.uM2, 0.02534, n.fM2},
        {"MU2", C::M2, 4 * h - 4 * s, 30, n.uM2, 0.03057, n.fM2},
        {"N2", C::M2, 2 * h - 3 * s + p, 15, n.uM2, 0.19146, n.fM2},
        {"NU2", C::M2, 4 * h - 3 * s - p, 15, n.uM2, 0.03636, n.fM2},
        {"M2", C::M2, 2 * h - 2 * s, 0, n.uM2, 1, n.fM2},
        {"LAM2", C::M2, p - s + 180, -15, n.uM2, 0.00738, n.fM2},
        {"L2", C::M2, 2 * h - s - p + 180, -15, n.uL2, 0.02827, n.fL2},
        {"T2", C::S2, p1 - h, 0, 0, 0.05861, 1},
        {"S2", C::S2, 0, 0, 0, 1, 1},
        {"K2", C::S2, 2 * h, 0, n.uK2, 0.27215, n.fK2},
        {"PI1", C::K1, p1 - 2 * h - 90, 0, 0, 0.01939, 1},
        {"P1", C::K1, -h - 90, 0, 0, 0.33093, 1},
        {"K1", C::K1, h + 90, 0, n.uK1, 1, n.fK1},
        {"PHI1", C::K1, 3 * h + 90, 0, 0, 0.01424, 1},
        {"J1", C::K1, h + s - p + 90, 0, n.uJ1, 0.05591, n.fJ1},
        {"2Q1", C::O1, h - 4 * s + 2 * p - 90, 0, n.uO1, 0.02534, n.fO1},
        {"SIGMA1", C::O1, 3 * h - 4 * s - 90, 0, n.uO1, 0.03056, n.fO1},
        {"Q1", C::O1, h - 3 * s + p - 90, 0, n.uO1, 0.1946, n.fO1},
        {"RHO1", C::O1, 3 * h - 3 * s - p - 90, 0, n.uO1, 0.03637, n.fO1},
        {"O1", C::O1, h - 2 * s - 90, 0, n.uO1, 1, n.fO1},
    };
    for (int i = 0; i < kMemberCount; ++i)
        out[i] = members[i];
}

// Example: M2's V0 of 2h - 2s can be negative or above 360, and Wrap360 brings the sum into [0,
// 360).
double MemberArgument(const Member& m)
{
    return Wrap360(m.v0 + m.offset + m.u);
}

}  // namespace

// Gives the public view of the same twenty members in table order, with the argument already
// wrapped.
QVector<FamilyMember> FamilyMembers(int year, int dayOfYear)
{
    Member members[kMemberCount];
    ComputeMembers(year, dayOfYear, members);
    QVector<FamilyMember> out;
    out.reserve(kMemberCount);
    for (const Member& m : members) {
        FamilyMember f;
        f.name = QString::fromLatin1(m.name);
        f.composite = m.composite;
        f.offsetDeg = m.offset;
        f.uDeg = m.u;
        f.argumentDeg = MemberArgument(m);
        f.ratio = m.ratio;
        f.factor = m.factor;
        out.push_back(f);
    }
    return out;
}

// Composite sums for the public entry point below.
static void CompositeSums(int year, int dayOfYear, double (&sx)[4], double (&sy)[4])
{
    Member members[kMemberCount];
    ComputeMembers(year, dayOfYear, members);
    // sx and sy are added to, never set, so the caller must pass zeroed arrays.
    for (const Member& m : members) {
        const int c = int(m.composite);
        // Main constituents have ratio 1, so their weight is just their nodal factor.
        const double w = m.ratio * m.factor;
        const double rad = Angles::DegToRad(MemberArgument(m));
        sx[c] += w * std::sin(rad);
        sy[c] += w * std::cos(rad);
    }
}

// The phase of day D is kept as is. The whole turns a composite makes in a day are lost in the
// difference of two phases, so TurnsAbove is given a least daily advance for each composite: 600
// degrees for the two semidiurnal ones and 300 for the two diurnal ones. Speed and factor rate are
// per hour, on the assumption that they change linearly across the day.
DayArguments MakeDayArguments(const CMQuorvel1::AstroArguments& a, const CMQuorvel1::AstroArguments& b)
{
    DayArguments d;
    const CMQuorvel1::ConstituentArgument da[4] = {a.m2, a.s2, a.k1, a.o1};
    const CMQuorvel1::ConstituentArgument db[4] = {b.m2, b.s2, b.k1, b.o1};
    for (int c = 0; c < 4; ++c) {
        const double least = c < 2 ? 600.0 : 300.0;
        const double sigma = Angles::TurnsAbove(double(da[c].phaseDeg) - double(db[c].phaseDeg), least);
        d.phaseDeg[c] = da[c].phaseDeg;
        d.speedDegH[c] = sigma / 24.0;
        d.factor[c] = da[c].factor;
        d.factorRateH[c] = (double(db[c].factor) - double(da[c].factor)) / 24.0;
    }
    return d;
}

// For the last day of a year, dayD + 1 lies past its end, and AstronomicalArguments extrapolates
// it from 1 January of the same year.
DayArguments MakeDayArguments(int year, int dayD)
{
    return MakeDayArguments(CMQuorvel1::AstronomicalArguments(year, dayD),
                            CMQuorvel1::AstronomicalArguments(year, dayD + 1));
}

}  // namespace TideAstronomy

namespace CMQuorvel1 {

// The factor is the length of the summed vector. The phase is 360 minus its direction, rounded
// half to even to a whole degree.
AstroArguments AstronomicalArguments(int year, int dayOfYear)
{
    using namespace TideAstronomy;
    double sx[4] = {}, sy[4] = {};
    CompositeSums(year, dayOfYear, sx, sy);
    ConstituentArgument out[4];
    for (int c = 0; c < 4; ++c) {
        out[c].factor = float(std::sqrt(sy[c] * sy[c] + sx[c] * sx[c]));
        const double theta = ComponentsToCourse({sx[c], sy[c]});
        double phase;
        if (c == int(Composite::S2)) {
            // Normalised first, then rounded: may reach 360.
            phase = TideCalendar::RoundHalfEven(Wrap360(360.0 - theta));
        } else {
            // Rounded first and then wrapped, so 359.6 becomes 360 and then 0, which keeps M2, K1
            // and O1 within 0..359.
            phase = Wrap360(TideCalendar::RoundHalfEven(360.0 - theta));
        }
        out[c].phaseDeg = float(phase);
    }
    return {out[0], out[1], out[2], out[3]};
}

}  // namespace CMQuorvel1
