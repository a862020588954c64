// The log replay and the GPS uploads' sentence building.
//
// BM_ReplayLog: a log of 100,000 lines (RMC and GGA fixes, AIS reports,
// comment groups) replayed one line a step from its byte offset, as the
// replay timer does. Target: at least 20,000 lines a second.
// BM_UploadSentences: 500 waypoints of a GPX file read and built into
// waypoint sentences and the route's sentences. Target: under 5 ms.
// BM_TableLines: 8,640 fixes (a day at one fix every 10 s) made into the
// historical track table's lines. Target: under 50 ms.
// BM_GpsbabelFixes / BM_GpsbabelGpxToNmea: gpsbabel reading the same log's
// fixes and converting the same GPX file to NMEA, its start-up (the same
// command on an empty file) measured and taken off, for the ratios.
#include "ais/instruments_state.h"
#include "core/nmea.h"
#include "core/settings_state.h"
#include "exchange/gpx_point_reader.h"
#include "instruments/instrument_loop.h"
#include "instruments/log_replay.h"
#include "instruments/nmea_log.h"
#include "instruments/waypoint_sentence.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>

namespace {

// The writer stops at the first step that brings the count to this value or past it. Each step
// adds 5 lines and every hundredth step 11, so the log ends a few lines over. The value is also
// the item count for gpsbabel's run on the same log.
constexpr int kLines = 100000;
// This is both the number of wpt elements written and the item count for the upload and gpsbabel
// GPX benchmarks.
constexpr int kWaypoints = 500;

// The checksum is taken over the body alone, the characters between the start sign and '*', and
// the CRLF ending makes each result one whole log line.
QByteArray Sentence(const QByteArray& body, char start = '$')
{
    return start + body + "*" + CMQuorvel1::NMEAChecksum(QString::fromLatin1(body)).toLatin1() + "\r\n";
}

// A function-local static, so every benchmark in the process shares one temporary directory,
// created on the first call and removed with its contents at exit.
QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The replay resolves its tracks folder from settings.DocumentsFolder set to this same directory,
// so the log written here is the one the replay finds.
QString Tracks()
{
    return Instruments::TracksFolder(Folder().path());
}

// The log: two fixes, three AIS reports, and a comment group every 500 lines.
const QString& LogPath()
{
    // The file is built once, on the first call; later calls return the same path, so writing it
    // stays out of every timed loop that calls LogPath first.
    static const QString path = [] {
        // A fresh temporary directory has no tracks folder, and QFile would fail to create a file
        // there.
        QDir().mkpath(Tracks());
        const QString p = QDir(Tracks()).filePath("bench.nmea");
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        // These are three fixed, already checksummed AIS lines, written as they stand at every
        // step.
        const QByteArray ais[] = {"!AIVDM,1,1,,A,13P7ol@00owr390M0d83Q?vt0000,0*2E\r\n",
                                  "!AIVDM,1,1,,A,23P7olP01pwr900M1K0:S?vt0000,0*0d\r\n",
                                  "!BSVDM,1,1,,A,13P7om000owrDf0M2ph3Q?vt0000,0*28\r\n"};
        int lines = 0;
        // Each step is one second of logged time. For example, i = 3725 gives 01, 02, 05, so the
        // time is "010205.00"; the hours wrap at 24, which this length never reaches.
        for (int i = 0; lines < kLines; ++i) {
            char time[16];
            std::snprintf(time, sizeof time, "%02d%02d%02d.00", (i / 3600) % 24, (i / 60) % 60, i % 60);
            // The latitude is in ddmm.mmmm form and repeats every 600 steps; i = 601 gives
            // 5045.0010.
            const QByteArray lat = QByteArray::number(5045.0 + (i % 600) * 0.001, 'f', 4);
            // The RMC and GGA lines of a step share one time and latitude.
            f.write(Sentence(QByteArray("GPRMC,") + time + ",A," + lat + ",N,00118.1200,W,5.2,135.0,130526,,,A"));
            f.write(Sentence(QByteArray("GPGGA,") + time + "," + lat + ",N,00118.1200,W,1,08,0.9,5.0,M,47.0,M,,"));
            for (const QByteArray& a : ais)
                f.write(a);
            // Two fixes and three AIS lines make five lines per step.
            lines += 5;
            // This holds at step 0 and every hundredth step after, so 100 steps make 506 lines.
            if (i % 100 == 0) {
                for (const QByteArray& c : Instruments::CommentSentences({50.76f, -1.3f}, "130526", time,
                                                                         {"Bench comment", "", "", "", ""}))
                    f.write(c + "\r\n");
                // A comment group is counted as six lines.
                lines += 6;
            }
        }
        // QFile closes and flushes when the lambda returns, before anything reads the path.
        return p;
    }();
    return path;
}

const QString& GpxPath()
{
    // The GPX file is built once, like the log.
    static const QString path = [] {
        const QString p = QDir(Folder().path()).filePath("points.gpx");
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write("<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"bench\">\n");
        // Every waypoint gets a name, "Point 0" to "Point 499", so keepUnnamed = false below drops
        // none. The last one lies at 50.849300, -1.050900.
        for (int i = 0; i < kWaypoints; ++i)
            f.write(QStringLiteral("<wpt lat=\"%1\" lon=\"%2\"><name>Point %3</name></wpt>\n")
                        .arg(50.5 + i * 0.0007, 0, 'f', 6)
                        .arg(-1.5 + i * 0.0009, 0, 'f', 6)
                        .arg(i)
                        .toUtf8());
        // This closes the gpx element the header opened.
        f.write("</gpx>\n");
        return p;
    }();
    return path;
}

// Open always fails and Read returns nothing, so no live data reaches the loop and only replayed
// lines feed it.
class NoPorts final : public Instruments::SerialLayer {
public:
    bool Open(int, int) override { return false; }
    MarshallComms::PortRead Read(int, int) override { return {}; }
    void Close(int) override {}
    QString Describe(int) const override { return {}; }
};

void BM_ReplayLog(benchmark::State& bench)
{
    // Calling LogPath here writes the log before timing starts.
    const QString path = LogPath();
    int lines = 0;
    for (auto _ : bench) {
        // Settings, state, loop and replay are rebuilt every iteration, so each replay starts from
        // an empty track and their construction is timed too.
        SettingsState settings;
        settings.DocumentsFolder = Folder().path();
        // Stubs stand in here: a fixed clock reading and no drift for any position.
        InstrumentsState instruments(settings.Config, [] { return AIS::ClockReading{1000.0, 12.0f}; },
                                     [](const CMQuorvel1::Position&) { return std::optional<AIS::Drift>(); });
        SelectedTimeState time;
        // The lambda captures settings by reference, and settings outlives the loop and the replay
        // in this scope.
        const auto tracks = [&settings] { return Instruments::TracksFolder(settings.DocumentsFolder); };
        Instruments::InstrumentLoop loop(settings.Config, tracks, time, instruments, std::make_unique<NoPorts>(),
                                         [] { return 0.0; });
        Instruments::LogReplay replay(settings.Config, tracks, instruments, loop);
        replay.Start(Instruments::LogReplay::Source::Gps, "bench");
        // The count restarts every iteration, so the one reported is the last replay's.
        lines = 0;
        // Only ticks that do not end the replay are counted.
        while (!replay.Tick(5).ended)
            ++lines;
        benchmark::DoNotOptimize(loop.gpsHandler().trackPoints().size());
    }
    // This uses the last run's tick count for every iteration.
    bench.SetItemsProcessed(bench.iterations() * lines);
    bench.SetLabel("ours: 100,000 logged lines, one a step from its offset (target 20,000 lines/s)");
}
BENCHMARK(BM_ReplayLog)->Unit(benchmark::kMillisecond);

void BM_UploadSentences(benchmark::State& bench)
{
    const QString path = GpxPath();
    for (auto _ : bench) {
        QVector<GPXWaypoint> points;
        GPXBits::PointReaderTags tags = GPXBits::WaypointTags();
        tags.keepUnnamed = false;
        // Reading and parsing the GPX file is inside the timing.
        GPXBits::ReadGPXPoints(path, tags, points);
        QStringList ids;
        qsizetype bytes = 0;
        for (qsizetype i = 0; i < points.size(); ++i) {
            // The waypoint's position in the file is passed with its name.
            const QString id = WaypointSentence::UploadWaypointId(points[i].Name, int(i), false, 1);
            // Only sizes are summed, which is enough to keep the built sentences from being
            // optimised away.
            bytes +=
                WaypointSentence::AssembleWaypointSentence(1, id, points[i].Pos.lat, points[i].Pos.lon).sentence.size();
            ids << id;
        }
        // The route is built from the ids of all waypoints, in file order.
        for (const QByteArray& s : WaypointSentence::RouteSentences(ids, "1"))
            bytes += s.size();
        benchmark::DoNotOptimize(bytes);
    }
    // The item count is kWaypoints, not the number read.
    bench.SetItemsProcessed(bench.iterations() * kWaypoints);
    bench.SetLabel("ours: 500 GPX waypoints read and built into sentences (target under 5 ms)");
}
BENCHMARK(BM_UploadSentences)->Unit(benchmark::kMillisecond);

void BM_TableLines(benchmark::State& bench)
{
    // The fixes are built once, outside the timing.
    std::vector<Instruments::TrackPoint> points(8640);
    for (size_t i = 0; i < points.size(); ++i) {
        Instruments::TrackPoint& p = points[i];
        p.Pos = {50.5f + i * 1e-5f, -1.5f + i * 1e-5f};
        // Times step 10 s per fix, so the last, i = 8639, is 86390 s, that is 23:59:50.
        p.Hour = static_cast<int16_t>(i * 10 / 3600);
        p.Minute = static_cast<int16_t>(i * 10 / 60 % 60);
        p.Second = static_cast<int16_t>(i * 10 % 60);
        p.Day = 13, p.Month = 5, p.Year = 26;
    }
    for (auto _ : bench) {
        QStringList lines;
        // Reserving up front keeps list regrowth out of the measurement.
        lines.reserve(static_cast<qsizetype>(points.size()));
        for (const Instruments::TrackPoint& p : points)
            lines << Instruments::TrackTableLine(p);
        benchmark::DoNotOptimize(lines.size());
    }
    bench.SetItemsProcessed(bench.iterations() * 8640);
    bench.SetLabel("ours: 8,640 fixes to table lines (target under 50 ms)");
}
BENCHMARK(BM_TableLines)->Unit(benchmark::kMillisecond);

// gpsbabel's work on `file` less its start-up on an empty file of the same
// kind, in seconds.
double GpsbabelSeconds(const QStringList& in, const QString& file, const QString& empty, const QString& out)
{
    // Output goes to /dev/null, so the time covers gpsbabel's start, read and conversion, and no
    // file writing.
    auto run = [&](const QString& f) {
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.start(QStandardPaths::findExecutable("gpsbabel"), in + QStringList{"-f", f, "-o", out, "-F", "/dev/null"});
        p.waitForFinished(120000);
        return t.nsecsElapsed() / 1e9;
    };
    // The difference can come out as zero or negative when start-up times vary.
    return run(file) - run(empty);
}

void BM_GpsbabelFixes(benchmark::State& bench)
{
    if (QStandardPaths::findExecutable("gpsbabel").isEmpty()) {
        bench.SkipWithError("gpsbabel is missing (Debian package gpsbabel)");
        return;
    }
    const QString empty = QDir(Folder().path()).filePath("empty.nmea");
    // Opening for writing creates an empty file, and the temporary QFile closes it at once.
    QFile(empty).open(QIODevice::WriteOnly);
    for (auto _ : bench) {
        const double s = GpsbabelSeconds({"-t", "-i", "nmea"}, LogPath(), empty, "unicsv");
        // The floor of 1 µs keeps a zero or negative difference out of the manual time.
        bench.SetIterationTime(std::max(s, 1e-6));
    }
    bench.SetItemsProcessed(bench.iterations() * kLines);
    bench.SetLabel("gpsbabel: the same log's fixes read (-t -i nmea), start-up taken off");
}
// The iteration count is fixed, since each iteration launches gpsbabel twice.
BENCHMARK(BM_GpsbabelFixes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GpsbabelGpxToNmea(benchmark::State& bench)
{
    if (QStandardPaths::findExecutable("gpsbabel").isEmpty()) {
        bench.SkipWithError("gpsbabel is missing (Debian package gpsbabel)");
        return;
    }
    const QString empty = QDir(Folder().path()).filePath("empty.gpx");
    {
        QFile f(empty);
        f.open(QIODevice::WriteOnly);
        f.write("<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"bench\">\n</gpx>\n");
    }
    for (auto _ : bench) {
        const double s = GpsbabelSeconds({"-i", "gpx"}, GpxPath(), empty, "nmea");
        bench.SetIterationTime(std::max(s, 1e-6));
    }
    bench.SetItemsProcessed(bench.iterations() * kWaypoints);
    bench.SetLabel("gpsbabel: the same 500 waypoints converted (-i gpx -o nmea), start-up taken off");
}
BENCHMARK(BM_GpsbabelGpxToNmea)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
