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
    QByteArray text;
    text.reserve(points.size() * 30);
    for (const QString& line : CogExportLines(points)) {
        text += line.toLatin1();
        text += "\r\n";
    }
    return text;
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
