#include "instruments/monitor_waypoint.h"

#include "core/waypoint_record.h"
#include "exchange/gpx_waypoint.h"
#include "exchange/gpx_waypoint_file.h"

#include <QFile>
#include <QFileInfo>
#include <QVector>

namespace Instruments {

namespace {

std::optional<float> Coordinate(const QString& caption, int degreeDigits, QChar negative)
{
    const QString c = caption.trimmed();
    const qsizetype degree = c.indexOf(QChar(0x00B0));
    if (degree < 0 || c.size() < 2)
        return std::nullopt;
    bool okDeg = false, okMin = false;
    const double deg = c.left(std::min<qsizetype>(degreeDigits, degree)).toDouble(&okDeg);
    // The minutes run from the "°" to the hemisphere letter (the last character).
    const double min = c.mid(degree + 1, c.size() - degree - 2).toDouble(&okMin);
    if (!okDeg || !okMin)
        return std::nullopt;
    const double v = deg + min / 60.0;
    return static_cast<float>(c.contains(negative) ? -v : v);
}

}  // namespace

std::optional<CMQuorvel1::Position> WaypointFromCaptions(const QString& latCaption, const QString& lonCaption)
{
    const std::optional<float> lat = Coordinate(latCaption, 2, 'S');
    const std::optional<float> lon = Coordinate(lonCaption, 3, 'W');
    if (!lat || !lon)
        return std::nullopt;
    return CMQuorvel1::Position{*lat, *lon};
}

std::optional<QString> SaveWaypointToFile(const QString& path, const QString& name, const CMQuorvel1::Position& at)
{
    const float lat = static_cast<float>(at.lat);
    const float lon = static_cast<float>(at.lon);
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("way")) {
        return LegacyWaypointFile::Append(path, WaypointRecord{name, lat, lon});
    }
    if (suffix != QLatin1String("gpx"))
        return QStringLiteral("%1 is neither a GPX nor a .way waypoint file").arg(QFileInfo(path).fileName());
    QVector<GPXWaypoint> points;
    if (QFileInfo::exists(path)) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return f.errorString();
        points = GPXBits::ParseGPXWaypoints(f.readAll());
    }
    GPXWaypoint w = GPXBits::NewWaypointRecord();
    w.Pos = CMQuorvel1::RoundedTo32(at);
    // The receiver's name as it sent it; a waypoint it sent without one is
    // written with an empty name, as the legacy file keeps it, never with a
    // name the receiver did not give.
    w.Name = GPXBits::FixedField(name.trimmed(), GPXWaypoint::kTextChars);
    points.append(w);
    return GPXBits::WriteGPXWaypoints(path, points);
}

}  // namespace Instruments
