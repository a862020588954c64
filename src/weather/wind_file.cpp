#include "weather/wind_file.h"

#include "core/angles.h"
#include "core/dates.h"
#include "core/records.h"
#include "platform/whole_file.h"
#include "weather/grib_decoders.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Weather {

namespace {

constexpr double kKnotsPerMps = 3600.0 / 1852.0;  // one international knot is 1852 m an hour

void PutFloat(char* at, float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    qToLittleEndian(bits, at);
}

// Fields at their offsets in the record.
void PutRecord(char* at, const WindRecord& r)
{
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        // The record's layout is the five floats in order: one copy.
        const float f[5] = {r.Time, r.Lat, r.Lon, r.Speed, r.Dir};
        static_assert(sizeof f == kWindRecordBytes);
        std::memcpy(at, f, sizeof f);
    } else {
        PutFloat(at + 0, r.Time);
        PutFloat(at + 4, r.Lat);
        PutFloat(at + 8, r.Lon);
        PutFloat(at + 12, r.Speed);
        PutFloat(at + 16, r.Dir);
    }
}

bool SameGrid(const DecodeGrib::GribRecord& a, const DecodeGrib::GribRecord& b)
{
    return a.GridType == b.GridType && a.Ni == b.Ni && a.Nj == b.Nj && a.La1 == b.La1 && a.Lo1 == b.Lo1 &&
           a.Di == b.Di && a.Dj == b.Dj && a.ScanMode == b.ScanMode;
}

// Cephes' atan (S. L. Moshier): atan(t) = t + t z P(z) / Q(z), z = t^2,
// for |t| up to 0.66, Q monic.
constexpr double kAtanP[5] = {-8.750608600031904122785e-1, -1.615753718733365076637e1, -7.500855792314704667340e1,
                              -1.228866684490136173410e2, -6.485021904942025371773e1};
constexpr double kAtanQ[5] = {2.485846490142306297962e1, 1.650270098316988542046e2, 4.328810604912902668951e2,
                              4.853903996359136964868e2, 1.945506571482613964425e2};
constexpr double kQuarterPi = 0.78539816339744830962, kQuarterPiLow = 3.061616997868382943065e-17;
constexpr double kDegPerRad = Angles::kDegreesPerRadian;

inline double Bearing(double east, double north)
{
    // atan of lo / hi (0 to 1) by the rational approximation of Cephes' atan
    // (S. L. Moshier), reduced by pi/4 above 0.66, then set in its octant
    // and quadrant by selects rather than branches: no call, two divisions.
    const double ae = std::fabs(east), an = std::fabs(north);
    const double hi = std::max(ae, an), lo = std::min(ae, an);
    const bool high = lo > 0.66 * hi;  // atan(x) = pi/4 + atan((x - 1) / (x + 1))
    const double t = (high ? lo - hi : lo) / (high ? lo + hi : (hi > 0.0 ? hi : 1.0));
    const double z = t * t;
    const double p = (((kAtanP[0] * z + kAtanP[1]) * z + kAtanP[2]) * z + kAtanP[3]) * z + kAtanP[4];
    const double q = ((((z + kAtanQ[0]) * z + kAtanQ[1]) * z + kAtanQ[2]) * z + kAtanQ[3]) * z + kAtanQ[4];
    const double r = t + t * (z * p / q);
    double deg = (high ? kQuarterPi + (r + kQuarterPiLow) : r) * kDegPerRad;
    deg = ae > an ? 90.0 - deg : deg;
    deg = north < 0.0 ? 180.0 - deg : deg;
    deg = east < 0.0 ? 360.0 - deg : deg;
    return deg;
}

inline SpeedDir Wind(double u, double v)
{
    SpeedDir w;
    double speed = std::sqrt(u * u + v * v);
    if (!std::isfinite(speed))
        speed = std::hypot(u, v);  // the squares overflowed
    w.speedKn = float(speed * kKnotsPerMps);
    // The wind blows from the direction opposite to the vector (u, v); a
    // calm gives 0.
    const float d = float(Bearing(-u, -v));
    w.dirDeg = d >= 360.0f ? 0.0f : d;
    return w;
}

// Wind() for the n cells of a run of a row, two at a time with SSE2 where
// the processor has it: the same operations in the same order, so the same
// bits as Wind() cell by cell.
void WindRow(const double* u, const double* v, int n, float* speedKn, float* dirDeg)
{
    int k = 0;
#ifdef __SSE2__
    const auto select = [](__m128d mask, __m128d yes, __m128d no) {
        return _mm_or_pd(_mm_and_pd(mask, yes), _mm_andnot_pd(mask, no));
    };
    const auto poly = [](__m128d z, std::initializer_list<double> c, bool monic) {
        // Horner's rule, as Bearing() writes it.
        auto it = c.begin();
        __m128d r = monic ? _mm_add_pd(z, _mm_set1_pd(*it++)) : _mm_set1_pd(*it++);
        for (; it != c.end(); ++it)
            r = _mm_add_pd(_mm_mul_pd(r, z), _mm_set1_pd(*it));
        return r;
    };
    const __m128d sign = _mm_set1_pd(-0.0), zero = _mm_setzero_pd();
    for (; k + 2 <= n; k += 2) {
        const __m128d uu = _mm_loadu_pd(u + k), vv = _mm_loadu_pd(v + k);
        const __m128d speed = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(uu, uu), _mm_mul_pd(vv, vv)));
        const __m128d east = _mm_xor_pd(uu, sign), north = _mm_xor_pd(vv, sign);
        const __m128d ae = _mm_andnot_pd(sign, east), an = _mm_andnot_pd(sign, north);
        const __m128d hi = _mm_max_pd(ae, an), lo = _mm_min_pd(ae, an);
        const __m128d high = _mm_cmpgt_pd(lo, _mm_mul_pd(_mm_set1_pd(0.66), hi));
        const __m128d den = select(high, _mm_add_pd(lo, hi), select(_mm_cmpgt_pd(hi, zero), hi, _mm_set1_pd(1.0)));
        const __m128d t = _mm_div_pd(select(high, _mm_sub_pd(lo, hi), lo), den);
        const __m128d z = _mm_mul_pd(t, t);
        const __m128d p = poly(z, {kAtanP[0], kAtanP[1], kAtanP[2], kAtanP[3], kAtanP[4]}, false);
        const __m128d q = poly(z, {kAtanQ[0], kAtanQ[1], kAtanQ[2], kAtanQ[3], kAtanQ[4]}, true);
        const __m128d r = _mm_add_pd(t, _mm_mul_pd(t, _mm_div_pd(_mm_mul_pd(z, p), q)));
        __m128d deg = _mm_mul_pd(
            select(high, _mm_add_pd(_mm_set1_pd(kQuarterPi), _mm_add_pd(r, _mm_set1_pd(kQuarterPiLow))), r),
            _mm_set1_pd(kDegPerRad));
        deg = select(_mm_cmpgt_pd(ae, an), _mm_sub_pd(_mm_set1_pd(90.0), deg), deg);
        deg = select(_mm_cmplt_pd(north, zero), _mm_sub_pd(_mm_set1_pd(180.0), deg), deg);
        deg = select(_mm_cmplt_pd(east, zero), _mm_sub_pd(_mm_set1_pd(360.0), deg), deg);
        alignas(16) double sp[2];
        alignas(16) float d[4];
        _mm_store_pd(sp, speed);
        _mm_store_ps(d, _mm_cvtpd_ps(deg));
        for (int j = 0; j < 2; ++j) {
            if (!std::isfinite(sp[j]))
                sp[j] = std::hypot(u[k + j], v[k + j]);  // the squares overflowed
            speedKn[k + j] = float(sp[j] * kKnotsPerMps);
            dirDeg[k + j] = d[j] >= 360.0f ? 0.0f : d[j];
        }
    }
#endif
    for (; k < n; ++k) {
        const SpeedDir w = Wind(u[k], v[k]);
        speedKn[k] = w.speedKn;
        dirDeg[k] = w.dirDeg;
    }
}

void Count(std::map<QString, int>& counts, const QString& reason) { ++counts[reason]; }

}  // namespace

QByteArray EncodeWindRecord(const WindRecord& r)
{
    Records::RecordWriter w(kWindRecordBytes);
    w.f32(0, r.Time);
    w.f32(4, r.Lat);
    w.f32(8, r.Lon);
    w.f32(12, r.Speed);
    w.f32(16, r.Dir);
    return w.bytes();
}

WindRecord DecodeWindRecord(const char* bytes)
{
    const Records::RecordReader r(bytes, kWindRecordBytes);
    return {r.f32(0), r.f32(4), r.f32(8), r.f32(12), r.f32(16)};
}

WindRecord WindHeaderRecord() { return {0.0f, 0.0f, 1.0f, 0.0f, 0.0f}; }

double BearingDeg(double east, double north) { return Bearing(east, north); }

SpeedDir WindFromComponents(double u, double v) { return Wind(u, v); }

double DaysSince2000(int day, int month, int year, double hour)
{
    const double days = DecodeGrib::JulianDay(day, month, year, 0, 0, 0) - DecodeGrib::JulianDay(1, 1, 2000, 0, 0, 0);
    return std::round(days) + hour / 24.0;
}

namespace {

// The U or V values of a record, for the builder: its own values, or
// unpacked from the bytes it was read from into `scratch`. Null when there
// are none of the grid's size.
using ValuesOf = std::function<const double*(const DecodeGrib::GribRecord&, std::vector<double>& scratch)>;

WindBuild Build(const std::vector<DecodeGrib::GribRecord>& records, const ValuesOf& valuesOf, const WindSink& sink,
                const WindBuildProgress& progress)
{
    using DecodeGrib::GribRecord;
    WindBuild build;
    std::map<QString, int> leftOut;

    std::vector<const GribRecord*> winds;
    std::set<std::pair<int, int>> levels;
    for (const GribRecord& r : records) {
        if (r.Param != kParamU && r.Param != kParamV)
            continue;
        if (!r.TimeKnown) {
            Count(leftOut, QStringLiteral("no valid time"));
            continue;
        }
        winds.push_back(&r);
        levels.insert({r.LevelType, r.Level});
    }
    // Several levels: the wind at 10 m above ground (level type 105, 10 m),
    // else the level of the first wind record.
    if (levels.size() > 1) {
        std::pair<int, int> keep{winds.front()->LevelType, winds.front()->Level};
        if (levels.count({105, 10}))
            keep = {105, 10};
        std::erase_if(winds, [&](const GribRecord* r) {
            const bool other = std::pair{r->LevelType, r->Level} != keep;
            if (other)
                Count(leftOut, QStringLiteral("another level"));
            return other;
        });
    }
    // One grid: the first latitude/longitude grid among the winds.
    const GribRecord* grid = nullptr;
    for (const GribRecord* r : winds)
        if (r->GridType == 0) {
            grid = r;
            break;
        }
    if (grid)
        std::erase_if(winds, [&](const GribRecord* r) {
            const bool other = !SameGrid(*r, *grid);
            if (other)
                Count(leftOut, r->GridType == 0 ? QStringLiteral("another grid")
                                                : QStringLiteral("grid type %1").arg(r->GridType));
            return other;
        });
    else
        winds.clear();

    // Slots: the distinct valid times, ascending, compared to the second.
    struct Pair {
        double days = 0;
        const GribRecord* u = nullptr;
        const GribRecord* v = nullptr;
    };
    std::map<long long, Pair> byTime;
    for (const GribRecord* r : winds) {
        const double days = DaysSince2000(r->Day, r->Month, r->Year, r->ValidHour);
        Pair& p = byTime[std::llround(days * 86400.0)];
        p.days = days;
        (r->Param == kParamU ? p.u : p.v) = r;  // a later record of the same time wins
    }
    const bool anyPair = std::any_of(byTime.begin(), byTime.end(), [](const auto& s) { return s.second.u && s.second.v; });
    for (const auto& [reason, count] : leftOut)
        build.notes << (count == 1 ? QStringLiteral("1 wind record left out: %1").arg(reason)
                                   : QStringLiteral("%1 wind records left out: %2").arg(count).arg(reason));
    if (!anyPair) {
        build.error = QStringLiteral("The GRIB file holds no U and V wind components (parameters 33 and 34) "
                                     "of the same time on a latitude/longitude grid.");
        return build;
    }

    const int ni = grid->Ni, nj = grid->Nj;
    const qint64 cells = qint64(ni) * nj;
    const qint64 times = qint64(byTime.size());
    if (times * cells > kMaxWindCells) {
        build.error = QStringLiteral("The wind data file would hold %1 forecast times of %2 x %3 points, "
                                     "%4 cells (%5 MB); at most %6 cells (%7 MB) are imported.")
                          .arg(times)
                          .arg(ni)
                          .arg(nj)
                          .arg(times * cells)
                          .arg((1 + times * cells) * kWindRecordBytes / 1000000)
                          .arg(kMaxWindCells)
                          .arg(kMaxWindCells * kWindRecordBytes / 1000000);
        return build;
    }
    build.Ni = ni;
    build.Nj = nj;
    build.slotCount = int(times);
    const auto stopped = [&build](const QString& why, bool cancelled) {
        build.error = why;
        build.cancelled = cancelled;
        build.slotDays.clear();
        build.slotMessages.clear();
        return build;
    };
    const QString notTaken = QStringLiteral("The wind data file could not be written.");
    char header[kWindRecordBytes];
    PutRecord(header, WindHeaderRecord());
    if (!sink(QByteArrayView(header, kWindRecordBytes)))
        return stopped(notTaken, false);
    // One slot at a time, into a buffer of one slot that goes to the sink
    // as soon as it is full: the file is never held whole. Its U and V are
    // unpacked (or borrowed from the records) row by row as the messages
    // hold them, the records written column by column as the file runs.
    // Columns are taken a block at a time, so that the values are read along
    // their rows and the records written in a few sequential runs: on a
    // wide grid a cell a row down is tens of kilobytes away.
    QByteArray slotBytes(cells * kWindRecordBytes, Qt::Uninitialized);
    std::vector<float> lons(static_cast<size_t>(ni)), lats(static_cast<size_t>(nj));
    for (int a = 0; a < ni; ++a)
        lons[size_t(a)] = float(grid->ColumnLon(a));
    for (int b = 0; b < nj; ++b)
        lats[size_t(b)] = float(grid->RowLat(b));
    constexpr int kBlock = 32;
    std::vector<double> uScratch, vScratch;
    int done = 0;
    for (const auto& [key, p] : byTime) {
        if (progress && !progress(done, int(times)))
            return stopped(QStringLiteral("Import stopped."), true);
        char* out = slotBytes.data();
        const float time = float(p.days);
        const double* u = p.u && p.v ? valuesOf(*p.u, uScratch) : nullptr;
        const double* v = u ? valuesOf(*p.v, vScratch) : nullptr;
        float speed[kBlock], dir[kBlock];
        for (int a0 = 0; a0 < ni; a0 += kBlock) {
            const int a1 = std::min(ni, a0 + kBlock);
            for (int b = 0; b < nj; ++b) {
                const size_t row = size_t(b) * size_t(ni);
                if (v)
                    WindRow(u + row + a0, v + row + a0, a1 - a0, speed, dir);
                for (int a = a0; a < a1; ++a) {
                    WindRecord w{time, lats[size_t(b)], lons[size_t(a)], kNoWind, 0.0f};
                    // False for a missing point, or one that is not a number.
                    if (v && u[row + a] < 1e29 && v[row + a] < 1e29) {
                        w.Speed = speed[a - a0];
                        w.Dir = dir[a - a0];
                    }
                    PutRecord(out + (qint64(a) * nj + b) * kWindRecordBytes, w);
                }
            }
        }
        if (!sink(QByteArrayView(slotBytes)))
            return stopped(notTaken, false);
        build.slotDays.push_back(p.days);
        build.slotMessages.push_back(p.u ? int(p.u - records.data()) : -1);
        ++done;
    }
    if (progress && !progress(done, int(times)))
        return stopped(QStringLiteral("Import stopped."), true);
    return build;
}

// Collects the file in the build's bytes.
WindBuild BuildInMemory(const std::vector<DecodeGrib::GribRecord>& records, const ValuesOf& valuesOf)
{
    QByteArray bytes;
    WindBuild build = Build(
        records, valuesOf,
        [&bytes](QByteArrayView part) {
            bytes.append(part);
            return true;
        },
        {});
    if (build.ok())
        build.bytes = std::move(bytes);
    return build;
}

const double* OwnValues(const DecodeGrib::GribRecord& r, std::vector<double>&)
{
    return r.Values.size() == size_t(qint64(r.Ni) * r.Nj) ? r.Values.data() : nullptr;
}

ValuesOf UnpackedFrom(QByteArrayView gribBytes, const std::function<void(const DecodeGrib::GribRecord&)>& unpacked = {})
{
    return [gribBytes, unpacked](const DecodeGrib::GribRecord& r, std::vector<double>& scratch) -> const double* {
        scratch.resize(size_t(qint64(r.Ni) * r.Nj));
        const bool ok = DecodeGrib::UnpackRecordValues(gribBytes, r, scratch.data());
        if (unpacked)
            unpacked(r);
        return ok ? scratch.data() : nullptr;
    };
}

}  // namespace

WindBuild BuildWindFile(const std::vector<DecodeGrib::GribRecord>& records)
{
    return BuildInMemory(records, OwnValues);
}

WindBuild BuildWindFile(const std::vector<DecodeGrib::GribRecord>& records, QByteArrayView gribBytes)
{
    return BuildInMemory(records, UnpackedFrom(gribBytes));
}

WindBuild BuildWindFile(const std::vector<DecodeGrib::GribRecord>& records, const WindSink& sink,
                        const WindBuildProgress& progress)
{
    return Build(records, OwnValues, sink, progress);
}

WindBuild BuildWindFile(const std::vector<DecodeGrib::GribRecord>& records, const DecodeGrib::GribFileBytes& grib,
                        const WindSink& sink, const WindBuildProgress& progress)
{
    grib.Release(0, grib.bytes().size());  // the headers the read walked
    // A message's bytes are done with once its values are unpacked: the
    // system may take their pages back, so that the import holds no more
    // of the GRIB file than the slot it builds.
    return Build(records,
                 UnpackedFrom(grib.bytes(),
                              [&grib](const DecodeGrib::GribRecord& r) {
                                  grib.Release(r.BdsOffset, r.BdsLength);
                                  if (r.BmsLength > 0)
                                      grib.Release(r.BmsOffset, r.BmsLength);
                              }),
                 sink, progress);
}

QString WindFilePath(const QString& appDataFolder)
{
    return QDir(appDataFolder).filePath(QStringLiteral("QuorvelFiles/~wind.dat"));
}

std::optional<QString> WriteWindFile(const QString& path, const QByteArray& bytes)
{
    return Platform::SaveWholeFile(path, bytes);
}

GribImport ImportGribFile(const QString& gribPath, const QString& windPath, const DecodeGrib::GribReadHooks& hooks)
{
    return ImportGribFile(gribPath, windPath, GribImportOptions{}, hooks);
}

namespace {

// Each time's U and V unpacked and their grid spacing halved. The records
// keep their values; what the user is told comes back.
QString HalveWindGrids(std::vector<DecodeGrib::GribRecord>& records, QByteArrayView bytes)
{
    using DecodeGrib::GribRecord;
    struct Key {
        int day, month, year, levelType, level;
        float hour;
        auto operator<=>(const Key&) const = default;
    };
    std::map<Key, std::pair<int, int>> pairs;  // U and V record indexes, -1 when none
    for (size_t k = 0; k < records.size(); ++k) {
        const GribRecord& r = records[k];
        if ((r.Param != kParamU && r.Param != kParamV) || !r.TimeKnown)
            continue;
        auto [it, added] = pairs.try_emplace(Key{r.Day, r.Month, r.Year, r.LevelType, r.Level, r.ValidHour},
                                             std::pair{-1, -1});
        (r.Param == kParamU ? it->second.first : it->second.second) = int(k);
    }
    qint64 refinedCells = 0;
    int refinable = 0;
    for (const auto& [key, uv] : pairs) {
        if (uv.first < 0 || uv.second < 0)
            continue;
        const GribRecord& u = records[size_t(uv.first)];
        const GribRecord& v = records[size_t(uv.second)];
        if (u.Ni != v.Ni || u.Nj != v.Nj || u.Ni <= 0 || u.Nj <= 0)
            continue;
        ++refinable;
        refinedCells += (2 * qint64(u.Ni) - 1) * (2 * qint64(u.Nj) - 1);
    }
    if (refinable == 0)
        return QStringLiteral("The grid spacing was not halved: no U and V of the same time.");
    if (refinedCells > kMaxWindCells)
        return QStringLiteral("The grid spacing was not halved: the finer grids would hold %1 cells, more than %2.")
            .arg(refinedCells)
            .arg(kMaxWindCells);
    int halved = 0, ni = 0, nj = 0;
    for (const auto& [key, uv] : pairs) {
        if (uv.first < 0 || uv.second < 0)
            continue;
        GribRecord& u = records[size_t(uv.first)];
        GribRecord& v = records[size_t(uv.second)];
        if (u.Ni != v.Ni || u.Nj != v.Nj || u.Ni <= 0 || u.Nj <= 0)
            continue;
        for (GribRecord* r : {&u, &v}) {
            r->Values.resize(size_t(r->Ni) * size_t(r->Nj));
            if (!DecodeGrib::UnpackRecordValues(bytes, *r, r->Values.data()))
                r->Values.clear();
        }
        if (ResampleGrid(u, v)) {
            ++halved;
            ni = u.Ni;
            nj = u.Nj;
        }
    }
    // The other winds keep their grids; unpacked they still take part, as
    // many as the wind file could hold.
    qint64 unpacked = refinedCells;
    for (GribRecord& r : records)
        if ((r.Param == kParamU || r.Param == kParamV) && r.Values.empty() && r.Ni > 0 && r.Nj > 0 &&
            (unpacked += qint64(r.Ni) * r.Nj) <= 2 * kMaxWindCells) {
            r.Values.resize(size_t(r.Ni) * size_t(r.Nj));
            if (!DecodeGrib::UnpackRecordValues(bytes, r, r.Values.data()))
                r.Values.clear();
        }
    if (halved == 0)
        return QStringLiteral("The grid spacing was not halved: U and V lie on different grids, or the finer grid "
                              "would pass %1 x %1 points.")
            .arg(kMaxResampledSide);
    return QStringLiteral("Grid spacing halved: %1 x %2 points at each of %3 times.").arg(ni).arg(nj).arg(halved);
}

}  // namespace

GribDataRecords GribDataFileRecords(const WindBuild& build)
{
    GribDataRecords out;
    const qint64 cells = qint64(build.Ni) * build.Nj;
    const qint64 total = 1 + cells * qint64(build.slotDays.size());
    if (total > kMaxGribDataRecords) {
        out.refused = QStringLiteral("The GRIB data file was not written: it would hold %1 records, more than %2.")
                          .arg(total)
                          .arg(kMaxGribDataRecords);
        return out;
    }
    if (build.bytes.size() != (1 + cells * qint64(build.slotDays.size())) * kWindRecordBytes) {
        out.refused = QStringLiteral("The GRIB data file was not written: the wind data was not kept.");
        return out;
    }
    const double jd2000 = DecodeGrib::JulianDay(1, 1, 2000, 0, 0, 0);
    out.records.reserve(total);
    GribDataRecord header;
    header.AuxCode = int32_t(total - 1);
    out.records.append(header);
    const char* in = build.bytes.constData() + kWindRecordBytes;
    for (size_t s = 0; s < build.slotDays.size(); ++s) {
        const double julian = jd2000 + build.slotDays[s];
        for (qint64 c = 0; c < cells; ++c, in += kWindRecordBytes) {
            const WindRecord w = DecodeWindRecord(in);
            out.records.append({julian, {w.Lat, w.Lon}, w.Speed, w.Dir, 0.0f, build.slotMessages[s]});
        }
    }
    return out;
}

GribImport ImportGribFile(const QString& gribPath, const QString& windPath, const GribImportOptions& options,
                          const DecodeGrib::GribReadHooks& hooks)
{
    GribImport import;
    const QString kept = QStringLiteral("The wind data file was not changed.");
    // The records keep only where their values lie; each U and V is
    // unpacked from the file's bytes when its slot is built.
    const DecodeGrib::GribFileBytes file(gribPath);
    if (!file.error().isEmpty()) {
        import.read.error = file.error();
        import.message = file.error() + QStringLiteral("\n") + kept;
        return import;
    }
    // The read walks the messages' headers: a fifth of the work; the
    // build and its writes the rest.
    constexpr qint64 kWhole = 1000, kRead = 200;
    DecodeGrib::GribReadHooks readHooks;
    if (hooks.progress)
        readHooks.progress = [&hooks](qint64 done, qint64 total) {
            return hooks.progress(total > 0 ? done * kRead / total : 0, kWhole);
        };
    import.read = DecodeGrib::ReadGribBytes(file.bytes(), readHooks, DecodeGrib::GribValues::LeftPacked);
    if (import.read.cancelled) {
        import.message = QStringLiteral("Import stopped. ") + kept;
        return import;
    }
    if (!import.read.ok()) {
        import.message = import.read.error + QStringLiteral("\n") + kept;
        return import;
    }
    Platform::WholeFileWriter writer(windPath);
    // The GRIB data file is made from the wind file's records while they
    // are few enough for it; past that it is refused, and nothing is kept.
    QByteArray small;
    bool keepSmall = !options.dataPath.isEmpty();
    const WindSink sink = [&](QByteArrayView part) {
        if (keepSmall && small.size() + part.size() <= (1 + kMaxGribDataRecords) * kWindRecordBytes)
            small.append(part);
        else if (keepSmall) {
            keepSmall = false;
            small = QByteArray();
        }
        return writer.write(part.data(), part.size());
    };
    const WindBuildProgress progress = [&hooks](int done, int total) {
        return !hooks.progress || hooks.progress(kRead + (total > 0 ? qint64(done) * (kWhole - kRead) / total : 0), kWhole);
    };
    QString halving;
    if (options.halveGrid) {
        std::vector<DecodeGrib::GribRecord> refined = import.read.records;
        halving = HalveWindGrids(refined, file.bytes());
        import.build = BuildWindFile(refined, sink, progress);
    } else {
        import.build = BuildWindFile(import.read.records, file, sink, progress);
    }
    if (!import.build.ok()) {
        // The writer, unused or cut short, takes its temporary file away.
        if (import.build.cancelled) {
            import.message = QStringLiteral("Import stopped. ") + kept;
            return import;
        }
        if (const auto& failed = writer.failure()) {
            import.message = QStringLiteral("The wind data file %1 could not be written: %2\n").arg(windPath, *failed) + kept;
            return import;
        }
        // Why no wind was found: the messages skipped or refused say it.
        QStringList lines{import.build.error};
        lines << import.read.notes << import.build.notes << kept;
        import.message = lines.join(QLatin1Char('\n'));
        return import;
    }
    const auto why = writer.commit();
    QString dataNote;
    if (!why && !options.dataPath.isEmpty()) {
        import.build.bytes = keepSmall ? std::move(small) : QByteArray();
        const GribDataRecords data = GribDataFileRecords(import.build);
        if (!data.refused.isEmpty())
            dataNote = data.refused;
        else if (const auto failed = WriteGribDataFile(options.dataPath, data.records))
            dataNote = QStringLiteral("The GRIB data file was not written: ") + *failed;
    }
    import.build.bytes = QByteArray();  // the window lists the records, not the file
    if (why) {
        import.message = QStringLiteral("The wind data file %1 could not be written: %2\n").arg(windPath, *why) + kept;
        return import;
    }
    import.written = true;
    QStringList lines{QStringLiteral("File Imported")};
    lines << import.read.notes << import.build.notes;
    if (!halving.isEmpty())
        lines << halving;
    if (!dataNote.isEmpty())
        lines << dataNote;
    import.message = lines.join(QLatin1Char('\n'));
    return import;
}

}  // namespace Weather
