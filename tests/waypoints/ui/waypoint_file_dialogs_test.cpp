// Choosing, creating, saving and deleting waypoint files from the chart
// window's menus: the setting written is only the current file's folder
// and name, the chart's list and status bar follow, refusals and failures
// are said and change nothing.
#include "waypoint_window_fixture.h"

#include "core/config.h"
#include "waypoints/ui/waypoint_file_dialogs.h"
#include "waypoints/waypoint_list_model.h"

#include <QLabel>

namespace {

const QByteArray kEmptyDocument = "<?xml version=\"1.0\"?>\r\n" WRITTEN_GPX_START_TAG "\r\n</gpx>\r\n\r\n";

class WaypointFileDialogsTest : public WaypointWindowTest {
protected:
    std::optional<ConfigRecord> onDisk() const
    {
        QFile f(CMQuorvel1::ConfigFilePath(settings.AppDataFolder));
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        return DecodeConfigRecord(f.read(kConfigRecordBytes));
    }
    static QString text(const QString& field) { return Records::TrimNull(field).trimmed(); }
};

// "Harbour" typed in the file dialog: Harbour.gpx is made as the empty
// document and becomes current; record 1 holds the folder and the name and
// nothing else the program holds in memory; the status bar names it.
TEST_F(WaypointFileDialogsTest, LoadWayWithANewName)
{
    frmChart& w = open();
    TestSupport::DialogRecorder dialogs;
    const auto before = onDisk();
    ASSERT_TRUE(before);
    settings.Config.BoatSpeed = before->BoatSpeed + 2.5f;  // changed in memory only
    const QString folder = documentsFolder() + QStringLiteral("/Passages/");
    ASSERT_TRUE(QDir().mkpath(folder));
    dialogs.queueFile(folder + QStringLiteral("Harbour"));
    trigger(w, "mnuwaychoose");
    ASSERT_EQ(dialogs.fileDialogs().size(), 1u);
    EXPECT_TRUE(dialogs.fileDialogs()[0].acceptNewName);
    EXPECT_EQ(dialogs.fileDialogs()[0].kind, Platform::FileDialogRequest::Kind::Open);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(readAll(folder + QStringLiteral("Harbour.gpx")), kEmptyDocument);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("Harbour")));
    const auto after = onDisk();
    ASSERT_TRUE(after);
    EXPECT_EQ(text(after->WaypointFolder), folder);
    EXPECT_EQ(text(after->WaypointFile), QStringLiteral("Harbour.gpx"));
    EXPECT_EQ(after->BoatSpeed, before->BoatSpeed);
    EXPECT_EQ(WaypointFiles::CurrentFilePath(settings.Config), folder + QStringLiteral("Harbour.gpx"));
    EXPECT_EQ(w.statusPanel(3)->text(), QStringLiteral("Waypoints = Harbour.gpx"));
    EXPECT_TRUE(owners_.waypoints.Waypoints.isEmpty());

    // An existing file chosen (in a folder itself named like a GPX file) is
    // used as it is, untouched; the chart loads its points.
    const QString odd = documentsFolder() + QStringLiteral("/A.gpx/");
    ASSERT_TRUE(QDir().mkpath(odd));
    ASSERT_TRUE(QFile::copy(QDir(documentsFolder() + QStringLiteral("/QuorvelFiles/Waypoints")).filePath(
                                QStringLiteral("Sample.gpx")),
                            odd + QStringLiteral("A.gpx")));
    const QByteArray sample = readAll(odd + QStringLiteral("A.gpx"));
    dialogs.queueFile(odd + QStringLiteral("A.gpx"));
    trigger(w, "mnuFilWayLoad");
    EXPECT_EQ(text(onDisk()->WaypointFolder), odd);
    EXPECT_EQ(text(onDisk()->WaypointFile), QStringLiteral("A.gpx"));
    EXPECT_EQ(readAll(odd + QStringLiteral("A.gpx")), sample);
    EXPECT_GT(owners_.waypoints.Waypoints.size(), 3);
    EXPECT_EQ(w.statusPanel(3)->text(), QStringLiteral("Waypoints = A.gpx"));

    // Cancel changes nothing.
    trigger(w, "mnuwaychoose");
    EXPECT_EQ(text(settings.Config.WaypointFile), QStringLiteral("A.gpx"));
}

// A file that cannot be made is said; no setting changes, the window stays.
TEST_F(WaypointFileDialogsTest, LoadWayFailureChangesNoSetting)
{
    frmChart& w = open();
    TestSupport::DialogRecorder dialogs;
    const QString fileBefore = settings.Config.WaypointFile;
    const QString folderBefore = settings.Config.WaypointFolder;
    dialogs.queueFile(documentsFolder() + QStringLiteral("/no such folder/Harbour"));
    bool stayed = false;
    QTimer::singleShot(50, [&] {
        if (auto* d = qobject_cast<frmLoadWay*>(QApplication::activeModalWidget())) {
            stayed = true;
            d->reject();
        }
    });
    trigger(w, "mnuwaychoose");
    EXPECT_TRUE(stayed);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].startsWith(QStringLiteral("The waypoint file could not be created")));
    EXPECT_EQ(settings.Config.WaypointFile, fileBefore);
    EXPECT_EQ(settings.Config.WaypointFolder, folderBefore);
    EXPECT_EQ(text(onDisk()->WaypointFile), text(fileBefore));
}

TEST_F(WaypointFileDialogsTest, NewWayRefusalsThenCreates)
{
    frmChart& w = open();
    TestSupport::DialogRecorder dialogs;
    const QString folder = waypointFolder();
    whenShown<frmNewWay>([&](frmNewWay& d) {
        EXPECT_TRUE(child<QLabel>(d, "Label3")->text().contains(QDir::toNativeSeparators(folder)));
        auto* box = child<QLineEdit>(d, "txtNewWayName");
        click(d, "cmdOK");
        // Typed keys "." "\" "," ":" are dropped.
        typeInto(box, QStringLiteral("a.b\\c,d:e"));
        EXPECT_EQ(box->text(), QStringLiteral("abcde"));
        // Pasted names are checked as a whole.
        for (const char* pasted : {".hidden", "../Harbour", "sub/Harbour"}) {
            box->setText(QString::fromLatin1(pasted));
            click(d, "cmdOK");
        }
        EXPECT_EQ(dialogs.texts(), (QStringList{"Enter a new waypoint file name an then click the OK button",
                                                "Check Waypoint file name", "Check Waypoint file name",
                                                "Check Waypoint file name"}));
        EXPECT_TRUE(d.isVisible());
        dialogs.clear();

        // An existing name: No leaves everything, the window open.
        const QByteArray sample = readAll(QDir(folder).filePath(QStringLiteral("Sample.gpx")));
        box->setText(QStringLiteral("Sample"));
        dialogs.queueAnswer(Platform::MsgResult::No);
        click(d, "cmdOK");
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("File already exists - continue and overwrite the contents?")});
        EXPECT_EQ(readAll(QDir(folder).filePath(QStringLiteral("Sample.gpx"))), sample);
        EXPECT_TRUE(d.isVisible());
        dialogs.clear();

        // "Harbour.old" pasted gives Harbour.gpx.
        box->setText(QStringLiteral(" Harbour.old "));
        click(d, "cmdOK");
        EXPECT_FALSE(d.isVisible());
    });
    trigger(w, "mnuWayCreateNew");
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(readAll(QDir(folder).filePath(QStringLiteral("Harbour.gpx"))), kEmptyDocument);
    EXPECT_EQ(text(onDisk()->WaypointFile), QStringLiteral("Harbour.gpx"));
    EXPECT_EQ(text(onDisk()->WaypointFolder), folder);
    EXPECT_EQ(w.statusPanel(3)->text(), QStringLiteral("Waypoints = Harbour.gpx"));
    EXPECT_TRUE(owners_.waypoints.Waypoints.isEmpty());
}

// A folder where the file cannot be made: said, no setting changed, the
// window open for another try.
TEST_F(WaypointFileDialogsTest, NewWayInAFolderThatCannotBeWritten)
{
    frmChart& w = open();
    TestSupport::DialogRecorder dialogs;
    const QString folder = waypointFolder();
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // With rights that ignore a read-only folder, the folder is moved away.
    const bool moved = QFileInfo(folder).isWritable();
    const QString aside = QDir::cleanPath(folder) + QStringLiteral(".aside");
    if (moved) {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ASSERT_TRUE(QDir().rename(folder, aside));
    }
    const QString fileBefore = settings.Config.WaypointFile;
    whenShown<frmNewWay>([&](frmNewWay& d) {
        child<QLineEdit>(d, "txtNewWayName")->setText(QStringLiteral("Harbour"));
        click(d, "cmdOK");
        EXPECT_TRUE(d.isVisible());
    });
    trigger(w, "mnuWayCreateNew");
    if (moved)
        ASSERT_TRUE(QDir().rename(aside, folder));
    else
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].startsWith(QStringLiteral("The waypoint file could not be created")));
    EXPECT_EQ(settings.Config.WaypointFile, fileBefore);
    EXPECT_EQ(text(onDisk()->WaypointFile), text(fileBefore));
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("Harbour.gpx"))));
}

// Save as: the chart's list under a new name; the current file stays; an
// existing name is asked about, No writes nothing.
TEST_F(WaypointFileDialogsTest, WaySaveWritesTheChartsList)
{
    frmChart& w = open();
    TestSupport::DialogRecorder dialogs;
    const QString folder = waypointFolder();
    const QStringList chart = names(owners_.waypoints.Waypoints);
    const QString other = QDir(folder).filePath(QStringLiteral("Other.gpx"));
    ASSERT_FALSE(WaypointFiles::WriteEmptyDocument(other).has_value());
    whenShown<frmWaySave>([&](frmWaySave& d) {
        clickFile(child<QListWidget>(d, "routeFileBox"), QStringLiteral("Other.gpx"));
        EXPECT_EQ(child<QLineEdit>(d, "txtNewRouteName")->text(), QStringLiteral("Other.gpx"));
        dialogs.queueAnswer(Platform::MsgResult::No);
        click(d, "cmdOK");
        EXPECT_EQ(readAll(other), kEmptyDocument);
        EXPECT_TRUE(d.isVisible());
        typeInto(child<QLineEdit>(d, "txtNewRouteName"), QStringLiteral("Copy?.of"));
        EXPECT_EQ(child<QLineEdit>(d, "txtNewRouteName")->text(), QStringLiteral("Copyof"));
        click(d, "cmdOK");
    });
    trigger(w, "mnuWaySave");
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("File already exists - continue and overwrite the contents?")});
    expectReadableFile(QDir(folder).filePath(QStringLiteral("Copyof.gpx")), chart);
    EXPECT_EQ(text(settings.Config.WaypointFile), QStringLiteral("Sample.gpx"));
    EXPECT_EQ(w.statusPanel(3)->text(), QStringLiteral("Waypoints = Sample.gpx"));

    // An empty chart list saves the empty document.
    owners_.waypoints.Waypoints.clear();
    whenShown<frmWaySave>([&](frmWaySave& d) {
        child<QLineEdit>(d, "txtNewRouteName")->setText(QStringLiteral("Nothing"));
        click(d, "cmdOK");
    });
    trigger(w, "mnuFileWayPoints");
    EXPECT_EQ(readAll(QDir(folder).filePath(QStringLiteral("Nothing.gpx"))), kEmptyDocument);
}

// The clicked file itself is listed and deleted, whatever dots its name
// holds; No keeps it.
TEST_F(WaypointFileDialogsTest, DeleteWayDeletesTheClickedFile)
{
    frmChart& w = open();
    TestSupport::DialogRecorder dialogs;
    const QString folder = WaypointFiles::StandardFolder(settings.DocumentsFolder);
    const QString dotted = QDir(folder).filePath(QStringLiteral("my.route.gpx"));
    const QString my = QDir(folder).filePath(QStringLiteral("my.gpx"));
    GPXWaypoint a = GPXBits::NewWaypointRecord();
    a.Name = GPXBits::FixedField(QStringLiteral("Route point"), 20);
    a.Pos.lat = -1.5f;
    GPXWaypoint nameless = GPXBits::NewWaypointRecord();
    nameless.Pos.lat = 2.5f;
    ASSERT_FALSE(WaypointFiles::WritePoints(dotted, {a, nameless}).has_value());
    ASSERT_FALSE(WaypointFiles::WriteEmptyDocument(my).has_value());
    whenShown<frmdeleteWay>([&](frmdeleteWay& d) {
        click(d, "cmdOK");
        clickFile(child<QListWidget>(d, "File1"), QStringLiteral("my.route.gpx"));
        EXPECT_EQ(child<QLabel>(d, "lblFileToUse")->text(), QStringLiteral("my.route.gpx"));
        EXPECT_EQ(d.model()->rowCount(), 2);
        dialogs.queueAnswer(Platform::MsgResult::No);
        click(d, "cmdOK");
        EXPECT_TRUE(QFile::exists(dotted));
        EXPECT_TRUE(d.isVisible());
        dialogs.queueAnswer(Platform::MsgResult::Yes);
        click(d, "cmdOK");
    });
    trigger(w, "mnuFileWayDelete");
    ASSERT_EQ(dialogs.texts().size(), 3);
    EXPECT_EQ(dialogs.texts()[0], QStringLiteral("Select file by clicking a name in the list, followed by the OK button"));
    EXPECT_TRUE(dialogs.texts()[1].contains(QStringLiteral("**my.route**")));
    EXPECT_FALSE(QFile::exists(dotted));
    EXPECT_TRUE(QFile::exists(my));
}

}  // namespace
