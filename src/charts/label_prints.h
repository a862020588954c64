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
//
// The prints live in blocks of memory the layer takes from the system, each
// put in place at once where the system allows (a page first written costs a
// fault, and on a loaded machine the faults of a few prints cost more than
// writing every label of a repaint), kept as long as the prints, up to
// kMaxBytes. A look takes at most one new block; the labels it cannot keep
// are written by the painter, and the prints used longest ago make room
// first.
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
#include <memory>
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

    LabelPrints();
    ~LabelPrints();
    LabelPrints(const LabelPrints&) = delete;
    LabelPrints& operator=(const LabelPrints&) = delete;

    // Forgets every print (whoever draws the layer may drop them).
    void Clear();
    size_t Count() const { return prints_.size(); }
    // The labels copied from their prints since the prints were made.
    uint64_t Copies() const { return copies_; }
    // The memory the prints are kept in: blocks of kBlockBytes, at most
    // kMaxBytes.
    size_t Bytes() const;
    static constexpr size_t kBlockBytes = size_t(2) << 20;
    static constexpr size_t kMaxBytes = 2 * kBlockBytes;

private:
    // Where a text's glyphs may set pixels, from its top-left corner; none
    // when the text is always written by the painter.
    struct Ink {
        std::optional<QRect> box;
    };
    struct Print {
        QString text;
        uint64_t colour = 0;           // the pen's, at 16 bits a channel
        QRect box;                     // from the label's top-left corner
        uint32_t* pixels = nullptr;    // the box's pixels before, then after, row by row
        int size = 0;                  // the size of room they are kept in (Pages)
        uint64_t lastUsed = 0;         // the look that last wrote or copied it
    };
    // What every print was written with: a change drops them all.
    struct Style {
        QFont font;
        int hints = 0;
        int device = 0;  // the kind of device painted on
        QImage::Format format = QImage::Format_Invalid;
        bool operator==(const Style&) const = default;
    };
    class Pages;

    const Ink& inkOf(const QString& text, const QStaticText& glyphs, QPainter& p);
    void startLook(const Style& style);
    // Room for a print of `bytes`, made from the prints used longest ago
    // (none of this look's) when there is none free; none when there is no
    // such room.
    uint32_t* roomFor(size_t bytes, int& size);
    void drop(std::unordered_map<uint64_t, Print>::iterator it);

    // More texts than a window shows start them afresh.
    static constexpr qsizetype kMaxTexts = 20000;
    std::optional<Style> style_;
    QHash<QString, Ink> inks_;
    std::unordered_map<uint64_t, Print> prints_;  // by text, colour and the pixels under it
    std::unique_ptr<Pages> pages_;
    bool grown_ = false;  // by a block in this look
    uint64_t look_ = 0;
    uint64_t copies_ = 0;
};

}  // namespace ChartOverlays
