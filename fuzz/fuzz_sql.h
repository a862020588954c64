#pragma once
// Rows of fuzz input put into an SQLite table (the targets reading chart
// databases): every value bound, table and column names from the schema.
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

// Inserts `fields` into the first columns of `table`, as many as both have.
inline void InsertRow(QSqlDatabase& db, const QString& table, const QStringList& fields)
{
    const QSqlRecord columns = db.record(table);
    QStringList names;
    QStringList marks;
    for (int i = 0; i < columns.count() && i < fields.size(); ++i) {
        names << columns.fieldName(i);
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
