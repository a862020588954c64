// Copies of opaque sprites written straight into the image a painter paints
// on must set the pixels the painter's own copy sets, wherever they lie
// (across the image's edges and a clip's), on every 32-bit image the
// painter draws on; where a copy cannot be written so, nothing is written
// and the painter makes it.
#include "chart_fixtures.h"
#include "charts/symbol_sprites.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

using ChartOverlays::DirectImageWrites;
using ChartOverlays::OpaqueRuns;
using ChartOverlays::OpaqueRunsOf;

namespace {

constexpr int kWidth = 160, kHeight = 120;

// An arrow with its ring, as the layers copy them: opaque pixels with
// transparent ones between, several runs on a row.
QImage ArrowSprite()
{
    QImage img(17, 23, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(255, 0, 255));
    const QPoint corners[] = {{8, 20}, {5, 18}, {5, 8}, {1, 8}, {8, 1}, {15, 8}, {11, 8}, {11, 18}};
    p.drawPolygon(corners, 8);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRect(1, 17, 4, 4));
    return img;
}

// A ground every pixel of which differs from its neighbours, translucent in
// places where the image has an alpha channel.
QImage Ground(QImage::Format format)
{
    QImage img(kWidth, kHeight, format);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            img.setPixelColor(x, y, QColor((x * 7) % 256, (y * 5) % 256, (x * y) % 256, (x + y) % 3 ? 255 : 90));
    return img;
}

}  // namespace

TEST(DirectImageWrites, RunsAreTheOpaquePixels)
{
    ChartFixtures::EnsureGuiApp();
    const QImage arrow = ArrowSprite();
    const OpaqueRuns runs = OpaqueRunsOf(arrow);
    ASSERT_TRUE(runs.usable);
    QImage rebuilt(arrow.size(), arrow.format());
    rebuilt.fill(Qt::transparent);
    for (const OpaqueRuns::Run& r : runs.runs)
        for (int i = 0; i < r.length; ++i)
            rebuilt.setPixel(r.x + i, r.y, runs.pixels[size_t(r.first + i)]);
    EXPECT_TRUE(rebuilt == arrow);
    EXPECT_GT(runs.runs.size(), size_t(arrow.height()));  // rows of more than one run

    // A pixel neither opaque nor transparent is blended: no runs.
    QImage translucent = arrow;
    translucent.setPixel(3, 3, qRgba(40, 0, 40, 128));
    EXPECT_FALSE(OpaqueRunsOf(translucent).usable);
    EXPECT_FALSE(OpaqueRunsOf(arrow.convertToFormat(QImage::Format_RGB16)).usable);
}

// Sprites copied across the whole image, a few pixels apart, so that copies
// lie inside, across and beyond the image's and the clip's edges: each
// copy written straight where it can be, by the painter where not, gives
// the image that the painter's copies alone give.
TEST(DirectImageWrites, WritesThePixelsThePainterCopies)
{
    ChartFixtures::EnsureGuiApp();
    struct Case {
        std::string_view name;
        QImage::Format format;
        void (*prepare)(QPainter&);
        bool writes;  // some copies are written straight
    };
    const auto plain = [](QPainter&) {};
    const Case cases[] = {
        {"plain RGB32", QImage::Format_RGB32, plain, true},
        {"ARGB32", QImage::Format_ARGB32, plain, true},
        {"premultiplied ARGB32", QImage::Format_ARGB32_Premultiplied, plain, true},
        {"through a clip", QImage::Format_RGB32, [](QPainter& p) { p.setClipRect(QRect(23, 17, 97, 71)); }, true},
        {"clipped twice", QImage::Format_RGB32,
         [](QPainter& p) {
             p.setClipRect(QRect(10, 10, 120, 90));
             p.setClipRect(QRect(30, 0, 200, 60), Qt::IntersectClip);
         },
         true},
        {"moved by whole pixels, through a clip", QImage::Format_ARGB32_Premultiplied,
         [](QPainter& p) {
             p.translate(-9, 6);
             p.setClipRect(QRect(31, 11, 80, 70));
         },
         true},
        {"through two rectangles", QImage::Format_RGB32,
         [](QPainter& p) { p.setClipRegion(QRegion(10, 10, 50, 50) + QRegion(80, 40, 60, 60)); }, false},
        {"through a clip of fractional pixels", QImage::Format_RGB32,
         [](QPainter& p) { p.setClipRect(QRectF(20.5, 15.5, 90.0, 60.0)); }, false},
        {"moved by part of a pixel", QImage::Format_RGB32, [](QPainter& p) { p.translate(0.5, 0); }, false},
        {"antialiased", QImage::Format_RGB32, [](QPainter& p) { p.setRenderHint(QPainter::Antialiasing); }, false},
        {"half opacity", QImage::Format_RGB32, [](QPainter& p) { p.setOpacity(0.5); }, false},
        {"16-bit image", QImage::Format_RGB16, plain, false},
    };
    const QImage arrow = ArrowSprite();
    const OpaqueRuns runs = OpaqueRunsOf(arrow);
    QImage translucent = arrow;
    translucent.setPixel(8, 10, qRgba(60, 0, 60, 100));
    const OpaqueRuns noRuns = OpaqueRunsOf(translucent);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        int written = 0;
        auto draw = [&](bool straight) {
            QImage img = Ground(c.format);
            QPainter p(&img);
            c.prepare(p);
            DirectImageWrites direct(p);
            EXPECT_EQ(direct.Usable(), c.writes);
            for (int y = -25; y < kHeight + 5; y += 7)
                for (int x = -19; x < kWidth + 3; x += 5) {
                    const bool odd = ((x + y) / 5) % 4 == 0;
                    const QImage& sprite = odd ? translucent : arrow;
                    if (straight && direct.Write(QPoint(x, y), sprite, odd ? noRuns : runs)) {
                        ++written;
                        continue;
                    }
                    p.drawImage(QPoint(x, y), sprite);
                }
            return img;
        };
        const QImage painted = draw(false);
        const QImage straight = draw(true);
        ASSERT_EQ(straight.size(), painted.size());
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                differing += straight.pixel(x, y) != painted.pixel(x, y);
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(written > 0, c.writes);
    }
}
