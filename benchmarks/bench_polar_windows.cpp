// The polar windows on the Racer36 set-up of the sample Polars.mdb, the
// editor sized for a 1920 x 1080 screen: the whole diagram (grid, labels,
// 15 curves), each boat speed graph and a choice of wind speed (graph and
// 31 boxes) within one 16 ms frame; a pointer move over the diagram
// (cross-hair and read-out) under 2 ms; "Accept Change" (31 cells in one
// transaction and the redraw) under 50 ms; the same write in a process of
// its own against sqlite3's process running the same 31 UPDATEs in one
// transaction; the editor opened under 100 ms.
#include "bench_fixture.h"
#include "process_pairs.h"
#include "polars/polar_database.h"
#include "polars/ui/frm_edit_plot.h"
#include "support/gui_app.h"
#include "support/sqlite3_reference.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

constexpr double kFrameMs = 16.0;
constexpr double kMoveMs = 2.0;
constexpr double kAcceptMs = 50.0;
constexpr double kOpenMs = 100.0;

struct Fixture {
    Fixture()
    {
        TestSupport::GuiApp();
        path = QDir(tmp.path()).filePath(QStringLiteral("Polars.mdb"));
        if (!QFile::copy(QStringLiteral(QUORVEL_SOURCE_DIR "/data/Polars.mdb"), path))
            return;
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        ok = polars.Open(path).ok && polars.OpenSetUp(QStringLiteral("Racer36")).ok;
    }
    bool ok = false;
    QTemporaryDir tmp;
    QString path;
    Polars::PolarDatabase polars;
    std::unique_ptr<frmEditPlot> editor;
};

Fixture& fixture()
{
    return BenchSupport::SharedFixture<Fixture>();
}

frmEditPlot& editor()
{
    Fixture& f = fixture();
    if (!f.editor) {
        f.editor = std::make_unique<frmEditPlot>(f.polars, QStringLiteral("Racer36"));
        f.editor->resize(1920, 1040);
        f.editor->show();
        f.editor->optWindPlot->button(6)->click();
        // A picked angle, so the graph against wind speed is drawn too.
        const QPointF at = f.editor->Picture1->toWidget(QPointF(60, 0));
        QMouseEvent press(QEvent::MouseButtonPress, at, f.editor->Picture1->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.editor->Picture1, &press);
    }
    return *f.editor;
}

// Times `step` once per iteration and reports its worst time against `budgetMs`.
template <class Step>
void timed(benchmark::State& state, double budgetMs, Step step)
{
    if (!fixture().ok) {
        state.SkipWithError("the sample Polars.mdb is missing");
        return;
    }
    step();  // warm: the first call lays out fonts and caches
    double worstMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        step();
        const double ms = clock.nsecsElapsed() / 1e6;
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["worst_ms"] = worstMs;
    state.counters["over_budget"] = worstMs > budgetMs ? 1 : 0;
}

void BM_WholeDiagram(benchmark::State& state)
{
    timed(state, kFrameMs, [] { editor().Picture1->redraw(); });
    state.SetLabel(QStringLiteral("%1 x %2 px")
                       .arg(editor().Picture1->width())
                       .arg(editor().Picture1->height())
                       .toStdString());
}
BENCHMARK(BM_WholeDiagram)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SpeedVsAngleGraph(benchmark::State& state)
{
    timed(state, kFrameMs, [] { editor().pctSpeedVsAngle->redraw(); });
}
BENCHMARK(BM_SpeedVsAngleGraph)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SpeedVsWindGraph(benchmark::State& state)
{
    timed(state, kFrameMs, [] { editor().pctGraph2->redraw(); });
}
BENCHMARK(BM_SpeedVsWindGraph)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ChooseWindSpeed(benchmark::State& state)
{
    int k = 0;
    timed(state, kFrameMs, [&k] { editor().optWindPlot_Click(1 + (k++ % 15)); });
}
BENCHMARK(BM_ChooseWindSpeed)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PointerMove(benchmark::State& state)
{
    int i = 0;
    timed(state, kMoveMs, [&i] {
        frmEditPlot& w = editor();
        const QPointF at = w.Picture1->toWidget(QPointF(20 + (i++ % 80), -50 + (i % 100)));
        QMouseEvent move(QEvent::MouseMove, at, w.Picture1->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w.Picture1, &move);
        // The box painted as the screen would: the cached diagram, the
        // cross-hair over it, and the read-out.
        static QImage screen(w.Picture1->size(), QImage::Format_RGB32);
        static QImage label(w.lblPolarCursor->size(), QImage::Format_RGB32);
        w.Picture1->render(&screen);
        w.lblPolarCursor->render(&label);
    });
}
BENCHMARK(BM_PointerMove)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AcceptChange(benchmark::State& state)
{
    int i = 0;
    timed(state, kAcceptMs, [&i] {
        frmEditPlot& w = editor();
        w.optWindPlot->button(6)->setChecked(true);
        for (int k = 0; k < 31; ++k)
            w.txtEditSpeed[k]->setText(QString::number(2 + 0.1 * ((i + k) % 40)));
        ++i;
        w.Command1_Click();
    });
    state.SetLabel("ours: 31 boxes checked, 31 UPDATEs in one transaction, diagram and graphs drawn again");
}
BENCHMARK(BM_AcceptChange)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same column written by our probe's whole process (the database
// opened, the set-up read, 31 boxes checked and written in one transaction)
// and by sqlite3's whole process running the 31 UPDATEs in BEGIN/COMMIT on
// a copy of the same file, pairs alternated.
void BM_ColumnWriteVersusSqlite3(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ok || TestSupport::Sqlite3().isEmpty()) {
        state.SkipWithError("the sample Polars.mdb or sqlite3 is missing");
        return;
    }
    QStringList script{QStringLiteral("BEGIN;")};
    QStringList probeArgs{f.path + QStringLiteral(".probe"), QStringLiteral("Racer36"), QStringLiteral("12")};
    for (int k = 0; k < 31; ++k) {
        const QString box = QString::number(3 + 0.1 * k);
        probeArgs << box;
        script << QStringLiteral("UPDATE Racer36 SET Wind12kn = %1 WHERE rowid = %2;").arg(box).arg(k + 1);
    }
    script << QStringLiteral("COMMIT;");
    const QString theirsFile = f.path + QStringLiteral(".sqlite3");
    for (const QString& copy : {probeArgs[0], theirsFile}) {
        QFile::remove(copy);
        QFile::copy(f.path, copy);
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    }
    std::optional<BenchSupport::PairRuns> runs;
    for (auto _ : state) {
        runs = BenchSupport::AlternatePairs({QStringLiteral(POLAR_WRITE_PROBE), probeArgs},
                                            {TestSupport::Sqlite3(), {theirsFile}, script.join(QLatin1Char('\n')).toUtf8()},
                                            BenchSupport::Pairs(9));
        if (!runs) {
            state.SkipWithError("a process failed");
            return;
        }
        state.SetIterationTime(runs->oursMs.median / 1000.0);
    }
    BenchSupport::ReportPairs(state, *runs, "sqlite3");
    state.SetLabel("whole process against whole process: polar_write_probe (open, read the set-up, check and write "
                   "31 cells in one transaction) against sqlite3 running the same 31 UPDATEs in BEGIN/COMMIT");
}
BENCHMARK(BM_ColumnWriteVersusSqlite3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OpenEditor(benchmark::State& state)
{
    timed(state, kOpenMs, [] {
        auto w = std::make_unique<frmEditPlot>(fixture().polars, QStringLiteral("Racer36"));
        w->resize(1920, 1040);
        w->show();
        QApplication::processEvents();
        w->hide();
    });
}
BENCHMARK(BM_OpenEditor)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
