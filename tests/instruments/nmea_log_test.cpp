/*
 * Checks the NMEA log module against its own reader and against gpsbabel. NmeaLogPath turns a bare
 * name into a path under the tracks folder, AppendToNmeaLog writes comment groups and sentences as
 * CRLF lines, and ReadTrackFile and ReadTrackComments read fixes and comments back from such a
 * file. For write failures, a full disk and a cut last line, the tests check what the file and the
 * returned WriteResult hold afterwards. The last test feeds a recorded passage through
 * NmeaDispatcher into a GpsSentenceHandler in 13-byte pieces and compares each fix with gpsbabel's
 * reading.
 */
#include "instruments/nmea_log.h"
#include "support/reference_tools.h"

#include "instruments/nmea_stream.h"
#include "support/full_disk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>

using namespace Instruments;

namespace {

const QString kPassage = QStringLiteral(QUORVEL_SOURCE_DIR "/tests/fixtures/instruments/passage.nmea");

// Empty when the file cannot be opened; the comparisons then show that as a mismatch.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(NmeaLog, PathTakesBareNamesOnly)
{
    struct Case {
        QString name;
        bool good;
    };
    // Surrounding spaces are trimmed; a separator, a parent reference, an empty name or a tab
    // gives a problem text.
    const Case cases[] = {
        {"Passage 1", true}, {"  trimmed  ", true}, {"../escape", false}, {"a/b", false},
        {"..", false},       {"", false},           {"tab\tname", false},
    };
    for (const Case& c : cases) {
        const LogPath p = NmeaLogPath("/tmp/Tracks", c.name);
        EXPECT_EQ(p.problem.isEmpty(), c.good) << c.name.toStdString();
        // A good name becomes the trimmed name plus .nmea, directly in the given folder: "
        // trimmed  " gives trimmed.nmea.
        if (c.good)
            EXPECT_EQ(p.path, QDir("/tmp/Tracks").filePath(c.name.trimmed() + ".nmea"));
    }
}

TEST(NmeaLog, RoundTripWithComments)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("trip.nmea");
    const QByteArray rmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";
    const QByteArray rmcV = "$GPRMC,123600,V,4807.038,N,01131.000,E,,,230394,,*37";
    const QByteArray rmcEmpty = "$GPRMC,123700,A,4807.038,S,01131.000,W,,,230394,,*00";
    // Recompute the last one's checksum so it is a valid sentence.
    QByteArray body = rmcEmpty.mid(1, rmcEmpty.indexOf('*') - 1);
    int x = 0;
    for (char c : body)
        x ^= static_cast<unsigned char>(c);
    const QByteArray rmcNoCourse = "$" + body + "*" + QByteArray::number(x, 16).rightJustified(2, '0').toUpper();

    // A group without date or time, placed at 50.5 N, 1.25 W.
    const auto group1 = CommentSentences({50.5f, -1.25f}, "", "", {"first, with commas", "", "", "", ""});
    const auto group2 = CommentSentences({-33.856f, 151.215f}, "230394", "123519",
                                         {QString(40, 'x') + "cut", "a*b", " padded ", "", "five"});
    // Each call writes its comment group before its sentences; rmc already ends in CRLF, while
    // rmcV has no line end.
    ASSERT_TRUE(AppendToNmeaLog(path, group1, {rmc + "\r\n", rmcV}).ok);
    ASSERT_TRUE(AppendToNmeaLog(path, group2, {rmcNoCourse}).ok);
    const QByteArray text = ReadAll(path);
    EXPECT_EQ(text.count("\r\n"), 15);
    EXPECT_TRUE(text.startsWith(group1[0] + "\r\n"));
    // 1.25 degrees west is 1 degree 15 minutes, hence 00115.00,W; the empty date and time leave
    // two empty fields.
    EXPECT_TRUE(group1[0].contains(",N,00115.00,W,,*")) << group1[0].constData();
    // A star in a comment line would end its sentence early: it is left out.
    for (const QByteArray& s : group2)
        EXPECT_TRUE(ChecksumValid(s)) << s.constData();
    // The third sentence carries "a*b" without its star.
    EXPECT_TRUE(group2[2].startsWith("$PQVLOG,6,3,ab*")) << group2[2].constData();

    std::vector<TrackPoint> points(1);  // reading appends after points already there
    const auto last = ReadTrackFile(path, points);
    ASSERT_TRUE(last.has_value());
    ASSERT_EQ(points.size(), 3u) << "status V adds no point";
    // 4807.038 N is 48 + 7.038/60 = 48.1173 degrees, and 123519 gives second 19.
    EXPECT_NEAR(points[1].Pos.lat, 48.1173, 1e-4);
    EXPECT_EQ(points[1].Second, 19);
    // Empty course and speed fields are read as 0.
    EXPECT_FLOAT_EQ(points[2].Cog, 0);
    EXPECT_FLOAT_EQ(points[2].Sog, 0);
    // last is the final valid fix, the southern and western one at 123700.
    EXPECT_NEAR(last->position.lat, -48.1173, 1e-4);
    EXPECT_EQ(last->timeText, "123700");

    const std::vector<TrackComment> comments = ReadTrackComments(path);
    ASSERT_EQ(comments.size(), 2u);
    EXPECT_EQ(comments[0].Lines[0], "first, with commas");
    EXPECT_NEAR(comments[0].Pos.lat, 50.5, 1e-4);
    EXPECT_NEAR(comments[0].Pos.lon, -1.25, 1e-4);
    EXPECT_TRUE(comments[0].DateText.isEmpty());
    // Comment lines are cut to 40 characters, lose their stars and surrounding spaces, and an
    // empty line keeps its slot, so "five" stays fifth.
    EXPECT_EQ(comments[1].Lines[0], QString(40, 'x'));
    EXPECT_EQ(comments[1].Lines[1], "ab");
    EXPECT_EQ(comments[1].Lines[2], "padded");
    EXPECT_EQ(comments[1].Lines[4], "five");
    EXPECT_NEAR(comments[1].Pos.lat, -33.856, 1e-3);
    EXPECT_NEAR(comments[1].Pos.lon, 151.215, 1e-3);
    EXPECT_EQ(comments[1].TimeText, "123519");
}

TEST(NmeaLog, ReaderEdges)
{
    QTemporaryDir dir;
    std::vector<TrackPoint> points;
    // A missing file gives no last fix and no comments rather than an error.
    EXPECT_FALSE(ReadTrackFile(dir.filePath("missing.nmea"), points).has_value());
    EXPECT_TRUE(ReadTrackComments(dir.filePath("missing.nmea")).empty());
    const QString path = dir.filePath("odd.nmea");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("$PQVLOG,6,x,skipped*00\r\n$PQVLOG,6,2,line before its group*00\r\n$PQVLOG,6,1,5000.00,N,00100.00,W,,*00\r\n");
    f.close();
    EXPECT_TRUE(ReadTrackComments(path).empty()) << "a line before its group ends the reading";
}

TEST(NmeaLog, WriteFailureGivesTheReason)
{
    QTemporaryDir dir;
    // The folder does not exist, so the write fails and the reason comes back in error.
    const WriteResult r = AppendToNmeaLog(dir.filePath("no/such/folder/x.nmea"), {}, {"$A*00"});
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
}

// On a full disk the log stops at a line end: it never holds part of a
// sentence, and the reason says how far it got and why.
TEST(NmeaLog, FullDiskAppendsWholeLinesOnly)
{
    TestSupport::FullDisk disk;
    FULL_DISK_OR_SKIP(disk);
    const QString path = disk.path(QStringLiteral("passage.nmea"));
    const QByteArray first = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";
    ASSERT_TRUE(AppendToNmeaLog(path, {}, {first}).ok);
    ASSERT_TRUE(disk.Fill());
    // The log's own last page still has room for some lines, not for all.
    QList<QByteArray> sentences;
    for (int i = 0; i < 200; ++i)
        sentences.append("$GPGGA,1235" + QByteArray::number(i).rightJustified(3, '0') +
                         ",4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47");
    const WriteResult r = AppendToNmeaLog(path, {}, sentences);
    EXPECT_FALSE(r.ok);
    // Between 1 and 199 lines were written, so the failure fell in the middle of the batch.
    EXPECT_GT(r.linesWritten, 0);
    EXPECT_LT(r.linesWritten, 200);
    // The reason gives how many of the batch's lines were written, followed by the system's
    // message.
    EXPECT_EQ(r.error, QStringLiteral("%1 of 200 lines written, then: no space left on device").arg(r.linesWritten));
    QByteArray expected = first + "\r\n";
    for (int i = 0; i < r.linesWritten; ++i)
        expected += sentences[i] + "\r\n";
    // The file holds the first line and exactly the lines counted, each one whole with its CRLF.
    EXPECT_EQ(ReadAll(path).toStdString(), expected.toStdString());

    // Once room is made, logging goes on from the next whole line.
    disk.Free();
    // The next append starts right after the last whole line, so the file ends with a GGA's
    // checksum and CRLF, then first.
    ASSERT_TRUE(AppendToNmeaLog(path, {}, {first}).ok);
    EXPECT_TRUE(ReadAll(path).endsWith("*47\r\n" + first + "\r\n"));
}

// A log whose last line was cut short (the power failed while it was
// written) gets a line end before the next sentence.
TEST(NmeaLog, CutLastLineIsEndedBeforeTheNext)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("cut.nmea");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("$GPRMC,123519,A,4807.0");
    f.close();
    // linesWritten counts only the new sentence; the CRLF that closes the cut line is not counted
    // as a line written.
    const WriteResult r = AppendToNmeaLog(path, {}, {"$GPGLL,4916.45,N,12311.12,W,225444,A*31"});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.linesWritten, 1);
    EXPECT_EQ(ReadAll(path), QByteArray("$GPRMC,123519,A,4807.0\r\n$GPGLL,4916.45,N,12311.12,W,225444,A*31\r\n"));
}

// Every fix applied from a recorded log equals gpsbabel's reading of it.
TEST(NmeaLog, FixesMatchGpsbabel)
{
    const QString gpsbabel = QStandardPaths::findExecutable(QStringLiteral("gpsbabel"));
    if (gpsbabel.isEmpty())
        QUORVEL_REFERENCE_MISSING("gpsbabel", "gpsbabel");
    QProcess p;
    p.start(gpsbabel, {"-t", "-i", "nmea,gpgga=0,gpvtg=0,gpgsa=0", "-f", kPassage, "-o", "unicsv,utc=0", "-F", "-"});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0);
    QList<QByteArray> rows = p.readAllStandardOutput().split('\n');
    rows.removeFirst();  // header
    rows.removeAll(QByteArray());

    InstrumentReadings state;
    SelectedTimeState time;
    time.SelDay = 13;
    time.SelMonth = 5;
    time.SelYear = 2026;
    double now = 0;
    GpsSentenceHandler gps(state, time, [&] { return now; });
    struct Fix {
        float lat, lon, cog, sog;
        QString time, date;
        bool rmc;
    };
    std::vector<Fix> fixes;
    bool lastWasRmc = false;
    gps.onFix = [&] {
        fixes.push_back({static_cast<float>(state.GpsFix.lat), static_cast<float>(state.GpsFix.lon), state.GpsCog,
                        state.GpsSog, state.GpsTimeText,
                         state.GpsDateText, lastWasRmc});
    };
    NmeaDispatcher d({.gpsSentence = [&](QByteArrayView s) {
        // lastWasRmc is set before HandleGpsSentence, so each fix recorded by onFix knows whether
        // an RMC produced it.
        lastWasRmc = SentenceType(s) == "RMC";
        gps.HandleGpsSentence(s);
    }});
    const QByteArray log = ReadAll(kPassage);
    // 13-byte pieces split sentences across calls; the last piece takes whatever is left.
    for (qsizetype i = 0; i < log.size(); i += 13)
        d.ProcessGpsData(log.sliced(i, std::min<qsizetype>(13, log.size() - i)));

    // One fix per gpsbabel row, in the same order.
    ASSERT_EQ(fixes.size(), static_cast<size_t>(rows.size()));
    for (size_t i = 0; i < fixes.size(); ++i) {
        const QList<QByteArray> c = rows[static_cast<qsizetype>(i)].trimmed().split(',');
        ASSERT_EQ(c.size(), 7);
        const Fix& f = fixes[i];
        EXPECT_NEAR(f.lat, c[1].toDouble(), 1e-5) << i;
        EXPECT_NEAR(f.lon, c[2].toDouble(), 1e-5) << i;
        // hhmmss becomes hh:mm:ss, the row's time form.
        const QString t = f.time.left(2) + ":" + f.time.mid(2, 2) + ":" + f.time.mid(4, 2);
        EXPECT_EQ(t, QString::fromLatin1(c[6])) << i;
        // Only RMC fixes carry date, course and speed.
        if (!f.rmc)
            continue;
        // ddmmyy is reordered to the row's 20yy/mm/dd form.
        EXPECT_EQ("20" + f.date.mid(4, 2) + "/" + f.date.mid(2, 2) + "/" + f.date.left(2), QString::fromLatin1(c[5]))
            << i;
        EXPECT_NEAR(f.cog, c[4].toDouble(), 1e-4) << i;
        // The row's speed is in metres per second, and one metre per second is 1.943844 knots.
        EXPECT_NEAR(f.sog, c[3].toDouble() * 1.943844, 0.01) << i;
    }
}
