// The instruments' running fields: how they start, and what the cursor
// read-outs show of them.
#include "ais/instrument_readings.h"
#include "ais/instruments_state.h"
#include "core/chart_view_state.h"
#include "core/config.h"
#include "core/cursor_panel.h"
#include "core/route_state.h"
#include "core/settings_state.h"

#include <QTime>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

// A new InstrumentsState starts its running readings at zero, with no valid position, equal to a
// default-built InstrumentReadings.
TEST(InstrumentsState, StartsWithoutAFix)
{
    SettingsState settings;
    const InstrumentsState instruments(settings.Config, [] { return AIS::ClockReading{}; },
                                       [](const CMQuorvel1::Position&) { return std::optional<AIS::Drift>(); });
    const InstrumentReadings& s = instruments.Running;
    EXPECT_EQ(s.GpsFix.lat, 0.0);
    EXPECT_EQ(s.GpsFix.lon, 0.0);
    EXPECT_EQ(s.GpsSog, 0.0f);
    EXPECT_EQ(s.GpsCog, 0.0f);
    EXPECT_FALSE(s.GpsFixValid);
    EXPECT_TRUE(s == InstrumentReadings{});
}

// The GPS label shows the instruments' texts while the GPS, a replay or the
// GPS through the AIS port feeds them, and, with an object highlighted, the
// range from the instruments' fix and the arrival at their speed.
TEST(InstrumentsState, TheCursorReadoutsShowWhatTheInstrumentsRead)
{
    // Each case starts from default readings, config and view, builds the cursor panel at 12:00
    // and compares the label lines; nullopt means no GPS label at all.
    SettingsState settings;
    const QStringList texts{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                            QStringLiteral("four")};
    const auto withTexts = [&texts](InstrumentReadings& r) {
        r.GpsText1 = texts[0];
        r.GpsText2 = texts[1];
        r.GpsText3 = texts[2];
        r.GpsText4 = texts[3];
    };
    struct Case {
        std::string name;
        std::function<void(InstrumentReadings&, ConfigRecord&, ChartViewState&)> set;
        std::optional<QStringList> label;
    };
    // Any of the three feeds gives the "GPS" heading above the four texts; with nothing connected
    // there is no label.
    const Case cases[] = {
        {"nothing connected", [&](InstrumentReadings& r, ConfigRecord&, ChartViewState&) { withTexts(r); },
         std::nullopt},
        {"the GPS",
         [&](InstrumentReadings& r, ConfigRecord&, ChartViewState&) {
             withTexts(r);
             r.GpsEnabled = true;
         },
         QStringList{QStringLiteral("GPS")} + texts},
        {"a replay",
         [&](InstrumentReadings& r, ConfigRecord&, ChartViewState&) {
             withTexts(r);
             r.ReplayActive = true;
         },
         QStringList{QStringLiteral("GPS")} + texts},
        {"the GPS through the AIS port",
         [&](InstrumentReadings& r, ConfigRecord& c, ChartViewState&) {
             withTexts(r);
             r.AisEnabled = true;
             c.GpsThroughAis = true;
         },
         QStringList{QStringLiteral("GPS")} + texts},
        {"an object 6 nm north of the fix at 4 kn",
         [&](InstrumentReadings& r, ConfigRecord&, ChartViewState& v) {
             withTexts(r);
             r.GpsEnabled = true;
             // 0.1 degrees north is 6.0 nm on bearing 000, and at 4 kn that takes 1.5 h, so 12:00
             // gives an arrival of 13:30; the range line takes the heading's place and the arrival
             // line follows the first two texts.
             r.GpsFix = {50.0f, -1.0f};
             r.GpsSog = 4.0f;
             v.HighlightOn = true;
             v.Highlight = {50.1f, -1.0f};
         },
         QStringList{QStringLiteral("From Boat To Marked Point 6.0nm @000\u00B0T"), texts[0], texts[1],
                     QStringLiteral("ETA at Marked Point 13:30")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstrumentReadings running;
        // The config is reset before each case because cases write into it, and again after the
        // loop.
        settings.Config = ConfigRecord{};
        ChartViewState view;
        c.set(running, settings.Config, view);
        const RouteState route;
        const CMQuorvel1::CursorPanelText t =
            CMQuorvel1::BuildCursorPanel(settings.Config, GpsReadoutOf(running), view, route, QStringLiteral("lat"),
                                         QStringLiteral("lon"), {100, 2026}, QTime(12, 0));
        EXPECT_EQ(t.labelLines, c.label);
    }
    settings.Config = ConfigRecord{};
}

}  // namespace
