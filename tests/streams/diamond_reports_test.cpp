// The diamond windows' reports on made-up days of samples: each detector
// against the shapes a stream can take, the month's lines, the graph's
// scale and read-out, the CSV text and the printed calendar's places.
#include "streams/diamond_editing.h"
#include "streams/diamond_reports.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace DiamondReports;

namespace {

// A day whose sample k has the rate f(minutes of its own time).
DaySteps Day(const std::function<float(int minutes)>& f)
{
    DaySteps s{};
    for (int k = 0; k < kDaySamples; ++k)
        s[size_t(k)] = DiamondStep{f(k * 10), 45.0f, 0};
    return s;
}

DaySteps FromRates(std::initializer_list<std::pair<int, float>> at, float otherwise)
{
    DaySteps s = Day([&](int) { return otherwise; });
    for (auto [k, r] : at)
        s.at(size_t(k)).Rate = r;
    return s;
}

class LocaleGuard {
public:
    explicit LocaleGuard(const QLocale& l) : saved_(QLocale()) { QLocale::setDefault(l); }
    ~LocaleGuard() { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};

}  // namespace

TEST(DiamondReports, TurnDetectorsOnMadeUpDays)
{
    // Sample 49 is at 08:10, 50 at 08:20 (sample 0 at 00:00).
    const struct Case {
        const char* name;
        DaySteps day;
        QStringList slackDaily, slackMonthly, floodDaily, floodMonthly;
    } cases[] = {
        {"a single peak at sample 49 (08:10) of 2.3 kn",
         Day([](int m) { return 2.3f - std::abs(m - 490) / 1000.0f; }),
         {},
         {},
         {QStringLiteral("08:10      2.3kn.")},
         {QStringLiteral("08:10      2.3kn.")}},
        {"a flat bottom of two equal samples 59 and 60 (09:50, 10:00)",
         Day([](int m) { return std::abs(m - 595) / 100.0f + 0.15f; }),
         {QStringLiteral("09:50      0.2kn.")},
         {},
         {},
         {}},
        {"a turn at the last sample tested (142, 23:40)",
         FromRates({{141, 1.0f}, {142, 0.1f}, {143, 1.0f}}, 1.0f),
         {QStringLiteral("23:40      0.1kn.")},
         {QStringLiteral("23:40      0.1kn.")},
         {},
         {}},
        {"a constant stream", Day([](int) { return 1.2f; }), {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SlackLines(c.day, TurnTest::Daily), c.slackDaily);
        EXPECT_EQ(SlackLines(c.day, TurnTest::Monthly), c.slackMonthly);
        EXPECT_EQ(MaxFloodLines(c.day, TurnTest::Daily), c.floodDaily);
        EXPECT_EQ(MaxFloodLines(c.day, TurnTest::Monthly), c.floodMonthly);
    }
}

TEST(DiamondReports, CrossingsOfTheRateAtTheFirstSampleBeyondIt)
{
    // Rises through 1.5 kn between 08:10 (sample 49) and 08:20 (50), falls
    // back below between 15:30 and 15:40.
    const DaySteps day = Day([](int m) { return m >= 500 && m < 940 ? 2.0f : 1.0f; });
    EXPECT_EQ(CrossingLines(day, 1.5f, QStringLiteral("1.5")),
              (QStringList{QStringLiteral("Above  1.5kn at 08:20"), QStringLiteral("Below   1.5kn at 15:40")}));
    // A crossing between the last two samples (23:40 and 23:50) is past the scan.
    const DaySteps late = FromRates({{143, 2.0f}}, 1.0f);
    EXPECT_TRUE(CrossingLines(late, 1.5f, QStringLiteral("1.5")).isEmpty());

    ReportOptions o;
    o.aboveBelow = true;
    o.thresholdKn = 3.0f;
    o.rateText = QStringLiteral("3");
    const QStringList daily = DailyReport(QStringLiteral("5 Mar 2026 (Thursday)"), day, o);
    EXPECT_EQ(daily.mid(3), (QStringList{QStringLiteral("Rate is always outside threshold"), QStringLiteral(" ")}));
}

TEST(DiamondReports, DailyReportTitlesAndNoTide)
{
    const DaySteps day = Day([](int m) { return 1.0f + std::sin(m / 745.0f * 6.2831853f); });
    ReportOptions o;
    o.slack = o.maxFlood = true;
    const QStringList lines = DailyReport(QStringLiteral("5 Mar 2026 (Thursday)"), day, o);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Tidal Streams Max Flood Times"));
    // The slack title took the place of "Tidal Streams" and then gave way.
    EXPECT_EQ(lines[1], QStringLiteral(" "));
    EXPECT_EQ(lines[2], QStringLiteral("5 Mar 2026 (Thursday)"));
    EXPECT_FALSE(lines.contains(QStringLiteral("Tidal Streams")));

    const QStringList none = DailyReport(QStringLiteral("5 Mar 2026 (Thursday)"), std::nullopt, o);
    EXPECT_EQ(none.last(), kNoTideLine);
}

TEST(DiamondReports, MonthLinesOneDayLinePerDayAndTheSideOfANoCrossingDay)
{
    LocaleGuard english(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // February 2026 has 28 days; the stream is 2 kn all month.
    auto sampler = [](const Moment&) -> std::optional<StreamAt> { return StreamAt{2.0f, 90.0f, 0}; };
    ReportOptions o;
    o.aboveBelow = true;
    o.thresholdKn = 1.5f;
    o.rateText = QStringLiteral("1.5");
    int lastProgress = 0;
    const MonthStreamReport m = MonthOfStreams(sampler, 2026, 2, o, QLocale(), [&](int d) { lastProgress = d; });
    EXPECT_EQ(m.days, 28);
    EXPECT_EQ(lastProgress, 28);
    int dayLines = 0;
    for (const QString& l : m.lines)
        dayLines += DateOfDayLine(l).has_value();
    EXPECT_EQ(dayLines, 28);
    EXPECT_EQ(m.lines[2], QStringLiteral("1 Feb 2026 (Sunday)"));
    EXPECT_EQ(m.lines[3], QStringLiteral("Rate is always above threshold")) << "2 kn all day is above 1.5";
    o.thresholdKn = 2.5f;
    const MonthStreamReport below = MonthOfStreams(sampler, 2026, 2, o, QLocale());
    EXPECT_EQ(below.lines[3], QStringLiteral("Rate is always below threshold"));

    // A reference port without tide: each day says so and keeps no samples.
    auto noTide = [](const Moment&) -> std::optional<StreamAt> { return std::nullopt; };
    const MonthStreamReport empty = MonthOfStreams(noTide, 2026, 2, o, QLocale());
    EXPECT_FALSE(empty.lastDay.has_value());
    EXPECT_EQ(empty.lines[3], kNoTideLine);
}

TEST(DiamondReports, SamplesAtTheirOwnTimesAndNoneWithoutTide)
{
    std::vector<float> asked;
    auto sampler = [&](const Moment& t) -> std::optional<StreamAt> {
        asked.push_back(t.timeH());
        return StreamAt{t.timeH(), 10.0f, 0};
    };
    const std::optional<DaySteps> s = ComputeDaySteps(sampler, 64, 2026);
    ASSERT_TRUE(s);
    ASSERT_EQ(asked.size(), 144u);
    EXPECT_FLOAT_EQ(asked.front(), 0.0f);
    EXPECT_NEAR(asked.back(), 23.0f + 50.0f / 60.0f, 1e-5);
    EXPECT_EQ((*s)[0].Rate, 0.0f);  // the 00:00 sample is the first
    EXPECT_NEAR((*s)[143].Rate, 23.8333f, 1e-3);
    int calls = 0;
    auto failsLate = [&](const Moment&) -> std::optional<StreamAt> {
        return ++calls < 100 ? std::optional<StreamAt>(StreamAt{1, 1, 0}) : std::nullopt;
    };
    EXPECT_FALSE(ComputeDaySteps(failsLate, 64, 2026));
}

TEST(DiamondReports, ScaleTops)
{
    const struct {
        float peak;
        int top;
    } cases[] = {{2.4f, 3}, {2.5f, 3}, {2.6f, 4}, {3.5f, 5}, {0.4f, 1}, {0.0f, 1}};
    for (auto c : cases) {
        SCOPED_TRACE(c.peak);
        EXPECT_EQ(ScaleTop(FromRates({{69, c.peak}}, 0.1f)), c.top);
    }
}

TEST(DiamondReports, ReadOutAtTheSamplesOwnTime)
{
    DaySteps s = Day([](int) { return 0.5f; });
    s[80] = DiamondStep{1.2f, 45.0f, 0};  // computed at 13:20
    EXPECT_EQ(ReadOut(s, 80.0), QStringLiteral("Time: 13:20     Rate: 1.2Kn.    Dir: 045 \u00b0T"));
    EXPECT_EQ(SampleAtX(-0.4), 0);
    EXPECT_EQ(SampleAtX(2.5), 2) << "halves to even: x 2 is sample 2";
    EXPECT_EQ(SampleAtX(500), 143) << "a pointer dragged beyond the graph";
    EXPECT_EQ(SampleAtX(std::nan("")), 0);
}

TEST(DiamondReports, CsvRowsAtSampleTimesWithPointsWhateverTheLocale)
{
    LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    DaySteps s = Day([](int m) { return m / 1000.0f; });
    s[0] = DiamondStep{1.234f, 45.0f, 0};
    const QString csv = StreamRateCsv(s, QStringLiteral("5 Mar 2026 (Donnerstag)"), {41.5123456f, -70.75f});
    const QStringList rows = csv.split(QStringLiteral("\r\n"));
    ASSERT_EQ(rows.size(), 146) << "header, 144 rows, and the empty end after the last CR LF";
    EXPECT_EQ(rows[0], QStringLiteral("Time,Rate kn.,Dir.\u00b0T,,Decimal Time,Rate m/s,5 Mar 2026 (Donnerstag),41.512344,-70.750000"));
    EXPECT_EQ(rows[1], QStringLiteral("00:00,1.234,045,,0.000,0.635"));
    EXPECT_EQ(rows[2], QStringLiteral("00:10,0.010,045,,0.167,0.005"));
    EXPECT_EQ(rows[144], QStringLiteral("23:50,1.430,045,,23.833,0.736"));
    EXPECT_TRUE(rows[145].isEmpty());
    EXPECT_FALSE(csv.contains(QStringLiteral(",0,"))) << "no decimal comma";
}

TEST(DiamondReports, SuffixOfTheFileNameOnly)
{
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {
        {"/home/a/day1.txt", "/home/a/day1.csv"},
        {"/home/a/day1", "/home/a/day1.csv"},
        {"/home/a.b/day1", "/home/a.b/day1.csv"},
        {"/home/a.b/day1.csv", "/home/a.b/day1.csv"},
    };
    for (auto c : cases)
        EXPECT_EQ(DiamondEditing::WithSuffix(QString::fromLatin1(c.chosen), QStringLiteral("csv")),
                  QString::fromLatin1(c.written));
}

TEST(DiamondReports, TableDirections)
{
    EXPECT_EQ(DirectionText(kNoDirection), QStringLiteral("---")) << "no value, not 081";
    EXPECT_EQ(DirectionText(45.0f), QStringLiteral("045"));
    EXPECT_EQ(DirectionText(288.0f), QStringLiteral("288"));
    EXPECT_EQ(DirectionText(359.6f), QStringLiteral("000"));

    // A day without samples says why.
    Diamond d;
    d.Direction(3) = 45.0f;
    EXPECT_EQ(NoStreamLine(d), kNoTideLine);
    d.Direction(4) = kNoDirection;
    EXPECT_EQ(NoStreamLine(d), kNoDirectionLine);
    const QStringList daily = DailyReport(QStringLiteral("5 Mar 2026 (Thursday)"), std::nullopt, ReportOptions{},
                                          NoStreamLine(d));
    EXPECT_EQ(daily.last(), kNoDirectionLine);
    const DiamondSampler none = [](const Moment&) -> std::optional<StreamAt> { return std::nullopt; };
    const MonthStreamReport month = MonthOfStreams(none, 2026, 2, ReportOptions{}, QLocale(), {}, kNoDirectionLine);
    EXPECT_EQ(month.lines.filter(kNoDirectionLine).size(), 28);
}

TEST(DiamondReports, DayLinesAndTheirDates)
{
    EXPECT_EQ(DayLine(QDate(2017, 3, 5), QLocale(QLocale::English)), QStringLiteral("5 Mar 2017 (Sunday)"));
    EXPECT_EQ(DayLine(QDate(2017, 3, 5), QLocale(QLocale::German)), QStringLiteral("5 Mar 2017 (Sonntag)"));
    EXPECT_EQ(DateOfDayLine(QStringLiteral("5 Mar 2017 (Sonntag)")), QDate(2017, 3, 5));
    EXPECT_EQ(DateOfDayLine(QStringLiteral("31 Dec 2026 (Thu)")), QDate(2026, 12, 31));
    for (const char* notADay : {"Dep Slot HW +2 hours", "Mins left in Slot 12", "08:10      2.3kn.", "0 Mar 2017 (x)",
                                "Above  1.5kn at 08:20", "31 Feb 2017 (x)", ""})
        EXPECT_FALSE(DateOfDayLine(QString::fromLatin1(notADay))) << notADay;
}

TEST(DiamondReports, CalendarPlacesByTheDatesWeekday)
{
    // March 2027 starts on a Monday: days 1..7 in week row 1, 1 March at
    // weekday 1, 7 March at 7; 8 March opens row 2.
    const QLocale german(QLocale::German);
    CalendarPlacer placer;
    EXPECT_FALSE(placer.Place(QStringLiteral("Tidal Stream Times")));
    for (int d = 1; d <= 31; ++d) {
        const QDate date(2027, 3, d);
        const auto p = placer.Place(DayLine(date, german));
        ASSERT_TRUE(p);
        EXPECT_EQ(p->weekday, date.dayOfWeek());
        EXPECT_EQ(p->row, (d - 1) / 7 + 1) << d;
    }
    // August 2026 starts on a Saturday and spans six weeks.
    CalendarPlacer six;
    int lastRow = 0;
    for (int d = 1; d <= 31; ++d)
        lastRow = six.Place(DayLine(QDate(2026, 8, d), german))->row;
    EXPECT_EQ(lastRow, 6);
    EXPECT_EQ(ColumnOfRow(1), 0);
    EXPECT_EQ(ColumnOfRow(5), 4);
    EXPECT_EQ(ColumnOfRow(6), 0);
    EXPECT_EQ(ColumnOfRow(7), 1);
}

TEST(DiamondReports, MonthOfTidesSaysAPortTheFileDoesNotHold)
{
    const QString refPorts = QStringLiteral(QUORVEL_SOURCE_DIR "/data/Refports.hc");
    for (int port : {0, 9}) {
        SCOPED_TRACE(port);
        const MonthTideReport m = MonthOfTides(refPorts, port, 2026, 3, false, QLocale(QLocale::English));
        EXPECT_FALSE(m.portFound);
        ASSERT_EQ(m.lines.size(), 2);
        EXPECT_TRUE(m.lines[1].contains(QStringLiteral("not in the reference-port file")));
    }
    const MonthTideReport m = MonthOfTides(refPorts, 1, 2026, 2, false, QLocale(QLocale::English));
    EXPECT_TRUE(m.portFound);
    EXPECT_EQ(m.days, 28);
    EXPECT_EQ(m.lines.filter(QStringLiteral("Days Range = ")).size(), 28);
    EXPECT_EQ(m.lines.value(2), QStringLiteral("1 Feb 2026 (Sun)"));
}

TEST(DiamondReports, NearestDiamondFirstOfEqualRanges)
{
    Diamond a, b, c;
    a.lat = 41.50f, a.Lon = -70.60f;
    b.lat = 41.50f, b.Lon = -70.40f;  // as far east of the cursor as a is west
    c.lat = 41.60f, c.Lon = -70.50f;
    EXPECT_EQ(NearestDiamond({c, a, b}, {41.50f, -70.50f}), 1);
    EXPECT_EQ(NearestDiamond({c, b, a}, {41.50f, -70.50f}), 1);
    EXPECT_EQ(NearestDiamond({}, {41.5f, -70.5f}), -1);
    EXPECT_TRUE(AnyDiamondWithin({c, a}, {41.50f, -70.50f}, 4.6f));
    EXPECT_FALSE(AnyDiamondWithin({c, a}, {41.50f, -70.50f}, 4.4f)) << "a is 4.5 nm away";
}
