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
    const CMQuorvel1::DayInYear n = CMQuorvel1::NormaliseDayOfYear(dayOfYear, year);
    return Moment::FromDayOfYear(n.year, n.dayOfYear, timeH);
}

void SetDateFields(ProgramState& state)
{
    if (const auto date = CMQuorvel1::DayOfYearToDate(state.SelDayOfYear, state.SelYear)) {
        state.SelDay = static_cast<int16_t>(date->dayOfMonth);
        state.SelMonth = static_cast<int16_t>(date->month);
    }
}

void SetJulianDays(ProgramState& state)
{
    const int hours = static_cast<int>(std::floor(state.SelTime));
    const int minutes = static_cast<int>(std::lround((state.SelTime - hours) * 60.0));
    state.SelJulianDay = DecodeGrib::JulianDay(state.SelDay, state.SelMonth, state.SelYear, hours, minutes, 0);
    state.SelDateSerial = DecodeGrib::JulianDay(state.SelDay, state.SelMonth, state.SelYear, 0, 0, 0);
}

void SelectClock(ProgramState& state, const QDateTime& now)
{
    const QDate d = now.date();
    state.SelTime = ClockHours(now.time());
    state.SelDayOfYear = static_cast<int16_t>(d.dayOfYear());
    state.SelYear = static_cast<int16_t>(d.year());
    state.SelMonth = static_cast<int16_t>(d.month());
    state.SelDay = static_cast<int16_t>(d.day());
}

void BeginStep(SelectedTimeState& time, ProgramState& state, ChartViewState& chartView, const QDateTime& now)
{
    chartView.ShowCog = true;
    if (!state.UserTime)
        state.SelTime = ClockHours(now.time());
    if (!time.SelectionSaved) {
        time.SavedSelYear = state.SelYear;
        time.SavedUserTime = state.UserTime;
        time.SavedSelDayOfYear = state.SelDayOfYear;
        time.SavedSelTime = state.SelTime;
        time.SavedSelDay = state.SelDay;
        time.SelectionSaved = true;
        SetDateFields(state);
    }
    state.UserTime = true;
}

void EndStep(SelectedTimeState& time, SettingsState& settings, const RouteState& route, const Moment& m)
{
    ProgramState& state = settings.State;
    state.SetSelected(m);
    SetDateFields(state);
    SetJulianDays(state);
    Streams::ComputeSelectedStreams(settings);
    // A drift is followed without a route as well.
    if (RouteFigures::RouteLegCount(route.Route) > 0 ||
        (route.Shown().kind == ShownCalculation::CourseOverGround && route.LastCourseOverGround))
        emit time.passageRerunWanted();
    time.Announce();
}

}  // namespace

Moment StepForward(Moment m)
{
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
    const double t = static_cast<double>(m.timeH()) - 0.5;
    if (t < 0.0)
        return Normalised(m.year(), m.dayOfYear() - 1, 23.5f);
    const double w = std::floor(t);
    const double f = (t + 0.001) - w;
    return Normalised(m.year(), m.dayOfYear(), static_cast<float>(f >= 0.5 ? w + 0.5 : w));
}

float ClockHours(const QTime& t)
{
    return static_cast<float>(t.hour() + t.minute() / 60.0);
}

void SelectNow(SelectedTimeState& time, ProgramState& state, const QDateTime& now)
{
    const QDate d = now.date();
    const QTime t = now.time();
    SelectClock(state, now);
    state.TodayDayOfYear = state.SelDayOfYear;
    state.TodayYear = state.SelYear;
    state.SelJulianDay = DecodeGrib::JulianDay(d.day(), d.month(), d.year(), t.hour(), t.minute(), t.second());
    state.SelDateSerial = DecodeGrib::JulianDay(d.day(), d.month(), d.year(), 0, 0, 0);
    state.TideJulianDay = state.SelJulianDay;
    time.Announce();
}

bool ClockTick(SelectedTimeState& time, SettingsState& settings, const QDateTime& now, bool commsTimerEnabled)
{
    ProgramState& state = settings.State;
    if (commsTimerEnabled || state.ReplayActive || state.UserTime)
        return false;
    ++state.ClockCounter;
    if (state.ClockCounter <= 600)
        return false;
    state.ClockCounter = 0;
    SelectClock(state, now);
    state.TodayDayOfYear = state.SelDayOfYear;
    state.TodayYear = state.SelYear;
    state.SelJulianDay = DecodeGrib::JulianDay(now.date().day(), now.date().month(), now.date().year(),
                                               now.time().hour(), now.time().minute(), now.time().second());
    Streams::ComputeSelectedStreams(settings);
    time.Announce();
    return true;
}

bool FollowClock(SelectedTimeState& time, SettingsState& settings, const QDateTime& now)
{
    ProgramState& state = settings.State;
    const float timeBefore = state.SelTime;
    const int16_t dayBefore = state.SelDayOfYear;
    const int16_t yearBefore = state.SelYear;
    {
        // The present time is taken quietly: only a new minute is a change.
        const QSignalBlocker quiet(&time);
        SelectNow(time, state, now);
    }
    if (state.SelTime == timeBefore && state.SelDayOfYear == dayBefore && state.SelYear == yearBefore)
        return false;
    Streams::ComputeSelectedStreams(settings);
    time.Announce();
    return true;
}

void SelectRealTime(SelectedTimeState& time, SettingsState& settings, RouteState& route, const QDateTime& now)
{
    ProgramState& state = settings.State;
    time.SelectionSaved = false;
    SelectClock(state, now);
    time.SavedSelDayOfYear = state.SelDayOfYear;
    time.SavedSelYear = state.SelYear;
    time.SavedSelTime = state.SelTime;
    time.SavedSelDay = state.SelDay;
    SetDateFields(state);
    SetJulianDays(state);
    state.TideJulianDay = state.SelJulianDay;
    Streams::ComputeSelectedStreams(settings);
    route.CogPoints.clear();
    for (RouteLeg& leg : route.Route)
        leg.TrackCount = 0;
    state.UserTime = false;
    route.SetCogIndex(0);
    time.Announce();
}

bool SelectUserTime(SelectedTimeState& time, SettingsState& settings, RouteState& route, const QDate& date, float timeH)
{
    ProgramState& state = settings.State;
    if (!date.isValid() || !(timeH >= 0.0f && timeH < 24.0f))
        return false;
    state.SelYear = static_cast<int16_t>(date.year());
    state.SelDayOfYear = static_cast<int16_t>(date.dayOfYear());
    state.SelMonth = static_cast<int16_t>(date.month());
    state.UserTime = true;
    state.SelTime = timeH;
    time.SelDayText = QString::number(date.day());
    state.SelDay = static_cast<int16_t>(date.day());
    // The Julian days follow the date, so that whatever reads them (wind
    // from GRIB data, the tide window) works for the time the user chose.
    SetJulianDays(state);
    route.CogPoints.clear();
    for (RouteLeg& leg : route.Route)
        leg.TrackCount = 0;
    Streams::ComputeSelectedStreams(settings);
    time.Announce();
    return true;
}

bool SelectDeparture(SelectedTimeState& time, SettingsState& settings, float timeH, const QDateTime& now)
{
    ProgramState& state = settings.State;
    if (!(timeH >= 0.0f && timeH < 24.0f))
        return false;
    const QDate today = now.date();
    const bool presentMinute = !state.UserTime && state.SelDayOfYear == today.dayOfYear() &&
                               state.SelYear == today.year() &&
                               std::lround(timeH * 60.0) == now.time().hour() * 60 + now.time().minute();
    state.SelTime = timeH;
    if (!presentMinute)
        state.UserTime = true;
    SetDateFields(state);
    SetJulianDays(state);
    Streams::ComputeSelectedStreams(settings);
    time.Announce();
    return true;
}

void TideRollPlus(SelectedTimeState& time, SettingsState& settings, ChartViewState& chartView, const RouteState& route,
                  const QDateTime& now)
{
    BeginStep(time, settings.State, chartView, now);
    EndStep(time, settings, route, StepForward(settings.State.Selected()));
}

void TideRollMinus(SelectedTimeState& time, SettingsState& settings, ChartViewState& chartView, const RouteState& route,
                   const QDateTime& now)
{
    BeginStep(time, settings.State, chartView, now);
    EndStep(time, settings, route, StepBack(settings.State.Selected()));
}


}  // namespace SelectedTime
