#pragma once
// The two number patterns of the read-outs: ranges with one decimal ("0.0",
// 2.43 nm is "2.4") and bearings in three whole digits ("000", 45.2 degrees
// is "045"). The value is rounded to the last digit shown, halves away from
// zero, as the navigator reads it: a 32-bit range stored as 2.4500000477 or
// as 2.4499998093 both read "2.45" in their shortest decimal form and give
// "2.5". Not regional: the decimal separator is always ".".
#include <QString>

namespace CMQuorvel1 {

// `value` with exactly `decimals` digits after the point (none and no point
// for 0) and at least one before it; "-" only for a non-zero result. A value
// that is not finite gives an empty text.
QString FormatFixed(float value, int decimals);

// FormatFixed(value, 1): the pattern "0.0".
QString FormatTenths(float value);

// A bearing in whole degrees with leading zeros, the pattern "000". Any
// angle is brought into [0, 360) first, and one that rounds to 360 reads
// "000": north is never shown as "360". Not finite: empty.
QString FormatBearing(float bearingDeg);

}  // namespace CMQuorvel1
