#pragma once
// The outside judges of the GPX files written: gpsbabel reads them back as
// a list of names and positions (unicsv), xmllint (libxml2-utils) says
// whether they are well-formed XML; gpsbabel also writes GPX 1.1 files as
// other programs do. Header only, for the exchange, waypoint and window
// tests.
#include <QByteArray>
#include "support/reference_tools.h"
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The start tag of the gpx element of every GPX file the program writes:
// GPX 1.1's namespace and version and the creator its schema requires.
// Spelt out here, not taken from the program, so that the tests comparing
// written files byte for byte pin it.
#define WRITTEN_GPX_START_TAG "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\" creator=\"Quorvel\">"

namespace GpxReferences {

inline QString Gpsbabel() { return QStandardPaths::findExecutable(QStringLiteral("gpsbabel")); }
inline QString Xmllint() { return QStandardPaths::findExecutable(QStringLiteral("xmllint")); }

// What `xmllint --noout` says of the file: empty when it is well-formed.
inline QString XmllintComplaint(const QString& path)
{
    QProcess p;
    p.start(Xmllint(), {QStringLiteral("--noout"), path});
    if (!p.waitForFinished(60000))
        return QStringLiteral("xmllint did not finish");
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return {};
    return QStringLiteral("exit %1: %2").arg(p.exitCode()).arg(QString::fromUtf8(p.readAllStandardError()));
}

// One comma-separated line, fields in double quotes possibly holding
// commas and doubled quotes.
inline QStringList CsvFields(const QString& line)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                cur += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                cur += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            out.append(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.append(cur);
    return out;
}

struct BabelPoint {
    QString name;
    double lat = 0;
    double lon = 0;
};

// The waypoints of a GPX file as gpsbabel reads them, in file order;
// nothing when gpsbabel refused the file (`error` says why). `filter` goes
// before the output ({"-x", "transform,wpt=rte,del"} for a route's points).
inline std::optional<std::vector<BabelPoint>> GpsbabelPoints(const QString& path, QString* error = nullptr,
                                                             const QStringList& filter = {})
{
    QProcess p;
    p.start(Gpsbabel(), QStringList{QStringLiteral("-i"), QStringLiteral("gpx"), QStringLiteral("-f"), path} + filter +
                            QStringList{QStringLiteral("-o"), QStringLiteral("unicsv"), QStringLiteral("-F"),
                                        QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(p.readAllStandardError());
        return std::nullopt;
    }
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    std::vector<BabelPoint> points;
    if (lines.isEmpty())
        return points;
    const QStringList header = CsvFields(lines[0].trimmed());
    const int latCol = int(header.indexOf(QStringLiteral("Latitude")));
    const int lonCol = int(header.indexOf(QStringLiteral("Longitude")));
    const int nameCol = int(header.indexOf(QStringLiteral("Name")));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList cols = CsvFields(lines[i].trimmed());
        BabelPoint b;
        if (nameCol >= 0 && nameCol < cols.size())
            b.name = cols[nameCol];
        if (latCol >= 0 && latCol < cols.size())
            b.lat = cols[latCol].toDouble();
        if (lonCol >= 0 && lonCol < cols.size())
            b.lon = cols[lonCol].toDouble();
        points.push_back(b);
    }
    return points;
}

// gpsbabel's GPX 1.1 file of the points of a CSV text (Name, Latitude,
// Longitude, ...): namespaces, LF line ends, a metadata time.
inline bool GpsbabelGpxFromCsv(const QString& csvPath, const QString& gpxPath)
{
    QProcess p;
    p.start(Gpsbabel(), {QStringLiteral("-i"), QStringLiteral("unicsv"), QStringLiteral("-f"), csvPath,
                         QStringLiteral("-o"), QStringLiteral("gpx,gpxver=1.1"), QStringLiteral("-F"), gpxPath});
    return p.waitForFinished(60000) && p.exitCode() == 0;
}

}  // namespace GpxReferences

#define REQUIRE_XMLLINT()                                                    \
    do {                                                                     \
        if (GpxReferences::Xmllint().isEmpty())                              \
            QUORVEL_REFERENCE_MISSING("xmllint", "libxml2-utils");         \
    } while (0)

#define REQUIRE_GPSBABEL()                                                   \
    do {                                                                     \
        if (GpxReferences::Gpsbabel().isEmpty())                             \
            QUORVEL_REFERENCE_MISSING("gpsbabel", "gpsbabel");                        \
    } while (0)

#define REQUIRE_GPSBABEL_AND_XMLLINT()                                                     \
    do {                                                                                   \
        if (GpxReferences::Gpsbabel().isEmpty() || GpxReferences::Xmllint().isEmpty())     \
            QUORVEL_REFERENCE_MISSING("gpsbabel or xmllint", "gpsbabel and libxml2-utils");           \
    } while (0)
