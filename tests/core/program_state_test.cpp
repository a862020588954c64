#include "core/program_state.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(ProgramState, StartsEmpty)
{
    const ProgramState s;
    EXPECT_FALSE(s.OverlaysOn);
    EXPECT_EQ(s.GpsLat, 0.0f);
    EXPECT_EQ(s.GpsLon, 0.0f);
    EXPECT_EQ(s.GpsSog, 0.0f);
    EXPECT_EQ(s.GpsCog, 0.0f);
    EXPECT_FALSE(s.GpsFixValid);
    EXPECT_TRUE(s.AppDataFolder.isEmpty());
    EXPECT_TRUE(s.OptResults.isEmpty());
    EXPECT_EQ(s.DiamondDetail, Diamond{});
    EXPECT_EQ(s.DiamondSteps[144], DiamondStep{});
}

TEST(ProgramState, SavedCopySharesNothing)
{
    State = ProgramState{};
    State.TrackName = QStringLiteral("Track 1");
    State.OptResults = {1.0f, 2.0f};
    State.DiamondDetail.Sprange = 4.2f;
    State.DiamondSteps[10].Rate = 1.5f;
    CMQuorvel1::SaveProgramState();
    EXPECT_EQ(SavedState, State);

    State.TrackName[0] = QLatin1Char('X');
    State.OptResults[1] = 9.0f;
    State.DiamondDetail.Sprange = 0;
    State.DiamondSteps[10].Rate = 0;
    EXPECT_EQ(SavedState.TrackName, QStringLiteral("Track 1"));
    EXPECT_EQ(SavedState.OptResults[1], 2.0f);
    EXPECT_EQ(SavedState.DiamondDetail.Sprange, 4.2f);
    EXPECT_EQ(SavedState.DiamondSteps[10].Rate, 1.5f);
    State = ProgramState{};
}

