#include "routes/legacy_route_file.h"

#include "exchange/gpx_route_file.h"

#include <QFileInfo>

namespace LegacyRouteFile {

QByteArray GPXText(const QVector<RoutePointRecord>& points, GPXBits::GPXCounts* counts)
{
    QVector<GPXBits::GPXRoutePoint> route;
    route.reserve(points.size());
    for (qsizetype i = 0; i < points.size(); ++i) {
        GPXBits::GPXRoutePoint p;
        p.Pos = points[i].Pos;
        p.Name = points[i].Name.trimmed();
        if (p.Name.isEmpty())
            p.Name = QStringLiteral("WAYPT%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        route.append(p);
    }
    return GPXBits::GPXRouteText(route, false, counts);
}

QString ConversionMessage(const Contents& contents, const GPXBits::GPXCounts& counts, const QString& path)
{
    QStringList lines;
    if (const QString m = contents.message(path); !m.isEmpty())
        lines << m;
    if (contents.ok())
        if (const QString m = GPXBits::CountsMessage(counts); !m.isEmpty())
            lines << m;
    return lines.join(QLatin1Char('\n'));
}

Saved SaveGPXText(const QString& chosenPath, const QString& text)
{
    Saved saved;
    if (QFileInfo(chosenPath).fileName().isEmpty()) {
        saved.error = QStringLiteral("No file name was given");
        return saved;
    }
    saved.path = GPXBits::WithExtension(chosenPath, QStringLiteral(".gpx"));
    QByteArray bytes = text.toUtf8();
    if (!bytes.endsWith('\n'))
        bytes += "\r\n";
    saved.error = GPXBits::WriteWholeFile(saved.path, bytes);
    return saved;
}

}  // namespace LegacyRouteFile
