#pragma once
// The older fixed-record waypoint file (".way"): one 43-byte record per
// waypoint, in the order written, with no header and nothing between
// records.
//
//   offset  length  field
//        0      35  Name   one byte per character (Latin-1), blank-padded,
//                          no terminator; a longer name is cut
//       35       4  Lat    IEEE single, little-endian, south negative
//       39       4  Lon    IEEE single, little-endian, west negative
//
// The record count is a 16-bit signed number in the programs that wrote
// these files, so a file holds at most 32,767 records. Such files are still
// written by the GPS monitor's "Save Waypoint" and read for conversion to
// GPX, so the record lives here, below both.
#include "core/lat_lon_point.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <optional>

struct WaypointRecord {
    static constexpr int kNameBytes = 35;
    QString Name;  // as read: up to the first null, blanks trimmed
    LatLonPoint Pos;
};

namespace LegacyWaypointFile {

inline constexpr qsizetype kRecordBytes = 43;
inline constexpr qsizetype kMaxRecords = 32767;

QByteArray EncodeRecord(const WaypointRecord& point);
// A record of kRecordBytes bytes (a shorter one reads its missing fields as 0).
WaypointRecord DecodeRecord(const QByteArray& record);

// A whole file: every whole record up to the first kMaxRecords. A part
// record at the end is not read (whatever its length), and records past the
// limit are left out; both are counted for the message.
struct Contents {
    QVector<WaypointRecord> points;
    qsizetype trailingBytes = 0;   // bytes of a part record at the end
    qsizetype recordsLeftOut = 0;  // whole records past kMaxRecords
    QString error;                 // why the file could not be read; empty when it was
    bool ok() const { return error.isEmpty(); }
    // What the user is told: the reason the file could not be read, the
    // bytes past the last whole record, the records past the limit; empty
    // when there is nothing to say.
    QString message(const QString& path) const;
};
Contents Read(const QString& path);
Contents FromBytes(const QByteArray& bytes);

// Adds one record at the end of the file (made when missing), the file
// rewritten safely. Refused, with the reason, when the file cannot be read,
// ends in a part record (the record would not start on a record boundary)
// or already holds kMaxRecords records.
std::optional<QString> Append(const QString& path, const WaypointRecord& point);

}  // namespace LegacyWaypointFile
