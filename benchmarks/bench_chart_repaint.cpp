// A full repaint of the chart view: the visible part of an 8000 x 6000
// chart into a 1920 x 1080 view, then every overlay layer that draws, at
// 100 % and 25 % zoom, scrolling a little on every frame.
#include "charts/chart_calibration.h"
#include "charts/chart_view.h"
#include "charts/overlay_pipeline.h"
#include "core/config.h"
#include "core/program_state.h"
#include "core/records.h"
#include "platform/folders.h"
#include "streams/stream_layers.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace GeoTiffChartDeclares;

struct Fixture {
    Fixture()
    {
        if (!QCoreApplication::instance()) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            static int argc = 1;
            static char name[] = "bench_chart_repaint";
            static char* argv[] = {name, nullptr};
            new QGuiApplication(argc, argv);
        }
        Platform::SetUserFoldersRoot(dir.path());
        // A chart with a pattern, so that the scaler has work to do.
        QImage img(8000, 6000, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                line[x] = qRgb((x * 7) & 0xFF, (y * 3) & 0xFF, ((x ^ y) >> 3) & 0xFF);
        }
        view.setImage(std::move(img));
        view.setViewSize(QSize(1920, 1080));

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
        CurrentChart = c;
        PixelsPerLonDegree = PixelsPerLonDegreeOf(c);
        // The area's other charts, outlined by the boundaries layer.
        ChartTable.clear();
        for (int i = 0; i < 40; ++i) {
            ChartCalibration n = c;
            n.chartNumber = QStringLiteral("N%1").arg(i);
            n.chartName = QStringLiteral("Neighbour %1").arg(i);
            n.UpperLat = 50.9f - 0.03f * i;
            n.LowerLat = n.UpperLat - 0.3f;
            n.LeftLon = -2.9f + 0.05f * i;
            n.rightLon = n.LeftLon + 0.4f;
            DeriveCalibration(n);
            ChartTable.append(n);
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

        Config = ConfigRecord{};
        Config.TextSize = 14;
        Config.ShowChartBoundaries = true;
        Config.ShowChartName = true;
        Config.TrackColour = RgbColour(0, 0, 200);
        State = ProgramState{};
        State.OverlaysOn = true;
        State.HighlightOn = true;
        State.HighlightLat = 50.3f;
        State.HighlightLon = -1.8f;
        State.AisMarkOn = true;
        State.AisMarkLat = 50.2f;
        State.AisMarkLon = -1.6f;
        State.OwnVesselShown = true;
        State.TrackName = trackPath;
    }

    void frame(QImage& out, double zoomPercent, int i)
    {
        if (view.zoomPercent() != zoomPercent)
            view.setZoomPercent(zoomPercent);
        view.setOrigin(QPointF(1500 + (i % 64) * 3, 1200 + (i % 32) * 2));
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
        ChartOverlays::PaintOverlays(p, g);
    }

    QTemporaryDir dir;
    QString trackPath;
    Charts::ChartView view;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_FullRepaint(benchmark::State& state)
{
    Fixture& f = fixture();
    const double zoom = static_cast<double>(state.range(0));
    QImage out(1920, 1080, QImage::Format_RGB32);
    f.frame(out, zoom, 0);  // the scaled copy for this zoom is made once
    int i = 0;
    for (auto _ : state) {
        f.frame(out, zoom, ++i);
        benchmark::DoNotOptimize(out.constBits());
    }
}
BENCHMARK(BM_FullRepaint)->Arg(100)->Arg(25)->Unit(benchmark::kMillisecond);

// The once-per-zoom cost: the scaled copy of the whole chart.
void BM_ZoomChange(benchmark::State& state)
{
    Fixture& f = fixture();
    QImage out(1920, 1080, QImage::Format_RGB32);
    int i = 0;
    for (auto _ : state) {
        f.frame(out, (i++ % 2) ? 25 : 26, i);
        benchmark::DoNotOptimize(out.constBits());
    }
}
BENCHMARK(BM_ZoomChange)->Unit(benchmark::kMillisecond);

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
            r.Lat = lat;
            r.Lon = lon;
            r.Direction = dir;
            r.DirectionRad = dir * 0.017453293f;
            r.Rate = rate;
            r.Valid = true;
            diamonds.append(r);
        } else {
            Streams::ModelStreamResult m;
            m.Lat = static_cast<float>(lat);
            m.Lon = static_cast<float>(lon);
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
    view.toWindow = [](double lat, double lon) {
        return QPointF(std::floor((lon + 2.01) / 1.02 * 1920), std::floor((50.61 - lat) / 0.62 * 1080));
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
