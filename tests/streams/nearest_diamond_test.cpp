// The stream at a position comes from the nearest diamond: the search that
// finds it.
#include "stream_fixtures.h"
#include "streams/stream_at.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>

using namespace Streams;

// The nearest-diamond search on its grid gives the full scan's answer:
// fields of one, a few and thousands of diamonds, refused ones among them,
// twins at one place (the first of equally near ones wins), positions
// inside, at the edge of reach and far outside.
TEST(StreamFieldSearch, NearestDiamondAgreesWithTheFullScan)
{
    StreamFixtures::RegularPort port{3.0f, 3.5f};
    for (int count : {1, 3, 40, 4000}) {
        SCOPED_TRACE(count);
        std::mt19937 rng(static_cast<unsigned>(count));
        QVector<Diamond> diamonds = StreamFixtures::RandomField(rng, count, 50.0f, -2.0f, 0.05f * std::sqrt(count), 2.5f);
        if (count >= 40) {
            diamonds[5] = diamonds[count - 1];  // twins: index 5 comes first
            diamonds[7].lat = std::numeric_limits<float>::quiet_NaN();  // refused
            diamonds[9].lat = 95.0f;                                     // refused
        }
        StreamField field(diamonds, port);
        std::uniform_real_distribution<float> lat(49.0f, 52.5f), lon(-4.0f, 2.0f);
        for (int i = 0; i < 3000; ++i) {
            const float a = lat(rng), b = lon(rng);
            ASSERT_EQ(field.NearestDiamond({a, b}), field.NearestByScan({a, b})) << a << ", " << b;
        }
        for (const Diamond& d : diamonds) {
            ASSERT_EQ(field.NearestDiamond({d.lat, d.Lon}), field.NearestByScan({d.lat, d.Lon}));
            const float edge = d.lat + StreamField::kReachNm / 60.0f;
            ASSERT_EQ(field.NearestDiamond({edge, d.Lon}), field.NearestByScan({edge, d.Lon}));
        }
        for (const auto& [a, b] : {std::pair{-89.9f, 179.0f}, std::pair{89.9f, -2.0f}, std::pair{50.0f, 170.0f},
                                   std::pair{std::numeric_limits<float>::quiet_NaN(), -2.0f}})
            EXPECT_EQ(field.NearestDiamond({a, b}), field.NearestByScan({a, b})) << a << ", " << b;
    }
}
