// What the stream layers draw, however they get there: the diamonds' rings
// set as pixels are the rings of ellipses, arrows copied from their shapes'
// pixels are the polygons drawn, and a layer that keeps its label texts and
// arrow places between repaints draws what a fresh one draws.
#include "charts/label_space.h"
#include "stream_fixtures.h"
#include "streams/stream_layers.h"
#include "support/stream_windows.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string_view>

using namespace Streams;
using ChartOverlays::LabelSpace;
using ChartOverlays::PlacedLabel;

namespace {

constexpr int kWidth = 640, kHeight = 420;

// A window over 50..51 N, 2..1 W, linear, scrolled by `shift` pixels.
StreamLayerView Window(QPoint shift = {})
{
    return TestStreams::LinearWindow(kWidth, kHeight, shift);
}

// Crowded streams of every kind the layer meets: the four quarters (where
// a polygon's corners round half-way), slack water, rates above the
// record's limit and diamonds on the window's edges.
QVector<StreamResult> Crowd(int count, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const float quarters[] = {0, 90, 180, 270};
    QVector<StreamResult> out;
    for (int i = 0; i < count; ++i) {
        StreamResult r;
        r.Label = QStringLiteral("T-%1").arg(i);
        r.Pos.lat = 50.0 + u(rng);
        r.Pos.lon = -2.0 + u(rng);
        if (i % 9 == 0)
            r.Pos.lon = -2.0 + 1.0 / kWidth;  // on the left edge: the ring is cut
        const float dir = i % 5 == 0 ? quarters[i % 4] : std::floor(static_cast<float>(u(rng) * 360.0));
        r.Direction = dir;
        r.DirectionRad = dir * 0.017453293f;
        r.Rate = i % 11 == 0 ? 0.0f : (i % 97 == 13 ? 99.0f : std::round(static_cast<float>(u(rng) * 40.0)) / 10.0f);
        r.Valid = true;
        out.append(r);
    }
    return out;
}

QImage Blank()
{
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// The labels' texts and places, one a line, to compare in a message.
std::string Describe(const std::vector<PlacedLabel>& labels)
{
    std::string out;
    for (const PlacedLabel& l : labels)
        out += QStringLiteral("%1 at %2,%3 %4x%5\n")
                   .arg(l.text)
                   .arg(l.rect.x())
                   .arg(l.rect.y())
                   .arg(l.rect.width())
                   .arg(l.rect.height())
                   .toStdString();
    return out;
}

// The layer's settings for arrows drawn as shapes, with no identities
// written beside them.
StreamLayerSettings ArrowShapes(int filled, int lineWidth, int streamLength)
{
    StreamLayerSettings s;
    s.streamAsShape = true;
    s.streamFilled = filled;
    s.streamLineWidth = lineWidth;
    s.streamLength = streamLength;
    s.hideStreamId = true;
    return s;
}

// Both stream layers as a repaint of the chart paints them: both layers'
// arrows are marked, then the diamonds and the model draw.
void PaintBothLayers(QPainter& p, const QVector<StreamResult>& streams, const QVector<ModelStreamResult>& model,
                     StreamLayerView view, const StreamLayerSettings& s, StreamLayerCache* diamonds,
                     StreamLayerCache* modelKept)
{
    StreamLayerView modelView = view;
    view.cache = diamonds;
    modelView.cache = modelKept;
    BlockHarmonicArrows(model, modelView, s);
    BlockStreamArrows(streams, view, s);
    view.arrowsBlocked = modelView.arrowsBlocked = true;
    DrawStreams(p, streams, view, s);
    DrawHarmonicStreams(p, model, modelView, s);
}

}  // namespace

// On a raster image at whole pixels the layer sets each diamond's ring as
// the pixels a ring covers rather than drawing an ellipse's outline round
// every diamond. The rings, and the arrows they lie among, are those the
// ellipses give: painted over (as the layer paints) and copied (where the
// layer draws its ellipses, as for any other painter), opaque colours come
// out the same, so the two pictures must match pixel for pixel, on the
// window, through a clip and moved by whole pixels.
TEST(StreamLayerDrawing, RingsSetAsPixelsAreTheRingsOfEllipses)
{
    StreamFixtures::EnsureGuiApp();
    struct Case {
        std::string_view name;
        int filled;
        int lineWidth;
        int streamLength;
        void (*prepare)(QPainter&);
    };
    const Case cases[] = {
        {"filled, plain window", 1, 2, 2, [](QPainter&) {}},
        {"outlined two pixels wide", 0, 2, 2, [](QPainter&) {}},
        {"outlined one pixel wide, longer arrows", 0, 1, 5, [](QPainter&) {}},
        {"through a clip", 1, 2, 2, [](QPainter& p) { p.setClipRect(QRect(13, 7, 500, 380)); }},
        {"moved by whole pixels", 1, 2, 2, [](QPainter& p) { p.translate(-7, 5); }},
    };
    const QVector<StreamResult> streams = Crowd(600, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const StreamLayerSettings s = ArrowShapes(c.filled, c.lineWidth, c.streamLength);
        const StreamLayerView view = Window();
        auto draw = [&](QPainter::CompositionMode mode) {
            QImage img = Blank();
            QPainter p(&img);
            c.prepare(p);
            p.setCompositionMode(mode);
            EXPECT_EQ(DrawStreams(p, streams, view, s), streams.size());
            return img;
        };
        const QImage pixels = draw(QPainter::CompositionMode_SourceOver);
        const QImage ellipses = draw(QPainter::CompositionMode_Source);
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                differing += pixels.pixel(x, y) != ellipses.pixel(x, y);
        EXPECT_EQ(differing, 0);
    }
}

// A layer that keeps what it draws copies each polygon arrow from the
// pixels of its shape, drawn the first time the shape is met. The copies
// must be the arrows a polygon fill and outline give, wherever they lie (cut
// by the window's edges or a clip, moved by whole pixels), and a kept shape
// drawn in one colour or outline must not come back in another.
TEST(StreamLayerDrawing, ArrowsCopiedFromTheirShapesAreTheArrowsDrawn)
{
    StreamFixtures::EnsureGuiApp();
    struct Case {
        std::string_view name;
        int filled;
        int lineWidth;
        int streamLength;
        QColor colour;
        void (*prepare)(QPainter&);
    };
    const QColor magenta(255, 0, 255);
    const Case cases[] = {
        {"filled", 1, 2, 2, magenta, [](QPainter&) {}},
        {"filled in another colour", 1, 2, 2, QColor(0, 0, 200), [](QPainter&) {}},
        {"outlined two pixels wide", 0, 2, 2, magenta, [](QPainter&) {}},
        {"outlined three pixels wide", 0, 3, 2, magenta, [](QPainter&) {}},
        {"outlined one pixel wide, longer arrows", 0, 1, 5, magenta, [](QPainter&) {}},
        {"long enough to be drawn as polygons", 1, 2, 12, magenta, [](QPainter&) {}},
        {"through a clip", 1, 2, 2, magenta, [](QPainter& p) { p.setClipRect(QRect(13, 7, 500, 380)); }},
        {"through a clip, moved by whole pixels", 0, 2, 2, magenta,
         [](QPainter& p) {
             p.translate(-7, 5);
             p.setClipRect(QRect(40, 30, 300, 200));
         }},
        {"translucent", 1, 2, 2, QColor(255, 0, 255, 128), [](QPainter&) {}},
        {"filled again, as first", 1, 2, 2, magenta, [](QPainter&) {}},
    };
    const QVector<StreamResult> streams = Crowd(600, 9);
    StreamLayerCache kept;  // one layer's, through every case
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        StreamLayerSettings s = ArrowShapes(c.filled, c.lineWidth, c.streamLength);
        s.streamColour = c.colour;
        auto draw = [&](QPainter::CompositionMode mode, StreamLayerCache* cache) {
            QImage img = Blank();
            QPainter p(&img);
            c.prepare(p);
            p.setCompositionMode(mode);
            StreamLayerView view = Window();
            view.cache = cache;
            EXPECT_EQ(DrawStreams(p, streams, view, s), streams.size());
            return img;
        };
        // Polygons and ellipses, one by one (a copy is taken only where
        // drawing over is); a translucent colour is blended over the
        // window, arrow by arrow.
        const QImage drawn = draw(c.colour.alpha() == 255 ? QPainter::CompositionMode_Source
                                                          : QPainter::CompositionMode_SourceOver,
                                  nullptr);
        // The shapes met first, then met again.
        for (int repaint = 0; repaint < 2; ++repaint) {
            const QImage copied = draw(QPainter::CompositionMode_SourceOver, &kept);
            int differing = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    differing += copied.pixel(x, y) != drawn.pixel(x, y);
            EXPECT_EQ(differing, 0) << "repaint " << repaint;
        }
    }
}

// A layer that keeps its arrows' shapes places each polygon arrow from the
// corners of an arrow of the same direction, rate and size, moved to its
// diamond, where those corners are the same wherever the diamond lies. Every
// direction in half degrees (the quarters and the sixths of a circle among
// them, whose corners fall on or within a hair of a half pixel), rates to a
// tenth and three sizes, each arrow alone in its cell of a large window, at
// diamonds of every column and row parity moved across the window, must be
// the arrows a fresh layer works out.
TEST(StreamLayerDrawing, ArrowsPlacedFromKeptShapesAreTheArrowsWorkedOut)
{
    StreamFixtures::EnsureGuiApp();
    constexpr int kCell = 52, kColumns = 40, kRows = 18;  // 720 cells
    constexpr int kWide = kCell * kColumns + 40, kHigh = kCell * kRows + 40;
    const QPoint shifts[] = {{0, 0}, {2, 0}, {1, 0}, {0, 1}, {-23, 31}};
    StreamLayerCache kept;  // one layer's, through every case
    for (const int streamLength : {2, 3, 5}) {
        for (const float rate : {1.1f, 2.3f, 3.0f, 3.9f}) {
            SCOPED_TRACE(testing::Message() << "size " << streamLength << ", rate " << rate);
            QVector<StreamResult> streams;
            for (int i = 0; i < kColumns * kRows; ++i) {
                StreamResult r;
                // Cell i, its diamond a whole pixel on the linear window below.
                r.Pos.lat = 51.0 - (kCell / 2 + kCell * (i / kColumns)) / double(kHigh);
                r.Pos.lon = -2.0 + (kCell / 2 + kCell * (i % kColumns)) / double(kWide);
                r.Direction = 0.5f * static_cast<float>(i);
                r.DirectionRad = r.Direction * 0.017453293f;
                r.Rate = rate;
                r.Valid = true;
                streams.append(r);
            }
            StreamLayerSettings st = ArrowShapes(1, 2, streamLength);
            for (const QPoint shift : shifts) {
                SCOPED_TRACE(testing::Message() << "moved by " << shift.x() << ", " << shift.y());
                const StreamLayerView view =
                    TestStreams::LinearWindow(kWide, kHigh, shift, TestStreams::Placing::Nearest);
                auto draw = [&](StreamLayerCache* cache) {
                    QImage img(kWide, kHigh, QImage::Format_RGB32);
                    img.fill(Qt::white);
                    QPainter p(&img);
                    StreamLayerView v = view;
                    v.cache = cache;
                    EXPECT_EQ(DrawStreams(p, streams, v, st), streams.size());
                    return img;
                };
                EXPECT_TRUE(draw(&kept) == draw(nullptr));
            }
        }
    }
}

// The layer keeps its label texts and arrow places from one repaint to the
// next, and the arrows' places from the marking of a repaint to its
// drawing. Whatever changes between repaints (the view scrolls, the label
// font, the arrows' style or size, the streams themselves), a repaint with
// what was kept draws the arrows and labels a fresh one draws.
TEST(StreamLayerDrawing, WhatIsKeptDrawsAsAFreshLayerDraws)
{
    StreamFixtures::EnsureGuiApp();
    struct Step {
        std::string_view name;
        QPoint shift;
        int fontSize;
        bool asShape;
        int streamLength;
        unsigned streams;  // the seed of the streams shown
    };
    const Step steps[] = {
        {"first repaint", {0, 0}, 16, true, 2, 1},
        {"the same again", {0, 0}, 16, true, 2, 1},
        {"scrolled a little", {3, -2}, 16, true, 2, 1},
        {"scrolled back", {0, 0}, 16, true, 2, 1},
        {"a smaller label font", {0, 0}, 11, true, 2, 1},
        {"line arrows", {0, 0}, 11, false, 2, 1},
        {"longer polygons", {0, 0}, 11, true, 4, 1},
        {"the streams of another time", {0, 0}, 11, true, 4, 2},
        {"back to the first", {0, 0}, 16, true, 2, 1},
    };
    StreamLayerCache keptDiamonds, keptModel;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.name));
        const QVector<StreamResult> streams = Crowd(200, step.streams);
        QVector<ModelStreamResult> model;
        for (int i = 0; i < 60; ++i) {
            const StreamResult& r = streams[i];
            ModelStreamResult m;
            // Held at 32 bits, as a model point's record holds it.
            m.Pos = CMQuorvel1::RoundedTo32({r.Pos.lat + 0.004, r.Pos.lon - 0.006});
            m.Direction = r.Direction;
            m.DirectionRad = r.DirectionRad;
            m.Rate = r.Rate * 0.5f;
            model.append(m);
        }
        StreamLayerSettings s;
        s.streamAsShape = step.asShape;
        s.streamLength = step.streamLength;
        s.streamFontSize = step.fontSize;

        // As a repaint of the chart does: both layers' arrows are marked,
        // then the diamonds and the model draw.
        auto repaint = [&](StreamLayerCache* diamonds, StreamLayerCache* modelKept, LabelSpace& labels) {
            QImage img = Blank();
            QPainter p(&img);
            StreamLayerView view = Window(step.shift);
            view.labels = &labels;
            PaintBothLayers(p, streams, model, view, s, diamonds, modelKept);
            return img;
        };
        LabelSpace freshLabels(QRect(0, 0, kWidth, kHeight)), keptLabels(QRect(0, 0, kWidth, kHeight));
        const QImage fresh = repaint(nullptr, nullptr, freshLabels);
        const QImage kept = repaint(&keptDiamonds, &keptModel, keptLabels);
        ASSERT_GT(freshLabels.Placed().size(), 20u);
        EXPECT_EQ(Describe(keptLabels.Placed()), Describe(freshLabels.Placed()));
        EXPECT_EQ(keptLabels.Blocked(), freshLabels.Blocked());
        EXPECT_TRUE(kept == fresh);
    }
}

// A repaint of a layer that keeps what it draws (its arrows copied from
// their shapes, straight into the image where the painter allows it, its
// labels copied from their prints where they land on the pixels they were
// written over, and its drawing taking the places its marking left) draws
// what a fresh layer draws, pixel for pixel and label for label, however
// the painter stands: on the window, through a clip that cuts arrows at its
// edges, moved by whole pixels, antialiased, on an image with an alpha
// channel, over a chart whose colours differ under the labels.
TEST(StreamLayerDrawing, AKeptLayerDrawsAsAFreshOneInEveryView)
{
    StreamFixtures::EnsureGuiApp();
    struct Case {
        std::string_view name;
        QImage::Format format;
        bool asShape;
        void (*prepare)(QPainter&);
        bool chart = false;  // over a chart of a few colours, else one colour
    };
    const auto plain = [](QPainter&) {};
    const auto clipped = [](QPainter& p) { p.setClipRect(QRect(61, 37, 411, 296)); };
    const Case cases[] = {
        {"plain", QImage::Format_RGB32, true, plain},
        {"through a clip", QImage::Format_RGB32, true, clipped},
        {"moved by whole pixels", QImage::Format_RGB32, true, [](QPainter& p) { p.translate(-13, 8); }},
        {"moved, through a clip", QImage::Format_RGB32, true,
         [](QPainter& p) {
             p.translate(11, -6);
             p.setClipRect(QRect(20, 50, 380, 300));
         }},
        {"through two rectangles", QImage::Format_RGB32, true,
         [](QPainter& p) { p.setClipRegion(QRegion(0, 0, 300, 200) + QRegion(320, 210, 300, 200)); }},
        {"antialiased", QImage::Format_RGB32, true, [](QPainter& p) { p.setRenderHint(QPainter::Antialiasing); }},
        {"an image with an alpha channel", QImage::Format_ARGB32_Premultiplied, true, clipped},
        {"line arrows, through a clip", QImage::Format_RGB32, false, clipped},
        {"over a chart of a few colours", QImage::Format_RGB32, true, plain, true},
        {"over that chart moved by a pixel", QImage::Format_RGB32, true, [](QPainter& p) { p.translate(1, 0); },
         true},
    };
    const QVector<StreamResult> streams = Crowd(250, 17);
    QVector<ModelStreamResult> model;
    for (int i = 0; i < 80; ++i) {
        ModelStreamResult m;
        m.Pos = CMQuorvel1::RoundedTo32({streams[i].Pos.lat - 0.003, streams[i].Pos.lon + 0.005});
        m.Direction = streams[i].Direction;
        m.DirectionRad = streams[i].DirectionRad;
        m.Rate = streams[i].Rate;
        model.append(m);
    }
    StreamLayerCache keptDiamonds, keptModel;  // through every case
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        StreamLayerSettings s;
        s.streamAsShape = c.asShape;
        auto repaint = [&](StreamLayerCache* diamonds, StreamLayerCache* modelKept, LabelSpace& labels) {
            QImage img(kWidth, kHeight, c.format);
            img.fill(QColor(200, 220, 255));
            if (c.chart)
                for (int y = 0; y < kHeight; ++y)
                    for (int x = 0; x < kWidth; ++x)
                        if ((x / 23 + y / 17) % 3 == 0 || (x * 3 + y * 5) % 97 == 0)
                            img.setPixelColor(x, y, QColor(250, 240, 200));
            QPainter p(&img);
            c.prepare(p);
            // The model's labels in the chart's label font, as the overlays set it.
            QFont font(QStringLiteral("Arial"));
            font.setPixelSize(14);
            p.setFont(font);
            StreamLayerView view = Window();
            view.labels = &labels;
            PaintBothLayers(p, streams, model, view, s, diamonds, modelKept);
            return img;
        };
        LabelSpace freshLabels(QRect(0, 0, kWidth, kHeight));
        const QImage fresh = repaint(nullptr, nullptr, freshLabels);
        ASSERT_GT(freshLabels.Placed().size(), 15u);
        for (int again = 0; again < 2; ++again) {
            LabelSpace keptLabels(QRect(0, 0, kWidth, kHeight));
            const QImage kept = repaint(&keptDiamonds, &keptModel, keptLabels);
            int differing = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    differing += kept.pixel(x, y) != fresh.pixel(x, y);
            EXPECT_EQ(differing, 0) << "repaint " << again;
            EXPECT_EQ(Describe(keptLabels.Placed()), Describe(freshLabels.Placed())) << "repaint " << again;
            EXPECT_EQ(keptLabels.Blocked(), freshLabels.Blocked()) << "repaint " << again;
        }
    }
    EXPECT_GT(keptDiamonds.Prints().Copies(), 0u);
    EXPECT_GT(keptModel.Prints().Copies(), 0u);
}
