#include "core/moment.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <cmath>
#include <string_view>
#include <type_traits>

namespace {

// A moment is made only by its named functions: from three bare numbers in a
// row the day and the year could trade places unnoticed.
template <typename... Numbers>
constexpr bool kBuiltFrom = requires(Numbers... n) { Moment{n...}; };
static_assert(!kBuiltFrom<float, int, int> && !kBuiltFrom<double, int, int> && !kBuiltFrom<int, int, int>);
static_assert(!std::is_constructible_v<Moment, float, int, int> && !std::is_constructible_v<Moment, int, int, int>);
static_assert(!std::is_aggregate_v<Moment>);

QDateTime Utc(int y, int mo, int d, int h, int mi) { return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC); }

// Each case: a start on the area's clock, a step, and where QDateTime puts
// the same step.
struct StepCase {
    const char* name;
    QDateTime start;  // clock reading
    double hours;
};

TEST(Moment, AddHoursAgreesWithQDateTimeAcrossMidnightYearEndAndLeapDay)
{
    const StepCase cases[] = {
        {"into tomorrow", Utc(2026, 6, 21, 23, 30), 1.0},
        {"back into yesterday", Utc(2026, 6, 21, 0, 15), -0.5},
        {"year end", Utc(2026, 12, 31, 22, 0), 3.0},
        {"back over new year", Utc(2027, 1, 1, 1, 0), -2.0},
        {"onto the leap day", Utc(2028, 2, 28, 20, 0), 6.0},
        {"over the leap day", Utc(2028, 2, 28, 12, 0), 48.0},
        {"leap year's last day", Utc(2028, 12, 30, 12, 0), 24.0},
        {"a week back over a year end", Utc(2029, 1, 3, 6, 0), -24.0 * 7},
        {"exactly midnight", Utc(2026, 3, 1, 0, 0), 24.0},
        {"a year of hours", Utc(2026, 1, 1, 0, 0), 24.0 * 365},
    };
    for (const auto& c : cases) {
        const Moment m = Moments::AddHours(Moments::FromClockReading(c.start), c.hours);
        const QDateTime want = c.start.addSecs(static_cast<qint64>(c.hours * 3600));
        EXPECT_EQ(Moments::ClockReading(m), want) << c.name;
        EXPECT_TRUE(Moments::IsValid(m)) << c.name;
        EXPECT_NEAR(Moments::HoursBetween(Moments::FromClockReading(c.start), m), c.hours, 1e-4) << c.name;
    }
}

TEST(Moment, AddHoursRollsTheDayAndTheYear)
{
    struct Case {
        const char* name;
        Moment from;
        double hours;
        Moment to;
    };
    const Case cases[] = {
        {"same day", Moment::FromDayOfYear(2026, 100, 10.0f), 1.5, Moment::FromDayOfYear(2026, 100, 11.5f)},
        {"midnight", Moment::FromDayOfYear(2026, 100, 23.75f), 0.5, Moment::FromDayOfYear(2026, 101, 0.25f)},
        {"new year, common year", Moment::FromDayOfYear(2026, 365, 23.5f), 1.0, Moment::FromDayOfYear(2027, 1, 0.5f)},
        {"day 366 of a leap year", Moment::FromDayOfYear(2028, 365, 23.5f), 1.0,
         Moment::FromDayOfYear(2028, 366, 0.5f)},
        {"new year after a leap year", Moment::FromDayOfYear(2028, 366, 23.5f), 1.0,
         Moment::FromDayOfYear(2029, 1, 0.5f)},
        {"back across the new year", Moment::FromDayOfYear(2029, 1, 0.5f), -1.0,
         Moment::FromDayOfYear(2028, 366, 23.5f)},
        {"exactly 24 h", Moment::FromDayOfYear(2027, 59, 6.0f), 24.0, Moment::FromDayOfYear(2027, 60, 6.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Moment t = Moments::AddHours(c.from, c.hours);
        EXPECT_NEAR(t.timeH(), c.to.timeH(), 1e-5);
        EXPECT_EQ(t.dayOfYear(), c.to.dayOfYear());
        EXPECT_EQ(t.year(), c.to.year());
    }
}

TEST(Moment, NamedFunctionsAgreeOnTheDayAndTheYear)
{
    struct Case {
        std::string_view name;
        QDate date;
        double hours;
        int dayOfYear;
    };
    const Case cases[] = {
        {"new year's day", QDate(2026, 1, 1), 0.0, 1},
        {"day 100 of a common year", QDate(2026, 4, 10), 12.0, 100},
        {"leap day", QDate(2028, 2, 29), 23.75, 60},
        {"last day of a leap year", QDate(2028, 12, 31), 6.5, 366},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Moment fromDate = Moment::FromDate(c.date, c.hours);
        EXPECT_EQ(fromDate, Moment::FromDayOfYear(c.date.year(), c.dayOfYear, c.hours));
        EXPECT_EQ(fromDate.year(), c.date.year());
        EXPECT_EQ(fromDate.dayOfYear(), c.dayOfYear);
        EXPECT_FLOAT_EQ(fromDate.timeH(), static_cast<float>(c.hours));
        EXPECT_EQ(Moments::ClockReading(fromDate),
                  QDateTime(c.date, QTime(0, 0), Qt::UTC).addSecs(std::lround(c.hours * 3600)));
    }
    EXPECT_FALSE(Moments::IsValid(Moment::FromDate(QDate(), 12.0))) << "no date, no moment";
}

TEST(Moment, ADamagedStepLeavesTheMoment)
{
    const Moment m = Moment::FromDayOfYear(2026, 172, 10.0f);
    for (double h : {double(NAN), double(INFINITY), -double(INFINITY), 24.0 * 366 * 101})
        EXPECT_EQ(Moments::AddHours(m, h), m) << h;
}

TEST(Moment, UtcRoundTripsThroughTheAreaClockAndSummerTime)
{
    struct Case {
        const char* name;
        AreaClock clock;
        bool summer;
        QDateTime utc;
        QDateTime reading;  // what the area's clock shows
    };
    const Case cases[] = {
        {"UT", AreaClock{0, {}}, false, Utc(2026, 12, 31, 23, 30), Utc(2026, 12, 31, 23, 30)},
        {"UT in summer time", AreaClock{0, {}}, true, Utc(2026, 12, 31, 23, 30), Utc(2027, 1, 1, 0, 30)},
        {"EST before midnight UT", AreaClock{-5, "EST"}, false, Utc(2027, 1, 1, 3, 0), Utc(2026, 12, 31, 22, 0)},
        {"EST in summer time", AreaClock{-5, "EST"}, true, Utc(2028, 3, 1, 3, 0), Utc(2028, 2, 29, 23, 0)},
        {"UT+5:30", AreaClock{5.5, {}}, false, Utc(2028, 2, 28, 20, 0), Utc(2028, 2, 29, 1, 30)},
        {"UT+14 across the date", AreaClock{14, {}}, false, Utc(2026, 6, 30, 12, 0), Utc(2026, 7, 1, 2, 0)},
    };
    for (const auto& c : cases) {
        const Moment m = Moments::FromUtc(c.utc, c.clock, c.summer);
        EXPECT_EQ(Moments::ClockReading(m), c.reading) << c.name;
        EXPECT_EQ(Moments::ToUtc(m, c.clock, c.summer), c.utc) << c.name;
        // The same as Qt's own conversion to a fixed offset.
        const QDateTime qt = c.utc.toOffsetFromUtc(static_cast<int>(std::lround(
            (c.clock.HoursFromUT + (c.summer ? 1 : 0)) * 3600)));
        EXPECT_EQ(m, Moments::FromClockReading(qt)) << c.name;
    }
}

TEST(Moment, InvalidMomentsHaveNoReading)
{
    for (const Moment& m :
         {Moment::FromDayOfYear(2026, 0, 0), Moment::FromDayOfYear(2026, 366, 0), Moment::FromDayOfYear(2026, 1, 24.0f),
          Moment::FromDayOfYear(2026, 1, -0.5f), Moment::FromDayOfYear(2026, 1, NAN)}) {
        EXPECT_FALSE(Moments::IsValid(m));
        EXPECT_FALSE(Moments::ClockReading(m).isValid());
    }
    EXPECT_TRUE(Moments::IsValid(Moment::FromDayOfYear(2028, 366, 23.99f)));
    EXPECT_FALSE(Moments::IsValid(Moments::FromClockReading(QDateTime())));
}

}  // namespace
