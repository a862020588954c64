// The tide engine's reference ports as the stream computations see them.
#include "stream_fixtures.h"
#include "streams/passage_engine.h"
#include "streams/ref_port_tide_source.h"
#include "tides/port_record.h"
#include "tides/ref_port_tides.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

using namespace Streams;

namespace {

TidePorts::PortRecord SemiDiurnalPort(const QString& name)
{
    TidePorts::PortRecord p;
    p.PortNo = QStringLiteral("0001");
    p.PortName = name;
    p.Lat = 50.8f;
    p.Lon = -1.1f;
    p.Z0 = 2.8f;
    p.M2g = 320;
    p.M2Hm = 1.4f;
    p.S2g = 10;
    p.S2Hm = 0.5f;
    p.K1g = 80;
    p.K1Hm = 0.07f;
    p.O1g = 320;
    p.O1Hm = 0.06f;
    p.MonthHM2.fill(1.4f);
    return p;
}

}  // namespace

TEST(RefPortTideSource, GivesTheEngineSlotForEveryMoment)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Refports.hc"));
    ASSERT_FALSE(TidePorts::WritePortFile(path, {SemiDiurnalPort(QStringLiteral("PORTSMOUTH")), SemiDiurnalPort(QStringLiteral("COWES"))})
                     .has_value());
    RefPortTideSource source(path, {2}, false);
    const CMQuorvel1::RefPortSet& set = source.Day(120, 2026);
    ASSERT_TRUE(set.ok()) << set.error.toStdString();
    ASSERT_EQ(set.diamondRefPorts, QVector<int>{2});  // the area's one port is the set's first
    // Every minute of the day and moments between minutes, first walking
    // backwards then forwards, so that the source's ten-minute blocks are
    // first met from their last minutes and then from their first.
    std::vector<float> times;
    for (int m = 1439; m >= 0; --m)
        times.push_back(m / 60.0f + (m % 3) * 0.2f / 60.0f);
    for (int m = 0; m < 1440; m += 7)
        times.push_back(m / 60.0f);
    for (float t : times) {
        SCOPED_TRACE(t);
        const GeoTiffChartDeclares::RefPortDay direct =
            GeoTiffChartDeclares::CalculateRefPortDay(set.dayCurves[0], true, t);
        for (int pass = 0; pass < 2; ++pass) {  // computed, then kept
            const std::optional<PortTideState> s = source.At(2, Moment::FromDayOfYear(2026, 120, t));
            ASSERT_TRUE(s.has_value());
            EXPECT_EQ(s->hourFromHW, direct.HourFromHW);
            EXPECT_EQ(s->minutesLeft, direct.MinutesLeft);
            EXPECT_EQ(s->rangeM, direct.RangeM);
        }
    }
    EXPECT_GT(source.At(2, Moment::FromDayOfYear(2026, 120, 12.0f))->rangeM, 2.0f)
        << "a spring-neap range of the port's size";
    EXPECT_FALSE(source.At(1, Moment::FromDayOfYear(2026, 120, 12.0f)).has_value())
        << "port 1 is not one of the area's";
}

TEST(RefPortTideSource, PassageThroughMidnightUsesTheNextDaysTides)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Refports.hc"));
    ASSERT_FALSE(TidePorts::WritePortFile(path, {SemiDiurnalPort(QStringLiteral("PORTSMOUTH"))}).has_value());
    RefPortTideSource source(path, {1}, false);
    StreamField field({StreamFixtures::TidalDiamond(50.1f, -1.2f, 70, 2.5f, 1.2f, 2045, 1)}, source);
    GeoTiffChartDeclares::CalculationLists lists;
    lists.ClearDisplayed();
    GeoTiffChartDeclares::LegRequest leg;
    leg.start = {50.1f, -1.3f};
    leg.end = {50.2f, -1.0f};
    leg.speedKn = 5;
    leg.departure = Moment::FromDayOfYear(2026, 365, 23.0f);
    const auto r = GeoTiffChartDeclares::CalculateRouteWithStreams(field, leg, {}, lists);
    EXPECT_TRUE(r.destinationReached);
    ASSERT_GT(lists.CogPoints.size(), 20);
    const auto& last = lists.CogPoints.back();
    EXPECT_EQ(last.Year, 2027);
    EXPECT_EQ(last.Day, 1);
    const StreamStep& step = lists.StreamSteps.back();
    const std::optional<PortTideState> tide = source.At(1, Moment::FromDayOfYear(2027, 1, step.Time));
    ASSERT_TRUE(tide.has_value());
    const DiamondStream expected = InterpolateDiamond(field.diamonds()[0], *tide, RangeRule::HoldBetweenNeapsAndSprings);
    EXPECT_FLOAT_EQ(step.Rate, expected.rateKn);
}

// The three days of a reference port's curve used to be separate day
// predictions with a step at each midnight, and the step made false high
// waters there that the stream slots were counted from (Newport, 16 January
// 2026: from 17:40 on, a high water at 23:50 only 5.5 hours after the real
// one). Through a year of the shipped reference ports, the high water
// the slots refer to moves on only from one real high water to the next,
// never by less than ten hours.
TEST(RefPortTideSource, ReferenceHighWaterMovesOnlyToTheNextHighWater)
{
    const QString path = QStringLiteral(QUORVEL_SOURCE_DIR "/data/Refports.hc");
    const int portCount = TidePorts::ReadPortFile(path).ports.size();
    ASSERT_GE(portCount, 2);
    for (int port = 1; port <= portCount; ++port) {
        SCOPED_TRACE(port);
        RefPortTideSource source(path, {port}, false);
        double lastHW = -1e9;  // minutes from the start of 2026
        int changes = 0;
        for (int day = 1; day <= 365; ++day) {
            const CMQuorvel1::RefPortSet& set = source.Day(day, 2026);
            ASSERT_TRUE(set.ok()) << set.error.toStdString();
            for (int minute = 0; minute < 1440; minute += 10) {
                const float t = minute / 60.0f;
                const GeoTiffChartDeclares::RefPortDay d =
                    GeoTiffChartDeclares::CalculateRefPortDay(set.dayCurves[0], true, t);
                // The high water's minute of the day, put on its day by the
                // same seven-hour rule that the slot is counted by.
                int w = 60 * d.HighWaterTime.left(2).toInt() + d.HighWaterTime.mid(3, 2).toInt();
                if (w - minute > 420)
                    w -= 1440;
                else if (minute - w > 420)
                    w += 1440;
                const double hw = (day - 1) * 1440.0 + w;
                if (hw == lastHW)
                    continue;
                if (lastHW > -1e9) {
                    ++changes;
                    ASSERT_GE(hw - lastHW, 600.0) << "day " << day << " " << minute / 60 << ":" << minute % 60
                                                  << " high water " << d.HighWaterTime.toStdString();
                }
                lastHW = hw;
            }
        }
        EXPECT_GT(changes, 700);  // about two high waters a day
    }
}
