#include "waypoints/text_import.h"

#include "core/text_encoding.h"
#include "exchange/gpx_waypoint_file.h"
#include "exchange/point_text_fields.h"
#include "platform/file_names.h"
#include "platform/whole_file.h"
#include "waypoints/waypoint_text_file.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>

namespace TextImport {

namespace {

// The speed field: its leading number ("6.5kn" is 6.5); nothing when it
// holds none or is not a speed.
std::optional<float> SpeedOf(const QString& field)
{
    static const QRegularExpression leading(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch m = leading.match(field.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const float v = m.captured(0).toFloat();
    if (!std::isfinite(v) || v <= 0)
        return std::nullopt;
    return v;
}

}  // namespace

QString Item::text() const
{
    return name + QStringLiteral(" ,") + lat + QLatin1Char(',') + rest;
}

QString Listing::message() const
{
    if (!error.isEmpty())
        return QStringLiteral("This file produces the following error - please check the file. ") + error;
    if (invalidLine > 0)
        return QStringLiteral("File contains invalid lines\nLine %1 does not hold a name, a latitude and a longitude "
                              "separated by commas.")
            .arg(invalidLine);
    return {};
}

Listing ListText(const QByteArray& bytes)
{
    Listing listing;
    if (const std::optional<QString> encoding = TextFiles::UnreadableEncoding(bytes)) {
        listing.error = *encoding;
        return listing;
    }
    const QStringList lines = GPXBits::GPXLines(bytes);
    bool first = true;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        if (line.size() <= kShortLineChars)
            continue;
        const bool firstLine = first;
        first = false;
        if (firstLine && WaypointTextFile::ReadPointLine(line, true).kind == WaypointTextFile::LineRead::Kind::Header)
            continue;
        const qsizetype c1 = line.indexOf(QLatin1Char(','));
        const qsizetype c2 = c1 < 0 ? -1 : line.indexOf(QLatin1Char(','), c1 + 1);
        QVector<bool> quoted;
        bool unclosed = false;
        const QStringList fields = PointTextFields::SplitFields(line, &quoted, &unclosed);
        // The second comma at the ninth character at the earliest: a name
        // and a latitude of degrees, point and minutes.
        if (c2 < 8 || unclosed || fields.size() < 3) {
            listing.items.clear();
            listing.invalidLine = int(n + 1);
            return listing;
        }
        Item item;
        item.name = PointTextFields::WithoutControlCharacters(fields[0]).left(kNameChars);
        item.lat = fields[1].trimmed();
        item.lon = fields[2].trimmed();
        if (fields.size() > 3)
            item.speed = fields[3].trimmed();
        item.rest = PointTextFields::WithoutControlCharacters(fields.mid(2).join(QLatin1Char(','))).trimmed();
        listing.items.append(item);
    }
    return listing;
}

Listing ListFile(const QString& path)
{
    Listing listing;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        listing.error = f.errorString();
        return listing;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        listing.error = f.errorString();
        return listing;
    }
    return ListText(bytes);
}

Points ReadItems(const QVector<Item>& items, bool route, float boatSpeed)
{
    Points out;
    out.points.reserve(items.size());
    for (const Item& item : items) {
        const CMQuorvel1::ParsedCoordinate lat = PointTextFields::Coordinate(item.lat, true);
        const CMQuorvel1::ParsedCoordinate lon = PointTextFields::Coordinate(item.lon, false);
        if (!lat.ok() || !lon.ok()) {
            const QString name = item.name.trimmed().isEmpty() ? QStringLiteral("(no name)") : item.name.trimmed();
            out.leftOut << name + QStringLiteral(": ") + (lat.ok() ? lon.reason : lat.reason);
            continue;
        }
        RoutePointRecord p;
        p.Name = item.name.trimmed();
        p.Lat = *lat.value;
        p.Lon = *lon.value;
        if (route)
            p.Speed = SpeedOf(item.speed).value_or(boatSpeed);
        out.points.append(p);
    }
    return out;
}

QString SavedMessage(bool route, const QStringList& leftOut)
{
    QString text = route ? QStringLiteral("Route saved - Press 'Exit' when finished")
                         : QStringLiteral("Waypoints saved - Press 'Exit' when finished");
    if (!leftOut.isEmpty())
        text += QStringLiteral("\n\n%1 left out, without a readable position:\n").arg(leftOut.size()) +
                leftOut.join(QLatin1Char('\n'));
    return text;
}

std::optional<QString> DestinationName(const QString& typed, QString* why)
{
    QString name = typed.trimmed();
    static const QRegularExpression suffix(QStringLiteral("\\.(txt|rte|way)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    name.remove(suffix);
    name = name.trimmed();
    if (name.isEmpty()) {
        if (why)
            *why = QStringLiteral("Select valid name for destination file.");
        return std::nullopt;
    }
    if (const std::optional<QString> problem = Platform::BareFileNameProblem(name)) {
        if (why)
            *why = QStringLiteral("Select valid name for destination file.\n") + *problem;
        return std::nullopt;
    }
    return name;
}

QByteArray WaypointFileBytes(const QVector<RoutePointRecord>& points)
{
    QByteArray bytes;
    bytes.reserve(points.size() * LegacyWaypointFile::kRecordBytes);
    for (const RoutePointRecord& p : points) {
        WaypointRecord w;
        w.Name = p.Name;
        w.Lat = p.Lat;
        w.Lon = p.Lon;
        bytes += LegacyWaypointFile::EncodeRecord(w);
    }
    return bytes;
}

std::optional<QString> WriteWaypointFile(const QString& path, const QVector<RoutePointRecord>& points)
{
    if (points.size() > LegacyWaypointFile::kMaxRecords)
        return QStringLiteral("A waypoint file holds at most %1 points; the list has %2.")
            .arg(LegacyWaypointFile::kMaxRecords)
            .arg(points.size());
    return Platform::SaveWholeFile(path, WaypointFileBytes(points));
}

}  // namespace TextImport
