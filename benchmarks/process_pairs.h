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
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace BenchSupport {

// One command line; `input`, when given, is written to its standard input.
struct Command {
    QString program;
    QStringList args;
    QByteArray input;
    // Kept for the figures a probe prints ("name value" lines); otherwise
    // standard output is thrown away.
    bool keepOutput = false;
    // Runs before each run of the command, outside its time (a fresh user
    // folder, say); false stops the comparison.
    std::function<bool()> prepare;
    // Runs after each run, outside its time (that folder removed).
    std::function<void()> cleanUp;
};

// One whole process: wall seconds, processor seconds (user and system) and
// the minor page faults it took, and its standard output when kept.
struct ProcessRun {
    double seconds = 0;
    double cpuSeconds = 0;
    long minorFaults = 0;
    QByteArray output;

    // The value of the line "name value" the process printed; 0 when none.
    double figure(const char* name) const
    {
        const QByteArray key = QByteArray(name) + ' ';
        for (const QByteArray& line : output.split('\n'))
            if (line.startsWith(key))
                return line.mid(key.size()).trimmed().toDouble();
        return 0;
    }
};

// Runs `c` to its end; nothing when it could not be prepared or started,
// crashed or exited non-zero.
inline std::optional<ProcessRun> RunProcess(const Command& c)
{
    if (c.prepare && !c.prepare())
        return std::nullopt;
    rusage before{};
    getrusage(RUSAGE_CHILDREN, &before);
    QProcess p;
    if (!c.keepOutput)
        p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(c.program, c.args);
    if (!p.waitForStarted(30000))
        return std::nullopt;
    if (!c.input.isEmpty())
        p.write(c.input);
    p.closeWriteChannel();
    const bool ok = p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    const double seconds = static_cast<double>(t.nsecsElapsed()) / 1e9;
    if (c.cleanUp)
        c.cleanUp();
    if (!ok) {
        // Why, beside the benchmark's own output.
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(c.program), p.readAllStandardError().constData());
        return std::nullopt;
    }
    ProcessRun run;
    run.seconds = seconds;
    rusage after{};
    getrusage(RUSAGE_CHILDREN, &after);
    auto secs = [](const timeval& v) { return static_cast<double>(v.tv_sec) + static_cast<double>(v.tv_usec) / 1e6; };
    run.cpuSeconds = secs(after.ru_utime) - secs(before.ru_utime) + secs(after.ru_stime) - secs(before.ru_stime);
    run.minorFaults = after.ru_minflt - before.ru_minflt;
    if (c.keepOutput)
        run.output = p.readAllStandardOutput();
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

// `rounds` rounds of every command run once, in the order given in even
// rounds and in the reverse order in odd ones, so that each meets the same
// machine as the others; by command, its run of each round. Nothing when a
// run failed.
inline std::optional<std::vector<std::vector<ProcessRun>>> AlternateRuns(const std::vector<Command>& commands,
                                                                         int rounds)
{
    std::vector<std::vector<ProcessRun>> runs(commands.size());
    for (int i = 0; i < std::max(1, rounds); ++i) {
        for (size_t k = 0; k < commands.size(); ++k) {
            const size_t c = i % 2 == 0 ? k : commands.size() - 1 - k;
            std::optional<ProcessRun> run = RunProcess(commands[c]);
            if (!run)
                return std::nullopt;
            runs[c].push_back(std::move(*run));
        }
    }
    return runs;
}

// The spread of `value` over runs, and of the ratio of `value` of `over`
// to that of `under` within each round.
template <typename Value>
Spread SpreadOf(const std::vector<ProcessRun>& runs, Value value)
{
    std::vector<double> v;
    for (const ProcessRun& r : runs)
        v.push_back(value(r));
    return SpreadOf(std::move(v));
}
template <typename Value>
Spread RatioSpread(const std::vector<ProcessRun>& over, const std::vector<ProcessRun>& under, Value value)
{
    std::vector<double> v;
    for (size_t i = 0; i < std::min(over.size(), under.size()); ++i)
        v.push_back(value(over[i]) / std::max(value(under[i]), 1e-9));
    return SpreadOf(std::move(v));
}
inline double WallMs(const ProcessRun& r) { return 1000 * r.seconds; }
inline double CpuMs(const ProcessRun& r) { return 1000 * r.cpuSeconds; }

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
    const auto runs = AlternateRuns({ours, theirs}, pairs);
    if (!runs)
        return std::nullopt;
    const std::vector<ProcessRun>& a = (*runs)[0];
    const std::vector<ProcessRun>& b = (*runs)[1];
    const auto faultsOfFastest = [](const std::vector<ProcessRun>& v) {
        return std::min_element(v.begin(), v.end(), [](const ProcessRun& x, const ProcessRun& y) {
                   return x.seconds < y.seconds;
               })->minorFaults;
    };
    PairRuns out;
    out.oursMs = SpreadOf(a, WallMs);
    out.theirsMs = SpreadOf(b, WallMs);
    out.ratio = RatioSpread(b, a, WallMs);
    out.oursCpuMs = SpreadOf(a, CpuMs);
    out.theirsCpuMs = SpreadOf(b, CpuMs);
    // A process too short for the clock of processor time counts 1 µs.
    out.cpuRatio = RatioSpread(b, a, [](const ProcessRun& r) { return std::max(CpuMs(r), 1e-3); });
    out.oursMinorFaults = faultsOfFastest(a);
    out.theirsMinorFaults = faultsOfFastest(b);
    return out;
}

// A spread as three counters: `name`_min, `name`_median and `name`_max.
inline void ReportSpread(benchmark::State& state, const std::string& name, const Spread& s)
{
    state.counters[name + "_min"] = s.min;
    state.counters[name + "_median"] = s.median;
    state.counters[name + "_max"] = s.max;
}

// The counters every whole-process comparison states: `peer` names the
// outside tool ("gpsbabel"); `<peer>_over_ours` is the median of the
// pairs' ratios, with its minimum and maximum beside it.
inline void ReportPairs(benchmark::State& state, const PairRuns& runs, const std::string& peer)
{
    ReportSpread(state, "ours_ms", runs.oursMs);
    ReportSpread(state, peer + "_ms", runs.theirsMs);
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
