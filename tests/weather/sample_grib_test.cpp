// The sample areas' GRIB files: they import whole, and the sample is
// copied into an empty GRIB folder only.
#include "weather/sample_grib.h"
#include "weather/wind_file.h"
#include "weather/wind_lookup.h"

#include "core/area_clock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QString kData = QStringLiteral(QUORVEL_SOURCE_DIR "/data");
}

TEST(SampleGrib, EachAreaImportsWithAllItsSlots)
{
    struct Case {
        const char* area;
        int ni, nj;
        float lat, lon;  // a position of the area's chart
    };
    for (const Case& c : {Case{"Sample Outline", 15, 9, 41.5f, -70.5f}, Case{"English Channel", 38, 13, 50.0f, -1.0f}}) {
        SCOPED_TRACE(c.area);
        QTemporaryDir dir;
        const QString wind = dir.filePath(QStringLiteral("~wind.dat"));
        const auto import = Weather::ImportGribFile(QDir(kData).filePath(QStringLiteral("Grib/%1.grb").arg(QLatin1StringView(c.area))), wind);
        ASSERT_TRUE(import.written) << import.message.toStdString();
        EXPECT_EQ(import.message, QStringLiteral("File Imported"));
        EXPECT_EQ(import.read.records.size(), 82u);
        EXPECT_EQ(import.build.slotCount, 41);
        EXPECT_EQ(import.build.Ni, c.ni);
        EXPECT_EQ(import.build.Nj, c.nj);
        const Weather::WindData data = Weather::ReadWindFile(wind);
        ASSERT_EQ(data.times.size(), 41u);
        // 2026-06-01 is day 152; every slot of the five days answers (an
        // area on UT).
        for (int h = 0; h <= 120; h += 3) {
            const auto w = SmartMet::GetWindAt(data, {c.lat, c.lon}, {float(h % 24) + 1.5f, 152 + h / 24, 2026}, 0.0);
            EXPECT_TRUE(w.found()) << h << " h";
            EXPECT_GT(w.speedKn, 1.0f);
        }
    }
}

TEST(SampleGrib, CopiedOnlyIntoAFolderWithoutGribFiles)
{
    QTemporaryDir dir;
    const QString grib = dir.filePath(QStringLiteral("Grib Data"));
    ASSERT_TRUE(QDir().mkpath(grib));
    EXPECT_FALSE(Weather::CopySampleGribIfNone(grib, kData, QStringLiteral("../Sample Outline")));
    EXPECT_TRUE(Weather::CopySampleGribIfNone(grib, kData, QStringLiteral("Sample Outline")));
    EXPECT_TRUE(QFile::exists(QDir(grib).filePath(QStringLiteral("Sample Outline.grb"))));
    EXPECT_FALSE(Weather::CopySampleGribIfNone(grib, kData, QStringLiteral("English Channel")));
    EXPECT_FALSE(QFile::exists(QDir(grib).filePath(QStringLiteral("English Channel.grb"))));
}
