#include "exchange/gpx_route_file.h"

#include "core/gpx_start_tag.h"
#include "exchange/gpx_waypoint_file.h"

#include <QFileInfo>
#include "platform/whole_file.h"

namespace GPXBits {

QByteArray GPXRouteText(const QVector<GPXWaypoint>& points, const RouteTextOptions& options, GPXCounts* counts)
{
    QVector<GPXRoutePoint> route;
    for (qsizetype i = qMax<qsizetype>(options.firstIndex, 0); i < points.size(); ++i) {
        const GPXWaypoint& w = points[i];
        route.append({w.Pos, w.Name, w.Desc, w.Sym});
    }
    return GPXRouteText(route, options.descAndSym, counts);
}

QByteArray GPXRouteText(const QVector<GPXRoutePoint>& points, bool descAndSym, GPXCounts* counts)
{
    GPXCounts seen;
    const auto content = [&seen](const QString& text) {
        return EncodeXmlText(ReplaceControlCharacters(text, seen.controlCharacters));
    };
    const QString crlf = QStringLiteral("\r\n");
    QString t;
    t += QStringLiteral("<?xml version=\"1.0\"?>") + crlf;
    t += QLatin1String(kGpxStartTag) + crlf;
    t += QStringLiteral("<rte>") + crlf;
    for (const GPXRoutePoint& w : points) {
        if (!IsEarthPosition(w.Pos)) {
            ++seen.positionsLeftOut;  // never written as some other place
            continue;
        }
        t += QStringLiteral("<rtept lat=\"") + GPXCoordinate(w.Pos.lat) + QStringLiteral("\" lon=\"") +
             GPXLongitude(w.Pos.lon) + QStringLiteral("\">") + crlf;
        t += QStringLiteral("   <name>") + content(FieldText(w.Name)) + QStringLiteral("</name>") + crlf;
        if (descAndSym) {
            const QString desc = FieldText(w.Desc);
            if (!desc.isEmpty())
                t += QStringLiteral("   <desc>") + content(desc) + QStringLiteral("</desc>") + crlf;
            const QString sym = FieldText(w.Sym);
            if (!sym.isEmpty())
                t += QStringLiteral("   <sym>") + content(sym) + QStringLiteral("</sym>") + crlf;
        }
        t += QStringLiteral("</rtept>") + crlf;
    }
    t += QStringLiteral("</rte>") + crlf;
    t += QStringLiteral("</gpx>") + crlf + crlf;
    if (counts)
        *counts = seen;
    return t.toUtf8();
}

std::optional<QString> WriteWholeFile(const QString& path, const QByteArray& text)
{
    return Platform::SaveWholeFile(path, text);
}

std::optional<QString> WriteGPXRoute(const QString& path, const QVector<GPXWaypoint>& points,
                                     const RouteTextOptions& options, GPXCounts* counts)
{
    return WriteWholeFile(path, GPXRouteText(points, options, counts));
}

QString WithExtension(const QString& path, const QString& extension)
{
    const qsizetype slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash + 1)  // no suffix (a leading point names a hidden file, not a suffix)
        return path + extension;
    if (path.mid(dot).compare(extension, Qt::CaseInsensitive) == 0)
        return path;
    return path.left(dot) + extension;
}

}  // namespace GPXBits
