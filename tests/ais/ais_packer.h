#pragma once
// Writes AIS messages bit by bit and armours them into payloads and
// "!AIVDM" sentences, for the tests and the benchmark.
#include "core/nmea.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace AisTest {

class BitPacker {
public:
    BitPacker& put(uint64_t value, int width)
    {
        for (int i = width - 1; i >= 0; --i)
            bits_.push_back(((value >> i) & 1) != 0);
        return *this;
    }
    BitPacker& putSigned(int64_t value, int width) { return put(static_cast<uint64_t>(value) & ((uint64_t{1} << width) - 1), width); }
    // `chars` six-bit characters of `text` (ITU-R M.1371 table), "@" fill.
    BitPacker& putText(const QString& text, int chars)
    {
        for (int i = 0; i < chars; ++i) {
            int code = 0;
            if (i < text.size()) {
                const int c = text[i].toLatin1();
                code = c >= 64 ? c - 64 : c;
            }
            put(static_cast<uint64_t>(code & 63), 6);
        }
        return *this;
    }
    int size() const { return static_cast<int>(bits_.size()); }

    // The payload and the number of fill bits that pad it to whole characters.
    QByteArray armour(int* fillBits = nullptr) const
    {
        std::vector<bool> b = bits_;
        const int fill = (6 - static_cast<int>(b.size()) % 6) % 6;
        b.resize(b.size() + static_cast<size_t>(fill), false);
        QByteArray out;
        for (size_t i = 0; i < b.size(); i += 6) {
            int v = 0;
            for (size_t j = 0; j < 6; ++j)
                v = (v << 1) | (b[i + j] ? 1 : 0);
            out += static_cast<char>(v < 40 ? v + 48 : v + 56);
        }
        if (fillBits)
            *fillBits = fill;
        return out;
    }

private:
    std::vector<bool> bits_;
};

inline QByteArray Sentence(int count, int number, const QByteArray& seq, const QByteArray& payload, int fill)
{
    const QByteArray body = "AIVDM," + QByteArray::number(count) + ',' + QByteArray::number(number) + ',' + seq +
                            ",A," + payload + ',' + QByteArray::number(fill);
    return '!' + body + '*' + CMQuorvel1::NMEAChecksum(QString::fromLatin1(body)).toLatin1();
}

// One or two sentences (split in the middle of the payload, the fill on the
// last).
inline QList<QByteArray> Sentences(const BitPacker& p, bool twoFragments, int seq = 1)
{
    int fill = 0;
    const QByteArray payload = p.armour(&fill);
    if (!twoFragments)
        return {Sentence(1, 1, {}, payload, fill)};
    const qsizetype half = payload.size() / 2;
    const QByteArray s = QByteArray::number(seq % 10);
    return {Sentence(2, 1, s, payload.left(half), 0), Sentence(2, 2, s, payload.mid(half), fill)};
}

}  // namespace AisTest
