// The wrecks of a large chart database: 20,000 wrecks and obstructions.
// - the details of one wreck (the query by id, its lines and report lines),
//   budget 50 ms;
// - "Display on Chart" with a one-letter name: the filter statement and the
//   read of every match into the wreck list, budget 50 ms;
// - a 1920 x 1080 repaint of the wreck and obstruction layers with 2,000
//   named symbols in view, budget one 16 ms frame.
#include "bench_fixture.h"
#include "support/painting_app.h"
#include "charts/chart_calibration.h"
#include "charts/chart_database.h"
#include "charts/overlay_pipeline.h"
#include "charts/sea_area_state.h"
#include "core/config.h"
#include "core/program_state.h"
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
#include <cstdio>

namespace {

using namespace GeoTiffChartDeclares;

constexpr int kWrecks = 20000;

struct Fixture {
    QTemporaryDir dir;
    SeaAreaState area;
    SettingsState settings;
    ChartCalibration chart;  // the 2200 x 1600 chart shown
    Fixture()
    {
        TestSupport::EnsurePaintingApp();
        Platform::SetMessageHandler([](const Platform::MessageRequest& r) {
            std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
            return Platform::MsgResult::Ok;
        });
        QDir(dir.path()).mkpath("Charts");
        Platform::SetProgramFolder(dir.path());
        const QString path = dir.path() + "/Charts/Big.l35";
        CreateChartDatabaseOrDie(path);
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
        settings.State.OverlaysOn = true;
        settings.Config.ShowWrecksLayer = true;
        settings.Config.ShowObstructionsLayer = true;
        WreckLayers::InstallWreckLayers(area, settings.Config);
    }
    static void CreateChartDatabaseOrDie(const QString& path)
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
            for (int i = 1; i <= kWrecks; ++i) {
                const bool obstruction = i % 5 == 0;
                const QString name = QString("%1%2 %3").arg(syllables[i % 8], syllables[(i / 8) % 8]).arg(i);
                q.addBindValue(i);
                q.addBindValue(QString::number(10000 + i));
                q.addBindValue(name);
                q.addBindValue(50.0 + (i * 7919 % 10000) / 10000.0);
                q.addBindValue(-3.0 + (i * 104729 % 20000) / 10000.0);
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
        if (inView.size() < 2000 && QRect(0, 0, v.W, v.H).contains(v.PositionToScreen(e.latitude, e.longitude)))
            inView.append(e);
    area.WreckList = inView;
    QImage out(1920, 1080, QImage::Format_RGB32);
    {
        // The first paint fills the glyph cache; the frames after it are
        // the ones the user sees while panning.
        QPainter p(&out);
        ChartOverlays::PaintOverlays(p, v, fixture().settings);
    }
    double worst = 0;
    size_t labels = 0;
    for (auto _ : state) {
        out.fill(Qt::white);
        QElapsedTimer t;
        t.start();
        QPainter p(&out);
        benchmark::DoNotOptimize(ChartOverlays::PaintOverlays(p, v, fixture().settings));
        p.end();
        worst = std::max(worst, t.nsecsElapsed() / 1e6);
        labels = ChartOverlays::LastLabels().size();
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

}  // namespace

BENCHMARK(BM_WreckDetails)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_DisplayOnChartOneLetter)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RepaintWreckLayers)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RepaintWreckLayersWithoutNames)->Unit(benchmark::kMillisecond)->Iterations(20);
