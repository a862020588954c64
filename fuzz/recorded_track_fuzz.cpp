// A recorded track file (64-byte records: latitude and longitude as
// single-precision reals at 0 and 4, a 35-character comment at 29), read and
// drawn by the chart's track layer onto a calibrated chart, as a replay or
// the own vessel's track shows it.
#include "charts/chart_calibration.h"
#include "charts/label_space.h"
#include "charts/overlay_pipeline.h"
#include "core/config.h"
#include "fuzz_support.h"

#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace GeoTiffChartDeclares;
    FuzzSupport::EnsureGuiApp();
    static const ChartCalibration chart = [] {
        ChartCalibration c;
        c.chartNumber = QStringLiteral("F1");
        c.UpperLat = 51.0f;
        c.UpperPixels = 100.0f;
        c.LowerLat = 50.0f;
        c.LowerPixels = 1100.0f;
        c.LeftLon = -2.0f;
        c.LeftPixels = 50.0f;
        c.rightLon = -1.0f;
        c.RightPixels = 700.0f;
        DeriveCalibration(c);
        return c;
    }();

    // A new name each time: the layer reads the file again only when its
    // name, size or time of change differs from the last reading.
    static int serial = 0;
    const QString trackName =
        FuzzSupport::WriteTempFile(QStringLiteral("track%1.trk").arg(serial++ % 2), FuzzSupport::Bytes(data, size));
    const ConfigRecord config;

    ChartOverlays::ViewGeometry view;
    view.chart = chart;
    view.pixelsPerLonDegree = PixelsPerLonDegreeOf(chart);
    view.W = 200;
    view.H = 150;
    view.imageWidth = 800;
    view.imageHeight = 1200;
    view.visibleArea = QRect(0, 0, 200, 150);
    view.origin = QPointF(0, 0);
    view.zoom = 0.25;
    QImage image(view.W, view.H, QImage::Format_RGB32);
    QPainter painter(&image);
    ChartOverlays::LabelSpace labels(QRect(0, 0, view.W, view.H));
    ChartOverlays::PaintContext ctx{painter, view, 1, labels};
    ChartOverlays::DrawTrackFile(ctx, trackName, config);
    return 0;
}
