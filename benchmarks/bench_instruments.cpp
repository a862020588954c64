// A GPS log of 100,000 sentences (RMC, GGA, GSA and GLL in turn, as a
// receiver sends them) through the framing, the checksums and the GPS
// sentence handling, fed in reads of 1024 characters as the instrument loop
// reads a port. Target: above 200,000 sentences a second.
#include "core/nmea.h"
#include "instruments/gps_sentences.h"
#include "instruments/nmea_stream.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <cstdio>

namespace {

QByteArray Sentence(const QByteArray& body)
{
    return "$" + body + "*" + CMQuorvel1::NMEAChecksum(QString::fromLatin1(body)).toLatin1() + "\r\n";
}

QByteArray Log(int sentences)
{
    QByteArray log;
    for (int i = 0; log.count('\n') < sentences; ++i) {
        char time[16];
        std::snprintf(time, sizeof time, "%02d%02d%02d.00", (i / 3600) % 24, (i / 60) % 60, i % 60);
        const QByteArray lat = QByteArray::number(5045.0 + (i % 600) * 0.001, 'f', 4);
        log += Sentence(QByteArray("GPRMC,") + time + ",A," + lat + ",N,00118.1200,W,5.2,135.0,130526,,,A");
        log += Sentence(QByteArray("GPGGA,") + time + "," + lat + ",N,00118.1200,W,1,08,0.9,5.0,M,47.0,M,,");
        log += Sentence("GPGSA,A,3,04,05,09,12,,,,,,,,,2.5,1.3,2.1");
        log += Sentence("GPGLL," + lat + ",N,00118.1200,W," + time + ",A");
    }
    return log;
}

void BM_GpsLog(benchmark::State& bench)
{
    static const QByteArray log = Log(100000);
    for (auto _ : bench) {
        InstrumentReadings state;
        SelectedTimeState time;
        Instruments::GpsSentenceHandler gps(state, time, [] { return 0.0; });
        state.NmeaLogOpen = true;
        Instruments::NmeaDispatcher d({.gpsSentence = [&](QByteArrayView s) { gps.HandleGpsSentence(s); }});
        // Each call gets a 1024-byte slice, and the last one gets whatever is left. Sentences run
        // about 70 bytes, so many are cut across two calls, as a port read cuts them, and the
        // dispatcher must hold the partial part until the next chunk.
        for (qsizetype i = 0; i < log.size(); i += 1024)
            d.ProcessGpsData(QByteArrayView(log).sliced(i, std::min<qsizetype>(1024, log.size() - i)));
        // Reading the fix after the feed keeps the compiler from dropping the parsing work.
        benchmark::DoNotOptimize(state.GpsFix);
    }
    // One item is one sentence, 100,000 for each pass as built by Log(100000), so the reported
    // rate compares directly with the 200,000-a-second target.
    bench.SetItemsProcessed(bench.iterations() * 100000);
}
BENCHMARK(BM_GpsLog)->Unit(benchmark::kMillisecond);

}  // namespace

// The GPS track layer drawing a long passage: 55,000 fixes (a fix every
// 2 s for 30 hours) and 50 comments on a full-screen view. Target: within
// a 16 ms frame.
#include "bench_screen_chart.h"
#include "instruments/track_layer.h"
#include "core/config.h"
#include "support/painting_app.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kFrameMs = 16.0;

void BM_GpsTrackLayer(benchmark::State& bench)
{
    TestSupport::EnsurePaintingApp();
    ConfigRecord config;
    config.ShowTrackPlot = 1.0f;
    config.TrackColour = 0x0000FF;
    const ChartOverlays::ViewGeometry view =
        BenchSupport::ScreenView(BenchSupport::ScreenChart(-0.5f, 1080.0f, 1920.0f));
    // The parameter t runs from 0 to just under 1. The first coordinate climbs from 50.1 to about
    // 50.9 and the second from -1.9 to about -0.6, each with a wobble of 0.05, so the track curves
    // across the view rather than lying in a line.
    std::vector<Instruments::TrackPoint> points(55000);
    for (size_t i = 0; i < points.size(); ++i) {
        const double t = static_cast<double>(i) / points.size();
        points[i].Pos = {static_cast<float>(50.1 + 0.8 * t + 0.05 * std::sin(t * 60)),
                         static_cast<float>(-1.9 + 1.3 * t + 0.05 * std::cos(t * 45))};
    }
    std::vector<Instruments::TrackComment> comments(50);
    for (size_t i = 0; i < comments.size(); ++i) {
        // The comments sit on every 1000th fix, indices 0 to 49,000, all inside the 55,000 points.
        comments[i].Pos = points[i * 1000].Pos;
        comments[i].Lines = {"Comment", "line two", "", "", ""};
    }
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> ms;
    for (auto _ : bench) {
        // The fill comes before the timer starts, so clearing the frame is not counted.
        image.fill(Qt::white);
        QElapsedTimer t;
        t.start();
        {
            // The painter lives in its own block, so painting ends when it is destroyed, before
            // the time is read.
            QPainter p(&image);
            ChartOverlays::LabelSpace labels(QRect(0, 0, 1920, 1080));
            ChartOverlays::PaintContext ctx{p, view, 1, labels};
            Instruments::DrawGpsTrack(ctx, config, points, comments);
        }
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    // The median is the middle element after sorting; with an even count it is the upper of the
    // two middle runs, for example index 2 of 4.
    const double median = ms[ms.size() / 2];
    bench.counters["median_ms"] = median;
    bench.counters["over_budget"] = median > kFrameMs ? 1 : 0;
    if (median > kFrameMs)
        std::fprintf(stderr, "GPS track layer: median %.2f ms\n", median);
}
BENCHMARK(BM_GpsTrackLayer)->Unit(benchmark::kMillisecond);

}  // namespace
