#pragma once
// Labels as a layer last wrote them: the pixels of each label with the
// pixels it was written over, kept from one repaint to the next by whoever
// draws the layer. Writing a label's glyphs costs tens of thousands of
// instructions (each glyph's coverage blended into the pixels under it),
// most of a View click's repaint; a label written in the same font and pen,
// by the same kind of painter, over the same pixels, sets the same pixels,
// and its print is copied instead.
//
// A print holds the box round the label's glyphs (found once for each text
// by writing it on a clear image) with two pixels to spare, the pixels that
// lay there before the label was written and those after. It is copied only
// where the pixels now under that box are those it was written over, on a
// painter whose image can be read and written straight
// (ChartOverlays::PainterImage) and with the box wholly in an open part of
// it; everywhere else the painter writes the label. A print is found by its
// text and the pixels under it, wherever on the window it lies: at whole
// pixels a label's glyphs fall on the same pixels of their box.
#include "charts/symbol_sprites.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

class QPainter;
class QStaticText;

namespace ChartOverlays {

class LabelPrints {
public:
    // One look of a layer on a painter.
    class Writing {
    public:
        // The painter's font, the kind of device it paints on and whether
        // its image can be read and written are taken as they stand: a layer
        // changes none of them between its labels (the pen it may change).
        Writing(LabelPrints& prints, QPainter& p);
        Writing(const Writing&) = delete;
        Writing& operator=(const Writing&) = delete;
        // Writes `glyphs`, `text` laid out in the painter's font (as plain
        // text, one line), with its top-left corner at `topLeft`, in the
        // painter's pen: the pixels QPainter::drawStaticText sets.
        void Write(QPoint topLeft, const QString& text, const QStaticText& glyphs);

    private:
        LabelPrints& prints_;
        QPainter& p_;
        std::optional<PainterImage> image_;  // none: every label is written by the painter
    };

    // Forgets every print (whoever draws the layer may drop them).
    void Clear();
    size_t Count() const { return prints_.size(); }
    // The labels copied from their prints since the prints were made.
    uint64_t Copies() const { return copies_; }
    // The memory the prints hold: at most kMaxBytes once a look has
    // started, twice that while one writes.
    size_t Bytes() const { return bytes_; }
    static constexpr size_t kMaxBytes = size_t(4) << 20;

private:
    // Where a text's glyphs may set pixels, from its top-left corner; none
    // when the text is always written by the painter.
    struct Ink {
        std::optional<QRect> box;
    };
    struct Print {
        QString text;
        uint64_t colour = 0;          // the pen's, at 16 bits a channel
        QRect box;                    // from the label's top-left corner
        std::vector<uint32_t> pixels; // the box's pixels before, then after, row by row
        uint64_t lastUsed = 0;        // the look that last wrote or copied it
    };
    // What every print was written with: a change drops them all.
    struct Style {
        QFont font;
        int hints = 0;
        int device = 0;  // the kind of device painted on
        QImage::Format format = QImage::Format_Invalid;
        bool operator==(const Style&) const = default;
    };

    static size_t BytesOf(const Print& print);
    const Ink& inkOf(const QString& text, const QStaticText& glyphs, QPainter& p);
    void startLook(const Style& style);

    // More texts than a window shows start them afresh; more pixels drop
    // the prints used longest ago, none used by the last few looks kept
    // while others can go.
    static constexpr qsizetype kMaxTexts = 20000;
    static constexpr uint64_t kKeptLooks = 4;
    std::optional<Style> style_;
    QHash<QString, Ink> inks_;
    std::unordered_map<uint64_t, Print> prints_;  // by text, colour and the pixels under it
    size_t bytes_ = 0;
    uint64_t look_ = 0;
    uint64_t copies_ = 0;
};

}  // namespace ChartOverlays
