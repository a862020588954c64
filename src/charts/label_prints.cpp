#include "charts/label_prints.h"

#include <QPainter>
#include <QPen>
#include <QStaticText>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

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

// Room for prints: blocks of 2 MB, each on one huge page where the system
// gives one (a single fault puts all of it in place; small pages each cost a
// fault, and on a virtual machine their first writes are slow even when put
// in place beforehand), cut as needed into rooms of a whole number of small
// pages. A room given back is kept for a print of its size; the blocks are
// handed back only with the prints.
class LabelPrints::Pages {
public:
    static constexpr size_t kPage = 4096;
    static constexpr size_t kBlock = kBlockBytes;
    static constexpr int kSizes = 16;  // rooms of 1 to 16 pages
    static size_t RoomBytes(int size) { return size_t(size + 1) * kPage; }
    // The smallest size of room that holds `bytes`; none beyond the largest.
    static int SizeFor(size_t bytes)
    {
        const size_t pages = (bytes + kPage - 1) / kPage;
        return pages >= 1 && pages <= size_t(kSizes) ? int(pages) - 1 : -1;
    }

    Pages() = default;
    Pages(const Pages&) = delete;
    Pages& operator=(const Pages&) = delete;
    ~Pages()
    {
        for (uchar* b : blocks_)
            Release(b);
    }

    // A free room of `size`: one given back, else one cut from the rest of
    // the last block, else with `grow` from a new block while the blocks stay
    // within kMaxBytes. None beyond.
    uint32_t* Take(int size, bool grow)
    {
        std::vector<uint32_t*>& free = free_[size_t(size)];
        if (!free.empty()) {
            uint32_t* room = free.back();
            free.pop_back();
            return room;
        }
        const size_t bytes = RoomBytes(size);
        if (blocks_.empty() || cut_ + bytes > kBlock) {
            if (!grow || (blocks_.size() + 1) * kBlock > kMaxBytes)
                return nullptr;
            uchar* block = InPlace();
            if (!block)
                return nullptr;
            blocks_.push_back(block);
            cut_ = 0;
        }
        auto* room = reinterpret_cast<uint32_t*>(blocks_.back() + cut_);
        cut_ += bytes;
        return room;
    }
    void Give(uint32_t* room, int size) { free_[size_t(size)].push_back(room); }
    // Every room free again: the first block is cut afresh, the others go
    // back to the system (a later look may take one again).
    void FreeAll()
    {
        for (std::vector<uint32_t*>& free : free_)
            free.clear();
        for (size_t i = 1; i < blocks_.size(); ++i)
            Release(blocks_[i]);
        blocks_.resize(std::min<size_t>(blocks_.size(), 1));
        cut_ = 0;
    }
    size_t Bytes() const { return blocks_.size() * kBlock; }

private:
    // A block with every page in place: on a huge page one write each does
    // it; else the pages are put in place as the rooms are first written.
    static uchar* InPlace()
    {
#if defined(MAP_ANONYMOUS) && defined(MADV_HUGEPAGE)
        // A mapping twice the size holds a block on a 2 MB boundary; the rest
        // is handed back.
        void* raw = ::mmap(nullptr, 2 * kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED)
            return nullptr;
        const auto start = reinterpret_cast<uintptr_t>(raw);
        const uintptr_t aligned = (start + kBlock - 1) & ~uintptr_t(kBlock - 1);
        if (aligned > start)
            ::munmap(raw, aligned - start);
        if (aligned + kBlock < start + 2 * kBlock)
            ::munmap(reinterpret_cast<void*>(aligned + kBlock), start + 2 * kBlock - (aligned + kBlock));
        auto* block = reinterpret_cast<uchar*>(aligned);
        if (::madvise(block, kBlock, MADV_HUGEPAGE) == 0)
            for (size_t at = 0; at < kBlock; at += kPage)
                block[at] = 0;
        return block;
#else
        return new (std::nothrow) uchar[kBlock];
#endif
    }
    static void Release(uchar* block)
    {
#if defined(MAP_ANONYMOUS) && defined(MADV_HUGEPAGE)
        ::munmap(block, kBlock);
#else
        delete[] block;
#endif
    }

    std::vector<uchar*> blocks_;
    size_t cut_ = 0;  // of the last block, cut into rooms
    std::array<std::vector<uint32_t*>, kSizes> free_;
};

LabelPrints::LabelPrints() : pages_(std::make_unique<Pages>()) {}
LabelPrints::~LabelPrints() = default;

size_t LabelPrints::Bytes() const
{
    return pages_->Bytes();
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
            SameRows(print.pixels, first, stride, w, h)) {
            WriteRows(first, stride, print.pixels + area, w, h);
            print.lastUsed = prints_.look_;
            ++prints_.copies_;
            return;
        }
    }
    // Written by the painter, its print kept: the pixels under the box
    // before and after, and the ring round it, which the label must leave.
    int size = 0;
    uint32_t* room = prints_.roomFor(2 * area * sizeof(uint32_t), size);
    if (!room) {
        p_.drawStaticText(topLeft, glyphs);
        return;
    }
    ReadRows(room, first, stride, w, h);
    const std::vector<uint32_t> ring = RingOf(*image_, box);
    p_.drawStaticText(topLeft, glyphs);
    if (RingOf(*image_, box) != ring) {
        // The glyphs reach beyond their box: this text is the painter's.
        prints_.pages_->Give(room, size);
        prints_.inks_[text].box.reset();
        return;
    }
    ReadRows(room + area, first, stride, w, h);
    if (auto old = prints_.prints_.find(key); old != prints_.prints_.end())
        prints_.drop(old);
    Print& print = prints_.prints_[key];
    print.text = text;
    print.colour = quint64(colour);
    print.box = *ink.box;
    print.pixels = room;
    print.size = size;
    print.lastUsed = prints_.look_;
}

void LabelPrints::Clear()
{
    prints_.clear();
    inks_.clear();
    pages_->FreeAll();
}

void LabelPrints::drop(std::unordered_map<uint64_t, Print>::iterator it)
{
    pages_->Give(it->second.pixels, it->second.size);
    prints_.erase(it);
}

uint32_t* LabelPrints::roomFor(size_t bytes, int& size)
{
    size = Pages::SizeFor(bytes);
    if (size < 0)
        return nullptr;
    if (uint32_t* room = pages_->Take(size, false))
        return room;
    // Room from the prints the last few looks did not use; else one new
    // block a look; else from the prints the last look did not use (this
    // look's stay).
    constexpr uint64_t kKeptLooks = 4;
    auto dropOlder = [&](uint64_t age) {
        bool dropped = false;
        for (auto it = prints_.begin(); it != prints_.end();) {
            if (it->second.lastUsed + age < look_) {
                auto gone = it++;
                drop(gone);
                dropped = true;
            } else {
                ++it;
            }
        }
        return dropped;
    };
    if (dropOlder(kKeptLooks))
        if (uint32_t* room = pages_->Take(size, false))
            return room;
    if (!grown_) {
        grown_ = true;
        if (uint32_t* room = pages_->Take(size, true))
            return room;
    }
    for (uint64_t age = kKeptLooks - 1; age >= 1; --age)
        if (dropOlder(age))
            if (uint32_t* room = pages_->Take(size, false))
                return room;
    return nullptr;
}

void LabelPrints::startLook(const Style& style)
{
    ++look_;
    grown_ = false;
    if (!style_ || !(*style_ == style)) {
        Clear();
        style_ = style;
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
