// Labels copied from the prints a layer keeps must set the pixels the
// painter's own writing of them sets, wherever they lie (across the image's
// and a clip's edges, over grounds alike and unlike, moved by whole
// pixels), on every image the painter draws on; where a label cannot be
// copied so, the painter writes it.
#include "chart_fixtures.h"
#include "charts/label_prints.h"

#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

using ChartOverlays::LabelPrints;

namespace {

constexpr int kWidth = 240, kHeight = 160;

// One colour, as open sea on a chart.
QImage Plain(QImage::Format format)
{
    QImage img(kWidth, kHeight, format);
    img.fill(QColor(214, 236, 250));
    return img;
}

// A pattern that repeats every 6 pixels across and 5 down, with a
// translucent pixel here and there where the image has an alpha channel:
// labels a whole number of periods apart lie on the same pixels.
QImage Pattern(QImage::Format format)
{
    QImage img(kWidth, kHeight, format);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            img.setPixelColor(x, y, QColor(40 * (x % 6), 50 * (y % 5), 200, (x % 6 + y % 5) % 4 ? 255 : 120));
    return img;
}

// `ground` with a dot every 37 pixels: some labels now lie on pixels other
// than those they were written over.
QImage Dotted(QImage ground)
{
    for (int y = 3; y < kHeight; y += 23)
        for (int x = 5; x < kWidth; x += 37)
            ground.setPixelColor(x, y, QColor(255, 255, 0));
    return ground;
}

struct Label {
    QString text;
    QStaticText glyphs;
};

std::vector<Label> Labels(const QFont& font)
{
    std::vector<Label> out;
    for (const char* t : {"1.2@045\u00B0", "SLACK", "Needles Fairway", "W", "jig"}) {
        Label l{QString::fromUtf8(t), QStaticText()};
        l.glyphs.setText(l.text);
        l.glyphs.setTextFormat(Qt::PlainText);
        l.glyphs.prepare(QTransform(), font);
        out.push_back(l);
    }
    return out;
}

}  // namespace

TEST(LabelPrints, CopiesSetThePixelsThePainterWrites)
{
    ChartFixtures::EnsureGuiApp();
    struct Case {
        std::string_view name;
        QImage::Format format;
        QImage (*ground)(QImage::Format);
        int pixelSize;
        void (*prepare)(QPainter&);
        bool copies;  // some labels are copied from their prints
    };
    const auto plain = [](QPainter&) {};
    const Case cases[] = {
        {"one colour", QImage::Format_RGB32, Plain, 16, plain, true},
        {"a pattern", QImage::Format_RGB32, Pattern, 16, plain, true},
        {"ARGB32, translucent in places", QImage::Format_ARGB32, Pattern, 16, plain, true},
        {"premultiplied ARGB32", QImage::Format_ARGB32_Premultiplied, Pattern, 13, plain, true},
        {"through a clip", QImage::Format_RGB32, Plain, 16,
         [](QPainter& p) { p.setClipRect(QRect(31, 22, 150, 101)); }, true},
        {"moved by whole pixels, through a clip", QImage::Format_RGB32, Pattern, 16,
         [](QPainter& p) {
             p.translate(-11, 7);
             p.setClipRect(QRect(17, 9, 170, 120));
         },
         true},
        {"without text antialiasing", QImage::Format_RGB32, Pattern, 16,
         [](QPainter& p) { p.setRenderHint(QPainter::TextAntialiasing, false); }, true},
        {"moved by part of a pixel", QImage::Format_RGB32, Plain, 16, [](QPainter& p) { p.translate(0.5, 0.25); },
         false},
        {"through two rectangles", QImage::Format_RGB32, Plain, 16,
         [](QPainter& p) { p.setClipRegion(QRegion(0, 0, 100, 80) + QRegion(120, 70, 120, 90)); }, false},
        {"a font drawn as outlines", QImage::Format_RGB32, Plain, 90, plain, false},
        {"16-bit image", QImage::Format_RGB16, Plain, 16, plain, false},
    };
    const QColor colours[] = {Qt::black, QColor(0, 90, 200)};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(c.pixelSize);
        const std::vector<Label> labels = Labels(font);
        LabelPrints prints;  // through the looks of the case
        // Every label at points 6 across and 5 down apart, across the
        // image's edges, in two colours.
        auto write = [&](const QImage& ground, LabelPrints* kept) {
            QImage img = ground.copy();
            QPainter p(&img);
            c.prepare(p);
            p.setFont(font);
            std::optional<LabelPrints::Writing> writing;
            if (kept)
                writing.emplace(*kept, p);
            int i = 0;
            for (int y = -10; y < kHeight; y += 15)
                for (int x = -24; x < kWidth; x += 18, ++i) {
                    const Label& l = labels[size_t(i) % labels.size()];
                    p.setPen(colours[(i / 7) % 2]);
                    if (writing)
                        writing->Write(QPoint(x, y), l.text, l.glyphs);
                    else
                        p.drawStaticText(QPoint(x, y), l.glyphs);
                }
            return img;
        };
        const QImage ground = c.ground(c.format);
        // Kept, copied, then over a ground that differs under some labels.
        for (const QImage& g : {ground, ground, Dotted(ground)}) {
            const QImage written = write(g, nullptr);
            const QImage copied = write(g, &prints);
            ASSERT_EQ(copied.size(), written.size());
            int differing = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    differing += copied.pixel(x, y) != written.pixel(x, y);
            EXPECT_EQ(differing, 0);
        }
        EXPECT_EQ(prints.Copies() > 0, c.copies);
    }
}

// The prints of one font, pen colour or painter are never copied for
// another: the same labels written in turn in each, over the same ground,
// are those the painter writes.
TEST(LabelPrints, APrintServesOnlyTheFontAndPenItWasWrittenIn)
{
    ChartFixtures::EnsureGuiApp();
    struct Step {
        std::string_view name;
        int pixelSize;
        QColor colour;
        bool bold;
        bool antialiased;
    };
    const Step steps[] = {
        {"first", 16, Qt::black, false, true},
        {"another colour", 16, QColor(200, 0, 0), false, true},
        {"a colour a shade apart", 16, QColor::fromRgba64(0, 0, 1, 65535), false, true},
        {"a smaller font", 12, Qt::black, false, true},
        {"bold", 12, Qt::black, true, true},
        {"without text antialiasing", 12, Qt::black, true, false},
        {"the first again", 16, Qt::black, false, true},
    };
    LabelPrints prints;
    const QImage ground = Pattern(QImage::Format_RGB32);
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.name));
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(step.pixelSize);
        font.setBold(step.bold);
        const std::vector<Label> labels = Labels(font);
        auto write = [&](LabelPrints* kept) {
            QImage img = ground.copy();
            QPainter p(&img);
            p.setRenderHint(QPainter::TextAntialiasing, step.antialiased);
            p.setFont(font);
            p.setPen(step.colour);
            std::optional<LabelPrints::Writing> writing;
            if (kept)
                writing.emplace(*kept, p);
            for (int i = 0; i < 24; ++i) {
                const Label& l = labels[size_t(i) % labels.size()];
                const QPoint at(6 * (i % 6) * 6, 30 * (i / 6) + 5);
                if (writing)
                    writing->Write(at, l.text, l.glyphs);
                else
                    p.drawStaticText(at, l.glyphs);
            }
            return img;
        };
        const QImage written = write(nullptr);
        const uint64_t before = prints.Copies();
        EXPECT_TRUE(write(&prints) == written);
        EXPECT_GT(prints.Copies(), before);  // labels a period apart share their ground
    }
}

// A layer scrolled over a chart whose pixels differ everywhere leaves a new
// print for every label of every look it can keep. The prints stay within
// their bound, each look taking at most one new block of room; those the last
// looks used are kept before the rest, so that labels met again every other
// look are soon copied; and what is written stays what the painter writes.
TEST(LabelPrints, ThePrintsStayWithinTheirBound)
{
    ChartFixtures::EnsureGuiApp();
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    const std::vector<Label> labels = Labels(font);
    // No two pixels alike along a row, rows repeating every 3.
    QImage ground(kWidth + 64, kHeight + 64, QImage::Format_RGB32);
    for (int y = 0; y < ground.height(); ++y)
        for (int x = 0; x < ground.width(); ++x)
            ground.setPixel(x, y, qRgb((x * 7 + y) % 256, (x * 13 + 3 * y) % 256, x % 251));
    LabelPrints prints;
    size_t most = 0;
    int written = 0;  // labels a look
    constexpr int kLooks = 40;
    for (int look = 0; look < kLooks; ++look) {
        // Every other look over the same part of the chart, the others each
        // over a part of its own.
        const QPoint part = look % 2 ? QPoint((look * 5) % 61, 1 + look % 2) : QPoint(0, 0);
        const QImage under = ground.copy(QRect(part, QSize(kWidth, kHeight)));
        auto write = [&](LabelPrints* kept) {
            QImage img = under.copy();
            QPainter p(&img);
            p.setFont(font);
            p.setPen(Qt::black);
            std::optional<LabelPrints::Writing> writing;
            if (kept)
                writing.emplace(*kept, p);
            int i = 0;
            for (int y = 2; y + 20 < kHeight; y += 11)
                for (int x = 2; x + 40 < kWidth; x += 23, ++i) {
                    const Label& l = labels[size_t(i) % labels.size()];
                    if (writing)
                        writing->Write(QPoint(x, y), l.text, l.glyphs);
                    else
                        p.drawStaticText(QPoint(x, y), l.glyphs);
                }
            written = i;
            return img;
        };
        const size_t before = prints.Bytes();
        const uint64_t copied = prints.Copies();
        ASSERT_TRUE(write(&prints) == write(nullptr)) << "look " << look;
        most = std::max(most, prints.Bytes());
        EXPECT_LE(prints.Bytes(), LabelPrints::kMaxBytes);
        EXPECT_LE(prints.Bytes() - before, LabelPrints::kBlockBytes) << "look " << look;  // one block at most
        // Once the layer has had looks enough to keep them, most labels of
        // the part met two looks ago are copied (those on the image's edge
        // are the painter's).
        if (look >= kLooks - 8 && look % 2 == 0)
            EXPECT_GT(prints.Copies(), copied + uint64_t(written) * 2 / 3) << "look " << look;
    }
    EXPECT_EQ(most, LabelPrints::kMaxBytes);  // the looks asked for all there is
}
