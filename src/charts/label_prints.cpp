#include "charts/label_prints.h"

#include <QPainter>
#include <QPen>
#include <QStaticText>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace ChartOverlays {

namespace {

// Glyphs this size or smaller are written from the font's glyph images; a
// larger font is drawn as outlines.
constexpr int kMaxPixelSize = 64;
// Pixels beyond the glyphs' box that a label may still set (the glyph images
// of a screen may be a pixel wider than those of an image).
constexpr int kSpare = 2;

constexpr uint64_t kMix1 = 0x9E3779B97F4A7C15ull;
constexpr uint64_t kMix2 = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t kMix3 = 0x165667B19E3779F9ull;
constexpr uint64_t kMix4 = 0xD6E8FEB86659FD93ull;

// A digest of four rows of the pixels of a box `w` x `h` whose first pixel
// is `row` (rows `stride` pixels apart), started from `seed`: enough to tell
// the grounds of a text apart, a print being copied only over the very
// pixels it was written over.
uint64_t Digest(const uint32_t* row, qsizetype stride, int w, int h, uint64_t seed)
{
    uint64_t a = seed, b = seed ^ kMix2, c = seed ^ kMix3, d = seed ^ kMix4;
    for (int part = 1; part <= 4; ++part) {
        const int y = h * part / 5;
        const uint32_t* pixels = row + qsizetype(y) * stride;
        int x = 0;
        for (; x + 8 <= w; x += 8) {
            uint64_t v[4];
            std::memcpy(v, pixels + x, sizeof v);
            a = (a ^ v[0]) * kMix1;
            b = (b ^ v[1]) * kMix2;
            c = (c ^ v[2]) * kMix3;
            d = (d ^ v[3]) * kMix4;
        }
        for (; x < w; ++x)
            a = (a ^ pixels[x]) * kMix1;
        a = std::rotl(a, 23) ^ uint64_t(y);
    }
    uint64_t out = a ^ std::rotl(b, 17) ^ std::rotl(c, 31) ^ std::rotl(d, 47);
    out ^= out >> 29;
    out *= kMix1;
    return out ^ (out >> 32);
}

bool SameRows(const uint32_t* kept, const uint32_t* row, qsizetype stride, int w, int h)
{
    for (int y = 0; y < h; ++y, row += stride, kept += w)
        if (std::memcmp(kept, row, size_t(w) * sizeof(uint32_t)) != 0)
            return false;
    return true;
}

void ReadRows(uint32_t* into, const uint32_t* row, qsizetype stride, int w, int h)
{
    for (int y = 0; y < h; ++y, row += stride, into += w)
        std::memcpy(into, row, size_t(w) * sizeof(uint32_t));
}

void WriteRows(uint32_t* row, qsizetype stride, const uint32_t* from, int w, int h)
{
    for (int y = 0; y < h; ++y, row += stride, from += w)
        std::memcpy(row, from, size_t(w) * sizeof(uint32_t));
}

// The pixels of the one-pixel ring round `box`.
std::vector<uint32_t> RingOf(const PainterImage& image, const QRect& box)
{
    const QRect ring = box.adjusted(-1, -1, 1, 1);
    const qsizetype stride = image.BytesPerLine() / qsizetype(sizeof(uint32_t));
    std::vector<uint32_t> out;
    out.reserve(size_t(2 * (ring.width() + ring.height())));
    const uint32_t* top = image.Pixel(ring.topLeft());
    const uint32_t* bottom = image.Pixel(ring.bottomLeft());
    out.insert(out.end(), top, top + ring.width());
    out.insert(out.end(), bottom, bottom + ring.width());
    for (int y = 1; y < ring.height() - 1; ++y) {
        out.push_back(top[y * stride]);
        out.push_back(top[y * stride + ring.width() - 1]);
    }
    return out;
}

}  // namespace

size_t LabelPrints::BytesOf(const Print& print)
{
    return print.pixels.size() * sizeof(uint32_t) + sizeof(Print) + size_t(print.text.size()) * sizeof(QChar);
}

LabelPrints::Writing::Writing(LabelPrints& prints, QPainter& p) : prints_(prints), p_(p)
{
    image_.emplace(p);
    const QFont font = p.font();
    if (!image_->Usable() || font.pixelSize() <= 0 || font.pixelSize() > kMaxPixelSize ||
        p.backgroundMode() != Qt::TransparentMode) {
        image_.reset();
        return;
    }
    prints_.startLook(Style{font, int(p.renderHints()), p.device()->devType(), image_->Format()});
}

void LabelPrints::Writing::Write(QPoint topLeft, const QString& text, const QStaticText& glyphs)
{
    const QPen& pen = p_.pen();
    if (!image_ || pen.style() == Qt::NoPen || pen.brush().style() != Qt::SolidPattern) {
        p_.drawStaticText(topLeft, glyphs);
        return;
    }
    const Ink& ink = prints_.inkOf(text, glyphs, p_);
    const QRect box = ink.box ? ink.box->translated(topLeft) : QRect();
    // The ring round the box is read too when the painter writes the label.
    if (!ink.box || !image_->Open(box.adjusted(-1, -1, 1, 1))) {
        p_.drawStaticText(topLeft, glyphs);
        return;
    }
    const QRgba64 colour = pen.color().rgba64();
    const int w = box.width(), h = box.height();
    const qsizetype stride = image_->BytesPerLine() / qsizetype(sizeof(uint32_t));
    uint32_t* const first = image_->Pixel(box.topLeft());
    const uint64_t key = Digest(first, stride, w, h, (uint64_t(qHash(text)) * kMix3) ^ (quint64(colour) * kMix1));
    const size_t area = size_t(w) * size_t(h);
    if (auto it = prints_.prints_.find(key); it != prints_.prints_.end()) {
        Print& print = it->second;
        if (print.colour == quint64(colour) && print.box == *ink.box && print.text == text &&
            SameRows(print.pixels.data(), first, stride, w, h)) {
            WriteRows(first, stride, print.pixels.data() + area, w, h);
            print.lastUsed = prints_.look_;
            ++prints_.copies_;
            return;
        }
    }
    // Written by the painter, its print kept: the pixels under the box
    // before and after, and the ring round it, which the label must leave.
    Print print;
    print.text = text;
    print.colour = quint64(colour);
    print.box = *ink.box;
    print.lastUsed = prints_.look_;
    print.pixels.resize(2 * area);
    ReadRows(print.pixels.data(), first, stride, w, h);
    const std::vector<uint32_t> ring = RingOf(*image_, box);
    p_.drawStaticText(topLeft, glyphs);
    if (RingOf(*image_, box) != ring) {
        // The glyphs reach beyond their box: this text is the painter's.
        prints_.inks_[text].box.reset();
        return;
    }
    ReadRows(print.pixels.data() + area, first, stride, w, h);
    const size_t bytes = BytesOf(print);
    if (prints_.bytes_ + bytes > 2 * kMaxBytes)
        return;  // kept again once the next look has made room
    auto [it, added] = prints_.prints_.try_emplace(key);
    if (!added)
        prints_.bytes_ -= BytesOf(it->second);
    it->second = std::move(print);
    prints_.bytes_ += bytes;
}

void LabelPrints::Clear()
{
    prints_.clear();
    inks_.clear();
    bytes_ = 0;
}

void LabelPrints::startLook(const Style& style)
{
    ++look_;
    if (!style_ || !(*style_ == style)) {
        Clear();
        style_ = style;
        return;
    }
    // The prints used longest ago go first: those the last few looks did
    // not use, then those the last look did not, then all.
    for (uint64_t age = kKeptLooks; bytes_ > kMaxBytes && age >= 1; --age) {
        for (auto it = prints_.begin(); it != prints_.end();) {
            if (it->second.lastUsed + age < look_) {
                bytes_ -= BytesOf(it->second);
                it = prints_.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (bytes_ > kMaxBytes) {
        prints_.clear();
        bytes_ = 0;
    }
}

const LabelPrints::Ink& LabelPrints::inkOf(const QString& text, const QStaticText& glyphs, QPainter& p)
{
    if (auto it = inks_.constFind(text); it != inks_.constEnd())
        return it.value();
    if (inks_.size() >= kMaxTexts)
        inks_.clear();
    Ink ink;
    // The text written on a clear image with room all round: the pixels it
    // sets there are those it sets anywhere at whole pixels.
    const QFont font = p.font();
    const int pad = 2 * std::max(8, font.pixelSize());
    const QSizeF size = glyphs.size();
    if (std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() >= 0 && size.height() >= 0 &&
        size.width() <= 4096 && size.height() <= 512) {
        const int w = static_cast<int>(std::ceil(size.width())) + 2 * pad;
        const int h = static_cast<int>(std::ceil(size.height())) + 2 * pad;
        QImage clear(w, h, QImage::Format_ARGB32_Premultiplied);
        clear.fill(Qt::transparent);
        {
            QPainter q(&clear);
            q.setRenderHints(p.renderHints());
            q.setFont(font);
            q.setPen(Qt::black);
            q.drawStaticText(QPoint(pad, pad), glyphs);
        }
        int left = w, right = -1, top = h, bottom = -1;
        for (int y = 0; y < h; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(clear.constScanLine(y));
            for (int x = 0; x < w; ++x)
                if (qAlpha(row[x]) != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        }
        // Glyphs on the image's edge may reach beyond it; none at all are
        // left to the painter.
        if (right >= 0 && left > 0 && top > 0 && right < w - 1 && bottom < h - 1)
            ink.box = QRect(QPoint(left, top), QPoint(right, bottom))
                          .translated(-pad, -pad)
                          .adjusted(-kSpare, -kSpare, kSpare, kSpare);
    }
    return inks_.insert(text, ink).value();
}

}  // namespace ChartOverlays
