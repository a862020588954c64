// The GPS, AIS and position items as a function of the connection state:
// each row a state the connection commands leave, and what its items offer.
#include "instruments/ui/instrument_commands.h"

#include "ais/instrument_readings.h"
#include "core/config.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// One table row: a label for failure messages, the instrument readings, the follow-vessel setting,
// and the enabled flag expected for each item it names. Items the map leaves out are not checked
// for that row.
struct Row {
    const char* what;
    InstrumentReadings state;
    bool followVessel;
    std::map<QString, bool> enabled;  // the items the row checks
};

// `logging`: each receiver connected records its own log.
InstrumentReadings Connected(bool gps, bool ais, bool logging = false)
{
    // A default-built reading: every field this helper does not set keeps its default value.
    InstrumentReadings s;
    s.GpsPortOpen = gps;
    s.GpsEnabled = gps;
    s.AisPortOpen = ais;
    s.AisEnabled = ais;
    // Logging counts only for a receiver that is connected, so Connected(false, true, true) opens
    // the AIS log and leaves the NMEA log shut.
    s.NmeaLogOpen = logging && gps;
    s.AisLogOpen = logging && ais;
    return s;
}

// Both receivers connected, and only the GPS log open.
InstrumentReadings BothConnectedGpsRecording()
{
    InstrumentReadings s = Connected(true, true);
    s.NmeaLogOpen = true;
    return s;
}

// The GPS is enabled while its own port stays shut and only the AIS port is open, with a track
// name set.
InstrumentReadings GpsThroughAis()
{
    InstrumentReadings s = Connected(false, true);
    s.GpsEnabled = true;
    s.TrackName = QStringLiteral("/tracks/ais");
    return s;
}

InstrumentReadings ManualTrack()
{
    // Nothing is connected and no port is open. Only a track name is set.
    InstrumentReadings s;
    s.TrackName = QStringLiteral("/tracks/by hand");
    return s;
}

}  // namespace

TEST(InstrumentMenuStates, EachConnectionStateOffersItsItems)
{
    // The items named in each row are all that row checks. The same item can be expected enabled
    // in one state and disabled in another, for example mnuGPSattach is on with nothing connected
    // and off once the GPS port is open.
    const Row rows[] = {
        {"nothing connected", Connected(false, false), false,
         {{"mnuGPSattach", true}, {"mnuPosGpsDisconnect", false}, {"mnugpsdisplay", false}, {"mnuGPSCentre", false},
          {"mnuLogGPS", false}, {"mnuStopGPSDataLog", false}, {"mnuAISEnable", true}, {"mnuAISDisable", false},
          {"mnuLogAIS", false}, {"mnuStopAISDataLog", false}, {"mnuAISTargetList", false}, {"mnuAISReplay", true},
          {"mnuGPSReplay", true}, {"mnutrackoff", false}, {"mnuGPSReplayPause", false}}},
        {"GPS connected", Connected(true, false), false,
         {{"mnuGPSattach", false}, {"mnuPosGpsDisconnect", true}, {"mnugpscomment", true}, {"mnuGPSUpload", true},
          {"mnugpsdisplay", true}, {"mnuGPSCentre", true}, {"mnuLogGPS", true}, {"mnuStopGPSDataLog", false},
          {"mnuGPSReplay", false}, {"mnuCommsMonitor", false}, {"mnuAISEnable", true}, {"mnuLogAIS", false}}},
        {"GPS connected and recording", Connected(true, false, true), false,
         {{"mnuLogGPS", false}, {"mnuStopGPSDataLog", true}}},
        {"AIS connected and recording", Connected(false, true, true), false,
         {{"mnuAISEnable", false}, {"mnuAISDisable", true}, {"mnuLogAIS", false}, {"mnuStopAISDataLog", true},
          {"mnuAISReplay", false}, {"mnuAISTargetList", true}, {"mnuShowAISDetails", true},
          {"mnuShowHistorical", true}, {"mnuAISDisplayPredicted", true}, {"mnuAISShowHeadVect", true},
          {"mnuGPSattach", true}, {"mnuLogGPS", false}, {"mnuStopGPSDataLog", false}}},
        {"both connected", Connected(true, true), false,
         {{"mnuGPSattach", false}, {"mnuAISEnable", false}, {"mnuLogGPS", true}, {"mnuLogAIS", true}}},
        // Each receiver has its own log: the GPS recording leaves the AIS
        // receiver's to start.
        {"both connected, the GPS recording", BothConnectedGpsRecording(), false,
         {{"mnuLogGPS", false}, {"mnuStopGPSDataLog", true}, {"mnuLogAIS", true}, {"mnuStopAISDataLog", false}}},
        {"GPS through the AIS receiver", GpsThroughAis(), false,
         {{"mnuAISDisable", true}, {"mnuAISTargetList", true}, {"mnuGPSCentre", false}, {"mnugpscomment", false},
          {"mnuPosGpsDisconnect", false}, {"mnutrackoff", false}, {"mnuLogAIS", true}}},
        {"a track of fixes entered by hand", ManualTrack(), false,
         {{"mnuPosGpsDisconnect", true}, {"mnugpscomment", true}, {"mnuGPSUpload", true}, {"mnugpsdisplay", true},
          {"mnuGPSCentre", false}, {"mnutrackoff", true}, {"mnuLogGPS", false}}},
    };
    for (const Row& row : rows) {
        // A fresh default config for each row, so only FollowVessel differs between rows.
        ConfigRecord config;
        config.FollowVessel = row.followVessel;
        std::map<QString, MenuItemState> byName;
        for (const MenuItemState& item : InstrumentCommands::InstrumentMenuStates(row.state, config)) {
            // emplace returns false in .second when the name is already in the map, so this fails
            // on any item name the menu lists twice.
            EXPECT_TRUE(byName.emplace(item.name, item).second) << row.what << ": " << item.name.toStdString();
            // This holds for every item returned, not just the ones the row names.
            EXPECT_FALSE(item.visible) << "the instruments show and hide no item";
        }
        for (const auto& [name, on] : row.enabled) {
            // ASSERT ends the test when an expected item is missing, so the byName[name] lookup
            // below never inserts a default-built state.
            ASSERT_TRUE(byName.count(name)) << row.what << ": " << name.toStdString();
            EXPECT_EQ(byName[name].enabled, on) << row.what << ": " << name.toStdString();
        }
    }
}

TEST(InstrumentMenuStates, TheFollowMarkTellsWhatTheLoopWillDo)
{
    // All four pairs of follow flag and GPS connection.
    for (const bool follow : {false, true})
        for (const bool gps : {false, true}) {
            ConfigRecord config;
            config.FollowVessel = follow;
            for (const MenuItemState& item : InstrumentCommands::InstrumentMenuStates(Connected(gps, false), config))
                if (item.name == QLatin1String("mnuGPSCentre")) {
                    // The check mark copies the FollowVessel setting whether or not the GPS is
                    // connected, while the enabled flag follows the GPS connection alone.
                    EXPECT_EQ(item.checked, follow) << "connected or not";
                    EXPECT_EQ(item.enabled, gps);
                }
        }
}
