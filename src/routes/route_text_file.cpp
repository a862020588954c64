/*
 * Writes route points as comma-separated text and reads such text back into waypoint records.
 * RouteText builds the whole file in memory: the header, then one line per point with its name and
 * two coordinates. WriteRouteText passes those bytes to GPXBits::WriteWholeFile. ParseRouteText
 * first refuses an unreadable encoding, then walks the lines: it collects points, records
 * malformed lines in Read::skipped, and stops at the first bad coordinate. ReadRouteText only
 * opens the file and hands its bytes on.
 */
#include "routes/route_text_file.h"

#include "core/position_text.h"
#include "core/text_encoding.h"
#include "exchange/gpx_lines.h"
#include "exchange/gpx_route_file.h"
#include "exchange/gpx_waypoint_file.h"
#include "exchange/point_text_fields.h"

#include <QFile>
#include <cmath>

namespace RouteTextFile {
namespace {

// Written as the first line. On reading, only its first field matters: an unquoted "Name" in any
// letter case marks a header.
const QString kHeader = QStringLiteral("Name,Latitude,Longitude");

}  // namespace

QByteArray RouteText(const QVector<GPXWaypoint>& points, bool decimal, int* leftOut)
{
    // Counts the points left out because their position is off the Earth. It reaches the caller
    // only when leftOut is not null.
    int skipped = 0;
    const QString crlf = QStringLiteral("\r\n");
    QString t = kHeader + crlf;
    for (const GPXWaypoint& w : points) {
        // Such a point is dropped and counted, not written, so later points still get their own
        // lines.
        if (!GPXBits::IsEarthPosition(w.Pos)) {
            ++skipped;
            continue;
        }
        const QString lat = decimal ? PointTextFields::DecimalText(w.Pos.lat) : CMQuorvel1::LatitudeToText3(w.Pos.lat);
        const QString lon = decimal ? PointTextFields::DecimalText(w.Pos.lon) : CMQuorvel1::LongitudeToText3(w.Pos.lon);
        // FieldText turns the fixed-width name into plain text before QuotedField decides on
        // quoting.
        t += PointTextFields::QuotedField(GPXBits::FieldText(w.Name), true) + QLatin1Char(',') + lat + QLatin1Char(',') + lon + crlf;
    }
    // The closing empty line makes the text end with two CR LF pairs.
    t += crlf;
    if (leftOut)
        *leftOut = skipped;
    // The text is always encoded as UTF-8, whatever characters the names hold.
    return t.toUtf8();
}

std::optional<QString> WriteRouteText(const QString& path, const QVector<GPXWaypoint>& points, bool decimal,
                                      int* leftOut)
{
    return GPXBits::WriteWholeFile(path, RouteText(points, decimal, leftOut));
}

QString Read::skippedMessage() const
{
    // An empty string lets the caller test isEmpty() to know whether anything was skipped.
    if (skipped.isEmpty())
        return {};
    QStringList lines;
    lines << (skipped.size() == 1 ? QStringLiteral("1 line was skipped:")
                                  : QStringLiteral("%1 lines were skipped:").arg(skipped.size()));
    // Only the first ten skipped lines are named. For example, 13 skipped lines give the count
    // line, ten "Line n: reason" lines and "and 3 more.".
    constexpr int kListed = 10;
    for (qsizetype i = 0; i < skipped.size() && i < kListed; ++i)
        lines << QStringLiteral("Line %1: %2").arg(skipped[i].line).arg(skipped[i].reason);
    if (skipped.size() > kListed)
        lines << QStringLiteral("and %1 more.").arg(skipped.size() - kListed);
    return lines.join(QLatin1Char('\n'));
}

Read ParseRouteText(const QByteArray& bytes)
{
    Read read;
    // UTF-16 and UTF-32 input is refused before any line is split. The error holds the text naming
    // the encoding, and points stay empty.
    if (const std::optional<QString> encoding = TextFiles::UnreadableEncoding(bytes)) {
        read.error = *encoding;
        return read;
    }
    const QStringList lines = GPXBits::GPXLines(bytes);
    bool headerPassed = false;
    // Reported line numbers are n + 1 over every line GPXLines returns, blank ones included.
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        if (line.trimmed().isEmpty())
            continue;
        // Records the 1-based number of the current line together with the reason, and the loop
        // then moves on.
        auto skip = [&](const QString& why) { read.skipped.append({int(n + 1), why}); };
        QVector<bool> quoted;
        bool unclosed = false;
        const QStringList fields = PointTextFields::SplitFields(line, &quoted, &unclosed);
        if (unclosed) {
            skip(QStringLiteral("a quote that is never closed"));
            continue;
        }
        if (fields.size() < 3) {
            skip(fields.size() == 1 ? QStringLiteral("one field, not name, latitude and longitude")
                                    : QStringLiteral("two fields, not name, latitude and longitude"));
            continue;
        }
        // An unquoted empty first field means the line starts with a comma. A quoted empty name
        // ("") is an unnamed point and is kept.
        if (fields[0].isEmpty() && !quoted[0]) {
            skip(QStringLiteral("no name before the first comma"));
            continue;
        }
        const QString name = quoted[0] ? fields[0] : fields[0].trimmed();
        // Only the first line that gets this far can be the header. A first line with any other
        // name is read as a point, and so is a later "Name" line.
        if (!headerPassed) {
            headerPassed = true;
            if (!quoted[0] && name.compare(QStringLiteral("Name"), Qt::CaseInsensitive) == 0)
                continue;
        }
        const CMQuorvel1::ParsedCoordinate lat = PointTextFields::Coordinate(fields[1], true);
        const CMQuorvel1::ParsedCoordinate lon = PointTextFields::Coordinate(fields[2], false);
        // A bad coordinate ends the read. failedLine and reason are set, and the points of the
        // earlier lines are returned, so ok() is false.
        if (!lat.ok() || !lon.ok()) {
            read.failedLine = int(n + 1);
            // When both coordinates fail, the latitude's reason is the one reported.
            read.reason = lat.ok() ? lon.reason : lat.reason;
            return read;
        }
        // NewWaypointRecord supplies the record's other fields. The name, a quoted one included,
        // is trimmed and cut to kTextChars.
        GPXWaypoint w = GPXBits::NewWaypointRecord();
        w.Pos = {*lat.value, *lon.value};
        w.Name = GPXBits::FixedField(name.trimmed(), GPXWaypoint::kTextChars);
        read.points.append(w);
    }
    return read;
}

Read ReadRouteText(const QString& path)
{
    QFile f(path);
    // Open and read failures both set only error, leaving failedLine at 0.
    if (!f.open(QIODevice::ReadOnly)) {
        Read read;
        read.error = f.errorString();
        return read;
    }
    const QByteArray bytes = f.readAll();
    // A read can fail after a successful open; the partial bytes are then not parsed.
    if (f.error() != QFileDevice::NoError) {
        Read read;
        read.error = f.errorString();
        return read;
    }
    return ParseRouteText(bytes);
}

}  // namespace RouteTextFile
