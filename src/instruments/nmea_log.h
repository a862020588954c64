#pragma once
// The NMEA log: a passage recorded as text, one sentence per line ended by
// CR LF, appended once per logging interval, with the user's comments as
// groups of six "$PQVLOG" sentences:
//
//   $PQVLOG,6,1,ddmm.mm,N,dddmm.mm,W,ddmmyy,hhmmss*hh   position and fix time
//   $PQVLOG,6,2,<comment line 1>*hh  ...  $PQVLOG,6,6,<comment line 5>*hh
//
// A log is named by a bare file name and lives in the Tracks folder as
// <name>.nmea. Reading a log gives the track and comments it holds; it never
// makes the own vessel's fix valid (a file is not a receiver).
#include "core/area_clock.h"
#include "core/navigation.h"
#include "instruments/gps_sentences.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace Instruments {

// The Tracks folder of the user's Quorvel documents folder
// (`documentsFolder` + "/QuorvelFiles/Tracks"), where the logs and track
// files live.
QString TracksFolder(const QString& documentsFolder);

// The path of the log named `name` (blanks around it ignored) in
// `tracksFolder`, or the reason the name is refused (not a bare file name).
struct LogPath {
    QString path;
    QString problem;  // empty when path is good
};
LogPath NmeaLogPath(const QString& tracksFolder, const QString& name);

struct WriteResult {
    bool ok = true;
    QString error;         // why the log stopped, when not ok
    int linesWritten = 0;  // whole lines appended
};
// Appends the comment group (when given) and then the sentences, each cut
// after its checksum digits, one per line. The file is created when missing;
// nothing else is touched. The log only ever grows by whole lines: each
// line goes out in one write, and when the device takes only part of one
// (a full disk) the part is cut off again and the rest is not written; the
// error then says how many lines were written and why it stopped ("3 of 8
// lines written, then: no space left on device"). A file whose last line
// was cut short before (a power loss) gets a line end first, so that the
// next sentence starts a line of its own.
WriteResult AppendToNmeaLog(const QString& path, const QList<QByteArray>& commentGroup,
                            const QList<QByteArray>& sentences);

// A comment line as its sentence carries it: printable ASCII without the
// characters NMEA 0183 reserves ($ ! * \ ^ ~; commas stay, the reader takes
// the rest of the sentence as the line), trimmed, at most 40 characters.
QString CommentLineText(const QString& line);

// The six sentences of one comment, lines as CommentLineText gives them; `dateText` and `timeText` are the last fix's (may be empty).
QList<QByteArray> CommentSentences(const CMQuorvel1::Position& at, const QString& dateText, const QString& timeText,
                                   const std::array<QString, 5>& lines);

// A comment placed on the track.
struct TrackComment {
    CMQuorvel1::Position Pos;  // at 32-bit precision
    QString TimeText;  // at most 8 characters
    QString DateText;
    std::array<QString, 5> Lines;  // at most 40 characters each
    bool operator==(const TrackComment&) const = default;
};

// The last fix read from a log, for the own vessel's position read-out.
struct LoggedFix {
    CMQuorvel1::Position position;  // at 32-bit precision
    float cog = 0;
    QString timeText, dateText;
};

// The good RMC fixes of a log, appended to `points` in file order (date
// fields from the sentence's date). Returns the last fix, nothing when the
// log holds none or cannot be read.
std::optional<LoggedFix> ReadTrackFile(const QString& path, std::vector<TrackPoint>& points);

// A track point's time and date, which the receiver sends in UTC, on the
// area's `clock` (one hour on with `summerTime`), as every other time the
// program shows. A point without a date keeps none: its time alone moves,
// round the clock.
TrackPoint OnAreaClock(const TrackPoint& utcPoint, const AreaClock& clock, bool summerTime);

// One fix of a log as the historical track table lists it:
// "50.46.12N,001.17.55W,hh:mm:ss,dd/mm/yy", without the date when the fix
// has none.
QString TrackTableLine(const TrackPoint& point);

// The comments of a log, in file order. A comment line before its group's
// first sentence ends the reading (the comments so far stay).
std::vector<TrackComment> ReadTrackComments(const QString& path);

}  // namespace Instruments
