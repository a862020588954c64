#pragma once
// The chart's selected time: the clock refresh in real time, the return to
// real time and the half-hour steps "Tides >>" and "<< Tides", with the
// streams recomputed for every new time. The chart window calls these and
// then redraws and updates its caption.
//
// The selected time is on the loaded area's clock (core/area_clock.h): the
// `now` handed in is CMQuorvel1::AreaClockNow(), whose date() and time()
// read as that clock shows them.
#include "core/chart_view_state.h"
#include "core/moment.h"
#include "core/route_state.h"
#include "core/settings_state.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <cstdint>

// The selected time's own records beside the program state's selected
// fields (SelTime, SelDayOfYear, SelYear, SelDay, SelMonth, UserTime and the
// Julian days, which stay in the program state for now): the copy saved before
// the user started stepping it and the day of month last entered. One is
// made at start-up and handed to whatever moves the selected time; every
// function below that moves it announces `changed`.
class SelectedTimeState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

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

    // Tells the listeners that the selected time (here or in the program
    // state) moved.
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
void SelectNow(SelectedTimeState& time, ProgramState& state, const QDateTime& now);

// The clock tick of the chart window (every second): in real time, with no
// instrument polling and no replay, refreshes the selected time from the
// clock on every 601st tick and recomputes the streams. Returns true when
// it did (the chart window then redraws).
bool ClockTick(SelectedTimeState& time, SettingsState& settings, const QDateTime& now, bool commsTimerEnabled);

// The instrument loop's clock step: while a GPS or AIS receiver is
// connected the selected time is the present time, whatever the user chose
// (the selected date, today and the Julian days with it). The streams are
// recomputed when the selected minute changes. Returns true when they were.
bool FollowClock(SelectedTimeState& time, SettingsState& settings, const QDateTime& now);

// "Realtime Mode": the selected time becomes the clock's, the calculated
// tracks are dropped (the results text and the route stay).
void SelectRealTime(SelectedTimeState& time, SettingsState& settings, RouteState& route, const QDateTime& now);

// A date and time entered by the user (`timeH` from 0 to below 24): the
// selected time becomes it and stays until changed (the clock no longer
// moves it), with its day of month, month and Julian days; the streams are
// recomputed and the last calculation's tracks are dropped (the results
// text and the route stay). Returns false, changing nothing, for an invalid
// date or a time outside the day.
bool SelectUserTime(SelectedTimeState& time, SettingsState& settings, RouteState& route, const QDate& date,
                    float timeH);

// A calculation's departure (`timeH` from 0 to below 24) on the selected
// date becomes the selected time, so that the streams drawn, the caption,
// the tide steps and the animation all start from it: it stays until
// changed (the clock no longer moves it), unless it is the present minute
// of `now` while the clock sets the time, which then goes on following the
// clock. The streams are recomputed; the calculated passage stays. Returns
// false, changing nothing, for a time outside the day.
bool SelectDeparture(SelectedTimeState& time, SettingsState& settings, float timeH, const QDateTime& now);

// "Tides >>" and "<< Tides": `now` is used when still in real time, and
// the chart view's course over ground is shown. With a route entered, or a course over ground or drift shown, the step
// asks for the shown passage's re-run (`passageRerunWanted`) before it
// announces the change.
void TideRollPlus(SelectedTimeState& time, SettingsState& settings, ChartViewState& chartView, const RouteState& route,
                  const QDateTime& now);
void TideRollMinus(SelectedTimeState& time, SettingsState& settings, ChartViewState& chartView, const RouteState& route,
                   const QDateTime& now);

}  // namespace SelectedTime
