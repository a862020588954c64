// The KML viewer is the per-user program or the desktop's handler, started
// with the path as its one argument, never through a shell.
#include "platform/folders.h"
#include "platform/settings.h"
#include "platform/viewer.h"
#include "support/reference_tools.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary folder as the user-folders root, and TearDown clears the viewer
// handler, the desktop opener and that root again.
class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        Platform::SetUserFoldersRoot(tmp_.path());
    }
    void TearDown() override
    {
        // The tests install lambdas that capture their locals by reference, so leaving a hook set
        // would let a later call reach destroyed variables.
        Platform::SetViewerHandler({});
        Platform::SetDesktopFileOpener({});
        Platform::SetUserFoldersRoot({});
    }
    QTemporaryDir tmp_;
};

}  // namespace

TEST_F(ViewerTest, TheSettingElseTheDesktopsHandlerGetsThePath)
{
    QStringList opened;
    Platform::SetDesktopFileOpener([&](const QString& path) {
        opened << path;
        // With no KmlViewer setting saved, the path goes to the desktop opener unchanged, and its
        // false becomes OpenInViewer's result.
        return false;  // no handler for the type
    });
    EXPECT_FALSE(Platform::OpenInViewer(QStringLiteral("/d/Google Earth/a b.kml")));
    EXPECT_EQ(opened, QStringList{QStringLiteral("/d/Google Earth/a b.kml")});
    EXPECT_FALSE(Platform::OpenInViewer(QString()));

    std::vector<Platform::ViewerRequest> seen;
    Platform::SetViewerHandler([&](const Platform::ViewerRequest& r) {
        seen.push_back(r);
        return true;
    });
    // The setting is saved with blanks around the name, and the request below carries it trimmed.
    Platform::SaveSetting(QStringLiteral("Settings"), QStringLiteral("KmlViewer"), QStringLiteral(" marble "));
    // Once a handler is set, it receives the request, and its true is the result.
    EXPECT_TRUE(Platform::OpenInViewer(QStringLiteral("/d/x.kml")));
    ASSERT_EQ(seen.size(), size_t(1));
    EXPECT_EQ(seen[0].program, QStringLiteral("marble"));
    EXPECT_EQ(seen[0].path, QStringLiteral("/d/x.kml"));
    // The text names the folder holding the file, so "/d/Google Earth/x.kml" gives "/d/Google
    // Earth".
    EXPECT_EQ(Platform::NoViewerText(QStringLiteral("/d/Google Earth/x.kml")),
              QStringLiteral("No program is set up to show KML files. The file is in /d/Google Earth."));
}

TEST_F(ViewerTest, AProgramThatCannotStartIsAFailure)
{
    // The program named lies in the empty temporary folder, so it cannot start.
    Platform::SaveSetting(QStringLiteral("Settings"), QStringLiteral("KmlViewer"),
                          QDir(tmp_.path()).filePath(QStringLiteral("no-such-viewer")));
    EXPECT_FALSE(Platform::OpenInViewer(QDir(tmp_.path()).filePath(QStringLiteral("x.kml"))));
}

// A path holding blanks, quotes and shell syntax reaches the program as its
// one argument: `touch` creates exactly that file and nothing else runs.
TEST_F(ViewerTest, PathIsOneArgumentWithoutAShell)
{
    const QString touch = QStandardPaths::findExecutable(QStringLiteral("touch"));
    if (touch.isEmpty())
        QUORVEL_REFERENCE_MISSING("touch", "coreutils");
    Platform::SaveSetting(QStringLiteral("Settings"), QStringLiteral("KmlViewer"), touch);
    const QString path = QDir(tmp_.path()).filePath(QStringLiteral("a b'\"; touch pwned.kml"));
    ASSERT_TRUE(Platform::OpenInViewer(path));
    // The file may appear only after OpenInViewer returns, so this polls up to 100 times, 20 ms
    // apart.
    for (int i = 0; i < 100 && !QFile::exists(path); ++i)
        QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(path));
    // A pwned.kml beside the file would mean the text after the semicolon ran as a command.
    EXPECT_FALSE(QFile::exists(QDir(tmp_.path()).filePath(QStringLiteral("pwned.kml"))));
}
