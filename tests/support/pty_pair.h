#pragma once
// A pair of linked ptys made by socat: what is written into `feed` arrives
// at `device`, as from a receiver on a serial port. Killed with the object.
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

namespace TestSupport {

struct PtyPair {
    QProcess socat;
    QString device, feed;
    // False when socat is missing or the links did not appear.
    bool Start(const QTemporaryDir& dir)
    {
        const QString exe = QStandardPaths::findExecutable("socat");
        if (exe.isEmpty())
            return false;
        device = dir.filePath("gps");
        feed = dir.filePath("feed");
        socat.start(exe, {"pty,raw,echo=0,link=" + device, "pty,raw,echo=0,link=" + feed});
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && !(QFileInfo::exists(device) && QFileInfo::exists(feed)))
            QThread::msleep(20);
        return QFileInfo::exists(device) && QFileInfo::exists(feed);
    }
    // Killed, socat leaves its links behind, pointing at pty numbers that
    // another test's socat may get next: they go too, as a removed
    // device's node goes.
    ~PtyPair()
    {
        socat.kill();
        socat.waitForFinished(5000);
        QFile::remove(device);
        QFile::remove(feed);
    }
};

}  // namespace TestSupport
