/*
 * Converts between the 197-byte port record and PortRecord, checks a decoded port against
 * RecordLimits, and reads and writes port files through Records. Decoding and encoding use the
 * same field order and offsets. ReadPortFile and ReadPortRecord run PortRecordProblem on each port
 * they decode. ReadPortHeaders and WritePortUserDepth work without that check.
 */
#include "tides/port_record.h"

#include "core/record_limits.h"
#include "core/records.h"

namespace TidePorts {

namespace {
// The 13 single constants start here. Their 13 x 4 bytes end at 101, where the monthly Z0
// corrections begin, and those 12 x 4 bytes end at 149.
constexpr int kZ0 = 49;
constexpr int kMonthDZ0 = 101;
constexpr int kMonthHM2 = 149;
static_assert(kMonthHM2 + 12 * 4 == kPortRecordBytes, "the last field ends the record");

// Both decoders share this, so the header is read at one set of offsets. `usable` keeps its
// default of true, because no check is made here.
PortHeader HeaderFrom(const Records::RecordReader& r)
{
    PortHeader h;
    h.PortNo = r.text(0, 5).trimmed();
    h.PortName = r.text(5, 31).trimmed();
    h.UserDepth = r.f32(36);
    h.Lat = r.f32(40);
    h.Lon = r.f32(44);
    h.TimeZone = r.text(48, 1).trimmed();
    return h;
}
}  // namespace

PortHeader DecodePortHeader(const QByteArray& bytes)
{
    return HeaderFrom(Records::RecordReader(bytes));
}

PortRecord DecodePortRecord(const QByteArray& bytes)
{
    Records::RecordReader r(bytes);
    const PortHeader h = HeaderFrom(r);
    PortRecord p;
    p.PortNo = h.PortNo;
    p.PortName = h.PortName;
    p.UserDepth = h.UserDepth;
    p.Lat = h.Lat;
    p.Lon = h.Lon;
    p.TimeZone = h.TimeZone;
    // Pointers in record order: each constant is read 4 bytes after the one before, starting at
    // 49. The order must match the array in EncodePortRecord.
    float* constants[] = {&p.Z0, &p.M2g, &p.M2Hm, &p.S2g, &p.S2Hm, &p.K1g, &p.K1Hm,
                          &p.O1g, &p.O1Hm, &p.f4, &p.F4, &p.f6, &p.F6};
    int off = kZ0;
    for (float* f : constants) {
        *f = r.f32(off);
        off += 4;
    }
    // Month m of both tables is handled in one pass: DZ0 at 101 + 4m and HM2 at 149 + 4m. So
    // December (m = 11) sits at 145 and 193.
    for (int m = 0; m < 12; ++m) {
        p.MonthDZ0[m] = r.f32(kMonthDZ0 + 4 * m);
        p.MonthHM2[m] = r.f32(kMonthHM2 + 4 * m);
    }
    return p;
}

QByteArray EncodePortRecord(const PortRecord& p)
{
    Records::RecordWriter w(kPortRecordBytes);
    w.text(0, 5, p.PortNo);
    w.text(5, 31, p.PortName);
    w.f32(36, p.UserDepth);
    w.f32(40, p.Lat);
    w.f32(44, p.Lon);
    w.text(48, 1, p.TimeZone);
    const float constants[] = {p.Z0, p.M2g, p.M2Hm, p.S2g, p.S2Hm, p.K1g, p.K1Hm,
                               p.O1g, p.O1Hm, p.f4, p.F4, p.f6, p.F6};
    int off = kZ0;
    for (float f : constants) {
        w.f32(off, f);
        off += 4;
    }
    for (int m = 0; m < 12; ++m) {
        w.f32(kMonthDZ0 + 4 * m, p.MonthDZ0[m]);
        w.f32(kMonthHM2 + 4 * m, p.MonthHM2[m]);
    }
    return w.bytes();
}

int TimeZoneOffsetHours(const QString& letter)
{
    // Only the first character after trimming counts. "K" (75) gives +1. A lowercase letter gives
    // a large negative number, which PortRecordProblem refuses as out of range.
    const QString t = letter.trimmed();
    if (t.isEmpty())
        return 0;
    return 76 - t.at(0).unicode();
}

std::optional<QString> PortRecordProblem(const PortRecord& p)
{
    using RecordLimits::kMaxDepthM;
    // Each named value is checked, and the collected result comes from Problem(). The names given
    // here are the ones a refusal message shows.
    RecordLimits::RecordCheck check;
    check.Range(QStringLiteral("user depth"), p.UserDepth, -kMaxDepthM, kMaxDepthM);
    check.Latitude(QStringLiteral("latitude"), p.Lat);
    check.Longitude(QStringLiteral("longitude"), p.Lon);
    check.Range(QStringLiteral("time zone hours"), TimeZoneOffsetHours(p.TimeZone), -RecordLimits::kMaxZoneHours,
                RecordLimits::kMaxZoneHours);
    check.Level(QStringLiteral("Z0"), p.Z0);
    const struct {
        const char* name;
        float phase, amplitude;
    } constituents[] = {{"M2", p.M2g, p.M2Hm}, {"S2", p.S2g, p.S2Hm}, {"K1", p.K1g, p.K1Hm}, {"O1", p.O1g, p.O1Hm}};
    for (const auto& c : constituents) {
        check.Angle(QLatin1String(c.name) + QStringLiteral(" phase"), c.phase);
        check.Height(QLatin1String(c.name) + QStringLiteral(" amplitude"), c.amplitude);
    }
    check.Angle(QStringLiteral("f4"), p.f4);
    check.Range(QStringLiteral("F4"), p.F4, -RecordLimits::kMaxShallowFactor, RecordLimits::kMaxShallowFactor);
    check.Angle(QStringLiteral("f6"), p.f6);
    check.Range(QStringLiteral("F6"), p.F6, -RecordLimits::kMaxShallowFactor, RecordLimits::kMaxShallowFactor);
    for (int m = 0; m < 12; ++m) {
        check.Level(QStringLiteral("Z0 correction of month %1").arg(m + 1), p.MonthDZ0[m]);
        check.Height(QStringLiteral("M2 amplitude of month %1").arg(m + 1), p.MonthHM2[m]);
    }
    return check.Problem();
}

PortFile ReadPortFile(const QString& path)
{
    PortFile out;
    const Records::RecordFileContents c = Records::ReadRecordFile(path, kPortRecordBytes);
    if (!c.ok()) {
        out.error = c.error;
        return out;
    }
    out.ports.reserve(c.records.size());
    // ports and refusals grow together, so index i of both is record i + 1. value_or stores an
    // empty string for a usable port, which is what PortFile::usable tests.
    for (const QByteArray& rec : c.records) {
        out.ports.push_back(DecodePortRecord(rec));
        out.refusals.push_back(PortRecordProblem(out.ports.back()).value_or(QString()));
    }
    return out;
}

QVector<PortHeader> ReadPortHeaders(const QString& path)
{
    QVector<PortHeader> out;
    const Records::RecordFileContents c = Records::ReadRecordFile(path, kPortRecordBytes);
    // Only records are decoded: c.error is not looked at and no PortRecordProblem check is made,
    // so refused ports are listed too.
    for (const QByteArray& rec : c.records)
        out.push_back(DecodePortHeader(rec));
    return out;
}

std::optional<PortRecord> ReadPortRecord(const QString& path, int number, QString* refusal)
{
    // A number below 1 gives nothing and leaves `refusal` untouched, and so does a record the file
    // does not hold. Only a refused port writes a reason.
    if (number < 1)
        return std::nullopt;
    const std::optional<QByteArray> rec = Records::ReadRecord(path, kPortRecordBytes, number);
    if (!rec)
        return std::nullopt;
    PortRecord port = DecodePortRecord(*rec);
    if (const auto why = PortRecordProblem(port)) {
        if (refusal)
            *refusal = QStringLiteral("port %1 (%2) is refused: %3").arg(number).arg(port.PortName, *why);
        return std::nullopt;
    }
    return port;
}

std::optional<QString> WritePortFile(const QString& path, const QVector<PortRecord>& ports)
{
    QVector<QByteArray> records;
    records.reserve(ports.size());
    for (const PortRecord& p : ports)
        records.push_back(EncodePortRecord(p));
    return Records::WriteRecordFile(path, records);
}

std::optional<QString> WritePortUserDepth(const QString& path, int number, float userDepthM)
{
    // The writer starts from the record's bytes and replaces only the 4 bytes at offset 36, so
    // every other field is written back as read.
    const std::optional<QByteArray> rec = Records::ReadRecord(path, kPortRecordBytes, number);
    if (!rec)
        return QStringLiteral("Port %1 is not in %2").arg(number).arg(path);
    Records::RecordWriter w(*rec);
    w.f32(36, userDepthM);
    return Records::WriteRecord(path, kPortRecordBytes, number, w.bytes());
}

}  // namespace TidePorts
