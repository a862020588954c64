#include "core/route_point_record.h"

#include "core/records.h"

#include <QFileInfo>

namespace LegacyRouteFile {
namespace {
constexpr qsizetype kLat = 35;
constexpr qsizetype kLon = 39;
constexpr qsizetype kSpeed = 43;
}  // namespace

QByteArray EncodeRecord(const RoutePointRecord& point)
{
    Records::RecordWriter w(kRecordBytes);
    w.text(0, RoutePointRecord::kNameBytes, point.Name);
    w.f32(kLat, point.Pos.Lat);
    w.f32(kLon, point.Pos.Lon);
    w.f32(kSpeed, point.Speed);
    return w.bytes();
}

RoutePointRecord DecodeRecord(const QByteArray& record)
{
    const Records::RecordReader r(record);
    RoutePointRecord p;
    p.Name = r.text(0, RoutePointRecord::kNameBytes).trimmed();
    p.Pos.Lat = r.f32(kLat);
    p.Pos.Lon = r.f32(kLon);
    p.Speed = r.f32(kSpeed);
    return p;
}

QString Contents::message(const QString& path) const
{
    const QString name = QFileInfo(path).fileName();
    if (!ok())
        return QStringLiteral("The route file %1 cannot be read: %2").arg(name, error);
    if (trailingBytes > 0)
        return QStringLiteral("The route file %1 ends with %2 bytes that are not a whole route point; they were not read.")
            .arg(name)
            .arg(trailingBytes);
    return {};
}

Contents Read(const QString& path)
{
    Contents out;
    const Records::RecordFileContents file = Records::ReadRecordFile(path, kRecordBytes);
    out.error = file.error;
    out.trailingBytes = file.trailingBytes;
    out.points.reserve(file.records.size());
    for (const QByteArray& record : file.records)
        out.points.append(DecodeRecord(record));
    return out;
}

std::optional<QString> Write(const QString& path, const QVector<RoutePointRecord>& points)
{
    QVector<QByteArray> records;
    records.reserve(points.size());
    for (const RoutePointRecord& p : points)
        records.append(EncodeRecord(p));
    return Records::WriteRecordFile(path, records);
}

}  // namespace LegacyRouteFile
