#pragma once
// Rows of fuzz input put into an SQLite table (the targets reading chart
// databases): every value bound, table and column names from the schema.
#include "charts/chart_database.h"
#include "fuzz_support.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

namespace FuzzSupport {

// A field of a "|"-separated row as an SQLite value: empty is NULL, a whole
// number is stored as a number, then a real, anything else as text.
inline QVariant SqlValue(const QString& text)
{
    if (text.isEmpty())
        return QVariant(QMetaType(QMetaType::QString));  // NULL
    bool ok = false;
    const qlonglong i = text.toLongLong(&ok);
    if (ok)
        return i;
    const double d = text.toDouble(&ok);
    if (ok)
        return d;
    return text;
}

// Writes an empty chart database (every table, no row) at `path`: the
// schema is made once, and each input starts from a copy of its bytes.
inline void WriteFreshChartDatabase(const QString& path)
{
    static const QByteArray blank = [] {
        const QString made = QDir(TempFolder()).filePath(QStringLiteral("blank-chart-database.l35"));
        QByteArray bytes;
        if (!ReadDataBases::CreateChartDatabase(made)) {
            QFile f(made);
            if (f.open(QIODevice::ReadOnly))
                bytes = f.readAll();
        }
        QFile::remove(made);
        return bytes;
    }();
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(blank);
}

// Opens a writer on a fuzz database that never waits for the disk: the
// rows of one input go in as one transaction, without a journal.
inline void FastWrites(QSqlDatabase& db)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA synchronous=OFF"));
    q.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
}

// Inserts `fields` into the first columns of `table`, as many as both have.
inline void InsertRow(QSqlDatabase& db, const QString& table, const QStringList& fields)
{
    const QSqlRecord columns = db.record(table);
    QStringList names;
    QStringList marks;
    for (int i = 0; i < columns.count() && i < fields.size(); ++i) {
        names << QLatin1Char('"') + columns.fieldName(i) + QLatin1Char('"');  // "Additional Notes"
        marks << QStringLiteral("?");
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    for (qsizetype i = 0; i < names.size(); ++i)
        q.addBindValue(SqlValue(fields[i]));
    q.exec();
}

}  // namespace FuzzSupport
