// Waypoint sentences for the GPS receiver, read back by gpsbabel's NMEA and
// Magellan readers.
#include "instruments/waypoint_sentence.h"
#include "support/reference_tools.h"

#include "core/nmea.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace WaypointSentence;

namespace {

// The checksum the sentence carries agrees with its body.
bool checksumGood(const QByteArray& s)
{
    // The checksum covers the characters between '$' and '*', both excluded: mid(1, star - 1)
    // takes exactly those. It is compared with the two characters after the star. A sentence with
    // no '$' first, no star or no CR LF ending counts as bad.
    const qsizetype star = s.lastIndexOf('*');
    if (!s.startsWith('$') || star < 0 || !s.endsWith("\r\n"))
        return false;
    return CMQuorvel1::NMEAChecksum(QString::fromLatin1(s.mid(1, star - 1))) ==
           QString::fromLatin1(s.mid(star + 1, 2));
}

// Same cut as in the upload tests, returned as a QString so it compares with string literals.
QString upTo(const QByteArray& s) { return QString::fromLatin1(s.left(s.lastIndexOf('*') + 1)); }

// One waypoint as read from a row of gpsbabel's unicsv output.
struct Point {
    double lat, lon;
    QString name;
};

// The waypoints gpsbabel reads from a file of sentences.
std::optional<std::vector<Point>> gpsbabelRead(const QString& format, const QByteArray& bytes)
{
    // Gives nullopt when gpsbabel is not installed or the input file cannot be written. Otherwise
    // the bytes go into a temporary file and gpsbabel converts it to unicsv on standard output,
    // waiting up to 20 seconds.
    const QString exe = QStandardPaths::findExecutable("gpsbabel");
    if (exe.isEmpty())
        return std::nullopt;
    QTemporaryDir dir;
    QFile f(dir.filePath("in.txt"));
    if (!f.open(QIODevice::WriteOnly))
        return std::nullopt;
    f.write(bytes);
    f.close();
    QProcess p;
    p.start(exe, {"-i", format, "-f", f.fileName(), "-o", "unicsv", "-F", "-"});
    p.waitForFinished(20000);
    std::vector<Point> points;
    const QStringList lines = QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // No output gives an empty list, not nullopt, so a sentence gpsbabel rejects reads as zero
    // points.
    if (lines.isEmpty())
        return points;
    // Names hold no comma (the sentence cannot carry one).
    const QStringList header = lines[0].trimmed().split(',');
    // Columns are found by their header names. A missing Name column gives empty names, and quotes
    // around a name are removed.
    const qsizetype lat = header.indexOf("Latitude"), lon = header.indexOf("Longitude"), name = header.indexOf("Name");
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList f = lines[i].trimmed().split(',');
        // A row whose field count differs from the header's is skipped.
        if (f.size() == header.size())
            points.push_back({f[lat].toDouble(), f[lon].toDouble(), name < 0 ? QString() : QString(f[name]).remove('"')});
    }
    return points;
}

}  // namespace

// The expected names give the rules by receiver type. Type 1 gives capitals with spaces and digits
// kept, punctuation such as parentheses, apostrophe, hyphen and underscore dropped, and a cut at
// 32 characters. Type 2 gives six capitals with no spaces. Types 0, 3, 4 and 7 keep case and
// length. Every type trims blanks and drops reserved and non-ASCII characters; the tab and the ø
// both go.
TEST(WaypointSentence, NamesByReceiverType)
{
    struct Case {
        const char* name;
        int type;
        QString in;
        QString out;
    };
    const QString forty = "Abcdefghij Klmnopqrst Uvwxyzabcd Efghijklm";
    const Case cases[] = {
        {"type 1", 1, "Hms Example (1917)", "HMS EXAMPLE 1917"},
        {"type 2", 2, "Hms Example (1917)", "HMSEXA"},
        {"type 3", 3, "Hms Example (1917)", "Hms Example (1917)"},
        {"type 0", 0, "Hms Example (1917)", "Hms Example (1917)"},
        {"type 7", 7, "Hms Example (1917)", "Hms Example (1917)"},
        {"type 1, forty", 1, forty, forty.left(32).toUpper()},
        {"type 2, forty", 2, forty, "ABCDEF"},
        {"type 4, forty", 4, forty, forty},
        {"trimmed", 0, "  Mary Rose  ", "Mary Rose"},
        {"apostrophe, hyphen for type 1", 1, "O'Brien-Smith_(x)", "OBRIENSMITHX"},
        {"reserved characters go", 0, "A,B*C$D!E\\F^G~H", "ABCDEFGH"},
        {"non-ASCII goes", 0, QString::fromUtf8("K\u00f8benhavn\tfyr"), "Kbenhavnfyr"},
        {"spaces only", 1, "   ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReceiverName(c.type, c.in), c.out);
    }
    // ReceiverType reads a leading number, so "2 Garmin" gives 2. Empty text, or text that starts
    // with no digit, gives 0.
    EXPECT_EQ(ReceiverType("3"), 3);
    EXPECT_EQ(ReceiverType("2 Garmin"), 2);
    EXPECT_EQ(ReceiverType(""), 0);
    EXPECT_EQ(ReceiverType("Magellan"), 0);
}

TEST(WaypointSentence, SentencesOfBothKinds)
{
    // BuildWaypointSentence takes the name as given and applies ReceiverName for the type, so "HMS
    // EXAMPLE" passes through type 1 unchanged.
    Built b = BuildWaypointSentence(1, "HMS EXAMPLE", "50.30.25N", "001.15.25W");
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(upTo(b.sentence), "$GPWPL,5030.25,N,00115.25,W,HMS EXAMPLE*");
    EXPECT_TRUE(checksumGood(b.sentence));

    // The same name and position under type 3 give the Magellan form, and its checksum also
    // agrees.
    b = BuildWaypointSentence(3, "HMS EXAMPLE", "50.30.25N", "001.15.25W");
    EXPECT_EQ(upTo(b.sentence), "$PMGNWPL,5030.25,N,00115.25,W,0000000,M,HMS EXAMPLE,,*");
    EXPECT_TRUE(checksumGood(b.sentence));

    struct Case {
        const char* name;
        QString lat, lon;
        QString fields;  // the position fields, or the error
    };
    // Worked example of the carry: 59.999 minutes rounds to 60.00 at two decimals, so the degree
    // goes up by one, 10.59.999N becomes 1100.00 and 000.59.999E becomes 00100.00.
    const Case cases[] = {
        {"typed 5.7.5N is 5 degrees 7.5 minutes", "5.7.5N", "1.15.25E", "0507.50,N,00115.25,E"},
        {"south and west", "33.54.00S", "018.24.00W", "3354.00,S,01824.00,W"},
        {"minutes that round to 60 carry", "10.59.999N", "000.59.999E", "1100.00,N,00100.00,E"},
        {"empty latitude", "", "001.00.00W", kLatitudeError},
        {"spaces only", "   ", "   ", kLatitudeError},
        {"empty longitude", "50.00.00N", "", kLongitudeError},
        {"minutes beyond 60", "50.61.00N", "001.00.00W", kLatitudeError},
        {"longitude beyond 180", "50.00.00N", "181.00.00W", kLongitudeError},
        {"not a position", "fifty", "001.00.00W", kLatitudeError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Built x = BuildWaypointSentence(0, "X", c.lat, c.lon);
        // The error constants are told apart from position fields by their leading "Error".
        if (c.fields.startsWith("Error")) {
            EXPECT_EQ(x.error, c.fields);
            EXPECT_TRUE(x.sentence.isEmpty());
        } else {
            EXPECT_EQ(upTo(x.sentence), "$GPWPL," + c.fields + ",X*");
        }
    }

    // An empty name: an empty name field.
    EXPECT_EQ(upTo(BuildWaypointSentence(0, "  ", 50.5f, -1.25f).sentence), "$GPWPL,5030.00,N,00115.00,W,*");
    // A position from numbers is range-checked.
    EXPECT_EQ(BuildWaypointSentence(0, "X", 91.0, 0.0).error, kLatitudeError);
    // A NaN longitude is refused with the same error as one out of range.
    EXPECT_EQ(BuildWaypointSentence(0, "X", 0.0, std::nan("")).error, kLongitudeError);
}

// A 200-character name under each type must still give a sentence within kMaxSentence with a valid
// checksum. The comma counts, 5 for $GPWPL and 9 for $PMGNWPL, show that no field was added or
// lost. Types 0 and 3 fill the sentence to exactly kMaxSentence, so the name is cut to fit.
TEST(WaypointSentence, LongNamesKeepTheSentenceWithin82Characters)
{
    const QString longName(200, 'N');
    for (int type : {0, 1, 2, 3}) {
        SCOPED_TRACE(type);
        const Built b = BuildWaypointSentence(type, longName, -89.999999, -179.999999);
        ASSERT_TRUE(b.ok());
        EXPECT_LE(b.sentence.size(), kMaxSentence);
        EXPECT_TRUE(checksumGood(b.sentence));
        EXPECT_EQ(b.sentence.count(','), type == 3 ? 9 : 5);
        if (type == 0 || type == 3)
            EXPECT_EQ(b.sentence.size(), kMaxSentence);
    }
}

// gpsbabel's NMEA and Magellan readers must return the position within 1e-5 degrees and the name
// ReceiverName gives for the type. Each case then checks that a changed byte is refused.
TEST(WaypointSentence, GpsbabelReadsWhatIsSent)
{
    struct Case {
        const char* name;
        double lat, lon;
        QString wreck;
    };
    const Case cases[] = {
        // Positions on whole hundredths of a minute, the sentence's step.
        {"Solent", 50 + 30.25 / 60, -(1 + 15.25 / 60), "HMS EXAMPLE"},
        {"south and east", -(33 + 54.0 / 60), 18 + 24.0 / 60, "Sample, south*"},
        {"near the antimeridian", 64 + 7.38 / 60, -(179 + 59.41 / 60), "O'BRIEN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Built nmea = BuildWaypointSentence(0, c.wreck, c.lat, c.lon);
        // nullopt here means gpsbabel is not installed, which is reported as a missing reference.
        const auto back = gpsbabelRead("nmea", nmea.sentence);
        if (!back)
            QUORVEL_REFERENCE_MISSING("gpsbabel", "gpsbabel");
        ASSERT_EQ(back->size(), 1u);
        EXPECT_NEAR((*back)[0].lat, c.lat, 1e-5);
        EXPECT_NEAR((*back)[0].lon, c.lon, 1e-5);
        EXPECT_EQ((*back)[0].name, ReceiverName(0, c.wreck));

        const Built magellan = BuildWaypointSentence(3, c.wreck, c.lat, c.lon);
        const auto mag = gpsbabelRead("magellan", magellan.sentence);
        // gpsbabel was already found for the NMEA read, so a missing result fails the test
        // outright.
        ASSERT_TRUE(mag && mag->size() == 1u);
        EXPECT_NEAR((*mag)[0].lat, c.lat, 1e-5);
        EXPECT_NEAR((*mag)[0].lon, c.lon, 1e-5);
        EXPECT_EQ((*mag)[0].name, ReceiverName(3, c.wreck));

        // One changed byte: gpsbabel's NMEA reader and our checksum refuse
        // the sentence (its Magellan reader only warns).
        for (QByteArray s : {nmea.sentence, magellan.sentence}) {
            // The byte at index 10 is set to '2' if it was '1', and to '1' otherwise, so it always
            // changes.
            s[10] = s[10] == '1' ? '2' : '1';
            EXPECT_FALSE(checksumGood(s));
            if (s.startsWith("$GPWPL"))
                EXPECT_TRUE(gpsbabelRead("nmea", s)->empty());
        }
    }
}

TEST(WaypointSentence, PositionFromNumbersMatchesPositionFromText)
{
    // The numbers a wreck gives and the texts of its position make one
    // sentence.
    const Built a = BuildWaypointSentence(1, "A", 50.5041667, -1.2541667);
    const Built b = BuildWaypointSentence(1, "A", "50.30.25N", "001.15.25W");
    EXPECT_EQ(a.sentence, b.sentence);
}
