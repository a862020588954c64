/*
 * These tests cover `Charts::ChartView`: opening chart images by their content, mapping between
 * viewer points and image pixels, showing an area, painting, palette images, memory while
 * switching charts, and the thumbnail. Each test gives the view an image and a view size, then
 * sets zoom and origin before converting points or painting. That order is what the results depend
 * on. `gradient` colours every pixel by its position, so a painted pixel can be compared with the
 * image pixel the view says lies under it.
 */
#include "charts/chart_view.h"

#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

using Charts::ChartView;

namespace {
// Red is x mod 256, green y mod 256 and blue counts 256-pixel blocks. For example pixel (300, 10)
// is (44, 10, 1).
QImage gradient(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256 + y / 256) % 256));
    return img;
}
}  // namespace

TEST(ChartView, OpensAnImageByItsContentWhateverTheExtension)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("N11-0.l55"));
    // The image is written as PNG under a ".l55" name, so the view can only open it by reading its
    // content.
    QImageWriter w(path, "png");
    ASSERT_TRUE(w.write(gradient(64, 48)));
    ChartView v;
    EXPECT_EQ(v.openImage(path), ChartView::Ok);
    EXPECT_EQ(v.imageHeight(), 48);
    // A failed open leaves the earlier 64 x 48 image in place, as the unchanged height shows.
    EXPECT_EQ(v.openImage(dir.filePath(QStringLiteral("missing.l55"))), ChartView::FileNotFound);
    EXPECT_EQ(v.imageHeight(), 48);  // the previous image is kept
    QFile junk(dir.filePath(QStringLiteral("junk.l55")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not an image");
    junk.close();
    EXPECT_EQ(v.openImage(junk.fileName()), ChartView::NotAnImage);
    EXPECT_EQ(v.imageHeight(), 48);
}

// The tolerance is one view pixel, or the width of one zoomed image pixel when that is larger. At
// 200 % an image pixel covers 2 viewer pixels, so the bound is 2; at 25 % and 37.5 % it is 1.
TEST(ChartView, ViewerPointsAndImagePixelsRoundTrip)
{
    ChartView v;
    v.setImage(gradient(8000, 6000));
    v.setViewSize(QSize(1920, 1080));
    struct Case {
        const char* name;
        double zoomPercent;
        QPointF origin;
    };
    const Case cases[] = {
        {"natural size", 100, {1000, 500}},
        {"quarter", 25, {1000, 500}},
        {"double", 200, {3333, 2222}},
        {"odd zoom", 37.5, {17, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        v.setZoomPercent(c.zoomPercent);
        v.setOrigin(c.origin);
        for (QPoint s : {QPoint(0, 0), QPoint(959, 539), QPoint(1919, 1079)}) {
            const QPoint px = v.viewToImagePixel(s);
            // The pixel's top-left corner comes back within one zoomed pixel.
            const QPoint back = v.imagePixelToView(px);
            EXPECT_LE(std::abs(back.x() - s.x()), std::max(1, static_cast<int>(c.zoomPercent / 100)));
            EXPECT_LE(std::abs(back.y() - s.y()), std::max(1, static_cast<int>(c.zoomPercent / 100)));
        }
        // The viewer's top-left point is the origin, truncated to whole image pixels.
        EXPECT_EQ(v.viewToImagePixel(QPoint(0, 0)), QPoint(static_cast<int>(v.origin().x()),
                                                          static_cast<int>(v.origin().y())));
    }
}

TEST(ChartView, ShowAreaRestoresTheVisibleArea)
{
    ChartView v;
    v.setImage(gradient(8000, 6000));
    v.setViewSize(QSize(800, 600));
    // A 400 x 300 area fits an 800 x 600 view exactly at 200 %.
    v.showArea(1000, 2000, 400, 300);
    EXPECT_DOUBLE_EQ(v.zoomPercent(), 200);
    EXPECT_EQ(v.visibleArea(), QRect(1000, 2000, 400, 300));
    // An area of another shape is shown whole.
    v.showArea(100, 100, 1600, 300);
    EXPECT_DOUBLE_EQ(v.zoomPercent(), 50);
    EXPECT_EQ(v.visibleArea(), QRect(100, 100, 1600, 1200));
    // A width alone (height -1) still gives an area.
    v.showArea(0, 0, 11, -1);
    EXPECT_GT(v.zoomPercent(), 100);
    // The view stays on the image.
    v.setZoomPercent(100);
    // At 100 % the 800-pixel view cannot start past 8000 - 800 = 7200, nor above row 0, so the
    // origin is pulled back onto the image.
    v.setOrigin(QPointF(7900, -50));
    EXPECT_EQ(v.visibleArea(), QRect(7200, 0, 800, 600));
}

TEST(ChartView, PaintsTheVisiblePartAtEveryZoom)
{
    ChartView v;
    const QImage img = gradient(2000, 1500);
    v.setImage(img);
    v.setViewSize(QSize(320, 200));
    struct Case {
        const char* name;
        double zoomPercent;
    };
    for (const Case& c : {Case{"natural", 100}, Case{"quarter", 25}, Case{"triple", 300}}) {
        SCOPED_TRACE(c.name);
        v.setZoomPercent(c.zoomPercent);
        v.setOrigin(QPointF(600, 400));
        QImage out(320, 200, QImage::Format_RGB32);
        out.fill(Qt::black);
        QPainter p(&out);
        v.paint(p);
        p.end();
        // The pixel under a viewer point is the image's pixel there (the
        // scaled copy averages neighbours: allow for it below natural size).
        const QPoint s(161, 97);
        const QPoint px = v.viewToImagePixel(s);
        const QRgb want = img.pixel(px);
        const QRgb got = out.pixel(s);
        // Below natural size the drawing comes from an averaged scaled copy, so red and green may
        // differ by up to 6; at and above it they must match exactly.
        const int tol = c.zoomPercent < 100 ? 6 : 0;
        EXPECT_NEAR(qRed(got), qRed(want), tol);
        EXPECT_NEAR(qGreen(got), qGreen(want), tol);
    }
}

// A palette chart is kept at a byte a pixel, not widened to 32 bits, and
// paints as its 32-bit form does at every zoom, the halved copies below a
// quarter of natural size included.
TEST(ChartView, APaletteChartStaysAPaletteImageAndPaintsAsItsFullColourForm)
{
    // Threshold dithering keeps the conversion deterministic, so both views below start from the
    // same colours.
    QImage palette = gradient(2000, 1500).convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    ASSERT_EQ(palette.format(), QImage::Format_Indexed8);
    ChartView indexed, full;
    indexed.setImage(palette);
    full.setImage(palette.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(indexed.image().format(), QImage::Format_Indexed8);
    // Width 2000 is a multiple of 4, so each scanline is exactly 2000 bytes and the whole image
    // 3,000,000 bytes, with no widening.
    EXPECT_EQ(indexed.image().sizeInBytes(), 2000 * 1500);
    QImage mono(64, 48, QImage::Format_Mono);
    mono.fill(1);
    indexed.setImage(mono);
    EXPECT_EQ(indexed.image().format(), QImage::Format_Indexed8) << "a 1-bit chart is kept at a byte a pixel";
    indexed.setImage(palette);
    // The zooms cover enlargement, natural size, the band between half and natural size, and
    // reductions down to 7 %.
    for (double zoom : {100.0, 300.0, 70.0, 50.0, 20.0, 7.0}) {
        SCOPED_TRACE(zoom);
        QImage a(320, 200, QImage::Format_RGB32), b(320, 200, QImage::Format_RGB32);
        // Both views get the same size, zoom and origin, so any difference comes only from the
        // image format.
        for (auto& [v, out] : {std::pair{&indexed, &a}, std::pair{&full, &b}}) {
            v->setViewSize(QSize(320, 200));
            v->setZoomPercent(zoom);
            v->setOrigin(QPointF(600, 400));
            QPainter p(out);
            v->paint(p);
        }
        int worst = 0;
        double sum = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
                const int d = std::max({std::abs(qRed(pa) - qRed(pb)), std::abs(qGreen(pa) - qGreen(pb)),
                                        std::abs(qBlue(pa) - qBlue(pb))});
                worst = std::max(worst, d);
                sum += d;
            }
        // At 100 % or more the two must match exactly; at 50 % or less they may differ by 2 per
        // channel.
        if (zoom >= 100 || zoom <= 50) {
            EXPECT_LE(worst, zoom < 100 ? 2 : 0);
        } else {
            // Between half and natural size the palette image is sampled
            // rather than averaged: alike on the whole, apart at sharp edges.
            EXPECT_LE(sum / (320 * 200), 2.0);
        }
    }
}

// Switching between two large palette charts keeps one chart at a byte a
// pixel and its one scaled copy: the old chart's images go with it.
TEST(ChartView, SwitchingChartsKeepsOnlyTheShownChartsImages)
{
    // Two palette charts of 4000 x 3000 are saved as PNG and opened by turns, so each open
    // replaces the other chart.
    QTemporaryDir dir;
    QStringList paths;
    for (int k = 0; k < 2; ++k) {
        QImage chart = gradient(4000, 3000).convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
        paths << dir.filePath(QStringLiteral("chart%1.l55").arg(k));
        ASSERT_TRUE(chart.save(paths.back(), "png"));
    }
    // The heap in use is read from glibc's `mallinfo2`, as bytes in ordinary blocks plus bytes in
    // mapped blocks.
    const auto heap = [] {
        const struct mallinfo2 m = mallinfo2();
        return static_cast<double>(m.uordblks + m.hblkhd);
    };
    const double before = heap();
    {
        ChartView v;
        v.setViewSize(QSize(1920, 1080));
        QImage out(1920, 1080, QImage::Format_RGB32);
        const double outBytes = out.sizeInBytes();
        // Twelve opens alternate the two charts; every third one is painted at 40 % and the rest
        // at 25 %.
        for (int i = 0; i < 12; ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(v.openImage(paths[i % 2]), ChartView::Ok);
            EXPECT_EQ(v.image().format(), QImage::Format_Indexed8);
            v.setZoomPercent(i % 3 == 0 ? 40 : 25);
            {
                QPainter p(&out);
                v.paint(p);
            }
            // One copy scaled by `zoom()` at four bytes a pixel; at 0.25 that is 1000 x 750 x 4 =
            // 3,000,000 bytes.
            const double scaledCopy = std::lround(4000 * v.zoom()) * std::lround(3000 * v.zoom()) * 4.0;
            // After subtracting the output image, growth must stay below one byte-a-pixel chart
            // with half again as slack (18,000,000 bytes) plus one scaled copy. A second chart
            // kept alive would exceed this.
            EXPECT_LT(heap() - before - outBytes, 1.5 * 4000 * 3000 + scaledCopy);
        }
    }
}

TEST(ChartView, ThumbnailShowsTheWholeImageIn150Pixels)
{
    ChartView v;
    // A view without an image gives a null thumbnail.
    EXPECT_TRUE(v.thumbnail().isNull());
    QImage img(8000, 4000, QImage::Format_RGB32);
    img.fill(Qt::blue);
    v.setImage(img);
    const QImage t = v.thumbnail();
    ASSERT_EQ(t.size(), QSize(150, 150));
    EXPECT_EQ(t.pixel(75, 75), qRgb(0, 0, 255));
    // The 8000 x 4000 chart is twice as wide as high, so it fills 150 x 75 and leaves white above
    // and below. Row 10 falls in the top margin.
    EXPECT_EQ(t.pixel(75, 10), qRgb(255, 255, 255));  // margin above a wide chart
    const QRectF whole = v.thumbnailRect(QRectF(0, 0, 8000, 4000));
    EXPECT_DOUBLE_EQ(whole.width(), 150);
    EXPECT_DOUBLE_EQ(whole.height(), 75);
}
