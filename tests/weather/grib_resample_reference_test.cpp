// The halved grids against cdo's bilinear remapping (Debian package cdo):
// the sample forecast remapped with `remapbil` onto the lon/lat grid of half
// its spacing, every U and V value of every time compared.
#include "weather/grib_data_file.h"
#include "weather/grib_reader.h"
#include "weather/wind_file.h"

#include "support/reference_tools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <map>
#include <gtest/gtest.h>

namespace {

// The file name contains a blank, so the test hands cdo a copy made in a temporary folder.
const QString kSample = QStringLiteral(QUORVEL_SOURCE_DIR "/data/Grib/Sample Outline.grb");

// The map key for one cdo value. Positions are held in thousandths of a degree, so a lon/lat
// parsed from cdo's text and one computed from a record compare as exact integers. The defaulted
// <=> gives std::map its ordering.
struct Key {
    int param;
    std::string date, time;
    long long lonMilli, latMilli;
    auto operator<=>(const Key&) const = default;
};

// Rounds to the nearest thousandth, so 289.4999998 gives 289500.
long long Milli(double degrees) { return std::llround(degrees * 1000.0); }

}  // namespace

TEST(GribResampleReference, HalvedGridsMatchCdoRemapbil)
{
    const QString cdo = QStandardPaths::findExecutable(QStringLiteral("cdo"));
    // With no cdo on the PATH, the test is reported through the project's missing-reference macro.
    if (cdo.isEmpty())
        QUORVEL_REFERENCE_MISSING("cdo", "cdo");
    QTemporaryDir dir;
    // cdo is given a path without blanks.
    const QString grib = dir.filePath(QStringLiteral("sample.grb"));
    ASSERT_TRUE(QFile::copy(kSample, grib));

    DecodeGrib::GribReadResult read = DecodeGrib::ReadGribFile(grib);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    std::vector<DecodeGrib::GribRecord>& records = read.records;
    // The sample holds 82 messages, a U and a V for each of the 41 times.
    ASSERT_EQ(records.size(), 82u);
    // Messages come U, V for each time.
    for (size_t k = 0; k + 1 < records.size(); k += 2) {
        ASSERT_EQ(records[k].Param, Weather::kParamU);
        ASSERT_EQ(records[k + 1].Param, Weather::kParamV);
        // ResampleGrid works on each U/V pair in place. After the loop every record carries the
        // finer grid that is compared below.
        ASSERT_TRUE(Weather::ResampleGrid(records[k], records[k + 1]));
    }
    const DecodeGrib::GribRecord& g = records.front();
    // The resampled size is 29 by 17, so cdo must produce 82 × 29 × 17 values.
    ASSERT_EQ(g.Ni, 29);
    ASSERT_EQ(g.Nj, 17);

    const QString gridPath = dir.filePath(QStringLiteral("half.txt"));
    {
        QFile f(gridPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A cdo lon/lat grid description. The first column and row and the increments come from
        // the resampled record, written with 10 significant digits so that cdo builds the same
        // points.
        f.write(QStringLiteral("gridtype = lonlat\nxsize = %1\nysize = %2\nxfirst = %3\nxinc = %4\nyfirst = %5\n"
                               "yinc = %6\n")
                    .arg(g.Ni)
                    .arg(g.Nj)
                    .arg(g.ColumnLon(0), 0, 'g', 10)
                    .arg(g.ColumnLon(1) - g.ColumnLon(0), 0, 'g', 10)
                    .arg(g.RowLat(0), 0, 'g', 10)
                    .arg(g.RowLat(1) - g.RowLat(0), 0, 'g', 10)
                    .toUtf8());
    }
    QProcess p;
    p.setWorkingDirectory(dir.path());
    // -s keeps cdo quiet. outputtab prints one line per point: name, date, time, lon, lat and
    // value after the bilinear remap onto the described grid.
    p.start(cdo, {QStringLiteral("-s"), QStringLiteral("-outputtab,name,date,time,lon,lat,value"),
                  QStringLiteral("-remapbil,") + gridPath, grib});
    // Waits up to two minutes.
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    std::map<Key, double> cdoValues;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        // simplified() folds runs of blanks so that split(' ') gives the six columns. Header lines
        // start with '#', and short lines are skipped.
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() != 6 || f[0].startsWith('#'))
            continue;
        // cdo names the 10 m wind components 10u and 10v. Any other name fails the test.
        const int param = f[0] == "10u" ? Weather::kParamU : f[0] == "10v" ? Weather::kParamV : 0;
        ASSERT_NE(param, 0) << line.constData();
        // left(5) keeps hh:mm and drops the seconds, matching the time built for each record.
        cdoValues[{param, f[1].toStdString(), f[2].left(5).toStdString(), Milli(f[3].toDouble()),
                   Milli(f[4].toDouble())}] = f[5].toDouble();
    }
    ASSERT_EQ(cdoValues.size(), size_t(82 * 29 * 17));

    size_t compared = 0;
    double worst = 0;
    for (const DecodeGrib::GribRecord& r : records) {
        // The valid hour is rounded to whole minutes and split, so 4.5 h becomes 270 min, which is
        // "04:30".
        const int hour = int(std::lround(r.ValidHour * 60)) / 60, minute = int(std::lround(r.ValidHour * 60)) % 60;
        const QString date = QStringLiteral("%1-%2-%3")
                                 .arg(r.Year, 4, 10, QLatin1Char('0'))
                                 .arg(r.Month, 2, 10, QLatin1Char('0'))
                                 .arg(r.Day, 2, 10, QLatin1Char('0'));
        const QString time =
            QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
        for (int j = 0; j < r.Nj; ++j)
            for (int i = 0; i < r.Ni; ++i) {
                double lon = r.ColumnLon(i);
                // The longitude is wrapped into [0, 360) to match cdo's keys, so -70.5 becomes
                // 289.5.
                lon = std::fmod(lon + 360.0, 360.0);
                const auto found = cdoValues.find({r.Param, date.toStdString(), time.toStdString(), Milli(lon), Milli(r.RowLat(j))});
                ASSERT_NE(found, cdoValues.end()) << date.toStdString() << " " << time.toStdString() << " " << lon
                                                  << " " << r.RowLat(j);
                const double diff = std::fabs(found->second - r.Value(i, j));
                worst = std::max(worst, diff);
                // Each value must agree within 1e-5. The largest difference is also kept as a test
                // property.
                EXPECT_LE(diff, 1e-5) << "param " << r.Param << " at " << lon << ", " << r.RowLat(j);
                ++compared;
            }
    }
    EXPECT_EQ(compared, size_t(82 * 29 * 17));
    RecordProperty("worst", QString::number(worst, 'g', 3).toStdString());
}
