#include "support/recorder.h"
#include "tide_fixtures.h"
#include "platform/program_folder.h"
#include "tides/ref_port_tides.h"
#include "tides/ref_ports.h"
#include "tides/tide_curve.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

using namespace CMQuorvel1;
using TideHtPrediction::CurvePoint;

namespace {

QString WriteRefPorts(const QTemporaryDir& dir)
{
    QVector<TidePorts::PortRecord> ports;
    for (int i = 1; i <= 3; ++i) {
        TidePorts::PortRecord p = TideFixtures::FourConstituentPort();
        p.PortName = QStringLiteral("Ref %1").arg(i);
        p.M2g += 40.0f * i;
        ports.push_back(p);
    }
    const QString path = dir.filePath(QStringLiteral("Refports.hc"));
    EXPECT_FALSE(TidePorts::WritePortFile(path, ports));
    return path;
}

// A three-day curve with the given peaks (indices) on a falling background,
// each day's times from 0.
DayCurve CurveWithPeaks(std::initializer_list<int> peaks)
{
    DayCurve c(kDayCurveSize);
    for (int i = 0; i < kDayCurveSize; ++i)
        c[i] = {float((i % 144) / 6.0), 0.0f};
    for (int i = 0; i < kDayCurveSize; ++i)
        for (int p : peaks)
            c[i].valueM = std::max(c[i].valueM, float(5.0 - 0.01 * std::abs(i - p)));
    return c;
}

}  // namespace

TEST(ReferencePorts, ThreeDayCurvesForTheDiamondsPorts)
{
    QTemporaryDir dir;
    const QString path = WriteRefPorts(dir);
    const RefPortSet set = InitialiseTides(path, {3, 1}, 1, 2024, false);
    ASSERT_TRUE(set.ok()) << set.error.toStdString();
    EXPECT_EQ(set.tidesDayOfYear, 1);
    ASSERT_EQ(set.ports.size(), 3);  // every record of the file, record 1 first
    EXPECT_EQ(set.ports[0].PortName.trimmed(), QStringLiteral("Ref 1"));
    // One entry per port the diamonds use, the first at 0, in their order.
    EXPECT_EQ(set.diamondRefPorts, (QVector<int>{3, 1}));
    EXPECT_EQ(set.names, (QVector<QString>{QStringLiteral("Ref 3"), QStringLiteral("Ref 1")}));
    ASSERT_EQ(set.dayCurves.size(), 2);
    const DayCurve& c = set.dayCurves[0];
    ASSERT_EQ(c.size(), 433);  // three days and the midnight that ends them
    EXPECT_EQ(c[0].timeH, 0.0f);  // 00:00 of the day before
    EXPECT_EQ(c[144].timeH, 0.0f);
    EXPECT_NEAR(c[143].timeH, 23 + 5 / 6.0, 1e-5);
    EXPECT_NEAR(c[432].timeH, 24.0, 1e-5);
    // The day is the tide window's curve of the same port and day; the day
    // before 1 January comes from the previous year's 31 December.
    const TideHtPrediction::TideDayCurve day = TideHtPrediction::PredictTideCurve(set.ports[2], 2024, 1, false);
    const TideHtPrediction::TideDayCurve before = TideHtPrediction::PredictTideCurve(set.ports[2], 2024, 0, false);
    for (int j = 0; j < 144; ++j) {
        EXPECT_EQ(c[144 + j].valueM, day.tide[j].valueM);
        EXPECT_EQ(c[j].valueM, before.tide[j].valueM);
    }
    const RefPortSet again = InitialiseTides(path, {3, 1}, 1, 2024, false);
    for (int i = 0; i < kDayCurveSize; ++i)
        EXPECT_EQ(again.dayCurves[0][i].valueM, c[i].valueM);
}

TEST(ReferencePorts, OneDaysHeightsStartAtMidnight)
{
    const TidePorts::PortRecord port = TideFixtures::FourConstituentPort();
    for (const bool summer : {false, true}) {
        SCOPED_TRACE(summer);
        const QVector<CurvePoint> h = PredictRefPortHeights(port, 2024, 100, summer);
        ASSERT_EQ(h.size(), 148);  // 00:00 to 24:30, nothing before or after
        const TideHtPrediction::TideDayCurve day = TideHtPrediction::PredictTideCurve(port, 2024, 100, summer);
        for (int i : {0, 1, 144, 147}) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(h[i].timeH, i / 6.0, 1e-5);
            EXPECT_EQ(h[i].valueM, day.tide[i].valueM);
        }
    }
}

TEST(ReferencePorts, FailuresAreReported)
{
    QTemporaryDir dir;
    const RefPortSet missing = InitialiseTides(dir.filePath(QStringLiteral("Refports.hc")), {1}, 10, 2024, false);
    EXPECT_TRUE(missing.error.startsWith(QStringLiteral(" Reference ports file in ")));
    EXPECT_TRUE(missing.error.endsWith(QStringLiteral("\nCannot be opened.")));
    EXPECT_TRUE(missing.dayCurves.isEmpty());
    EXPECT_EQ(missing.tidesDayOfYear, 10);

    const QString path = WriteRefPorts(dir);
    const RefPortSet beyond = InitialiseTides(path, {2, 7}, 10, 2024, false);
    EXPECT_TRUE(beyond.error.startsWith(QStringLiteral("InitialiseTidesError ")));
    EXPECT_EQ(beyond.dayCurves.size(), 1);  // as far as it got
    // Port numbers are record numbers: 0 names no record, the last one does.
    EXPECT_FALSE(InitialiseTides(path, {0}, 10, 2024, false).ok());
    EXPECT_FALSE(InitialiseTides(path, {4}, 10, 2024, false).ok());
    EXPECT_TRUE(InitialiseTides(path, {3}, 10, 2024, false).ok());

    TestSupport::DialogRecorder recorder;
    Platform::SetProgramFolder(dir.path());
    const RefPortSet viaFolder = InitialiseTidesFromProgramFolder({9}, 10, 2024, false);
    ASSERT_EQ(recorder.texts().size(), 1);
    EXPECT_TRUE(recorder.texts()[0].startsWith(QStringLiteral("InitialiseTidesError ")));
}

TEST(TodaysTides, NoPortNoTides)
{
    QTemporaryDir dir;
    const QString path = WriteRefPorts(dir);
    EXPECT_FALSE(InitialiseTodaysTidesForPort(QString(), 1, 100, 2024, false));
    EXPECT_FALSE(InitialiseTodaysTidesForPort(path, 0, 100, 2024, false));
    EXPECT_FALSE(InitialiseTodaysTidesForPort(path, 4, 100, 2024, false));
    EXPECT_FALSE(InitialiseTodaysTidesForPort(dir.filePath(QStringLiteral("none.hc")), 1, 100, 2024, false));

    const auto today = InitialiseTodaysTidesForPort(path, 2, 100, 2024, false);
    ASSERT_TRUE(today);
    const TurningPoints& tp = today->turningPoints;
    ASSERT_GE(tp.count(), 3);  // a semidiurnal port: three or four a day
    ASSERT_LE(tp.count(), 5);
    ASSERT_EQ(tp.texts.size(), tp.points.size());
    for (int k = 0; k < tp.count(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(tp.texts[k].TimeText.size(), 5);
        EXPECT_EQ(tp.texts[k].TimeText.mid(2, 1), QStringLiteral(":"));
        const double h = tp.points[k].valueM;
        EXPECT_EQ(tp.texts[k].HeightText.toDouble(), std::nearbyint(h * 10) / 10);
        if (k > 0)
            EXPECT_NE(tp.points[k].valueM > tp.points[k - 1].valueM,
                      k > 1 && tp.points[k - 1].valueM > tp.points[k - 2].valueM);  // alternating
    }
}

TEST(TodaysTides, KeeperRecomputesOnANewDayOrPort)
{
    QTemporaryDir dir;
    const QString path = WriteRefPorts(dir);
    TodaysTidesKeeper keeper;
    EXPECT_TRUE(keeper.Refresh(100, 2024, path, 1, false));
    ASSERT_TRUE(keeper.tides());
    const float first = keeper.tides()->dayCurve[144].valueM;
    EXPECT_FALSE(keeper.Refresh(100, 2024, path, 1, false));  // the same day: kept
    EXPECT_TRUE(keeper.Refresh(101, 2024, path, 1, false));
    EXPECT_EQ(keeper.dayOfYear(), 101);
    EXPECT_NE(keeper.tides()->dayCurve[144].valueM, first);
    EXPECT_TRUE(keeper.Refresh(101, 2024, path, 2, false));   // another port
    EXPECT_TRUE(keeper.Refresh(101, 2024, QString(), 0, false));  // no port: no tides
    EXPECT_FALSE(keeper.tides());
}

TEST(TodaysTides, TurningPointWindowRunsFrom2350TheDayBeforeTo2340)
{
    TurningPoints tp = FindDayTurningPoints(CurveWithPeaks({143}));  // 23:50 the day before
    ASSERT_EQ(tp.count(), 1);
    ASSERT_EQ(tp.texts.size(), 1);  // the one high water is the first entry
    EXPECT_EQ(tp.texts[0].TimeText, QStringLiteral("23:50"));
    EXPECT_EQ(tp.texts[0].HeightText, QStringLiteral("5"));
    EXPECT_EQ(FindDayTurningPoints(CurveWithPeaks({287})).count(), 0);  // 23:50 of the day
    EXPECT_EQ(FindDayTurningPoints(CurveWithPeaks({286})).texts.value(0).TimeText, QStringLiteral("23:40"));
    EXPECT_EQ(FindDayTurningPoints(DayCurve(kDayCurveSize)).count(), 0);  // flat: none

    // Two equal points at the top (tents at both) are one high water
    // between them; a flat top belongs to the day that holds its first point.
    struct Case {
        const char* name;
        std::initializer_list<int> peaks;
        const char* time;  // nullptr: none listed
    };
    const Case flatTops[] = {
        {"09:10 and 09:20", {199, 200}, "09:15"},
        {"23:50 the day before and 00:00", {143, 144}, "23:55"},
        {"23:40 the day before and 23:50", {142, 143}, nullptr},
        {"23:40 and 23:50 of the day", {286, 287}, "23:45"},
    };
    for (const Case& c : flatTops) {
        SCOPED_TRACE(c.name);
        const TurningPoints flat = FindDayTurningPoints(CurveWithPeaks(c.peaks));
        ASSERT_EQ(flat.count(), c.time ? 1 : 0);
        if (c.time) {
            EXPECT_EQ(flat.texts[0].TimeText, QLatin1String(c.time));
            EXPECT_EQ(flat.points[0].valueM, 5.0f);
        }
    }
}

// The three days of a reference-port curve used to be three separate day
// predictions, with a step at each midnight that made a false high and low
// water: Newport on 1 January 2026 listed HW 23:50 and LW 00:00.
TEST(TodaysTides, NoFalseTurningPointsAtMidnightAtTheShippedPorts)
{
    // Ports with strong shallow-water terms (Edgartown, Cape Cod Canal) have
    // real double high and low waters under an hour apart, midnight included;
    // so each turning point listed within an hour of a midnight is checked
    // against the one day series that runs through that midnight without a
    // join (arguments of the day before, t = 24 at the midnight).
    const QVector<TideFixtures::SamplePort> ports = TideFixtures::SamplePorts();
    ASSERT_GE(ports.size(), 70);
    int checked = 0;
    for (const TideFixtures::SamplePort& p : ports) {
        SCOPED_TRACE((p.file + QLatin1Char(' ') + p.port.PortName.trimmed()).toStdString());
        // The year's listed turning points, hours from the start of 2026.
        QVector<double> year;
        for (int day = 1; day <= 366; ++day) {
            const TurningPoints tp = InitialiseTodaysTides(p.port, day, 2026, false).turningPoints;
            for (int k = 0; k < tp.count(); ++k) {
                const double t = tp.points[k].timeH;
                year.push_back((day - 1) * 24.0 + (k == 0 && t > 23.5 ? t - 24.0 : t));  // 23:50 the day before
            }
        }
        ASSERT_GT(year.size(), 365 * 3);
        for (int day = 2; day <= 366; ++day) {
            const double midnight = (day - 1) * 24.0;
            QVector<CurvePoint> series(26);  // 22:00 to 02:00 around the midnight, from index 1
            float heights[25];
            TideHtPrediction::PredictSteps(p.port, TideAstronomy::MakeDayArguments(2026, day - 1),
                                           TideHtPrediction::SeasonalFor(p.port, 2026, day), 133, 157, heights);
            for (int j = 1; j <= 25; ++j)
                series[j] = {float((j - 13) / 6.0), heights[j - 1]};
            const QVector<TideHtPrediction::TurningPoint> own = TideHtPrediction::FindTurningPoints(series, 2, 24, 25);
            for (const double t : year) {
                if (std::fabs(t - midnight) > 1.0)
                    continue;
                ++checked;
                const bool found = std::any_of(own.begin(), own.end(), [&](const TideHtPrediction::TurningPoint& o) {
                    return std::fabs(midnight + o.middle.timeH - t) <= 1 / 6.0 + 1e-3;
                });
                EXPECT_TRUE(found) << "turning point at " << t - midnight << " h from the midnight before day "
                                   << day;
            }
        }
    }
    EXPECT_GT(checked, 1000);

    const TidePorts::PortFile refPorts =
        TidePorts::ReadPortFile(QStringLiteral(QUORVEL_SOURCE_DIR "/data/Refports.hc"));
    ASSERT_TRUE(refPorts.ok());
    ASSERT_EQ(refPorts.ports[0].PortName.trimmed(), QStringLiteral("Newport"));
    const TurningPoints newYear = InitialiseTodaysTides(refPorts.ports[0], 1, 2026, false).turningPoints;
    for (int k = 0; k < newYear.count(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NE(newYear.texts[k].TimeText, QStringLiteral("23:50"));
        EXPECT_NE(newYear.texts[k].TimeText, QStringLiteral("00:00"));
    }
}

TEST(ReferencePortDay, HourFromHighWater)
{
    struct Case {
        const char* name;
        std::initializer_list<int> peaks;
        float timeH;
        const char* hwText;
        int hour, minutesLeft;
    };
    // Index 144 + 6h is 12:00 of the day.
    const int noon = kDayCurveDayStart + 72;
    const Case cases[] = {
        {"at high water", {noon}, 12.0f, "12:00", 0, 30},
        {"30 minutes after", {noon}, 12.5f, "12:00", 0, 0},
        {"31 minutes after", {noon}, 12.0f + 31 / 60.0f, "12:00", 1, 59},
        {"30 minutes before", {noon}, 11.5f, "12:00", -1, 0},
        {"6 hours 10 minutes before", {noon}, 5.0f + 50 / 60.0f, "12:00", -6, 40},
        {"01:00, high water at 22:40 the day before", {136}, 1.0f, "22:40", 2, 10},
        {"20:00, high water at 01:10 the day after", {288 + 7}, 20.0f, "01:10", -5, 40},
        {"two peaks ahead: the later", {noon + 6, noon + 30}, 12.0f, "17:00", -5, 30},
        {"no peak at all", {}, 12.0f, "00:00", -6, 59},
        {"a flat top of two points: high water between them", {noon, noon + 1}, 12.0f, "12:05", 0, 35},
        {"a flat top behind the time", {noon - 12, noon - 11}, 12.0f, "10:05", 2, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DayCurve curve = c.peaks.size() ? CurveWithPeaks(c.peaks) : DayCurve(kDayCurveSize);
        const GeoTiffChartDeclares::RefPortDay d = GeoTiffChartDeclares::CalculateRefPortDay(curve, true, c.timeH);
        EXPECT_EQ(d.HighWaterTime, QString::fromLatin1(c.hwText));
        EXPECT_EQ(d.HourFromHW, c.hour);
        EXPECT_EQ(d.MinutesLeft, c.minutesLeft);
    }
    // The clock mode takes the clock's time and ignores the given one.
    const DayCurve curve = CurveWithPeaks({noon});
    const auto byClock = GeoTiffChartDeclares::CalculateRefPortDay(curve, false, 3.0f, QTime(12, 0));
    EXPECT_EQ(byClock.HourFromHW, 0);
    EXPECT_EQ(byClock.MinutesLeft, 30);
    EXPECT_NEAR(byClock.RangeM, 0.39f, 1e-4);  // 39 steps either side of 12:00
    // The minute taken, which the stream source keys its cache by.
    EXPECT_EQ(GeoTiffChartDeclares::MinuteOfDayTaken(12.0f + 31 / 60.0f), 12 * 60 + 31);
    EXPECT_EQ(GeoTiffChartDeclares::MinuteOfDayTaken(9.9999f), 10 * 60);  // the minutes carry
    EXPECT_EQ(GeoTiffChartDeclares::MinuteOfDayTaken(0.0f), 0);
}

TEST(ReferencePortDay, TidesOfEveryPortOfTheSet)
{
    QTemporaryDir dir;
    const RefPortSet set = InitialiseTides(WriteRefPorts(dir), {2, 1}, 150, 2024, false);
    ASSERT_TRUE(set.ok());
    const QVector<GeoTiffChartDeclares::RefPortTide> tides =
        GeoTiffChartDeclares::CalculateRefPortTides(set, true, 9.25f);
    ASSERT_EQ(tides.size(), 2);  // one per port, in the set's order
    EXPECT_EQ(tides[0].PortName, QStringLiteral("Ref 2"));
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(tides[k].PortName, set.names[k]);
        EXPECT_GE(tides[k].TurningPointTexts.size(), 3);
        EXPECT_FALSE(tides[k].TurningPointTexts[0].TimeText.isEmpty());
        EXPECT_GT(tides[k].RangeM, 0.5f);
        EXPECT_FLOAT_EQ(tides[k].RangeText.toFloat(), tides[k].RangeM);
        EXPECT_GE(tides[k].HourFromHW, -6);
        EXPECT_LE(tides[k].HourFromHW, 6);
    }
}
