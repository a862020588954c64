// The stream layers painted on the chart viewer, a widget whose pixels live
// in the window's image and whose visible part is cut by the buttons over
// it: a layer that keeps what it draws (its arrows copied from their
// shapes, its labels from their prints, straight into the window's image
// where it is open) paints what a fresh layer paints.
#include "support/gui_app.h"
#include "support/stream_windows.h"
#include "charts/label_space.h"
#include "charts/ui/chart_viewer.h"
#include "streams/stream_layers.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace Streams;

namespace {

constexpr int kWidth = 500, kHeight = 360;

// A window over 50..51 N, 2..1 W, linear.
StreamLayerView Window()
{
    return TestStreams::LinearWindow(kWidth, kHeight);
}

QVector<StreamResult> Crowd(int count)
{
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    QVector<StreamResult> out;
    for (int i = 0; i < count; ++i) {
        StreamResult r;
        r.Pos.lat = 50.0 + u(rng);
        r.Pos.lon = -2.0 + u(rng);
        const float dir = std::floor(static_cast<float>(u(rng) * 360.0));
        r.Direction = dir;
        r.DirectionRad = dir * 0.017453293f;
        r.Rate = i % 13 == 0 ? 0.0f : std::round(static_cast<float>(u(rng) * 30.0)) / 10.0f;
        r.Valid = true;
        out.append(r);
    }
    return out;
}

}  // namespace

TEST(StreamLayerWindow, AKeptLayerPaintsTheViewerAsAFreshOne)
{
    TestSupport::GuiApp();
    // A chart of a few colours, as a palette chart is.
    QImage chart(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            chart.setPixel(x, y, ((x / 40 + y / 30) % 3) ? qRgb(214, 236, 250) : qRgb(250, 240, 200));
    Charts::ChartViewer viewer;
    viewer.setImage(chart);
    viewer.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewer.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewer.setFrameShape(QFrame::NoFrame);
    viewer.resize(kWidth, kHeight);
    // Buttons over the chart, as the chart window places them.
    QPushButton over(QStringLiteral("+"), viewer.viewport());
    over.setGeometry(12, 14, 60, 40);
    QPushButton under(QStringLiteral("-"), viewer.viewport());
    under.setGeometry(kWidth - 90, kHeight - 70, 70, 50);
    viewer.show();
    viewer.setZoomPercent(100);

    const QVector<StreamResult> streams = Crowd(90);
    QVector<ModelStreamResult> model;
    for (int i = 0; i < 60; ++i) {
        ModelStreamResult m;
        m.Pos = CMQuorvel1::RoundedTo32({streams[i].Pos.lat + 0.004, streams[i].Pos.lon - 0.006});
        m.Direction = streams[i].Direction;
        m.DirectionRad = streams[i].DirectionRad;
        m.Rate = streams[i].Rate;
        model.append(m);
    }
    StreamLayerSettings s;
    StreamLayerCache keptDiamonds, keptModel;
    bool kept = false;
    viewer.setAfterPaint([&](QPainter& p) {
        // The model's labels in the chart's label font, as the overlays set it.
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(14);
        p.setFont(font);
        ChartOverlays::LabelSpace labels(QRect(0, 0, kWidth, kHeight));
        StreamLayerView view = Window();
        view.labels = &labels;
        StreamLayerView modelView = view;
        view.cache = kept ? &keptDiamonds : nullptr;
        modelView.cache = kept ? &keptModel : nullptr;
        BlockHarmonicArrows(model, modelView, s);
        BlockStreamArrows(streams, view, s);
        view.arrowsBlocked = modelView.arrowsBlocked = true;
        DrawStreams(p, streams, view, s);
        DrawHarmonicStreams(p, model, modelView, s);
    });
    const QImage fresh = viewer.viewport()->grab().toImage();
    kept = true;
    for (int repaint = 0; repaint < 5; ++repaint) {
        const QImage again = viewer.viewport()->grab().toImage();
        ASSERT_EQ(again.size(), fresh.size());
        int differing = 0;
        for (int y = 0; y < fresh.height(); ++y)
            for (int x = 0; x < fresh.width(); ++x)
                differing += again.pixel(x, y) != fresh.pixel(x, y);
        EXPECT_EQ(differing, 0) << "repaint " << repaint;
    }
    // The labels were kept by those repaints and copied into the window's
    // image by the later ones.
    EXPECT_GT(keptDiamonds.Prints().Count(), 10u);
    EXPECT_GT(keptDiamonds.Prints().Copies(), keptDiamonds.Prints().Count());
    EXPECT_GT(keptModel.Prints().Copies(), 0u);
}
