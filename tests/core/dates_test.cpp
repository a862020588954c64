/*
 * Checks the calendar helpers on known dates. These cover the leap-year rules, moving an
 * out-of-range day of the year into the right year, and turning a day of the year into a day and
 * month. They also cover adding hours to a Moment with a display text, and converting to and from
 * Julian days. Each table-driven test runs its cases under SCOPED_TRACE, so a failure names its
 * case. The day-of-year and hour-adding results are also checked against Qt's calendar and
 * Moments::AddHours, so all of them roll days the same way.
 */
#include "core/calendar.h"
#include "core/dates.h"
#include "core/moment.h"

#include "qt_print.h"

#include <QDate>

#include <gtest/gtest.h>
#include <cmath>
#include <string_view>

using namespace CMQuorvel1;

TEST(Dates, LeapYearsAreGregorian)
{
    // A year divisible by 100 is a leap year only if it is also divisible by 400: 1900 and 2100
    // are common, 1600 and 2000 are leap. The two-digit years 99 and 96 follow the same rule.
    const std::pair<int, bool> years[] = {{1900, false}, {2000, true}, {2024, true}, {2100, false}, {1996, true},
                                          {2088, true},  {2023, false}, {1600, true}, {99, false}, {96, true}};
    for (const auto& [y, leap] : years) {
        EXPECT_EQ(IsLeapYear(y), leap) << y;
        EXPECT_EQ(DaysInYear(y), leap ? 366 : 365) << y;
    }
}

TEST(Dates, NormaliseDayOfYearCrossesYearEnds)
{
    struct Case {
        std::string_view name;
        int day, year;
        int wantDay, wantYear;
    };
    // A day outside 1 to the length of its year borrows from, or spills into, the next year over.
    // For example, -400 in 2001 gains 366 for 2000 and reaches -34, then gains 365 for 1999 and
    // reaches 331 of 1999. Likewise 1462 in 2000 loses 366, 365 and 365 to reach 366 of 2003,
    // which is common, so it becomes day 1 of 2004.
    const Case cases[] = {
        {"inside the year", 60, 2023, 60, 2023},
        {"day 0 is 31 December before", 0, 2023, 365, 2022},
        {"day 0 after a leap year", 0, 2025, 366, 2024},
        {"366 of a common year", 366, 2023, 1, 2024},
        {"366 of a leap year", 366, 2024, 366, 2024},
        {"a year and more back", -400, 2001, 331, 1999},
        {"four years on", 1462, 2000, 1, 2004},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DayInYear n = NormaliseDayOfYear(c.day, c.year);
        EXPECT_EQ(n.dayOfYear, c.wantDay);
        EXPECT_EQ(n.year, c.wantYear);
    }
    for (int d = -800; d <= 800; d += 7) {  // against Qt's calendar
        // Day d of 2000 is 1 January 2000 plus d - 1 days, so day 0 is 31 December 1999 and day -6
        // is 25 December 1999.
        const QDate want = QDate(2000, 1, 1).addDays(d - 1);
        const DayInYear n = NormaliseDayOfYear(d, 2000);
        EXPECT_EQ(n.year, want.year()) << d;
        EXPECT_EQ(n.dayOfYear, want.dayOfYear()) << d;
    }
}

TEST(Dates, DayOfYearToDate)
{
    struct Case {
        std::string_view name;
        int day, year;
        int dayOfMonth;
        const char* month;
        int monthNumber;
    };
    const Case cases[] = {
        {"leap day", 60, 2024, 29, "Feb", 2},
        {"common year", 60, 2023, 1, "Mar", 3},
        {"last day of a leap year", 366, 2024, 31, "Dec", 12},
        // Leap years outside 2000-2084 used to have 365 days.
        {"1996 is a leap year", 60, 1996, 29, "Feb", 2},
        {"2088 is a leap year", 366, 2088, 31, "Dec", 12},
        {"1 January", 1, 2017, 1, "Jan", 1},
        {"11 April", 101, 2017, 11, "Apr", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const auto d = DayOfYearToDate(c.day, c.year);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->dayOfMonth, c.dayOfMonth);
        EXPECT_EQ(d->monthAbbrev, QString::fromLatin1(c.month));
        EXPECT_EQ(d->month, c.monthNumber);
    }
    // A day outside its year gives no value rather than a rolled date; day 366 of 2100 fails
    // because 2100 is common.
    EXPECT_FALSE(DayOfYearToDate(366, 2023));
    EXPECT_FALSE(DayOfYearToDate(0, 2023));
    EXPECT_FALSE(DayOfYearToDate(367, 2024));
    EXPECT_FALSE(DayOfYearToDate(366, 2100));
}

TEST(Dates, AddHoursToTime)
{
    struct Case {
        std::string_view name;
        int startDay, startYear;
        float startTime, elapsed;
        const char* text;
        float endTime;
        int endDay, endYear;
    };
    // text is the end time to the nearest minute, followed by the day and month in brackets when
    // the shown moment falls on another day or year than the start. endTime, endDay and endYear
    // hold the unrounded end.
    const Case cases[] = {
        {"past midnight", 100, 2017, 22.5f, 3.0f, "01:30 (11 Apr)", 1.5f, 101, 2017},
        {"new year from a common year", 365, 2017, 20.0f, 10.0f, "06:00 (1 Jan)", 6.0f, 1, 2018},
        {"last day of a leap year", 366, 2068, 10.0f, 1.0f, "11:00", 11.0f, 366, 2068},
        {"new year from 2070", 365, 2070, 10.0f, 30.0f, "16:00 (1 Jan)", 16.0f, 1, 2071},
        {"nothing elapsed", 42, 2020, 7.25f, 0.0f, "07:15", 7.25f, 42, 2020},
        // 32-bit 12.2 is just below 12:12; truncation used to give 12:11.
        {"nearest minute", 42, 2020, 12.2f, 0.0f, "12:12", 12.2f, 42, 2020},
        // 2100 is common; the old list of leap years stopped at 2068.
        {"2096 is a leap year", 366, 2096, 23.0f, 2.0f, "01:00 (1 Jan)", 1.0f, 1, 2097},
        {"2100 is not", 365, 2100, 23.0f, 2.0f, "01:00 (1 Jan)", 1.0f, 1, 2101},
        // Several years at once used to roll over only once.
        {"two years of sailing", 1, 2021, 0.0f, 24.0f * 730.0f, "00:00 (1 Jan)", 0.0f, 1, 2023},
        // Going back in time used to leave day 0.
        {"back over the new year", 1, 2025, 1.0f, -2.0f, "23:00 (31 Dec)", 23.0f, 366, 2024},
        // Exactly one year on used to show no date: the day of the year matched.
        {"one year later", 10, 2021, 8.0f, 24.0f * 365.0f, "08:00 (10 Jan)", 8.0f, 10, 2022},
        // Rounding to the minute can reach the next day.
        {"rounds to next midnight", 59, 2024, 23.995f, 0.0f, "00:00 (29 Feb)", 23.995f, 59, 2024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const TimeAfterHours r = AddHoursToTime(Moment::FromDayOfYear(c.startYear, c.startDay, c.startTime), c.elapsed);
        EXPECT_EQ(r.text, QString::fromLatin1(c.text));
        // The 1e-4 tolerance absorbs float error. In the rounding case, 23.995 h is 23:59.7 and
        // shows as 00:00 (29 Feb), while the end stays 23.995 on day 59, which is 28 February
        // 2024.
        EXPECT_NEAR(r.end.timeH(), c.endTime, 1e-4);
        EXPECT_EQ(r.end.dayOfYear(), c.endDay);
        EXPECT_EQ(r.end.year(), c.endYear);
        // End times stay in [0, 24) even for negative offsets and offsets of several years.
        EXPECT_GE(r.end.timeH(), 0.0f);
        EXPECT_LT(r.end.timeH(), 24.0f);
        // The passage tables and the selected time's steps roll the day alike.
        const Moment stepped =
            Moments::AddHours(Moment::FromDayOfYear(c.startYear, c.startDay, c.startTime), c.elapsed);
        EXPECT_EQ(r.end.dayOfYear(), stepped.dayOfYear());
        EXPECT_EQ(r.end.year(), stepped.year());
        EXPECT_NEAR(r.end.timeH(), stepped.timeH(), 1e-4);
    }
    // A NaN offset yields an empty text and leaves the end on the start day and year.
    const TimeAfterHours nan = AddHoursToTime(Moment::FromDayOfYear(2020, 5, 1.0f), std::nanf(""));
    EXPECT_TRUE(nan.text.isEmpty());
    EXPECT_EQ(nan.end.dayOfYear(), 5);
    EXPECT_EQ(nan.end.year(), 2020);
}

TEST(JulianDays, KnownDaysAndRoundTrip)
{
    using namespace DecodeGrib;
    // Julian days begin at noon, so midnight on 1 January 2000 is half a day before 2451545.
    EXPECT_DOUBLE_EQ(JulianDay(1, 1, 2000, 0, 0, 0), 2451544.5);
    EXPECT_DOUBLE_EQ(JulianDay(1, 1, 2000, 12, 0, 0), 2451545.0);
    // A two-digit year is that year, not 19xx.
    EXPECT_DOUBLE_EQ(JulianDay(1, 1, 99, 0, 0, 0), JulianDay(1, 1, 2000, 0, 0, 0) - 694325.0);
    // Months beyond December carry into the year.
    EXPECT_DOUBLE_EQ(JulianDay(1, 13, 2019, 0, 0, 0), JulianDay(1, 1, 2020, 0, 0, 0));
    // Days past the end of a month carry into the next month, just as months past December carry
    // into the year.
    EXPECT_DOUBLE_EQ(JulianDay(32, 1, 2020, 0, 0, 0), JulianDay(1, 2, 2020, 0, 0, 0));

    struct Case {
        std::string_view name;
        int day, month, year, hour, minute, second;
    };
    // Truncating each part used to give 10:29:59 and 00:13:59 here.
    const Case cases[] = {
        {"morning in December", 15, 12, 2016, 10, 30, 0}, {"just after midnight", 15, 6, 2017, 0, 14, 0},
        {"new year", 1, 1, 2000, 0, 0, 0},                {"last second of a year", 31, 12, 2099, 23, 59, 59},
        {"leap day", 29, 2, 2024, 6, 1, 2},              {"1900 is common", 1, 3, 1900, 12, 0, 0},
        {"before the Gregorian reform", 4, 10, 1582, 1, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        // Each case goes to a Julian day and back, and both the date-time path and the date-only
        // path must return the exact second, including 10:30:00 and 00:14:00.
        const double jd = JulianDay(c.day, c.month, c.year, c.hour, c.minute, c.second);
        const auto dt = DateTimeFromJulianDay(jd);
        ASSERT_TRUE(dt.has_value());
        EXPECT_EQ(dt->day, c.day);
        EXPECT_EQ(dt->month, c.month);
        EXPECT_EQ(dt->year, c.year);
        EXPECT_EQ(dt->hour, c.hour);
        EXPECT_EQ(dt->minute, c.minute);
        EXPECT_EQ(dt->second, c.second);
        const auto d = DateFromJulianDay(jd);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->day, c.day);
        EXPECT_EQ(d->month, c.month);
        EXPECT_EQ(d->year, c.year);
    }
    // Half a second before midnight is midnight of the next day.
    const auto late = DateTimeFromJulianDay(JulianDay(31, 12, 2020, 23, 59, 59) + 0.6 / 86400.0);
    ASSERT_TRUE(late);
    EXPECT_EQ(late->year, 2021);
    EXPECT_EQ(late->day, 1);
    EXPECT_EQ(late->hour, 0);
    // NaN and a far too large day number give no value rather than a date.
    EXPECT_FALSE(DateTimeFromJulianDay(std::nan("")));
    EXPECT_FALSE(DateFromJulianDay(1e300));
}

TEST(JulianDays, DaysSince2000)
{
    using namespace DecodeGrib;
    const struct {
        int count, day, month, year;
    } cases[] = {{0, 1, 1, 2000}, {366, 1, 1, 2001}, {59, 29, 2, 2000}, {-1, 31, 12, 1999}, {9132, 1, 1, 2025}};
    for (const auto& c : cases) {
        const CalendarDate d = DateFromDaysSince2000(c.count);
        EXPECT_EQ(d.day, c.day) << c.count;
        EXPECT_EQ(d.month, c.month) << c.count;
        EXPECT_EQ(d.year, c.year) << c.count;
    }
}
