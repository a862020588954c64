// The log replay, step by step: a recorded passage with AIS lines and a
// comment group replayed into the track and the targets, compared with
// gpsbabel's and gpsdecode's readings of the same log.
#include "instruments/log_replay.h"
#include "fake_serial.h"
#include "own_settings.h"
#include "support/reference_tools.h"

#include "instruments/instrument_loop.h"
#include "instruments/nmea_log.h"
#include "core/nmea.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

using namespace Instruments;

namespace {

// Folder of the recorded logs, joined to the source tree's path by literal concatenation at
// compile time; readAll appends file names to it.
const QString kFixtures = QStringLiteral(QUORVEL_SOURCE_DIR "/tests/fixtures/instruments/");

// Gives an empty array when the file cannot be opened, so the passage test's non-empty checks
// catch a missing fixture instead of replaying nothing.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Members are built in declaration order, so loop and replay come after the settings and readings
// they hold references to. The tracks-folder lambdas read DocumentsFolder on each call, which lets
// the constructor body set it after loop and replay already exist.
struct ReplayFixture {
    QTemporaryDir docs;
    std::map<int, FakeSerial::Port> ports;
    OwnSettings own;
    SettingsState& settings = own.settings;
    InstrumentReadings& state = own.instruments.Running;
    // The loop's clock: tests move it forward so that interval-based work, such as writing a log,
    // falls due.
    double now = 0;
    InstrumentLoop loop{settings.Config, [this] { return TracksFolder(settings.DocumentsFolder); }, own.time, own.instruments,
                        std::make_unique<FakeSerial>(&ports), [this] { return now; }};
    LogReplay replay{settings.Config, [this] { return TracksFolder(settings.DocumentsFolder); }, own.instruments, loop};

    ReplayFixture()
    {
        // Start looks logs up by bare name in the tracks folder, so that folder must exist under
        // the temporary documents folder before log() writes there.
        settings.DocumentsFolder = docs.path();
        QDir().mkpath(TracksFolder(settings.DocumentsFolder));
    }
    QString log(const QString& name, const QByteArray& bytes)
    {
        // The same folder and .nmea ending that Start uses, so a name passed to Start finds
        // exactly this file.
        const QString path = QDir(TracksFolder(settings.DocumentsFolder)).filePath(name + ".nmea");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // A reference to the GPS handler's points, so tests can seed the track before a start or
    // inspect it after ticks.
    std::vector<TrackPoint>& track() { return loop.gpsHandler().trackPoints(); }
    // Steps to the end; the number of lines read.
    int runToEnd(int intervalMs = 40)
    {
        int lines = 0;
        // The cap keeps a replay that never reports ended from hanging the test.
        for (int i = 0; i < 1000000; ++i) {
            const LogReplay::Step s = replay.Tick(intervalMs);
            if (s.ended)
                break;
            // lineRead counts as 1 or 0, so the sum counts lines read, not ticks.
            lines += s.lineRead;
        }
        return lines;
    }
};

QByteArray rmc(const char* time, const char* lat, const char* lon)
{
    // Always north and west at 5.0 knots, course 90.0, date field 130526; "5045.000" is 50 degrees
    // 45 minutes, which is 50.75 in decimal degrees.
    const QByteArray body = QByteArray("GPRMC,") + time + ",A," + lat + ",N," + lon + ",W,5.0,90.0,130526,,";
    // The checksum covers the body between $ and *, as NMEA requires.
    return "$" + body + "*" + CMQuorvel1::NMEAChecksum(QString::fromLatin1(body)).toLatin1();
}

}  // namespace

TEST(LogReplay, ThreeLinesThenTheEndEachOnceInOrder)
{
    ReplayFixture f;
    // No line end after the last line; a fix with decimals of a second.
    f.log("three", rmc("100000.00", "5045.000", "00118.000") + "\r\n" + rmc("100001.50", "5045.100", "00118.000") +
                       "\r\n" + rmc("100002.00", "5045.200", "00118.000"));
    // Start returns no value on success; the tests treat any returned value as the reason it
    // failed.
    ASSERT_EQ(f.replay.Start(LogReplay::Source::Gps, "three"), std::nullopt);
    EXPECT_TRUE(f.state.ReplayActive);
    // One tick reads one line. After tick i the track holds i+1 points, each 0.1 minute further
    // north, so point 2 lies at 50.75 + 0.2/60 degrees.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const LogReplay::Step s = f.replay.Tick(40);
        EXPECT_TRUE(s.lineRead && s.fix && !s.ended);
        ASSERT_EQ(f.track().size(), size_t(i + 1));
        EXPECT_NEAR(f.track().back().Pos.lat, 50.75f + i * 0.1f / 60, 1e-5);
    }
    EXPECT_EQ(f.track()[1].Second, 2) << "1.5 s rounds to the even neighbour";
    // The day comes from the date field 130526 of the last fix.
    EXPECT_EQ(f.track()[2].Day, 13);
    EXPECT_TRUE(f.state.OwnVesselShown);
    // The third line had no line end but was still read; past it, each tick reports ended without
    // halting the replay.
    EXPECT_TRUE(f.replay.Tick(40).ended);
    EXPECT_TRUE(f.replay.Tick(40).ended) << "and again, until the file grows";
    EXPECT_TRUE(f.state.ReplayActive) << "the replay waits for Halt";
}

TEST(LogReplay, GarbledAndOverlongLinesArePassedOver)
{
    ReplayFixture f;
    const QByteArray good = rmc("100000", "5045.000", "00118.000");
    // The binary piece is given its length because it starts with a NUL, which would end a plain C
    // string.
    QByteArray bytes = "\r\n$GPRMC,no,fields*00\r\n" + QByteArray(10000, 'x') + "\n" + QByteArray("\x00\xff\x01", 3) +
                       "\r\n$GPRMC,100000,A,50ab.000,N,00118.000,W,5.0,90.0,130526,,*7F\r\n" + good + "\r\n";
    f.log("garbled", bytes);
    ASSERT_EQ(f.replay.Start(LogReplay::Source::Gps, "garbled"), std::nullopt);
    // The six lines are: the empty one before the first CRLF, the fieldless RMC, the 10000 x's,
    // the binary bytes, the RMC with "50ab" in its latitude, and the good one.
    EXPECT_EQ(f.runToEnd(), 6) << "each line once, the overlong one as one";
    // The position reaches the file's size, so every byte was consumed, the overlong line
    // included.
    EXPECT_EQ(f.replay.position(), bytes.size());
    ASSERT_EQ(f.track().size(), 1u) << "only the good fix";
}

TEST(LogReplay, RefreshEveryNPlusOneTicks)
{
    struct Case {
        int intervalMs, period;
    };
    // Each period here equals 500 / intervalMs rounded half to even: 40 gives 12.5, which becomes
    // 12, and 150 gives 3.33, which becomes 3.
    const Case cases[] = {{5, 100}, {40, 12}, {150, 3}, {100, 5}, {200, 2}};  // 2.5 -> 2: halves to even
    for (const Case& c : cases) {
        SCOPED_TRACE(c.intervalMs);
        EXPECT_EQ(LogReplay::RefreshPeriod(c.intervalMs), c.period);
        ReplayFixture f;
        QByteArray bytes;
        // Exactly 2 x (period + 1) lines, so no tick in the loop below runs past the end; the
        // lines need not be sentences for refresh to be counted.
        for (int i = 0; i < 2 * (c.period + 1); ++i)
            bytes += "x\r\n";
        f.log("r", bytes);
        ASSERT_EQ(f.replay.Start(LogReplay::Source::Gps, "r"), std::nullopt);
        std::vector<int> refreshedAt;
        for (int i = 1; i <= 2 * (c.period + 1); ++i)
            if (f.replay.Tick(c.intervalMs).refresh)
                refreshedAt.push_back(i);
        // A refresh falls on every (period + 1)th tick: for 40 ms, that is ticks 13 and 26.
        EXPECT_EQ(refreshedAt, (std::vector<int>{c.period + 1, 2 * (c.period + 1)}));
    }
}

TEST(LogReplay, StartsThatFailChangeNothing)
{
    ReplayFixture f;
    f.state.TrackName = "/tracks/kept.trk";
    f.track().push_back({});
    // A missing file, a parent reference, a subfolder and an empty name: each must be refused
    // before anything is reset.
    for (const QString name : {"missing", "../escape", "a/b", ""}) {
        SCOPED_TRACE(name.toStdString());
        // Ais is used because a successful AIS start empties the track, so a start that cleared
        // state before failing would show here.
        EXPECT_NE(f.replay.Start(LogReplay::Source::Ais, name), std::nullopt);
        EXPECT_FALSE(f.state.ReplayActive);
        EXPECT_EQ(f.state.TrackName, "/tracks/kept.trk");
        EXPECT_EQ(f.track().size(), 1u);
    }
}

TEST(LogReplay, GpsStartKeepsTheTrackAndDeletesNothingAisStartEmptiesHaltEnds)
{
    ReplayFixture f;
    f.log("p", rmc("100000", "5045.000", "00118.000") + "\r\n");
    const QString kept = QDir(TracksFolder(f.settings.DocumentsFolder)).filePath("replay.trk");
    // An empty file under a name a replay might write, to show that a GPS start leaves it in
    // place.
    QFile(kept).open(QIODevice::WriteOnly);
    f.state.TrackName = kept;
    f.track().push_back({});
    ASSERT_EQ(f.replay.Start(LogReplay::Source::Gps, "p"), std::nullopt);
    EXPECT_TRUE(QFile::exists(kept)) << "a track of that name is the user's";
    EXPECT_TRUE(f.state.TrackName.isEmpty()) << "no track file is written during a replay";
    // A GPS start keeps the point already in the track; the tick then appends the replayed fix
    // after it.
    EXPECT_EQ(f.track().size(), 1u);
    f.replay.Tick(40);
    EXPECT_EQ(f.track().size(), 2u);

    // Flags and a target are set by hand so that Halt's clearing of each can be checked.
    f.state.NmeaLogOpen = true;
    f.state.AisLogOpen = true;
    f.own.instruments.Targets.UpdateTargetPosition(1, 235000001, {50.0f, -1.0f}, 0, 0, 0);
    // The replayed fix is still current here; Halt must end it.
    ASSERT_TRUE(f.state.GpsFixValid);
    ASSERT_FALSE(f.state.GpsText2.isEmpty());
    f.replay.Halt();
    EXPECT_FALSE(f.state.ReplayActive);
    EXPECT_FALSE(f.state.NmeaLogOpen);
    EXPECT_FALSE(f.state.AisLogOpen);
    EXPECT_FALSE(f.state.OwnVesselShown);
    // The replayed fix ends with it: no heading and speed under "No GPS fix".
    EXPECT_FALSE(f.state.GpsFixValid);
    EXPECT_EQ(f.state.GpsText1, "No GPS fix");
    EXPECT_TRUE(f.state.GpsText2.isEmpty());
    EXPECT_EQ(f.own.instruments.Targets.size(), 0);
    EXPECT_EQ(f.track().size(), 2u) << "the track stays";

    // The same log is reused after Halt. An AIS start rewinds to offset 0, empties the track and
    // keeps the fix invalid.
    ASSERT_EQ(f.replay.Start(LogReplay::Source::Ais, "p"), std::nullopt);
    EXPECT_EQ(f.replay.position(), 0) << "a new start begins at the first line";
    EXPECT_TRUE(f.track().empty());
    EXPECT_FALSE(f.state.GpsFixValid);
}

TEST(LogReplay, FollowsOnlyWhenAskedAndRecordsTheReplay)
{
    ReplayFixture f;
    f.log("p", rmc("100000", "5045.000", "00118.000") + "\r\n" + rmc("100010", "5045.100", "00118.000") + "\r\n");
    ASSERT_EQ(f.replay.Start(LogReplay::Source::Gps, "p"), std::nullopt);
    // FollowVessel is read on each tick, so changing it after Start takes effect at the next tick.
    f.settings.Config.FollowVessel = false;
    EXPECT_FALSE(f.replay.Tick(40).follow);
    // Recording the replay into a new log: the log is written at its interval.
    f.state.NmeaLogOpen = true;
    f.state.NmeaLogFile = "recorded";
    f.settings.Config.FollowVessel = true;
    // now moves to 100 for the tick that reads the second fix, 100010.
    f.now = 100;
    const LogReplay::Step s = f.replay.Tick(40);
    ASSERT_TRUE(s.follow);
    // The follow point is the fix just read: 5045.100 is 50.75 + 0.1/60 degrees.
    EXPECT_NEAR(s.follow->first, 50.75 + 0.1 / 60, 1e-5);
    f.now = 200;
    // The empty line is passed to make the loop run at now = 200, 100 s after the fix, so that the
    // pending sentences reach recorded.nmea.
    f.loop.ReplayLine("");
    const QByteArray recorded = readAll(QDir(TracksFolder(f.settings.DocumentsFolder)).filePath("recorded.nmea"));
    EXPECT_TRUE(recorded.contains("$GPRMC,100010")) << recorded.constData();
}

TEST(LogReplay, PassageWithTargetsAndCommentsMatchesGpsbabelAndGpsdecode)
{
    ReplayFixture f;
    const QByteArray passage = readAll(kFixtures + "passage.nmea");
    const QByteArray ais = readAll(kFixtures + "ais_receivers.nmea");
    ASSERT_FALSE(passage.isEmpty());
    ASSERT_FALSE(ais.isEmpty());
    // The AIS lines among the fixes, and a comment group in the middle.
    const QList<QByteArray> fixLines = passage.split('\n');
    const QList<QByteArray> aisLines = ais.split('\n');
    QByteArray log;
    for (qsizetype i = 0; i < fixLines.size(); ++i) {
        if (!fixLines[i].isEmpty())
            log += fixLines[i] + "\n";
        if (i < aisLines.size() && !aisLines[i].isEmpty())
            log += aisLines[i] + "\n";
        if (i == 40)
            for (const QByteArray& c :
                 CommentSentences({50.76f, -1.3f}, "130526", "100100", {"Passing Egypt Point", "", "", "", ""}))
                log += c + "\r\n";
    }
    const QString path = f.log("passage", log);
    // An AIS start begins with an empty track, so every point afterwards comes from this log and
    // the count can match gpsbabel's rows.
    ASSERT_EQ(f.replay.Start(LogReplay::Source::Ais, "passage"), std::nullopt);
    // At 5 ms per tick, every line counts once, comment lines included, matching the newline
    // count.
    EXPECT_EQ(f.runToEnd(5), log.count('\n'));

    // The fixes as gpsbabel reads them from the log.
    const QString babel = QStandardPaths::findExecutable("gpsbabel");
    if (babel.isEmpty())
        QUORVEL_REFERENCE_MISSING("gpsbabel", "gpsbabel");
    QProcess p;
    // -t reads tracks; GGA, VTG and GSA sentences are not read; unicsv with utc=0 writes times at
    // UTC to standard output through -F -.
    p.start(babel, {"-t", "-i", "nmea,gpgga=0,gpvtg=0,gpgsa=0", "-f", path, "-o", "unicsv,utc=0", "-F", "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    QStringList rows = QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_GT(rows.size(), 10);
    rows.removeFirst();  // No,Latitude,Longitude,Speed,Course,Date,Time
    // Track point i is compared with row i, so the track must hold neither more nor fewer fixes
    // than gpsbabel finds.
    ASSERT_EQ(f.track().size(), size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].toStdString());
        const QStringList c = rows[i].split(',');
        const TrackPoint& t = f.track()[size_t(i)];
        // Column 1 is latitude, column 2 longitude and column 6 the time, per the header removed
        // above.
        EXPECT_NEAR(t.Pos.lat, c[1].toDouble(), 1e-5);
        EXPECT_NEAR(t.Pos.lon, c[2].toDouble(), 1e-5);
        EXPECT_EQ(QStringLiteral("%1:%2:%3")
                      .arg(t.Hour, 2, 10, QLatin1Char('0'))
                      .arg(t.Minute, 2, 10, QLatin1Char('0'))
                      .arg(t.Second, 2, 10, QLatin1Char('0')),
                  c[6].trimmed());
    }

    // The targets as gpsdecode decodes the same log's AIS lines: every
    // position report's MMSI with its last position.
    if (QStandardPaths::findExecutable("gpsdecode").isEmpty())
        QUORVEL_REFERENCE_MISSING("gpsdecode", "gpsd-clients");
    // The own vessel's "VDO" reports are no target: gpsdecode reads the log
    // without them.
    QByteArray withoutOwnVessel;
    for (const QByteArray& line : log.split('\n'))
        if (!line.contains("VDO,"))
            withoutOwnVessel += line + '\n';
    QProcess d;
    // -j prints one JSON object per decoded message, and -u leaves the coordinates unscaled.
    d.start("gpsdecode", {"-s", "-u", "-j"});
    ASSERT_TRUE(d.waitForStarted());
    d.write(withoutOwnVessel);
    d.closeWriteChannel();
    ASSERT_TRUE(d.waitForFinished(30000));
    std::map<uint32_t, std::pair<double, double>> last;
    for (const QByteArray& line : d.readAllStandardOutput().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        const int type = o.value("type").toInt();
        // Types 1, 2, 3, 18 and 19 are the AIS position reports; reports without a position or
        // with MMSI 0 are left out.
        if (!(type == 1 || type == 2 || type == 3 || type == 18 || type == 19) || !o.contains("lat") ||
            o.value("mmsi").toInteger() == 0)
            continue;
        // Unscaled AIS coordinates are in ten-thousandths of a minute, so dividing by 600000 gives
        // degrees.
        const double lat = o.value("lat").toDouble() / 600000.0, lon = o.value("lon").toDouble() / 600000.0;
        // AIS marks an unknown position with 91 and 181 degrees, so such reports are dropped.
        if (std::abs(lat) > 90 || std::abs(lon) > 180)
            continue;
        // Later reports overwrite earlier ones, so each MMSI ends with its last position.
        last[static_cast<uint32_t>(o.value("mmsi").toDouble())] = {lat, lon};
    }
    ASSERT_FALSE(last.empty());
    for (const auto& [mmsi, pos] : last) {
        SCOPED_TRACE(mmsi);
        const AIS::AISTarget* t = nullptr;
        // A linear search by MMSI: every MMSI gpsdecode found must be among the targets.
        for (const AIS::AISTarget& x : f.own.instruments.Targets.targets())
            if (x.Mmsi == mmsi)
                t = &x;
        ASSERT_TRUE(t);
        EXPECT_NEAR(t->Pos.lat, pos.first, 1e-5);
        EXPECT_NEAR(t->Pos.lon, pos.second, 1e-5);
    }
}

namespace {

// An RMC of a receiver that reports GNSS fixes ("$GNRMC"), fix at `time`.
QByteArray gnrmc(const char* time, const char* lat)
{
    // The time gets ".00" appended, and the longitude is fixed at 1 degree 30 minutes west; the
    // trailing A is the mode field.
    const QByteArray body =
        QByteArray("GNRMC,") + time + ".00,A," + lat + ",N,00130.0000,W,5.0,90.0,141226,,,A";
    return "$" + body + "*" + CMQuorvel1::NMEAChecksum(QString::fromLatin1(body)).toLatin1();
}

// A u-blox UBX frame as receivers interleave them with their NMEA output:
// its bytes hold a "$", a LF and a CR.
const QByteArray kUbx("\xb5\x62\x01\x07\x06\x00\x24\x0a\x0d\x11\x30\x46\x11\x22", 14);

// What two receivers seen in gpsd's own test logs write: one sends every
// sentence after a repeated "$" (the checksum is the sentence's after the
// second), the other writes binary frames between its sentences without line
// ends, once right after a sentence's checksum (that sentence has no end
// and is lost, as gpsd loses it).
QByteArray MixedReceiverLog()
{
    // Six fixes in all; 100003 is followed straight by a UBX frame with no line end, so it is the
    // one missing from the expected times.
    return "$" + gnrmc("100000", "5000.0000") + "\r\n" + "$" + gnrmc("100001", "5000.1000") + "\r\n" + kUbx +
           gnrmc("100002", "5000.2000") + "\r\n" + kUbx + gnrmc("100003", "5000.3000") + kUbx +
           gnrmc("100004", "5000.4000") + "\r\n" + kUbx + kUbx + gnrmc("100005", "5000.5000") + "\n";
}

// The RMC fixes gpsd takes from the same bytes: its trace of each packet it
// accepted, "<= GPS: $GNRMC,...".
std::optional<QStringList> GpsdecodeRmcTimes(const QByteArray& bytes)
{
    QProcess p;
    // -D 5 makes gpsdecode trace accepted packets on standard error, which is read below instead
    // of standard output.
    p.start("gpsdecode", {"-D", "5"});
    // No value is returned when gpsdecode cannot start or does not finish within 60 s; the caller
    // asserts against that.
    if (!p.waitForStarted())
        return std::nullopt;
    p.write(bytes);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000))
        return std::nullopt;
    QStringList times;
    for (const QByteArray& line : p.readAllStandardError().split('\n')) {
        const qsizetype at = line.indexOf("<= GPS: $");
        if (at < 0)
            continue;
        // Skipping the 8 characters of "<= GPS: " leaves the sentence from its $. Field 2 being
        // "A" marks a valid RMC, and the first six characters of field 1 drop the ".00".
        const QList<QByteArray> f = line.mid(at + 8).split(',');
        if (f.size() > 2 && f[0].endsWith("RMC") && f[2] == "A")
            times << QString::fromLatin1(f[1].left(6));
    }
    return times;
}

QString TimeOf(const TrackPoint& p)
{
    // Zero-padded hhmmss, the form gpsdecode's times take, so both lists compare as strings.
    return QStringLiteral("%1%2%3").arg(p.Hour, 2, 10, QLatin1Char('0')).arg(p.Minute, 2, 10, QLatin1Char('0'))
        .arg(p.Second, 2, 10, QLatin1Char('0'));
}

}  // namespace

// A "$$GNRMC" receiver and one that interleaves binary frames: the replay,
// the live GPS port (the same bytes in reads of 7) and the logged track
// take the fixes gpsd takes.
TEST(LogReplay, RepeatedDollarsAndBinaryFramesGiveTheFixesGpsdTakes)
{
    const QByteArray log = MixedReceiverLog();
    // Every fix of MixedReceiverLog except 100003.
    const QStringList expected = {"100000", "100001", "100002", "100004", "100005"};
    if (QStandardPaths::findExecutable("gpsdecode").isEmpty()) {
        QUORVEL_REFERENCE_MISSING("gpsdecode", "gpsd-clients");
    } else {
        const std::optional<QStringList> gpsd = GpsdecodeRmcTimes(log);
        ASSERT_TRUE(gpsd);
        EXPECT_EQ(*gpsd, expected);
    }

    struct Case {
        std::string_view name;
        std::function<QStringList()> fixTimes;
    };
    // Each case returns the fix times it took from the same bytes, and all three must equal
    // gpsd's.
    const Case cases[] = {
        {"replay",
         [&log] {
             ReplayFixture f;
             f.log("mixed", log);
             EXPECT_EQ(f.replay.Start(LogReplay::Source::Gps, "mixed"), std::nullopt);
             f.runToEnd();
             QStringList times;
             for (const TrackPoint& p : f.track())
                 times << TimeOf(p);
             return times;
         }},
        {"live GPS port",
         [&log] {
             ReplayFixture f;
             QStringList times;
             // Records the hhmmss of each fix as the handler announces it.
             f.loop.gpsHandler().onFix = [&f, &times] { times << f.state.GpsTimeText.left(6); };
             EXPECT_TRUE(f.loop.Enable(f.loop.gps, 1, 4));
             // Seven-byte reads split sentences and UBX frames across ticks, so the port must join
             // the pieces; each Tick takes the pending bytes.
             for (qsizetype at = 0; at < log.size(); at += 7) {
                 f.ports[1].pending = log.mid(at, 7);
                 f.loop.Tick();
             }
             return times;
         }},
        {"logged track",
         [&log] {
             ReplayFixture f;
             std::vector<TrackPoint> points;
             // ReadTrackFile parses the log straight from the file, without the replay or the
             // loop.
             ReadTrackFile(f.log("mixed", log), points);
             QStringList times;
             for (const TrackPoint& p : points)
                 times << TimeOf(p);
             return times;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.fixTimes(), expected);
    }
}
