// The GRIB request for a chart's area.
#include "weather/grib_request.h"

#include <gtest/gtest.h>

// Each case gives a box as its upper and lower latitudes and left and right longitudes, and
// expects the complete request text. The area in it reads south, north, west, east, with every
// edge on a half degree and on or outside the box: 50.2 N becomes 50N and 1.7 E becomes 2.5E,
// while a left edge of exactly 0.5 E stays 0.5E.
TEST(GribRequestTest, EdgesMoveOutwardToTheNextHalfDegree)
{
    // Forecast hours 0 to 120 in steps of 3, which makes 41 times.
    const QString hours = QStringLiteral(
        "0,3,6,9,12,15,18,21,24,27,30,33,36,39,42,45,48,51,54,57,60,63,66,69,72,75,78,81,84,87,90,93,96,99,102,"
        "105,108,111,114,117,120");
    struct Case {
        float upper, lower, left, right;
        const char* area;
    };
    const Case cases[] = {
        {51.1f, 50.2f, -2.3f, -1.1f, "50N,52N,3W,1W|"},
        {2.0f, -1.3f, -0.2f, 0.1f, "2S,3N,1W,1E|"},     // across the equator
        {51.0f, 50.0f, 0.5f, 1.7f, "50N,52N,0.5E,2.5E|"},  // left edge exactly 0.5 E
        {-33.2f, -34.9f, 18.1f, 18.6f, "35.5S,33S,18E,19.5E|"},
    };
    for (const Case& c : cases) {
        // The first point is the upper-left corner and the second is the lower-right corner.
        const QString text = GribRequest::RequestText({c.upper, c.left}, {c.lower, c.right});
        EXPECT_EQ(text, QStringLiteral("send gfs:") + QString::fromLatin1(c.area) + QStringLiteral("0.25,0.25|") +
                            hours + QStringLiteral("|WIND"))
            << c.area;
        EXPECT_EQ(text.count(QLatin1Char(' ')), 1);  // only the one after "send"
        EXPECT_FALSE(text.contains(QLatin1Char('\n')));
    }
}

TEST(GribRequestTest, InstructionsNameTheServiceAddress)
{
    // The address appears indented by five spaces on the fourth of the ten lines.
    const QStringList lines = GribRequest::Instructions(QStringLiteral("query@saildocs.com"));
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[3], QStringLiteral("     query@saildocs.com"));
    EXPECT_EQ(lines.first(), QStringLiteral("A request for a GRIB file for this chart area"));
}
