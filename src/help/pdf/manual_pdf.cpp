// Makes one manual: the Markdown files given, each from a new page, printed
// into an A4 PDF whose title is the Help > Manual item that opens it.
//   quorvel_manual_pdf <out.pdf> <title> <in.md>...
#include "platform/whole_file.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextStream>
#include <QTextTable>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: quorvel_manual_pdf <out.pdf> <title> <in.md>...\n");
        return 2;
    }
    const QString out = args.at(1);
    const QString title = args.at(2);

    QTextDocument manual;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10.5);
    manual.setDefaultFont(font);
    QTextCursor cursor(&manual);
    for (int i = 3; i < args.size(); ++i) {
        QFile in(args.at(i));
        if (!in.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(args.at(i)));
            return 1;
        }
        QTextDocument part;
        part.setMarkdown(QString::fromUtf8(in.readAll()));
        if (i > 3) {
            QTextBlockFormat newPage;
            newPage.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.insertBlock(newPage);
        }
        cursor.insertFragment(QTextDocumentFragment(&part));
    }

    // Markdown tables come without widths: across the page, the first
    // column a third of it, with room round each cell.
    for (QTextBlock block = manual.begin(); block.isValid(); block = block.next()) {
        QTextCursor at(block);
        QTextTable* table = at.currentTable();
        if (!table || table->format().width().type() == QTextLength::PercentageLength)
            continue;
        QTextTableFormat format = table->format();
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        QList<QTextLength> columns;
        for (int c = 0; c < table->columns(); ++c)
            columns << QTextLength(QTextLength::PercentageLength,
                                   table->columns() == 2 ? (c == 0 ? 34 : 66) : 100.0 / table->columns());
        format.setColumnWidthConstraints(columns);
        format.setCellPadding(3);
        format.setCellSpacing(0);
        format.setBorder(0.5);
        format.setBorderCollapse(true);
        table->setFormat(format);
    }

    // Made in memory and saved through the program's one writer, so that a
    // failed run never leaves half a manual behind.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Quorvel"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        writer.setResolution(300);
        manual.print(&writer);
    }
    if (const std::optional<QString> failed = Platform::SaveWholeFile(out, pdf.data())) {
        std::fprintf(stderr, "%s\n", qPrintable(*failed));
        return 1;
    }
    return 0;
}
