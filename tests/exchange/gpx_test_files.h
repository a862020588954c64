#pragma once
// Files for the GPX tests: the fixtures in tests/exchange/fixtures, files
// written into a temporary folder, and xmllint (libxml2-utils) as the outside
// judge of whether a written file is well-formed XML.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace GpxTestFiles {

inline QString FixturePath(const QString& name)
{
    return QDir(QStringLiteral(QUORVEL_SOURCE_DIR "/tests/exchange/fixtures")).filePath(name);
}

inline QByteArray FixtureBytes(const QString& name)
{
    QFile f(FixturePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes `bytes` as `name` in `folder`; the file's path.
inline QString WriteFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(folder).filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return path;
}

inline QString Xmllint() { return QStandardPaths::findExecutable(QStringLiteral("xmllint")); }

// What `xmllint --noout` says of the file: empty when it is well-formed.
inline QString XmllintComplaint(const QString& path)
{
    QProcess p;
    p.start(Xmllint(), {QStringLiteral("--noout"), path});
    if (!p.waitForFinished(60000))
        return QStringLiteral("xmllint did not finish");
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return {};
    return QStringLiteral("exit %1: %2").arg(p.exitCode()).arg(QString::fromUtf8(p.readAllStandardError()));
}

}  // namespace GpxTestFiles

#define REQUIRE_XMLLINT()                                                    \
    do {                                                                     \
        if (GpxTestFiles::Xmllint().isEmpty())                               \
            GTEST_SKIP() << "xmllint (libxml2-utils) not installed";         \
    } while (0)
