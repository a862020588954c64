// The wind data file: its builder, its reader and the wind lookup.
#include "weather/wind_data.h"
#include "weather/wind_file.h"
#include "weather/wind_lookup.h"

#include "core/area_clock.h"
#include "core/config.h"
#include "support/computer_zone.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

using DecodeGrib::GribRecord;
using namespace Weather;

namespace {

// A wind component on an n x n grid from 50N 1W by 0.25 degrees, valid at
// 2026-03-16 00:00 UTC plus `hours`.
GribRecord Component(int param, int hours, int n, double value = 0, bool filled = false)
{
    // Values differ by component, cell and hour so any misplaced value shows: U at 03:00, cell 7,
    // is 3.3 + 0.07 + 0.003 = 3.373. With filled set, every cell holds value instead.
    GribRecord r;
    r.Param = int16_t(param);
    r.Ni = r.Nj = n;
    r.La1 = 50.0f;
    r.Lo1 = -1.0f;
    r.Di = r.Dj = 0.25f;
    r.LevelType = 105;
    r.Level = 10;
    r.TimeKnown = true;
    // Whole days of hours move the date on: 120 hours is 21 March at 00:00. The month is fixed, so
    // hours must stay within March.
    r.Day = int16_t(16 + hours / 24);
    r.Month = 3;
    r.Year = 2026;
    r.ValidHour = float(hours % 24);
    // Values run row by row, index row x n + column, which the tests below rely on.
    r.Values.resize(size_t(n * n));
    for (int k = 0; k < n * n; ++k)
        r.Values[size_t(k)] = filled ? value : param * 0.1 + k * 0.01 + hours * 0.001;
    return r;
}

// Record 1 is the header, so record 2 starts kWindRecordBytes into the bytes.
WindRecord At(const WindBuild& b, qint64 number)  // record number from 1
{
    return DecodeWindRecord(b.bytes.constData() + (number - 1) * kWindRecordBytes);
}

}  // namespace

// Forty-one slots, 3 hours apart from 0 to 120, on a 41 x 41 grid; the same messages given by time
// and given by parameter in reverse must build byte-identical files. Each cell lies in record 2 +
// slot x 1681 + column x 41 + row, with rows running south from 50 N by 0.25 degrees.
TEST(WindFileBuilder, SlotsColumnsAndRowsInOrderWhateverTheMessageOrder)
{
    std::vector<GribRecord> byTime, byParam;
    for (int h = 0; h <= 120; h += 3)
        for (int p : {33, 34})
            byTime.push_back(Component(p, h, 41));
    for (int p : {34, 33})
        for (int h = 120; h >= 0; h -= 3)
            byParam.push_back(Component(p, h, 41));
    const WindBuild a = BuildWindFile(byTime);
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(a.slotCount, 41);
    EXPECT_EQ(a.bytes.size(), (1 + 41 * 41 * 41) * kWindRecordBytes);
    EXPECT_EQ(At(a, 1), WindHeaderRecord());
    EXPECT_EQ(At(a, 2).Lat, 50.0f);
    EXPECT_EQ(At(a, 2).Lon, -1.0f);
    EXPECT_EQ(At(a, 43).Lat, 50.0f);  // slot 0, column 1, row 0
    EXPECT_EQ(At(a, 43).Lon, -0.75f);
    EXPECT_EQ(At(a, 3).Lat, 49.75f);  // row 1
    // Record 1683 is the first cell of slot 1, valid at 03:00.
    EXPECT_EQ(At(a, 2 + 41 * 41).Time, float(DaysSince2000(16, 3, 2026, 3)));
    EXPECT_EQ(BuildWindFile(byParam).bytes, a.bytes);
}

TEST(WindFileBuilder, SpeedAndDirectionOfEachQuadrant)
{
    struct Case {
        const char* name;
        double u, v;
        float speed, dir;
    };
    // Metres per second in one knot, 1852 m per 3600 s, about 0.514; dividing the hypotenuse by it
    // gives knots, so 5 and 5 m/s make 7.07 m/s, or 13.75 kn. Directions are where the wind comes
    // from: blowing toward the north-east means from 225.
    const double k = 1852.0 / 3600.0;
    const Case cases[] = {
        {"from the south-west", 5, 5, float(std::hypot(5, 5) / k), 225},
        {"from the north-east", -5, -5, float(std::hypot(5, 5) / k), 45},
        {"from the north-west", 5, -5, float(std::hypot(5, 5) / k), 315},
        {"from the south-east", -5, 5, float(std::hypot(5, 5) / k), 135},
        {"from the north", 0, -1, float(1 / k), 0},
        {"from the west", 1, 0, float(1 / k), 270},
        {"from the east", -1, 0, float(1 / k), 90},
        {"just west of north rounds to 0, not 360", 1e-9, -1, float(1 / k), 0},
        {"calm", 0, 0, 0, 0},
        {"ten knots", 0, -10 * k, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SpeedDir w = WindFromComponents(c.u, c.v);
        EXPECT_NEAR(w.speedKn, c.speed, 1e-4);
        EXPECT_NEAR(w.dirDeg, c.dir, 1e-4);
        // Directions stay below 360, so a wind a hair west of north reads 0.
        EXPECT_LT(w.dirDeg, 360.0f);
    }
}

// About 800 evenly spread values with small offsets, plus signed zeros and tiny and huge
// magnitudes, are tried in every pairing; the error is measured round the circle, so a result of
// 360 against a reference of 0 counts as no error.
TEST(WindFileBuilder, BearingAgreesWithTheCLibraryEverywhere)
{
    // Axes, diagonals, every octant, the tiny and the huge.
    std::vector<double> xs{0.0, -0.0, 1e-300, -1e-300, 1e-9, -1e-9, 1e300, -1e300};
    for (int k = -400; k <= 400; ++k)
        xs.push_back(k * 0.0731 + (k % 7) * 1e-6);
    double worst = 0;
    for (double e : xs)
        for (double n : xs) {
            // Two zeros have no bearing to compare with atan2; the explicit check after the loop
            // gives 0 for them.
            if (e == 0 && n == 0)
                continue;
            double ref = std::atan2(e, n) * 180.0 / M_PI;
            if (ref < 0)
                ref += 360.0;
            const double b = BearingDeg(e, n);
            ASSERT_GE(b, 0.0);
            ASSERT_LE(b, 360.0);
            const double d = std::fabs(b - ref);
            worst = std::max(worst, std::min(d, 360.0 - d));
        }
    EXPECT_LT(worst, 1e-12);
    EXPECT_EQ(BearingDeg(0, 0), 0.0);
    EXPECT_EQ(BearingDeg(1, 1), 45.0);
    EXPECT_EQ(BearingDeg(-3, 0), 270.0);
}

TEST(WindFileBuilder, EveryCellIsTheSpeedAndDirectionOfItsComponents)
{
    // 37 x 37: blocks of columns and a row's last odd cell; every quadrant,
    // the axes, calms and missing points.
    GribRecord u = Component(33, 0, 37), v = Component(34, 0, 37);
    for (int k = 0; k < 37 * 37; ++k) {
        u.Values[size_t(k)] = 25.0 * std::sin(k * 0.61) * (k % 11 == 0 ? 0.0 : 1.0);
        v.Values[size_t(k)] = 25.0 * std::cos(k * 0.37) * (k % 13 == 0 ? 0.0 : 1.0);
        if (k % 17 == 0)
            (k % 2 ? u : v).Values[size_t(k)] = DecodeGrib::kMissingValue;
    }
    const WindBuild b = BuildWindFile({u, v});
    ASSERT_TRUE(b.ok());
    for (int a = 0; a < 37; ++a)
        for (int row = 0; row < 37; ++row) {
            SCOPED_TRACE(testing::Message() << "cell " << a << "," << row);
            const size_t k = size_t(row * 37 + a);
            // The file stores cells column by column, record 2 + column x 37 + row, while GRIB
            // values are indexed row x 37 + column.
            const WindRecord w = At(b, 2 + a * 37 + row);
            // 1e29 and above is how the test recognises a missing GRIB value.
            if (u.Values[k] >= 1e29 || v.Values[k] >= 1e29) {
                EXPECT_EQ(w.Speed, kNoWind);
                continue;
            }
            const SpeedDir sd = WindFromComponents(u.Values[k], v.Values[k]);
            // Exact equality: the file holds the same floats WindFromComponents returns.
            EXPECT_EQ(w.Speed, sd.speedKn);
            EXPECT_EQ(w.Dir, sd.dirDeg);
        }
}

TEST(WindFileBuilder, ACellNeedsBothComponents)
{
    // U 3 and V 4 m/s make 5 m/s, 9.72 kn, wherever both exist.
    std::vector<GribRecord> records{Component(33, 0, 2, 3.0, true), Component(34, 0, 2, 4.0, true),
                                    Component(33, 3, 2, 3.0, true)};  // 03:00 has no V
    // Values index 1 is row 0, column 1, which is record 4 in the file; index 2 is row 1, column
    // 0, which is record 3.
    records[0].Values[1] = DecodeGrib::kMissingValue;
    records[1].Values[2] = DecodeGrib::kMissingValue;
    const WindBuild b = BuildWindFile(records);
    ASSERT_TRUE(b.ok());
    ASSERT_EQ(b.slotCount, 2);
    // Column-major in the file: record 2 is (0,0), 3 is (0,1), 4 is (1,0).
    EXPECT_NEAR(At(b, 2).Speed, 5.0 / (1852.0 / 3600.0), 1e-4);
    EXPECT_EQ(At(b, 4).Speed, kNoWind);  // U missing at (1,0)
    EXPECT_EQ(At(b, 3).Speed, kNoWind);  // V missing at (0,1)
    // Slot 1 holds records 6 to 9, that is 2 + 4 + 0..3; with only U there, each one is marked
    // missing rather than computed.
    for (int k = 6; k <= 9; ++k)
        EXPECT_EQ(At(b, k).Speed, kNoWind) << "a slot without V starts missing, not calm";
}

TEST(WindFileBuilder, LevelsGridsAndUnknownTimesAreLeftOutAndCounted)
{
    // Of the six messages only the 2 x 2 U and V at level 10 and hour 0 build the slot; the
    // level-100 message, the 3 x 3 grid and the message without a time each leave a note.
    GribRecord high = Component(33, 0, 2, 50, true);
    high.Level = 100;
    GribRecord otherGrid = Component(34, 0, 3);
    GribRecord noTime = Component(33, 3, 2);
    noTime.TimeKnown = false;
    GribRecord pressure = Component(2, 0, 2);
    const WindBuild b = BuildWindFile({high, Component(33, 0, 2, 1, true), otherGrid, Component(34, 0, 2, 0, true), noTime, pressure});
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(b.slotCount, 1);
    // U 1 and V 0 m/s is 1 m/s, 1.94 kn, blowing from the west: 270.
    EXPECT_NEAR(At(b, 2).Speed, 1 / (1852.0 / 3600.0), 1e-4);
    EXPECT_EQ(At(b, 2).Dir, 270.0f);
    const QString notes = b.notes.join(QLatin1Char('|'));
    EXPECT_TRUE(notes.contains(QStringLiteral("1 wind record left out: another level")));
    EXPECT_TRUE(notes.contains(QStringLiteral("1 wind record left out: another grid")));
    EXPECT_TRUE(notes.contains(QStringLiteral("1 wind record left out: no valid time")));

    // U alone has no V to pair with, and an empty list has no message at all: both builds fail.
    EXPECT_FALSE(BuildWindFile({Component(33, 0, 2)}).ok());
    EXPECT_FALSE(BuildWindFile({}).ok());
}

TEST(WindFileBuilder, LongitudesRunFromTheFirstPointTheScanningWay)
{
    GribRecord u = Component(33, 0, 5), v = Component(34, 0, 5);
    for (GribRecord* r : {&u, &v}) {
        r->Lo1 = 357.0f;
        r->Di = 1.0f;
    }
    const WindBuild east = BuildWindFile({u, v});
    EXPECT_EQ(At(east, 2 + 4 * 5).Lon, 361.0f);
    for (GribRecord* r : {&u, &v})
        r->ScanMode = DecodeGrib::kScanWestward | DecodeGrib::kScanNorthward;
    const WindBuild west = BuildWindFile({u, v});
    EXPECT_EQ(At(west, 2 + 4 * 5).Lon, 353.0f);
    EXPECT_EQ(At(west, 3).Lat, 50.25f);
}

// Opening a missing file gives no data and leaves no file behind. An import from a file with no
// usable messages must report nothing written and keep the old bytes.
TEST(WindFile, ImportKeepsTheOldFileWhenItFailsAndReadingNeverCreatesIt)
{
    QTemporaryDir dir;
    const QString wind = dir.filePath(QStringLiteral("~wind.dat"));
    EXPECT_TRUE(WindData::Open(wind).empty());
    EXPECT_FALSE(QFile::exists(wind));

    // WriteWindFile returns false when it wrote the file, as every use here expects.
    ASSERT_FALSE(WriteWindFile(wind, QByteArray("old")));
    const QString noGrib = dir.filePath(QStringLiteral("none.grb"));
    QFile f(noGrib);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("GRIB\0\0\0\2", 8);
    f.close();
    const GribImport import = ImportGribFile(noGrib, wind);
    EXPECT_FALSE(import.written);
    EXPECT_FALSE(import.message.contains(QStringLiteral("File Imported")));
    QFile w(wind);
    ASSERT_TRUE(w.open(QIODevice::ReadOnly));
    EXPECT_EQ(w.readAll(), QByteArray("old"));
}

// Two slots of four cells plus 7 stray bytes: the stray bytes are counted rather than raised as an
// error, and each step holds four records, the first at midnight.
TEST(WindFile, ReaderSkipsTheHeaderAndReportsAPartRecord)
{
    QTemporaryDir dir;
    const QString wind = dir.filePath(QStringLiteral("~wind.dat"));
    const WindBuild b = BuildWindFile({Component(33, 0, 2), Component(34, 0, 2), Component(33, 3, 2), Component(34, 3, 2)});
    ASSERT_FALSE(WriteWindFile(wind, b.bytes + QByteArray(7, 'x')));
    const WindData d = WindData::Open(wind);
    EXPECT_EQ(d.trailingBytes(), 7);
    EXPECT_TRUE(d.error().isEmpty());
    ASSERT_EQ(d.steps().size(), 2u);
    EXPECT_EQ(d.steps()[0].count, 4);
    EXPECT_EQ(d.steps()[0].time, float(DaysSince2000(16, 3, 2026, 0)));
}

// ---- the lookup ----

namespace {

// Records of 2026-03-16 (day 75) at 09:00 and 12:00 UTC, and one at
// midnight of the next day.
WindData LookupData()
{
    // Day fractions: 0.375 is 09:00, 0.5 is 12:00 and 1.0 is the next midnight; every record sits
    // at 50 N 0 E.
    const float day = float(DaysSince2000(16, 3, 2026, 0));
    return WindData::FromRecords({{day + 0.375f, 50.0f, 0.0f, 10.0f, 90.0f},
                                  {day + 0.5f, 50.0f, 0.0f, 20.0f, 180.0f},
                                  {day + 1.0f, 50.0f, 0.0f, 30.0f, 270.0f}});
}

// Hours from UT of the clock of an area on UT.
constexpr double kUtClock = 0.0;

}  // namespace

// A time picks a slot of its day and only that slot's record answers: 10:30 takes the 09:00
// record, 23.99 h has none, 24.0 h does not reach the next midnight, and a negative time falls to
// the day's first slot. Day 366 fails because 2026 has 365 days.
TEST(WindLookup, SlotsByTimeOfDay)
{
    const WindData d = LookupData();
    struct Case {
        const char* name;
        int dayOfYear;
        float time;
        SmartMet::WindAt::Status status;
        float speed;
    };
    using S = SmartMet::WindAt::Status;
    const Case cases[] = {
        {"10:30 takes 09:00", 75, 10.5f, S::Found, 10},
        {"09:00 takes 09:00", 75, 9.0f, S::Found, 10},
        {"12:00 takes 12:00", 75, 12.0f, S::Found, 20},
        {"23:59 is not the next midnight", 75, 23.99f, S::NoRecord, 0},
        {"next midnight", 76, 0.0f, S::Found, 30},
        {"24 h finds nothing", 75, 24.0f, S::NoRecord, 0},
        {"negative is the first slot", 76, -1.0f, S::Found, 30},
        {"day 366 of 2026 does not exist", 366, 1.0f, S::Failed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto w =
            SmartMet::GetWindAt(d, {50.1f, 0.1f}, Moment::FromDayOfYear(2026, c.dayOfYear, c.time), kUtClock);
        EXPECT_EQ(w.status, c.status);
        if (c.status == S::Found)
            EXPECT_EQ(w.speedKn, c.speed);
    }
}

TEST(WindLookup, NearestWithinReachTiesAndMissingValues)
{
    const float t = float(DaysSince2000(16, 3, 2026, 0));
    // The nearest record is missing (999 kn) and is skipped. The north and south records are both
    // 0.5 degrees, 30 nm, away; the first one listed keeps the tie, giving 11 kn.
    const WindData d = WindData::FromRecords({{t, 50.0f, 0.0f, 999.0f, 0.0f},    // missing, nearest
                                              {t, 50.5f, 0.0f, 11.0f, 10.0f},    // 30 nm north
                                              {t, 49.5f, 0.0f, 12.0f, 20.0f}});  // 30 nm south: a tie, later
    auto w = SmartMet::GetWindAt(d, {50.0f, 0.0f}, Moment::FromDayOfYear(2026, 75, 1.0f), kUtClock);
    EXPECT_TRUE(w.found());
    EXPECT_EQ(w.speedKn, 11.0f);

    struct Case {
        const char* name;
        float lat;
        SmartMet::WindAt::Status status;
    };
    // At 60 nm a degree, 39.9 and 40.0 nm straddle a reach of 40 nm; past it the status is TooFar,
    // though the speed is still reported.
    for (const Case& c : {Case{"39.9 nm", 39.9f / 60.0f, SmartMet::WindAt::Status::Found},
                          Case{"40.0 nm", 40.0f / 60.0f, SmartMet::WindAt::Status::TooFar}}) {
        SCOPED_TRACE(c.name);
        const WindData one = WindData::FromRecords({{t, 0.0f, 0.0f, 11.0f, 10.0f}});
        w = SmartMet::GetWindAt(one, {c.lat, 0.0f}, Moment::FromDayOfYear(2026, 75, 1.0f), kUtClock);
        EXPECT_EQ(w.status, c.status) << w.rangeNm;
        EXPECT_EQ(w.speedKn, 11.0f);
    }
}

// A grid given in 0 to 360 east still answers a position given as 70 W: 290 is -70, so the 290
// record is exact and wins over the one a quarter degree west.
TEST(WindLookup, AGridGivenZeroTo360ServesWestOfGreenwich)
{
    const float t = float(DaysSince2000(16, 3, 2026, 0));
    const WindData d = WindData::FromRecords({{t, 41.5f, 289.75f, 8.0f, 45.0f}, {t, 41.5f, 290.0f, 9.0f, 50.0f}});
    const auto w = SmartMet::GetWindAt(d, {41.5f, -70.0f}, Moment::FromDayOfYear(2026, 75, 1.0f), kUtClock);
    EXPECT_TRUE(w.found());
    EXPECT_EQ(w.speedKn, 9.0f);
}

// Only the area's clock decides the slot, so the computer's own zone, set three ways, changes
// nothing. At UT-5, 04:00 is 09:00 UTC, and 19:00 is 24:00 UTC, which gives the next midnight's 30
// kn.
TEST(WindLookup, TheAreaClockMovesTheSlotWhateverTheComputerZone)
{
    const WindData d = LookupData();
    for (const char* zone : {"UTC0", "JST-9", "PST8PDT"}) {
        SCOPED_TRACE(zone);
        TestSupport::ComputerZone computer(zone);
        const AreaClock est{-5.0, QStringLiteral("EST")};  // the Sample Outline's clock, UT-5
        const double standard = CMQuorvel1::AreaClockHoursFromUT(est, false);
        // 04:00 EST is 09:00 UTC.
        EXPECT_EQ(SmartMet::GetWindAt(d, {50.0f, 0.0f}, Moment::FromDayOfYear(2026, 75, 4.0f), standard).speedKn,
                  10.0f);
        // 19:00 EST is midnight UTC of the next day.
        EXPECT_EQ(SmartMet::GetWindAt(d, {50.0f, 0.0f}, Moment::FromDayOfYear(2026, 75, 19.0f), standard).speedKn,
                  30.0f);
        // Summer time: 05:00 on the clock is 09:00 UTC.
        const double summer = CMQuorvel1::AreaClockHoursFromUT(est, true);
        EXPECT_EQ(SmartMet::GetWindAt(d, {50.0f, 0.0f}, Moment::FromDayOfYear(2026, 75, 5.0f), summer).speedKn, 10.0f);
    }
}

// ---- the mapped reader ----

namespace {

// The file read whole and every record decoded in turn, a new time
// starting a new run: what the program did before it mapped the file.
struct WholeRead {
    std::vector<WindStep> steps;
    std::vector<WindRecord> records;
};
// A new run starts whenever a record's time differs from the one before, so a NaN time, equal to
// nothing, always starts a run of its own; first is the zero-based data record index.
WholeRead ReadWhole(const QByteArray& bytes)
{
    WholeRead w;
    // Starting at 1 skips the header, and the integer division leaves out a part-record at the
    // end.
    for (qint64 k = 1; k < bytes.size() / kWindRecordBytes; ++k) {
        const WindRecord r = DecodeWindRecord(bytes.constData() + k * kWindRecordBytes);
        if (w.steps.empty() || w.steps.back().time != r.Time)
            w.steps.push_back({r.Time, k - 1, 0});
        ++w.steps.back().count;
        w.records.push_back(r);
    }
    return w;
}

// A header and then each record encoded in turn, for making files the builder would never produce.
QByteArray FileOf(const std::vector<WindRecord>& records)
{
    QByteArray bytes = EncodeWindRecord(WindHeaderRecord());
    for (const WindRecord& r : records)
        bytes += EncodeWindRecord(r);
    return bytes;
}

}  // namespace

TEST(WindFileReader, MappedRecordsEqualTheWholeFileReadForEveryRecord)
{
    // Three slots of a 5 x 5 grid with missing cells, and a hand-made file
    // whose times come back to an earlier one and hold a NaN.
    std::vector<GribRecord> grib;
    for (int h : {0, 3, 6})
        for (int p : {33, 34})
            grib.push_back(Component(p, h, 5));
    // grib[2] is U at 03:00, and index 7 is row 1, column 2, the fourth point checked below.
    grib[2].Values[7] = 1e30;  // U missing at 03:00, cell 7
    const WindBuild built = BuildWindFile(grib);
    ASSERT_TRUE(built.ok());
    const float t = float(DaysSince2000(16, 3, 2026, 0));
    const float nan = std::nanf("");
    // These times give five runs: t twice, t + 3 h, t again, then each NaN on its own.
    const QByteArray odd = FileOf({{t, 50, 1, 5, 10}, {t, 51, 1, 6, 20}, {t + 0.125f, 50, 1, 7, 30},
                                   {t, 52, 1, 8, 40}, {nan, 53, 1, 9, 50}, {nan, 54, 1, 9, 60}});

    QTemporaryDir dir;
    for (const auto& [name, bytes] : {std::pair{"built", built.bytes}, std::pair{"times out of order", odd}}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QString::fromLatin1(name));
        ASSERT_FALSE(WriteWindFile(path, bytes));
        const WholeRead whole = ReadWhole(bytes);
        const WindData mapped = WindData::Open(path);
        EXPECT_TRUE(mapped.error().isEmpty()) << mapped.error().toStdString();
        ASSERT_EQ(mapped.recordCount(), qint64(whole.records.size()));
        ASSERT_EQ(mapped.steps().size(), whole.steps.size());
        for (size_t s = 0; s < whole.steps.size(); ++s) {
            const WindStep& a = mapped.steps()[s];
            const WindStep& b = whole.steps[s];
            // NaN times never compare equal, so two NaNs count as a match.
            EXPECT_TRUE(a.time == b.time || (std::isnan(a.time) && std::isnan(b.time))) << s;
            EXPECT_EQ(a.first, b.first) << s;
            EXPECT_EQ(a.count, b.count) << s;
        }
        for (qint64 i = 0; i < mapped.recordCount(); ++i) {
            const WindRecord a = mapped.record(i), b = whole.records[size_t(i)];
            // For NaN-timed records the latitude tells them apart instead.
            ASSERT_TRUE(a == b || (std::isnan(a.Time) && std::isnan(b.Time) && a.Lat == b.Lat)) << "record " << i + 2;
        }
    }

    // A few cells of the built file where they must lie: record 2 + slot
    // x 25 + column x 5 + row, the grid from 50 N 1 W by 0.25 degrees.
    const WindData mapped = WindData::Open(dir.filePath(QStringLiteral("built")));
    struct Point {
        std::string_view name;
        qint64 number;  // record number in the file
        float hours, lat, lon;
        int cell;  // the GRIB value index (row x 5 + column), -1 when missing
    };
    // The last cell is slot 2 (06:00), column 4, row 4: record 2 + 50 + 20 + 4 = 76, at 49 N 0 E.
    const Point points[] = {
        {"first cell", 2, 0, 50.0f, -1.0f, 0},
        {"column 1, row 0", 2 + 5, 0, 50.0f, -0.75f, 1},
        {"row 1 of column 0", 3, 0, 49.75f, -1.0f, 5},
        {"missing U at 03:00", 2 + 25 + 2 * 5 + 1, 3, 49.75f, -0.5f, -1},
        {"last cell", 1 + 3 * 25, 6, 49.0f, 0.0f, 24},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(p.name);
        const WindRecord r = mapped.record(p.number - 2);
        EXPECT_EQ(r.Time, float(DaysSince2000(16, 3, 2026, p.hours)));
        EXPECT_FLOAT_EQ(r.Lat, p.lat);
        EXPECT_FLOAT_EQ(r.Lon, p.lon);
        if (p.cell < 0) {
            EXPECT_EQ(r.Speed, kNoWind);
            continue;
        }
        const int h = int(p.hours);
        // Rebuilds the U and V values Component gave that cell at that hour.
        const SpeedDir w = WindFromComponents(33 * 0.1 + p.cell * 0.01 + h * 0.001, 34 * 0.1 + p.cell * 0.01 + h * 0.001);
        EXPECT_EQ(r.Speed, w.speedKn);
        EXPECT_EQ(r.Dir, w.dirDeg);
    }
}

TEST(WindFileReader, ADamagedOrShortFileIsRefusedWithAReason)
{
    const float t = float(DaysSince2000(16, 3, 2026, 0));
    const QByteArray good = FileOf({{t, 50, 1, 5, 10}, {t, 51, 1, 6, 20}});
    QByteArray badHeader = good;
    badHeader[11] = 0x40;  // the header's longitude 1.0 becomes 4.0
    // One record more than kMaxWindSteps, each at a new time, gives one step past the bound.
    QByteArray everyRecordATime = EncodeWindRecord(WindHeaderRecord());
    for (int k = 0; k <= kMaxWindSteps; ++k)
        everyRecordATime += EncodeWindRecord({float(k), 50, 1, 5, 10});
    struct Case {
        std::string_view name;
        QByteArray bytes;
        const char* reason;  // in the error; none when the file is read
        size_t steps;
        qint64 trailing;
    };
    // Empty means no forecast rather than an error; a file shorter than one record, or whose first
    // record is not the header, is refused.
    const Case cases[] = {
        {"empty: no forecast", QByteArray(), nullptr, 0, 0},
        {"shorter than one record", good.left(7), "7 bytes", 0, 0},
        {"not a wind data file", badHeader, "header", 0, 0},
        {"text in place of records", QByteArray(60, 'x'), "header", 0, 0},
        {"a part-record at the end is left", good + QByteArray(7, '\0'), nullptr, 1, 7},
        {"a time per record past the bound", everyRecordATime, "times change", 0, 0},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("~wind.dat"));
        ASSERT_FALSE(WriteWindFile(path, c.bytes));
        // The owner's Reload and FromBytes must agree on every case.
        WindState owner;
        const QString said = owner.Reload(path);
        const WindData held = WindData::FromBytes(c.bytes);
        for (const WindData* d : {&owner.data(), &held}) {
            EXPECT_EQ(d->steps().size(), c.steps);
            EXPECT_EQ(d->trailingBytes(), c.trailing);
            if (c.reason)
                EXPECT_TRUE(d->error().contains(QLatin1String(c.reason))) << d->error().toStdString();
            else
                EXPECT_TRUE(d->error().isEmpty()) << d->error().toStdString();
        }
        // Reload reports something whenever a file is refused or has stray bytes, and stays silent
        // otherwise.
        EXPECT_EQ(said.isEmpty(), !c.reason && !c.trailing) << said.toStdString();
        // A refusal names the file, and refused data then answers any lookup with NoRecord.
        if (c.reason)
            EXPECT_TRUE(said.contains(path)) << said.toStdString();
        // Nothing is found in a refused file, and nothing breaks asking.
        if (c.reason)
            EXPECT_EQ(SmartMet::GetWindAt(owner.data(), {50.0f, 1.0f}, Moment::FromDayOfYear(2026, 75, 1.0f), kUtClock)
                          .status,
                      SmartMet::WindAt::Status::NoRecord);
    }
}
