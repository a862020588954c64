#pragma once
// Equilibrium phases and nodal factors of the four composite constituents
// of the simplified harmonic method (M2, S2, K1, O1). Each composite is the
// vector sum of the constituent and the smaller members of its family that
// a four-constituent prediction cannot separate from it, weighted by fixed
// equilibrium ratios. Angles in degrees; values for 00:00 UT of the day.
#include <QString>
#include <QVector>

namespace CMQuorvel1 {

struct ConstituentArgument {
    float phaseDeg = 0.0f;  // -(V0 + u) of the composite, whole degrees
    float factor = 0.0f;    // length of the composite vector
};

struct AstroArguments {
    ConstituentArgument m2;  // whole degrees 0..359
    ConstituentArgument s2;  // whole degrees 0..360 (360 is the same as 0)
    ConstituentArgument k1;  // whole degrees 0..359
    ConstituentArgument o1;  // whole degrees 0..359
};

// dayOfYear 1 is 1 January; 0, negative days and days past the year's end
// extrapolate linearly from 1 January of the given year.
AstroArguments AstronomicalArguments(int year, int dayOfYear);

}  // namespace CMQuorvel1

namespace TideAstronomy {

// Mean longitudes (degrees) at 00:00 UT of the day: s Moon, h Sun,
// p lunar perigee, N Moon's ascending node (s, h, p, N in [0, 360)),
// p1 solar perigee (not normalised).
struct MeanLongitudes {
    double s = 0, h = 0, p = 0, N = 0, p1 = 0;
};
MeanLongitudes MeanLongitudesAt(int year, int dayOfYear);

enum class Composite { M2, S2, K1, O1 };

// One member of a composite family: its equilibrium argument V0 + u plus the
// method's fixed lag offset (degrees, in [0, 360)), and its weight (ratio x
// nodal factor).
struct FamilyMember {
    QString name;  // conventional name: "N2", "MU2", "LAM2", "SIGMA1", ...
    Composite composite = Composite::M2;
    double argumentDeg = 0;  // V0 + u + offset, normalised
    double offsetDeg = 0;    // the lag offset included in argumentDeg
    double ratio = 0;        // equilibrium ratio to the main constituent
    double factor = 1;       // nodal factor f
    double uDeg = 0;         // nodal phase correction u
};
QVector<FamilyMember> FamilyMembers(int year, int dayOfYear);

// Daily phase advance and factor change of the four composites between day
// D and day D + 1, as every prediction derives them.
struct DayArguments {
    double phaseDeg[4] = {};   // P(D): M2, S2, K1, O1
    double speedDegH[4] = {};  // hourly speed
    double factor[4] = {};     // F(D)
    double factorRateH[4] = {};  // hourly change of the factor
};
// Arguments for a prediction whose time origin is 00:00 of day D.
DayArguments MakeDayArguments(int year, int dayD);
DayArguments MakeDayArguments(const CMQuorvel1::AstroArguments& dayD,
                              const CMQuorvel1::AstroArguments& dayNext);

}  // namespace TideAstronomy
