#pragma once
// The chart's selected time: the clock refresh in real time, the return to
// real time and the half-hour steps "Tides >>" and "<< Tides", with the
// streams of the tidal-stream owner handed in recomputed for every new
// time. The chart window calls these and then redraws and updates its
// caption.
//
// The selected time is on the loaded area's clock (core/area_clock.h): the
// `now` handed in is CMQuorvel1::AreaClockNow(), whose date() and time()
// read as that clock shows them.
#include "core/chart_view_state.h"
#include "core/calendar.h"
#include "core/moment.h"
#include "core/route_state.h"
#include "core/settings_state.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <cstdint>

class TidalModelState;

// The chart's selected time and the dates that go with it: the selected
// date and time of day, whether the user chose it, its Julian days, the day
// the clock last gave as today, the copy saved before the user started
// stepping it and the day of month last entered. It lives in memory only;
// every field starts as zero, false or empty. Times of day are decimal hours
// on the loaded area's clock. One is made at start-up and handed to whatever
// reads or moves the selected time; every function below that moves it
// announces `changed`.
class SelectedTimeState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    double SelDateSerial = 0;     // date serial (days) of the selected date
    double SelJulianDay = 0;      // Julian day of the selected date and time
    double TideJulianDay = 0;     // Julian day shown in the tide window
    int16_t SelDayOfYear = 0;     // selected day of year, 1 to 366
    int16_t TodayDayOfYear = 0;
    int16_t TodayYear = 0;
    int16_t TidesDayOfYear = 0;   // day the reference-port tides were computed for
    int16_t TidesYear = 0;
    int16_t SelYear = 0;
    int16_t SelMonth = 0;         // 1 to 12
    int16_t SelDay = 0;
    float SelTime = 0;            // selected time of day, decimal hours
    bool UserTime = false;        // the selected time was set by the user

    // The selected time (SelTime, SelDayOfYear, SelYear) as one moment, and
    // back. Setting it leaves SelDay, SelMonth and the Julian days as they
    // are: whoever moves the selection brings those into step.
    Moment Selected() const { return Moment::FromDayOfYear(SelYear, SelDayOfYear, SelTime); }
    void SetSelected(const Moment& m)
    {
        SelTime = m.timeH();
        SelDayOfYear = static_cast<int16_t>(m.dayOfYear());
        SelYear = static_cast<int16_t>(m.year());
    }
    // `timeH` on the selected date.
    Moment OnSelectedDay(double timeH) const { return Moment::FromDayOfYear(SelYear, SelDayOfYear, timeH); }
    // The day the clock last gave as today (TodayDayOfYear, TodayYear).
    CMQuorvel1::DayInYear Today() const { return {TodayDayOfYear, TodayYear}; }

    // The selected time from before the user started stepping it.
    bool SelectionSaved = false;
    int16_t SavedSelDayOfYear = 0;
    int16_t SavedSelYear = 0;
    int16_t SavedSelDay = 0;
    float SavedSelTime = 0;
    bool SavedUserTime = false;

    // The day of month of the user's last entered date, as text without a
    // leading zero.
    QString SelDayText;

    // Tells the listeners that the selected time moved.
    void Announce() { emit changed(); }

signals:
    void changed();
    // A tide step moved the selected time with a route entered: the passage
    // shown on the chart is to be worked out again for the new time (the
    // passage calculators listen).
    void passageRerunWanted();
};

namespace SelectedTime {

// The next half-hour mark after the moment (10:00 and 10:15 give 10:30;
// 23:30 and 23:45 give 00:00 of the next day, of the next year after its
// last day).
Moment StepForward(Moment m);
// The half-hour mark at or below the moment less 30 minutes, a moment up to
// 0.001 h below a mark counting as on it (10:44 gives 10:00, 00:15 gives
// 23:30 of the day before, of the year before on 1 January).
Moment StepBack(Moment m);

// The clock's time of day as the program reads it: hours and minutes.
float ClockHours(const QTime& t);

// The selected time, today's date and the Julian days become `now` (the
// present moment on the area's clock, CMQuorvel1::AreaClockNow()); nothing
// is recomputed. The start-up and every load of an area in real time.
void SelectNow(SelectedTimeState& time, const QDateTime& now);

// The clock tick of the chart window (every second): in real time, with no
// instrument polling and no replay (`replayActive`), counts the tick in
// the instruments' `clockCounter` and refreshes the selected time from the
// clock on every 601st tick and recomputes the streams of `model` for
// `config`. Returns true when it did (the chart window then redraws).
bool ClockTick(SelectedTimeState& time, TidalModelState& model, const ConfigRecord& config, int16_t& clockCounter,
               const QDateTime& now, bool commsTimerEnabled, bool replayActive);

// The instrument loop's clock step: while a GPS or AIS receiver is
// connected the selected time is the present time, whatever the user chose
// (the selected date, today and the Julian days with it). The streams are
// recomputed when the selected minute changes. Returns true when they were.
bool FollowClock(SelectedTimeState& time, TidalModelState& model, const ConfigRecord& config, const QDateTime& now);

// "Realtime Mode": the selected time becomes the clock's, the calculated
// tracks are dropped (the results text and the route stay).
void SelectRealTime(SelectedTimeState& time, TidalModelState& model, const ConfigRecord& config, RouteState& route,
                    const QDateTime& now);

// A date and time entered by the user (`timeH` from 0 to below 24): the
// selected time becomes it and stays until changed (the clock no longer
// moves it), with its day of month, month and Julian days; the streams are
// recomputed and the last calculation's tracks are dropped (the results
// text and the route stay). Returns false, changing nothing, for an invalid
// date or a time outside the day.
bool SelectUserTime(SelectedTimeState& time, TidalModelState& model, const ConfigRecord& config, RouteState& route,
                    const QDate& date, float timeH);

// A calculation's departure (`timeH` from 0 to below 24) on the selected
// date becomes the selected time, so that the streams drawn, the caption,
// the tide steps and the animation all start from it: it stays until
// changed (the clock no longer moves it), unless it is the present minute
// of `now` while the clock sets the time, which then goes on following the
// clock. The streams are recomputed; the calculated passage stays. Returns
// false, changing nothing, for a time outside the day.
bool SelectDeparture(SelectedTimeState& time, TidalModelState& model, const ConfigRecord& config, float timeH,
                     const QDateTime& now);

// "Tides >>" and "<< Tides": `now` is used when still in real time, and
// the chart view's course over ground is shown; the streams of `model` are
// recomputed for `config`. With a route entered, or a course over ground or
// drift shown, the step asks for the shown passage's re-run
// (`passageRerunWanted`) before it announces the change.
void TideRollPlus(SelectedTimeState& time, TidalModelState& model, const ConfigRecord& config,
                  ChartViewState& chartView, const RouteState& route, const QDateTime& now);
void TideRollMinus(SelectedTimeState& time, TidalModelState& model, const ConfigRecord& config,
                   ChartViewState& chartView, const RouteState& route, const QDateTime& now);

}  // namespace SelectedTime
