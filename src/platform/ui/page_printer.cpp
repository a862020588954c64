/*
 * Prints a report through its own QPainter from a current position (x_, y_) in device units
 * measured from the paper's top left corner. begin must succeed before any drawing; it fixes
 * origin_, which every drawing call adds to turn those positions into the painter's. line wraps
 * against the printable right edge and moves y_ down; text and drawLine leave the position alone.
 */
#include "platform/ui/page_printer.h"

#include "platform/ui/line_wrap.h"
#include "platform/ui/printing.h"

#include <QFontMetricsF>
#include <QPrinter>

#include <cmath>

namespace Platform {

std::optional<QString> PagePrinter::begin()
{
    if (std::optional<QString> refused = BeginJob(painter_, printer_))
        return refused;
    const QRectF page = printer_.pageLayout().paintRectPixels(printer_.resolution());
    const QRectF paper = printer_.pageLayout().fullRectPixels(printer_.resolution());
    // Positions are measured from the paper's top left corner.
    origin_ = QPointF(-page.left(), -page.top());
    // printable_ is the paint rect moved into paper positions; the painter's (0,0) is that rect's
    // top left, so with page.left() at 100 a paper x of 100 lands at painter x 0.
    printable_ = page.translated(-paper.topLeft());
    w_ = paper.width();
    h_ = paper.height();
    setFont(10, false);
    return std::nullopt;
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
    const auto width = [&](const QString& t) { return LayOutTabbed(t, fm, tab); };
    // A position with hardly any room left to its right is a layout's own
    // (a column off the paper): its line is printed as it is.
    const double room = printable_.right() - x_;
    const QStringList parts = room >= 10 * fm.averageCharWidth() ? WrapToWidth(text, room, width) : QStringList{text};
    for (const QString& part : parts) {
        LayOutTabbed(part, fm, tab, [&](double x, const QString& piece) {
            // drawText places the baseline, so the line's top at y_ is lowered by the font's
            // ascent.
            painter_.drawText(origin_ + QPointF(x_ + x, y_ + fm.ascent()), piece);
        });
        // x_ stays as it is, so every carried-on part starts at the same x.
        y_ += fm.lineSpacing();
    }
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
