// One GRIB import in a process of its own, for bench_grib to time whole
// process against whole process with eccodes' grib_get:
//   grib_import_process FILE.grb [WIND.dat]
// reads FILE.grb (values left packed) and builds the wind data file a slot
// at a time; when WIND.dat is given each slot is written as it is built
// into the temporary file that then replaces WIND.dat, otherwise the slots
// are counted and dropped. It prints the time of each step in milliseconds
// ("read 12.3", "build 45.6", and with a file "write 7.8": the time spent
// in the writes and the final flush and rename, inside "build" but for the
// flush) and its peak resident memory ("peak_rss_kb 123456"), and ends
// with 0 when the file was built (and written).
#include "platform/whole_file.h"
#include "weather/grib_reader.h"
#include "weather/wind_file.h"

#include <sys/resource.h>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {
using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: grib_import_process FILE.grb [WIND.dat]\n");
        return 2;
    }
    const auto t0 = Clock::now();
    const DecodeGrib::GribFileBytes file(QString::fromLocal8Bit(argv[1]));
    const DecodeGrib::GribReadResult read =
        DecodeGrib::ReadGribBytes(file.bytes(), {}, DecodeGrib::GribValues::LeftPacked);
    const auto t1 = Clock::now();
    if (!file.error().isEmpty() || !read.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(file.error() + read.error));
        return 1;
    }
    std::unique_ptr<Platform::WholeFileWriter> writer;
    if (argc > 2)
        writer = std::make_unique<Platform::WholeFileWriter>(QString::fromLocal8Bit(argv[2]));
    Clock::duration writing{};
    qint64 bytes = 0;
    const Weather::WindBuild build = Weather::BuildWindFile(read.records, file, [&](QByteArrayView part) {
        bytes += part.size();
        if (!writer)
            return true;
        const auto w0 = Clock::now();
        const bool ok = writer->write(part.data(), part.size());
        writing += Clock::now() - w0;
        return ok;
    });
    const auto t2 = Clock::now();
    if (!build.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(writer && writer->failure() ? *writer->failure() : build.error));
        return 1;
    }
    std::printf("read %.1f\nbuild %.1f\nbytes %lld\n", Ms(t1 - t0), Ms(t2 - t1), static_cast<long long>(bytes));
    if (writer) {
        if (const auto why = writer->commit()) {
            std::fprintf(stderr, "%s\n", qPrintable(*why));
            return 1;
        }
        std::printf("write %.1f\n", Ms(writing + (Clock::now() - t2)));
    }
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    std::printf("peak_rss_kb %ld\n", u.ru_maxrss);
    return 0;
}
