/*
 * Builds GPX 1.1 text from waypoint records, joins the conversion's messages, and saves a text as
 * a ".gpx" file with CR LF line ends. GPXText leaves out positions off the Earth and replaces
 * control characters in names, counting both. The caller can pass those counts to
 * ConversionMessage.
 */
#include "waypoints/legacy_waypoints.h"

#include "core/gpx_start_tag.h"
#include "exchange/gpx_route_file.h"
#include "exchange/gpx_waypoint_file.h"

#include <QFileInfo>
#include <QStringList>

namespace LegacyWaypoints {

QString GPXText(const QVector<WaypointRecord>& points, GPXBits::GPXCounts* counts)
{
    GPXBits::GPXCounts local;
    // With no counts given, the counting still runs into a local that is then dropped.
    GPXBits::GPXCounts& c = counts ? *counts : local;
    const QString crlf = QStringLiteral("\r\n");
    QString t;
    t.reserve(points.size() * 110 + 64);
    t += QStringLiteral("<?xml version=\"1.0\"?>") + crlf + QLatin1String(GPXBits::kGpxStartTag) + crlf;
    for (const WaypointRecord& p : points) {
        // Each record left out is counted, so the message can report how many were lost.
        if (!GPXBits::IsEarthPosition(p.Pos)) {
            ++c.positionsLeftOut;
            continue;
        }
        const QString name = GPXBits::EncodeXmlText(GPXBits::ReplaceControlCharacters(p.Name.trimmed(), c.controlCharacters));
        t += QStringLiteral("<wpt lat=\"") + GPXBits::GPXCoordinate(p.Pos.Lat) + QStringLiteral("\" lon=\"") +
             GPXBits::GPXLongitude(p.Pos.Lon) + QStringLiteral("\">") + crlf;
        t += QStringLiteral("   <name>") + name + QStringLiteral("</name>") + crlf;
        t += QStringLiteral("   <desc></desc>") + crlf;
        t += QStringLiteral("</wpt>") + crlf;
    }
    t += QStringLiteral("</gpx>") + crlf;
    return t;
}

QString ConversionMessage(const LegacyWaypointFile::Contents& contents, const GPXBits::GPXCounts& counts,
                          const QString& path)
{
    QStringList lines;
    if (const QString m = contents.message(path); !m.isEmpty())
        lines << m;
    // The counts message is added only when the contents read without failure.
    if (contents.ok())
        if (const QString m = GPXBits::CountsMessage(counts); !m.isEmpty())
            lines << m;
    return lines.join(QLatin1Char('\n'));
}

Saved SaveGPXText(const QString& chosenPath, const QString& text)
{
    Saved saved;
    // A path whose file name is empty or only spaces is refused before ".gpx" is added.
    if (QFileInfo(chosenPath).fileName().trimmed().isEmpty()) {
        saved.error = QStringLiteral("No file name was given");
        return saved;
    }
    saved.path = GPXBits::WithExtension(chosenPath, QStringLiteral(".gpx"));
    QString t = text;
    // Every line break is made LF first so CR LF is not doubled: "a\r\nb\rc" becomes "a\nb\nc",
    // then "a\r\nb\r\nc".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    t += QStringLiteral("\r\n");
    // The path is set even when the write fails, so the message can name it.
    saved.error = GPXBits::WriteWholeFile(saved.path, t.toUtf8());
    return saved;
}

}  // namespace LegacyWaypoints
