#pragma once
// Track files kept by hand: fixed 64-byte records with no header, one fix
// each, in the Tracks folder.
//
//   offset 0  f32  latitude, decimal degrees, north positive
//   offset 4  f32  longitude, east positive
//   offset 8  text 5   time as typed ("HH:MM")
//   offset 13 text 16  date as typed
//   offset 29 text 35  comment
//
// The record count is the file length divided by 64, rounded down; bytes of
// an incomplete last record (not written here) are reported and left out,
// and the next fix is written in their place. A file is rewritten through a
// temporary file that replaces it.
#include "core/lat_lon_point.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace Instruments {

inline constexpr int kTrackRecordBytes = 64;

struct TrackFileRecord {
    LatLonPoint Pos;
    QString Time;     // at most 5 characters
    QString Date;     // at most 16
    QString Comment;  // at most 35
    bool operator==(const TrackFileRecord&) const = default;
};

struct TrackFileContents {
    std::vector<TrackFileRecord> records;
    qsizetype trailingBytes = 0;
    QString error;  // empty when the file was read (a missing file reads as empty)
};
TrackFileContents ReadTrackRecords(const QString& path);
// The records of a track file's bytes already read.
TrackFileContents TrackRecordsOf(const QByteArray& bytes);

// Appends one record; the reason when the file could not be written.
std::optional<QString> AppendTrackRecord(const QString& path, const TrackFileRecord& record);

// Creates an empty track file when there is none; the reason on failure.
std::optional<QString> CreateTrackFile(const QString& path);

// A track name typed in the name dialog, checked in this order: empty, no
// "." or "." first, the last three characters not a month ("jan" .. "dec")
// or "trk" (compared without case), not a bare file name. `path` is the
// file in `tracksFolder`, the name in the case typed.
struct TrackNameCheck {
    QString path;
    QString problem;  // the message to show; empty when path is good
};
TrackNameCheck CheckTrackName(const QString& tracksFolder, const QString& typed);

// The list line of one record: latitude, longitude, time, date and comment
// in their fixed widths.
QString TrackRecordLine(const TrackFileRecord& record);

}  // namespace Instruments
