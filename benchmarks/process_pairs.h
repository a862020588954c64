#pragma once
// Whole process against whole process: our small probe program and an
// outside tool doing the same work, run in turn pair after pair so that
// both meet the same machine, with the minimum, median and maximum of each
// side and of the ratio within each pair. Every ratio a benchmark states to
// an outside tool goes through here, or compares the same work in process
// on both sides.
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace BenchSupport {

// One command line; `input`, when given, is written to its standard input.
struct Command {
    QString program;
    QStringList args;
    QByteArray input;
};

// One whole process: wall seconds, processor seconds (user and system) and
// the minor page faults it took.
struct ProcessRun {
    double seconds = 0;
    double cpuSeconds = 0;
    long minorFaults = 0;
};

// Runs `c` to its end; nothing when it could not start, crashed or exited
// non-zero. Standard output is thrown away.
inline std::optional<ProcessRun> RunProcess(const Command& c)
{
    rusage before{};
    getrusage(RUSAGE_CHILDREN, &before);
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(c.program, c.args);
    if (!p.waitForStarted(30000))
        return std::nullopt;
    if (!c.input.isEmpty())
        p.write(c.input);
    p.closeWriteChannel();
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    ProcessRun run;
    run.seconds = static_cast<double>(t.nsecsElapsed()) / 1e9;
    rusage after{};
    getrusage(RUSAGE_CHILDREN, &after);
    auto secs = [](const timeval& v) { return static_cast<double>(v.tv_sec) + static_cast<double>(v.tv_usec) / 1e6; };
    run.cpuSeconds = secs(after.ru_utime) - secs(before.ru_utime) + secs(after.ru_stime) - secs(before.ru_stime);
    run.minorFaults = after.ru_minflt - before.ru_minflt;
    return run;
}

struct Spread {
    double min = 0;
    double median = 0;
    double max = 0;
};

inline Spread SpreadOf(std::vector<double> v)
{
    if (v.empty())
        return {};
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

// `pairs` pairs of runs, ours first in even pairs and theirs first in odd
// ones. Times in ms; `ratio` is theirs over ours within each pair (above 1:
// ours is faster).
struct PairRuns {
    Spread oursMs, theirsMs, ratio;
    Spread oursCpuMs, theirsCpuMs, cpuRatio;
    long oursMinorFaults = 0;    // of our fastest run
    long theirsMinorFaults = 0;  // of their fastest run
};

inline std::optional<PairRuns> AlternatePairs(const Command& ours, const Command& theirs, int pairs)
{
    std::vector<double> a, b, r, ac, bc, rc;
    PairRuns out;
    double bestA = 0, bestB = 0;
    for (int i = 0; i < std::max(1, pairs); ++i) {
        std::optional<ProcessRun> ra, rb;
        if (i % 2 == 0) {
            ra = RunProcess(ours);
            rb = RunProcess(theirs);
        } else {
            rb = RunProcess(theirs);
            ra = RunProcess(ours);
        }
        if (!ra || !rb)
            return std::nullopt;
        a.push_back(1000 * ra->seconds);
        b.push_back(1000 * rb->seconds);
        r.push_back(rb->seconds / std::max(ra->seconds, 1e-9));
        ac.push_back(1000 * ra->cpuSeconds);
        bc.push_back(1000 * rb->cpuSeconds);
        rc.push_back(rb->cpuSeconds / std::max(ra->cpuSeconds, 1e-6));
        if (i == 0 || ra->seconds < bestA) {
            bestA = ra->seconds;
            out.oursMinorFaults = ra->minorFaults;
        }
        if (i == 0 || rb->seconds < bestB) {
            bestB = rb->seconds;
            out.theirsMinorFaults = rb->minorFaults;
        }
    }
    out.oursMs = SpreadOf(a);
    out.theirsMs = SpreadOf(b);
    out.ratio = SpreadOf(r);
    out.oursCpuMs = SpreadOf(ac);
    out.theirsCpuMs = SpreadOf(bc);
    out.cpuRatio = SpreadOf(rc);
    return out;
}

// The counters every whole-process comparison states: `peer` names the
// outside tool ("gpsbabel"); `<peer>_over_ours` is the median of the
// pairs' ratios, with its minimum and maximum beside it.
inline void ReportPairs(benchmark::State& state, const PairRuns& runs, const std::string& peer)
{
    state.counters["ours_ms_min"] = runs.oursMs.min;
    state.counters["ours_ms_median"] = runs.oursMs.median;
    state.counters["ours_ms_max"] = runs.oursMs.max;
    state.counters[peer + "_ms_min"] = runs.theirsMs.min;
    state.counters[peer + "_ms_median"] = runs.theirsMs.median;
    state.counters[peer + "_ms_max"] = runs.theirsMs.max;
    state.counters[peer + "_over_ours_min"] = runs.ratio.min;
    state.counters[peer + "_over_ours"] = runs.ratio.median;
    state.counters[peer + "_over_ours_max"] = runs.ratio.max;
    state.counters[peer + "_cpu_over_ours"] = runs.cpuRatio.median;
}

// How many pairs a comparison runs: `pairs`, or one when the benchmark
// programs only run once to show that they work (QUORVEL_BENCH_ONCE).
inline int Pairs(int pairs)
{
    return qEnvironmentVariableIsSet("QUORVEL_BENCH_ONCE") ? 1 : pairs;
}

}  // namespace BenchSupport
