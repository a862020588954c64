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

}  // namespace
