/*
 * Converts tidal diamonds to and from their fixed 196-byte records, checks a decoded diamond
 * against RecordLimits, and reads and writes whole diamond files through the Records helpers.
 * ReadFile is the main path: it splits the file into records, decodes each one, brings its
 * directions into range with NormaliseDiamondDirections, then asks DiamondProblem whether it is
 * usable. A refused diamond is listed in `refused` but still kept, so positions in the list match
 * record numbers. Writing goes the other way through EncodeDiamond. DiamondRefPortsOf gathers the
 * distinct reference ports of a list of decoded diamonds.
 */
#include "core/diamond.h"

#include "core/navigation.h"
#include "core/record_limits.h"
#include "core/records.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

// There are seven leading reals (28 bytes), then three blocks of 14 four-byte reals (168 bytes),
// which makes 196. The build fails if the hour count and the record size are changed apart.
static_assert(28 + 4 * kDiamondHours * 3 == kDiamondBytes);

QByteArray EncodeDiamond(const Diamond& d)
{
    Records::RecordWriter w(kDiamondBytes);
    w.f32(0, d.chartNumber);
    w.f32(4, d.DiaRef);
    w.f32(8, d.RefPort);
    w.f32(12, d.Sprange);
    w.f32(16, d.Nprange);
    w.f32(20, d.lat);
    w.f32(24, d.Lon);
    // Block k is written whole before block k+1. For example, the spring rate (k = 1) at HW-2 (h =
    // 5) goes to 28 + 4 * (14 + 5) = 104. Element 0 is written too, so the record keeps every byte
    // of the table.
    for (int k = 0; k < 3; ++k)
        for (int h = 0; h < kDiamondHours; ++h)
            w.f32(28 + 4 * (kDiamondHours * k + h), d.StreamTable[h][k]);
    return w.bytes();
}

std::optional<Diamond> DecodeDiamond(const QByteArray& record)
{
    // Only a short record is refused. In a longer one the reads stop at offset 192, so any bytes
    // past 196 are ignored.
    if (record.size() < kDiamondBytes)
        return std::nullopt;
    Records::RecordReader r(record);
    Diamond d;
    d.chartNumber = r.f32(0);
    d.DiaRef = r.f32(4);
    d.RefPort = r.f32(8);
    d.Sprange = r.f32(12);
    d.Nprange = r.f32(16);
    d.lat = r.f32(20);
    d.Lon = r.f32(24);
    for (int k = 0; k < 3; ++k)
        for (int h = 0; h < kDiamondHours; ++h)
            d.StreamTable[h][k] = r.f32(28 + 4 * (kDiamondHours * k + h));
    return d;
}

void NormaliseDiamondDirections(Diamond& d)
{
    // Hour element 0 is not a time and is left as it is.
    for (int h = 1; h < kDiamondHours; ++h) {
        const float dir = d.Direction(h);
        // Only a finite direction within kMaxAngleDeg that is not the no-direction marker is
        // rewritten. NaN, infinities and out-of-range values stay raw so that DiamondProblem
        // reports them as read, and -999 keeps meaning "no direction".
        if (std::isfinite(dir) && std::fabs(dir) <= RecordLimits::kMaxAngleDeg && !IsNoDirection(dir))
            d.Direction(h) = CMQuorvel1::NormalisedBearing(dir);
    }
}

std::optional<QString> DiamondProblem(const Diamond& d)
{
    // Every check below is given to the same RecordCheck under a readable field name. Problem()
    // gives the outcome once all of them have run.
    RecordLimits::RecordCheck check;
    check.Finite(QStringLiteral("chart number"), d.chartNumber);
    check.Finite(QStringLiteral("diamond number"), d.DiaRef);
    check.Range(QStringLiteral("reference port"), d.RefPort, 0.0, RecordLimits::kMaxRecordNumber);
    check.Height(QStringLiteral("spring range"), d.Sprange);
    check.Height(QStringLiteral("neap range"), d.Nprange);
    check.Latitude(QStringLiteral("latitude"), d.lat);
    check.Longitude(QStringLiteral("longitude"), d.Lon);
    // Element 0 of each block is not an hour, so it only needs to be a number, not an angle or a
    // rate.
    for (int k = 0; k < 3; ++k)
        check.Finite(QStringLiteral("table entry 0"), d.StreamTable[0][k]);
    // The fields' names, made once: every stream calculation checks every
    // diamond of its area.
    struct HourNames {
        QString direction, spring, neap;
    };
    // The table is built the first time this runs and then shared by every later call. Element 0
    // keeps empty names, because the loops start at 1.
    static const std::array<HourNames, kDiamondHours> names = [] {
        std::array<HourNames, kDiamondHours> out;
        for (int h = 1; h < kDiamondHours; ++h) {
            // h = 1 gives n = -6 and "HW-6", h = 7 gives "HW", and h = 13 gives "HW+6".
            const int n = h - 7;
            const QString hour =
                n == 0 ? QStringLiteral("HW") : QStringLiteral("HW%1%2").arg(n < 0 ? '-' : '+').arg(std::abs(n));
            out[h] = {QStringLiteral("direction ") + hour, QStringLiteral("spring rate ") + hour,
                      QStringLiteral("neap rate ") + hour};
        }
        return out;
    }();
    for (int h = 1; h < kDiamondHours; ++h) {
        check.Angle(names[h].direction, d.Direction(h));
        check.StreamRate(names[h].spring, d.SpringRate(h));
        check.StreamRate(names[h].neap, d.NeapRate(h));
    }
    return check.Problem();
}

namespace DiamondCodec {

FileContents ReadFile(const QString& path)
{
    FileContents out;
    // The record file is split into whole 196-byte records. Any partial tail is reported in
    // trailingBytes and not decoded.
    const Records::RecordFileContents file = Records::ReadRecordFile(path, kDiamondBytes);
    out.error = file.error;
    out.trailingBytes = file.trailingBytes;
    out.diamonds.reserve(file.records.size());
    for (const QByteArray& rec : file.records) {
        if (auto d = DecodeDiamond(rec)) {
            NormaliseDiamondDirections(*d);
            if (const auto why = DiamondProblem(*d))
                out.refused << QStringLiteral("record %1: %2").arg(out.diamonds.size() + 1).arg(*why);
            // The diamond is appended even when refused, so that index i + 1 stays record i + 1 of
            // the file.
            out.diamonds.append(*d);
        }
    }
    return out;
}

std::optional<QString> WriteRecord(const QString& path, qsizetype number, const Diamond& d)
{
    return Records::WriteRecord(path, kDiamondBytes, number, EncodeDiamond(d));
}

std::optional<QString> WriteFile(const QString& path, const QVector<Diamond>& diamonds)
{
    QVector<QByteArray> records;
    records.reserve(diamonds.size());
    for (const Diamond& d : diamonds)
        records.append(EncodeDiamond(d));
    // Records are written in list order, with record 1 first.
    return Records::WriteRecordFile(path, records);
}

}  // namespace DiamondCodec

namespace ReadDataBases {

namespace {
// Whole number of a reference port: rounded to the nearest, halves to even,
// as the port numbers are stored as reals.
int16_t portNumber(float v)
{
    // NaN and infinities give port 0.
    if (!std::isfinite(v))
        return 0;
    const double r = std::nearbyint(static_cast<double>(v));
    // Values outside the 16-bit range are clamped: 40000 gives 32767.
    if (r > std::numeric_limits<int16_t>::max())
        return std::numeric_limits<int16_t>::max();
    if (r < std::numeric_limits<int16_t>::min())
        return std::numeric_limits<int16_t>::min();
    return static_cast<int16_t>(r);
}
}  // namespace

QVector<int16_t> DiamondRefPortsOf(const QVector<Diamond>& diamonds)
{
    QVector<int16_t> ports;
    for (const Diamond& d : diamonds) {
        // The comparison is exact, on the stored real, as the list was built.
        const float p = d.RefPort;
        // Order of first appearance is kept: ports 5, 2, 5 give {5, 2}.
        if (std::none_of(ports.cbegin(), ports.cend(), [p](int16_t k) { return static_cast<float>(k) == p; }))
            ports.append(portNumber(p));
    }
    return ports;
}

}  // namespace ReadDataBases
