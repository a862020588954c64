// "Read Manual" driven as a user drives it: the manual shown fitted and at
// its first page, the pages turned by the toolbar and the keys, the zoom
// steps, another PDF opened, a missing document, and the manual printed
// (read back with pdftoppm and ImageMagick's compare).
#include "help/manual_documents.h"
#include "help/ui/frm_pdf_reader.h"
#include "platform/ui/printing.h"
#include "support/gui_app.h"
#include "support/modal.h"
#include "support/pdf_text.h"
#include "support/recorder.h"
#include "support/reference_tools.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace {

// The full manual, used wherever a document of several pages is needed.
const QString kFull = QStringLiteral("Quorvel Manual.pdf");

// Each test gets a freshly shown reader owned by the unique_ptr. Delete-on-close is turned off so
// that closing the window cannot delete an object the pointer will delete again.
class PdfReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::GuiApp();
        reader_ = std::make_unique<frmPDFReader>();
        reader_->setAttribute(Qt::WA_DeleteOnClose, false);
        reader_->show();
    }
    // Opens a manual by file name, then returns the same reader for chaining.
    frmPDFReader& open(const QString& fileName)
    {
        reader_->openManual(fileName);
        return *reader_;
    }
    // Triggers the named action directly, with the same effect as clicking its toolbar button.
    void press(const char* button) { reader_->action(QString::fromLatin1(button))->trigger(); }
    std::unique_ptr<frmPDFReader> reader_;
};

// Returns -1 when the tool cannot be started or runs past two minutes, otherwise its exit code.
// When out is given, it receives standard output followed by standard error.
int RunTool(const QString& tool, const QStringList& args, QString* out = nullptr)
{
    QProcess run;
    run.start(QStandardPaths::findExecutable(tool), args);
    if (!run.waitForFinished(120000))
        return -1;
    if (out)
        *out = QString::fromUtf8(run.readAllStandardOutput() + run.readAllStandardError());
    return run.exitCode();
}

}  // namespace

TEST_F(PdfReaderTest, AManualOpensFittedOnItsFirstPageWithItsLabel)
{
    frmPDFReader& r = open(kFull);
    EXPECT_EQ(r.windowTitle(), QStringLiteral("Read Manual"));
    // More than two pages are needed so that the later page steps can move both ways.
    ASSERT_GT(r.pageCount(), 2);
    EXPECT_EQ(r.currentPage(), 1);
    EXPECT_EQ(r.pageLabel()->text(), QStringLiteral("Page 1 of %1").arg(r.pageCount()));
    EXPECT_EQ(r.view()->zoomMode(), QPdfView::ZoomMode::FitInView);
    EXPECT_EQ(r.view()->pageMode(), QPdfView::PageMode::SinglePage);
    // The seven toolbar buttons' captions and tips.
    const struct { const char* key; const char* caption; const char* tip; } buttons[] = {
        {"FIRST", "First Page", "First Page"}, {"BACK", "Prev Page", "Previous Page"},
        {"NEXT", "Next Page", "Next Page"},    {"LAST", "Last Page", "Last Page"},
        {"ZOOMIN", "Zoom In", "Zoom in"},      {"ZOOMOUT", "Zoom Out", "Zoom out"},
    };
    // Each toolbar action is looked up by its key, then its caption and its tip are checked.
    for (const auto& b : buttons) {
        QAction* a = r.action(QString::fromLatin1(b.key));
        ASSERT_TRUE(a) << b.key;
        EXPECT_EQ(a->text(), QString::fromLatin1(b.caption));
        EXPECT_EQ(a->toolTip(), QString::fromLatin1(b.tip));
    }
}

TEST_F(PdfReaderTest, ButtonsAndKeysTurnThePagesAndOtherKeysDoNothing)
{
    frmPDFReader& r = open(kFull);
    const int n = r.pageCount();
    struct Step { const char* what; std::function<void()> act; int page; };
    // Sends the key to the view's viewport, where a user's key press would arrive.
    const auto key = [&r](Qt::Key k) { return [&r, k] { QTest::keyClick(r.view()->viewport(), k); }; };
    // The steps run in order, and each expected page follows from the one before. Back on page 1
    // stays at 1. Next goes to 2, Page Down to 3 and Page Up back to 2. Home, End, Left and Right
    // leave it at 2. Last goes to n, where Next and Page Down stay, and First returns to 1.
    const std::vector<Step> steps = {
        {"Prev on the first page", [&] { press("BACK"); }, 1},
        {"Next", [&] { press("NEXT"); }, 2},
        {"Page Down", key(Qt::Key_PageDown), 3},
        {"Page Up", key(Qt::Key_PageUp), 2},
        {"Home", key(Qt::Key_Home), 2},
        {"End", key(Qt::Key_End), 2},
        {"Left", key(Qt::Key_Left), 2},
        {"Right", key(Qt::Key_Right), 2},
        {"Last", [&] { press("LAST"); }, n},
        {"Next on the last page", [&] { press("NEXT"); }, n},
        {"Page Down on the last page", key(Qt::Key_PageDown), n},
        {"First", [&] { press("FIRST"); }, 1},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(r.currentPage(), s.page) << s.what;
        // The label has to follow every step, moves that change nothing included.
        EXPECT_EQ(r.pageLabel()->text(), QStringLiteral("Page %1 of %2").arg(s.page).arg(n)) << s.what;
    }
}

TEST_F(PdfReaderTest, ZoomStepsAreAQuarterFromTheFittedPage)
{
    frmPDFReader& r = open(QStringLiteral("Overview.pdf"));
    // Steps are measured from the fitted zoom that is actually in effect, not from a factor of 1.
    const double fitted = r.effectiveZoom();
    ASSERT_GT(fitted, 0.0);
    press("ZOOMIN");
    EXPECT_EQ(r.view()->zoomMode(), QPdfView::ZoomMode::Custom);
    EXPECT_NEAR(r.view()->zoomFactor(), fitted * 1.25, 1e-9);
    press("ZOOMIN");
    EXPECT_NEAR(r.view()->zoomFactor(), fitted * 1.25 * 1.25, 1e-9);
    // Three steps out from f·1.25² give f·1.5625/1.953125, which is f/1.25.
    press("ZOOMOUT");
    press("ZOOMOUT");
    press("ZOOMOUT");
    EXPECT_NEAR(r.view()->zoomFactor(), fitted / 1.25, 1e-9);
    EXPECT_EQ(r.currentPage(), 1);
}

TEST_F(PdfReaderTest, AMissingManualNamesItselfAndTheNextRequestOpensItsOwn)
{
    frmPDFReader& r = open(QStringLiteral("Not There.pdf"));
    // The caption carries the status and the file name. With no document there are no pages and
    // the label is empty.
    EXPECT_EQ(r.windowTitle(), QStringLiteral("PDF NOT FOUND STATUS = 3 Not There.pdf"));
    EXPECT_EQ(r.pageCount(), 0);
    EXPECT_EQ(r.pageLabel()->text(), QString());
    // Next and Zoom In on an empty view leave the page at 0.
    press("NEXT");
    press("ZOOMIN");
    EXPECT_EQ(r.currentPage(), 0);
    // A later request shows the document asked for, under the window's own
    // caption.
    open(QStringLiteral("Routes.pdf"));
    // The caption returns to "Read Manual", and the document's Title metadata shows it really is
    // Routes.
    EXPECT_EQ(r.windowTitle(), QStringLiteral("Read Manual"));
    EXPECT_GE(r.pageCount(), 1);
    EXPECT_EQ(r.document()->metaData(QPdfDocument::MetaDataField::Title).toString(), QStringLiteral("Routes"));
}

TEST_F(PdfReaderTest, OpenPdfShowsTheChosenFileAndCancelLeavesTheViewEmpty)
{
    TestSupport::DialogRecorder dialogs;
    frmPDFReader& r = open(QStringLiteral("Overview.pdf"));
    // An empty answer stands for a cancelled file dialog. The view is then left empty even though
    // Overview was open.
    dialogs.queueFile(std::nullopt);
    r.action(QStringLiteral("mnuOpenPDF"))->trigger();
    ASSERT_EQ(dialogs.fileDialogs().size(), 1u);
    EXPECT_TRUE(dialogs.fileDialogs()[0].filter.contains(QStringLiteral("*.pdf")));
    EXPECT_EQ(r.pageCount(), 0);
    EXPECT_EQ(r.pageLabel()->text(), QString());

    // The chosen path is loaded and shown on page 1, under the usual caption.
    dialogs.queueFile(Help::ManualPath(kFull));
    r.action(QStringLiteral("mnuOpenPDF"))->trigger();
    EXPECT_GT(r.pageCount(), 2);
    EXPECT_EQ(r.pageLabel()->text(), QStringLiteral("Page 1 of %1").arg(r.pageCount()));
    EXPECT_EQ(r.windowTitle(), QStringLiteral("Read Manual"));

    // A file that is no PDF: the view stays empty, the caption as it was.
    QTemporaryDir tmp;
    QFile junk(tmp.filePath(QStringLiteral("junk.pdf")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a pdf");
    junk.close();
    dialogs.queueFile(junk.fileName());
    r.action(QStringLiteral("mnuOpenPDF"))->trigger();
    EXPECT_EQ(r.pageCount(), 0);
    EXPECT_EQ(r.windowTitle(), QStringLiteral("Read Manual"));
    // An unreadable file shows no message box either.
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(PdfReaderTest, SelectPrinterCancelledChangesNothing)
{
    frmPDFReader& r = open(QStringLiteral("Overview.pdf"));
    const QString before = Platform::Printer().printerName();
    bool seen = false;
    // The print dialog is rejected as soon as it appears, and seen records that it did appear.
    TestSupport::WhenShown<QPrintDialog>([](QPrintDialog& d) { d.reject(); }, &seen);
    r.action(QStringLiteral("mnuSelectPrinter"))->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(Platform::Printer().printerName(), before);
    EXPECT_EQ(r.currentPage(), 1);
}

TEST_F(PdfReaderTest, PrintPutsEveryPageOnThePrinterEachNearestItsSource)
{
    for (const char* tool : {"pdftoppm", "pdfinfo"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QUORVEL_REFERENCE_MISSING(tool, "poppler-utils");
    if (QStandardPaths::findExecutable(QStringLiteral("compare")).isEmpty())
        QUORVEL_REFERENCE_MISSING("compare", "imagemagick");
    TestSupport::DialogRecorder dialogs;
    QTemporaryDir tmp;
    // The source is resolved with the same lookup the reader uses, so printed and source pages
    // come from one file.
    const QString source = Help::ManualPath(QStringLiteral("Mouse Screen and Keyboard.pdf"));
    frmPDFReader& r = open(QStringLiteral("Mouse Screen and Keyboard.pdf"));
    const int n = r.pageCount();
    ASSERT_GE(n, 2) << "a manual of several pages shows the order";
    const QString printed = tmp.filePath(QStringLiteral("printed.pdf"));
    // Printer output goes to a file, and is cleared afterwards, so that the shared printer does
    // not carry this setting into later tests.
    PdfText::PrintToPdf(printed);
    r.action(QStringLiteral("mnuPrint"))->trigger();
    Platform::Printer().setOutputFileName({});
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.texts().join('|').toStdString();

    QString info;
    ASSERT_EQ(RunTool(QStringLiteral("pdfinfo"), {printed}, &info), 0);
    // The printed document must have exactly as many pages as the one shown.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(n)))) << info.toStdString();
    // Both documents are rendered at 40 dpi, as p-*.png and s-*.png, then listed in name order.
    ASSERT_EQ(RunTool(QStringLiteral("pdftoppm"), {"-r", "40", "-png", printed, tmp.filePath("p")}), 0);
    ASSERT_EQ(RunTool(QStringLiteral("pdftoppm"), {"-r", "40", "-png", source, tmp.filePath("s")}), 0);
    const QStringList printedPages = QDir(tmp.path()).entryList({"p-*.png"}, QDir::Files, QDir::Name);
    const QStringList sourcePages = QDir(tmp.path()).entryList({"s-*.png"}, QDir::Files, QDir::Name);
    ASSERT_EQ(printedPages.size(), n);
    ASSERT_EQ(sourcePages.size(), n);
    // Each printed page is compared with every source page, keeping the lowest and the
    // second-lowest error. For example, errors of 0.02, 0.10 and 0.09 give best 0.02 at page 1 and
    // next 0.09, and 0.02 is below 0.0675.
    for (int i = 0; i < n; ++i) {
        int nearest = -1;
        double best = 1e9, next = 1e9;
        for (int j = 0; j < n; ++j) {
            QString out;
            RunTool(QStringLiteral("compare"), {"-metric", "RMSE", tmp.filePath(printedPages[i]),
                                               tmp.filePath(sourcePages[j]), "null:"}, &out);
            // "1234.5 (0.0188)": the normalised error in brackets.
            const double e = QRegularExpression(QStringLiteral("\\(([0-9.e-]+)\\)")).match(out).captured(1).toDouble();
            if (e < best) {
                next = best;
                best = e;
                nearest = j;
            } else if (e < next) {
                next = e;
            }
        }
        EXPECT_EQ(nearest, i) << "printed page " << i + 1 << " error " << best;
        // Printed text is a picture of the page, so it never matches to the
        // pixel; but it is clearly nearer its own page than any other.
        EXPECT_LT(best, 0.75 * next) << "printed page " << i + 1;
    }
}

TEST_F(PdfReaderTest, AFailedPrintSaysWhy)
{
    TestSupport::DialogRecorder dialogs;
    frmPDFReader& r = open(QStringLiteral("Overview.pdf"));
    // The output folder does not exist, so printing fails. Exactly one message, starting with the
    // prefix below, has to explain why.
    PdfText::PrintToPdf(QStringLiteral("/nonexistent-folder/quorvel/manual.pdf"));
    r.action(QStringLiteral("mnuPrint"))->trigger();
    Platform::Printer().setOutputFileName({});
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.texts().front().startsWith(QStringLiteral("The manual could not be printed: ")))
        << dialogs.texts().front().toStdString();
}
