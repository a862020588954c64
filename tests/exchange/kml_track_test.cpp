// Logged tracks as KML: which fixes make the line, the time marks and the
// finish, for logs with void fixes, comments and missing fields; gpsbabel
// decodes the same logs and reads the documents back.
#include "core/nmea.h"
#include "exchange/kml_exports.h"
#include "exchange/kml_references.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Kml;

namespace {

// Fix k of a log: 50°(k/10)'N, 1°(k/10)'W, at 12:kk:05 on 14 June 2016.
float latOf(int k) { return 50.f + float(k) * 0.1f / 60.f; }
// West longitudes are negative, so fix k lies at -(1 + k/600) degrees; k = 6 gives -1.01, which is
// 1°0.6'W.
float lonOf(int k) { return -(1.f + float(k) * 0.1f / 60.f); }

// Only the body goes through NMEAChecksum, without the '$' or the '*'. No line end is appended, so
// each caller adds "\r\n" itself.
QByteArray sentence(const QString& body)
{
    return ('$' + body + '*' + CMQuorvel1::NMEAChecksum(body)).toLatin1();
}

QByteArray rmc(int k, char status = 'A', const QString& date = QStringLiteral("140616"))
{
    // Gives the minutes field for both coordinates. For k = 12, "%07.4f" yields "01.2000", so the
    // latitude is "5001.2000" (50°1.2') and the longitude "00101.2000", matching latOf and lonOf.
    const QString minutes = QString::asprintf("%07.4f", double(k) * 0.1);
    // Time is "12", then k as two digits, then "05.00"; k = 7 gives "120705.00". Callers keep k at
    // 40 or below, so the minute stays valid.
    const QString time = QStringLiteral("12") + QString::number(k).rightJustified(2, QLatin1Char('0')) +
                         QStringLiteral("05.00");
    // An empty date leaves two adjacent commas where the date goes. The magnetic-variation fields
    // stay empty, and the mode is A.
    return sentence(QStringLiteral("GPRMC,") + time + QLatin1Char(',') + QLatin1Char(status) + QStringLiteral(",50") +
                    minutes + QStringLiteral(",N,001") + minutes + QStringLiteral(",W,5.2,90.0,") + date +
                    QStringLiteral(",,,A"));
}

// What a receiver sends before the RMC sentence of fix k (GGA with the
// same time and position, GSV), and an AIS message the log holds after it.
QByteArray around(int k, char status = 'A')
{
    // The GGA repeats the RMC's time and position. Its fix quality is '1' for a valid status and
    // '0' otherwise, so both sentences agree on whether the fix is void.
    const QString minutes = QString::asprintf("%07.4f", double(k) * 0.1);
    return sentence(QStringLiteral("GPGGA,12") + QString::number(k).rightJustified(2, QLatin1Char('0')) +
                    QStringLiteral("05.00,50") + minutes + QStringLiteral(",N,001") + minutes + QStringLiteral(",W,") +
                    QLatin1Char(status == 'A' ? '1' : '0') + QStringLiteral(",08,0.9,10.0,M,47.0,M,,")) +
           "\r\n" + sentence(QStringLiteral("GPGSV,1,1,02,01,40,083,46,02,17,308,41")) + "\r\n" + rmc(k, status) +
           "\r\n!AIVDM,1,1,,A,13u?etPv2;0n:dDPwUM1U1Cb069D,0*24\r\n";
}

// Holds the parts of a built KML document that the track test compares against expectations.
struct Document {
    std::vector<std::pair<QString, QString>> vertices;  // lon, lat texts
    QStringList marks;                                  // point placemark names
};

Document parse(const QByteArray& kml)
{
    Document d;
    const QString text = QString::fromUtf8(kml);
    // Matches lines holding only "lon,lat,1", the line string's vertices. The "\r" is written out
    // because with MultilineOption, '$' matches only before "\n". The finish point's
    // "<coordinates>lon,lat</coordinates>" has no ",1", so it is not matched.
    const QRegularExpression line(QStringLiteral("^(-?[0-9.]+),(-?[0-9.]+),1\r$"), QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        d.vertices.emplace_back(m.captured(1), m.captured(2));
    }
    // Only names followed directly by the sn_donut1 style are kept, which is how the time marks
    // and the finish are written. Names not followed by that style are left out.
    const QRegularExpression mark(QStringLiteral("<name>([^<]*)</name>\r\n<styleUrl>#sn_donut1</styleUrl>"));
    for (auto it = mark.globalMatch(text); it.hasNext();)
        d.marks << it.next().captured(1);
    return d;
}

// The expected text comes from KmlCoordinate applied to the same floats. Comparisons therefore
// check the exporter's formatting, not the NMEA minutes text.
std::pair<QString, QString> vertexOf(int k) { return {KmlCoordinate(lonOf(k)), KmlCoordinate(latOf(k))}; }

// A failed open counts as a test failure, but the path is still returned, so the case goes on and
// fails later on its content.
QString writeLog(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// Builds the hh:mm text a mark carries for fix k, with the seconds dropped; k = 3 gives "12:03".
QString timeOf(int k) { return QStringLiteral("12:%1").arg(k, 2, 10, QLatin1Char('0')); }

}  // namespace

TEST(TrackKml, FixesMarksAndFinishForEachKindOfLog)
{
    struct Case {
        const char* why;
        QByteArray log;
        std::vector<int> vertices;  // fix numbers on the line
        QStringList marks;          // time marks then the finish
        QString problem;            // the refusal, when refused
        // Left at 0 for refused cases, which return before reaching the finish check.
        int finish = 0;             // the fix the finish mark stands at
    };
    // A u-blox UBX frame as receivers interleave them with their NMEA
    // output, its bytes holding a "$" and a line end.
    const QByteArray ubx("\xb5\x62\x01\x07\x06\x00\x24\x0a\x0d\x11\x30\x46", 12);
    // Every log holds 20 RMC sentences except tenSevenValid, which holds 10.
    QByteArray twenty, firstVoid, endingVoid, comment, noDate, noValid, tenSevenValid, dollars, binary;
    for (int k = 1; k <= 20; ++k) {
        twenty += around(k);
        // Only fix 1 is void.
        firstVoid += rmc(k, k == 1 ? 'V' : 'A') + "\r\n";
        // Fixes 17 to 20 are void, so the last valid fix is 16 and the finish falls there.
        endingVoid += rmc(k, k > 16 ? 'V' : 'A') + "\r\n";
        noDate += rmc(k, 'A', QString()) + "\r\n";
        // Both the RMC and its GGA are void, so no sentence gives a position.
        noValid += around(k, 'V');
        comment += rmc(k) + "\r\n";
        if (k == 3)  // a comment whose text holds "RMC" counts as a sentence
            comment += sentence(QStringLiteral("PQVLOG,6,2,RMC was lost here")) + "\r\n";
        // Each sentence is preceded by an extra '$' with no line end between them.
        dollars += "$" + rmc(k) + "\r\n";
        // The frame precedes each sentence with no line end in between.
        binary += ubx + rmc(k) + "\r\n";
        if (k <= 10)
            tenSevenValid += rmc(k, k == 1 || k == 4 || k == 7 ? 'V' : 'A') + "\r\n";
    }
    // The RMC date field "140616" appears as 14/06/16.
    const QString finish20 = QStringLiteral("Finish at 14/06/16 ") + timeOf(20);
    // In the plain 20-fix logs, the line takes fixes 1, 10 and 19 and the marks take fixes 1 and
    // 12, steps of nine and eleven. The comment case shows these steps count RMC-bearing
    // sentences, not fixes.
    const Case cases[] = {
        {"20 valid fixes", twenty, {1, 10, 19}, {timeOf(1), timeOf(12), finish20}, {}, 20},
        {"the first fix void", firstVoid, {11, 20}, {timeOf(12), finish20}, {}, 20},
        {"ending with void fixes", endingVoid, {1, 10}, {timeOf(1), timeOf(12),
                                                       QStringLiteral("Finish at 14/06/16 ") + timeOf(16)}, {}, 16},
        // Sentences 1-3, the comment (4th), then fix k is sentence k + 1.
        {"a comment holding RMC", comment, {1, 9, 18}, {timeOf(1), timeOf(11), finish20}, {}, 20},
        {"empty date fields", noDate, {1, 10, 19}, {timeOf(1), timeOf(12), QStringLiteral("Finish at // ") + timeOf(20)},
         {}, 20},
        {"no valid fix", noValid, {}, {}, QStringLiteral("No valid position in log.nmea: nothing saved")},
        // Was refused: no valid fix fell on the sentences the line samples.
        {"10 fixes, 7 valid, the first void", tenSevenValid, {}, {QStringLiteral("Finish at 14/06/16 ") + timeOf(10)},
         {}, 10},
        // Receivers seen in gpsd's logs: every sentence after a repeated
        // "$", and binary frames between sentences without line ends.
        {"a receiver repeating the $", dollars, {1, 10, 19}, {timeOf(1), timeOf(12), finish20}, {}, 20},
        {"binary frames between the sentences", binary, {1, 10, 19}, {timeOf(1), timeOf(12), finish20}, {}, 20},
    };
    // Each case gets its own temporary directory. Every log is named log.nmea, which is the name
    // the refusal text expects.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        QTemporaryDir dir;
        const QString log = writeLog(dir, QStringLiteral("log.nmea"), c.log);
        // Builds the document in memory, from a name and a description, without writing a file.
        const Built built = TrackDocument(log, QStringLiteral("Trip"), QStringLiteral("Created : today"));
        EXPECT_EQ(built.problem, c.problem);
        // A refusal must come with no document bytes at all.
        if (!c.problem.isEmpty()) {
            EXPECT_TRUE(built.bytes.isEmpty());
            continue;
        }
        const Document d = parse(built.bytes);
        std::vector<std::pair<QString, QString>> expected;
        for (int k : c.vertices)
            expected.push_back(vertexOf(k));
        EXPECT_EQ(d.vertices, expected);
        EXPECT_EQ(d.marks, c.marks);
        // The finish point placemark must close the document, at fix c.finish, written as lon,lat
        // with no altitude.
        EXPECT_TRUE(built.bytes.contains(("<coordinates>" + KmlCoordinate(lonOf(c.finish)) + ',' +
                                          KmlCoordinate(latOf(c.finish)) +
                                          "</coordinates>\r\n</Point>\r\n</Placemark>\r\n</Document>")
                                             .toLatin1()));
    }
}

TEST(TrackKml, AMissingLogIsRefusedAndNothingIsWritten)
{
    QTemporaryDir dir;
    // The track is saved into the temporary directory under the name "Trip"; the log path points
    // at a file never written.
    const KmlSaved s = SaveTrackAsKML(dir.filePath(QStringLiteral("gone.nmea")), dir.path(), QStringLiteral("Trip"), {});
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(s.problem.startsWith(QStringLiteral("gone.nmea cannot be read"))) << s.problem.toStdString();
    // The refusal must leave no Trip.kml behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Trip.kml"))));
}

TEST(TrackKml, AVeryLongLineIsPassedOverWhole)
{
    QTemporaryDir dir;
    // The line runs past 20000 bytes and holds "$GPRMC" in its middle, with no line end until
    // after the y's.
    QByteArray log = rmc(1) + "\r\n" + QByteArray(10000, 'x') + "$GPRMC" + QByteArray(10000, 'y') + "\r\n";
    for (int k = 2; k <= 10; ++k)
        log += rmc(k) + "\r\n";
    const Built built = TrackDocument(writeLog(dir, QStringLiteral("long.nmea"), log), QStringLiteral("T"), {});
    ASSERT_TRUE(built.problem.isEmpty());
    // Fixes 1 and 10 are what the line would hold if the long line were absent. So it is neither
    // counted among the sampled sentences nor split into pieces at "$GPRMC".
    EXPECT_EQ(parse(built.bytes).vertices, (std::vector{vertexOf(1), vertexOf(10)}));
}

TEST(TrackKml, GpsbabelAgreesOnTheFixesPicked)
{
    REQUIRE_GPSBABEL_AND_XMLLINT();
    QTemporaryDir dir;
    QByteArray log;
    for (int k = 1; k <= 40; ++k) {
        // Fixes 5 and 6 are void; their RMC sentences still count toward the sampling step.
        log += around(k, k == 5 || k == 6 ? 'V' : 'A');
        if (k == 7)
            log += sentence(QStringLiteral("PQVLOG,6,1,5000.7000,N,00100.7000,W,140616,120700")) + "\r\n";
    }
    const QString logPath = writeLog(dir, QStringLiteral("trip.nmea"), log);
    QString error;
    const auto fixes = KmlReferences::NmeaFixes(logPath, &error);
    ASSERT_TRUE(fixes) << error.toStdString();
    ASSERT_EQ(fixes->size(), size_t(38));  // the two void fixes dropped

    // The name and description hold XML special characters. The xmllint check below then shows
    // they were escaped.
    const KmlSaved s = SaveTrackAsKML(logPath, dir.path(), QStringLiteral("Trip & <1>"), QStringLiteral("a < b"));
    ASSERT_TRUE(s.ok()) << s.problem.toStdString();
    EXPECT_EQ(GpxReferences::XmllintComplaint(s.path), QString());
    const auto vertices = KmlReferences::KmlLineVertices(s.path, &error);
    ASSERT_TRUE(vertices) << error.toStdString();
    // RMC sentences 1, 10, 19, 28, 37 are fixes 1, 10, ... ; gpsbabel's list
    // lacks fixes 5 and 6.
    const int picked[] = {1, 10, 19, 28, 37};
    ASSERT_EQ(vertices->size(), std::size(picked));
    for (size_t i = 0; i < std::size(picked); ++i) {
        SCOPED_TRACE(picked[i]);
        // gpsbabel's list skips fixes 5 and 6, so fix k sits at index k - 1 up to 6 and at k - 3
        // after; fix 10 is at index 7.
        const auto& fix = (*fixes)[size_t(picked[i] > 6 ? picked[i] - 3 : picked[i] - 1)];
        // Allows 5e-6 degrees between the exporter's coordinates and gpsbabel's decoding of the
        // same log.
        EXPECT_NEAR((*vertices)[i].lat, fix.lat, 5e-6);
        EXPECT_NEAR((*vertices)[i].lon, fix.lon, 5e-6);
    }
    const auto points = KmlReferences::KmlPoints(s.path, &error);
    ASSERT_TRUE(points) << error.toStdString();
    // The marks step by eleven sentences, as in the 20-fix cases; the list has one more point, the
    // finish.
    const int marked[] = {1, 12, 23, 34};
    ASSERT_EQ(points->size(), std::size(marked) + 1);
    for (size_t i = 0; i < std::size(marked); ++i) {
        SCOPED_TRACE(marked[i]);
        const auto& fix = (*fixes)[size_t(marked[i] > 6 ? marked[i] - 3 : marked[i] - 1)];
        // gpsbabel gives hh:mm:ss; the mark name is its first five characters.
        EXPECT_EQ((*points)[i].name, fix.time.left(5));
        EXPECT_NEAR((*points)[i].lat, fix.lat, 5e-6);
        EXPECT_NEAR((*points)[i].lon, fix.lon, 5e-6);
    }
    // The finish stands at the last fix, 40, with the date from the RMC field.
    EXPECT_EQ(points->back().name, QStringLiteral("Finish at 14/06/16 ") + fixes->back().time.left(5));
    EXPECT_NEAR(points->back().lat, fixes->back().lat, 5e-6);
}

TEST(TrackDetails, FixesAndCommentsInLogOrder)
{
    const QString log = QStringLiteral(QUORVEL_SOURCE_DIR "/tests/fuzz/track_kml/log-with-comment.nmea");
    const QStringList details = TrackDetails(log);
    ASSERT_GE(details.size(), 9);
    // The head holds three fix lines, followed by the comment block. The block is framed by
    // COMMENT IN FILE and COMMENT ENDS, and its "Added at" line repeats the fix before it.
    const QStringList head = details.mid(0, 8);
    EXPECT_EQ(head, (QStringList{QStringLiteral("50.00.1000N ,001.00.1000W ,12:01 ,14/06/16"),
                                 QStringLiteral("50.00.3000N ,001.00.3000W ,12:03 ,14/06/16"),
                                 QStringLiteral("50.00.4000N ,001.00.4000W ,12:04 ,14/06/16"),
                                 QStringLiteral("COMMENT IN FILE"),
                                 QStringLiteral("Added at 50.00.4000N ,001.00.4000W ,12:04 ,14/06/16"),
                                 QStringLiteral("Passed the RMC buoy"), QStringLiteral("wind backing"),
                                 QStringLiteral("COMMENT ENDS")}));
    EXPECT_EQ(details.size(), 8 + 9);  // fixes 5 to 13 and nothing else
    // A log that cannot be opened yields an empty list rather than an error entry.
    EXPECT_TRUE(TrackDetails(QStringLiteral("/nonexistent/log.nmea")).isEmpty());
}

TEST(LogFix, AgreesWithTheFullParserOnMutationsOfAGoodSentence)
{
    // A body only: each case adds '$', '*' and the checksum through sentence(), except where the
    // checksum itself is being varied.
    const QString good = QStringLiteral("GPRMC,123519.00,A,4807.0380,N,01131.0000,E,022.4,084.4,230394,003.1,W");
    auto with = [](const QString& body) { return sentence(body); };
    auto replaced = [&good](const char* from, const char* to) {
        return QString(good).replace(QString::fromLatin1(from), QString::fromLatin1(to));
    };
    struct Case {
        const char* why;
        QByteArray line;
    };
    const QByteArray plain = with(good);
    const Case cases[] = {
        {"the good sentence", plain},
        {"checksum in lower case", "$" + good.toLatin1() + "*" + plain.right(2).toLower()},
        {"checksum off by one", plain.left(plain.size() - 1) + char(plain.back() == '0' ? '1' : '0')},
        {"a second star", with(good + QStringLiteral("*"))},
        {"trailing blank", plain + " "},
        {"void fix", with(replaced(",A,", ",V,"))},
        {"hour 24", with(replaced("123519", "243519"))},
        {"leap second", with(replaced("123519", "123560"))},
        {"no time", with(replaced("123519.00", ""))},
        {"30 February", with(replaced("230394", "300294"))},
        {"29 February of a leap year", with(replaced("230394", "290296"))},
        {"29 February of another year", with(replaced("230394", "290297"))},
        {"no date", with(replaced("230394", ""))},
        {"three-digit latitude", with(replaced("4807.0380", "807.0380"))},
        {"latitude without decimals", with(replaced("4807.0380", "4807"))},
        {"60 minutes", with(replaced("4807.0380", "4860.0000"))},
        {"lower-case hemisphere", with(replaced(",N,", ",n,"))},
        {"south and west", with(replaced(",N,", ",S,").replace(QStringLiteral(",E,"), QStringLiteral(",W,")))},
        {"longitude past 180", with(replaced("01131.0000", "18031.0000"))},
        {"GLL address", with(replaced("GPRMC", "GPGLL"))},
        {"short sentence", with(QStringLiteral("GPRMC,123519.00,A,4807.0380,N"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const auto fix = ValidLogFix(c.line);
        const auto rmc = CMQuorvel1::ParseRMC(QString::fromLatin1(c.line));
        // The full parser counts a sentence as a fix only with good status and both coordinates
        // present. ValidLogFix must agree on every mutation.
        const bool valid = rmc.status == CMQuorvel1::NmeaStatus::Good && rmc.latDeg && rmc.lonDeg;
        ASSERT_EQ(fix.has_value(), valid);
        if (!fix)
            continue;
        // Exact equality is expected, because both parsers must produce the same values from the
        // same text.
        EXPECT_EQ(fix->at.lat, *rmc.latDeg);
        EXPECT_EQ(fix->at.lon, *rmc.lonDeg);
        EXPECT_EQ(fix->timeText, rmc.timeText.value_or(QString()));
        EXPECT_EQ(fix->dateText, rmc.dateText.value_or(QString()));
        EXPECT_EQ(fix->latText, rmc.latText.value_or(QString()));
        EXPECT_EQ(fix->lonText, rmc.lonText.value_or(QString()));
    }
}
