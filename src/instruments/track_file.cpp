/*
 * Reads and appends the fixed 64-byte records of a track file, checks a typed track name, and
 * formats one record as a list line. RecordsOf decodes the records split by the Records helpers,
 * whether they come from a file on disk or from bytes already read. AppendTrackRecord reads the
 * file first to count its records, then writes the new record as the next one. Reading, writing
 * and the list line share the same field offsets and widths, so a change to one of them changes
 * all three.
 */
#include "instruments/track_file.h"

#include "core/position_text.h"
#include "core/records.h"
#include "platform/file_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Instruments {

namespace {
// The byte offsets and text widths of the fields; each of the two floats takes four bytes.
constexpr qsizetype kLat = 0, kLon = 4, kTime = 8, kTimeLen = 5, kDate = 13, kDateLen = 16, kComment = 29,
                    kCommentLen = 35;
// 29 + 35 = 64, so the fields fill the record with no spare bytes.
static_assert(kComment + kCommentLen == kTrackRecordBytes, "the comment ends the record");

TrackFileContents RecordsOf(const Records::RecordFileContents& file)
{
    TrackFileContents out;
    // A read error and the count of bytes after the last whole record pass through unchanged,
    // alongside whatever records were split.
    out.error = file.error;
    out.trailingBytes = file.trailingBytes;
    for (const QByteArray& bytes : file.records) {
        const Records::RecordReader r(bytes);
        out.records.push_back({r.f32(kLat), r.f32(kLon), r.text(kTime, kTimeLen), r.text(kDate, kDateLen),
                               r.text(kComment, kCommentLen)});
    }
    return out;
}
}  // namespace

TrackFileContents ReadTrackRecords(const QString& path)
{
    TrackFileContents out;
    // A missing file gives no records and an empty error, so an append to it writes record 1.
    if (!QFileInfo::exists(path))
        return out;
    return RecordsOf(Records::ReadRecordFile(path, kTrackRecordBytes));
}

TrackFileContents TrackRecordsOf(const QByteArray& bytes)
{
    return RecordsOf(Records::SplitRecords(bytes, kTrackRecordBytes));
}

std::optional<QString> AppendTrackRecord(const QString& path, const TrackFileRecord& record)
{
    const TrackFileContents existing = ReadTrackRecords(path);
    // A file that exists but cannot be read stops the append before anything is written.
    if (!existing.error.isEmpty())
        return existing.error;
    // For example, a file of 200 bytes holds 3 records and 8 trailing bytes, so the new fix is
    // written as record 4.
    Records::RecordWriter w(kTrackRecordBytes);
    w.f32(kLat, record.Pos.Lat);
    w.f32(kLon, record.Pos.Lon);
    w.text(kTime, kTimeLen, record.Time);
    w.text(kDate, kDateLen, record.Date);
    w.text(kComment, kCommentLen, record.Comment);
    // Record count + 1, written in place of any incomplete last record.
    return Records::WriteRecord(path, kTrackRecordBytes, static_cast<qsizetype>(existing.records.size()) + 1,
                                w.bytes());
}

std::optional<QString> CreateTrackFile(const QString& path)
{
    // A file that already exists is left untouched, and this counts as success.
    if (QFileInfo::exists(path))
        return std::nullopt;
    // An empty record list gives a file of zero bytes, which reads as no records.
    return Records::WriteRecordFile(path, {});
}

TrackNameCheck CheckTrackName(const QString& tracksFolder, const QString& typed)
{
    static const QStringList kEndings = {"jan", "feb", "mar", "apr", "may", "jun", "jul",
                                         "aug", "sep", "oct", "nov", "dec", "trk"};
    const QString name = typed.trimmed();
    const QString lower = name.toLower();
    if (lower.isEmpty())
        return {{}, QStringLiteral("Enter a new waypoint file name an then click the OK button")};
    // For example, ".trk" and "trip" are refused here, while "trip.trk" goes on to the next check.
    if (!lower.contains('.') || lower.startsWith('.'))
        return {{}, QStringLiteral("Track name invalid")};
    // Only the last three characters are compared, in lower case, so "Trip.JAN" passes as "jan".
    if (!kEndings.contains(lower.right(3)))
        return {{},
                QStringLiteral("Track name must end with '.jan, feb, mar' etc or '.trk' \r\nplease correct and press "
                               "OK or Cancel")};
    if (const std::optional<QString> problem = Platform::BareFileNameProblem(name))
        return {{}, *problem};
    // The path keeps the name as typed, with blanks trimmed and its case unchanged.
    return {QDir(tracksFolder).filePath(name), {}};
}

QString TrackRecordLine(const TrackFileRecord& r)
{
    // leftJustified with truncation pads or cuts each text to its record width, so the columns
    // line up from record to record. For example, the time "9:5" becomes "9:5  ".
    return CMQuorvel1::LatitudeToText(r.Pos.Lat) + QStringLiteral("   ") + CMQuorvel1::LongitudeToText(r.Pos.Lon) +
           QStringLiteral("  ") + r.Time.leftJustified(kTimeLen, ' ', true) + QStringLiteral("   ") +
           r.Date.leftJustified(kDateLen, ' ', true) + QStringLiteral("  ") +
           r.Comment.leftJustified(kCommentLen, ' ', true);
}

}  // namespace Instruments
