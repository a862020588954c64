// The chart portfolio reader: whole 102-byte records, empty entries at the
// end removed and counted, and a faulty portfolio reported with its counts
// while the chart and settings in use are kept.
#include "charts/chart_portfolio.h"

#include "charts/sea_area_state.h"
#include "core/config.h"
#include "core/records.h"
#include "core/settings_state.h"
#include "support/recorder.h"
#include "support/user_folders_fixture.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace GeoTiffChartDeclares;

namespace {

// The label is the first four characters of the image name, so "1102.l55" gives "1102". An empty
// name makes an entry with empty label and image, which the cases use as a null entry. The other
// fields are fixed values checked by offset below.
ChartPortfolioEntry chart(const QString& image)
{
    ChartPortfolioEntry e;
    e.Label = image.left(4);
    e.ChartImage = image;
    e.SortValue = 2;
    e.LowerLat = 41.3f;
    e.LeftLon = -70.98f;
    e.UpperLat = 41.58f;
    e.RightLon = -70.42f;
    e.Flag1 = QStringLiteral("A");
    e.Flag2 = QStringLiteral("B");
    return e;
}

class PortfolioTest : public UserFoldersTest {
protected:
    SettingsState settings_;
    // Whole encoded records are written first, then `trailingBytes` of 'x'. Fewer than a record's
    // length of these make a partial record. The file is closed when `f` goes out of scope at the
    // return.
    QString writeFixture(const QStringList& images, int trailingBytes)
    {
        QByteArray bytes;
        for (const QString& i : images)
            bytes += EncodePortfolioEntry(chart(i));
        bytes += QByteArray(trailingBytes, 'x');
        const QString p = programFolder() + QStringLiteral("/Charts/Fixture.xrf");
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return p;
    }
};

}  // namespace

// The layout traced here is: label 16 bytes at 0, space padded; image name 64 bytes at 16; sort
// value at 80. The four floats LowerLat, LeftLon, UpperLat and RightLon sit at 84, 88, 92 and 96,
// then the two flag bytes at 100 and 101. That gives 16 + 64 + 4 + 16 + 2 = 102 bytes.
TEST(ChartPortfolio, RecordFieldsSitAtTheirOffsets)
{
    ChartPortfolioEntry e = chart(QStringLiteral("1102.l55"));
    const QByteArray rec = EncodePortfolioEntry(e);
    ASSERT_EQ(rec.size(), kPortfolioRecordLength);
    const Records::RecordReader r(rec);
    EXPECT_EQ(r.rawText(0, 16), QStringLiteral("1102            "));
    EXPECT_EQ(r.text(16, 64), QStringLiteral("1102.l55"));
    EXPECT_FLOAT_EQ(r.f32(80), 2.0f);
    EXPECT_FLOAT_EQ(r.f32(84), 41.3f);
    EXPECT_FLOAT_EQ(r.f32(96), -70.42f);
    EXPECT_EQ(r.rawText(100, 2), QStringLiteral("AB"));

    // The image name ends at its first null character.
    QByteArray withNull = rec;
    // Byte 20 is the fifth byte of the image field, so a null there cuts "1102.l55" to "1102".
    withNull[16 + 4] = '\0';
    EXPECT_EQ(DecodePortfolioEntry(withNull).ChartImage, QStringLiteral("1102"));
    EXPECT_EQ(DecodePortfolioEntry(rec).RightLon, -70.42f);
}

// In these expected values `readCounter` is one more than the whole records in the file.
// `nullCount` is one more than the null records at its end. A null record followed by a chart is
// kept as an entry. `ok()` is false whenever no entry remains.
TEST_F(PortfolioTest, CountsOfWholeRecordsAndNullEntries)
{
    struct Case {
        const char* name;
        QStringList images;  // "" is a null entry
        int trailingBytes;
        bool missing;
        int entries, recordsInFile, readCounter, nullCount;
        bool ok;
    };
    const Case cases[] = {
        {"three records, the third null", {"1101.l55", "1102.l55", ""}, 0, false, 2, 3, 4, 2, true},
        {"a partial record after two", {"1101.l55", "1102.l55"}, 50, false, 2, 2, 3, 1, true},
        {"a null record between charts stays", {"1101.l55", "", "1103.l55"}, 0, false, 3, 3, 4, 1, true},
        {"only a partial record", {}, 101, false, 0, 0, 1, 1, false},
        {"an empty file", {}, 0, false, 0, 0, 1, 1, false},
        {"only null records", {"", ""}, 0, false, 0, 2, 3, 3, false},
        {"a missing file", {}, 0, true, 0, 0, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For the missing-file case the written fixture is removed and a name that never existed
        // is read, so the file is not found at all.
        QString path = writeFixture(c.images, c.trailingBytes);
        if (c.missing) {
            QFile::remove(path);
            path += QStringLiteral(".none");
        }
        const PortfolioRead r = ReadChartPortfolio(path);
        EXPECT_EQ(r.entries.size(), c.entries);
        EXPECT_EQ(r.recordsInFile, c.recordsInFile);
        EXPECT_EQ(r.readCounter, c.readCounter);
        EXPECT_EQ(r.nullCount, c.nullCount);
        EXPECT_EQ(r.ok(), c.ok);
        // Reading must not create the file it was asked for, even when that file is missing.
        EXPECT_FALSE(QFile::exists(programFolder() + QStringLiteral("/Charts/Fixture.xrf.none")));
    }
}

// An empty portfolio once reset the configuration and ended the program
// from inside the library; now the reading only says it is not usable.
TEST_F(PortfolioTest, AnEmptyPortfolioIsNotUsableAndChangesNothingElse)
{
    // User folders and a default configuration are made so the configuration can be saved and
    // reloaded from disk.
    settings_.SetUpUserFolders();
    TestSupport::DialogRecorder dialogs;
    writeFixture({}, 0);
    ASSERT_TRUE(settings_.CreateDefaultConfig());
    ASSERT_TRUE(settings_.ReloadConfiguration());
    settings_.Config.ChartName = QStringLiteral("Fixture");
    const QString chartFile = programFolder() + QStringLiteral("/Charts/Fixture");
    settings_.Config.ChartFile = chartFile;
    // The chosen area and chart are saved before loading, so the reload below would show any
    // change written to disk by the loader.
    ASSERT_TRUE(CMQuorvel1::SaveConfiguration(settings_.AppDataFolder, settings_.Config));
    SeaAreaState area;
    const PortfolioRead r = LoadChartPortfolio(area, settings_.Config);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_TRUE(area.ChartPortfolio.isEmpty());
    // The counts 0, 1 and 1 are those of the empty-file case in the table above.
    const QString expected = QStringLiteral(
        "Chart File : %1/Charts/Fixture.xrf\nNumber of charts in file : 0\nNumber of charts read : 1\n"
        "Number of Null charts : 1\nThere is a Chart portfolio error; the chart and settings in use are kept.\n"
        "Please report the error to Quorvel")
                                 .arg(programFolder());
    EXPECT_EQ(PortfolioErrorText(r), expected);
    EXPECT_EQ(settings_.Config.ChartName, QStringLiteral("Fixture"));
    // Reloading from disk shows the configuration file was not rewritten either.
    ASSERT_TRUE(settings_.ReloadConfiguration());
    EXPECT_EQ(settings_.Config.ChartName, QStringLiteral("Fixture"));
    EXPECT_EQ(settings_.Config.ChartFile, chartFile);
}

TEST(ChartPortfolio, TheSampleAreasShipAPortfolio)
{
    // The program folder is cleared, so no folder left by another test decides where the sample
    // portfolios are looked up.
    Platform::SetProgramFolder({});
    for (const auto& [area, count] : {std::pair{"Sample Outline", 4}, std::pair{"English Channel", 1}}) {
        SCOPED_TRACE(area);
        const auto path = ChartPortfolioPath(QString::fromLatin1(area));
        ASSERT_TRUE(path.has_value());
        const PortfolioRead r = ReadChartPortfolio(*path);
        EXPECT_TRUE(r.ok());
        EXPECT_EQ(r.entries.size(), count);
    }
    // A name climbing out of the Charts folder gives no path at all.
    EXPECT_FALSE(ChartPortfolioPath(QStringLiteral("../Charts/x")).has_value());
}
