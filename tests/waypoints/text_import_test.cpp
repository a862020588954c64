// Text files of points imported as older waypoint and route files: which
// lines are listed, how each item reads, the closing message and the
// destination name.
#include "waypoints/text_import.h"

#include "core/waypoint_record.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace TextImport;

namespace {

// The boat speed passed to ReadItems; a route point whose line gives no speed, an empty one or 0
// takes this value.
constexpr float kBoatSpeed = 5.5f;

// Lists one CR LF line and reads it, expecting exactly one item and nothing left out; value(0)
// returns a default record when no point was read, so the later checks fail rather than crash.
RoutePointRecord onlyPoint(const QByteArray& line, bool route)
{
    const Listing listing = ListText(line + "\r\n");
    EXPECT_TRUE(listing.ok()) << line.constData();
    EXPECT_EQ(listing.items.size(), 1) << line.constData();
    const Points read = ReadItems(listing.items, route, kBoatSpeed);
    EXPECT_TRUE(read.leftOut.isEmpty()) << read.leftOut.join('|').toStdString();
    return read.points.value(0);
}

}  // namespace

TEST(TextImport, LinesReadAsPoints)
{
    struct Case {
        const char* line;
        bool route;
        const char* name;
        double lat, lon, speed;
    };
    // Positions are degrees, minutes and hundredths of a minute: 50.38.20N is 50 + 38.20/60 =
    // 50.63667, and W or S makes the value negative. Waypoint imports expect speed 0, even when
    // the line carries a speed.
    const Case cases[] = {
        {"Needles Fairway,50.38.20N,001.38.90W", false, "Needles Fairway", 50 + 38.20 / 60, -(1 + 38.90 / 60), 0},
        {"Needles Fairway,50.38.20N,001.38.90W,6.5", true, "Needles Fairway", 50 + 38.20 / 60, -(1 + 38.90 / 60), 6.5},
        {"Needles Fairway,50.38.20N,001.38.90W,0", true, "Needles Fairway", 50 + 38.20 / 60, -(1 + 38.90 / 60), kBoatSpeed},
        {"Needles Fairway,50.38.20N,001.38.90W,", true, "Needles Fairway", 50 + 38.20 / 60, -(1 + 38.90 / 60), kBoatSpeed},
        {"Needles Fairway,50.38.20N,001.38.90W", true, "Needles Fairway", 50 + 38.20 / 60, -(1 + 38.90 / 60), kBoatSpeed},
        // A route line imported as a waypoint: its speed is not used.
        {"Needles Fairway,50.38.20N,001.38.90W,6.5", false, "Needles Fairway", 50 + 38.20 / 60, -(1 + 38.90 / 60), 0},
        {"South Point,50.39.74S,001.00.00E", false, "South Point", -(50 + 39.74 / 60), 1, 0},
        // A speed with its unit, and the bound of the boat speeds itself.
        {"Needles Fairway,50.38.20N,001.38.90W,6.5kn", true, "Needles Fairway", 50 + 38.20 / 60, -(1 + 38.90 / 60), 6.5},
        {"Needles Fairway,50.38.20N,001.38.90W,60", true, "Needles Fairway", 50 + 38.20 / 60, -(1 + 38.90 / 60), 60},
        // Two digits of degrees are degrees, not minutes (001.35 is 1°35').
        {"Short Lon,50.00.00N,001.35W", false, "Short Lon", 50, -(1 + 35.0 / 60), 0},
        // A 21-character line is listed (the checked lines are the listed ones).
        {"Abcd,50.30N,001.00W,2", true, "Abcd", 50.5, -1, 2},
        // A quoted name holds its comma; decimal degrees read too.
        {"\"Bee, West\",50.500000,-1.250000", false, "Bee, West", 50.5, -1.25, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const RoutePointRecord p = onlyPoint(c.line, c.route);
        EXPECT_EQ(p.Name, QString::fromUtf8(c.name));
        EXPECT_NEAR(p.Pos.Lat, c.lat, 1e-5);
        EXPECT_NEAR(p.Pos.Lon, c.lon, 1e-5);
        EXPECT_NEAR(p.Speed, c.speed, 1e-6);
    }
}

// The listed text drops the blank typed after the second comma and puts one before the first comma
// instead.
TEST(TextImport, ListedItemShowsTheLineWithABlankBeforeTheFirstComma)
{
    const Listing listing = ListText("Needles Fairway,50.38.20N, 001.38.90W,6.5\r\n");
    ASSERT_EQ(listing.items.size(), 1);
    EXPECT_EQ(listing.items[0].text(), QStringLiteral("Needles Fairway ,50.38.20N,001.38.90W,6.5"));
}

TEST(TextImport, WhichLinesAreListed)
{
    // Of these five lines only two are listed: the 36-character one and the later heading. The
    // first-line header, the blank line and the short 'AB,1,2' are not listed.
    const QByteArray text = "name,latitude,longitude,speed\r\n"  // the header a spreadsheet writes
                            "\r\n"
                            "AB,1,2\r\n"                          // short: passed over
                            "Abcdefghijklmnopqrstuvwxyz0123456789,50.30.00N,001.00.00W\r\n"  // 36-character name
                            "Name,Latitude,Longitude,Speed\r\n";  // a heading further down: listed, left out
    const Listing listing = ListText(text);
    ASSERT_TRUE(listing.ok()) << listing.message().toStdString();
    ASSERT_EQ(listing.items.size(), 2);
    // A 36-character name is cut to 35, keeping the 26 letters and the digits 0 to 8.
    EXPECT_EQ(listing.items[0].name, QStringLiteral("Abcdefghijklmnopqrstuvwxyz012345678"));
    // The heading is listed but fails to read as a point, so it lands in leftOut under its own
    // name, 'Name'.
    const Points read = ReadItems(listing.items, true, kBoatSpeed);
    ASSERT_EQ(read.points.size(), 1);
    ASSERT_EQ(read.leftOut.size(), 1);
    EXPECT_TRUE(read.leftOut[0].startsWith(QStringLiteral("Name: "))) << read.leftOut[0].toStdString();
    // For a route, SavedMessage begins with the route message and gives the count of lines left
    // out.
    const QString message = SavedMessage(true, read.leftOut);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Route saved - Press 'Exit' when finished")));
    EXPECT_TRUE(message.contains(QStringLiteral("1 left out"))) << message.toStdString();
}

TEST(TextImport, AFileWithAnInvalidLineListsNothingAndNamesTheLine)
{
    // One invalid line refuses the whole file, even after a good line: no items are listed, and
    // invalidLine gives the bad line counted from 1.
    const struct {
        const char* text;
        int line;
    } cases[] = {
        {"Good Point,50.30.00N,001.00.00W\r\nA,50,001.00.00W xxxxxxxxxx\r\n", 2},  // second comma at 5
        {"Only One Comma 50.30.00N,001.00.00W\r\n", 1},
        {"\"Unclosed,50.30.00N,001.00.00W,3\r\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Listing listing = ListText(c.text);
        EXPECT_FALSE(listing.ok());
        EXPECT_EQ(listing.invalidLine, c.line);
        EXPECT_TRUE(listing.items.isEmpty());
        EXPECT_TRUE(listing.message().startsWith(QStringLiteral("File contains invalid lines")));
    }
}

TEST(TextImport, UnreadablePositionsAreLeftOutAndNamed)
{
    // Every line here splits and is listed, but latitude 91, 60 minutes and longitude 181 are out
    // of range, so only 'Good' is read.
    const Listing listing = ListText("Far North,91.00.00N,001.00.00W\r\n"
                                     "Bad Minutes,50.60.00N,001.00.00W\r\n"
                                     "Bad Lon,50.30.00N,181.00.00W\r\n"
                                     "Good,50.30.00N,000.00.00E\r\n");
    ASSERT_TRUE(listing.ok());
    const Points read = ReadItems(listing.items, false, kBoatSpeed);
    ASSERT_EQ(read.points.size(), 1);
    EXPECT_EQ(read.points[0].Name, QStringLiteral("Good"));
    // 000.00.00E gives exactly 0.0, so this uses EXPECT_EQ rather than a tolerance.
    EXPECT_EQ(read.points[0].Pos.Lon, 0.0f);
    // leftOut keeps the file's order, and each entry is led by the point's name and a colon.
    ASSERT_EQ(read.leftOut.size(), 3);
    EXPECT_TRUE(read.leftOut[0].startsWith(QStringLiteral("Far North: ")));
    EXPECT_TRUE(read.leftOut[2].startsWith(QStringLiteral("Bad Lon: ")));
}

// Speeds no boat sails were taken (99999), read by their first digit
// ("1e30" as 1 kn) or became the boat speed without a word (nan, inf, -5);
// a file cut inside its last longitude put the point east of Greenwich.
// Each such line is left out of the route and named with its line.
TEST(TextImport, ImpossibleSpeedsAndLetterlessPositionsAreLeftOutByLine)
{
    struct Case {
        std::string_view name;
        const char* line;
        const char* says;
    };
    // The bounds these cases show: a speed must be a number from 0 to 60 kn inclusive with no
    // words after it (a kn unit aside), and a degree-minute position needs its N, S, E or W
    // letter.
    const Case cases[] = {
        {"speed 1e30", "Bad,50.38.20N,001.38.90W,1e30", "speed '1e30': boat speed 1e+30 kn is outside 0 to 60 kn"},
        {"speed 99999", "Bad,50.38.20N,001.38.90W,99999", "boat speed 99999 kn is outside 0 to 60 kn"},
        {"speed nan", "Bad,50.38.20N,001.38.90W,nan", "speed 'nan' is no number of knots"},
        {"speed inf", "Bad,50.38.20N,001.38.90W,inf", "speed 'inf' is no number of knots"},
        {"speed -5", "Bad,50.38.20N,001.38.90W,-5", "boat speed -5 kn is outside 0 to 60 kn"},
        {"speed just above 60", "Bad,50.38.20N,001.38.90W,60.1", "boat speed 60.1 kn is outside 0 to 60 kn"},
        {"speed with words after it", "Bad,50.38.20N,001.38.90W,6 or so", "speed '6 or so' is no number"},
        {"longitude cut before its letter", "Bad,50.38.20N,001.33.0", "longitude '001.33.0': no hemisphere letter"},
        {"latitude without its letter", "Bad,50.38.20,001.33.0W", "latitude '50.38.20': no hemisphere letter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Listing listing = ListText(QByteArray("Good One,50.30.00N,001.00.00W,5\r\n") + c.line + "\r\n");
        ASSERT_TRUE(listing.ok());
        ASSERT_EQ(listing.items.size(), 2);
        const Points read = ReadItems(listing.items, true, kBoatSpeed);
        ASSERT_EQ(read.points.size(), 1);
        EXPECT_EQ(read.points[0].Name, QStringLiteral("Good One"));
        ASSERT_EQ(read.leftOut.size(), 1);
        EXPECT_TRUE(read.leftOut[0].startsWith(QStringLiteral("Bad: "))) << read.leftOut[0].toStdString();
        // says is matched as a substring: each entry starts with the name and a colon, holds the
        // reason and ends with '(line N)'.
        EXPECT_TRUE(read.leftOut[0].contains(QString::fromUtf8(c.says))) << read.leftOut[0].toStdString();
        EXPECT_TRUE(read.leftOut[0].endsWith(QStringLiteral("(line 2)"))) << read.leftOut[0].toStdString();
        // The closing message carries each refusal word for word.
        EXPECT_TRUE(SavedMessage(true, read.leftOut).contains(read.leftOut[0]));
    }
    // Signed decimal degrees keep their sign and need no letter; a waypoint
    // import reads no speed, so a route line's bad speed does not refuse it.
    const Listing listing = ListText("Decimal,-33.500000,-70.250000,1e30\r\n");
    const Points asWaypoint = ReadItems(listing.items, false, kBoatSpeed);
    ASSERT_EQ(asWaypoint.points.size(), 1);
    EXPECT_NEAR(asWaypoint.points[0].Pos.Lat, -33.5, 1e-5);
    EXPECT_NEAR(asWaypoint.points[0].Pos.Lon, -70.25, 1e-5);
}

TEST(TextImport, DestinationNames)
{
    // Typed names are trimmed and lose a .txt ending (in any case) or a .rte ending while inner
    // dots stay; empty names, an ending alone, '..' and slashes are refused.
    const struct {
        const char* typed;
        const char* name;  // nullptr: refused
    } cases[] = {
        {"trip.txt", "trip"}, {" N.Sea.TXT ", "N.Sea"}, {"passage.rte", "passage"}, {"plain", "plain"},
        {"", nullptr},       {".txt", nullptr},      {"../up", nullptr},        {"a/b", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QString why;
        // On refusal, why carries the reason, which is checked below to start with the destination
        // prompt.
        const std::optional<QString> name = DestinationName(QString::fromUtf8(c.typed), &why);
        if (c.name) {
            ASSERT_TRUE(name.has_value()) << why.toStdString();
            EXPECT_EQ(*name, QString::fromUtf8(c.name));
        } else {
            EXPECT_FALSE(name.has_value());
            EXPECT_TRUE(why.startsWith(QStringLiteral("Select valid name for destination file.")));
        }
    }
}

TEST(TextImport, WaypointFileIsWholeRecordsReplacingTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trip.way"));
    // Ten default records are written first so that the later four-record write can show the old
    // file replaced.
    QVector<RoutePointRecord> ten(10);
    // WriteWaypointFile returns an empty optional on success.
    ASSERT_FALSE(WriteWaypointFile(path, ten).has_value());
    QVector<RoutePointRecord> four(4);
    four[2].Name = QStringLiteral("Needles");
    four[2].Pos.Lat = -50.5f;
    four[2].Pos.Lon = -1.25f;
    // Writing four records over ten leaves exactly four and no trailing bytes, so the old file's
    // extra length is not kept.
    ASSERT_FALSE(WriteWaypointFile(path, four).has_value());
    const LegacyWaypointFile::Contents read = LegacyWaypointFile::Read(path);
    ASSERT_TRUE(read.ok());
    ASSERT_EQ(read.points.size(), 4);
    EXPECT_EQ(read.trailingBytes, 0);
    EXPECT_EQ(read.points[2].Name, QStringLiteral("Needles"));
    // -50.5 and -1.25 are exact in binary floats, so EXPECT_EQ holds with no tolerance.
    EXPECT_EQ(read.points[2].Pos.Lat, -50.5f);
    EXPECT_EQ(read.points[2].Pos.Lon, -1.25f);
}
