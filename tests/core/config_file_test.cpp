/*
 * Tests the reading, creation, checking and saving of the fixed-size configuration record and the
 * wind settings file in a test folder tree. Most tests run SettingsState::LoadConfiguration and
 * compare the files byte for byte with EncodeConfigRecord or EncodeWindSettings. Files that cannot
 * be used are expected to be renamed to ".bad" (or ".bad2" when that name is taken), reported in
 * exactly one recorded dialog, and replaced by default values. ImpossibleConfigFields and
 * ImpossibleWindSettingsFields are checked field by field. The last tests cover display switches:
 * KeepConfigInStep changes Config and emits changed at once, but the write to disk waits for a
 * timer. The timer, a ChangeConfiguration, or the destruction of the SettingsState flushes it, and
 * each re-reads the file first.
 */
#include "core/config.h"
#include "core/dive_sites.h"
#include "core/folders.h"
#include "core/records.h"
#include "core/route_state.h"
#include "core/settings_state.h"
#include "platform/messages.h"
#include "support/recorder.h"
#include "support/user_folders_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <functional>
#include <limits>

namespace {

// Returns empty bytes when the file cannot be opened, so a missing file reads the same as an empty
// one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening WriteOnly truncates any existing file. The result is true only when every byte was
// written.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

class ConfigFileTest : public UserFoldersTest {
protected:
    void SetUp() override
    {
        UserFoldersTest::SetUp();
        // This fills AppDataFolder and DocumentsFolder, from which configPath, windPath and the
        // sample and database paths are all derived.
        settings.SetUpUserFolders();
    }
    // The configuration read as the chart window's load reads it: the route
    // owner's first winds follow the hand-entered wind.
    void loadAsTheChartDoes()
    {
        settings.LoadConfiguration();
        // Copies the wind speed and direction that the load read into route.LegWinds. The first
        // test shows this fills legs 0 to 24.
        CMQuorvel1::StartingLegWinds(settings.ManualWindSpeed, settings.ManualWindDir, route.LegWinds);
    }
    // Both paths follow AppDataFolder, so a test that changes that folder moves them too.
    QString configPath() const { return CMQuorvel1::ConfigFilePath(settings.AppDataFolder); }
    QString windPath() const { return CMQuorvel1::WindConfigFilePath(settings.AppDataFolder); }

    RouteState route;
    SettingsState settings;
};

}  // namespace

TEST_F(ConfigFileTest, FirstStartMakesBothFilesWithDefaults)
{
    TestSupport::DialogRecorder dialogs;
    loadAsTheChartDoes();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();

    // A first start creates the configuration under AppData/QuorvelFiles.
    EXPECT_EQ(configPath(), path(QStringLiteral("AppData/QuorvelFiles/TorbellConfigv1000.cfg")));
    const QByteArray stored = readAll(configPath());
    // The record has a fixed size, kConfigRecordBytes; the size tests below depend on it.
    ASSERT_EQ(stored.size(), kConfigRecordBytes);
    EXPECT_EQ(stored, EncodeConfigRecord(DefaultConfig(ConfigRecord{}, programFolder(), documents())));
    EXPECT_EQ(stored.mid(1920, 256), QByteArray(256, '\0'));
    EXPECT_TRUE(settings.Config.HazardFile.isEmpty());
    EXPECT_EQ(settings.Config.ChartName, QStringLiteral("Sample Outline"));
    EXPECT_EQ(settings.Config.ChartFile, programFolder() + QStringLiteral("/Charts/N11-0"));
    // Every wreck and obstruction, live and dead, is read; all four off
    // would select none.
    const ConfigRecord& c = settings.Config;
    EXPECT_TRUE(c.ShowWrecks && c.ShowObstructions && c.DisplayLive && c.DisplayDead);
    EXPECT_FALSE(settings.Config.ShowWrecksLayer) << "the View switch decides what is drawn";

    EXPECT_EQ(readAll(windPath()), EncodeWindSettings(DefaultWindSettings()));
    EXPECT_FLOAT_EQ(settings.ManualWindSpeed, 5.0f);
    EXPECT_FLOAT_EQ(settings.ManualWindDir, 290.0f);
    // The first 25 route points, counted from the start point.
    for (int leg = 0; leg < 25; ++leg) {
        SCOPED_TRACE(leg);
        EXPECT_FLOAT_EQ(route.LegWinds[leg].WindSpeed, 5.0f);
        EXPECT_FLOAT_EQ(route.LegWinds[leg].WindDirection, 290.0f);
    }
    // Leg 25 stays zero: only the first 25 legs take the hand-entered wind.
    EXPECT_FLOAT_EQ(route.LegWinds[25].WindSpeed, 0.0f);

    // The first load also creates the sample waypoint file and the user sites database in
    // Documents.
    EXPECT_TRUE(QFileInfo(CORE::SampleWaypointFilePath(settings.DocumentsFolder)).isFile());
    EXPECT_TRUE(QFileInfo(CORE::UserSitesDatabasePath(settings.DocumentsFolder)).isFile());
}

TEST_F(ConfigFileTest, ExistingFileIsReadNotRewritten)
{
    ConfigRecord mine = DefaultConfig(ConfigRecord{}, programFolder(), documents());
    mine.BoatSpeed = 6.5f;
    mine.HazardFile = QStringLiteral("Rocks.haz");
    mine.ShowObstructions = false;  // a stored choice is kept
    mine.DisplayDead = false;
    ASSERT_TRUE(writeAll(configPath(), EncodeConfigRecord(mine)));
    // An unchanged modification time shows that the load did not write the file.
    const QDateTime before = QFileInfo(configPath()).lastModified();
    settings.LoadConfiguration();
    EXPECT_EQ(settings.Config, mine);
    EXPECT_EQ(QFileInfo(configPath()).lastModified(), before);
    EXPECT_EQ(readAll(configPath()), EncodeConfigRecord(mine));
}

TEST_F(ConfigFileTest, WindFileAloneMissingGetsStartUpValues)
{
    loadAsTheChartDoes();
    const QByteArray config = readAll(configPath());
    ASSERT_TRUE(QFile::remove(windPath()));
    // ManualWindSpeed is zeroed so that 14 can only come from the wind file that gets written.
    settings.ManualWindSpeed = 0;
    loadAsTheChartDoes();
    EXPECT_EQ(readAll(configPath()), config);
    // A missing wind file gets StartUpWindSettings (14 and 292), not the first-start
    // DefaultWindSettings (5 and 290).
    EXPECT_EQ(readAll(windPath()), EncodeWindSettings(StartUpWindSettings()));
    EXPECT_EQ(settings.WindSettings.ApparentForceOption, 4);
    EXPECT_EQ(settings.WindSettings.ApparentDirOption, 4);
    EXPECT_EQ(settings.WindSettings.TrueForceOption, 4);
    EXPECT_FLOAT_EQ(settings.ManualWindSpeed, 14.0f);
    EXPECT_FLOAT_EQ(settings.ManualWindDir, 292.0f);
    // Leg 24 is the last of the 25 legs that follow the wind file.
    EXPECT_FLOAT_EQ(route.LegWinds[24].WindDirection, 292.0f);
}

TEST_F(ConfigFileTest, WindTextOfSpacesLeavesTheWindAsItWas)
{
    loadAsTheChartDoes();
    // LeadingNumber finds no number in spaces, so the speed keeps its previous value of 0. The
    // direction is still read, and it gives 290.
    settings.WindSettings.TrueWindSpeed = QStringLiteral("    ");
    ASSERT_TRUE(CMQuorvel1::SaveWindSettings(settings.AppDataFolder, settings.WindSettings));
    settings.ManualWindSpeed = 0;
    loadAsTheChartDoes();
    EXPECT_FLOAT_EQ(settings.ManualWindSpeed, 0.0f);
    EXPECT_FLOAT_EQ(route.LegWinds[0].WindSpeed, 0.0f);
    EXPECT_FLOAT_EQ(settings.ManualWindDir, 290.0f);
}

// A configuration file that cannot be used is kept for the user, reported
// once, and replaced by the defaults.
TEST_F(ConfigFileTest, UnusableConfigFileIsKeptAsideAndReported)
{
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
    };
    // Both wrong sizes, an empty file and a folder in its place all count as unusable.
    const Case cases[] = {
        {"short file", [](const QString& p) { writeAll(p, QByteArray(100, 'x')); }},
        {"empty file", [](const QString& p) { writeAll(p, QByteArray()); }},
        {"one byte too long", [](const QString& p) { writeAll(p, QByteArray(kConfigRecordBytes + 1, '\1')); }},
        {"a folder in its place", [](const QString& p) { QDir().mkdir(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Start each case with no configuration and nothing kept aside.
        const QDir folder(path(QStringLiteral("AppData/QuorvelFiles")));
        // Clears the configuration and every ".bad" name left by the previous case.
        // removeRecursively handles the folder case, and QFile::remove handles plain files.
        for (const QString& name : folder.entryList({QStringLiteral("TorbellConfigv1000.cfg*")}, QDir::AllEntries)) {
            QDir(folder.filePath(name)).removeRecursively();
            QFile::remove(folder.filePath(name));
        }
        // Clears the report-once state, so each case can show its own single dialog.
        Platform::ResetReportOnce();
        settings.Config = ConfigRecord{};
        c.make(configPath());
        const QByteArray original = readAll(configPath());

        TestSupport::DialogRecorder dialogs;
        settings.LoadConfiguration();
        settings.LoadConfiguration();  // reported once only
        ASSERT_EQ(dialogs.texts().size(), 1);
        EXPECT_TRUE(dialogs.texts()[0].contains(QStringLiteral("TorbellConfigv1000.cfg.bad")));

        const QString kept = configPath() + QStringLiteral(".bad");
        ASSERT_TRUE(QFileInfo::exists(kept));
        // In the folder case the kept entry is a folder, so there are no bytes to compare.
        if (QFileInfo(kept).isFile())
            EXPECT_EQ(readAll(kept), original);
        // A full-size default record is written in the original place.
        EXPECT_EQ(readAll(configPath()).size(), kConfigRecordBytes);
        EXPECT_EQ(settings.Config.ChartName, QStringLiteral("Sample Outline"));
    }
}

TEST_F(ConfigFileTest, SecondBadFileDoesNotReplaceTheFirstKeptAside)
{
    const QString kept = configPath() + QStringLiteral(".bad");
    // A ".bad" file already exists, so the second bad file must go to a new name.
    ASSERT_TRUE(writeAll(kept, "first"));
    ASSERT_TRUE(writeAll(configPath(), "second"));
    TestSupport::DialogRecorder dialogs;
    settings.LoadConfiguration();
    EXPECT_EQ(readAll(kept), QByteArray("first"));
    // The second kept file is named ".bad2".
    EXPECT_EQ(readAll(kept + QStringLiteral("2")), QByteArray("second"));
}

TEST_F(ConfigFileTest, BadWindFileIsKeptAsideAndReplaced)
{
    settings.LoadConfiguration();
    // Three bytes cannot be a wind settings record.
    ASSERT_TRUE(writeAll(windPath(), "5.0"));
    TestSupport::DialogRecorder dialogs;
    settings.LoadConfiguration();
    EXPECT_EQ(dialogs.texts().size(), 1);
    EXPECT_EQ(readAll(windPath() + QStringLiteral(".bad")), QByteArray("5.0"));
    EXPECT_EQ(readAll(windPath()), EncodeWindSettings(StartUpWindSettings()));
}

// A lost configuration is no reason to lose the wind the user set.
TEST_F(ConfigFileTest, MissingConfigurationKeepsASoundWindFile)
{
    settings.LoadConfiguration();
    settings.WindSettings.TrueWindSpeed = QStringLiteral("22.5");
    settings.WindSettings.TrueWindDir = QStringLiteral("045");
    ASSERT_TRUE(CMQuorvel1::SaveWindSettings(settings.AppDataFolder, settings.WindSettings));
    const QByteArray wind = readAll(windPath());
    // Only the configuration is removed. A missing configuration is not reported, and the wind
    // file's "22.5" and "045" are still read as 22.5 and 45.
    ASSERT_TRUE(QFile::remove(configPath()));
    TestSupport::DialogRecorder dialogs;
    settings.LoadConfiguration();
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(readAll(windPath()), wind);
    EXPECT_FLOAT_EQ(settings.ManualWindSpeed, 22.5f);
    EXPECT_FLOAT_EQ(settings.ManualWindDir, 45.0f);
}

// Speeds no wind has and directions off the compass would reach every
// leg's wind: such a file is kept aside, named and replaced.
TEST_F(ConfigFileTest, ImpossibleWindSettingsAreKeptAsideAndNamed)
{
    struct Case {
        const char* name;
        const char* speed;
        const char* dir;
        const char* named;
    };
    const Case cases[] = {
        {"negative speed", "-50", "090", "TrueWindSpeed"},
        {"speed beyond any wind", "9999", "090", "TrueWindSpeed"},
        {"direction off the compass", "10", "999", "TrueWindDir"},
        {"negative direction", "10", "-90", "TrueWindDir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.LoadConfiguration();
        // Removed so the new bad file is kept under ".bad" rather than ".bad2".
        QFile::remove(windPath() + QStringLiteral(".bad"));
        WindSettingsRecord ws = DefaultWindSettings();
        ws.TrueWindSpeed = QString::fromLatin1(c.speed);
        ws.TrueWindDir = QString::fromLatin1(c.dir);
        // Exactly one field is named, and it is the bad one.
        EXPECT_EQ(ImpossibleWindSettingsFields(ws), QStringList{QString::fromLatin1(c.named)});
        ASSERT_TRUE(writeAll(windPath(), EncodeWindSettings(ws)));
        TestSupport::DialogRecorder dialogs;
        settings.LoadConfiguration();
        ASSERT_EQ(dialogs.texts().size(), 1);
        EXPECT_TRUE(dialogs.texts()[0].contains(QString::fromLatin1(c.named))) << dialogs.texts()[0].toStdString();
        EXPECT_EQ(readAll(windPath()), EncodeWindSettings(StartUpWindSettings()));
        EXPECT_FLOAT_EQ(settings.ManualWindSpeed, 14.0f);
        // Without this reset the next case's dialog would be suppressed.
        Platform::ResetReportOnce();
    }
    // The bounds themselves and empty texts are sound.
    WindSettingsRecord ws = DefaultWindSettings();
    // Both ends of the ranges are accepted: a speed of 150, and directions of 0 and 360.
    ws.TrueWindSpeed = QStringLiteral("150");
    ws.TrueWindDir = QStringLiteral("360");
    ws.ApparentWindSpeed = QStringLiteral("    ");
    ws.ApparentWindDir = QStringLiteral("0");
    EXPECT_TRUE(ImpossibleWindSettingsFields(ws).isEmpty());
}

TEST_F(ConfigFileTest, ExistingSampleAndDatabaseAreLeftAlone)
{
    // Existing files are never overwritten, even when their contents are unusable.
    ASSERT_TRUE(writeAll(CORE::SampleWaypointFilePath(settings.DocumentsFolder), "edited"));
    ASSERT_TRUE(writeAll(CORE::UserSitesDatabasePath(settings.DocumentsFolder), "not a database"));
    settings.LoadConfiguration();
    EXPECT_EQ(readAll(CORE::SampleWaypointFilePath(settings.DocumentsFolder)), QByteArray("edited"));
    EXPECT_EQ(readAll(CORE::UserSitesDatabasePath(settings.DocumentsFolder)), QByteArray("not a database"));
}

TEST_F(ConfigFileTest, DefaultsAfterLoadKeepTheLoadedHazardFile)
{
    settings.LoadConfiguration();
    settings.Config.HazardFile = QStringLiteral("Rocks.haz");
    settings.Config.ShowWind = true;
    settings.Config.AisLabelData[8] = 2;
    settings.Config.BoatSpeed = 9;
    ASSERT_TRUE(CMQuorvel1::SaveConfiguration(settings.AppDataFolder, settings.Config));
    // CreateDefaultConfig resets BoatSpeed to 5 but keeps HazardFile, ShowWind and AisLabelData[8]
    // from the saved file. The reload confirms that this is what reached the disk.
    ASSERT_TRUE(settings.CreateDefaultConfig());
    ASSERT_TRUE(settings.ReloadConfiguration());
    EXPECT_EQ(settings.Config.HazardFile, QStringLiteral("Rocks.haz"));
    EXPECT_TRUE(settings.Config.ShowWind);
    EXPECT_EQ(settings.Config.AisLabelData[8], 2);
    EXPECT_FLOAT_EQ(settings.Config.BoatSpeed, 5.0f);
}

TEST_F(ConfigFileTest, DefaultsThatCannotBeWrittenAreReported)
{
    // This folder does not exist, so writing the defaults fails. The dialog names the file with
    // native separators, and no wind file is created.
    settings.AppDataFolder = path(QStringLiteral("missing"));
    TestSupport::DialogRecorder dialogs;
    EXPECT_FALSE(settings.CreateDefaultConfig());
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Unable to create a configuration file.\n%1 not saved: no such file or directory")
                              .arg(QDir::toNativeSeparators(CMQuorvel1::ConfigFilePath(settings.AppDataFolder)))});
    EXPECT_FALSE(QFileInfo::exists(CMQuorvel1::WindConfigFilePath(settings.AppDataFolder)));
    // The values are still there for the session.
    EXPECT_EQ(settings.Config.ChartName, QStringLiteral("Sample Outline"));
}

TEST_F(ConfigFileTest, SaveReplacesTheWholeRecordSafely)
{
    settings.LoadConfiguration();
    settings.Config.Variation = 3.5f;
    ASSERT_TRUE(CMQuorvel1::SaveConfiguration(settings.AppDataFolder, settings.Config));
    settings.Config.Variation = 0;
    ASSERT_TRUE(settings.ReloadConfiguration());
    EXPECT_FLOAT_EQ(settings.Config.Variation, 3.5f);
    EXPECT_EQ(readAll(configPath()).size(), kConfigRecordBytes);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(path(QStringLiteral("AppData/QuorvelFiles"))).entryList(QDir::Files).size(), 2);
}

TEST_F(ConfigFileTest, FileExists)
{
    ASSERT_TRUE(writeAll(path(QStringLiteral("f.txt")), "x"));
    struct Case {
        const char* name;
        QString path;
        bool exists;
    };
    // FileExists is true only for an existing regular file; folders and empty text give false.
    const Case cases[] = {
        {"a file", path(QStringLiteral("f.txt")), true},
        {"a folder", path(QStringLiteral("Documents")), false},
        {"empty text", QString(), false},
        {"missing file", path(QStringLiteral("none.txt")), false},
        {"missing folder", path(QStringLiteral("none/f.txt")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CMQuorvel1::FileExists(c.path), c.exists);
    }
}

TEST(ConfigText, LeadingNumber)
{
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    // Leading spaces are skipped and trailing text is ignored: "12ab" gives 12 and ".5" gives 0.5.
    // Spaces, empty text, letters and a lone "-" give no number.
    const Case cases[] = {
        {"5.0 ", 5.0f}, {"290", 290.0f}, {"14.0", 14.0f}, {" 7", 7.0f}, {"-2.5", -2.5f},
        {".5", 0.5f}, {"12ab", 12.0f}, {"    ", std::nullopt}, {"", std::nullopt},
        {"abc", std::nullopt}, {"-", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CMQuorvel1::LeadingNumber(QString::fromLatin1(c.text)), c.value);
    }
}

TEST_F(ConfigFileTest, DiveSiteDatabaseHasTheSitesTable)
{
    const QString db = path(QStringLiteral("sites.mdb"));
    ASSERT_TRUE(WrecksModule::CreateUserDatabase(db, QStringLiteral("D")));
    // A second call on the same path returns false and leaves the existing file alone.
    EXPECT_FALSE(WrecksModule::CreateUserDatabase(db, QStringLiteral("D"))) << "an existing file is not touched";
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        d.setDatabaseName(db);
        ASSERT_TRUE(d.open());
        QSqlQuery q(d);
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Sites (Name, Latitude, Longitude, \"Location Details\") VALUES ('Wreck', 50.1, -1.2, 'x')")));
        // SQLite matches column names without regard to case, so the lower-case names select the
        // created columns. The first inserted row gets iD 1.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT iD, name, latitude, longitude, depth, seabed, notes, \"additional notes\", observations, \"location details\", \"dive profiles\" FROM Sites")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 1);
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("Wreck"));
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 50.1);
    }
    // Called after the block closes, so that no QSqlDatabase or QSqlQuery still uses the
    // connection when it is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
}

// A record of the right size whose fields are impossible once gave six
// dialogs of garbage text and a blank chart; now no such field is believed.
TEST_F(ConfigFileTest, ImpossibleFieldsAreNamed)
{
    EXPECT_EQ(ConfigRulesNamingNoField(), QStringList());
    const ConfigRecord sound = DefaultConfig(ConfigRecord{}, programFolder(), documents());
    ASSERT_TRUE(ImpossibleConfigFields(sound, programFolder()).isEmpty())
        << ImpossibleConfigFields(sound, programFolder()).join(QLatin1Char(',')).toStdString();
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(ConfigRecord&)> change;
        QStringList fields;  // empty: still sound
    };
    const QString charts = programFolder() + QStringLiteral("/Charts/");
    // Name fields must be bare file names: no folder part, backslash, drive prefix, "..", or
    // control character. Empty names are allowed. ChartFile must be a file inside
    // programFolder/Charts, not the folder itself and not empty; Windows separators are accepted.
    // Reals must be finite and in range, and a calculation interval of 0 is rejected. A
    // ShowStreams of 2.0 reads as off. Tide display options 0 and 4 are both rejected, as are
    // colours above 0xFFFFFF and GPS type "9".
    const Case cases[] = {
        {"chart name with a folder", [](ConfigRecord& c) { c.ChartName = QStringLiteral("../Outline"); }, {"ChartName"}},
        {"stream area with a backslash", [](ConfigRecord& c) { c.StreamArea = QStringLiteral("a\\b"); }, {"StreamArea"}},
        {"port file on a drive", [](ConfigRecord& c) { c.PortFile = QStringLiteral("C:UK.hc"); }, {"PortFile"}},
        {"port file ..", [](ConfigRecord& c) { c.PortFile = QStringLiteral(".."); }, {"PortFile"}},
        {"chart file name with a control character", [](ConfigRecord& c) { c.ChartFileName = QStringLiteral("N1\x01.cht"); }, {"ChartFileName"}},
        {"chart file elsewhere", [](ConfigRecord& c) { c.ChartFile = QStringLiteral("/etc/passwd"); }, {"ChartFile"}},
        {"chart file climbing out of Charts", [&](ConfigRecord& c) { c.ChartFile = charts + QStringLiteral("../../x"); }, {"ChartFile"}},
        {"chart file the Charts folder itself", [&](ConfigRecord& c) { c.ChartFile = charts; }, {"ChartFile"}},
        {"chart file never written", [](ConfigRecord& c) { c.ChartFile = QString(); }, {"ChartFile"}},
        {"chart file with Windows separators", [&](ConfigRecord& c) { c.ChartFile = QString(charts + QStringLiteral("N11-0")).replace(QLatin1Char('/'), QLatin1Char('\\')); }, {}},
        {"empty area and port names", [](ConfigRecord& c) { c.StreamArea = QString(); c.PortFile = QStringLiteral(""); }, {}},
        {"calculation interval infinite", [&](ConfigRecord& c) { c.CalcInterval = inf; }, {"CalcInterval"}},
        {"calculation interval 1e30", [](ConfigRecord& c) { c.CalcInterval = 1e30f; }, {"CalcInterval"}},
        {"calculation interval 0", [](ConfigRecord& c) { c.CalcInterval = 0; }, {"CalcInterval"}},
        {"boat speed NaN", [&](ConfigRecord& c) { c.BoatSpeed = nan; }, {"BoatSpeed"}},
        {"unused real NaN", [&](ConfigRecord& c) { c.Reserved9 = nan; }, {"Reserved9"}},
        {"layer switch 2.0 is off, not impossible", [](ConfigRecord& c) { c.ShowStreams = 2.0f; }, {}},
        {"variation beyond a half turn", [](ConfigRecord& c) { c.Variation = -200; }, {"Variation"}},
        {"tide display option 0", [](ConfigRecord& c) { c.TideDisplayOption = 0; }, {"TideDisplayOption"}},
        {"tide display option 4", [](ConfigRecord& c) { c.TideDisplayOption = 4; }, {"TideDisplayOption"}},
        {"stream fill -1", [](ConfigRecord& c) { c.StreamFilled = -1; }, {"StreamFilled"}},
        {"waypoint size 7", [](ConfigRecord& c) { c.WaypointSize = 7; }, {"WaypointSize"}},
        {"stream length 13", [](ConfigRecord& c) { c.StreamLength = 13; }, {"StreamLength"}},
        {"negative port number", [](ConfigRecord& c) { c.PortNumber = -3; }, {"PortNumber"}},
        {"colour beyond 24 bits", [](ConfigRecord& c) { c.StreamColour = 0x1000000; }, {"StreamColour"}},
        {"GPS type 9", [](ConfigRecord& c) { c.GpsType = QStringLiteral("9"); }, {"GpsType"}},
        {"GPS type garbage", [](ConfigRecord& c) { c.GpsType = QStringLiteral("\x7F\x02"); }, {"GpsType"}},
        {"GPS type 0", [](ConfigRecord& c) { c.GpsType = QStringLiteral("0"); }, {}},
        {"AIS label code negative", [](ConfigRecord& c) { c.AisLabelData[8] = -1; }, {"AisLabelData"}},
        {"several, in record order",
         [&](ConfigRecord& c) {
             // The fields are named in record order (ChartName, CalcInterval, TideDisplayOption),
             // not in the order they were changed here.
             c.TideDisplayOption = 9;
             c.CalcInterval = nan;
             c.ChartName = QStringLiteral("/x");
         },
         {"ChartName", "CalcInterval", "TideDisplayOption"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigRecord r = sound;
        c.change(r);
        EXPECT_EQ(ImpossibleConfigFields(r, programFolder()), c.fields);
    }
}

TEST_F(ConfigFileTest, AnyNonzeroFlagReadsAsTrue)
{
    QByteArray bytes = EncodeConfigRecord(DefaultConfig(ConfigRecord{}, programFolder(), documents()));
    const char one[2] = {1, 0};
    // The flag takes two bytes, with the low byte first; 1 must read as true just as -1 does.
    bytes.replace(2946, 2, QByteArray(one, 2));  // ShowChartBoundaries = 1, not -1
    ASSERT_TRUE(writeAll(configPath(), bytes));
    TestSupport::DialogRecorder dialogs;
    settings.LoadConfiguration();
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_TRUE(settings.Config.ShowChartBoundaries);
}

// The damaged configurations of tests/fixtures/bad_records: a calculation
// interval of 1e30 or infinity (and a chart of another machine's program
// folder) are kept aside as an unreadable file is, with one message.
TEST_F(ConfigFileTest, ImpossibleConfigurationIsKeptAsideWithOneMessage)
{
    // The string literals join, so the fixture folder comes from the build's source directory.
    const QString fixtures = QStringLiteral(QUORVEL_SOURCE_DIR "/tests/fixtures/bad_records/");
    for (const char* name : {"config-calcinterval-1e30.cfg", "config-calcinterval-inf.cfg"}) {
        for (bool ownChart : {false, true}) {
            SCOPED_TRACE(std::string(name) + (ownChart ? ", chart of this program folder" : ", foreign chart"));
            const QDir folder(path(QStringLiteral("AppData/QuorvelFiles")));
            for (const QString& f : folder.entryList({QStringLiteral("TorbellConfigv1000.cfg*")}, QDir::Files))
                QFile::remove(folder.filePath(f));
            Platform::ResetReportOnce();
            settings.Config = ConfigRecord{};
            QByteArray bytes = readAll(fixtures + QLatin1String(name));
            ASSERT_EQ(bytes.size(), kConfigRecordBytes);
            if (ownChart) {
                // Writes this program folder's chart path into bytes 256 to 511, padded to 256
                // bytes. After that, ChartFile drops out of the named fields.
                bytes.replace(256, 256, Records::FixedText(programFolder() + QStringLiteral("/Charts/N11-0"), 256));
            }
            ASSERT_TRUE(writeAll(configPath(), bytes));

            TestSupport::DialogRecorder dialogs;
            settings.LoadConfiguration();
            settings.LoadConfiguration();
            ASSERT_EQ(dialogs.texts().size(), 1);
            const QString text = dialogs.texts()[0];
            EXPECT_TRUE(text.contains(QStringLiteral("CalcInterval"))) << text.toStdString();
            EXPECT_EQ(text.contains(QStringLiteral("ChartFile")), !ownChart) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("TorbellConfigv1000.cfg.bad")));
            // The kept copy includes the patched chart path.
            EXPECT_EQ(readAll(configPath() + QStringLiteral(".bad")), bytes) << "nothing is lost";
            // The record that replaced the file carries the default interval of 5.
            EXPECT_FLOAT_EQ(settings.Config.CalcInterval, 5.0f);
            EXPECT_EQ(settings.Config.ChartFile, programFolder() + QStringLiteral("/Charts/N11-0"));
            EXPECT_TRUE(ImpossibleConfigFields(settings.Config, programFolder()).isEmpty());
        }
    }
}

TEST_F(ConfigFileTest, ReloadLeavesConfigWhenTheFileHoldsImpossibleSettings)
{
    settings.LoadConfiguration();
    ConfigRecord bad = settings.Config;
    bad.CalcInterval = std::numeric_limits<float>::infinity();
    ASSERT_TRUE(writeAll(configPath(), EncodeConfigRecord(bad)));
    settings.Config.BoatSpeed = 7.5f;
    // A reload that meets impossible fields returns false and leaves the Config in memory as it
    // was: BoatSpeed stays 7.5 and CalcInterval stays 5.
    EXPECT_FALSE(settings.ReloadConfiguration());
    EXPECT_FLOAT_EQ(settings.Config.BoatSpeed, 7.5f);
    EXPECT_FLOAT_EQ(settings.Config.CalcInterval, 5.0f);
}

namespace {

// Record 1 of the configuration file as it lies on the disk.
ConfigRecord onDisk(const QString& path)
{
    // Reads record number 1 at the record size. Any read or decode failure gives a default
    // ConfigRecord.
    const auto rec = Records::ReadRecord(path, kConfigRecordBytes, 1);
    return rec ? DecodeConfigRecord(*rec).value_or(ConfigRecord{}) : ConfigRecord{};
}

}  // namespace

// A display switch takes effect and is announced at once; the disk is
// written once the clicks settle, well within a second, and through the
// writer that re-reads the file, so a field another window wrote meanwhile
// survives.
TEST_F(ConfigFileTest, DisplaySwitchesAreWrittenOnceTheClicksSettle)
{
    loadAsTheChartDoes();
    int announced = 0;
    QObject::connect(&settings, &SettingsState::changed, [&announced] { ++announced; });
    const bool wrecks = settings.Config.ShowWrecksLayer;
    const bool tides = settings.Config.ShowTideHeights;

    // Each switch takes effect in Config and emits changed, but only joins a queue; the file still
    // holds the old values.
    settings.KeepConfigInStep([wrecks](ConfigRecord& c) { c.ShowWrecksLayer = !wrecks; });
    settings.KeepConfigInStep([tides](ConfigRecord& c) { c.ShowTideHeights = !tides; });
    EXPECT_EQ(settings.Config.ShowWrecksLayer, !wrecks);
    EXPECT_EQ(settings.Config.ShowTideHeights, !tides);
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(onDisk(configPath()).ShowWrecksLayer, wrecks) << "no write inside the click";
    EXPECT_EQ(settings.QueuedConfigChanges().size(), 2u);
    EXPECT_LE(settings.ConfigWriteTimer().interval(), 500) << "a kill a second after the last click loses nothing";

    // Another window writes a field of its own meanwhile, straight to the file.
    SettingsState other;
    other.AppDataFolder = settings.AppDataFolder;
    // The second SettingsState reads the same file and saves its own change straight away.
    ASSERT_TRUE(other.ReloadConfiguration());
    other.Config.ShowChartBoundaries = !settings.Config.ShowChartBoundaries;
    ASSERT_TRUE(CMQuorvel1::SaveConfiguration(other.AppDataFolder, other.Config));

    settings.WriteQueuedConfigChanges();  // the timer's timeout
    EXPECT_FALSE(settings.ConfigWriteTimer().isActive());
    EXPECT_TRUE(settings.QueuedConfigChanges().empty());
    const ConfigRecord disk = onDisk(configPath());
    EXPECT_EQ(disk.ShowWrecksLayer, !wrecks);
    EXPECT_EQ(disk.ShowTideHeights, !tides);
    // The queued write re-reads the file and applies the queued switches on top, so the other
    // window's ShowChartBoundaries survives on disk and also reaches settings.Config.
    EXPECT_EQ(disk.ShowChartBoundaries, other.Config.ShowChartBoundaries);
    EXPECT_EQ(settings.Config.ShowChartBoundaries, other.Config.ShowChartBoundaries);
}

// What a dialog changes, re-reads or shows meanwhile keeps the queued
// switches: they are made again on every re-read and written with the
// dialog's own change; and whatever is still queued when the settings go
// (the program's exit) is written then.
TEST_F(ConfigFileTest, QueuedDisplaySwitchesSurviveRereadsDialogsAndExit)
{
    loadAsTheChartDoes();
    // ShowStreams is a real number; 1.0 means on.
    const bool streams = settings.Config.ShowStreams == 1.0f;
    settings.KeepConfigInStep([streams](ConfigRecord& c) { c.ShowStreams = streams ? 0.0f : 1.0f; });

    // The re-read applies the queued switch again on top of the file's values.
    ASSERT_TRUE(settings.ReloadConfiguration());
    EXPECT_EQ(settings.Config.ShowStreams == 1.0f, !streams) << "a re-read keeps the switch";
    ASSERT_TRUE(settings.ReadConfiguration().has_value());
    EXPECT_EQ(settings.ReadConfiguration()->ShowStreams == 1.0f, !streams) << "as a dialog shows it";

    const float speed = settings.Config.BoatSpeed + 1.5f;
    // ChangeConfiguration writes the dialog's change together with the queued switches, so the
    // queue empties and the timer stops.
    ASSERT_TRUE(settings.ChangeConfiguration([this, speed] { settings.Config.BoatSpeed = speed; }));
    EXPECT_TRUE(settings.QueuedConfigChanges().empty());
    EXPECT_FALSE(settings.ConfigWriteTimer().isActive());
    EXPECT_EQ(onDisk(configPath()).ShowStreams == 1.0f, !streams);
    EXPECT_EQ(onDisk(configPath()).BoatSpeed, speed);

    {
        // This SettingsState is destroyed at the block's end, and its queued switch is written
        // only then.
        SettingsState leaving;
        leaving.AppDataFolder = settings.AppDataFolder;
        ASSERT_TRUE(leaving.ReloadConfiguration());
        leaving.KeepConfigInStep([streams](ConfigRecord& c) { c.ShowStreams = streams ? 1.0f : 0.0f; });
        EXPECT_EQ(onDisk(configPath()).ShowStreams == 1.0f, !streams);
    }
    EXPECT_EQ(onDisk(configPath()).ShowStreams == 1.0f, streams) << "written when the settings went";
}
