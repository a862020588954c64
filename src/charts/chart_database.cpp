/*
 * Reads the tables of an area's SQLite chart database and creates an empty one. Each read opens
 * the file read-only under a connection name of its own, runs one statement, and passes every row
 * to a RowReader that keeps the first bad value's reason. Bad rows are skipped, counted and
 * reported in one message when the read ends; a database or statement failure shows its own
 * message. Chart rows are also checked as bare file names and as calibrations before they are
 * kept. ReadRecords and ReadAreaClock open the file the same way, but ReadRecords hands back raw
 * rows and an error text instead of showing messages.
 */
#include "charts/chart_database.h"

#include "platform/file_names.h"

#include "core/records.h"
#include "platform/messages.h"
#include "platform/program_folder.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QRegularExpression>
#include <QUuid>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace ReadDataBases {

namespace {

// Wreck ids and names are cut or padded to exactly this many characters by fixedText.
constexpr int kWreckTextLength = 50;
// Only the first ten skipped rows are listed; the rest are only counted.
constexpr int kMaxListedProblems = 10;

// Error number shown for a chart database file that is missing.
constexpr int kFileNotFound = 53;

// For example, errorText("", "x") gives "0 = x".
QString errorText(const QString& number, const QString& description)
{
    return QStringLiteral("%1 = %2").arg(number.isEmpty() ? QStringLiteral("0") : number, description);
}

// Prefers the driver's own text, falls back to the combined text, and uses the native error code
// as the number.
QString sqlErrorText(const QSqlError& e)
{
    QString d = e.databaseText();
    if (d.isEmpty())
        d = e.text();
    return errorText(e.nativeErrorCode(), d);
}

// One open chart database for the length of one read: opened read-only so
// that a missing file is never created, closed and released at the end.
class ChartDb {
public:
    // On a missing file no connection is registered, and error_ holds the not-found number in
    // errorText's form; callers check error() before using db().
    explicit ChartDb(const QString& path)
    {
        // A name of its own among the open connections, whichever thread.
        name_ = QStringLiteral("quorvel-chartdb-%1").arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
        if (!QFileInfo(path).isFile()) {
            error_ = errorText(QString::number(kFileNotFound),
                               QStringLiteral("Chart database not found: %1").arg(path));
            return;
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            error_ = sqlErrorText(db.lastError());
            return;
        }
        // A read scans the whole wrecks table: mapped pages are read in
        // place rather than copied in one call per page.
        QSqlQuery(db).exec(QStringLiteral("PRAGMA mmap_size = 268435456"));
    }
    ~ChartDb()
    {
        // Only a constructor that reached addDatabase left a connection to remove. The inner scope
        // ends the local handle before removeDatabase, because Qt warns when a connection is
        // removed while a handle to it is still alive.
        if (QSqlDatabase::contains(name_)) {
            {
                QSqlDatabase db = QSqlDatabase::database(name_, false);
                db.close();
            }
            QSqlDatabase::removeDatabase(name_);
        }
    }
    ChartDb(const ChartDb&) = delete;
    ChartDb& operator=(const ChartDb&) = delete;

    const QString& error() const { return error_; }
    // Passing false means a closed or failed connection is never reopened here.
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }

private:
    QString name_;
    QString error_;
};

// The columns of a statement's rows, looked up by name once per statement
// (the readers name their columns with string literals).
class Columns {
public:
    // Cached indexes belong to one record, so a new record drops them all.
    void set(const QSqlRecord& record)
    {
        record_ = record;
        found_.clear();
    }
    bool empty() const { return record_.isEmpty(); }
    // Names are matched by pointer, so one literal is found after its first lookup. The same text
    // at another address only adds an entry with the same index. A missing column is cached as -1
    // and fails again on every row.
    int indexOf(const char* column)
    {
        for (const auto& [name, index] : found_)
            if (name == column)
                return index;
        const int index = record_.indexOf(QLatin1String(column));
        found_.emplace_back(column, index);
        return index;
    }

private:
    QSqlRecord record_;
    std::vector<std::pair<const char*, int>> found_;
};

// Reads the named columns of one row; the first bad value marks the row bad
// with its reason. Column names match without regard to case.
class RowReader {
public:
    // `record` describes the query's columns: the same for every row, so it
    // is read once per statement.
    RowReader(const QSqlQuery& q, Columns& columns) : q_(q), rec_(columns) {}

    bool ok() const { return reason_.isEmpty(); }
    const QString& reason() const { return reason_; }

    // A missing column and a null value both fail the row, but a null value is still returned so
    // that the typed readers below can tell it apart.
    QVariant value(const char* column)
    {
        const int i = rec_.indexOf(column);
        if (i < 0) {
            fail(QStringLiteral("column %1 is missing").arg(QLatin1String(column)));
            return {};
        }
        const QVariant v = q_.value(i);
        if (v.isNull())
            fail(QStringLiteral("column %1 is empty").arg(QLatin1String(column)));
        return v;
    }

    // The value of a column that may be null; only a missing column fails.
    QVariant nullableValue(const char* column)
    {
        const int i = rec_.indexOf(column);
        if (i < 0) {
            fail(QStringLiteral("column %1 is missing").arg(QLatin1String(column)));
            return {};
        }
        return q_.value(i);
    }

    // Text and blob values are trimmed before parsing: " 12.5 " gives 12.5, while "abc", NaN and
    // infinities fail. A null returns nothing, and value() has already recorded why.
    std::optional<double> number(const char* column)
    {
        const QVariant v = value(column);
        if (v.isNull())
            return std::nullopt;
        bool ok = false;
        double d = 0;
        if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray)
            d = v.toString().trimmed().toDouble(&ok);
        else
            d = v.toDouble(&ok);
        if (!ok || !std::isfinite(d)) {
            fail(QStringLiteral("column %1 holds %2, not a number")
                     .arg(QLatin1String(column), v.toString().left(40)));
            return std::nullopt;
        }
        return d;
    }

    // Gives 0 when the value is missing, null, bad or beyond single precision (for example 1e39);
    // the reason is recorded in each case.
    float f32(const char* column)
    {
        const auto d = number(column);
        if (!d)
            return 0;
        if (std::fabs(*d) > std::numeric_limits<float>::max()) {
            fail(QStringLiteral("column %1: %2 is beyond single precision").arg(QLatin1String(column)).arg(*d));
            return 0;
        }
        return static_cast<float>(*d);
    }

    // Rounds first and checks the range after, in double: 2.5 gives 2, 3.5 gives 4, and 40000
    // overflows an int16_t.
    template <typename Int>
    Int integer(const char* column)
    {
        const auto d = number(column);
        if (!d)
            return 0;
        const double r = std::nearbyint(*d);  // halves to even
        if (r < std::numeric_limits<Int>::min() || r > std::numeric_limits<Int>::max()) {
            fail(QStringLiteral("column %1: %2 overflows").arg(QLatin1String(column)).arg(*d));
            return 0;
        }
        return static_cast<Int>(r);
    }

    // Double values are printed with 15 significant digits, so a REAL 1234.0 gives "1234" rather
    // than "1234.0".
    QString text(const char* column)
    {
        const QVariant v = value(column);
        if (v.isNull())
            return {};
        if (v.typeId() == QMetaType::Double)
            return QString::number(v.toDouble(), 'g', 15);
        return v.toString();
    }

    // Only the first reason is kept, so the message names the first thing that went wrong in the
    // row.
    void fail(const QString& reason)
    {
        if (reason_.isEmpty())
            reason_ = reason;
    }

private:
    const QSqlQuery& q_;
    Columns& rec_;
    QString reason_;
};

// Skipped rows of one read, shown in one message at its end.
class SkippedRows {
public:
    void add(int row, const QString& reason)
    {
        ++count_;
        if (lines_.size() < kMaxListedProblems)
            lines_ << QStringLiteral("row %1: %2").arg(row).arg(reason);
    }
    // Shows nothing when no row was skipped. Twelve skips give "12 rows were skipped:", ten listed
    // rows and a closing "...".
    void report(const QString& title) const
    {
        if (count_ == 0)
            return;
        QString text = count_ == 1 ? QStringLiteral("1 row was skipped:")
                                   : QStringLiteral("%1 rows were skipped:").arg(count_);
        text += QLatin1Char('\n') + lines_.join(QLatin1Char('\n'));
        if (count_ > lines_.size())
            text += QStringLiteral("\n...");
        Platform::MsgBox(text, Platform::MsgButtons::Ok, title);
    }

private:
    int count_ = 0;
    QStringList lines_;
};

// Runs `statement` on the area's database and hands each row to `row`,
// which returns the reason when the row is bad. Returns false (after its
// message) when the database or the statement failed.
template <typename RowFn>
bool runRead(const QString& areaName, const QString& statement, const QVariantList& binds,
             const QString& title, RowFn row)
{
    // The path is refused (and a message shown) when the area name is not a bare file name.
    const std::optional<QString> path = ChartDatabasePath(areaName);
    if (!path) {
        Platform::MsgBox(errorText(QString::number(kFileNotFound),
                                   QStringLiteral("No chart database for the area \"%1\"").arg(areaName)),
                         Platform::MsgButtons::Ok, title);
        return false;
    }
    ChartDb chartDb(*path);
    if (!chartDb.error().isEmpty()) {
        Platform::MsgBox(chartDb.error(), Platform::MsgButtons::Ok, title);
        return false;
    }
    SkippedRows skipped;
    {
        // The query is declared after chartDb and lives in an inner block, so it is gone before
        // the connection is removed, on every return path.
        QSqlQuery q(chartDb.db());
        q.setForwardOnly(true);
        // Values are bound by position in the order given. When prepare fails, exec is skipped and
        // the prepare error is shown.
        bool ok = q.prepare(statement);
        for (const QVariant& b : binds)
            q.addBindValue(b);
        ok = ok && q.exec();
        if (!ok) {
            Platform::MsgBox(sqlErrorText(q.lastError()), Platform::MsgButtons::Ok, title);
            return false;
        }
        int n = 0;
        Columns columns;
        while (q.next()) {
            // The column layout is the same for every row, so it is read once at the first row; n
            // numbers rows from 1 for the skipped list.
            if (++n == 1)
                columns.set(q.record());
            RowReader r(q, columns);
            row(r);
            if (!r.ok())
                skipped.add(n, r.reason());
        }
        // A failure while stepping also reports the rows skipped so far. Rows the callback already
        // kept stay in the caller's list, even though the read returns false.
        if (q.lastError().isValid()) {
            Platform::MsgBox(sqlErrorText(q.lastError()), Platform::MsgButtons::Ok, title);
            skipped.report(title);
            return false;
        }
    }
    skipped.report(title);
    return true;
}

QString fixedText(const QString& s)
{
    // For example, "Abc" becomes "Abc" followed by 47 spaces, and a 60-character name keeps its
    // first 50.
    return s.left(kWreckTextLength).leftJustified(kWreckTextLength, QLatin1Char(' '));
}

// One wreck row; bad when a value cannot be read.
WreckListEntry readWreck(RowReader& r)
{
    WreckListEntry e;
    e.wreck_id = fixedText(r.text("wreck_id"));
    const float latitude = r.f32("latitude");
    const float longitude = r.f32("longitude");
    e.Pos = {latitude, longitude};
    e.Name = fixedText(r.text("Name"));
    e.iD = r.integer<int32_t>("iD");
    // A null category is no failure: not a wreck.
    const QVariant cat = r.nullableValue("obstruction_category");
    if (!cat.isNull()) {
        bool ok = false;
        // Only a category equal to 0 marks a wreck; 2 gives false. A non-numeric category fails
        // the row.
        const double c = cat.toDouble(&ok);
        if (!ok)
            r.fail(QStringLiteral("column obstruction_category holds %1, not a number").arg(cat.toString()));
        e.IsWreck = ok && c == 0.0;
    }
    return e;
}

}  // namespace

QString SingleToText(float v)
{
    char buf[32];
    // Seven significant digits with trailing zeros dropped and an upper-case exponent: 50000 gives
    // "50000", and 1.5e-8 gives "1.5E-08".
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(v));
    return QString::fromLatin1(buf);
}

std::optional<QString> ChartDatabasePath(const QString& areaName)
{
    // The name is cut at its first null and trimmed; a name that is not a bare file name gives no
    // path. The file is <program folder>/Charts/<name>.l35.
    const QString name = Records::TrimNull(areaName).trimmed();
    if (Platform::BareFileNameProblem(name))
        return std::nullopt;
    return Platform::ProgramFolder() + QStringLiteral("/Charts/") + name + QStringLiteral(".l35");
}

// Opened without the read-only option, so a missing file is created. The first statement that
// fails stops the rest and its text is returned; tables created before it stay.
std::optional<QString> CreateChartDatabase(const QString& path)
{
    const QString name =
        QStringLiteral("quorvel-chartdb-create-%1").arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
    std::optional<QString> error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QString hours;
            // Builds, for example, ", dirM6 REAL, spM6 REAL, npm6 REAL", then the hour-zero
            // columns, then ", dirp1 REAL, spP1 REAL, npP1 REAL". These are the thirteen column
            // names ReadDiamondTable reads.
            for (const char* h : {"M6", "M5", "M4", "M3", "M2", "M1"}) {
                const QString s = QLatin1String(h);
                hours += QStringLiteral(", dir%1 REAL, sp%1 REAL, np%2 REAL").arg(s, s.toLower());
            }
            hours += QStringLiteral(", dir0 REAL, sp0 REAL, np0 REAL");
            for (int n = 1; n <= 6; ++n)
                hours += QStringLiteral(", dirp%1 REAL, spP%1 REAL, npP%1 REAL").arg(n);
            const QStringList statements = {
                QStringLiteral("CREATE TABLE charts (iD INTEGER PRIMARY KEY, chartName TEXT, chartNumber TEXT, "
                               "chartScale REAL, rank INTEGER, TSArea TEXT, issueDate REAL, UpperLat REAL, "
                               "UpperPixels REAL, LowerLat REAL, LowerPixels REAL, LeftLon REAL, LeftPixels REAL, "
                               "rightLon REAL, RightPixels REAL)"),
                QStringLiteral("CREATE TABLE diamonds (iD INTEGER PRIMARY KEY, chartNumber REAL, DiaRef REAL, "
                               "lat REAL, Lon REAL, RefPort REAL, NPRange REAL, SPRange REAL") +
                    hours + QStringLiteral(")"),
                // Every column the wreck details show; dates sunk are Julian
                // day numbers.
                QStringLiteral("CREATE TABLE wrecks (iD INTEGER PRIMARY KEY, wreck_id TEXT, Name TEXT, "
                               "latitude REAL, longitude REAL, wreck_category INTEGER, "
                               "obstruction_category INTEGER, status INTEGER, classification INTEGER, "
                               "depth REAL, date_sunk REAL, type TEXT, magnetic_anomaly INTEGER, cargo TEXT, "
                               "Flag TEXT, bottom_texture INTEGER, position_method INTEGER, depth_method INTEGER, "
                               "depth_quality INTEGER, depth_accuracy REAL, water_level_effect INTEGER, "
                               "vertical_datum INTEGER, reported_year INTEGER, Length REAL, width REAL, "
                               "draught REAL, sonar_length REAL, sonar_width REAL, shadow_height REAL, "
                               "orientation REAL, tonnage REAL, circumstances_of_loss TEXT, "
                               "surveying_details TEXT)"),
                QStringLiteral("CREATE TABLE vesseltypes (iD INTEGER PRIMARY KEY, description TEXT, type INTEGER)"),
            };
            QSqlQuery q(db);
            for (const QString& s : statements) {
                if (!q.exec(s)) {
                    error = q.lastError().text();
                    break;
                }
            }
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

namespace {

// One row of table charts; bad when a value cannot be read or the
// calibration cannot map pixels.
bool readChartRow(RowReader& r, GeoTiffChartDeclares::ChartCalibration& c)
{
    c = {};  // a fresh record per row: nothing carries over
    c.iD = r.integer<int16_t>("iD");
    c.chartName = r.text("chartName");
    c.chartNumber = r.text("chartNumber");
    // The REAL scale goes through float and back to text, so 50000 is kept as "50000".
    c.chartScale = SingleToText(r.f32("chartScale"));
    c.rank = r.integer<int16_t>("rank");
    c.TSArea = r.text("TSArea");
    // The one issueDate column fills all three copies.
    c.issueDate1 = r.f32("issueDate");
    c.issueDate2 = c.issueDate1;
    c.issueDate = c.issueDate1;
    c.UpperLat = r.f32("UpperLat");
    c.UpperPixels = r.f32("UpperPixels");
    c.LowerLat = r.f32("LowerLat");
    c.LowerPixels = r.f32("LowerPixels");
    c.LeftLon = r.f32("LeftLon");
    c.LeftPixels = r.f32("LeftPixels");
    c.rightLon = r.f32("rightLon");
    c.RightPixels = r.f32("RightPixels");
    // Any failed column stops the row before the name and calibration checks, which would
    // otherwise judge the zeros a failed read leaves.
    if (!r.ok())
        return false;
    // The chart's number names its image in the Charts folder and is written
    // into the configuration when the chart is opened: a path would open a
    // file elsewhere and spoil the configuration at every start.
    if (auto why = Platform::BareFileNameProblem(Records::TrimNull(c.chartNumber).trimmed())) {
        r.fail(QStringLiteral("chart number \"%1\" is not a bare file name: %2").arg(c.chartNumber, *why));
        return false;
    }
    // Besides validating the row, DeriveCalibration fills the derived fields the kept record
    // carries.
    if (auto why = GeoTiffChartDeclares::DeriveCalibration(c)) {
        r.fail(QStringLiteral("chart %1: %2").arg(c.chartNumber, *why));
        return false;
    }
    return true;
}

}  // namespace

QVector<GeoTiffChartDeclares::ChartCalibration> ReadChartTable(const QString& areaName)
{
    using GeoTiffChartDeclares::ChartCalibration;
    QVector<ChartCalibration> table;
    // Rows are kept in the database's order. After a failed read the table holds whatever rows
    // were read before the failure.
    runRead(areaName, QStringLiteral("SELECT * FROM charts"), {}, kChartsTitle, [&](RowReader& r) {
        ChartCalibration c;
        if (readChartRow(r, c))
            table.append(c);
    });
    return table;
}

AreaClock ReadAreaClock(const QString& areaName)
{
    // No path, an unopenable file or a missing clock table each give the default clock without any
    // message.
    const std::optional<QString> path = ChartDatabasePath(areaName);
    if (!path)
        return {};
    ChartDb chartDb(*path);
    if (!chartDb.error().isEmpty())
        return {};
    // Matched without regard to case, so a table named "Clock" also counts.
    if (!chartDb.db().tables().contains(QStringLiteral("clock"), Qt::CaseInsensitive))
        return {};
    QString problem;
    QVector<AreaClock> rows;
    {
        QSqlQuery q(chartDb.db());
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT * FROM clock"))) {
            Platform::MsgBox(sqlErrorText(q.lastError()), Platform::MsgButtons::Ok, kClockTitle);
            return {};
        }
        Columns columns;
        while (q.next()) {
            // The layout is taken at the first row, while the cache is still empty.
            if (columns.empty())
                columns.set(q.record());
            RowReader r(q, columns);
            AreaClock c;
            const std::optional<double> hours = r.number("HoursFromUT");
            const QVariant name = r.nullableValue("Name");
            if (hours && std::fabs(*hours) > CMQuorvel1::kMaxClockHoursFromUT)
                r.fail(QStringLiteral("HoursFromUT %1 is beyond %2 hours from UT")
                           .arg(*hours)
                           .arg(CMQuorvel1::kMaxClockHoursFromUT));
            // The first bad row ends the read. Passing this check means number() succeeded, so
            // hours holds a value below.
            if (!r.ok()) {
                problem = r.reason();
                break;
            }
            c.HoursFromUT = *hours;
            c.Name = name.isNull() ? QString() : name.toString().trimmed();
            rows.append(c);
        }
        if (problem.isEmpty() && q.lastError().isValid())
            problem = sqlErrorText(q.lastError());
    }
    // Zero rows give the default clock; more than one row is a problem, and no row is used.
    if (problem.isEmpty() && rows.size() > 1)
        problem = QStringLiteral("the table holds %1 rows, one clock is expected").arg(rows.size());
    // Any problem shows one message and gives the default clock, never the rows read before it.
    if (!problem.isEmpty()) {
        Platform::MsgBox(QStringLiteral("The clock of the area \"%1\" cannot be read (%2); its times are "
                                        "taken as UT.")
                             .arg(Records::TrimNull(areaName).trimmed(), problem),
                         Platform::MsgButtons::Ok, kClockTitle);
        return {};
    }
    return rows.isEmpty() ? AreaClock{} : rows.front();
}

QVector<GeoTiffChartDeclares::ChartCalibration> ReadChartList(const QString& areaName, const QString& nameContains)
{
    using GeoTiffChartDeclares::ChartCalibration;
    QVector<ChartCalibration> list;
    const QString text = nameContains.trimmed();
    // The search text travels as a bound value: any character the user types
    // is matched, none can change the statement.
    const QString statement = text.isEmpty()
                                  ? QStringLiteral("SELECT * FROM charts ORDER BY chartName")
                                  : QStringLiteral("SELECT * FROM charts WHERE chartName LIKE ? ORDER BY chartName");
    // For example, the text "Solent" is bound as "%Solent%", so any name containing it is listed.
    const QVariantList binds =
        text.isEmpty() ? QVariantList{} : QVariantList{QStringLiteral("%") + text + QStringLiteral("%")};
    runRead(areaName, statement, binds, kChartsTitle, [&](RowReader& r) {
        ChartCalibration c;
        if (readChartRow(r, c))
            list.append(c);
    });
    return list;
}

QVector<Diamond> ReadDiamondTable(const QString& areaName)
{
    // Index i holds hour i - 6: index 0 is HW-6, 6 is HW, 12 is HW+6. The names follow the columns
    // CreateChartDatabase makes.
    static const char* const kDir[] = {"dirM6", "dirM5", "dirM4", "dirM3", "dirM2", "dirM1", "dir0",
                                       "dirp1", "dirp2", "dirp3", "dirp4", "dirp5", "dirp6"};
    static const char* const kSp[] = {"spM6", "spM5", "spM4", "spM3", "spM2", "spM1", "sp0",
                                      "spP1", "spP2", "spP3", "spP4", "spP5", "spP6"};
    static const char* const kNp[] = {"npm6", "npm5", "npm4", "npm3", "npm2", "npm1", "np0",
                                      "npP1", "npP2", "npP3", "npP4", "npP5", "npP6"};
    QVector<Diamond> list;
    runRead(areaName, QStringLiteral("SELECT * FROM diamonds"), {}, kDiamondsTitle, [&](RowReader& r) {
        Diamond d;
        d.chartNumber = r.f32("chartNumber");
        d.DiaRef = r.f32("DiaRef");
        d.lat = r.f32("lat");
        d.Lon = r.f32("Lon");
        d.RefPort = r.f32("RefPort");
        d.Nprange = r.f32("NPRange");
        d.Sprange = r.f32("SPRange");
        for (int i = 0; i < 13; ++i) {
            const int h = i + 1;  // HW-6 is element 1
            d.Direction(h) = r.f32(kDir[i]);
            d.SpringRate(h) = r.f32(kSp[i]);
            d.NeapRate(h) = r.f32(kNp[i]);
        }
        // Read as the diamond files are: -72 degrees is 288. A row with values
        // beyond belief keeps its place; the stream engine refuses it with
        // its reason when the area's diamonds are loaded.
        NormaliseDiamondDirections(d);
        // A row is kept only when all 20 values read; the directions are normalised either way.
        if (r.ok())
            list.append(d);
    });
    return list;
}

QString BuildWreckQuery(bool W, bool O, bool L, bool D)
{
    // L without D drops status 505 and 506, D without L keeps only those, and L with D sets no
    // status condition. W and O add the wreck and obstruction category conditions. Combinations
    // not listed, such as W, O and D without L, give an empty string.
    if (W && O && L && D)
        return QStringLiteral(
            "SELECT * FROM wrecks WHERE (((wrecks.wreck_category)>-1) AND ((wrecks.obstruction_category)>-1) "
            "AND ((wrecks.status)>-1) AND ((wrecks.classification)>-1))");
    if (W && !O && L && !D)
        return QStringLiteral(
            "SELECT * From Wrecks WHERE (((wrecks.wreck_category)>0) AND ((wrecks.obstruction_category)<1) "
            "AND ((wrecks.status)<>505 And (wrecks.status)<>506))");
    if (!W && O && L && !D)
        return QStringLiteral(
            "SELECT * From Wrecks WHERE (((wrecks.obstruction_category)>0) AND ((wrecks.status)<>505 And "
            "(wrecks.status)<>506))");
    if (W && O && L && !D)
        return QStringLiteral("SELECT * From Wrecks WHERE (((wrecks.status)<>505 And (wrecks.status)<>506))");
    if (W && !O && !L && D)
        return QStringLiteral(
            "SELECT * FROM wrecks WHERE (((wrecks.status)=505 Or (wrecks.status)=506) AND "
            "((wrecks.wreck_category)>0))");
    if (!W && O && !L && D)
        return QStringLiteral(
            "SELECT * FROM wrecks where obstruction_category <> 0 AND (status = 505 Or status = 506) "
            "ORDER BY name");
    if (W && !O && L && D)
        return QStringLiteral("SELECT * From Wrecks WHERE (((wrecks.wreck_category)>0))");
    if (!W && O && L && D)
        return QStringLiteral("SELECT * From Wrecks WHERE (((wrecks.obstruction_category)>0))");
    return {};
}

QVector<WreckListEntry> ReadWreckTable(const QString& areaName, const QString& query, const QVariantList& binds)
{
    QVector<WreckListEntry> list;
    // The list keeps six columns of a row: a statement for all of them reads
    // only those, so the long texts of the details are never fetched.
    static const QRegularExpression kEveryColumn(QStringLiteral("^\\s*SELECT\\s+\\*\\s+FROM\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
    QString statement = query;
    // The case-insensitive pattern consumes "FROM", and the replacement writes it back. For
    // example, "SELECT * From Wrecks WHERE ..." becomes "SELECT iD, ..., obstruction_category FROM
    // Wrecks WHERE ...". Statements that do not start this way run unchanged.
    statement.replace(kEveryColumn,
                      QStringLiteral("SELECT iD, wreck_id, Name, latitude, longitude, obstruction_category FROM"));
    runRead(areaName, statement, binds, kWrecksTitle, [&](RowReader& r) {
        WreckListEntry e = readWreck(r);
        // A bad row is dropped here and also listed by runRead among the skipped rows.
        if (!r.ok())
            return;
        list.append(std::move(e));
    });
    return list;
}

RecordsRead ReadRecords(const QString& areaName, const QString& statement, const QVariantList& binds)
{
    RecordsRead read;
    const std::optional<QString> path = ChartDatabasePath(areaName);
    if (!path) {
        read.error = errorText(QString::number(kFileNotFound),
                               QStringLiteral("No chart database for the area \"%1\"").arg(areaName));
        return read;
    }
    ChartDb chartDb(*path);
    if (!chartDb.error().isEmpty()) {
        read.error = chartDb.error();
        return read;
    }
    // Declared after chartDb, so the query ends before the connection is removed on every return.
    QSqlQuery q(chartDb.db());
    q.setForwardOnly(true);
    bool ok = q.prepare(statement);
    for (const QVariant& b : binds)
        q.addBindValue(b);
    ok = ok && q.exec();
    if (!ok) {
        read.error = sqlErrorText(q.lastError());
        return read;
    }
    // Rows read before a stepping failure are kept, alongside the error text.
    while (q.next())
        read.rows.append(q.record());
    if (q.lastError().isValid())
        read.error = sqlErrorText(q.lastError());
    return read;
}

QVector<VesselType> ReadVesselTypeTable(const QString& areaName)
{
    QVector<VesselType> list;
    runRead(areaName, QStringLiteral("SELECT * FROM vesseltypes"), {}, kVesselTypesTitle, [&](RowReader& r) {
        VesselType v;
        v.iD = r.integer<int32_t>("iD");
        v.description = r.text("description");
        v.type = r.integer<int32_t>("type");
        // A row is kept only when all three columns read as valid values.
        if (r.ok())
            list.append(v);
    });
    return list;
}

}  // namespace ReadDataBases
