#pragma once
// The one way the program replaces a file: every save goes through
// SaveWholeFile, so that a save either leaves the new file whole or the old
// file exactly as it was.
//
// The new contents are written to a temporary file beside the file, named
// <file name> + kSaveTempMarker + six letters or digits
// ("WindConfig.cfg.quorvel-save-k3PqZ9"), flushed to the disk (fsync), its
// size checked against what was written, and only then renamed over the
// file. A buffered writer would meet a full disk only when it closes, after
// claiming the bytes were taken: here every write, the fsync, the close and
// the rename are checked, and on the first failure the temporary file is
// removed and the reason given ("no space left on device").
//
// A save cut short by a crash or a power loss leaves only the temporary file
// behind; RemoveInterruptedSaves clears such files at the next start.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace Platform {

inline const QString kSaveTempMarker = QStringLiteral(".quorvel-save-");

// Replaces `path` with `bytes`. A file that exists keeps its permissions; a
// symbolic link keeps pointing at the file it names, which is the one
// replaced. Nothing when written; otherwise the old file is untouched and
// the reason reads "<path> not saved: <why>", <why> in lower case as the
// system gives it ("no space left on device", "permission denied").
std::optional<QString> SaveWholeFile(const QString& path, const QByteArray& bytes);

// The same save written a part at a time, for a file too large to build in
// memory first: the parts go to the temporary file as they come, and only
// commit() puts the file in place. A writer destroyed without a commit
// (the work was stopped, or failed) removes its temporary file and leaves
// the old file exactly as it was. After the first failure every write is
// refused and commit() gives the reason, in SaveWholeFile's form.
class WholeFileWriter {
public:
    explicit WholeFileWriter(const QString& path);
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    // False when this or an earlier write failed.
    bool write(const char* data, qint64 size);
    // Flushes, checks the size and renames; nothing when the file is in place.
    std::optional<QString> commit();
    // The reason of the first failure so far.
    const std::optional<QString>& failure() const { return failure_; }

private:
    bool fail(int error);
    void abandon();

    QString path_, target_, temp_;
    int fd_ = -1;
    qint64 written_ = 0;
    bool committed_ = false;
    std::optional<QString> failure_;
};

// "<path> not saved: <why>": the form of every reason SaveWholeFile gives.
QString NotSavedText(const QString& path, const QString& why);

// True when `fileName` (no folder) is one of SaveWholeFile's temporary
// files: the marker followed by exactly six letters or digits at its end,
// with a file name before it.
bool IsSaveTempName(const QString& fileName);

// Removes the temporary files of saves that never finished from each of
// `folders` (not their sub-folders): only names IsSaveTempName accepts, and
// only those last written before `modifiedBefore`, so that a save another
// copy of the program is making at this moment is left alone. Returns the
// paths removed.
QStringList RemoveInterruptedSaves(const QStringList& folders, const QDateTime& modifiedBefore);

}  // namespace Platform
