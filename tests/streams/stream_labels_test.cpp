// Where the stream layers write their labels: never over each other, never
// off the chart, the diamonds before the model; and the arrows whatever
// becomes of the labels.
#include "charts/label_space.h"
#include "stream_fixtures.h"
#include "streams/stream_layers.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace Streams;
using ChartOverlays::LabelSpace;
using ChartOverlays::PlacedLabel;

namespace {

// A 600 x 400 window over 50..51 N, 2..1 W, linear.
StreamLayerView Window()
{
    StreamLayerView v;
    v.widthPx = 600;
    v.heightPx = 400;
    v.southLat = v.chartLowerLat = 50.0;
    v.northLat = v.chartUpperLat = 51.0;
    v.westLon = v.chartLeftLon = -2.0;
    v.eastLon = v.chartRightLon = -1.0;
    v.toWindow = [](const CMQuorvel1::Position& at) {
        return QPointF(std::floor((at.lon + 2.0) * 600), std::floor((51.0 - at.lat) * 400));
    };
    return v;
}

StreamResult Stream(double lat, double lon, float directionDeg, float rateKn)
{
    StreamResult r;
    r.Label = QStringLiteral("T-1");
    r.Pos = {lat, lon};
    r.Direction = directionDeg;
    r.DirectionRad = directionDeg * 0.017453293f;
    r.Rate = rateKn;
    r.Valid = true;
    return r;
}

ModelStreamResult ModelStream(float lat, float lon, float directionDeg, float rateKn)
{
    ModelStreamResult m;
    m.Pos = {lat, lon};
    m.Direction = directionDeg;
    m.DirectionRad = directionDeg * 0.017453293f;
    m.Rate = rateKn;
    return m;
}

void ExpectApart(const std::vector<PlacedLabel>& labels, const QRect& bounds)
{
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_TRUE(bounds.contains(labels[i].rect)) << labels[i].text.toStdString();
        for (size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(labels[i].rect.intersects(labels[j].rect))
                << labels[i].text.toStdString() << " and " << labels[j].text.toStdString();
    }
}

// No label lies over an arrow's or a diamond's box, nor over a pixel of
// either layer's arrows, and each lies within its own height of an arrow.
void ExpectClearOfArrowsAndNear(const LabelSpace& labels, const QImage& img, const StreamLayerSettings& s)
{
    for (const PlacedLabel& l : labels.Placed()) {
        const int h = l.rect.height();
        bool near = false;
        for (const QRect& b : labels.Blocked()) {
            EXPECT_FALSE(l.rect.intersects(b)) << l.text.toStdString();
            near = near || l.rect.adjusted(-h, -h, h, h).intersects(b);
        }
        EXPECT_TRUE(near) << l.text.toStdString();
        for (int y = l.rect.top(); y <= l.rect.bottom(); ++y)
            for (int x = l.rect.left(); x <= l.rect.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                ASSERT_TRUE(c != s.streamColour && c != s.modelColour) << l.text.toStdString() << " at " << x << "," << y;
            }
    }
}

int CountColour(const QImage& img, const QColor& c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixelColor(x, y) == c;
    return n;
}

}  // namespace

TEST(LabelSpace, TakesTheFirstFreePlaceInsideItsBounds)
{
    LabelSpace space(QRect(0, 0, 100, 50));
    EXPECT_EQ(space.Take(QStringLiteral("a"), {QRect(10, 10, 30, 10)}), QRect(10, 10, 30, 10));
    // Overlapping the first, then running off the bounds, then free.
    EXPECT_EQ(space.Take(QStringLiteral("b"), {QRect(20, 15, 30, 10), QRect(80, 10, 30, 10), QRect(10, 20, 30, 10)}),
              QRect(10, 20, 30, 10));
    // Touching edges do not overlap.
    EXPECT_EQ(space.Take(QStringLiteral("c"), {QRect(40, 10, 10, 10)}), QRect(40, 10, 10, 10));
    // Nowhere to go: left out, and nothing is taken.
    EXPECT_FALSE(space.Take(QStringLiteral("d"), {QRect(15, 12, 5, 5), QRect(-1, 0, 5, 5)}).has_value());
    ASSERT_EQ(space.Placed().size(), 3u);
    EXPECT_EQ(space.Placed()[2].text, QStringLiteral("c"));
}

// A symbol's box keeps labels off like a label, even when it reaches past
// the bounds, but is no label itself.
TEST(LabelSpace, BlockedBoxesKeepLabelsOff)
{
    LabelSpace space(QRect(0, 0, 200, 100));
    space.Block(QRect(-20, -20, 60, 50));  // over the top-left corner and beyond
    space.Block(QRect(150, 60, 10, 10));
    EXPECT_FALSE(space.IsFree(QRect(35, 25, 10, 10)));
    EXPECT_TRUE(space.IsFree(QRect(40, 30, 10, 10)));
    EXPECT_EQ(space.Take(QStringLiteral("a"), {QRect(145, 55, 20, 8), QRect(160, 60, 20, 10)}), QRect(160, 60, 20, 10));
    EXPECT_FALSE(space.TakeIfFree(QStringLiteral("b"), QRect(155, 65, 2, 2)));
    EXPECT_TRUE(space.TakeIfFree(QStringLiteral("b"), QRect(100, 10, 20, 10)));
    ASSERT_EQ(space.Placed().size(), 2u);
    EXPECT_EQ(space.Blocked().size(), 2u);
    space.Block(QRect(300, 300, 5, 5));  // wholly beyond: kept, harmless
    EXPECT_TRUE(space.IsFree(QRect(180, 80, 19, 19)));
}

// The space looks only at labels near a place: what it takes is what a
// look at every placed label would take, labels across its cells' edges,
// bounds away from the origin and long labels included.
TEST(LabelSpace, PlacesAsAComparisonWithEveryPlacedLabelWould)
{
    const QRect bounds(-37, 15, 1900, 1000);
    LabelSpace space(bounds);
    std::vector<QRect> placed;
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> x(-80, 1900), y(0, 1050), w(1, 200), h(1, 40);
    for (int i = 0; i < 3000; ++i) {
        std::vector<QRect> places;
        for (int k = 0; k < 4; ++k)
            places.emplace_back(x(rng), y(rng), w(rng), h(rng));
        std::optional<QRect> expected;
        for (const QRect& r : places) {
            const bool clear = std::none_of(placed.begin(), placed.end(), [&](const QRect& p) { return p.intersects(r); });
            if (bounds.contains(r) && clear) {
                expected = r;
                break;
            }
        }
        ASSERT_EQ(space.Take(QString::number(i), places), expected) << i;
        if (expected)
            placed.push_back(*expected);
    }
    EXPECT_GT(placed.size(), 100u);
}

// Labels and blocked symbols keep every later label off; reserved symbols
// keep off only the labels placed clear of them. The space answers as a
// look at every mark would, for bounds of odd sizes away from the origin,
// marks reaching past the bounds, places across the edges of the words and
// bands of rows it keeps its bits in, and rows where nothing was marked.
TEST(LabelSpace, AnswersAsALookAtEveryMarkWould)
{
    struct Case {
        std::string_view name;
        QRect bounds;
        int steps;
    };
    const Case cases[] = {
        {"a window", QRect(0, 0, 1920, 1080), 6000},
        {"an odd size away from the origin", QRect(-37, 15, 131, 77), 1500},
        {"one word wide, one band high", QRect(5, 5, 64, 16), 400},
        {"a word and a pixel wide, a band and a row high", QRect(0, -3, 65, 17), 400},
        {"one pixel", QRect(3, 4, 1, 1), 60},
        {"a column of pixels", QRect(0, 0, 1, 300), 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        LabelSpace space(c.bounds);
        std::vector<QRect> taken, reserved;
        std::mt19937 rng(17);
        const QRect around = c.bounds.adjusted(-20, -20, 20, 20);
        std::uniform_int_distribution<int> x(around.left(), around.right()), y(around.top(), around.bottom());
        std::uniform_int_distribution<int> size(0, std::min(70, std::max(c.bounds.width(), c.bounds.height())));
        auto expectedFree = [&](const QRect& r, bool clearOfReserved) {
            // A mark without pixels takes no room.
            auto meets = [&](const std::vector<QRect>& marks) {
                return std::any_of(marks.begin(), marks.end(),
                                   [&](const QRect& m) { return !m.isEmpty() && m.intersects(r); });
            };
            return !r.isEmpty() && c.bounds.contains(r) && !meets(taken) && !(clearOfReserved && meets(reserved));
        };
        for (int step = 0; step < c.steps; ++step) {
            const QRect r(x(rng), y(rng), size(rng) / 2, size(rng) / 2);
            switch (step % 6) {
            case 0:
                space.Block(r);
                taken.push_back(r);
                break;
            case 1:
                space.Reserve(r);
                reserved.push_back(r);
                break;
            case 2: {
                const bool clearOfReserved = step % 4 == 2;
                const bool expected = expectedFree(r, clearOfReserved);
                ASSERT_EQ(space.TakeIfFree(QStringLiteral("t"), r, clearOfReserved), expected) << step;
                if (expected)
                    taken.push_back(r);
                break;
            }
            default:
                ASSERT_EQ(space.IsFree(r), expectedFree(r, false)) << step;
                ASSERT_EQ(space.IsFree(r, true), expectedFree(r, true)) << step;
            }
        }
    }
}

// A window's repaints work in the memory it keeps: each answers as a space
// with a block of its own would, and nothing the last repaint marked (in a
// window of the same size, a smaller one, a larger one or one moved) is
// seen by the next.
TEST(LabelSpace, RepaintsInAKeptMemoryAnswerAsFreshSpacesWould)
{
    struct Case {
        std::string_view name;
        std::vector<QRect> repaints;  // the bounds of each, in turn
    };
    const Case cases[] = {
        {"the same window", {QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080)}},
        {"smaller, then larger than the memory",
         {QRect(0, 0, 640, 480), QRect(-37, 15, 131, 77), QRect(0, 0, 2560, 1440), QRect(0, 0, 640, 480)}},
        {"moved", {QRect(0, 0, 300, 200), QRect(50, -20, 300, 200), QRect(0, 0, 300, 201)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        ChartOverlays::LabelSpaceMemory memory;
        std::vector<QRect> marked;  // by the last repaint
        std::mt19937 rng(29);
        for (size_t k = 0; k < c.repaints.size(); ++k) {
            SCOPED_TRACE(k);
            const QRect& bounds = c.repaints[k];
            LabelSpace space(bounds, &memory), fresh(bounds);
            for (const QRect& r : marked) {
                ASSERT_EQ(space.IsFree(r), fresh.IsFree(r));
                ASSERT_EQ(space.IsFree(r, true), fresh.IsFree(r, true));
            }
            marked.clear();
            const QRect around = bounds.adjusted(-20, -20, 20, 20);
            std::uniform_int_distribution<int> x(around.left(), around.right()), y(around.top(), around.bottom());
            std::uniform_int_distribution<int> size(1, std::min(80, bounds.height() / 3));
            for (int step = 0; step < 1500; ++step) {
                const QRect r(x(rng), y(rng), size(rng), size(rng) / 3 + 1);
                switch (step % 4) {
                case 0:
                    space.Block(r);
                    fresh.Block(r);
                    marked.push_back(r);
                    break;
                case 1:
                    space.Reserve(r);
                    fresh.Reserve(r);
                    marked.push_back(r);
                    break;
                case 2: {
                    const bool taken = fresh.TakeIfFree(QStringLiteral("t"), r, step % 8 == 2);
                    ASSERT_EQ(space.TakeIfFree(QStringLiteral("t"), r, step % 8 == 2), taken) << step;
                    if (taken)
                        marked.push_back(r);
                    break;
                }
                default:
                    ASSERT_EQ(space.IsFree(r), fresh.IsFree(r)) << step;
                    ASSERT_EQ(space.IsFree(r, true), fresh.IsFree(r, true)) << step;
                }
            }
            // The repaint placed labels and left some out.
            EXPECT_GT(space.Placed().size(), 5u);
            EXPECT_LT(space.Placed().size(), 375u);
        }
    }
}

// A look at where places of one height are free answers, for every place
// of that height, as the space did when looked at: across words and bands
// of rows, on the bounds' edges, over rows never marked, for heights a
// power of two and not. Later labels only take more room, so a place it
// found taken stays taken in the space; a place of another height it does
// not answer for.
TEST(LabelSpace, ALookAtFreeColumnsAnswersAsTheSpaceDidThen)
{
    struct Case {
        std::string_view name;
        QRect bounds;
        int height;
        int marks;
    };
    const Case cases[] = {
        {"a window, labels 19 high", QRect(0, 0, 1920, 1080), 19, 900},
        {"a window, labels 16 high", QRect(0, 0, 1920, 1080), 16, 900},
        {"an odd size away from the origin", QRect(-37, 15, 131, 77), 13, 60},
        {"places one row high", QRect(0, 0, 200, 50), 1, 40},
        {"places as high as the bounds", QRect(4, -3, 129, 33), 33, 5},
        {"places higher than the bounds", QRect(0, 0, 100, 20), 21, 5},
        {"nothing marked", QRect(0, 0, 300, 200), 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        for (const bool clearOfReserved : {false, true}) {
            SCOPED_TRACE(clearOfReserved ? "clear of reserved symbols" : "clear of labels and blocked symbols");
            LabelSpace space(c.bounds);
            std::mt19937 rng(23);
            const QRect around = c.bounds.adjusted(-30, -30, 30, 30);
            std::uniform_int_distribution<int> x(around.left(), around.right()), y(around.top(), around.bottom());
            // Marks in the upper half only: the lower bands are never marked.
            std::uniform_int_distribution<int> upperY(around.top(), c.bounds.center().y());
            std::uniform_int_distribution<int> side(1, 40), width(0, 150);
            for (int i = 0; i < c.marks; ++i) {
                const QRect r(x(rng), upperY(rng), side(rng), side(rng));
                if (i % 3 == 0)
                    space.Block(r);
                else if (i % 3 == 1)
                    space.Reserve(r);
                else
                    space.TakeIfFree(QStringLiteral("t"), r);
            }
            ChartOverlays::FreeColumns columns;
            columns.Look(space, c.height, clearOfReserved);
            std::vector<QRect> places;
            for (int i = 0; i < 4000; ++i)
                places.emplace_back(x(rng), y(rng), i % 4 == 0 ? 1 : width(rng), c.height);
            int free = 0;
            for (const QRect& r : places) {
                ASSERT_EQ(columns.MayBeFree(r), space.IsFree(r, clearOfReserved))
                    << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
                free += columns.MayBeFree(r);
                EXPECT_TRUE(columns.MayBeFree(QRect(r.topLeft(), QSize(r.width(), c.height + 1))));
            }
            if (c.height <= c.bounds.height())
                EXPECT_GT(free, 0);
            // Labels taken after the look.
            int taken = 0;
            for (const QRect& r : places)
                taken += space.TakeIfFree(QStringLiteral("u"), r, clearOfReserved);
            EXPECT_EQ(taken > 0, free > 0);
            for (const QRect& r : places)
                if (!columns.MayBeFree(r))
                    ASSERT_FALSE(space.IsFree(r, clearOfReserved));
        }
    }
}

TEST(StreamLabels, ALabelOnAnotherMovesAroundItsArrowOrIsLeftOut)
{
    StreamFixtures::EnsureGuiApp();
    const StreamLayerView base = Window();
    StreamLayerSettings settings;
    settings.streamAsShape = false;
    struct Case {
        const char* name;
        int streams;         // at one spot, all alike
        float directionDeg;  // of every stream there
    };
    const Case cases[] = {
        {"two at one spot, stream east", 2, 90},
        {"three at one spot, stream north", 3, 0},
        {"seven at one spot, stream north", 7, 0},
        {"seven at one spot, stream south-west", 7, 225},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVector<StreamResult> results;
        for (int i = 0; i < c.streams; ++i)
            results.append(Stream(50.5, -1.5, c.directionDeg, 1.5f));
        StreamLayerView view = base;
        LabelSpace labels(QRect(0, 0, view.widthPx, view.heightPx));
        view.labels = &labels;
        QImage img(view.widthPx, view.heightPx, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        // Every arrow is drawn, labelled or not.
        EXPECT_EQ(DrawStreams(p, results, view, settings), c.streams);
        p.end();
        ExpectApart(labels.Placed(), QRect(0, 0, view.widthPx, view.heightPx));
        ExpectClearOfArrowsAndNear(labels, img, settings);
        // With the stream north the first keeps its own place, below and
        // right of the diamond and clear of its mark; otherwise it moves
        // round the diamond or the tip. Room near the arrow is found for at
        // least three; the rest are left out.
        ASSERT_FALSE(labels.Placed().empty());
        if (c.directionDeg == 0)
            EXPECT_EQ(labels.Placed()[0].rect.topLeft(), QPoint(305, 205));
        EXPECT_GE(labels.Placed().size(), static_cast<size_t>(std::min(c.streams, 3)));
        EXPECT_LE(labels.Placed().size(), static_cast<size_t>(c.streams));
        const QString text =
            QStringLiteral("1.5@%1°").arg(static_cast<int>(c.directionDeg), 3, 10, QLatin1Char('0'));
        for (const PlacedLabel& l : labels.Placed())
            EXPECT_EQ(l.text, text);
    }
}

TEST(StreamLabels, TheModelGivesWayToTheDiamondsAndHasItsOwnColour)
{
    StreamFixtures::EnsureGuiApp();
    StreamLayerView view = Window();
    LabelSpace labels(QRect(0, 0, view.widthPx, view.heightPx));
    view.labels = &labels;
    StreamLayerSettings settings;
    settings.streamAsShape = false;  // line arrows at the diamonds, polygons for the model
    settings.streamFilled = 1;
    // A diamond and a model point at the same spot, streams a little apart.
    const QVector<StreamResult> diamonds{Stream(50.5, -1.5, 316, 0.3f)};
    const QVector<ModelStreamResult> model{ModelStream(50.5f, -1.5f, 136, 0.4f)};
    QImage img(view.widthPx, view.heightPx, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(22);  // the model's labels are written in the painter's font
    p.setFont(font);
    // As the chart window does: the model's arrows are marked first, so the
    // diamonds' labels keep off them too.
    BlockHarmonicArrows(model, view, settings);
    EXPECT_EQ(DrawStreams(p, diamonds, view, settings), 1);
    EXPECT_EQ(DrawHarmonicStreams(p, model, view, settings), 1);
    p.end();

    ASSERT_EQ(labels.Placed().size(), 2u);
    EXPECT_EQ(labels.Placed()[0].text, QStringLiteral("0.3@316°"));
    // Not the diamond's own place (below and right, off its mark): the
    // model's arrow runs there.
    EXPECT_NE(labels.Placed()[0].rect.topLeft(), QPoint(305, 205));
    EXPECT_EQ(labels.Placed()[1].text, QStringLiteral("0.4@136°"));
    // The model's own place, above and right of its point, went to the
    // diamond's label: the model's moved.
    const int h = labels.Placed()[1].rect.height();
    EXPECT_TRUE(labels.Placed()[0].rect.intersects(QRect(305, 195 - h, labels.Placed()[1].rect.width(), h)));
    EXPECT_NE(labels.Placed()[1].rect.topLeft(), QPoint(305, 195 - h));
    ExpectApart(labels.Placed(), QRect(0, 0, view.widthPx, view.heightPx));
    ExpectClearOfArrowsAndNear(labels, img, settings);

    // Both layers' arrows are there, each in its own colour.
    ASSERT_NE(settings.modelColour, settings.streamColour);
    EXPECT_GT(CountColour(img, settings.streamColour), 5);
    EXPECT_GT(CountColour(img, settings.modelColour), 5);
}

TEST(StreamLabels, NoLabelRunsOffTheChart)
{
    StreamFixtures::EnsureGuiApp();
    StreamLayerView view = Window();
    // The chart image ends 40 pixels short of the window's right edge.
    LabelSpace labels(QRect(0, 0, 560, 400));
    view.labels = &labels;
    StreamLayerSettings settings;
    settings.streamAsShape = true;
    // A diamond near the chart's right edge: its own place runs off it, so
    // the label goes to the left of its arrow.
    const QVector<StreamResult> results{Stream(50.5, -1.0 - 50.0 / 600, 0, 1.0f)};
    QImage img(view.widthPx, view.heightPx, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    EXPECT_EQ(DrawStreams(p, results, view, settings), 1);
    p.end();
    ExpectApart(labels.Placed(), labels.Bounds());
    ASSERT_EQ(labels.Placed().size(), 1u);
    EXPECT_LT(labels.Placed()[0].rect.right(), 550);
}

TEST(StreamLabels, TheModelColourStaysApartFromTheDiamondColour)
{
    struct Case {
        const char* name;
        QColor stream;
    };
    const Case cases[] = {
        {"magenta, the default", QColor(255, 0, 255)},
        {"red", QColor(255, 0, 0)},
        {"blue", QColor(0, 0, 255)},
        {"the model's own green", QColor(0, 140, 0)},
        {"a green near it", QColor(30, 170, 40)},
        {"black", QColor(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QColor m = ModelStreamColour(c.stream);
        const int dr = m.red() - c.stream.red(), dg = m.green() - c.stream.green(), db = m.blue() - c.stream.blue();
        EXPECT_GE(std::sqrt(double(dr * dr + dg * dg + db * db)), 120.0);
    }
    EXPECT_EQ(ModelStreamColour(QColor(255, 0, 255)), QColor(0, 140, 0));
}
