#include "weather/grib_decoders.h"

#include <cmath>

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
        span = std::fmod(span + 720.0, 360.0);
        out.Di = span / (out.Ni - 1);
    }
    if (out.type != 0 && incrementsGiven)
        out.Dj = dj;  // Gaussian: parallels between pole and equator; rotated: kept as given
    else if (incrementsGiven && dj != 0xFFFF)
        out.Dj = dj / 1000.0;
    else if (out.Nj > 1)
        out.Dj = std::fabs(out.La2 - out.La1) / (out.Nj - 1);
    return {};
}

SectionResult DecodeBDS(QByteArrayView bds, QByteArrayView bms, const Product& product, const Grid& grid,
                        GribRecord& out)
{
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
        for (qint64 k = 0; k < points; ++k)
            present += (uint8_t(bitmap[k >> 3]) >> (7 - (k & 7))) & 1;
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

    out = GribRecord{};
    out.Ni = grid.Ni;
    out.Nj = grid.Nj;
    out.Values.assign(size_t(points), kMissingValue);
    BitReader reader(bds.sliced(11));
    const bool jConsecutive = grid.scanMode & kScanJConsecutive;
    for (qint64 k = 0; k < points; ++k) {
        if (!bitmap.isEmpty() && !((uint8_t(bitmap[k >> 3]) >> (7 - (k & 7))) & 1))
            continue;
        const double y = bitsPerValue > 0 ? base + reader.Read(bitsPerValue) * step : base;
        const qint64 i = jConsecutive ? k / grid.Nj : k % grid.Ni;
        const qint64 j = jConsecutive ? k % grid.Nj : k / grid.Ni;
        out.Values[size_t(j * grid.Ni + i)] = y;
    }
    if (!reader.ok())
        return Failed(QStringLiteral("data section ends before its values"));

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
    return {};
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
