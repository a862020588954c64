#include "platform/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <utility>
#include <unistd.h>

namespace Platform {
namespace {

constexpr int kRandomChars = 6;
constexpr int kNameMax = 255;  // bytes of one name in a folder (NAME_MAX)

// The system's text for an error number, first letter in lower case when
// the word is not an abbreviation ("no space left on device", "I/O error").
QString reasonOf(int error)
{
    QString why = QString::fromStdString(std::generic_category().message(error));
    if (why.size() > 1 && why[0].isUpper() && why[1].isLower())
        why[0] = why[0].toLower();
    return why;
}

QString randomChars()
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    for (int i = 0; i < kRandomChars; ++i)
        s += QLatin1Char(kAlphabet[QRandomGenerator::global()->bounded(int(sizeof kAlphabet) - 1)]);
    return s;
}

// The file a save replaces: the file a symbolic link names, so that the
// link stays and the file it points at gets the new contents.
QString fileToReplace(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return info.absoluteFilePath();
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

// A temporary file beside `target`, created exclusively. Its descriptor, or
// -1 with errno set.
int createTemp(const QString& target, QString* tempPath)
{
    const QFileInfo info(target);
    QString base = info.fileName();
    const qsizetype extra = kSaveTempMarker.size() + kRandomChars;
    while (!base.isEmpty() && QFile::encodeName(base).size() + extra > kNameMax)
        base.chop(1);
    struct stat old {};
    const bool exists = ::stat(QFile::encodeName(target).constData(), &old) == 0;
    // Until it takes the old file's permissions nobody else may read it.
    const mode_t mode = exists ? 0600 : 0666;
    for (int attempt = 0; attempt < 100; ++attempt) {
        *tempPath = info.dir().filePath(base + kSaveTempMarker + randomChars());
        const int fd = ::open(QFile::encodeName(*tempPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            if (exists)
                ::fchmod(fd, old.st_mode & 07777);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// Writes everything, going on after partial writes. 0, or the error number.
int writeAll(int fd, const char* data, qint64 size)
{
    qint64 left = size;
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(std::min<qint64>(left, qint64(1) << 30)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;  // the device takes nothing more
        data += n;
        left -= n;
    }
    return 0;
}

void syncFolder(const QString& folder)
{
    // The rename is made lasting by flushing the folder; a file system that
    // cannot do that still has the rename, so a failure here is not one of
    // the save.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool isSaveTempSuffix(QStringView tail)
{
    if (tail.size() != kRandomChars)
        return false;
    return std::all_of(tail.begin(), tail.end(), [](QChar c) {
        return c.unicode() < 128 && (c.isLetterOrNumber());
    });
}

}  // namespace

QString NotSavedText(const QString& path, const QString& why)
{
    return QStringLiteral("%1 not saved: %2").arg(QDir::toNativeSeparators(path), why);
}

WholeFileWriter::WholeFileWriter(const QString& path) : path_(path)
{
    if (path.isEmpty() || QFileInfo(path).fileName().isEmpty()) {
        failure_ = NotSavedText(path, QStringLiteral("no file name was given"));
        return;
    }
    if (QFileInfo(path).isDir()) {
        failure_ = NotSavedText(path, QStringLiteral("it is a folder"));
        return;
    }
    target_ = fileToReplace(path);
    fd_ = createTemp(target_, &temp_);
    if (fd_ < 0)
        failure_ = NotSavedText(path, reasonOf(errno));
}

WholeFileWriter::~WholeFileWriter()
{
    if (!committed_)
        abandon();
}

void WholeFileWriter::abandon()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temp_.isEmpty())
        ::unlink(QFile::encodeName(temp_).constData());
    temp_.clear();
}

bool WholeFileWriter::fail(int error)
{
    abandon();
    failure_ = NotSavedText(path_, reasonOf(error));
    return false;
}

bool WholeFileWriter::write(const char* data, qint64 size)
{
    if (failure_)
        return false;
    if (const int error = writeAll(fd_, data, size))
        return fail(error);
    written_ += size;
    return true;
}

std::optional<QString> WholeFileWriter::commit()
{
    if (failure_)
        return failure_;
    // Some file systems (network ones, and those that allocate late) report
    // a full device only when the data goes to the disk.
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) {
        fail(errno);
        return failure_;
    }
    struct stat written {};
    if (::fstat(fd_, &written) != 0) {
        fail(errno);
        return failure_;
    }
    if (qint64(written.st_size) != written_) {
        abandon();
        failure_ = NotSavedText(path_, QStringLiteral("only %1 of %2 bytes reached the disk")
                                           .arg(qint64(written.st_size))
                                           .arg(written_));
        return failure_;
    }
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) {
        fail(errno);
        return failure_;
    }
    if (::rename(QFile::encodeName(temp_).constData(), QFile::encodeName(target_).constData()) != 0) {
        fail(errno);
        return failure_;
    }
    committed_ = true;
    temp_.clear();
    syncFolder(QFileInfo(target_).absolutePath());
    return std::nullopt;
}

std::optional<QString> SaveWholeFile(const QString& path, const QByteArray& bytes)
{
    WholeFileWriter writer(path);
    writer.write(bytes.constData(), bytes.size());
    return writer.commit();
}

bool IsSaveTempName(const QString& fileName)
{
    const qsizetype at = fileName.lastIndexOf(kSaveTempMarker);
    if (at <= 0)
        return false;
    return isSaveTempSuffix(QStringView(fileName).mid(at + kSaveTempMarker.size()));
}

QStringList RemoveInterruptedSaves(const QStringList& folders, const QDateTime& modifiedBefore)
{
    QStringList removed;
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        const QDir dir(folder);
        const QFileInfoList found =
            dir.entryInfoList({QStringLiteral("*") + kSaveTempMarker + QStringLiteral("*")},
                              QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
        for (const QFileInfo& f : found) {
            if (!IsSaveTempName(f.fileName()) || f.lastModified() >= modifiedBefore)
                continue;
            if (QFile::remove(f.absoluteFilePath()))
                removed.append(f.absoluteFilePath());
        }
    }
    return removed;
}

}  // namespace Platform
