#pragma once
// The tidal diamond: a charted point at which the stream is tabulated for
// each hour from six hours before to six hours after high water at a
// reference port, at springs and at neaps.
//
// One 196-byte record, 49 IEEE 754 single-precision reals, little-endian, no
// gaps. The same layout is the record of the diamond files (.l25: records
// with no header, record 1 first) and the in-memory type of the whole
// program. Offsets:
//   0 chartNumber   4 DiaRef   8 RefPort   12 Sprange   16 Nprange
//   20 lat (north positive)   24 Lon (east positive, west negative)
//   28 directions, 14 reals (degrees true, towards which the stream sets)
//   84 spring rates, 14 reals (knots)
//   140 neap rates, 14 reals (knots)
// Element k (1..13) of each table is the hour HW + (k - 7); element 0 is no
// hour and is kept at 0 by every writer.
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <cstdint>
#include <optional>

inline constexpr qsizetype kDiamondBytes = 196;
inline constexpr int kDiamondHours = 14;  // elements 0..13, 1..13 used

struct Diamond {
    float chartNumber = 0;  // chart on which the diamond is printed
    float DiaRef = 0;       // the diamond's number on that chart
    float RefPort = 0;      // record number of its reference port in Refports.hc
    float Sprange = 0;      // mean spring range at the reference port, metres
    float Nprange = 0;      // mean neap range at the reference port, metres
    float lat = 0;          // decimal degrees, north positive
    float Lon = 0;          // decimal degrees, east positive, west negative
    // StreamTable[h][k]: h = 7 + n for the hour HW+n (n = -6..6), h = 0 no
    // hour; k = 0 direction (degrees true), 1 spring rate, 2 neap rate
    // (knots). Stored at offset 28 + 4 * (14 * k + h): three blocks of 14.
    std::array<std::array<float, 3>, kDiamondHours> StreamTable{};

    // The three blocks by name, element h as above.
    float& Direction(int h) { return StreamTable.at(static_cast<size_t>(h))[0]; }
    float Direction(int h) const { return StreamTable.at(static_cast<size_t>(h))[0]; }
    float& SpringRate(int h) { return StreamTable.at(static_cast<size_t>(h))[1]; }
    float SpringRate(int h) const { return StreamTable.at(static_cast<size_t>(h))[1]; }
    float& NeapRate(int h) { return StreamTable.at(static_cast<size_t>(h))[2]; }
    float NeapRate(int h) const { return StreamTable.at(static_cast<size_t>(h))[2]; }

    bool operator==(const Diamond&) const = default;
};

// The record of a diamond, exactly 196 bytes.
QByteArray EncodeDiamond(const Diamond& d);
// A diamond from a record, every byte as stored; nothing when the record
// is shorter than 196 bytes.
std::optional<Diamond> DecodeDiamond(const QByteArray& record);

// The direction of an hour that has none: the tab import writes it for a
// stream code it cannot read, with both rates 0. It is "no value", never an
// angle: readers keep it as it is, the stream engine gives no stream from
// the hour, and windows show it as no direction.
inline constexpr float kNoDirection = -999.0f;
inline bool IsNoDirection(float direction) { return direction == kNoDirection; }
// Whether any hour of the table (1..13) has no direction.
inline bool HasHourWithoutDirection(const Diamond& d)
{
    for (int h = 1; h < kDiamondHours; ++h)
        if (IsNoDirection(d.Direction(h)))
            return true;
    return false;
}

// The file and table readers bring the table's directions into [0, 360)
// (-72 is read as 288); kNoDirection, and a direction beyond
// RecordLimits::kMaxAngleDeg (for DiamondProblem to refuse), stay as they are.
void NormaliseDiamondDirections(Diamond& d);

// Why a diamond cannot be used: a value that is not a number or lies
// outside RecordLimits (rates 0 to 20 kn, ranges 0 to 20 m, a position on
// the globe, a reference port that is a record number). Nothing when the
// diamond is usable. A refused diamond keeps its place in its file or
// table, but no stream is computed or drawn from it.
std::optional<QString> DiamondProblem(const Diamond& d);

namespace DiamondCodec {

struct FileContents {
    QVector<Diamond> diamonds;  // record 1 first, the refused ones included
    QStringList refused;        // "record 3: spring rate HW-2 1e+30 not in [0, 20]", one per refused record
    qsizetype trailingBytes = 0;  // an incomplete last record, not read
    QString error;                // empty when the file was read
    bool ok() const { return error.isEmpty(); }
};

// Every whole record of a diamond file, directions normalised; the count is
// the file length / 196 rounded down, so a half record at the end is never
// read as a diamond. Refused records keep their places and are listed.
FileContents ReadFile(const QString& path);
// Writes a diamond as record `number` (from 1): replaces that record, or
// appends when number is one past the end. The file is rewritten safely.
std::optional<QString> WriteRecord(const QString& path, qsizetype number, const Diamond& d);
// Rewrites the whole file with these diamonds, record 1 first.
std::optional<QString> WriteFile(const QString& path, const QVector<Diamond>& diamonds);

}  // namespace DiamondCodec

// The reference ports of a list of diamonds (the sea area's
// `DiamondRefPorts`, charts/sea_area_state.h).
namespace ReadDataBases {

// The distinct reference-port numbers of `diamonds` in the order of their
// first appearance, the first at index 0; empty without diamonds.
// Reference-port numbers are record numbers of the reference-port file; a
// value beyond the 16-bit range is clamped to it.
QVector<int16_t> DiamondRefPortsOf(const QVector<Diamond>& diamonds);

}  // namespace ReadDataBases
