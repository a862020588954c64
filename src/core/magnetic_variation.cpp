/*
 * Reads a sea area's magnetic variation from the one-row table `variation` of its SQLite chart
 * database, and turns it into the figure for a given date and its E/W text. ReadAreaVariationFile
 * opens the file read-only on a connection of its own and hands it to readOpen. readOpen checks
 * each column through numberOf and tests the row against the header's limits before accepting it.
 * VariationOnDate then moves the stored value by its annual change, and VariationText writes the
 * result with its hemisphere letter.
 */
#include "core/magnetic_variation.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <charconv>
#include <cmath>

namespace CMQuorvel1 {

namespace {

// A number of a column that must hold one; empty for NULL, text or a value
// that is not finite.
std::optional<double> numberOf(const QSqlQuery& q, const QSqlRecord& rec, const char* column)
{
    // A column that is not in the table gives nothing rather than a failed read, so the caller
    // reports it the same way as a missing number.
    const int i = rec.indexOf(QLatin1String(column));
    if (i < 0)
        return std::nullopt;
    const QVariant v = q.value(i);
    // Only a stored number passes: a REAL or INTEGER value is taken, while a value that comes back
    // as text is refused rather than converted.
    if (v.isNull() || (v.typeId() != QMetaType::Double && v.typeId() != QMetaType::LongLong &&
                       v.typeId() != QMetaType::Int))
        return std::nullopt;
    const double d = v.toDouble();
    // NaN and infinities count as no number, so they are reported with the other unusable values.
    return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

AreaVariationRead readOpen(const QSqlDatabase& db)
{
    AreaVariationRead out;
    // No table means an area without a stated variation: both fields stay empty, and callers tell
    // this apart from an unusable table by the empty problem.
    if (!db.tables().contains(QStringLiteral("variation"), Qt::CaseInsensitive))
        return out;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT * FROM variation"))) {
        out.problem = q.lastError().text();
        return out;
    }
    int rows = 0;
    AreaVariation v;
    while (q.next()) {
        // Every row is counted but only the first is checked and kept, so the count after the loop
        // can report a second row instead of it silently replacing the first.
        if (++rows > 1)
            continue;
        const QSqlRecord rec = q.record();
        const std::optional<double> degrees = numberOf(q, rec, "Degrees");
        const std::optional<double> year = numberOf(q, rec, "Year");
        const std::optional<double> change = numberOf(q, rec, "AnnualChange");
        if (!degrees || !year || !change) {
            out.problem = QStringLiteral("the columns Degrees, Year and AnnualChange must each hold a number");
            return out;
        }
        if (std::fabs(*degrees) > kMaxVariationDeg) {
            out.problem = QStringLiteral("a variation of %1° is beyond %2°").arg(*degrees).arg(kMaxVariationDeg);
            return out;
        }
        // The year must be whole as well as in range (2020.5 is refused), and it is tested on the
        // double before the cast to int, which would otherwise truncate it unnoticed.
        if (*year != std::floor(*year) || *year < kFirstVariationYear || *year > kLastVariationYear) {
            out.problem = QStringLiteral("the year %1 is not a year from %2 to %3")
                              .arg(*year)
                              .arg(kFirstVariationYear)
                              .arg(kLastVariationYear);
            return out;
        }
        if (std::fabs(*change) > kMaxAnnualVariationChangeDeg) {
            out.problem = QStringLiteral("an annual change of %1° is beyond %2° a year")
                              .arg(*change)
                              .arg(kMaxAnnualVariationChangeDeg);
            return out;
        }
        v = {*degrees, static_cast<int>(*year), *change};
    }
    // An error that ended the walk takes precedence over the row count, since a walk cut short
    // would give a wrong count.
    if (q.lastError().isValid())
        out.problem = q.lastError().text();
    else if (rows != 1)
        out.problem = QStringLiteral("the table holds %1 rows, one is expected").arg(rows);
    else
        out.variation = v;
    return out;
}

}  // namespace

float VariationOnDate(const AreaVariation& v, const QDate& date)
{
    const QDate from(v.Year, 1, 1);
    // An invalid date counts as no time elapsed. Example: Degrees -13.9, Year 2020 and a change of
    // 0.1 on 1 July 2022 give 912 days, or 2.497 years, so -13.9 + 0.2497 = -13.650, which rounds
    // to -13.7.
    const double years = date.isValid() && from.isValid() ? from.daysTo(date) / 365.25 : 0.0;
    const double degrees = v.Degrees + v.AnnualChangeDeg * years;
    // Adding 0.0f turns the -0 left by rounding a small westerly value such as -0.04 into +0.
    return static_cast<float>(std::round(degrees * 10.0) / 10.0) + 0.0f;
}

QString VariationText(float degreesEast)
{
    if (!std::isfinite(degreesEast))
        return {};
    char buf[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float, so
    // 13.9f prints as 13.9; the sign is dropped here and carried by the letter.
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(degreesEast));
    return QString::fromLatin1(buf, static_cast<int>(r.ptr - buf)) +
           (degreesEast >= 0 ? QLatin1Char('E') : QLatin1Char('W'));
}

AreaVariationRead ReadAreaVariationFile(const QString& databasePath)
{
    // A path that is not a regular file gives an empty result with no problem, like a database
    // without the table.
    if (!QFileInfo(databasePath).isFile())
        return {};
    // A connection of its own, named uniquely, so that reads on other
    // threads or of other files never share it.
    const QString name = QStringLiteral("quorvel-variation-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    AreaVariationRead out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databasePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // A file that cannot be opened leaves the result empty; the problem stays empty as well.
        if (db.open())
            out = readOpen(db);
        db.close();
    }
    // removeDatabase runs only after the block has ended, so no QSqlDatabase handle to the
    // connection is still alive when it is removed.
    QSqlDatabase::removeDatabase(name);
    return out;
}

}  // namespace CMQuorvel1
