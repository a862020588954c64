// "Streams to CSV" on the sample area: 99 diamonds, 34 days of hourly east
// and north components, 198 files of 817 lines. Each file is opened once
// per run; the bytes are checked against the line-by-line writer (one
// open, append and close per line), which is also timed for one day.
#include "core/diamond.h"
#include "platform/messages.h"
#include "streams/diamond_streams.h"
#include "streams/ref_port_tide_source.h"
#include "streams/stream_components.h"
#include "streams/tidal_model.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

// Budget in milliseconds for the median of the full export runs.
constexpr double kBudgetMs = 2000.0;
const QDate kFirstDay(2026, 6, 1);

// Paths under the source tree's data folder, so the sample files need no copying.
QString DataPath(const char* rel) { return QStringLiteral(QUORVEL_SOURCE_DIR "/data/") + QString::fromLatin1(rel); }

QVector<Diamond> SampleDiamonds() { return DiamondCodec::ReadFile(DataPath("TS/Sample Outline.l25")).diamonds; }

// Each call builds a new tide source over the diamonds' reference ports, so no run reuses
// another's predictions.
Streams::RefPortTideSource Tides(const QVector<Diamond>& diamonds)
{
    return Streams::RefPortTideSource(DataPath("Refports.hc"), Streams::ListRefPorts(diamonds), false);
}

// A file that cannot be opened reads as an empty array, so the byte comparison at 331 then fails
// unless both sides are empty.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The line-by-line writer for `days` days of the first `count` diamonds.
void LineByLine(Streams::TideSource& tides, const QVector<Diamond>& diamonds, const QString& folder, int days)
{
    using namespace StreamComponents;
    // For each day and hour the streams of all diamonds are computed, and each valid one is
    // written as two lines, one call and one file per component.
    for (int day = 0; day < days; ++day) {
        const QDate date = kFirstDay.addDays(day);
        for (int hour = 0; hour < 24; ++hour) {
            // The sampler asks the tide source for reference port p at this day's hour.
            const auto results = Streams::CalculateStreamResults(diamonds, [&](int p) {
                return tides.At(p, Moment::FromDate(date, static_cast<float>(hour)));
            });
            for (const Streams::StreamResult& s : results) {
                if (!s.Valid)
                    continue;
                // Degrees to radians; X is rate times sine and Y rate times cosine, so direction
                // 90 with rate 2 gives X 2 and Y about 0.
                const double rad = s.Direction * 0.017453293;
                // The trimmed label names the pair of files, label-X.txt and label-Y.txt.
                const QString label = s.Label.trimmed();
                TidalModelBits::SaveStreamLine(folder, label + QStringLiteral("-X.txt"), LatitudeText(s.Pos.lat),
                                               LongitudeText(s.Pos.lon), DateText(date), HourText(hour),
                                               ComponentText(static_cast<float>(s.Rate * std::sin(rad))));
                TidalModelBits::SaveStreamLine(folder, label + QStringLiteral("-Y.txt"), LatitudeText(s.Pos.lat),
                                               LongitudeText(s.Pos.lon), DateText(date), HourText(hour),
                                               ComponentText(static_cast<float>(s.Rate * std::cos(rad))));
            }
        }
    }
}

void EnsureApp()
{
    // Static because QCoreApplication keeps argc and argv for its whole life; the instance check
    // makes sure only one is created.
    static int argc = 1;
    static char name[] = "bench_diamond_files";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

void BM_StreamsToCsv99Diamonds34Days(benchmark::State& state)
{
    EnsureApp();
    const QVector<Diamond> diamonds = SampleDiamonds();
    std::vector<double> ms;
    int files = 0;
    bool sameBytes = true;
    for (auto _ : state) {
        // Folder and tide source creation are left out of the framework's timing.
        state.PauseTiming();
        QTemporaryDir dir;
        // A fresh tide source each run: the days are predicted as in the program.
        Streams::RefPortTideSource tides = Tides(diamonds);
        state.ResumeTiming();
        // A second clock fills ms, since the counters report the median of runs rather than the
        // framework's mean.
        const auto t0 = std::chrono::steady_clock::now();
        const StreamComponents::ExportResult r =
            StreamComponents::ExportStreamComponents(tides, diamonds, dir.path(), kFirstDay);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        state.PauseTiming();
        files = r.files;
        // 34 days times 24 hours is 816 lines of data per file; any other count or a failed export
        // marks the bytes as not the same.
        if (!r.ok() || r.linesPerFile != 816)
            sameBytes = false;
        // Only the first iteration compares against the slow writer, so its cost stays out of
        // later runs.
        if (ms.size() == 1) {
            // Against the line-by-line writer, for five diamonds over all days.
            QTemporaryDir single;
            Streams::RefPortTideSource again = Tides(diamonds);
            // Only the first five diamonds, so at most ten files, keeping the slow per-line writer
            // affordable.
            LineByLine(again, diamonds.mid(0, 5), single.path(), StreamComponents::kExportDays);
            for (const QString& f : QDir(single.path()).entryList(QDir::Files))
                sameBytes = sameBytes && Read(single.filePath(f)) == Read(dir.filePath(f));
            for (const QString& f : QDir(dir.path()).entryList(QDir::Files))
                sameBytes = sameBytes && QFileInfo(dir.filePath(f)).size() == 28 * 817;
        }
        state.ResumeTiming();
    }
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    // After sorting, the middle entry: with three iterations, ms[1].
    const double median = ms[ms.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["files"] = files;
    state.counters["same_bytes_as_line_by_line"] = sameBytes ? 1 : 0;
    state.counters["over_budget"] = median > kBudgetMs ? 1 : 0;
    if (median > kBudgetMs)
        std::fprintf(stderr, "Streams to CSV: median %.0f ms over the %.0f ms budget\n", median, kBudgetMs);
    if (!sameBytes)
        std::fprintf(stderr, "Streams to CSV: the files differ from the line-by-line writer's\n");
}
BENCHMARK(BM_StreamsToCsv99Diamonds34Days)->Unit(benchmark::kMillisecond)->Iterations(3);

// For comparison: one day written line by line, a file opened per line.
void BM_LineByLine99DiamondsOneDay(benchmark::State& state)
{
    EnsureApp();
    const QVector<Diamond> diamonds = SampleDiamonds();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        Streams::RefPortTideSource tides = Tides(diamonds);
        state.ResumeTiming();
        LineByLine(tides, diamonds, dir.path(), 1);
    }
}
BENCHMARK(BM_LineByLine99DiamondsOneDay)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
