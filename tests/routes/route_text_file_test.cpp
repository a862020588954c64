// Route text files: the exported lines in both forms, and the import of
// each kind of line.
#include "routes/route_text_file.h"
#include "routes/route_points.h"

#include "exchange/gpx_waypoint.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace RouteTextFile;

namespace {

using RoutePoints::point;

// Turns each fixed-width name field back into text so that lists of points can be compared by
// name.
QStringList names(const QVector<GPXWaypoint>& list)
{
    QStringList out;
    for (const GPXWaypoint& w : list)
        out << GPXBits::FieldText(w.Name);
    return out;
}

}  // namespace

// The header and every point end in CR LF, and one empty line closes the text. Positions are
// written as degrees, minutes and thousandths of a minute with a hemisphere letter: -1.258333 is
// 1° and 0.258333 × 60 = 15.500', so "001.15.500W". The decimal form uses signed degrees with six
// places.
TEST(RouteTextFile, ExportLines)
{
    const QVector<GPXWaypoint> route = {point(QStringLiteral("Start"), 50.5f, -1.258333f),
                                        point(QStringLiteral("End"), 50.75f, -1.0f)};
    EXPECT_EQ(RouteText(route, false),
              QByteArray("Name,Latitude,Longitude\r\nStart,50.30.000N,001.15.500W\r\nEnd,50.45.000N,001.00.000W\r\n\r\n"));
    EXPECT_EQ(RouteText(route, true),
              QByteArray("Name,Latitude,Longitude\r\nStart,50.500000,-1.258333\r\nEnd,50.750000,-1.000000\r\n\r\n"));
    // An empty name is written as "". A name holding a comma or quote is quoted, with inner quotes
    // doubled. Non-ASCII names go out as UTF-8 bytes. A latitude just below zero is written "S" in
    // degrees and minutes but as a plain 0.000000 in decimal.
    const struct {
        const char* name;
        GPXWaypoint point;
        QByteArray coordinates;
        QByteArray decimal;
    } cases[] = {
        {"unnamed point at 0, 0", point(QString(), 0, 0), "\"\",00.00.000N,000.00.000E", "\"\",0.000000,0.000000"},
        {"comma and quote in a name", point(QStringLiteral("Hurst, \"Castle\""), -33.5f, 151.25f),
         "\"Hurst, \"\"Castle\"\"\",33.30.000S,151.15.000E", "\"Hurst, \"\"Castle\"\"\",-33.500000,151.250000"},
        {"UTF-8 name", point(QStringLiteral("\u00cele de Batz"), 48.78f, -4.026667f),
         "\xc3\x8ele de Batz,48.46.800N,004.01.600W", "\xc3\x8ele de Batz,48.780000,-4.026667"},
        {"a hair south of the equator", point(QStringLiteral("Eq"), -0.0000001f, 0), "Eq,00.00.000S,000.00.000E",
         "Eq,0.000000,0.000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RouteText({c.point}, false).toStdString(),
                  ("Name,Latitude,Longitude\r\n" + c.coordinates + "\r\n\r\n").toStdString());
        EXPECT_EQ(RouteText({c.point}, true).toStdString(),
                  ("Name,Latitude,Longitude\r\n" + c.decimal + "\r\n\r\n").toStdString());
    }
    int leftOut = 0;
    // A latitude of 95 cannot be written, so the point is left out and counted through leftOut,
    // leaving only the header and the closing blank line.
    EXPECT_EQ(RouteText({point(QStringLiteral("Bad"), 95, 0)}, true, &leftOut), QByteArray("Name,Latitude,Longitude\r\n\r\n"));
    EXPECT_EQ(leftOut, 1);
}

TEST(RouteTextFile, ImportLines)
{
    struct Case {
        const char* line;
        const char* name;  // nullptr: skipped
        double lat, lon;
    };
    // "50.39.500N" is 50 + 39.5/60 = 50.658333. Fields past the third are ignored, and spaces
    // around fields are dropped. Names are cut to twenty characters. An empty name, two fields,
    // one field or a blank line give no point.
    const Case cases[] = {
        {"Needles,50.39.500N,001.35.000W", "Needles", 50.658333, -1.583333},
        {"X,50.30.000N,001.30.000W,extra", "X", 50.5, -1.5},
        {"Y,50.30.000s,001.30.000w", "Y", -50.5, -1.5},  // letters in either case
        {"E,50.30.000N,001.30.000E", "E", 50.5, 1.5},
        {"Dec,-33.856000,151.215000", "Dec", -33.856, 151.215},
        {"Whole,50,-1", "Whole", 50, -1},
        {"Spaced , 50.30.000N , 001.30.000W ", "Spaced", 50.5, -1.5},
        {"\"Hurst, \"\"Castle\"\"\",50.30.000N,001.30.000W", "Hurst, \"Castle\"", 50.5, -1.5},
        {"Twenty-five characters!!,1,2", "Twenty-five characte", 1, 2},
        {",50.30N,001.00W", nullptr, 0, 0},
        {"A,50.30N", nullptr, 0, 0},
        {"AB", nullptr, 0, 0},
        {"", nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The header makes the case's line number 2 in the file.
        const Read read = ParseRouteText(QByteArray("Name,Latitude,Longitude\r\n") + c.line + "\r\n");
        ASSERT_TRUE(read.ok()) << read.reason.toStdString();
        if (!c.name) {
            EXPECT_TRUE(read.points.isEmpty());
            // Every line but a blank one is named as skipped.
            ASSERT_EQ(read.skipped.size(), *c.line ? 1 : 0);
            if (*c.line)
                EXPECT_EQ(read.skipped[0].line, 2);
            continue;
        }
        EXPECT_TRUE(read.skipped.isEmpty());
        ASSERT_EQ(read.points.size(), 1);
        EXPECT_EQ(GPXBits::FieldText(read.points[0].Name), QString::fromUtf8(c.name));
        EXPECT_NEAR(read.points[0].Pos.lat, c.lat, 1e-5);
        EXPECT_NEAR(read.points[0].Pos.lon, c.lon, 1e-5);
    }
    // Degrees and minutes without a hemisphere letter (a file cut inside its
    // last longitude) could lie either side of the meridian: refused, by line.
    const Read letterless = ParseRouteText("Name,Latitude,Longitude\r\nNoLetter,50.30.000,001.30.000\r\n");
    // Unlike the skipped lines above, a missing hemisphere letter fails the whole read.
    EXPECT_FALSE(letterless.ok());
    EXPECT_TRUE(letterless.points.isEmpty());
}

// A line that cannot be read ends the import; the points before it stay,
// with no spare point at 0, 0.
TEST(RouteTextFile, FailingLineKeepsThePointsBeforeIt)
{
    const struct {
        const char* line;
        const char* reasonHolds;
    } cases[] = {
        {"A,50.30.000N,", "longitude"},
        {"A,50.30.000N,001.x", "longitude"},
        {"A,95.00.000N,001.00.000W", "95"},
        {"A,50.61.000N,001.00.000W", "50.61"},
        {"A,1e40,1", "latitude"},
        {"A,nan,1", "latitude"},
        {"A,50.30.000N,200", "longitude"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const Read read = ParseRouteText(QByteArray("Name,Latitude,Longitude\r\nB,1,2\r\nC,3,4\r\n") + c.line +
                                         "\r\nD,5,6\r\n");
        EXPECT_FALSE(read.ok());
        EXPECT_EQ(read.failedLine, 4);
        EXPECT_TRUE(read.reason.contains(QString::fromUtf8(c.reasonHolds))) << read.reason.toStdString();
        EXPECT_EQ(names(read.points), (QStringList{"B", "C"}));
    }
}

// A line the import leaves out is counted and named in one message, never
// dropped without a word.
TEST(RouteTextFile, SkippedLinesAreCountedWithTheirReasons)
{
    QByteArray text = "Name,Latitude,Longitude\r\n"
                      "A,1,2\r\n"
                      "\"Hurst, Castle,50.5,-1.5\r\n"  // line 3: the quote is never closed
                      "   \r\n"                      // blank: passed over
                      "Needles,50.39.500N\r\n"        // line 5: two fields
                      ",50.1,-1.1\r\n"                // line 6: no name
                      "x\r\n"                         // line 7: one field
                      "B,3,4\r\n";
    const Read read = ParseRouteText(text);
    EXPECT_TRUE(read.ok());
    EXPECT_EQ(names(read.points), (QStringList{"A", "B"}));
    EXPECT_EQ(read.skippedMessage(), QStringLiteral("4 lines were skipped:\n"
                                                    "Line 3: a quote that is never closed\n"
                                                    "Line 5: two fields, not name, latitude and longitude\n"
                                                    "Line 6: no name before the first comma\n"
                                                    "Line 7: one field, not name, latitude and longitude"));
    // Many are counted, the first ten named.
    QByteArray many = "Name,Latitude,Longitude\r\n";
    for (int i = 0; i < 25; ++i)
        many += "only,two\r\n";
    const QString m = ParseRouteText(many).skippedMessage();
    EXPECT_TRUE(m.startsWith(QStringLiteral("25 lines were skipped:\nLine 2: two fields"))) << m.toStdString();
    EXPECT_TRUE(m.endsWith(QStringLiteral("Line 11: two fields, not name, latitude and longitude\nand 15 more.")))
        << m.toStdString();
    // With no skipped line, the message is empty rather than "0 lines".
    EXPECT_TRUE(ParseRouteText("A,1,2\r\n\r\n").skippedMessage().isEmpty());
}

// A refusal quotes the field as the file holds it: the hemisphere letter
// made upper case for the reading is not shown.
TEST(RouteTextFile, RefusalsQuoteTheFieldAsRead)
{
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {"A,nan,1", "latitude 'nan': unexpected character 'n'"},
        {"A,50.61.000n,001.00.000W", "latitude '50.61.000n': minutes 61.000 not below 60"},
        {"A,50.30.000N,xw", "longitude 'xw': unexpected character 'x'"},
        {"A,50.30.000N,1e4", "The longitude \"1e4\" is not a position"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const Read read = ParseRouteText(QByteArray(c.line) + "\r\n");
        EXPECT_EQ(read.failedLine, 1);
        EXPECT_EQ(read.reason, QString::fromUtf8(c.reason));
    }
}

// A file in UTF-16 or UTF-32 (a spreadsheet's "Unicode text") is refused,
// naming its encoding, instead of quoting its first characters with zero
// bytes between them.
TEST(RouteTextFile, OtherEncodingsAreNamed)
{
    const QString text = QStringLiteral("Name,Latitude,Longitude\r\nNeedles,50.39.500N,001.35.000W\r\n");
    struct Case {
        QStringConverter::Encoding encoding;
        bool mark;
        const char* named;
    };
    const Case cases[] = {
        {QStringConverter::Utf16LE, true, "UTF-16 (little-endian)"},
        {QStringConverter::Utf16LE, false, "UTF-16 (little-endian)"},
        {QStringConverter::Utf16BE, true, "UTF-16 (big-endian)"},
        {QStringConverter::Utf16BE, false, "UTF-16 (big-endian)"},
        {QStringConverter::Utf32LE, true, "UTF-32 (little-endian)"},
        {QStringConverter::Utf32BE, false, "UTF-32 (big-endian)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        // Each encoding is tried both with and without a byte-order mark, where both are listed,
        // so recognising the encoding does not depend on the mark alone.
        QStringEncoder encode(c.encoding, c.mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        const QByteArray bytes = encode(text);
        const Read read = ParseRouteText(bytes);
        ASSERT_TRUE(read.error.has_value());
        EXPECT_EQ(*read.error, QStringLiteral("the file is %1 text; save it as UTF-8 or Latin-1 text")
                                   .arg(QLatin1String(c.named)));
        EXPECT_TRUE(read.points.isEmpty());
    }
    // UTF-8 with its mark, and Latin-1, are read.
    EXPECT_EQ(names(ParseRouteText("\xEF\xBB\xBFName,Latitude,Longitude\r\nA,1,2\r\n").points), QStringList{"A"});
    // The single byte 0xE9 is not valid UTF-8, yet the read raises no error; the text falls back
    // to Latin-1.
    EXPECT_FALSE(ParseRouteText("Caf\xe9,1,2\r\n").error.has_value());
}

TEST(RouteTextFile, HeaderAndEncodings)
{
    // Without a header the first line is a point; a header is never one.
    EXPECT_EQ(names(ParseRouteText("A,1,2\r\n").points), QStringList{"A"});
    // The header is still recognised with lower case, spaces and short column names, so it is not
    // read as a point.
    EXPECT_EQ(names(ParseRouteText("name , lat, lon\nA,1,2\n").points), QStringList{"A"});
    EXPECT_TRUE(ParseRouteText("Name,Latitude,Longitude\r\n\r\n").points.isEmpty());
    // A quoted "Name" is a point of that name.
    EXPECT_EQ(names(ParseRouteText("\"Name\",1,2\r\n").points), QStringList{"Name"});
    // UTF-8, else Latin-1.
    EXPECT_EQ(names(ParseRouteText("Caf\xc3\xa9,1,2\r\n").points), QStringList{QStringLiteral("Caf\u00e9")});
    EXPECT_EQ(names(ParseRouteText("Caf\xe9,1,2\r\n").points), QStringList{QStringLiteral("Caf\u00e9")});
    // LF and CR line ends alike.
    EXPECT_EQ(names(ParseRouteText("A,1,2\nB,3,4\rC,5,6").points), (QStringList{"A", "B", "C"}));
}

// Writes, then reads back, the same route in both forms. It includes an unnamed point, a quoted
// name, a non-ASCII name and a longitude near -180.
TEST(RouteTextFile, RoundTripThroughAFile)
{
    const QVector<GPXWaypoint> route = {point(QStringLiteral("Start"), 50.5f, -1.258333f),
                                        point(QString(), -33.856f, 151.215f),
                                        point(QStringLiteral("Hurst, \"Castle\""), 0.0001f, -179.99f),
                                        point(QStringLiteral("\u00cele de Batz"), 48.78f, -4.026667f)};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("route.txt"));
    for (const bool decimal : {false, true}) {
        SCOPED_TRACE(decimal ? "decimal" : "coordinates");
        ASSERT_FALSE(WriteRouteText(path, route, decimal).has_value());
        const Read read = ReadRouteText(path);
        ASSERT_TRUE(read.ok()) << read.reason.toStdString();
        EXPECT_EQ(names(read.points), names(route));
        ASSERT_EQ(read.points.size(), route.size());
        // Degrees and minutes keep thousandths of a minute, 1/60000°, so the round trip may move a
        // position by that much, plus a small margin for float error.
        const double tolerance = decimal ? 1e-6 : 1.0 / 60000 + 1e-6;  // a thousandth of a minute
        for (qsizetype i = 0; i < route.size(); ++i) {
            EXPECT_NEAR(read.points[i].Pos.lat, route[i].Pos.lat, tolerance);
            EXPECT_NEAR(read.points[i].Pos.lon, route[i].Pos.lon, tolerance);
        }
    }
    // Reading a file that does not exist returns an error, as does writing into a directory that
    // does not exist.
    EXPECT_TRUE(ReadRouteText(dir.filePath(QStringLiteral("none.txt"))).error.has_value());
    EXPECT_TRUE(WriteRouteText(dir.filePath(QStringLiteral("none/r.txt")), route, true).has_value());
}
