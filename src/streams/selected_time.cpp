/*
 * Moves the chart's selected time in a SelectedTimeState. It can follow the clock, take a user's
 * date or departure, or step by half hours. Each path sets the day, time and derived date fields,
 * recomputes the streams through Streams::ComputeSelectedStreams, and ends with Announce. A tide
 * step runs BeginStep, then StepForward or StepBack on the resulting selection, then EndStep. The
 * selection before stepping is saved only once, until SelectRealTime clears SelectionSaved.
 */
#include "streams/selected_time.h"

#include "core/dates.h"
#include "core/route_state.h"
#include "streams/program_streams.h"

#include <QSignalBlocker>
#include <cmath>

namespace SelectedTime {

namespace {

// `timeH` on day `dayOfYear` of `year`, the day brought into its year.
Moment Normalised(int year, int dayOfYear, double timeH)
{
    // Lets callers pass day 0 or the day after a year's last. StepBack on 1 January and
    // StepForward past 23:30 on 31 December produce these, and they land in the neighbouring year.
    const CMQuorvel1::DayInYear n = CMQuorvel1::NormaliseDayOfYear(dayOfYear, year);
    return Moment::FromDayOfYear(n.year, n.dayOfYear, timeH);
}

void SetDateFields(SelectedTimeState& time)
{
    // When the day of year gives no date, SelDay and SelMonth keep their old values.
    if (const auto date = CMQuorvel1::DayOfYearToDate(time.SelDayOfYear, time.SelYear)) {
        time.SelDay = static_cast<int16_t>(date->dayOfMonth);
        time.SelMonth = static_cast<int16_t>(date->month);
    }
}

void SetJulianDays(SelectedTimeState& time)
{
    // Splits decimal hours, e.g. 10.5 into 10 h and 30 min. It reads SelDay and SelMonth, so the
    // date fields must be brought into step before this runs.
    const int hours = static_cast<int>(std::floor(time.SelTime));
    const int minutes = static_cast<int>(std::lround((time.SelTime - hours) * 60.0));
    time.SelJulianDay = DecodeGrib::JulianDay(time.SelDay, time.SelMonth, time.SelYear, hours, minutes, 0);
    // The date serial is the same Julian day taken at midnight.
    time.SelDateSerial = DecodeGrib::JulianDay(time.SelDay, time.SelMonth, time.SelYear, 0, 0, 0);
}

void SelectClock(SelectedTimeState& time, const QDateTime& now)
{
    const QDate d = now.date();
    // Fills only the date and time fields; the Julian days are left to the caller.
    time.SelTime = ClockHours(now.time());
    time.SelDayOfYear = static_cast<int16_t>(d.dayOfYear());
    time.SelYear = static_cast<int16_t>(d.year());
    time.SelMonth = static_cast<int16_t>(d.month());
    time.SelDay = static_cast<int16_t>(d.day());
}

void BeginStep(SelectedTimeState& time, ChartViewState& chartView, const QDateTime& now)
{
    // In real time the step starts from the clock's present time, not from the last refresh. The
    // saved copy is taken only on the first step, and UserTime then stops ClockTick from moving
    // the selection.
    chartView.ShowCog = true;
    if (!time.UserTime)
        time.SelTime = ClockHours(now.time());
    if (!time.SelectionSaved) {
        time.SavedSelYear = time.SelYear;
        time.SavedUserTime = time.UserTime;
        time.SavedSelDayOfYear = time.SelDayOfYear;
        time.SavedSelTime = time.SelTime;
        time.SavedSelDay = time.SelDay;
        time.SelectionSaved = true;
        SetDateFields(time);
    }
    time.UserTime = true;
}

void EndStep(SelectedTimeState& time, TidalModelState& model, const ConfigRecord& config, const RouteState& route,
             const Moment& m)
{
    // SetSelected leaves the date fields behind, so they and then the Julian days are refreshed in
    // that order before the streams are computed.
    time.SetSelected(m);
    SetDateFields(time);
    SetJulianDays(time);
    Streams::ComputeSelectedStreams(model, config, time.Selected());
    // A drift is followed without a route as well.
    if (RouteFigures::RouteLegCount(route.Route) > 0 ||
        (route.Shown().kind == ShownCalculation::CourseOverGround && route.LastCourseOverGround))
        emit time.passageRerunWanted();
    time.Announce();
}

}  // namespace

Moment StepForward(Moment m)
{
    // 10.2 h gives w 10 and f 0.2, so 10.5. 10.5 gives f 0.5, so 11.0. 23.5 reaches 24 and becomes
    // 0.0 on the next day.
    const double w = std::floor(m.timeH());
    const double f = m.timeH() - w;
    double t = f < 0.5 ? w + 0.5 : w + 1.0;
    int day = m.dayOfYear();
    if (t >= 24.0) {
        t = 0.0;
        ++day;
    }
    return Normalised(m.year(), day, static_cast<float>(t));
}

Moment StepBack(Moment m)
{
    // 10.0 gives t 9.5, w 9 and f about 0.501, so 9.5. 0.25 gives t below zero, so 23.5 on the day
    // before.
    const double t = static_cast<double>(m.timeH()) - 0.5;
    if (t < 0.0)
        return Normalised(m.year(), m.dayOfYear() - 1, 23.5f);
    const double w = std::floor(t);
    const double f = (t + 0.001) - w;
    return Normalised(m.year(), m.dayOfYear(), static_cast<float>(f >= 0.5 ? w + 0.5 : w));
}

float ClockHours(const QTime& t)
{
    // Seconds are dropped: 14:45:50 gives 14.75.
    return static_cast<float>(t.hour() + t.minute() / 60.0);
}

void SelectNow(SelectedTimeState& time, const QDateTime& now)
{
    const QDate d = now.date();
    const QTime t = now.time();
    SelectClock(time, now);
    time.TodayDayOfYear = time.SelDayOfYear;
    time.TodayYear = time.SelYear;
    // Unlike SetJulianDays, this Julian day keeps the clock's seconds.
    time.SelJulianDay = DecodeGrib::JulianDay(d.day(), d.month(), d.year(), t.hour(), t.minute(), t.second());
    time.SelDateSerial = DecodeGrib::JulianDay(d.day(), d.month(), d.year(), 0, 0, 0);
    time.TideJulianDay = time.SelJulianDay;
    time.Announce();
}

bool ClockTick(SelectedTimeState& time, TidalModelState& model, const ConfigRecord& config, int16_t& clockCounter,
               const QDateTime& now, bool commsTimerEnabled, bool replayActive)
{
    // The clock moves the selection only in real time with no instrument polling and no replay.
    if (commsTimerEnabled || replayActive || time.UserTime)
        return false;
    ++clockCounter;
    if (clockCounter <= 600)
        return false;
    // The counter restarts at zero, so the next refresh comes after another 601 ticks.
    clockCounter = 0;
    SelectClock(time, now);
    time.TodayDayOfYear = time.SelDayOfYear;
    time.TodayYear = time.SelYear;
    time.SelJulianDay = DecodeGrib::JulianDay(now.date().day(), now.date().month(), now.date().year(),
                                              now.time().hour(), now.time().minute(), now.time().second());
    Streams::ComputeSelectedStreams(model, config, time.Selected());
    time.Announce();
    return true;
}

bool FollowClock(SelectedTimeState& time, TidalModelState& model, const ConfigRecord& config, const QDateTime& now)
{
    const float timeBefore = time.SelTime;
    const int16_t dayBefore = time.SelDayOfYear;
    const int16_t yearBefore = time.SelYear;
    {
        // The present time is taken quietly: only a new minute is a change.
        const QSignalBlocker quiet(&time);
        SelectNow(time, now);
    }
    if (time.SelTime == timeBefore && time.SelDayOfYear == dayBefore && time.SelYear == yearBefore)
        return false;
    Streams::ComputeSelectedStreams(model, config, time.Selected());
    time.Announce();
    return true;
}

void SelectRealTime(SelectedTimeState& time, TidalModelState& model, const ConfigRecord& config, RouteState& route,
                    const QDateTime& now)
{
    // Cleared so that the next tide step saves this real-time selection afresh.
    time.SelectionSaved = false;
    SelectClock(time, now);
    time.SavedSelDayOfYear = time.SelDayOfYear;
    time.SavedSelYear = time.SelYear;
    time.SavedSelTime = time.SelTime;
    time.SavedSelDay = time.SelDay;
    SetDateFields(time);
    SetJulianDays(time);
    time.TideJulianDay = time.SelJulianDay;
    Streams::ComputeSelectedStreams(model, config, time.Selected());
    // The calculated tracks and the course-over-ground index are reset, and UserTime false lets
    // ClockTick move the time again.
    route.CogPoints.clear();
    for (RouteLeg& leg : route.Route)
        leg.TrackCount = 0;
    time.UserTime = false;
    route.SetCogIndex(0);
    time.Announce();
}

bool SelectUserTime(SelectedTimeState& time, TidalModelState& model, const ConfigRecord& config, RouteState& route,
                    const QDate& date, float timeH)
{
    // Written negated so that a NaN time is refused as well.
    if (!date.isValid() || !(timeH >= 0.0f && timeH < 24.0f))
        return false;
    time.SelYear = static_cast<int16_t>(date.year());
    time.SelDayOfYear = static_cast<int16_t>(date.dayOfYear());
    time.SelMonth = static_cast<int16_t>(date.month());
    time.UserTime = true;
    time.SelTime = timeH;
    time.SelDayText = QString::number(date.day());
    time.SelDay = static_cast<int16_t>(date.day());
    // The Julian days follow the date, so that whatever reads them (wind
    // from GRIB data, the tide window) works for the time the user chose.
    SetJulianDays(time);
    route.CogPoints.clear();
    for (RouteLeg& leg : route.Route)
        leg.TrackCount = 0;
    Streams::ComputeSelectedStreams(model, config, time.Selected());
    time.Announce();
    return true;
}

bool SelectDeparture(SelectedTimeState& time, TidalModelState& model, const ConfigRecord& config, float timeH,
                     const QDateTime& now)
{
    if (!(timeH >= 0.0f && timeH < 24.0f))
        return false;
    const QDate today = now.date();
    // E.g. timeH 14.25 gives 855 minutes, matching a clock at 14:15. The selection then stays on
    // the clock instead of becoming a user time.
    const bool presentMinute = !time.UserTime && time.SelDayOfYear == today.dayOfYear() &&
                               time.SelYear == today.year() &&
                               std::lround(timeH * 60.0) == now.time().hour() * 60 + now.time().minute();
    time.SelTime = timeH;
    if (!presentMinute)
        time.UserTime = true;
    SetDateFields(time);
    SetJulianDays(time);
    Streams::ComputeSelectedStreams(model, config, time.Selected());
    time.Announce();
    return true;
}

void TideRollPlus(SelectedTimeState& time, TidalModelState& model, const ConfigRecord& config,
                  ChartViewState& chartView, const RouteState& route, const QDateTime& now)
{
    // BeginStep must come first: it may set SelTime from the clock, which the step then reads
    // through Selected().
    BeginStep(time, chartView, now);
    EndStep(time, model, config, route, StepForward(time.Selected()));
}

void TideRollMinus(SelectedTimeState& time, TidalModelState& model, const ConfigRecord& config,
                   ChartViewState& chartView, const RouteState& route, const QDateTime& now)
{
    BeginStep(time, chartView, now);
    EndStep(time, model, config, route, StepBack(time.Selected()));
}


}  // namespace SelectedTime
