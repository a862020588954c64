// Day of the year of a date given in the user's short-date order.
#include "core/dates.h"
#include "core/settings_state.h"
#include "core/startup.h"

#include <gtest/gtest.h>

namespace {

class DayOfYearTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = settings.ShortDateFormat; }
    void TearDown() override { settings.ShortDateFormat = saved_; }
    SettingsState settings;
    QString saved_;
};

TEST_F(DayOfYearTest, EdgesOfTheYearUnderEveryPattern)
{
    const struct {
        const char* name;
        int day, month, year, expected;
    } cases[] = {
        {"1 Jan 2017", 1, 1, 2017, 1},      {"31 Dec 2017", 31, 12, 2017, 365}, {"31 Dec 2016", 31, 12, 2016, 366},
        {"1 Jan 2016", 1, 1, 2016, 1},      {"1 Mar 2016", 1, 3, 2016, 61},     {"29 Feb 2017", 29, 2, 2017, 999},
        {"29 Feb 2016", 29, 2, 2016, 60},   {"month 13", 1, 13, 2017, 999},     {"day 0", 0, 1, 2017, 999},
    };
    for (const char* pattern : {"DD/MM/YYYY", "MM-DD-YYYY", "YYYY.MM.DD", "YYYY/DD/MM"}) {
        settings.ShortDateFormat = QString::fromLatin1(pattern);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(pattern) + " " + c.name);
            EXPECT_EQ(AIS::DateToDayOfYear(c.day, c.month, c.year), c.expected);
        }
    }
}

TEST_F(DayOfYearTest, AnUnknownOrUnsetPatternStillGivesTheDay)
{
    // The diamond windows ask before the start-up window has set a pattern
    // (or after it found none it knows): the day is still the day.
    for (const char* pattern : {"D MMM YYYY", ""}) {
        settings.ShortDateFormat = QString::fromLatin1(pattern);
        EXPECT_EQ(AIS::DateToDayOfYear(1, 3, 2016), 61) << pattern;
        EXPECT_EQ(AIS::DateToDayOfYear(30, 2, 2016), 999) << pattern;
    }
}

}  // namespace
