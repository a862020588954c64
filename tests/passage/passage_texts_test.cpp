// The checks and text pieces of the calculators: departure times, leg
// speeds, course to steer and the leg lines.
#include "passage/passage_texts.h"
#include "passage/route_edits.h"
#include "passage_fixtures.h"

#include <gtest/gtest.h>

using namespace Passage;

// Each case is either read (hours is the value expected) or refused (hours is -1, and then the
// message and beep are checked instead). Two refusal texts occur. A string that does not have the
// hh:mm shape gets the long message with its example and no beep; this covers three characters, no
// colon or no digits. An hour of 24 or a minute of 60 gets the short message with a beep. Only two
// minute digits are read, so "12:357" is 12:35. Surrounding blanks are dropped.
TEST(DepartureTimeTest, TypedTimesAreReadOrRefusedWithTheirMessage)
{
    struct Case {
        const char* name;
        const char* text;
        float hours;  // -1: refused
        const char* message;
        // Only hour or minute values out of range ask for a beep in these cases; shape errors stay
        // silent.
        bool beep;
    } cases[] = {
        {"three characters", "7:5", -1, "Please enter a valid time i.e. 12:35", false},
        {"no colon", "1230", -1, "Please enter a valid time i.e. 12:35", false},
        {"single-digit hour", "7:05", 7.0f + 5 / 60.0f, "", false},
        {"hour 24", "24:00", -1, "Please enter a valid time", true},
        {"minute 60", "12:60", -1, "Please enter a valid time", true},
        {"two minute digits only", "12:357", 12.0f + 35 / 60.0f, "", false},
        {"blanks around", "  09:30 ", 9.5f, "", false},
        {"no number", "ab:cd", -1, "Please enter a valid time i.e. 12:35", false},
    };
    // SCOPED_TRACE puts the case name on any failure inside the loop, so a failing row can be told
    // apart from the others.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DepartureTime t = ParseDepartureTime(QString::fromLatin1(c.text));
        // A refused time leaves the optional hours empty, so the message and beep are the only
        // result to compare.
        if (c.hours < 0) {
            EXPECT_FALSE(t.hours);
            EXPECT_EQ(t.message, QString::fromLatin1(c.message));
            EXPECT_EQ(t.beep, c.beep);
        } else {
            // ASSERT rather than EXPECT, because the next line dereferences the optional.
            ASSERT_TRUE(t.hours);
            // Minutes become fractions of an hour, so a tolerance is needed: "7:05" is 7 + 5/60 ≈
            // 7.0833, and "12:357" is 12 + 35/60 ≈ 12.5833.
            EXPECT_NEAR(*t.hours, c.hours, 1e-5);
        }
    }
}

TEST(LegSpeedCheckTest, LegsAreCheckedAndTheLastPointIsNot)
{
    using PassageFixtures::MakeRoute;
    // The first leg's speed sets the case: 0.5 is refused, 0.75 raises a question, and 1.0 raises
    // nothing.
    struct Case {
        const char* name;
        float first, last;  // the first leg's speed and the last point's
        // Count of non-refused questions, that is, speeds that are allowed but asked about.
        int questions;
        bool refused;
    } cases[] = {
        {"0.5 is refused", 0.5f, 5, 0, true},
        {"0.75 asks", 0.75f, 5, 1, false},
        {"1.0 passes", 1.0f, 5, 0, false},
        {"last point at 0 is no leg", 5.0f, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three points make two legs, A→B (c.first) and B→C (B's 5). C's speed belongs to the last
        // point, which starts no leg, so a 0 there must raise nothing.
        const auto route = MakeRoute({{50, -1, "A", c.first}, {50.1f, -1, "B", 5}, {50.2f, -1, "C", c.last}});
        const auto q = CheckLegSpeeds(route);
        int asked = 0;
        bool refused = false;
        // A single refusal marks the whole case refused. Every other entry counts as a question.
        for (const SpeedQuestion& s : q) {
            refused = refused || s.refused;
            asked += !s.refused;
        }
        EXPECT_EQ(asked, c.questions);
        EXPECT_EQ(refused, c.refused);
    }
    // Here the slow speed sits on point B, so the refused leg is B→C. The text counts waypoints
    // from 1 ("2 and 3") and breaks its lines with \r\n.
    const auto refused = CheckLegSpeeds(MakeRoute({{50, -1, "A", 5}, {50.1f, -1, "B", 0.4f}, {50.2f, -1, "C", 5}}));
    // A refused leg gives one entry here, with nothing asked about the good legs.
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused[0].text,
              QStringLiteral("Boat speed below 0.5kn between waypoints 2 and 3\r\nCannot continue - please correct."));
}

// The arguments are true course, variation (east positive), tack side, leeway checked and leeway
// degrees. Variation is subtracted first. Then side 2 adds the leeway and side 1 subtracts it. The
// result is wrapped into 0..360.
TEST(CourseToSteerTest, VariationThenLeewayIntoTheCircle)
{
    // 2 − 4 = −2, which wraps to 358. With leeway off, the side and degrees do not matter.
    EXPECT_NEAR(CourseToSteer(2, 4, 0, false, 0), 358, 1e-4);
    // 357 magnetic on a starboard-tack leg with 5 degrees of leeway.
    EXPECT_NEAR(CourseToSteer(1, 4, 2, true, 5), 2, 1e-4);
    // 10 − (−3) = 13 magnetic. Side 1 takes the 5 degrees off, which gives 8.
    EXPECT_NEAR(CourseToSteer(10, -3, 1, true, 5), 8, 1e-4);
    // Leeway unchecked means side 1 and 5 degrees change nothing, so 10 stays 10.
    EXPECT_NEAR(CourseToSteer(10, 0, 1, false, 5), 10, 1e-4) << "leeway unchecked";
    // 350 + 20 = 370, which wraps to 10. Side 0 is no tack, so the checked leeway is not applied.
    EXPECT_NEAR(CourseToSteer(350, -20, 0, true, 5), 10, 1e-4);
}

TEST(PassageTextsTest, PlainNumbersAndDates)
{
    // Whole values lose the decimal point ("5", not "5.0"). The float 0.1f still prints as "0.1",
    // not as its binary expansion.
    EXPECT_EQ(PlainNumber(5), QStringLiteral("5"));
    EXPECT_EQ(PlainNumber(5.5f), QStringLiteral("5.5"));
    EXPECT_EQ(PlainNumber(0.1f), QStringLiteral("0.1"));
    // Day 156 of 2026, a non-leap year: Jan to May is 31+28+31+30+31 = 151 days, so day 156 is 5
    // June.
    EXPECT_EQ(DateText(156, 2026), QStringLiteral("5 Jun 2026"));
    // A day past the year's end gives an empty string rather than a wrapped date.
    EXPECT_EQ(DateText(367, 2026), QString());
}

TEST(LegListTest, AThreePointRouteListsTwoLegsOfFourLines)
{
    // "Start " carries a trailing blank that the From line must not show.
    auto route = PassageFixtures::MakeRoute({{50, -1, "Start ", 5.5f}, {50.1f, -0.9f, "Mid", 5}, {50.2f, -1, "End", 5}});
    float total = 0;
    const QStringList lines = LegListLines(route, &total);
    // Three points give two legs of four lines each: From, To, Speed/range/bearing and a blank
    // separator.
    ASSERT_EQ(lines.size(), 8);
    // 50.0 and −1.0 are written as degrees.minutes.seconds with hemisphere letters. The From line
    // packs the comma, while the To line below spaces it.
    EXPECT_EQ(lines[0], QStringLiteral("From   :50.00.00N,001.00.00W   Start"));
    EXPECT_EQ(lines[1], QStringLiteral("To      :50.06.00N , 000.54.00W   Mid"));
    // Range and bearing come from the computed distance, so only the fixed head and the "°T" tail
    // are compared.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Speed : 5.5 Kn.  Range = "))) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("°T")));
    EXPECT_EQ(lines[3], QStringLiteral(" "));
    // The bound fits the summed leg ranges. Each leg is 6 nm north and about 0.1·60·cos 50° ≈ 3.9
    // nm east, about 7.1 nm, so two legs give about 14.3.
    EXPECT_GT(total, 13.0f);
}

TEST(RouteEditsTest, ReverseTwiceRestoresTheRoute)
{
    auto route = PassageFixtures::MakeRoute({{50, -1, "A", 4}, {50.1f, -0.9f, "B", 5}, {50.2f, -1, "C", 6},
                                             {50.3f, -1.1f, "D", 7}});
    // Per-point values are set so the test can see which of them travel with their point when the
    // route reverses.
    route[1].WindSpeed = 12;
    route[1].LeewaySide = 2;
    route[0].TrackCount = 5;
    // A copy taken before both reversals, for the round-trip comparison.
    const QVector<RouteLeg> before = route;
    ReverseCalculatorRoute(route);
    EXPECT_EQ(route[0].StartName, QStringLiteral("D"));
    EXPECT_EQ(route[0].EndName, QStringLiteral("C"));
    // The new first leg D→C ends at C, so its LastGood is C's latitude.
    EXPECT_FLOAT_EQ(route[0].LastGood.lat, 50.2f);
    // New leg D->C reverses old leg C->D (speed 6); the last point keeps 7.
    EXPECT_FLOAT_EQ(route[0].Speed, 6);
    EXPECT_FLOAT_EQ(route[1].Speed, 5);
    EXPECT_FLOAT_EQ(route[2].Speed, 4);
    EXPECT_FLOAT_EQ(route[3].Speed, 7);
    // B was index 1 and is index 2 after reversing, and its wind went with it.
    EXPECT_FLOAT_EQ(route[2].WindSpeed, 12) << "the wind stays with its point";
    // The tack side does not survive the reversal: B's side 2 is cleared to 0. The track count is
    // likewise reset, as the next check shows.
    EXPECT_EQ(route[2].LeewaySide, 0);
    EXPECT_EQ(route[3].TrackCount, 0);
    ReverseCalculatorRoute(route);
    // Names, starts, speeds and winds come back after two reversals. The tack side and track count
    // are not compared, because the first reversal already cleared them.
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(route[k].StartName, before[k].StartName);
        EXPECT_EQ(route[k].EndName, before[k].EndName);
        EXPECT_FLOAT_EQ(route[k].Start.lat, before[k].Start.lat);
        EXPECT_FLOAT_EQ(route[k].Speed, before[k].Speed);
        EXPECT_FLOAT_EQ(route[k].WindSpeed, before[k].WindSpeed);
    }
}

TEST(RouteEditsTest, AcceptTakesZeroDegreesAndRefusesWhatDoesNotRead)
{
    auto route = PassageFixtures::MakeRoute({{50, -1, "A", 4}, {50.1f, -0.9f, "B", 5}, {50.2f, -1, "C", 6}});
    // Fields in order: start latitude, start longitude, start name, destination latitude,
    // destination longitude, destination name, speed.
    LegEntry e{"50.00.00N", "000.00.00E", "A2", "50.10.00N", "000.00.00W", "B2", "6.5"};
    // An empty string means the entry was accepted.
    EXPECT_EQ(AcceptLeg(route, 1, e), QString());
    // Both "000.00.00E" (the start) and "000.00.00W" (the destination, stored as the next point's
    // start) read as longitude 0.
    EXPECT_FLOAT_EQ(route[1].Start.lon, 0.0f);
    EXPECT_FLOAT_EQ(route[2].Start.lon, 0.0f);
    EXPECT_EQ(route[2].StartName, QStringLiteral("B2"));
    // Editing leg 2 renames the next point's start. The previous leg's EndName stays, but its
    // LastGood follows the moved start.
    EXPECT_EQ(route[0].EndName, QStringLiteral("B")) << "the leg before keeps its end name";
    EXPECT_FLOAT_EQ(route[0].LastGood.lon, 0.0f) << "but ends where leg 2 now starts";
    EXPECT_FLOAT_EQ(route[1].Speed, 6.5f);

    // Snapshot after the good edit. Every refusal below must leave the route equal to it.
    const QVector<RouteLeg> kept = route;
    struct Bad {
        const char* name;
        LegEntry entry;
        const char* message;
    } bad[] = {
        {"start latitude empty", {"", "001.00.00W", "", "50.10.00N", "001.00.00W", "", "5"}, "Error - Latitude entry"},
        {"start longitude no number", {"50.00.00N", "x", "", "50.10.00N", "001.00.00W", "", "5"},
         "Error - Longitude entry"},
        {"destination minutes 60", {"50.00.00N", "001.00.00W", "", "50.60.00N", "001.00.00W", "", "5"},
         "Error - Latitude entry"},
        {"destination longitude beyond 180", {"50.00.00N", "001.00.00W", "", "50.10.00N", "181.00.00W", "", "5"},
         "Error - Longitude entry"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        // Each message names the coordinate kind that failed, whether it was in the start or the
        // destination. A refusal changes nothing, which the next check confirms.
        EXPECT_EQ(AcceptLeg(route, 0, b.entry), QString::fromLatin1(b.message));
        EXPECT_EQ(route, kept);
    }
}

TEST(RouteEditsTest, GpsStartNeedsAFix)
{
    auto route = PassageFixtures::MakeRoute({{50, -1, "A", 4}, {50.1f, -0.9f, "B", 5}});
    // Without a valid GPS position the call returns its message and leaves the route alone.
    EXPECT_EQ(UseGpsForStart(route, false, {49, -2}, true, 6), QStringLiteral("No GPS fix"));
    EXPECT_FLOAT_EQ(route[0].Start.lat, 50);
    EXPECT_EQ(UseGpsForStart(route, true, {49, -2}, true, 6), QString());
    EXPECT_FLOAT_EQ(route[0].Start.lat, 49);
    // With a position the start moves to it and the speed 6 is given to points including the last
    // one, which has no leg.
    EXPECT_FLOAT_EQ(route[1].Speed, 6) << "the last point too";
    // "." has no digits, so it is refused.
    EXPECT_FALSE(ApplySpeedToAllLegs(route, QStringLiteral(".")));
    EXPECT_TRUE(ApplySpeedToAllLegs(route, QStringLiteral("4.5")));
    EXPECT_FLOAT_EQ(route[0].Speed, 4.5f);
    // Spreading a speed over the legs leaves the last point alone, which is why it still holds the
    // 6 set above.
    EXPECT_FLOAT_EQ(route[1].Speed, 6) << "the last point has no leg";
}
