// Opening the Full Manual in "Read Manual": the window made, the document
// read and its first page drawn in the view, which must take under 300 ms.
// Beside it, for scale, poppler's pdftoppm drawing the same first page at
// the same size, its process start-up (the same command on a one-page
// document of no text) left out: drawing against drawing.
#include "help/manual_documents.h"
#include "help/ui/frm_pdf_reader.h"
#include "support/gui_app.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr double kOpenBudgetMs = 300.0;

// Whether the view shows the page's text yet (the view draws pages as they
// come from its renderer).
bool PageDrawn(QPdfView& view)
{
    const QImage shot = view.viewport()->grab().toImage();
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3)
            if (qGray(shot.pixel(x, y)) < 80)
                return true;
    return false;
}

double OpenFullManualMs(int* pixelHeight)
{
    QElapsedTimer t;
    t.start();
    frmPDFReader reader;
    reader.setAttribute(Qt::WA_DeleteOnClose, false);
    reader.openManual(QStringLiteral("Quorvel Manual.pdf"));
    reader.show();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (PageDrawn(*reader.view()) || t.elapsed() > 5000)
            loop.quit();
    });
    poll.start(1);
    loop.exec();
    const double ms = t.nsecsElapsed() / 1e6;
    if (pixelHeight) {
        const qreal screenScale = QGuiApplication::primaryScreen()->logicalDotsPerInch() / 72.0;
        *pixelHeight = qRound(reader.document()->pagePointSize(0).height() * screenScale * reader.effectiveZoom());
    }
    return ms;
}

double ProcessMs(const QStringList& args)
{
    QElapsedTimer t;
    t.start();
    QProcess run;
    run.start(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")), args);
    run.waitForFinished(60000);
    return t.nsecsElapsed() / 1e6;
}

void BM_OpenFullManual(benchmark::State& state)
{
    TestSupport::GuiApp();
    int height = 0;
    OpenFullManualMs(&height);  // fonts and style loaded once per program
    double worstMs = 0;
    for (auto _ : state) {
        const double ms = OpenFullManualMs(nullptr);
        state.SetIterationTime(ms / 1000.0);
        worstMs = std::max(worstMs, ms);
    }
    state.counters["worst_ms"] = worstMs;
    state.counters["over_budget"] = worstMs > kOpenBudgetMs ? 1 : 0;
    if (worstMs > kOpenBudgetMs)
        std::fprintf(stderr, "the Full Manual took %.1f ms to show its first page, over 300 ms\n", worstMs);

    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
        state.SetLabel("pdftoppm (poppler-utils) missing: no ratio");
        return;
    }
    QTemporaryDir tmp;
    const QString blank = tmp.filePath(QStringLiteral("blank.pdf"));
    {
        QPdfWriter writer(blank);
        QPainter p(&writer);  // one empty A4 page
    }
    const QString full = Help::ManualPath(QStringLiteral("Quorvel Manual.pdf"));
    const QStringList page1 = {"-f", "1", "-l", "1", "-scale-to-y", QString::number(height), "-scale-to-x", "-1",
                               "-png", full, tmp.filePath(QStringLiteral("p"))};
    const QStringList empty = {"-f", "1", "-l", "1", "-scale-to-y", QString::number(height), "-scale-to-x", "-1",
                               "-png", blank, tmp.filePath(QStringLiteral("b"))};
    double best = 1e9, bestStart = 1e9;
    for (int i = 0; i < 7; ++i) {
        best = std::min(best, ProcessMs(page1));
        bestStart = std::min(bestStart, ProcessMs(empty));
    }
    const double theirs = std::max(0.1, best - bestStart);
    state.counters["pdftoppm_page1_ms"] = theirs;
    state.SetLabel("ours: window, open, first page drawn; pdftoppm_page1_ms: page 1 at the same height, start-up "
                   "left out (no ratio: unlike work)");
}

}  // namespace

BENCHMARK(BM_OpenFullManual)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();
