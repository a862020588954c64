// The program's printer: Select Printer shows the print dialog on the one
// printer that later printouts use.
#include "support/gui_app.h"
#include "support/pdf_text.h"
#include "platform/ui/printing.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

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
