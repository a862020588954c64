/*
 * Checks the angle helpers against tables of seam cases: wrapping into [0, 360) and (-180, 180],
 * converting between degrees and radians, and lifting an angle by whole turns with TurnsAbove.
 * Every case goes through ExpectSame, which accepts a difference of up to 1e-9, treats a NaN
 * expectation as "NaN must come back", and rejects -0 where 0 is expected.
 */
#include "core/angles.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <numbers>
#include <string_view>

namespace {

// Used both as an input and as an expected value, so each table can say that NaN passes through.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Expected values: NaN means "NaN comes back"; a zero must be +0, never -0,
// so that a bearing never prints as "-0".
void ExpectSame(double got, double want)
{
    // NaN compares unequal to everything, itself included, so EXPECT_NEAR could never pass here
    // and the check is done with isnan.
    if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got)) << got;
        return;
    }
    EXPECT_NEAR(got, want, 1e-9);
    // EXPECT_NEAR accepts -0.0 as equal to 0.0, so the sign bit is checked separately.
    if (want == 0.0)
        EXPECT_FALSE(std::signbit(got)) << "-0 came back";
}

}  // namespace

TEST(Angles, WrapTableAtTheSeams)
{
    struct Case {
        std::string_view name;
        double in, to360, to180;
    };
    // "a hair below north": -1e-15 + 360 rounds to exactly 360.0 in double, so Wrap360 has to fold
    // that result back to 0 to keep its bound below 360. "south either way": both -180 and 180
    // give 180 from Wrap180, because its range is (-180, 180].
    const Case cases[] = {
        {"two turns back", -720.0, 0.0, 0.0},
        {"one turn back", -360.0, 0.0, 0.0},
        {"negative zero", -0.0, 0.0, 0.0},
        {"just short of north", 359.9999, 359.9999, -0.0001},
        {"one turn", 360.0, 0.0, 0.0},
        {"not a number", kNaN, kNaN, kNaN},
        {"south either way", -180.0, 180.0, 180.0},
        {"just past south", 180.0001, 180.0001, -179.9999},
        {"a hair below north", -1e-15, 0.0, 0.0},
        {"many turns on", 3600.0 + 45.0, 45.0, 45.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSame(Angles::Wrap360(c.in), c.to360);
        ExpectSame(Angles::Wrap180(c.in), c.to180);
        // Any comparison with NaN is false, so the range bounds are checked only for numeric
        // inputs.
        if (!std::isnan(c.in)) {
            EXPECT_GE(Angles::Wrap360(c.in), 0.0);
            EXPECT_LT(Angles::Wrap360(c.in), 360.0);
            EXPECT_GT(Angles::Wrap180(c.in), -180.0);
            EXPECT_LE(Angles::Wrap180(c.in), 180.0);
        }
    }
}

TEST(Angles, InfinitiesPassThrough)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Infinities must come back unchanged, not turned into NaN.
    EXPECT_EQ(Angles::Wrap360(inf), inf);
    EXPECT_EQ(Angles::Wrap180(-inf), -inf);
}

TEST(Angles, OnePiAndItsConversions)
{
    // Compile-time check: kPi must equal std::numbers::pi exactly, not just approximately.
    static_assert(Angles::kPi == std::numbers::pi);
    struct Case {
        std::string_view name;
        double deg, rad;
    };
    const Case cases[] = {
        {"zero", 0.0, 0.0},
        {"right angle", 90.0, std::numbers::pi / 2},
        {"half turn", 180.0, std::numbers::pi},
        {"west", -90.0, -std::numbers::pi / 2},
        {"whole turn", 360.0, 2 * std::numbers::pi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(Angles::DegToRad(c.deg), c.rad);
        EXPECT_DOUBLE_EQ(Angles::RadToDeg(c.rad), c.deg);
        EXPECT_DOUBLE_EQ(Angles::RadToDeg(Angles::DegToRad(c.deg)), c.deg);
    }
    EXPECT_TRUE(std::isnan(Angles::DegToRad(kNaN)));
}

TEST(Angles, TurnsAboveUnwrapsAPhaseAdvance)
{
    struct Case {
        std::string_view name;
        double deg, least, want;
    };
    // TurnsAbove adds whole turns until the result is strictly above least. For 10 with least 600:
    // 370 is still at most 600, so the answer is 730. For 240: 600 equals least, so it goes on to
    // 960. For -350 with least 300: 10, then 370. A value already above least is left as it is.
    const Case cases[] = {
        {"already above", 700.0, 600.0, 700.0},
        {"two turns needed", 10.0, 600.0, 730.0},
        {"equal is not above", 240.0, 600.0, 960.0},
        {"negative start", -350.0, 300.0, 370.0},
        {"not a number", kNaN, 300.0, kNaN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSame(Angles::TurnsAbove(c.deg, c.least), c.want);
    }
}
