#pragma once
// Printouts read back: pdftotext (poppler-utils) turns the PDF the program
// printed into text laid out as on the page, each page ended by a form
// feed. Header only.
#include "platform/ui/printing.h"
#include "support/reference_tools.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRectF>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace PdfText {

// The program's printer set to print A4 pages into the PDF file `pdf`.
inline QPrinter& PrintToPdf(const QString& pdf)
{
    QPrinter& p = Platform::Printer();
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setPageSize(QPageSize(QPageSize::A4));
    p.setOutputFileName(pdf);
    return p;
}

inline QString Pdftotext() { return QStandardPaths::findExecutable(QStringLiteral("pdftotext")); }

// The text of `pdf` (pdftotext -layout); nothing when pdftotext did not
// finish.
inline std::optional<QString> LayoutText(const QString& pdf)
{
    QProcess run;
    run.start(Pdftotext(), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!run.waitForFinished(60000))
        return std::nullopt;
    return QString::fromUtf8(run.readAllStandardOutput());
}

// The lines of `text` that hold more than white space, trimmed, in order
// over all its pages.
inline QStringList PrintedLines(const QString& text)
{
    QStringList got;
    for (const QString& l : text.split(QRegularExpression(QStringLiteral("[\\n\\f]"))))
        if (!l.trimmed().isEmpty())
            got << l.trimmed();
    return got;
}

// A word of a printed page and its box in points from the paper's top
// left corner.
struct WordBox {
    int page = 0;  // from 1
    QRectF box;
    QString text;
};

// Every word of `pdf` with its page and box (pdftotext -bbox); nothing
// when pdftotext did not finish.
inline std::optional<std::vector<WordBox>> WordBoxes(const QString& pdf)
{
    QProcess run;
    run.start(Pdftotext(), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!run.waitForFinished(60000))
        return std::nullopt;
    const QString html = QString::fromUtf8(run.readAllStandardOutput());
    std::vector<WordBox> words;
    int page = 0;
    static const QRegularExpression re(QStringLiteral(
        "<page|<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        words.push_back({page, QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                      QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                         m.captured(5)});
    }
    return words;
}

// The part of the paper `printer` prints on, in points.
inline QRectF PrintableArea(const QPrinter& printer) { return printer.pageLayout().paintRect(QPageLayout::Point); }

// The words of `words` that reach outside `area` by more than half a point
// (pdftotext rounds), each as "page N: word at (x, y)-(x, y)".
inline QStringList WordsOutside(const std::vector<WordBox>& words, const QRectF& area)
{
    QStringList out;
    const QRectF within = area.adjusted(-0.5, -0.5, 0.5, 0.5);
    for (const WordBox& w : words)
        if (!within.contains(w.box))
            out << QStringLiteral("page %1: \"%2\" at (%3, %4)-(%5, %6)")
                       .arg(w.page)
                       .arg(w.text)
                       .arg(w.box.left())
                       .arg(w.box.top())
                       .arg(w.box.right())
                       .arg(w.box.bottom());
    return out;
}

}  // namespace PdfText

#define REQUIRE_PDFTOTEXT()                                                  \
    do {                                                                     \
        if (PdfText::Pdftotext().isEmpty())                                  \
            QUORVEL_REFERENCE_MISSING("pdftotext", "poppler-utils");    \
    } while (0)
