// The GRIB data file (its records, writer, reader and listed lines), the
// halving of a GRIB grid's spacing and the import that does both.
#include "weather/grib_data_file.h"
#include "weather/wind_data.h"
#include "weather/wind_file.h"

#include "core/dates.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Weather;
using DecodeGrib::GribRecord;

namespace {

const QString kSample = QStringLiteral(QUORVEL_SOURCE_DIR "/data/Grib/Sample Outline.grb");

GribRecord grid(int ni, int nj, std::vector<double> values, int16_t param = kParamU)
{
    GribRecord r;
    r.Ni = ni;
    r.Nj = nj;
    r.Di = 1;
    r.Dj = 0.5f;
    r.La1 = 50;
    r.Lo1 = -2;
    r.Param = param;
    r.Values = std::move(values);
    return r;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(ResampleGrid, HalvesTheSpacingByTheMeansOfNeighbours)
{
    GribRecord u = grid(2, 2, {0, 2, 4, 6});
    GribRecord v = grid(2, 2, {10, 12, 14, 16}, kParamV);
    ASSERT_TRUE(ResampleGrid(u, v));
    EXPECT_EQ(u.Ni, 3);
    EXPECT_EQ(u.Nj, 3);
    EXPECT_EQ(u.Values, (std::vector<double>{0, 1, 2, 2, 3, 4, 4, 5, 6}));
    EXPECT_EQ(v.Values, (std::vector<double>{10, 11, 12, 12, 13, 14, 14, 15, 16}));
    EXPECT_FLOAT_EQ(u.Di, 0.5f);
    EXPECT_FLOAT_EQ(u.Dj, 0.25f);
    EXPECT_FLOAT_EQ(v.Di, 0.5f);
}

TEST(ResampleGrid, AMissingPointStaysMissingAndSpreadsOnlyToItsNeighbours)
{
    const double m = DecodeGrib::kMissingValue;
    GribRecord u = grid(3, 2, {m, 2, 4, 6, 8, 10});
    GribRecord v = grid(3, 2, {0, 0, 0, 0, 0, 0}, kParamV);
    ASSERT_TRUE(ResampleGrid(u, v));
    ASSERT_EQ(u.Values.size(), 15u);
    const std::vector<double> want{m, m, 2, 3, 4, m, m, 5, 6, 7, 6, 7, 8, 9, 10};
    EXPECT_EQ(u.Values, want);
}

TEST(ResampleGrid, OnlyAPairOnOneGridWithinTheLimitIsRefined)
{
    const struct {
        const char* what;
        GribRecord second;
    } cases[] = {
        {"fewer rows", grid(2, 1, {1, 2}, kParamV)},
        {"more columns", grid(3, 2, {1, 2, 3, 4, 5, 6}, kParamV)},
        {"no values", grid(2, 2, {}, kParamV)},
        {"another corner", [] {
             GribRecord r = grid(2, 2, {1, 2, 3, 4}, kParamV);
             r.La1 = 51;
             return r;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GribRecord u = grid(2, 2, {0, 2, 4, 6});
        GribRecord v = c.second;
        const GribRecord uBefore = u, vBefore = v;
        EXPECT_FALSE(ResampleGrid(u, v));
        EXPECT_EQ(u.Values, uBefore.Values);
        EXPECT_EQ(u.Ni, 2);
        EXPECT_EQ(v.Values, vBefore.Values);
        EXPECT_EQ(v.Ni, vBefore.Ni);
    }
    // 500 points a side refine to 999; 501 would give 1001.
    for (const int side : {500, 501}) {
        GribRecord a = grid(side, 2, std::vector<double>(size_t(side) * 2, 1.0));
        GribRecord b = grid(side, 2, std::vector<double>(size_t(side) * 2, 1.0), kParamV);
        EXPECT_EQ(ResampleGrid(a, b), side == 500) << side;
    }
    // A third on another grid is left out; the pair is refined.
    GribRecord u = grid(2, 2, {0, 2, 4, 6}), v = grid(2, 2, {0, 2, 4, 6}, kParamV);
    GribRecord third = grid(2, 1, {1, 1}), fourth = grid(2, 2, {0, 0, 0, 0});
    ASSERT_TRUE(ResampleGrid(u, v, &third, &fourth));
    EXPECT_EQ(third.Ni, 2);
    EXPECT_EQ(fourth.Ni, 3);
}

TEST(GribDataFile, MonthNames)
{
    const struct {
        int month;
        const char* name;
    } cases[] = {{1, "Jan"}, {6, "Jun"}, {12, "Dec"}, {0, ""}, {13, ""}, {-1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(MonthName(c.month), QString::fromLatin1(c.name)) << c.month;
}

TEST(GribDataFile, RecordBytesAndListedLine)
{
    const GribDataRecord r{DecodeGrib::JulianDay(1, 1, 2000, 12, 0, 0), {-50.5f, -1.25f}, 12.34f, 45, 0, 7};
    const QByteArray bytes = EncodeGribDataRecord(r);
    ASSERT_EQ(bytes.size(), 32);
    EXPECT_EQ(bytes.mid(28, 4), QByteArray("\x07\x00\x00\x00", 4));
    EXPECT_EQ(DecodeGribDataRecord(bytes.constData()), r);
    EXPECT_EQ(GribDataLine(r), QStringLiteral("1/1/2000\t12:00\t12.3 @ 045°T\t0.0\t000007\t50.30.00S, 001.15.00W"));
}

TEST(GribDataFile, WrittenWholeAndReadToTheLastWholeRecord)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("~GrDa.tmp"));
    ASSERT_FALSE(WriteGribDataFile(path, QVector<GribDataRecord>(3)).has_value());
    EXPECT_EQ(fileBytes(path).size(), 96);
    ASSERT_FALSE(WriteGribDataFile(path, {GribDataRecord{2451545.0, {1, 2}, 3, 4, 0, 9}}).has_value());
    EXPECT_EQ(fileBytes(path).size(), 32);
    EXPECT_TRUE(ReadGribDataFile(dir.filePath(QStringLiteral("none"))).records.isEmpty());

    QByteArray bytes = fileBytes(path) + EncodeGribDataRecord({}) + QByteArray(5, '\x01');
    const GribDataRead read = GribDataFromBytes(bytes);
    EXPECT_EQ(read.records.size(), 2);
    EXPECT_EQ(read.trailingBytes, 5);
    EXPECT_EQ(read.records[0].AuxCode, 9);
    EXPECT_TRUE(read.notice(path).contains(QStringLiteral("5 bytes"))) << read.notice(path).toStdString();
    EXPECT_TRUE(GribDataFromBytes(fileBytes(path)).notice(path).isEmpty());
}

TEST(GribImportHalving, SampleGivesTheFinerGridAndItsDataFile)
{
    QTemporaryDir dir;
    const QString wind = dir.filePath(QStringLiteral("~wind.dat"));
    const QString data = GribDataFilePathBeside(wind);
    GribImportOptions options;
    options.halveGrid = true;
    options.dataPath = data;
    const GribImport import = ImportGribFile(kSample, wind, options);
    ASSERT_TRUE(import.written) << import.message.toStdString();
    EXPECT_EQ(import.build.Ni, 29);
    EXPECT_EQ(import.build.Nj, 17);
    EXPECT_EQ(import.build.slotCount, 41);
    EXPECT_TRUE(import.message.contains(QStringLiteral("Grid spacing halved: 29 x 17 points at each of 41 times.")))
        << import.message.toStdString();
    const GribDataRead read = ReadGribDataFile(data);
    ASSERT_EQ(read.records.size(), 1 + 41 * 29 * 17);
    EXPECT_EQ(read.trailingBytes, 0);
    EXPECT_EQ(read.records[0].AuxCode, 41 * 29 * 17);
    // Each record is its wind file cell, the time as a Julian day.
    const WindData windData = WindData::Open(wind);
    ASSERT_EQ(windData.steps().size(), 41u);
    const WindRecord cell = windData.record(windData.steps()[3].first + 100);
    const GribDataRecord& rec = read.records[1 + 3 * 29 * 17 + 100];
    EXPECT_FLOAT_EQ(rec.Pos.Lat, cell.Lat);
    EXPECT_FLOAT_EQ(rec.Pos.Lon, cell.Lon);
    EXPECT_FLOAT_EQ(rec.WindSpeed, cell.Speed);
    EXPECT_FLOAT_EQ(rec.WindDirection, cell.Dir);
    EXPECT_NEAR(rec.JulianDate - DecodeGrib::JulianDay(1, 1, 2000, 0, 0, 0), cell.Time, 1e-3);
    EXPECT_EQ(rec.AuxValue, 0.0f);
    // The U message of the slot, as the import window numbers its records.
    const int message = rec.AuxCode;
    ASSERT_GE(message, 0);
    ASSERT_LT(size_t(message), import.read.records.size());
    EXPECT_EQ(import.read.records[size_t(message)].Param, kParamU);

    // Without halving: the GRIB grid, the data file rewritten to match.
    const GribImport plain = ImportGribFile(kSample, wind, GribImportOptions{false, data});
    ASSERT_TRUE(plain.written);
    EXPECT_EQ(plain.message, QStringLiteral("File Imported"));
    EXPECT_EQ(ReadGribDataFile(data).records.size(), 1 + 41 * 15 * 9);
}

TEST(GribImportHalving, ADataFileOfTooManyRecordsIsNotWrittenAndSaidSo)
{
    WindBuild build;
    build.Ni = 100;
    build.Nj = 100;
    build.slotDays.assign(10, 0.0);
    build.slotMessages.assign(10, 0);
    const GribDataRecords records = GribDataFileRecords(build);
    EXPECT_TRUE(records.records.isEmpty());
    EXPECT_EQ(records.refused,
              QStringLiteral("The GRIB data file was not written: it would hold 100001 records, more than 100000."));
}
