// The sample areas' GRIB files: they import whole, and the sample is
// copied into an empty GRIB folder only.
#include "weather/sample_grib.h"
#include "weather/grib_reader.h"
#include "weather/wind_file.h"
#include "weather/wind_lookup.h"

#include "core/area_clock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <utility>
#include <vector>

namespace {
// The project's data folder, which holds the Grib subfolder of sample files.
const QString kData = QStringLiteral(QUORVEL_SOURCE_DIR "/data");
}

// Each sample area's GRIB file is imported into a fresh wind file. The test checks the record,
// slot and grid counts, then reads the result back.
TEST(SampleGrib, EachAreaImportsWithAllItsSlots)
{
    struct Case {
        const char* area;
        int ni, nj;
        // Ni and Nj are the expected grid size after the build. lat and lon give a point that
        // every slot must cover.
        float lat, lon;  // a position of the area's chart
    };
    for (const Case& c : {Case{"Sample Outline", 15, 9, 41.5f, -70.5f}, Case{"English Channel", 38, 13, 50.0f, -1.0f}}) {
        SCOPED_TRACE(c.area);
        QTemporaryDir dir;
        // The wind file is written into the temporary folder, so each area starts without one.
        const QString wind = dir.filePath(QStringLiteral("~wind.dat"));
        const auto import = Weather::ImportGribFile(QDir(kData).filePath(QStringLiteral("Grib/%1.grb").arg(QLatin1StringView(c.area))), wind);
        ASSERT_TRUE(import.written) << import.message.toStdString();
        EXPECT_EQ(import.message, QStringLiteral("File Imported"));
        EXPECT_EQ(import.read.records.size(), 82u);
        // 82 messages make 41 slots, one per forecast time of a U/V pair.
        EXPECT_EQ(import.build.slotCount, 41);
        EXPECT_EQ(import.build.Ni, c.ni);
        EXPECT_EQ(import.build.Nj, c.nj);
        const Weather::WindData data = Weather::WindData::Open(wind);
        ASSERT_EQ(data.steps().size(), 41u);
        // 2026-06-01 is day 152; every slot of the five days answers (an
        // area on UT).
        for (int h = 0; h <= 120; h += 3) {
            // The query falls 1.5 h after each 3-hour slot: h = 27 gives day 153 at 4.5 h. The
            // last argument is the clock offset from UT, which is zero.
            const auto w = SmartMet::GetWindAt(data, {c.lat, c.lon},
                                               Moment::FromDayOfYear(2026, 152 + h / 24, float(h % 24) + 1.5f), 0.0);
            EXPECT_TRUE(w.found()) << h << " h";
            EXPECT_GT(w.speedKn, 1.0f);
        }
    }
}

// The sample is copied only when the folder holds no GRIB file.
TEST(SampleGrib, CopiedOnlyIntoAFolderWithoutGribFiles)
{
    QTemporaryDir dir;
    const QString grib = dir.filePath(QStringLiteral("Grib Data"));
    ASSERT_TRUE(QDir().mkpath(grib));
    // A name with a parent-directory step is refused and nothing is copied.
    EXPECT_FALSE(Weather::CopySampleGribIfNone(grib, kData, QStringLiteral("../Sample Outline")));
    EXPECT_TRUE(Weather::CopySampleGribIfNone(grib, kData, QStringLiteral("Sample Outline")));
    EXPECT_TRUE(QFile::exists(QDir(grib).filePath(QStringLiteral("Sample Outline.grb"))));
    // The first copy put a .grb file in the folder, so a second area is refused.
    EXPECT_FALSE(Weather::CopySampleGribIfNone(grib, kData, QStringLiteral("English Channel")));
    EXPECT_FALSE(QFile::exists(QDir(grib).filePath(QStringLiteral("English Channel.grb"))));
}

// An import given progress hooks must write byte for byte what BuildWindFile makes from the same
// records.
TEST(SampleGrib, TheImportWritesWhatTheBuildInMemoryMakesAndTellsItsProgress)
{
    QTemporaryDir dir;
    const QString grib = QDir(kData).filePath(QStringLiteral("Grib/Sample Outline.grb"));
    const QString wind = dir.filePath(QStringLiteral("~wind.dat"));
    std::vector<std::pair<qint64, qint64>> told;
    DecodeGrib::GribReadHooks hooks;
    // Records each progress report. Answering true lets the import go on.
    hooks.progress = [&told](qint64 done, qint64 total) {
        told.emplace_back(done, total);
        return true;
    };
    const Weather::GribImport import = Weather::ImportGribFile(grib, wind, hooks);
    ASSERT_TRUE(import.written) << import.message.toStdString();
    QFile f(wind);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const DecodeGrib::GribReadResult read = DecodeGrib::ReadGribFile(grib);
    // The reference bytes come from a separate read of the same file, built in memory.
    EXPECT_EQ(f.readAll(), Weather::BuildWindFile(read.records).bytes) << "slot by slot, the same bytes";
    ASSERT_FALSE(told.empty());
    // Every report is measured against a total of 1000. The reports never go backwards and the
    // last one is complete.
    EXPECT_TRUE(std::all_of(told.begin(), told.end(), [](const auto& t) { return t.second == 1000; }));
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_EQ(told.back().first, 1000);
    // One report per message read, then one per slot built and the end.
    EXPECT_EQ(told.size(), 82u + 41u + 1u);
}

// A progress answer of false at any point aborts the import and leaves the earlier wind file
// untouched.
TEST(SampleGrib, AnImportStoppedAnywhereLeavesThePreviousWindFileAsItWas)
{
    QTemporaryDir dir;
    const QString wind = dir.filePath(QStringLiteral("~wind.dat"));
    // A header record followed by one wind record stands as the existing file that must survive.
    const QByteArray previous = Weather::EncodeWindRecord(Weather::WindHeaderRecord()) +
                                Weather::EncodeWindRecord({9000.0f, 50.0f, 1.0f, 12.0f, 90.0f});
    const QString grib = QDir(kData).filePath(QStringLiteral("Grib/Sample Outline.grb"));
    struct Case {
        std::string_view name;
        // 0 stops at the first report, and 1000 lets every report before the final one pass.
        qint64 stopAt;  // the first report, in thousandths, that is answered false
    };
    const Case cases[] = {{"at the first message", 0},
                          {"while reading", 100},
                          {"at the first slot", 200},
                          {"half built", 600},
                          {"at the last slot", 980},
                          {"at the end of the build", 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same previous file.
        ASSERT_FALSE(Weather::WriteWindFile(wind, previous));
        DecodeGrib::GribReadHooks hooks;
        // Answers false as soon as progress reaches stopAt, and true before that.
        hooks.progress = [&c](qint64 done, qint64) { return done < c.stopAt; };
        const Weather::GribImport import = Weather::ImportGribFile(grib, wind, hooks);
        EXPECT_FALSE(import.written);
        EXPECT_EQ(import.message, QStringLiteral("Import stopped. The wind data file was not changed."));
        QFile f(wind);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), previous);
        // Hidden files are listed too, so a temporary file left beside ~wind.dat would fail the
        // check.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("~wind.dat")})
            << "no part of the new file is left beside it";
    }
}
