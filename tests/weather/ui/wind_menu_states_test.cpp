// The Wind menu's ticks and the wind grid's mark as a function of the
// configuration: exactly one wind source is ticked.
#include "weather/ui/wind_commands.h"

#include "core/config.h"

#include <gtest/gtest.h>

TEST(WindMenuStates, SourceAndGridToTicks)
{
    struct Row {
        bool userEntered, showWind;
    };
    for (const Row r : {Row{false, false}, Row{true, false}, Row{false, true}, Row{true, true}}) {
        ConfigRecord config;
        config.UserEnteredWind = r.userEntered;
        config.ShowWind = r.showWind;
        const MenuStates expected = {
            {QStringLiteral("mnuUserEntered"), {}, r.userEntered, {}},
            {QStringLiteral("mnuSmartMet"), {}, !r.userEntered, {}},
            {QStringLiteral("mnuWindDisplay"), {}, r.showWind, {}},
        };
        EXPECT_EQ(WindCommands::WindMenuStates(config), expected) << r.userEntered << r.showWind;
    }
}
