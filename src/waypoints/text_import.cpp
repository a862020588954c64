/*
 * Turns comma-separated point text into listed items, and those items into route or waypoint
 * records. ListFile reads a whole file and hands the bytes to ListText, which checks the encoding,
 * splits the lines, skips short lines and a first-line heading, and refuses the whole file at the
 * first line that fails the comma and field checks. The kept items still hold their fields as
 * text. ReadItems then parses each item's position and, for a route, its speed through SpeedOf,
 * keeping the readable ones in order and describing the rest for SavedMessage. DestinationName,
 * WaypointFileBytes and WriteWaypointFile prepare and write the .way output.
 */
#include "waypoints/text_import.h"

#include "core/text_encoding.h"
#include "core/value_rules.h"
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

// The speed field of a route line: nothing when it is empty or 0 (the boat
// speed then), the knots when it is a number within the boat speeds of a
// polar table, perhaps followed by its unit ("6.5kn"), else the reason. The
// whole field is read: "1e30" is not 1 kn.
struct Speed {
    // No value with an empty problem means the caller uses the boat speed.
    std::optional<float> knots;
    // Empty when the field is usable; when it is not empty, ReadItems leaves the item out and
    // reports this text.
    QString problem;
};
Speed SpeedOf(const QString& field)
{
    const QString t = field.trimmed();
    if (t.isEmpty())
        return {};
    static const QRegularExpression number(
        QStringLiteral("^([+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?)\\s*(kn|kt|kts|knots)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = number.match(t);
    if (!m.hasMatch())
        return {std::nullopt, QStringLiteral("speed '%1' is no number of knots").arg(t)};
    const double v = m.captured(1).toDouble();
    // 0 means the boat speed, like an empty field, so it returns before the range rule can judge
    // it.
    if (v == 0)
        return {};
    // Numbers that pass the pattern but not the boat-speed rule, such as 1e30, are refused here
    // with the rule's reason.
    if (const std::optional<QString> why = ValueRules::RuleProblem(ValueRules::kBoatSpeedRule, v))
        return {std::nullopt, QStringLiteral("speed '%1': %2").arg(t, *why)};
    return {float(v), {}};
}

}  // namespace

QString Item::text() const
{
    return name + QStringLiteral(" ,") + lat + QLatin1Char(',') + rest;
}

QString Listing::message() const
{
    // An unreadable file wins over a bad line, and either one comes before an empty message.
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
    // UTF-16 and UTF-32 text is refused before any line is split, leaving no items.
    if (const std::optional<QString> encoding = TextFiles::UnreadableEncoding(bytes)) {
        listing.error = *encoding;
        return listing;
    }
    const QStringList lines = GPXBits::GPXLines(bytes);
    bool first = true;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        // A line of exactly kShortLineChars characters is still skipped; only longer lines are
        // checked.
        if (line.size() <= kShortLineChars)
            continue;
        // Only the first long line can be a heading, because short lines before it never clear
        // `first`.
        const bool firstLine = first;
        first = false;
        if (firstLine && WaypointTextFile::ReadPointLine(line, true).kind == WaypointTextFile::LineRead::Kind::Header)
            continue;
        // The commas are found in the raw line, so any comma counts here, inside quotes or not,
        // while SplitFields decides the fields.
        const qsizetype c1 = line.indexOf(QLatin1Char(','));
        const qsizetype c2 = c1 < 0 ? -1 : line.indexOf(QLatin1Char(','), c1 + 1);
        QVector<bool> quoted;
        bool unclosed = false;
        const QStringList fields = PointTextFields::SplitFields(line, &quoted, &unclosed);
        // The second comma at the ninth character at the earliest: a name
        // and a latitude of degrees, point and minutes.
        if (c2 < 8 || unclosed || fields.size() < 3) {
            // One bad line refuses the file: items already listed are dropped, so ok() is false
            // and message() names this line.
            listing.items.clear();
            // n counts every line from GPXLines, skipped ones too, so the number is the line's
            // place in the file.
            listing.invalidLine = int(n + 1);
            return listing;
        }
        Item item;
        item.line = int(n + 1);
        item.name = PointTextFields::WithoutControlCharacters(fields[0]).left(kNameChars);
        item.lat = fields[1].trimmed();
        item.lon = fields[2].trimmed();
        // With only three fields, speed stays null, which SpeedOf reads as empty, so the route
        // point takes the boat speed.
        if (fields.size() > 3)
            item.speed = fields[3].trimmed();
        // The rest joins the fields from the longitude onward: fields "Hurst", "50.38.20N",
        // "001.38.90W", "6.5" give "001.38.90W,6.5".
        item.rest = PointTextFields::WithoutControlCharacters(fields.mid(2).join(QLatin1Char(','))).trimmed();
        listing.items.append(item);
    }
    return listing;
}

Listing ListFile(const QString& path)
{
    Listing listing;
    QFile f(path);
    // An open failure and a read failure both end with the device's error text and no items.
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
        // The flag picks the latitude reader (true) or the longitude reader (false).
        const CMQuorvel1::ParsedCoordinate lat = PointTextFields::Coordinate(item.lat, true);
        const CMQuorvel1::ParsedCoordinate lon = PointTextFields::Coordinate(item.lon, false);
        // Waypoints never read the speed field, so a bad speed cannot leave a waypoint out.
        const Speed speed = route ? SpeedOf(item.speed) : Speed{};
        if (!lat.ok() || !lon.ok() || !speed.problem.isEmpty()) {
            const QString name = item.name.trimmed().isEmpty() ? QStringLiteral("(no name)") : item.name.trimmed();
            // Only the first reason is reported, in the order latitude, longitude, speed.
            const QString why = !lat.ok() ? lat.reason : !lon.ok() ? lon.reason : speed.problem;
            // An item whose line is 0 gets no "(line n)" suffix.
            out.leftOut << name + QStringLiteral(": ") + why +
                               (item.line > 0 ? QStringLiteral(" (line %1)").arg(item.line) : QString());
            continue;
        }
        RoutePointRecord p;
        p.Name = item.name.trimmed();
        p.Pos.Lat = *lat.value;
        p.Pos.Lon = *lon.value;
        if (route)
            p.Speed = speed.knots.value_or(boatSpeed);
        out.points.append(p);
    }
    return out;
}

QString SavedMessage(bool route, const QStringList& leftOut)
{
    QString text = route ? QStringLiteral("Route saved - Press 'Exit' when finished")
                         : QStringLiteral("Waypoints saved - Press 'Exit' when finished");
    if (!leftOut.isEmpty())
        text += QStringLiteral("\n\n%1 left out, without a readable position or speed:\n").arg(leftOut.size()) +
                leftOut.join(QLatin1Char('\n'));
    return text;
}

std::optional<QString> DestinationName(const QString& typed, QString* why)
{
    QString name = typed.trimmed();
    static const QRegularExpression suffix(QStringLiteral("\\.(txt|rte|way)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Only one trailing suffix goes, and the name is trimmed again: "Hurst.way.txt" becomes
    // "Hurst.way", "Hurst .rte" becomes "Hurst".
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
    // Each point becomes one fixed-size record, so the size is known in advance.
    bytes.reserve(points.size() * LegacyWaypointFile::kRecordBytes);
    for (const RoutePointRecord& p : points) {
        WaypointRecord w;
        w.Name = p.Name;
        w.Pos = p.Pos;
        bytes += LegacyWaypointFile::EncodeRecord(w);
    }
    return bytes;
}

std::optional<QString> WriteWaypointFile(const QString& path, const QVector<RoutePointRecord>& points)
{
    // The count is checked before encoding, so an over-long list writes nothing.
    if (points.size() > LegacyWaypointFile::kMaxRecords)
        return QStringLiteral("A waypoint file holds at most %1 points; the list has %2.")
            .arg(LegacyWaypointFile::kMaxRecords)
            .arg(points.size());
    return Platform::SaveWholeFile(path, WaypointFileBytes(points));
}

}  // namespace TextImport
