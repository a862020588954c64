#include "platform/ui/printing.h"

#include "platform/ui/line_wrap.h"

#include <QFontMetricsF>
#include <QPaintEngine>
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

std::optional<QString> BeginJob(QPainter& painter, QPrinter& printer)
{
    // Without a print queue Qt prints into a PDF file, and without a file
    // name there is nowhere to print.
    const bool queue = printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty();
    if (!queue && printer.outputFileName().isEmpty())
        return kNoPrinterChosen;
    if (painter.begin(&printer))
        return std::nullopt;
    // The engine stays marked active after a failed start; ending it makes
    // the printer idle again (nothing was opened, so nothing is sent).
    if (printer.printerState() == QPrinter::Active && printer.paintEngine())
        printer.paintEngine()->end();
    return kJobNotAccepted;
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
    if (const std::optional<QString> refused = BeginJob(painter, printer))
        return refused->left(1).toUpper() + refused->mid(1) + QLatin1Char('.');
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
    // Tab stops are counted from the margin.
    const auto width = [&](const QString& text) { return LayOutTabbed(text, fm, tabStop); };
    const double room = page.width() - left;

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
        for (const QString& part : WrapToWidth(lines[i], room, width)) {
            if (!nextLine())
                return QStringLiteral("The printer refused a new page.");
            LayOutTabbed(part, fm, tabStop, [&](double x, const QString& piece) {
                painter.drawText(QPointF(left + x, y + fm.ascent()), piece);
            });
            y += lineHeight;
        }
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
