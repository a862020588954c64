// The program's printer: Select Printer shows the print dialog on the one
// printer that later printouts use.
#include "support/gui_app.h"
#include "support/pdf_text.h"
#include "platform/ui/line_wrap.h"
#include "platform/ui/page_printer.h"
#include "platform/ui/printing.h"

#include <QApplication>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <string_view>

TEST(Printing, SelectPrinterShowsTheDialogOnTheProgramsPrinter)
{
    TestSupport::GuiApp();
    QPrinter* seen = nullptr;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        seen = d->printer();
        d->reject();
    });
    EXPECT_FALSE(Platform::SelectPrinter(nullptr));
    EXPECT_EQ(seen, &Platform::Printer());
    EXPECT_EQ(&Platform::Printer(), &Platform::Printer());
}

TEST(Printing, ARefusedJobIsAReasonNotASuccess)
{
    TestSupport::GuiApp();
    QPrinter& p = Platform::Printer();
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QStringLiteral("/nonexistent-folder/quorvel/out.pdf"));
    int lines = 0;
    Platform::PrintListOptions o;
    o.onLine = [&](int) { ++lines; };
    EXPECT_TRUE(Platform::PrintLines({QStringLiteral("a"), QStringLiteral("b")}, o).has_value());
    EXPECT_EQ(lines, 0);
    p.setOutputFileName({});
}

// A list longer than a page goes on over as many pages as it needs, every
// line once and in order, each page filled from its top.
TEST(Printing, LongListsRunOverPagesInOrder)
{
    TestSupport::GuiApp();
    REQUIRE_PDFTOTEXT();
    QTemporaryDir dir;
    QPrinter& p = PdfText::PrintToPdf(dir.filePath(QStringLiteral("long.pdf")));
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines << QStringLiteral("line %1").arg(i);
    Platform::PrintListOptions o;
    o.blankLinesBefore = 6;
    ASSERT_FALSE(Platform::PrintLines(lines, o));
    p.setOutputFileName({});

    const std::optional<QString> read = PdfText::LayoutText(dir.filePath(QStringLiteral("long.pdf")));
    ASSERT_TRUE(read.has_value());
    const QString text = *read;
    const QStringList pages = text.split(QChar(u'\f'), Qt::SkipEmptyParts);
    EXPECT_GE(pages.size(), 3);
    EXPECT_EQ(PdfText::PrintedLines(text), lines);
}

namespace {

// Prints `line` once with each way the program prints text.
struct PrintWay {
    std::string_view name;
    std::function<std::optional<QString>(const QString& line)> print;
};

const PrintWay kPrintWays[] = {
    {"a list of lines", [](const QString& line) { return Platform::PrintLines({line}); }},
    {"a page printed from a position",
     [](const QString& line) -> std::optional<QString> {
         Platform::PagePrinter page(Platform::Printer());
         if (std::optional<QString> refused = page.begin())
             return refused;
         // Well to the right, as the reports' second columns start.
         page.moveTo(page.W() / 2, page.H() / 10);
         page.line(line);
         if (!page.end())
             return QStringLiteral("not finished");
         return std::nullopt;
     }},
};

QStringList Words(const std::vector<PdfText::WordBox>& boxes)
{
    QStringList words;
    for (const PdfText::WordBox& w : boxes)
        words << w.text;
    return words;
}

}  // namespace

// A job the printer refused (a file that cannot be made) left the one
// printer marked active, and every later printout failed with it
// ("QPrinter::setColorMode: Cannot be changed while printer is active"),
// even after another printer was chosen.
TEST(Printing, AFailedJobLeavesThePrinterReadyForTheNext)
{
    TestSupport::GuiApp();
    REQUIRE_PDFTOTEXT();
    QTemporaryDir dir;
    for (const PrintWay& way : kPrintWays) {
        SCOPED_TRACE(way.name);
        QPrinter& printer = PdfText::PrintToPdf(dir.filePath(QStringLiteral("no such folder/out.pdf")));
        const std::optional<QString> refused = way.print(QStringLiteral("first try"));
        ASSERT_TRUE(refused.has_value());
        EXPECT_TRUE(refused->contains(Platform::kJobNotAccepted, Qt::CaseInsensitive)) << refused->toStdString();
        EXPECT_NE(printer.printerState(), QPrinter::Active);

        printer.setColorMode(QPrinter::GrayScale);
        EXPECT_EQ(printer.colorMode(), QPrinter::GrayScale);
        printer.setColorMode(QPrinter::Color);
        const QString pdf = dir.filePath(QStringLiteral("after.pdf"));
        PdfText::PrintToPdf(pdf);
        EXPECT_EQ(printer.outputFileName(), pdf);
        const std::optional<QString> failed = way.print(QStringLiteral("after the refusal"));
        EXPECT_FALSE(failed.has_value()) << failed.value_or(QString()).toStdString();
        const std::optional<QString> text = PdfText::LayoutText(pdf);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(PdfText::PrintedLines(*text), QStringList{QStringLiteral("after the refusal")});
        QFile::remove(pdf);
        printer.setOutputFileName({});
    }
}

// On a machine without a printer Qt prints into a PDF file, and none has
// been named until the user chooses one: the message says how to.
TEST(Printing, WithoutAPrinterTheMessageSaysToChooseOne)
{
    TestSupport::GuiApp();
    QTemporaryDir dir;
    for (const PrintWay& way : kPrintWays) {
        SCOPED_TRACE(way.name);
        QPrinter& printer = Platform::Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName({});
        const std::optional<QString> refused = way.print(QStringLiteral("no printer"));
        ASSERT_TRUE(refused.has_value());
        EXPECT_TRUE(refused->contains(QStringLiteral("choose one with File > \"Select Printer\""))) << refused->toStdString();
        EXPECT_NE(printer.printerState(), QPrinter::Active);
        const QString pdf = dir.filePath(QStringLiteral("chosen.pdf"));
        PdfText::PrintToPdf(pdf);
        EXPECT_FALSE(way.print(QStringLiteral("chosen")).has_value());
        EXPECT_TRUE(QFile::exists(pdf));
        printer.setOutputFileName({});
    }
}

// A line wider than the room left to it ran off the paper's right edge
// (the tide curve page's attribution line): it goes on over the lines it
// needs, every word inside the printable area and in its order.
TEST(Printing, LongLinesStayInsideThePrintableArea)
{
    TestSupport::GuiApp();
    REQUIRE_PDFTOTEXT();
    QTemporaryDir dir;
    QStringList words;
    for (int i = 1; i <= 60; ++i)
        words << QStringLiteral("word%1").arg(i);
    const QString unbroken = QString(QLatin1Char('x')).repeated(150);
    struct Line {
        std::string_view name;
        QString text;
    };
    const Line lines[] = {
        {"words and blanks", words.join(QLatin1Char(' '))},
        {"tab stops between the words", words.join(QLatin1Char('\t'))},
        {"one word wider than the page", unbroken},
    };
    for (const PrintWay& way : kPrintWays)
        for (const Line& line : lines) {
            SCOPED_TRACE(std::string(way.name) + ", " + std::string(line.name));
            const QString pdf = dir.filePath(QStringLiteral("wide.pdf"));
            QPrinter& printer = PdfText::PrintToPdf(pdf);
            ASSERT_FALSE(way.print(line.text).has_value());
            printer.setOutputFileName({});
            const std::optional<std::vector<PdfText::WordBox>> boxes = PdfText::WordBoxes(pdf);
            ASSERT_TRUE(boxes.has_value());
            const QStringList outside = PdfText::WordsOutside(*boxes, PdfText::PrintableArea(printer));
            EXPECT_TRUE(outside.isEmpty()) << outside.join(QLatin1Char('\n')).toStdString();
            if (line.text == unbroken)
                EXPECT_EQ(Words(*boxes).join(QString()), unbroken);
            else
                EXPECT_EQ(Words(*boxes), words);
            QFile::remove(pdf);
        }
}

TEST(LineWrap, LinesAreBrokenAtBlanksWithinTheRoom)
{
    // One unit a character, tab stops every four.
    const auto width = [](const QString& text) {
        double x = 0;
        for (const QChar c : text)
            x = c == QLatin1Char('\t') ? (std::floor(x / 4) + 1) * 4 : x + 1;
        return x;
    };
    struct Case {
        std::string_view name;
        QString text;
        double room;
        QStringList lines;
    };
    const Case cases[] = {
        {"a line that fits stays whole", "the tide", 8, {"the tide"}},
        {"broken at the last blank that fits", "the tide turns at noon", 10, {"the tide", "turns at", "noon"}},
        {"blanks that would start a carried line are dropped", "one    two", 5, {"one", "two"}},
        {"a word wider than the room is cut where the room ends", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"the first line keeps its indent", "  ab cd", 5, {"  ab", "cd"}},
        {"tab stops are measured", "a\tb\tc", 5, {"a\tb", "c"}},
        {"an empty line stays one line", "", 5, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Platform::WrapToWidth(c.text, c.room, width), c.lines);
    }
}
