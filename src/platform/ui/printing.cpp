#include "platform/ui/printing.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <cmath>

namespace Platform {

namespace {
constexpr int kTabStopChars = 8;  // tab stops every eight average characters
}

QPrinter& Printer()
{
    // Never destroyed: a QPrinter must not outlive the QApplication's
    // print support, which is torn down before statics are.
    static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

bool SelectPrinter(QWidget* parent)
{
    QPrintDialog dialog(&Printer(), parent);
    dialog.setWindowTitle(QStringLiteral("Select Printer"));
    return dialog.exec() == QDialog::Accepted;
}

double PrintTabStop(const QFont& font)
{
    // Measured in points so that it does not depend on the printer.
    QFont f(font);
    if (f.pointSizeF() <= 0)
        f.setPointSizeF(10);
    QPrinter& printer = Printer();
    const QFontMetricsF fm(f, &printer);
    return fm.averageCharWidth() * kTabStopChars * 72.0 / printer.resolution();
}

std::optional<QString> PrintLines(const QStringList& lines, const PrintListOptions& options)
{
    QPrinter& printer = Printer();
    QPainter painter;
    if (!painter.begin(&printer))
        return QStringLiteral("The printer did not accept the job.");
    QFont font(options.font);
    if (font.pointSizeF() <= 0)
        font.setPointSizeF(10);
    painter.setFont(font);
    const QFontMetricsF fm(painter.font(), &printer);
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRectF paper = printer.pageLayout().fullRectPixels(printer.resolution());
    // A fifteenth of the page width, measured from the paper's edge like
    // the printable area's own origin.
    const double left = paper.width() / 15.0 - page.left();
    const double lineHeight = fm.lineSpacing();
    const double tabStop = fm.averageCharWidth() * kTabStopChars;
    // A tab moves on to the next tab stop counted from the margin.
    auto drawLine = [&](const QString& text, double baseline) {
        double x = 0;
        const QStringList parts = text.split(QLatin1Char('\t'));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0)
                x = (std::floor(x / tabStop + 1e-9) + 1) * tabStop;
            if (!parts[i].isEmpty()) {
                painter.drawText(QPointF(left + x, baseline), parts[i]);
                x += fm.horizontalAdvance(parts[i]);
            }
        }
    };

    double y = 0;
    auto nextLine = [&]() -> bool {
        if (y + lineHeight > page.height()) {
            if (!printer.newPage())
                return false;
            y = 0;
        }
        return true;
    };
    for (int i = 0; i < options.blankLinesBefore; ++i) {
        if (!nextLine())
            return QStringLiteral("The printer refused a new page.");
        y += lineHeight;
    }
    for (int i = 0; i < lines.size(); ++i) {
        if (options.onLine)
            options.onLine(i);
        if (!nextLine())
            return QStringLiteral("The printer refused a new page.");
        drawLine(lines[i], y + fm.ascent());
        y += lineHeight;
        // The empty lines after a line only move down the page; at its
        // foot they end, so no page is sent blank.
        for (int b = 0; b < options.blankLinesAfterEach && y + lineHeight <= page.height(); ++b)
            y += lineHeight;
    }
    if (!painter.end())
        return QStringLiteral("The printer did not finish the job.");
    return std::nullopt;
}

}  // namespace Platform
