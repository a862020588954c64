// The route overlays of one repaint over a 1920 x 1080 view: a 10-point
// route with a calculated passage (course over ground at every step, the
// construction line of every leg, the animation's point), the vessel and
// the dividers, at natural size and zoomed out to the whole chart.
#include "bench_fixture.h"
#include "ais/instrument_layers.h"
#include "ais/instruments_state.h"
#include "core/chart_view_state.h"
#include "core/route_state.h"
#include "support/painting_app.h"
#include "charts/chart_calibration.h"
#include "charts/overlay_pipeline.h"
#include "charts/route_layers.h"
#include "charts/vessel_layers.h"
#include "core/config.h"
#include "core/route_records.h"
#include "core/settings_state.h"
#include "core/startup.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace GeoTiffChartDeclares;

// One instance is shared across both benchmarks and holds every piece of state the installed
// layers read. The layers are installed last, after that state is filled in.
struct Fixture {
    Fixture()
    {
        TestSupport::EnsurePaintingApp();
        // Latitude runs from 51 at row 200 to 49.5 at row 5800, and longitude from -3 at column
        // 200 to -0.5 at column 7800. These spans lie inside the 8000 x 6000 image that viewAt
        // declares.
        ChartCalibration c;
        c.UpperLat = 51.0f;
        c.UpperPixels = 200.0f;
        c.LowerLat = 49.5f;
        c.LowerPixels = 5800.0f;
        c.LeftLon = -3.0f;
        c.LeftPixels = 200.0f;
        c.rightLon = -0.5f;
        c.RightPixels = 7800.0f;
        // The derived fields are filled in before the calibration is copied into chart.
        DeriveCalibration(c);
        chart = c;

        settings.Config.TextSize = 12;
        settings.Config.WaypointTextSize = 12;
        settings.Config.CogColour = 0x00A000;
        settings.Config.TrackLineWidth = 2;
        settings.Config.BoatColour = 0x0000FF;
        settings.Config.BoatLineWidth = 2;
        settings.Config.BoatVectorLength = 2;
        settings.Config.MouseAttached = true;
        settings.ScreenHeight = 1040;
        chartView.OverlaysOn = true;
        chartView.ShowCog = true;
        chartView.ShowVectors = true;
        route.SetShownCalculation(ShownCalculation::Route);
        // The vessel is shown at a fix inside the route's area, heading 075.
        instruments.Running.OwnVesselShown = true;
        instruments.Running.GpsFix = {50.3f, -1.8f};
        instruments.Running.GpsCog = 75;
        chartView.DividersMode = true;
        chartView.DividersZero.lat = 50.25f;
        chartView.DividersZero.lon = -1.75f;
        chartView.DividersEnd.lat = 50.32f;
        chartView.DividersEnd.lon = -1.6f;

        // Ten points zigzagging east; each leg calculated in 200 steps.
        route.Route.clear();
        route.CogPoints.clear();
        // Latitude alternates between 50.2 and 50.25, and longitude steps 0.06 from -2.0 to -1.46.
        for (int i = 0; i < 10; ++i) {
            RouteLeg p;
            p.Start = {50.2f + 0.05f * (i % 2), -2.0f + 0.06f * i};
            route.Route.push_back(p);
        }
        // The last point starts no leg, so 9 legs are calculated.
        for (int i = 0; i + 1 < route.Route.size(); ++i) {
            RouteLeg& leg = route.Route[i];
            leg.LastGood = route.Route[i + 1].Start;
            const LatLonPoint a = leg.Start.ToLatLonPoint(), b = leg.LastGood.ToLatLonPoint();
            leg.TrackCount = 200;
            for (int j = 0; j <= 200; ++j) {
                const float f = j / 200.0f;
                // A sine bump pushes each track up to 0.01° north at mid-leg and is zero at both
                // ends, so consecutive tracks meet at the route points.
                const float drift = 0.01f * std::sin(f * 3.14159f);
                leg.ConstructionTrack[j] = {a.Lat + f * (b.Lat - a.Lat) + drift, a.Lon + f * (b.Lon - a.Lon)};
                // This makes 9 × 201 = 1809 COG points; each inner route point appears twice, as
                // the end of one leg and the start of the next.
                route.CogPoints.push_back(CogPoint{leg.ConstructionTrack[j]});
            }
        }
        // 1809 / 2 = 904, which puts the animation's point mid-route.
        route.SetCogIndex(static_cast<int>(route.CogPoints.size() / 2));
        chartView.AnimationText = QStringLiteral("ETA : 14:05 12/06/2026");
        RouteLayers::InstallRouteLayers(map, route, settings.Config, chartView);
        VesselLayers::InstallVesselLayers(map, settings.Config, chartView);
        InstrumentLayers::Install(map, instruments, settings);
    }
    ChartOverlays::ChartMap map;  // the overlays drawn
    // What the layers read.
    SettingsState settings;
    // Members are built in declaration order, so settings exists before instruments' initializer
    // reads settings.Config.
    ChartViewState chartView;
    // The route drawn.
    RouteState route;
    // The own vessel's fix (its predictions none: no fix is predicted here).
    InstrumentsState instruments{settings.Config, [] { return AIS::ClockReading{}; },
                                 [](const CMQuorvel1::Position&) { return std::optional<AIS::Drift>(); }};
    // The 8000 x 6000 chart the route is drawn on.
    ChartCalibration chart;
};

// The visible area is the view size divided by zoom. At 0.24 it is 8000 × 4500 from the origin,
// the full width and 4500 of the 6000 rows; at 1.0 from (3000, 2700) it spans columns 3000–4920
// and rows 2700–3780.
ChartOverlays::ViewGeometry viewAt(const ChartCalibration& chart, double zoom, QPointF origin)
{
    ChartOverlays::ViewGeometry v;
    v.chart = chart;
    v.pixelsPerLonDegree = PixelsPerLonDegreeOf(chart);
    v.W = 1920;
    v.H = 1080;
    v.imageWidth = 8000;
    v.imageHeight = 6000;
    v.zoom = zoom;
    v.origin = origin;
    v.visibleArea = QRect(origin.toPoint(), QSize(static_cast<int>(v.W / zoom), static_cast<int>(v.H / zoom)));
    return v;
}

void repaint(benchmark::State& state, double zoom, QPointF origin)
{
    Fixture& fixture = BenchSupport::SharedFixture<Fixture>();
    // One image is reused; filling it every iteration makes each paint start on blank.
    QImage out(1920, 1080, QImage::Format_RGB32);
    const ChartOverlays::ViewGeometry view = viewAt(fixture.chart, zoom, origin);
    for (auto _ : state) {
        out.fill(Qt::white);
        // The painter ends with the loop body, so it is gone before the next fill.
        QPainter p(&out);
        benchmark::DoNotOptimize(fixture.map.Paint(p, view, fixture.settings, fixture.chartView));
    }
}

void BM_RouteLayersNaturalSize(benchmark::State& state) { repaint(state, 1.0, QPointF(3000, 2700)); }
// Zoom 0.24 fits the 8000-column chart into the 1920-wide view.
void BM_RouteLayersWholeChart(benchmark::State& state) { repaint(state, 0.24, QPointF(0, 0)); }

}  // namespace

BENCHMARK(BM_RouteLayersNaturalSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RouteLayersWholeChart)->Unit(benchmark::kMillisecond);
