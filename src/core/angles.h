#pragma once
// Angles in one place: the one pi, degree/radian conversions, and bringing
// an angle into range. Angles are degrees unless the name says radians;
// bearings and courses run clockwise from north.
// <cmath> ahead of <numbers>: Qt's moc, which reads every header that holds
// a position, can parse <numbers> only after the library's configuration
// that <cmath> brings in.
#include <cmath>
#include <numbers>

namespace Angles {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kRadiansPerDegree = kPi / 180.0;
inline constexpr double kDegreesPerRadian = 180.0 / kPi;

constexpr double DegToRad(double deg) { return deg * kRadiansPerDegree; }
constexpr double RadToDeg(double rad) { return rad * kDegreesPerRadian; }

// Any angle into [0, 360); 360 and -0 give 0, NaN and infinities pass
// through unchanged.
double Wrap360(double deg);
// Any angle into (-180, 180]; -180 gives 180.
double Wrap180(double deg);

// The angle one or more whole turns above `deg` that is first above
// `least`; `deg` itself when it already is. A phase that must advance by
// more than `least` in a day is unwrapped with it.
double TurnsAbove(double deg, double least);

}  // namespace Angles
