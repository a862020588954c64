// The tide window's copies, files and printed layouts as texts and tables.
#include "platform/file_names.h"
#include "tidewindow/tide_outputs.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace TideWindow;

namespace {

// Unit tests of the tide window's text outputs: day and sun copies, the sun month table as a file
// and as print lines, month listing files and their names, position entry checks, curve print
// scaling, the month calendar print layout and Moon phase dates. Listing builds a month listing in
// the same line shape as the month command's, with a chosen number of high and low waters per day.
// DayOf reads day numbers back from printed cells by their bold headings. Most tests are
// table-driven, with SCOPED_TRACE naming each case, and the fixed English UK locale keeps day and
// month names predictable.
const QLocale kEnglish(QLocale::English, QLocale::UnitedKingdom);

// A month listing as the month command makes it: four heading lines, then
// per day a separator, its heading and its high and low waters.
MonthListing Listing(int year, int month, const std::function<int(int)>& turningPoints,
                     const QLocale& locale = kEnglish)
{
    MonthListing l;
    l.portName = QStringLiteral("Dover");
    l.date = QDate(year, month, 1);
    l.lines << QStringLiteral(" Months") << QStringLiteral("Prediction ") << QStringLiteral("Dover")
            << QStringLiteral(" %1/ %2").arg(month).arg(year);
    for (int d = 1; d <= l.date.daysInMonth(); ++d) {
        const QDate date(year, month, d);
        // Each day adds a two-space separator and a heading such as "5 Mar (Thu)", with the
        // locale's month and day names cut to three letters.
        l.lines << QStringLiteral("  ")
                << QStringLiteral("%1 %2 (%3)").arg(d).arg(locale.monthName(month).left(3),
                                                         locale.dayName(date.dayOfWeek()).left(3));
        // Turning points alternate 4.31 and 0.52 m at hours 00, 06, 12, 18 and so on: k = 3 gives
        // "18:15" followed by " 0.52", padded to five characters.
        for (int k = 0; k < turningPoints(d); ++k)
            l.lines << QStringLiteral("%1:15   %2").arg(k * 6, 2, 10, QLatin1Char('0')).arg(k % 2 ? 0.52 : 4.31, 5, 'f', 2);
    }
    return l;
}

// The day number of a printed cell heading, 0 for any other line.
int DayOf(const PrintedLine& l)
{
    // Only bold lines count as cell headings, and their first space-separated word is the day, so
    // "17 Mar (Tue)" gives 17.
    return l.bold ? l.text.section(QLatin1Char(' '), 0, 0).toInt() : 0;
}

}  // namespace

// Each lag in days maps to a phase text. 14.5 and -1 fall outside the bands and nullopt has no
// lag, and all three give an empty text; pairs such as 4.3 and 4.5 fix where each band's edge
// lies.
TEST(DayCopies, SpringsNeapsPhaseBands)
{
    struct Case {
        std::optional<double> lag;
        const char* phase;
    };
    const Case cases[] = {
        {0.0, "Springs"},        {0.3, "Springs"},         {1.4, "Springs +1 day"}, {4.3, "Neaps -2 days"},
        {4.5, "Neaps -1days"},   {5.2, "Neaps -1days"},    {6.8, "Neaps"},          {9.0, "Neaps +3 days"},
        {14.0, "Springs -1 day"}, {14.5, ""},              {-1.0, ""},              {std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lag ? *c.lag : -99);
        EXPECT_EQ(SpringsNeapsPhase(c.lag), QLatin1String(c.phase));
    }
}

// DayCopyText joins the lines with CRLF, then adds the time basis line and the springs or neaps
// phase for the given lag, which is "Neaps" at 6.0.
TEST(DayCopies, DayTextEndsWithTimeBasisAndPhase)
{
    const QStringList lines = {QStringLiteral("Port : Dover"), QStringLiteral("Date : 5/3/2026"), QString(),
                               QStringLiteral("03:12   6.1"), QString()};
    EXPECT_EQ(DayCopyText(lines, false, 6.0),
              QStringLiteral("Port : Dover\r\nDate : 5/3/2026\r\n\r\n03:12   6.1\r\n\r\n(Standard Time)\r\nNeaps\r\n"));
    // Outside the fortnight the phase line is empty.
    EXPECT_TRUE(DayCopyText(lines, true, 14.5).endsWith(QStringLiteral("(Summer Time)\r\n\r\n")));
}

TEST(DayCopies, SunTimesSayNoneForAnEventThatDoesNotHappen)
{
    // A real midnight is a time; only a missing event is "None".
    EXPECT_EQ(SunCopyText(QStringLiteral(" Dover "), QDate(2026, 3, 5), 0.0, 17.75),
              QStringLiteral("Port : Dover\r\nDate : 5/3/2026\r\n\r\nSun rise : 00:00\r\nSun set  : 17:45\r\n"));
    EXPECT_TRUE(SunCopyText(QStringLiteral("Tromso"), QDate(2026, 12, 21), std::nullopt, std::nullopt)
                    .endsWith(QStringLiteral("Sun rise : None\r\nSun set  : None\r\n")));
    // Event times are decimal hours, so 17.75 prints as 17:45 and 1.0 as 01:00.
    EXPECT_EQ(SunEventText(1.0), QStringLiteral("01:00"));
    EXPECT_EQ(SunEventText(24.5), QStringLiteral("00:30"));  // past midnight in summer time
}

// LengthBetween gives a duration only when both events happen, and wraps past midnight: 21.0 to
// 0.5 gives 24 - 21 + 0.5 = 3.5 hours.
TEST(SunTable, LengthsOnlyBetweenEventsThatHappen)
{
    struct Case {
        const char* name;
        std::optional<double> start, end, length;
    };
    const Case cases[] = {
        {"a day", 6.5, 18.25, 11.75},
        {"dusk past midnight", 21.0, 0.5, 3.5},
        {"no sunrise", std::nullopt, 15.0, std::nullopt},
        {"no sunset", 3.0, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> l = LengthBetween(c.start, c.end);
        ASSERT_EQ(l.has_value(), c.length.has_value());
        if (l)
            EXPECT_NEAR(*l, *c.length, 1e-12);
    }
}

TEST(SunTable, FileHasOneHeadingCellPerColumn)
{
    // A one-day table is enough to check the file's shape: the place line, the column heading, the
    // day, the basis line and the empty text after the last CRLF make five entries.
    SunMonth t;
    t.year = 2026;
    t.month = 6;
    t.place = QStringLiteral("User entry");
    t.latitudeText = QStringLiteral("60.10.00N");
    t.longitudeText = QStringLiteral("001.10.00W");
    SunDay d;
    d.dateText = SunDateText(QDate(2026, 6, 5), kEnglish);
    // Events are held in time order (nautical dawn, civil dawn, sunrise, sunset, civil dusk,
    // nautical dusk), while the file prints sunrise and sunset first, then the civil pair, then
    // the nautical pair.
    d.events = {std::nullopt, 1.5, 3.25, 21.75, 23.5, std::nullopt};
    t.days << d;
    const QStringList lines = SunFileText(t).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("\tUser entry\t60.10.00N\t001.10.00W"));
    EXPECT_EQ(lines[1], QStringLiteral("\tDate\tSunrise\tSunset\tCivil Twilights\t\tNautical Twilights"));
    // With neither nautical twilight happening, both of those cells print None.
    EXPECT_EQ(lines[2], QStringLiteral("\t 5 Jun 2026\t03:15\t21:45\t01:30\t23:30\tNone\tNone"));
    // The twilight headings stand over the morning columns, each heading
    // over its own column.
    const QStringList heading = lines[1].split(QLatin1Char('\t')), day = lines[2].split(QLatin1Char('\t'));
    EXPECT_EQ(heading.indexOf(QStringLiteral("Sunrise")), day.indexOf(QStringLiteral("03:15")));
    EXPECT_EQ(heading.indexOf(QStringLiteral("Sunset")), day.indexOf(QStringLiteral("21:45")));
    EXPECT_EQ(heading.indexOf(QStringLiteral("Civil Twilights")), day.indexOf(QStringLiteral("01:30")));
    EXPECT_EQ(heading.indexOf(QStringLiteral("Nautical Twilights")), day.indexOf(QStringLiteral("None")));
    EXPECT_EQ(lines[3], QStringLiteral("Times from midnight local time - WITHOUT SUMMER TIME CORRECTION, clock UT"));

    // Printed: the table's own month and phases, days 1-9 lined up.
    t.summerTime = true;
    // Phases are set only now, after the file text was taken, so they affect only the print lines.
    t.phases = TideHtPrediction::CalcMoonPhases(2026, 6);
    const QStringList printed = SunPrintLines(t);
    // The print line differs from the file line: the day is padded to three characters, and an
    // empty cell separates the sun pair, the civil pair and the nautical pair.
    EXPECT_TRUE(printed.contains(QStringLiteral("\t  5 Jun 2026\t03:15\t21:45\t\t01:30\t23:30\t\tNone\tNone")));
    // Turning summer time on changes the basis line and moves the named clock from UT to UT+1.
    EXPECT_TRUE(printed.contains(QStringLiteral("\tTimes shown are WITH SUMMER TIME CORRECTION, clock UT+1")));
    EXPECT_TRUE(printed.contains(QLatin1Char('\t') + t.phases.texts.value(0)));
}

TEST(SunTable, AMonthKeepsItsOwnLengthAndPhases)
{
    // February's table stays February's whatever day the window shows later.
    const SunMonth feb = ComputeSunMonth(2026, 2, {51.1, 1.3}, 0, false, QStringLiteral("Dover"), {}, {}, kEnglish);
    EXPECT_EQ(feb.days.size(), 28);
    // The file has two heading lines, 28 day lines and the basis line, each ending in CRLF.
    EXPECT_EQ(SunFileText(feb).count(QStringLiteral("\r\n")), 2 + 28 + 1);
    EXPECT_EQ(feb.phases.moonText, TideHtPrediction::CalcMoonPhases(2026, 2).moonText);
    // 2028 is a leap year, so its February table has 29 days.
    EXPECT_EQ(ComputeSunMonth(2028, 2, {51.1, 1.3}, 0, false, {}, {}, {}, kEnglish).days.size(), 29);
}

TEST(MonthFile, LinesAfterTheHeadings)
{
    MonthListing l;
    l.lines = {" Months", "Prediction ", "Dover", " 3/ 2026", "  ", "1 Mar (Sun)", "06:25   3.46", "12:40   0.52",
               "  ", "2 Mar (Mon)"};
    EXPECT_FALSE(MonthFileText(l));  // 10 lines: no month computed
    // One more line is enough for the listing to count as a computed month.
    l.lines << QStringLiteral("07:05  -0.12");
    const std::optional<QString> text = MonthFileText(l);
    ASSERT_TRUE(text);
    // The four heading lines are replaced by the port and the trimmed month line; separators are
    // dropped, day headings kept, and each turning point is split into a tab-led time cell and
    // height cell.
    EXPECT_EQ(*text, QStringLiteral("Dover\r\n3/ 2026\r\n1 Mar (Sun)\r\n\t06:25\t 3.46\r\n\t12:40\t 0.52\r\n"
                                    "2 Mar (Mon)\r\n\t07:05\t-0.12\r\n"));
}

TEST(MonthFile, ProposedNameIsABareFileNameOfTheMonthListed)
{
    struct Case {
        const char* port;
        int month;
        const char* name;
    };
    const Case cases[] = {
        {" Dover ", 3, "Dover_Mar_2017"},
        {"St. Helier/Jersey", 7, "St. Helier_Jersey_Jul_2017"},
        {"a:b*c?d\"e<f>g|h\\i", 12, "a_b_c_d_e_f_g_h_i_Dec_2017"},
        {"Tab\there", 1, "Tab_here_Jan_2017"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        MonthListing l;
        l.portName = QLatin1String(c.port);
        l.date = QDate(2017, c.month, 9);
        const QString name = MonthFileName(l);
        EXPECT_EQ(name, QLatin1String(c.name));
        // Each proposed name with ".txt" added must pass the platform's bare file name check.
        EXPECT_FALSE(Platform::BareFileNameProblem(name + QStringLiteral(".txt")));
    }
    // A port name of just ".." becomes a single underscore.
    EXPECT_EQ(SafeFileName(QStringLiteral("..")), QStringLiteral("_"));
}

TEST(SunDialog, PositionsChecked)
{
    struct Case {
        const char* name;
        const char* lat;
        const char* lon;
        bool accepted;
    };
    // A position is degrees.minutes.seconds followed by its hemisphere letter, with two-digit
    // latitude and three-digit longitude. Surrounding spaces are accepted, while latitude 90,
    // longitude 180, 60 minutes, a leading letter, no letter or a letter of the other axis are all
    // rejected.
    const Case cases[] = {
        {"the port's texts", "50.30.00N", "001.05.00W", true},
        {"south and east", " 33.51.00S ", "151.12.00E", true},
        {"letter first", "N50.30.00", "001.05.00W", false},
        {"no letter", "50.30.00", "001.05.00W", false},
        {"latitude 95", "95.00.00N", "001.05.00W", false},
        {"latitude 90", "90.00.00N", "001.05.00W", false},
        {"longitude of 11 characters", "50.30.00N", "0001.05.00W", false},
        {"latitude of 10 characters", "050.30.00N", "001.05.00W", false},
        {"longitude 180", "50.30.00N", "180.00.00E", false},
        {"minutes of 60", "50.60.00N", "001.05.00W", false},
        {"empty", "", "001.05.00W", false},
        {"wrong letter", "50.30.00E", "001.05.00W", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = CheckSunPosition(QLatin1String(c.lat), QLatin1String(c.lon));
        EXPECT_EQ(std::holds_alternative<CMQuorvel1::Position>(r), c.accepted);
        // Each rejection carries a non-empty reason to show the user.
        if (const auto* reason = std::get_if<QString>(&r))
            EXPECT_FALSE(reason->isEmpty());
    }
    const auto ok = CheckSunPosition(QStringLiteral("50.30.00N"), QStringLiteral("001.05.00W"));
    // "50.30.00N" gives 50 + 30 / 60 = 50.5, and W makes the longitude negative: -(1 + 5 / 60).
    EXPECT_NEAR(std::get<CMQuorvel1::Position>(ok).lat, 50.5, 1e-5);
    EXPECT_NEAR(std::get<CMQuorvel1::Position>(ok).lon, -(1 + 5 / 60.0), 1e-5);
}

TEST(SunDialog, TypingAndPastingKeepOnlyPositionCharacters)
{
    // Filtering keeps digits, dots and the axis's two letters, uppercased, and drops everything
    // else, such as the letter o, spaces, the rest of a pasted text, or an E in a latitude.
    EXPECT_EQ(FilterPositionText(QStringLiteral("5o0.3 0.00n"), QLatin1Char('N'), QLatin1Char('S')),
              QStringLiteral("50.30.00N"));
    EXPECT_EQ(FilterPositionText(QStringLiteral("001.05.00w; rm -rf"), QLatin1Char('E'), QLatin1Char('W')),
              QStringLiteral("001.05.00W"));
    EXPECT_EQ(FilterPositionText(QStringLiteral("50.30E"), QLatin1Char('N'), QLatin1Char('S')), QStringLiteral("50.30"));
}

TEST(CurvePrint, ScaleLiftsTheLowestOntoTheFrame)
{
    struct Case {
        const char* name;
        QVector<double> heights;
        int lift, metres;
    };
    // The lift is the whole metres that raise the lowest height to zero or more, and metres is the
    // frame's whole-metre height over the lifted top. For example, -1.6 to 3.0 takes a lift of 2,
    // spanning 0.4 to 5.0, in a frame of 6.
    const Case cases[] = {
        {"0 to 5.3 m", {0.2, 5.3, 1.0}, 0, 6},
        {"-0.4 to 4.2 m", {-0.4, 4.2}, 1, 6},
        {"-1.6 to 3.0 m", {-1.6, 3.0}, 2, 6},
        {"exactly -1 m", {-1.0, 2.5}, 1, 4},
        {"all 0", {0, 0, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CurvePrintScale s = CurvePrintScaleFor(c.heights);
        EXPECT_EQ(s.liftM, c.lift);
        EXPECT_EQ(s.metres, c.metres);
        for (double h : c.heights) {
            EXPECT_GE(h + s.liftM, 0.0);
            EXPECT_LE(h + s.liftM, s.metres);
        }
    }
}

TEST(MonthPrint, CalendarPlacesDaysByDate)
{
    struct Case {
        const char* name;
        int year, month;
        int pages;
        int firstDayColumn, firstDayLine;  // where day 1's heading stands
    };
    // Each printed column is one week and holds seven weekday cells of eight lines, Monday first,
    // so day 1's heading stands at (weekday - 1) × 8: Wednesday 16, Saturday 40, Sunday 48. Months
    // reaching into a sixth week need a second page.
    const Case cases[] = {
        {"February 2027 from a Monday", 2027, 2, 1, 0, 0},
        {"April 2026 from a Wednesday", 2026, 4, 1, 0, 16},
        {"August 2026 from a Saturday, 31 days", 2026, 8, 2, 0, 40},
        {"March 2026 from a Sunday, 31 days", 2026, 3, 2, 0, 48},
    };
    for (const QLocale& locale : {kEnglish, QLocale(QLocale::German, QLocale::Germany)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + locale.name().toStdString());
            // Three or four turning points a day keep the layout formatted; a day with five turns
            // it unformatted, as the next test shows.
            const MonthListing listing = Listing(c.year, c.month, [](int d) { return 3 + d % 2; }, locale);
            const MonthPrintLayout layout = LayOutMonth(listing);
            EXPECT_FALSE(layout.unformatted);
            ASSERT_EQ(layout.pages.size(), c.pages);
            ASSERT_EQ(layout.pages[0].columns.size(), 5);
            const PrintedColumn& first = layout.pages[0].columns[c.firstDayColumn];
            EXPECT_EQ(DayOf(first[c.firstDayLine]), 1);
            for (int i = 0; i < c.firstDayLine; ++i)
                EXPECT_TRUE(first[i].text.isEmpty()) << i;
            // Every day once, in its weekday's cell, its heading bold.
            QVector<int> seen;
            for (const MonthPrintPage& page : layout.pages)
                for (const PrintedColumn& col : page.columns) {
                    // 56 lines is seven weekday cells of eight lines each.
                    ASSERT_EQ(col.size(), 56);
                    for (int i = 0; i < col.size(); ++i)
                        if (const int d = DayOf(col[i])) {
                            seen << d;
                            EXPECT_EQ(i, (QDate(c.year, c.month, d).dayOfWeek() - 1) * 8);
                        }
                }
            ASSERT_EQ(seen.size(), QDate(c.year, c.month, 1).daysInMonth());
            // Days are seen in date order, so the list reads 1, 2, 3 and so on up to the month's
            // length.
            for (int d = 1; d <= seen.size(); ++d)
                EXPECT_EQ(seen[d - 1], d);
        }
    }
    // A 28-day February from a Monday leaves the fifth column empty.
    const MonthPrintLayout feb = LayOutMonth(Listing(2027, 2, [](int) { return 4; }));
    for (const PrintedLine& l : feb.pages[0].columns[4])
        EXPECT_TRUE(l.text.isEmpty());
    // A second page holds the sixth week from the Monday row.
    const MonthPrintLayout aug = LayOutMonth(Listing(2026, 8, [](int) { return 4; }));
    ASSERT_EQ(aug.pages[1].columns.size(), 1);
    EXPECT_EQ(DayOf(aug.pages[1].columns[0][0]), 31);
}

TEST(MonthPrint, FiveHighAndLowWatersPrintUnformatted)
{
    // Any day with five, the first day too, sets the month in running columns.
    for (int busyDay : {1, 17}) {
        SCOPED_TRACE(busyDay);
        const MonthListing l = Listing(2026, 3, [busyDay](int d) { return d == busyDay ? 5 : 4; });
        const MonthPrintLayout layout = LayOutMonth(l);
        ASSERT_TRUE(layout.unformatted);
        const PrintedColumn& col = layout.pages[0].columns[0];
        // Unformatted columns run to 57 lines, filled in listing order with day headings bold and
        // turning points plain.
        ASSERT_EQ(col.size(), 57);
        EXPECT_EQ(col[0].text, QStringLiteral("1 Mar (Sun)"));
        EXPECT_TRUE(col[0].bold);
        EXPECT_FALSE(col[1].bold);
        EXPECT_TRUE(MonthPrintHeading(l, 1, true).contains(QStringLiteral("(Complex predictions - print is unformated)")));
    }
    // More than 285 lines go on to a further page rather than being lost.
    const MonthListing big = Listing(2026, 3, [](int) { return 8; });
    const MonthPrintLayout layout = LayOutMonth(big);
    ASSERT_EQ(layout.pages.size(), 2);
    int printed = 0;
    for (const MonthPrintPage& p : layout.pages)
        for (const PrintedColumn& c : p.columns)
            printed += c.size();
    // Only the four heading lines and the first day's separator are left out, since the first
    // column opens on the first day's heading.
    EXPECT_EQ(printed, big.lines.size() - 5);
}

TEST(MonthPrint, HeadingNamesTheMonthListed)
{
    MonthListing l = Listing(2017, 3, [](int) { return 4; });
    // The chart datum note appears on the first page only; once userDepthM is set, later pages
    // name that depth to one decimal place.
    EXPECT_EQ(MonthPrintHeading(l, 1, false),
              (QStringList{"Port : Dover   Months Predictions", "Year :  2017 - Heights to Chart Datum"}));
    EXPECT_EQ(MonthPrintHeading(l, 2, false)[1], QStringLiteral("Year :  2017"));
    l.userDepthM = 1.5f;
    EXPECT_EQ(MonthPrintHeading(l, 3, false)[1],
              QStringLiteral("Year :  2017 - Heights include user charted depth of 1.5 Metres"));
}

TEST(MoonPhases, DatesOnTheClockAsked)
{
    // A phase instant late in the UT day falls on the next day one clock
    // eastward and keeps its date westward, and the reverse early in the day.
    for (int month = 1; month <= 12; ++month) {
        const TideHtPrediction::MoonPhases ut = TideHtPrediction::CalcMoonPhases(2026, month);
        const TideHtPrediction::MoonPhases east = TideHtPrediction::CalcMoonPhases(2026, month, 2.0);
        ASSERT_EQ(ut.count(), 4);
        ASSERT_EQ(east.count(), 4);
        for (int k = 0; k < 4; ++k) {
            const double jd = ut.julianDays[k];
            // intoDay is the fraction of the UT day since midnight; on a clock two hours east,
            // only instants after 22:00 UT move to the next date.
            const double intoDay = jd + 0.5 - std::floor(jd + 0.5);
            const int day = ut.texts[k].mid(3, 2).toInt();
            const int eastDay = east.texts[k].mid(3, 2).toInt();
            if (intoDay > 22.0 / 24)
                EXPECT_NE(day, eastDay) << ut.texts[k].toStdString();
            else
                EXPECT_EQ(day, eastDay) << ut.texts[k].toStdString();
        }
    }
}
