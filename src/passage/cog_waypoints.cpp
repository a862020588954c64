/*
 * Writes the course over ground as an editable plain list of waypoints and reads such a list back.
 * CogWaypointList writes one CR LF line per waypoint. ReadCogWaypointList parses each line and
 * either keeps it or records why it refused it. GpxWaypointsOfList then drops the start point
 * before the GPX file is written. XmlFault reports the first point where text stops being
 * well-formed XML. GpxSaveName gives a chosen path a single ".gpx" suffix.
 */
#include "passage/cog_waypoints.h"

#include "core/cog_export.h"
#include "core/lettered_positions.h"

#include <QXmlStreamReader>

namespace Passage {

namespace {

QString Line(const LatLonPoint& p, const QString& name)
{
    return CMQuorvel1::LatitudeToText(p.Lat) + QStringLiteral(", ") + CMQuorvel1::LongitudeToText(p.Lon) +
           QStringLiteral(", ") + name + QStringLiteral("\r\n");
}

}  // namespace

QString CogWaypointList(const QVector<CogPoint>& cogPoints, const QVector<RouteLeg>& route, bool routeResult,
                        const std::optional<CogPoint>& ashore)
{
    // A start point alone gives an empty list.
    if (cogPoints.size() < 2)
        return {};
    QString text = Line(cogPoints[0].Pos.ToLatLonPoint(), QStringLiteral("STARTWPT"));
    int number = 0;
    // Points 1, 4, 7, … are written. With 8 points this gives WAY00001 at point 1, WAY00002 at 4
    // and WAY00003 at 7, and point 7 is written again as the end. Numbers are zero-padded to five
    // digits.
    for (qsizetype i = 1; i < cogPoints.size(); i += 3)
        text += Line(cogPoints[i].Pos.ToLatLonPoint(),
                     QStringLiteral("WAY%1").arg(++number, 5, 10, QLatin1Char('0')));
    // The order of precedence is: a route result's last point, then a landfall, then the track's
    // last point.
    if (routeResult && !route.isEmpty())
        text += Line(route.last().Start.ToLatLonPoint(), QStringLiteral("ENDWAYPT"));
    else if (ashore)
        text += Line(ashore->Pos.ToLatLonPoint(), CMQuorvel1::CameAshoreName(*ashore));
    else
        text += Line(cogPoints.last().Pos.ToLatLonPoint(), QStringLiteral("ENDWAYPT"));
    return text;
}

CogWaypointRead ReadCogWaypointList(const QString& text)
{
    CogWaypointRead out;
    QString all = text;
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = all.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char(','));
        // The number counts empty lines too and starts at 1, so it matches the line an editor
        // shows.
        const QString where = QStringLiteral("line %1: ").arg(n + 1);
        if (fields.size() < 3) {
            out.refused << where + QStringLiteral("needs a latitude, a longitude and a name");
            continue;
        }
        // The letter is required: a hand-edited list may have lost it.
        const CMQuorvel1::ParsedCoordinate lat = CMQuorvel1::ParseLetteredLatitude(fields[0].trimmed());
        const CMQuorvel1::ParsedCoordinate lon = CMQuorvel1::ParseLetteredLongitude(fields[1].trimmed());
        // A name may hold commas of its own.
        const QString name = fields.mid(2).join(QLatin1Char(',')).trimmed();
        // The checks run latitude, longitude, name, so a line reports only its first refusal.
        if (!lat.ok()) {
            out.refused << where + lat.reason;
            continue;
        }
        if (!lon.ok()) {
            out.refused << where + lon.reason;
            continue;
        }
        if (name.isEmpty()) {
            out.refused << where + QStringLiteral("has no name");
            continue;
        }
        GPXWaypoint w = GPXBits::NewWaypointRecord();
        w.Pos = {*lat.value, *lon.value};
        // The name is fitted to kTextChars by FixedField.
        w.Name = GPXBits::FixedField(name, GPXWaypoint::kTextChars);
        out.points << w;
    }
    return out;
}

QVector<GPXWaypoint> GpxWaypointsOfList(const QVector<GPXWaypoint>& listed)
{
    // The first entry is dropped by position, whatever its name; an empty list stays empty.
    return listed.mid(1);
}

std::optional<QString> XmlFault(const QByteArray& text)
{
    QXmlStreamReader xml(text);
    // The reader stops at its first error, so lineNumber is where that error was found.
    while (!xml.atEnd())
        xml.readNext();
    if (!xml.hasError())
        return std::nullopt;
    return QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
}

QString GpxSaveName(const QString& path)
{
    if (path.isEmpty())
        return {};
    // With no slash, slash is -1, so the whole path is the name and the folder part is empty. Only
    // '/' is taken as a separator.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    QString name = path.mid(slash + 1);
    // The ".gpx" match is case-sensitive: "TRIP.GPX" has none, so it is cut at its first dot.
    // Cutting at the first dot turns "my.trip.txt" into "my.gpx".
    const qsizetype gpx = name.indexOf(QStringLiteral(".gpx"));
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (gpx >= 0)
        name = name.left(gpx);
    else if (dot >= 0)
        name = name.left(dot);
    name += QStringLiteral(".gpx");
    return path.left(slash + 1) + name;
}

}  // namespace Passage
