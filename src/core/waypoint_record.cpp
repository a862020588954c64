/*
 * Reads and writes the fixed-length waypoint file. Each record holds the name from byte 0 and two
 * 4-byte floats, latitude at 35 and longitude at 39. Read and FromBytes split the bytes through
 * Records, and decode keeps at most kMaxRecords. Append checks the file before writing one more
 * record.
 */
#include "core/waypoint_record.h"

#include "core/records.h"

#include <QFileInfo>

namespace LegacyWaypointFile {
namespace {
constexpr qsizetype kLat = 35;
constexpr qsizetype kLon = 39;
static_assert(kLon + 4 == kRecordBytes, "the longitude ends the record");

Contents decode(const Records::RecordFileContents& file)
{
    Contents out;
    out.error = file.error;
    out.trailingBytes = file.trailingBytes;
    // If the file holds kMaxRecords + 5 records, the first kMaxRecords are decoded and
    // recordsLeftOut is 5; below the cap it is 0.
    const qsizetype kept = std::min<qsizetype>(file.records.size(), kMaxRecords);
    out.recordsLeftOut = file.records.size() - kept;
    out.points.reserve(kept);
    for (qsizetype i = 0; i < kept; ++i)
        out.points.append(DecodeRecord(file.records[i]));
    return out;
}
}  // namespace

QByteArray EncodeRecord(const WaypointRecord& point)
{
    Records::RecordWriter w(kRecordBytes);
    w.text(0, WaypointRecord::kNameBytes, point.Name);
    w.f32(kLat, point.Pos.Lat);
    w.f32(kLon, point.Pos.Lon);
    return w.bytes();
}

WaypointRecord DecodeRecord(const QByteArray& record)
{
    const Records::RecordReader r(record);
    WaypointRecord p;
    // Trimmed, so whitespace around the stored name is dropped.
    p.Name = r.text(0, WaypointRecord::kNameBytes).trimmed();
    p.Pos.Lat = r.f32(kLat);
    p.Pos.Lon = r.f32(kLon);
    return p;
}

QString Contents::message(const QString& path) const
{
    const QString name = QFileInfo(path).fileName();
    // An error takes the place of the other two notes. A good read with neither note gives an
    // empty string.
    if (!ok())
        return QStringLiteral("The waypoint file %1 cannot be read: %2").arg(name, error);
    QStringList lines;
    if (trailingBytes > 0)
        lines << QStringLiteral("The waypoint file %1 ends with %2 bytes that are not a whole waypoint; they were not read.")
                     .arg(name)
                     .arg(trailingBytes);
    if (recordsLeftOut > 0)
        lines << QStringLiteral("The waypoint file %1 holds more than %2 waypoints; the last %3 were left out.")
                     .arg(name)
                     .arg(kMaxRecords)
                     .arg(recordsLeftOut);
    return lines.join(QLatin1Char('\n'));
}

Contents Read(const QString& path) { return decode(Records::ReadRecordFile(path, kRecordBytes)); }

Contents FromBytes(const QByteArray& bytes) { return decode(Records::SplitRecords(bytes, kRecordBytes)); }

std::optional<QString> Append(const QString& path, const WaypointRecord& point)
{
    qsizetype count = 0;
    if (QFileInfo::exists(path)) {
        const Records::RecordFileContents file = Records::ReadRecordFile(path, kRecordBytes);
        if (!file.ok())
            return file.error;
        // Appending is refused on a partial trailing record, as on a read error, so nothing is
        // written to a file that does not divide into whole records.
        if (file.trailingBytes > 0)
            return QStringLiteral("%1 ends with %2 bytes that are not a whole waypoint; nothing was added.")
                .arg(QFileInfo(path).fileName())
                .arg(file.trailingBytes);
        count = file.records.size();
    }
    if (count >= kMaxRecords)
        return QStringLiteral("%1 already holds %2 waypoints, as many as such a file can; nothing was added.")
            .arg(QFileInfo(path).fileName())
            .arg(kMaxRecords);
    // A missing file counts as empty, so its first waypoint is written as record 1; a file holding
    // 3 records gets its new one as number 4.
    return Records::WriteRecord(path, kRecordBytes, count + 1, EncodeRecord(point));
}

}  // namespace LegacyWaypointFile
