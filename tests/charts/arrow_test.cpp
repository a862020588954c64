// The one arrow of the overlays: shaft, head and tail marks, whole pixels,
// and the pen widths it draws with.
#include "chart_fixtures.h"
#include "charts/arrow.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string_view>

using namespace ChartOverlays;

// Lets gtest print a QLine as (x1,y1)-(x2,y2) when a comparison of line lists fails.
void PrintTo(const QLine& l, std::ostream* os)
{
    *os << "(" << l.x1() << "," << l.y1() << ")-(" << l.x2() << "," << l.y2() << ")";
}

namespace {

const QRgb kWhite = qRgb(255, 255, 255);

QImage blank()
{
    QImage img(120, 80, QImage::Format_RGB32);
    img.fill(kWhite);
    return img;
}

// Counts every pixel that differs from kWhite, so a stroke of any colour makes the count non-zero.
int inkCount(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) != kWhite;
    return n;
}

}  // namespace

TEST(Arrow, LinesOfShaftHeadAndTailMarks)
{
    struct Case {
        std::string_view name;
        double x1, y1, x2, y2;
        ArrowShape shape;
        std::vector<QLine> expected;
    };
    // Each case gives the exact lines ArrowLines must return, in order: the shaft, then one side's
    // head and tail marks, then the other side's, as the head-and-mark case shows. Going by the
    // case names, the shape fields read as size, head flag, mark count and mark spacing. A size-5
    // head at (100,0) gives sides to (95,5) and (95,-5).
    const Case cases[] = {
        {"plain segment, ends rounded halves to even", 10.5, 11.5, 40.5, 11.5, kPlainLine,
         {QLine(10, 12, 40, 12)}},
        {"head at the end, sides 45 degrees back", 0, 0, 100, 0, {5, true, 0, 0},
         {QLine(0, 0, 100, 0), QLine(100, 0, 95, 5), QLine(100, 0, 95, -5)}},
        {"head pointing down the screen", 20, 0, 20, 50, {4, true, 0, 0},
         {QLine(20, 0, 20, 50), QLine(20, 50, 16, 46), QLine(20, 50, 24, 46)}},
        {"three tail marks 4 apart, no head", 0, 0, 100, 0, {5, false, 3, 4},
         {QLine(0, 0, 100, 0), QLine(0, 0, -5, 5), QLine(4, 0, -1, 5), QLine(8, 0, 3, 5), QLine(0, 0, -5, -5),
          QLine(4, 0, -1, -5), QLine(8, 0, 3, -5)}},
        {"one tail mark sits at the start whatever the spacing", 0, 0, 100, 0, {5, false, 1, 30},
         {QLine(0, 0, 100, 0), QLine(0, 0, -5, 5), QLine(0, 0, -5, -5)}},
        {"head and a mark: each side's head before its marks", 0, 0, 100, 0, {5, true, 1, 0},
         {QLine(0, 0, 100, 0), QLine(100, 0, 95, 5), QLine(0, 0, -5, 5), QLine(100, 0, 95, -5),
          QLine(0, 0, -5, -5)}},
        {"zero length: nothing, not even the head", 30, 30, 30, 30, {5, true, 2, 3}, {}},
        {"an end that is no number: nothing", 0, 0, std::numeric_limits<double>::quiet_NaN(), 5, {5, true, 0, 0},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(ArrowLines(c.x1, c.y1, c.x2, c.y2, c.shape), c.expected);
    }
}

TEST(Arrow, ZeroLengthDrawsNothing)
{
    ChartFixtures::EnsureGuiApp();
    QImage img = blank();
    QPainter p(&img);
    // A zero-length arrow with a head and marks still leaves the canvas blank, as the empty line
    // list above expects.
    DrawArrow(p, 60, 40, 60, 40, ArrowShape{10, true, 3, 4}, 0x0000FFu, 3);
    p.end();
    EXPECT_EQ(inkCount(img), 0);
}

TEST(Arrow, WidthsOutsideTwoToFiveDrawOnePixelWide)
{
    ChartFixtures::EnsureGuiApp();
    const struct {
        int width;
        int rows;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {5, 5}, {6, 1}, {-3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        QImage img = blank();
        QPainter p(&img);
        p.setPen(QPen(Qt::green, 9));  // the caller's pen, given back afterwards
        DrawArrow(p, 10, 40, 110, 40, kPlainLine, QColor(Qt::blue), c.width);
        // DrawArrow must give back the caller's pen colour and width, whatever width it drew with.
        EXPECT_EQ(p.pen().color(), QColor(Qt::green));
        EXPECT_EQ(p.pen().width(), 9);
        p.end();
        int rows = 0;
        for (int y = 0; y < img.height(); ++y)
            rows += img.pixel(60, y) == qRgb(0, 0, 255);
        EXPECT_EQ(rows, c.rows);
    }
}

TEST(Arrow, TailMarksAreDrawnAtTheStart)
{
    ChartFixtures::EnsureGuiApp();
    QImage img = blank();
    QPainter p(&img);
    // Left to right along row 40, two chevrons at x = 20 and x = 28.
    DrawArrow(p, 20, 40, 110, 40, ArrowShape{6, false, 2, 8}, 0x0000FFu, 1);
    p.end();
    // The integer colour 0x0000FF is expected to paint red, so this form of DrawArrow takes red
    // from the lowest byte.
    const QRgb red = qRgb(255, 0, 0);
    for (int x : {14, 22}) {  // each chevron's arms end 6 back and 6 to either side
        SCOPED_TRACE(x);
        // Column x + 1 at rows 35 and 45 is one step in from each arm's end: the arm from (20,40)
        // to (14,34) passes (15,35).
        EXPECT_EQ(img.pixel(x + 1, 35), red);
        EXPECT_EQ(img.pixel(x + 1, 45), red);
    }
    // No head at the end.
    EXPECT_EQ(img.pixel(106, 36), kWhite);
    // A size-6 head at (110,40) would pass (106,36) and (106,44), so white there shows that no
    // head was drawn.
    EXPECT_EQ(img.pixel(106, 44), kWhite);
}
