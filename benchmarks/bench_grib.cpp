// GRIB import and wind: importing a 50 MB GRIB edition 1 file (read, build
// and write the wind data file) against eccodes' grib_get_data reading the
// same file in the same run; the wind lookup for a route; a repaint of
// labelled barbs.
#include "core/area_clock.h"
#include "core/config.h"
#include "support/painting_app.h"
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
#include <chrono>
#include <cmath>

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

void BM_ImportVersusGribGetData(benchmark::State& state)
{
    if (QStandardPaths::findExecutable(QStringLiteral("grib_filter")).isEmpty()) {
        state.SkipWithError("libeccodes-tools is not installed");
        return;
    }
    QTemporaryDir dir;
    QString why;
    const QString grib = MakeLargeGrib(dir, &why);
    if (grib.isEmpty()) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    const QString wind = dir.filePath(QStringLiteral("~wind.dat"));
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const Weather::GribImport import = Weather::ImportGribFile(grib, wind);
        const auto t1 = std::chrono::steady_clock::now();
        if (!import.written) {
            state.SkipWithError(import.message.toStdString().c_str());
            return;
        }
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        const auto t2 = std::chrono::steady_clock::now();
        p.start(QStringLiteral("grib_get_data"), {grib});
        p.waitForFinished(600000);
        const auto t3 = std::chrono::steady_clock::now();
        state.counters["file_mb"] = double(QFile(grib).size()) / 1e6;
        state.counters["ours_ms"] = Ms(t0, t1);
        state.counters["grib_get_data_ms"] = Ms(t2, t3);
        state.counters["ratio"] = Ms(t2, t3) / Ms(t0, t1);
        QFile::remove(wind);
    }
}
BENCHMARK(BM_ImportVersusGribGetData)->Iterations(1)->Unit(benchmark::kMillisecond);

// 41 slots of 41 x 41 points (0 to 120 h, 0.25°) and a route of 100 points
// across the grid, one slot per point as a passage moves on.
Weather::WindData LookupData()
{
    Weather::WindData d;
    const float day = float(Weather::DaysSince2000(1, 6, 2026, 0));
    for (int s = 0; s < 41; ++s) {
        Weather::WindSlot slot{day + s * 0.125f, {}};
        for (int a = 0; a < 41; ++a)
            for (int b = 0; b < 41; ++b)
                slot.records.push_back({slot.time, 52.0f - 0.25f * b, 350.0f + 0.25f * a, 10.0f + (a + b) % 7, float((a * 7 + b) % 360)});
        d.times.push_back(std::move(slot));
    }
    return d;
}

void BM_GetWindAt100RoutePoints(benchmark::State& state)
{
    const Weather::WindData d = LookupData();
    LoadedAreaClock = {};
    for (auto _ : state) {
        int found = 0;
        for (int k = 0; k < 100; ++k) {
            const float hours = k * 1.2f;
            const auto w = SmartMet::GetWindAt(d, 51.5f - 0.08f * k, -9.5f + 0.09f * k, 152 + int(hours / 24),
                                               2026, std::fmod(hours, 24.0f));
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
    Config.BarbLength = 30;
    Config.BarbSpacing = 5;
    Config.BarbLineWidth = 2;
    Config.WindColour = 0;
    Config.BarbDisplayText = labelled;
    Config.WindFontSize = 10;
    Config.WindFontColour = 255;
    QImage img(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        img.fill(Qt::white);
        QPainter dc(&img);
        const WindLayer::BarbStyle style = WindLayer::BarbStyleFromConfig();
        for (int a = 0; a < 41; ++a)
            for (int b = 0; b < 41; ++b)
                WindLayer::DrawBarb(dc, style, QPointF(20 + a * 46.5, 20 + b * 25.5), 5.0f + float((a * 3 + b) % 60),
                                    float((a * 11 + b * 7) % 360));
    }
}
BENCHMARK(BM_RepaintBarbs41x41)->ArgName("labelled")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
