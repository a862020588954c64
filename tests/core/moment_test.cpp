#include "core/moment.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <cmath>

namespace {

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
        {"same day", {10.0f, 100, 2026}, 1.5, {11.5f, 100, 2026}},
        {"midnight", {23.75f, 100, 2026}, 0.5, {0.25f, 101, 2026}},
        {"new year, common year", {23.5f, 365, 2026}, 1.0, {0.5f, 1, 2027}},
        {"day 366 of a leap year", {23.5f, 365, 2028}, 1.0, {0.5f, 366, 2028}},
        {"new year after a leap year", {23.5f, 366, 2028}, 1.0, {0.5f, 1, 2029}},
        {"back across the new year", {0.5f, 1, 2029}, -1.0, {23.5f, 366, 2028}},
        {"exactly 24 h", {6.0f, 59, 2027}, 24.0, {6.0f, 60, 2027}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Moment t = Moments::AddHours(c.from, c.hours);
        EXPECT_NEAR(t.timeH, c.to.timeH, 1e-5);
        EXPECT_EQ(t.dayOfYear, c.to.dayOfYear);
        EXPECT_EQ(t.year, c.to.year);
    }
}

TEST(Moment, ADamagedStepLeavesTheMoment)
{
    const Moment m{10.0f, 172, 2026};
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
    for (const Moment& m : {Moment{0, 0, 2026}, Moment{0, 366, 2026}, Moment{24.0f, 1, 2026}, Moment{-0.5f, 1, 2026},
                            Moment{NAN, 1, 2026}}) {
        EXPECT_FALSE(Moments::IsValid(m));
        EXPECT_FALSE(Moments::ClockReading(m).isValid());
    }
    EXPECT_TRUE(Moments::IsValid(Moment{23.99f, 366, 2028}));
    EXPECT_FALSE(Moments::IsValid(Moments::FromClockReading(QDateTime())));
}

}  // namespace
