// A full repaint of the chart view: the visible part of the chart into a
// 1920 x 1080 view, then every overlay layer that draws, stream arrows and
// their labels included, scrolling a little on every frame:
// - an 8000 x 6000 palette chart with 1,000 made-up diamonds in view, at
//   100 % and 25 % zoom;
// - the sample area's overview chart N11-0 with its 99 diamonds and the
//   harmonic stream model, the whole chart in view and at natural size.
// Then the opening of an 8000 x 6000 palette chart, with the memory it
// takes.
#include "bench_fixture.h"
#include "frame_times.h"
#include "support/painting_app.h"
#include "ais/instrument_layers.h"
#include "ais/instruments_state.h"
#include "charts/chart_calibration.h"
#include "charts/sea_area_state.h"
#include "charts/chart_view.h"
#include "charts/overlay_pipeline.h"
#include "core/chart_view_state.h"
#include "core/config.h"
#include "core/records.h"
#include "core/settings_state.h"
#include "platform/folders.h"
#include "charts/chart_database.h"
#include "platform/program_folder.h"
#include "streams/program_streams.h"
#include "streams/selected_time.h"
#include "streams/stream_layers.h"
#include "streams/tidal_model.h"
#include "../tests/streams/stream_fixtures.h"

#include <malloc.h>
#include <algorithm>
#include <random>
#include <vector>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace GeoTiffChartDeclares;

// A chart as raster charts come: 8-bit palette, large areas of a few
// colours, with lines and soundings in others.
QImage PaletteChart(int w, int h)
{
    QImage img(w, h, QImage::Format_Indexed8);
    QVector<QRgb> colours;
    for (int i = 0; i < 64; ++i)
        colours << qRgb((i * 37) & 0xFF, (i * 91) & 0xFF, 128 + (i * 13) % 128);
    img.setColorTable(colours);
    for (int y = 0; y < h; ++y) {
        uchar* line = img.scanLine(y);
        for (int x = 0; x < w; ++x)
            line[x] = ((x / 40 + y / 40) % 4) + ((x % 97 == 0 || (x * 7 + y * 3) % 301 == 0) ? 8 + (x ^ y) % 50 : 0);
    }
    return img;
}

// Heap in use, bytes (images are allocated by malloc, large ones mapped).
double HeapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
}

struct Fixture {
    Fixture()
    {
        TestSupport::EnsurePaintingApp();
        Platform::SetUserFoldersRoot(dir.path());
        ChartOverlays::InstallChartLayers(map, chartView);
        InstrumentLayers::Install(map, instruments, settings);
        Platform::SetProgramFolder(QStringLiteral(QUORVEL_SOURCE_DIR "/data"));
        // A palette chart with a pattern, so that the scaler has work to do.
        view.setImage(PaletteChart(8000, 6000));
        view.setViewSize(QSize(1920, 1080));
        ChartOverlays::InstallChartBoundaryLayer(map, seaArea, settings.Config);

        ChartCalibration c;
        c.chartNumber = QStringLiteral("B1");
        c.UpperLat = 51.0f;
        c.UpperPixels = 200.0f;
        c.LowerLat = 49.5f;
        c.LowerPixels = 5800.0f;
        c.LeftLon = -3.0f;
        c.LeftPixels = 200.0f;
        c.rightLon = -0.5f;
        c.RightPixels = 7800.0f;
        DeriveCalibration(c);
        synthetic = c;
        seaArea.CurrentChart = c;
        seaArea.PixelsPerLonDegree = PixelsPerLonDegreeOf(c);
        // The area's other charts, outlined by the boundaries layer.
        seaArea.ChartTable.clear();
        for (int i = 0; i < 40; ++i) {
            ChartCalibration n = c;
            n.chartNumber = QStringLiteral("N%1").arg(i);
            n.chartName = QStringLiteral("Neighbour %1").arg(i);
            n.UpperLat = 50.9f - 0.03f * i;
            n.LowerLat = n.UpperLat - 0.3f;
            n.LeftLon = -2.9f + 0.05f * i;
            n.rightLon = n.LeftLon + 0.4f;
            DeriveCalibration(n);
            seaArea.ChartTable.append(n);
        }
        neighbours = seaArea.ChartTable;
        // Diamonds over the part of the chart the frames show (image x 1500
        // to 3600, y 1200 to 2300), on the sample area's first reference port.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> u(0.0f, 1.0f);
        for (int i = 0; i < 1000; ++i) {
            const float lat = PixelToLat(c, static_cast<int32_t>(1200 + u(rng) * 1100));
            const float lon = PixelToLon(c, static_cast<int32_t>(1500 + u(rng) * 2100));
            Streams::Diamond d = StreamFixtures::TidalDiamond(lat, lon, u(rng) * 360.0f, 0.3f + 2.5f * u(rng),
                                                              0.2f + 1.0f * u(rng), 9000, static_cast<float>(i + 1));
            d.RefPort = 1;
            madeUp.append(d);
        }
        // A recorded track of 2000 points with a few comments.
        QVector<QByteArray> recs;
        for (int i = 0; i < 2000; ++i) {
            Records::RecordWriter w(64);
            w.f32(0, 50.0f + 0.0004f * i);
            w.f32(4, -2.0f + 0.0006f * i);
            w.text(29, 35, i % 200 == 0 ? QStringLiteral("waypoint %1").arg(i) : QString());
            recs.append(w.bytes());
        }
        trackPath = dir.filePath(QStringLiteral("bench.trk"));
        Records::WriteRecordFile(trackPath, recs);

        useSynthetic();
    }

    // The synthetic chart, its neighbours, a track and 1,000 made-up
    // diamonds in the part of the chart the frames show.
    void useSynthetic()
    {
        showChart(synthetic, neighbours);
        settings.Config.TrackColour = RgbColour(0, 0, 200);
        instruments.Running = {};
        chartView = ChartViewState{};
        chartView.OverlaysOn = true;
        chartView.HighlightOn = true;
        chartView.Highlight.lat = 50.3f;
        chartView.Highlight.lon = -1.8f;
        instruments.Running.AisMarkOn = true;
        instruments.Running.AisMark = {50.2f, -1.6f};
        instruments.Running.OwnVesselShown = true;
        instruments.Running.TrackName = trackPath;
        streamsOn();
        Streams::LoadAreaDiamonds(model, madeUp, settings.Config);
        model.HarmonicModelLoaded = false;
        Streams::KeepStreamsCurrent(model, settings.Config, time.Selected());  // as the owners do on a change
    }

    // The synthetic chart with `count` made-up diamonds in the part the
    // frames show and no other layer on: the diamonds' arrows and labels
    // alone.
    void useStreamsOnly(int count)
    {
        showChart(synthetic, {});
        // The look of a new configuration: labels 16 pixels high, the
        // arrows' sizes, colours and switches.
        settings.Config = DefaultConfig(ConfigRecord{}, Platform::ProgramFolder(), dir.path());
        settings.Config.ShowChartBoundaries = false;
        settings.Config.ShowChartName = false;
        instruments.Running = {};
        chartView = ChartViewState{};
        chartView.OverlaysOn = true;
        streamsOn();
        if (crowd.size() < count) {
            std::mt19937 rng(11);
            std::uniform_real_distribution<float> u(0.0f, 1.0f);
            crowd.clear();
            for (int i = 0; i < 4000; ++i) {
                // Inside every frame's view (image x 1500 + 189 to 3420, y
                // 1200 + 62 to 2280).
                const float lat = PixelToLat(synthetic, static_cast<int32_t>(1280 + u(rng) * 990));
                const float lon = PixelToLon(synthetic, static_cast<int32_t>(1700 + u(rng) * 1710));
                Streams::Diamond d = StreamFixtures::TidalDiamond(lat, lon, u(rng) * 360.0f, 0.3f + 2.5f * u(rng),
                                                                  0.2f + 1.0f * u(rng), 9000, static_cast<float>(i + 1));
                d.RefPort = 1;
                crowd.append(d);
            }
        }
        Streams::LoadAreaDiamonds(model, crowd.first(count), settings.Config);
        model.HarmonicModelLoaded = false;
        Streams::KeepStreamsCurrent(model, settings.Config, time.Selected());
    }

    // The sample area's overview chart N11-0 with its diamonds and stream
    // model, as the program starts.
    void useSample()
    {
        if (sampleView.image().isNull()) {
            ReadDataBases::ReadAreaCharts(seaArea, kSampleArea);
            for (const ChartCalibration& c : seaArea.ChartTable)
                if (c.chartNumber == QLatin1String("N11-0"))
                    sample = c;
            sampleCharts = seaArea.ChartTable;
            sampleView.openImage(QStringLiteral(QUORVEL_SOURCE_DIR "/data/Charts/N11-0.l55"));
            sampleView.setViewSize(QSize(1920, 1080));
            SeaAreaState area;
            ReadDataBases::ReadDiamonds(area, kSampleArea);
            sampleDiamonds = area.Diamonds;
        }
        showChart(sample, sampleCharts);
        settings.Config.ChartName = kSampleArea;
        settings.Config.StreamArea = kSampleArea;
        instruments.Running = {};
        chartView = ChartViewState{};
        chartView.OverlaysOn = true;
        streamsOn();
        Streams::LoadAreaDiamonds(model, sampleDiamonds, settings.Config);
        TidalModelBits::LoadAreaHarmonicModel(model, time.Selected(), kSampleArea);
        Streams::KeepStreamsCurrent(model, settings.Config, time.Selected());  // as the owners do on a change
    }

    // `chart` on screen among `table`, with fresh settings that label the
    // charts' boundaries.
    void showChart(const ChartCalibration& chart, const QVector<ChartCalibration>& table)
    {
        seaArea.CurrentChart = chart;
        seaArea.PixelsPerLonDegree = PixelsPerLonDegreeOf(chart);
        seaArea.ChartTable = table;
        settings.Config = ConfigRecord{};
        settings.Config.TextSize = 14;
        settings.Config.ShowChartBoundaries = true;
        settings.Config.ShowChartName = true;
    }

    void streamsOn()
    {
        settings.Config.UseTides = true;
        settings.Config.ShowStreams = 1.0f;
        time.SelDayOfYear = 196;
        time.SelYear = 2026;
        time.SelTime = 14.5f;
        time.UserTime = true;
        Streams::InstallStreamLayers(map, model, settings.Config);
    }

    void frame(QImage& out, double zoomPercent, int i) { frame(view, out, zoomPercent, QPointF(1500, 1200), i); }

    void frame(Charts::ChartView& view, QImage& out, double zoomPercent, QPointF at, int i)
    {
        if (view.zoomPercent() != zoomPercent)
            view.setZoomPercent(zoomPercent);
        view.setOrigin(at + QPointF((i % 64) * 3, (i % 32) * 2));
        QPainter p(&out);
        view.paint(p);
        ChartOverlays::ViewGeometry g;
        g.W = 1920;
        g.H = 1080;
        g.visibleArea = view.visibleArea();
        g.imageWidth = view.imageWidth();
        g.imageHeight = view.imageHeight();
        g.origin = view.origin();
        g.zoom = view.zoom();
        g.chart = seaArea.CurrentChart;
        g.pixelsPerLonDegree = seaArea.PixelsPerLonDegree;
        ChartOverlays::StoreViewExtent(chartView, g);
        map.Paint(p, g, settings, chartView);
    }

    static inline const QString kSampleArea = QStringLiteral("Sample Outline");
    ChartOverlays::ChartMap map;  // the overlays drawn
    QTemporaryDir dir;
    QString trackPath;
    Charts::ChartView view;
    ChartCalibration synthetic;
    QVector<ChartCalibration> neighbours;
    QVector<Streams::Diamond> madeUp;
    QVector<Streams::Diamond> crowd;  // 4,000 in view, for the stream layer alone
    Charts::ChartView sampleView;
    ChartCalibration sample;
    QVector<ChartCalibration> sampleCharts;
    QVector<Streams::Diamond> sampleDiamonds;
    TidalModelState model;  // the stream layers draw its streams
    SettingsState settings;  // what the layers read
    SelectedTimeState time;  // the time the streams are drawn for
    ChartViewState chartView;  // the overlays switch, the highlight, the bounds stored
    SeaAreaState seaArea;    // the chart shown and the area's charts
    // The AIS mark and the recorded track drawn (no fix: the own vessel
    // draws nothing).
    InstrumentsState instruments{settings.Config, [] { return AIS::ClockReading{}; },
                                 [](const CMQuorvel1::Position&) { return std::optional<AIS::Drift>(); }};
};

Fixture& fixture();

// The streams drawn by the last frame: arrows and labels placed.
void CountStreams(benchmark::State& state)
{
    const TidalModelState& model = fixture().model;
    state.counters["diamonds"] = static_cast<double>(model.Area.Diamonds().size());
    state.counters["model"] = model.HarmonicModelLoaded ? model.ModelStreams.size() : 0;
    state.counters["labels"] = static_cast<double>(fixture().map.LastLabels().size());
}

Fixture& fixture()
{
    return BenchSupport::SharedFixture<Fixture>();
}

void BM_FullRepaint(benchmark::State& state)
{
    Fixture& f = fixture();
    f.useSynthetic();
    const double zoom = static_cast<double>(state.range(0));
    QImage out(1920, 1080, QImage::Format_RGB32);
    f.frame(out, zoom, 0);  // the scaled copy for this zoom, and the streams, are made once
    int i = 0;
    for (auto _ : state) {
        f.frame(out, zoom, ++i);
        benchmark::DoNotOptimize(out.constBits());
    }
    CountStreams(state);
}
BENCHMARK(BM_FullRepaint)->Arg(100)->Arg(25)->Unit(benchmark::kMillisecond);

// The sample chart (3000 x 1628) whole in the view (zoom 59 %) and at
// natural size, with the area's 99 diamonds and its stream model.
void BM_SampleChartRepaint(benchmark::State& state)
{
    Fixture& f = fixture();
    f.useSample();
    const double zoom = static_cast<double>(state.range(0));
    QImage out(1920, 1080, QImage::Format_RGB32);
    const QPointF at(zoom < 100 ? 0 : 600, zoom < 100 ? 0 : 300);
    f.frame(f.sampleView, out, zoom, at, 0);
    int i = 0;
    for (auto _ : state) {
        f.frame(f.sampleView, out, zoom, at, ++i);
        benchmark::DoNotOptimize(out.constBits());
    }
    CountStreams(state);
}
BENCHMARK(BM_SampleChartRepaint)->Arg(59)->Arg(100)->Unit(benchmark::kMillisecond);

// Opening an 8000 x 6000 palette chart (PNG) into the view, and the heap it
// then holds: "bytesPerPixel" after opening, "beyondScaledCopy" after the
// first paint at 25 % with the one 32-bit scaled copy taken off.
void BM_OpenPaletteChart(benchmark::State& state)
{
    fixture();
    static const QString path = [] {
        static QTemporaryDir dir;
        const QString p = dir.filePath(QStringLiteral("8000.l55"));
        PaletteChart(8000, 6000).save(p, "png");
        return p;
    }();
    constexpr double kPixels = 8000.0 * 6000.0;
    double afterOpen = 0, beyondScaled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = HeapInUse();
        {
            Charts::ChartView v;
            v.setViewSize(QSize(1920, 1080));
            state.ResumeTiming();
            if (v.openImage(path) != Charts::ChartView::Ok)
                state.SkipWithError("the chart did not open");
            state.PauseTiming();
            afterOpen = (HeapInUse() - before) / kPixels;
            v.setZoomPercent(25);
            QImage out(1920, 1080, QImage::Format_RGB32);
            const double beforePaint = HeapInUse();
            {
                QPainter p(&out);
                v.paint(p);
            }
            const double scaledCopy = 2000.0 * 1500.0 * 4.0;
            beyondScaled = (HeapInUse() - beforePaint + afterOpen * kPixels - scaledCopy) / kPixels;
        }
        state.ResumeTiming();
    }
    state.counters["bytesPerPixel"] = afterOpen;
    state.counters["beyondScaledCopy"] = beyondScaled;
}
BENCHMARK(BM_OpenPaletteChart)->Unit(benchmark::kMillisecond)->Iterations(5);

// The once-per-zoom cost: the scaled copy of the whole chart.
void BM_ZoomChange(benchmark::State& state)
{
    Fixture& f = fixture();
    f.useSynthetic();
    QImage out(1920, 1080, QImage::Format_RGB32);
    int i = 0;
    f.frame(out, 25, i);
    for (auto _ : state) {
        // Every frame at the other zoom: a new scaled copy each time.
        f.frame(out, f.view.zoomPercent() == 25 ? 26 : 25, ++i);
        benchmark::DoNotOptimize(out.constBits());
    }
}
BENCHMARK(BM_ZoomChange)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The diamonds' stream layer of a 1920 x 1080 view of the synthetic chart
// at natural size with 40, 400 and 4,000 diamonds in view, labels on: the
// overlays alone (the chart image is not drawn), scrolling a little on
// every frame. Minimum, median, 99th percentile and maximum of the frames
// in milliseconds, and the same of the thread's CPU time in a frame.
void BM_StreamLayerInView(benchmark::State& state)
{
    Fixture& f = fixture();
    f.useStreamsOnly(static_cast<int>(state.range(0)));
    QImage out(1920, 1080, QImage::Format_RGB32);
    if (f.view.zoomPercent() != 100)
        f.view.setZoomPercent(100);
    auto overlays = [&](int i) {
        f.view.setOrigin(QPointF(1500, 1200) + QPointF((i % 64) * 3, (i % 32) * 2));
        ChartOverlays::ViewGeometry g;
        g.W = 1920;
        g.H = 1080;
        g.visibleArea = f.view.visibleArea();
        g.imageWidth = f.view.imageWidth();
        g.imageHeight = f.view.imageHeight();
        g.origin = f.view.origin();
        g.zoom = f.view.zoom();
        g.chart = f.seaArea.CurrentChart;
        g.pixelsPerLonDegree = f.seaArea.PixelsPerLonDegree;
        ChartOverlays::StoreViewExtent(f.chartView, g);
        out.fill(Qt::white);
        QPainter p(&out);
        f.map.Paint(p, g, f.settings, f.chartView);
    };
    overlays(0);  // the glyph cache
    BenchSupport::FrameTimes times;
    int i = 0;
    for (auto _ : state) {
        const BenchSupport::FrameClock clock;
        overlays(++i);
        times.add(clock);
        benchmark::DoNotOptimize(out.constBits());
    }
    times.report(state, 16.0, "a stream layer frame took longer than 16 ms");
    CountStreams(state);
}
BENCHMARK(BM_StreamLayerInView)->Arg(40)->Arg(400)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(200);

// The stream layers alone: 300 diamonds and 100 model points crowded into
// a 1920 x 1080 view, every label placed clear of the others.
void BM_StreamLabels(benchmark::State& state)
{
    fixture();  // the application, for fonts
    QVector<Streams::StreamResult> diamonds;
    QVector<Streams::ModelStreamResult> model;
    for (int i = 0; i < 400; ++i) {
        const double lat = 50.0 + 0.6 * ((i * 37) % 400) / 400.0;
        const double lon = -2.0 + ((i * 91) % 400) / 400.0;
        const float dir = static_cast<float>((i * 53) % 360);
        const float rate = 0.1f * static_cast<float>(i % 40);
        if (i < 300) {
            Streams::StreamResult r;
            r.Pos = {lat, lon};
            r.Direction = dir;
            r.DirectionRad = dir * 0.017453293f;
            r.Rate = rate;
            r.Valid = true;
            diamonds.append(r);
        } else {
            Streams::ModelStreamResult m;
            m.Pos = CMQuorvel1::RoundedTo32({lat, lon});
            m.Direction = dir;
            m.DirectionRad = dir * 0.017453293f;
            m.Rate = rate;
            model.append(m);
        }
    }
    Streams::StreamLayerView view;
    view.widthPx = 1920;
    view.heightPx = 1080;
    view.southLat = view.chartLowerLat = 49.99;
    view.northLat = view.chartUpperLat = 50.61;
    view.westLon = view.chartLeftLon = -2.01;
    view.eastLon = view.chartRightLon = -0.99;
    view.toWindow = [](const CMQuorvel1::Position& at) {
        return QPointF(std::floor((at.lon + 2.01) / 1.02 * 1920), std::floor((50.61 - at.lat) / 0.62 * 1080));
    };
    Streams::StreamLayerSettings settings;
    QImage out(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        out.fill(Qt::white);
        ChartOverlays::LabelSpace labels(QRect(0, 0, 1920, 1080));
        view.labels = &labels;
        QPainter p(&out);
        Streams::DrawStreams(p, diamonds, view, settings);
        Streams::DrawHarmonicStreams(p, model, view, settings);
        benchmark::DoNotOptimize(labels.Placed().size());
    }
}
BENCHMARK(BM_StreamLabels)->Unit(benchmark::kMillisecond);

}  // namespace
