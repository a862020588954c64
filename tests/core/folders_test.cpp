#include "core/folders.h"
#include "core/settings_state.h"
#include "platform/whole_file.h"
#include "support/user_folders_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class FoldersTest : public UserFoldersTest {
protected:
    SettingsState settings;
};

void makeFile(const QString& path, const QDateTime& modified)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("half a file");
    f.flush();  // before the time is set: a later flush would set it again
    ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
}

}  // namespace

// A save cut short (the program killed, the power lost) leaves its
// temporary file beside the data file; the next start clears such files from
// the program's folders, and only those.
TEST_F(FoldersTest, StartRemovesTheLeftoversOfInterruptedSaves)
{
    const QDateTime hourAgo = QDateTime::currentDateTimeUtc().addSecs(-3600);
    struct File {
        const char* path;  // under the test's root
        bool old;
        bool removed;
    };
    const File files[] = {
        {"AppData/QuorvelFiles/TorbellConfigv1000.cfg.quorvel-save-Ab12Cd", true, true},
        {"AppData/QuorvelFiles/~wind.dat.quorvel-save-Ab12Cd", true, true},
        {"Documents/QuorvelFiles/Routes/passage.gpx.quorvel-save-x9Y8z7", true, true},
        {"Documents/QuorvelFiles/Tracks/log.trk.quorvel-save-x9Y8z7", true, true},
        {"Documents/Grib Data/x.grb.quorvel-save-x9Y8z7", true, true},
        {"Program/TS/Solent.l25.quorvel-save-QQQQQQ", true, true},
        {"Program/Solent.csv.quorvel-save-QQQQQQ", true, true},
        {"Documents/QuorvelFiles/Routes/passage.gpx", true, false},                  // the user's file
        {"Documents/QuorvelFiles/Routes/passage.gpx.a1b2c3", true, false},           // not ours
        {"Documents/QuorvelFiles/Routes/other.gpx.quorvel-save-N0wN0w", false, false},  // being saved now
        {"Documents/Elsewhere/route.gpx.quorvel-save-x9Y8z7", true, false},          // not a data folder
    };
    for (const File& f : files)
        makeFile(path(QString::fromLatin1(f.path)), f.old ? hourAgo : QDateTime::currentDateTimeUtc());

    settings.SetUpUserFolders();

    for (const File& f : files)
        EXPECT_EQ(!QFile::exists(path(QString::fromLatin1(f.path))), f.removed) << f.path;
}

TEST_F(FoldersTest, DataFoldersAreTheProgramsOwn)
{
    settings.SetUpUserFolders();
    const QStringList folders = CORE::DataFolders(settings.DocumentsFolder, settings.AppDataFolder);
    for (const char* rel : {"AppData/QuorvelFiles", "Documents/QuorvelFiles", "Documents/QuorvelFiles/Routes",
                            "Documents/QuorvelFiles/Waypoints", "Documents/QuorvelFiles/Tracks",
                            "Documents/QuorvelFiles/My Dive Sites", "Documents/Grib Data", "Program",
                            "Program/Charts"})
        EXPECT_TRUE(folders.contains(path(QString::fromLatin1(rel)))) << rel;
    EXPECT_FALSE(folders.contains(documents())) << "the documents folder is the user's";
}
