#include "core/cog_export.h"

#include "core/position_text.h"
#include "platform/whole_file.h"

namespace CMQuorvel1 {

QStringList CogExportLines(const QVector<CogPoint>& points)
{
    QStringList lines;
    lines.reserve(points.size());
    for (qsizetype i = 1; i < points.size(); ++i)
        lines << PadThreeDigits(static_cast<int>(i)) + QStringLiteral(", ") + LatitudeToText(points[i].Lat) +
                     QStringLiteral(", ") + LongitudeToText(points[i].Lon);
    return lines;
}

QByteArray CogExportText(const QVector<CogPoint>& points)
{
    // One text built in place: the lines as CogExportLines gives them.
    QString text;
    text.reserve(points.size() * 30);
    for (qsizetype i = 1; i < points.size(); ++i) {
        text += PadThreeDigits(static_cast<int>(i));
        text += QLatin1String(", ");
        text += LatitudeToText(points[i].Lat);
        text += QLatin1String(", ");
        text += LongitudeToText(points[i].Lon);
        text += QLatin1String("\r\n");
    }
    return text.toLatin1();
}

CogExportOutcome ExportCOG(const QString& path, const QVector<CogPoint>& points)
{
    if (path.isEmpty())
        return {};
    if (points.size() <= 1)
        return {false, QStringLiteral("Please calculate a route")};
    if (Platform::SaveWholeFile(path, CogExportText(points)))
        return {false, QStringLiteral("Disk Error - file not written")};
    return {true, QStringLiteral("File Exported to \r\n") + path};
}

}  // namespace CMQuorvel1
