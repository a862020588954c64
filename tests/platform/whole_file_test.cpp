#include "platform/whole_file.h"
#include "support/full_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Platform::SaveWholeFile;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writePlain(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The names in a folder other than `except`: what a save left behind.
QStringList namesIn(const QString& folder, const QStringList& except = {})
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& e : except)
        names.removeAll(e);
    return names;
}

QByteArray pattern(qsizetype size)
{
    QByteArray b(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        b[i] = char('A' + i % 26);
    return b;
}

}  // namespace

TEST(WholeFile, ReplacesTheFileAndLeavesNothingElse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("route.gpx"));
    writePlain(path, "old contents");
    EXPECT_FALSE(SaveWholeFile(path, "new").has_value());
    EXPECT_EQ(readAll(path), QByteArray("new"));
    EXPECT_EQ(namesIn(dir.path()), QStringList{QStringLiteral("route.gpx")});
    // An empty file is a file too (an empty track).
    EXPECT_FALSE(SaveWholeFile(path, {}).has_value());
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

TEST(WholeFile, KeepsPermissionsAndSymbolicLinks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cfg"));
    writePlain(path, "old");
    const QFileDevice::Permissions chosen = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, chosen));
    ASSERT_FALSE(SaveWholeFile(path, "new").has_value());
    const QFileDevice::Permissions modeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                              QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(path) & modeBits, chosen);

    // The user keeps the route in another folder and links to it.
    QDir(dir.path()).mkdir(QStringLiteral("elsewhere"));
    const QString real = dir.filePath(QStringLiteral("elsewhere/real.gpx"));
    writePlain(real, "old");
    const QString link = dir.filePath(QStringLiteral("link.gpx"));
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_FALSE(SaveWholeFile(link, "new").has_value());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(real), QByteArray("new"));
}

TEST(WholeFile, ReasonsNameTheFileAndTheCause)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/x.gpx"));
    const auto failed = SaveWholeFile(missing, "x");
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(*failed, QDir::toNativeSeparators(missing) + QStringLiteral(" not saved: no such file or directory"));

    const auto folder = SaveWholeFile(dir.path(), "x");
    ASSERT_TRUE(folder.has_value());
    EXPECT_TRUE(folder->endsWith(QStringLiteral("not saved: it is a folder"))) << folder->toStdString();
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());
}

// The fault this writer mends: a buffered writer met the full disk only at
// its close and renamed a short or empty file over the old one. Sizes below
// Qt's 16 KB write buffer, one across it, and one larger than the disk.
TEST(WholeFile, FullDiskKeepsTheOldFileByteForByte)
{
    TestSupport::FullDisk disk;
    FULL_DISK_OR_SKIP(disk);
    const QString path = disk.path(QStringLiteral("TorbellConfigv1000.cfg"));
    const QByteArray old = pattern(3000);
    writePlain(path, old);
    ASSERT_TRUE(disk.Fill());
    for (const qsizetype size : {qsizetype(1), qsizetype(1024), qsizetype(16 * 1024), qsizetype(200 * 1024)}) {
        SCOPED_TRACE(size);
        const auto failed = SaveWholeFile(path, pattern(size));
        ASSERT_TRUE(failed.has_value());
        EXPECT_EQ(*failed, QDir::toNativeSeparators(path) + QStringLiteral(" not saved: no space left on device"));
        EXPECT_EQ(readAll(path), old);
        EXPECT_EQ(namesIn(disk.dir(), {QStringLiteral(".filler")}), QStringList{QFileInfo(path).fileName()});
    }
    // A new file is not made at all.
    const QString fresh = disk.path(QStringLiteral("new.gpx"));
    EXPECT_TRUE(SaveWholeFile(fresh, "x").has_value());
    EXPECT_FALSE(QFile::exists(fresh));
}

// With some room left a save that needs more stops part-way: the old file
// stays whole, and once room is made the same save goes through.
TEST(WholeFile, NearlyFullDiskKeepsTheOldFileUntilThereIsRoom)
{
    TestSupport::FullDisk disk;
    FULL_DISK_OR_SKIP(disk);
    const QString path = disk.path(QStringLiteral("Save Route.gpx"));
    const QByteArray old = pattern(20 * 1024);
    writePlain(path, old);
    const QByteArray bigger = pattern(50 * 1024);
    const auto failed = SaveWholeFile(path, bigger);  // 20 KB held, 50 KB more needed, 64 KB in all
    ASSERT_TRUE(failed.has_value());
    EXPECT_TRUE(failed->endsWith(QStringLiteral("not saved: no space left on device"))) << failed->toStdString();
    EXPECT_EQ(readAll(path), old);
    EXPECT_EQ(namesIn(disk.dir()), QStringList{QStringLiteral("Save Route.gpx")});
    ASSERT_FALSE(SaveWholeFile(path, pattern(30 * 1024)).has_value());
    EXPECT_EQ(readAll(path), pattern(30 * 1024));
}

TEST(WholeFile, TemporaryNames)
{
    struct Case {
        const char* name;
        bool ours;
    };
    const Case cases[] = {
        {"route.gpx.quorvel-save-a1B2c3", true},
        {"~wind.dat.quorvel-save-ZZZZZZ", true},
        {"route.gpx", false},
        {".quorvel-save-a1B2c3", false},               // no file name before the marker
        {"route.gpx.quorvel-save-a1B2c", false},       // five characters
        {"route.gpx.quorvel-save-a1B2c3d", false},     // seven
        {"route.gpx.quorvel-save-a1B2c3.gpx", false},  // the user's own name
        {"route.gpx.quorvel-save-a1-2c3", false},      // not a letter or digit
        {"route.gpx.Xy12Ab", false},                   // another program's temporary file
    };
    for (const Case& c : cases)
        EXPECT_EQ(Platform::IsSaveTempName(QString::fromLatin1(c.name)), c.ours) << c.name;
}

TEST(WholeFile, RemovesOnlyOurOldTemporaryFiles)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("Routes"));
    QDir(dir.path()).mkdir(QStringLiteral("Routes/deeper"));
    const QDateTime start = QDateTime::currentDateTimeUtc();
    const QDateTime longAgo = start.addSecs(-3600);
    struct File {
        const char* name;
        bool old;
        bool removed;
    };
    const File files[] = {
        {"Routes/passage.gpx.quorvel-save-k3PqZ9", true, true},
        {"Routes/passage.gpx", true, false},
        {"Routes/passage.gpx.quorvel-save-k3PqZ", true, false},   // not our pattern
        {"Routes/notes.quorvel-save-k3PqZ9.txt", true, false},    // not our pattern
        {"Routes/fresh.gpx.quorvel-save-AAAAAA", false, false},   // a save under way
        {"Routes/deeper/x.gpx.quorvel-save-BBBBBB", true, false}, // below the folders given
    };
    for (const File& f : files) {
        const QString p = dir.filePath(QString::fromLatin1(f.name));
        writePlain(p, "x");
        QFile file(p);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(f.old ? longAgo : start, QFileDevice::FileModificationTime));
    }
    const QStringList removed =
        Platform::RemoveInterruptedSaves({dir.filePath(QStringLiteral("Routes")), dir.filePath(QStringLiteral("gone"))},
                                         start.addSecs(-120));
    for (const File& f : files) {
        const QString p = dir.filePath(QString::fromLatin1(f.name));
        EXPECT_EQ(!QFile::exists(p), f.removed) << f.name;
        EXPECT_EQ(removed.contains(QFileInfo(p).absoluteFilePath()), f.removed) << f.name;
    }
}

// A file written a part at a time: in place only at the commit; a writer
// given up part-way, or one that meets a full disk in its tenth part,
// leaves the old file and nothing beside it.
TEST(WholeFile, WrittenInPartsReplacesTheFileOnlyAtTheCommit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("~wind.dat"));
    const QByteArray old = pattern(100);
    writePlain(path, old);
    {
        Platform::WholeFileWriter writer(path);
        for (int k = 0; k < 4; ++k)
            ASSERT_TRUE(writer.write(pattern(1000).constData(), 1000));
        EXPECT_EQ(readAll(path), old) << "nothing shows before the commit";
        EXPECT_EQ(namesIn(dir.path()).size(), 2);
    }
    EXPECT_EQ(readAll(path), old) << "given up: the old file stays";
    EXPECT_EQ(namesIn(dir.path()), QStringList{QStringLiteral("~wind.dat")});

    Platform::WholeFileWriter writer(path);
    QByteArray whole;
    for (int k = 0; k < 4; ++k) {
        const QByteArray part = pattern(1000 + k);
        whole += part;
        ASSERT_TRUE(writer.write(part.constData(), part.size()));
    }
    EXPECT_FALSE(writer.commit().has_value());
    EXPECT_EQ(readAll(path), whole);
    EXPECT_EQ(namesIn(dir.path()), QStringList{QStringLiteral("~wind.dat")});

    Platform::WholeFileWriter folder(dir.path());
    EXPECT_FALSE(folder.write("x", 1));
    ASSERT_TRUE(folder.commit().has_value());
    EXPECT_TRUE(folder.commit()->endsWith(QStringLiteral("not saved: it is a folder")));
}

TEST(WholeFile, WrittenInPartsOnAFullDiskKeepsTheOldFile)
{
    TestSupport::FullDisk disk;
    FULL_DISK_OR_SKIP(disk);
    const QString path = disk.path(QStringLiteral("~wind.dat"));
    const QByteArray old = pattern(20 * 1024);
    writePlain(path, old);
    Platform::WholeFileWriter writer(path);
    bool refused = false;
    for (int k = 0; k < 20 && !refused; ++k)  // 80 KB into 64 KB
        refused = !writer.write(pattern(4096).constData(), 4096);
    const auto failed = writer.commit();
    ASSERT_TRUE(failed.has_value());
    EXPECT_TRUE(refused || failed->contains(QStringLiteral("no space"))) << failed->toStdString();
    EXPECT_TRUE(failed->endsWith(QStringLiteral("not saved: no space left on device"))) << failed->toStdString();
    EXPECT_FALSE(writer.write("x", 1)) << "every write after a failure is refused";
    EXPECT_EQ(readAll(path), old);
    EXPECT_EQ(namesIn(disk.dir()), QStringList{QStringLiteral("~wind.dat")});
}
