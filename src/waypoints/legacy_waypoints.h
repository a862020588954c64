#pragma once
// Older .way waypoint files (core/waypoint_record.h) converted to GPX
// waypoint files:
//   <?xml version="1.0"?>
//   <gpx xmlns="http://www.topografix.com/GPX/1/1" version="1.1" creator="Quorvel">
//   <wpt lat="50.500000000" lon="-1.250000000">
//      <name>Hurst</name>
//      <desc></desc>
//   </wpt>
//   </gpx>
// every line ended by CR LF. The empty desc element is there for the user to
// fill in before saving. Names are made element text (control characters
// become spaces, "&", "<" and ">" escaped); a record off the Earth is left
// out and counted.
#include "core/waypoint_record.h"
#include "exchange/gpx_lines.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <optional>

namespace LegacyWaypoints {

QString GPXText(const QVector<WaypointRecord>& points, GPXBits::GPXCounts* counts = nullptr);

// The one message the conversion shows after reading a file: why it could
// not be read, the bytes past the last whole record, the records past the
// limit and those left out of the GPX text; empty when there is nothing.
QString ConversionMessage(const LegacyWaypointFile::Contents& contents, const GPXBits::GPXCounts& counts,
                          const QString& path);

// The edited text written to the chosen path with its last suffix replaced
// by ".gpx" (or ".gpx" added): UTF-8, lines ended by CR LF, one more CR LF
// at the end. The path written, or the reason nothing was saved.
struct Saved {
    QString path;
    std::optional<QString> error;
};
Saved SaveGPXText(const QString& chosenPath, const QString& text);

}  // namespace LegacyWaypoints
