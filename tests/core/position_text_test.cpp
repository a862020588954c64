/*
 * Pins the text forms of positions and times with case tables. Each case feeds a value or a string
 * to one formatter or parser and compares the result with fixed text, and SCOPED_TRACE names the
 * case that failed. The formatter tables check how minutes carry into degrees and which hemisphere
 * letter zero gets. The parser tables check the accepted forms, refusals that quote the input with
 * a reason, and the stricter lettered readers. A sweep requires every formatted position to parse
 * back within its minute precision. The time table runs each hours value through four formatters
 * at once.
 */
#include "core/position_text.h"
#include "core/lettered_positions.h"

#include "qt_print.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <string_view>

using namespace CMQuorvel1;

namespace {

// One formatter case: the name shown on failure, the input in degrees, and the exact UTF-8 text
// expected.
struct TextCase {
    std::string_view name;
    float value;
    const char* text;
};

// Compares whole strings, so padding width, separators and the hemisphere letter all count;
// SCOPED_TRACE is needed because a failure inside the loop would not otherwise say which case it
// was.
void RunTextCases(const std::vector<TextCase>& cases, QString (*f)(float))
{
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(f(c.value), QString::fromUtf8(c.text));
    }
}

}  // namespace

TEST(PositionText, LatitudeTwoDecimals)
{
    // Two decimals of minutes: 50.5 is 30.00 minutes and 50.0004 is 0.024 minutes, written 00.02.
    // The carry case requires 50.9999 (59.994 minutes) to be written as the next whole degree.
    // Zero takes N.
    RunTextCases({{"half degree north", 50.5f, "50.30.00N"},
                  {"quarter degree south", -0.25f, "00.15.00S"},
                  {"equator is north", 0.0f, "00.00.00N"},
                  {"minutes reading 59.99 carry", 50.9999f, "51.00.00N"},
                  {"minutes round to hundredths", 50.0004f, "50.00.02N"},
                  {"pole", 90.0f, "90.00.00N"}},
                 LatitudeToText);
}

TEST(PositionText, LatitudeThreeDecimals)
{
    // Three decimals: -50.508333 is 30.49998 minutes, written 30.500. 50.9999933 is 59.9996
    // minutes, which rounds to 60.000 and must carry, while 50.999983 (59.999 minutes) must stay
    // in degree 50.
    RunTextCases({{"south", -50.5f, "50.30.000S"},
                  {"south, half a minute", -50.508333f, "50.30.500S"},
                  {"half minute", 50.0083333f, "50.00.500N"},
                  // 59.9996 minutes used to print as 50.60.000N, which no reader takes.
                  {"minutes rounding to 60 carry", 50.9999933f, "51.00.000N"},
                  {"just below the carry", 50.999983f, "50.59.999N"}},
                 LatitudeToText3);
}

TEST(PositionText, LongitudeTwoAndThreeDecimals)
{
    // Longitude degrees are padded to three digits. 2.999995 is 59.9997 minutes past 2, which
    // rounds to 60.00 and so becomes 003.00.00E; -0.999999 carries the same way on the west side;
    // 123.0875 is 5.25 minutes.
    RunTextCases({{"west", -1.5f, "001.30.00W"},
                  {"Greenwich is east", 0.0f, "000.00.00E"},
                  {"a hair below a whole degree", 2.999995f, "003.00.00E"},
                  {"hundredths", 123.0875f, "123.05.25E"},
                  {"west near a whole degree carries", -0.999999f, "001.00.00W"},
                  {"antimeridian", 180.0f, "180.00.00E"}},
                 LongitudeToText);
    // The three-decimal form keeps the trailing zero, writing 5.25 minutes as 05.250.
    RunTextCases({{"thousandths", 123.0875f, "123.05.250E"}, {"west", -1.5f, "001.30.000W"}}, LongitudeToText3);
}

// NaN and infinity must give empty text rather than digits, for the latitude, longitude and
// duration formatters alike.
TEST(PositionText, NonFiniteGivesNoText)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(LatitudeToText(nan).isEmpty());
    EXPECT_TRUE(LongitudeToText3(std::numeric_limits<float>::infinity()).isEmpty());
    EXPECT_TRUE(DurationToHHMM(nan).isEmpty());
}

TEST(PositionText, ParseWellFormed)
{
    // latitude picks ParseLatitude or ParseLongitude; value is the expected signed degrees.
    struct Case {
        std::string_view name;
        bool latitude;
        const char* text;
        float value;
    };
    // Forms accepted: no letter reads as north, and blanks anywhere are skipped. Text with no
    // point is minutes alone, so 50N is 50/60 degree. A point just before the letter leaves
    // degrees only. 30.500 minutes south is -50.508333.
    const Case cases[] = {
        {"north", true, "50.30.00N", 50.5f},
        {"south", true, "50.30.00S", -50.5f},
        {"three decimals", true, "50.30.500S", -50.508335f},
        {"no hemisphere is north", true, "50.30.00", 50.5f},
        {"spaces ignored", true, " 50. 30.00 N ", 50.5f},
        {"no point is minutes alone", true, "50N", 50.0f / 60.0f},
        {"degrees only", true, "50.N", 50.0f},
        {"west", false, "001.30.00W", -1.5f},
        {"east", false, "001.30.00E", 1.5f},
        {"Greenwich is a position", false, "000.00.00E", 0.0f},
        {"antimeridian", false, "180.00.00W", -180.0f},
        {"many decimals", false, "123.05.2500E", 123.0875f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const QString text = QString::fromLatin1(c.text);
        const ParsedCoordinate p = c.latitude ? ParseLatitude(text) : ParseLongitude(text);
        // ASSERT stops the case before *p.value is read on a refusal, and printing the reason
        // shows why the text was refused; a success must also leave the reason empty.
        ASSERT_TRUE(p.ok()) << p.reason.toStdString();
        EXPECT_FLOAT_EQ(*p.value, c.value);
        EXPECT_TRUE(p.reason.isEmpty());
    }
}

// Each of these used to read as 0 or as a wrong position without a word.
TEST(PositionText, ParseRefusesMalformedWithAReason)
{
    struct Case {
        std::string_view name;
        bool latitude;
        const char* text;
        // A fragment the refusal's reason must contain; the loop also requires the reason to quote
        // the whole input.
        const char* reasonHas;
    };
    // Minutes must be below 60, and degrees with their minutes must lie within 90 or 180, so
    // 90.00.01N fails. A minus sign, a doubled, lower-case, leading or other-axis letter, and a
    // second decimal point are each refused rather than read.
    const Case cases[] = {
        {"empty", true, "", "no number"},
        {"letter only", true, "N", "no number"},
        {"minutes of 60", true, "50.60.00N", "minutes 60.00 not below 60"},
        {"no point, minutes beyond 60", true, "5030", "minutes 5030 not below 60"},
        {"latitude beyond 90", true, "91.00.00N", "degrees 91 beyond 90"},
        {"just beyond the pole", true, "90.00.01N", "beyond 90"},
        {"longitude beyond 180", false, "181.00.00E", "degrees 181 beyond 180"},
        {"minus sign used to apply to the degrees only", false, "-1.30.00", "sign"},
        {"two hemisphere letters used to flip twice", false, "001.30.00WW", "unexpected character 'W'"},
        {"lower-case letter used to be ignored", true, "50.30.00s", "unexpected character 's'"},
        {"wrong axis letter", true, "50.30.00E", "unexpected character 'E'"},
        {"leading letter", true, "N50.30.00", "unexpected character 'N'"},
        {"two points in the minutes", true, "50.30.00.00N", "more than one decimal point"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const QString text = QString::fromLatin1(c.text);
        const ParsedCoordinate p = c.latitude ? ParseLatitude(text) : ParseLongitude(text);
        EXPECT_FALSE(p.ok());
        EXPECT_TRUE(p.reason.contains(QString::fromLatin1(c.reasonHas))) << p.reason.toStdString();
        // The input is quoted exactly as given, blanks included, so a message can point at the
        // field that failed.
        EXPECT_TRUE(p.reason.contains(QLatin1Char('\'') + text + QLatin1Char('\''))) << p.reason.toStdString();
    }
}

// A file cut inside its last longitude ("001.33.0") put the point at
// 1°33' E: the readers of files want the letter, and say so; what they
// accept they read as the typed boxes do.
TEST(PositionText, FileReadersRequireTheHemisphereLetter)
{
    struct Case {
        std::string_view name;
        bool latitude;
        const char* text;
        // An empty value means a refusal is expected.
        std::optional<float> value;
        const char* reasonHas;
    };
    // The lettered readers refuse text without the axis's own letter and report the other axis's
    // letter as a missing letter. Trailing blanks after the letter pass, and the refusals shared
    // with the plain parsers still apply. 001.33.00W reads as -(1 + 33/60) = -1.55.
    const Case cases[] = {
        {"cut before the letter", false, "001.33.0", std::nullopt, "longitude '001.33.0': no hemisphere letter (E or W)"},
        {"latitude without letter", true, "50.30.00", std::nullopt, "no hemisphere letter (N or S)"},
        {"letter of the other axis", true, "50.30.00W", std::nullopt, "no hemisphere letter"},
        {"west", false, "001.33.00W", -(1.0f + 33.0f / 60.0f), ""},
        {"trailing blanks after the letter", true, "50.30.00S \t", -50.5f, ""},
        {"the shared refusals stay", true, "50.60.00N", std::nullopt, "minutes 60.00 not below 60"},
        {"empty", true, "", std::nullopt, "no number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const QString text = QString::fromLatin1(c.text);
        const ParsedCoordinate p = c.latitude ? ParseLetteredLatitude(text) : ParseLetteredLongitude(text);
        // ok() must match whether a value is expected, so a wrongly accepted text fails here
        // before any value is compared.
        ASSERT_EQ(p.ok(), c.value.has_value()) << p.reason.toStdString();
        if (c.value)
            EXPECT_FLOAT_EQ(*p.value, *c.value);
        EXPECT_TRUE(p.reason.contains(QLatin1String(c.reasonHas))) << p.reason.toStdString();
    }
}

// Texts written to point lists and exports must read back to the position
// they came from, to within the precision of their minutes.
TEST(PositionText, WrittenTextsReadBack)
{
    // Steps of 0.3771 degree from -89.99 fall on irregular fractions of a minute, so rounding is
    // tried at many points. Each latitude goes through both formatters and back through
    // ParseLatitude.
    for (double lat = -89.99; lat <= 89.99; lat += 0.3771) {
        const float v = static_cast<float>(lat);
        SCOPED_TRACE(lat);
        const auto two = ParseLatitude(LatitudeToText(v));
        const auto three = ParseLatitude(LatitudeToText3(v));
        ASSERT_TRUE(two.ok() && three.ok());
        // A carry from 59.985 minutes moves the position 0.015 minute, which is why the bound is
        // 0.016 minute.
        EXPECT_NEAR(*two.value, v, 0.016 / 60);  // 59.99 carries
        // Half a thousandth of a minute of rounding, with a little room.
        EXPECT_NEAR(*three.value, v, 0.0006 / 60);
    }
    for (double lon = -179.99; lon <= 179.99; lon += 0.7531) {
        const float v = static_cast<float>(lon);
        SCOPED_TRACE(lon);
        const auto two = ParseLongitude(LongitudeToText(v));
        const auto three = ParseLongitude(LongitudeToText3(v));
        ASSERT_TRUE(two.ok() && three.ok());
        // Both longitude forms are held to the same 0.011-minute bound, looser than the
        // three-decimal latitude bound.
        EXPECT_NEAR(*two.value, v, 0.011 / 60);
        EXPECT_NEAR(*three.value, v, 0.011 / 60);
    }
}

TEST(TimeText, TimesAndDurations)
{
    struct Case {
        std::string_view name;
        float hours;
        const char* timeOfDay;
        const char* duration;
        const char* hrsMin;
    };
    // Time of day turns exactly 24 into 00 but leaves 25 and beyond as they are; durations keep
    // 24:00. Rounding goes to the nearest minute straight from the hours: 8.999 h is 539.94
    // minutes, 09:00; 0.005 h is 18 seconds, 00:00; 0.0111 h is 39.96 seconds, 00:01. -0.001 h
    // rounds to zero with no sign. HoursToHrsMin text ends in a space.
    const Case cases[] = {
        {"quarter past nine", 9.25f, "09:15", "09:15", "09Hrs 15Min "},
        {"zero", 0.0f, "00:00", "00:00", "00Hrs 00Min "},
        {"half an hour", 0.5f, "00:30", "00:30", "00Hrs 30Min "},
        {"rounds up to midnight", 23.999f, "00:00", "24:00", "24Hrs 00Min "},
        {"exactly 24", 24.0f, "00:00", "24:00", "24Hrs 00Min "},
        {"after 24 only 24 wraps", 24.5f, "00:30", "24:30", "24Hrs 30Min "},
        {"25 stays", 25.0f, "25:00", "25:00", "25Hrs 00Min "},
        {"long passage", 27.25f, "27:15", "27:15", "27Hrs 15Min "},
        {"nearest minute up", 8.999f, "09:00", "09:00", "09Hrs 00Min "},
        {"a hair below two", 1.99995f, "02:00", "02:00", "02Hrs 00Min "},
        {"two and a half", 2.5f, "02:30", "02:30", "02Hrs 30Min "},
        {"three quarters", 12.75f, "12:45", "12:45", "12Hrs 45Min "},
        // Held just below 12.2 in 32 bits; truncating gave 12:11.
        {"float just below a minute", 12.2f, "12:12", "12:12", "12Hrs 12Min "},
        // 18 seconds used to show as a whole minute after rounding to
        // hundredths of an hour first.
        {"eighteen seconds", 0.005f, "00:00", "00:00", "00Hrs 00Min "},
        {"forty seconds", 0.0111f, "00:01", "00:01", "00Hrs 01Min "},
        // -1.5 hours used to print as -2:30.
        {"negative", -1.5f, "-01:30", "-01:30", "-01Hrs 30Min "},
        {"tiny negative is zero", -0.001f, "00:00", "00:00", "00Hrs 00Min "},
        {"three-digit hours", 123.5f, "123:30", "123:30", "123Hrs 30Min "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(HoursToHHMM(c.hours), QString::fromLatin1(c.timeOfDay));
        EXPECT_EQ(DurationToHHMM(c.hours), QString::fromLatin1(c.duration));
        EXPECT_EQ(DurationToHHMM2(c.hours), QString::fromLatin1(c.duration));
        EXPECT_EQ(HoursToHrsMin(c.hours), QString::fromLatin1(c.hrsMin));
    }
}

TEST(TimeText, TrackFileNameAndPadding)
{
    // A two-digit year and day, then the lower-case month abbreviation as the extension: 5 March
    // 2017 gives trak1705.mar.
    EXPECT_EQ(DefaultTrackFileName(QDate(2017, 3, 5)), QStringLiteral("trak1705.mar"));
    EXPECT_EQ(DefaultTrackFileName(QDate(2009, 12, 31)), QStringLiteral("trak0931.dec"));
    EXPECT_EQ(DefaultTrackFileName(QDate(2026, 1, 1)), QStringLiteral("trak2601.jan"));
    // Month 13 has no extension.
    EXPECT_TRUE(TrackFileExtension(13).isEmpty());

    // 0 to 999 are padded to four characters; 1000 and -3 are left as they are.
    const std::pair<int, const char*> pads[] = {{0, "0000"},   {7, "0007"},    {42, "0042"}, {123, "0123"},
                                                {999, "0999"}, {1000, "1000"}, {-3, "-3"}};
    for (const auto& [k, text] : pads)
        EXPECT_EQ(PadThreeDigits(k), QString::fromLatin1(text)) << k;
}
