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
    v.toWindow = [](double lat, double lon) {
        return QPointF(std::floor((lon + 2.0) * 600), std::floor((51.0 - lat) * 400));
    };
    return v;
}

StreamResult Stream(double lat, double lon, float directionDeg, float rateKn)
{
    StreamResult r;
    r.Label = QStringLiteral("T-1");
    r.Lat = lat;
    r.Lon = lon;
    r.Direction = directionDeg;
    r.DirectionRad = directionDeg * 0.017453293f;
    r.Rate = rateKn;
    r.Valid = true;
    return r;
}

ModelStreamResult ModelStream(float lat, float lon, float directionDeg, float rateKn)
{
    ModelStreamResult m;
    m.Lat = lat;
    m.Lon = lon;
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
        // The first keeps its own place, below and right of the diamond. The
        // places left of and above the arrow are always clear of it, so two
        // more find room there; at most five are written, the rest left out.
        ASSERT_FALSE(labels.Placed().empty());
        EXPECT_EQ(labels.Placed()[0].rect.topLeft(), QPoint(300, 200));
        EXPECT_GE(labels.Placed().size(), static_cast<size_t>(std::min(c.streams, 3)));
        EXPECT_LE(labels.Placed().size(), 5u);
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
    EXPECT_EQ(DrawStreams(p, diamonds, view, settings), 1);
    EXPECT_EQ(DrawHarmonicStreams(p, model, view, settings), 1);
    p.end();

    ASSERT_EQ(labels.Placed().size(), 2u);
    EXPECT_EQ(labels.Placed()[0].text, QStringLiteral("0.3@316°"));
    EXPECT_EQ(labels.Placed()[0].rect.topLeft(), QPoint(300, 200));  // the diamond's own place
    EXPECT_EQ(labels.Placed()[1].text, QStringLiteral("0.4@136°"));
    EXPECT_NE(labels.Placed()[1].rect.topLeft(), QPoint(300, 180));  // not the model's own place: it moved
    ExpectApart(labels.Placed(), QRect(0, 0, view.widthPx, view.heightPx));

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
