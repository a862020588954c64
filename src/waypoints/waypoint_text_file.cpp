/*
 * Converts between point lists and comma-separated text. ExportText builds the whole file in
 * memory, and WriteExport hands it to GPXBits::WriteWholeFile. ReadImport loads the bytes, and
 * ParseImportText rejects unreadable encodings, splits the text with GPXBits::GPXLines and passes
 * each non-blank line to ReadPointLine. Only the first non-blank line is offered as a possible
 * header. Read gathers the points and the counts of cut texts, and its cutTexts and problem turn
 * them into messages.
 */
#include "waypoints/waypoint_text_file.h"

#include "core/position_text.h"
#include "core/text_encoding.h"
#include "exchange/gpx_lines.h"
#include "exchange/gpx_route_file.h"
#include "exchange/gpx_waypoint_file.h"
#include "exchange/point_text_fields.h"

#include <QFile>

namespace WaypointTextFile {

namespace {

const QString kHeader = QStringLiteral("name,latitude,longitude,description,symbol");

// A line is the header only when its first three fields are unquoted and equal "name", "latitude"
// and "longitude", ignoring case and surrounding spaces; a quoted "name" is data. The caller has
// already made sure there are at least three fields.
bool isHeader(const QStringList& fields, const QVector<bool>& quoted)
{
    static const char* const kWords[] = {"name", "latitude", "longitude"};
    for (int i = 0; i < 3; ++i)
        if (quoted[i] || fields[i].trimmed().compare(QLatin1String(kWords[i]), Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

}  // namespace

QByteArray ExportText(const QVector<GPXWaypoint>& points, bool decimal, int* leftOut)
{
    int skipped = 0;
    const QString crlf = QStringLiteral("\r\n");
    const QChar comma = QLatin1Char(',');
    QString t;
    // The reserve is an estimate to limit reallocations; it does not bound the text.
    t.reserve(kHeader.size() + 2 + points.size() * 72 + 2);
    t += kHeader;
    t += crlf;
    for (const GPXWaypoint& w : points) {
        // Reset records are passed over silently. Only points with a real position off the Earth
        // are counted in leftOut.
        if (GPXBits::IsResetRecord(w))
            continue;  // no point
        if (!GPXBits::IsEarthPosition(w.Pos)) {
            ++skipped;
            continue;
        }
        const QString lat = decimal ? PointTextFields::DecimalText(w.Pos.lat) : CMQuorvel1::LatitudeToText3(w.Pos.lat);
        const QString lon = decimal ? PointTextFields::DecimalText(w.Pos.lon) : CMQuorvel1::LongitudeToText3(w.Pos.lon);
        // An unnamed point is written as "" so that it reads back: ReadPointLine skips a line only
        // when its first field is empty and unquoted.
        t += PointTextFields::QuotedField(GPXBits::FieldText(w.Name), true);
        t += comma;
        t += lat;
        t += comma;
        t += lon;
        t += comma;
        t += PointTextFields::QuotedField(GPXBits::FieldText(w.Desc));
        t += comma;
        t += PointTextFields::QuotedField(GPXBits::FieldText(w.Sym));
        t += crlf;
    }
    // The extra CR LF after the last line is the empty line that ends the file.
    t += crlf;
    if (leftOut)
        *leftOut = skipped;
    return t.toUtf8();
}

std::optional<QString> WriteExport(const QString& path, const QVector<GPXWaypoint>& points, bool decimal,
                                   int* leftOut)
{
    return GPXBits::WriteWholeFile(path, ExportText(points, decimal, leftOut));
}

LineRead ReadPointLine(const QString& line, bool firstLine)
{
    LineRead out;
    // A line such as "a," is too short to hold three fields and is skipped, not refused.
    if (line.trimmed().size() < 3)
        return out;
    QVector<bool> quoted;
    bool unclosed = false;
    const QStringList fields = PointTextFields::SplitFields(line, &quoted, &unclosed);
    if (unclosed) {
        out.kind = LineRead::Kind::Refused;
        out.reason = QStringLiteral("a quote that is never closed");
        return out;
    }
    // A line with too few fields, or with an empty unquoted name, is skipped. A quoted empty name
    // ("") still goes on to be read.
    if (fields.size() < 3 || (fields[0].trimmed().isEmpty() && !quoted[0]))
        return out;
    if (firstLine && isHeader(fields, quoted)) {
        out.kind = LineRead::Kind::Header;
        return out;
    }
    const CMQuorvel1::ParsedCoordinate lat = PointTextFields::Coordinate(fields[1], true);
    const CMQuorvel1::ParsedCoordinate lon = PointTextFields::Coordinate(fields[2], false);
    if (!lat.ok() || !lon.ok()) {
        out.kind = LineRead::Kind::Refused;
        // When both coordinates fail, the latitude's reason is the one reported.
        out.reason = lat.ok() ? lon.reason : lat.reason;
        return out;
    }
    out.kind = LineRead::Kind::Point;
    out.point = GPXBits::NewWaypointRecord();
    out.point.Pos = {*lat.value, *lon.value};
    // A text field as the waypoint keeps it, and whether it had to be cut.
    auto text = [&fields, &quoted](qsizetype k, bool& cut) {
        const QString t =
            PointTextFields::WithoutControlCharacters(k < fields.size() ? fields[k] : QString()).trimmed();
        cut = t.size() > GPXWaypoint::kTextChars;
        return GPXBits::FixedField(t, GPXWaypoint::kTextChars);
    };
    out.point.Name = text(0, out.nameCut);
    out.point.Desc = text(3, out.descriptionCut);
    out.point.Sym = text(4, out.symbolCut);
    return out;
}

QString Read::cutTexts() const
{
    QStringList parts;
    // Adds "n word" for a nonzero count, using the singular only when n is 1.
    const auto count = [&parts](int n, const char* one, const char* many) {
        if (n > 0)
            parts << QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    count(namesCut, "name", "names");
    count(descriptionsCut, "description", "descriptions");
    count(symbolsCut, "symbol", "symbols");
    if (parts.isEmpty())
        return {};
    const int all = namesCut + descriptionsCut + symbolsCut;
    // The first arg fills %1 and %2, then %3 takes kTextChars in both places and %4 takes the
    // second verb. For example, names 1 and descriptions 2 give "1 name, 2 descriptions were
    // longer than … characters and were cut to …", with "were" because the total is 3.
    return QStringLiteral("%1 %2 longer than %3 characters and %4 cut to %3.")
        .arg(parts.join(QStringLiteral(", ")), QLatin1String(all == 1 ? "was" : "were"))
        .arg(GPXWaypoint::kTextChars)
        .arg(QLatin1String(all == 1 ? "was" : "were"));
}

QString Read::problem() const
{
    // An unreadable file is reported first, then a refused line with its number, and otherwise the
    // reason why no point was found.
    if (error)
        return *error;
    if (failedLine > 0)
        return QStringLiteral("Line %1: %2").arg(failedLine).arg(reason);
    return reason;
}

Read ParseImportText(const QByteArray& bytes)
{
    Read read;
    if (const std::optional<QString> encoding = TextFiles::UnreadableEncoding(bytes)) {
        read.error = *encoding;
        return read;
    }
    const QStringList lines = GPXBits::GPXLines(bytes);
    bool first = true;
    // n counts blank entries too, so failedLine is the entry's position in the GPXLines list,
    // counted from 1.
    for (qsizetype n = 0; n < lines.size(); ++n) {
        if (lines[n].trimmed().isEmpty())
            continue;
        const LineRead line = ReadPointLine(lines[n], first);
        first = false;
        if (line.kind == LineRead::Kind::Refused) {
            // The points read so far are dropped, so one refused line leaves the import empty.
            read.points.clear();
            read.failedLine = int(n + 1);
            read.reason = line.reason;
            return read;
        }
        if (line.kind == LineRead::Kind::Point) {
            read.points.append(line.point);
            read.namesCut += line.nameCut;
            read.descriptionsCut += line.descriptionCut;
            read.symbolsCut += line.symbolCut;
        }
    }
    // With no point read, a reason is set, so ok() is false even though there is no error.
    if (read.points.isEmpty())
        read.reason = QStringLiteral("No line holds a name, a latitude and a longitude");
    return read;
}

Read ReadImport(const QString& path)
{
    QFile f(path);
    Read read;
    if (!f.open(QIODevice::ReadOnly)) {
        read.error = f.errorString();
        return read;
    }
    const QByteArray bytes = f.readAll();
    // readAll can fail after a successful open, so the device error is checked again here.
    if (f.error() != QFileDevice::NoError) {
        read.error = f.errorString();
        return read;
    }
    return ParseImportText(bytes);
}

}  // namespace WaypointTextFile
