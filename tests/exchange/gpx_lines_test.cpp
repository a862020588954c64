#include "exchange/gpx_lines.h"
#include "exchange/gpx_waypoint.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace GPXBits;

TEST(GpxNumbers, LeadingNumberOfATextInTheCLocale)
{
    struct Case {
        const char* name;
        const char* text;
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LeadingNumber(QString::fromLatin1(c.text)), c.expected);
    }
}

TEST(GpxNumbers, RegionalSettingsDoNotChangeTheSeparator)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_FLOAT_EQ(NumberValue(QStringLiteral("50.5")), 50.5f);
    QLocale::setDefault(before);
}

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
        bool found = !c.found;
        GetElementText(QString::fromLatin1(c.line), text, found);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(text, QString::fromLatin1(c.text));
    }
}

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
        EXPECT_FALSE(GetLatLonAttributes(QString::fromLatin1(c.line), lat, lon, found).has_value());
        EXPECT_EQ(found, c.found);
        EXPECT_FLOAT_EQ(lat, c.lat);
        EXPECT_FLOAT_EQ(lon, c.lon);
    }
}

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
    GetDesc(QStringLiteral("   <desc></desc>"), s, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(s, QString());
}

TEST(GpxWaypointRecord, FixedWidthFieldsAndTheTwoEmptyRecords)
{
    const GPXWaypoint blank = NewWaypointRecord();
    EXPECT_EQ(blank.Name, QString(20, QLatin1Char(' ')));
    EXPECT_EQ(blank.Type, QString(32, QLatin1Char(' ')));
    EXPECT_EQ(blank.Lat, 0.0f);
    EXPECT_EQ(FieldText(blank.Name), QString());

    const GPXWaypoint grown;  // as a list makes it when it grows
    EXPECT_EQ(grown.Name, QString(20, QChar(0)));
    EXPECT_EQ(grown.Type, QString(32, QChar(0)));
    EXPECT_EQ(FieldText(grown.Desc), QString());

    EXPECT_EQ(FixedField(QStringLiteral("abcdefghijklmnopqrstuvwxyz"), 20), QStringLiteral("abcdefghijklmnopqrst"));
    EXPECT_EQ(FixedField(QStringLiteral("Lizard"), 20), QStringLiteral("Lizard              "));
    // A character outside the basic plane is not cut in half.
    const QString wide = QString(19, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x9A\xA2");
    EXPECT_EQ(FixedField(wide, 20), QString(19, QLatin1Char('a')) + QLatin1Char(' '));
}
