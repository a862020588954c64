#pragma once
// The owners of the program's changing records, made once in main() and
// handed by reference to the chart window, which hands each command and
// window the parts it uses. Tests make their own.
#include "ais/instruments_state.h"
#include "charts/overlay_pipeline.h"
#include "charts/sea_area_state.h"
#include "core/chart_view_state.h"
#include "core/settings_state.h"
#include "core/route_state.h"
#include "exchange/waypoints_state.h"
#include "streams/program_streams.h"
#include "streams/selected_time.h"
#include "streams/tidal_model.h"
#include "tides/ref_ports.h"
#include "weather/wind_state.h"

#include <QElapsedTimer>

struct ProgramStateOwners {
    // First: the other owners may read it from their construction on.
    SettingsState settings;
    RouteState route;
    SelectedTimeState time;
    // Before the instruments, whose clock reads its area clock.
    SeaAreaState area;
    // The loaded area's diamonds, their tides and streams and the harmonic
    // model; before the instruments, whose dead reckoning reads its streams.
    TidalModelState model;
    // The program's monotonic clock, running from the start.
    QElapsedTimer running = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // The targets' time of day is on the loaded area's clock.
    InstrumentsState instruments{settings.Config, time, model, [this] {
        return AIS::ProgramClock(running, area.LoadedAreaClock, settings.Config.SummerTime);
    }};
    WaypointsState waypoints;
    // The cursor, the mark, the dividers, the highlight, the zoom, the
    // mouse modes and the animation of the chart on screen.
    ChartViewState chartView;
    // The forecast mapped from the wind data file.
    WindState wind;
    // Today's tides at the configuration's today's port for the clock's
    // date, kept by the chart window's clock routine.
    CMQuorvel1::TodaysTidesKeeper todaysTides;
    // The chart's overlays: the layers the chart window installs over the
    // owners above, with their caches and the last paint's view and labels.
    // Last, so that its drawers go before what they read.
    ChartOverlays::ChartMap chartMap;

    // The harmonic model's streams follow every move of the selected time,
    // and the diamonds' streams every change of the time, the area or the
    // settings they are computed for: the stream layers only read them.
    ProgramStateOwners()
    {
        QObject::connect(&time, &SelectedTimeState::changed, &model, [this] {
            Streams::FollowSelectedTime(model, time.Selected());
            Streams::KeepStreamsCurrent(model, settings.Config, time.Selected());
        });
        QObject::connect(&area, &SeaAreaState::changed, &model,
                         [this] { Streams::KeepStreamsCurrent(model, settings.Config, time.Selected()); });
        QObject::connect(&settings, &SettingsState::changed, &model,
                         [this] { Streams::KeepStreamsCurrent(model, settings.Config, time.Selected()); });
    }
    ProgramStateOwners(const ProgramStateOwners&) = delete;
    ProgramStateOwners& operator=(const ProgramStateOwners&) = delete;
};
