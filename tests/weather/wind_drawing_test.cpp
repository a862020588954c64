// Wind barbs and the true and apparent wind converter.
#include "weather/true_apparent.h"
#include "weather/wind_layer.h"
#include "weather/wind_list.h"
#include "core/position_text.h"
#include "core/settings_state.h"
#include "support/painting_app.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <cmath>

using WindLayer::BarbCounts;

// The cases pin the thresholds: below 5 kn nothing is drawn, 49.9 kn is still four full barbs and
// a half, and negative or NaN speeds draw nothing. The loop then checks every whole knot to 150:
// pennants count 50, full barbs 10 and half barbs 5, summing to the speed rounded down to a
// multiple of 5.
TEST(WindBarbs, CountsFrom0To150Knots)
{
    struct Case {
        float kn;
        BarbCounts barbs;
    };
    const Case cases[] = {
        {0, {0, 0, 0}},    {4.9f, {0, 0, 0}}, {5, {0, 0, 1}},    {10, {0, 1, 0}},   {25, {0, 2, 1}},
        {45, {0, 4, 1}},   {49.9f, {0, 4, 1}}, {50, {1, 0, 0}},  {55, {1, 0, 1}},   {65, {1, 1, 1}},
        {95, {1, 4, 1}},   {100, {2, 0, 0}},  {105, {2, 0, 1}},  {120, {2, 2, 0}},  {150, {3, 0, 0}},
        {-3, {0, 0, 0}},   {NAN, {0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindLayer::CountBarbs(c.kn), c.barbs) << c.kn << " kn";
    for (int kn = 0; kn <= 150; ++kn) {
        const BarbCounts b = WindLayer::CountBarbs(float(kn));
        // For 67 kn: 67 - 67 % 5 = 65, which is one pennant, one full barb and one half barb.
        EXPECT_EQ(50 * b.pennants + 10 * b.full + 5 * b.half, kn - kn % 5) << kn << " kn";
    }
}

TEST(WindBarbs, APennantIsAFilledTriangle)
{
    // A shaft from (50, 100) to (150, 100): the barbs lean back up-left from
    // the tail, and a pennant fills the triangle (50,100) (40,90) (60,100).
    const auto draw = [](float kn) {
        QImage img(200, 200, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter dc(&img);
        WindLayer::DrawWindArrow(dc, {50, 100}, {150, 100}, 10, true, WindLayer::CountBarbs(kn), 10, 0, 1);
        dc.end();
        return img;
    };
    // At x = 50 the pennant's triangle spans y from 95 to 100, so (50, 97) is inside it; a plain
    // barb runs along the line from (50, 100) to (40, 90) and misses that point.
    EXPECT_EQ(draw(55).pixelColor(50, 97), QColor(Qt::black)) << "55 kn has its triangle";
    EXPECT_EQ(draw(15).pixelColor(50, 97), QColor(Qt::white)) << "15 kn has a plain barb";
    // At x = 45 the plain barb's line is at y = 95, so this pixel lies on it.
    EXPECT_EQ(draw(15).pixelColor(45, 95), QColor(Qt::black)) << "on the barb of 15 kn";
}

// Worked case abeam: 10 kn true from 90 degrees and 5 kn of boat give sqrt(10² + 5²) = 11.18,
// shown as 11.2, from atan(10 / 5) = 63.4 degrees, shown as 063. Refused cases come back with a
// refusal text and no result texts.
TEST(TrueApparent, WorkedCases)
{
    struct Case {
        const char* name;
        bool toApparent;
        const char *dir, *speed, *boat;
        const char *outSpeed, *outDir, *refusal;
    };
    const Case cases[] = {
        {"dead ahead", true, "0", "10", "5", "15.0", "000", ""},
        {"abeam", true, "90", "10", "5", "11.2", "063", ""},
        {"quarter", true, "150", "10", "5", "6.2", "126", ""},
        {"port side stays on the port side", true, "270", "10", "5", "11.2", "297", ""},
        {"from astern, stronger than the boat", true, "180", "10", "5", "5.0", "180", ""},
        {"from astern at the boat's speed: no wind", true, "180", "5", "5", "0.0", "000", ""},
        {"comma is a decimal point", true, "0", "10,5", "5", "15.5", "000", ""},
        {"back to true", false, "0", "15", "5", "10.0", "000", ""},
        {"no boat speed", true, "0", "10", "0", "", "", "Set boat speed"},
        {"no speed over ground", false, "0", "10", "", "", "", "Set Speed Over Ground"},
        {"360 refused", true, "360", "10", "5", "", "", "Check True Wind Direction"},
        {"360 refused, apparent", false, "360", "10", "5", "", "", "Check Apparent Wind Direction"},
    };
    SettingsState settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // CalculateTrue also takes the settings' manual wind speed and direction, which the checks
        // after the loop show it writes.
        const auto r = c.toApparent ? TrueApparent::CalculateApparent(c.dir, c.speed, c.boat)
                                    : TrueApparent::CalculateTrue(settings.ManualWindSpeed, settings.ManualWindDir, c.dir, c.speed, c.boat);
        EXPECT_EQ(r.refusal, QString::fromUtf8(c.refusal));
        // Result texts are compared only for cases that were not refused.
        if (r.ok()) {
            EXPECT_EQ(r.speedText, QString::fromUtf8(c.outSpeed));
            EXPECT_EQ(r.dirText, QString::fromUtf8(c.outDir));
        }
    }
    // 15 kn apparent from ahead with 5 kn of boat is 10 kn true from ahead, and both values land
    // in the settings.
    TrueApparent::CalculateTrue(settings.ManualWindSpeed, settings.ManualWindDir, QStringLiteral("0"), QStringLiteral("15"), QStringLiteral("5"));
    EXPECT_EQ(settings.ManualWindSpeed, 10.0f);
    EXPECT_EQ(settings.ManualWindDir, 0.0f);
}

// For every whole degree the converter must match the law of cosines, and adding the opposite
// headwind must give back the true wind; with 12 kn against 5 kn the apparent wind is never zero,
// so every direction is defined.
TEST(TrueApparent, AgreesWithTheVectorTriangleForEveryDirection)
{
    const double T = 12.0, B = 5.0;
    for (int theta = 0; theta < 360; ++theta) {
        SCOPED_TRACE(theta);
        const auto r = TrueApparent::AddHeadwind(T, theta, B);
        // Law of cosines: the apparent wind is the side opposite the angle
        // 180 - theta between the true wind and the headwind.
        const double th = theta * M_PI / 180.0;
        const double A = std::sqrt(T * T + B * B + 2 * T * B * std::cos(th));
        // Clamping keeps rounding just outside -1..1 from making acos return NaN. acos gives only
        // 0 to 180 degrees, so directions past 180 are mirrored to keep the wind on the port side.
        double alpha = std::acos(std::clamp((A * A + B * B - T * T) / (2 * A * B), -1.0, 1.0)) * 180.0 / M_PI;
        if (theta > 180)
            alpha = 360.0 - alpha;
        EXPECT_NEAR(r.speedKn, A, 1e-9);
        // Differences are taken round the circle, so 359.9999 and 0 count as close.
        const double d = std::fmod(r.dirDeg - alpha + 720.0, 360.0);
        EXPECT_LT(std::min(d, 360.0 - d), 1e-6);
        // And back again.
        const auto back = TrueApparent::AddHeadwind(r.speedKn, r.dirDeg, -B);
        EXPECT_NEAR(back.speedKn, T, 1e-9);
        const double e = std::fmod(back.dirDeg - theta + 720.0, 360.0);
        EXPECT_LT(std::min(e, 360.0 - e), 1e-6);
    }
}

// The barb is drawn at (100, 100) and the red label's top row is found by scanning every pixel:
// wind from 220 degrees puts the label's top at least 5 pixels below the point, while wind from 45
// degrees puts it within 10 pixels above.
TEST(WindBarbs, LabelBelowOrAboveThePoint)
{
    TestSupport::EnsurePaintingApp();
    SettingsState settings;
    settings.Config.BarbLength = 30;
    settings.Config.BarbSpacing = 5;
    settings.Config.BarbDisplayText = true;
    settings.Config.WindFontSize = 12;
    settings.Config.WindFontColour = 255;  // red
    const auto redRows = [&settings](float fromDeg) {
        QImage img(200, 200, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter dc(&img);
        WindLayer::DrawBarb(dc, WindLayer::BarbStyleFromConfig(settings.Config), {100, 100}, 15, fromDeg);
        dc.end();
        int top = 200, bottom = -1;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if (img.pixelColor(x, y) == QColor(255, 0, 0)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return std::pair(top, bottom);
    };
    const auto below = redRows(220);
    EXPECT_GE(below.first, 105);
    const auto above = redRows(45);
    EXPECT_GE(above.first, 90);
    EXPECT_LT(above.first, 100);
    settings.Config.BarbDisplayText = false;
}

TEST(WindList, LinesOfTheDataList)
{
    struct Case {
        const char* name;
        Weather::WindRecord r;
        const char* starts;
    };
    // Worked first case: January's 31 days and leap February's 29 make day 60 the first of March,
    // and the quarter day is 06:00; 7.26 kn shows as 7.3 and 5 degrees as 005. A time within
    // rounding of midnight moves to the next day.
    const Case cases[] = {
        {"60.25 days: 1 March 2000, a leap year", {60.25f, 50.0f, -1.0f, 7.26f, 5.0f}, "1/3/2000\t06:00\t7.3 @ 005°T\t"},
        {"no padding of day and month", {float(Weather::DaysSince2000(5, 3, 2024, 6)), 50.0f, -1.0f, 13.74f, 225.0f}, "5/3/2024\t06:00\t13.7 @ 225°T\t"},
        {"a missing value", {60.0f, 50.0f, 359.0f, Weather::kNoWind, 0.0f}, "1/3/2000\t00:00\tno value\t"},
        {"just short of midnight is the next day", {60.99999f, 50.0f, -1.0f, 1.0f, 0.0f}, "2/3/2000\t00:00\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Weather::WindListLine(c.r).startsWith(QString::fromUtf8(c.starts))) << Weather::WindListLine(c.r).toStdString();
    }
    // A longitude of 359 is written as the text for -1, so the list shows east longitudes past 180
    // as west ones.
    EXPECT_TRUE(Weather::WindListLine({60.0f, 50.0f, 359.0f, 1, 0}).endsWith(CMQuorvel1::LongitudeToText(-1.0f)));
}
