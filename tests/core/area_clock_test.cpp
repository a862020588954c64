// The area's clock: the present moment comes from the computer's UTC and is
// moved to the area's clock, whatever zone the computer is set to.
#include "core/area_clock.h"
#include "support/computer_zone.h"

#include <gtest/gtest.h>
#include <string_view>

namespace {

class AreaClockTest : public ::testing::Test {
protected:
    // The loaded area's clock and the configuration's summer time.
    AreaClock clock;
    bool summerTime = false;
};

TEST_F(AreaClockTest, ClockTexts)
{
    struct Case {
        std::string_view name;
        double hours;
        const char* text;
    };
    const Case cases[] = {
        {"UT itself", 0, "UT"},
        {"a rounding speck of UT", 0.001, "UT"},
        {"one east", 1, "UT+1"},
        {"summer time on UT-5", -4, "UT-4"},
        {"five west", -5, "UT-5"},
        {"half hour east", 5.5, "UT+5:30"},
        {"quarter-hour east", 5.75, "UT+5:45"},
        {"half hour west", -3.5, "UT-3:30"},
        {"half hour west of UT", -0.5, "UT-0:30"},
        {"far east", 14, "UT+14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(CMQuorvel1::ClockText(c.hours), QLatin1String(c.text));
    }
}

TEST_F(AreaClockTest, SummerTimeRunsTheClockOneHourAhead)
{
    clock = {-5, QStringLiteral("EST")};
    EXPECT_EQ(CMQuorvel1::AreaClockHoursFromUT(clock, summerTime), -5.0);
    EXPECT_EQ(CMQuorvel1::AreaClockText(clock, summerTime), QStringLiteral("UT-5"));
    summerTime = true;
    EXPECT_EQ(CMQuorvel1::AreaClockHoursFromUT(clock, summerTime), -4.0);
    EXPECT_EQ(CMQuorvel1::AreaClockText(clock, summerTime), QStringLiteral("UT-4"));
    clock = {};
    EXPECT_EQ(CMQuorvel1::AreaClockText(clock, summerTime), QStringLiteral("UT+1"));
}

// An instant shown on the area's clock: the day changes with it.
TEST_F(AreaClockTest, InstantsOnTheAreaClock)
{
    struct Case {
        std::string_view name;
        double hours;
        bool summer;
        QDateTime utc;
        QDate date;
        QTime time;
    };
    const QDateTime early(QDate(2026, 12, 13), QTime(2, 30, 15), Qt::UTC);
    const QDateTime late(QDate(2026, 12, 31), QTime(23, 10), Qt::UTC);
    const Case cases[] = {
        {"UT", 0, false, early, {2026, 12, 13}, {2, 30, 15}},
        {"UT-5 goes back a day", -5, false, early, {2026, 12, 12}, {21, 30, 15}},
        {"UT-5 with summer time", -5, true, early, {2026, 12, 12}, {22, 30, 15}},
        {"UT+1 into the new year", 1, false, late, {2027, 1, 1}, {0, 10}},
        {"UT+5:30", 5.5, false, early, {2026, 12, 13}, {8, 0, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        clock = {c.hours, {}};
        summerTime = c.summer;
        const QDateTime shown = CMQuorvel1::ToAreaClock(clock, summerTime, c.utc);
        EXPECT_EQ(shown.date(), c.date);
        EXPECT_EQ(shown.time(), c.time);
        EXPECT_EQ(shown.toSecsSinceEpoch(), c.utc.toSecsSinceEpoch());  // the same instant
        // The computer's own zone plays no part, even when the instant is
        // given in it.
        TestSupport::ComputerZone tokyo("JST-9");
        EXPECT_EQ(CMQuorvel1::ToAreaClock(clock, summerTime, c.utc.toLocalTime()).time(), c.time);
    }
}

// "Now" on a computer nine hours ahead of UT, for an area on UT-5: the
// computer's own clock is 14 hours ahead of the area's.
TEST_F(AreaClockTest, NowFollowsTheAreaClockNotTheComputersZone)
{
    TestSupport::ComputerZone tokyo("JST-9");
    ASSERT_EQ(QDateTime::currentDateTime().offsetFromUtc(), 9 * 3600) << "TZ was not taken";
    clock = {-5, QStringLiteral("EST")};
    for (bool summer : {false, true}) {
        SCOPED_TRACE(summer ? "summer time" : "standard time");
        summerTime = summer;
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const QDateTime now = CMQuorvel1::AreaClockNow(clock, summerTime);
        const QDateTime after = QDateTime::currentDateTimeUtc();
        const int ahead = (summer ? -4 : -5) * 3600;
        EXPECT_EQ(now.offsetFromUtc(), ahead);
        const QDateTime wall(now.date(), now.time(), Qt::UTC);  // as the clock shows it
        EXPECT_GE(wall, before.addSecs(ahead).addMSecs(-1));
        EXPECT_LE(wall, after.addSecs(ahead).addMSecs(1));
    }
}

}  // namespace
