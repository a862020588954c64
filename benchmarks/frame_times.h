#pragma once
// The times of a benchmark's frames or clicks: the wall time the navigator
// waits, and the thread's own CPU time within it. Where a slow sample's CPU
// time is short, the work was quick and the thread was kept off its core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

namespace BenchSupport {

// Started when made; read at the end of the sample.
class FrameClock {
public:
    FrameClock() : wall_(Now(CLOCK_MONOTONIC)), cpu_(Now(CLOCK_THREAD_CPUTIME_ID)) {}
    double wallMs() const { return (Now(CLOCK_MONOTONIC) - wall_) * 1e3; }
    double cpuMs() const { return (Now(CLOCK_THREAD_CPUTIME_ID) - cpu_) * 1e3; }

private:
    static double Now(clockid_t clock)
    {
        timespec t{};
        clock_gettime(clock, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }
    double wall_;
    double cpu_;
};

// The nearest-rank percentile: the smallest sample with at least p percent
// of the samples at or below it (of 100 samples the 99th is the second
// largest; of 200, the third).
inline double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const auto rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(v.size())));
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

class FrameTimes {
public:
    void reserve(size_t n)
    {
        wall_.reserve(n);
        cpu_.reserve(n);
    }
    // Ends the sample the clock started.
    void add(const FrameClock& clock)
    {
        const double cpu = clock.cpuMs();
        wall_.push_back(clock.wallMs());
        cpu_.push_back(cpu);
    }
    bool empty() const { return wall_.empty(); }
    double wallPercentile(double p) const { return Percentile(wall_, p); }
    double cpuPercentile(double p) const { return Percentile(cpu_, p); }

    // Minimum, median, 99th percentile and maximum of the wall times, and
    // the 99th percentile and maximum of the CPU times, as counters; a
    // wall-time 99th percentile over the budget is a counter and a line on
    // the error stream, not an error: Debian's Google Benchmark 1.7 crashes
    // computing the aggregates when every repetition of a case ends in one.
    void report(benchmark::State& state, double budgetMs, const char* what) const
    {
        if (empty())
            return;  // the run was stopped before its first sample
        const double median = wallPercentile(50);
        const double p99 = wallPercentile(99);
        state.counters["min_ms"] = wallPercentile(0);
        state.counters["median_ms"] = median;
        state.counters["p99_ms"] = p99;
        state.counters["max_ms"] = wallPercentile(100);
        state.counters["cpu_p99_ms"] = cpuPercentile(99);
        state.counters["cpu_max_ms"] = cpuPercentile(100);
        state.counters["over_budget"] = p99 > budgetMs ? 1 : 0;
        if (p99 > budgetMs)
            std::fprintf(stderr, "%s: median %.2f ms, 99th percentile %.2f ms\n", what, median, p99);
    }

private:
    std::vector<double> wall_;
    std::vector<double> cpu_;
};

}  // namespace BenchSupport
