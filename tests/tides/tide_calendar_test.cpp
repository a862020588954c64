/*
 * Checks the calendar and time-text helpers used by the tide tables, with Qt's QDate as the
 * reference for leap years, year and month lengths, day-of-year conversion both ways and Julian
 * days, then the hour and duration texts, half-even rounding and angle wrapping.
 */
#include "tides/tide_calendar.h"

#include "core/calendar.h"
#include "core/dates.h"
#include "core/navigation.h"
#include "core/position_text.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace TideCalendar;

TEST(TideCalendar, GregorianLeapYearsAndDates)
{
    struct Case {
        int year;
        bool leap;
    };
    // 1900 and 2100 are divisible by 100 but not 400, and 2000 is divisible by 400, so all three
    // Gregorian rules are tried.
    for (const Case& c : {Case{1900, false}, {1996, true}, {2000, true}, {2023, false}, {2024, true}, {2100, false}}) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(CMQuorvel1::IsLeapYear(c.year), c.leap);
        EXPECT_EQ(CMQuorvel1::DaysInYear(c.year), QDate(c.year, 12, 31).dayOfYear());
        EXPECT_EQ(DaysInMonth(c.year, 2), QDate(c.year, 2, 1).daysInMonth());
    }
    for (int year : {1899, 1900, 2000, 2023, 2024, 2100}) {
        // Days of year from -40 to 400 run past both ends of the year, so DateOfDayOfYear must
        // roll over; for example, day 0 of 2024 is 31 December 2023.
        for (int doy = -40; doy <= 400; doy += 3) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(year).arg(doy).toStdString());
            const QDate expected = QDate(year, 1, 1).addDays(doy - 1);
            const Date d = DateOfDayOfYear(year, doy);
            EXPECT_EQ(QDate(d.year, d.month, d.day), expected);
            // Julian day at 12:00 must equal QDate's integer Julian day number exactly, since that
            // integer falls at noon of the date.
            EXPECT_EQ(DecodeGrib::JulianDay(d.day, d.month, d.year, 12, 0, 0), double(expected.toJulianDay()));
            if (d.year == year)
                EXPECT_EQ(DayOfYear(year, d.month, d.day), doy);
        }
    }
}

// The tide tables write their times through the core's texts; the curves'
// 10-minute steps must come out exact.
TEST(TideCalendar, TimeTexts)
{
    using CMQuorvel1::DurationToHHMM;
    using CMQuorvel1::HoursToHHMM;
    struct Case {
        double hours;
        const char* hhmm;
        const char* duration;
    };
    const Case cases[] = {
        {0.0, "00:00", "00:00"},           {1.0 / 6, "00:10", "00:10"},     {23 + 5.0 / 6, "23:50", "23:50"},
        {23.999, "00:00", "24:00"},       {24.0 + 1.0 / 6, "24:10", "24:10"}, {12.5, "12:30", "12:30"},
        {9.0 + 59.6 / 60, "10:00", "10:00"}  // both to the nearest minute
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hours);
        // HoursToHHMM is checked only below 24. The 23.999 case shows why: as a clock time it
        // wraps to 00:00, but as a duration it reaches 24:00.
        if (c.hours < 24)
            EXPECT_EQ(HoursToHHMM(float(c.hours)), QString::fromLatin1(c.hhmm));
        EXPECT_EQ(DurationToHHMM(float(c.hours)), QString::fromLatin1(c.duration));
    }
    for (int n = 0; n <= 150; ++n)  // every 10-minute step as a single-precision sum
        EXPECT_EQ(DurationToHHMM(float(n / 6.0)),
                  QStringLiteral("%1:%2").arg(n / 6, 2, 10, QLatin1Char('0')).arg(n % 6 * 10, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(RoundHalfEven(2.5), 2.0);
    EXPECT_EQ(RoundHalfEven(3.5), 4.0);
    EXPECT_EQ(Angles::Wrap360(360.0), 0.0);
    EXPECT_EQ(Angles::Wrap360(-90.0), 270.0);
}
