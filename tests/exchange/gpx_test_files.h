#pragma once
// Files for the GPX tests: the fixtures in tests/exchange/fixtures, files
// written into a temporary folder, and xmllint (libxml2-utils) as the outside
// judge of whether a written file is well-formed XML.
#include "support/gpx_references.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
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

// xmllint (libxml2-utils), the outside judge shared with the waypoint tests.
using GpxReferences::Xmllint;
using GpxReferences::XmllintComplaint;

}  // namespace GpxTestFiles
