/*
 * Checks that a default-built ChartViewState has its overlays off.
 */
#include "core/chart_view_state.h"

#include <gtest/gtest.h>

TEST(ChartViewState, StartsWithTheOverlaysOff)
{
    const ChartViewState view;
    EXPECT_FALSE(view.OverlaysOn);
}
