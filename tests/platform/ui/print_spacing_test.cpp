// Double spacing in list printouts: an empty line after every line, the
// lines still in order over as many pages as they need, and no page sent
// holding nothing but the empty lines of the last line.
#include "support/gui_app.h"
#include "support/pdf_text.h"
#include "platform/ui/printing.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Printing, DoubleSpacedListsRunOverPagesInOrder)
{
    TestSupport::GuiApp();
    REQUIRE_PDFTOTEXT();
    QTemporaryDir dir;
    const auto print = [&](int count, int after, const QString& name) {
        QPrinter& p = PdfText::PrintToPdf(dir.filePath(name));
        QStringList lines;
        for (int i = 1; i <= count; ++i)
            lines << QStringLiteral("line %1").arg(i);
        Platform::PrintListOptions o;
        o.blankLinesBefore = 7;
        o.blankLinesAfterEach = after;
        EXPECT_FALSE(Platform::PrintLines(lines, o));
        p.setOutputFileName({});
        const std::optional<QString> text = PdfText::LayoutText(dir.filePath(name));
        EXPECT_TRUE(text.has_value());
        return text.value_or(QString());
    };
    const QString single = print(120, 0, QStringLiteral("single.pdf"));
    const QString twice = print(120, 1, QStringLiteral("double.pdf"));
    // Each line once, in order.
    const QStringList got = PdfText::PrintedLines(twice);
    ASSERT_EQ(got.size(), 120);
    EXPECT_EQ(got.first(), QStringLiteral("line 1"));
    EXPECT_EQ(got.last(), QStringLiteral("line 120"));
    // Twice the lines a page: about twice the pages, none of them blank.
    const QStringList pages = twice.split(QChar(u'\f'), Qt::SkipEmptyParts);
    const QStringList singlePages = single.split(QChar(u'\f'), Qt::SkipEmptyParts);
    EXPECT_GT(pages.size(), singlePages.size());
    for (const QString& page : pages)
        EXPECT_FALSE(page.trimmed().isEmpty());
    // An empty line between two printed lines.
    const qsizetype a = twice.indexOf(QStringLiteral("line 1\n"));
    const qsizetype b = twice.indexOf(QStringLiteral("line 2\n"));
    ASSERT_GE(a, 0);
    EXPECT_GE(twice.mid(a, b - a).count(QLatin1Char('\n')), 2);
}
