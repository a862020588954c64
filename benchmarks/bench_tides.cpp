// Tide-height engine: preparing the reference ports for a day and a year of
// 10-minute heights at one port, with @neaps/tide-predictor computing the
// same year from the same four constituents for comparison.
#include "tides/ref_ports.h"
#include "tides/tide_curve.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>

namespace {

// The constituents shift with i, so no two ports have the same curve. Port 1 has M2 phase 120 and
// amplitude 1.45; port 10 has 300 and 1.9.
TidePorts::PortRecord Port(int i)
{
    TidePorts::PortRecord p;
    p.PortNo = QString::number(i);
    p.PortName = QStringLiteral("Port %1").arg(i);
    p.Z0 = 3.0f;
    p.M2g = 100.0f + 20 * i;
    p.M2Hm = 1.4f + 0.05f * i;
    p.S2g = 140.0f + 20 * i;
    p.S2Hm = 0.45f;
    p.K1g = 40.0f;
    p.K1Hm = 0.08f;
    p.O1g = 350.0f;
    p.O1Hm = 0.07f;
    p.f4 = 230.0f;
    p.F4 = 0.03f;
    p.f6 = 75.0f;
    p.F6 = 0.01f;
    // Every month's M2 amplitude is set to the port's single M2Hm, so no month differs from
    // another.
    p.MonthHM2.fill(p.M2Hm);
    return p;
}

void BM_InitialiseTides10Ports(benchmark::State& state)
{
    QTemporaryDir dir;
    QVector<TidePorts::PortRecord> ports;
    QVector<int> used;
    for (int i = 1; i <= 10; ++i) {
        ports.push_back(Port(i));
        used.push_back(i);
    }
    const QString path = dir.filePath(QStringLiteral("Refports.hc"));
    // The port file is written once, before the loop, so only InitialiseTides is timed.
    TidePorts::WritePortFile(path, ports);
    int day = 1;
    for (auto _ : state) {
        CMQuorvel1::RefPortSet set = CMQuorvel1::InitialiseTides(path, used, day, 2025, false);
        benchmark::DoNotOptimize(set.dayCurves.data());
        // The day cycles 1, 2, …, 365 and back to 1, because 365 % 365 + 1 is 1.
        day = day % 365 + 1;
    }
}
BENCHMARK(BM_InitialiseTides10Ports)->Unit(benchmark::kMicrosecond);

void BM_YearOfTenMinuteHeights(benchmark::State& state)
{
    TidePorts::PortRecord port = Port(1);
    // The two overtide amplitudes are zeroed, leaving only M2, S2, K1 and O1, the four
    // constituents sent to the reference below.
    port.F4 = port.F6 = 0.0f;
    for (auto _ : state) {
        // The year is 2024, a leap year, so 366 days from day 1 cover the whole year.
        QVector<float> h = TideHtPrediction::PredictHeightSeries(port, 2024, 1, 366);
        benchmark::DoNotOptimize(h.data());
    }
    // Each iteration counts 366 days × 144 ten-minute steps a day = 52,704 heights.
    state.SetItemsProcessed(state.iterations() * 366 * 144);
}
BENCHMARK(BM_YearOfTenMinuteHeights)->Unit(benchmark::kMillisecond);

// The same year by @neaps/tide-predictor (best of ten, timed inside Node
// with process.hrtime) against ours (best of five), as a ratio.
void BM_YearVersusNeaps(benchmark::State& state)
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    const QString dir = QStringLiteral(QUORVEL_SOURCE_DIR "/tests/reference");
    // Without node on the PATH the comparison cannot run, so it is skipped with an error rather
    // than failed.
    if (node.isEmpty()) {
        state.SkipWithError("node is not installed");
        return;
    }
    TidePorts::PortRecord port = Port(1);
    port.F4 = port.F6 = 0.0f;
    const QJsonArray constituents{
        QJsonObject{{"name", "M2"}, {"amplitude", port.M2Hm}, {"phase", port.M2g}},
        QJsonObject{{"name", "S2"}, {"amplitude", port.S2Hm}, {"phase", port.S2g}},
        QJsonObject{{"name", "K1"}, {"amplitude", port.K1Hm}, {"phase", port.K1g}},
        QJsonObject{{"name", "O1"}, {"amplitude", port.O1Hm}, {"phase", port.O1g}},
    };
    // The request asks the script for the best of ten runs over the same 366 days from midnight UT
    // on 1 January 2024.
    const QJsonObject request{{"command", "bench"}, {"constituents", constituents},
                              {"start", "2024-01-01T00:00:00Z"}, {"days", 366}, {"repeats", 10}};
    for (auto _ : state) {
        QProcess p;
        p.setWorkingDirectory(dir);
        p.start(node, {dir + QStringLiteral("/tide_reference.mjs")});
        p.write(QJsonDocument(request).toJson(QJsonDocument::Compact));
        p.closeWriteChannel();
        // A process that runs past 120000 ms or exits non-zero skips the benchmark and leaves it.
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            state.SkipWithError("the reference did not answer");
            return;
        }
        const QJsonObject answer = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
        const double neapsMs = answer[QStringLiteral("bestMs")].toDouble();

        double oursMs = 1e9;
        // Our side is timed five times in this process and the fastest run is kept, matching the
        // best-of run reported by the script.
        for (int r = 0; r < 5; ++r) {
            const auto t0 = std::chrono::steady_clock::now();
            QVector<float> h = TideHtPrediction::PredictHeightSeries(port, 2024, 1, 366);
            benchmark::DoNotOptimize(h.data());
            const auto t1 = std::chrono::steady_clock::now();
            oursMs = std::min(oursMs, std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
        state.counters["neaps_ms"] = neapsMs;
        state.counters["ours_ms"] = oursMs;
        state.counters["ratio"] = neapsMs / oursMs;
        // points is the reference's own count, shown so it can be set against the 52,704 heights
        // produced here.
        state.counters["points"] = answer[QStringLiteral("points")].toDouble();
    }
    state.SetLabel("compute against compute: the year's heights in this process against @neaps/tide-predictor's "
                   "inside Node (process.hrtime), start-up left out on both sides");
}
// A single iteration, since each one starts Node and already repeats the work on both sides.
BENCHMARK(BM_YearVersusNeaps)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
