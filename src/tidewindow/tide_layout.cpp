/*
 * Works out where each control of the tide window stands for a given window width and height in
 * twips. Every control starts at its designed rectangle and is widened to any measured text width
 * larger than its own. Lefts are then chained along each line from the margin, so a widened
 * control pushes the ones after it to the right. The picture's size follows the window, and the
 * harmonics column, the month box, the springs/neaps labels and the bar are placed from the
 * picture's right and bottom edges. The steps must keep this order, because each position reads
 * rectangles set by earlier steps.
 */
#include "tidewindow/tide_layout.h"

#include <cmath>

namespace TideWindow {

TideLayout ArrangeControls(double W, double H, const QHash<QString, double>& textWidths)
{
    TideLayout l;
    auto& c = l.controls;
    // Designed positions (left, top, width, height).
    c[QStringLiteral("portbox")] = {120, 120, 4335, 255};
    c[QStringLiteral("tidedatebox")] = {120, 480, 3975, 255};
    c[QStringLiteral("timelabel")] = {120, 840, 735, 255};
    // The time read-out ("15:50") needs 35 pixels in the window's font: the
    // designed 495 twips (33 pixels) cut its last digit.
    c[QStringLiteral("timeval")] = {840, 840, 540, 255};
    c[QStringLiteral("lblmousestatus")] = {1680, 840, 2295, 255};
    c[QStringLiteral("hitelabel")] = {120, 1200, 735, 255};
    c[QStringLiteral("hiteval")] = {840, 1200, 495, 255};
    c[QStringLiteral("lblrate")] = {1680, 1200, 6855, 255};
    c[QStringLiteral("lblNeap")] = {1680, 1440, 615, 255};
    c[QStringLiteral("lblSprings")] = {6720, 1440, 735, 255};
    c[QStringLiteral("ProgressBar")] = {1680, 1680, 5775, 135};
    c[QStringLiteral("daystide1")] = {0, 1800, 1695, 3495};
    c[QStringLiteral("Picture1")] = {1680, 1800, 5775, 3495};
    c[QStringLiteral("Nextday")] = {120, 5400, 1215, 255};
    c[QStringLiteral("Previousday")] = {120, 5760, 1215, 255};
    c[QStringLiteral("disclaimer")] = {1560, 5685, 6495, 615};
    c[QStringLiteral("monthspredictions")] = {7560, 240, 1575, 615};
    c[QStringLiteral("Label1")] = {7800, 1320, 1335, 240};
    c[QStringLiteral("Label3")] = {8640, 1320, 1335, 240};
    // One row per harmonic: check box, height value, and the harmonic's own label one line (240
    // twips) below. The tops run 1800, 2280, … 4680, and the two loops below use the same order
    // and count of 7.
    const char* rows[][3] = {{"chkZ0", "lblHtZ0", "lblZ0harm"}, {"chkM2", "lblHtM2", "lblm2Harm"},
                             {"chkS2", "lblHtS2", "lblS2Harm"}, {"chkK1", "lblHtK1", "lblK1Harm"},
                             {"chkO1", "lblHtO1", "lblO1Harm"}, {"chkf4", "lblHtf4", "lblf4Harm"},
                             {"chkf6", "lblHtf6", "lblf6Harm"}};
    for (int i = 0; i < 7; ++i) {
        const double top = 1800 + 480 * i;
        c[QLatin1String(rows[i][0])] = {7800, top, 855, 240};
        c[QLatin1String(rows[i][1])] = {8640, top, 495, 240};
        c[QLatin1String(rows[i][2])] = {7800, top + 240, 1335, 240};
    }
    c[QStringLiteral("lblSum")] = {7800, 5160, 855, 240};
    c[QStringLiteral("lblSumHt")] = {8640, 5160, 495, 240};

    // Widening only: a measured width smaller than the designed one is ignored. A name not in the
    // table is skipped, so `textWidths` cannot add controls.
    for (auto it = textWidths.cbegin(); it != textWidths.cend(); ++it)
        if (c.contains(it.key()) && c[it.key()].width() < it.value())
            c[it.key()].setWidth(it.value());

    auto setLeft = [&](const QString& n, double left) { c[n].moveLeft(left); };
    // Margin and gap follow the width: at the opening width of 9720 twips, m = 97.2 and g = 194.4.
    const double m = W / 100.0, g = W / 50.0;
    for (const char* n : {"portbox", "tidedatebox", "timelabel", "hitelabel", "daystide1", "Nextday", "Previousday"})
        setLeft(QLatin1String(n), m);
    // Each left is taken from the already placed, possibly widened, control before it, so this
    // chain must run after the widening loop.
    setLeft(QStringLiteral("timeval"), m + c[QStringLiteral("timelabel")].width());
    setLeft(QStringLiteral("lblmousestatus"),
            c[QStringLiteral("timeval")].left() + c[QStringLiteral("timeval")].width() + 2 * m);
    setLeft(QStringLiteral("lblrate"), c[QStringLiteral("lblmousestatus")].left());
    setLeft(QStringLiteral("hiteval"), c[QStringLiteral("hitelabel")].left() + c[QStringLiteral("hitelabel")].width());

    QRectF& pic = c[QStringLiteral("Picture1")];
    const QRectF days = c[QStringLiteral("daystide1")];
    // The picture starts where the day list ends. At 9720 by 7100 twips it is floor(9720*115/190)
    // = 5883 wide and 7100*65/125 = 3692 high, so with the list at 97.2 + 1695 its right edge R is
    // 7675.2 and its bottom B is 5492.
    pic = QRectF(days.left() + days.width(), pic.top(), std::floor(W * 115.0 / 190.0), H * 65.0 / 125.0);
    const double R = pic.left() + pic.width(), B = pic.top() + pic.height();

    QRectF& month = c[QStringLiteral("monthspredictions")];
    const double monthTop = c[QStringLiteral("tidedatebox")].top();
    // The month box starts at the date box's top and stretches down to the picture's bottom, one
    // gap right of the picture.
    month = QRectF(R + g, monthTop, month.width(), B - monthTop);

    QRectF& l1 = c[QStringLiteral("Label1")];
    // Label1 and Label3 sit side by side just above the picture's top, starting at its right edge.
    l1.moveTo(R, pic.top() - l1.height());
    c[QStringLiteral("Label3")].moveTo(l1.left() + l1.width(), l1.top());
    for (int i = 0; i < 7; ++i) {
        setLeft(QLatin1String(rows[i][0]), R + g);
        setLeft(QLatin1String(rows[i][2]), R + g);
    }
    setLeft(QStringLiteral("lblSum"), R + g);
    // Z0's value label follows Z0's check box, while all other value labels and the sum share one
    // left taken from M2's check box.
    setLeft(QStringLiteral("lblHtZ0"), c[QStringLiteral("chkZ0")].left() + c[QStringLiteral("chkZ0")].width());
    const double htLeft = c[QStringLiteral("chkM2")].left() + c[QStringLiteral("chkM2")].width();
    for (const char* n : {"lblHtM2", "lblHtS2", "lblHtK1", "lblHtO1", "lblHtf4", "lblHtf6", "lblSumHt"})
        setLeft(QLatin1String(n), htLeft);
    // Each harmonic's own label spans its check box plus the Z0 value label, using widths as they
    // stand after widening.
    const double harmWidth = c[QStringLiteral("chkZ0")].width() + c[QStringLiteral("lblHtZ0")].width();
    for (int i = 0; i < 7; ++i)
        c[QLatin1String(rows[i][2])].setWidth(harmWidth);
    c[QStringLiteral("lblSum")].setWidth(c[QStringLiteral("chkf6")].width());
    c[QStringLiteral("lblSumHt")].setWidth(c[QStringLiteral("lblHtf6")].width());

    QRectF& bar = c[QStringLiteral("ProgressBar")];
    bar.setLeft(pic.left());
    bar.setWidth(pic.width());
    setLeft(QStringLiteral("lblSprings"), pic.left());
    // The Neaps label is right-aligned to the picture's right edge, and Springs is aligned to its
    // left edge, so the bar between them spans the picture.
    setLeft(QStringLiteral("lblNeap"), R - c[QStringLiteral("lblNeap")].width());
    return l;
}

}  // namespace TideWindow
