// The general settings dialog over the sample area whose chart database
// holds 20,000 wrecks and obstructions (as bench_wrecks makes them):
// - opening the dialog: the file read, its six pages of controls filled and
//   the first paint, budget 100 ms;
// - OK with summer time switched: the checks, the file written, the wrecks
//   read again, the streams worked out for the new clock and one 1920 x 1080
//   repaint of the chart, budget 100 ms median.
#include "bench_fixture.h"
#include "bench_chart_window.h"

#include "charts/chart_database.h"
#include "charts/sea_area_state.h"
#include "platform/program_folder.h"
#include "settings/ui/frm_configure_galmer.h"
#include "settings/ui/general_settings_commands.h"

#include <QDirIterator>
#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kWrecks = 20000;

// A copy of the program folder whose sample area holds the wrecks.
QString programFolderWithWrecks(const QString& into)
{
    const QString from = QStringLiteral(QUORVEL_SOURCE_DIR "/data");
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = into + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-settings");
        db.setDatabaseName(into + "/Charts/Sample Outline.l35");
        if (!db.open())
            std::abort();
        db.transaction();
        QSqlQuery q(db);
        q.prepare("INSERT INTO wrecks (iD, wreck_id, Name, latitude, longitude, wreck_category, "
                  "obstruction_category, status, classification, depth, date_sunk, type, cargo, Flag, "
                  "bottom_texture, orientation, tonnage, circumstances_of_loss, surveying_details) "
                  "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        const char* syllables[] = {"MAR", "BEL", "TOR", "KIN", "SUL", "DOV", "PEN", "RUX"};
        for (int i = 1; i <= kWrecks; ++i) {
            const bool obstruction = i % 5 == 0;
            q.addBindValue(100000 + i);
            q.addBindValue(QString::number(10000 + i));
            q.addBindValue(QString("%1%2 %3").arg(syllables[i % 8], syllables[(i / 8) % 8]).arg(i));
            // Over the sample area's charts.
            q.addBindValue(41.0 + (i * 7919 % 10000) / 10000.0 * 0.8);
            q.addBindValue(-71.2 + (i * 104729 % 20000) / 20000.0 * 1.4);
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
            if (!q.exec())
                std::abort();
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase("bench-settings");
    return into;
}

struct Fixture {
    QTemporaryDir programDir;
    std::unique_ptr<BenchSupport::ChartWindow> chart;
    Fixture()
    {
        TestSupport::GuiApp();
        Platform::SetProgramFolder(programFolderWithWrecks(programDir.path()));
        chart = std::make_unique<BenchSupport::ChartWindow>();
        ConfigRecord& config = chart->owners.settings.Config;
        config.ShowWrecksLayer = true;
        config.ShowObstructionsLayer = true;
        ReadDataBases::LoadWrecks(chart->owners.area, config);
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

// Settings > "General Settings" chosen as a user would, timed from the
// click to the dialog's first paint (the window the user sees), then
// cancelled. Registered first, so that its first round is the first opening
// in the process, with nothing of the dialog's kind built before.
class FirstPaint : public QObject {
public:
    QElapsedTimer clock;
    double ms = -1;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && ms < 0 && watched->objectName() == QLatin1String("frmConfigureGalmer")) {
            ms = clock.nsecsElapsed() / 1e6;
            // Closed once the paint is done.
            QTimer::singleShot(0, static_cast<QWidget*>(watched), [w = static_cast<QWidget*>(watched)] {
                if (auto* d = qobject_cast<QDialog*>(w))
                    d->reject();
            });
        }
        return false;
    }
};

void BM_OpenSettingsFromMenu(benchmark::State& state)
{
    frmChart& w = *fixture().chart->window;
    QAction* item = w.menus().menuItem(QStringLiteral("mnuConfigProgram"));
    if (!item || !item->isEnabled())
        std::abort();
    // The chart is drawn when the navigator reaches for the menu.
    QCoreApplication::processEvents();
    double worst = 0, first = -1;
    for (auto _ : state) {
        FirstPaint watch;
        qApp->installEventFilter(&watch);
        watch.clock.start();
        item->trigger();  // returns when the dialog is closed
        qApp->removeEventFilter(&watch);
        if (watch.ms < 0)
            std::abort();
        state.SetIterationTime(watch.ms / 1000.0);
        worst = std::max(worst, watch.ms);
        if (first < 0)
            first = watch.ms;
    }
    state.counters["first_ms"] = first;
    state.SetLabel("menu click to the dialog's first paint");
    report(state, worst, 100, "General Settings from its menu item");
}
BENCHMARK(BM_OpenSettingsFromMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OpenSettingsDialog(benchmark::State& state)
{
    frmChart& w = *fixture().chart->window;
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        frmConfigureGalmer dialog(fixture().chart->owners.settings, &w);
        dialog.show();
        benchmark::DoNotOptimize(dialog.grab());
        const double ms = t.nsecsElapsed() / 1e6;
        state.SetIterationTime(ms / 1000.0);
        worst = std::max(worst, ms);
    }
    report(state, worst, 100, "opening the settings dialog");
}
BENCHMARK(BM_OpenSettingsDialog)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OkWithSummerTimeSwitched(benchmark::State& state)
{
    ProgramStateOwners& owners = fixture().chart->owners;
    frmChart& w = *fixture().chart->window;
    qsizetype wrecks = 0;
    double worst = 0;
    for (auto _ : state) {
        frmConfigureGalmer dialog(owners.settings, &w);
        QRadioButton* other = dialog.optSummerTime->isChecked() ? dialog.optStandardTime : dialog.optSummerTime;
        other->setChecked(true);
        QElapsedTimer t;
        t.start();
        dialog.cmdconfigok_Click();
        if (!dialog.outcome())
            std::abort();
        GeneralSettingsCommands::ApplyGeneralSettings(w, owners.settings, owners.time, owners.chartView, owners.route,
                                                      owners.area, owners.wind, dialog.outcome()->before);
        benchmark::DoNotOptimize(w.viewer()->grab());
        const double ms = t.nsecsElapsed() / 1e6;
        state.SetIterationTime(ms / 1000.0);
        worst = std::max(worst, ms);
        wrecks = owners.area.WreckList.size();
    }
    state.counters["wrecks_read"] = static_cast<double>(wrecks);
    state.SetLabel("checks, write, wreck reload, streams for the new clock, one 1920 x 1080 repaint");
    report(state, worst, 100, "OK with summer time switched");
}
BENCHMARK(BM_OkWithSummerTimeSwitched)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
