// The index of positions the point layers look things up in: what it finds
// in a box is exactly what a look at every point would find, in list order.
#include "charts/indexed_wrecks.h"
#include "charts/position_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string_view>
#include <vector>

using ChartOverlays::PositionBox;
using ChartOverlays::PositionGrid;

namespace {

// Holds each test point as floats; Build reads these through the lambdas by index.
struct LatLon {
    float lat;
    float lon;
};

// Gives the reference answer: it checks every point, includes all four box edges, and returns
// indices in ascending order. A NaN coordinate fails every comparison, so it is never found. An
// infinite longitude fails the east test.
std::vector<int32_t> Walked(const std::vector<LatLon>& points, const PositionBox& box)
{
    std::vector<int32_t> out;
    for (size_t i = 0; i < points.size(); ++i) {
        const LatLon& p = points[i];
        if (p.lat >= box.south && p.lat <= box.north && p.lon >= box.west && p.lon <= box.east)
            out.push_back(static_cast<int32_t>(i));
    }
    return out;
}

}  // namespace

TEST(PositionGrid, FindsWhatAWalkOverEveryPointFinds)
{
    // NaN and infinite coordinates check that the grid leaves out exactly the points that the walk
    // leaves out.
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // A fixed seed makes the points and boxes the same on every run.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    struct Case {
        std::string_view name;
        std::vector<LatLon> points;
    };
    std::vector<Case> cases;
    {
        std::vector<LatLon> spread;
        for (int i = 0; i < 20000; ++i)
            spread.push_back({50.0f + u(rng), -3.0f + 2.0f * u(rng)});
        cases.push_back({"20,000 spread over a chart", spread});
    }
    {
        // Most in one bay, a few far off, several on the same spot.
        std::vector<LatLon> clustered;
        // The 5000 clustered points lie within 0.01 degrees of each other; the 50 that follow are
        // spread over most of the globe, and the 20 after them share one spot.
        for (int i = 0; i < 5000; ++i)
            clustered.push_back({50.5f + 0.01f * u(rng), -1.5f + 0.01f * u(rng)});
        for (int i = 0; i < 50; ++i)
            clustered.push_back({-60.0f + 120.0f * u(rng), -170.0f + 340.0f * u(rng)});
        for (int i = 0; i < 20; ++i)
            clustered.push_back({50.505f, -1.495f});
        cases.push_back({"a cluster, far-off points and one spot shared", clustered});
    }
    cases.push_back({"one point", {{50.5f, -1.5f}}});
    cases.push_back({"all on one parallel", {{50.0f, -2.0f}, {50.0f, -1.0f}, {50.0f, 0.0f}, {50.0f, 1.0f}}});
    cases.push_back({"no number and infinite positions beside good ones",
                     {{kNaN, -1.5f}, {50.5f, -1.5f}, {50.6f, kInf}, {-kInf, 0.0f}, {50.7f, -1.4f}}});
    // An empty list must build, and every Collect on it must add nothing.
    cases.push_back({"none", {}});

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        PositionGrid grid;
        grid.Build(
            qsizetype(c.points.size()), [&](qsizetype i) { return c.points[size_t(i)].lat; },
            [&](qsizetype i) { return c.points[size_t(i)].lon; });
        std::vector<PositionBox> boxes = {
            {50.2, 50.3, -2.0, -1.8},         // a zoomed-in view
            {-90, 90, -180, 180},             // everything
            {50.5, 50.5, -1.5, -1.5},         // a point on a point
            {60.0, 61.0, 10.0, 11.0},         // beyond every point
            {50.505, 50.51, -1.5, -1.495},    // edges on points
        };
        // These 200 random boxes start between 49.8 and 51.2 N and span up to 0.3 degrees of
        // latitude and 0.5 of longitude, so many of them cross the edges of the data.
        for (int i = 0; i < 200; ++i) {
            const double s = 49.8 + 1.4 * u(rng), w = -3.2 + 2.4 * u(rng);
            boxes.push_back({s, s + 0.3 * u(rng), w, w + 0.5 * u(rng)});
        }
        for (const PositionBox& box : boxes) {
            // Collect appends to the vector, so the -7 must stay first, ahead of the indices
            // found.
            std::vector<int32_t> found = {-7};  // what was there before stays
            grid.Collect(box, found);
            std::vector<int32_t> expected = Walked(c.points, box);
            expected.insert(expected.begin(), -7);
            ASSERT_EQ(found, expected) << box.south << " " << box.north << " " << box.west << " " << box.east;
        }
    }
}

// The wreck list and its index are one value: every write rebuilds both.
TEST(PositionGrid, TheWreckListIsIndexedAtEveryWrite)
{
    auto wreck = [](int id, float lat, float lon) {
        ReadDataBases::WreckListEntry e;
        e.iD = id;
        e.Pos = {lat, lon};
        return e;
    };
    const PositionBox nearNeedles{50.6, 50.7, -1.7, -1.5};
    // Only the first wreck, at 50.65 N 1.6 W, lies inside nearNeedles, so index 0 is found.
    ReadDataBases::IndexedWrecks list = {wreck(1, 50.65f, -1.6f), wreck(2, 50.0f, -1.0f)};
    std::vector<int32_t> found;
    list.Collect(nearNeedles, found);
    EXPECT_EQ(found, std::vector<int32_t>{0});

    QVector<ReadDataBases::WreckListEntry> read = {wreck(3, 50.0f, -1.0f), wreck(4, 50.61f, -1.51f),
                                                   wreck(5, 50.69f, -1.69f)};
    // Assigning from a QVector replaces both the entries and the index; wrecks 4 and 5 sit at
    // positions 1 and 2, and Collect returns positions, not iD values.
    list = read;
    found.clear();
    list.Collect(nearNeedles, found);
    EXPECT_EQ(found, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(list[2].iD, 5);

    // Clearing must empty the index along with the entries, or stale positions would still be
    // found.
    list.clear();
    found.clear();
    list.Collect(nearNeedles, found);
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(list.isEmpty());
}
