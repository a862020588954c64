#pragma once
// The course over ground of the last calculation as a plain text file for
// other programs: one line per point after the start, CR LF after each,
//   0001, 50.12.34N, 001.23.45W
// the point's index (four digits with leading zeros up to 999, plain from
// 1000), its latitude and longitude as the program writes them. Every
// point is written: a point on the equator is a position like any other.
// A drift that came ashore ends with one more line that says when and where
// (CameAshoreText).
#include "core/route_records.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace CMQuorvel1 {

// The lines of points 1 to the last (without line ends).
QStringList CogExportLines(const QVector<CogPoint>& points);
// The whole file: the lines, each ended by CR LF, then the landfall's line
// when the track came ashore at `ashore`.
QByteArray CogExportText(const QVector<CogPoint>& points, const std::optional<CogPoint>& ashore = std::nullopt);

// What a drift's results and exports say of the point where its track met
// the coast: "Came ashore at 14:25 on 5/6/2026 at 41.31.20N , 070.40.10W"
// (the area's clock, day/month/year).
QString CameAshoreText(const CogPoint& at);
// The same in the 20 characters of a waypoint name: "ASHORE 14:25 5/6/26".
QString CameAshoreName(const CogPoint& at);

struct CogExportOutcome {
    bool written = false;
    QString message;  // the message to show; empty when there is none
};

// Writes the file at `path`, replacing any file there whole or not at all
// (an existing file stays as it was when the write fails). An empty path
// does nothing; a list holding only its start gives "Please calculate a
// route"; a failed write "Disk Error - file not written"; success
// "File Exported to " CR LF and the path.
CogExportOutcome ExportCOG(const QString& path, const QVector<CogPoint>& points,
                           const std::optional<CogPoint>& ashore = std::nullopt);

}  // namespace CMQuorvel1
