#include "routes/passage_animation.h"

#include "core/dates.h"
#include "core/navigation.h"
#include "core/position_text.h"
#include "core/route_records.h"
#include "streams/program_streams.h"
#include "streams/selected_time.h"

#include <algorithm>
#include <cmath>

namespace PassageAnimation {

namespace {

void setDateAndJulianDays(SelectedTimeState& time)
{
    if (const auto date = CMQuorvel1::DayOfYearToDate(time.SelDayOfYear, time.SelYear)) {
        time.SelDay = static_cast<int16_t>(date->dayOfMonth);
        time.SelMonth = static_cast<int16_t>(date->month);
    }
    const int hours = static_cast<int>(std::floor(time.SelTime));
    const int minutes = static_cast<int>(std::lround((time.SelTime - hours) * 60.0));
    time.SelJulianDay = DecodeGrib::JulianDay(time.SelDay, time.SelMonth, time.SelYear, hours, minutes, 0);
    time.SelDateSerial = DecodeGrib::JulianDay(time.SelDay, time.SelMonth, time.SelYear, 0, 0, 0);
}

QString monthAbbrev(const CogPoint& p)
{
    const auto date = CMQuorvel1::DayOfYearToDate(p.Day, p.Year);
    return date ? date->monthAbbrev : QString();
}

// The selected time becomes that of point p; the streams follow.
void selectPointTime(SelectedTimeState& time, TidalModelState& model, const ConfigRecord& config, const CogPoint& p)
{
    SaveSelectionOnce(time);
    time.UserTime = true;
    time.SetSelected(Moment::FromDayOfYear(p.Year, p.Day, p.Time));
    setDateAndJulianDays(time);
    Streams::ComputeSelectedStreams(model, config, time.Selected());
    time.Announce();
}

}  // namespace

std::optional<float> CrossTrackError(RouteState& route, const CMQuorvel1::Position& where)
{
    std::optional<float> best;
    for (qsizetype j = 0; j + 1 < route.Route.size(); ++j) {
        const RouteLeg& leg = route.Route[j];
        const auto legRb =
            CMQuorvel1::RangeBearing(leg.Start, route.Route[j + 1].Start);
        const auto toPoint = CMQuorvel1::RangeBearing(leg.Start, where);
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

StepResult Step(RouteState& route, SelectedTimeState& selected, TidalModelState& model, const ConfigRecord& config,
                ChartViewState& chartView)
{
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
    selectPointTime(selected, model, config, p);
    const QString time = CMQuorvel1::HoursToHHMM(p.Time);
    const QString day = QStringLiteral("%1 %2").arg(selected.SelDay).arg(monthAbbrev(p));
    if (route.Route.size() == 1) {
        chartView.AnimationText = QStringLiteral("ETA : ") + time + QStringLiteral("  ") + day;
        r.PanelText = QStringLiteral("ETA : ") + time;
    } else {
        const std::optional<float> xte = CrossTrackError(route, p.Pos);
        const QString x = xte ? QStringLiteral("%1 nm").arg(static_cast<double>(*xte), 0, 'f', 2) : QString();
        chartView.AnimationText = QStringLiteral("ETA : ") + time + QStringLiteral("  ") + day +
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
    time.SavedUserTime = time.UserTime;
    time.SavedSelDayOfYear = time.SelDayOfYear;
    time.SavedSelTime = time.SelTime;
    time.SavedSelYear = time.SelYear;
    time.SavedSelDay = time.SelDay;
}

bool RestoreSavedSelection(SelectedTimeState& time, TidalModelState& model, const ConfigRecord& config)
{
    if (!time.SelectionSaved)
        return false;
    time.SelYear = time.SavedSelYear;
    time.UserTime = time.SavedUserTime;
    time.SelDayOfYear = time.SavedSelDayOfYear;
    time.SelTime = time.SavedSelTime;
    time.SelDay = time.SavedSelDay;
    time.SelectionSaved = false;
    setDateAndJulianDays(time);
    Streams::ComputeSelectedStreams(model, config, time.Selected());
    time.Announce();
    return true;
}

void Exit(RouteState& route, SelectedTimeState& time, TidalModelState& model, const ConfigRecord& config,
          ChartViewState& chartView)
{
    chartView.AnimDirection = 0;
    chartView.AnimIndex = 0;
    chartView.AnimActive = false;
    route.SetCogIndex(0);
    chartView.AnimationText.clear();
    RestoreSavedSelection(time, model, config);
}

bool ShowNearestPoint(RouteState& route, SelectedTimeState& selected, TidalModelState& model,
                      const ConfigRecord& config, ChartViewState& chartView, const CMQuorvel1::Position& where,
                      QString& panelText)
{
    if (route.CogPoints.size() < 2)
        return false;
    int best = 0;
    float bestRange = 0;
    for (qsizetype i = 0; i < route.CogPoints.size(); ++i) {
        const float r = CMQuorvel1::RangeBearing(route.CogPoints[i].Pos, where).rangeNm;
        if (i == 0 || r < bestRange) {
            best = static_cast<int>(i);
            bestRange = r;
        }
    }
    route.SetCogIndex(static_cast<int16_t>(best));
    chartView.AnimIndex = static_cast<int16_t>(best);
    const CogPoint p = route.CogPoints[best];
    selectPointTime(selected, model, config, p);
    const QString time = CMQuorvel1::HoursToHHMM(p.Time);
    chartView.AnimationText =
        QStringLiteral("ETA : ") + time + QStringLiteral("  %1 %2").arg(selected.SelDay).arg(monthAbbrev(p));
    const std::optional<float> xte = CrossTrackError(route, p.Pos);
    if (xte && *xte > 0) {
        const QString x = QStringLiteral("%1 nm").arg(static_cast<double>(*xte), 0, 'f', 2);
        chartView.AnimationText += QStringLiteral(" Cross Track Error : ") + x;
        panelText = QStringLiteral("ETA : ") + time + QStringLiteral(" Off Line : ") + x;
    }
    return true;
}

}  // namespace PassageAnimation
