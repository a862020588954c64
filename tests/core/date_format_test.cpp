/*
 * Checks how the program picks a short-date pattern such as "DD/MM/YYYY". CheckDateFormat reads a
 * regional-dates source for its separator, its text for a fixed day and its weekday names, and
 * returns a pattern, or an empty string when it recognises none. DetectShortDateFormat gives a
 * pattern even in that empty case, and ShortDateText writes a date in a chosen pattern. Real Qt
 * locales are used through LocaleRegionalDates, while FakeRegional sets each answer by hand.
 */
#include "core/startup.h"
#include "platform/regional.h"

#include <gtest/gtest.h>

namespace {

// Regional settings given outright, for the cases no locale has.
struct FakeRegional : Platform::RegionalDates {
    // Returned as-is by dateSeparator; a space here makes CheckDateFormat give no pattern.
    QString separator;
    // Returned by shortDateText for any date, so each case sets how "today" looks.
    QString today;
    bool dayFirst = true;
    QString wednesday = QStringLiteral("Wed");
    QString thursday = QStringLiteral("Thu");

    QString dateSeparator() const override { return separator; }
    QString shortDateText(const QDate&) const override { return today; }
    // A real locale does the parsing, so hand-written text is read day-first (French, France) or
    // month-first (English, United States) according to dayFirst.
    std::optional<QDate> readDate(const QString& text) const override
    {
        return Platform::LocaleRegionalDates(QLocale(dayFirst ? QLocale::French : QLocale::English,
                                                     dayFirst ? QLocale::France : QLocale::UnitedStates))
            .readDate(text);
    }
    QString abbreviatedDayName(const QDate& d) const override
    {
        // Only Wednesday and Thursday have names that can be set; every other weekday answers "?".
        return d.dayOfWeek() == 3 ? wednesday : d.dayOfWeek() == 4 ? thursday : QStringLiteral("?");
    }
};

// 13 December 2026: 13 cannot be a month, so the day and month fields can be told apart.
const QDate kToday(2026, 12, 13);

}  // namespace

TEST(ShortDateFormat, FromLocales)
{
    struct Case {
        const char* name;
        QLocale locale;
        const char* pattern;
    };
    const Case cases[] = {
        {"British English: day, month, year with /", QLocale(QLocale::English, QLocale::UnitedKingdom), "DD/MM/YYYY"},
        {"American English: month, day, two-digit year", QLocale(QLocale::English, QLocale::UnitedStates), "MM/DD/YYYY"},
        {"Canadian English: year, month, day with -", QLocale(QLocale::English, QLocale::Canada), "YYYY-MM-DD"},
        {"French", QLocale(QLocale::French, QLocale::France), "DD/MM/YYYY"},
        {"Swedish names are not in the table", QLocale(QLocale::Swedish, QLocale::Sweden), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Platform::LocaleRegionalDates regional(c.locale);
        // On failure the message prints the locale's own short format and its name for 3 January
        // 2001, a Wednesday, to show what detection worked from.
        EXPECT_EQ(CMQuorvel1::CheckDateFormat(regional, kToday), QLatin1String(c.pattern))
            << "short format " << c.locale.dateFormat(QLocale::ShortFormat).toStdString() << ", Wednesday "
            << regional.abbreviatedDayName(QDate(2001, 1, 3)).toStdString();
    }
}

TEST(ShortDateFormat, SeparatorAndYearRules)
{
    struct Case {
        const char* name;
        const char* separator;
        const char* today;
        bool dayFirst;
        const char* pattern;
    };
    const Case cases[] = {
        {"two-digit year counts as last", "/", "13/12/26", true, "DD/MM/YYYY"},
        {"- and . in the text: . wins", "/", "13-12.2026", true, "DD.MM.YYYY"},
        {"/ and - in the text: - wins", "/", "13/12-2026", true, "DD-MM-YYYY"},
        {"year first, month before day", "-", "2026-12-13", false, "YYYY-MM-DD"},
        {"year first, day before month", ".", "2026.13.12", true, "YYYY.DD.MM"},
        {"year first with /", "/", "2026/12/13", false, "YYYY/MM/DD"},
        {"month first with .", ".", "12.13.2026", false, "MM.DD.YYYY"},
        {"a space separator gives none", " ", "13 12 2026", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeRegional r;
        r.separator = QLatin1String(c.separator);
        r.today = QLatin1String(c.today);
        r.dayFirst = c.dayFirst;
        // In the second case the declared separator is "/", yet the pattern uses ".": the marks in
        // the text decide, with "." ranking above "-" and "-" above "/".
        EXPECT_EQ(CMQuorvel1::CheckDateFormat(r, kToday), QLatin1String(c.pattern));
    }
}

TEST(ShortDateFormat, WeekdayNamesOfTheTableOnly)
{
    FakeRegional r;
    r.separator = QStringLiteral("/");
    r.today = QStringLiteral("13/12/2026");
    r.wednesday = QStringLiteral("mi\u00e9");
    EXPECT_EQ(CMQuorvel1::CheckDateFormat(r, kToday), QStringLiteral("DD/MM/YYYY"));
    r.wednesday = QStringLiteral("Mi.");  // not exactly "Mi"
    // One added full stop makes the Wednesday name unknown, and CheckDateFormat gives an empty
    // string.
    EXPECT_EQ(CMQuorvel1::CheckDateFormat(r, kToday), QString());
    // Without a recognised pattern the program still starts, with one that
    // cannot be misread.
    EXPECT_EQ(CMQuorvel1::DetectShortDateFormat(r, kToday), QStringLiteral("YYYY-MM-DD"));
    r.dayFirst = false;
    r.thursday = QStringLiteral("do");
    // With month-first reading and "do" as the Thursday name, detection gives the month-first
    // pattern instead of the year-first one.
    EXPECT_EQ(CMQuorvel1::DetectShortDateFormat(r, kToday), QStringLiteral("MM/DD/YYYY"));
}

// The patterns name their fields in capitals, which QDate::toString does not
// know: "Created : YYYY-12-DD" was written for 14 December 2026.
TEST(ShortDateFormat, DatesWrittenInEachPattern)
{
    struct Case {
        std::string_view name;
        QString pattern;
        QString text;
    };
    const Case cases[] = {
        {"day first", "DD/MM/YYYY", "14/12/2026"},
        {"month first", "MM-DD-YYYY", "12-14-2026"},
        {"year first", "YYYY-MM-DD", "2026-12-14"},
        {"year, day, month", "YYYY.DD.MM", "2026.14.12"},
        {"Qt's own lower-case form", "dd/MM/yyyy", "14/12/2026"},
        {"none: the fallback", "", "2026-12-14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Capital DD, MM and YYYY and Qt's lower-case dd and yyyy all come out as digits; an empty
        // pattern writes the year first, with "-".
        EXPECT_EQ(CMQuorvel1::ShortDateText(QDate(2026, 12, 14), c.pattern), c.text);
    }
    EXPECT_EQ(CMQuorvel1::ShortDateText(QDate(2027, 3, 5), "DD.MM.YYYY"), "05.03.2027") << "leading zeros";
}
