// The chart database of a sea area (SQLite, "<area>.l35"): every reader of
// its rows. An input that is an SQLite file is read as it stands; any
// other input is rows: one line per row, "table|value|value|...", put into
// a fresh database by bound parameters (an empty value is NULL, a number is
// stored as a number, anything else as text), so that the fuzzer works on
// the values of the rows rather than on SQLite's pages. A rows input is read
// by the readers of the tables it filled (a reader of an empty table is the
// seeds' business): each reader opens the database, and opening is most of
// an input's cost.
#include "charts/chart_database.h"
#include "charts/sea_area_state.h"
#include "core/magnetic_variation.h"
#include "fuzz_sql.h"
#include "fuzz_support.h"
#include "platform/program_folder.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <cstddef>
#include <cstdint>

namespace {

const QString kArea = QStringLiteral("Fuzz");

// The tables given rows.
QSet<QString> writeRows(const QString& path, const QByteArray& bytes)
{
    QSet<QString> filled;
    FuzzSupport::WriteFreshChartDatabase(path);
    if (!QFile::exists(path))
        return filled;
    const QString connection = QStringLiteral("fuzz_rows");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (db.open()) {
            FuzzSupport::FastWrites(db);
            db.transaction();
            QSqlQuery q(db);
            const QStringList tables = {QStringLiteral("charts"), QStringLiteral("diamonds"),
                                        QStringLiteral("wrecks"), QStringLiteral("vesseltypes"),
                                        QStringLiteral("clock"), QStringLiteral("variation")};
            for (const QString& line : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
                QStringList fields = line.split(QLatin1Char('|'));
                const QString table = fields.takeFirst();
                if (!tables.contains(table) || fields.isEmpty())
                    continue;
                if (table == QLatin1String("clock"))
                    q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS clock (HoursFromUT REAL, Name TEXT)"));
                if (table == QLatin1String("variation"))
                    q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS variation (Degrees REAL, Year INTEGER, "
                                          "AnnualChange REAL)"));
                // The first values fill the table's first columns; the table
                // and column names are those of the schema, never the input's.
                FuzzSupport::InsertRow(db, table, fields);
                filled.insert(table);
            }
            db.commit();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return filled;
}

}  // namespace

// Each input opens SQLite databases, whose many short-lived allocations
// keep the address sanitizer's quarantine and allocation stacks busy: a
// smaller quarantine (a use after free is still caught while the block is
// among the last 4 MB freed) and two-frame allocation stacks more than
// double the inputs run a second. Run a finding again with ASAN_OPTIONS
// malloc_context_size=30 for the whole allocation stack.
extern "C" const char* __asan_default_options()
{
    return "thread_local_quarantine_size_kb=64:quarantine_size_mb=4:malloc_context_size=2";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::EnsureCoreApp();
    static const QString charts = [] {
        const QString folder = FuzzSupport::TempFolder();
        QDir(folder).mkpath(QStringLiteral("Charts"));
        Platform::SetProgramFolder(folder);
        return QDir(folder).filePath(QStringLiteral("Charts"));
    }();
    const QString path = QDir(charts).filePath(kArea + QStringLiteral(".l35"));
    QFile::remove(path);
    const QByteArray bytes = FuzzSupport::Bytes(data, size);
    const bool wholeFile = bytes.startsWith(QByteArrayLiteral("SQLite format 3"));
    QSet<QString> filled;
    if (wholeFile) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    } else {
        filled = writeRows(path, bytes);
    }
    const auto read = [&](const char* table) { return wholeFile || filled.contains(QLatin1String(table)); };
    SeaAreaState area;
    if (read("charts")) {
        ReadDataBases::ReadAreaCharts(area, kArea);
        ReadDataBases::ReadChartList(kArea, QStringLiteral("1"));
    }
    if (read("clock"))
        ReadDataBases::ReadAreaClock(kArea);
    if (read("variation"))
        if (const auto v = CMQuorvel1::ReadAreaVariationFile(path); v.variation)
            CMQuorvel1::VariationOnDate(*v.variation, QDate(2026, 7, 1));
    if (read("diamonds")) {
        ReadDataBases::ReadDiamonds(area, kArea);
        ReadDataBases::ListDiamondRefPorts(area);
    }
    if (read("wrecks")) {
        ReadDataBases::ReadWrecks(area, kArea, ReadDataBases::BuildWreckQuery(true, true, true, true));
        ReadDataBases::ReadFilterWrecks(area, kArea, ReadDataBases::BuildWreckQuery(true, false, true, false));
    }
    if (read("vesseltypes"))
        ReadDataBases::ReadVesselTypes(area, kArea);
    return 0;
}
