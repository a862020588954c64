#include "polars/ui/polar_print.h"

#include "platform/ui/printing.h"

#include <QFont>
#include <QPainter>
#include <QPrinter>

namespace Polars {

std::optional<QString> PrintPolarPlot(const QString& setUp, const PolarCanvas::Draw& diagram,
                                      const QVector<PrintedGraph>& graphs)
{
    QPrinter& printer = Platform::Printer();
    QPainter p;
    if (const std::optional<QString> refused = Platform::BeginJob(p, printer))
        return QStringLiteral("The polar plot was not printed: ") + *refused + QLatin1Char('.');
    QFont font(QStringLiteral("Sans Serif"), 9);
    p.setFont(font);
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution()).translated(
        -printer.pageLayout().paintRectPixels(printer.resolution()).topLeft());
    const double margin = page.width() / 15;
    const double line = p.fontMetrics().height();
    QFont title = font;
    title.setPointSize(14);
    p.setFont(title);
    p.drawText(QRectF(margin, margin, page.width() - 2 * margin, 3 * line), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Polar Plot: ") + setUp);
    p.setFont(font);
    const double top = margin + 4 * line;
    // The diagram in the left half at its shape (200 / 1.75 by 200).
    const double half = (page.width() - 3 * margin) / 2;
    const double height = std::min(half * 1.75, page.height() - top - margin);
    const QRectF diagramRect(margin, top, height / 1.75, height);
    p.fillRect(diagramRect, kBoxBackground);
    diagram(p, diagramRect, {});
    // The graphs one under another at their box shape, 4035 by 1995 and 315.
    double y = top;
    const double x = 2 * margin + half;
    for (const PrintedGraph& g : graphs) {
        const double gh = half * 1995.0 / 4035.0, sh = half * 315.0 / 4035.0;
        const QRectF graph(x, y, half, gh), scale(x, y + gh, half, sh);
        p.fillRect(graph.united(scale), kBoxBackground);
        g.draw(p, graph, scale);
        p.setPen(Qt::black);
        p.drawText(QRectF(x, y + gh + sh + line / 2, half, 2 * line), Qt::AlignLeft | Qt::AlignTop, g.title);
        y += gh + sh + 3 * line;
    }
    if (!p.end())
        return QStringLiteral("The printer refused the page.");
    return std::nullopt;
}

}  // namespace Polars
