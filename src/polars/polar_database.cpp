/*
 * PolarDatabase owns one named SQLite connection, the SetUps list and the chosen polar table read
 * whole into memory, with the table's own spelling of its name and speed fields. Open must come
 * first and OpenSetUp second; WriteColumn and WriteCell need both, and they change the file first
 * and the table in memory only after the file has taken the write, so the two stay alike. A
 * failure at any stage clears what that stage would have set. DatabasePath copies the shipped file
 * to the user's folder once, and that copy is the one written.
 */
#include "polars/polar_database.h"

#include "polars/polar_plot.h"

#include "core/config.h"
#include "platform/folders.h"
#include "platform/program_folder.h"
#include "platform/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QVariant>
#include <cmath>

namespace Polars {

namespace {

// One box per row, box k standing for 30 + kAngleStep·k degrees.
constexpr int kColumnRows = 31;

QString missing(const QString& what) { return QStringLiteral("Polars.mdb: %1 is missing.").arg(what); }

// A cell as a number: NULL, or a stored text that is no number, is empty.
std::optional<float> cellValue(const QVariant& v)
{
    // Example: "12.5" gives 12.5f; NULL, "abc", infinity and NaN all give nothing.
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return static_cast<float>(d);
}

}  // namespace

PolarDatabase::PolarDatabase() = default;

PolarDatabase::~PolarDatabase() { close(); }

void PolarDatabase::close()
{
    table_.reset();
    setUps_.clear();
    tableStoredName_.clear();
    if (!connection_.isEmpty()) {
        {
            // The handle lives in its own scope, so it is gone before removeDatabase; Qt warns
            // while copies of a connection are still alive. The false argument keeps database()
            // from opening it.
            QSqlDatabase db = QSqlDatabase::database(connection_, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(connection_);
        connection_.clear();
    }
}

bool PolarDatabase::IsOpen() const { return !connection_.isEmpty(); }

Outcome PolarDatabase::Open(const QString& path)
{
    // Whatever was open goes first, so a failed Open leaves nothing open.
    close();
    // Checked before SQLite is asked, because SQLite would create an empty database at a missing
    // path.
    if (!QFileInfo(path).isFile())
        return {false, missing(QStringLiteral("the file ") + QDir::toNativeSeparators(path))};
    // A fresh UUID name per Open, so no two PolarDatabase objects share or replace each other's Qt
    // connection.
    const QString name = QStringLiteral("polars-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            const QString why = db.lastError().text();
            // The handle is dropped before the connection is removed, for the same reason as in
            // close().
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            return {false, QStringLiteral("Polars.mdb could not be opened: ") + why};
        }
    }
    // Set before readSetUps, which looks the connection up by this name.
    connection_ = name;
    // The reading is done in its own scope so that no handle on the
    // connection is alive when a failure closes it.
    const QString problem = readSetUps();
    if (!problem.isEmpty()) {
        // Drops the connection, so IsOpen is false after any failed Open.
        close();
        return {false, problem};
    }
    return {true, {}};
}

QString PolarDatabase::readSetUps()
{
    QSqlDatabase db = QSqlDatabase::database(connection_);
    // SQLite opens any file and reads it only at the first statement; the
    // list of tables hides that failure, so a file that is no database is
    // found here, before it could pass for one without the table SetUps.
    if (QFileInfo(db.databaseName()).size() == 0)
        return QStringLiteral("Polars.mdb is empty: it is not a polar database.");
    {
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
            return QStringLiteral("Polars.mdb is not a polar database: %1.").arg(probe.lastError().databaseText());
    }
    QString setUpsName;
    // Matched without regard to letter case; with several matches the last wins, and its stored
    // spelling is what the SQL uses.
    for (const QString& t : db.tables()) {
        if (t.compare(QStringLiteral("SetUps"), Qt::CaseInsensitive) == 0)
            setUpsName = t;
    }
    if (setUpsName.isEmpty())
        return missing(QStringLiteral("the table SetUps"));
    const QSqlRecord rec = db.record(setUpsName);
    const int field = rec.indexOf(QStringLiteral("SetUp"));
    if (field < 0)
        return missing(QStringLiteral("the field SetUp of SetUps"));
    QSqlQuery q(db);
    // Both names go through the driver's identifier quoting, so a name holding spaces or quotes
    // still forms a valid statement.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                            .arg(db.driver()->escapeIdentifier(rec.fieldName(field), QSqlDriver::FieldName),
                                 db.driver()->escapeIdentifier(setUpsName, QSqlDriver::TableName));
    if (!q.exec(sql))
        return QStringLiteral("Polars.mdb: SetUps could not be read: ") + q.lastError().text();
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    // Assigned only after every row was read, so a failed read leaves the list empty.
    setUps_ = names;
    return {};
}

Outcome PolarDatabase::OpenSetUp(const QString& setUpText)
{
    // The previous set-up is dropped first, so any failure below leaves none open.
    table_.reset();
    tableStoredName_.clear();
    if (!IsOpen())
        return {false, kSelectSetUp};
    const QString wanted = setUpText.trimmed();
    QSqlDatabase db = QSqlDatabase::database(connection_);
    QString stored;
    for (const QString& t : db.tables()) {
        // An empty or all-blank text matches no table and ends in the "missing" message with no
        // name.
        if (!wanted.isEmpty() && t.compare(wanted, Qt::CaseInsensitive) == 0)
            stored = t;
    }
    if (stored.isEmpty())
        return {false, missing(QStringLiteral("the polar table ") + wanted)};
    return readTable(stored);
}

Outcome PolarDatabase::readTable(const QString& stored)
{
    QSqlDatabase db = QSqlDatabase::database(connection_);
    const QSqlRecord rec = db.record(stored);
    QStringList fields;
    // Field names come only from the fixed list; the table's own spelling
    // is what SQL is given.
    QStringList wanted = SpeedFieldNames();
    // The angle field goes first, so column 0 of the result is the angle and column i + 1 is speed
    // field i.
    wanted.prepend(kAngleField);
    for (const QString& f : wanted) {
        QString found;
        // The last field whose name matches without regard to case wins.
        for (int i = 0; i < rec.count(); ++i) {
            if (rec.fieldName(i).compare(f, Qt::CaseInsensitive) == 0)
                found = rec.fieldName(i);
        }
        if (found.isEmpty())
            return {false, missing(QStringLiteral("the field %1 of the polar table %2").arg(f, stored))};
        fields << db.driver()->escapeIdentifier(found, QSqlDriver::FieldName);
    }
    QSqlQuery q(db);
    const QString sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                            .arg(fields.join(QLatin1Char(',')),
                                 db.driver()->escapeIdentifier(stored, QSqlDriver::TableName));
    if (!q.exec(sql))
        return {false, QStringLiteral("Polars.mdb: the polar table %1 could not be read: %2")
                           .arg(stored, q.lastError().text())};
    PolarTable t;
    t.name = stored;
    while (q.next()) {
        PolarRow row;
        // An angle cell that is empty, text or no angle off the wind would
        // open as a row at 0° and give its speeds to the wrong heading.
        const std::optional<float> angle = cellValue(q.value(0));
        // Example: a NULL angle cell reads "the wind angle 'NULL' is no number"; a number is
        // checked against the wind-angle rule.
        const std::optional<QString> angleProblem =
            angle ? RuleProblem(kWindAngleRule, *angle)
                  : std::optional<QString>(QStringLiteral("the wind angle '%1' is no number")
                                               .arg(q.value(0).isNull() ? QStringLiteral("NULL")
                                                                        : q.value(0).toString()));
        // The row number is counted from 1 in rowid order: the rows already read plus this one.
        if (angleProblem)
            return {false, QStringLiteral("Polars.mdb: the polar table %1 cannot be used: %2 in row %3 of the "
                                          "field %4.")
                               .arg(stored, *angleProblem)
                               .arg(t.rows.size() + 1)
                               .arg(kAngleField)};
        // std::lround rounds halves away from zero: 44.5 becomes 45.
        row.angle = static_cast<int>(std::lround(*angle));
        for (int i = 0; i < kSpeedFieldCount; ++i) {
            // An empty speed cell stays empty and is allowed; only filled cells must pass the
            // boat-speed rule.
            row.speeds[i] = cellValue(q.value(i + 1));
            // A cell no boat can sail would time every leg of the route at
            // that speed: the table is refused, naming the cell.
            if (row.speeds[i]) {
                if (const auto why = RuleProblem(kBoatSpeedRule, *row.speeds[i]))
                    return {false, QStringLiteral("Polars.mdb: the polar table %1 cannot be used: %2 at %3° in "
                                                  "the field %4.")
                                       .arg(stored, *why)
                                       .arg(row.angle)
                                       .arg(SpeedFieldNames()[i])};
            }
        }
        t.rows << row;
    }
    // With the angle field removed, storedFields_[i] lines up with SpeedFieldNames()[i]. Nothing
    // is stored on a failed read, because each failure above returns before this point.
    fields.removeFirst();
    storedFields_ = fields;
    tableStoredName_ = stored;
    table_ = std::move(t);
    return {true, {}};
}

std::optional<QString> PolarDatabase::CheckColumnBoxes(const QStringList& boxes)
{
    for (int k = 0; k < kColumnRows; ++k) {
        // A list shorter than 31 reads as empty boxes, so it fails with "Empty Data field" at the
        // first one missing.
        const QString text = k < boxes.size() ? boxes[k] : QString();
        if (text.isEmpty())
            return QStringLiteral("Empty Data field");
        // The number the box starts with; a lone point counts as 0.
        if (CMQuorvel1::LeadingNumber(text).value_or(0.0f) == 0.0f)
            return QStringLiteral("Invalid Data (Zero Entry)");
        // The whole text must be a number: "5x" passes the leading-number test but fails here,
        // with the angle of its box.
        const std::optional<double> v = WholeNumber(text);
        if (!v || *v <= 0 || RuleProblem(kBoatSpeedRule, *v))
            return QStringLiteral("Invalid Data at %1°").arg(30 + kAngleStep * k);
    }
    return std::nullopt;
}

Outcome PolarDatabase::WriteColumn(int windSpeedKn, const QStringList& boxes)
{
    // An odd speed or one outside 2..30 (No Plot) returns ok and writes nothing.
    if (windSpeedKn < 2 || windSpeedKn > 30 || windSpeedKn % 2 != 0)
        return {true, {}};
    // The boxes are checked before the table, so a bad box is reported even when no set-up is
    // open.
    if (const auto refused = CheckColumnBoxes(boxes))
        return {false, *refused};
    if (!table_)
        return {false, kSelectSetUp};
    if (table_->rows.size() < kColumnRows)
        return {false, QStringLiteral("The polar table %1 has fewer than %2 rows; nothing was written.")
                           .arg(tableStoredName_)
                           .arg(kColumnRows)};
    QSqlDatabase db = QSqlDatabase::database(connection_);
    const QString table = db.driver()->escapeIdentifier(tableStoredName_, QSqlDriver::TableName);
    // Index windSpeedKn / 2: 2 kn gives field 1 (wind2kn), 30 kn gives field 15, in the table's
    // own spelling.
    const QString field = storedFields_.value(windSpeedKn / 2);
    // Each failure after the transaction has started rolls it back, so a partly written column is
    // never kept.
    auto failed = [&](const QString& why) -> Outcome {
        db.rollback();
        return {false, QStringLiteral("The polar table could not be written: ") + why};
    };
    if (!db.transaction())
        return {false, QStringLiteral("The polar table could not be written: ") + db.lastError().text()};
    QSqlQuery rows(db);
    // The first 31 rowids in rowid order are the rows the table in memory holds at indexes 0 to
    // 30.
    if (!rows.exec(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid LIMIT %2").arg(table).arg(kColumnRows)))
        return failed(rows.lastError().text());
    QVector<qint64> ids;
    while (rows.next())
        ids << rows.value(0).toLongLong();
    if (ids.size() < kColumnRows)
        return failed(QStringLiteral("too few rows"));
    QSqlQuery update(db);
    if (!update.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(table, field)))
        return failed(update.lastError().text());
    for (int k = 0; k < kColumnRows; ++k) {
        // CheckColumnBoxes has already required WholeNumber to give a value for every box.
        update.bindValue(0, *WholeNumber(boxes[k]));
        update.bindValue(1, ids[k]);
        // An update that touches no row, or more than one, counts as a failure too.
        if (!update.exec() || update.numRowsAffected() != 1)
            return failed(update.lastError().text());
    }
    if (!db.commit())
        return failed(db.lastError().text());
    // Memory is changed only after the commit went through, so it never holds values the file
    // lacks.
    for (int k = 0; k < kColumnRows; ++k)
        table_->rows[k].speeds[windSpeedKn / 2] = static_cast<float>(*WholeNumber(boxes[k]));
    return {true, {}};
}

Outcome PolarDatabase::WriteCell(int angle, int windSpeedKn, double value)
{
    // Unlike WriteColumn, a wind speed off the grid is refused here rather than ignored.
    if (windSpeedKn < 2 || windSpeedKn > 30 || windSpeedKn % 2 != 0)
        return {false, QStringLiteral("Wind speed must be a multiple of 2")};
    if (!std::isfinite(value) || value <= 0 || RuleProblem(kBoatSpeedRule, value))
        return {false, QStringLiteral("Invalid entry for boat speed")};
    if (!table_)
        return {false, kSelectSetUp};
    const std::optional<int> row = RowOfAngle(&*table_, angle);
    if (!row)
        return {false, QStringLiteral("No row of the polar table holds %1°").arg(angle)};
    QSqlDatabase db = QSqlDatabase::database(connection_);
    const QString table = db.driver()->escapeIdentifier(tableStoredName_, QSqlDriver::TableName);
    const QString field = storedFields_.value(windSpeedKn / 2);
    // The row by its rowid: the in-memory rows are the table's in rowid order.
    QSqlQuery ids(db);
    // The in-memory row index serves as OFFSET: the rows were read in rowid order, so index 0 is
    // the first rowid.
    ids.prepare(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid LIMIT 1 OFFSET ?").arg(table));
    ids.bindValue(0, *row);
    if (!ids.exec() || !ids.next())
        return {false, QStringLiteral("The polar table could not be written: ") + ids.lastError().text()};
    const qint64 rowid = ids.value(0).toLongLong();
    // Ends the SELECT before the UPDATE runs on the same connection.
    ids.finish();
    QSqlQuery update(db);
    if (!update.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(table, field)))
        return {false, QStringLiteral("The polar table could not be written: ") + update.lastError().text()};
    update.bindValue(0, value);
    update.bindValue(1, rowid);
    if (!update.exec() || update.numRowsAffected() != 1)
        return {false, QStringLiteral("The polar table could not be written: ") + update.lastError().text()};
    table_->rows[*row].speeds[windSpeedKn / 2] = static_cast<float>(value);
    return {true, {}};
}

QString ShippedDatabasePath()
{
    return QDir(Platform::ProgramFolder()).filePath(QStringLiteral("Polars.mdb"));
}

QString DatabasePath()
{
    // The program folder is read-only once installed, so the boat speeds
    // change in a copy of the user's own, made from the shipped file the
    // first time it is needed. The shipped file is only read.
    const QString app = Platform::UserAppDataFolder();
    const QDir folder(QDir(app).filePath(QStringLiteral("QuorvelFiles")));
    const QString copy = folder.filePath(QStringLiteral("Polars.mdb"));
    // An existing copy is never overwritten, so the user's boat speeds outlive a reinstall.
    if (app.isEmpty() || QFileInfo::exists(copy))
        return copy;
    QFile shipped(ShippedDatabasePath());
    // Each failure still returns the path; Open then reports the file as missing.
    if (!folder.exists() && !QDir().mkpath(folder.path()))
        return copy;
    if (!shipped.open(QIODevice::ReadOnly))
        return copy;
    // SaveWholeFile gives nothing on success; only then is the copy made writable for its owner,
    // so WriteColumn and WriteCell can change it.
    if (!Platform::SaveWholeFile(copy, shipped.readAll()))
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return copy;
}

}  // namespace Polars
