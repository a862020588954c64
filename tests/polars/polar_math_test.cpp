// Angles, snapping, diagram points and column loads of the polar table.
#include "polars/polar_math.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace Polars;

namespace {

// The wind lies on the starboard side when it is clockwise of the heading by
// more than 0 and less than 180 degrees; the angle is the smaller difference.
bool closedFormStarboard(int wind, int heading)
{
    const int cw = ((wind - heading) % 360 + 360) % 360;
    return cw > 0 && cw < 180;
}

}  // namespace

TEST(PolarAnglesTest, WindAngleAndTackAgreeWithTheClosedFormForEveryWholeDegree)
{
    int checked = 0;
    for (int d = 0; d <= 360; ++d) {
        for (int h = 0; h <= 360; ++h) {
            float angle = -1;
            bool starboard = false;
            CalcWindAngleToBoat(static_cast<float>(d), static_cast<float>(h), angle, starboard);
            const int diff = std::abs(d - h) % 360;
            EXPECT_FLOAT_EQ(angle, static_cast<float>(std::min(diff, 360 - diff))) << d << " " << h;
            // The two boundary cells of the tack table: heading 0 with the
            // wind from 180, heading 360 with the wind from 0.
            if ((h == 0 && d == 180) || (h == 360 && d == 0)) {
                EXPECT_TRUE(starboard);
                continue;
            }
            EXPECT_EQ(starboard, closedFormStarboard(d, h)) << "wind " << d << " heading " << h;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 361 * 361 - 2);
}

TEST(PolarAnglesTest, NamedCases)
{
    struct Case {
        float wind, heading, angle;
        bool starboard;
    };
    const Case cases[] = {
        {350, 10, 20, false}, {10, 350, 20, true}, {45, 200, 155, false}, {100, 300, 160, true},
        {0, 0, 0, false},     {90, 270, 180, false},
    };
    for (const Case& c : cases) {
        float a = -1;
        bool s = !c.starboard;
        CalcWindAngleToBoat(c.wind, c.heading, a, s);
        EXPECT_FLOAT_EQ(a, c.angle) << c.wind << " " << c.heading;
        EXPECT_EQ(s, c.starboard) << c.wind << " " << c.heading;
    }
    // Outside 0 to 360 the tack is false; an angle with no result is left as it was.
    float a = 77;
    bool s = true;
    CalcWindAngleToBoat(-500, 300, a, s);
    EXPECT_FALSE(s);
    EXPECT_FLOAT_EQ(a, 77);
}

TEST(PolarAnglesTest, SnapToTheTableRows)
{
    struct Case {
        float in;
        float out;
    };
    const Case cases[] = {{0, 30},    {12, 30},    {27.5f, 30},  {32.5f, 30}, {32.6f, 35},  {37.5f, 35},
                          {37.6f, 40}, {177.5f, 175}, {177.6f, 180}, {180, 180},  {180.5f, 180}};
    for (const Case& c : cases) {
        float snapped = -1;
        SnapWindAngle(c.in, snapped);
        EXPECT_FLOAT_EQ(snapped, c.out) << c.in;
    }
    for (float outside : {180.6f, -0.1f}) {
        float snapped = 123;
        SnapWindAngle(outside, snapped);
        EXPECT_FLOAT_EQ(snapped, 123) << outside;
    }
}

TEST(PolarAnglesTest, DiagramPointsToRadiusAndAngle)
{
    struct Case {
        float up, right, radius, angle;
    };
    const Case cases[] = {{0, 5, 5, 90}, {0, -5, 5, 90}, {-3, 0, 3, 180}, {3, -3, std::sqrt(18.0f), -45},
                          {3, 3, std::sqrt(18.0f), 45}, {-3, 3, std::sqrt(18.0f), 135}, {4, 0, 4, 0}};
    for (const Case& c : cases) {
        float r = 0, a = 0;
        CartesianToPolar(c.up, c.right, r, a);
        EXPECT_NEAR(r, c.radius, 1e-5) << c.up << " " << c.right;
        EXPECT_NEAR(a, c.angle, 1e-4) << c.up << " " << c.right;
    }
}

TEST(PolarAnglesTest, BracketsAndWindFractions)
{
    const AngleBracket b = CalcAngle(42.3f);
    EXPECT_EQ(b.lower, 40);
    EXPECT_EQ(b.upper, 45);
    EXPECT_NEAR(b.remainder, 2.3f, 1e-5);
    EXPECT_EQ(CalcAngle(45).lower, 45);
    EXPECT_FLOAT_EQ(CalcAngle(45).remainder, 0);

    struct Case {
        float speed, fraction;
    };
    const Case cases[] = {{0, 2}, {1, 1}, {2, 2}, {3, 1}, {4, 2}, {5, 1}, {29, 1}, {38, 2},
                          {39, 1}, {40, 2}, {41, 1}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(NearestWindSpeedFraction(c.speed), c.fraction) << c.speed;

    struct Field {
        float speed;
        int index;
    };
    const Field fields[] = {{0, 0}, {2, 0}, {2.01f, 1}, {4, 1}, {5, 2}, {30, 14}, {30.5f, 15}, {40, 15}};
    for (const Field& f : fields)
        EXPECT_EQ(FieldIndexForWindSpeed(f.speed), f.index) << f.speed;
}

namespace {

PolarTable rampTable(int rows)
{
    PolarTable t;
    t.name = QStringLiteral("Ramp");
    for (int n = 0; n < rows; ++n) {
        PolarRow r;
        r.angle = 30 + 5 * n;
        for (int i = 0; i < kSpeedFieldCount; ++i)
            r.speeds[i] = 0.1f * i + 0.01f * n;
        t.rows << r;
    }
    return t;
}

}  // namespace

TEST(PolarCurveTest, LoadsOfEmptyCellsNoRowsAndLongTables)
{
    PolarCurve curve{};
    // No set-up open, or no rows: -1 and nothing stored.
    EXPECT_FLOAT_EQ(LoadCurve(nullptr, 10, curve), -1);
    PolarTable empty;
    EXPECT_FLOAT_EQ(LoadCurve(&empty, 10, curve), -1);
    EXPECT_FLOAT_EQ(curve[1][2], 0);

    // An empty cell in row 7 loads -99 and does not count.
    PolarTable t = rampTable(31);
    t.rows[30].speeds[5] = std::nullopt;  // the largest of the column
    EXPECT_FLOAT_EQ(LoadCurve(&t, 10, curve), 0.5f + 0.29f);
    EXPECT_FLOAT_EQ(curve[31][2], kEmptyCellSpeed);
    EXPECT_FLOAT_EQ(curve[31][1], 180);
    EXPECT_FLOAT_EQ(curve[1][1], 30);

    // 40 rows: rows 1 to 35 stored, the largest covers all 40.
    PolarCurve long40{};
    const PolarTable forty = rampTable(40);
    EXPECT_FLOAT_EQ(LoadCurve(&forty, 2, long40), 0.1f + 0.39f);
    EXPECT_FLOAT_EQ(long40[35][1], 30 + 5 * 34);
    EXPECT_FLOAT_EQ(long40[35][2], 0.1f + 0.34f);
}
