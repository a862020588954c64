#pragma once
// Harmonic constants of tide-height ports: the area files ("UK.hc" ...) and
// the reference-port file "Refports.hc" share one record of 197 bytes,
// packed, little-endian, no file header:
//
//   off  len  field       type
//     0    5  PortNo      text (space padded)
//     5   31  PortName    text (space padded)
//    36    4  UserDepth   float32, metres
//    40    4  Lat         float32, degrees, north positive
//    44    4  Lon         float32, degrees, east positive
//    48    1  TimeZone    one letter: offset in hours = 76 - code ("L" 0, "K" +1, "M" -1)
//    49    4  Z0          float32, mean level above chart datum, metres
//    53   32  M2g M2Hm S2g S2Hm K1g K1Hm O1g O1Hm   float32 (g degrees, H metres)
//    85   16  f4 F4 f6 F6  float32: shallow-water phases (degrees) and factors
//   101   48  MonthDZ0[12] float32: seasonal correction to Z0, January first
//   149   48  MonthHM2[12] float32: M2 amplitude for each month, January first
//
// The first 49 bytes form the port header (the entry of the port lists).
#include <QByteArray>
#include <QString>
#include <QVector>
#include <array>
#include <optional>

namespace TidePorts {

constexpr int kPortRecordBytes = 197;
constexpr int kPortHeaderBytes = 49;

struct PortHeader {
    QString PortNo;    // trimmed text
    QString PortName;  // trimmed text
    float UserDepth = 0.0f;
    float Lat = 0.0f;
    float Lon = 0.0f;
    QString TimeZone;  // one letter or empty
    bool usable = true;  // false: the port's record is refused (PortRecordProblem); nothing is drawn from it
};

struct PortRecord {
    QString PortNo;
    QString PortName;
    float UserDepth = 0.0f;
    float Lat = 0.0f;
    float Lon = 0.0f;
    QString TimeZone;
    float Z0 = 0.0f;
    float M2g = 0.0f, M2Hm = 0.0f;
    float S2g = 0.0f, S2Hm = 0.0f;
    float K1g = 0.0f, K1Hm = 0.0f;
    float O1g = 0.0f, O1Hm = 0.0f;
    float f4 = 0.0f, F4 = 0.0f;  // quarter-diurnal term: phase (deg), factor on R^2
    float f6 = 0.0f, F6 = 0.0f;  // sixth-diurnal term: phase (deg), factor on R^3
    std::array<float, 12> MonthDZ0{};  // January first
    std::array<float, 12> MonthHM2{};  // January first

    PortHeader header() const { return {PortNo, PortName, UserDepth, Lat, Lon, TimeZone}; }
};

// A reference port in memory holds exactly the fields of a port record.
using RefPortConstants = PortRecord;

PortRecord DecodePortRecord(const QByteArray& bytes);
PortHeader DecodePortHeader(const QByteArray& bytes);
QByteArray EncodePortRecord(const PortRecord& record);

// Hours that the time-zone letter codes: 0 for no letter, else 76 minus its
// character code.
int TimeZoneOffsetHours(const QString& letter);

// Why a port's constants cannot be used: a value that is not a number or
// lies outside RecordLimits (amplitudes 0 to 20 m, a mean level within
// 20 m of datum, a position on the globe, finite phases, a time zone within
// 14 hours). Nothing when the port is usable. A refused port keeps its
// record number (ports are addressed by it), but no tide is predicted from it.
std::optional<QString> PortRecordProblem(const PortRecord& port);

struct PortFile {
    QVector<PortRecord> ports;  // ports[i] is record i + 1, the refused ones included
    QVector<QString> refusals;  // refusals[i]: why record i + 1 is refused, empty when usable
    QString error;              // empty when the file was read
    bool ok() const { return error.isEmpty(); }
    bool usable(int number) const { return number >= 1 && number <= refusals.size() && refusals[number - 1].isEmpty(); }
};
PortFile ReadPortFile(const QString& path);
// Headers of every record, in file order (record i + 1 at index i).
QVector<PortHeader> ReadPortHeaders(const QString& path);
// Record `number` (from 1) for a prediction; nothing when the file is
// missing or too short, or when the port is refused (PortRecordProblem),
// whose reason then goes to `refusal` when one is given.
std::optional<PortRecord> ReadPortRecord(const QString& path, int number, QString* refusal = nullptr);
// Rewrites the whole file safely (temporary file, then rename).
std::optional<QString> WritePortFile(const QString& path, const QVector<PortRecord>& ports);
// Replaces the user depth of one record, keeping the rest of its bytes.
std::optional<QString> WritePortUserDepth(const QString& path, int number, float userDepthM);

}  // namespace TidePorts
