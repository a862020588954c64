#pragma once
// One tidal diamond: the 196-byte record of the tidal diamond files (.l25)
// and of the diamonds read from a chart database. Every field is a 32-bit
// float, little-endian, with no gaps.
#include <QByteArray>
#include <array>
#include <optional>

inline constexpr qsizetype kDiamondBytes = 196;

struct Diamond {
    float chartNumber = 0;  // chart on which the diamond is printed
    float DiaRef = 0;       // the diamond's number on that chart
    float RefPort = 0;      // record number of its reference port in Refports.hc
    float Sprange = 0;      // mean spring range at the reference port, metres
    float Nprange = 0;      // mean neap range at the reference port, metres
    float lat = 0;          // decimal degrees, north positive
    float Lon = 0;          // decimal degrees, east positive
    // StreamTable[h][k]: h = 7 + n for the hour HW+n (n = -6..6), h = 0 unused;
    // k = 0 direction (degrees true), 1 spring rate, 2 neap rate (knots).
    // Stored at offset 28 + 4 * (14 * k + h): three blocks of 14 numbers.
    std::array<std::array<float, 3>, 14> StreamTable{};

    bool operator==(const Diamond&) const = default;
};

QByteArray EncodeDiamond(const Diamond& d);
std::optional<Diamond> DecodeDiamond(const QByteArray& bytes);
