/*
 * Checks the line-level GPX helpers against tables of cases: number reading that ignores blanks
 * and the locale, element text and lat/lon attributes taken from a single line, the fixed-width
 * waypoint record fields, XML text encoding and decoding with control-character replacement, UTC
 * times, position range checks and the counts message. Most tests run a Case array through one
 * helper inside SCOPED_TRACE, so a failing row reports its name. Output parameters start at
 * sentinel values ("kept", "B", 7 and 8, an inverted found flag), so each row shows whether the
 * helper wrote them or left them alone.
 */
#include "exchange/gpx_lines.h"
#include "exchange/gpx_waypoint.h"

#include <QElapsedTimer>
#include <QLocale>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

using namespace GPXBits;

// The table pins the reading rules. Blanks anywhere are skipped. The scan stops at the first
// character that cannot continue a number, such as a second point, a minus after a digit or a
// comma. E or D starts an exponent only when digits follow, so "3E" reads as 3. A result outside
// float range gives no number at all, not infinity or zero.
TEST(GpxNumbers, LeadingNumberOfATextInTheCLocale)
{
    struct Case {
        const char* name;
        const char* text;
        // nullopt marks a text with no digit to read ("abc", "", "-") or a value too large for a
        // float.
        std::optional<float> expected;
    };
    const Case cases[] = {
        {"plain", "50.58233", 50.58233f},
        {"leading space and minus", " -1.930833", -1.930833f},
        {"spaces inside are ignored", "- 1 .5", -1.5f},
        {"second point stops", "-1.2.5", -1.2f},
        {"minus after a digit stops", "12-3", 12.0f},
        {"exponent E", "1.5E2", 150.0f},
        {"exponent D", "2D-1", 0.2f},
        {"exponent without digits is not one", "3E", 3.0f},
        {"point first", ".5", 0.5f},
        {"letters", "abc", std::nullopt},
        {"empty", "", std::nullopt},
        {"lone minus", "-", std::nullopt},
        {"comma is no separator", "50,5", 50.0f},
        {"beyond a 4-byte real", "1e39", std::nullopt},
        {"beyond an 8-byte real, once read as 0", "1e999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT_EQ on optionals checks emptiness as well as value, so a nullopt row passes only
        // if no number is returned.
        EXPECT_EQ(NumberIgnoringBlanks(QString::fromLatin1(c.text)), c.expected);
    }
}

// German uses a comma as its decimal separator, so this shows that the reader does not take its
// separator from the default locale.
TEST(GpxNumbers, RegionalSettingsDoNotChangeTheSeparator)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_FLOAT_EQ(NumberValue(QStringLiteral("50.5")), 50.5f);
    // Restores the default so later tests in the same process do not run under German settings;
    // EXPECT does not abort, so this line runs even when the check fails.
    QLocale::setDefault(before);
}

// The rows fit text that starts just after the line's first '>' and runs to the next "</", with
// entities decoded. In the end-tag row that '>' closes </rtept>, so the result holds a whole start
// tag. Without a later "</" the output string is left untouched.
TEST(GpxLines, ElementText)
{
    struct Case {
        const char* name;
        const char* line;
        bool found;
        const char* text;  // the output, which keeps "kept" when not found
    };
    const Case cases[] = {
        {"spaces kept", "   <desc>  White Tower  </desc>", true, "  White Tower  "},
        {"not closed on its line", "<desc>White Tower", false, "kept"},
        {"end tag alone", "</wpt>", false, "kept"},
        {"time character for character", "<time>2024-05-01T10:00:00Z</time>", true, "2024-05-01T10:00:00Z"},
        {"first element after an end tag", "</rtept><rtept lat=\"1\" lon=\"2\"><name>A</name>", true,
         "<rtept lat=\"1\" lon=\"2\"><name>A"},
        {"entity resolved", "<cmt>Fish &amp; Chips</cmt>", true, "Fish & Chips"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString text = QStringLiteral("kept");
        // found starts opposite to the expected value, so every row proves the flag is written
        // whether the text is found or not.
        bool found = !c.found;
        GetElementText(QString::fromLatin1(c.line), text, found);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(text, QString::fromLatin1(c.text));
    }
}

// Each value goes through the same blank-skipping number reader, so "-1.2.5" gives -1.2 and a
// leading space is harmless. An empty lat gives 0 and clears found, while lon is still read. A tag
// that runs on to the next line writes neither value.
TEST(GpxLines, LatLonAttributes)
{
    struct Case {
        const char* name;
        const char* line;
        bool found;
        float lat, lon;  // 7 and 8 mean "left as they were"
    };
    const Case cases[] = {
        {"as written", "<wpt lat=\"50.100000000\" lon=\"-1.234500000\">", true, 50.1f, -1.2345f},
        {"route point, indented", "      <rtept lat=\"50.5\" lon=\"1.25\">", true, 50.5f, 1.25f},
        {"southern and eastern", "<wpt lat=\"-33.856\" lon=\"151.215\">", true, -33.856f, 151.215f},
        {"name on the same line takes no digits", "<wpt lat=\"50\" lon=\"-1.25\"><name>WP12</name>", true, 50.0f,
         -1.25f},
        {"lon before lat", "<wpt lon=\"-1.5\" lat=\"49.25\">", true, 49.25f, -1.5f},
        {"single quotes", "<wpt lat='50.25' lon='-2.5'>", true, 50.25f, -2.5f},
        {"unquoted", "<wpt lat=50.25 lon=-2.5>", true, 50.25f, -2.5f},
        {"closing quote missing", "<wpt lat=\"50.25 lon=\"-2.5\">", true, 50.25f, -2.5f},
        {"spaces round the equals sign", "<wpt lat = \"50.25\"   lon =\"-2.5\" >", true, 50.25f, -2.5f},
        {"leading space in the value", "<wpt lat=\"50.4\" lon=\" -3.455\">", true, 50.4f, -3.455f},
        {"empty lat", "<wpt lat=\"\" lon=\"-1.2\">", false, 0.0f, -1.2f},
        {"second point in a value", "<wpt lat=\"50\" lon=\"-1.2.5\">", true, 50.0f, -1.2f},
        {"tag goes on over the next line", "<wpt lat=\"50.5\"", false, 7.0f, 8.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float lat = 7, lon = 8;
        bool found = !c.found;
        // No row returns a reason, even when found ends false; the next test shows the one case
        // that does.
        EXPECT_FALSE(GetLatLonAttributes(QString::fromLatin1(c.line), lat, lon, found).has_value());
        EXPECT_EQ(found, c.found);
        EXPECT_FLOAT_EQ(lat, c.lat);
        EXPECT_FLOAT_EQ(lon, c.lon);
    }
}

// A start tag without a lat attribute returns a reason that names "lat" and quotes the whole line,
// clears found and leaves lat at its old value.
TEST(GpxLines, LatLonMissingIsAReasonQuotingTheLine)
{
    float lat = 7, lon = 8;
    bool found = true;
    const auto reason = GetLatLonAttributes(QStringLiteral("<wpt lon=\"1.5\">"), lat, lon, found);
    ASSERT_TRUE(reason.has_value());
    EXPECT_TRUE(reason->contains(QStringLiteral("lat"))) << reason->toStdString();
    EXPECT_TRUE(reason->contains(QStringLiteral("<wpt lon=\"1.5\">")));
    EXPECT_FALSE(found);
    EXPECT_EQ(lat, 7.0f);
    // "plat" and "latitude" are not the attribute.
    EXPECT_TRUE(GetLatLonAttributes(QStringLiteral("<x plat=\"1\" latitude=\"2\" lon=\"3\">"), lat, lon, found)
                    .has_value());
}

// GetName trims spaces but not a tab. It reports not found for empty or all-space content, decodes
// named and numeric entities (&#233; becomes é in UTF-8), keeps a bare ampersand, unwraps CDATA
// and matches the tag name exactly, so <names> is not <name>.
TEST(GpxLines, NameSymAndDesc)
{
    struct Case {
        const char* name;
        const char* line;
        bool found;
        const char* text;
    };
    const Case cases[] = {
        {"indented", "      <name> Anvil Point </name>", true, "Anvil Point"},
        {"only spaces", "<name>    </name>", false, ""},
        {"tab stays", "<name>\tA</name>", true, "\tA"},
        {"after the wpt start tag", "<wpt lat=\"1\" lon=\"2\"><name>WP12</name>", true, "WP12"},
        {"30 characters kept whole", "<name>abcdefghijklmnopqrstuvwxyz1234</name>", true,
         "abcdefghijklmnopqrstuvwxyz1234"},
        {"end tag before the start", "</name><name>", false, ""},
        {"entities", "<name>Fish &amp; Chips &lt;1&gt; &#233;&#x41;</name>", true, "Fish & Chips <1> \xC3\xA9" "A"},
        {"bare ampersand kept", "<name>A & B</name>", true, "A & B"},
        {"CDATA", "<name><![CDATA[Rock & Roll]]></name>", true, "Rock & Roll"},
        {"longer tag is not the element", "<names>X</names>", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every not-found row expects "", so a miss clears a name left from an earlier line
        // instead of carrying it over.
        QString name = QStringLiteral("B");  // left from an earlier line
        bool found = !c.found;
        GetName(QString::fromLatin1(c.line), name, found);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(name, QString::fromUtf8(c.text));
    }
    QString s;
    bool found = false;
    GetSym(QStringLiteral("   <sym> WRW </sym>"), s, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(s, QStringLiteral("WRW"));
    // found was true from GetSym; empty content turns it false and empties s.
    GetDesc(QStringLiteral("   <desc></desc>"), s, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(s, QString());
}

// NewWaypointRecord fills its text fields with spaces (20 for Name, 32 for Type), while a
// default-constructed GPXWaypoint fills them with NUL characters. FieldText reads both as empty,
// so code that reads the fields must accept either filling.
TEST(GpxWaypointRecord, FixedWidthFieldsAndTheTwoEmptyRecords)
{
    const GPXWaypoint blank = NewWaypointRecord();
    EXPECT_EQ(blank.Name, QString(20, QLatin1Char(' ')));
    EXPECT_EQ(blank.Type, QString(32, QLatin1Char(' ')));
    EXPECT_EQ(blank.Pos.lat, 0.0f);
    EXPECT_EQ(FieldText(blank.Name), QString());

    const GPXWaypoint grown;  // as a list makes it when it grows
    EXPECT_EQ(grown.Name, QString(20, QChar(0)));
    EXPECT_EQ(grown.Type, QString(32, QChar(0)));
    EXPECT_EQ(FieldText(grown.Desc), QString());

    // FixedField cuts to the width or pads with spaces, for example "Lizard" plus 14 spaces.
    EXPECT_EQ(FixedField(QStringLiteral("abcdefghijklmnopqrstuvwxyz"), 20), QStringLiteral("abcdefghijklmnopqrst"));
    EXPECT_EQ(FixedField(QStringLiteral("Lizard"), 20), QStringLiteral("Lizard              "));
    // A character outside the basic plane is not cut in half.
    const QString wide = QString(19, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x9A\xA2");
    // The ship character is a surrogate pair at UTF-16 positions 19 and 20. A plain cut at 20
    // would keep only its first half, so the whole pair goes and a space pads the field.
    EXPECT_EQ(FixedField(wide, 20), QString(19, QLatin1Char('a')) + QLatin1Char(' '));
}

// ReplaceControlCharacters turns each character XML 1.0 cannot carry into a space and counts it:
// C0 controls other than tab, LF and CR, then DEL, C1 controls and non-characters such as U+FFFE.
// EncodeXmlText escapes &, < and >, and writes tab, LF and CR as numeric references so they
// survive a reader that normalises whitespace.
TEST(GpxText, ControlCharactersAndLineBreaksInElementContent)
{
    struct Case {
        const char* name;
        QString text;
        const char* written;  // EncodeXmlText(ReplaceControlCharacters(text))
        int replaced;
    };
    const Case cases[] = {
        {"plain", QStringLiteral("Anvil Point"), "Anvil Point", 0},
        {"markup characters", QStringLiteral("Fish & Chips <1> ]]>"), "Fish &amp; Chips &lt;1&gt; ]]&gt;", 0},
        {"line feed as a reference", QStringLiteral("Hurst\nCastle"), "Hurst&#10;Castle", 0},
        {"carriage return as a reference", QStringLiteral("Fort\rQuay"), "Fort&#13;Quay", 0},
        {"tab as a reference", QStringLiteral("A\tB"), "A&#9;B", 0},
        {"C0 control XML 1.0 cannot carry", QStringLiteral("Buoy") + QChar(1) + QStringLiteral("A"), "Buoy A", 1},
        {"escape and DEL", QChar(0x1B) + QStringLiteral("x") + QChar(0x7F), " x ", 2},
        {"C1 control from a text that was not Latin-1", QStringLiteral("a") + QChar(0x85), "a ", 1},
        {"non-character", QStringLiteral("b") + QChar(0xFFFE), "b ", 1},
        {"accented letters stay", QStringLiteral("Île de Batz"), "Île de Batz", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int replaced = 0;
        // Replacement runs first, so the count covers only characters that were replaced, never
        // the escaped ones.
        EXPECT_EQ(EncodeXmlText(ReplaceControlCharacters(c.text, replaced)), QString::fromUtf8(c.written));
        EXPECT_EQ(replaced, c.replaced);
    }
    // A written reference reads back as the character (but &#1; is text no
    // writer of ours produces: it decodes, and the readers replace it).
    EXPECT_EQ(DecodeXmlText(QStringLiteral("Hurst&#10;Castle Fort&#13;Quay A&#9;B")),
              QStringLiteral("Hurst\nCastle Fort\rQuay A\tB"));
}

TEST(GpxText, BareAmpersandsDecodeInLinearTime)
{
    // 20,000 bare ampersands once searched the rest of the text for a ";"
    // each: a waypoint file of that kind took seconds to read.
    const QString amps(200000, QLatin1Char('&'));
    // 200,000 ampersands, none followed by ';'; the two-second limit fails if each '&' rescans the
    // rest of the text.
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(DecodeXmlText(amps), amps);
    EXPECT_LT(t.elapsed(), 2000);
    // A bare '&' before an entity, &amp;, &#65; and a trailing '&' in one text: the entities
    // decode and both bare ampersands stay.
    EXPECT_EQ(DecodeXmlText(QStringLiteral("&&amp;&#65;&")), QStringLiteral("&&A&"));
}

// A time with Z or a numeric offset becomes the same instant in UTC, to the second, with a Z. For
// example, 00:00 at -07:00 is 07:00Z, and 01:30 at +02:00 falls on the previous day. A time with
// no zone keeps its clock time without the fraction. Text that is not a real date, or has an
// offset over 14 hours, comes back unchanged.
TEST(GpxText, TimesKeptAsTheSameInstantInUtc)
{
    struct Case {
        const char* name;
        const char* found;
        const char* kept;
    };
    const Case cases[] = {
        {"UTC as written", "2024-05-01T10:00:00Z", "2024-05-01T10:00:00Z"},
        {"offset and fraction", "2002-08-15T00:00:00.0000000-07:00", "2002-08-15T07:00:00Z"},
        {"offset east over midnight", "2024-01-01T01:30:00+02:00", "2023-12-31T23:30:00Z"},
        {"offset without colon", "2024-02-28T22:00:00-0300", "2024-02-29T01:00:00Z"},
        {"fraction in UTC", "2024-05-01T10:00:00.999Z", "2024-05-01T10:00:00Z"},
        {"zero offset", "2024-05-01T10:00:00+00:00", "2024-05-01T10:00:00Z"},
        {"no zone: kept, fraction dropped", "2024-05-01T10:00:00.5", "2024-05-01T10:00:00"},
        {"not a time: kept as found", "yesterday", "yesterday"},
        {"no such date: kept as found", "2024-02-30T10:00:00Z", "2024-02-30T10:00:00Z"},
        {"offset beyond 14 hours: kept as found", "2024-05-01T10:00:00+15:00", "2024-05-01T10:00:00+15:00"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString kept = GPXTimeText(QString::fromLatin1(c.found));
        EXPECT_EQ(kept, QString::fromLatin1(c.kept));
        // A UTC result is always 20 characters, exactly kTextChars, so it fits the Time field
        // uncut.
        if (kept.endsWith(QLatin1Char('Z')))  // fits the time field whole
            EXPECT_EQ(kept.size(), GPXWaypoint::kTextChars);
    }
}

// Both bounds are inclusive (±90 latitude, ±180 longitude), and NaN and infinity are off the
// Earth.
TEST(GpxText, PositionsOnTheEarth)
{
    struct Case {
        const char* name;
        float lat, lon;
        bool onEarth;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"poles and antimeridian", 90, -180, true},
        {"south pole, east", -90, 180, true},
        {"latitude beyond 90", 90.0001f, 0, false},
        {"longitude beyond 180", 0, -180.001f, false},
        {"1e30", 50, 1e30f, false},
        {"not a number", nan, 0, false},
        {"infinite", 0, inf, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsEarthPosition({c.lat, c.lon}), c.onEarth);
    }
}

// Each nonzero count gives one sentence with singular or plural wording: first points left out,
// then control characters replaced. Sentences are joined by a newline.
TEST(GpxText, CountsMessageNamesWhatWasCounted)
{
    // With all counts zero there is no message at all.
    EXPECT_EQ(CountsMessage({}), QString());
    const QString one = CountsMessage({1, 0});
    EXPECT_TRUE(one.startsWith(QStringLiteral("1 waypoint was left out"))) << one.toStdString();
    // A zero second count adds no line, so a single count gives a single line.
    EXPECT_FALSE(one.contains(QLatin1Char('\n')));
    const QString both = CountsMessage({2, 3});
    EXPECT_TRUE(both.startsWith(QStringLiteral("2 waypoints were left out"))) << both.toStdString();
    EXPECT_TRUE(both.contains(QStringLiteral("\n3 control characters in waypoint texts were replaced by spaces.")));
}
