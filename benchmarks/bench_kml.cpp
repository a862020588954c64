// KML exports of large inputs, each compared like with like in the same run:
// - a 24-hour NMEA log at 1 Hz (RMC and GGA every second, GSV and an AIS
//   message every third second: 230,400 lines) as a track document, in this
//   process and as a whole process (kml_export_probe) against gpsbabel's
//   whole process writing KML from the same log
//   (`gpsbabel -i nmea -f LOG -o kml -F /dev/null`);
// - choosing that log in the track export window: read, 86,400 fixes
//   listed and the window painted;
// - a waypoint file of 10,000 points read and written as KML, in this
//   process and as a whole process against
//   `gpsbabel -i gpx -f FILE -o kml -F /dev/null`.
// Targets: the track export under 1 s, choosing the log under 500 ms, the
// waypoint export under 100 ms.
#include "process_pairs.h"
#include "core/nmea.h"
#include "core/settings_state.h"
#include "exchange/gpx_point_reader.h"
#include "exchange/gpx_waypoint_file.h"
#include "exchange/kml_exports.h"
#include "exchange/ui/kml_export_dialogs.h"
#include "support/gui_app.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <optional>
#include <utility>

namespace {

// One fix a second for a day is 86,400 seconds, the number of fixes the track window must list.
constexpr int kSeconds = 24 * 3600;
constexpr int kWaypoints = 10000;

QByteArray sentence(const QString& body)
{
    return ('$' + body + '*' + CMQuorvel1::NMEAChecksum(body) + QStringLiteral("\r\n")).toLatin1();
}

// These inputs are shared by every benchmark in the file; the log and waypoint files live in the
// temporary directory held here.
struct Inputs {
    QTemporaryDir dir;
    QString log;        // Tracks/day.nmea
    QString waypoints;  // marks.gpx
    QString out;        // where documents go
    SettingsState settings;
    qint64 logBytes = 0;
    int logLines = 0;
};

Inputs& inputs()
{
    // The inputs are built on the first call and never deleted, so the temporary directory and its
    // files stay for the whole run and only the first benchmark pays for making them.
    static Inputs* in = [] {
        auto* i = new Inputs;
        const QString docs = i->dir.path();
        i->settings.DocumentsFolder = docs;
        // The log goes under QuorvelFiles/Tracks and exports go to QuorvelFiles/Google Earth, both
        // under the documents folder set just above.
        QDir(docs).mkpath(QStringLiteral("QuorvelFiles/Tracks"));
        QDir(docs).mkpath(QStringLiteral("QuorvelFiles/Google Earth"));
        i->out = docs + QStringLiteral("/QuorvelFiles/Google Earth");
        i->log = docs + QStringLiteral("/QuorvelFiles/Tracks/day.nmea");
        QByteArray log;
        // 16 << 20 reserves 16,777,216 bytes up front, so the roughly 16 MB log grows without
        // repeated reallocation.
        log.reserve(16 << 20);
        for (int s = 0; s < kSeconds; ++s) {
            // The time field is hhmmss.00 with zero padding, so s = 3725 gives "010205.00". Since
            // s stays below 86,400, the hour is at most 23.
            const QString time = QStringLiteral("%1%2%3.00")
                                     .arg(s / 3600, 2, 10, QLatin1Char('0'))
                                     .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                                     .arg(s % 60, 2, 10, QLatin1Char('0'));
            // The minutes grow by 0.0005 a second for latitude and 0.0004 for longitude. At s = 0
            // the fields are "5010.0000" and "00105.0000", and by the last second the latitude
            // minutes reach about 53.2, still below 60.
            const double latMin = 10.0 + double(s) * 0.0005;
            const double lonMin = 5.0 + double(s) * 0.0004;
            const QString lat = QStringLiteral("50%1").arg(latMin, 7, 'f', 4, QLatin1Char('0'));
            const QString lon = QStringLiteral("001%1").arg(lonMin, 7, 'f', 4, QLatin1Char('0'));
            log += sentence(QStringLiteral("GPGGA,") + time + QLatin1Char(',') + lat + QStringLiteral(",N,") + lon +
                            QStringLiteral(",W,1,08,0.9,10.0,M,47.0,M,,"));
            ++i->logLines;
            // Every third second adds a GSV sentence and an AIS line. That gives 86,400 × 2 +
            // 28,800 × 2 = 230,400 lines, the count kept in logLines.
            if (s % 3 == 0) {
                log += sentence(QStringLiteral("GPGSV,1,1,04,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45"));
                // The AIS line is a fixed text appended as it stands, not built through
                // sentence().
                log += "!AIVDM,1,1,,A,13u?etPv2;0n:dDPwUM1U1Cb069D,0*24\r\n";
                i->logLines += 2;
            }
            log += sentence(QStringLiteral("GPRMC,") + time + QStringLiteral(",A,") + lat + QStringLiteral(",N,") + lon +
                            QStringLiteral(",W,5.2,045.0,140616,,,A"));
            ++i->logLines;
        }
        QFile f(i->log);
        if (f.open(QIODevice::WriteOnly))
            f.write(log);
        // logBytes is the size built in memory, recorded whether or not the file opened for
        // writing.
        i->logBytes = log.size();

        QVector<GPXWaypoint> points;
        points.reserve(kWaypoints);
        for (int k = 0; k < kWaypoints; ++k) {
            GPXWaypoint w = GPXBits::NewWaypointRecord();
            // The points form rows of 100. For example, k = 250 gives {50.5, -1.02}.
            w.Pos = {50.f + float(k % 100) * 0.01f, -1.f - float(k / 100) * 0.01f};
            w.Name = GPXBits::FixedField(QStringLiteral("Mark %1").arg(k), GPXWaypoint::kTextChars);
            points.append(w);
        }
        i->waypoints = docs + QStringLiteral("/marks.gpx");
        GPXBits::WriteGPXWaypoints(i->waypoints, points);
        return i;
    }();
    return *in;
}

// Our probe's whole process against gpsbabel's, pairs alternated; each
// writes its document to a file.
std::optional<BenchSupport::PairRuns> Compare(const QStringList& ours, const QStringList& theirs)
{
    // Five pairs are run. The probe's path comes from KML_EXPORT_PROBE and gpsbabel is looked up
    // on the path; callers treat an empty result as a failed process.
    return BenchSupport::AlternatePairs({QStringLiteral(KML_EXPORT_PROBE), ours},
                                        {QStandardPaths::findExecutable(QStringLiteral("gpsbabel")), theirs},
                                        BenchSupport::Pairs(5));
}

void BM_TrackExport(benchmark::State& state)
{
    Inputs& in = inputs();
    double worstMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // Only the export call is timed, and because of UseManualTime, SetIterationTime makes this
        // the reported time.
        const Kml::KmlSaved saved = Kml::SaveTrackAsKML(in.log, in.out, QStringLiteral("day"), QStringLiteral("24 h"));
        const double ms = double(t.nsecsElapsed()) / 1e6;
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(ms / 1000.0);
        if (!saved.ok())
            state.SkipWithError(qPrintable(saved.problem));
    }
    state.counters["log_lines"] = in.logLines;
    state.counters["log_mb"] = double(in.logBytes) / 1e6;
    state.counters["worst_ms"] = worstMs;
    // The one-second budget is held against the worst of the three runs, not the median.
    state.counters["over_budget"] = worstMs > 1000 ? 1 : 0;
    state.SetLabel("ours: the track export (two passes over the log, document saved) in this process");
}
BENCHMARK(BM_TrackExport)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_TrackExportProcess(benchmark::State& state)
{
    Inputs& in = inputs();
    if (QStandardPaths::findExecutable(QStringLiteral("gpsbabel")).isEmpty()) {
        state.SkipWithError("gpsbabel (Debian package gpsbabel) is not installed");
        return;
    }
    std::optional<BenchSupport::PairRuns> runs;
    for (auto _ : state) {
        // The probe gets a mode word, the log and the output folder. gpsbabel writes to a file
        // named after that folder with .babel.kml added, so the two outputs do not collide.
        runs = Compare({QStringLiteral("track"), in.log, in.out},
                       {QStringLiteral("-i"), QStringLiteral("nmea"), QStringLiteral("-f"), in.log, QStringLiteral("-o"),
                        QStringLiteral("kml"), QStringLiteral("-F"), in.out + QStringLiteral(".babel.kml")});
        if (!runs) {
            state.SkipWithError("a process failed");
            return;
        }
        // With one iteration, the reported time is our median across the five pairs.
        state.SetIterationTime(runs->oursMs.median / 1000.0);
    }
    BenchSupport::ReportPairs(state, *runs, "gpsbabel");
    state.counters["over_budget"] = runs->oursMs.median > 1000.0 ? 1 : 0;
    state.SetLabel("whole process against whole process: kml_export_probe track against gpsbabel -i nmea -o kml");
}
BENCHMARK(BM_TrackExportProcess)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ChooseLogInTrackWindow(benchmark::State& state)
{
    TestSupport::GuiApp();
    Inputs& in = inputs();
    double worstMs = 0;
    int listed = 0;
    for (auto _ : state) {
        // The window's date, 14 June 2016, matches the date field 140616 written in every RMC
        // sentence of the log.
        frmGoogleTrackSelect w(in.settings, QDate(2016, 6, 14));
        w.show();
        QElapsedTimer t;
        t.start();
        // The timer covers choosing the file, listing its fixes and repainting the details and the
        // window.
        w.chooseFile(QStringLiteral("day.nmea"));
        w.details()->repaint();
        w.repaint();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        listed = int(w.detailLines().size());
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["fixes_listed"] = listed;
    state.counters["worst_ms"] = worstMs;
    // The case also counts as over budget when the list does not hold exactly one fix per second
    // of the day.
    state.counters["over_budget"] = worstMs > 500 || listed != kSeconds ? 1 : 0;
    state.SetLabel("the log read, its fixes listed and the window painted");
}
BENCHMARK(BM_ChooseLogInTrackWindow)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_WaypointsToKml(benchmark::State& state)
{
    Inputs& in = inputs();
    double worstMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QVector<GPXWaypoint> points;
        // The read is timed along with the write, and the points vector is new in each iteration,
        // so nothing carries over between runs.
        GPXBits::ReadGPXPoints(in.waypoints, GPXBits::WaypointTags(), points);
        const Kml::KmlSaved saved = Kml::SaveKmlDocument(
            in.out, QStringLiteral("marks"), Kml::WaypointsDocument(QStringLiteral("marks"), {}, points));
        const double ms = double(t.nsecsElapsed()) / 1e6;
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(ms / 1000.0);
        // A short read counts as a failure too: exactly 10,000 points must come back.
        if (!saved.ok() || points.size() != kWaypoints)
            state.SkipWithError("the waypoint export failed");
    }
    state.counters["worst_ms"] = worstMs;
    state.counters["over_budget"] = worstMs > 100 ? 1 : 0;
    state.SetLabel("ours: 10,000 waypoints read and written as KML in this process");
}
BENCHMARK(BM_WaypointsToKml)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_WaypointsToKmlProcess(benchmark::State& state)
{
    Inputs& in = inputs();
    if (QStandardPaths::findExecutable(QStringLiteral("gpsbabel")).isEmpty()) {
        state.SkipWithError("gpsbabel (Debian package gpsbabel) is not installed");
        return;
    }
    std::optional<BenchSupport::PairRuns> runs;
    for (auto _ : state) {
        // This is the same pairing as the track case, with the GPX file as input on both sides.
        runs = Compare({QStringLiteral("waypoints"), in.waypoints, in.out},
                       {QStringLiteral("-i"), QStringLiteral("gpx"), QStringLiteral("-f"), in.waypoints,
                        QStringLiteral("-o"), QStringLiteral("kml"), QStringLiteral("-F"),
                        in.out + QStringLiteral(".babel.kml")});
        if (!runs) {
            state.SkipWithError("a process failed");
            return;
        }
        state.SetIterationTime(runs->oursMs.median / 1000.0);
    }
    BenchSupport::ReportPairs(state, *runs, "gpsbabel");
    state.SetLabel("whole process against whole process: kml_export_probe waypoints against gpsbabel -i gpx -o kml");
}
BENCHMARK(BM_WaypointsToKmlProcess)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
