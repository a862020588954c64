// The selected time: half-hour steps, the clock refresh, real-time mode.
#include "core/dates.h"
#include "core/route_records.h"
#include "core/settings_state.h"
#include "streams/selected_time.h"
#include "streams/tidal_model.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace SelectedTime;

namespace {

// Each test builds its own guard on the stack, so no state carries from one test to the next.
// clockCounter starts at 0 and is handed by reference to ClockTick.
struct StateGuard {
    // The settings, the route, the selected time's own records, the streams
    // that follow it, the chart view and the instruments' count of clock
    // ticks, fresh for each test.
    SettingsState settings;
    RouteState route;
    SelectedTimeState time;
    TidalModelState model;
    ChartViewState chartView;
    int16_t clockCounter = 0;
};

// 14 March 2026 is day 73 (31 + 28 + 14). The tests expect SelTime 10 + 44/60 = 10.7333 from this
// clock, so the 30 seconds do not reach SelTime.
const QDateTime kNow(QDate(2026, 3, 14), QTime(10, 44, 30));

}  // namespace

TEST(SelectedTime, HalfHourSteps)
{
    struct Case {
        const char* name;
        Moment from;
        bool forward;
        Moment to;
    };
    // Stepping back takes the time down to its half hour and subtracts 0.5; forward takes it down
    // and adds 0.5. For example, 10:15 goes back to 9:30 but forward to 10:30, and 10:44 goes back
    // to 10:00. Days and years roll over: 2026 has 365 days and 2028 has 366.
    const Case cases[] = {
        {"back from 10:30", Moment::FromDayOfYear(2026, 100, 10.5f), false, Moment::FromDayOfYear(2026, 100, 10.0f)},
        {"back from 10:00", Moment::FromDayOfYear(2026, 100, 10.0f), false, Moment::FromDayOfYear(2026, 100, 9.5f)},
        {"back from 10:15", Moment::FromDayOfYear(2026, 100, 10.25f), false, Moment::FromDayOfYear(2026, 100, 9.5f)},
        {"back from 10:44", Moment::FromDayOfYear(2026, 100, 10.0f + 44 / 60.0f), false,
         Moment::FromDayOfYear(2026, 100, 10.0f)},
        {"back from 00:30", Moment::FromDayOfYear(2026, 100, 0.5f), false, Moment::FromDayOfYear(2026, 100, 0.0f)},
        {"back from 00:15", Moment::FromDayOfYear(2026, 100, 0.25f), false, Moment::FromDayOfYear(2026, 99, 23.5f)},
        {"back from 00:00", Moment::FromDayOfYear(2026, 100, 0.0f), false, Moment::FromDayOfYear(2026, 99, 23.5f)},
        {"back from 1 January", Moment::FromDayOfYear(2027, 1, 0.0f), false, Moment::FromDayOfYear(2026, 365, 23.5f)},
        {"back from 1 January after a leap year", Moment::FromDayOfYear(2029, 1, 0.0f), false,
         Moment::FromDayOfYear(2028, 366, 23.5f)},
        {"forward from 10:00", Moment::FromDayOfYear(2026, 100, 10.0f), true, Moment::FromDayOfYear(2026, 100, 10.5f)},
        {"forward from 10:15", Moment::FromDayOfYear(2026, 100, 10.25f), true, Moment::FromDayOfYear(2026, 100, 10.5f)},
        {"forward from 10:30", Moment::FromDayOfYear(2026, 100, 10.5f), true, Moment::FromDayOfYear(2026, 100, 11.0f)},
        {"forward from 10:45", Moment::FromDayOfYear(2026, 100, 10.75f), true, Moment::FromDayOfYear(2026, 100, 11.0f)},
        {"forward from 23:30", Moment::FromDayOfYear(2026, 100, 23.5f), true, Moment::FromDayOfYear(2026, 101, 0.0f)},
        {"forward from 23:45", Moment::FromDayOfYear(2026, 100, 23.75f), true, Moment::FromDayOfYear(2026, 101, 0.0f)},
        {"forward from 31 December", Moment::FromDayOfYear(2026, 365, 23.5f), true,
         Moment::FromDayOfYear(2027, 1, 0.0f)},
        {"forward into day 366 of a leap year", Moment::FromDayOfYear(2028, 365, 23.5f), true,
         Moment::FromDayOfYear(2028, 366, 0.0f)},
        {"forward from 31 December of a leap year", Moment::FromDayOfYear(2028, 366, 23.5f), true,
         Moment::FromDayOfYear(2029, 1, 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Moment m = c.forward ? StepForward(c.from) : StepBack(c.from);
        // The fields are compared one by one, with FLOAT_EQ tolerance on the hour.
        EXPECT_FLOAT_EQ(m.timeH(), c.to.timeH());
        EXPECT_EQ(m.dayOfYear(), c.to.dayOfYear());
        EXPECT_EQ(m.year(), c.to.year());
    }
}

TEST(SelectedTime, FirstStepStartsFromTheClockAndSavesTheSelection)
{
    StateGuard guard;
    int reruns = 0;
    QObject::connect(&guard.time, &SelectedTimeState::passageRerunWanted, [&] { ++reruns; });
    guard.time.SelDayOfYear = 73;  // 14 March 2026
    guard.time.SelYear = 2026;
    // UserTime is still false, so the step starts from the clock: 10:44 is taken down to 10:30,
    // plus 0.5 gives 11:00. The step also turns UserTime on, shows the COG, and saves the
    // clock-based selection it replaced.
    TideRollPlus(guard.time, guard.model, guard.settings.Config, guard.chartView, guard.route, kNow);
    EXPECT_TRUE(guard.time.UserTime);
    EXPECT_TRUE(guard.chartView.ShowCog);
    EXPECT_FLOAT_EQ(guard.time.SelTime, 11.0f) << "from the clock's 10:44";
    EXPECT_TRUE(guard.time.SelectionSaved);
    EXPECT_FALSE(guard.time.SavedUserTime);
    EXPECT_FLOAT_EQ(guard.time.SavedSelTime, 10.0f + 44 / 60.0f);
    // The calendar date is derived from day 73 of 2026.
    EXPECT_EQ(guard.time.SelDay, 14);
    EXPECT_EQ(guard.time.SelMonth, 3);
    EXPECT_EQ(reruns, 0) << "no route on the chart";

    // With two route points a leg exists, so this step emits passageRerunWanted once. The
    // selection is already saved, so the saved values stay as they were.
    guard.route.Route = QVector<RouteLeg>(2);  // two route points: a leg to re-run
    TideRollMinus(guard.time, guard.model, guard.settings.Config, guard.chartView, guard.route, kNow);
    EXPECT_FLOAT_EQ(guard.time.SelTime, 10.5f);
    EXPECT_FLOAT_EQ(guard.time.SavedSelTime, 10.0f + 44 / 60.0f) << "the saved selection is taken once";
    EXPECT_EQ(reruns, 1);
}

TEST(SelectedTime, StepsAcrossTheNewYearKeepTheDateValid)
{
    StateGuard guard;
    guard.time.UserTime = true;
    guard.time.SelTime = 23.5f;
    guard.time.SelDayOfYear = 365;
    guard.time.SelYear = 2026;
    TideRollPlus(guard.time, guard.model, guard.settings.Config, guard.chartView, guard.route, kNow);
    // 23:30 on day 365 plus half an hour is midnight on 1 January 2027. JulianDay takes day,
    // month, year, hours, minutes, seconds.
    EXPECT_EQ(guard.time.SelDayOfYear, 1);
    EXPECT_EQ(guard.time.SelYear, 2027);
    EXPECT_EQ(guard.time.SelDay, 1);
    EXPECT_EQ(guard.time.SelMonth, 1);
    EXPECT_DOUBLE_EQ(guard.time.SelJulianDay, DecodeGrib::JulianDay(1, 1, 2027, 0, 0, 0));
    // Stepping back crosses the year again, to 31 December 2026.
    TideRollMinus(guard.time, guard.model, guard.settings.Config, guard.chartView, guard.route, kNow);
    EXPECT_EQ(guard.time.SelDayOfYear, 365);
    EXPECT_EQ(guard.time.SelYear, 2026);
    EXPECT_EQ(guard.time.SelDay, 31);
    EXPECT_EQ(guard.time.SelMonth, 12);
}

TEST(SelectedTime, ClockTickRefreshesOnlyInRealTime)
{
    StateGuard guard;
    guard.time.UserTime = true;
    // With a user time, ticks never refresh and never count.
    for (int i = 0; i < 700; ++i)
        EXPECT_FALSE(ClockTick(guard.time, guard.model, guard.settings.Config, guard.clockCounter, kNow, false, false));
    EXPECT_EQ(guard.clockCounter, 0) << "user time leaves the counter alone";

    guard.time.UserTime = false;
    int refreshed = 0;
    // In real time the counter rises by one per tick. Starting from zero, 601 ticks give exactly
    // one refresh, and since the counter is zero afterwards, that refresh must be the last tick.
    for (int i = 0; i < 601; ++i)
        refreshed += ClockTick(guard.time, guard.model, guard.settings.Config, guard.clockCounter, kNow, false, false);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(guard.clockCounter, 0);
    // The refresh copies the clock's day and minute into the selection.
    EXPECT_FLOAT_EQ(guard.time.SelTime, 10.0f + 44 / 60.0f);
    EXPECT_EQ(guard.time.SelDayOfYear, 73);
    EXPECT_EQ(guard.time.TodayYear, 2026);
    // The fifth argument marks ticks from the instrument timer; these refresh nothing.
    EXPECT_FALSE(ClockTick(guard.time, guard.model, guard.settings.Config, guard.clockCounter, kNow, true, false))
        << "the instrument timer keeps the clock itself";
    // A counter of 600 would reach a refresh on the next counted tick. With the sixth argument,
    // the replay flag, the tick neither refreshes nor counts.
    guard.clockCounter = 600;
    EXPECT_FALSE(ClockTick(guard.time, guard.model, guard.settings.Config, guard.clockCounter, kNow, false, true))
        << "a replay's clock is the log's";
    EXPECT_EQ(guard.clockCounter, 600) << "nor is the tick counted";
}

TEST(SelectedTime, RealTimeDropsTheCalculatedTracks)
{
    StateGuard guard;
    guard.time.UserTime = true;
    guard.route.SetCogIndex(5);
    guard.route.SetStatusText(QStringLiteral("Route calculated"));
    guard.route.Route = QVector<RouteLeg>(3);
    guard.route.Route[0].TrackCount = 12;
    guard.route.Route[1].TrackCount = 7;
    guard.route.CogPoints = QVector<CogPoint>(30);
    guard.time.SelectionSaved = true;
    // Switching to real time drops the saved selection, the COG index and points, and every leg's
    // track count, but keeps the legs. It takes the time from the clock and sets the tide Julian
    // day equal to the selected one.
    SelectRealTime(guard.time, guard.model, guard.settings.Config, guard.route, kNow);
    EXPECT_FALSE(guard.time.UserTime);
    EXPECT_FALSE(guard.time.SelectionSaved);
    EXPECT_EQ(guard.route.Shown().cogIndex, 0);
    EXPECT_TRUE(guard.route.CogPoints.isEmpty());
    EXPECT_EQ(guard.route.Route.size(), 3) << "the route stays";
    EXPECT_EQ(guard.route.Route[0].TrackCount, 0);
    EXPECT_EQ(guard.route.Route[1].TrackCount, 0);
    EXPECT_DOUBLE_EQ(guard.time.TideJulianDay, guard.time.SelJulianDay);
    EXPECT_FLOAT_EQ(guard.time.SelTime, 10.0f + 44 / 60.0f);
    EXPECT_EQ(guard.time.SelDay, 14);
}

TEST(SelectedTime, UserTimeOutsideTheCalendarOrTheDayChangesNothing)
{
    StateGuard guard;
    guard.time.SelDayOfYear = 40;
    guard.time.SelYear = 2026;
    guard.time.SelTime = 5.0f;
    guard.route.CogPoints = QVector<CogPoint>(3);
    struct Case {
        const char* name;
        QDate date;
        float timeH;
    };
    // 29 February 2027 does not exist, since 2027 is not a leap year. Hours must lie in [0, 24)
    // and be a number. Each case must return false and leave the selection, UserTime and the COG
    // points untouched.
    const Case cases[] = {
        {"no date", QDate(2027, 2, 29), 12.0f},
        {"midnight at the end of the day", QDate(2027, 3, 1), 24.0f},
        {"before midnight", QDate(2027, 3, 1), -0.25f},
        {"not a number", QDate(2027, 3, 1), std::nanf("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(SelectUserTime(guard.time, guard.model, guard.settings.Config, guard.route, c.date, c.timeH));
        EXPECT_EQ(guard.time.SelDayOfYear, 40);
        EXPECT_FALSE(guard.time.UserTime);
        EXPECT_EQ(guard.route.CogPoints.size(), 3);
    }
    // 31 December 2028 is day 366 of a leap year, and 23.75 h is 23:45. A valid selection clears
    // the COG points.
    EXPECT_TRUE(SelectUserTime(guard.time, guard.model, guard.settings.Config, guard.route, QDate(2028, 12, 31), 23.75f));
    EXPECT_EQ(guard.time.SelDayOfYear, 366);
    EXPECT_EQ(guard.time.SelMonth, 12);
    EXPECT_DOUBLE_EQ(guard.time.SelJulianDay, DecodeGrib::JulianDay(31, 12, 2028, 23, 45, 0));
    EXPECT_TRUE(guard.route.CogPoints.isEmpty());
}

TEST(SelectedTime, InstrumentsKeepTheSelectedTimeOnTheClockByTheMinute)
{
    StateGuard guard;
    guard.time.UserTime = true;  // a time the user chose gives way while a receiver is connected
    guard.time.SelTime = 3.0f;
    // FollowClock replaces even a chosen time with the clock's and returns true when the minute
    // differs from the last one it applied.
    EXPECT_TRUE(FollowClock(guard.time, guard.model, guard.settings.Config, kNow)) << "a new minute: the streams follow";
    EXPECT_NEAR(guard.time.SelTime, 10 + 44 / 60.0, 1e-5);
    EXPECT_EQ(guard.time.SelDay, 14);
    EXPECT_EQ(guard.time.TodayDayOfYear, kNow.date().dayOfYear());
    const double julian = guard.time.SelJulianDay;
    // 10:44:50 is still minute 10:44, so it returns false, yet the Julian day advances by the 20
    // seconds.
    EXPECT_FALSE(FollowClock(guard.time, guard.model, guard.settings.Config, kNow.addSecs(20))) << "the same minute: nothing recomputed";
    EXPECT_GT(guard.time.SelJulianDay, julian) << "the Julian day keeps the seconds";
    // 10:45:10 is a new minute. The next line has the same time of day on another date, which also
    // counts as new.
    EXPECT_TRUE(FollowClock(guard.time, guard.model, guard.settings.Config, kNow.addSecs(40)));
    EXPECT_TRUE(FollowClock(guard.time, guard.model, guard.settings.Config, QDateTime(QDate(2026, 3, 15), QTime(10, 45))))
        << "same time, next day";
}

TEST(SelectedTimeState, SelectedTimeAsOneMoment)
{
    SelectedTimeState s;
    s.SelTime = 23.75f;
    s.SelDayOfYear = 366;
    s.SelYear = 2028;
    s.SelDay = 31;
    s.SelMonth = 12;
    // Selected() builds one Moment from SelYear, SelDayOfYear and SelTime.
    EXPECT_EQ(s.Selected(), (Moment::FromDayOfYear(2028, 366, 23.75f)));

    // 23.75 + 0.5 = 24.25 h rolls to 0.25 h on day 1 of 2029, because day 366 is the last of 2028.
    // SetSelected writes back only the year, day of year and time.
    s.SetSelected(Moments::AddHours(s.Selected(), 0.5));
    EXPECT_EQ(s.Selected(), (Moment::FromDayOfYear(2029, 1, 0.25f))) << "across the end of a leap year";
    EXPECT_EQ(s.SelTime, 0.25f);
    EXPECT_EQ(s.SelDayOfYear, 1);
    EXPECT_EQ(s.SelYear, 2029);
    EXPECT_EQ(s.SelDay, 31) << "the calendar date is left to whoever moves the selection";
    EXPECT_EQ(s.SelMonth, 12);
}
