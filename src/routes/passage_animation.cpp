#include "routes/passage_animation.h"

#include "core/dates.h"
#include "core/navigation.h"
#include "core/position_text.h"
#include "core/program_state.h"
#include "core/route_records.h"
#include "streams/program_streams.h"
#include "streams/selected_time.h"

#include <algorithm>
#include <cmath>

namespace PassageAnimation {

namespace {

void setDateAndJulianDays(ProgramState& state)
{
    if (const auto date = CMQuorvel1::DayOfYearToDate(state.SelDayOfYear, state.SelYear)) {
        state.SelDay = static_cast<int16_t>(date->dayOfMonth);
        state.SelMonth = static_cast<int16_t>(date->month);
    }
    const int hours = static_cast<int>(std::floor(state.SelTime));
    const int minutes = static_cast<int>(std::lround((state.SelTime - hours) * 60.0));
    state.SelJulianDay = DecodeGrib::JulianDay(state.SelDay, state.SelMonth, state.SelYear, hours, minutes, 0);
    state.SelDateSerial = DecodeGrib::JulianDay(state.SelDay, state.SelMonth, state.SelYear, 0, 0, 0);
}

QString monthAbbrev(const CogPoint& p)
{
    const auto date = CMQuorvel1::DayOfYearToDate(p.Day, p.Year);
    return date ? date->monthAbbrev : QString();
}

// The selected time becomes that of point p; the streams follow.
void selectPointTime(SelectedTimeState& time, SettingsState& settings, const CogPoint& p)
{
    ProgramState& state = settings.State;
    SaveSelectionOnce(time, state);
    state.UserTime = true;
    state.SetSelected(Moment::FromDayOfYear(p.Year, p.Day, p.Time));
    setDateAndJulianDays(state);
    Streams::ComputeSelectedStreams(settings);
    time.Announce();
}

}  // namespace

std::optional<float> CrossTrackError(RouteState& route, const CMQuorvel1::Position& where)
{
    std::optional<float> best;
    for (qsizetype j = 0; j + 1 < route.Route.size(); ++j) {
        const RouteLeg& leg = route.Route[j];
        const auto legRb =
            CMQuorvel1::RangeBearing({leg.Lat, leg.Lon}, {route.Route[j + 1].Lat, route.Route[j + 1].Lon});
        const auto toPoint = CMQuorvel1::RangeBearing({leg.Lat, leg.Lon}, where);
        const float xte = static_cast<float>(std::abs(
            toPoint.rangeNm * std::sin((legRb.bearingTrueDeg - toPoint.bearingTrueDeg) * CMQuorvel1::kRadiansPerDegree)));
        if (!best || xte < *best)
            best = xte;
    }
    return best;
}

std::optional<int> NextIndex(int direction, int index, int lastIndex)
{
    if (direction == 1) {
        if (index >= lastIndex)
            return std::nullopt;
        return std::min(std::max(index, 0) + kStep, lastIndex);
    }
    if (direction == 2) {
        if (index < 1)
            return std::nullopt;
        return std::max(std::min(index, lastIndex) - kStep, 0);
    }
    return std::nullopt;
}

StepResult Step(RouteState& route, SelectedTimeState& selected, SettingsState& settings, ChartViewState& chartView)
{
    const ProgramState& state = settings.State;
    StepResult r;
    if (!chartView.AnimActive || (chartView.AnimDirection != 1 && chartView.AnimDirection != 2))
        return r;
    const int last = static_cast<int>(route.CogPoints.size()) - 1;
    if (last < 1) {
        r.Finished = true;
        chartView.AnimIndex = 0;
        return r;
    }
    const std::optional<int> next = NextIndex(chartView.AnimDirection, chartView.AnimIndex, last);
    if (!next) {
        r.Finished = true;
        chartView.AnimIndex = static_cast<int16_t>(chartView.AnimDirection == 1 ? last : 0);
        return r;
    }
    chartView.AnimIndex = static_cast<int16_t>(*next);
    route.SetCogIndex(chartView.AnimIndex);
    const CogPoint p = route.CogPoints[*next];
    selectPointTime(selected, settings, p);
    const QString time = CMQuorvel1::HoursToHHMM(p.Time);
    const QString day = QStringLiteral("%1 %2").arg(state.SelDay).arg(monthAbbrev(p));
    if (route.Route.size() == 1) {
        chartView.AnimationText = QStringLiteral("ETA : ") + time + QStringLiteral("  ") + day;
        r.PanelText = QStringLiteral("ETA : ") + time;
    } else {
        const std::optional<float> xte = CrossTrackError(route, {p.Lat, p.Lon});
        const QString x = xte ? QStringLiteral("%1 nm").arg(static_cast<double>(*xte), 0, 'f', 2) : QString();
        chartView.AnimationText = QStringLiteral("ETA : ") + time + QStringLiteral("  ") + day +
                              QStringLiteral(": Cross Track Error = ") + x;
        r.PanelText = QStringLiteral("ETA : ") + time + QStringLiteral(" : Cross Track Error = ") + x;
    }
    r.Moved = true;
    return r;
}

void SaveSelectionOnce(SelectedTimeState& time, ProgramState& state)
{
    if (time.SelectionSaved)
        return;
    time.SelectionSaved = true;
    time.SavedUserTime = state.UserTime;
    time.SavedSelDayOfYear = state.SelDayOfYear;
    time.SavedSelTime = state.SelTime;
    time.SavedSelYear = state.SelYear;
    time.SavedSelDay = state.SelDay;
}

bool RestoreSavedSelection(SelectedTimeState& time, SettingsState& settings)
{
    ProgramState& state = settings.State;
    if (!time.SelectionSaved)
        return false;
    state.SelYear = time.SavedSelYear;
    state.UserTime = time.SavedUserTime;
    state.SelDayOfYear = time.SavedSelDayOfYear;
    state.SelTime = time.SavedSelTime;
    state.SelDay = time.SavedSelDay;
    time.SelectionSaved = false;
    setDateAndJulianDays(state);
    Streams::ComputeSelectedStreams(settings);
    time.Announce();
    return true;
}

void Exit(RouteState& route, SelectedTimeState& time, SettingsState& settings, ChartViewState& chartView)
{
    chartView.AnimDirection = 0;
    chartView.AnimIndex = 0;
    chartView.AnimActive = false;
    route.SetCogIndex(0);
    chartView.AnimationText.clear();
    RestoreSavedSelection(time, settings);
}

bool ShowNearestPoint(RouteState& route, SelectedTimeState& selected, SettingsState& settings,
                      ChartViewState& chartView, const CMQuorvel1::Position& where, QString& panelText)
{
    const ProgramState& state = settings.State;
    if (route.CogPoints.size() < 2)
        return false;
    int best = 0;
    float bestRange = 0;
    for (qsizetype i = 0; i < route.CogPoints.size(); ++i) {
        const float r = CMQuorvel1::RangeBearing({route.CogPoints[i].Lat, route.CogPoints[i].Lon}, where).rangeNm;
        if (i == 0 || r < bestRange) {
            best = static_cast<int>(i);
            bestRange = r;
        }
    }
    route.SetCogIndex(static_cast<int16_t>(best));
    chartView.AnimIndex = static_cast<int16_t>(best);
    const CogPoint p = route.CogPoints[best];
    selectPointTime(selected, settings, p);
    const QString time = CMQuorvel1::HoursToHHMM(p.Time);
    chartView.AnimationText =
        QStringLiteral("ETA : ") + time + QStringLiteral("  %1 %2").arg(state.SelDay).arg(monthAbbrev(p));
    const std::optional<float> xte = CrossTrackError(route, {p.Lat, p.Lon});
    if (xte && *xte > 0) {
        const QString x = QStringLiteral("%1 nm").arg(static_cast<double>(*xte), 0, 'f', 2);
        chartView.AnimationText += QStringLiteral(" Cross Track Error : ") + x;
        panelText = QStringLiteral("ETA : ") + time + QStringLiteral(" Off Line : ") + x;
    }
    return true;
}

}  // namespace PassageAnimation
