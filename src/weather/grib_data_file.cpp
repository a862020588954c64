/*
 * Handles two jobs: the fixed-layout binary records of the GRIB data file, and doubling the grid
 * density of decoded GRIB records. The records are encoded field by field at fixed offsets,
 * written whole, read back with any partial tail reported by GribDataRead::notice, and formatted
 * as one tab-separated line each. ResampleGrid checks that the grids hold their values and share
 * one geometry, then Refine turns each n-by-m grid into a (2n−1)-by-(2m−1) grid of old points and
 * midpoint means.
 */
#include "weather/grib_data_file.h"

#include "core/dates.h"
#include "core/position_text.h"
#include "core/records.h"
#include "platform/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace Weather {

namespace {

bool OnOneGrid(const DecodeGrib::GribRecord& a, const DecodeGrib::GribRecord& b)
{
    // The corners and steps are compared exactly, so grids must agree field for field to count as
    // one grid.
    return a.GridType == b.GridType && a.Ni == b.Ni && a.Nj == b.Nj && a.La1 == b.La1 && a.Lo1 == b.Lo1 &&
           a.La2 == b.La2 && a.Lo2 == b.Lo2 && a.Di == b.Di && a.Dj == b.Dj && a.ScanMode == b.ScanMode;
}

bool HasValues(const DecodeGrib::GribRecord& r)
{
    // The product is taken in size_t so that large Ni and Nj cannot overflow int before the
    // comparison.
    return r.Ni > 0 && r.Nj > 0 && r.Values.size() == size_t(r.Ni) * size_t(r.Nj);
}

// A value counts as missing when it is not below 1e29, and that includes NaN, since any comparison
// with NaN is false.
bool Missing(double v) { return !(v < 1e29); }

// A midpoint is missing when either of its ends is missing, so gaps spread to their neighbours
// rather than being averaged away.
double Mean(double a, double b) { return Missing(a) || Missing(b) ? DecodeGrib::kMissingValue : (a + b) / 2; }

// Values are row-major, Ni per row. A 3-by-2 grid becomes 5-by-3: row [1,3,5] becomes [1,2,3,4,5].
// A point between corners 1, 3, 5 and 7 becomes mean(2, 6) = 4. Di and Dj are halved to match the
// new spacing.
void Refine(DecodeGrib::GribRecord& r)
{
    const int ni = r.Ni, nj = r.Nj;
    const int mi = 2 * ni - 1, mj = 2 * nj - 1;
    std::vector<double> w(size_t(mi) * size_t(mj));
    // Old points to the even indices, then the midpoints along each row.
    for (int j = 0; j < nj; ++j) {
        const double* in = r.Values.data() + size_t(j) * size_t(ni);
        double* out = w.data() + size_t(2 * j) * size_t(mi);
        for (int i = 0; i < ni; ++i)
            out[2 * i] = in[i];
        // Odd positions are filled only after every even position in the row holds an old point,
        // so both of a midpoint's ends are already set.
        for (int i = 1; i < mi; i += 2)
            out[i] = Mean(out[i - 1], out[i + 1]);
    }
    // The rows between: the mean of the rows above and below, so a point
    // between four old points is the mean of the two row midpoints.
    for (int j = 1; j < mj; j += 2) {
        const double* above = w.data() + size_t(j - 1) * size_t(mi);
        const double* below = w.data() + size_t(j + 1) * size_t(mi);
        double* out = w.data() + size_t(j) * size_t(mi);
        for (int i = 0; i < mi; ++i)
            out[i] = Mean(above[i], below[i]);
    }
    r.Values = std::move(w);
    r.Ni = mi;
    r.Nj = mj;
    r.Di /= 2;
    r.Dj /= 2;
}

}  // namespace

QByteArray EncodeGribDataRecord(const GribDataRecord& r)
{
    // DecodeGribDataRecord reads the same offsets: f64 at 0, f32 at 8 through 24, i32 at 28. The
    // two functions must change together.
    Records::RecordWriter w(kGribDataRecordBytes);
    w.f64(0, r.JulianDate);
    w.f32(8, r.Pos.Lat);
    w.f32(12, r.Pos.Lon);
    w.f32(16, r.WindSpeed);
    w.f32(20, r.WindDirection);
    w.f32(24, r.AuxValue);
    w.i32(28, r.AuxCode);
    return w.bytes();
}

GribDataRecord DecodeGribDataRecord(const char* bytes)
{
    const Records::RecordReader r(bytes, kGribDataRecordBytes);
    return {r.f64(0), {r.f32(8), r.f32(12)}, r.f32(16), r.f32(20), r.f32(24), r.i32(28)};
}

QString GribDataFilePathBeside(const QString& windPath)
{
    // The data file sits in the wind file's folder.
    return QFileInfo(windPath).dir().filePath(QStringLiteral("~GrDa.tmp"));
}

QString GribDataFilePath(const QString& appDataFolder)
{
    return QDir(appDataFolder).filePath(QStringLiteral("QuorvelFiles/~GrDa.tmp"));
}

std::optional<QString> WriteGribDataFile(const QString& path, const QVector<GribDataRecord>& records)
{
    QByteArray bytes;
    bytes.reserve(records.size() * kGribDataRecordBytes);
    for (const GribDataRecord& r : records)
        bytes += EncodeGribDataRecord(r);
    return Platform::SaveWholeFile(path, bytes);
}

QString GribDataRead::notice(const QString& path) const
{
    if (!error.isEmpty())
        return QStringLiteral("The GRIB data file %1 could not be read: %2").arg(QDir::toNativeSeparators(path), error);
    if (trailingBytes > 0)
        return QStringLiteral("The GRIB data file %1 ends in %2 bytes that are no whole record of %3 bytes; "
                              "the %4 whole records before them are listed.")
            .arg(QDir::toNativeSeparators(path))
            .arg(trailingBytes)
            .arg(kGribDataRecordBytes)
            .arg(records.size());
    return {};
}

GribDataRead GribDataFromBytes(const QByteArray& bytes)
{
    GribDataRead read;
    // Integer division: bytes past the last whole record are counted in trailingBytes and never
    // decoded.
    const qsizetype count = bytes.size() / kGribDataRecordBytes;
    read.trailingBytes = bytes.size() % kGribDataRecordBytes;
    read.records.reserve(count);
    for (qsizetype k = 0; k < count; ++k)
        read.records.append(DecodeGribDataRecord(bytes.constData() + k * kGribDataRecordBytes));
    return read;
}

GribDataRead ReadGribDataFile(const QString& path)
{
    QFile file(path);
    // A file that does not exist gives an empty read with no error, so notice returns nothing for
    // it.
    if (!file.exists())
        return {};
    GribDataRead read;
    if (!file.open(QIODevice::ReadOnly)) {
        read.error = file.errorString();
        return read;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        read.error = file.errorString();
        return read;
    }
    return GribDataFromBytes(bytes);
}

QString GribDataLine(const GribDataRecord& r)
{
    const std::optional<DecodeGrib::CalendarDateTime> t = DecodeGrib::DateTimeFromJulianDay(r.JulianDate);
    // A Julian date that gives no calendar date shows "?" for both the date and the time.
    const QString date = t ? QStringLiteral("%1/%2/%3").arg(t->day).arg(t->month).arg(t->year) : QStringLiteral("?");
    const QString time =
        t ? CMQuorvel1::HoursToHHMM(float(t->minute / 60.0 + t->hour + t->second / 3600.0)) : QStringLiteral("?");
    const auto oneDecimal = [](float v) {
        return std::isfinite(v) ? QString::number(double(v), 'f', 1) : QStringLiteral("?");
    };
    // The direction is rounded and zero-padded to three digits, for example 7.4 gives "007".
    // Non-finite values and magnitudes of 1e6 or more show "?".
    const QString direction = std::isfinite(r.WindDirection) && std::fabs(r.WindDirection) < 1e6
                                  ? QStringLiteral("%1").arg(qRound(r.WindDirection), 3, 10, QLatin1Char('0'))
                                  : QStringLiteral("?");
    // The sign is written before the zero padding, so −42 gives "-000042". Negating in qint64
    // keeps the most negative int representable.
    const QString code = r.AuxCode < 0 ? QStringLiteral("-%1").arg(-qint64(r.AuxCode), 6, 10, QLatin1Char('0'))
                                       : QStringLiteral("%1").arg(r.AuxCode, 6, 10, QLatin1Char('0'));
    return QStringLiteral("%1\t%2\t%3 @ %4°T\t%5\t%6\t%7, %8")
        .arg(date, time, oneDecimal(r.WindSpeed), direction, oneDecimal(r.AuxValue), code,
             CMQuorvel1::LatitudeToText(r.Pos.Lat), CMQuorvel1::LongitudeToText(r.Pos.Lon));
}

QString MonthName(int month)
{
    static const char* const kNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Months outside 1 to 12 give an empty name.
    return month >= 1 && month <= 12 ? QString::fromLatin1(kNames[month - 1]) : QString();
}

bool ResampleGrid(DecodeGrib::GribRecord& first, DecodeGrib::GribRecord& second, DecodeGrib::GribRecord* third,
                  DecodeGrib::GribRecord* fourth)
{
    // Both first and second must hold values and share one grid, and neither may exceed
    // kMaxResampledSide once refined. Otherwise nothing is changed and false is returned.
    if (!HasValues(first) || !HasValues(second) || !OnOneGrid(first, second))
        return false;
    if (2 * qint64(first.Ni) - 1 > kMaxResampledSide || 2 * qint64(first.Nj) - 1 > kMaxResampledSide)
        return false;
    // These tests run before any Refine, because Refine changes first's geometry. A third or
    // fourth grid that does not match is left as it was while the others are refined.
    const bool withThird = third && HasValues(*third) && OnOneGrid(*third, first);
    const bool withFourth = fourth && HasValues(*fourth) && OnOneGrid(*fourth, first);
    Refine(first);
    Refine(second);
    if (withThird)
        Refine(*third);
    if (withFourth)
        Refine(*fourth);
    return true;
}

}  // namespace Weather
