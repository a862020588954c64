// The user's dive sites and their pictures at the sizes a keen diver meets.
// - 5,000 sites, half of them in the chart shown: the chart's sites read
//   (budget 30 ms), beside the sqlite3 program running the same SELECT in
//   its own process, its start-up left out;
// - "My Sites" opened on them ("Record No  1 of 5000", budget 100 ms), Next
//   and Last (16 ms), Add (50 ms);
// - a 1920 x 1080 repaint with 2,000 named sites in view (16 ms);
// - a 20-megapixel photograph (5472 x 3648) opened from the site's list:
//   decoded, fitted and its thumbnail made (budget 1 s), beside ImageMagick
//   reading it (convert BIG.jpg null:); "90°" (500 ms), beside convert
//   BIG.jpg -rotate 90 null: less its read; a pan step at 100 % and a
//   fitted repaint (16 ms each).
#include "bench_fixture.h"
#include "support/gui_app.h"
#include "ais/instrument_readings.h"
#include "charts/chart_calibration.h"
#include "charts/overlay_pipeline.h"
#include "charts/sea_area_state.h"
#include "core/chart_view_state.h"
#include "core/dive_sites.h"
#include "core/folders.h"
#include "core/settings_state.h"
#include "platform/messages.h"
#include "wrecks/site_pictures.h"
#include "wrecks/ui/frm_image_main.h"
#include "wrecks/ui/frm_user_sites.h"
#include "wrecks/ui/picture_view.h"
#include "wrecks/user_sites.h"
#include "wrecks/wreck_layers.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

using namespace GeoTiffChartDeclares;

// The number of sites inserted, and the total the record counter is expected to show.
constexpr int kSites = 5000;

struct Fixture {
    ChartOverlays::ChartMap map;  // the overlays drawn
    QTemporaryDir dir;
    SeaAreaState area;
    SettingsState settings;
    InstrumentReadings running;  // no GPS connected
    ChartViewState chartView;
    QString database;
    QString bigPicture;
    Fixture()
    {
        TestSupport::GuiApp();
        // Every message is printed and answered Ok, so no dialog waits for a click during a run.
        Platform::SetMessageHandler([](const Platform::MessageRequest& r) {
            std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
            return Platform::MsgResult::Ok;
        });
        // Both user folders live inside the temporary folder, removed with the fixture.
        settings.DocumentsFolder = dir.filePath("Documents");
        settings.PicturesFolder = dir.filePath("Pictures");
        QDir().mkpath(settings.DocumentsFolder);
        QDir().mkpath(settings.PicturesFolder);
        WrecksModule::MakeMyDiveSitesFolder(settings.DocumentsFolder);
        WrecksModule::MakeDiveSitesFolder(settings.PicturesFolder);
        database = CORE::UserSitesDatabasePath(settings.DocumentsFolder);
        // The benchmarks cannot run without the database, so the process stops here.
        if (!WrecksModule::CreateUserDatabase(database, "D"))
            std::abort();
        {
            // A named connection, closed and dropped after the block; the block ends the database
            // and query objects before removeDatabase, which Qt expects.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-sites");
            db.setDatabaseName(database);
            db.open();
            // One transaction for all 5,000 inserts, so they are committed once.
            db.transaction();
            QSqlQuery q(db);
            q.prepare("INSERT INTO Sites (Name, Latitude, Longitude, Depth, Seabed, Notes) VALUES (?,?,?,?,?,?)");
            for (int i = 1; i <= kSites; ++i) {
                // Every other site in the chart (50 to 51 N, 3 to 1 W).
                const bool inside = i % 2 == 0;
                q.addBindValue(QString("Site %1").arg(i));
                q.addBindValue((inside ? 50.0 : 52.0) + (i * 7919 % 10000) / 10000.0);
                q.addBindValue(-3.0 + (i * 104729 % 20000) / 10000.0);
                // Depth text runs from 5m to 44m as i % 40 cycles.
                q.addBindValue(QString("%1m").arg(5 + i % 40));
                q.addBindValue("Sand and rock");
                q.addBindValue(QString("Slack water only. ").repeated(5));
                q.exec();
            }
            db.commit();
            db.close();
        }
        QSqlDatabase::removeDatabase("bench-sites");

        // The chart spans 50 to 51 N and 3 to 1 W over 2200 × 1600 pixels; DeriveCalibration works
        // out the rest from these.
        ChartCalibration c;
        c.UpperLat = 51.0f;
        c.LowerLat = 50.0f;
        c.LowerPixels = 1600.0f;
        c.LeftLon = -3.0f;
        c.rightLon = -1.0f;
        c.RightPixels = 2200.0f;
        DeriveCalibration(c);
        area.CurrentChart = c;
        settings.Config.WreckNames = true;
        settings.Config.WreckFill = true;
        settings.Config.WreckAsBoat = true;
        settings.Config.WaypointTextSize = 12;
        settings.Config.WreckLineWidth = 1;
        chartView.OverlaysOn = true;
        settings.Config.ShowUserWrecksLayer = true;
        // The layers take the area and config set above, so names, fill and the user layer are
        // drawn by map.Paint.
        WreckLayers::InstallWreckLayers(map, area, settings.Config);

        // A 20-megapixel photograph in the site's folder.
        const QString folder = SitePictures::PictureFolder(settings.PicturesFolder, "Site 2");
        QDir().mkpath(folder);
        // 5472 × 3648 is 19,961,856 pixels; the gradient and 400 coloured blocks give the JPEG
        // real detail to decode.
        QImage big(5472, 3648, QImage::Format_RGB32);
        QPainter p(&big);
        QLinearGradient g(0, 0, 5472, 3648);
        g.setColorAt(0, QColor(10, 60, 120));
        g.setColorAt(1, QColor(200, 220, 160));
        p.fillRect(big.rect(), g);
        for (int i = 0; i < 400; ++i)
            p.fillRect((i * 7919) % 5400, (i * 104729) % 3600, 60, 40, QColor::fromHsv(i % 360, 200, 200));
        p.end();
        bigPicture = QDir(folder).filePath("BIG.jpg");
        // Saved at quality 90 in the site's folder, where the picture viewer looks.
        big.save(bigPicture, "JPG", 90);
    }
};

Fixture& fixture()
{
    return BenchSupport::SharedFixture<Fixture>();
}

void report(benchmark::State& state, double worstMs, double budgetMs, const char* what)
{
    // Same rule as elsewhere: over_budget only when strictly over, with a note on stderr.
    state.counters["worst_ms"] = worstMs;
    state.counters["over_budget"] = worstMs > budgetMs ? 1 : 0;
    if (worstMs > budgetMs)
        std::fprintf(stderr, "%s took %.1f ms, over %.0f ms\n", what, worstMs, budgetMs);
}

// Wall time from start to finish, including the tool's own start-up; waiting stops after 120 s,
// and callers check findExecutable before using it.
double ProcessMs(const QString& tool, const QStringList& args)
{
    QElapsedTimer t;
    t.start();
    QProcess run;
    run.start(QStandardPaths::findExecutable(tool), args);
    run.waitForFinished(120000);
    return t.nsecsElapsed() / 1e6;
}

// The best of seven runs of `work` less the best of seven of `startup`.
double BestLess(const QString& tool, const QStringList& work, const QStringList& startup)
{
    // The minimum of seven runs each; the difference is kept at 0.1 ms or more, so best 45 and
    // start-up 12 give 33, and a start-up slower than the work gives 0.1.
    double best = 1e9, start = 1e9;
    for (int i = 0; i < 7; ++i) {
        best = std::min(best, ProcessMs(tool, work));
        start = std::min(start, ProcessMs(tool, startup));
    }
    return std::max(0.1, best - start);
}

void BM_LoadChartSites(benchmark::State& state)
{
    Fixture& f = fixture();
    double worst = 0;
    qsizetype loaded = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // Reads the sites that fall within the current chart; with the fixture's data that is the
        // even-numbered half.
        const UserDiveSites::SitesLoad load = UserDiveSites::LoadUserSites(f.database, f.area.CurrentChart);
        worst = std::max(worst, t.nsecsElapsed() / 1e6);
        loaded = load.sites.size();
    }
    state.counters["sites"] = double(loaded);
    report(state, worst, 30, "the chart's sites");
    if (QStandardPaths::findExecutable("sqlite3").isEmpty()) {
        state.SetLabel("sqlite3 (sqlite3) missing: no ratio");
        return;
    }
    // SELECT 1 on the same file measures sqlite3's start-up and opening, which is taken away from
    // the full query.
    const double theirs = BestLess("sqlite3", {f.database, "SELECT ID, Name, Latitude, Longitude FROM Sites ORDER BY ID"},
                                   {f.database, "SELECT 1"});
    // sqlite3's own time for the same SELECT, start-up left out, beside
    // ours; no ratio, since one side is a process and the other is not.
    state.counters["sqlite3_ms"] = theirs;
    state.SetLabel("ours: read and keep the chart's sites; sqlite3_ms: the same SELECT printed, start-up left out");
}

void BM_OpenMySites(benchmark::State& state)
{
    Fixture& f = fixture();
    double worstOpen = 0, worstMove = 0, worstAdd = 0;
    for (auto _ : state) {
        f.area.SetDiveSiteEntryMode(0);
        QElapsedTimer t;
        t.start();
        // The editor is built and grabbed inside the timing, so opening includes its first paint.
        frmUserSites editor(f.area, f.settings, f.running, f.chartView);
        editor.show();
        benchmark::DoNotOptimize(editor.grab());
        worstOpen = std::max(worstOpen, t.nsecsElapsed() / 1e6);
        // A total one higher is accepted too, covering a count that still includes the record
        // added in the loop below.
        if (editor.txtRecords->text() != QString("Record No  1 of %1").arg(kSites) &&
            editor.txtRecords->text() != QString("Record No  1 of %1").arg(kSites + 1))
            std::fprintf(stderr, "counter: %s\n", qPrintable(editor.txtRecords->text()));
        // Next and Last are timed one by one, and the slower sets worstMove.
        for (const char* move : {"Next", "Last"}) {
            t.restart();
            editor.toolbarButton(move);
            benchmark::DoNotOptimize(editor.grab());
            worstMove = std::max(worstMove, t.nsecsElapsed() / 1e6);
        }
        // Only the save of the new record is timed; it is deleted afterwards so the next iteration
        // starts from the same total.
        editor.mnuNewRecord_Click();
        editor.txtName->setText("Added");
        editor.txtLatitude->setText("50.30.000N");
        editor.txtLongitude->setText("002.00.000W");
        t.restart();
        editor.mnuSaveChanges_Click();
        worstAdd = std::max(worstAdd, t.nsecsElapsed() / 1e6);
        editor.mnuRecordDelete_Click();
    }
    state.counters["open_worst_ms"] = worstOpen;
    state.counters["move_worst_ms"] = worstMove;
    state.counters["add_worst_ms"] = worstAdd;
    report(state, worstOpen, 100, "opening My Sites");
    // Written after report, so a slow move or Add sets over_budget to 1 even when opening was
    // within budget.
    if (worstMove > 16 || worstAdd > 50) {
        state.counters["over_budget"] = 1;
        std::fprintf(stderr, "a move took %.1f ms (16 allowed), Add %.1f ms (50 allowed)\n", worstMove, worstAdd);
    }
}

void BM_RepaintSites(benchmark::State& state)
{
    Fixture& f = fixture();
    // All sites within the chart are loaded, then cut to at most 2,000 whose screen position lands
    // inside 1920 × 1080.
    f.area.UserSites = UserDiveSites::LoadUserSites(f.database, f.area.CurrentChart).sites;
    ChartOverlays::ViewGeometry v;
    v.chart = f.area.CurrentChart;
    v.pixelsPerLonDegree = PixelsPerLonDegreeOf(v.chart);
    v.W = 1920;
    v.H = 1080;
    v.imageWidth = 2200;
    v.imageHeight = 1600;
    // 1920 / 2200 ≈ 0.8727, times 0.999 ≈ 0.8718, just under the zoom that fits the chart's width
    // to the screen.
    v.zoom = 1920.0 / 2200.0 * 0.999;
    v.origin = QPointF(0, 0);
    v.visibleArea = QRect(0, 0, 2200, 1240);
    QVector<UserDiveSites::UserSite> inView;
    for (const auto& s : std::as_const(f.area.UserSites))
        if (inView.size() < 2000 && QRect(0, 0, v.W, v.H).contains(v.PositionToScreen(s.position)))
            inView.append(s);
    f.area.UserSites = inView;
    QImage out(1920, 1080, QImage::Format_RGB32);
    {
        // One paint before the loop, so the timed paints do not include a first one.
        QPainter p(&out);
        f.map.Paint(p, v, f.settings, f.chartView);
    }
    double worst = 0;
    for (auto _ : state) {
        // Cleared before the clock starts, so each timed paint starts from the same white image.
        out.fill(Qt::white);
        QElapsedTimer t;
        t.start();
        QPainter p(&out);
        benchmark::DoNotOptimize(f.map.Paint(p, v, f.settings, f.chartView));
        p.end();
        worst = std::max(worst, t.nsecsElapsed() / 1e6);
    }
    state.counters["sites"] = double(inView.size());
    // The labels counted are those of the last paint.
    state.counters["labels"] = double(f.map.LastLabels().size());
    report(state, worst, 16, "a repaint of 2,000 named sites");
}

void BM_BigPicture(benchmark::State& state)
{
    Fixture& f = fixture();
    double worstOpen = 0, worstTurn = 0, worstPan = 0, worstFit = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // The viewer opens the Site 2 folder holding BIG.jpg; construction, show and the viewport
        // grab make up the open time.
        frmImageMain viewer(f.settings.PicturesFolder, QStringLiteral("Site 2"));
        viewer.show();
        benchmark::DoNotOptimize(viewer.view->viewport()->grab());
        worstOpen = std::max(worstOpen, t.nsecsElapsed() / 1e6);
        // The width check shows the 5472-pixel photograph was the one loaded.
        if (viewer.currentPicture().width() != 5472)
            std::fprintf(stderr, "the photograph did not open\n");
        t.restart();
        // The turn is timed together with the grab that repaints it.
        viewer.rotateFlip(1);
        benchmark::DoNotOptimize(viewer.view->viewport()->grab());
        worstTurn = std::max(worstTurn, t.nsecsElapsed() / 1e6);
        // The fit itself is not timed; only the repaint after it is.
        viewer.toolbarButton("ZoomHeight");
        t.restart();
        benchmark::DoNotOptimize(viewer.view->viewport()->grab());
        worstFit = std::max(worstFit, t.nsecsElapsed() / 1e6);
        viewer.toolbarButton("ZoomFullScale");
        benchmark::DoNotOptimize(viewer.view->viewport()->grab());
        // Five pan steps of 40 pixels at full scale, each with its repaint; the slowest counts.
        for (int i = 0; i < 5; ++i) {
            t.restart();
            viewer.view->horizontalScrollBar()->setValue(viewer.view->horizontalScrollBar()->value() + 40);
            benchmark::DoNotOptimize(viewer.view->viewport()->grab());
            worstPan = std::max(worstPan, t.nsecsElapsed() / 1e6);
        }
    }
    state.counters["open_worst_ms"] = worstOpen;
    state.counters["turn_worst_ms"] = worstTurn;
    state.counters["pan_worst_ms"] = worstPan;
    state.counters["fit_repaint_worst_ms"] = worstFit;
    report(state, worstOpen, 1000, "opening a 20-megapixel picture");
    // Any of the turn, pan or fit limits being passed sets over_budget, even if opening was within
    // budget.
    if (worstTurn > 500 || worstPan > 16 || worstFit > 16) {
        state.counters["over_budget"] = 1;
        std::fprintf(stderr, "90 degrees %.1f ms (500), pan %.1f ms (16), fitted repaint %.1f ms (16)\n", worstTurn,
                     worstPan, worstFit);
    }
    if (QStandardPaths::findExecutable("convert").isEmpty()) {
        state.SetLabel("convert (imagemagick) missing: no ratio");
        return;
    }
    QTemporaryDir tmp;
    const QString tiny = tmp.filePath("tiny.jpg");
    // An 8 × 8 JPEG gives convert's start-up and a trivial read, taken away from the large
    // picture's read.
    QImage(8, 8, QImage::Format_RGB32).save(tiny, "JPG");
    const double read = BestLess("convert", {f.bigPicture, "null:"}, {tiny, "null:"});
    // Rotating less a plain read of the same file leaves the cost of the rotation alone.
    const double turn = BestLess("convert", {f.bigPicture, "-rotate", "90", "null:"}, {f.bigPicture, "null:"});
    state.counters["convert_read_ms"] = read;
    state.counters["convert_rotate_ms"] = turn;
    state.SetLabel("ours: open (read, fit, thumbnail, paint) and 90 degrees with repaint; convert_*_ms: read, "
                   "and -rotate 90 less its read, start-up left out (no ratio: unlike work)");
}

}  // namespace

BENCHMARK(BM_LoadChartSites)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_OpenMySites)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RepaintSites)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_BigPicture)->Unit(benchmark::kMillisecond)->Iterations(3);
