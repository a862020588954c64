// The details of the chart database's wrecks, the wreck filter and the
// waypoint sentences made from them. An input that is an SQLite file is read
// as it stands; any other input is wreck rows, one line per row of values
// separated by "|" in the order of the table's columns (an empty value is
// NULL, a number is stored as a number, anything else as text), put into a
// fresh database by bound parameters. The first row's name, cargo and two
// further values also fill the filter's fields.
#include "charts/chart_database.h"
#include "fuzz_sql.h"
#include "fuzz_support.h"
#include "platform/program_folder.h"
#include "instruments/waypoint_sentence.h"
#include "wrecks/wreck_details.h"
#include "wrecks/wreck_filter.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <cstddef>
#include <cstdint>

namespace {

const QString kArea = QStringLiteral("Fuzz");

QStringList writeRows(const QString& path, const QByteArray& bytes)
{
    QStringList first;
    FuzzSupport::WriteFreshChartDatabase(path);
    if (!QFile::exists(path))
        return first;
    const QString connection = QStringLiteral("fuzz_wrecks");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (db.open()) {
            FuzzSupport::FastWrites(db);
            db.transaction();
            for (const QString& line : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
                const QStringList fields = line.split(QLatin1Char('|'));
                if (first.isEmpty())
                    first = fields;
                FuzzSupport::InsertRow(db, QStringLiteral("wrecks"), fields);
            }
            db.commit();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return first;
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
    QStringList first;
    if (bytes.startsWith(QByteArrayLiteral("SQLite format 3"))) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    } else {
        first = writeRows(path, bytes);
    }
    const ReadDataBases::RecordsRead ids = ReadDataBases::ReadRecords(kArea, QStringLiteral("SELECT iD FROM wrecks"));
    // Each wreck's details open the database afresh, as the window does, and
    // opening is most of an input's cost: the first row shows every path of
    // a row's reading (the others differ only in their values, and the
    // fuzzer puts any row first).
    for (qsizetype i = 0; i < ids.rows.size() && i < 1; ++i) {
        const WreckDetails::RowsRead r = WreckDetails::ReadWreckRows(kArea, ids.rows[i].value(0).toInt());
        WreckDetails::Shown s;
        for (const WreckDetails::Row& row : r.rows)
            WreckDetails::ApplyRow(row, s);
        WreckDetails::ClipboardText(WreckDetails::BuildReportLines(s.lines, s.circumstances, s.survey));
        for (int type = 0; type <= 3; ++type) {
            const auto b =
                WaypointSentence::BuildWaypointSentence(type, s.wreckName, s.wreckPosition.lat, s.wreckPosition.lon);
            if (b.ok() && b.sentence.size() > WaypointSentence::kMaxSentence)
                __builtin_trap();
            if (s.transfer[1].size() || s.transfer[2].size())
                WaypointSentence::BuildWaypointSentence(type, s.name, s.transfer[1], s.transfer[2]);
        }
    }
    WreckFilter::Fields f;
    f.name = first.value(2);
    f.cargo = first.value(14);
    f.lowerYear = first.value(3).left(4);
    f.upperYear = first.value(4).left(4);
    // Every combination of the filter's switches is built; the one the
    // input picks is run on the database, so that each input costs one
    // opening rather than sixteen.
    const int picked = size ? data[size - 1] % 16 : 0;
    for (int bits = 0; bits < 16; ++bits) {
        const WreckFilter::Statement s = WreckFilter::BuildStatement(
            ReadDataBases::BuildWreckQuery(bits & 1, bits & 2, bits & 4, bits & 8), f);
        if (!s.sql.isEmpty() && bits == picked)
            ReadDataBases::ReadRecords(kArea, s.sql, s.binds);
    }
    return 0;
}
