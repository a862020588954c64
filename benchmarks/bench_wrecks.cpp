// The wrecks of a large chart database: 20,000 wrecks and obstructions.
// - the details of one wreck (the query by id, its lines and report lines),
//   budget 50 ms;
// - "Display on Chart" with a one-letter name: the filter statement and the
//   read of every match into the wreck list, budget 50 ms;
// - a 1920 x 1080 repaint of the wreck and obstruction layers with 2,000
//   named symbols in view, budget one 16 ms frame;
// - a frame zoomed in on a part of the chart with about 720 named wrecks and
//   obstructions in view, out of 20,000 and of 200,000 read, against the
//   same frame with only those in view read, budget 8 ms.
#include "bench_fixture.h"
#include "support/painting_app.h"
#include "charts/chart_calibration.h"
#include "charts/chart_database.h"
#include "charts/overlay_pipeline.h"
#include "charts/sea_area_state.h"
#include "core/chart_view_state.h"
#include "core/config.h"
#include "core/settings_state.h"
#include "platform/messages.h"
#include "platform/program_folder.h"
#include "wrecks/wreck_details.h"
#include "wrecks/wreck_filter.h"
#include "wrecks/wreck_layers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

using namespace GeoTiffChartDeclares;

constexpr int kWrecks = 20000;

struct Fixture {
    ChartOverlays::ChartMap map;  // the overlays drawn
    QTemporaryDir dir;
    SeaAreaState area;
    SettingsState settings;
    ChartViewState chartView;
    ChartCalibration chart;  // the 2200 x 1600 chart shown
    // The area "Big" with `wrecks` wrecks and obstructions.
    explicit Fixture(int wrecks = kWrecks)
    {
        TestSupport::EnsurePaintingApp();
        Platform::SetMessageHandler([](const Platform::MessageRequest& r) {
            std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
            return Platform::MsgResult::Ok;
        });
        QDir(dir.path()).mkpath("Charts");
        Platform::SetProgramFolder(dir.path());
        const QString path = dir.path() + "/Charts/Big.l35";
        CreateChartDatabaseOrDie(path, wrecks);
        settings.Config.ChartName = "Big";
        ConfigRecord& config = settings.Config;
        config.ShowWrecks = config.ShowObstructions = config.DisplayLive = config.DisplayDead = true;

        ChartCalibration c;
        c.UpperLat = 51.0f;
        c.UpperPixels = 0.0f;
        c.LowerLat = 50.0f;
        c.LowerPixels = 1600.0f;
        c.LeftLon = -3.0f;
        c.LeftPixels = 0.0f;
        c.rightLon = -1.0f;
        c.RightPixels = 2200.0f;
        DeriveCalibration(c);
        chart = c;
        settings.Config.WreckNames = true;
        settings.Config.WreckFill = true;
        settings.Config.ShowObstructionDetails = true;
        settings.Config.WaypointTextSize = 12;
        settings.Config.WreckLineWidth = 1;
        settings.Config.ObstructionLineWidth = 2;
        chartView.OverlaysOn = true;
        settings.Config.ShowWrecksLayer = true;
        settings.Config.ShowObstructionsLayer = true;
        WreckLayers::InstallWreckLayers(map, area, settings.Config);
    }
    static void CreateChartDatabaseOrDie(const QString& path, int wrecks)
    {
        if (ReadDataBases::CreateChartDatabase(path))
            std::abort();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench");
            db.setDatabaseName(path);
            db.open();
            db.transaction();
            QSqlQuery q(db);
            q.prepare("INSERT INTO wrecks (iD, wreck_id, Name, latitude, longitude, wreck_category, "
                      "obstruction_category, status, classification, depth, date_sunk, type, cargo, Flag, "
                      "bottom_texture, orientation, tonnage, circumstances_of_loss, surveying_details) "
                      "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
            const char* syllables[] = {"MAR", "BEL", "TOR", "KIN", "SUL", "DOV", "PEN", "RUX"};
            for (int i = 1; i <= wrecks; ++i) {
                const bool obstruction = i % 5 == 0;
                const QString name = QString("%1%2 %3").arg(syllables[i % 8], syllables[(i / 8) % 8]).arg(i);
                q.addBindValue(i);
                q.addBindValue(QString::number(10000 + i));
                q.addBindValue(name);
                // The first 20,000 on a scattered lattice, the rest spread
                // by a mix of their number.
                const uint64_t mix = (uint64_t(i) * 0x9E3779B97F4A7C15ull) >> 11;
                q.addBindValue(i <= kWrecks ? 50.0 + (i * 7919 % 10000) / 10000.0
                                            : 50.0 + double(mix % 1000003) / 1000003.0);
                q.addBindValue(i <= kWrecks ? -3.0 + (i * 104729 % 20000) / 10000.0
                                            : -3.0 + 2.0 * double((mix >> 20) % 1000033) / 1000033.0);
                q.addBindValue(obstruction ? 0 : 1 + i % 5);
                q.addBindValue(obstruction ? 1 + i % 9 : 0);
                q.addBindValue(i % 7 == 0 ? 505 : 1);
                q.addBindValue(1);
                q.addBindValue(5.0 + i % 60);
                q.addBindValue(2415020.5 + i % 40000);
                q.addBindValue("STEAMSHIP");
                q.addBindValue("GENERAL");
                q.addBindValue("GB");
                q.addBindValue(1 + i % 9);
                q.addBindValue(i % 360);
                q.addBindValue(1000 + i);
                q.addBindValue(QString("Lost in a gale.**Crew saved. ").repeated(4));
                q.addBindValue("Surveyed by side scan sonar.");
                q.exec();
            }
            db.commit();
            db.close();
        }
        QSqlDatabase::removeDatabase("bench");
    }
};

Fixture& fixture()
{
    return BenchSupport::SharedFixture<Fixture>();
}

// A second area of 200,000, made only when a benchmark asks for it.
struct LargeFixture : Fixture {
    LargeFixture() : Fixture(200000) {}
};
Fixture& largeFixture()
{
    return BenchSupport::SharedFixture<LargeFixture>();
}

void report(benchmark::State& state, double worstMs, double budgetMs, const char* what)
{
    state.counters["worst_ms"] = worstMs;
    state.counters["over_budget"] = worstMs > budgetMs ? 1 : 0;
    if (worstMs > budgetMs)
        std::fprintf(stderr, "%s took %.1f ms, over %.0f ms\n", what, worstMs, budgetMs);
}

void BM_WreckDetails(benchmark::State& state)
{
    fixture();
    double worst = 0;
    int id = 1;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const WreckDetails::RowsRead r = WreckDetails::ReadWreckRows("Big", id);
        WreckDetails::Shown s;
        for (const WreckDetails::Row& row : r.rows)
            WreckDetails::ApplyRow(row, s);
        benchmark::DoNotOptimize(WreckDetails::BuildReportLines(s.lines, s.circumstances, s.survey));
        worst = std::max(worst, t.nsecsElapsed() / 1e6);
        id = id * 7 % kWrecks + 1;
    }
    report(state, worst, 50, "the details of one wreck");
}

void BM_DisplayOnChartOneLetter(benchmark::State& state)
{
    SeaAreaState& area = fixture().area;
    double worst = 0;
    qsizetype read = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const WreckFilter::Statement s =
            WreckFilter::BuildStatement(fixture().settings.Config, WreckFilter::Fields{.name = "A"});
        ReadDataBases::ReadWrecks(area, fixture().settings.Config, s.sql, s.binds);
        read = area.WreckList.size();
        worst = std::max(worst, t.nsecsElapsed() / 1e6);
    }
    state.counters["wrecks_read"] = static_cast<double>(read);
    report(state, worst, 50, "Display on Chart");
}

void BM_RepaintWreckLayers(benchmark::State& state)
{
    SeaAreaState& area = fixture().area;
    // 2,000 named wrecks and obstructions in the 1920 x 1080 view.
    Platform::SetProgramFolder(fixture().dir.path());
    WreckLayers::InstallWreckLayers(fixture().map, area, fixture().settings.Config);
    const WreckFilter::Statement s = WreckFilter::BuildStatement(fixture().settings.Config, WreckFilter::Fields{});
    ReadDataBases::ReadWrecks(area, fixture().settings.Config, s.sql, s.binds);
    ChartOverlays::ViewGeometry v;
    v.chart = fixture().chart;
    v.pixelsPerLonDegree = PixelsPerLonDegreeOf(v.chart);
    v.W = 1920;
    v.H = 1080;
    v.imageWidth = 2200;
    v.imageHeight = 1600;
    v.zoom = 1920.0 / 2200.0 * 0.999;
    v.origin = QPointF(0, 0);
    v.visibleArea = QRect(0, 0, 2200, 1240);
    // Only what lies in view counts.
    QVector<ReadDataBases::WreckListEntry> inView;
    for (const auto& e : std::as_const(area.WreckList))
        if (inView.size() < 2000 && QRect(0, 0, v.W, v.H).contains(v.PositionToScreen(e.Pos)))
            inView.append(e);
    area.WreckList = inView;
    QImage out(1920, 1080, QImage::Format_RGB32);
    {
        // The first paint fills the glyph cache; the frames after it are
        // the ones the user sees while panning.
        QPainter p(&out);
        fixture().map.Paint(p, v, fixture().settings, fixture().chartView);
    }
    double worst = 0;
    size_t labels = 0;
    for (auto _ : state) {
        out.fill(Qt::white);
        QElapsedTimer t;
        t.start();
        QPainter p(&out);
        benchmark::DoNotOptimize(fixture().map.Paint(p, v, fixture().settings, fixture().chartView));
        p.end();
        worst = std::max(worst, t.nsecsElapsed() / 1e6);
        labels = fixture().map.LastLabels().size();
    }
    state.counters["symbols"] = static_cast<double>(inView.size());
    state.counters["labels"] = static_cast<double>(labels);
    report(state, worst, 16, "a repaint of the wreck layers");
}

void BM_RepaintWreckLayersWithoutNames(benchmark::State& state)
{
    ConfigRecord& config = fixture().settings.Config;
    config.WreckNames = false;
    config.ShowObstructionDetails = false;
    BM_RepaintWreckLayers(state);
    config.WreckNames = true;
    config.ShowObstructionDetails = true;
}

// A frame zoomed in on the middle of the chart, where about 720 of 20,000
// (and of 200,000 at a closer zoom) lie in the 1920 x 1080 view: every
// wreck read (argument 1 = 0), or only those in view (1). The frame
// includes the layers' look-up of what is in view.
void BM_ZoomedWreckFrame(benchmark::State& state)
{
    const int read = int(state.range(0));
    const bool alone = state.range(1) != 0;
    Fixture& f = read > kWrecks ? largeFixture() : fixture();
    SeaAreaState& area = f.area;
    Platform::SetProgramFolder(f.dir.path());
    const WreckFilter::Statement s = WreckFilter::BuildStatement(f.settings.Config, WreckFilter::Fields{});
    ReadDataBases::ReadWrecks(area, f.settings.Config, s.sql, s.binds);
    // f's layers are the ones installed last.
    WreckLayers::InstallWreckLayers(f.map, area, f.settings.Config);
    ChartOverlays::ViewGeometry v;
    v.chart = f.chart;
    v.pixelsPerLonDegree = PixelsPerLonDegreeOf(v.chart);
    v.W = 1920;
    v.H = 1080;
    v.imageWidth = 2200;
    v.imageHeight = 1600;
    // The same share of the wrecks read in view at either size.
    v.zoom = 4.0 * std::sqrt(double(read) / kWrecks);
    v.origin = QPointF(1100 - 960 / v.zoom, 800 - 540 / v.zoom);
    v.visibleArea = QRectF(v.origin, QSizeF(1920 / v.zoom, 1080 / v.zoom)).toAlignedRect();
    const qsizetype wrecksRead = area.WreckList.size();
    QVector<ReadDataBases::WreckListEntry> inView;
    for (const auto& e : std::as_const(area.WreckList))
        if (QRect(0, 0, v.W, v.H).contains(v.PositionToScreen(e.Pos)))
            inView.append(e);
    if (alone)
        area.WreckList = inView;
    QImage out(1920, 1080, QImage::Format_RGB32);
    {
        QPainter p(&out);
        f.map.Paint(p, v, f.settings, f.chartView);  // the glyph cache
    }
    std::vector<double> ms;
    size_t labels = 0;
    for (auto _ : state) {
        out.fill(Qt::white);
        QElapsedTimer t;
        t.start();
        QPainter p(&out);
        benchmark::DoNotOptimize(f.map.Paint(p, v, f.settings, f.chartView));
        p.end();
        ms.push_back(t.nsecsElapsed() / 1e6);
        labels = f.map.LastLabels().size();
    }
    std::sort(ms.begin(), ms.end());
    state.counters["read"] = static_cast<double>(alone ? inView.size() : wrecksRead);
    state.counters["in_view"] = static_cast<double>(inView.size());
    state.counters["labels"] = static_cast<double>(labels);
    state.counters["min_ms"] = ms.front();
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
    report(state, ms.back(), 8, "a zoomed-in frame of the wreck layers");
}

}  // namespace

BENCHMARK(BM_WreckDetails)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_DisplayOnChartOneLetter)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RepaintWreckLayers)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RepaintWreckLayersWithoutNames)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ZoomedWreckFrame)
    ->ArgNames({"read", "alone"})
    ->Args({20000, 0})
    ->Args({20000, 1})
    ->Args({200000, 0})
    ->Args({200000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
