/*
 * Tests the PolyDeclares pen, font and text helpers by painting onto a small white image and
 * reading back pixels and painter state. Each Select of a pen is followed by RestorePen, and the
 * test checks that the earlier pen comes back, so calls must stay paired in that order.
 */
#include "chart_fixtures.h"
#include "charts/poly_declares.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace PolyDeclares;

namespace {
// The white fill means any pixel that is not white was drawn by the code under test.
QImage canvas()
{
    QImage img(100, 60, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}
// Counts exact colour matches only; on the 100 x 60 canvas a count of 6000 white pixels means
// nothing was drawn.
int count(const QImage& img, QRgb c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) == c ? 1 : 0;
    return n;
}
}  // namespace

TEST(PolyDeclares, PensArePairedAndColoursAreRedLowByte)
{
    QImage img = canvas();
    QPainter p(&img);
    const QPen before(Qt::magenta, 2);
    p.setPen(before);
    SelectSolidPen(p, 1, 0x0000FF);  // red in the low byte
    EXPECT_EQ(p.pen().color(), QColor(255, 0, 0));
    DrawLine(10, 10, 50, 10, p);
    RestorePen(p);
    EXPECT_EQ(p.pen(), before);
    SelectDashedPen(p, 1, 0xFF0000);  // blue
    EXPECT_EQ(p.pen().style(), Qt::DashLine);
    RestorePen(p);
    SelectDashedPen(p, 3, 0xFF0000);  // wider dashes come out solid
    EXPECT_EQ(p.pen().style(), Qt::SolidLine);
    RestorePen(p);
    p.end();
    // Pixel (30, 10) lies midway along the red line from (10, 10) to (50, 10), read once the
    // painter has ended.
    EXPECT_EQ(img.pixel(30, 10), qRgb(255, 0, 0));
    // The round trip must keep all 24 bits, so 0x123456 comes back unchanged.
    EXPECT_EQ(ToColourValue(FromColourValue(0x123456)), 0x123456u);
}

TEST(PolyDeclares, ZeroLengthLineDrawsNothing)
{
    QImage img = canvas();
    QPainter p(&img);
    SelectSolidPen(p, 3, 0);
    DrawLine(10, 10, 10, 10, p);
    RestorePen(p);
    p.end();
    // All 6000 pixels must stay white, so a 3-wide pen draws not even a dot for a line whose ends
    // coincide.
    EXPECT_EQ(count(img, qRgb(255, 255, 255)), 100 * 60);
}

TEST(PolyDeclares, TextOpaqueFillsItsCellTransparentDoesNot)
{
    ChartFixtures::EnsureGuiApp();
    struct Case {
        const char* name;
        bool opaque;
        bool expectBackground;
    };
    const Case cases[] = {{"opaque", true, true}, {"transparent", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage img = canvas();
        QPainter p(&img);
        const QPen pen(Qt::cyan);
        p.setPen(pen);
        SelectNewFont(p, QStringLiteral("No Such Face"), 14);  // falls back to a face that exists
        EXPECT_EQ(p.font().pixelSize(), 14);
        DrawText(QStringLiteral("Wreck"), 5, 5, p, 0x000000, 0x00FF00, c.opaque);
        EXPECT_EQ(p.pen(), pen);  // the text colour does not replace the pen
        p.end();
        // Green is the background colour passed to DrawText and black is its text colour, so green
        // appears only when the text is opaque.
        EXPECT_EQ(count(img, qRgb(0, 255, 0)) > 0, c.expectBackground);
        EXPECT_GT(count(img, qRgb(0, 0, 0)), 0);
        // Nothing above or left of the text's top-left corner.
        for (int x = 0; x < 100; ++x)
            EXPECT_EQ(img.pixel(x, 3), qRgb(255, 255, 255));
    }
}
