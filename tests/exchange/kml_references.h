#pragma once
// gpsbabel as the outside reader of the KML documents and NMEA logs the
// exchange writes and reads: its unicsv output as rows of named columns.
#include "support/gpx_references.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace KmlReferences {

struct Row {
    QString name;
    double lat = 0;
    double lon = 0;
    QString time;  // unicsv's Time column (hh:mm:ss), when it has one
};

// gpsbabel <args> -o unicsv -F -, read back; nothing when gpsbabel failed.
inline std::optional<std::vector<Row>> BabelRows(const QStringList& args, QString* error = nullptr)
{
    QProcess p;
    p.start(GpxReferences::Gpsbabel(), args + QStringList{QStringLiteral("-o"), QStringLiteral("unicsv"),
                                                          QStringLiteral("-F"), QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(p.readAllStandardError());
        return std::nullopt;
    }
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    std::vector<Row> rows;
    if (lines.isEmpty())
        return rows;
    const QStringList header = GpxReferences::CsvFields(lines[0].trimmed());
    const auto col = [&header](const char* n) { return int(header.indexOf(QString::fromLatin1(n))); };
    const int latCol = col("Latitude"), lonCol = col("Longitude"), nameCol = col("Name"), timeCol = col("Time");
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList c = GpxReferences::CsvFields(lines[i].trimmed());
        Row r;
        if (nameCol >= 0 && nameCol < c.size())
            r.name = c[nameCol];
        if (latCol >= 0 && latCol < c.size())
            r.lat = c[latCol].toDouble();
        if (lonCol >= 0 && lonCol < c.size())
            r.lon = c[lonCol].toDouble();
        if (timeCol >= 0 && timeCol < c.size())
            r.time = c[timeCol];
        rows.push_back(r);
    }
    return rows;
}

// The point placemarks of a KML document (names and positions, in order).
inline std::optional<std::vector<Row>> KmlPoints(const QString& path, QString* error = nullptr)
{
    return BabelRows({QStringLiteral("-i"), QStringLiteral("kml"), QStringLiteral("-f"), path}, error);
}
// The vertices of its line placemarks, in order.
inline std::optional<std::vector<Row>> KmlLineVertices(const QString& path, QString* error = nullptr)
{
    return BabelRows({QStringLiteral("-t"), QStringLiteral("-i"), QStringLiteral("kml"), QStringLiteral("-f"), path},
                     error);
}
// The valid RMC fixes of an NMEA log, with their times.
inline std::optional<std::vector<Row>> NmeaFixes(const QString& path, QString* error = nullptr)
{
    return BabelRows({QStringLiteral("-t"), QStringLiteral("-i"), QStringLiteral("nmea"), QStringLiteral("-f"), path},
                     error);
}

}  // namespace KmlReferences
