// The replay items as a table of connection and replay states.
#include "instruments/ui/frm_nmea_replay.h"
#include "instruments/ui/instrument_commands.h"

#include "ais/instrument_readings.h"
#include "core/config.h"

#include <gtest/gtest.h>

#include <map>

using ReplayCommands::ReplayMenuStates;
using ReplayCommands::ReplayStatus;

namespace {

// Keeps only the items whose enabled state is set, as a map from name to value; items with no
// enabled state are left out, so count() tells whether a list sets that item at all.
std::map<QString, bool> enabledOf(const MenuStates& states)
{
    std::map<QString, bool> m;
    for (const MenuItemState& s : states)
        if (s.enabled)
            m[s.name] = *s.enabled;
    return m;
}

}  // namespace

TEST(ReplayMenuStates, EachStateOffersItsItems)
{
    // The replay field is built as {active, ais}, so {true, false} is a GPS replay and {} is no
    // replay.
    struct Row {
        const char* name;
        bool gps, ais, logging;
        ReplayStatus replay;
        std::map<QString, bool> expected;
    };
    // Each row checks only the items named in its map; any other item in the list is not looked
    // at.
    const Row rows[] = {
        {"idle", false, false, false, {}, {{"mnuGPSReplay", true}, {"mnuAISReplay", true}, {"mnuGPSReplayHalt", false},
                                           {"mnuAISReplayPause", false}}},
        {"GPS connected: no replay from either menu", true, false, false, {},
         {{"mnuGPSReplay", false}, {"mnuAISReplay", false}}},
        {"AIS connected: no replay from either menu", false, true, false, {},
         {{"mnuGPSReplay", false}, {"mnuAISReplay", false}}},
        {"GPS replay", false, false, false, {true, false},
         {{"mnuGPSReplay", false}, {"mnuAISReplay", false}, {"mnuGPSReplayPause", true}, {"mnuGPSReplayHalt", true},
          {"mnuAISReplayHalt", false}, {"mnuLogGPS", true}, {"mnuStopGPSDataLog", false}}},
        {"GPS replay recorded", false, false, true, {true, false}, {{"mnuLogGPS", false}, {"mnuStopGPSDataLog", true}}},
        {"AIS replay", false, false, false, {true, true},
         {{"mnuAISReplayPause", true}, {"mnuAISReplayHalt", true}, {"mnuGPSReplayHalt", false}, {"mnuLogAIS", true},
          {"mnuAISTargetList", true}, {"mnuShowAISDetails", true}, {"mnuAISShowHeadVect", true}}},
        // Recorded from the AIS menu, into the AIS receiver's log.
        {"AIS replay recorded", false, false, true, {true, true}, {{"mnuLogAIS", false}, {"mnuStopAISDataLog", true}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        InstrumentReadings state;
        state.GpsEnabled = state.GpsPortOpen = row.gps;
        state.AisEnabled = state.AisPortOpen = row.ais;
        // A replay is recorded into the log of the menu that started it.
        (row.replay.ais ? state.AisLogOpen : state.NmeaLogOpen) = row.logging;
        state.ReplayActive = row.replay.active;
        const auto got = enabledOf(ReplayMenuStates(state, row.replay));
        for (const auto& [name, enabled] : row.expected) {
            ASSERT_TRUE(got.count(name)) << name.toStdString();
            EXPECT_EQ(got.at(name), enabled) << name.toStdString();
        }
        // During a replay the connection's items leave the replay's alone.
        const auto connection = enabledOf(InstrumentCommands::InstrumentMenuStates(state, ConfigRecord{}));
        for (const char* n : {"mnuGPSReplayHalt", "mnuLogGPS", "mnuAISTargetList"})
            EXPECT_EQ(connection.count(QString::fromLatin1(n)) == 0, row.replay.active) << n;
        // mnuGPSattach is set in every state, replay or not.
        EXPECT_TRUE(connection.count("mnuGPSattach")) << "Enable stays offered, and says to halt first";
    }
}
