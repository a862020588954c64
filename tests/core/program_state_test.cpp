/*
 * Checks that a default ProgramState and ChartViewState start cleared, and that SaveProgramState
 * leaves SavedState equal to State yet untouched by later edits. Also checks that a Diamond's
 * stream table encodes at fixed byte offsets and decodes back.
 */
#include "core/chart_view_state.h"
#include "core/program_state.h"
#include "core/settings_state.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(ProgramState, StartsEmpty)
{
    const ProgramState s;
    const ChartViewState view;
    EXPECT_FALSE(view.OverlaysOn);
    EXPECT_EQ(s.GpsLat, 0.0f);
    EXPECT_EQ(s.GpsLon, 0.0f);
    EXPECT_EQ(s.GpsSog, 0.0f);
    EXPECT_EQ(s.GpsCog, 0.0f);
    EXPECT_FALSE(s.GpsFixValid);
}

TEST(ProgramState, SavedCopySharesNothing)
{
    SettingsState settings;
    settings.State = ProgramState{};
    settings.State.TrackName = QStringLiteral("Track 1");
    CMQuorvel1::SaveProgramState(settings);
    EXPECT_EQ(settings.SavedState, settings.State);

    // Writing one character of State's name must not show in SavedState, so the test requires the
    // saved copy to have its own string.
    settings.State.TrackName[0] = QLatin1Char('X');
    EXPECT_EQ(settings.SavedState.TrackName, QStringLiteral("Track 1"));
    settings.State = ProgramState{};
}

TEST(DiamondRecord, StreamTableOffsets)
{
    Diamond d;
    d.chartNumber = 2045;
    d.DiaRef = 3;
    d.Lon = -1.25f;
    // Rows 1 to 13 are filled; row 0 of each column stays zero.
    for (int n = -6; n <= 6; ++n) {
        d.StreamTable[7 + n][0] = 100.0f + n;  // direction
        d.StreamTable[7 + n][1] = 10.0f + n;   // spring rate
        d.StreamTable[7 + n][2] = 20.0f + n;   // neap rate
    }
    const QByteArray b = EncodeDiamond(d);
    ASSERT_EQ(b.size(), kDiamondBytes);
    auto f32 = [&](int o) {
        float v;
        std::memcpy(&v, b.constData() + o, 4);
        return v;
    };
    EXPECT_EQ(f32(0), 2045.0f);
    EXPECT_EQ(f32(24), -1.25f);
    for (int n = -6; n <= 6; ++n) {
        SCOPED_TRACE(n);
        // Each column is 14 floats long: direction from byte 28, spring rate from 84, neap rate
        // from 140. Row 7+n therefore sits at 56+4n, 112+4n and 168+4n, and the zeros checked
        // below are row 0 of each column.
        EXPECT_EQ(f32(56 + 4 * n), 100.0f + n);
        EXPECT_EQ(f32(112 + 4 * n), 10.0f + n);
        EXPECT_EQ(f32(168 + 4 * n), 20.0f + n);
    }
    EXPECT_EQ(f32(28), 0.0f);
    EXPECT_EQ(f32(84), 0.0f);
    EXPECT_EQ(f32(140), 0.0f);
    EXPECT_EQ(DecodeDiamond(b), d);
    // 195 bytes stop short of the last neap float, which ends at byte 196, so the record must not
    // decode.
    EXPECT_FALSE(DecodeDiamond(b.left(195)).has_value());
}
