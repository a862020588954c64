// The quick instructions and About windows, driven as a user drives them;
// the instructions printed to PDF and read back with pdftotext, and held to
// the README's first passage.
#include "support/gui_app.h"
#include "support/reference_tools.h"
#include "core/ui/frm_about.h"
#include "core/ui/frm_quick_instructions.h"
#include "core/ui/frmdisclaimer.h"
#include "platform/screen.h"
#include "platform/ui/printing.h"
#include "support/recorder.h"

#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct ToolRun {
    bool found = false;
    int exitCode = -1;
    QString out;
};

ToolRun runTool(const QString& name, const QStringList& args)
{
    ToolRun r;
    const QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        return r;
    r.found = true;
    QProcess p;
    p.start(path, args);
    p.waitForFinished(60000);
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    return r;
}

// Points the program's printer at a PDF file for one test.
class PdfPrinter {
public:
    PdfPrinter()
    {
        QPrinter& p = Platform::Printer();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setPageSize(QPageSize(QPageSize::A4));
        p.setOutputFileName(path());
    }
    ~PdfPrinter() { Platform::Printer().setOutputFileName({}); }
    QString path() const { return dir_.filePath(QStringLiteral("out.pdf")); }

private:
    QTemporaryDir dir_;
};

}  // namespace

TEST(QuickInstructions, ListsTheCommandsTheChartWindowAnswers)
{
    TestSupport::GuiApp();
    frmQuickInstructions w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quick Instructions"));
    const QStringList lines = frmQuickInstructions::Lines();
    ASSERT_EQ(w.List->count(), lines.size());
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(w.List->item(i)->text(), lines[i]);
    EXPECT_EQ(lines[0], QStringLiteral("\tQUICK INSTRUCTIONS - (Help > Manual holds the full manuals)"));
    EXPECT_EQ(lines[1], QStringLiteral(" "));
    EXPECT_TRUE(lines.contains(QStringLiteral("Keyboard Shortcuts")));
    EXPECT_TRUE(lines.contains(QStringLiteral("\tEsc\tClears Current Route")));
    EXPECT_TRUE(lines.contains(QStringLiteral("\tS\tDisplays/Hides Tidal Streams (model arrows green)")));
    EXPECT_EQ(lines.last(), QString());
    const QString all = lines.join(QLatin1Char('\n'));
    // Keys that do nothing on the chart (K, B, Return), a Start-menu document
    // that is not installed, and words of another desktop: the position
    // read-out is at the top of the side panel, and Esc returns to the
    // present on the sea area's clock, not the computer's.
    for (const char* gone : {"\tK\t", "\tB\t", "\tReturn\t", "Start button", "Outline Passage Plan", "top banner",
                             "PC's settings"})
        EXPECT_FALSE(all.contains(QLatin1String(gone))) << gone;
    EXPECT_TRUE(all.contains(QStringLiteral("top of the side panel")));
    EXPECT_TRUE(all.contains(QStringLiteral("present time on the sea area's clock")));
    EXPECT_EQ(w.cmdPrint->text(), QStringLiteral("Print"));
    EXPECT_EQ(w.cmdOK->text(), QStringLiteral("OK"));
}

// The window walks a first passage as the README does: the same steps, and
// every text it quotes (buttons, menu items, the course to steer) is one the
// README's first passage quotes.
TEST(QuickInstructions, TellTheFirstPassageAsTheReadmeDoes)
{
    QFile file(QStringLiteral(QUORVEL_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString readme = QString::fromUtf8(file.readAll());
    const qsizetype from = readme.indexOf(QStringLiteral("\n## Your first passage\n"));
    ASSERT_GE(from, 0);
    const qsizetype to = readme.indexOf(QStringLiteral("\n## "), from + 1);
    const QString passage = readme.mid(from, to - from).simplified();

    const QStringList lines = frmQuickInstructions::Lines();
    const qsizetype first = lines.indexOf(QStringLiteral("\tA first passage"));
    ASSERT_GE(first, 0);
    QString steps;
    for (qsizetype i = first + 1; i < lines.size() && !lines[i].trimmed().isEmpty(); ++i)
        steps += lines[i] + QLatin1Char(' ');
    steps = steps.simplified();

    const QRegularExpression step(QStringLiteral("(?:^|\\s)(\\d)\\. "));
    const auto numbers = [&step](const QString& text) {
        QStringList found;
        for (auto it = step.globalMatch(text); it.hasNext();)
            found << it.next().captured(1);
        return found;
    };
    EXPECT_EQ(numbers(steps), numbers(passage));
    EXPECT_EQ(numbers(steps).size(), 6);

    const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
    QStringList texts;
    for (auto it = quoted.globalMatch(steps); it.hasNext();)
        texts << it.next().captured(1);
    for (const char* needed : {"Accept", "Calculate Course for Route", "Calculate", "Steer \u2026\u00b0M", "Forward",
                               "Save Current Route"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(needed))) << needed;
    for (const QString& t : texts)
        EXPECT_TRUE(passage.contains(QLatin1Char('"') + t + QLatin1Char('"'))) << t.toStdString();
}

// On a 1366 x 768 screen the window fits and no line runs past the list's
// right edge: every line is read whole, without scrolling sideways.
TEST(QuickInstructions, EveryLineIsReadWholeOnASmallScreen)
{
    TestSupport::GuiApp();
    const Platform::ScreenMetricsProvider previous = Platform::SetScreenMetricsProvider([] {
        Platform::ScreenMetrics m;
        m.widthPx = 1366;
        m.heightPx = 768;
        return m;
    });
    {
        frmQuickInstructions w;
        w.show();
        EXPECT_LE(w.frameGeometry().right(), 1366);
        EXPECT_LE(w.frameGeometry().bottom(), 768);
        const int room = w.List->viewport()->width();
        ASSERT_GT(room, 300);
        for (int i = 0; i < w.List->count(); ++i) {
            const int needed = w.List->sizeHintForIndex(w.List->model()->index(i, 0)).width();
            EXPECT_LE(needed, room) << "line " << i << " \"" << w.List->item(i)->text().toStdString() << "\" needs "
                                    << needed << " px of " << room;
        }
        w.List->doItemsLayout();
        EXPECT_EQ(w.List->horizontalScrollBar()->maximum(), 0);
    }
    Platform::SetScreenMetricsProvider(previous);
}

TEST(QuickInstructions, OkAndTheCloseBoxCloseTheWindow)
{
    TestSupport::GuiApp();
    TestSupport::DialogRecorder dialogs;
    {
        frmQuickInstructions w;
        w.show();
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    }
    {
        frmQuickInstructions w;
        w.show();
        EXPECT_TRUE(w.close());
        EXPECT_FALSE(w.isVisible());
    }
    // Open is modal and returns when OK closes it.
    QTimer::singleShot(0, [] {
        auto* w = qobject_cast<frmQuickInstructions*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    });
    frmQuickInstructions::Open(nullptr);
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST(QuickInstructions, PrintsTheLinesAfterSixEmptyOnesAtAFifteenthOfThePage)
{
    TestSupport::GuiApp();
    const ToolRun probe = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-v")});
    if (!probe.found)
        QUORVEL_REFERENCE_MISSING("pdftotext", "poppler-utils");
    PdfPrinter pdf;
    TestSupport::DialogRecorder dialogs;
    frmQuickInstructions w;
    w.show();
    QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
    // The list's selection followed the printing to the last line.
    EXPECT_EQ(w.List->currentRow(), w.List->count() - 1);
    ASSERT_TRUE(QFile::exists(pdf.path()));

    // -layout: the lines' words in order (the empty lines before them
    // leave no text; their room is checked on the bounding boxes below).
    const ToolRun layout = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf.path(), QStringLiteral("-")});
    ASSERT_EQ(layout.exitCode, 0);
    const QStringList printed = layout.out.split(QLatin1Char('\n'));
    const int leading = 0;
    // NFKC: the PDF may set "ff" and "fi" as ligatures.
    auto words = [](const QString& s) { return s.normalized(QString::NormalizationForm_KC).simplified(); };
    QStringList expected;
    for (const QString& l : frmQuickInstructions::Lines())
        if (!words(l).isEmpty())
            expected << words(l);
    QStringList got;
    for (QString l : printed.mid(leading)) {
        l.remove(QChar(u'\f'));  // page breaks
        if (!words(l).isEmpty())
            got << words(l);
    }
    EXPECT_EQ(got.size(), expected.size());
    for (qsizetype i = 0; i < std::min(got.size(), expected.size()); ++i)
        EXPECT_EQ(got[i].toStdString(), expected[i].toStdString()) << "line " << i;

    // -bbox: each line's first word starts a fifteenth of the page width
    // in, plus its tab stops.
    const ToolRun bbox = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf.path(), QStringLiteral("-")});
    ASSERT_EQ(bbox.exitCode, 0);
    const QRegularExpression pageRe(QStringLiteral(R"re(<page width="([\d.]+)")re"));
    const QRegularExpression wordRe(QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re"));
    const double pageWidth = pageRe.match(bbox.out).captured(1).toDouble();
    ASSERT_GT(pageWidth, 500);
    // The first word of each printed line, in order.
    QVector<double> firstX, firstY;
    double lastY = -1;
    for (auto it = wordRe.globalMatch(bbox.out); it.hasNext();) {
        const auto m = it.next();
        const double y = m.captured(2).toDouble();
        if (std::abs(y - lastY) > 1.0) {
            firstX << m.captured(1).toDouble();
            firstY << y;
        }
        lastY = y;
    }
    QVector<int> tabs;
    for (const QString& l : frmQuickInstructions::Lines()) {
        if (words(l).isEmpty())
            continue;
        int t = 0;
        while (t < l.size() && l[t] == QLatin1Char('\t'))
            ++t;
        tabs << t;
    }
    ASSERT_EQ(firstX.size(), tabs.size());
    const double margin = pageWidth / 15.0;
    const double tabStop = Platform::PrintTabStop(w.List->font());
    for (int i = 0; i < tabs.size(); ++i) {
        // Blanks after a line's tabs push its first word further in.
        const double want = margin + tabs[i] * tabStop;
        const QString raw = frmQuickInstructions::Lines().filter(expected[i]).value(0);
        const bool blanksAfterTabs = raw.size() > tabs[i] && raw[tabs[i]] == QLatin1Char(' ');
        if (firstX[i] < want - 1.0 || (!blanksAfterTabs && firstX[i] > want + 1.0))
            ADD_FAILURE() << "line \"" << expected[i].toStdString() << "\" starts at " << firstX[i]
                          << " pt, expected " << want;
    }
    // Six empty lines come first: the first line stands six line spacings
    // below the top of the printable area (lines 3 and 4 of the list are
    // consecutive).
    ASSERT_GT(firstY.size(), 3);
    const double spacing = firstY[2] - firstY[1];
    const double paintTop = Platform::Printer().pageLayout().paintRect(QPageLayout::Point).top();
    EXPECT_GT(spacing, 5.0);
    EXPECT_NEAR(firstY[0] - paintTop, 6 * spacing, 2.0);

    // The one line without tabs starts exactly at the margin.
    const int shortcuts = int(expected.indexOf(QStringLiteral("Keyboard Shortcuts")));
    ASSERT_GE(shortcuts, 0);
    EXPECT_NEAR(firstX[shortcuts], margin, 1.0);
}

TEST(QuickInstructions, APrinterThatRefusesTheJobShowsPrinterError)
{
    TestSupport::GuiApp();
    QPrinter& p = Platform::Printer();
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QStringLiteral("/nonexistent-folder/quorvel/out.pdf"));
    TestSupport::DialogRecorder dialogs;
    frmQuickInstructions w;
    w.show();
    QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
    p.setOutputFileName({});
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("Printer Error"));
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Quorvel"));
    EXPECT_TRUE(w.isVisible());
}

TEST(About, NamesTheProgramAndVersionAndCloses)
{
    TestSupport::GuiApp();
    frmAbout w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(w.lblTitle->text(), Frmdisclaimer::ProgramTitle());
    EXPECT_EQ(w.lblVersion->text(), QStringLiteral("Version  (v10.1.0.0)"));
    EXPECT_FALSE(w.picIcon->pixmap().isNull());
    EXPECT_EQ(w.cmdOK->text(), QStringLiteral("OK"));
    w.show();
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());

    frmAbout w2;
    w2.show();
    EXPECT_TRUE(w2.close());
    EXPECT_FALSE(w2.isVisible());

    QTimer::singleShot(0, [] {
        auto* a = qobject_cast<frmAbout*>(QApplication::activeModalWidget());
        ASSERT_NE(a, nullptr);
        QTest::keyClick(a, Qt::Key_Return);
    });
    frmAbout::Open(nullptr);
}
