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
        ProgramState state;
        Instruments::GpsSentenceHandler gps(state, [] { return 0.0; });
        state.NmeaLogOpen = true;
        Instruments::NmeaDispatcher d({.gpsSentence = [&](QByteArrayView s) { gps.HandleGpsSentence(s); }});
        for (qsizetype i = 0; i < log.size(); i += 1024)
            d.ProcessGpsData(QByteArrayView(log).sliced(i, std::min<qsizetype>(1024, log.size() - i)));
        benchmark::DoNotOptimize(state.GpsLat);
    }
    bench.SetItemsProcessed(bench.iterations() * 100000);
}
BENCHMARK(BM_GpsLog)->Unit(benchmark::kMillisecond);

}  // namespace
