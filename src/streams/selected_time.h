#pragma once
// The chart's selected time: the clock refresh in real time, the return to
// real time and the half-hour steps "Tides >>" and "<< Tides", with the
// streams recomputed for every new time. The chart window calls these and
// then redraws and updates its caption.
//
// The selected time is on the loaded area's clock (core/area_clock.h): the
// `now` handed in is CMQuorvel1::AreaClockNow(), whose date() and time()
// read as that clock shows them.
#include <QDateTime>
#include <QString>
#include <functional>

// The selected time from before the user started stepping it.
extern bool SelectionSaved;
extern int16_t SavedSelDayOfYear;
extern int16_t SavedSelYear;
extern int16_t SavedSelDay;
extern float SavedSelTime;
extern bool SavedUserTime;

// The day of month of the user's last entered date, as text without a
// leading zero.
extern QString SelDayText;

namespace SelectedTime {

struct Moment {
    float timeH = 0;  // 0 <= timeH < 24
    int dayOfYear = 1;
    int year = 2000;
};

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
void SelectNow(const QDateTime& now);

// Re-runs the passage or course over ground shown on the chart for the new
// selected time; installed by the passage calculators.
extern std::function<void()> RerunShownPassage;

// The clock tick of the chart window (every second): in real time, with no
// instrument polling and no replay, refreshes the selected time from the
// clock on every 601st tick and recomputes the streams. Returns true when
// it did (the chart window then redraws).
bool ClockTick(const QDateTime& now, bool commsTimerEnabled);

// The instrument loop's clock step: while a GPS or AIS receiver is
// connected the selected time is the present time, whatever the user chose
// (the selected date, today and the Julian days with it). The streams are
// recomputed when the selected minute changes. Returns true when they were.
bool FollowClock(const QDateTime& now);

// "Realtime Mode": the selected time becomes the clock's, the calculated
// tracks are dropped (the results text and the route stay).
void SelectRealTime(const QDateTime& now);

// A date and time entered by the user (`timeH` from 0 to below 24): the
// selected time becomes it and stays until changed (the clock no longer
// moves it), with its day of month, month and Julian days; the streams are
// recomputed and the last calculation's tracks are dropped (the results
// text and the route stay). Returns false, changing nothing, for an invalid
// date or a time outside the day.
bool SelectUserTime(const QDate& date, float timeH);

// "Tides >>" and "<< Tides": `now` is used when still in real time.
void TideRollPlus(const QDateTime& now);
void TideRollMinus(const QDateTime& now);

}  // namespace SelectedTime
