/*
 * Tests the tide window's calculations without its window. They cover control placement in twips
 * for a given client size and text widths, the plot's height scale, the springs/neaps lag from
 * peak lists, and the pointer readout and rate. They also cover the caption, day and month texts,
 * reading number and month boxes, and finding and opening port files in a TS folder. Curves are
 * either built by hand from heights at ten-minute steps or predicted for the fixture port. The
 * port file tests use a user folders fixture with an added TS folder.
 */
#include "support/user_folders_fixture.h"
#include "tides/tide_fixtures.h"
#include "tidewindow/tide_day.h"
#include "tidewindow/tide_layout.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <string_view>

using namespace TideWindow;
using TideHtPrediction::CurvePoint;
using TideHtPrediction::TideDayCurve;

namespace {

// A fixed English (UK) locale keeps decimal points and month and day names the same on any
// machine.
const QLocale kEnglish(QLocale::English, QLocale::UnitedKingdom);

// A day curve whose heights are given point by point from 00:00.
TideDayCurve CurveOf(const QVector<float>& heights)
{
    TideDayCurve c;
    // Point k lies at k/6 hours, ten minutes apart, so point 144 is 24:00.
    for (int k = 0; k < heights.size(); ++k)
        c.tide.push_back({float(k / 6.0), heights[k]});
    // The count is 147 whatever number of heights is passed.
    c.curvePointCount = 147;
    return c;
}

}  // namespace

TEST(TideLayout, OpeningSizeGivesTheDesignedPicture)
{
    const TideLayout l = ArrangeControls(9720, 7100);
    const QRectF pic = l.at(QStringLiteral("Picture1"));
    EXPECT_DOUBLE_EQ(pic.width(), 5883);  // 9720 * 115 / 190 = 5883.2, cut to whole twips
    EXPECT_DOUBLE_EQ(pic.height(), 3692);
    EXPECT_DOUBLE_EQ(pic.left(), 97.2 + 1695);
    EXPECT_DOUBLE_EQ(pic.top(), 1800);
    const double right = pic.left() + pic.width();
    EXPECT_DOUBLE_EQ(l.at(QStringLiteral("monthspredictions")).left(), right + 194.4);
    EXPECT_DOUBLE_EQ(l.at(QStringLiteral("monthspredictions")).top(), 480);
    // The month list's bottom follows the picture's bottom, and the progress bar spans the
    // picture's width.
    EXPECT_DOUBLE_EQ(l.at(QStringLiteral("monthspredictions")).bottom(), pic.bottom());
    EXPECT_DOUBLE_EQ(l.at(QStringLiteral("ProgressBar")).left(), pic.left());
    EXPECT_DOUBLE_EQ(l.at(QStringLiteral("ProgressBar")).width(), pic.width());
    EXPECT_DOUBLE_EQ(l.at(QStringLiteral("lblNeap")).right(), right);
    EXPECT_DOUBLE_EQ(l.at(QStringLiteral("lblSprings")).left(), pic.left());
    EXPECT_DOUBLE_EQ(l.at(QStringLiteral("timeval")).left(), 97.2 + 735);
    EXPECT_DOUBLE_EQ(l.at(QStringLiteral("lblmousestatus")).left(), 97.2 + 735 + 540 + 2 * 97.2);
    EXPECT_DOUBLE_EQ(l.at(QStringLiteral("chkf6")).left(), right + 194.4);
    EXPECT_DOUBLE_EQ(l.at(QStringLiteral("lblHtf6")).left(), right + 194.4 + 855);
    EXPECT_DOUBLE_EQ(l.at(QStringLiteral("lblf6Harm")).width(), 855 + 495);
    // Designed tops are kept.
    EXPECT_DOUBLE_EQ(l.at(QStringLiteral("Previousday")).top(), 5760);
    // Label1 ends where the picture starts.
    EXPECT_DOUBLE_EQ(l.at(QStringLiteral("Label1")).bottom(), pic.top());
}

TEST(TideLayout, ReadOutsWidenToTheirTextsAndTheirNeighboursMoveOver)
{
    // A desktop font larger than the designer's: the captions, the time
    // and the Springs and Neaps labels need more than their designed widths.
    const QHash<QString, double> needs = {{QStringLiteral("timelabel"), 900}, {QStringLiteral("hitelabel"), 900},
                                          {QStringLiteral("timeval"), 700},   {QStringLiteral("lblmousestatus"), 2700},
                                          {QStringLiteral("lblNeap"), 900},   {QStringLiteral("lblSprings"), 900},
                                          {QStringLiteral("portbox"), 100},   {QStringLiteral("no such control"), 5000}};
    const TideLayout designed = ArrangeControls(9720, 7100);
    // The size is the same, now with text widths. 'no such control' is not in the layout and must
    // not be added, and portbox's 100 is below its designed width, so it stays as designed.
    const TideLayout l = ArrangeControls(9720, 7100, needs);
    for (auto it = needs.cbegin(); it != needs.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        if (!designed.controls.contains(it.key())) {
            EXPECT_FALSE(l.controls.contains(it.key()));
            continue;
        }
        // Never narrower than designed, at least as wide as the text.
        EXPECT_DOUBLE_EQ(l.at(it.key()).width(), std::max(it.value(), designed.at(it.key()).width()));
    }
    const double m = 97.2;
    struct Case {
        std::string_view name;
        QString left, right;  // `right` starts where `left` ends (plus a gap)
        double gap;
    };
    const Case cases[] = {
        {"time after its caption", QStringLiteral("timelabel"), QStringLiteral("timeval"), 0},
        {"height after its caption", QStringLiteral("hitelabel"), QStringLiteral("hiteval"), 0},
        {"pointer note after the time", QStringLiteral("timeval"), QStringLiteral("lblmousestatus"), 2 * m},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.data());
        // Each right-hand control starts at its left neighbour's new right edge plus the gap, so
        // widened captions push the values along.
        EXPECT_DOUBLE_EQ(l.at(c.right).left(), l.at(c.left).left() + l.at(c.left).width() + c.gap);
    }
    // The rate label stays under the pointer note, however far that moved.
    EXPECT_DOUBLE_EQ(l.at(QStringLiteral("lblrate")).left(), l.at(QStringLiteral("lblmousestatus")).left());
    // The labels under the picture stay at its two ends, inside it.
    const QRectF pic = l.at(QStringLiteral("Picture1"));
    EXPECT_DOUBLE_EQ(l.at(QStringLiteral("lblNeap")).left() + l.at(QStringLiteral("lblNeap")).width(), pic.left() + pic.width());
    EXPECT_DOUBLE_EQ(l.at(QStringLiteral("lblSprings")).left(), pic.left());
    // Widening the read-outs never changes the picture.
    EXPECT_EQ(pic, designed.at(QStringLiteral("Picture1")));
}

TEST(TidePlotScale, RoundsToWholeMetresWithinFourBelowDatum)
{
    struct Case {
        std::string_view name;
        float low, high;
        double bottom, top;
    };
    // In these cases the bottom is the whole metre at or below the low (0.4 gives 0, -0.3 gives
    // -1, -3.5 gives -4), unless that would pass -4; then the low itself is kept (-4.6). The top
    // is the next whole metre above the high and never less than 1, so 3.99 gives 4 but exactly 4
    // gives 5.
    const Case cases[] = {
        {"0.4 to 4.6 m", 0.4f, 4.6f, 0, 5},
        {"-0.3 to 3.99 m", -0.3f, 3.99f, -1, 4},
        {"a high of exactly 4 m", 0.5f, 4.0f, 0, 5},
        {"a low of exactly -1 m", -1.0f, 2.0f, -1, 3},
        {"a low of -3.5 m", -3.5f, 1.0f, -4, 2},
        {"a low of -4.6 m stays", -4.6f, 1.0f, -4.6f, 2},
        {"all below datum: top 1", -2.0f, -0.5f, -2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.data());
        QVector<float> h(147);
        // A half sine from low to high and back, clamped at zero, keeps every value between low
        // and high; the two lines after it pin the exact extremes.
        for (int k = 0; k < 147; ++k)
            h[k] = c.low + (c.high - c.low) * float(std::sin(k / 146.0 * 3.14159265) > 0 ? std::sin(k / 146.0 * 3.14159265) : 0);
        h[0] = c.low;
        h[73] = c.high;
        const PlotScale s = ScaleFor(CurveOf(h));
        // NEAR is used because -4.6f is not exactly -4.6 as a double.
        EXPECT_NEAR(s.bottom, c.bottom, 1e-6);
        EXPECT_DOUBLE_EQ(s.top, c.top);
    }
}

TEST(TideSpringsNeaps, LagFromTheS2HighToTheNextM2High)
{
    // Peak lists as the scan gives them: values at the peaks decide highs.
    QVector<float> s2(200, 0.0f), m2(200, 0.0f);
    // The S2 high is at step 10 (value 0.5) and the low at 47; the values at the peaks, not their
    // order, tell high from low.
    s2[10] = 0.5f, s2[47] = -0.5f;
    auto withM2High = [&](int high) {
        QVector<float> m = m2;
        // This puts an M2 high at the given step, flanked by lows 37 steps to either side.
        m[high - 37] = -1.0f;
        m[high] = 1.0f;
        m[high + 37] = -1.0f;
        return m;
    };
    {
        const auto r = SpringsNeapsFromPeaks({10, 47}, s2, {3, 40, 77}, withM2High(40));
        ASSERT_TRUE(r);
        // The lag is 40 - 10 = 30 steps, which at ten minutes a step is 5.0 hours.
        EXPECT_EQ(r->lagSteps, 30);
        EXPECT_EQ(r->barValue, 30);
        EXPECT_DOUBLE_EQ(r->lagHours, 5.0);
        EXPECT_EQ(r->leftText, QStringLiteral("Springs"));
        EXPECT_EQ(r->rightText, QStringLiteral("Neaps"));
    }
    {
        const auto r = SpringsNeapsFromPeaks({10, 47}, s2, {23, 60, 97}, withM2High(60));
        ASSERT_TRUE(r);
        // With the high at 60 the lag is 50 steps, the bar shows 14, and the end labels swap, each
        // with a trailing space.
        EXPECT_EQ(r->lagSteps, 50);
        EXPECT_EQ(r->barValue, 14);
        EXPECT_EQ(r->leftText, QStringLiteral("Neaps "));
        EXPECT_EQ(r->rightText, QStringLiteral("Springs "));
    }
    // Lists too short to decide give no result instead of reading past them.
    EXPECT_FALSE(SpringsNeapsFromPeaks({10}, s2, {3, 40, 77}, withM2High(40)));
    // A single M2 peak leaves nothing to compare.
    EXPECT_FALSE(SpringsNeapsFromPeaks({10, 47}, s2, {40}, withM2High(40)));
    EXPECT_FALSE(SpringsNeapsFromPeaks({}, s2, {}, m2));
    // The last M2 peak of the list is compared with the one before it.
    const auto last = SpringsNeapsFromPeaks({10, 47}, s2, {3, 40}, withM2High(40));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->lagSteps, 30);
    // No M2 high among the first four peaks after the S2 high: no result.
    EXPECT_FALSE(SpringsNeapsFromPeaks({10, 47}, s2, {3, 4, 5, 6, 40}, withM2High(40)));
    // A flat day has no peaks at all.
    EXPECT_FALSE(SpringsNeapsFor(CurveOf(QVector<float>(147, 1.0f))));
}

TEST(TideSpringsNeaps, ARealDayGivesALagWithinTheBar)
{
    // This is a predicted day for the four-constituent fixture port; whatever lag it yields, the
    // bar value must lie from 0 to 39.
    const TideDayCurve c = TideHtPrediction::PredictTideCurve(TideFixtures::FourConstituentPort(), 2026, 64, false);
    const auto r = SpringsNeapsFor(c);
    ASSERT_TRUE(r);
    EXPECT_GE(r->barValue, 0);
    EXPECT_LE(r->barValue, 39);
}

TEST(TideReadout, PointNearestThePointerTime)
{
    struct Case {
        double timeH;
        std::optional<int> point;
    };
    // The time is multiplied by six and rounded to the nearest point, with halves going to the
    // even index. So 14.75 h is 88.5, giving 88; 14.25 h is 85.5, giving 86; and 0.75 h is 4.5,
    // giving 4. Times outside 0 to 24 hours, and NaN, give no point.
    const Case cases[] = {{14.75, 88}, {14.25, 86}, {0.0, 0},  {0.25, 2},  {0.75, 4},  {0.3, 2},
                          {24.0, 144}, {-0.01, {}}, {24.01, {}}, {std::nan(""), {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeH);
        EXPECT_EQ(ReadoutPoint(c.timeH), c.point);
    }
}

TEST(TideReadout, RateAcrossDatumIsTheChangeOverTheTimeSpan)
{
    // 0.2 m falling 0.1 m every 10 minutes: from 0.2 to -0.1 m in 30 minutes.
    QVector<float> h(147);
    for (int k = 0; k < 147; ++k)
        h[k] = 0.2f - 0.1f * (k - 59);
    const TideDayCurve c = CurveOf(h);
    const auto r = ReadoutAt(c, 10.0, kEnglish);  // point 60: a = 59 (0.2 m), b = 62 (-0.1 m)
    ASSERT_TRUE(r);
    EXPECT_EQ(r->point, 60);
    EXPECT_EQ(r->timeText, QStringLiteral("10:00"));
    // Point 60 sits at 0.2 - 0.1 = 0.1 m.
    EXPECT_EQ(r->heightText, QStringLiteral("0.1"));
    EXPECT_FALSE(r->rising);
    ASSERT_TRUE(r->rateMPerH);
    // The rate is the fall from 0.2 to -0.1 m over 30 minutes: 0.3 m in half an hour, or 0.60 m/h.
    EXPECT_NEAR(*r->rateMPerH, 0.60, 1e-5);
    EXPECT_EQ(RateText(*r, kEnglish), QStringLiteral("(Falling @ 0.60 Mtrs/Hr )"));

    // Equal neighbours read rising; the ends use the point itself.
    const TideDayCurve flat = CurveOf(QVector<float>(147, 1.5f));
    const auto f = ReadoutAt(flat, 0.0, kEnglish);
    ASSERT_TRUE(f);
    // At 00:00 with equal heights the readout is rising with a rate of 0, and 24:00, the last
    // point, still gives a readout.
    EXPECT_TRUE(f->rising);
    EXPECT_NEAR(f->rateMPerH.value_or(-1), 0.0, 1e-9);
    EXPECT_TRUE(ReadoutAt(flat, 24.0, kEnglish));
    // No curve: no readout.
    EXPECT_FALSE(ReadoutAt(TideDayCurve{}, 12.0, kEnglish));
}

TEST(TideReadout, CaptionFromThePresentTime)
{
    QVector<float> h(147);
    for (int k = 0; k < 147; ++k)
        h[k] = 3.0f + 0.01f * k;
    const TideDayCurve c = CurveOf(h);
    // The heights rise 0.01 m per ten minutes, shown as 0.06 m/h, and the seconds of 14:05:33 are
    // not shown.
    EXPECT_EQ(Caption(&c, QTime(14, 5, 33), kEnglish),
              QStringLiteral("Quorvel Tides     [Time Now 14:05 : Height = 3.8M.  : Rising @ 0.06 Mtrs/Hr]"));
    // Without a curve the caption is the title alone.
    EXPECT_EQ(Caption(nullptr, QTime(14, 5), kEnglish), QStringLiteral("Quorvel Tides"));
}

TEST(TideTexts, DateLineFollowsTheShortDatePattern)
{
    const QDate d(2017, 3, 5);  // a Sunday
    struct Case {
        const char* pattern;
        const char* line;
    };
    // The order of day, month and year follows the pattern, with the month always named; the
    // day-first forms put two spaces before the year.
    const Case cases[] = {
        {"DD/MM/YYYY", "Date   : 5 Mar  2017 (Sunday)"}, {"DD.MM.YYYY", "Date   : 5 Mar  2017 (Sunday)"},
        {"MM/DD/YYYY", "Date   : Mar 5 2017 (Sunday)"},  {"MM-DD-YYYY", "Date   : Mar 5 2017 (Sunday)"},
        {"YYYY-MM-DD", "Date   : 2017 Mar 5 (Sunday)"},  {"YYYY.MM.DD", "Date   : 2017 Mar 5 (Sunday)"},
        {"YYYY/DD/MM", "Date   : 2017 5 Mar (Sunday)"},  {"YYYY-DD-MM", "Date   : 2017 5 Mar (Sunday)"},
        // An unknown pattern still names the day: nothing is read back from text.
        {"D/M/YY", "Date   : 5 Mar  2017 (Sunday)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(DateLine(d, QLatin1String(c.pattern), kEnglish), QLatin1String(c.line));
    }
    // Under a German locale the weekday is German while the month stays Dec.
    EXPECT_EQ(DateLine(QDate(2024, 12, 31), QStringLiteral("DD/MM/YYYY"), QLocale(QLocale::German)),
              QStringLiteral("Date   : 31 Dec  2024 (Dienstag)"));
}

TEST(TideTexts, HighLowListAndDayLines)
{
    TideDay day;
    day.date = QDate(2024, 3, 5);
    day.highLow.table = {{3.1667f, 4.6f}, {9.5f, -0.12f}, {15.5f, 4.4f}};
    day.highLow.dayRangeM = 4.72f;
    // 3.1667 h shows as 03:10 and 9.5 h as 09:30. Heights and range are given to one decimal, so
    // -0.12 gives -0.1 and 4.72 gives 4.7. The header lines end in CR LF and the table lines in LF
    // only.
    EXPECT_EQ(HighLowLabel(day, kEnglish),
              QStringLiteral("  Predictions\r\n   (Range 4.7M)\r\n\r\n   Time    Ht.\r\n"
                             "   03:10   4.6\n   09:30   -0.1\n   15:30   4.4\n"));
    // The port name is trimmed, and three turning points give seven lines.
    const QStringList lines = DayTextLines(day, QStringLiteral("  Dover  "), kEnglish);
    ASSERT_EQ(lines.size(), 7);  // n + 4 lines
    EXPECT_EQ(lines[0], QStringLiteral("Port : Dover"));
    // The date has no leading zeros.
    EXPECT_EQ(lines[1], QStringLiteral("Date : 5/3/2024"));
    EXPECT_EQ(lines[3], QStringLiteral("03:10   4.6"));
    EXPECT_TRUE(lines[6].isEmpty());
    // This checks the second CR LF section of the disclaimer, with summer time on.
    EXPECT_EQ(Disclaimer(true).section(QStringLiteral("\r\n"), 1),
              QStringLiteral(" Times shown are with Summer Time correction"));
}

TEST(TideMonth, OneBlockPerDayAndTheCopy)
{
    const TidePorts::PortRecord port = TideFixtures::FourConstituentPort();
    struct Case {
        int year, month, days;
    };
    // The leap years 2024 and 2000 give 29 February days, while 2100, a century year not divisible
    // by 400, gives 28.
    for (const Case& c : {Case{2024, 2, 29}, Case{2000, 2, 29}, Case{2100, 2, 28}, Case{2026, 3, 31}}) {
        SCOPED_TRACE(QStringLiteral("%1-%2").arg(c.year).arg(c.month).toStdString());
        const MonthListing m = MonthTides(port, QDate(c.year, c.month, 15), false, kEnglish);
        int blocks = 0, turning = 0;
        // After the four header lines, each day adds a '  ' separator and a date line, and each
        // tide time is a line with a colon at index 2. The total is therefore 4 + 2 × days + the
        // time lines.
        for (int i = 4; i < m.lines.size(); ++i) {
            if (m.lines[i] == QLatin1String("  "))
                ++blocks;
            else if (m.lines[i].size() > 5 && m.lines[i][2] == QLatin1Char(':'))
                ++turning;
        }
        EXPECT_EQ(blocks, c.days);
        EXPECT_EQ(m.lines.size(), 4 + 2 * c.days + turning);
        // There must be more than three turning points a day on average.
        EXPECT_GT(turning, 3 * c.days);
        EXPECT_EQ(m.lines[0], QStringLiteral(" Months"));
        EXPECT_EQ(m.lines[1], QStringLiteral("Prediction "));
        EXPECT_EQ(m.lines[2], QStringLiteral("Testhaven"));
        EXPECT_EQ(m.lines[3], QStringLiteral(" %1/ %2").arg(c.month).arg(c.year));
        EXPECT_EQ(m.lines[4], QStringLiteral("  "));
    }
    const MonthListing feb = MonthTides(port, QDate(2024, 2, 10), true, kEnglish);
    EXPECT_EQ(feb.lines[5], QStringLiteral("1 Feb (Thu)"));
    // The copy text opens with the port and the date as d/m/yyyy and, with summer time on, ends
    // with a Summer Time note.
    const std::optional<QString> copy = MonthCopyText(feb);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->startsWith(QStringLiteral("Port : Testhaven\r\nDate : 10/2/2024\r\n\r\n1 Feb (Thu)\r\n")));
    EXPECT_TRUE(copy->endsWith(QStringLiteral("\r\n\r\n(Summer Time)\r\n")));
    EXPECT_EQ(copy->count(QStringLiteral("\r\n")), feb.lines.size() - 5 + 5);

    // Ten lines or fewer: no month computed.
    MonthListing short10 = feb;
    // Ten lines or fewer is taken as no month computed.
    short10.lines = short10.lines.mid(0, 10);
    EXPECT_FALSE(MonthCopyText(short10));
    EXPECT_FALSE(MonthCopyText(MonthListing{}));

    // Regional names: German month and weekday, decimal comma.
    const MonthListing de = MonthTides(port, QDate(2026, 3, 1), false, QLocale(QLocale::German));
    // The German listing uses the abbreviations Mär and Son and shows heights with a decimal
    // comma.
    EXPECT_EQ(de.lines[5], QStringLiteral("1 Mär (Son)"));
    EXPECT_TRUE(de.lines[6].contains(QLatin1Char(',')));
}

TEST(TideSettings, NumberBoxesAndMonthBoxes)
{
    const QLocale de(QLocale::German);
    EXPECT_EQ(ReadNumberBox(QStringLiteral("1.5"), kEnglish), 1.5);
    EXPECT_EQ(ReadNumberBox(QStringLiteral(" 1,5 "), de), 1.5);
    EXPECT_EQ(ReadNumberBox(QStringLiteral("1.5"), de), 1.5);  // a point is always accepted
    EXPECT_EQ(ReadNumberBox(QStringLiteral("-0.5"), kEnglish), -0.5);
    // Text, empty or blank input, a trailing unit and nan are all refused.
    for (const char* bad : {"abc", "", "  ", "1.5m", "nan"})
        EXPECT_FALSE(ReadNumberBox(QLatin1String(bad), kEnglish)) << bad;

    // Month input is matched trimmed and in any case, as a full name, a three-letter abbreviation
    // or a number from 1 to 12. English names work under any locale, and so do the locale's own
    // names.
    EXPECT_EQ(ReadMonthBox(QStringLiteral("March"), kEnglish), 3);
    EXPECT_EQ(ReadMonthBox(QStringLiteral(" march  "), kEnglish), 3);
    EXPECT_EQ(ReadMonthBox(QStringLiteral("Mar"), kEnglish), 3);
    EXPECT_EQ(ReadMonthBox(QStringLiteral("3"), kEnglish), 3);
    EXPECT_EQ(ReadMonthBox(QStringLiteral("März"), de), 3);
    EXPECT_EQ(ReadMonthBox(QStringLiteral("February"), de), 2);  // English names everywhere
    EXPECT_FALSE(ReadMonthBox(QStringLiteral("13"), kEnglish));
    EXPECT_FALSE(ReadMonthBox(QStringLiteral("Marchy"), kEnglish));
}

class TidePortFileTest : public UserFoldersTest {
protected:
    void SetUp() override
    {
        UserFoldersTest::SetUp();
        QDir(programFolder()).mkpath(QStringLiteral("TS"));
    }
    QString ts(const QString& name) const { return programFolder() + QStringLiteral("/TS/") + name; }
    void writePorts(const QString& name, int count)
    {
        QVector<TidePorts::PortRecord> ports;
        for (int i = 1; i <= count; ++i) {
            TidePorts::PortRecord p = TideFixtures::FourConstituentPort();
            p.PortName = QStringLiteral("Port %1").arg(i);
            ports << p;
        }
        // The check wants a false result from WritePortFile, so any true result stops the setup.
        ASSERT_FALSE(TidePorts::WritePortFile(ts(name), ports));
    }
};

TEST_F(TidePortFileTest, OnlyBareNamesInTheTsFolder)
{
    // Surrounding spaces are trimmed, and the name is joined to the TS folder.
    EXPECT_EQ(PortFilePath(QStringLiteral(" UK.hc  ")), QDir(programFolder() + QStringLiteral("/TS")).filePath(QStringLiteral("UK.hc")));
    // Parent steps, either slash, a drive prefix, '..', an empty name and control characters are
    // all refused.
    for (const char* bad : {"../UK.hc", "sub/UK.hc", "sub\\UK.hc", "C:UK.hc", "..", "", "UK\x01.hc"})
        EXPECT_FALSE(PortFilePath(QLatin1String(bad))) << bad;
    // The .hc extension is matched in any case; a bare '.hc' or a path is not an area file name.
    EXPECT_TRUE(IsSeaAreaFileName(QStringLiteral("West.Hc")));
    EXPECT_TRUE(IsSeaAreaFileName(QStringLiteral("NORTH.HC")));
    EXPECT_FALSE(IsSeaAreaFileName(QStringLiteral("notes.txt")));
    EXPECT_FALSE(IsSeaAreaFileName(QStringLiteral(".hc")));
    EXPECT_FALSE(IsSeaAreaFileName(QStringLiteral("../x.hc")));

    for (const char* n : {"Channel.hc", "NORTH.HC", "West.Hc", "readme.txt"})
        QFile(ts(QLatin1String(n))).open(QIODevice::WriteOnly);
    // Only the three .hc files are listed, and readme.txt is left out.
    EXPECT_EQ(SeaAreaFiles(programFolder() + QStringLiteral("/TS")),
              (QStringList{QStringLiteral("Channel.hc"), QStringLiteral("NORTH.HC"), QStringLiteral("West.Hc")}));
}

TEST_F(TidePortFileTest, RecordsCheckedAndTheFileOnlyRead)
{
    writePorts(QStringLiteral("Area.hc"), 14);
    struct Case {
        int asked, got;
    };
    // Records 1 to 14 are taken as asked; 0, negative numbers and numbers past the count fall back
    // to record 1.
    for (const Case c : {Case{12, 12}, Case{1, 1}, Case{14, 14}, Case{0, 1}, Case{-1, 1}, Case{15, 1}, Case{32000, 1}}) {
        SCOPED_TRACE(c.asked);
        const PortOpening o = OpenPort(QStringLiteral("Area.hc"), c.asked);
        ASSERT_TRUE(o.choice) << o.problem.toStdString();
        EXPECT_EQ(o.choice->record, c.got);
        EXPECT_EQ(o.choice->portCount, 14);
        EXPECT_EQ(o.choice->port.PortName, QStringLiteral("Port %1").arg(c.got));
    }
    // A missing file is said and not made.
    const PortOpening missing = OpenPort(QStringLiteral("Gone.hc"), 1);
    EXPECT_FALSE(missing.choice);
    EXPECT_TRUE(missing.problem.contains(QStringLiteral("missing")));
    // The failed open must not create the file.
    EXPECT_FALSE(QFileInfo::exists(ts(QStringLiteral("Gone.hc"))));
    // An empty file, and a file shorter than one record, hold no port.
    QFile(ts(QStringLiteral("Empty.hc"))).open(QIODevice::WriteOnly);
    EXPECT_TRUE(OpenPort(QStringLiteral("Empty.hc"), 1).problem.contains(QStringLiteral("no port")));
    {
        QFile f(ts(QStringLiteral("Short.hc")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 100 bytes is short of one record.
        f.write(QByteArray(100, 'x'));
    }
    EXPECT_FALSE(OpenPort(QStringLiteral("Short.hc"), 1).choice);
    // A name that is not a bare file name counts as missing.
    EXPECT_FALSE(OpenPort(QStringLiteral("../TS/Area.hc"), 1).choice);
}
