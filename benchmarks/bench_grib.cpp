// GRIB import and wind: importing a 50 MB GRIB edition 1 file against
// eccodes decoding the same file in the same run, whole process against
// whole process; the program's start with and without the 252 MB wind data
// file of that import; an import at the bound of the wind data file; the
// wind lookup for a route; a repaint of labelled barbs.
#include "core/area_clock.h"
#include "core/config.h"
#include "core/settings_state.h"
#include "support/painting_app.h"
#include "weather/wind_data.h"
#include "weather/wind_file.h"
#include "weather/wind_layer.h"
#include "weather/wind_lookup.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace {

// 0.25° over 90 x 60 degrees (361 x 241 points), U and V every 3 hours over
// 145 steps, 16 bits per value: 290 messages, about 50 MB.
QString MakeLargeGrib(const QTemporaryDir& dir, QString* why)
{
    const QString samples = [] {
        QProcess p;
        p.start(QStringLiteral("codes_info"), {QStringLiteral("-s")});
        p.waitForFinished();
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }();
    QString rules;
    for (int param : {33, 34}) {
        QStringList values;
        values.reserve(361 * 241);
        for (int j = 0; j < 241; ++j)
            for (int i = 0; i < 361; ++i)
                values << QString::number(12.0 * std::sin(0.05 * i + param) * std::cos(0.07 * j), 'f', 2);
        rules += QStringLiteral(
                     "set centre=7; set table2Version=2; set indicatorOfParameter=%1; set indicatorOfTypeOfLevel=105; "
                     "set level=10; set dataDate=20260601; set dataTime=0; set unitOfTimeRange=10; set P1=0; "
                     "set Ni=361; set Nj=241; set latitudeOfFirstGridPointInDegrees=70; "
                     "set longitudeOfFirstGridPointInDegrees=300; set latitudeOfLastGridPointInDegrees=10; "
                     "set longitudeOfLastGridPointInDegrees=30; set iDirectionIncrementInDegrees=0.25; "
                     "set jDirectionIncrementInDegrees=0.25; set bitsPerValue=16; set values={%2};\n")
                     .arg(param)
                     .arg(values.join(QLatin1Char(',')));
        for (int step = 0; step < 145; ++step)
            rules += QStringLiteral("set P1=%1; write \"large.grb\";\n").arg(step);
    }
    QFile f(dir.filePath(QStringLiteral("rules.txt")));
    f.open(QIODevice::WriteOnly);
    f.write(rules.toUtf8());
    f.close();
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral("grib_filter"),
            {f.fileName(), QDir(samples).filePath(QStringLiteral("regular_ll_sfc_grib1.tmpl"))});
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        *why = QString::fromLocal8Bit(p.readAllStandardError());
        return {};
    }
    return dir.filePath(QStringLiteral("large.grb"));
}

double Ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double ChildrenCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// One program run to its end: wall and CPU (user + system) milliseconds,
// its standard output, and whether it ended with 0.
struct Run {
    double wallMs = 0, cpuMs = 0;
    QByteArray out;
    bool ok = false;
};
Run RunProcess(const QString& program, const QStringList& args)
{
    Run r;
    QProcess p;
    const double cpu0 = ChildrenCpuMs();
    const auto t0 = std::chrono::steady_clock::now();
    p.start(program, args);
    r.ok = p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    r.wallMs = Ms(t0, std::chrono::steady_clock::now());
    r.cpuMs = ChildrenCpuMs() - cpu0;
    r.out = p.readAllStandardOutput();
    if (!r.ok)
        r.out += p.readAllStandardError();
    return r;
}

// "name value" lines of grib_import_process.
double Figure(const QByteArray& out, const char* name)
{
    for (const QByteArray& line : out.split('\n'))
        if (line.startsWith(QByteArray(name) + ' '))
            return line.mid(qsizetype(qstrlen(name)) + 1).toDouble();
    return 0;
}

// The large GRIB made in `dir`; empty, and the benchmark skipped with the
// reason, when eccodes' tools are missing or fail.
QString LargeGribOrSkip(benchmark::State& state, const QTemporaryDir& dir)
{
    if (QStandardPaths::findExecutable(QStringLiteral("grib_get")).isEmpty()) {
        state.SkipWithError("libeccodes-tools (grib_filter, grib_get) is not installed");
        return {};
    }
    QString why;
    const QString grib = MakeLargeGrib(dir, &why);
    if (grib.isEmpty())
        state.SkipWithError(why.toStdString().c_str());
    return grib;
}

// Minimum, median and maximum of a few figures.
struct Spread {
    double min = 0, median = 0, max = 0;
};
Spread SpreadOf(std::vector<double> v)
{
    if (v.empty())
        return {};
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}
void Count(benchmark::State& state, const std::string& name, const std::vector<double>& v)
{
    const Spread s = SpreadOf(v);
    state.counters[name + "_min"] = s.min;
    state.counters[name + "_median"] = s.median;
    state.counters[name + "_max"] = s.max;
}

constexpr int kPairs = 5;

// Like with like, whole process against whole process, in pairs whose
// order alternates:
//   ours: grib_import_process maps the file, reads every message (values
//     left packed), unpacks every U and V and builds the 252 MB wind data
//     file a slot at a time (dropped as built); the "import" run also
//     writes each slot and puts the file in place;
//   eccodes: grib_get -p average decodes every value of every message (to
//     average them) and prints one line a message.
// ratio and cpu_ratio are ours (read and build) over eccodes in each pair,
// by wall time and by CPU time (user + system) of the two processes.
void BM_ImportVersusEccodesDecode(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString grib = LargeGribOrSkip(state, dir);
    if (grib.isEmpty())
        return;
    const QString wind = dir.filePath(QStringLiteral("~wind.dat"));
    const QString ours = QStringLiteral(GRIB_IMPORT_PROCESS);
    for (auto _ : state) {
        std::vector<double> eccWall, eccCpu, buildWall, buildCpu, importWall, importCpu, ratio, cpuRatio, importRatio,
            importCpuRatio, peakBuild, peakImport;
        for (int k = 0; k < kPairs; ++k) {
            Run eccodes, build, import;
            const auto runEccodes = [&] {
                eccodes = RunProcess(QStringLiteral("grib_get"), {QStringLiteral("-p"), QStringLiteral("average"), grib});
            };
            if (k % 2 == 0)
                runEccodes();
            build = RunProcess(ours, {grib});
            import = RunProcess(ours, {grib, wind});
            if (k % 2 == 1)
                runEccodes();
            if (!eccodes.ok || !build.ok || !import.ok) {
                state.SkipWithError((eccodes.out + build.out + import.out).toStdString().c_str());
                return;
            }
            eccWall.push_back(eccodes.wallMs);
            eccCpu.push_back(eccodes.cpuMs);
            buildWall.push_back(build.wallMs);
            buildCpu.push_back(build.cpuMs);
            importWall.push_back(import.wallMs);
            importCpu.push_back(import.cpuMs);
            ratio.push_back(build.wallMs / eccodes.wallMs);
            cpuRatio.push_back(build.cpuMs / eccodes.cpuMs);
            importRatio.push_back(import.wallMs / eccodes.wallMs);
            importCpuRatio.push_back(import.cpuMs / eccodes.cpuMs);
            peakBuild.push_back(Figure(build.out, "peak_rss_kb") / 1e3);
            peakImport.push_back(Figure(import.out, "peak_rss_kb") / 1e3);
            QFile::remove(wind);
        }
        state.counters["file_mb"] = double(QFile(grib).size()) / 1e6;
        Count(state, "grib_get_average_ms", eccWall);
        Count(state, "grib_get_average_cpu_ms", eccCpu);
        Count(state, "ours_read_build_ms", buildWall);
        Count(state, "ours_read_build_cpu_ms", buildCpu);
        Count(state, "ours_import_ms", importWall);
        Count(state, "ours_import_cpu_ms", importCpu);
        Count(state, "ratio", ratio);
        Count(state, "cpu_ratio", cpuRatio);
        Count(state, "import_ratio", importRatio);
        Count(state, "import_cpu_ratio", importCpuRatio);
        Count(state, "peak_rss_mb_build", peakBuild);
        Count(state, "peak_rss_mb_import", peakImport);
    }
    state.SetLabel("ours: read + build (import: + write), one process; eccodes: grib_get -p average, one process");
}
BENCHMARK(BM_ImportVersusEccodesDecode)->Iterations(1)->Unit(benchmark::kMillisecond);

// Accept to the painted chart window, the program's start in a process of
// its own (startup_probe), without a forecast and with the 252 MB wind
// data file of the large GRIB's import, in pairs whose order alternates;
// each start in a fresh user folder tree (the configuration made anew),
// the forecast copied in. ratio is with over without in each pair; the
// goal is within 1.5 x + 0.3 s, and peak memory within 100 MB.
void BM_StartUpWithAndWithoutTheForecast(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString grib = LargeGribOrSkip(state, dir);
    if (grib.isEmpty())
        return;
    const QString forecast = dir.filePath(QStringLiteral("forecast.dat"));
    const Run made = RunProcess(QStringLiteral(GRIB_IMPORT_PROCESS), {grib, forecast});
    if (!made.ok) {
        state.SkipWithError(made.out.toStdString().c_str());
        return;
    }
    const auto start = [&](bool withForecast, int k) {
        const QString root = dir.filePath(QStringLiteral("home%1%2").arg(k).arg(withForecast ? "f" : "n"));
        const QString files = root + QStringLiteral("/AppData/QuorvelFiles");
        QDir().mkpath(files);
        if (withForecast)
            QFile::copy(forecast, files + QStringLiteral("/~wind.dat"));
        Run r = RunProcess(QStringLiteral(STARTUP_PROBE), {root});
        QDir(root).removeRecursively();
        return r;
    };
    for (auto _ : state) {
        std::vector<double> without, with, ratio, peakWithout, peakWith, rssWithout, rssWith;
        for (int k = 0; k < kPairs; ++k) {
            Run a, b;
            if (k % 2 == 0) {
                a = start(false, k);
                b = start(true, k);
            } else {
                b = start(true, k);
                a = start(false, k);
            }
            if (!a.ok || !b.ok) {
                state.SkipWithError((a.out + b.out).toStdString().c_str());
                return;
            }
            without.push_back(Figure(a.out, "chart_window_ms"));
            with.push_back(Figure(b.out, "chart_window_ms"));
            ratio.push_back(with.back() / without.back());
            peakWithout.push_back(Figure(a.out, "peak_rss_kb") / 1e3);
            peakWith.push_back(Figure(b.out, "peak_rss_kb") / 1e3);
            rssWithout.push_back(Figure(a.out, "rss_kb") / 1e3);
            rssWith.push_back(Figure(b.out, "rss_kb") / 1e3);
        }
        state.counters["wind_file_mb"] = double(QFile(forecast).size()) / 1e6;
        Count(state, "without_ms", without);
        Count(state, "with_ms", with);
        Count(state, "ratio", ratio);
        Count(state, "peak_rss_mb_without", peakWithout);
        Count(state, "peak_rss_mb_with", peakWith);
        Count(state, "rss_mb_without", rssWithout);
        Count(state, "rss_mb_with", rssWith);
    }
    state.SetLabel("Accept to the painted chart window, one process each, without and with the forecast");
}
BENCHMARK(BM_StartUpWithAndWithoutTheForecast)->Iterations(1)->Unit(benchmark::kMillisecond);

// U and V of one time as constant fields (0 bits per value: a data section
// of 12 octets) on a grid of ni x nj points 0.001 degrees apart.
QByteArray ConstantWindGrib(int ni, int nj)
{
    QByteArray file;
    for (int param : {33, 34}) {
        QByteArray pds(28, '\0'), gds(32, '\0'), bds(12, '\0');
        pds[2] = 28;
        pds[7] = char(0x80);  // a grid description follows
        pds[8] = char(param);
        pds[9] = 105;
        pds[11] = 10;
        pds[12] = 26;  // 2026-06-01 00:00, analysis
        pds[13] = 6;
        pds[14] = 1;
        pds[17] = 1;
        pds[24] = 21;
        gds[2] = 32;
        gds[4] = char(255);
        gds[6] = char(ni >> 8);
        gds[7] = char(ni);
        gds[8] = char(nj >> 8);
        gds[9] = char(nj);
        gds[10] = char(50000 >> 16);  // 50N 0E
        gds[11] = char(50000 >> 8);
        gds[12] = char(50000 & 0xFF);
        gds[16] = char(0x80);  // increments given
        gds[24] = 1;           // 0.001 degrees
        gds[26] = 1;
        bds[2] = 12;
        bds[6] = 0x41;  // R = 2.0 m/s
        bds[7] = 0x20;
        QByteArray m = QByteArray("GRIB") + QByteArray(4, '\0') + pds + gds + bds + QByteArray("7777");
        m[6] = char(m.size());
        m[7] = 1;
        file += m;
    }
    return file;
}

// The largest import allowed: 20 million cells (a 400 MB wind data file)
// claimed by a 168-byte file. peak_over_file is the process's peak resident
// memory over the size of the file it builds.
void BM_ImportAtTheCellBound(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString grib = dir.filePath(QStringLiteral("bound.grb"));
    QFile f(grib);
    f.open(QIODevice::WriteOnly);
    f.write(ConstantWindGrib(5000, 4000));
    f.close();
    for (auto _ : state) {
        const Run build = RunProcess(QStringLiteral(GRIB_IMPORT_PROCESS), {grib});
        if (!build.ok) {
            state.SkipWithError(build.out.toStdString().c_str());
            return;
        }
        const double fileMb = (1 + 20e6) * 20 / 1e6;
        state.counters["wind_file_mb"] = fileMb;
        state.counters["build_ms"] = Figure(build.out, "build");
        state.counters["peak_rss_mb"] = Figure(build.out, "peak_rss_kb") / 1e3;
        state.counters["peak_over_file"] = Figure(build.out, "peak_rss_kb") / 1e3 / fileMb;
    }
}
BENCHMARK(BM_ImportAtTheCellBound)->Iterations(1)->Unit(benchmark::kMillisecond);

// 41 slots of 41 x 41 points (0 to 120 h, 0.25°) and a route of 100 points
// across the grid, one slot per point as a passage moves on.
Weather::WindData LookupData()
{
    std::vector<Weather::WindRecord> records;
    const float day = float(Weather::DaysSince2000(1, 6, 2026, 0));
    for (int s = 0; s < 41; ++s) {
        const float time = day + s * 0.125f;
        for (int a = 0; a < 41; ++a)
            for (int b = 0; b < 41; ++b)
                records.push_back({time, 52.0f - 0.25f * b, 350.0f + 0.25f * a, 10.0f + (a + b) % 7, float((a * 7 + b) % 360)});
    }
    return Weather::WindData::FromRecords(records);
}

void BM_GetWindAt100RoutePoints(benchmark::State& state)
{
    const Weather::WindData d = LookupData();
    constexpr double kUtClock = 0.0;  // an area on UT
    for (auto _ : state) {
        int found = 0;
        for (int k = 0; k < 100; ++k) {
            const float hours = k * 1.2f;
            const auto w = SmartMet::GetWindAt(
                d, {51.5f - 0.08f * k, -9.5f + 0.09f * k},
                Moment::FromDayOfYear(2026, 152 + int(hours / 24), std::fmod(hours, 24.0f)), kUtClock);
            found += w.found();
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_GetWindAt100RoutePoints)->Unit(benchmark::kMillisecond);

void BM_RepaintBarbs41x41(benchmark::State& state)
{
    const bool labelled = state.range(0) != 0;
    TestSupport::EnsurePaintingApp();
    SettingsState settings;
    ConfigRecord& config = settings.Config;
    config.BarbLength = 30;
    config.BarbSpacing = 5;
    config.BarbLineWidth = 2;
    config.WindColour = 0;
    config.BarbDisplayText = labelled;
    config.WindFontSize = 10;
    config.WindFontColour = 255;
    QImage img(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        img.fill(Qt::white);
        QPainter dc(&img);
        const WindLayer::BarbStyle style = WindLayer::BarbStyleFromConfig(config);
        for (int a = 0; a < 41; ++a)
            for (int b = 0; b < 41; ++b)
                WindLayer::DrawBarb(dc, style, QPointF(20 + a * 46.5, 20 + b * 25.5), 5.0f + float((a * 3 + b) % 60),
                                    float((a * 11 + b * 7) % 360));
    }
}
BENCHMARK(BM_RepaintBarbs41x41)->ArgName("labelled")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
