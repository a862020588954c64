#pragma once
// GPX waypoint files: a gpx element holding one wpt element per waypoint,
// each with a name and optionally a description and a symbol.
//
// The file as written, every line ended by CR LF, the file by one more CR LF:
//   <?xml version="1.0"?>
//   <gpx xmlns="http://www.topografix.com/GPX/1/1" version="1.1" creator="Quorvel">
//   <wpt lat="50.100000000" lon="-1.234500000">
//      <name>Name</name>
//      <desc>Description</desc>     (only when not empty)
//      <sym>Symbol</sym>            (only when not empty)
//   </wpt>
//   </gpx>
// Positions are rounded to seven significant digits and written with nine
// decimals and a point whatever the regional settings. Text is UTF-8 (the
// XML default for a file without an encoding declaration) with "&", "<" and
// ">" escaped and tab, line feed and carriage return as character
// references, so that every file written is well-formed XML.
#include "exchange/gpx_lines.h"
#include "exchange/gpx_waypoint.h"
#include "exchange/waypoints_state.h"

#include <QByteArray>
#include <QFile>
#include <QStringDecoder>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>
#include <deque>
#include <optional>
#include <vector>

namespace GPXBits {

// Lines of a GPX file: UTF-8 when the bytes are valid UTF-8, else Latin-1;
// lines end at CR LF, CR or LF.
QStringList GPXLines(const QByteArray& bytes);

// The text of a GPX file as GPXLines decodes it.
QString GPXText(const QByteArray& bytes);

// A GPX file read from its path a block at a time, decoded as GPXLines
// decodes it (UTF-8 when the whole file is valid UTF-8, else Latin-1), each
// block holding whole lines: a reader of a file of a hundred thousand points
// holds the text of a few blocks, never the whole file's bytes or text.
class GPXFileBlocks {
public:
    // `blockBytes`: how many bytes are read at a time.
    explicit GPXFileBlocks(const QString& path, qsizetype blockBytes = 64 * 1024);
    // QFile's reason when the file could not be opened or read; a reader
    // that meets one after its start has read nothing.
    const std::optional<QString>& error() const { return error_; }
    // The file's first bytes, by which a reader tells a UTF-16 or UTF-32
    // file (TextFiles::UnreadableEncoding).
    const QByteArray& head() const { return head_; }
    // The next block of whole lines into `block`, whose room is used again;
    // false after the last block or on an error.
    bool next(QString& block);

private:
    qint64 read();

    QFile file_;
    QByteArray bytes_;
    QByteArray head_;
    std::optional<QString> error_;
    bool latin1_ = false;
    bool end_ = false;
    QStringDecoder utf8_{QStringDecoder::Utf8};
    QString carry_;  // the start of a line whose end is not read yet
};

// A GPX file's whole text, read through GPXFileBlocks.
struct GPXFileText {
    QString text;
    QByteArray head;
    std::optional<QString> error;  // the file could not be opened or read (QFile's reason)
};
GPXFileText ReadGPXText(const QString& path);

// GPXLines further cut before every start tag of `startTags` ("<wpt"), after
// every such tag that is an empty element ("<wpt .../>") and after every end
// tag of `endTags` ("</wpt>"), so that a file written without line breaks
// (the whole document on one line, as some web tools export it) holds no
// line with parts of two points. Files with one element per line
// are not changed.
QStringList GPXPointLines(const QByteArray& bytes, const QStringList& startTags, const QStringList& endTags);

// The lines of GPXPointLines one at a time, as views into the text: a file
// of a hundred thousand points is read without a text of its own for each
// line, nor a list of them all.
class GPXPointLineCursor {
public:
    GPXPointLineCursor(QStringView text, const QStringList& startTags, const QStringList& endTags);
    // The lines of a file being read.
    GPXPointLineCursor(GPXFileBlocks& file, const QStringList& startTags, const QStringList& endTags);
    // The next line into `line`; false, `line` unchanged, after the last.
    bool next(QStringView& line);
    // The lines given before the last one are looked at no more: the
    // blocks that hold only them are used again for the blocks to come.
    void forgetEarlierLines();

private:
    bool nextFileLine(QStringView& line);
    void cut(QStringView line);

    GPXFileBlocks* file_ = nullptr;
    std::deque<QString> blocks_;  // of a file: the blocks still looked at, the current one last
    std::vector<QString> spare_;  // blocks given up, their room used again
    QStringView text_;            // the whole text, or the current block
    qsizetype at_ = 0;            // where the next line starts in it
    QStringList startTags_, endTags_;
    std::vector<QStringView> pieces_;  // the current line of the file, cut
    size_t piece_ = 0;
};

// The wpt points of a GPX text in file order. Each point takes the position
// of its start tag and the name, sym, desc, ele, time, type and cmt elements
// found up to its "</wpt>" (an empty-element point, "<wpt .../>", has its
// position only); missing texts are spaces, missing numbers 0. A point
// without a usable position (lat or lon missing, not a number, or off the
// Earth) is left out and counted. Elements outside a wpt element (the file's
// metadata, a route's or track's name) are passed over. Times with an offset
// from UTC are kept as the same instant in UTC; control characters that no
// GPX file can carry become spaces and are counted. Without any point the
// list is empty.
QVector<GPXWaypoint> ParseGPXWaypoints(const QByteArray& bytes, GPXCounts* counts = nullptr);
// The same from the text (GPXText).
QVector<GPXWaypoint> ParseGPXWaypointText(QStringView text, GPXCounts* counts = nullptr);
// The same from the file, read a block at a time: QFile's reason, and no
// point, when the file could not be opened or read.
std::optional<QString> ReadGPXWaypointFile(const QString& path, QVector<GPXWaypoint>& points,
                                           GPXCounts* counts = nullptr);

// A read of the current waypoint file: why it could not be read, or what it
// held that could not be taken as it stood (the caller's window shows it).
struct WaypointFileRead {
    std::optional<QString> error;
    GPXCounts counts;
};

// Refills the chart's waypoint list from the file and announces it. When
// the file cannot be opened or read, the list is left empty and the reason
// is returned.
WaypointFileRead ReadGPXWaypoints(WaypointsState& waypoints, const QString& path);

// A latitude or longitude as the file holds it ("-1.930833000"): the
// shortest decimal that reads back as the same 4-byte real, nine decimals.
QString GPXCoordinate(float degrees);
// A longitude as the file holds it: as GPXCoordinate, the 180th meridian
// written as -180 (GPX longitudes run from -180 up to but not 180).
QString GPXLongitude(float degrees);

// The text of a waypoint file holding every record of `points` but the
// reset record (IsResetRecord); a point without a name is written with an
// empty name element, so that nothing a file held is lost on a rewrite. A
// record whose position is not on the Earth is left out and counted (a file
// holds no "nan" and no latitude of 95); control characters that no GPX file
// can carry are written as spaces and counted.
QByteArray GPXWaypointText(const QVector<GPXWaypoint>& points, GPXCounts* counts = nullptr);

// Writes `points` to the file, replacing it safely (a temporary file beside
// it, then renamed). Only the reset record is left out; the list is not
// changed. An empty list writes the empty waypoint document. The reason when the file could not be written.
std::optional<QString> WriteGPXWaypoints(const QString& path, const QVector<GPXWaypoint>& points,
                                         GPXCounts* counts = nullptr);

}  // namespace GPXBits
