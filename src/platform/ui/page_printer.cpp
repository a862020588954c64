#include "platform/ui/page_printer.h"

#include <QFontMetricsF>
#include <QPrinter>

#include <cmath>

namespace Platform {

bool PagePrinter::begin()
{
    if (!painter_.begin(&printer_))
        return false;
    const QRectF page = printer_.pageLayout().paintRectPixels(printer_.resolution());
    const QRectF paper = printer_.pageLayout().fullRectPixels(printer_.resolution());
    // Positions are measured from the paper's top left corner.
    origin_ = QPointF(-page.left(), -page.top());
    w_ = paper.width();
    h_ = paper.height();
    setFont(10, false);
    return true;
}

bool PagePrinter::newPage() { return printer_.newPage(); }

double PagePrinter::pointUnits() const { return printer_.resolution() / 72.0; }

void PagePrinter::setFont(double points, bool bold)
{
    QFont f = painter_.font();
    f.setPointSizeF(points);
    f.setBold(bold);
    painter_.setFont(f);
}

void PagePrinter::setBold(bool bold) { setFont(painter_.font().pointSizeF(), bold); }

double PagePrinter::lineHeight() const { return QFontMetricsF(painter_.font(), &printer_).lineSpacing(); }

double PagePrinter::mHeight() const
{
    return QFontMetricsF(painter_.font(), &printer_).tightBoundingRect(QStringLiteral("M")).height();
}

void PagePrinter::line(const QString& text)
{
    const QFontMetricsF fm(painter_.font(), &printer_);
    const double tab = fm.averageCharWidth() * 8;
    double x = 0;
    const QStringList parts = text.split(QLatin1Char('\t'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            x = (std::floor(x / tab + 1e-9) + 1) * tab;
        if (!parts[i].isEmpty()) {
            painter_.drawText(origin_ + QPointF(x_ + x, y_ + fm.ascent()), parts[i]);
            x += fm.horizontalAdvance(parts[i]);
        }
    }
    y_ += fm.lineSpacing();
}

void PagePrinter::text(double x, double y, const QString& t)
{
    const QFontMetricsF fm(painter_.font(), &printer_);
    painter_.drawText(origin_ + QPointF(x, y + fm.ascent()), t);
}

void PagePrinter::drawLine(double x1, double y1, double x2, double y2)
{
    painter_.drawLine(origin_ + QPointF(x1, y1), origin_ + QPointF(x2, y2));
}

}  // namespace Platform
