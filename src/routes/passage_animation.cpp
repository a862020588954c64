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

void setDateAndJulianDays()
{
    if (const auto date = CMQuorvel1::DayOfYearToDate(State.SelDayOfYear, State.SelYear)) {
        State.SelDay = static_cast<int16_t>(date->dayOfMonth);
        State.SelMonth = static_cast<int16_t>(date->month);
    }
    const int hours = static_cast<int>(std::floor(State.SelTime));
    const int minutes = static_cast<int>(std::lround((State.SelTime - hours) * 60.0));
    State.SelJulianDay = DecodeGrib::JulianDay(State.SelDay, State.SelMonth, State.SelYear, hours, minutes, 0);
    State.SelDateSerial = DecodeGrib::JulianDay(State.SelDay, State.SelMonth, State.SelYear, 0, 0, 0);
}

QString monthAbbrev(const CogPoint& p)
{
    const auto date = CMQuorvel1::DayOfYearToDate(p.Day, p.Year);
    return date ? date->monthAbbrev : QString();
}

// The selected time becomes that of point p; the streams follow.
void selectPointTime(SelectedTimeState& time, const CogPoint& p)
{
    SaveSelectionOnce(time);
    State.UserTime = true;
    State.SelTime = p.Time;
    State.SelYear = p.Year;
    State.SelDayOfYear = p.Day;
    setDateAndJulianDays();
    Streams::ComputeSelectedStreams(TransitionalSettings());
    time.Announce();
}

}  // namespace

std::optional<float> CrossTrackError(RouteState& route, float lat, float lon)
{
    std::optional<float> best;
    for (qsizetype j = 0; j + 1 < route.Route.size(); ++j) {
        const RouteLeg& leg = route.Route[j];
        const auto legRb = CMQuorvel1::RangeBearing(leg.Lat, leg.Lon, route.Route[j + 1].Lat, route.Route[j + 1].Lon);
        const auto toPoint = CMQuorvel1::RangeBearing(leg.Lat, leg.Lon, lat, lon);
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

StepResult Step(RouteState& route, SelectedTimeState& selected)
{
    StepResult r;
    if (!State.AnimActive || (State.AnimDirection != 1 && State.AnimDirection != 2))
        return r;
    const int last = static_cast<int>(route.CogPoints.size()) - 1;
    if (last < 1) {
        r.Finished = true;
        State.AnimIndex = 0;
        return r;
    }
    const std::optional<int> next = NextIndex(State.AnimDirection, State.AnimIndex, last);
    if (!next) {
        r.Finished = true;
        State.AnimIndex = static_cast<int16_t>(State.AnimDirection == 1 ? last : 0);
        return r;
    }
    State.AnimIndex = static_cast<int16_t>(*next);
    State.CogIndex = State.AnimIndex;
    const CogPoint p = route.CogPoints[*next];
    selectPointTime(selected, p);
    const QString time = CMQuorvel1::HoursToHHMM(p.Time);
    const QString day = QStringLiteral("%1 %2").arg(State.SelDay).arg(monthAbbrev(p));
    if (route.Route.size() == 1) {
        State.AnimationText = QStringLiteral("ETA : ") + time + QStringLiteral("  ") + day;
        r.PanelText = QStringLiteral("ETA : ") + time;
    } else {
        const std::optional<float> xte = CrossTrackError(route, p.Lat, p.Lon);
        const QString x = xte ? QStringLiteral("%1 nm").arg(static_cast<double>(*xte), 0, 'f', 2) : QString();
        State.AnimationText = QStringLiteral("ETA : ") + time + QStringLiteral("  ") + day +
                              QStringLiteral(": Cross Track Error = ") + x;
        r.PanelText = QStringLiteral("ETA : ") + time + QStringLiteral(" : Cross Track Error = ") + x;
    }
    r.Moved = true;
    return r;
}

void SaveSelectionOnce(SelectedTimeState& time)
{
    if (time.SelectionSaved)
        return;
    time.SelectionSaved = true;
    time.SavedUserTime = State.UserTime;
    time.SavedSelDayOfYear = State.SelDayOfYear;
    time.SavedSelTime = State.SelTime;
    time.SavedSelYear = State.SelYear;
    time.SavedSelDay = State.SelDay;
}

bool RestoreSavedSelection(SelectedTimeState& time)
{
    if (!time.SelectionSaved)
        return false;
    State.SelYear = time.SavedSelYear;
    State.UserTime = time.SavedUserTime;
    State.SelDayOfYear = time.SavedSelDayOfYear;
    State.SelTime = time.SavedSelTime;
    State.SelDay = time.SavedSelDay;
    time.SelectionSaved = false;
    setDateAndJulianDays();
    Streams::ComputeSelectedStreams(TransitionalSettings());
    time.Announce();
    return true;
}

void Exit(SelectedTimeState& time)
{
    State.AnimDirection = 0;
    State.AnimIndex = 0;
    State.AnimActive = false;
    State.CogIndex = 0;
    State.AnimationText.clear();
    RestoreSavedSelection(time);
}

bool ShowNearestPoint(RouteState& route, SelectedTimeState& selected, float lat, float lon, QString& panelText)
{
    if (route.CogPoints.size() < 2)
        return false;
    int best = 0;
    float bestRange = 0;
    for (qsizetype i = 0; i < route.CogPoints.size(); ++i) {
        const float r = CMQuorvel1::RangeBearing(route.CogPoints[i].Lat, route.CogPoints[i].Lon, lat, lon).rangeNm;
        if (i == 0 || r < bestRange) {
            best = static_cast<int>(i);
            bestRange = r;
        }
    }
    State.CogIndex = static_cast<int16_t>(best);
    State.AnimIndex = static_cast<int16_t>(best);
    const CogPoint p = route.CogPoints[best];
    selectPointTime(selected, p);
    const QString time = CMQuorvel1::HoursToHHMM(p.Time);
    State.AnimationText = QStringLiteral("ETA : ") + time + QStringLiteral("  %1 %2").arg(State.SelDay).arg(monthAbbrev(p));
    const std::optional<float> xte = CrossTrackError(route, p.Lat, p.Lon);
    if (xte && *xte > 0) {
        const QString x = QStringLiteral("%1 nm").arg(static_cast<double>(*xte), 0, 'f', 2);
        State.AnimationText += QStringLiteral(" Cross Track Error : ") + x;
        panelText = QStringLiteral("ETA : ") + time + QStringLiteral(" Off Line : ") + x;
    }
    return true;
}

}  // namespace PassageAnimation
