#pragma once
// The older fixed-record route file (".rte"): one 47-byte record per route
// point, in route order, with no header and nothing between records.
//
//   offset  length  field
//        0      35  Name   one byte per character (Latin-1), blank-padded,
//                          no terminator
//       35       4  Lat    IEEE single, little-endian, south negative
//       39       4  Lon    IEEE single, little-endian, west negative
//       43       4  Speed  IEEE single, little-endian, knots
//
// The fields follow each other without padding (47 bytes, not 48). Such
// files are still written by the text import and read for conversion to
// GPX (routes/legacy_route_file.h) and for the route upload to a GPS
// receiver, so the record lives here, below both.
#include "core/lat_lon_point.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <optional>

struct RoutePointRecord {
    static constexpr int kNameBytes = 35;
    QString Name;  // as read: up to the first null, blanks trimmed; empty = unnamed
    LatLonPoint Pos;
    float Speed = 0;  // planned speed through the water on the leg from here
};

namespace LegacyRouteFile {

inline constexpr qsizetype kRecordBytes = 47;

QByteArray EncodeRecord(const RoutePointRecord& point);
// A record of kRecordBytes bytes (a shorter one reads its missing fields as 0).
RoutePointRecord DecodeRecord(const QByteArray& record);

// A whole file. The record count is the file length divided by 47, rounded
// down: a part-record at the end is not read, its length is given.
struct Contents {
    QVector<RoutePointRecord> points;
    qsizetype trailingBytes = 0;
    QString error;  // why the file could not be read; empty when it was
    bool ok() const { return error.isEmpty(); }
    // What the user is told: the reason the file could not be read, or that
    // its last bytes were not a whole point; empty when there is nothing.
    QString message(const QString& path) const;
};
Contents Read(const QString& path);

// Writes the whole file safely (temporary file, then renamed); names longer
// than 35 bytes are cut. The reason when it could not be written.
std::optional<QString> Write(const QString& path, const QVector<RoutePointRecord>& points);

}  // namespace LegacyRouteFile
