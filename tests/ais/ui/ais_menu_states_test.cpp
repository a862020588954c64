// The AIS items as a function of the settings: the display switches' marks
// follow the configuration, the pop-up's details item waits for AIS input or
// a log replay, and the test entry point is never offered.
#include "ais/ui/ais_commands.h"

#include "ais/instrument_readings.h"
#include "core/config.h"

#include <gtest/gtest.h>

#include <map>

namespace {

std::map<QString, MenuItemState> ByName(const MenuStates& states)
{
    std::map<QString, MenuItemState> m;
    for (const MenuItemState& s : states)
        EXPECT_TRUE(m.emplace(s.name, s).second) << s.name.toStdString();
    return m;
}

}  // namespace

TEST(AisMenuStates, RunningAndSettingsToItems)
{
    struct Row {
        const char* name;
        bool aisEnabled, replay;
        bool details, history, predicted, heading;
        bool popUpItem;
    };
    const Row rows[] = {
        {"nothing running, every switch off", false, false, false, false, false, false, false},
        {"AIS input, details and predicted tracks on", true, false, true, false, true, false, true},
        {"a log replay, history and heading vectors on", false, true, false, true, false, true, true},
        {"both, every switch on", true, true, true, true, true, true, true},
    };
    for (const Row& r : rows) {
        InstrumentReadings state;
        state.AisEnabled = r.aisEnabled;
        state.ReplayActive = r.replay;
        ConfigRecord config;
        config.ShowAisDetails = r.details;
        config.AisHistoricalTrack = r.history;
        config.AisPredictedTrack = r.predicted;
        config.AisHeadingVector = r.heading;
        auto m = ByName(AisCommands::AisMenuStates(state, config));
        const std::string row = r.name;
        EXPECT_EQ(m["mnuPUAISDetails"].enabled, r.popUpItem) << row;
        EXPECT_EQ(m["mnuDecode21"].enabled, false) << row;
        EXPECT_EQ(m["mnuShowAISDetails"].checked, r.details) << row;
        EXPECT_EQ(m["mnuShowHistorical"].checked, r.history) << row;
        EXPECT_EQ(m["mnuAISDisplayPredicted"].checked, r.predicted) << row;
        EXPECT_EQ(m["mnuAISShowHeadVect"].checked, r.heading) << row;
        // The switches' enabling is the connection's (the instruments'
        // items): these leave it alone.
        EXPECT_FALSE(m["mnuShowAISDetails"].enabled) << row;
        EXPECT_FALSE(m["mnuAISDisplayPredicted"].enabled) << row;
    }
}
