#pragma once
// GPX route files: a gpx element holding one rte element with one rtept
// element per route point, in route order, each with a name and optionally
// a description and a symbol.
//
// The file as written, every line ended by CR LF, the file by one more CR LF:
//   <?xml version="1.0"?>
//   <gpx xmlns="http://www.topografix.com/GPX/1/1" version="1.1" creator="Quorvel">
//   <rte>
//   <rtept lat="50.100000000" lon="-1.234500000">
//      <name>Name</name>            (also when the name is empty)
//      <desc>Description</desc>     (only when not empty, and only when asked)
//      <sym>Symbol</sym>            (likewise)
//   </rtept>
//   </rte>
//   </gpx>
// Without the rte element other GPS tools (gpsbabel among them) see no route
// at all, so every route file has it; our readers key on rtept alone. Texts
// and numbers are those of the waypoint file (gpx_waypoint_file.h): UTF-8,
// escaped, control characters replaced, seven significant digits.
#include "exchange/gpx_lines.h"
#include "exchange/gpx_waypoint.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <optional>

namespace GPXBits {

// What differs between the places that write route files.
struct RouteTextOptions {
    qsizetype firstIndex = 0;    // records before it are not written
    bool descAndSym = true;      // false: only position and name per point
};

// The text of a route file holding the records of `points` from
// `options.firstIndex` on, in order, unnamed ones included (with an empty
// name element). A record whose position is not on the Earth is left out and
// counted; control characters are written as spaces and counted.
QByteArray GPXRouteText(const QVector<GPXWaypoint>& points, const RouteTextOptions& options = {},
                        GPXCounts* counts = nullptr);

// One point as a route file holds it, with texts of any length (the older
// route file's names are 35 characters, a GPXWaypoint's 20).
struct GPXRoutePoint {
    CMQuorvel1::Position Pos;  // 32-bit values, as a waypoint's
    QString Name, Desc, Sym;  // written cut at their first null and trimmed
};
QByteArray GPXRouteText(const QVector<GPXRoutePoint>& points, bool descAndSym, GPXCounts* counts = nullptr);

// Writes already built text as a whole file, replacing it safely (a
// temporary file beside it, then renamed). The reason when it could not be
// written; the old file is then kept.
std::optional<QString> WriteWholeFile(const QString& path, const QByteArray& text);

// GPXRouteText written to `path` through WriteWholeFile.
std::optional<QString> WriteGPXRoute(const QString& path, const QVector<GPXWaypoint>& points,
                                     const RouteTextOptions& options = {}, GPXCounts* counts = nullptr);

// The path a file command writes or reads: the chosen path whole, with only
// the last suffix of its file name replaced by `extension` (".gpx") when it
// is another one (any letter case counts as the same), or the extension
// added when the file name has no suffix. "Solent.Day1.gpx" stays itself,
// "trip.old.txt" becomes "trip.old.gpx"; a point in a folder name is never
// taken for a suffix.
QString WithExtension(const QString& path, const QString& extension);

}  // namespace GPXBits
