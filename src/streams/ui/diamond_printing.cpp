/*
 * Prints the two diamond reports through a PagePrinter on the program's printer. Each one opens
 * with begin(), which can refuse with a reason, and ends with end(). A refusal, a failed end or a
 * failed new page comes back as the reason text, and nullopt means the page was printed. The list
 * report places day lines in week columns and weekday rows, with other lines running on below
 * them. The rate report draws the day graph, then the thirteen-row hour table. Both finish with
 * the same footer near the page bottom.
 */
#include "streams/ui/diamond_printing.h"

#include "core/area_clock.h"
#include "core/number_patterns.h"
#include "core/position_text.h"
#include "platform/ui/page_printer.h"
#include "platform/ui/printing.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

namespace DiamondPrinting {

namespace {

using Platform::PagePrinter;

// Writes every footer line at the same x, in a fixed order: printed-on time, the approximation
// note, the time basis, then each line of the data owner's notice.
void Footer(PagePrinter& p, double x, bool summerTime, const QDateTime& printedAt)
{
    p.setX(x);
    p.line(QStringLiteral("Printed on ") + PrintedOnText(printedAt));
    p.line(DiamondReports::kApproximateLine);
    p.line(DiamondReports::TimeBasisLine(summerTime));
    for (const QString& l : DiamondReports::DataOwnerNotice())
        p.line(l);
}

}  // namespace

QString PrintedOnText(const QDateTime& now)
{
    // Day and time are joined by two spaces and "at", both taken from the one QDateTime, so they
    // always describe the same moment.
    return now.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  at ") + now.toString(QStringLiteral("hh:mm"));
}

std::optional<QString> PrintListReport(const ListReport& r)
{
    PagePrinter p(Platform::Printer());
    if (std::optional<QString> refused = p.begin())
        return refused;
    const double W = p.W(), H = p.H();
    // B is the left margin. C is the column width: the page less a tenth, split into five columns.
    // For example, W = 1400 gives B = 100 and C = 252.
    const double B = W / 14;
    const double C = (W - W / 10) / 5;
    p.moveTo(B, H / 32);
    p.line({});
    p.line({});
    p.setBold(true);
    p.line(r.title);
    p.setBold(false);
    p.line({});
    if (!r.positionLine.isEmpty())
        p.line(r.positionLine);
    p.line(r.portLine);
    p.setFont(7, false);
    // The m-height at the 7-point font is the vertical step: each weekday sits 11 m-heights
    // further down the page.
    const double M = p.mHeight();
    DiamondReports::CalendarPlacer placer;
    double x = B;
    bool sixthWeekStarted = false;
    for (int i = 0; i < r.lines.size(); ++i) {
        if (r.onLine)
            r.onLine(i);
        const QString& line = r.lines[i];
        // Only lines that CalendarPlacer recognises as starting a day get a place. Other lines
        // keep the last x and print below the previous line.
        const std::optional<DiamondReports::DayPlace> place = placer.Place(line);
        if (place) {
            // The day's weekday gives its place down the column, the week its column.
            p.setY(11.0 * place->weekday * M);
            // The first day in week row 6 or later starts one new page, and later rows do not
            // start another. If the new page fails, the job is ended and reported as a printer
            // error.
            if (place->row >= 6 && !sixthWeekStarted) {
                sixthWeekStarted = true;
                if (!p.newPage()) {
                    p.end();
                    return QStringLiteral("printer error");
                }
            }
            x = B + DiamondReports::ColumnOfRow(place->row) * C;
        }
        p.setX(x);
        // Day lines print bold; the detail lines under them print in the normal weight.
        p.setBold(place.has_value());
        p.line(line);
    }
    p.setBold(false);
    // The footer starts at seven eighths of the page height, below the calendar, whatever the
    // calendar's length.
    p.moveTo(B, H * 7 / 8);
    p.line({});
    p.line({});
    Footer(p, B, r.summerTime, r.printedAt);
    if (!p.end())
        return QStringLiteral("printer error");
    return std::nullopt;
}

std::optional<QString> PrintRateReport(const RateReport& r)
{
    PagePrinter p(Platform::Printer());
    if (std::optional<QString> refused = p.begin())
        return refused;
    const double W = p.W(), H = p.H();
    const double L = W / 4, R = 3 * W / 4, top = H / 4, base = H / 2;
    // T is at least 1, so yOf never divides by zero. yOf puts 0 knots at base (H/2) and T knots at
    // top (H/4); e.g. with T = 3, 1.5 knots lands at base - H/8.
    const double T = std::max(1, r.scaleTop);
    auto yOf = [&](double rate) { return base - rate * (H / 4) / T; };

    p.moveTo(L, H / 10);
    p.line(r.caption);
    p.line({});
    p.line(QStringLiteral("Printed on ") + PrintedOnText(r.printedAt));
    p.line({});
    p.line({});
    p.line({});
    const auto number = [](float v) { return QString::number(static_cast<double>(v), 'g', 7); };
    p.line(QStringLiteral("Prediction for Tidal Diamond Reference: ") + number(r.diamond.chartNumber) + QLatin1Char(':') +
           number(r.diamond.DiaRef));
    p.line(QStringLiteral("Diamond Position ") + CMQuorvel1::LatitudeToText(r.diamond.lat) + QStringLiteral(", ") +
           CMQuorvel1::LongitudeToText(r.diamond.Lon));
    p.line({});
    p.line({});
    p.line(QStringLiteral("Diamond Referenced to: ") + r.refPortName.trimmed());

    QPainter& g = p.painter();
    const QPen grey(QColor(128, 128, 128), 0);
    g.setPen(grey);
    p.drawLine(L, top, R, top);
    p.drawLine(L, base, R, base);
    p.drawLine(L, top, L, base);
    p.drawLine(R, top, R, base);
    const double labelUp = p.lineHeight() / 2;
    // Draws a grid line at each whole knot from 0 to T and labels every one except the top. Each
    // label sits about one and a half half-lines above its grid line.
    for (int i = 0; i <= T; ++i) {
        p.drawLine(L, yOf(i), R, yOf(i));
        if (i < T) {
            g.setPen(Qt::black);
            p.text(L + W / 100, yOf(i) - labelUp * 1.5, CMQuorvel1::FormatTenths(static_cast<float>(i)) + QStringLiteral("kn"));
            g.setPen(grey);
        }
    }
    // The graph is W/2 wide for 144 samples, so W/16 covers 18 samples, which is 3 hours. The
    // seven lines are therefore labelled 03:00 to 21:00.
    for (int j = 1; j <= 7; ++j) {
        const double x = L + j * W / 16;
        p.drawLine(x, base, x, top);
        g.setPen(Qt::black);
        p.text(x - W / 60, base + labelUp, QStringLiteral("%1:00").arg(3 * j, 2, 10, QLatin1Char('0')));
        g.setPen(grey);
    }
    // The pen widens with the page, with a floor of one unit, so the lines stay visible at high
    // printer resolutions.
    const double penWidth = std::max(1.0, W / 2000);
    g.setPen(QPen(QColor(0, 0, 255), penWidth));
    // The blue threshold line is drawn even at 0 knots, where it lies on the base line.
    p.drawLine(L, yOf(r.thresholdKn), R, yOf(r.thresholdKn));
    // Sample k at its own time, k x 10 minutes.
    g.setPen(QPen(QColor(255, 0, 0), penWidth));
    // Samples are (W/2)/144 apart, the same spacing the time labels assume.
    for (int k = 0; k + 1 < DiamondReports::kDaySamples; ++k)
        p.drawLine(L + k * (W / 2) / 144, yOf(r.steps[size_t(k)].Rate), L + (k + 1) * (W / 2) / 144,
                   yOf(r.steps[size_t(k + 1)].Rate));
    g.setPen(Qt::black);

    p.moveTo(L, base + labelUp * 2);
    p.line({});
    p.line({});
    p.line({});
    p.line(QStringLiteral("TIDAL DIAMOND DETAILS"));
    p.line({});
    p.line(QStringLiteral("Slot\tDir\tSp Rate\tNp Rate"));
    // Row k labels slot k - 7: k = 1 prints -6, k = 7 prints +0 and k = 13 prints +6. Direction,
    // spring rate and neap rate come from the same row k.
    for (int k = 1; k <= 13; ++k) {
        const QString slot = k < 7 ? QStringLiteral("-%1\t").arg(7 - k) : QStringLiteral("+%1").arg(k - 7);
        p.line(slot + QLatin1Char('\t') + DiamondReports::DirectionText(r.diamond.Direction(k)) + QStringLiteral("\t  ") +
               CMQuorvel1::FormatTenths(r.diamond.SpringRate(k)) + QStringLiteral("\t\t  ") +
               CMQuorvel1::FormatTenths(r.diamond.NeapRate(k)));
    }
    // The footer prints in 8 point, after the table's font.
    p.setFont(8, false);
    p.moveTo(L, H * 7 / 8);
    p.line({});
    p.line({});
    Footer(p, L, r.summerTime, r.printedAt);
    if (!p.end())
        return QStringLiteral("printer error");
    return std::nullopt;
}

}  // namespace DiamondPrinting
