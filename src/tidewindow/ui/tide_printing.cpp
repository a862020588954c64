/*
 * Prints a day's tide curve, the day's hourly heights, a month table and the sun table through a
 * PagePrinter on the platform printer. Each function starts the job with begin and returns its
 * refusal text if there is one. It places its text in the printable area found by Printable and
 * ends with the data-owner notice. It returns nullopt on success, or kNotFinished or kNoPage as
 * the reason for failure.
 */
#include "tidewindow/ui/tide_printing.h"

#include "core/position_text.h"
#include "platform/ui/page_printer.h"
#include "platform/ui/printing.h"
#include "streams/diamond_reports.h"

#include <QPen>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace TidePrinting {

namespace {

using Platform::PagePrinter;

const QString kNotFinished = QStringLiteral("the printer did not finish the job");
const QString kNoPage = QStringLiteral("the printer refused a new page");

// The printable area in the printer's paper coordinates.
QRectF Printable(PagePrinter& p)
{
    QPrinter& pr = p.printer();
    const QRectF page = pr.pageLayout().paintRectPixels(pr.resolution());
    const QRectF paper = pr.pageLayout().fullRectPixels(pr.resolution());
    return page.translated(-paper.topLeft());
}

void Notice(PagePrinter& p)
{
    for (const QString& l : DiamondReports::DataOwnerNotice())
        p.line(l);
    p.line({});
    p.line(TideWindow::PublisherLine());
}

}  // namespace

std::optional<QString> PrintTideCurve(const DayPage& day)
{
    PagePrinter p(Platform::Printer());
    if (std::optional<QString> refused = p.begin())
        return refused;
    const QRectF area = Printable(p);
    const double W = area.width(), H = area.height();
    // One twip is 1/1440 inch, so this is device pixels per twip. At 600 dpi it is about 0.417,
    // which makes the 220-twip label offset about 92 pixels.
    const double twip = p.printer().resolution() / 1440.0;
    const double ox = area.left() + W / 20, oy = area.top() + H / 15;
    // The frame is half the printable height tall and 0.9 of its width wide, and it sits W/20 in
    // from the left and H/15 down from the top.
    const double P = H / 2, Q = W * 0.9;
    auto at = [&](double x, double y) { return QPointF(ox + x, oy + y) + p.origin(); };

    const TideHtPrediction::TideDayCurve& c = day.curve;
    // Curve points from 0 to last-1 are drawn, limited by both the point count and the size of the
    // vector.
    const int last = std::min<int>(c.curvePointCount - 1, c.tide.size());  // points 0..last-1: 00:00 to 24:10
    QVector<double> heights;
    for (int k = 0; k < last; ++k)
        heights << c.tide[k].valueM;
    const TideWindow::CurvePrintScale s = TideWindow::CurvePrintScaleFor(heights);
    const int N = s.metres;
    const double V = P / N, U = Q / 24;
    // With P=3000 and N=6, V is 500. If liftM=1, a height of 2 m gives 3000-1500=1500, and a
    // height of -1 m sits on the frame's bottom edge.
    auto yOf = [&](double h) { return P - (h + s.liftM) * V; };

    QPainter& g = p.painter();
    // Lines one device pixel wide whatever the resolution.
    g.setPen(QPen(Qt::black, 0));
    // The curve from 00:00 to 24:00, cut at the frame's sides.
    g.save();
    // The clip rectangle runs between the frame's two sides and stretches far above and below it.
    // Only the horizontal cut therefore matters.
    g.setClipRect(QRectF(at(0, -P), at(Q, 2 * P)));
    for (int k = 0; k + 1 < last; ++k) {
        // Drawing stops at the first point later than 24:00, so the extra points up to 24:10 do
        // not go past the frame.
        if (c.tide[k].timeH > 24.0f)
            break;
        g.drawLine(at(c.tide[k].timeH * U, yOf(c.tide[k].valueM)), at(c.tide[k + 1].timeH * U, yOf(c.tide[k + 1].valueM)));
    }
    // Display option 3 adds dots at the height less the draught and clearance. Dots that would
    // fall below the frame's bottom edge are left out.
    if (day.displayOption == 3) {
        QPen dot(Qt::black, p.pointUnits());
        dot.setCapStyle(Qt::RoundCap);
        g.setPen(dot);
        for (int k = 0; k < last && c.tide[k].timeH <= 24.0f; ++k) {
            const double y = yOf(c.tide[k].valueM - day.draughtM - day.clearanceM);
            if (y <= P)
                g.drawPoint(at(c.tide[k].timeH * U, y));
        }
        g.setPen(QPen(Qt::black, 0));
    }
    g.restore();
    // Seven vertical lines at each eighth of the frame's width mark 03:00, 06:00 and so on up to
    // 21:00.
    for (int n = 1; n <= 7; ++n)
        g.drawLine(at(n * Q / 8, 0), at(n * Q / 8, P));
    for (int h = 1; h <= 24; ++h) {
        const double x = Q * h / 24;
        g.drawLine(at(x, P), at(x, P - P / 128));
        g.drawLine(at(x, 0), at(x, P / 128));
    }
    // Each metre line gets ten tenth-of-a-metre ticks on both sides. The tenth tick falls on the
    // next metre line up.
    for (int m = 0; m < N; ++m) {
        const double ym = P - m * V;
        g.drawLine(at(0, ym), at(Q, ym));
        for (int j = 1; j <= 10; ++j) {
            const double y = P - (m + j / 10.0) * V;
            g.drawLine(at(0, y), at(Q / 256, y));
            g.drawLine(at(Q - Q / 256, y), at(Q, y));
        }
    }
    g.drawRect(QRectF(at(0, 0), at(Q, P)));

    p.setFont(9, false);
    // Labels run from "03:00" to "21:00", shifted 220 twips to the left so that they sit roughly
    // centred under their lines.
    for (int i = 1; i <= 7; ++i)
        p.text(ox + i * Q / 8 - 220 * twip, oy + P + 50 * twip, QStringLiteral("%1:00").arg(3 * i, 2, 10, QLatin1Char('0')));
    // Labels show true metres, so the lift is subtracted. With N=6 and liftM=1, the lines read 4
    // down to 0, and the top of the frame reads "5 Metres".
    for (int v = N - 1; v >= 1; --v)
        p.text(ox + Q / 100, oy + P - v * V - 200 * twip, QString::number(v - s.liftM));
    p.text(ox + Q / 100, oy + 50 * twip, QString::number(N - s.liftM) + QStringLiteral(" Metres"));

    p.moveTo(ox, oy + P + 400 * twip);
    // A caption longer than 5 characters loses its sixth character (index 5). Shorter captions
    // print as they are.
    const QString port = day.portCaption.size() > 5 ? day.portCaption.left(5) + day.portCaption.mid(6) : day.portCaption;
    p.line(port);
    p.line(day.dateCaption);
    if (day.displayOption == 1 || day.displayOption == 3)
        p.line(QStringLiteral("Heights shown in Metres to Chart Datum"));
    else if (day.displayOption == 2)
        p.line(QStringLiteral("Heights shown in Metres"));
    if (day.displayOption == 3)
        p.line(QStringLiteral("Dotted curve shows effect of Draft ") + QLocale::system().toString(day.draughtM, 'f', 1) +
               QStringLiteral("M + Under keel Clearance ") + QLocale::system().toString(day.clearanceM, 'f', 1) +
               QStringLiteral("M. taken from prediction"));
    p.line({});
    for (const QString& l : day.highLowText.split(QLatin1Char('\n')))
        p.line(l);
    p.setFont(7, false);
    p.line(TideWindow::kApproximateNote);
    p.line(TideWindow::TimeNote(day.summerTime));
    p.line({});
    Notice(p);
    if (!p.end())
        return kNotFinished;
    return std::nullopt;
}

std::optional<QString> PrintHourlyHeights(const DayPage& day)
{
    PagePrinter p(Platform::Printer());
    if (std::optional<QString> refused = p.begin())
        return refused;
    const QRectF area = Printable(p);
    const double W = area.width();
    const double X0 = area.left() + W / 7;
    const double top = area.top() + W / 14;
    const QStringList lines = TideWindow::HourlyLines(day.curve);

    p.setFont(9, true);
    p.moveTo(X0, top);
    p.line({});
    p.line(day.portCaption);
    p.line(day.dateCaption);
    p.line({});
    p.setBold(false);
    double foot = 0;
    // The lines are printed in columns of 36, with a blank line after every sixth. Column c starts
    // W/5·c to the right, four line heights below the top.
    for (int k = 1; k <= lines.size(); ++k) {
        if ((k - 1) % 36 == 0) {
            const int c = (k - 1) / 36;
            if (c == 0) {
                p.line({});
                p.setBold(true);
                p.line(QStringLiteral("Time Height"));
                p.setBold(false);
                p.line({});
            } else {
                // foot records where the first column ended, and the notes are printed under that
                // column. With a single column, the end position is taken after the loop.
                if (c == 1)
                    foot = p.y();
                p.moveTo(X0 + c * W / 5, top + 4 * p.lineHeight());
                p.line({});
                p.line({});
                p.setBold(true);
                p.line(QStringLiteral("Time  Height"));
                p.setBold(false);
                p.line({});
            }
        }
        p.line(lines[k - 1]);
        if (k % 6 == 0)
            p.line({});
    }
    if (foot == 0)
        foot = p.y();
    p.moveTo(X0, foot);
    p.line({});
    p.line({});
    p.setFont(7, false);
    p.line(day.displayOption == 1 ? QStringLiteral("Heights shown in Metres to Chart Datum")
                                  : QStringLiteral("Heights shown in Metres to Chart Datum."));
    p.line({});
    p.line(TideWindow::kApproximateNote);
    p.line(TideWindow::TimeNote(day.summerTime));
    p.line({});
    Notice(p);
    if (!p.end())
        return kNotFinished;
    return std::nullopt;
}

std::optional<QString> PrintMonthTable(const TideWindow::MonthListing& listing, int displayOption)
{
    // The month is divided into pages and columns before the printer job is opened.
    const TideWindow::MonthPrintLayout layout = TideWindow::LayOutMonth(listing);
    PagePrinter p(Platform::Printer());
    if (std::optional<QString> refused = p.begin())
        return refused;
    const QRectF area = Printable(p);
    const double W = p.W();
    const QStringList heading = TideWindow::MonthPrintHeading(listing, displayOption, layout.unformatted);
    for (int pg = 0; pg < layout.pages.size(); ++pg) {
        // If a new page is refused, the job is ended and kNoPage is returned; pages already sent
        // are not withdrawn.
        if (pg > 0 && !p.newPage()) {
            p.end();
            return kNoPage;
        }
        const double x1 = W / 7;
        p.moveTo(x1, area.top());
        p.setFont(9, true);
        p.line({});
        p.line({});
        for (const QString& h : heading)
            p.line(h);
        p.line({});
        p.line({});
        p.setBold(false);
        const double tableTop = p.y();
        double bottom = tableTop;
        const TideWindow::MonthPrintPage& page = layout.pages[pg];
        for (int c = 0; c < page.columns.size(); ++c) {
            // Column c starts at (c+1)·W/7, and the page's notes go below the lowest column, which
            // is tracked in bottom.
            p.moveTo((c + 1) * W / 7, tableTop);
            for (const TideWindow::PrintedLine& l : page.columns[c]) {
                p.setBold(l.bold);
                // Unformatted listings are printed exactly as laid out; otherwise each line is
                // trimmed.
                p.line(layout.unformatted ? l.text : l.text.trimmed());
            }
            p.setBold(false);
            bottom = std::max(bottom, p.y());
        }
        p.moveTo(x1, bottom);
        p.setFont(7, false);
        p.line(TideWindow::kApproximateNote);
        p.line(TideWindow::TimeNote(listing.summerTime));
        p.line({});
        Notice(p);
    }
    if (!p.end())
        return kNotFinished;
    return std::nullopt;
}

std::optional<QString> PrintSunTable(const TideWindow::SunMonth& table)
{
    PagePrinter p(Platform::Printer());
    if (std::optional<QString> refused = p.begin())
        return refused;
    const QRectF area = Printable(p);
    p.setFont(9, false);
    p.moveTo(p.W() / 15, area.top());
    for (const QString& l : TideWindow::SunPrintLines(table)) {
        // A new page starts whenever the next line would go past the bottom of the printable area.
        // The sun table has no notice or footer.
        if (p.y() + p.lineHeight() > area.bottom()) {
            if (!p.newPage()) {
                p.end();
                return kNoPage;
            }
            p.moveTo(p.W() / 15, area.top());
        }
        p.line(l);
    }
    if (!p.end())
        return kNotFinished;
    return std::nullopt;
}

}  // namespace TidePrinting
