// AIS: a 100,000-sentence log through framing, checksum and decoding into the
// target list, with gpsd's gpsdecode reading the same log for comparison,
// and the same decoding of sentences from 20,000 stations against 400;
// CPA for 500 targets (one instrument-loop tick, no allocation); the target
// layer painting 500 targets with tracks and three label lines at
// 1920 x 1080; a flood of 9,000 new stations held to the list's 2,000, and
// the layer painting those 2,000 inside a 16 ms frame.
#include "ais/ais_layer.h"
#include "ais/ais_sentences.h"
#include "ais/ais_random.h"
#include "bench_screen_chart.h"
#include "frame_times.h"
#include "charts/chart_calibration.h"
#include "charts/poly_declares.h"
#include "core/config.h"
#include "core/settings_state.h"
#include "instruments/nmea_stream.h"
#include "support/painting_app.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

void* operator new(std::size_t n)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kSentences = 100000;
constexpr double kFrameMs = 16.0;

// kSentences of every decoded type from `stations` stations; a tenth of the
// sentences belong to two-sentence type 5 messages.
QList<QByteArray> MakeLog(int stations)
{
    AisTest::RandomMessages gen(100000);
    gen.usePool(stations);
    QList<QByteArray> out;
    int i = 0;
    while (out.size() < kSentences) {
        const bool two = out.size() % 20 == 0 || out.size() % 20 == 1;
        const AisTest::BitPacker p = two ? gen.type5() : gen.any(i++);
        for (const QByteArray& s : AisTest::Sentences(p, two, i))
            out << s + "\r\n";
    }
    out.resize(kSentences);
    return out;
}

// 400 stations, so the target list stays realistic.
const QList<QByteArray>& Log()
{
    static const QList<QByteArray> log = MakeLog(400);
    return log;
}

// 20,000 stations: ten times the list's bound, so most position reports
// come from a station the list no longer holds.
const QList<QByteArray>& CrowdedLog()
{
    static const QList<QByteArray> log = MakeLog(20000);
    return log;
}

// One run of gpsdecode on `input`, seconds; 0 without gpsdecode.
double GpsdecodeRun(const QByteArray& input)
{
    if (QStandardPaths::findExecutable(QStringLiteral("gpsdecode")).isEmpty())
        return 0.0;
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("gpsdecode"), {QStringLiteral("-s"), QStringLiteral("-u"), QStringLiteral("-j")});
    p.waitForStarted();
    p.write(input);
    p.closeWriteChannel();
    while (p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(100);
        p.readAllStandardOutput();
    }
    return t.nsecsElapsed() / 1e9;
}

// gpsdecode's decode of the whole log: its process on the log less its
// process on no input (its start-up), seconds; 0 without gpsdecode.
double GpsdecodeSeconds()
{
    static const double seconds = [] {
        QByteArray all;
        for (const QByteArray& s : Log())
            all += s;
        const double whole = GpsdecodeRun(all);
        if (whole == 0.0)
            return 0.0;
        double startUp = GpsdecodeRun({});
        for (int i = 0; i < 4; ++i)
            startUp = std::min(startUp, GpsdecodeRun({}));
        return std::max(whole - startUp, 1e-9);
    }();
    return seconds;
}

AIS::ClockReading FixedClock() { return {1000.0, 12.0f}; }

void BM_DecodeLog(benchmark::State& state)
{
    const QList<QByteArray>& log = Log();
    double total = 0;
    long runs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const ConfigRecord config;
        AIS::AisTargetList list(config, FixedClock,
                                [](const CMQuorvel1::Position&) { return std::optional<AIS::Drift>(); });
        AIS::AisFragments fragments;
        // The AIS port's dispatcher: the checksum, then the decoder.
        Instruments::NmeaDispatcher dispatcher(
            {.aisSentence = [&](QByteArrayView s) { AIS::DecodeSentence(s, fragments, list); }});
        for (const QByteArray& s : log)
            dispatcher.DispatchAisPortSentence(s);
        benchmark::DoNotOptimize(list.size());
        total += t.nsecsElapsed() / 1e9;
        ++runs;
    }
    state.SetItemsProcessed(state.iterations() * kSentences);
    benchmark::DoNotOptimize(total / std::max<long>(runs, 1));
    // No ratio to gpsdecode: its figure (BM_GpsdecodeLog) is a whole process
    // less its start-up, not the same work as this in-process decode.
    state.SetLabel("ours: framing, checksum and decoding into the target list, in this process");
}
BENCHMARK(BM_DecodeLog)->Unit(benchmark::kMillisecond);

// The whole log through the AIS port's dispatcher (the checksum, then the
// decoder) into a fresh target list whose clock runs on 20 ms a sentence
// (50 sentences a second, so stations fall silent and are purged as in a
// long feed); seconds.
double DecodeWithRunningClock(const QList<QByteArray>& log)
{
    QElapsedTimer t;
    t.start();
    double clockS = 1000.0;
    const ConfigRecord config;
    AIS::AisTargetList list(config, [&clockS] { return AIS::ClockReading{clockS, 12.0f}; },
                            [](const CMQuorvel1::Position&) { return std::optional<AIS::Drift>(); });
    AIS::AisFragments fragments;
    Instruments::NmeaDispatcher dispatcher(
        {.aisSentence = [&](QByteArrayView s) { AIS::DecodeSentence(s, fragments, list); }});
    for (const QByteArray& s : log) {
        clockS += 0.02;
        dispatcher.DispatchAisPortSentence(s);
    }
    benchmark::DoNotOptimize(list.size());
    return t.nsecsElapsed() / 1e9;
}

// 100,000 sentences from 20,000 stations against the same number from 400,
// the same work in this process on both sides, run in alternated pairs: the
// cost of a sentence should follow the sentence, not the stations heard.
// The time reported is the 20,000 stations' run.
void BM_DecodeLog20000StationsAgainst400(benchmark::State& state)
{
    const QList<QByteArray>& few = Log();
    const QList<QByteArray>& many = CrowdedLog();
    std::vector<double> fewS;
    std::vector<double> manyS;
    for (auto _ : state) {
        const bool fewFirst = fewS.size() % 2 == 0;
        if (fewFirst)
            fewS.push_back(DecodeWithRunningClock(few));
        manyS.push_back(DecodeWithRunningClock(many));
        if (!fewFirst)
            fewS.push_back(DecodeWithRunningClock(few));
        state.SetIterationTime(manyS.back());
    }
    state.SetItemsProcessed(state.iterations() * kSentences);
    if (manyS.empty())
        return;
    std::sort(fewS.begin(), fewS.end());
    std::sort(manyS.begin(), manyS.end());
    const double fewMedian = fewS[fewS.size() / 2];
    const double manyMedian = manyS[manyS.size() / 2];
    state.counters["ms_400_min"] = fewS.front() * 1e3;
    state.counters["ms_400_median"] = fewMedian * 1e3;
    state.counters["ms_400_max"] = fewS.back() * 1e3;
    state.counters["ms_20000_min"] = manyS.front() * 1e3;
    state.counters["ms_20000_median"] = manyMedian * 1e3;
    state.counters["ms_20000_max"] = manyS.back() * 1e3;
    state.counters["ratio_20000_to_400"] = manyMedian / fewMedian;
    state.SetLabel("both: framing, checksum and decoding into the target list, in this process, clock 20 ms a sentence");
}
BENCHMARK(BM_DecodeLog20000StationsAgainst400)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

void BM_GpsdecodeLog(benchmark::State& state)
{
    if (GpsdecodeSeconds() == 0.0) {
        state.SkipWithError("gpsdecode not installed");
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(GpsdecodeSeconds());
    state.SetItemsProcessed(state.iterations() * kSentences);
}
BENCHMARK(BM_GpsdecodeLog)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

AIS::AisTargetList& FiveHundred()
{
    static const ConfigRecord config;
    static AIS::AisTargetList list(config, FixedClock,
                                   [](const CMQuorvel1::Position&) { return std::optional<AIS::Drift>(); });
    if (list.size() == 0) {
        AisTest::RandomMessages gen(500);
        for (int i = 0; i < 500; ++i)
            list.UpdateTargetPosition(
                i % 3 == 0 ? 18 : 1, 200000000u + static_cast<uint32_t>(i),
                {50.05f + gen.between(0, 9000) / 10000.0f, -1.95f + gen.between(0, 9000) / 10000.0f},
                static_cast<float>(gen.between(0, 359)), static_cast<float>(gen.between(0, 250)) / 10.0f, 0);
    }
    return list;
}

void BM_Cpa500(benchmark::State& state)
{
    AIS::AisTargetList& list = FiveHundred();
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load();
        list.UpdateCpa(true, {50.5f, -1.5f}, 6.0f, 45.0f);
        allocations += g_allocations.load() - before;
        benchmark::DoNotOptimize(list.targets().data());
    }
    state.counters["allocations_per_tick"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    if (allocations != 0)
        state.SkipWithError("the CPA step allocated");
}
BENCHMARK(BM_Cpa500)->Unit(benchmark::kMicrosecond);

// The repaint benchmarks draw with the GPS on.
constexpr bool kGpsOn = true;

// The settings the repaint benchmarks draw with.
SettingsState& LayerSettings()
{
    static SettingsState settings;
    return settings;
}

// The layer's settings of the repaint benchmarks: boat icons, class colours,
// three label lines, a 1920 x 1080 screen chart with the GPS on.
void SetUpLayerScreen()
{
    TestSupport::EnsurePaintingApp();
    SettingsState& settings = LayerSettings();
    settings.Config.AisAsBoatIcon = true;
    settings.Config.AisLineWidth = 2;
    settings.Config.AisClassAColour = 0xFF0000;
    settings.Config.AisClassBColour = 0x00FF00;
    settings.Config.CpaAlarmRange = 0.5f;
    settings.Config.TextColour = 0;
    settings.Config.AisLabelData = {6, 1, 4, 0, 0, 0, 0, 0, 0};
    settings.ScreenHeight = 1080;
}

// The 1920 x 1080 screen chart of the layer's repaints.
ChartOverlays::ViewGeometry LayerScreenView()
{
    return BenchSupport::ScreenView(BenchSupport::ScreenChart(-1.0f, 1079.0f, 1919.0f));
}

// Every target with details, history, predicted track and heading vector,
// a name and a call sign.
void DressTargets(AIS::AisTargetList& list, uint32_t nameModulo)
{
    list.UpdateCpa(true, {50.5f, -1.5f}, 6.0f, 45.0f);
    for (AIS::AISTarget& t : list.targets()) {
        t.ShowDetails = t.ShowHistory = t.ShowPredicted = t.ShowHeadingVector = true;
        t.Name = QStringLiteral("VESSEL %1").arg(t.Mmsi % nameModulo);
        t.CallSign = QStringLiteral("MABC");
        for (int j = 1; j <= AIS::kTrackPoints; ++j) {
            t.History[static_cast<size_t>(j)].Pos = {static_cast<float>(t.Pos.lat) - 0.002f * j,
                                                     static_cast<float>(t.Pos.lon) - 0.002f * j};
        }
    }
}

// The repaints that follow the first (its hulls and label lines are kept;
// BM_Layer500FirstFrame times the first): median and 99th percentile
// against the 16 ms frame, and the allocations of a frame.
void TimeLayerFrames(benchmark::State& state, const AIS::AisTargetList& list, const char* what)
{
    const ChartOverlays::ViewGeometry view = LayerScreenView();
    QImage img(1920, 1080, QImage::Format_RGB32);
    AisLayer::KeptImages kept;
    auto draw = [&] {
        QPainter p(&img);
        // The label font the overlays select before their layers.
        PolyDeclares::SelectNewFont(p, QStringLiteral("Arial"), 12);
        ChartOverlays::LabelSpace labels(QRect(0, 0, 1920, 1080));
        ChartOverlays::PaintContext ctx{p, view, 1, labels};
        AisLayer::DrawAISTargets(ctx, kept, LayerSettings().Config, LayerSettings().ScreenHeight, kGpsOn, list, 12.0f);
    };
    draw();
    BenchSupport::FrameTimes times;
    times.reserve(100000);
    long allocations = 0;
    long frames = 0;
    for (auto _ : state) {
        img.fill(Qt::white);
        const BenchSupport::FrameClock clock;
        const long before = g_allocations.load();
        draw();
        allocations += g_allocations.load() - before;
        times.add(clock);
        ++frames;
    }
    // Of the whole frame: the painter, the label room and the labels
    // placed, none per target.
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(std::max(1L, frames));
    state.counters["targets"] = list.size();
    state.counters["frame_budget_ms"] = kFrameMs;
    times.report(state, kFrameMs, what);
}

void BM_Layer500(benchmark::State& state)
{
    SetUpLayerScreen();
    AIS::AisTargetList& list = FiveHundred();
    DressTargets(list, 1000);
    TimeLayerFrames(state, list, "AIS layer");
}
BENCHMARK(BM_Layer500)->Unit(benchmark::kMillisecond);

// The first repaint after the targets appear (or after every label line
// changed): the hulls and label lines are drawn once and kept.
void BM_Layer500FirstFrame(benchmark::State& state)
{
    TestSupport::EnsurePaintingApp();
    AIS::AisTargetList& list = FiveHundred();
    const ChartOverlays::ViewGeometry view = LayerScreenView();
    QImage img(1920, 1080, QImage::Format_RGB32);
    AisLayer::KeptImages kept;
    for (auto _ : state) {
        state.PauseTiming();
        kept.Forget();
        img.fill(Qt::white);
        state.ResumeTiming();
        QPainter p(&img);
        PolyDeclares::SelectNewFont(p, QStringLiteral("Arial"), 12);
        ChartOverlays::LabelSpace labels(QRect(0, 0, 1920, 1080));
        ChartOverlays::PaintContext ctx{p, view, 1, labels};
        AisLayer::DrawAISTargets(ctx, kept, LayerSettings().Config, LayerSettings().ScreenHeight, kGpsOn, list, 12.0f);
    }
}
// After BM_Layer500, with its settings and targets.
BENCHMARK(BM_Layer500FirstFrame)->Unit(benchmark::kMillisecond);

// The bound of the target list: a flood of 9,000 new MMSIs (50 a second
// for 3 minutes) through the decoder, then the layer painting the 2,000
// targets the list keeps, with tracks and three label lines, at 1920 x 1080
// inside a 16 ms frame (a repaint after the first, as BM_Layer500).
AIS::AisTargetList& Flooded()
{
    static double clockS = 1000.0;
    static const ConfigRecord config;
    static AIS::AisTargetList list(config, [] { return AIS::ClockReading{clockS, 12.0f}; },
                                   [](const CMQuorvel1::Position&) { return std::optional<AIS::Drift>(); });
    if (list.size() == 0) {
        AisTest::RandomMessages gen(2000);
        AIS::AisFragments fragments;
        for (int i = 0; i < 9000; ++i) {
            clockS += 0.02;
            AisTest::BitPacker p;
            p.put(i % 3 == 0 ? 18 : 1, 6).put(0, 2).put(200000000u + static_cast<uint32_t>(i), 30);
            if (i % 3 == 0)
                p.put(0, 8).put(static_cast<uint64_t>(gen.between(0, 250)), 10).put(0, 1);
            else
                p.put(0, 4).put(0, 8).put(static_cast<uint64_t>(gen.between(0, 250)), 10).put(0, 1);
            p.putSigned(static_cast<int64_t>((-1.95 + gen.between(0, 9000) / 10000.0) * 600000), 28);
            p.putSigned(static_cast<int64_t>((50.05 + gen.between(0, 9000) / 10000.0) * 600000), 27);
            p.put(static_cast<uint64_t>(gen.between(0, 3599)), 12).put(511, 9).put(0, 6);
            p.put(0, i % 3 == 0 ? 29 : 25);
            AIS::DecodeSentence(AisTest::Sentences(p, false)[0], fragments, list);
        }
    }
    return list;
}

void BM_FloodOf9000Stations(benchmark::State& state)
{
    long long held = 0;
    for (auto _ : state) {
        double clockS = 1000.0;
        const ConfigRecord config;
        AIS::AisTargetList list(config, [&clockS] { return AIS::ClockReading{clockS, 12.0f}; },
                                [](const CMQuorvel1::Position&) { return std::optional<AIS::Drift>(); });
        for (int i = 0; i < 9000; ++i) {
            clockS += 0.02;
            list.UpdateTargetPosition(1, 200000000u + static_cast<uint32_t>(i), {50.5f, -1.5f}, 90.0f, 5.0f, 0);
        }
        held = list.size();
    }
    state.SetItemsProcessed(state.iterations() * 9000);
    state.counters["targets_held"] = static_cast<double>(held);
}
BENCHMARK(BM_FloodOf9000Stations)->Unit(benchmark::kMillisecond);

void BM_Layer2000(benchmark::State& state)
{
    SetUpLayerScreen();
    AIS::AisTargetList& list = Flooded();
    if (list.size() != AIS::AisTargetList::kMaxTargets) {
        state.SkipWithError("the flood did not fill the list to its bound");
        return;
    }
    DressTargets(list, 10000);
    TimeLayerFrames(state, list, "AIS layer, 2,000 targets");
}
BENCHMARK(BM_Layer2000)->Unit(benchmark::kMillisecond);

}  // namespace
