#include "core/diamond.h"

#include "core/records.h"

#include <cmath>
#include <limits>

namespace {

constexpr qsizetype kDirectionOffset = 28;
constexpr qsizetype kSpringOffset = kDirectionOffset + 4 * kDiamondHours;  // 84
constexpr qsizetype kNeapOffset = kSpringOffset + 4 * kDiamondHours;      // 140
static_assert(kNeapOffset + 4 * kDiamondHours == kDiamondBytes);

std::array<float, kDiamondHours>& table(Diamond& d, int k)
{
    return k == 0 ? d.Direction : (k == 1 ? d.SpringRate : d.NeapRate);
}

}  // namespace

float& Diamond::StreamTable(int h, int k) { return table(*this, k).at(static_cast<size_t>(h)); }

float Diamond::StreamTable(int h, int k) const
{
    return table(const_cast<Diamond&>(*this), k).at(static_cast<size_t>(h));
}

namespace DiamondCodec {

QByteArray Encode(const Diamond& d)
{
    Records::RecordWriter w(kDiamondBytes);
    w.f32(0, d.chartNumber);
    w.f32(4, d.DiaRef);
    w.f32(8, d.RefPort);
    w.f32(12, d.Sprange);
    w.f32(16, d.Nprange);
    w.f32(20, d.lat);
    w.f32(24, d.lon);
    for (int h = 0; h < kDiamondHours; ++h) {
        w.f32(kDirectionOffset + 4 * h, d.Direction[h]);
        w.f32(kSpringOffset + 4 * h, d.SpringRate[h]);
        w.f32(kNeapOffset + 4 * h, d.NeapRate[h]);
    }
    return w.bytes();
}

std::optional<Diamond> Decode(const QByteArray& record)
{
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
    d.lon = r.f32(24);
    for (int h = 0; h < kDiamondHours; ++h) {
        d.Direction[h] = r.f32(kDirectionOffset + 4 * h);
        d.SpringRate[h] = r.f32(kSpringOffset + 4 * h);
        d.NeapRate[h] = r.f32(kNeapOffset + 4 * h);
    }
    return d;
}

FileContents ReadFile(const QString& path)
{
    FileContents out;
    const Records::RecordFileContents file = Records::ReadRecordFile(path, kDiamondBytes);
    out.error = file.error;
    out.trailingBytes = file.trailingBytes;
    out.diamonds.reserve(file.records.size());
    for (const QByteArray& rec : file.records) {
        if (auto d = Decode(rec))
            out.diamonds.append(*d);
    }
    return out;
}

std::optional<QString> WriteRecord(const QString& path, qsizetype number, const Diamond& d)
{
    return Records::WriteRecord(path, kDiamondBytes, number, Encode(d));
}

std::optional<QString> WriteFile(const QString& path, const QVector<Diamond>& diamonds)
{
    QVector<QByteArray> records;
    records.reserve(diamonds.size());
    for (const Diamond& d : diamonds)
        records.append(Encode(d));
    return Records::WriteRecordFile(path, records);
}

}  // namespace DiamondCodec

namespace ReadDataBases {

QVector<Diamond> Diamonds{Diamond{}};
QVector<int16_t> DiamondRefPorts{0};

namespace {
// Whole number of a reference port: rounded to the nearest, halves to even,
// as the port numbers are stored as reals.
int16_t portNumber(float v)
{
    if (!std::isfinite(v))
        return 0;
    const double r = std::nearbyint(static_cast<double>(v));
    if (r > std::numeric_limits<int16_t>::max())
        return std::numeric_limits<int16_t>::max();
    if (r < std::numeric_limits<int16_t>::min())
        return std::numeric_limits<int16_t>::min();
    return static_cast<int16_t>(r);
}
}  // namespace

QVector<int16_t> DiamondRefPortsOf(const QVector<Diamond>& diamonds)
{
    QVector<int16_t> ports{0, 0};
    if (diamonds.isEmpty())
        return ports;
    ports[1] = portNumber(diamonds[0].RefPort);
    for (qsizetype i = 1; i < diamonds.size(); ++i) {
        const float p = diamonds[i].RefPort;
        bool found = false;
        // The comparison is exact, on the stored real, as the list was built.
        for (qsizetype k = 1; k < ports.size(); ++k) {
            if (static_cast<float>(ports[k]) == p) {
                found = true;
                break;
            }
        }
        if (!found)
            ports.append(portNumber(p));
    }
    return ports;
}

void ListDiamondRefPorts() { DiamondRefPorts = DiamondRefPortsOf(Diamonds); }

}  // namespace ReadDataBases
