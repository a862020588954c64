// The streams at every diamond for the selected time, the area that keeps
// them, and the stream layers painted from them.
#include "stream_fixtures.h"
#include "streams/diamond_streams.h"
#include "streams/stream_layers.h"
#include "support/recorder.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

using namespace Streams;
using StreamFixtures::ConstantDiamond;

namespace {

// Builds a lookup that ignores its int argument and always returns the same tide state from
// SlotFromMinutes, so every diamond is computed at one fixed moment relative to high water.
PortStateLookup AtMinutes(int minutesFromHW, float range = 4.0f)
{
    // The capture is by value, so the returned lambda keeps its own copies of the minutes and the
    // range after AtMinutes returns.
    return [=](int) { return std::optional<PortTideState>(SlotFromMinutes(minutesFromHW, range)); };
}

}  // namespace

TEST(StreamResults, OnePerDiamondTheFirstIncluded)
{
    // The default-constructed middle entry is the blank spare. The third diamond sits on two
    // rounding edges: a rate of 0.05 and a direction of 359.5.
    const QVector<Diamond> ds{ConstantDiamond(50, -1, 45, 1.23f, 2045, 7), Diamond{},
                              ConstantDiamond(50.2f, -1, 359.5f, 0.05f, 2045, 8)};
    // There is one result per input entry, blank ones included, so the indexes match the input
    // vector.
    const QVector<StreamResult> r = CalculateStreamResults(ds, AtMinutes(0));
    ASSERT_EQ(r.size(), 3);
    EXPECT_TRUE(r[0].Valid);
    EXPECT_EQ(r[0].Label, QStringLiteral("2045-7"));
    // The rate is kept to one decimal, so 1.23 becomes 1.2.
    EXPECT_FLOAT_EQ(r[0].Rate, 1.2f);
    EXPECT_FLOAT_EQ(r[0].Direction, 45.0f);
    EXPECT_FALSE(r[1].Valid) << "a blank spare entry has no stream";
    EXPECT_FLOAT_EQ(r[2].Rate, 0.1f) << "0.05 kn rounds half away from zero";
    EXPECT_FLOAT_EQ(r[2].Direction, 0.0f) << "359.5 degrees rounds to 360, which leaves the engine as 0";
    EXPECT_FLOAT_EQ(r[2].DirectionRad, 0.0f);
}

TEST(StreamResults, LabelIsCutAtTenCharacters)
{
    // The full label would be 123456-78901, which is 12 characters; keeping the first ten gives
    // 123456-789.
    EXPECT_EQ(StreamResultLabel(ConstantDiamond(0, 0, 0, 0, 123456, 78901)), QStringLiteral("123456-789"));
}

TEST(StreamResults, RefPortsInOrderOfFirstAppearance)
{
    QVector<Diamond> ds;
    // The ports 5, 3, 5, 7, 3 contain repeats, so the list keeps only the first time each port
    // appears.
    for (float p : {5.0f, 3.0f, 5.0f, 7.0f, 3.0f}) {
        Diamond d = ConstantDiamond(50, 0, 0, 1);
        d.RefPort = p;
        ds << d;
    }
    EXPECT_EQ(ListRefPorts(ds), (QVector<int>{5, 3, 7}));
}

TEST(StreamResults, ComponentsBlendTheTwoHoursAsVectors)
{
    Diamond d = ConstantDiamond(50, 0, 0, 0);
    StreamFixtures::SetHour(d, 7, 0, 2, 1);    // HW: north
    StreamFixtures::SetHour(d, 8, 90, 2, 1);   // HW+1: east
    // 30 minutes after high water (m = 0): HW+1's vector alone.
    QVector<StreamResult> r = CalculateTidalComponents({d}, AtMinutes(30));
    EXPECT_FLOAT_EQ(r[0].Direction, 90.0f);
    EXPECT_FLOAT_EQ(r[0].Rate, 2.0f);
    // At high water (m = 30) both hours weigh sin 45 degrees.
    r = CalculateTidalComponents({d}, AtMinutes(0));
    // Each vector is scaled by sin 45, about 0.707. That gives east and north parts of about 1.414
    // each, which add up to a rate of 2 on a bearing of 45.
    EXPECT_FLOAT_EQ(r[0].Direction, 45.0f);
    EXPECT_FLOAT_EQ(r[0].Rate, 2.0f);
}

TEST(DiamondArea, ResultsSizedToTheAreaAndClearedOnLoad)
{
    // The recorder gathers the messages raised while it lives; the counts are checked after Load
    // and again after Compute.
    TestSupport::DialogRecorder rec;
    DiamondArea area;
    StreamFixtures::RegularPort port(2.0f, 3.0f);
    Diamond equal = ConstantDiamond(50, 0, 10, 1, 2045, 9);
    // Setting both ranges equal is what raises the single message at load.
    equal.Sprange = equal.Nprange = 3.0f;
    area.Load({ConstantDiamond(50, 0, 10, 1), equal, Diamond{}});
    EXPECT_EQ(area.Diamonds().size(), 2) << "the blank spare entry is dropped";
    EXPECT_EQ(rec.messages().size(), 1u) << "equal ranges named at load";
    area.Compute(port, Moment::FromDayOfYear(2026, 100, 12.0f));
    area.Compute(port, Moment::FromDayOfYear(2026, 100, 12.5f));
    EXPECT_EQ(rec.messages().size(), 1u) << "and never again while computing";
    ASSERT_EQ(area.Results().size(), 2);
    EXPECT_TRUE(area.Results()[1].Valid);
    EXPECT_FLOAT_EQ(area.Results()[1].Rate, 1.0f);

    // Reloading resizes the results to the new area, and they stay invalid until Compute runs
    // again.
    area.Load({ConstantDiamond(51, 0, 10, 1)});
    ASSERT_EQ(area.Results().size(), 1);
    EXPECT_FALSE(area.Results()[0].Valid) << "another area's results are gone";
}

TEST(StreamLayers, ArrowSizesAndLabels)
{
    struct Case {
        float rate;
        double fraction;
        int pen;
    };
    // Each row gives a rate, the expected arrow length as a fraction of the view width, and the
    // pen width. The pairs 2.0/2.1 and 8.0/8.1 sit on either side of a step; for example, 2.1 kn
    // in 900 px gives 45 px with pen 3.
    const Case cases[] = {{0.5f, 1 / 50.0, 1}, {1.0f, 1 / 30.0, 2}, {2.0f, 1 / 30.0, 2}, {2.1f, 1 / 20.0, 3},
                          {4.0f, 1 / 20.0, 3}, {8.0f, 1 / 15.0, 3}, {8.1f, 1 / 15.0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        const ArrowSize s = LineArrowSize(c.rate, 900);
        EXPECT_DOUBLE_EQ(s.lengthPx, 900 * c.fraction);
        EXPECT_EQ(s.penWidth, c.pen);
    }
    // The rate is shown with one decimal and the direction as three digits with a degree sign; a
    // zero rate shows SLACK.
    EXPECT_EQ(StreamLabelText(1.2f, 45), QStringLiteral("1.2@045\u00B0"));
    EXPECT_EQ(StreamLabelText(0, 200), QStringLiteral("SLACK"));
}

TEST(StreamLayers, PolygonPointsAlongTheStream)
{
    // North at 2 kn with length factor 2: s = 4, tip 16 pixels straight up.
    QVector<QPoint> p = StreamPolygon(QPointF(100, 100), 0, 2.0f, 2);
    EXPECT_EQ(p[0], QPoint(100, 100));
    EXPECT_EQ(p[4], QPoint(100, 84));
    // For a northward arrow, point 1 lies left of the shaft and point 7 lies right of it.
    EXPECT_LT(p[1].x(), 100);
    EXPECT_GT(p[7].x(), 100);
    // 1.25 kn: 2.5 rounds to even 2, raised to the smallest arrow s = 4.
    EXPECT_EQ(StreamPolygon(QPointF(0, 0), 90, 1.25f, 2)[4], QPoint(16, 0));
    // Slack water still gets a small arrow.
    EXPECT_EQ(StreamPolygon(QPointF(0, 0), 180, 0, 2)[4], QPoint(0, 16));
}

TEST(StreamLayers, ArrowsDrawnOffscreenMatchTheStreams)
{
    StreamFixtures::RegularPort port(4.0f, 3.2f);
    std::mt19937 rng(7);
    DiamondArea area;
    {
        // This second recorder catches any messages the random field raises at load and ends with
        // the block, so none of them leak out.
        TestSupport::DialogRecorder quiet;
        area.Load(StreamFixtures::RandomField(rng, 12, 50.0f, -2.0f, 0.5f, 3.0f));
    }
    area.Compute(port, Moment::FromDayOfYear(2026, 200, 14.5f));

    StreamLayerView view;
    view.widthPx = 900;
    view.heightPx = 700;
    view.southLat = 49.95;
    view.northLat = 50.55;
    view.westLon = -2.1;
    view.eastLon = -1.15;
    // Maps longitude linearly to x from the west edge and latitude to y from the north edge, so
    // north is up: latitude 50.55 gives y 0.
    view.toWindow = [&](const CMQuorvel1::Position& at) {
        return QPointF((at.lon - view.westLon) / (view.eastLon - view.westLon) * view.widthPx,
                       (view.northLat - at.lat) / (view.northLat - view.southLat) * view.heightPx);
    };
    StreamLayerSettings settings;
    settings.hideStreamId = true;
    QImage img(view.widthPx, view.heightPx, QImage::Format_RGB32);
    img.fill(Qt::white);
    int drawn = 0;
    {
        // The painter is scoped so that painting ends before any pixels are read.
        QPainter p(&img);
        drawn = DrawStreams(p, area.Results(), view, settings);
    }
    int expected = 0;
    for (const StreamResult& r : area.Results()) {
        // Only valid results with a positive rate are counted, and the total must equal what
        // DrawStreams returns.
        if (!r.Valid || r.Rate <= 0)
            continue;
        ++expected;
        SCOPED_TRACE(r.Label.toStdString());
        const QPointF at = view.toWindow(r.Pos);
        const double len = LineArrowSize(r.Rate, view.widthPx).lengthPx;
        // This is the stream's unit vector in window coordinates; the cosine is negated because y
        // grows downward. For example, 90 degrees gives (1, 0).
        const double dx = std::sin(r.Direction * M_PI / 180), dy = -std::cos(r.Direction * M_PI / 180);
        // Magenta along the shaft towards the stream, none behind the diamond.
        const auto magentaNear = [&](double x, double y) {
            // Searching the 3 by 3 block around the rounded point lets a one-pixel rounding offset
            // still match a magenta pixel.
            for (int ox = -1; ox <= 1; ++ox)
                for (int oy = -1; oy <= 1; ++oy) {
                    const QColor c = img.pixelColor(static_cast<int>(std::lround(x)) + ox,
                                                    static_cast<int>(std::lround(y)) + oy);
                    if (c.red() > 200 && c.blue() > 200 && c.green() < 80)
                        return true;
                }
            return false;
        };
        EXPECT_TRUE(magentaNear(at.x() + dx * len * 0.5, at.y() + dy * len * 0.5));
        EXPECT_TRUE(magentaNear(at.x() + dx * len * 0.9, at.y() + dy * len * 0.9));
        // Finding no magenta behind the diamond shows that the arrow points along the stream's
        // direction, not against it.
        EXPECT_FALSE(magentaNear(at.x() - dx * len * 0.6, at.y() - dy * len * 0.6));
    }
    EXPECT_EQ(drawn, expected);

    // A diamond exactly on the edge of the view is not drawn; nor is anything
    // with the layer switched off.
    QVector<StreamResult> edge{area.Results()[0]};
    // Putting the diamond on northLat maps it to y 0, exactly on the view's edge.
    edge[0].Pos.lat = view.northLat;
    QPainter p(&img);
    EXPECT_EQ(DrawStreams(p, edge, view, settings), 0);
    // showStreams is a float, and 0 switches the layer off.
    settings.showStreams = 0.0f;
    EXPECT_EQ(DrawStreams(p, area.Results(), view, settings), 0);
}
