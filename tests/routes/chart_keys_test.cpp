/*
 * Checks the chart's zoom-in and zoom-out steps against a table of start value, direction and
 * expected result, then checks the zoom that each digit key picks.
 */
#include "routes/chart_keys.h"

#include <gtest/gtest.h>

TEST(ChartKeys, ZoomSteps)
{
    struct Case {
        float from;
        bool in;
        float to;
    } const cases[] = {
        {2.4f, true, 2.5f}, {2.5f, true, 2.5f}, {1.0f, true, 1.2f},  // 1.25: the half goes to the even tenth
        {0.5f, true, 0.8f}, {1.5f, true, 2.0f},  {0.5f, false, 0.2f}, {1.0f, false, 0.5f},
        {0.2f, false, 0.2f}, {2.5f, false, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << (c.in ? " in" : " out"));
        EXPECT_FLOAT_EQ(c.in ? ChartKeys::ZoomInStep(c.from) : ChartKeys::ZoomOutStep(c.from), c.to);
    }
    // Digit 0 gives the full 1.0; other digits give tenths, so 3 gives 0.3 and 9 gives 0.9.
    EXPECT_FLOAT_EQ(ChartKeys::DigitZoom(0), 1.0f);
    EXPECT_FLOAT_EQ(ChartKeys::DigitZoom(3), 0.3f);
    EXPECT_FLOAT_EQ(ChartKeys::DigitZoom(9), 0.9f);
}
