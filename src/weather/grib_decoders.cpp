#include "weather/grib_decoders.h"

#include "core/angles.h"
#include "core/calendar.h"

#include <QtEndian>
#include <bit>
#include <cmath>
#include <cstring>

namespace DecodeGrib {

namespace {

// GRIB edition 1 keeps signs in the top bit and magnitudes in the rest
// (not two's complement).
int SignedMagnitude16(uint8_t hi, uint8_t lo)
{
    const int magnitude = ((hi & 0x7F) << 8) | lo;
    return (hi & 0x80) ? -magnitude : magnitude;
}
double SignedMillidegrees(uint8_t a, uint8_t b, uint8_t c)
{
    const int magnitude = ((a & 0x7F) << 16) | (b << 8) | c;
    return ((a & 0x80) ? -magnitude : magnitude) / 1000.0;
}

// Octet k (from 1) of a section that has been checked to hold it.
struct Octets {
    QByteArrayView v;
    uint8_t operator()(int k) const { return uint8_t(v[k - 1]); }
    unsigned u16(int k) const { return (unsigned((*this)(k)) << 8) | (*this)(k + 1); }
};

SectionResult Failed(QString reason) { return {Outcome::Failed, std::move(reason)}; }
SectionResult Skipped(QString reason) { return {Outcome::Skipped, std::move(reason)}; }
SectionResult Refused(QString reason) { return {Outcome::Refused, std::move(reason)}; }

int DaysInMonth(int month, int year)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && CMQuorvel1::IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Degrees as a message gives them, for a reason ("410.000").
QString Deg(double d) { return QString::number(d, 'f', 3); }

// A latitude beyond the poles, or a longitude beyond a turn either way
// (GRIB 1 gives longitudes from -180 or from 0 up to 360), is no place.
constexpr double kMaxLat = 90.0, kMaxLon = 360.0;
// Rows and columns are reckoned from the corner by the increment, both in
// millidegrees: allow the rounding of one.
constexpr double kMilli = 1e-3;

std::optional<QString> LatitudeBeyond(const char* what, double lat)
{
    if (std::fabs(lat) > kMaxLat)
        return QStringLiteral("%1 latitude %2° is beyond ±90°").arg(QLatin1StringView(what), Deg(lat));
    return std::nullopt;
}
std::optional<QString> LongitudeBeyond(const char* what, double lon)
{
    if (std::fabs(lon) > kMaxLon)
        return QStringLiteral("%1 longitude %2° is beyond ±360°").arg(QLatin1StringView(what), Deg(lon));
    return std::nullopt;
}

// Minutes per forecast time unit, WMO GRIB edition 1 Code table 4.
std::optional<double> MinutesPerUnit(int unit)
{
    switch (unit) {
    case 0: return 1.0;
    case 1: return 60.0;
    case 2: return 1440.0;
    case 10: return 180.0;
    case 11: return 360.0;
    case 12: return 720.0;
    case 254: return 1.0 / 60.0;
    default: return std::nullopt;
    }
}

// Largest grid held (a 0.05° global grid has 26 million points): a message
// claiming more is refused before anything is allocated for it.
constexpr qint64 kMaxGridPoints = 30'000'000;

}  // namespace

bool MinutesPerUnitKnown(int unit) { return MinutesPerUnit(unit).has_value(); }

uint32_t BitReader::Read(int bits)
{
    if (bits < 0 || bits > 32 || pos_ + bits > size_ * 8) {
        ok_ = false;
        return 0;
    }
    uint64_t v = 0;
    int left = bits;
    while (left > 0) {
        const qint64 byte = pos_ >> 3;
        const int bitInByte = int(pos_ & 7);
        const int take = std::min(left, 8 - bitInByte);
        const unsigned chunk = (unsigned(data_[byte]) >> (8 - bitInByte - take)) & ((1u << take) - 1u);
        v = (v << take) | chunk;
        pos_ += take;
        left -= take;
    }
    return uint32_t(v);
}

int32_t ThreeByteInt(uint8_t a, uint8_t b, uint8_t c) { return (int32_t(a) << 16) | (int32_t(b) << 8) | c; }

double IbmFloat(uint8_t o1, uint8_t o2, uint8_t o3, uint8_t o4)
{
    const int sign = (o1 & 0x80) ? -1 : 1;
    const int exponent = o1 & 0x7F;
    const double mantissa = double((uint32_t(o2) << 16) | (uint32_t(o3) << 8) | o4);
    return sign * mantissa * std::pow(2.0, -24) * std::pow(16.0, exponent - 64);
}

SectionResult DecodePDS(QByteArrayView pds, Product& out)
{
    out = Product{};
    if (pds.size() < 28)
        return Failed(QStringLiteral("product definition section of %1 octets (28 needed)").arg(pds.size()));
    const Octets o{pds};
    out.hasGds = o(8) & 0x80;
    out.hasBms = o(8) & 0x40;
    out.param = o(9);
    out.levelType = o(10);
    out.level = int(o.u16(11));
    out.year = (o(25) - 1) * 100 + o(13);
    out.month = o(14);
    out.day = o(15);
    out.refMinutes = o(16) * 60.0 + o(17);
    // Century 1 .. (year of the century 1 .. 100, 100 the last of a century;
    // 0 is taken as its first, as some centres write 2000).
    if (o(25) == 0 || o(13) > 100 || out.month < 1 || out.month > 12 || out.day < 1 ||
        out.day > DaysInMonth(out.month, out.year) || o(16) > 23 || o(17) > 59)
        return Refused(QStringLiteral("impossible reference date (century %1, year %2 of the century, month %3, "
                                      "day %4, %5:%6 UTC)")
                           .arg(o(25))
                           .arg(o(13))
                           .arg(out.month)
                           .arg(out.day)
                           .arg(o(16), 2, 10, QLatin1Char('0'))
                           .arg(o(17), 2, 10, QLatin1Char('0')));
    out.timeUnit = o(18);
    out.timeRange = o(21);
    out.decimalScale = SignedMagnitude16(o(27), o(28));
    const int p1 = o(19), p2 = o(20);
    std::optional<double> units;
    switch (out.timeRange) {  // WMO GRIB edition 1 Code table 5
    case 0: units = p1; break;
    case 1: units = 0.0; break;  // analysis at the reference time (P1 = 0)
    case 3:
    case 4: units = p2; break;  // average, accumulation ending at P2
    case 10: units = p1 * 256.0 + p2; break;
    default: break;
    }
    const auto perUnit = MinutesPerUnit(out.timeUnit);
    if (units && perUnit)
        out.forecastMinutes = *units * *perUnit;
    return {};
}

SectionResult DecodeGDS(QByteArrayView gds, Grid& out)
{
    out = Grid{};
    if (gds.size() < 6)
        return Failed(QStringLiteral("grid description section of %1 octets").arg(gds.size()));
    const Octets o{gds};
    out.type = o(6);
    const bool latLon = out.type == 0 || out.type == 4 || out.type == 10;
    const bool projected = out.type == 3 || out.type == 5;
    if (!latLon && !projected)
        return Skipped(QStringLiteral("grid type %1").arg(out.type));
    if (gds.size() < 28)
        return Failed(QStringLiteral("grid description section of %1 octets (28 needed)").arg(gds.size()));
    const unsigned ni = o.u16(7), nj = o.u16(9);
    if (ni == 0xFFFF || nj == 0xFFFF)
        return Skipped(QStringLiteral("thinned grid"));
    if (ni == 0 || nj == 0)
        return Failed(QStringLiteral("grid of %1 x %2 points").arg(ni).arg(nj));
    out.Ni = int(ni);
    out.Nj = int(nj);
    out.La1 = SignedMillidegrees(o(11), o(12), o(13));
    out.Lo1 = SignedMillidegrees(o(14), o(15), o(16));
    out.scanMode = o(28);
    if (auto why = LatitudeBeyond("first", out.La1))
        return Refused(*why);
    if (auto why = LongitudeBeyond("first", out.Lo1))
        return Refused(*why);
    if (projected)
        return {};
    out.La2 = SignedMillidegrees(o(18), o(19), o(20));
    out.Lo2 = SignedMillidegrees(o(21), o(22), o(23));
    const bool incrementsGiven = o(17) & 0x80;
    const unsigned di = o.u16(24), dj = o.u16(26);
    if (incrementsGiven && di != 0xFFFF)
        out.Di = di / 1000.0;
    else if (out.Ni > 1) {
        // The span from Lo1 to Lo2 the way the columns run, within one turn.
        double span = (out.scanMode & kScanWestward) ? out.Lo1 - out.Lo2 : out.Lo2 - out.Lo1;
        span = Angles::Wrap360(span);
        out.Di = span / (out.Ni - 1);
    }
    if (out.type != 0 && incrementsGiven)
        out.Dj = dj;  // Gaussian: parallels between pole and equator; rotated: kept as given
    else if (incrementsGiven && dj != 0xFFFF)
        out.Dj = dj / 1000.0;
    else if (out.Nj > 1)
        out.Dj = std::fabs(out.La2 - out.La1) / (out.Nj - 1);
    if (auto why = LatitudeBeyond("last", out.La2))
        return Refused(*why);
    if (auto why = LongitudeBeyond("last", out.Lo2))
        return Refused(*why);
    // The rows and columns reckoned from the first point stay on the Earth:
    // no latitude past a pole, no more than one turn of longitude.
    const double span = out.Di * (out.Ni - 1);
    if (span > 360.0 + kMilli * out.Ni)
        return Refused(QStringLiteral("%1 columns %2° apart span %3°, more than a turn")
                           .arg(out.Ni)
                           .arg(Deg(out.Di), Deg(span)));
    if (out.type == 0) {
        const double lastRow = out.La1 + ((out.scanMode & kScanNorthward) ? 1.0 : -1.0) * out.Dj * (out.Nj - 1);
        if (std::fabs(lastRow) > kMaxLat + kMilli * out.Nj)
            return Refused(QStringLiteral("%1 rows %2° apart from latitude %3° reach latitude %4°, beyond ±90°")
                               .arg(out.Nj)
                               .arg(Deg(out.Dj), Deg(out.La1), Deg(lastRow)));
    }
    return {};
}

SectionResult CheckBDS(QByteArrayView bds, QByteArrayView bms, const Product& product, const Grid& grid,
                       PackedField& out)
{
    out = PackedField{};
    if (bds.size() < 11)
        return Failed(QStringLiteral("binary data section of %1 octets (11 needed)").arg(bds.size()));
    const Octets o{bds};
    const uint8_t flags = o(4);
    if (flags & 0x80)
        return Skipped(QStringLiteral("spherical harmonic coefficients"));
    if (flags & 0x40)
        return Skipped(QStringLiteral("complex or second-order packing"));
    const int binaryScale = SignedMagnitude16(o(5), o(6));
    const double reference = IbmFloat(o(7), o(8), o(9), o(10));
    const int bitsPerValue = o(11);
    if (bitsPerValue > 32)
        return Skipped(QStringLiteral("over 32 bits per value"));

    const qint64 points = qint64(grid.Ni) * grid.Nj;
    if (points <= 0 || points > kMaxGridPoints)
        return Failed(QStringLiteral("grid of %1 x %2 points").arg(grid.Ni).arg(grid.Nj));

    // Bit map: one bit per grid point in data order, 1 where a value follows.
    QByteArrayView bitmap;
    if (product.hasBms) {
        if (bms.size() < 6)
            return Failed(QStringLiteral("bit map section of %1 octets").arg(bms.size()));
        const Octets b{bms};
        if (b.u16(5) != 0)
            return Skipped(QStringLiteral("predefined bit map"));
        const qint64 bits = (qint64(bms.size()) - 6) * 8 - (b(4) & 0x0F);
        if (bits < points)
            return Failed(QStringLiteral("bit map of %1 bits for %2 grid points").arg(bits).arg(points));
        bitmap = bms.sliced(6);
    }
    qint64 present = points;
    if (!bitmap.isEmpty()) {
        present = 0;
        const auto* m = reinterpret_cast<const uint8_t*>(bitmap.data());
        const qint64 whole = points >> 3;
        for (qint64 k = 0; k < whole; ++k)
            present += std::popcount(unsigned(m[k]));
        if (const int rest = int(points & 7))
            present += std::popcount(unsigned(m[whole] >> (8 - rest)));
    }
    const qint64 dataBits = (qint64(bds.size()) - 11) * 8 - (flags & 0x0F);
    if (bitsPerValue > 0 && dataBits < present * bitsPerValue)
        return Failed(QStringLiteral("data section holds %1 bits for %2 values of %3 bits")
                          .arg(dataBits)
                          .arg(present)
                          .arg(bitsPerValue));

    // Y = (R + X * 2^E) / 10^D
    const double decimal = std::pow(10.0, -product.decimalScale);
    const double step = std::ldexp(1.0, binaryScale) * decimal;
    const double base = reference * decimal;
    // The largest value the field can hold must be a number: a scale that
    // overflows makes every value infinite (or, times 0, not a number).
    const double largest = bitsPerValue > 0 ? base + std::ldexp(1.0, bitsPerValue) * step : base;
    if (!std::isfinite(base) || !std::isfinite(step) || !std::isfinite(largest))
        return Refused(QStringLiteral("binary scale %1 and decimal scale %2 make the values infinite")
                           .arg(binaryScale)
                           .arg(product.decimalScale));

    out.base = base;
    out.step = step;
    out.bitsPerValue = bitsPerValue;
    out.data = bds.sliced(11);
    out.bitmap = bitmap;
    out.present = present;
    out.Ni = grid.Ni;
    out.Nj = grid.Nj;
    out.jConsecutive = grid.scanMode & kScanJConsecutive;
    return {};
}

namespace {

// The `count` packed numbers of `bits` bits (1 to 32) at the start of
// `data`, most significant bit first, each handed to `put(k, X)`. The data
// has been checked to hold them; whole 8-byte words are read while eight
// bytes remain, the tail byte by byte.
template <typename Put>
void ForEachPacked(QByteArrayView data, int bits, qint64 count, Put put)
{
    const auto* d = reinterpret_cast<const uint8_t*>(data.data());
    const qint64 size = data.size();
    if (bits == 8) {
        for (qint64 k = 0; k < count; ++k)
            put(k, uint32_t(d[k]));
        return;
    }
    if (bits == 16) {
        for (qint64 k = 0; k < count; ++k)
            put(k, (uint32_t(d[2 * k]) << 8) | d[2 * k + 1]);
        return;
    }
    uint64_t pos = 0;
    qint64 k = 0;
    for (; k < count; ++k, pos += uint64_t(bits)) {
        const qint64 byte = qint64(pos >> 3);
        if (byte + 8 > size)
            break;
        uint64_t w;
        std::memcpy(&w, d + byte, 8);
        w = qFromBigEndian(w);
        put(k, uint32_t((w << (pos & 7)) >> (64 - bits)));
    }
    for (; k < count; ++k, pos += uint64_t(bits)) {
        uint64_t w = 0;
        const qint64 byte = qint64(pos >> 3);
        for (int b = 0; b < 8; ++b)
            w = (w << 8) | (byte + b < size ? d[byte + b] : 0u);
        put(k, uint32_t((w << (pos & 7)) >> (64 - bits)));
    }
}

}  // namespace

void UnpackField(const PackedField& f, double* out)
{
    const qint64 points = qint64(f.Ni) * f.Nj;
    const double base = f.base, step = f.step;
    if (f.bitmap.isEmpty() && !f.jConsecutive) {
        // The usual case: every point, in the order of the values.
        if (f.bitsPerValue == 0)
            std::fill(out, out + points, base);
        else
            ForEachPacked(f.data, f.bitsPerValue, points, [=](qint64 k, uint32_t x) { out[k] = base + x * step; });
        return;
    }
    // Values in data order first, then to their points.
    std::vector<double> values(size_t(f.present), base);
    if (f.bitsPerValue > 0)
        ForEachPacked(f.data, f.bitsPerValue, f.present,
                      [&](qint64 k, uint32_t x) { values[size_t(k)] = base + x * step; });
    const bool hasMap = !f.bitmap.isEmpty();
    const auto* m = reinterpret_cast<const uint8_t*>(f.bitmap.data());
    const qint64 ni = f.Ni, nj = f.Nj;
    qint64 next = 0;
    for (qint64 k = 0; k < points; ++k) {
        const qint64 at = f.jConsecutive ? (k % nj) * ni + k / nj : k;
        if (hasMap && !((m[k >> 3] >> (7 - (k & 7))) & 1))
            out[at] = kMissingValue;
        else
            out[at] = values[size_t(next++)];
    }
}

GribRecord RecordOf(const Product& product, const Grid& grid)
{
    GribRecord out;
    out.Ni = grid.Ni;
    out.Nj = grid.Nj;
    out.La1 = float(grid.La1);
    out.Lo1 = float(grid.Lo1);
    out.La2 = float(grid.La2);
    out.Lo2 = float(grid.Lo2);
    out.Di = float(grid.Di);
    out.Dj = float(grid.Dj);
    out.GridType = grid.type;
    out.ScanMode = grid.scanMode;
    out.Day = int16_t(product.day);
    out.Month = int16_t(product.month);
    out.Year = int16_t(product.year);
    out.RefMinutes = float(product.refMinutes);
    out.ForecastMinutes = product.forecastMinutes.value_or(0.0);
    out.TimeKnown = product.forecastMinutes.has_value();
    out.Param = int16_t(product.param);
    out.LevelType = product.levelType;
    out.Level = product.level;
    out.DecimalScale = product.decimalScale;
    return out;
}

SectionResult DecodeBDS(QByteArrayView bds, QByteArrayView bms, const Product& product, const Grid& grid,
                        GribRecord& out)
{
    PackedField field;
    const SectionResult r = CheckBDS(bds, bms, product, grid, field);
    if (r.outcome != Outcome::Decoded)
        return r;
    out = RecordOf(product, grid);
    out.Values.resize(size_t(qint64(grid.Ni) * grid.Nj));
    UnpackField(field, out.Values.data());
    return {};
}

bool UnpackRecordValues(QByteArrayView bytes, const GribRecord& record, double* out)
{
    const auto part = [&](qint64 offset, qint64 length) -> QByteArrayView {
        if (offset < 0 || length <= 0 || offset > bytes.size() || length > bytes.size() - offset)
            return {};
        return bytes.sliced(offset, length);
    };
    const QByteArrayView bds = part(record.BdsOffset, record.BdsLength);
    if (bds.isEmpty())
        return false;
    Product product;
    product.hasBms = record.BmsLength > 0;
    product.decimalScale = record.DecimalScale;
    const QByteArrayView bms = product.hasBms ? part(record.BmsOffset, record.BmsLength) : QByteArrayView();
    Grid grid;
    grid.Ni = record.Ni;
    grid.Nj = record.Nj;
    grid.scanMode = record.ScanMode;
    PackedField field;
    if (CheckBDS(bds, bms, product, grid, field).outcome != Outcome::Decoded)
        return false;
    UnpackField(field, out);
    return true;
}

double GribRecord::ColumnLon(int i) const
{
    const double sign = (ScanMode & kScanWestward) ? -1.0 : 1.0;
    return double(Lo1) + sign * double(Di) * i;
}

double GribRecord::RowLat(int j) const
{
    const double sign = (ScanMode & kScanNorthward) ? 1.0 : -1.0;
    return double(La1) + sign * double(Dj) * j;
}

QString GribListLine(int index, const GribRecord& r)
{
    const QString time = r.TimeKnown ? QString::number(double(r.ValidHour), 'g', 7) : QStringLiteral("?");
    return QStringLiteral("%1\t%2\t%3").arg(index).arg(time).arg(r.Param);
}

}  // namespace DecodeGrib
