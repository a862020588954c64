// Boat speeds from the polars: "Calculate Boat Speed From Polar Plot" over a
// 100-leg route, each leg's wind looked up in the sample area's imported
// forecast for the time the boat gets there (budget 20 ms: the polar table
// is read once per set-up choice, never per cell); and the wind dialog
// opened with the sample Polars.mdb and that route (budget 100 ms).
#include "charts/sea_area_state.h"
#include "core/route_state.h"
#include "core/settings_state.h"
#include "streams/selected_time.h"
#include "support/gui_app.h"

#include "core/config.h"
#include "core/route_records.h"
#include "platform/folders.h"
#include "platform/program_folder.h"
#include "polars/polar_database.h"
#include "weather/leg_winds.h"
#include "weather/ui/frm_wind.h"
#include "weather/wind_file.h"
#include "weather/wind_lookup.h"

#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

constexpr double kCalcBudgetMs = 20.0;
constexpr double kOpenBudgetMs = 100.0;

struct Sample {
    bool ok = false;
    Moment start;
    QVector<RouteLeg> route;
    std::shared_ptr<WindState> wind = std::make_shared<WindState>();  // the forecast, for the benchmark's run
};

// The sample forecast imported once; a route of 100 legs zigzagging over
// its grid, starting on the forecast's second day at noon.
const Sample& sample()
{
    static Sample s = [] {
        Sample out;
        static QTemporaryDir tmp;
        const QString wind = tmp.filePath(QStringLiteral("~wind.dat"));
        const auto imported = Weather::ImportGribFile(
            QStringLiteral(QUORVEL_SOURCE_DIR "/data/Grib/Sample Outline.grb"), wind);
        if (!imported.written)
            return out;
        out.wind->Reload(wind);
        const Weather::WindData& data = out.wind->data();
        if (data.empty() || data.steps().front().count == 0)
            return out;
        float minLat = 90, maxLat = -90, minLon = 360, maxLon = -360;
        data.forEachRecord(data.steps().front(), [&](const Weather::WindRecord& r) {
            minLat = std::min(minLat, r.Lat);
            maxLat = std::max(maxLat, r.Lat);
            minLon = std::min(minLon, r.Lon);
            maxLon = std::max(maxLon, r.Lon);
        });
        if (minLon > 180) {
            minLon -= 360;
            maxLon -= 360;
        }
        const QDate first = QDate(2000, 1, 1).addDays(static_cast<int>(data.steps().front().time) + 1);
        out.start = Moment::FromDate(first, 12.0f);
        for (int i = 0; i <= 100; ++i) {
            RouteLeg p;
            const float t = (i % 20) / 19.0f;
            p.Start = {minLat + (maxLat - minLat) * (0.25f + 0.5f * ((i / 20) % 2 ? 1 - t : t)),
                       minLon + (maxLon - minLon) * (0.2f + 0.6f * i / 100.0f)};
            p.StartName = QStringLiteral("P%1").arg(i + 1);
            p.Speed = 5;
            out.route << p;
        }
        Platform::SetProgramFolder(QStringLiteral(QUORVEL_SOURCE_DIR "/data"));
        // The user's copy of Polars.mdb is made in a folder of the run's own.
        static QTemporaryDir home;
        Platform::SetUserFoldersRoot(home.path());
        out.ok = Polars::PolarDatabase().Open(Polars::DatabasePath()).ok;
        return out;
    }();
    return s;
}

void BM_CalculateBoatSpeeds100Legs(benchmark::State& state)
{
    const Sample& s = sample();
    if (!s.ok) {
        state.SkipWithError("the sample forecast or Polars.mdb is missing");
        return;
    }
    SettingsState settings;
    settings.Config.ClosestSailingAngle = 40;
    Polars::PolarDatabase polars;
    if (!polars.Open(Polars::DatabasePath()).ok) {
        state.SkipWithError("Polars.mdb could not be opened");
        return;
    }
    double worstMs = 0;
    int covered = 0;
    for (auto _ : state) {
        QVector<RouteLeg> route = s.route;
        LegWindList legWinds{};
        QElapsedTimer clock;
        clock.start();
        // The set-up choice reads its table once; every leg then reads memory.
        polars.OpenSetUp(QStringLiteral("Racer36"));
        const LegWindPlan::CalcOutcome o = LegWindPlan::CalculateLegSpeeds(
            route, legWinds, polars.Table(), settings.Config.ClosestSailingAngle, {false, 0, 0, 10, 225},
            s.start, LegWindPlan::LoadedWindLookup(*s.wind, 0.0));
        worstMs = std::max(worstMs, clock.nsecsElapsed() / 1e6);
        covered = 100 - static_cast<int>(o.messages.count(LegWindPlan::kCoverageMessage));
        benchmark::DoNotOptimize(route);
    }
    state.counters["legs"] = 100;
    state.counters["legs_in_forecast"] = covered;
    state.counters["worst_ms"] = worstMs;
    state.counters["over_budget"] = worstMs > kCalcBudgetMs ? 1 : 0;
}
BENCHMARK(BM_CalculateBoatSpeeds100Legs)->Unit(benchmark::kMillisecond);

void BM_OpenWindDialog(benchmark::State& state)
{
    TestSupport::GuiApp();
    const Sample& s = sample();
    if (!s.ok) {
        state.SkipWithError("the sample forecast or Polars.mdb is missing");
        return;
    }
    RouteState route;
    route.Route = s.route;
    const SeaAreaState area;
    SettingsState settings;
    SelectedTimeState time;
    settings.Config.UserEnteredWind = true;
    settings.WindSettings.PolarSetUp = 2;
    double worstMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // Destroyed without its exit: nothing is saved.
        auto dialog = std::make_unique<frmWind>(route, settings, time, area, *s.wind, nullptr, frmWind::Caller::ChartMenu);
        dialog->show();
        worstMs = std::max(worstMs, clock.nsecsElapsed() / 1e6);
        dialog->hide();
    }
    state.counters["worst_ms"] = worstMs;
    state.counters["over_budget"] = worstMs > kOpenBudgetMs ? 1 : 0;
}
BENCHMARK(BM_OpenWindDialog)->Unit(benchmark::kMillisecond);

}  // namespace
