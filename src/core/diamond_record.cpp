/*
 * Encodes a Diamond as a 196-byte record and decodes one back. The seven header reals sit at
 * offsets 0 to 24, followed by the direction, spring-rate and neap-rate blocks of 14 reals each.
 */
#include "core/diamond_record.h"

#include "core/records.h"

// 28 header bytes plus 3 × 14 four-byte reals gives 196.
static_assert(28 + 4 * 14 * 3 == kDiamondBytes);

QByteArray EncodeDiamond(const Diamond& d)
{
    Records::RecordWriter w(kDiamondBytes);
    w.f32(0, d.chartNumber);
    w.f32(4, d.DiaRef);
    w.f32(8, d.RefPort);
    w.f32(12, d.Sprange);
    w.f32(16, d.Nprange);
    w.f32(20, d.lat);
    w.f32(24, d.Lon);
    // The offset of element h of block k is 28 + 4 * (14k + h). For example, the neap rate at HW
    // (k 2, h 7) is at 168.
    for (int k = 0; k < 3; ++k)
        for (int h = 0; h < 14; ++h)
            w.f32(28 + 4 * (14 * k + h), d.StreamTable[h][k]);
    return w.bytes();
}

std::optional<Diamond> DecodeDiamond(const QByteArray& bytes)
{
    // A record shorter than 196 bytes gives nothing. Longer records are read only up to offset
    // 192.
    if (bytes.size() < kDiamondBytes)
        return std::nullopt;
    Records::RecordReader r(bytes);
    Diamond d;
    d.chartNumber = r.f32(0);
    d.DiaRef = r.f32(4);
    d.RefPort = r.f32(8);
    d.Sprange = r.f32(12);
    d.Nprange = r.f32(16);
    d.lat = r.f32(20);
    d.Lon = r.f32(24);
    for (int k = 0; k < 3; ++k)
        for (int h = 0; h < 14; ++h)
            d.StreamTable[h][k] = r.f32(28 + 4 * (14 * k + h));
    return d;
}
