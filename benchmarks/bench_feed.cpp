// Memory under a long receiving feed: an hour of a GPS at 1 Hz and an AIS
// receiver hearing 50 sentences a second from 200 vessels, read by the
// instrument loop at its 75 ms tick on a driven clock (nothing sleeps),
// both receivers logging, and the AIS targets and the own track repainted
// over a 1920 x 1080 chart at every cycle's end as the chart window does
// (tests/support/simulated_feed.h). The live heap (mallinfo2's uordblks)
// and the resident size (/proc/self/statm) are sampled every 5 minutes of
// the feed; the figure is their growth from minute 10 to minute 60, once
// what is kept has filled. Target: flat, within a few hundred KB.
#include "support/simulated_feed.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>
#include <vector>

namespace {

struct MemorySample {
    int minute = 0;
    double heapKb = 0;
    double rssKb = 0;
};

MemorySample Sample(int minute)
{
    MemorySample s;
    s.minute = minute;
    s.heapKb = static_cast<double>(mallinfo2().uordblks) / 1024.0;
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    s.rssKb = static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
    return s;
}

void BM_HourOfFeed(benchmark::State& bench)
{
    // A run that only shows the program works feeds 15 minutes.
    const bool once = qEnvironmentVariableIsSet("QUORVEL_BENCH_ONCE");
    const int minutes = once ? 15 : 60;
    constexpr int kStepMinutes = 5;
    std::vector<MemorySample> samples;
    int repaints = 0;
    qint64 sentences = 0;
    for (auto _ : bench) {
        QTemporaryDir documents;
        TestSupport::SimulatedFeed::Options options;
        options.documentsFolder = documents.path();
        TestSupport::SimulatedFeed feed(options);
        samples.clear();
        samples.push_back(Sample(0));
        for (int m = kStepMinutes; m <= minutes; m += kStepMinutes) {
            feed.RunUntil(m * 60.0);
            samples.push_back(Sample(m));
        }
        repaints = feed.repaints();
        sentences = feed.loop().aisSentencesRead();
    }
    auto at = [&](int minute) {
        for (const MemorySample& s : samples)
            if (s.minute == minute)
                return s;
        return samples.back();
    };
    const MemorySample from = at(10), to = at(minutes);
    bench.counters["heap_growth_kb"] = to.heapKb - from.heapKb;
    bench.counters["rss_growth_kb"] = to.rssKb - from.rssKb;
    bench.counters["heap_kb"] = to.heapKb;
    bench.counters["rss_kb"] = to.rssKb;
    bench.counters["repaints"] = repaints;
    bench.SetLabel(QStringLiteral("%1 min of GPS 1 Hz + AIS 50/s from 200 vessels through the loop, logs and layers; "
                                  "growth from minute 10 to %1")
                       .arg(minutes)
                       .toStdString());
    std::fprintf(stderr, "minute  heap KB    RSS KB   (%lld AIS sentences, %d repaints)\n",
                 static_cast<long long>(sentences), repaints);
    for (const MemorySample& s : samples)
        std::fprintf(stderr, "%6d %9.0f %9.0f\n", s.minute, s.heapKb, s.rssKb);
}
BENCHMARK(BM_HourOfFeed)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
