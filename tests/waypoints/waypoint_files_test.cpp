// Waypoint files as the waypoint windows name, read, write and choose them,
// with gpsbabel and xmllint as the judges of every file written.
#include "support/user_folders_fixture.h"
#include "core/settings_state.h"
#include "support/full_disk.h"
#include "waypoints/waypoint_points.h"
#include "support/gpx_references.h"

#include "charts/tidal_data_loading.h"
#include "core/config.h"
#include "core/records.h"
#include "exchange/gpx_waypoint.h"
#include "exchange/gpx_waypoint_file.h"
#include "waypoints/waypoint_files.h"
#include "waypoints/waypoint_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace WaypointFiles;

namespace {

using WaypointPoints::point;

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

const QByteArray kEmptyDocument = "<?xml version=\"1.0\"?>\r\n" WRITTEN_GPX_START_TAG "\r\n</gpx>\r\n\r\n";

}  // namespace

TEST(WaypointFileNames, TypedAndChosenNames)
{
    struct Case {
        const char* name;
        QString typed;
        QString fileName;  // empty: refused
        QString message;
    };
    const QString check = QStringLiteral("Check Waypoint file name");
    const Case cases[] = {
        {"a gpx name stays", QStringLiteral("Sample.gpx"), QStringLiteral("Sample.gpx"), {}},
        {"a name gets .gpx", QStringLiteral("Harbour"), QStringLiteral("Harbour.gpx"), {}},
        {"spaces around", QStringLiteral("  Harbour  "), QStringLiteral("Harbour.gpx"), {}},
        {"another suffix replaced", QStringLiteral("Harbour.old"), QStringLiteral("Harbour.gpx"), {}},
        {"save as a.txt", QStringLiteral("a.txt"), QStringLiteral("a.gpx"), {}},
        {"capitals kept", QStringLiteral("HARBOUR.GPX"), QStringLiteral("HARBOUR.GPX"), {}},
        {"dots inside kept", QStringLiteral("my.route.gpx"), QStringLiteral("my.route.gpx"), {}},
        {"empty", QStringLiteral("   "), {}, QStringLiteral("Enter a new waypoint file name an then click the OK button")},
        {"leading dot", QStringLiteral(".gpx"), {}, check},
        {"hidden name", QStringLiteral(".Harbour"), {}, check},
        {"parent folder", QStringLiteral("../Harbour"), {}, check},
        {"two dots inside", QStringLiteral("a..b"), {}, check},
        {"folder separator", QStringLiteral("sub/Harbour"), {}, check},
        {"backslash", QStringLiteral("sub\\Harbour"), {}, check},
        {"drive colon", QStringLiteral("C:Harbour"), {}, check},
        {"pasted control character", QStringLiteral("Har\nbour"), {}, check},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TypedName t = CheckTypedName(c.typed);
        EXPECT_EQ(t.fileName, c.fileName);
        if (c.message.isEmpty()) {
            EXPECT_FALSE(t.problem.has_value());
        } else {
            ASSERT_TRUE(t.problem.has_value());
            EXPECT_EQ(t.problem->text, c.message);
            EXPECT_EQ(t.problem->title, QStringLiteral("Quorvel"));
        }
    }
}

TEST(WaypointFileNames, ListsGpxFilesInAnyCaseAndNoFolders)
{
    QTemporaryDir dir;
    for (const char* f : {"b.gpx", "A.GPX", "c.Gpx", "notes.txt", "my.route.gpx"})
        ASSERT_TRUE(writeAll(dir.filePath(QString::fromLatin1(f)), kEmptyDocument));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("A folder.gpx")));
    EXPECT_EQ(GpxFilesIn(dir.path()), (QStringList{"A.GPX", "b.gpx", "c.Gpx", "my.route.gpx"}));
    EXPECT_TRUE(FileExists(dir.filePath(QStringLiteral("b.gpx"))));
    EXPECT_FALSE(FileExists(dir.filePath(QStringLiteral("A folder.gpx"))));
    EXPECT_FALSE(FileExists(dir.filePath(QStringLiteral("missing.gpx"))));
}

TEST(WaypointFileWriter, EmptyListIsTheEmptyDocument)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.gpx"));
    ASSERT_FALSE(WriteEmptyDocument(path).has_value());
    EXPECT_EQ(readAll(path), kEmptyDocument);
    // A record as made when a list grows (null texts at 0, 0) writes the
    // same: never a point at 0, 0.
    ASSERT_FALSE(WritePoints(path, {GPXWaypoint{}}).has_value());
    EXPECT_EQ(readAll(path), kEmptyDocument);
    const EditorRead read = ReadForEditor(path);
    EXPECT_FALSE(read.error);
    EXPECT_TRUE(read.points.isEmpty());
    EXPECT_TRUE(ReadForDialog(path).points.isEmpty());
    // Well-formed, and no point for gpsbabel either.
    if (!GpxReferences::Gpsbabel().isEmpty() && !GpxReferences::Xmllint().isEmpty()) {
        EXPECT_EQ(GpxReferences::XmllintComplaint(path), QString());
        const auto babel = GpxReferences::GpsbabelPoints(path);
        ASSERT_TRUE(babel.has_value());
        EXPECT_TRUE(babel->empty());
    }
}

TEST(WaypointFileWriter, FailedWriteSaysWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("no such folder/w.gpx"));
    const std::optional<QString> failed = WritePoints(path, {point(QStringLiteral("A"), 1, 1)});
    ASSERT_TRUE(failed.has_value());
    EXPECT_TRUE(failed->contains(path));
    EXPECT_FALSE(QFileInfo::exists(path));
}

// The file is never emptied first: when the new text cannot be written
// the old file stays whole. Here the disk is full.
TEST(WaypointFileWriter, FailedWriteKeepsTheOldFile)
{
    TestSupport::FullDisk disk;
    FULL_DISK_OR_SKIP(disk);
    const QString path = disk.path(QStringLiteral("marks.gpx"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kEmptyDocument);
    }
    ASSERT_TRUE(disk.Fill());
    const std::optional<QString> failed = WritePoints(path, {point(QStringLiteral("New"), 50, -1)});
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(*failed, path + QStringLiteral(" not saved: no space left on device"));
    EXPECT_EQ(readAll(path), kEmptyDocument);
}

// A file of the longest name the file system takes is saved too: the
// temporary file beside it gets a shortened name.
TEST(WaypointFileWriter, LongestNameIsSaved)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QString(251, QLatin1Char('w')) + QStringLiteral(".gpx"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            GTEST_SKIP() << "the file system takes no 255-character names";
        f.write(kEmptyDocument);
    }
    ASSERT_FALSE(WritePoints(path, {point(QStringLiteral("New"), 50, -1)}).has_value());
    EXPECT_TRUE(readAll(path).contains("<name>New</name>"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// Every kind of point the windows write reads back in gpsbabel with the same
// names in order (a nameless one as WPTnnn) and positions, and xmllint finds
// the file well-formed.
TEST(WaypointFileWriter, GpsbabelAndXmllintReadEveryPoint)
{
    REQUIRE_GPSBABEL_AND_XMLLINT();
    const QVector<GPXWaypoint> points = {
        point(QStringLiteral("Twenty chars exactly"), -33.856f, -151.215f, QStringLiteral("south and west")),
        point(QStringLiteral("Fish & <Chips>"), 50.5f, -1.25f, QStringLiteral("a \"quoted\" <desc>"),
              QStringLiteral("R&W")),
        point(QStringLiteral("Caf\u00e9 \u00e9t\u00e9"), 48.78f, -4.026667f),
        point(QString(), -12.5f, -0.5f),
        point(QStringLiteral("Equator"), 0, 10.5f)};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.gpx"));
    ASSERT_FALSE(WritePoints(path, points).has_value());
    EXPECT_EQ(GpxReferences::XmllintComplaint(path), QString());
    QString error;
    const auto babel = GpxReferences::GpsbabelPoints(path, &error);
    ASSERT_TRUE(babel.has_value()) << error.toStdString();
    ASSERT_EQ(babel->size(), size_t(points.size()));
    for (int i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        const QString name = GPXBits::FieldText(points[i].Name);
        EXPECT_EQ((*babel)[i].name, name.isEmpty() ? QStringLiteral("WPT%1").arg(i + 1, 3, 10, QLatin1Char('0')) : name);
        EXPECT_NEAR((*babel)[i].lat, GPXBits::GPXCoordinate(points[i].Pos.lat).toDouble(), 1e-6);
        EXPECT_NEAR((*babel)[i].lon, GPXBits::GPXCoordinate(points[i].Pos.lon).toDouble(), 1e-6);
    }
    // Our own readers take back what was written, the nameless point too.
    const EditorRead editor = ReadForEditor(path);
    const DialogRead dialog = ReadForDialog(path);
    ASSERT_EQ(editor.points.size(), points.size());
    ASSERT_EQ(dialog.points.size(), points.size());
    EXPECT_EQ(dialog.message, QString());
    for (int i = 0; i < points.size(); ++i) {
        EXPECT_EQ(editor.points[i].Name, points[i].Name);
        EXPECT_EQ(dialog.points[i].Name, points[i].Name);
        EXPECT_EQ(GPXBits::FieldText(dialog.points[i].Desc), GPXBits::FieldText(points[i].Desc));
    }
}

// A GPX 1.1 file as gpsbabel writes it (namespaces, LF line ends, a
// metadata time): every window's reader takes every point as in the CSV,
// and the file's own time is no point's.
TEST(WaypointFileReaders, ReadGpsbabelFile)
{
    REQUIRE_GPSBABEL_AND_XMLLINT();
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("pts.csv"));
    ASSERT_TRUE(writeAll(csv, "Name,Latitude,Longitude,Description\n"
                              "Western,50.5,-1.25,west\n"
                              "\"Fish & <Chips>\",-33.856,151.215,\n"
                              "Caf\xc3\xa9,48.78,-4.026667,\n"
                              "NEWES,-0.5,-0.5,x\n"));
    const QString gpx = dir.filePath(QStringLiteral("in.gpx"));
    ASSERT_TRUE(GpxReferences::GpsbabelGpxFromCsv(csv, gpx));
    ASSERT_TRUE(readAll(gpx).contains("<time>"));
    const QStringList expected = {"Western", "Fish & <Chips>", "Caf\u00e9", "NEWES"};
    const double lats[] = {50.5, -33.856, 48.78, -0.5};
    const double lons[] = {-1.25, 151.215, -4.026667, -0.5};
    const EditorRead editor = ReadForEditor(gpx);
    const DialogRead dialog = ReadForDialog(gpx);
    EXPECT_EQ(dialog.message, QString());
    for (const QVector<GPXWaypoint>* list : {&editor.points, &dialog.points}) {
        ASSERT_EQ(list->size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(GPXBits::FieldText((*list)[i].Name), expected[i]);
            EXPECT_NEAR((*list)[i].Pos.lat, lats[i], 1e-5);
            EXPECT_NEAR((*list)[i].Pos.lon, lons[i], 1e-5);
            EXPECT_EQ(GPXBits::FieldText((*list)[i].Time), QString());
        }
    }
}

// A point's fields are those between its own start and end tags: a name, a
// time or a description standing before the first point or between two
// points is nobody's.
TEST(WaypointFileReaders, FieldsOnlyBetweenAPointsTags)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.gpx"));
    ASSERT_TRUE(writeAll(path, "<?xml version=\"1.0\"?>\n<gpx>\n<metadata>\n<name>File</name>\n"
                               "<time>2020-01-01T00:00:00Z</time>\n<desc>about</desc>\n</metadata>\n"
                               "<wpt lat=\"1\" lon=\"2\">\n<name>One</name>\n</wpt>\n"
                               "<time>2021-01-01T00:00:00Z</time>\n<sym>R</sym>\n"
                               "<wpt lat=\"3\" lon=\"4\">\n</wpt>\n</gpx>\n"));
    const DialogRead read = ReadForDialog(path);
    ASSERT_EQ(read.points.size(), 2);
    EXPECT_EQ(GPXBits::FieldText(read.points[0].Name), QStringLiteral("One"));
    for (const GPXWaypoint& w : read.points) {
        EXPECT_EQ(GPXBits::FieldText(w.Time), QString());
        EXPECT_EQ(GPXBits::FieldText(w.Desc), QString());
        EXPECT_EQ(GPXBits::FieldText(w.Sym), QString());
    }
    // The nameless second point is listed, with an empty name.
    EXPECT_EQ(GPXBits::FieldText(read.points[1].Name), QString());
    EXPECT_EQ(read.points[1].Pos.lat, 3);
}

class CurrentWaypointFile : public UserFoldersTest {
protected:
    void SetUp() override
    {
        UserFoldersTest::SetUp();
        settings.SetUpUserFolders();
        settings.LoadConfiguration();
    }
    void TearDown() override { UserFoldersTest::TearDown(); }
    std::optional<ConfigRecord> onDisk() const
    {
        QFile f(CMQuorvel1::ConfigFilePath(settings.AppDataFolder));
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        return DecodeConfigRecord(f.read(kConfigRecordBytes));
    }

    SettingsState settings;
};

// Only the two waypoint fields reach the file: a change another window
// holds in memory only is not written with them.
TEST_F(CurrentWaypointFile, StoreWritesOnlyFolderAndName)
{
    const auto before = onDisk();
    ASSERT_TRUE(before);
    settings.Config.BoatSpeed = before->BoatSpeed + 3;  // in memory only
    const QString folder = documents() + QStringLiteral("/Elsewhere/");
    ASSERT_FALSE(StoreCurrentFile(settings, folder, QStringLiteral("Harbour.gpx")).has_value());
    const auto after = onDisk();
    ASSERT_TRUE(after);
    EXPECT_EQ(Records::TrimNull(after->WaypointFolder).trimmed(), folder);
    EXPECT_EQ(Records::TrimNull(after->WaypointFile).trimmed(), QStringLiteral("Harbour.gpx"));
    EXPECT_EQ(after->BoatSpeed, before->BoatSpeed);
    EXPECT_EQ(CurrentFilePath(settings.Config), folder + QStringLiteral("Harbour.gpx"));

    // Without a folder only the name changes.
    ASSERT_FALSE(StoreCurrentFile(settings, std::nullopt, QStringLiteral("Other.gpx")).has_value());
    EXPECT_EQ(Records::TrimNull(onDisk()->WaypointFolder).trimmed(), folder);
    EXPECT_EQ(Records::TrimNull(onDisk()->WaypointFile).trimmed(), QStringLiteral("Other.gpx"));
}

TEST_F(CurrentWaypointFile, FailedStoreChangesNoSetting)
{
    // The configuration's folder gone: the file cannot be written.
    const QString appData = QFileInfo(CMQuorvel1::ConfigFilePath(settings.AppDataFolder)).absolutePath();
    const QString aside = appData + QStringLiteral(".aside");
    ASSERT_TRUE(QDir().rename(appData, aside));
    const ConfigRecord before = settings.Config;
    const std::optional<QString> failed =
        StoreCurrentFile(settings, QStringLiteral("/x/"), QStringLiteral("Harbour.gpx"));
    ASSERT_TRUE(QDir().rename(aside, appData));
    ASSERT_TRUE(failed.has_value());
    EXPECT_TRUE(failed->startsWith(QStringLiteral("Error saving the configuration file")));
    EXPECT_EQ(settings.Config.WaypointFolder, before.WaypointFolder);
    EXPECT_EQ(settings.Config.WaypointFile, before.WaypointFile);
    EXPECT_EQ(Records::TrimNull(onDisk()->WaypointFile).trimmed(), Records::TrimNull(before.WaypointFile).trimmed());
}

// A point placed with the mouse joins the chart's list only once the file
// holds it: a save that failed and was tried again adds it once.
TEST_F(CurrentWaypointFile, AddedPointJoinsTheListOnceWritten)
{
    const QString path = CurrentFilePath(settings.Config);
    ASSERT_FALSE(WriteEmptyDocument(path).has_value());
    WaypointsState chartList;  // the chart's list, as it is for an empty file
    // The waypoint folder out of reach (moved away) for the first save.
    const QString folder = QFileInfo(path).absolutePath();
    ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".aside")));
    const GPXWaypoint added = point(QStringLiteral("Mouse"), -10.5f, -20.25f);
    const std::optional<QString> failed = AddToCurrentFile(chartList, settings.Config, added);
    ASSERT_TRUE(QDir().rename(folder + QStringLiteral(".aside"), folder));
    ASSERT_TRUE(failed.has_value());
    EXPECT_TRUE(chartList.Waypoints.isEmpty());
    EXPECT_EQ(readAll(path), kEmptyDocument);

    ASSERT_FALSE(AddToCurrentFile(chartList, settings.Config, added).has_value());
    ASSERT_EQ(chartList.Waypoints.size(), 1);
    EXPECT_EQ(chartList.Waypoints[0].Name, added.Name);
    const DialogRead read = ReadForDialog(path);
    ASSERT_EQ(read.points.size(), 1);
    EXPECT_FLOAT_EQ(read.points[0].Pos.lat, -10.5f);
}

// A point at 0,0 whose name is only null characters reads as the reset
// record, which the Manager drops and no writer writes: the dialogs list
// exactly the Manager's points, and what they write lists back the same.
TEST(WaypointFileReaders, DialogsListWhatTheManagerWrites)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nulls.gpx"));
    QByteArray bytes("<?xml version=\"1.0\"?>\n<gpx>\n"
                     "<wpt lat=\"-33.856\" lon=\"151.215\"></wpt>\n"
                     "<wpt lat=\"0\" lon=\"0\"><name>");
    bytes.append(QByteArray(40, '\0'));
    bytes.append("</name></wpt>\n</gpx>\n");
    ASSERT_TRUE(writeAll(path, bytes));
    const DialogRead dialog = ReadForDialog(path);
    ASSERT_EQ(dialog.points.size(), ReadForEditor(path).points.size());
    ASSERT_EQ(dialog.points.size(), 1);
    EXPECT_FLOAT_EQ(dialog.points[0].Pos.lat, -33.856f);
    const QString written = dir.filePath(QStringLiteral("written.gpx"));
    ASSERT_FALSE(WritePoints(written, dialog.points));
    EXPECT_EQ(ReadForDialog(written).points.size(), dialog.points.size());
}
