/*
 * Checks how tidal data files are read into a sea area: diamond files and port files are split
 * into fixed-size records, a bare file name is trimmed and looked up under the program folder's TS
 * subfolder, and waypoint paths are built from a folder and a file name. Each test sets up a
 * program folder fixture and a dialog recorder, so errors are checked as message text and never
 * shown. Damaged records come from fixture files under tests/fixtures/bad_records; each must give
 * exactly one message while still holding its slot in the list.
 */
#include "chart_fixtures.h"
#include "charts/tidal_data_loading.h"
#include "charts/sea_area_state.h"
#include "core/config.h"
#include "core/records.h"
#include "core/settings_state.h"
#include "support/recorder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace GeoTiffChartDeclares;

namespace {
// Truncate so a rewritten file holds only the new bytes; a failed open ends the current test
// through ASSERT, which is allowed here only because the helper returns void.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}
}  // namespace

TEST(TidalDataLoading, DiamondFilesReadWholeRecordsFromTheirFolder)
{
    SeaAreaState area;
    ChartFixtures::ProgramFolder folder;
    TestSupport::DialogRecorder dialogs;
    Diamond d;
    d.DiaRef = 1;
    QByteArray two = EncodeDiamond(d);
    d.DiaRef = 2;
    two += EncodeDiamond(d);
    // 98 bytes is half a record, so the trailing partial record is dropped rather than read short.
    writeBytes(folder.path() + QStringLiteral("/TS/Area.l25"), two + two.left(98));  // two and a half records

    // The spaces around the name are trimmed, and a bare name is looked up in the TS subfolder of
    // the program folder.
    LoadSlDiamonds(area, QStringLiteral(" Area.l25 "));
    ASSERT_EQ(area.SlDiamond.size(), 2);  // records 1 and 2, the first at 0
    EXPECT_EQ(area.SlDiamond[0].DiaRef, 1.0f);
    EXPECT_EQ(area.SlDiamond[1].DiaRef, 2.0f);
    EXPECT_TRUE(dialogs.messages().empty());

    // A file chosen in another folder is read from there.
    QTemporaryDir elsewhere;
    const QString other = elsewhere.filePath(QStringLiteral("Other.l25"));
    // 196 bytes is one whole record, since 98 is half of one; the list is replaced, not appended
    // to, so it drops from 2 entries to 1.
    writeBytes(other, two.left(196));
    LoadSlDiamonds(area, other);
    EXPECT_EQ(area.SlDiamond.size(), 1);

    // Nothing chosen, or a missing file: one message, no diamonds.
    for (const QString& name : {QString(), QStringLiteral("Missing.l25")}) {
        dialogs.clear();
        LoadSlDiamonds(area, name);
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_TRUE(dialogs.messages()[0].text.startsWith(QStringLiteral("LoadSlDiamondsError ")));
        EXPECT_TRUE(area.SlDiamond.isEmpty());
    }
}

// The damaged diamond files of tests/fixtures/bad_records, read as the
// diamond windows read a chosen file.
TEST(TidalDataLoading, RefusedDiamondsAreNamedOnceAndKeepTheirPlaces)
{
    SeaAreaState area;
    ChartFixtures::ProgramFolder folder;
    TestSupport::DialogRecorder dialogs;
    const QString fixtures = QStringLiteral(QUORVEL_SOURCE_DIR "/tests/fixtures/bad_records/");
    // The rate 1e30 lies outside [0, 20], yet the refused record still takes slot 0, so the list
    // keeps its size and later records keep their indices.
    LoadSlDiamonds(area, fixtures + QStringLiteral("diamond-rates-1e30.l25"));
    ASSERT_EQ(area.SlDiamond.size(), 1);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const QString text = dialogs.messages()[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("record 1: spring rate HW-6 1e+30 not in [0, 20]"))) << text.toStdString();

    dialogs.clear();
    LoadSlDiamonds(area, fixtures + QStringLiteral("diamond-direction-minus72.l25"));
    EXPECT_TRUE(dialogs.messages().empty());
    ASSERT_EQ(area.SlDiamond.size(), 1);
    // A direction of -72 is accepted without a message and wrapped into the circle: -72 + 360 =
    // 288.
    EXPECT_FLOAT_EQ(area.SlDiamond[0].Direction(1), 288.0f);
}

TEST(TidalDataLoading, RefusedPortsAreNamedOnceAndKeepTheirNumbers)
{
    SeaAreaState area;
    ChartFixtures::ProgramFolder folder;
    TestSupport::DialogRecorder dialogs;
    LoadPortsFile(area, QStringLiteral(QUORVEL_SOURCE_DIR "/tests/fixtures/bad_records/refport-nan-amplitudes.hc"));
    // The port with NaN amplitudes stays at index 0 marked unusable, so Nantucket keeps index 1;
    // the message counts ports from 1.
    ASSERT_EQ(area.PortList.size(), 2);
    EXPECT_FALSE(area.PortList[0].usable);
    EXPECT_TRUE(area.PortList[1].usable);
    EXPECT_EQ(area.PortList[1].PortName.trimmed(), QStringLiteral("Nantucket"));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].text.contains(QStringLiteral("port 1 (Newport): M2 amplitude nan")))
        << dialogs.messages()[0].text.toStdString();
}

TEST(TidalDataLoading, PortFileGivesNamesAndPositions)
{
    SettingsState settings;
    SeaAreaState area;
    ChartFixtures::ProgramFolder folder;
    TestSupport::DialogRecorder dialogs;
    QByteArray bytes;
    for (int i = 0; i < 2; ++i) {
        // Each port record is 197 bytes: the name fills 31 bytes from offset 5, and latitude and
        // longitude are 32-bit floats at offsets 40 and 44.
        Records::RecordWriter w(197);
        w.text(0, 5, QStringLiteral("00%1").arg(i));
        // A name filling all 31 bytes checks that no character of it is cut off.
        w.text(5, 31, i == 0 ? QString(31, QLatin1Char('N')) : QStringLiteral("Woods Hole"));
        w.f32(40, 41.5f + i);
        w.f32(44, -70.67f);
        w.text(48, 1, QStringLiteral("L"));
        bytes += w.bytes();
    }
    // The 100 trailing bytes are fewer than one 197-byte record, so they add no port.
    writeBytes(folder.path() + QStringLiteral("/TS/Area.hc"), bytes + QByteArray(100, 'x'));
    settings.Config.PortFile = QStringLiteral("  Area.hc ");
    LoadPortsFile(area, settings.Config);
    // The loader writes the trimmed name back into the configuration it was given.
    EXPECT_EQ(settings.Config.PortFile, QStringLiteral("Area.hc"));
    ASSERT_EQ(area.PortList.size(), 2);  // records 1 and 2, the first at 0
    EXPECT_EQ(area.PortList[0].PortName, QString(31, QLatin1Char('N')));
    EXPECT_FLOAT_EQ(area.PortList[0].Lat, 41.5f);
    EXPECT_EQ(area.PortList[1].PortName, QStringLiteral("Woods Hole"));
    EXPECT_FLOAT_EQ(area.PortList[1].Lat, 42.5f);
    EXPECT_FLOAT_EQ(area.PortList[1].Lon, -70.67f);
    EXPECT_TRUE(area.PortList[1].PortNo.isEmpty());
    EXPECT_TRUE(area.PortList[1].TimeZone.isEmpty());
    EXPECT_TRUE(dialogs.messages().empty());

    writeBytes(folder.path() + QStringLiteral("/TS/Empty.hc"), {});
    settings.Config.PortFile = QStringLiteral("Empty.hc");
    // An empty file gives an empty list and no message; the recorder is not cleared here, so the
    // missing file below must produce the only message.
    LoadPortsFile(area, settings.Config);
    EXPECT_TRUE(area.PortList.isEmpty());
    settings.Config.PortFile = QStringLiteral("Missing.hc");
    LoadPortsFile(area, settings.Config);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].text.startsWith(QStringLiteral("LoadPortsFile\n")));
    settings.Config = ConfigRecord{};
}

TEST(TidalDataLoading, WaypointFileNameKeepsAllButItsLastSuffix)
{
    SettingsState settings;
    SeaAreaState area;
    struct Case {
        const char* name;
        QString folder;
        QString file;
        QString expected;
    };
    // A separator is added when the folder lacks one. The last suffix becomes gpx unless it
    // already reads gpx in any letter case. A name without a suffix gets .gpx appended.
    const Case cases[] = {
        {"gpx name", QStringLiteral("C:/Users/a.b/Waypoints/"), QStringLiteral("Sample.gpx"),
         QStringLiteral("C:/Users/a.b/Waypoints/Sample.gpx")},
        {"no extension", QStringLiteral("/home/u/Waypoints/"), QStringLiteral("Sample"),
         QStringLiteral("/home/u/Waypoints/Sample.gpx")},
        {"dots inside the name stay", QStringLiteral("/w/"), QStringLiteral("my.points.gpx"),
         QStringLiteral("/w/my.points.gpx")},
        {"another suffix becomes gpx", QStringLiteral("/w/"), QStringLiteral("old.way"), QStringLiteral("/w/old.gpx")},
        {"folder without separator", QStringLiteral("/w"), QStringLiteral("a.gpx"), QStringLiteral("/w/a.gpx")},
        // HARBOUR.GPX became HARBOUR.gpx, another file where cases differ.
        {"gpx in capitals stays itself", QStringLiteral("/w/"), QStringLiteral("HARBOUR.GPX"),
         QStringLiteral("/w/HARBOUR.GPX")},
        {"gpx in mixed case stays itself", QStringLiteral("/w/"), QStringLiteral("a.b.Gpx"),
         QStringLiteral("/w/a.b.Gpx")},
        {"gpx inside another suffix", QStringLiteral("/w/"), QStringLiteral("x.gpxz"), QStringLiteral("/w/x.gpx")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WaypointFilePath(c.folder, c.file), c.expected);
    }

    TestSupport::DialogRecorder dialogs;
    QString asked;
    // The reader records the path it was asked for. Its returned text appears in the message after
    // the fixed first line.
    const WaypointReader reader = [&](const QString& path) -> std::optional<QString> {
        asked = path;
        return QStringLiteral("no such file");
    };
    // The folder is cut at the NUL character and the file name is trimmed, so the reader is asked
    // for /w/my.points.gpx.
    settings.Config.WaypointFolder = QStringLiteral("/w/") + QChar(0) + QStringLiteral("junk");
    settings.Config.WaypointFile = QStringLiteral(" my.points.gpx ");
    LoadWaypoints(settings.Config, reader);
    EXPECT_EQ(asked, QStringLiteral("/w/my.points.gpx"));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("Error trying to load waypoints\nno such file"));
    settings.Config = ConfigRecord{};
}
