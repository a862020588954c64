#pragma once
// The sqlite3 command line (Debian package sqlite3) as the reference reader
// of the polar database. Header only.
#include "support/reference_tools.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace TestSupport {

inline QString Sqlite3() { return QStandardPaths::findExecutable(QStringLiteral("sqlite3")); }

// What sqlite3 prints for `args` run on the database `path`.
inline QString RunSqlite3(const QString& path, const QStringList& args)
{
    QProcess p;
    p.start(Sqlite3(), QStringList{path} + args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The numbers of a one-column sqlite3 -csv listing, or of its second column.
inline QVector<double> Sqlite3Column(const QString& path, const QString& select, int column = 0)
{
    QVector<double> values;
    for (const QString& line : RunSqlite3(path, {QStringLiteral("-csv"), select}).split(QLatin1Char('\n'),
                                                                                        Qt::SkipEmptyParts))
        values << line.split(QLatin1Char(',')).value(column).toDouble();
    return values;
}

}  // namespace TestSupport

#define REQUIRE_SQLITE3()                                                   \
    do {                                                                    \
        if (::TestSupport::Sqlite3().isEmpty())                             \
            QUORVEL_REFERENCE_MISSING("sqlite3", "sqlite3");               \
    } while (0)
