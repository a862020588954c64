// The tide window's items from the settings: the pop-up's "Tidal Height
// Details" is there with a mouse only.
#include "core/settings_state.h"
#include "tidewindow/ui/tide_window_commands.h"

#include <gtest/gtest.h>

TEST(TideWindowMenuStatesTest, TheDetailsItemFollowsTheInputMethod)
{
    SettingsState settings;
    const struct {
        bool mouse;
        MenuStates states;
    } cases[] = {
        {true, {{QStringLiteral("mnuPUTidalHeightDetails"), {}, {}, true}}},
        {false, {{QStringLiteral("mnuPUTidalHeightDetails"), {}, {}, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mouse);
        settings.Config.MouseAttached = c.mouse;
        EXPECT_EQ(TideWindowCommands::TideWindowMenuStates(settings), c.states);
    }
}
