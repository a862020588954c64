// The diamond items from the settings: the pop-up's "Tidal Stream Details"
// is there with a mouse only.
#include "core/settings_state.h"
#include "streams/ui/diamond_commands.h"

#include <gtest/gtest.h>

TEST(DiamondMenuStatesTest, TheDetailsItemFollowsTheInputMethod)
{
    SettingsState settings;
    const struct {
        bool mouse;
        MenuStates states;
    } cases[] = {
        {true, {{QStringLiteral("mnuPUTidalStreamDetails"), {}, {}, true}}},
        {false, {{QStringLiteral("mnuPUTidalStreamDetails"), {}, {}, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mouse);
        settings.Config.MouseAttached = c.mouse;
        EXPECT_EQ(DiamondCommands::DiamondMenuStates(settings), c.states);
    }
}
