// The cursor read-outs built from the settings, the chart view, the route
// and what the instruments read, and the number patterns they are written
// in.
#include "core/area_clock.h"
#include "core/chart_view_state.h"
#include "core/config.h"
#include "core/cursor_panel.h"
#include "core/number_patterns.h"
#include "core/route_records.h"
#include "core/settings_state.h"
#include "core/calendar.h"
#include "core/dates.h"
#include "core/navigation.h"
#include "qt_print.h"
#include "support/computer_zone.h"

#include <QTime>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string_view>

using namespace CMQuorvel1;

namespace {

const QString kDeg = QStringLiteral("\u00B0");

TEST(NumberPatterns, RangesRoundToTheTenthShown)
{
    struct Case {
        std::string_view name;
        float value;
        const char* text;
    };
    const Case cases[] = {
        {"plain", 2.43f, "2.4"},
        {"a half rounds up (2.45 is stored just above)", 2.45f, "2.5"},
        {"a half rounds up (1.05 is stored just below)", 1.05f, "1.1"},
        {"an exact half", 0.25f, "0.3"},
        {"just under a half", 2.449f, "2.4"},
        {"zero", 0.0f, "0.0"},
        {"a leading zero before the point", 0.05f, "0.1"},
        {"carry into a new digit", 99.96f, "100.0"},
        {"carry through nines", 9.95f, "10.0"},
        {"long ranges keep every whole digit", 12345.67f, "12345.7"},
        {"negative", -1.26f, "-1.3"},
        {"a negative that rounds to zero has no sign", -0.04f, "0.0"},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), ""},
        {"infinite", std::numeric_limits<float>::infinity(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(FormatTenths(c.value), QString::fromLatin1(c.text));
    }
    EXPECT_EQ(FormatFixed(2.5f, 0), QStringLiteral("3"));
    EXPECT_EQ(FormatFixed(1.005f, 2), QStringLiteral("1.01"));
}

TEST(NumberPatterns, BearingsInThreeWholeDigits)
{
    struct Case {
        std::string_view name;
        float bearing;
        const char* text;
    };
    const Case cases[] = {
        {"leading zeros", 45.2f, "045"},
        {"a half rounds up", 44.5f, "045"},
        {"small", 0.5f, "001"},
        {"north", 0.0f, "000"},
        {"just short of a whole turn reads 359", 359.4f, "359"},
        {"rounding to 360 reads north", 359.6f, "000"},
        {"a whole turn", 360.0f, "000"},
        {"negative angles are brought round", -90.0f, "270"},
        {"more than a turn", 725.0f, "005"},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(FormatBearing(c.bearing), QString::fromLatin1(c.text));
    }
}

class CursorPanelTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override
    {
        reset();
    }
    void reset()
    {
        gps_ = GpsReadout{};
        today_ = {0, 0};
        view_ = ChartViewState{};
        settings_.Config = ConfigRecord{};
        route_.CurrentLeg = RouteLeg{};
        route_.Pointer = {0, 0};
    }
    // The route whose current leg and pointer the read-outs are built from.
    RouteState route_;
    SettingsState settings_;
    // What the instruments read: the inputs that run, the fix, the speed
    // and the GPS texts.
    GpsReadout gps_;
    // The day the clock last gave as today.
    DayInYear today_{0, 0};
    // The chart view whose cursor, mark, dividers and highlight are read.
    ChartViewState view_;
};

const QString kLatText = QStringLiteral("50.30.00N");
const QString kLonText = QStringLiteral("001.30.00W");
const QString kPosition = QStringLiteral("50.30.00N  001.30.00W");

void setGpsTexts(GpsReadout& gps)
{
    gps.texts = {QStringLiteral("Lat 50.10.000N"), QStringLiteral("Lon 001.05.000W"), QStringLiteral("SOG 5.0"),
                 QStringLiteral("COG 090")};
}

// The object 10 nm north of the vessel, the cursor 4 nm south of the object.
void highlightTenMilesAhead(GpsReadout& gps, ChartViewState& view, DayInYear& today, float sogKn)
{
    view.HighlightOn = true;
    view.Highlight = {50.0f + 10.0f / 60.0f, -1.0f};
    gps.gpsEnabled = true;
    gps.fix = {50.0f, -1.0f};
    gps.sogKn = sogKn;
    view.Cursor = {50.1f, -1.0f};
    today = {3, 2026};
    setGpsTexts(gps);
}

void routeStartedAt(ChartViewState& view, RouteLeg& currentLeg, float lat, float lon)
{
    currentLeg.StartSet = true;
    view.Mark = {lat, lon};
    // The cursor elsewhere: route entry measures to the pointer.
    view.Cursor = {10.0f, 10.0f};
}

TEST_F(CursorPanelTest, EveryModeGivesItsLines)
{
    struct Case {
        std::string_view name;
        std::function<void()> set;
        QTime now;
        QStringList panel;  // after "Cursor" and the position
        std::optional<QStringList> label;
    };
    const QString gps = QStringLiteral("GPS");
    const QStringList gpsTexts{QStringLiteral("Lat 50.10.000N"), QStringLiteral("Lon 001.05.000W"),
                               QStringLiteral("SOG 5.0"), QStringLiteral("COG 090")};
    const QTime noon(12, 0);
    const Case cases[] = {
        {"no mode and no GPS: the position alone, the label kept", [this] {}, noon, {}, std::nullopt},
        {"dividers: range and bearing from the zero point to the cursor, no units",
         [this] {
             view_.DividersMode = true;
             view_.DividersZero = {50.0f, -1.0f};
             view_.Cursor = {50.04f, -1.0f};
             gps_.gpsEnabled = true;  // the label is left alone all the same
             setGpsTexts(gps_);
         },
         noon, {QStringLiteral("Range 2.4  @000")}, std::nullopt},
        {"dividers with the zero point at latitude 0: not yet placed",
         [this] {
             view_.DividersMode = true;
             view_.DividersZero = {0.0f, -1.0f};
             view_.Cursor.lat = 50.0f;
         },
         noon, {}, std::nullopt},
        {"route entry: from the marked point to the pointer",
         [this] {
             routeStartedAt(view_, route_.CurrentLeg, 50.0f, -1.0f);
             route_.Pointer = {50.0f, -0.9f};
         },
         noon, {QStringLiteral("Range 3.9nm @090") + kDeg + QStringLiteral("T")}, std::nullopt},
        {"route entry with a bearing just west of north reads 000",
         [this] {
             routeStartedAt(view_, route_.CurrentLeg, 50.0f, -1.0f);
             route_.Pointer = {50.1f, -1.0011f};  // 359.6 degrees
         },
         noon, {QStringLiteral("Range 6.0nm @000") + kDeg + QStringLiteral("T")}, std::nullopt},
        {"route entry with the mark never set (0, 0): no range line",
         [this] {
             routeStartedAt(view_, route_.CurrentLeg, 0.0f, 0.0f);
             route_.Pointer = {50.0f, -1.0f};
         },
         noon, {}, std::nullopt},
        {"route entry from a mark on the Greenwich meridian",
         [this] {
             routeStartedAt(view_, route_.CurrentLeg, 51.0f, 0.0f);
             route_.Pointer = {51.05f, 0.0f};
         },
         noon, {QStringLiteral("Range 3.0nm @000") + kDeg + QStringLiteral("T")}, std::nullopt},
        {"route entry from a mark on the equator",
         [this] {
             routeStartedAt(view_, route_.CurrentLeg, 0.0f, -80.0f);
             route_.Pointer = {-0.05f, -80.0f};
         },
         noon, {QStringLiteral("Range 3.0nm @180") + kDeg + QStringLiteral("T")}, std::nullopt},
        {"route drag over a highlighted object: the range line goes",
         [this] {
             routeStartedAt(view_, route_.CurrentLeg, 50.0f, -1.0f);
             route_.Pointer.lat = 50.1f;
             view_.HighlightOn = true;
             view_.RouteDragMode = true;
             gps_.gpsEnabled = true;
         },
         noon, {}, std::nullopt},
        {"GPS read-out",
         [this] {
             gps_.gpsEnabled = true;
             setGpsTexts(gps_);
         },
         noon, {}, QStringList{gps} + gpsTexts},
        {"GPS read-out while following the vessel",
         [this] {
             gps_.gpsEnabled = true;
             settings_.Config.FollowVessel = true;
             setGpsTexts(gps_);
         },
         noon, {}, QStringList{QStringLiteral("GPS(Located on Screen)")} + gpsTexts},
        {"a replay shows the read-out",
         [this] {
             gps_.replayActive = true;
             setGpsTexts(gps_);
         },
         noon, {}, QStringList{gps} + gpsTexts},
        {"GPS through the AIS port",
         [this] {
             settings_.Config.GpsThroughAis = true;
             gps_.aisEnabled = true;
             setGpsTexts(gps_);
         },
         noon, {}, QStringList{gps} + gpsTexts},
        {"AIS alone is no GPS",
         [this] {
             gps_.aisEnabled = true;
             setGpsTexts(gps_);
         },
         noon, {}, std::nullopt},
        {"route entry with GPS: both read-outs",
         [this] {
             routeStartedAt(view_, route_.CurrentLeg, 50.0f, -1.0f);
             route_.Pointer = {50.04f, -1.0f};
             gps_.gpsEnabled = true;
             setGpsTexts(gps_);
         },
         noon, {QStringLiteral("Range 2.4nm @000") + kDeg + QStringLiteral("T")}, QStringList{gps} + gpsTexts},
        {"highlighted object with GPS: arrival on the next day",
         [this] { highlightTenMilesAhead(gps_, view_, today_, 5.0f); }, QTime(23, 0, 59),
         {QStringLiteral("From Mark 4.0nm @000") + kDeg + QStringLiteral("T")},
         QStringList{QStringLiteral("From Boat To Marked Point 10.0nm @000") + kDeg + QStringLiteral("T"),
                     gpsTexts[0], gpsTexts[1], QStringLiteral("ETA at Marked Point 01:00 (4 Jan)")}},
        {"highlighted object with GPS: arrival the same day",
         [this] { highlightTenMilesAhead(gps_, view_, today_, 4.0f); }, QTime(10, 15),
         {QStringLiteral("From Mark 4.0nm @000") + kDeg + QStringLiteral("T")},
         QStringList{QStringLiteral("From Boat To Marked Point 10.0nm @000") + kDeg + QStringLiteral("T"),
                     gpsTexts[0], gpsTexts[1], QStringLiteral("ETA at Marked Point 12:45")}},
        {"highlighted object with the vessel stopped",
         [this] { highlightTenMilesAhead(gps_, view_, today_, 0.0f); }, noon,
         {QStringLiteral("From Mark 4.0nm @000") + kDeg + QStringLiteral("T")},
         QStringList{QStringLiteral("From Boat To Marked Point 10.0nm @000") + kDeg + QStringLiteral("T"),
                     gpsTexts[0], gpsTexts[1], QStringLiteral("ETA at Marked Point Not calculated")}},
        {"highlighted object while a route is entered: measured from the vessel, not the mark",
         [this] {
             highlightTenMilesAhead(gps_, view_, today_, 0.0f);
             route_.CurrentLeg.StartSet = true;
             view_.Mark = {49.0f, -2.0f};
         },
         noon, {QStringLiteral("From Mark 4.0nm @000") + kDeg + QStringLiteral("T")},
         QStringList{QStringLiteral("From Boat To Marked Point 10.0nm @000") + kDeg + QStringLiteral("T"),
                     gpsTexts[0], gpsTexts[1], QStringLiteral("ETA at Marked Point Not calculated")}},
        {"highlighted object without GPS: neither read-out",
         [this] {
             highlightTenMilesAhead(gps_, view_, today_, 5.0f);
             gps_.gpsEnabled = false;
             gps_.replayActive = true;
         },
         noon, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        reset();
        c.set();
        const CursorPanelText t =
            BuildCursorPanel(settings_.Config, gps_, view_, route_, kLatText, kLonText, today_, c.now);
        EXPECT_EQ(t.panelLines, QStringList({QStringLiteral("Cursor"), kPosition}) + c.panel);
        EXPECT_EQ(t.labelLines, c.label);
    }
}

TEST_F(CursorPanelTest, UpdateAnnouncesTheReadoutsThroughTheSettings)
{
    const AreaClock ut;
    QList<CursorPanelText> shown;
    QObject::connect(&settings_, &SettingsState::cursorReadoutChanged,
                     [&shown](const CursorPanelText& t) { shown << t; });
    gps_.gpsEnabled = true;
    setGpsTexts(gps_);
    UpdateCursorPanel(settings_, gps_, view_, route_, kLatText, kLonText, today_, ut, QStringLiteral(" "), {},
                      QStringLiteral(" "));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], BuildCursorPanel(settings_.Config, gps_, view_, route_, kLatText, kLonText, today_,
                                         AreaClockNow(ut, settings_.Config.SummerTime).time()));
    EXPECT_EQ(shown[0].panelLines.value(1), kPosition);

}

}  // namespace

namespace {

// The arrival time at a highlighted object counts from the present time on
// the area's clock, the clock of "today", not from the computer's own zone
// (here nine hours ahead of UT, for an area on UT-5).
TEST_F(CursorPanelTest, ArrivalCountsFromTheAreaClock)
{
    TestSupport::ComputerZone tokyo("JST-9");
    const AreaClock est{-5, QStringLiteral("EST")};
    QList<CursorPanelText> shown;
    QObject::connect(&settings_, &SettingsState::cursorReadoutChanged,
                     [&shown](const CursorPanelText& t) { shown << t; });
    gps_.gpsEnabled = true;
    view_.HighlightOn = true;
    gps_.fix = {50.0f, -1.0f};
    view_.Highlight = {50.1f, -1.0f};  // six miles north
    gps_.sogKn = 6.0f;

    const auto expectedAt = [](const QDateTime& now) {
        const float t = static_cast<float>(now.time().hour() + now.time().minute() / 60.0);
        return QStringLiteral("ETA at Marked Point ") +
               AddHoursToTime(Moment::FromDate(now.date(), t),
                              RangeBearing({50.0f, -1.0f}, {50.1f, -1.0f}).rangeNm / 6.0f)
                   .text;
    };
    const QDateTime before = AreaClockNow(est, settings_.Config.SummerTime);
    today_ = {before.date().dayOfYear(), before.date().year()};
    UpdateCursorPanel(settings_, gps_, view_, route_, kLatText, kLonText, today_, est);
    const QDateTime after = AreaClockNow(est, settings_.Config.SummerTime);
    ASSERT_EQ(shown.size(), 1);
    ASSERT_TRUE(shown[0].labelLines.has_value());
    const QString eta = shown[0].labelLines->value(3);
    if (before.date() == after.date())
        EXPECT_TRUE(eta == expectedAt(before) || eta == expectedAt(after)) << eta.toStdString();
}

}  // namespace
